// Start-up and shutdown of the application object.
#include "app/App.h"
#include "app/TAK_Debug.h"

#include "mainwindow/Window7.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/system/Environment.h"
#include "platform/system/FileContents.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/Folders.h"
#include "platform/system/DisplayLoss.h"
#include "platform/system/StopWatch.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/Version.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Screens.h"
#include "platform/windows/WaylandCompositor.h"
#include "platform/windows/Window.h"
#include "sound/TAK_SoundMixer.h"

#include <QDateTime>
#include <QUrl>

namespace fs = std::filesystem;

namespace {
// How long a start waits for a program that starts or quits before it says
// so.
constexpr int kWaitNoticeAfterMs = 3000;

// The maker's web host and the product's pages on it.
const QString kMakerHost = QStringLiteral("https://www.morvel.example");
const QString kProductPage = kMakerHost + QStringLiteral("/zarvo/");

QString percentEncoded(const QString& address)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(address));
}

QString serverBase(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}
} // namespace

void App::Event_Open()
{
    appVersion = QStringLiteral(VEREVU_VERSION);

    url_addLanguage = kMakerHost + QStringLiteral("/zarvo/verevu2014/add_language.php");
    url_MorvelHomePage = kMakerHost + QStringLiteral("/");
    url_MorvelMailTo = QStringLiteral("mailto:zarvo@morvel.example");
    url_ZarvoSitePage = kProductPage;
    url_ZarvoiOSSitePage = kMakerHost + QStringLiteral("/zarvo/verevu2014/zarvo-zodada-2014-ios-app.php");
    url_FBShare = QStringLiteral("https://www.facebook.com/sharer.php?u=") + percentEncoded(url_ZarvoSitePage);
    url_FBPage = QStringLiteral("https://www.facebook.com/zarvoverevu");
    url_TWTweet = QStringLiteral("https://twitter.com/home?status=<MESSAGE>");
    msg_TWTweet = QStringLiteral("result from #zarvo #verevu2014 for iOS and Desktop -> ") + url_ZarvoSitePage;
    url_TWPage = QStringLiteral("https://twitter.com/zarvoverevu");
    url_GPShare = QStringLiteral("https://plus.google.com/share?url=") + percentEncoded(url_ZarvoSitePage);
    url_GPPage = QStringLiteral("https://plus.google.com/+morvel");

    resultsServerBaseUrl = serverBase("VEREVU_RESULTS_SERVER", QStringLiteral("http://results.morvel.example"));
    backupResultsServerBaseUrl =
        serverBase("VEREVU_BACKUP_RESULTS_SERVER", QStringLiteral("http://backup-results.morvel.example"));

    pref_UpdatesCountForUserMessageDisplay = 999;

    DBFile_AppPreferences = QStringLiteral("prefs.xml");
    DBFile_Matches = QStringLiteral("matches.xml");
    DBFile_Language = QStringLiteral("language.xml");
    DBFile_Results = QStringLiteral("results.xml");
    DBFile_DownloadedResults = QStringLiteral("results_db.downloaded");

    appBaseDataFolder = platform::applicationDataFolder();
    appDataFolderName = QStringLiteral("ZarvoVerevu2014");

    soundMixer = std::make_shared<TAK_SoundMixer>();

    setPreferenceDefaults();

    localGMTOffset = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
    tournamentGMTOffset = -3.0;

    // Without its data folder the program has nowhere to keep anything: it
    // says which folder it could not make and why, then that it stops.
    const QString noDataFolder = establishDataFolder();
    if (!noDataFolder.isEmpty()) {
        platform::messageBox(noDataFolder);
        platform::messageBox(QStringLiteral("Unable to continue."));
        quit(1);
        return;
    }

    // One running program per data folder: a second start brings the first
    // one's window to the front and ends once that one says it is shown.
    if (!m_instance)
        m_instance = std::make_unique<platform::SingleInstance>();
    m_instance->activationRequested = [](const QString& token) {
        return Window7::exists() ? Window7::instance().bringToFront(token.toLatin1()) : platform::WindowRaising::Done;
    };
    m_instance->windowShown = [] { return Window7::exists() && Window7::instance().isInFront(); };
    m_instance->desktopHasDecided = [] { return platform::activationRequestsHandled(); };
    // A holder that is starting or quitting is waited for; after a while the
    // wait is said, with a button that gives it up.
    std::unique_ptr<platform::WaitNotice> waitNotice;
    m_instance->whileWaiting = [&](const platform::SingleInstance::Holder& held,
                                   std::optional<platform::SingleInstance::HolderState> state, int waitedMs) {
        m_waitedFor = describeHolder(held);
        if (quitRequested())
            return false;
        // A holder that has not answered yet is waited for without a notice
        // (a few seconds at most, then it is said not to answer).
        if (state && !waitNotice && waitedMs >= kWaitNoticeAfterMs)
            waitNotice = noticeWaitForHolder(*state);
        return !waitNotice || !waitNotice->givenUp();
    };
    const platform::SingleInstance::Claim claim = m_instance->claim(appDataFolder);
    m_instance->whileWaiting = nullptr;
    waitNotice.reset();
    switch (claim) {
    case platform::SingleInstance::Claim::HandedOver:
        platform::printDiagnostic(QStringLiteral("Zarvo Verevu 2014 is already running with this data folder: "
                                                 "its window was brought to the front"));
        quit(0);
        return;
    case platform::SingleInstance::Claim::NotRaised:
        // The program runs, its window up: only the desktop keeps it where
        // it is (a Wayland desktop brings a window forward only with a token
        // from the launcher, and only where it offers that).
        platform::messageBox(QStringLiteral("Zarvo Verevu 2014 is already running with this data folder. The "
                                            "desktop did not let it bring its window to the front: switch to "
                                            "its window yourself."));
        quit(0);
        return;
    case platform::SingleInstance::Claim::NotShown:
        platform::messageBox(QStringLiteral("Zarvo Verevu 2014 is already running with this data folder, "
                                            "but its window could not be shown."));
        quit(1);
        return;
    case platform::SingleInstance::Claim::Busy:
        reportBusyHolder();
        quit(1);
        return;
    case platform::SingleInstance::Claim::Unreachable:
        platform::messageBox(QStringLiteral("Zarvo Verevu 2014 is already running with this data folder, but it "
                                            "cannot be asked to bring its window to the front: %1.")
                                 .arg(m_instance->problem()));
        quit(1);
        return;
    case platform::SingleInstance::Claim::GivenUp:
        reportWaitGivenUp();
        quit(1);
        return;
    case platform::SingleInstance::Claim::Owner:
        // What a killed run left half-written is of no use to anyone.
        platform::removeStaleReplacements(appDataFolder);
        break;
    case platform::SingleInstance::Claim::Unguarded:
        // A folder that takes no files says so below; one that does runs
        // unguarded only because of what lies at the lock file's place, and
        // a second start with this folder would then run beside this one.
        if (platform::folderTakesNewFiles(appDataFolder))
            platform::reportFileProblem(QStringLiteral("Unable to lock the data folder: ") +
                                            platform::displayPath(platform::SingleInstance::lockFile(appDataFolder)) +
                                            QStringLiteral(" cannot be used (") + m_instance->problem() +
                                            QStringLiteral("); a second start with this folder would run beside this one"),
                                        m_instance->problemError());
        break;
    }
    m_folderHeld = true;
    // The preferences may hold the proxy password: the folder and the file
    // are the user's alone before anything is read.
    platform::makePrivateFolder(appDataFolder);
    platform::makePrivateFile(dataFile(DBFile_AppPreferences));
    int folderError = 0;
    if (!platform::folderTakesNewFiles(appDataFolder, &folderError)) {
        // Without a file descriptor to spare, the folder itself may well take
        // files: a save later in the run may find one again.
        if (platform::isLackOfDescriptors(folderError))
            platform::reportFileProblem(
                QStringLiteral("the data folder %1 takes no new file for now: %2; a save that meets that limit fails, "
                               "and leaves the file it would replace as it is")
                    .arg(platform::displayPath(appDataFolder), platform::writeErrorInWords(folderError)),
                folderError);
        else
            reportCannotSave(folderError);
    }

    loadPreferences();
    deleteDownloadedResultsData();

    loadMatchesData();
    loadLocalizationData(pref_CurrentLanguageID);
    loadResultsData();
    buildIndexes();
    // Ended while it started (a termination signal during a dialog): no
    // window comes up only to go.
    if (quitRequested())
        return;

    // The window is mapped once, at its final place and size: a show, hide
    // and show within milliseconds races the window manager, which may then
    // leave the window unmapped.
    Window7& window = Window7::instance();
    window.setBoundsWithinScreen(pref_MainWindowLeft, pref_MainWindowTop, pref_MainWindowWidth,
                                 pref_MainWindowHeight);
    window.show();
    // Later starts are handed over to this program from now on; until now
    // they heard that it starts, and waited.
    m_instance->announceRunning();
}

