#pragma once

// Helpers of the tests that run the real executable on a data folder: the
// folder, runs until the window is shown, what the program said, a holder
// of the folder that never answers, binary
// preferences made by an independent tool, and launchers that give the
// program a file system of its own.

#include "PlistXml.h"
#include "TestSupport.h"

#include "platform/system/SingleInstance.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datafolderrun {

inline std::string prefsDocument(const std::string& body)
{
    return testsupport::xml::document(body);
}

inline std::filesystem::path dataFolder(const testsupport::TempFolder& home)
{
    return home / "ZarvoVerevu2014";
}

// A program that holds the data folder and answers nothing, as one that is
// stopped or hung before it said anything: this process takes the folder
// (made when missing), and a socket that takes a later start's request and
// stays silent stands at its address.
class SilentHolder {
public:
    explicit SilentHolder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        if (m_instance.claim(folder) == platform::SingleInstance::Claim::Owner)
            m_socket.emplace(m_instance.socketAddress());
    }
    bool ready() const { return m_socket && m_socket->listening(); }
    // The next later start's request, once it came (empty when none did).
    QByteArray nextRequest() { return m_socket ? m_socket->nextRequest() : QByteArray(); }

private:
    platform::SingleInstance m_instance;
    std::optional<testsupport::SilentHolderSocket> m_socket;
};

// Runs until the main window has painted, then asks it to quit (SIGTERM).
inline testsupport::AppRun untilShown(const std::filesystem::path& dataHome, QStringList environment = {})
{
    testsupport::AppRun run;
    run.dataHome = dataHome;
    run.environment = environment;
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    run.terminateWhenStderrHas = "first-paint";
    return run;
}

// The lines of standard error that begin with the prefix: "message: " for
// the message boxes the program printed instead of showing them,
// "verevu2014: " for what it reported.
inline QList<QByteArray> linesStarting(const testsupport::ProcessResult& result, const QByteArray& prefix)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : result.standardError.split('\n')) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

inline QList<QByteArray> messages(const testsupport::ProcessResult& result)
{
    return linesStarting(result, "message: ");
}

inline void expectCleanRun(const testsupport::ProcessResult& result)
{
    EXPECT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_TRUE(result.standardError.contains("first-paint")) << result.standardError.constData();
}

using testsupport::kAddressSanitizer;
// Why the sanitizer build runs no start under a memory limit.
constexpr const char* kNoMemoryLimitsUnderTheSanitizer =
    "the sanitizer build maps terabytes of shadow memory as it loads: under any address-space or data limit it "
    "ends before the program runs";

// The real program started as the run says (until its window paints),
// under each of a series of limits on one resource (prlimit's option,
// "--as" or "--data", in MB) and with a new data folder each time. Each start
// either runs (its window paints, and the termination ends it with status 0,
// the folder keeping only the files a run keeps) or ends by itself with
// status 1 and its one "Unable to start:" message, its only line, leaving
// the new folder as it was: never a signal, a hang, a lock or a half-written
// file. Where the limit leaves the loader no room for the libraries, the
// loader's own line and status 127 are all there is, before the program runs
// at all. The series reaches both sides: starts the program refuses, saying what a
// start needs, and at the highest limit one that runs.
inline void sweepMemoryLimit(const char* option, const std::vector<int>& megabytes, const testsupport::AppRun& base)
{
    int tooLittle = 0;
    bool ranAtTheTop = false;
    for (const int limit : megabytes) {
        const std::string what = std::string(option) + "=" + std::to_string(limit) + "M";
        testsupport::TempFolder home;
        testsupport::AppRun run = base;
        run.dataHome = home.path();
        run.launcher = {QStringLiteral("prlimit"),
                        QStringLiteral("%1=%2").arg(QLatin1String(option)).arg(qint64(limit) << 20),
                        QStringLiteral("--")};
        run.timeoutMs = 30000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        const QString err = QString::fromUtf8(result.standardError);
        EXPECT_FALSE(result.crashed) << what << "\n" << err.toStdString();
        if (result.crashed)
            continue;
        std::vector<std::string> left;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder(home), error))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        if (err.contains(QLatin1String("first-paint"))) {
            EXPECT_EQ(result.exitCode, 0) << what << "\n" << err.toStdString();
            EXPECT_EQ(left, (std::vector<std::string> {"prefs.xml", "results.xml"})) << what;
            ranAtTheTop = limit == megabytes.back();
        } else if (err.contains(QLatin1String("error while loading shared libraries"))) {
            EXPECT_EQ(result.exitCode, 127) << what << "\n" << err.toStdString();
            EXPECT_TRUE(left.empty()) << what;
        } else {
            EXPECT_EQ(result.exitCode, 1) << what << "\n" << err.toStdString();
            EXPECT_EQ(err.count(QLatin1String("Unable to start:")), 1) << what << "\n" << err.toStdString();
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << what << "\n" << err.toStdString();
            EXPECT_TRUE(left.empty()) << what;
            if (err.contains(QLatin1String("message: Unable to start: too little memory: a start needs ")))
                ++tooLittle;
        }
    }
    EXPECT_GT(tooLittle, 0) << option;
    EXPECT_TRUE(ranAtTheTop) << option;
}

// Writes the preferences document in the binary format, converted by
// Debian's plistutil: a tool independent of the program.
inline void writeBinaryPrefs(const std::filesystem::path& file, const std::string& document)
{
    const std::filesystem::path source = file.parent_path() / "source-of-binary.xml";
    testsupport::writeFile(source, document);
    const int status = QProcess::execute(QStringLiteral("plistutil"),
                                         {QStringLiteral("-i"), QString::fromStdString(source.string()),
                                          QStringLiteral("-o"), QString::fromStdString(file.string()),
                                          QStringLiteral("-f"), QStringLiteral("bin")});
    std::filesystem::remove(source);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(testsupport::readFile(file).rfind("bplist", 0), 0u);
}

// Runs the shell script as root in a mount namespace of its own, where it
// can mount over the data folder before it starts the program; nullopt when
// this machine allows no such namespace.
inline std::optional<QStringList> mountingLauncher(const QString& script)
{
    for (const QStringList& unshare : {QStringList{QStringLiteral("-m")}, QStringList{QStringLiteral("-rm")}}) {
        testsupport::TempFolder probe;
        const QString folder = QString::fromStdString(probe.path().string());
        const QString test = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                            "! touch \"$1/probe\" 2>/dev/null");
        if (QProcess::execute(QStringLiteral("unshare"),
                              unshare + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), test,
                                                    QStringLiteral("sh"), folder}) == 0)
            return QStringList{QStringLiteral("unshare")} + unshare +
                   QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh")};
    }
    return std::nullopt;
}

} // namespace datafolderrun
