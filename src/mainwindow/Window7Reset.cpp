// Returning the results data to the built-in state, after confirmation.
#include "mainwindow/Window7.h"

#include "app/App.h"
#include "platform/Dialogs.h"

void Window7::Option_ResetAllDataButton_action(TAK_UI_Button&)
{
    resetAllData();
    updateUILanguage();
}

void Window7::resetAllData()
{
    App& app = App::instance();
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.title = app.getLocalizedString(QStringLiteral("kOptionsViewResetDataTitle"));
    dialog.message = app.getLocalizedString(QStringLiteral("kOptionsViewResetDataMessage"));
    dialog.actionCaption = app.getLocalizedString(QStringLiteral("kOk"));
    dialog.alternateVisible = false;
    dialog.cancelVisible = true;
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action)
        return;
    app.resetResultsData();
    updateUILanguage();
}