std::unique_ptr<platform::WaitNotice> App::noticeWaitForHolder(platform::SingleInstance::HolderState state)
{
    const bool quitting = state == platform::SingleInstance::HolderState::Quitting;
    const QString lock = platform::displayPath(platform::SingleInstance::lockFile(appDataFolder));
    TAK_Debug::report(
        (quitting ? QStringLiteral("this start waits for %1, which holds %2 and is quitting: it runs once that "
                                   "process has ended")
                  : QStringLiteral("this start waits for %1, which holds %2 and is starting: it brings that "
                                   "process's window to the front once it has started"))
            .arg(m_waitedFor, lock));
    return std::make_unique<platform::WaitNotice>(
        QStringLiteral("Zarvo Verevu 2014"),
        quitting ? QStringLiteral("Waiting for Zarvo Verevu 2014 to finish quitting…")
                 : QStringLiteral("Waiting for Zarvo Verevu 2014 to finish starting…"),
        QStringLiteral("%1 holds %2. %3")
            .arg(m_waitedFor.left(1).toUpper() + m_waitedFor.mid(1), lock,
                 quitting ? QStringLiteral("This start goes on once it has ended.")
                          : QStringLiteral("Its window comes to the front once it has started.")));
}

void App::reportWaitGivenUp()
{
    TAK_Debug::report(quitRequested()
                          ? QStringLiteral("this start was ended while it waited for %1").arg(m_waitedFor)
                          : QStringLiteral("this start was given up while it waited for %1").arg(m_waitedFor));
}

