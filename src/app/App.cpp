#include "app/App.h"

#include "app/MenuBarDefault.h"
#include "app/PlistServices.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "mainwindow/WindowWebURL.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "resources/PictureSlot.h"
#include "resources/artwork/Artwork.h"
#include "resources/flags/Flags.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/DisplayLoss.h"
#include "platform/system/Environment.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/Folders.h"
#include "platform/system/ShutdownSignals.h"
#include "platform/system/SingleInstance.h"
#include "platform/windows/Application.h"
#include "platform/windows/Window.h"
#include "sound/TAK_SoundMixer.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "tournament/TAK_ComparableItemsSorter.h"

#include <QAbstractEventDispatcher>

#include <chrono>
#include <stdexcept>

namespace {
App* g_app = nullptr;
}

App::App(int& argc, char** argv)
    : platform::Application(argc, argv)
    , m_windowContext{.preferences = m_preferences,
                      .links = m_links,
                      .tournament = m_tournament,
                      .localization = m_localization,
                      .results = m_results}
{
    g_app = this;
    // Diagnostics of every layer reach the debug log from here on.
    platform::setDiagnosticSink(&TAK_Debug::diagnosticSink());
    connectPlistToDesktop();
    plugInMainWindowContext();
}

App::~App()
{
    if (MainWindowContext::exists() && &MainWindowContext::current() == &m_windowContext)
        MainWindowContext::plugIn(nullptr);
    disconnectPlistFromDesktop();
    platform::setDiagnosticSink(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

App& App::instance()
{
    if (!g_app)
        throw std::logic_error("the application object does not exist yet");
    return *g_app;
}

bool App::exists()
{
    return g_app != nullptr;
}

int App::run(int argc, char** argv)
{
    // Whatever fails before the event loop runs ends the program with its
    // message ("Unable to start: ...") and status 1, never an abort.
    try {
        App app(argc, argv);
        bool started = false;
        try {
            // From the first step that may fail on: a termination signal
            // while a failed start's message is up closes it, and the start
            // ends as it failed.
            platform::installShutdownSignalHandler([] { App::instance().requestQuit(); });
            app.setUpFontsInBackground();
            app.m_menuBar = MenuBarDefault::instance();
            // Pictures are chosen by the main window's screen density.
            TAK_UI_Module::setMainWindowProvider(
                []() -> platform::Window* { return Window7::exists() ? &Window7::instance() : nullptr; });
            // The pictures of the first paint (the backdrop of every page, the
            // flags of the calendar and the tables, the bars, buttons and icons
            // of the window) are decoded on worker threads while the data loads.
            artwork::preload(artwork::ArtworkIndex::Default_desktop_off);
            flags::preloadTeamFlags(TAK_UI_Module::isRetinaDisplay());
            artwork::preloadAll();
            platform::setQuitRequestHandler([] { App::instance().requestQuit(); });
            // A start-up that throws has shown its message; nothing is saved,
            // so the user's files stay as they were.
            started = app.start([&] { app.Event_Open(); });
        } catch (...) {
            platform::reportStartFailure(std::current_exception());
        }
        // Installed as the event loop starts, once the program has what a
        // quit saves.
        if (started) {
            platform::installDisplayLossHandler([] {
                if (App::exists())
                    App::instance().displayLost();
            });
            // Whatever handled an event may have changed a preference (the
            // window's place, an option): looked at as the loop goes to wait,
            // as far as the program has seen its window (no request to the
            // display, which may be a network away).
            QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
            QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, loop, [] {
                if (App::exists())
                    App::instance().notePreferencesHeld();
            });
        }
        const int status = started ? app.exec() : 1;
        // The run is over and has kept what it keeps: the data folder is let
        // go of first, so that nothing after can leave its lock behind.
        app.m_instance.reset();
        // A display lost from now on ends the process as the run ended,
        // saying so when the run was a quit that kept everything.
        platform::endDisplayLossWatch(status, app.m_quitSaved ? App::kDisplayLostDuringQuit : QString());
        if (!started)
            app.endFailedStartWithoutWaitingForStuckWorkers();
        PictureSlot::finishPreloads();
        WindowWebURL::destroyAll();
        Window7::destroyInstance();
        TAK_UI_Module::setMainWindowProvider(nullptr);
        TAK_Debug::destroyInstance();
        return status;
    } catch (...) {
        platform::reportStartFailure(std::current_exception());
        platform::endDisplayLossWatch(1, QString());
        return 1;
    }
}

// A start that failed as memory ran out can leave a library's worker stuck
// for good: on a lock inside the image reader, or in the font configuration.
// Waiting for it would keep the program, deaf to termination signals, until
// someone kills it. The workers get a few seconds; past that the program
// ends at once with the failed start's status, without the destructors that
// would wait for them (and without freeing anything: a stuck worker may hold
// the heap's lock). The data folder has been let go of before.
void App::endFailedStartWithoutWaitingForStuckWorkers()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    if (PictureSlot::finishPreloadsBy(deadline) && finishFontsBy(deadline))
        return;
    platform::endProcessSaying({}, 1);
}

void App::plugInMainWindowContext()
{
    MainWindowContext& context = m_windowContext;
    context.menuBar = MenuBarDefault::instance();
    context.soundMixer = [this] { return soundMixer.get(); };
    context.closeApplication = [this] { closeApplication(); };
    context.resetResultsData = [this] { resetResultsData(); };
    context.loadLocalizationData = [this](const QString& code) { loadLocalizationData(code); };
    context.proxyPassword = [this] { return proxyPassword(); };
    context.setProxyPassword = [this](const QString& password) { setProxyPassword(password); };
    context.downloadedResultsFile = [this] { return getDownloadedResultsFile(); };
    context.deleteDownloadedResultsData = [this] { deleteDownloadedResultsData(); };
    context.loadDownloadedResultsData = [this](const std::function<void()>& whenAccepted,
                                               const std::function<void(bool diskFull)>& whenNotSaved) {
        return loadDownloadedResultsData(whenAccepted, whenNotSaved);
    };
    MainWindowContext::plugIn(&context);
}

std::filesystem::path App::dataFile(const QString& name) const
{
    if (appDataFolder.empty() || name.isEmpty())
        return {};
    return appDataFolder / name.toStdString();
}

void App::requestQuit()
{
    if (Window7::exists()) {
        Window7::instance().close();
        return;
    }
    // Still starting: a start that holds the data folder leaves nothing of
    // its own behind; one that waits for, or was answered by, the program
    // that holds it touches nothing of that program's.
    if (m_folderHeld) {
        m_instance->announceQuitting();
        cleanUpFiles();
    }
    quit(0);
}
