#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QAbstractButton;

namespace platform {

// The question before a mail link is handed to the mail program, as a form
// (see MailQuestion.h): the dialog's message; how many recipients of each
// kind, always in view; a scrolling list of rows, a row for each recipient
// (its kind, its address whole, its display name up to kMailNameShownChars
// characters, with a button that shows the whole of it) and then one for
// each header field (its name, its value whole); the body in an area that
// scrolls on its own; the dialog's action and cancel buttons. Every text of the link is
// shown in LineBoxText, a box for each of its lines, with the characters
// that do not show as themselves escaped.
//
// Return answers the default button (Cancel where cancelIsDefault), Escape
// and the window's close button reject the dialog.
class MailQuestionDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's message, buttons and mail content (dialog.mail).
    explicit MailQuestionDialog(const MessageDialog& dialog, QWidget* parent = nullptr);

    QAbstractButton* actionButton() const { return m_action; }
    QAbstractButton* clickedButton() const { return m_clicked; }

private:
    QAbstractButton* m_action = nullptr;
    QAbstractButton* m_clicked = nullptr;
};

} // namespace platform
