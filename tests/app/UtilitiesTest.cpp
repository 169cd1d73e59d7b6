/*
 * Checks small helpers of the application: system version text and comparison, entity decoding,
 * the debug log window, the default menu bar and the tests' own temporary folders. The log tests
 * share one process-wide TAK_Debug, which instance() creates and exists() reports. Tests that
 * create it end with destroyInstance(), so the next starts with fresh switches and text, and the
 * test expecting no window finds none left over.
 */
#include "app/MenuBarDefault.h"
#include "app/TAK_Debug.h"
#include "app/TAK_Utils.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(TAKUtils, MacOSXVersionText)
{
    auto version = [](int major, std::optional<int> minor, int fix) {
        return [=](const std::string& selector) -> std::optional<int> {
            if (selector == "sys1")
                return major;
            if (selector == "sys2")
                return minor;
            if (selector == "sys3")
                return fix;
            return std::nullopt;
        };
    };
    // The flags ask for the major, minor and fix parts in turn. A part appears only if the ones
    // before it do: without the minor, fix 5 is dropped and "10" remains; without the major the
    // text is empty. A minor that cannot be read (nullopt) cuts the text the same way.
    struct Case {
        bool a, b, c;
        std::optional<int> minor;
        const char* expected;
    } cases[] = {
        {true, true, false, 9, "10.9"},   {true, true, true, 9, "10.9.5"},  {true, false, true, 9, "10"},
        {false, true, true, 9, ""},       {true, true, false, 10, "10.10"}, {true, true, true, std::nullopt, "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TAK_Utils::getMacOSXVersion(c.a, c.b, c.c, version(10, c.minor, 5)), QString::fromUtf8(c.expected))
            << c.a << c.b << c.c;
    }
    EXPECT_EQ(TAK_Utils::getMacOSXVersion(true, true, false), QStringLiteral("10.9"));
    EXPECT_EQ(TAK_Utils::getWindowMarginTop(nullptr), 22);
}

TEST(TAKUtils, SystemVersionsCompareByWholeNumbers)
{
    // As text or as a decimal, "10.10" would come before "10.6"; as whole numbers, 10 is above 6.
    // "10.6.8" is not later, since only two parts count, and a missing or unreadable part never
    // makes a version later.
    struct Case {
        const char* version;
        bool laterThan106;
    } cases[] = {{"10.10", true}, {"10.9", true}, {"10.7", true}, {"11.0", true}, {"10.6", false},
                 {"10.6.8", false}, {"10.5", false}, {"9.12", false}, {"10", false}, {"", false}, {"x.y", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TAK_Utils::isSystemVersionLaterThan(QString::fromUtf8(c.version), 10, 6), c.laterThan106) << c.version;
}

TEST(TAKUtils, HTMLEntitiesDecodeOnText)
{
    // "&amp;lt;" becomes "&lt;" and then "<", so the ampersand must be decoded before the angle
    // brackets. Names are case-sensitive and numeric entities stay as they are.
    EXPECT_EQ(TAK_Utils::HTMLEntitiesDecode(QStringLiteral("C&apos;te &amp;lt;b&gt; &AMP; &#39;")),
              QStringLiteral("C'te <b> &AMP; &#39;"));
}

TEST(TAKDebug, NewWindowIsHiddenAndLogsOnlyWithBothSwitchesOn)
{
    TAK_Debug& log = TAK_Debug::instance();
    EXPECT_EQ(&log, &TAK_Debug::instance());
    EXPECT_FALSE(log.isVisible());
    // Both boxes start checked although nothing is logged until enableLog() and start() have both
    // been called.
    EXPECT_TRUE(log.CheckBoxAbilitaDebug().value());
    EXPECT_TRUE(log.CheckBoxAbilitaLog().value());
    EXPECT_EQ(log.Log().text(), QStringLiteral("Debug initialized\n"));

    log.logMessage(QStringLiteral("dropped"));
    TAK_Debug::log(QStringLiteral("dropped too"));
    // The switches write their own lines whatever the state of the other, so "Log enabled" appears
    // while the next message is still dropped.
    log.enableLog();
    log.logMessage(QStringLiteral("still dropped"));
    log.start();
    log.logMessage(QStringLiteral("one"));
    TAK_Debug::log(QStringLiteral("two"));
    log.logMessage(QStringLiteral("three"), false);
    // An empty tag is not the same as no tag: it still writes the tab, giving "\tfour" where the
    // call above gives "three".
    log.logMessage(QStringLiteral("four"), false, QString());
    log.logMessage(QStringLiteral("five"), false, QStringLiteral("tag"));
    log.logMessage(QString());
    EXPECT_EQ(log.Log().text(), QStringLiteral("Debug initialized\nLog enabled\nDebug started\none\ntwo\nthree\n"
                                               "\tfour\ntag\tfive\n\n"));

    log.clearLog();
    log.logMessage(QStringLiteral("dated"), true);
    log.logMessage(QStringLiteral("dated and tagged"), true, QStringLiteral("T"));
    // clearLog() leaves its own line first, so the dated messages are at indexes 1 and 2.
    const QStringList lines = log.Log().text().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Log cleared"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\tdated$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\tT\\tdated and tagged$"))
                    .match(lines[2])
                    .hasMatch());

    log.stop();
    log.disableLog();
    EXPECT_TRUE(log.Log().text().endsWith(QStringLiteral("Debug stopped\nLog disabled\n")));
    EXPECT_FALSE(TAK_Debug::isLogging());
    TAK_Debug::destroyInstance();
}

