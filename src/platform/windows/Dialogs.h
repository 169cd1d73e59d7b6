#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace platform {

class Window;

// A plain modal message box with one OK button.
void messageBox(const QString& text);

// What a dialog shows of a text: a longer one is cut with "…" (a button's
// caption at kDialogCaptionMaxChars, see CaptionButton.h). The texts are
// plain (never rich text), without direction overrides.
// A dialog's explanation shows in a text area that breaks a word longer
// than its line and scrolls past half the screen's height.
inline constexpr qsizetype kDialogTextMaxChars = 4096;

enum class DialogIcon { None, Note, Caution, Stop };
enum class DialogButton { Action, Alternate, Cancel };

// A modal message dialog: main message, informative text, and up to three
// buttons. The action button is always there.
struct MessageDialog {
    DialogIcon icon = DialogIcon::Note;
    QString title;
    QString message;
    QString explanation;
    // What the dialog shows of the explanation; a question whose every word
    // the user must see (what a link hands to another program) shows it
    // whole (-1), its caller bounding its size.
    qsizetype explanationMaxChars = kDialogTextMaxChars;
    QString actionCaption = QStringLiteral("OK");
    QString alternateCaption;
    bool alternateVisible = false;
    // Empty: Qt's own Cancel button, in the language of Qt's texts
    // (useQtTranslation).
    QString cancelCaption;
    bool cancelVisible = false;
    // Return and Enter answer Cancel (when shown) rather than the action:
    // for an action that a key pressed for something else must not take.
    bool cancelIsDefault = false;
    // The dialog comes at a moment the user did not choose (a web page or a
    // server raised it): its buttons take an answer only once it has been
    // in view with the keyboard for a while, and keys pressed before then
    // answer nothing (AnswerDelay).
    bool answerAfterDelay = false;
    // The window the dialog is about (the page window that asked): the
    // dialog is its child, shown over it and modal to it alone, the
    // program's other windows still in reach. None: a dialog of the whole
    // program, modal to all of its windows.
    const Window* window = nullptr;
};

// Shows the dialog and answers the button clicked. Escape and the window's
// close button never answer the action: they answer Cancel when the cancel
// button is shown, else Alternate (also for a dialog with the action button
// alone).
DialogButton showMessageDialog(const MessageDialog& dialog);

// A question with more to show than a message box holds, in a form its
// caller makes (given the parent it is to have: the dialog's window, or
// none): shown modal, its accept() the action, any other end (its cancel
// button, Escape, the window's close button, the window going, the program
// being ended) a dismissal. The dialog says in words what the form shows (its
// explanation the form's text): a responder is given it, and without a user
// its line is printed as a message dialog's is, the explanation whole where
// explanationMaxChars is -1.
using DialogForm = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
DialogButton showMessageDialog(const MessageDialog& dialog, const DialogForm& form);

// The program is being ended (a termination signal): every dialog that is
// open is closed as Escape closes it, and from now on no dialog waits for a
// user. Each of them, and each later one, says its text on standard error as
// without a user ("message: ...", "dialog: ...") and takes the answer of
// Escape, so that the program goes on to its end.
void abandonDialogs();

// A notice that the program waits for something, with a button that gives
// the wait up. It does not hold the caller, which goes on waiting (running
// the event loop) and asks now and then whether the wait was given up: by
// the button, Escape or the window's close button. Without a user it prints
// its line, as a dialog does then ("dialog: <message> | <title> |
// <explanation> | <button>"), and is never given up. It goes with the object.
class WaitNotice {
public:
    WaitNotice(const QString& title, const QString& message, const QString& explanation,
               const QString& giveUpCaption = QStringLiteral("Cancel"));
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    bool givenUp() const { return m_givenUp; }

private:
    std::unique_ptr<QDialog> m_box;
    bool m_givenUp = false;
};

// Test doubles: observers see every box and dialog; a responder, when set,
// answers dialogs instead of the user (or the headless rule).
using MessageBoxObserver = std::function<void(const QString&)>;
using DialogResponder = std::function<DialogButton(const MessageDialog&)>;
void setMessageBoxObserver(MessageBoxObserver observer);
void setDialogResponder(DialogResponder responder);

} // namespace platform
