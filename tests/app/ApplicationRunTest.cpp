// The real executable, started offscreen with its own data home.
#include "TestEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::AppRun;
using testsupport::readFile;
using testsupport::runApplication;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Checks the program from outside, by its exit status, its standard error and the prefs.xml it
// leaves behind. A test makes a temporary data home, may seed it with preferences or obstacles,
// starts the program through an AppRun and then compares files and output. Runs that should reach
// the window are ended once standard error says "first-paint"; runs without a usable data folder
// have to end by themselves with status 1. The preferences text is put together by small helpers
// whose tabs, line breaks and order mirror the saved file, because some checks compare it byte for
// byte. Cases that need another user or a mount of their own are skipped where the machine cannot
// provide them.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n";

// The value line must be complete markup: it goes in unchanged after a tab. For example,
// entry("ProxyEnabled", "<false/>") gives a tab, the key element, a line break, a tab, <false/>
// and a line break. Changing this layout breaks the searches for joined entries as well as the
// full comparison.
std::string entry(const std::string& key, const std::string& valueLine)
{
    return "\t<key>" + key + "</key>\n\t" + valueLine + "\n";
}

// The value is not escaped, so it must hold no character that XML would write differently, such as
// & or <. An empty value gives <string></string>, the form expected for the three empty proxy
// entries, and not a self-closing tag.
std::string str(const std::string& key, const std::string& value)
{
    return entry(key, "<string>" + value + "</string>");
}

std::string integer(const std::string& key, int value)
{
    return entry(key, "<integer>" + std::to_string(value) + "</integer>");
}

std::string boolean(const std::string& key, bool value)
{
    return entry(key, value ? "<true/>" : "<false/>");
}

// Runs until the main window has painted, then asks it to quit with SIGTERM.
testsupport::ProcessResult runUntilShown(const fs::path& dataHome, QStringList environment = {})
{
    AppRun run;
    run.dataHome = dataHome;
    run.environment = environment;
    // The list came in by value, so adding to it leaves the caller's own list as it was. The runs
    // here that wait for "first-paint" set this variable too.
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    run.terminateWhenStderrHas = "first-paint";
    return runApplication(run);
}

fs::path prefsFile(const fs::path& dataHome)
{
    return dataHome / "ZarvoVerevu2014" / "prefs.xml";
}

} // namespace

TEST(ApplicationRun, FirstRunCreatesDataFolderAndWritesDefaultPreferences)
{
    TempFolder temp;
    // The data home itself is missing, not just the program's folder in it, so this start has two
    // levels of folder to make.
    const fs::path dataHome = temp / "not-yet-there";
    const auto result = runUntilShown(dataHome);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();

    const fs::path folder = dataHome / "ZarvoVerevu2014";
    ASSERT_TRUE(fs::is_directory(folder));
    // perms::all is 0777, so the mask leaves out the set-user, set-group and sticky bits, which a
    // parent folder can pass on. What remains must be exactly 0700 for the folder and 0600 for the
    // file: nothing for group or others, whatever the umask.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(prefsFile(dataHome)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The offscreen platform's screen is 800 x 600: the web window is centred,
    // the main window moved up so that all of its 560 pixels fit.
    const std::string expected = std::string(kHeader) + str("CurrentLanguageID", "en") +
                                 str("CurrentPanelId", "calendar") + str("CurrentDetailPanelId", "scorers") +
                                 integer("CurrentDetailMatchIndex", 0) + boolean("UpdateOnStart", false) +
                                 boolean("RestoreLastScreen", false) +
                                 boolean("ConvertMatchDateToLocalTimezone", true) + boolean("ProxyEnabled", false) +
                                 str("ProxyAddress", "") + str("ProxyUsername", "") + str("ProxyPassword", "") +
                                 integer("MainWindowTop", 40) + integer("MainWindowLeft", 16) +
                                 integer("MainWindowWidth", 640) + integer("MainWindowHeight", 560) +
                                 integer("WebWindowTop", 120) + integer("WebWindowLeft", 220) +
                                 integer("WebWindowWidth", 360) + integer("WebWindowHeight", 360) +
                                 integer("UpdatesCountForUserMessageDisplay", 999) + "</dict>\n</plist>\n";
    // The geometry follows from the 800 x 600 screen: the main window's top is 600 - 560 = 40, and
    // the 360 x 360 web window stands at left (800 - 360) / 2 = 220 and top (600 - 360) / 2 = 120.
    // The comparison covers the whole file, so a new preference or a changed default has to be
    // added to the expected text at its place.
    EXPECT_EQ(readFile(prefsFile(dataHome)), expected);
}