TEST(TAKDebug, NoWindowIsCreatedByLogging)
{
    TAK_Debug::log(QStringLiteral("nobody listens"));
    EXPECT_FALSE(TAK_Debug::exists());

    // Nor by the diagnostics of the layers below, once the log is plugged in
    // as their sink: painting with the log off, a toolbar's figures.
    platform::setDiagnosticSink(&TAK_Debug::diagnosticSink());
    platform::log(QStringLiteral("nobody listens either"));
    EXPECT_FALSE(platform::isLogging());
    EXPECT_EQ(platform::figuresLabel(1), nullptr);
    EXPECT_FALSE(TAK_Debug::exists());
    // The sink is process-wide, so it is unplugged for the tests that follow.
    platform::setDiagnosticSink(nullptr);
}

TEST(TAKDebug, CheckBoxesDriveTheSwitches)
{
    TAK_Debug& log = TAK_Debug::instance();
    log.CheckBoxAbilitaDebug().setValue(false); // first click: stop
    log.CheckBoxAbilitaDebug().setValue(true);  // second click: start and show
    // The box already shows checked, so it is turned off and on again to reach the enabled state.
    log.CheckBoxAbilitaLog().setValue(false);
    log.CheckBoxAbilitaLog().setValue(true);
    EXPECT_TRUE(TAK_Debug::isLogging());
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(log.top(), 12);
    log.BevelButton1().push();
    EXPECT_EQ(log.Log().text(), QStringLiteral("Log cleared\n"));
    TAK_Debug::destroyInstance();
}

TEST(MenuBar, ItemsInOrder)
{
    auto bar = MenuBarDefault::instance();
    EXPECT_EQ(bar, MenuBarDefault::instance());
    // Flattened to one row per entry, so a single comparison catches a missing, extra or misplaced
    // item. An item without a shortcut ends in a bare bar.
    QStringList rows;
    for (const auto& menu : bar->children()) {
        rows << menu->name + QLatin1Char('|') + menu->text;
        for (const auto& item : menu->children())
            rows << QStringLiteral("  ") + item->name + QLatin1Char('|') + item->text + QLatin1Char('|') + item->shortcut;
    }
    EXPECT_EQ(rows, QStringList({
                        "FileMenu|File",
                        "  FileResetalldata|Reset all data...|",
                        "  FileQuit|Quit|Cmd+Q",
                        "EditMenu|Edit",
                        "  EditUndo|Undo|Cmd+Z",
                        "  UntitledMenu1|-|",
                        "  EditCut|Cut|Cmd+X",
                        "  EditCopy|Copy|Cmd+C",
                        "  EditPaste|Paste|Cmd+V",
                        "  EditClear|Clear|",
                        "  UntitledMenu0|-|",
                        "  EditSelectAll|Select all|Cmd+A",
                    }));
    EXPECT_EQ(bar->find(QStringLiteral("FileQuit"))->kind, platform::MenuItem::Kind::Quit);
}

// A test's temporary folder may link files that are not its own (a copy of
// the build's resources folder made of links): removed, it leaves them as
// they were, their modes included.
TEST(TestSupport, ATemporaryFolderLeavesTheFilesItLinksToAsTheyWere)
{
    namespace fs = std::filesystem;
    // Declared outside the inner block, so it outlives the folder that links into it.
    testsupport::TempFolder outside;
    const fs::path file = outside / "picture.png";
    testsupport::writeFile(file, "a picture");
    fs::permissions(file, fs::perms(0644));
    {
        testsupport::TempFolder linking;
        fs::create_directory(linking / "Resources");
        fs::create_symlink(file, linking / "Resources" / "picture.png");
        // Without write permission the link inside cannot be removed by an ordinary user, so the
        // cleanup has to change the folder's mode first. Changing modes through the link as well
        // would alter the picture's 0644, since fs::permissions follows links by default.
        fs::permissions(linking / "Resources", fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Read after the inner block has ended, when the linking folder's destructor has run.
    EXPECT_EQ(int(testsupport::permissionsOf(file)), 0644);
    EXPECT_EQ(testsupport::readFile(file), "a picture");
}
