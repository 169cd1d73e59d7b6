#include "platform/Dialogs.h"

#include "platform/Environment.h"

#include <QAbstractButton>
#include <QApplication>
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

// Without a user, a dialog takes the answer that changes nothing.
DialogButton headlessAnswer(const MessageDialog& dialog)
{
    if (dialog.cancelVisible)
        return DialogButton::Cancel;
    if (dialog.alternateVisible)
        return DialogButton::Alternate;
    return DialogButton::Action;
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
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}

DialogButton showMessageDialog(const MessageDialog& dialog)
{
    if (dialogResponder())
        return dialogResponder()(dialog);
    if (isNonInteractive() || !qApp) {
        QString line = QStringLiteral("dialog: ") + dialog.message;
        for (const QString& field : {dialog.title, dialog.explanation, dialog.actionCaption,
                                     dialog.alternateVisible ? dialog.alternateCaption : QString(),
                                     dialog.cancelVisible ? dialog.cancelCaption : QString()}) {
            if (!field.isEmpty())
                line += QStringLiteral(" | ") + field;
        }
        printDiagnostic(line);
        return headlessAnswer(dialog);
    }
    QMessageBox box(toQtIcon(dialog.icon), dialog.title, dialog.message);
    box.setInformativeText(dialog.explanation);
    QPushButton* action = box.addButton(dialog.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    QPushButton* cancel = nullptr;
    if (dialog.alternateVisible)
        alternate = box.addButton(dialog.alternateCaption, QMessageBox::DestructiveRole);
    if (dialog.cancelVisible)
        cancel = box.addButton(dialog.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == action)
        return DialogButton::Action;
    if (alternate && clicked == alternate)
        return DialogButton::Alternate;
    return cancel ? DialogButton::Cancel : DialogButton::Alternate;
}

} // namespace platform
