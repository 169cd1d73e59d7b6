// The real executable under the limits a system or a user sets on files, as
// prlimit sets them on it or on the running process: a file-size limit
// (ulimit -f) met as it starts and as it quits (a download under one is in
// ResultsDownloadTest), and an open-file limit (ulimit -n) met as it reads
// the user's files. Each run ends as a normal one does: status 0, the limit
// named once, the user's files whole and in place, and neither a temporary
// file nor the lock left behind.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UsedUpDescriptors.h"

#include "plist/plist.h"
#include "update/ResultsDataBase64.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using testsupport::AppRun;
using testsupport::namesIn;
using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runApplication;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// What the program says: the lines it reports, and its messages and dialogs
// (printed instead of shown).
QList<QByteArray> said(const ProcessResult& result)
{
    return linesStarting(result, "verevu2014: ") + linesStarting(result, "message: ") +
           linesStarting(result, "dialog: ");
}

std::string joined(const QList<QByteArray>& lines)
{
    return lines.join('\n').toStdString();
}

// Laid out as xmllint writes it: read as another layout than the program's
// own, the way that once took a file it could not read for a damaged one.
std::string xmllintLayout(const TempFolder& home, const std::string& document)
{
    const fs::path source = home / "source.xml";
    const fs::path formatted = home / "formatted.xml";
    writeFile(source, document);
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"),
                                {QStringLiteral("--format"), QStringLiteral("--output"),
                                 QString::fromStdString(formatted.string()), QString::fromStdString(source.string())}),
              0);
    std::string text = readFile(formatted);
    fs::remove(source);
    fs::remove(formatted);
    return text;
}

// A user's data folder: preferences other than the defaults and results of
// their own.
struct UserFiles {
    std::string prefs;
    std::string results;

    explicit UserFiles(const TempFolder& home)
    {
        prefs = xmllintLayout(home, prefsDocument(entry("ProxyUsername", string("tom")) +
                                                  entry("ProxyAddress", string("proxy.example:3128")) +
                                                  entry("MainWindowWidth", integer(700))));
        std::string builtIn = QByteArray::fromBase64(builtInResultsDataBase64()).toStdString();
        const std::string date = "2014-03-10T11:35:00Z";
        builtIn.replace(builtIn.find(date), date.size(), "2014-06-20T10:00:00Z");
        results = xmllintLayout(home, builtIn);
    }

    void putIn(const fs::path& folder) const
    {
        writeFile(folder / "prefs.xml", prefs);
        writeFile(folder / "results.xml", results);
    }

    // The folder holds the user's files and nothing else: the results as
    // they were, the preferences as they were or saved again whole, with the
    // user's values.
    void expectKeptIn(const fs::path& folder) const
    {
        EXPECT_EQ(namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
        EXPECT_EQ(readFile(folder / "results.xml"), results);
        const plist saved(folder / "prefs.xml");
        EXPECT_FALSE(saved.error()) << saved.errorMessage();
        EXPECT_EQ(saved.root->GetValue("ProxyUsername"), "tom");
        EXPECT_EQ(saved.root->GetValue("ProxyAddress"), "proxy.example:3128");
    }
};

QStringList prlimitOn(qint64 pid, const QString& option)
{
    return {QStringLiteral("--pid"), QString::number(pid), option};
}

} // namespace

// Under a file-size limit the start cannot write its own data (the matches
// alone take 130 KB) nor, under 6 KB, the built-in results: it reads them
// from memory and says once what the limit is. The quit saves what fits.
TEST(FileLimitsRun, AStartUnderAFileSizeLimitRunsSaysTheLimitOnceAndKeepsTheFilesWhole)
{
    for (const int kilobytes : {1, 2, 4, 8, 16, 32, 64}) {
        SCOPED_TRACE("ulimit -f " + std::to_string(kilobytes));
        TempFolder home;
        const UserFiles user(home);
        const fs::path folder = dataFolder(home);
        user.putIn(folder);
        AppRun run = untilShown(home.path());
        run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(kilobytes * 1024),
                        QStringLiteral("--")};
        const ProcessResult result = runApplication(run);
        expectCleanRun(result);
        EXPECT_EQ(joined(said(result)), "verevu2014: the file-size limit is " + std::to_string(kilobytes) +
                                            " KB (ulimit -f " + std::to_string(kilobytes) +
                                            "): the program reads its own data from memory, and a file larger than "
                                            "that is not saved");
        user.expectKeptIn(folder);
    }
    // A first start, where no file fits: nothing at all is left.
    TempFolder home;
    AppRun run = untilShown(home.path());
    run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--fsize=1024"), QStringLiteral("--")};
    const ProcessResult result = runApplication(run);
    expectCleanRun(result);
    EXPECT_EQ(said(result).size(), 1) << joined(said(result));
    EXPECT_TRUE(namesIn(dataFolder(home)).empty());
}

