#include "platform/Dialogs.h"

#include "platform/DialogText.h"
#include "platform/Environment.h"
#include "platform/UntrustedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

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
// overrides. A caption's "&" is a character, not the mark of a shortcut key.
QString shownText(const QString& text, qsizetype maxChars = kDialogTextMaxChars)
{
    return maxChars < 0 ? withoutBidiControls(text) : boundedText(withoutBidiControls(text), maxChars);
}

QString shownCaption(const QString& caption)
{
    return boundedText(withoutBidiControls(caption), kDialogCaptionMaxChars).replace(QLatin1Char('&'),
                                                                                   QStringLiteral("&&"));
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
}

DialogButton showMessageDialog(const MessageDialog& dialog)
{
    if (dialogResponder())
        return dialogResponder()(dialog);
    if (isNonInteractive() || !qApp) {
        QString line = QStringLiteral("dialog: ") + printableText(shownText(dialog.message), kDialogTextMaxChars);
        for (const QString& field : {dialog.title, dialog.explanation, dialog.actionCaption,
                                     dialog.alternateVisible ? dialog.alternateCaption : QString(),
                                     dialog.cancelVisible ? dialog.cancelCaption : QString()}) {
            if (!field.isEmpty())
                line += QStringLiteral(" | ") + printableText(shownText(field), kDialogTextMaxChars);
        }
        printDiagnostic(line);
        // Without a user, a dialog takes the answer that changes nothing.
        return dismissedAnswer(dialog);
    }
    DismissibleMessageBox box(toQtIcon(dialog.icon), shownText(dialog.title), shownText(dialog.message));
    const QString explanation = shownText(dialog.explanation, dialog.explanationMaxChars);
    QPushButton* action = box.addButton(shownCaption(dialog.actionCaption), QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    if (dialog.alternateVisible)
        alternate = box.addButton(shownCaption(dialog.alternateCaption), QMessageBox::DestructiveRole);
    QPushButton* cancel = nullptr;
    if (dialog.cancelVisible)
        cancel = box.addButton(shownCaption(dialog.cancelCaption), QMessageBox::RejectRole);
    box.setDefaultButton(cancel && dialog.cancelIsDefault ? cancel : action);
    if (!explanation.isEmpty())
        box.showExplanationInTextArea(explanation);
    box.makeTextsPlain();
    box.exec();
    // Only a click on the action button is the action; a dismissed box
    // (Escape, the close button) answers as its cancel or alternate button.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == action)
        return DialogButton::Action;
    if (alternate && clicked == alternate)
        return DialogButton::Alternate;
    return dismissedAnswer(dialog);
}

} // namespace platform
