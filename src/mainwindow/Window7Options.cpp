// The options page of the main window: its switches, the proxy fields and
// the interface language menu, each read from and stored into the
// preferences.
#include "mainwindow/Window7.h"

#include "localization/LanguageDataTable.h"
#include "localization/Localization.h"
#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/windows/Menu.h"
#include "platform/windows/StandardControls.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"

using window7::sameText;

namespace {

UserPreferences& preferences()
{
    return MainWindowContext::current().preferences;
}

} // namespace

void Window7::TAK_UI_DeactivableBackground2_open(TAK_UI_BaseToolbar& box)
{
    box.setSourceImage(bg_groupbox_darker_25());
}

void Window7::TAK_UI_DeactivableBackground21_open(TAK_UI_BaseToolbar&)
{
}

void Window7::Option_RestoreLastScreenButton_open(TAK_UI_Button& button)
{
    button.setValue(preferences().pref_RestoreLastScreen);
}

void Window7::Option_RestoreLastScreenButton_action(TAK_UI_Button& button)
{
    preferences().pref_RestoreLastScreen = button.value();
}

void Window7::Option_UpdateOnStartButton_open(TAK_UI_Button& button)
{
    button.setValue(preferences().pref_UpdateOnStart);
}

void Window7::Option_UpdateOnStartButton_action(TAK_UI_Button& button)
{
    preferences().pref_UpdateOnStart = button.value();
}

void Window7::Option_TimezoneConversionButton_open(TAK_UI_Button& button)
{
    button.setValue(preferences().pref_ConvertMatchDateToLocalTimezone);
}

void Window7::Option_TimezoneConversionButton_action(TAK_UI_Button& button)
{
    preferences().pref_ConvertMatchDateToLocalTimezone = button.value();
    // Matches can move to another day: the calendar is rebuilt first.
    buildMatchesTable();
    updateUILanguage();
}

void Window7::Option_UseProxy_open(TAK_UI_Button& button)
{
    button.setValue(preferences().pref_ProxyEnabled);
    Option_ProxyAddress().setEnabled(button.value());
    Option_ProxyUsername().setEnabled(button.value());
    Option_ProxyPassword().setEnabled(button.value());
    showProxyRestartNote();
}

void Window7::Option_UseProxy_action(TAK_UI_Button& button)
{
    Option_ProxyAddress().setEnabled(button.value());
    Option_ProxyUsername().setEnabled(button.value());
    Option_ProxyPassword().setEnabled(button.value());
    preferences().pref_ProxyEnabled = button.value();
    showProxyRestartNote();
}

void Window7::Option_ProxyAddress_Open(platform::TextField& field)
{
    field.setText(preferences().pref_ProxyAddress);
}

void Window7::Option_ProxyAddress_TextChange(platform::TextField& field)
{
    preferences().pref_ProxyAddress = field.text();
    showProxyRestartNote();
}

// The web engine takes its proxy once, when the first web page opens: a
// proxy changed after that reaches web pages at the next start (the results
// download takes it at once). The user name and password are asked for
// whenever the proxy asks: a change of them needs no new start.
void Window7::showProxyRestartNote()
{
    Option_ProxyRestartLabel().setVisible(WindowWebURL::proxyChangeAwaitsRestart());
}

void Window7::Option_ProxyUsername_Open(platform::TextField& field)
{
    field.setText(preferences().pref_ProxyUsername);
}

void Window7::Option_ProxyUsername_TextChange(platform::TextField& field)
{
    preferences().pref_ProxyUsername = field.text();
}

// The password lives in the desktop's secret store, never in prefs.xml, and
// is read from there only when it is needed: the field shows it from the
// first time the options page is shown (a store may ask the user first).
void Window7::Option_ProxyPassword_Open(platform::TextField&)
{
}

void Window7::showProxyPassword()
{
    if (m_proxyPasswordShown)
        return;
    m_proxyPasswordShown = true;
    Option_ProxyPassword().setText(MainWindowContext::current().proxyPassword());
}

void Window7::Option_ProxyPassword_TextChange(platform::TextField& field)
{
    MainWindowContext& context = MainWindowContext::current();
    if (m_proxyPasswordShown && field.text() != context.proxyPassword())
        context.setProxyPassword(field.text());
}

void Window7::Option_LanguageMenu_open(TAK_UI_Button& button)
{
    buildLanguageMenu(button);
}

bool Window7::languageMenuIsCurrent() const
{
    return m_languageMenuTable.lock() == MainWindowContext::current().localization.LanguageDataDict;
}

void Window7::buildLanguageMenu(TAK_UI_Button& button)
{
    MainWindowContext& context = MainWindowContext::current();
    auto root = std::make_shared<platform::MenuItem>();
    m_languageMenuTable = context.localization.LanguageDataDict;
    if (const auto& table = context.localization.LanguageDataDict) {
        for (int i = 0; i < table->count(); ++i) {
            const QString code = table->keyAt(i);
            const LanguageEntry& entry = table->valueAt(i);
            auto item = std::make_shared<platform::MenuItem>(
                QString(), entry.NAME + QStringLiteral(" (") + entry.ENGLISH_NAME + QLatin1Char(')'));
            item->tag = code;
            item->checked = sameText(code, context.preferences.pref_CurrentLanguageID);
            root->append(item);
            if (sameText(code, context.localization.defaultLanguageID))
                root->append(std::make_shared<platform::MenuItem>(QString(), QStringLiteral("-")));
        }
    }
    button.popupMenu = root;
}

void Window7::Option_LanguageMenu_popupMenuAction(TAK_UI_Button& button,
                                                  const std::shared_ptr<platform::MenuItem>& item)
{
    if (!item)
        return;
    const QString code = item->tag.toString();
    if (button.popupMenu) {
        for (const auto& entry : button.popupMenu->children())
            entry->checked = !entry->isSeparator() && entry->tag.toString() == code;
    }
    setLanguage(code);
}
