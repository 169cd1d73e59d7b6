#include "platform/windows/Dialogs.h"

#include "platform/system/Environment.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/AnswerDelay.h"
#include "platform/windows/CaptionButton.h"
#include "platform/windows/DialogText.h"
#include "platform/windows/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace platform {

namespace {
MessageBoxObserver& messageObserver()
{
    static MessageBoxObserver observer;
    return observer;
}

DialogResponder& dialogResponder()
{
    static DialogResponder responder;
    return responder;
}

// The answer of a dialog closed without a button: its cancel button's when
// it has one, else its alternate button's (also for a dialog with the action
// button alone, whose action is never taken unasked).
DialogButton dismissedAnswer(const MessageDialog& dialog)
{
    return dialog.cancelVisible ? DialogButton::Cancel : DialogButton::Alternate;
}

// The texts as the dialog shows them: plain, bounded, without direction
// overrides.
QString shownText(const QString& text, qsizetype maxChars = kDialogTextMaxChars)
{
    return maxChars < 0 ? withoutBidiControls(text) : boundedText(withoutBidiControls(text), maxChars);
}

// A message box that Escape and the window's close button dismiss: it ends
// with no button clicked, whatever buttons it has. (Qt makes a lone button
// the escape button, so that closing the box would press it.)
class DismissibleMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Every text label plain: a text never turns into links or pictures.
    void makeTextsPlain()
    {
        setTextFormat(Qt::PlainText);
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
            label->setOpenExternalLinks(false);
        }
    }

    // The explanation in a text area in place of the box's label, which
    // neither breaks a word longer than the box (a long address runs past
    // its edge) nor scrolls (a long text runs past the screen's). The label
    // is made with a blank only to mark the place: with the text it would
    // lay all of it out again at each size the box's layout asks for.
    void showExplanationInTextArea(const QString& text)
    {
        setInformativeText(QStringLiteral(" "));
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        auto* area = new DialogText(text, this);
        area->setObjectName(QStringLiteral("verevu_dialog_explanation"));
        QLayoutItem* replaced = label && layout() ? layout()->replaceWidget(label, area) : nullptr;
        if (!replaced) {
            delete area;
            setInformativeText(text);
            return;
        }
        delete replaced;
        label->hide();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // QDialog's own handling, which rejects the box; QMessageBox's would
        // count the close as a press of its escape button.
        QDialog::closeEvent(event);
    }
};

