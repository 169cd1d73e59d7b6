#pragma once

#include "localization/Localization.h"
#include "mainwindow/MainWindowContext.h"
#include "platform/system/SingleInstance.h"
#include "platform/windows/Application.h"
#include "tournament/Tournament.h"
#include "update/ResultsUpdate.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class plist;
class plistDict;
namespace platform {
class Picture;
class WaitNotice;
}
namespace platform {
struct Color;
}
class TAK_SoundMixer;
class MenuBarDefault;

// The single application object: the shared state of the program (data
// folder and file names, preferences, data trees, match orders, language
// tables, web links, server-data keys, sound mixer) and the operations over
// it, reached through App::instance() from the application layer.
//
// It is the front of the parts below it: the state and logic of the
// tournament data, the languages and the results update live in objects of
// their own layers that App owns, and so do the preferences and web links
// that the main windows show; App's properties of that state refer into
// them, and its operations forward to them (src/app/AppTournament.cpp,
// src/app/AppLocalization.cpp, src/app/AppResultsUpdate.cpp). The main
// windows are given those objects and App's operations that span them in a
// MainWindowContext, plugged in while App lives.
class App : public platform::Application {
    // Declared first: the properties below refer into them.
    Tournament m_tournament;
    Localization m_localization;
    ResultsUpdate m_results;
    UserPreferences m_preferences;
    WebLinks m_links;
    // What the main windows are given: the objects above and the
    // application's operations they start.
    MainWindowContext m_windowContext;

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

    // The tournament data and their queries, as lower layers are given them.
    Tournament& tournament() { return m_tournament; }
    // The languages and the lookup of interface texts.
    Localization& localization() { return m_localization; }
    // The results store, the processing of downloads and the server's
    // messages, switches and addresses.
    ResultsUpdate& resultsUpdate() { return m_results; }

    // ---- Properties, in declared order -------------------------------------
    Node& globals = m_tournament.globals;
    Node& standing = m_tournament.standing;
    Node& teamStage2 = m_tournament.teamStage2;
    Node& matchesResults = m_tournament.matchesResults;
    Node& teams = m_tournament.teams;
    Node& stages = m_tournament.stages;
    Node& locations = m_tournament.locations;
    Node& uiStrings = m_localization.uiStrings;
    Node& matches = m_tournament.matches;
    Node& groups = m_tournament.groups;
    Node& teamsPlayers = m_tournament.teamsPlayers;
    Node& language = m_localization.language;
    QString& MatchesData = m_tournament.MatchesData;
    QString appDataFolderName;
    std::filesystem::path appDataFolder;     // empty: unset
    std::filesystem::path appBaseDataFolder; // empty: unset
    QString& ResultsData = m_results.ResultsData;
    double& localGMTOffset = m_tournament.localGMTOffset;
    double& tournamentGMTOffset = m_tournament.tournamentGMTOffset;
    bool& pref_ConvertMatchDateToLocalTimezone = m_preferences.pref_ConvertMatchDateToLocalTimezone;
    std::shared_ptr<LanguageDataTable>& LanguageDataDict = m_localization.LanguageDataDict;
    std::shared_ptr<TAK_ComparableItemsSorter>& byDateIndex = m_tournament.byDateIndex;
    std::shared_ptr<TAK_ComparableItemsSorter>& byStageIndex = m_tournament.byStageIndex;
    QString DBFile_Matches;
    QString DBFile_Results;
    QString DBFile_Language;
    QString DBFile_DownloadedResults;
    QString& pref_CurrentLanguageID = m_preferences.pref_CurrentLanguageID;
    QString& currentLanguageLabel = m_localization.currentLanguageLabel;
    QString& currentLanguageCredits = m_localization.currentLanguageCredits;
    QString& pref_ProxyPassword = m_preferences.pref_ProxyPassword; // see proxyPassword()
    QString& pref_ProxyUsername = m_preferences.pref_ProxyUsername;
    QString& pref_ProxyAddress = m_preferences.pref_ProxyAddress;
    bool& pref_ProxyEnabled = m_preferences.pref_ProxyEnabled;
    bool& pref_UpdateOnStart = m_preferences.pref_UpdateOnStart;
    bool& pref_RestoreLastScreen = m_preferences.pref_RestoreLastScreen;
    int32_t& pref_CurrentDetailMatchIndex = m_preferences.pref_CurrentDetailMatchIndex;
    QString& pref_CurrentDetailPanelId = m_preferences.pref_CurrentDetailPanelId;
    QString& pref_CurrentPanelId = m_preferences.pref_CurrentPanelId;
    QString& url_addLanguage = m_links.url_addLanguage;
    QString& url_MorvelHomePage = m_links.url_MorvelHomePage;
    QString& url_MorvelMailTo = m_links.url_MorvelMailTo;
    QString& url_ZarvoSitePage = m_links.url_ZarvoSitePage;
    QString& url_ZarvoiOSSitePage = m_links.url_ZarvoiOSSitePage;
    QString& url_FBShare = m_links.url_FBShare;
    QString& url_TWTweet = m_links.url_TWTweet;
    QString& url_GPShare = m_links.url_GPShare;
    int32_t& pref_MainWindowTop = m_preferences.pref_MainWindowTop;
    int32_t& pref_MainWindowLeft = m_preferences.pref_MainWindowLeft;
    int32_t& pref_MainWindowWidth = m_preferences.pref_MainWindowWidth;
    int32_t& pref_MainWindowHeight = m_preferences.pref_MainWindowHeight;
    QString DBFile_AppPreferences;
    QString& defaultLanguageID = m_localization.defaultLanguageID;
    QString& appVersion = m_results.appVersion;
    QString& url_FBPage = m_links.url_FBPage;
    QString& url_GPPage = m_links.url_GPPage;
    QString& url_TWPage = m_links.url_TWPage;
    QString& msg_TWTweet = m_links.msg_TWTweet;
    QString& AppType_FREE = m_results.AppType_FREE;
    QString& AppPlatform_DESKTOP = m_results.AppPlatform_DESKTOP;
    QString& ResultData_Message_Key = m_results.ResultData_Message_Key;
    QString& ResultData_Message_Id_DefaultMessage = m_results.ResultData_Message_Id_DefaultMessage;
    QString& ResultData_Message_Id_AppUpdateMessage = m_results.ResultData_Message_Id_AppUpdateMessage;
    int32_t& UpdatesCountIntervalBetweenUserMessageDisplay = m_results.UpdatesCountIntervalBetweenUserMessageDisplay;
    int32_t& pref_UpdatesCountForUserMessageDisplay = m_preferences.pref_UpdatesCountForUserMessageDisplay;
    std::shared_ptr<TAK_SoundMixer> soundMixer;
    QString& ResultData_FeaturesEnabled_Key = m_results.ResultData_FeaturesEnabled_Key;
    QString& ResultData_Feature_Id_ForceBackupResultUpdateURL =
        m_results.ResultData_Feature_Id_ForceBackupResultUpdateURL;
    int32_t& pref_WebWindowHeight = m_preferences.pref_WebWindowHeight;
    int32_t& pref_WebWindowLeft = m_preferences.pref_WebWindowLeft;
    int32_t& pref_WebWindowTop = m_preferences.pref_WebWindowTop;
    int32_t& pref_WebWindowWidth = m_preferences.pref_WebWindowWidth;
    QString& ResultData_Feature_Id_EventsDetailURL = m_results.ResultData_Feature_Id_EventsDetailURL;