QString App::describeHolder(const platform::SingleInstance::Holder& held)
{
    QString holder = held.pid > 0 ? QStringLiteral("process %1").arg(held.pid) : QStringLiteral("another program");
    if (!held.thisHost)
        holder += QStringLiteral(" on the computer ") + QString::fromStdString(held.host);
    return holder;
}

void App::reportBusyHolder()
{
    const QString lock = platform::displayPath(platform::SingleInstance::lockFile(appDataFolder));
    const QString holder = describeHolder(platform::SingleInstance::holder(appDataFolder));
    platform::messageBox(QStringLiteral("Zarvo Verevu 2014 is already running with this data folder, but it does not "
                                        "answer: %1 is held by %2. Try again once it has finished, or end it.")
                             .arg(lock, holder));
}

void App::reportCannotSave(int error)
{
    if (m_cannotSaveReported)
        return;
    m_cannotSaveReported = true;
    const QString folder = platform::displayPath(appDataFolder);
    if (platform::causeAlreadySaid(error)) {
        platform::log(QStringLiteral("nothing could be saved in the data folder %1: ").arg(folder) +
                      platform::writeErrorInWords(error));
        return;
    }
    // The cause is named in the system's words (a full disk, a limit met, an
    // input/output error of a failing disk, a rename the file system
    // refused): it is what to mend.
    const bool causeNamed = error != 0;
    platform::noteCauseSaid(error);
    platform::messageBox(
        causeNamed ? QStringLiteral("Unable to save in the data folder %1: %2; the changes of this run will not be kept.")
                         .arg(folder, platform::writeErrorInWords(error))
                   : QStringLiteral("Unable to save in the data folder %1: the changes of this run will not be kept.")
                         .arg(folder));
}

