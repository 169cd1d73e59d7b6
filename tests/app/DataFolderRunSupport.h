#pragma once

// Helpers of the tests that run the real executable on a data folder: the
// folder, runs until the window is shown, what the program said, binary
// preferences made by an independent tool, and launchers that give the
// program a file system of its own.

#include "PlistXml.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace datafolderrun {

inline std::string prefsDocument(const std::string& body)
{
    return testsupport::xml::document(body);
}

inline std::filesystem::path dataFolder(const testsupport::TempFolder& home)
{
    return home / "ZarvoVerevu2014";
}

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