TEST(ApplicationRun, KeepsUnknownKeysAndAppendsMissingOnesInTableOrder)
{
    TempFolder temp;
    const fs::path dataHome = temp.path();
    writeFile(prefsFile(dataHome), std::string(kHeader) + str("SomethingFromTheFuture", "keep me") +
                                       boolean("RestoreLastScreen", true) + "</dict>\n</plist>\n");
    const auto result = runUntilShown(dataHome);
    ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();

    const std::string saved = readFile(prefsFile(dataHome));
    // The two stored entries keep their places at the front, and the missing ones follow them.
    // With RestoreLastScreen true and no CurrentPanelId stored, the expected panel is
    // "matchdetail", while the first run, where it is false, saves "calendar".
    const std::string start = std::string(kHeader) + str("SomethingFromTheFuture", "keep me") +
                              boolean("RestoreLastScreen", true) + str("CurrentLanguageID", "en") +
                              str("CurrentPanelId", "matchdetail");
    EXPECT_EQ(saved.substr(0, start.size()), start);
    // In a fresh file RestoreLastScreen stands between these two entries. Here it was already
    // stored further up, so it must be passed over when the rest is appended, which makes the two
    // direct neighbours.
    EXPECT_NE(saved.find(boolean("UpdateOnStart", false) + boolean("ConvertMatchDateToLocalTimezone", true)),
              std::string::npos);
    // The inner search finds the first occurrence and the outer one starts a character after it,
    // so npos means that the stored key was not appended a second time.
    EXPECT_EQ(saved.find("RestoreLastScreen", saved.find("RestoreLastScreen") + 1), std::string::npos);
}

