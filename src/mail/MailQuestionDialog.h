#pragma once

#include "mail/MailQuestion.h"
#include "platform/windows/Dialogs.h"

#include <QDialog>

class QAbstractButton;

namespace mail {

// The question before a mail link is handed to the mail program, as a form
// (see MailQuestion.h): the dialog's message; how many recipients of each
// kind, always in view; a scrolling list of rows, a row for each recipient,
// Bcc and Cc first (its kind, its address whole, the parts around its "@"
// each in its own order) and then one for each header field (its name, its
// value whole); the body in an area that scrolls on its own; the dialog's
// action and cancel buttons. Every text of the link is shown in LineBoxText,
// a box for each of its lines, with the characters that do not show as
// themselves escaped (but for those of ordinary spelling in values and
// bodies: shownProse).
//
// Return answers the default button (Cancel where cancelIsDefault), Escape
// and the window's close button reject the dialog.
class MailQuestionDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's message and buttons, and the mail content.
    MailQuestionDialog(const platform::MessageDialog& dialog, const MailContent& content, QWidget* parent = nullptr);

    QAbstractButton* actionButton() const { return m_action; }
    QAbstractButton* clickedButton() const { return m_clicked; }

private:
    QAbstractButton* m_action = nullptr;
    QAbstractButton* m_clicked = nullptr;
};

// Asks the question (dialog) in the form: answered as
// platform::showMessageDialog answers it, the dialog's explanation the form's
// text (mailDescription).
platform::DialogButton showMailQuestion(const platform::MessageDialog& dialog, const MailContent& content);

} // namespace mail