// The cancel button's caption; Qt's own in its translation when the dialog
// gives none.
QString cancelCaptionOf(const MessageDialog& dialog)
{
    if (!dialog.cancelCaption.isEmpty())
        return dialog.cancelCaption;
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// The line a dialog prints without a user: its message, then its other texts,
// each up to its bound (none: -1).
QString headlessLine(const QString& message, const QList<QPair<QString, qsizetype>>& fields)
{
    QString line = QStringLiteral("dialog: ") + printableText(shownText(message), kDialogTextMaxChars);
    for (const auto& [field, maxChars] : fields) {
        if (!field.isEmpty())
            line += QStringLiteral(" | ") +
                    printableText(shownText(field, maxChars), maxChars < 0 ? field.size() : kDialogTextMaxChars);
    }
    return line;
}

QString headlessLine(const QString& message, const QStringList& fields)
{
    QList<QPair<QString, qsizetype>> bounded;
    for (const QString& field : fields)
        bounded.append({field, kDialogTextMaxChars});
    return headlessLine(message, bounded);
}

QString headlessLine(const MessageDialog& dialog)
{
    return headlessLine(dialog.message,
                        {{dialog.title, kDialogTextMaxChars},
                         {dialog.explanation, dialog.explanationMaxChars},
                         {dialog.actionCaption, kDialogTextMaxChars},
                         {dialog.alternateVisible ? dialog.alternateCaption : QString(), kDialogTextMaxChars},
                         {dialog.cancelVisible ? cancelCaptionOf(dialog) : QString(), kDialogTextMaxChars}});
}

// The widget of the window the dialog is about, its parent; none for a
// dialog of the whole program.
QWidget* parentOf(const MessageDialog& dialog)
{
    return dialog.window ? dialog.window->peer() : nullptr;
}

// Runs the dialog until it is answered: modal to its window where it has
// one, its buttons waiting where the dialog asks for it. The dialog may go
// meanwhile with its window (the pointer is then null).
void runDialog(QPointer<QDialog> box, const MessageDialog& dialog)
{
    if (box->parentWidget())
        box->setWindowModality(Qt::WindowModal);
    if (dialog.answerAfterDelay)
        AnswerDelay::guard(*box);
    box->exec();
}

QMessageBox::Icon toQtIcon(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Note: return QMessageBox::Information;
    case DialogIcon::Caution: return QMessageBox::Warning;
    case DialogIcon::Stop: return QMessageBox::Critical;
    case DialogIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void setMessageBoxObserver(MessageBoxObserver observer) { messageObserver() = std::move(observer); }
void setDialogResponder(DialogResponder responder) { dialogResponder() = std::move(responder); }

void messageBox(const QString& text)
{
    if (messageObserver())
        messageObserver()(text);
    if (isNonInteractive() || !qApp) {
        printDiagnostic(QStringLiteral("message: ") + text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), shownText(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Closed because the program is being ended: what the box said stays
    // said.
    if (isNonInteractive())
        printDiagnostic(QStringLiteral("message: ") + text);
}

DialogButton showMessageDialog(const MessageDialog& dialog)
{
    if (dialogResponder())
        return dialogResponder()(dialog);
    if (isNonInteractive() || !qApp) {
        printDiagnostic(headlessLine(dialog));
        // Without a user, a dialog takes the answer that changes nothing.
        return dismissedAnswer(dialog);
    }
    const QPointer<DismissibleMessageBox> box =
        new DismissibleMessageBox(toQtIcon(dialog.icon), shownText(dialog.title), shownText(dialog.message),
                                  QMessageBox::NoButton, parentOf(dialog));
    const QString explanation = shownText(dialog.explanation, dialog.explanationMaxChars);
    const auto addButton = [&box](const QString& caption, QMessageBox::ButtonRole role) {
        auto* button = new CaptionButton(shownCaption(caption));
        box->addButton(button, role);
        return button;
    };
    QPushButton* action = addButton(dialog.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    if (dialog.alternateVisible)
        alternate = addButton(dialog.alternateCaption, QMessageBox::DestructiveRole);
    QPushButton* cancel = nullptr;
    // Without a caption of its own, Cancel in Qt's words (its translation
    // of the interface language); a button of ours all the same, without
    // the icon Qt's standard button loads from the desktop's theme at every
    // showing: it looks as the action button beside it does.
    if (dialog.cancelVisible)
        cancel = addButton(cancelCaptionOf(dialog), QMessageBox::RejectRole);
    box->setDefaultButton(cancel && dialog.cancelIsDefault ? cancel : action);
    if (!explanation.isEmpty())
        box->showExplanationInTextArea(explanation);
    box->makeTextsPlain();
    runDialog(box.data(), dialog);
    // Only a click on the action button is the action; a dismissed box
    // (Escape, the close button) answers as its cancel or alternate button.
    QAbstractButton* clicked = box ? box->clickedButton() : nullptr;
    const DialogButton answer = clicked && clicked == action               ? DialogButton::Action
                                : alternate && clicked && clicked == alternate ? DialogButton::Alternate
                                                                               : dismissedAnswer(dialog);
    delete box.data();
    // Closed because the program is being ended: said as without a user,
    // and answered so.
    if (isNonInteractive()) {
        printDiagnostic(headlessLine(dialog));
        return dismissedAnswer(dialog);
    }
    return answer;
}

DialogButton showMessageDialog(const MessageDialog& dialog, const DialogForm& form)
{
    if (dialogResponder())
        return dialogResponder()(dialog);
    if (isNonInteractive() || !qApp) {
        printDiagnostic(headlessLine(dialog));
        return dismissedAnswer(dialog);
    }
    // The form may go meanwhile with its window (the pointer is then null).
    const QPointer<QDialog> box = form(parentOf(dialog)).release();
    runDialog(box, dialog);
    const bool accepted = box && box->result() == QDialog::Accepted;
    delete box.data();
    if (isNonInteractive()) {
        printDiagnostic(headlessLine(dialog));
        return dismissedAnswer(dialog);
    }
    return accepted ? DialogButton::Action : dismissedAnswer(dialog);
}

void abandonDialogs()
{
    setUserUnreachable();
    if (!qApp)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

WaitNotice::WaitNotice(const QString& title, const QString& message, const QString& explanation,
                       const QString& giveUpCaption)
{
    if (isNonInteractive() || !qApp) {
        printDiagnostic(headlessLine(message, {title, explanation, giveUpCaption}));
        return;
    }
    auto box = std::make_unique<DismissibleMessageBox>(QMessageBox::Information, shownText(title), shownText(message));
    const QString shownExplanation = shownText(explanation);
    box->setInformativeText(shownExplanation);
    QPushButton* giveUp = box->addButton(shownCaption(giveUpCaption), QMessageBox::RejectRole);
    box->setDefaultButton(giveUp);
    box->setEscapeButton(giveUp);
    box->makeTextsPlain();
    if (!shownExplanation.isEmpty())
        box->showExplanationInTextArea(shownExplanation);
    // The caller goes on waiting while it shows.
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box.get(), &QDialog::finished, box.get(), [this] { m_givenUp = true; });
    box->show();
    m_box = std::move(box);
}

WaitNotice::~WaitNotice()
{
    if (m_box) {
        QObject::disconnect(m_box.get(), nullptr, nullptr, nullptr);
        m_box->hide();
    }
}

} // namespace platform
