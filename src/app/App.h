#pragma once

#include "platform/Application.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>

class plistDict;
class TAK_ComparableItemsSorter;
class TAK_SoundMixer;
class LanguageDataTable;
class MenuBarDefault;

// The single application object: the shared state of the program (data
// folder and file names, preferences, data trees, match orders, language
// tables, web links, server-data keys, sound mixer) and the operations over
// it. Every part of the program reaches it through App::instance().
//
// The operations of the tournament data, localization and results update are
// declared here and defined in their own folders.
class App : public platform::Application {
public:
    App(int& argc, char** argv);
    ~App() override;

    // The object created at program entry.
    static App& instance();
    static bool exists();

    // Program entry: creates the application object with its menu bar, runs
    // the start-up and then the event loop; returns the exit status.
    static int run(int argc, char** argv);

    using Node = std::shared_ptr<plistDict>;

    // ---- Properties, in declared order -------------------------------------
    Node globals;
    Node standing;
    Node teamStage2;
    Node matchesResults;
    Node teams;
    Node stages;
    Node locations;
    Node uiStrings;
    Node matches;
    Node groups;
    Node teamsPlayers;
    Node language;
    QString MatchesData;
    QString appDataFolderName;
    std::filesystem::path appDataFolder;     // empty: unset
    std::filesystem::path appBaseDataFolder; // empty: unset
    QString ResultsData;
    double localGMTOffset = 0;
    double tournamentGMTOffset = 0;
    bool pref_ConvertMatchDateToLocalTimezone = false;
    std::shared_ptr<LanguageDataTable> LanguageDataDict;
    std::shared_ptr<TAK_ComparableItemsSorter> byDateIndex;
    std::shared_ptr<TAK_ComparableItemsSorter> byStageIndex;
    QString DBFile_Matches;
    QString DBFile_Results;
    QString DBFile_Language;
    QString DBFile_DownloadedResults;
    QString pref_CurrentLanguageID;
    QString currentLanguageLabel;
    QString currentLanguageCredits;
    QString pref_ProxyPassword; // see proxyPassword(): kept in the secret store
    QString pref_ProxyUsername;
    QString pref_ProxyAddress;
    bool pref_ProxyEnabled = false;
    bool pref_UpdateOnStart = false;
    bool pref_RestoreLastScreen = false;
    int32_t pref_CurrentDetailMatchIndex = 0;
    QString pref_CurrentDetailPanelId;
    QString pref_CurrentPanelId;
    QString url_addLanguage;
    QString url_MorvelHomePage;
    QString url_MorvelMailTo;
    QString url_ZarvoSitePage;
    QString url_ZarvoiOSSitePage;
    QString url_FBShare;
    QString url_TWTweet;
    QString url_GPShare;
    int32_t pref_MainWindowTop = 0;
    int32_t pref_MainWindowLeft = 0;
    int32_t pref_MainWindowWidth = 0;
    int32_t pref_MainWindowHeight = 0;
    QString DBFile_AppPreferences;
    QString defaultLanguageID;
    QString appVersion;
    QString url_FBPage;
    QString url_GPPage;
    QString url_TWPage;
    QString msg_TWTweet;
    QString AppType_FREE = QStringLiteral("FREE");
    QString AppPlatform_DESKTOP = QStringLiteral("DESKTOP");
    QString ResultData_Message_Key = QStringLiteral("ResultsDataMessage");
    QString ResultData_Message_Id_DefaultMessage = QStringLiteral("Default");
    QString ResultData_Message_Id_AppUpdateMessage = QStringLiteral("AppUpdate");
    int32_t UpdatesCountIntervalBetweenUserMessageDisplay = 5;
    int32_t pref_UpdatesCountForUserMessageDisplay = 0;
    std::shared_ptr<TAK_SoundMixer> soundMixer;
    QString ResultData_FeaturesEnabled_Key = QStringLiteral("AppFeaturesEnabled");
    QString ResultData_Feature_Id_ForceBackupResultUpdateURL = QStringLiteral("app.feature.forcebackupresultsupdateurl");
    int32_t pref_WebWindowHeight = 0;
    int32_t pref_WebWindowLeft = 0;
    int32_t pref_WebWindowTop = 0;
    int32_t pref_WebWindowWidth = 0;
    QString ResultData_Feature_Id_EventsDetailURL = QStringLiteral("app.feature.showeventsdetailurl");

    // Base addresses (scheme://host[:port]) of the results server and its
    // backup; VEREVU_RESULTS_SERVER and VEREVU_BACKUP_RESULTS_SERVER replace them.
    QString resultsServerBaseUrl;
    QString backupResultsServerBaseUrl;

    // ---- Application shell ---------------------------------------------------
    void Event_Open();
    void closeApplication();
    void cleanUpFiles();
    void loadPreferences();
    void savePreferences();

    // The proxy password. prefs.xml keeps its key but never the secret: it
    // lives in the desktop's secret store and is read on first need.
    QString proxyPassword();
    void setProxyPassword(const QString& password);

    // A file of the data folder (empty path when there is no data folder).
    std::filesystem::path dataFile(const QString& name) const;

    // Closes the main window through the normal shutdown (quit command,
    // termination signals); quits directly when there is no main window.
    void requestQuit();

    // ---- Tournament data (src/tournament) ------------------------------------
    void loadMatchesData();
    void buildIndexes();

    // ---- Localization (src/localization) ---------------------------------------
    void loadLocalizationData(const QString& languageCode);
    QString getLocalizedString(const QString& key);

    // ---- Results update (src/update) -------------------------------------------
    void loadResultsData();
    void deleteDownloadedResultsData();
    void resetResultsData();

private:
    void establishDataFolder();
    void setPreferenceDefaults();
    void storeProxyPasswordSecret();

    // Whether pref_ProxyPassword holds the secret (read from the store, set by
    // the user, or found in clear in an old prefs.xml).
    bool m_proxyPasswordLoaded = false;
    // A clear password found in prefs.xml: moved to the store at the next save.
    bool m_proxyPasswordNeedsStoring = false;
    std::shared_ptr<MenuBarDefault> m_menuBar;
};