    // Base addresses (scheme://host[:port]) of the results server and its
    // backup; VEREVU_RESULTS_SERVER and VEREVU_BACKUP_RESULTS_SERVER replace them.
    QString& resultsServerBaseUrl = m_results.resultsServerBaseUrl;
    QString& backupResultsServerBaseUrl = m_results.backupResultsServerBaseUrl;

    // ---- Application shell ---------------------------------------------------
    void Event_Open();
    void closeApplication();
    // The display went away while the program ran (the X server ended, the
    // session logged out): what a quit keeps is kept, without a dialog or
    // the secret store, and the process ends as the toolkit chose; during a
    // quit, the quit finishes and the process ends with status 0.
    void displayLost();
    // What standard error says when the display goes during a quit.
    static const QString kDisplayLostDuringQuit;
    void cleanUpFiles();
    void loadPreferences();
    void savePreferences();
    // Notes in the record of the run's saves what a save of the preferences
    // would write now, where that changed: before the event loop waits, so
    // that a stop that cannot finish knows whether this run changed them.
    void notePreferencesHeld();

    // The proxy password. It lives in the desktop's secret store, read on
    // first need; only while no store can take it, prefs.xml keeps it (as
    // the file format intends), until a store confirms it holds it.
    QString proxyPassword();
    void setProxyPassword(const QString& password);

    // A file of the data folder (empty path when there is no data folder).
    std::filesystem::path dataFile(const QString& name) const;

    // Tells the user, once per run, that the data folder takes no changes
    // (read-only, full or gone, or a limit met: the file size, the open
    // files): nothing of this run will be kept. `error`, the system's error
    // of the failed save when known, names the cause; a cause said already
    // (platform::causeAlreadySaid) is not said again.
    void reportCannotSave(int error = 0);
    // Tells the user that the program holding the data folder does not
    // answer, naming its lock file.
    void reportBusyHolder();
    // Says that this start waits for the program that holds the data folder
    // (m_waitedFor, which is starting or quitting), on standard error and in
    // a notice whose button gives the wait up.
    std::unique_ptr<platform::WaitNotice> noticeWaitForHolder(platform::SingleInstance::HolderState state);
    // Says that the wait ended without the folder: given up, or ended by a
    // termination signal.
    void reportWaitGivenUp();
    // "process 1234" (and the computer, when not this one) from a lock file.
    static QString describeHolder(const platform::SingleInstance::Holder& held);

