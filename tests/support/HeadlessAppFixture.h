#pragma once

// A real application object in a temporary data home, with a secret store in
// memory, dialogs answered by the test, and opened addresses and message
// boxes recorded. For test targets that link the application.
#include "PlistXml.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/network/UrlOpener.h"
#include "platform/system/SecretStore.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// What the tests of one fixture ask of the application around them.
struct AppFixtureOptions {
    // The answer to every message dialog, which is recorded; none: the
    // answer of a run without a user (the one that changes nothing).
    std::optional<platform::DialogButton> dialogAnswer = {};
    // As in the program: pictures are chosen by the main window's screen
    // density, and the web page windows go with the test.
    bool mainWindow = false;
    // The application object is made by the fixture; a test that runs the
    // whole program (App::run) makes its own.
    bool createApp = true;
};

// A prefs.xml with the given entries (lines of key and value elements).
inline std::string preferencesWith(const std::string& entries)
{
    return xml::document(entries);
}

class HeadlessAppFixture : public ::testing::Test {
protected:
    explicit HeadlessAppFixture(AppFixtureOptions options = {})
        : dialogAnswer(options.dialogAnswer.value_or(platform::DialogButton::Cancel))
        , m_options(options)
    {
    }
    explicit HeadlessAppFixture(platform::DialogButton answer)
        : HeadlessAppFixture(AppFixtureOptions {.dialogAnswer = answer})
    {
    }

    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        auto memory = std::make_unique<platform::MemorySecretStore>();
        secrets = memory.get();
        platform::setSecretStore(std::move(memory));
        if (m_options.dialogAnswer) {
            platform::setDialogResponder([this](const platform::MessageDialog& dialog) {
                dialogs.push_back(dialog);
                return dialogAnswer;
            });
        }
        platform::setUrlOpenerObserver([this](const QString& address) { openedUrls << address; });
        platform::setMessageBoxObserver([this](const QString& text) { messageBoxes << text; });
        if (m_options.mainWindow) {
            TAK_UI_Module::setMainWindowProvider(
                []() -> platform::Window* { return Window7::exists() ? &Window7::instance() : nullptr; });
        }
        if (m_options.createApp) {
            app = std::make_unique<App>(argc, argv);
            platform::setQuitRequestHandler([] { App::instance().requestQuit(); });
        }
    }

    void TearDown() override
    {
        if (m_options.mainWindow) {
            WindowWebURL::destroyAll();
            TAK_UI_Module::setMainWindowProvider(nullptr);
        }
        platform::setPopupMenuResponder(nullptr);
        Window7::destroyInstance();
        TAK_Debug::destroyInstance();
        app.reset();
        platform::setDialogResponder(nullptr);
        platform::setUrlOpenerObserver(nullptr);
        platform::setMessageBoxObserver(nullptr);
        platform::setSecretStore(nullptr);
    }

    // The application's data folder in the data home.
    std::filesystem::path folder() const { return home / "ZarvoVerevu2014"; }
    std::filesystem::path prefs() const { return folder() / "prefs.xml"; }

    // Runs the real start-up (data folder, preferences, data, main window);
    // the preferences file is written first when given.
    void start(const std::string& preferences = {})
    {
        if (!preferences.empty())
            writeFile(prefs(), preferences);
        app->Event_Open();
    }

    // Without the start-up: the built-in matches data and the English
    // interface loaded through the data folder, kick-offs in the
    // tournament's time zone (UTC-3), results data named results.xml. For the
    // tests of what the views build from the data.
    void loadBuiltInData()
    {
        std::filesystem::create_directories(folder());
        app->appDataFolder = folder();
        app->DBFile_Matches = QStringLiteral("matches.xml");
        app->DBFile_Language = QStringLiteral("language.xml");
        app->DBFile_Results = QStringLiteral("results.xml");
        app->defaultLanguageID = QStringLiteral("en");
        app->tournamentGMTOffset = -3.0;
        app->loadMatchesData();
        app->loadLocalizationData(QStringLiteral("en"));
    }

    TempFolder home;
    int argc = 1;
    char name[16] = "verevu-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<App> app;
    // The secret store in memory that the fixture plugged in.
    platform::MemorySecretStore* secrets = nullptr;
    // The dialogs answered, and the answer (when the options give one).
    std::vector<platform::MessageDialog> dialogs;
    platform::DialogButton dialogAnswer;
    QStringList openedUrls;
    QStringList messageBoxes;

private:
    AppFixtureOptions m_options;
};

} // namespace testsupport
