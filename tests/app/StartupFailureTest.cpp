// A start-up that throws: the program shows why, ends with status 1 and
// leaves the user's files as they were.
#include "DataFolderRunSupport.h"
#include "HeadlessAppFixture.h"
#include "TestSupport.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"
#include "update/ResultsDataBase64.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// A desktop secret service that fails by throwing.
class BrokenSecretStore : public platform::SecretStore {
public:
    std::optional<QString> read(const QString&) override { throw std::runtime_error("the secret service went away"); }
    bool write(const QString&, const QString&) override { throw std::runtime_error("the secret service went away"); }
    bool remove(const QString&) override { throw std::runtime_error("the secret service went away"); }
};

// The data home of a test; the program that the test runs makes its own
// application object.
class StartupFailure : public testsupport::HeadlessAppFixture {
protected:
    StartupFailure()
        : HeadlessAppFixture(testsupport::AppFixtureOptions {.createApp = false})
    {
    }
};

} // namespace

TEST_F(StartupFailure, ShowsItsMessageEndsWithStatusOneAndLeavesTheFilesAlone)
{
    // Reopening the options page reads the proxy password during the start.
    const std::string preferences = testsupport::preferencesWith("\t<key>RestoreLastScreen</key>\n\t<true/>\n"
                                                                 "\t<key>CurrentPanelId</key>\n\t<string>options</string>\n");
    writeFile(prefs(), preferences);
    const std::string results = QByteArray::fromBase64(builtInResultsDataBase64()).toStdString();
    writeFile(folder() / "results.xml", results);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(prefs(), longAgo);
    fs::last_write_time(folder() / "results.xml", longAgo);

    platform::setSecretStore(std::make_unique<BrokenSecretStore>());
    char program[] = "verevu2014";
    char* arguments[] = {program, nullptr};
    const int status = App::run(argc, arguments);

    EXPECT_EQ(status, 1);
    ASSERT_EQ(messageBoxes.size(), 1) << messageBoxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messageBoxes[0], QStringLiteral("Unable to start: the secret service went away"));
    EXPECT_FALSE(App::exists());
    EXPECT_FALSE(Window7::exists());
    EXPECT_EQ(readFile(prefs()), preferences);
    EXPECT_EQ(readFile(folder() / "results.xml"), results);
    EXPECT_EQ(fs::last_write_time(prefs()), longAgo);
    EXPECT_EQ(fs::last_write_time(folder() / "results.xml"), longAgo);
}

// The real program, failing before its open event: where the system can
// start no thread (a stack size for threads larger than the address space:
// the font worker and the picture preloads fail as when memory is short),
// without a display, and with a display that is not there (an X server, a
// Wayland compositor, or both one after the other). It ends with its message
// in plain words, naming the displays tried (escaped as every quoted value
// is) and why the Wayland library could not look for one, and status 1, not an abort,
// before touching the data folder; standard error carries the program's
// lines alone, none of Qt's own about the display or its advice to
// reinstall.
TEST_F(StartupFailure, AFailureBeforeTheOpenEventEndsWithItsMessageAndStatusOne)
{
    // A display number no X server answers on.
    int absent = 1999;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(absent)))
        ++absent;
    const QString absentDisplay = QStringLiteral(":") + QString::number(absent);
    // A runtime folder where no Wayland compositor listens.
    TempFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    const QStringList noCompositor = {QStringLiteral("WAYLAND_DISPLAY=no-compositor-here"),
                                      QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(runtime.path().string())};
    struct Case {
        const char* what;
        QStringList launcher;
        QStringList environment;
        QStringList unset;
        std::string message;
    };
    const Case cases[] = {
        {"no thread", {QStringLiteral("prlimit"), QStringLiteral("--stack=70368744177664")}, {}, {},
         "verevu2014: start-up failed: Resource temporarily unavailable (std::system_error)\n"
         "message: Unable to start: Resource temporarily unavailable\n"},
        {"no display", {}, {}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")},
         "message: Unable to start: no display to show the window on (DISPLAY is not set)\n"},
        {"a display that is not there", {},
         {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + absentDisplay},
         {QStringLiteral("WAYLAND_DISPLAY")},
         "message: Unable to start: the display could not be opened (DISPLAY=" + absentDisplay.toStdString() + ")\n"},
        {"a Wayland display that is not there", {}, noCompositor + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")},
         {QStringLiteral("DISPLAY")},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here)\n"},
        {"a Wayland display alone named, not there: Qt tries an X server after it", {}, noCompositor,
         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY")},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here, DISPLAY is "
         "not set)\n"},
        {"Wayland asked for, and no Wayland display named", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[1]},
         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY")},
         "message: Unable to start: no display to show the window on (WAYLAND_DISPLAY is not set)\n"},
        {"a Wayland display without a runtime folder to find it in", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[0]},
         {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DISPLAY")},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here but "
         "XDG_RUNTIME_DIR is not set)\n"},
        {"a display's name with a terminal's escape and a line of its own", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[1],
          QStringLiteral("WAYLAND_DISPLAY=none\x1b[31mred\nmessage: forged line")},
         {QStringLiteral("DISPLAY")},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=none\\u001b[31mred\\u000amessage: "
         "forged line)\n"},
        {"neither the Wayland display nor the X server after it there", {},
         noCompositor + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), QStringLiteral("DISPLAY=") + absentDisplay},
         {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here, DISPLAY=" +
             absentDisplay.toStdString() + ")\n"},
    };
    for (const Case& c : cases) {
        TempFolder caseHome;
        testsupport::AppRun run;
        run.dataHome = caseHome.path();
        run.launcher = c.launcher;
        run.environment = c.environment;
        run.unsetEnvironment = c.unset;
        run.timeoutMs = 30000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        const std::string err = result.standardError.toStdString();
        EXPECT_FALSE(result.crashed) << c.what << "\n" << err;
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << err;
        EXPECT_EQ(err, c.message) << c.what;
        EXPECT_FALSE(fs::exists(caseHome / "ZarvoVerevu2014" / "prefs.xml")) << c.what;
    }
}

TEST_F(StartupFailure, TheMessageSaysWhatWentWrongInPlainWords)
{
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), QStringLiteral("Unable to start: not enough memory")},
        {std::make_exception_ptr(std::runtime_error("the disk went away")),
         QStringLiteral("Unable to start: the disk went away")},
        {std::make_exception_ptr(42), QStringLiteral("Unable to start: unknown error")},
    };
    for (const auto& [error, message] : cases)
        platform::reportStartFailure(error);
    ASSERT_EQ(messageBoxes.size(), 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(messageBoxes[int(i)], cases[i].second);
}

// The real program under a sweep of limits on its address space and on its
// data, offscreen, from less than the loader needs to map its libraries to
// room to spare.
TEST_F(StartupFailure, UnderAnyMemoryLimitAStartRunsOrEndsWithItsMessage)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << datafolderrun::kNoMemoryLimitsUnderTheSanitizer;
    const testsupport::AppRun run = datafolderrun::untilShown({});
    datafolderrun::sweepMemoryLimit(
        "--as", {48, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 248, 256, 264, 272, 288, 320, 384, 512, 1024},
        run);
    datafolderrun::sweepMemoryLimit("--data", {1, 16, 48, 96, 128, 144, 160, 168, 176, 184, 192, 224, 256, 512, 1024},
                                    run);
}