    // Closes the main window through the normal shutdown (quit command,
    // termination signals); quits directly when there is no main window.
    void requestQuit();

    // ---- Tournament data (the Tournament object of src/tournament) -------------
    // The queries compute every answer anew from the matches data, the
    // current language and the results data; they never change those trees
    // and answer empty text or nothing for what they cannot find.
    // (Types in tournament/TournamentRecords.h, platform/graphics/Color.h.)

    // Writes the built-in matches data to the transient file of the data
    // folder (DBFile_Matches), reads matches, groups and teamsPlayers from it
    // and deletes it. After a failure (with its message box) the three trees
    // are empty.
    void loadMatchesData();
    // Builds byDateIndex (kick-off order) and byStageIndex (tournament order);
    // both are empty when the matches data did not load.
    void buildIndexes();

    // Match and team queries. Match indexes run 0 to 63; sides are 1 and 2
    // (any side other than 1 is side 2).
    TournamentValue dataOfMatch(int32_t matchIndex, const QString& key);
    // The kick-off as a date-time (or its short-date text with asText): in
    // local time, at the local zone's offset on that date, or in the
    // tournament's time. Nothing (empty text) for a match without one.
    TournamentValue dateOfMatch(int32_t matchIndex, bool asText, bool toLocalTime);
    QString cityOfMatch(int32_t matchIndex);
    QString stadiumOfMatch(int32_t matchIndex);
    QString stageOfMatch(int32_t matchIndex, bool raw);
    static QString stageLetterOfStage(const QString& stage);
    QString stageLetterOfMatch(int32_t matchIndex);
    static platform::Color colorOfStage(const QString& stage);
    QString teamOfMatch(int32_t matchIndex, int32_t side, bool raw);
    QString team1OfMatch(int32_t matchIndex, bool raw);
    QString team2OfMatch(int32_t matchIndex, bool raw);
    QString refereeOfMatch(int32_t matchIndex);
    QString teamOfGroup(const QString& group, int32_t position, bool fromStanding, bool raw);
    QString groupOfTeam(const QString& team, bool raw);
    QString teamName(const QString& code);

