#pragma once

#include <QString>

#include <cstdint>

// The user's preferences (prefs.xml): what the main windows show and change
// while the program runs. The application object owns them, reads them at
// start and writes them when the program quits; each is named "pref_"
// followed by its key in the file.
struct UserPreferences {
    QString pref_CurrentLanguageID;
    QString pref_CurrentPanelId;
    QString pref_CurrentDetailPanelId;
    int32_t pref_CurrentDetailMatchIndex = 0;
    bool pref_UpdateOnStart = false;
    bool pref_RestoreLastScreen = false;
    bool pref_ConvertMatchDateToLocalTimezone = false;
    bool pref_ProxyEnabled = false;
    QString pref_ProxyAddress;
    QString pref_ProxyUsername;
    // Read through the application's proxyPassword(): the secret store keeps it.
    QString pref_ProxyPassword;
    int32_t pref_MainWindowTop = 0;
    int32_t pref_MainWindowLeft = 0;
    int32_t pref_MainWindowWidth = 0;
    int32_t pref_MainWindowHeight = 0;
    int32_t pref_WebWindowTop = 0;
    int32_t pref_WebWindowLeft = 0;
    int32_t pref_WebWindowWidth = 0;
    int32_t pref_WebWindowHeight = 0;
    int32_t pref_UpdatesCountForUserMessageDisplay = 0;
};