TEST(ApplicationRun, DeletesLeftoverTransientFiles)
{
    TempFolder temp;
    const fs::path folder = temp / "ZarvoVerevu2014";
    const char* leftovers[] = {"matches.xml", "language.xml", "results_db.downloaded",
                               "results_db.downloaded.compressed", "results_db.downloaded.processed"};
    for (const char* name : leftovers)
        writeFile(folder / name, "left over");
    const auto result = runUntilShown(temp.path());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
    for (const char* name : leftovers)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

namespace {

// Plain starts the program directly. The other two put a launcher in front of it, and the test
// skips the case when that launcher cannot be had.
enum class Launch { Plain, AsAnotherUser, OnReadOnlyDisk };

// One row of the table below. The rows are filled by position, so a field added or moved here must
// be added or moved in each of them; `launch` comes last with a default so that rows for a plain
// start can leave it out.
struct NoDataFolderCase {
    const char* name;
    // Below the temporary folder: the data home, made ready by `prepare`.
    std::string dataHome;
    // Called before the program starts, with the temporary folder itself and not the data home,
    // because the obstacle may lie above the data home.
    std::function<void(const fs::path& temp)> prepare;
    // The message's own words ("main data folder", "app data folder"), and
    // the folder it names, below the temporary folder.
    std::string which;
    std::string shownFolder;
    // Why, after the temporary folder when it starts with "/".
    std::string why;
    // A file that stands in the way, and stays as it was.
    std::string kept;
    Launch launch = Launch::Plain;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct. Failure output then shows the case name; without it the object would be printed as raw
// bytes.
void PrintTo(const NoDataFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

// The temporary folder may be passed by others, and the locked one read.
void lockedFolder(const fs::path& temp)
{
    // The add option keeps the bits the folder already has. The last call below has no such option
    // and replaces the whole mode, giving 0505: no write bit for anyone, so even an ordinary owner
    // cannot make a folder inside.
    fs::permissions(temp, fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(temp / "locked");
    fs::permissions(temp / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
}

// As root every folder takes new folders: the permission cases run as
// another user there.
const Launch kUnprivileged = ::geteuid() == 0 ? Launch::AsAnotherUser : Launch::Plain;

// Rows that use kUnprivileged copy its value while the table is being built, so that constant must
// stay defined above it. As an example, with a temporary folder /tmp/x the row
// FileInTheAppFolderPlace expects "Unable to create app data folder /tmp/x/home/ZarvoVerevu2014:
// /tmp/x/home/ZarvoVerevu2014 is not a folder". In LineBreakInAName the shown texts are escaped,
// while `dataHome` and `kept` hold the real line break because they are used as paths.
const NoDataFolderCase kNoDataFolderCases[] = {
    {"FileAboveTheMainFolder", "plain-file/data",
     [](const fs::path& temp) { writeFile(temp / "plain-file", "in the way"); }, "main data folder", "plain-file/data",
     "/plain-file is not a folder", "plain-file"},
    {"FileInTheMainFolderPlace", "home", [](const fs::path& temp) { writeFile(temp / "home", "in the way"); },
     "main data folder", "home", "/home is not a folder", "home"},
    {"FileInTheAppFolderPlace", "home",
     [](const fs::path& temp) { writeFile(temp / "home" / "ZarvoVerevu2014", "in the way"); }, "app data folder",
     "home/ZarvoVerevu2014", "/home/ZarvoVerevu2014 is not a folder", "home/ZarvoVerevu2014"},
    {"LineBreakInAName", "new\nline",
     [](const fs::path& temp) { writeFile(temp / "new\nline" / "ZarvoVerevu2014", "in the way"); }, "app data folder",
     "new\\u000aline/ZarvoVerevu2014", "/new\\u000aline/ZarvoVerevu2014 is not a folder", "new\nline/ZarvoVerevu2014"},
    {"NoPermissionForTheMainFolder", "locked/data", lockedFolder, "main data folder", "locked/data",
     "permission denied", "", kUnprivileged},
    {"NoPermissionForTheAppFolder", "locked", lockedFolder, "app data folder", "locked/ZarvoVerevu2014",
     "permission denied", "", kUnprivileged},
    {"ReadOnlyFileSystem", "read-only", [](const fs::path& temp) { fs::create_directories(temp / "read-only"); },
     "app data folder", "read-only/ZarvoVerevu2014", "read-only file system", "", Launch::OnReadOnlyDisk},
};

// A read-only file system of its own at the data home, in a mount namespace
// (the data home follows the launcher); none where no namespace can be made.
std::optional<QStringList> readOnlyDiskLauncher()
{
    // With sh -c, the first word after the script becomes $0, so the closing "sh" of the list
    // fills that place and the data home becomes $1. The shift drops it, leaving the program and
    // its arguments in "$@". exec puts the program in the shell's place, so signals and the exit
    // status are the program's own. Status 9 marks a failed mount and cannot pass for the expected
    // 1.
    const QString mountReadOnly =
        QStringLiteral("mount -t tmpfs -o ro,size=64k tmpfs \"$1\" || exit 9; shift; exec \"$@\"");
    // The first try needs the right to make a mount namespace; the second adds a user namespace in
    // which the caller is mapped to root. Running `true` shows whether the form works. execute
    // also returns a nonzero value when unshare is not installed, so that case ends in nullopt as
    // well.
    for (const char* options : {"-m", "-rm"}) {
        if (QProcess::execute(QStringLiteral("unshare"), {QString::fromLatin1(options), QStringLiteral("true")}) == 0)
            return QStringList {QStringLiteral("unshare"), QString::fromLatin1(options), QStringLiteral("sh"),
                                QStringLiteral("-c"), mountReadOnly, QStringLiteral("sh")};
    }
    return std::nullopt;
}

class NoUsableDataFolder : public testing::TestWithParam<NoDataFolderCase> {};

} // namespace

// A start that finds no usable data folder and cannot make one names the
// folder it could not make (the user's application-data folder, or the
// program's folder in it) and says why, then that it cannot continue, and
// ends with status 1: nothing is written, and what stands in the way stays
// as it was.
TEST_P(NoUsableDataFolder, NamesTheFolderAndWhyThenCannotContinue)
{
    const NoDataFolderCase& c = GetParam();
    TempFolder temp;
    c.prepare(temp.path());
    AppRun run;
    // This path need not exist: in some rows it lies below a plain file or inside a folder that
    // takes no new entries, and that is what the start has to report.
    run.dataHome = temp / c.dataHome;
    run.timeoutMs = 30000;
    if (c.launch == Launch::AsAnotherUser) {
        std::string whyNot;
        const std::optional<QStringList> launcher = testsupport::anotherUserLauncher(whyNot, {temp.path()});
        if (!launcher)
            GTEST_SKIP() << "this case runs the program as another user, which is not possible here: " << whyNot;
        run.launcher = *launcher;
    }
    if (c.launch == Launch::OnReadOnlyDisk) {
        const std::optional<QStringList> launcher = readOnlyDiskLauncher();
        if (!launcher)
            GTEST_SKIP() << "this case mounts a read-only file system in a namespace of its own, which is not "
                            "possible here";
        run.launcher = *launcher;
        // Must be the launcher's last word: the mount script reads it as $1 and shifts it away
        // before it runs what follows.
        run.launcher << QString::fromStdString(run.dataHome.string());
    }
    const auto result = runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 1) << result.standardError.constData();
    // front() needs a reason that is not empty, which each row gives. "/home is not a folder"
    // becomes "/tmp/x/home is not a folder", while "permission denied" is used as it stands.
    const std::string why = c.why.front() == '/' ? temp.path().string() + c.why : c.why;
    // The whole of standard error is compared, so a single further line, such as a warning from a
    // library, fails the case.
    EXPECT_EQ(result.standardError.toStdString(), "message: Unable to create " + c.which + " " +
                                                      temp.path().string() + "/" + c.shownFolder + ": " + why +
                                                      "\nmessage: Unable to continue.\n");
    if (!c.kept.empty()) {
        EXPECT_EQ(readFile(temp / c.kept), "in the way");
    }
    // A path that leads through a plain file counts as not existing and does not throw, so this
    // holds for the obstacle rows too. In the read-only case it looks at the folder beneath the
    // mount, since the mount is seen only inside the program's own namespace.
    EXPECT_FALSE(fs::exists(run.dataHome / "ZarvoVerevu2014" / "prefs.xml"));
}

// The case name becomes part of the test name, so the names in the table must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(ApplicationRun, NoUsableDataFolder, testing::ValuesIn(kNoDataFolderCases),
                         [](const testing::TestParamInfo<NoDataFolderCase>& info) { return info.param.name; });

// Another user runs the build (a build folder shared on a machine, or run
// with sudo -u): every picture and sound it reads is readable by that user,
// and the window shows them all (the team flags of the first page
// included), with nothing reported missing.
TEST(ApplicationRun, AnotherUserRunsTheBuildWithAllItsPictures)
{
    TempFolder temp;
    std::string whyNot;
    const std::optional<QStringList> launcher = testsupport::anotherUserLauncher(whyNot, {temp.path()});
    if (!launcher)
        GTEST_SKIP() << "this test runs the program as another user, which is not possible here: " << whyNot;
    const fs::path home = temp / "home";
    fs::create_directory(home);
    // The folder was just made by the test's own user. Handing it to user and group 65534 lets a
    // program running under that id write there, which the check for prefs.xml at the end depends
    // on.
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    AppRun run;
    run.dataHome = home;
    run.launcher = *launcher;
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    run.terminateWhenStderrHas = "first-paint";
    const auto result = runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    // Status 0 alone would not show that the window appeared, so the marker is checked as well.
    // The search for "not readable" then covers what was said up to the end of the run.
    EXPECT_TRUE(result.standardError.contains("first-paint")) << result.standardError.constData();
    EXPECT_FALSE(result.standardError.contains("not readable")) << result.standardError.constData();
    EXPECT_TRUE(fs::exists(home / "ZarvoVerevu2014" / "prefs.xml"));
}

TEST(ApplicationRun, StoredWindowGeometryIsBroughtWithinTheScreenFrameIncluded)
{
    struct Case {
        int top, left, width, height;
        bool kept;
    };
    const int most = std::numeric_limits<int32_t>::max();
    const int least = std::numeric_limits<int32_t>::min();
    // Top comes before left in each row. The first row fits with either frame: 30 + 700 = 730 and
    // 30 + 560 = 590, below 798 and 598. The second starts off the screen, and its height of 600
    // is more than the 596 left inside a 2-pixel frame. The rows of extreme numbers make sums such
    // as left + width exceed a 32-bit int, and the last adds sizes of 0 and -1.
    const Case cases[] = {
        {30, 30, 700, 560, true},
        {-5, -20, 700, 600, false},
        {most, most, most, most, false},
        {least, least, least, least, false},
        {least, most, 0, -1, false},
    };
    // Without a frame, and with the offscreen platform's frame of 2 pixels
    // on every side, which the whole window keeps on the screen.
    for (const int frame : {0, 2}) {
        // `frame` just picks the configuration file; the width of the frame comes from that file.
        // The number is used again in the bounds below, so the two have to agree.
        const QString platform = QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") +
                                 QString::fromStdString((testsupport::sourceDir() / "tests/support" /
                                                         (frame ? "offscreen-framed.json" : "offscreen.json"))
                                                            .string());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ": " << c.top << " " << c.left << " " << c.width
                                            << " " << c.height);
            TempFolder temp;
            writeFile(prefsFile(temp.path()), std::string(kHeader) + integer("MainWindowTop", c.top) +
                                                  integer("MainWindowLeft", c.left) + integer("MainWindowWidth", c.width) +
                                                  integer("MainWindowHeight", c.height) + "</dict>\n</plist>\n");
            const auto result = runUntilShown(temp.path(), {platform});
            ASSERT_FALSE(result.crashed) << result.standardError.constData();
            ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
            const std::string saved = readFile(prefsFile(temp.path()));
            const auto stored = [&](const std::string& key) {
                // The text runs from the key across the line break to the opening tag, so the
                // number read belongs to this key. stoi then stops at the "<" after the digits. A
                // missing key is recorded as a failure and read as 0, which lets the remaining
                // checks run.
                const std::string start = "<key>" + key + "</key>\n\t<integer>";
                const std::size_t at = saved.find(start);
                EXPECT_NE(at, std::string::npos) << key;
                return at == std::string::npos ? 0 : std::stoi(saved.substr(at + start.size()));
            };
            const int top = stored("MainWindowTop"), left = stored("MainWindowLeft");
            const int width = stored("MainWindowWidth"), height = stored("MainWindowHeight");
            // The exact values are compared just for the row that already fits. For the others any
            // position and size within the bounds below will do, so the test does not tie the
            // program to one way of correcting them.
            if (c.kept) {
                EXPECT_EQ(std::vector<int>({top, left, width, height}),
                          std::vector<int>({c.top, c.left, c.width, c.height}));
            }
            // Within the 800 x 600 screen, frame included, and the window's smallest size.
            EXPECT_GE(left, frame);
            EXPECT_GE(top, frame);
            // The right and bottom edges are checked through sums: with a frame of 2, left + width
            // may reach 798 and top + height 598. Together with the two lower bounds this keeps
            // the whole frame visible.
            EXPECT_LE(left + width, 800 - frame);
            EXPECT_LE(top + height, 600 - frame);
            EXPECT_GE(width, 630);
            EXPECT_GE(height, 560);
        }
    }
}

TEST(ApplicationRun, StoredScreenOfNoPageOrPaneIsSavedAsTheCalendarAndTheScorers)
{
    TempFolder temp;
    // Both names are stored but belong to no page or pane. This differs from a missing
    // CurrentPanelId, which an earlier test expects to be saved as "matchdetail" under the same
    // RestoreLastScreen; an unknown one goes back to "calendar".
    writeFile(prefsFile(temp.path()), std::string(kHeader) + boolean("RestoreLastScreen", true) +
                                          str("CurrentPanelId", "standings") +
                                          str("CurrentDetailPanelId", "lineups") + "</dict>\n</plist>\n");
    const auto result = runUntilShown(temp.path());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
    const std::string saved = readFile(prefsFile(temp.path()));
    // Joining the two entries checks both values at once, and also that they still stand next to
    // each other in their stored order.
    EXPECT_NE(saved.find(str("CurrentPanelId", "calendar") + str("CurrentDetailPanelId", "scorers")),
              std::string::npos)
        << saved;
}

// The build's program in a tree laid out as installed: <prefix>/bin beside
// <prefix>/share/verevu2014, without a resources folder named in the
// environment.
TEST(ApplicationRun, InstalledLayoutFindsItsPicturesAndSoundsInShare)
{
    TempFolder temp;
    const auto runIn = [&](const fs::path& prefix) {
        fs::create_directories(prefix / "bin");
        std::error_code ec;
        // A hard link gives the program a path of its own under the prefix; on Linux a symbolic
        // link would resolve to the build's folder. Hard links cannot cross file systems, so the
        // error is taken in `ec` instead of thrown, and the copy steps in.
        fs::create_hard_link(testsupport::appExecutable(), prefix / "bin" / "verevu2014", ec);
        if (ec)
            fs::copy_file(testsupport::appExecutable(), prefix / "bin" / "verevu2014");
        AppRun run;
        run.dataHome = prefix / "home";
        run.executable = prefix / "bin" / "verevu2014";
        run.unsetEnvironment << QStringLiteral("VEREVU_RESOURCES_DIR");
        run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
        run.terminateWhenStderrHas = "first-paint";
        return runApplication(run);
    };

    const fs::path installed = temp / "installed";
    fs::create_directories(installed / "share");
    // The link makes the build's resources appear at the installed place without copying them.
    fs::create_directory_symlink(testsupport::builtResourcesFolder(), installed / "share" / "verevu2014");
    const auto result = runIn(installed);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(result.standardError.indexOf("no pictures and sounds"), -1) << result.standardError.constData();
    EXPECT_TRUE(fs::exists(prefsFile(installed / "home")));

    // Without them it still runs, and says where it looked.
    const auto bare = runIn(temp / "bare");
    EXPECT_EQ(bare.exitCode, 0) << bare.standardError.constData();
    // This prefix has neither a share folder nor a Resources folder. The path expected in the
    // report is <prefix>/Resources, not the share folder of the installed layout.
    EXPECT_NE(bare.standardError.indexOf("verevu2014: no pictures and sounds at " + (temp / "bare" / "Resources").string()),
              -1)
        << bare.standardError.constData();
}

// A copy of the build's resources folder less one picture of the window's
// first paint: the program names the file once and runs without it.
TEST(ApplicationRun, APictureMissingFromTheResourcesIsNamedOnceAndTheProgramRuns)
{
    TempFolder temp;
    const fs::path resources = temp / "Resources";
    fs::create_directory(resources);
    const std::string missing = "button_update.png";
    // Links each entry of the top level, and a subfolder goes in as one link. The picture left out
    // must therefore lie directly in the resources folder, or it would still be reached through
    // its subfolder's link.
    for (const fs::directory_entry& entry : fs::directory_iterator(testsupport::builtResourcesFolder())) {
        if (entry.path().filename() != missing)
            fs::create_symlink(entry.path(), resources / entry.path().filename());
    }

    const auto result = runUntilShown(temp / "home", {QStringLiteral("VEREVU_RESOURCES_DIR=") +
                                                      QString::fromStdString(resources.string())});
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    const QByteArray said = "verevu2014: picture missing, drawn without it: " + QByteArray((resources / missing).c_str());
    EXPECT_EQ(result.standardError.count(said), 1) << result.standardError.constData();
    // The count above covers the full message with this file's path; this one covers any report
    // that begins with "picture". Both being 1 means that the missing file was named once and no
    // other picture was reported.
    EXPECT_EQ(result.standardError.count("verevu2014: picture"), 1) << result.standardError.constData();
    EXPECT_TRUE(fs::exists(prefsFile(temp / "home")));
}