    // Match events and score strings: element 0 for side 1, 1 for side 2.
    // Scorer lines end with "\n" each.
    Node eventsOfMatch(int32_t matchIndex);
    QStringList scoreStringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines);
    QStringList stringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines);
    QString stringResultsOfMatch(int32_t matchIndex, int32_t side, bool scorerLines);

    // Players, by team code and shirt-number key ("1" to "23", "CO").
    QString playerOfTeam(const QString& team, const QString& number, bool withNumber, bool withFirstName);
    QString playerRoleOfTeam(const QString& team, const QString& number);

    // Group statistics of a team over the group matches that have begun.
    GroupStatistics groupStatsOfTeam(const QString& team);

    // Match statistics (in display order) and line-ups.
    MatchStatistics statsOfMatch(int32_t matchIndex);
    static MatchStatistics sortStatsKey(const MatchStatistics& statistics);
    FormationsRecord formationsOfMatch(int32_t matchIndex);

    // Always the empty text.
    QString shortDateWithoutYear();

    // ---- Team flags and symbols (src/resources, forwarded in AppPictures.cpp) ---
    // The flag of a team code or placeholder in a picture size ("S", "M", "L").
    std::shared_ptr<platform::Picture> flagOfTeam(const QString& code, const QString& size);
    std::shared_ptr<platform::Picture> flagOfTeamFILESYSTEM(const QString& code, const QString& size);
    std::shared_ptr<platform::Picture> flagOfTeamEURO(const QString& code, const QString& size);
    // The symbols of a player role, an event code and a statistic key ("S", "M").
    std::shared_ptr<platform::Picture> symbolForPlayerType(const QString& role, const QString& size);
    std::shared_ptr<platform::Picture> symbolForEventType(const QString& eventCode, const QString& size);
    std::shared_ptr<platform::Picture> symbolForStatType(const QString& statisticKey, const QString& size);

    // ---- Localization (the Localization object of src/localization) ----------
    // Builds the language table (LanguageDataDict) of the built-in languages.
    void setLocalizationData();
    // Loads the default language and then, when the table has another
    // language of that code, replaces the language trees by its own; a code
    // the table lacks leaves the default language loaded. The code of the
    // language loaded becomes the language preference, and its names those
    // the tournament queries show.
    void loadLocalizationData(const QString& languageCode);
    // The text of an interface key in the loaded language; the key itself
    // when the language lacks it or none is loaded.
    QString getLocalizedString(const QString& key);

    // ---- Results update (the ResultsUpdate object of src/update) ----------------
    // The results store: results.xml in the data folder, started from the
    // built-in default and replaced whole by every accepted download. A
    // results.xml that does not read as results data is moved aside (as
    // results.xml.bad, never replacing an earlier one) for the default.
    void loadResultsData();
    void writeDefaultResultsData();
    void resetResultsData();
    std::filesystem::path getDownloadedResultsFile() const;
    void deleteDownloadedResultsData();

    // Takes a completed download into the store: pre-processing, reload of
    // the four results nodes, then the server messages that are due. False
    // when the download was rejected (nothing changed); whenAccepted runs
    // once the download is accepted, before the reload. A worker puts the
    // new results.xml in place meanwhile; whenNotSaved runs later, from the
    // event loop, when it could not while these results are still shown,
    // told whether the disk was full.
    bool loadDownloadedResultsData(const std::function<void()>& whenAccepted = {},
                                   const std::function<void(bool diskFull)>& whenNotSaved = {});

    // Unpacks and rewrites the download one element per line, checks that it
    // reads as results data and moves it over the results file. On false the
    // results file is untouched, no stage of the download is left and the
    // reason is reported. On true `accepted` (when given) receives the tree
    // that passed the check, so the file need not be read again.
    bool preProcessResultsData(const QString& downloadName, const QString& resultsName,
                               Node* accepted = nullptr);
    // True when the whole gzip file (or plain file) was unpacked within the
    // size bound and the gzip stream ended cleanly; otherwise no unpacked
    // file is written.
    bool decompressGZipFileNoPlugin(const std::filesystem::path& compressedFile,
                                    const std::filesystem::path& unpackedFile);

    // Addresses on the results server (or its backup while the backup switch
    // is on): the results request and the event-detail page.
    QString getUpdateUrl();
    QString getEventDetailMediaUrl(const QString& mediaUrl, const QString& title, const QString& text);

    // Server messages and switches in Globals, under DESKTOP and the edition key.
    QString stringInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key);
    bool boolInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key);
    QString appType() const;
    void handleResultDataMessage();
    bool messageInResultsDataShouldBeDisplayed();
    bool featureForceBackupResultsUpdateUrlEnabled();
    bool featureEventsDetailURLEnabled();
    bool featureEnabledInResultsData(const QString& featureId, const QString& appType);

private:
    // Gives the main windows their context (App's objects and operations).
    void plugInMainWindowContext();
    // After a failed start: ends the process at once when the start's
    // workers do not finish within a few seconds.
    void endFailedStartWithoutWaitingForStuckWorkers();
    // What the results data must fill, from the matches data.
    resultsdata::Tournament expectedResults() const;
    // Empty when the data folder is there (made if need be), else the
    // message that names the folder that could not be made and why.
    QString establishDataFolder();
    void setPreferenceDefaults();
    // Moves the proxy password into the secret store when it needs to go
    // there; returns what prefs.xml must keep (empty once the store holds it).
    QString storeProxyPasswordSecret();
    // The shutdown's saving and clearing, whichever way the program ends;
    // the windows are taken off the screen first while it has them there.
    void keepDataAndCleanUp(bool windowsOnScreen);

    // Whether pref_ProxyPassword holds the secret (read from the store, set by
    // the user, or found in clear in an old prefs.xml).
    bool m_proxyPasswordLoaded = false;
    // A clear password found in prefs.xml: moved to the store at the next save.
    bool m_proxyPasswordNeedsStoring = false;
    std::shared_ptr<MenuBarDefault> m_menuBar;
    // This process's hold on the data folder (one running program per folder).
    std::unique_ptr<platform::SingleInstance> m_instance;
    // This start holds the data folder (or runs unguarded in it): what it
    // leaves there is its own to remove.
    bool m_folderHeld = false;
    // The program this start waits for, as the lock names it last.
    QString m_waitedFor;
    bool m_cannotSaveReported = false;
    // The shutdown's saving and clearing has begun: a display lost from then
    // on lets it finish, and the program then ends as a quit does.
    bool m_shuttingDown = false;
    // ... and has ended: everything a quit keeps is on the disk.
    bool m_quitSaved = false;
    // The secret store is asked through an event loop: none runs once the
    // display is gone, and prefs.xml keeps a password that must be stored.
    bool m_secretStoreUnusable = false;
    // prefs.xml was there but could not be read: this run never saves over it.
    bool m_preferencesUnread = false;
    // What notePreferencesHeld noted last.
    std::string m_preferencesHeld;
};
