// Returning the results data to the built-in state, after confirmation.
#include "mainwindow/Window7.h"

#include "localization/Localization.h"
#include "mainwindow/MainWindowContext.h"
#include "platform/windows/Dialogs.h"

void Window7::Option_ResetAllDataButton_action(TAK_UI_Button&)
{
    resetAllData();
    updateUILanguage();
}

void Window7::resetAllData()
{
    MainWindowContext& context = MainWindowContext::current();
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.title = context.localization.getLocalizedString(QStringLiteral("kOptionsViewResetDataTitle"));
    dialog.message = context.localization.getLocalizedString(QStringLiteral("kOptionsViewResetDataMessage"));
    dialog.actionCaption = context.localization.getLocalizedString(QStringLiteral("kOk"));
    dialog.alternateVisible = false;
    // The language files hold no "Cancel": the button is Qt's own, which
    // speaks the interface language where Qt has a translation for it.
    dialog.cancelVisible = true;
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action)
        return;
    context.resetResultsData();
    updateUILanguage();
}