void App::setPreferenceDefaults()
{
    pref_MainWindowTop = 48;
    pref_MainWindowLeft = 16;
    pref_MainWindowWidth = 640;
    pref_MainWindowHeight = 560;
    pref_WebWindowWidth = 360;
    pref_WebWindowHeight = 360;
    const QRect screen = platform::mainScreenGeometry();
    pref_WebWindowTop = (screen.height() - pref_WebWindowHeight) / 2;
    pref_WebWindowLeft = (screen.width() - pref_WebWindowWidth) / 2;
    defaultLanguageID = QStringLiteral("en");
    pref_CurrentLanguageID = defaultLanguageID;
    pref_CurrentPanelId = QStringLiteral("matchdetail");
    pref_CurrentDetailMatchIndex = 0;
    pref_CurrentDetailPanelId = QStringLiteral("scorers");
    pref_UpdateOnStart = false;
    pref_RestoreLastScreen = false;
    pref_ConvertMatchDateToLocalTimezone = true;
    pref_ProxyEnabled = false;
    pref_ProxyAddress.clear();
    pref_ProxyUsername.clear();
    pref_ProxyPassword.clear();
}

// Makes sure of the user's application-data folder, then of the program's
// folder inside it, creating them as needed; a new folder is private to the
// user (0700). Empty when the program's folder is there, else the message
// that names the folder that could not be made and why.
QString App::establishDataFolder()
{
    const auto cannotCreate = [](const QString& which, const fs::path& folder, const QString& why) {
        return QStringLiteral("Unable to create %1 %2: %3")
            .arg(which, platform::printableText(platform::displayPath(folder)), why);
    };
    QString why;
    if (!platform::createFolder(appBaseDataFolder, fs::perms::owner_all, &why))
        return cannotCreate(QStringLiteral("main data folder"), appBaseDataFolder, why);
    const fs::path folder = appBaseDataFolder / appDataFolderName.toStdString();
    if (!platform::createFolder(folder, fs::perms::owner_all, &why))
        return cannotCreate(QStringLiteral("app data folder"), folder, why);
    appDataFolder = folder;
    return QString();
}

void App::closeApplication()
{
    keepDataAndCleanUp(true);
    quit(0);
}

const QString App::kDisplayLostDuringQuit =
    QStringLiteral("the connection to the display was lost during the quit, which is finished as usual");

void App::displayLost()
{
    // Only a program that runs has anything to keep: not one still starting
    // (its preferences may not be read yet).
    if (!eventLoopRunning())
        return;
    if (m_shuttingDown) {
        // The quit was under way: it keeps what it keeps, then ends as a quit
        // does. Found in one of the quit's own waits (the secret store, a
        // message), the saving it left there is done here in full, as the
        // loss ends the process once this returns.
        TAK_Debug::report(kDisplayLostDuringQuit);
        m_secretStoreUnusable = true;
        if (!m_quitSaved)
            keepDataAndCleanUp(false);
        m_instance.reset();
        platform::endProcessAfterDisplayLoss(0);
    }
    TAK_Debug::report(QStringLiteral("the connection to the display was lost: the preferences are saved "
                                     "as at a quit before the program ends"));
    m_secretStoreUnusable = true;
    keepDataAndCleanUp(false);
}

void App::keepDataAndCleanUp(bool windowsOnScreen)
{
    m_shuttingDown = true;
    // A termination signal from now on waits for the saving below.
    platform::noteQuitUnderWay();
    // A later start no longer hands over to a program that is quitting: it
    // is told so, and waits for the lock, however long the saving below
    // waits for the disk.
    if (m_instance)
        m_instance->announceQuitting();
    // The web page windows close with the program, after the preferences
    // are saved: what their closing stores is stored first.
    WindowWebURL::storeGeometryOfOpenWindows();
    // The windows go as the quit begins: what follows may wait for a slow
    // disk, and a window left on the screen meanwhile would not answer. (A
    // message that saving failed shows on its own.)
    if (windowsOnScreen)
        platform::hideAllWindows();
    savePreferences();
    // The last download's results are on the disk before the program ends.
    m_results.finishSavingResults();
    cleanUpFiles();
    m_quitSaved = true;
}

void App::cleanUpFiles()
{
    if (appDataFolder.empty())
        return;
    platform::deleteFileIfExists(dataFile(DBFile_Matches));
    platform::deleteFileIfExists(dataFile(DBFile_Language));
    deleteDownloadedResultsData();
}