// A limit set on the running program before it quits: the preferences,
// which take 1.2 KB as the program writes them, do not fit under 1 KB and
// stay as they were, and the message names the limit; under 2 KB they are
// saved.
TEST(FileLimitsRun, AFileSizeLimitSetOnTheRunningProgramKeepsThePreferencesWholeAndIsNamedAtTheQuit)
{
    for (const int kilobytes : {1, 2}) {
        SCOPED_TRACE("prlimit --fsize " + std::to_string(kilobytes * 1024));
        TempFolder home;
        const UserFiles user(home);
        const fs::path folder = dataFolder(home);
        user.putIn(folder);
        AppRun run = untilShown(home.path());
        qint64 pid = 0;
        run.whileRunning = [&](qint64 running) { pid = running; };
        run.beforeTerminating = [&] {
            ASSERT_EQ(QProcess::execute(QStringLiteral("prlimit"),
                                        prlimitOn(pid, QStringLiteral("--fsize=%1").arg(kilobytes * 1024))),
                      0);
        };
        const ProcessResult result = runApplication(run);
        expectCleanRun(result);
        if (kilobytes == 1) {
            EXPECT_EQ(joined(said(result)), "message: Unable to save in the data folder " + folder.string() +
                                                ": the file-size limit is 1 KB (ulimit -f 1); the changes of this "
                                                "run will not be kept.");
            EXPECT_EQ(readFile(folder / "prefs.xml"), user.prefs);
        } else {
            EXPECT_TRUE(said(result).isEmpty()) << joined(said(result));
            EXPECT_NE(readFile(folder / "prefs.xml"), user.prefs); // saved in the program's own layout
        }
        user.expectKeptIn(folder);
    }
}

// Under an open-file limit the start is refused in its one line where the
// limit leaves it too few files, and otherwise the user's files are read,
// or found unreadable and left as they are: never taken for damaged, moved
// aside or replaced by the defaults. The lack of descriptors is said at
// most once, by its cause, and no picture is listed for it; the next
// ordinary start has the user's data.
TEST(FileLimitsRun, AnOpenFileLimitNeverMovesOrReplacesTheUsersFilesAndIsSaidOnce)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    TempFolder home;
    const UserFiles user(home);
    const fs::path folder = dataFolder(home);
    int refused = 0;
    int ran = 0;
    for (int files = 10; files <= 40; files += 2) {
        SCOPED_TRACE("ulimit -n " + std::to_string(files));
        user.putIn(folder);
        AppRun run = untilShown(home.path());
        run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--nofile=%1").arg(files), QStringLiteral("--")};
        const ProcessResult result = runApplication(run);
        if (result.exitCode == 1 && !result.crashed &&
            result.standardError.startsWith("message: Unable to start: too few open files: a start needs ")) {
            ++refused;
            EXPECT_EQ(result.standardError.count('\n'), 1) << result.standardError.constData();
            user.expectKeptIn(folder);
            continue;
        }
        ++ran;
        expectCleanRun(result);
        const QList<QByteArray> lines = said(result);
        int namingTheCause = 0;
        for (const QByteArray& line : lines) {
            namingTheCause += line.toLower().contains("too many open files (ulimit -n " + QByteArray::number(files));
            EXPECT_FALSE(line.contains("does not read as") || line.contains("damaged") || line.contains("picture not"))
                << line.constData();
        }
        EXPECT_LE(namingTheCause, 1) << joined(lines);
        user.expectKeptIn(folder);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(ran, 0);
    const ProcessResult ordinary = runApplication(untilShown(home.path()));
    expectCleanRun(ordinary);
    EXPECT_TRUE(said(ordinary).isEmpty()) << joined(said(ordinary));
    user.expectKeptIn(folder);
}

// On an X server, under an open-file limit that leaves a start its room and
// no more (as a hard limit, at the figure that a refused start names), the
// results download on start cannot have the files it takes (its file, its
// connection, the name's lookup, the wake-ups of its threads): it does not
// start, says so by its cause, and the program runs on to a quit that keeps
// the user's files. It used to start, and GLib ended the program (status
// 133) where a thread of the download could not make its wake-up, or it
// failed as if the file or the server were at fault.
TEST(FileLimitsRun, ADownloadUnderTooFewOpenFilesDoesNotStartAndSaysWhy)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    if (const std::optional<QString> missing =
            desktoprun::missingTool({QStringLiteral("Xvfb"), QStringLiteral("prlimit")}))
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    desktoprun::XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    updatetest::TestHttpServer results([](const updatetest::HttpRequest&) {
        updatetest::HttpResponse response;
        response.body = "not asked for";
        return response;
    });
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const std::string builtIn = QByteArray::fromBase64(builtInResultsDataBase64()).toStdString();
    writeFile(folder / "results.xml", builtIn);
    const std::string prefs = prefsDocument("<key>UpdateOnStart</key>\n<true/>\n");
    writeFile(folder / "prefs.xml", prefs);
    const auto underLimit = [&](int files) {
        AppRun run = server.shown(untilShown(home.path()));
        run.environment << QStringLiteral("VEREVU_RESULTS_SERVER=") + results.base();
        run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--nofile=%1").arg(files), QStringLiteral("--")};
        run.terminateWhenStderrHas = "results download failed";
        run.timeoutMs = 60000;
        return runApplication(run);
    };
    const ProcessResult refused = underLimit(5);
    const QRegularExpressionMatch need =
        QRegularExpression(QStringLiteral("^message: Unable to start: too few open files: a start needs (\\d+) "))
            .match(QString::fromUtf8(refused.standardError));
    ASSERT_TRUE(need.hasMatch()) << refused.standardError.constData();

    const int files = need.captured(1).toInt();
    const ProcessResult result = underLimit(files);
    expectCleanRun(result);
    EXPECT_TRUE(("\n" + result.standardError)
                    .contains("\nverevu2014: results download failed: too many open files (ulimit -n " +
                              QByteArray::number(files) + "): the download could not start\n"))
        << result.standardError.constData();
    EXPECT_EQ(results.requestCount(), 0);
    EXPECT_EQ(readFile(folder / "results.xml"), builtIn);
    EXPECT_EQ(namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
}
