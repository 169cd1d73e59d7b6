// A start-up that throws: the program shows why, ends with status 1 and
// leaves the user's files as they were.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "HeadlessAppFixture.h"
#include "TestSupport.h"
#include "UsedUpDescriptors.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/system/SecretStore.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "update/ResultsDataBase64.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A display no X server answers on.
QString displayNoServerAnswersOn()
{
    int absent = 1999;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(absent)))
        ++absent;
    return QStringLiteral(":") + QString::number(absent);
}

// A start of the program with a data home of its own, which is to end at
// once: how it ended and what it said.
testsupport::ProcessResult startThatEnds(const fs::path& home, const QStringList& environment,
                                         const QStringList& unset, const QStringList& arguments,
                                         const QStringList& launcher = {})
{
    testsupport::AppRun run;
    run.dataHome = home;
    run.launcher = launcher;
    run.environment = environment;
    run.unsetEnvironment = unset;
    run.arguments = arguments;
    run.timeoutMs = 30000;
    return testsupport::runApplication(run);
}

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
    const QString absentDisplay = displayNoServerAnswersOn();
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
        QStringList arguments;
        std::string message;
    };
    const Case cases[] = {
        {"no thread", {QStringLiteral("prlimit"), QStringLiteral("--stack=70368744177664")}, {}, {}, {},
         "message: Unable to start: Resource temporarily unavailable\n"},
        {"no display", {}, {}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")}, {},
         "message: Unable to start: no display to show the window on (DISPLAY is not set)\n"},
        {"a display that is not there", {},
         {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + absentDisplay},
         {QStringLiteral("WAYLAND_DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (DISPLAY=" + absentDisplay.toStdString() + ")\n"},
        {"a display that is not there, named on the command line", {}, {QStringLiteral("QT_QPA_PLATFORM=xcb")},
         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY")}, {QStringLiteral("-display"), absentDisplay},
         "message: Unable to start: the display could not be opened (-display " + absentDisplay.toStdString() + ")\n"},
        {"a platform that is not there, named on the command line", {}, {}, {QStringLiteral("QT_QPA_PLATFORM")},
         {QStringLiteral("--platform"), QStringLiteral("nosuch")},
         "message: Unable to start: no such display platform (--platform nosuch)\n"},
        {"a platform that is not there, named by the environment", {}, {QStringLiteral("QT_QPA_PLATFORM=nosuch")}, {}, {},
         "message: Unable to start: no such display platform (QT_QPA_PLATFORM=nosuch)\n"},
        {"a Wayland display that is not there", {}, noCompositor + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")},
         {QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here)\n"},
        {"a Wayland display alone named, not there: Qt tries an X server after it", {}, noCompositor,
         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here, DISPLAY is "
         "not set)\n"},
        {"Wayland asked for, and no Wayland display named", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[1]},
         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: no display to show the window on (WAYLAND_DISPLAY is not set)\n"},
        {"a Wayland display without a runtime folder to find it in", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[0]},
         {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here but "
         "XDG_RUNTIME_DIR is not set)\n"},
        {"a display's name with a terminal's escape and a line of its own", {},
         {QStringLiteral("QT_QPA_PLATFORM=wayland"), noCompositor[1],
          QStringLiteral("WAYLAND_DISPLAY=none\x1b[31mred\nmessage: forged line")},
         {QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY='none\\u001b[31mred\\u000amessage: "
         "forged line')\n"},
        {"an empty platform named on the command line: Qt tries none, whatever display there is", {},
         {QStringLiteral("DISPLAY=") + absentDisplay}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY")},
         {QStringLiteral("-platform"), QString()},
         "message: Unable to start: no display platform is named (-platform '')\n"},
        {"a list of no platform named on the command line", {}, {QStringLiteral("DISPLAY=") + absentDisplay},
         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY")}, {QStringLiteral("-platform"), QStringLiteral(";")},
         "message: Unable to start: no display platform is named (-platform ';')\n"},
        {"a list of no platform named by the environment", {}, {QStringLiteral("QT_QPA_PLATFORM=;")}, {}, {},
         "message: Unable to start: no display platform is named (QT_QPA_PLATFORM=';')\n"},
        {"a platform named with a space and a quote, as the shell takes them", {}, {},
         {QStringLiteral("QT_QPA_PLATFORM")}, {QStringLiteral("--platform"), QStringLiteral("it's xcb")},
         "message: Unable to start: no such display platform (--platform 'it'\\''s xcb')\n"},
        {"neither the Wayland display nor the X server after it there", {},
         noCompositor + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), QStringLiteral("DISPLAY=") + absentDisplay},
         {}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=no-compositor-here, DISPLAY=" +
             absentDisplay.toStdString() + ")\n"},
    };
    for (const Case& c : cases) {
        TempFolder caseHome;
        const testsupport::ProcessResult result =
            startThatEnds(caseHome.path(), c.environment, c.unset, c.arguments, c.launcher);
        const std::string err = result.standardError.toStdString();
        EXPECT_FALSE(result.crashed) << c.what << "\n" << err;
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << err;
        EXPECT_EQ(err, c.message) << c.what;
        EXPECT_FALSE(fs::exists(caseHome / "ZarvoVerevu2014" / "prefs.xml")) << c.what;
    }
}

// A start's message names a value of the command line or of the
// environment as a word of the command that gives it, which a shell reads
// back as that very value: a value with a space, a quote, a backslash or a
// character a shell reads otherwise is in single quotes, whether it came
// from an option or from a variable.
TEST_F(StartupFailure, AValueAStartNamesReadsBackInAShellAsGiven)
{
    const QString absentDisplay = displayNoServerAnswersOn();
    TempFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    const QString runtimeFolder = QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(runtime.path().string());
    const QStringList displays = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
    struct Case {
        QStringList environment;
        QStringList unset;
        QStringList arguments;
        std::string message;
        // The words of the message a shell reads back, and the variable or
        // the option they give, with its value.
        QString words;
        QString name;
        QString value;
    };
    const QString platformValue = QStringLiteral("it's x;y $HOME");
    const QString waylandValue = QStringLiteral("no `such` \\ socket");
    const Case cases[] = {
        {{QStringLiteral("QT_QPA_PLATFORM=x y")}, displays, {},
         "message: Unable to start: no such display platform (QT_QPA_PLATFORM='x y')\n",
         QStringLiteral("QT_QPA_PLATFORM='x y'"), QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("x y")},
        {{QStringLiteral("QT_QPA_PLATFORM=") + platformValue}, displays, {},
         "message: Unable to start: no such display platform (QT_QPA_PLATFORM='it'\\''s x;y $HOME')\n",
         QStringLiteral("QT_QPA_PLATFORM='it'\\''s x;y $HOME'"), QStringLiteral("QT_QPA_PLATFORM"), platformValue},
        {{}, QStringList{QStringLiteral("QT_QPA_PLATFORM")} + displays, {QStringLiteral("-platform"), platformValue},
         "message: Unable to start: no such display platform (-platform 'it'\\''s x;y $HOME')\n",
         QStringLiteral("-platform 'it'\\''s x;y $HOME'"), QStringLiteral("-platform"), platformValue},
        {{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + absentDisplay + QStringLiteral(" x")},
         {QStringLiteral("WAYLAND_DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (DISPLAY='" + absentDisplay.toStdString() +
             " x')\n",
         QStringLiteral("DISPLAY='") + absentDisplay + QStringLiteral(" x'"), QStringLiteral("DISPLAY"),
         absentDisplay + QStringLiteral(" x")},
        {{QStringLiteral("QT_QPA_PLATFORM=xcb")}, displays, {QStringLiteral("-display"), absentDisplay + QStringLiteral(" x")},
         "message: Unable to start: the display could not be opened (-display '" + absentDisplay.toStdString() +
             " x')\n",
         QStringLiteral("-display '") + absentDisplay + QStringLiteral(" x'"), QStringLiteral("-display"),
         absentDisplay + QStringLiteral(" x")},
        {{QStringLiteral("QT_QPA_PLATFORM=wayland"), runtimeFolder, QStringLiteral("WAYLAND_DISPLAY=") + waylandValue},
         {QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY='no `such` \\ socket')\n",
         QStringLiteral("WAYLAND_DISPLAY='no `such` \\ socket'"), QStringLiteral("WAYLAND_DISPLAY"), waylandValue},
        {{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=w"),
          QStringLiteral("XDG_RUNTIME_DIR=run time")},
         {QStringLiteral("DISPLAY")}, {},
         "message: Unable to start: the display could not be opened (WAYLAND_DISPLAY=w but XDG_RUNTIME_DIR='run "
         "time' is not an absolute path)\n",
         QStringLiteral("XDG_RUNTIME_DIR='run time'"), QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("run time")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        TempFolder caseHome;
        const testsupport::ProcessResult result = startThatEnds(caseHome.path(), c.environment, c.unset, c.arguments);
        const std::string err = result.standardError.toStdString();
        EXPECT_EQ(result.exitCode, 1) << err;
        EXPECT_EQ(err, c.message);
        ASSERT_NE(err.find(c.words.toStdString()), std::string::npos) << err;

        // The shell takes the words as the command line or the environment
        // gave them: an assignment sets the variable to the value, an
        // option is followed by the value as one argument.
        const QString script = c.name.startsWith(QLatin1Char('-'))
                                   ? QStringLiteral("eval \"set -- $1\"; [ $# = 2 ] && printf %s \"$2\"")
                                   : QStringLiteral("eval \"$1\"; printf %s \"$") + c.name + QLatin1Char('"');
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), c.words});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), c.value);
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

// On an X server, a start makes room for the graphics driver of Qt's Wayland
// platform only where Qt will show its windows on a Wayland compositor: not
// for a Wayland display still named after its compositor has gone (its
// socket left behind), nor for a Wayland session named without a
// compositor to reach, where Qt goes on to the X server. Under a limit
// between what an X11 start needs and what a Wayland one does, those start
// whole; Wayland asked for alone, or a compositor that answers, is refused,
// saying what a start there needs. The need is said in the unit ulimit -v
// takes: a start under exactly that limit runs.
TEST_F(StartupFailure, UnderALimitBetweenTheX11AndTheWaylandNeedsOnlyAWaylandStartIsRefused)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << datafolderrun::kNoMemoryLimitsUnderTheSanitizer;
    if (const std::optional<QString> tool = desktoprun::missingTool({QStringLiteral("Xvfb"), QStringLiteral("prlimit")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    desktoprun::XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    // A runtime folder with the socket of a compositor that has ended.
    TempFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    const fs::path stale = runtime / "wayland-9";
    {
        // Bound and closed, as a compositor that was killed leaves it.
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::listen(left, 1);
        ::close(left);
    }
    ASSERT_TRUE(fs::is_socket(stale));
    const QString runtimeFolder = QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(runtime.path().string());

    // Qt chooses the platform unless the case names one.
    const auto start = [&](qint64 limitBytes, const QStringList& environment) {
        TempFolder home;
        testsupport::AppRun run =
            datafolderrun::untilShown(home.path(), QStringList {QStringLiteral("DISPLAY=") + server.display()} + environment);
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"}) {
            if (!environment.filter(QRegularExpression(QStringLiteral("^%1=").arg(QLatin1String(name)))).isEmpty())
                continue;
            run.unsetEnvironment << QLatin1String(name);
        }
        run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--as=%1").arg(limitBytes), QStringLiteral("--")};
        run.timeoutMs = 60000;
        return testsupport::runApplication(run);
    };
    // The need of a start on the X server, as a start under too little says it.
    const testsupport::ProcessResult tooLittle = start(qint64(200) << 20, {});
    const QRegularExpressionMatch need =
        QRegularExpression(QStringLiteral("^message: Unable to start: too little memory: a start needs (\\d+) MB of "
                                          "address space \\(ulimit -v (\\d+) or more\\), and it is limited to 200 MB\\n$"))
            .match(QString::fromUtf8(tooLittle.standardError));
    ASSERT_TRUE(need.hasMatch()) << tooLittle.standardError.constData();
    EXPECT_EQ(tooLittle.exitCode, 1);
    const qint64 x11Kilobytes = need.captured(2).toLongLong();
    EXPECT_EQ((x11Kilobytes + 1023) / 1024, need.captured(1).toLongLong());
    datafolderrun::expectCleanRun(start(x11Kilobytes * 1024, {}));

    // More than an X11 start needs, less than what the Wayland platform's
    // driver adds to it.
    const qint64 between = x11Kilobytes * 1024 + (qint64(96) << 20);
    const auto isRefused = [](const testsupport::ProcessResult& result) {
        return result.exitCode == 1 &&
               result.standardError.startsWith("message: Unable to start: too little memory: a start needs ");
    };
    struct Case {
        const char* what;
        QStringList environment;
        bool refused;
    };
    std::vector<Case> cases = {
        {"a Wayland display named, its compositor gone",
         {runtimeFolder, QStringLiteral("WAYLAND_DISPLAY=wayland-9")}, false},
        {"the same display by its full path", {QStringLiteral("WAYLAND_DISPLAY=") + QString::fromStdString(stale.string())},
         false},
        {"a Wayland session named, no compositor", {runtimeFolder, QStringLiteral("XDG_SESSION_TYPE=wayland")}, false},
        {"Wayland asked for alone", {runtimeFolder, QStringLiteral("WAYLAND_DISPLAY=wayland-9"),
                                     QStringLiteral("QT_QPA_PLATFORM=wayland")}, true},
    };
    std::optional<desktoprun::Weston> weston;
    if (!desktoprun::missingTool({QStringLiteral("weston"), QStringLiteral("weston-screenshooter")})) {
        weston.emplace();
        ASSERT_TRUE(weston->ready()) << weston->output().constData();
        const QStringList reachable = weston->environment().filter(QRegularExpression(QStringLiteral("^(XDG_RUNTIME_DIR|WAYLAND_DISPLAY)=")));
        cases.push_back({"a Wayland compositor that answers, an X server beside it", reachable, true});
    }
    for (const Case& c : cases) {
        const testsupport::ProcessResult result = start(between, c.environment);
        if (c.refused) {
            EXPECT_TRUE(isRefused(result)) << c.what << "\n" << result.standardError.constData();
        } else {
            datafolderrun::expectCleanRun(result);
            EXPECT_EQ(result.standardError, "first-paint\n") << c.what;
        }
    }
}

// On an X server, a start under a limit on its open files (ulimit -n) too
// small for it ends before anything that could not bear a refused file runs
// (GLib ends the process where it cannot make a thread's pipe, Qt waits for
// an X reply for good): status 1, one line that says what a start needs,
// the user's files untouched. At exactly that need it runs; so it does under
// a smaller soft limit that the hard one lets it raise, as a desktop session
// leaves it.
TEST_F(StartupFailure, UnderAnyOpenFileLimitAStartRunsOrEndsWithItsMessage)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    if (const std::optional<QString> tool = desktoprun::missingTool({QStringLiteral("Xvfb"), QStringLiteral("prlimit")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    desktoprun::XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    const auto start = [&](const QString& limit) {
        TempFolder home;
        testsupport::AppRun run = server.shown(datafolderrun::untilShown(home.path()));
        run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--nofile=") + limit, QStringLiteral("--")};
        run.timeoutMs = 60000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        // A refused start writes nothing.
        std::error_code error;
        if (!result.standardError.contains("first-paint")) {
            EXPECT_TRUE(fs::is_empty(datafolderrun::dataFolder(home), error) || error) << limit.toStdString();
        }
        return result;
    };
    const QRegularExpression refusal(QStringLiteral(
        "^message: Unable to start: too few open files: a start needs (\\d+) \\(ulimit -n \\1 or more\\), and it is "
        "limited to (\\d+)\\n$"));
    QString need;
    for (const int files : {5, 8, 9, 10, 12, 14, 16, 20}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(files));
        const testsupport::ProcessResult refused = start(QString::number(files));
        EXPECT_FALSE(refused.crashed) << refused.standardError.constData();
        EXPECT_EQ(refused.exitCode, 1) << refused.standardError.constData();
        const QRegularExpressionMatch line = refusal.match(QString::fromUtf8(refused.standardError));
        ASSERT_TRUE(line.hasMatch()) << refused.standardError.constData();
        EXPECT_EQ(line.captured(2).toInt(), files);
        EXPECT_TRUE(need.isEmpty() || need == line.captured(1)) << need.toStdString();
        need = line.captured(1);
    }
    const testsupport::ProcessResult atTheNeed = start(need);
    datafolderrun::expectCleanRun(atTheNeed);
    EXPECT_EQ(atTheNeed.standardError, "first-paint\n");
    const testsupport::ProcessResult raised = start(QStringLiteral("8:4096"));
    datafolderrun::expectCleanRun(raised);
    EXPECT_EQ(raised.standardError, "first-paint\n");
}

// Under a stack limit (ulimit -s) too small for a start, which used to end
// it with SIGSEGV as the font configuration was read, nothing said, a start
// ends before anything runs: status 1 and one line that names the limit
// and the need. At that need it runs; so it does under a smaller soft limit
// that the hard one lets it raise. A user who cannot raise a hard limit is
// told the hard limit that stops them, not a ulimit they cannot run: so
// for the stack, and so for the open files.
TEST_F(StartupFailure, UnderTooSmallAStackOrAHardLimitAStartEndsNamingTheLimit)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    if (const std::optional<QString> tool = desktoprun::missingTool({QStringLiteral("Xvfb"), QStringLiteral("prlimit")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    desktoprun::XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    const testsupport::UserOfItsOwn ownUser;
    const unsigned user = ownUser.id();
    const auto start = [&](const QString& limit, const QStringList& asUser) {
        TempFolder home;
        if (!asUser.isEmpty()) {
            EXPECT_EQ(::chown(home.path().c_str(), user, user), 0);
        }
        testsupport::AppRun run = server.shown(datafolderrun::untilShown(home.path()));
        run.launcher = asUser + QStringList {QStringLiteral("prlimit"), limit, QStringLiteral("--")};
        run.timeoutMs = 60000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        std::error_code error;
        if (!result.standardError.contains("first-paint")) {
            EXPECT_TRUE(fs::is_empty(datafolderrun::dataFolder(home), error) || error) << limit.toStdString();
        }
        return result;
    };
    const auto refused = [&](const QString& limit, const QStringList& asUser, const QString& line) {
        SCOPED_TRACE(limit.toStdString());
        const testsupport::ProcessResult result = start(limit, asUser);
        EXPECT_FALSE(result.crashed) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 1) << result.standardError.constData();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^message: Unable to start: ") + line + QStringLiteral("\\n$"))
                .match(QString::fromUtf8(result.standardError));
        EXPECT_TRUE(match.hasMatch()) << result.standardError.constData();
        return match.captured(1);
    };

    QString need;
    for (const int kilobytes : {64, 128}) {
        const QString said = refused(QStringLiteral("--stack=%1").arg(kilobytes * 1024), {},
                                     QStringLiteral("too small a stack: a start needs (\\d+) KB of stack \\(ulimit -s "
                                                    "\\1 or more\\), and it is limited to %1 KB")
                                         .arg(kilobytes));
        EXPECT_TRUE(need.isEmpty() || need == said) << need.toStdString();
        need = said;
    }
    ASSERT_FALSE(need.isEmpty());
    for (const QString& runs : {QStringLiteral("--stack=%1").arg(need.toULongLong() * 1024),
                                QStringLiteral("--stack=%1:unlimited").arg(64 * 1024)}) {
        SCOPED_TRACE(runs.toStdString());
        const testsupport::ProcessResult result = start(runs, {});
        datafolderrun::expectCleanRun(result);
        EXPECT_EQ(result.standardError, "first-paint\n");
    }

    std::string whyNot;
    const std::optional<QStringList> anotherUser = testsupport::anotherUserLauncher(whyNot, {}, user);
    if (!anotherUser)
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(refused(QStringLiteral("--stack=%1").arg(64 * 1024), *anotherUser,
                      QStringLiteral("too small a stack: a start needs (\\d+) KB of stack, and only root can raise the "
                                     "hard limit of 64 KB \\(ulimit -Hs \\1\\)")),
              need);
    refused(QStringLiteral("--nofile=12"), *anotherUser,
            QStringLiteral("too few open files: a start needs (\\d+), and only root can raise the hard limit of 12 "
                           "\\(ulimit -Hn \\1\\)"));
}

// Under limits on the processes of its user (ulimit -u) that leave too
// few threads for a start, on an X server, the start says that it cannot
// start: by itself on standard error where Qt could not start a thread of
// its own (it could wait for it for ever), else in its message box, which
// a termination closes. Each such start ends as every failed start does:
// status 1 and its message on standard error (as every message a signal
// closes), nothing else there, not Qt's own word about the thread. The
// series reaches a start that runs.
TEST_F(StartupFailure, UnderAnyProcessLimitAStartRunsOrEndsWithItsMessage)
{
    if (const std::optional<QString> tool = desktoprun::missingTool({QStringLiteral("Xvfb"), QStringLiteral("prlimit"),
                                                                     QStringLiteral("xdotool")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    // Root's processes have no such limit: the program runs as a user that
    // no other process runs as, whose processes are the program's alone.
    std::string whyNot;
    const testsupport::UserOfItsOwn ownUser;
    const unsigned user = ownUser.id();
    const std::optional<QStringList> anotherUser = testsupport::anotherUserLauncher(whyNot, {}, user);
    if (!anotherUser)
        GTEST_SKIP() << whyNot;
    desktoprun::XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    // Which limits end the start by themselves and which show its box
    // depends on how soon its workers end: on a busy machine a sweep can
    // pass every limit without a box, and is made again (at most three
    // sweeps) until a box has been closed.
    bool boxClosed = false;
    for (int sweep = 1; sweep <= 3 && !boxClosed; ++sweep) {
        SCOPED_TRACE("sweep " + std::to_string(sweep));
        bool ran = false;
        for (int processes = 1; processes <= 12 && !ran; ++processes) {
            SCOPED_TRACE("ulimit -u " + std::to_string(processes));
            TempFolder home;
            ASSERT_EQ(::chown(home.path().c_str(), user, user), 0);
            testsupport::AppRun run = server.shown(datafolderrun::untilShown(home.path()));
            run.launcher = *anotherUser + QStringList {QStringLiteral("prlimit"),
                                                       QStringLiteral("--nproc=%1").arg(processes),
                                                       QStringLiteral("--")};
            desktoprun::RunningProgram program(run, false);
            // The start's message box is told by its title, the program's
            // name alone (the main window's names its page): the main window
            // may show before the start fails and shows its box.
            bool box = false;
            bool painted = false;
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    painted = program.waitFor("first-paint", 50);
                    box = !server.visibleWindows(program.pid(), QStringLiteral("^Zarvo Verevu 2014$")).isEmpty();
                    return !program.running() || painted || box;
                },
                60000))
                << program.standardError().constData();
            if (program.running()) {
                ran = painted && !box;
                boxClosed = boxClosed || box;
                program.signal(SIGTERM);
            }
            const int status = program.waitForExit();
            if (ran) {
                EXPECT_EQ(status, 0) << program.standardError().constData();
                break;
            }
            EXPECT_EQ(status, 1) << program.standardError().constData();
            EXPECT_EQ(program.standardError().toStdString(),
                      "message: Unable to start: Resource temporarily unavailable\n");
        }
        EXPECT_TRUE(ran);
    }
    EXPECT_TRUE(boxClosed);
}

namespace {

// The heaps the C library made for threads in the process: each a mapping
// of its own, 64 MB of address space at an address that is a multiple of
// 64 MB, its used part first and the rest reserved.
int threadHeaps(qint64 pid)
{
    constexpr unsigned long long kHeap = 64ull << 20;
    struct Mapping {
        unsigned long long start = 0;
        unsigned long long end = 0;
        std::string permissions;
        bool named = false;
    };
    std::vector<Mapping> mappings;
    std::istringstream lines(testsupport::readFile("/proc/" + std::to_string(pid) + "/maps"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, name;
        fields >> range >> permissions >> offset >> device >> inode >> name;
        const size_t dash = range.find('-');
        mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16), std::stoull(range.substr(dash + 1), nullptr, 16),
                            permissions, !name.empty()});
    }
    int heaps = 0;
    for (size_t i = 0; i < mappings.size(); ++i) {
        const Mapping& used = mappings[i];
        if (used.named || used.start % kHeap != 0 || used.permissions.rfind("rw", 0) != 0)
            continue;
        unsigned long long end = used.end;
        for (size_t j = i + 1; j < mappings.size() && mappings[j].start == end && !mappings[j].named &&
                               mappings[j].permissions.rfind("---", 0) == 0;
             ++j)
            end = mappings[j].end;
        heaps += end - used.start == kHeap ? 1 : 0;
    }
    return heaps;
}

} // namespace

// The C library gives each thread that allocates a heap of its own, and each
// reserves 64 MB of address space. Under a limit on the address space close
// to what a start needs, the program's threads share the first heap instead;
// under a limit far above it (a site-wide 8 GB), they keep heaps of their
// own, as without a limit.
TEST_F(StartupFailure, ThreadsShareOneHeapOnlyUnderALimitCloseToWhatTheProgramNeeds)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << datafolderrun::kNoMemoryLimitsUnderTheSanitizer;
    const struct {
        const char* what;
        int limitMegabytes; // 0: none
        bool heapsOfTheirOwn;
    } cases[] = {{"no limit", 0, true}, {"a limit of 8 GB", 8192, true}, {"a limit of 600 MB", 600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        testsupport::AppRun run = datafolderrun::untilShown(home.path());
        if (c.limitMegabytes > 0)
            run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--as=%1").arg(qint64(c.limitMegabytes) << 20),
                            QStringLiteral("--")};
        desktoprun::RunningProgram program(run);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const int heaps = threadHeaps(program.pid());
        if (c.heapsOfTheirOwn)
            EXPECT_GT(heaps, 0);
        else
            EXPECT_EQ(heaps, 0);
        EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    }
}
