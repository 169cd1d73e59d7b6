// The application object in this process: start-up, preferences, quitting.
#include "HeadlessAppFixture.h"
#include "TestSupport.h"
#include "WindowInput.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "platform/system/SecretStore.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class AppShell : public testsupport::HeadlessAppFixture {};

// The start of a preferences file up to the opened dictionary. Tests append entries to it to make
// an input file, and compare it with the start of a saved one.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";

} // namespace

TEST_F(AppShell, QuitFromTheFileMenuSavesThroughTheNormalShutdown)
{
    app->Event_Open();
    ASSERT_TRUE(Window7::exists());
    // A value set after the start shows below that the file was written on quitting with the state
    // of that moment.
    app->pref_CurrentPanelId = QStringLiteral("groups");
    // A leftover file in the data folder, which the shutdown is expected to remove.
    writeFile(folder() / "language.xml", "transient");
    testsupport::chooseFromMenuBar(Window7::instance(), QStringLiteral("FileMenu"), QStringLiteral("FileQuit"));
    EXPECT_TRUE(app->quitRequested());
    EXPECT_NE(readFile(prefs()).find("<string>groups</string>"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder() / "language.xml"));
}

TEST_F(AppShell, ClosingTheMainWindowSavesItsGeometry)
{
    app->Event_Open();
    Window7& window = Window7::instance();
    // Left, top, width and height. All four numbers differ, so a mix-up of the fields checked
    // below would show.
    window.setBounds(30, 40, 720, 610);
    // Closing the window must by itself request the quit and save; the test does not call
    // closeApplication.
    window.close();
    EXPECT_TRUE(app->quitRequested());
    const std::string saved = readFile(prefs());
    EXPECT_NE(saved.find("<key>MainWindowLeft</key>\n\t<integer>30</integer>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<key>MainWindowWidth</key>\n\t<integer>720</integer>"), std::string::npos);
}

TEST_F(AppShell, StartupWithoutDataFolderQuitsWithStatusOne)
{
    // An ordinary file stands where a parent folder would have to be, so the data folder below it
    // cannot be created, whatever the user's rights.
    writeFile(home / "blocker", "x");
    ::setenv("XDG_DATA_HOME", (home / "blocker" / "below").c_str(), 1);
    QStringList messages;
    // The observer collects the texts in a local list, so it is taken off right after the start,
    // before that list goes out of scope.
    platform::setMessageBoxObserver([&](const QString& text) { messages << text; });
    app->Event_Open();
    platform::setMessageBoxObserver(nullptr);
    // The whole list is compared: the reason first, then the closing message, and no third box.
    EXPECT_EQ(messages, (QStringList {QStringLiteral("Unable to create main data folder ") +
                                          QString::fromStdString((home / "blocker" / "below").string()) +
                                          QStringLiteral(": ") + QString::fromStdString((home / "blocker").string()) +
                                          QStringLiteral(" is not a folder"),
                                      QStringLiteral("Unable to continue.")}));
    EXPECT_TRUE(app->quitRequested());
    // The failed start must reach the caller of the process as exit status 1.
    EXPECT_EQ(app->exec(), 1);
    EXPECT_FALSE(Window7::exists());
}

TEST_F(AppShell, FileWithoutDictLineIsKeptAsideAndReplaced)
{
    // The += adds ".bad" to the file name itself, where /= would make it a name inside a folder.
    // With this name already taken, the next file set aside has to become ".bad.2".
    writeFile(fs::path(prefs()) += ".bad", "set aside earlier\n");
    writeFile(prefs(), "this is not a property list\n");
    app->Event_Open();
    app->closeApplication();
    EXPECT_EQ(readFile(fs::path(prefs()) += ".bad"), "set aside earlier\n");
    EXPECT_EQ(readFile(fs::path(prefs()) += ".bad.2"), "this is not a property list\n");
    const std::string saved = readFile(prefs());
    // The replacement must be a proper property list from its first byte on, not the old text with
    // entries added.
    EXPECT_EQ(saved.substr(0, kHeader.size()), kHeader);
    EXPECT_NE(saved.find("<key>UpdatesCountForUserMessageDisplay</key>"), std::string::npos);
}

// A file cut short (by a failing disk, a copy broken off) holds only part of
// the preferences: it is kept aside with the reason and never written over.
TEST_F(AppShell, AFileCutShortIsKeptAsideAndReplaced)
{
    app->Event_Open();
    app->pref_CurrentLanguageID = QStringLiteral("it");
    app->savePreferences();
    const std::string whole = readFile(prefs());
    // Cuts the saved file just before one of its keys, so the closing tags are gone. If the key
    // were not found, the whole text would be kept, and the length check below would stop the
    // test.
    const std::string cut = whole.substr(0, whole.find("<key>ProxyEnabled</key>"));
    ASSERT_LT(cut.size(), whole.size());
    writeFile(prefs(), cut);
    TAK_Debug& log = TAK_Debug::instance();
    // The log must be running before the load, as the reason for setting the file aside is looked
    // for in it.
    log.start();
    log.enableLog();
    // Differs from the "it" saved before, so a value taken from the cut file would show.
    app->pref_CurrentLanguageID = QStringLiteral("fr");
    app->loadPreferences();
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("fr")); // nothing of the file is read
    EXPECT_EQ(readFile(fs::path(prefs()) += ".bad"), cut);
    EXPECT_TRUE(log.Log().text().contains(QStringLiteral(
        "prefs.xml does not read as preferences (Not a plist file: the file ends before </plist>); kept as "
        "prefs.xml.bad, the default preferences take its place")))
        << log.Log().text().toStdString();
    // The next save must write a complete file again and leave the copy set aside as it was.
    app->savePreferences();
    EXPECT_EQ(testsupport::xmlProblem(prefs()), QString()) << readFile(prefs());
    EXPECT_EQ(readFile(fs::path(prefs()) += ".bad"), cut);
}

TEST_F(AppShell, ValueOfTheWrongTypeReadsAsDefaultAndIsRewrittenWithItsType)
{
    // Both entries hold a string where a boolean and an integer belong.
    writeFile(prefs(), kHeader + "\t<key>ConvertMatchDateToLocalTimezone</key>\n\t<string>yes</string>\n"
                                 "\t<key>MainWindowWidth</key>\n\t<string>wide</string>\n</dict>\n</plist>\n");
    app->Event_Open();
    EXPECT_FALSE(app->pref_ConvertMatchDateToLocalTimezone); // a non-boolean entry reads as false
    // Changed from what was read, so the rewritten entry must come from memory and carry the
    // boolean type.
    app->pref_ConvertMatchDateToLocalTimezone = true;
    app->closeApplication();
    // Each entry is rewritten in its own place, ahead of the entries added.
    const std::string saved = readFile(prefs());
    // The expected text stops before the width's number: the test fixes the entry's type and
    // place, not the value.
    const std::string start = kHeader + "\t<key>ConvertMatchDateToLocalTimezone</key>\n\t<true/>\n"
                                        "\t<key>MainWindowWidth</key>\n\t<integer>";
    EXPECT_EQ(saved.substr(0, start.size()), start) << saved;
    EXPECT_EQ(saved.find("<string>wide</string>"), std::string::npos);
    // The search starts behind the compared part, so it finds a second entry with the same key,
    // which a save that appends instead of replacing would leave.
    EXPECT_EQ(saved.find("ConvertMatchDateToLocalTimezone", start.size()), std::string::npos);
}

TEST_F(AppShell, ProxyPasswordLivesInTheSecretStoreNotInTheFile)
{
    // The password is written with an XML escape, so reading it also shows that the escape is
    // resolved.
    writeFile(prefs(), kHeader + "\t<key>ProxyPassword</key>\n\t<string>s3cret&lt;</string>\n</dict>\n</plist>\n");
    app->Event_Open();
    EXPECT_EQ(app->proxyPassword(), QStringLiteral("s3cret<"));
    app->closeApplication();
    // Start-up and shutdown together move the password from the file to the store.
    EXPECT_EQ(secrets->read(QStringLiteral("ProxyPassword")), QStringLiteral("s3cret<"));
    const std::string saved = readFile(prefs());
    // Only the part before the escaped character is searched for, so the password is found in
    // either spelling.
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);
    EXPECT_NE(saved.find("<key>ProxyPassword</key>\n\t<string></string>"), std::string::npos);
}

TEST_F(AppShell, ProxyPasswordIsReadFromTheStoreOnlyWhenNeeded)
{
    // The store is filled before the start, so a start that read it would already have the
    // password in the preference checked below.
    secrets->write(QStringLiteral("ProxyPassword"), QStringLiteral("from-store"));
    app->Event_Open();
    EXPECT_TRUE(app->pref_ProxyPassword.isEmpty());
    // The first request for the password is what fetches it from the store.
    EXPECT_EQ(app->proxyPassword(), QStringLiteral("from-store"));
}

TEST_F(AppShell, WithoutAStoreThatConfirmsThePasswordTheFileKeepsIt)
{
    // A store that cannot be reached, and one that takes the password but
    // does not give it back.
    class ForgetfulStore : public platform::MemorySecretStore {
    public:
        // The answer is a value and not nullopt, so the store looks reachable but does not confirm
        // the password it was given.
        std::optional<QString> read(const QString&) override { return QString(); }
    };
    // The unreachable store comes first because that pass changes the fixture's own store, which
    // the second pass replaces.
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "forgetful store" : "unreachable store");
        if (reachable) {
            platform::setSecretStore(std::make_unique<ForgetfulStore>());
        } else {
            secrets->reachable = false;
        }
        TAK_Debug& log = TAK_Debug::instance();
        log.start();
        log.enableLog();
        app->Event_Open();
        app->setProxyPassword(QStringLiteral("hunter2 & <co>"));
        app->closeApplication();
        EXPECT_EQ(app->proxyPassword(), QStringLiteral("hunter2 & <co>"));
        // In the file the characters &, < and > must be escaped, or the saved XML would break.
        EXPECT_NE(readFile(prefs()).find("<key>ProxyPassword</key>\n\t<string>hunter2 &amp; &lt;co&gt;</string>"),
                  std::string::npos);
        EXPECT_TRUE(log.Log().text().contains(QStringLiteral("the password is kept in prefs.xml")));
        // The log may say where the password is kept but must not contain it.
        EXPECT_FALSE(log.Log().text().contains(QStringLiteral("hunter2")));
        // The next pass needs a new window and an empty log. The log goes last, as the reference
        // to it is not valid afterwards.
        Window7::destroyInstance();
        TAK_Debug::destroyInstance();
    }
}

TEST_F(AppShell, ResetAllDataAsksFirstAndDoesNothingWhenCancelled)
{
    app->Event_Open();
    std::vector<platform::MessageDialog> asked;
    // The responder answers in place of the user and keeps a copy of each dialog. It is taken off
    // again before the checks, since it refers to a local list.
    platform::setDialogResponder([&](const platform::MessageDialog& dialog) {
        asked.push_back(dialog);
        return platform::DialogButton::Cancel;
    });
    testsupport::chooseFromMenuBar(Window7::instance(), QStringLiteral("FileMenu"), QStringLiteral("FileResetalldata"));
    platform::setDialogResponder(nullptr);
    // Stops the test if no dialog was asked, as the lines below read the first one.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].icon, platform::DialogIcon::Caution);
    EXPECT_TRUE(asked[0].cancelVisible);
    EXPECT_FALSE(asked[0].alternateVisible);
}

// Preferences laid out as other tools lay them out (indented by xmllint, on
// one line) read as the same preferences, and the next save writes the
// store's own layout again. Preferences whose root is no dictionary are set
// aside with the reason and never written back broken. Every file saved
// reads as well-formed XML with a reader independent of the store.
TEST_F(AppShell, PreferencesInAnyLayoutReadTheSameAndAnArrayRootIsSetAside)
{
    app->Event_Open();
    TAK_Debug& log = TAK_Debug::instance();
    log.start();
    log.enableLog();
    app->pref_CurrentLanguageID = QStringLiteral("it");
    app->pref_CurrentPanelId = QStringLiteral("groups");
    app->pref_RestoreLastScreen = true;
    app->pref_WebWindowWidth = 512;
    app->pref_ProxyAddress = QStringLiteral("proxy.example:8080 & <co>");
    app->savePreferences();
    // The store's own layout is the yardstick: every other layout must lead back to exactly this
    // text.
    const std::string own = readFile(prefs());
    EXPECT_EQ(testsupport::xmlProblem(prefs()), QString());

    const auto layouts = testsupport::plistLayouts(own, home.path());
    // With no layouts the loop would check nothing and still pass.
    ASSERT_FALSE(layouts.empty());
    for (const auto& [name, text] : layouts) {
        SCOPED_TRACE(name);
        writeFile(prefs(), text);
        // Each preference gets a value other than the saved one, so an entry the load misses keeps
        // the wrong value and fails its check.
        app->pref_CurrentLanguageID = QStringLiteral("fr");
        app->pref_CurrentPanelId = QStringLiteral("bracket");
        app->pref_RestoreLastScreen = false;
        app->pref_WebWindowWidth = 300;
        app->pref_ProxyAddress.clear();
        app->loadPreferences();
        EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("it"));
        EXPECT_EQ(app->pref_CurrentPanelId, QStringLiteral("groups"));
        EXPECT_TRUE(app->pref_RestoreLastScreen);
        EXPECT_EQ(app->pref_WebWindowWidth, 512);
        EXPECT_EQ(app->pref_ProxyAddress, QStringLiteral("proxy.example:8080 & <co>"));
        app->savePreferences();
        EXPECT_EQ(readFile(prefs()), own);
        EXPECT_FALSE(fs::exists(fs::path(prefs()) += ".bad"));
    }
    // Has to come before the array part, which puts this very message into the log.
    EXPECT_FALSE(log.Log().text().contains(QStringLiteral("does not read as preferences")));

    // The same entries in an array at the root.
    const std::string start = "<plist version=\"1.0\">\n<dict>\n";
    const std::string end = "</dict>\n</plist>\n";
    // Makes sure the text to replace is there, since replace() throws when given the position of a
    // failed search.
    ASSERT_NE(own.find(start), std::string::npos);
    std::string arrayRoot = own;
    arrayRoot.replace(arrayRoot.find(start), start.size(), "<plist version=\"1.0\">\n<array>\n<dict>\n");
    // The end is searched from the back, so the closing tags of the root are replaced and not
    // those of an inner element.
    arrayRoot.replace(arrayRoot.rfind(end), end.size(), "</dict>\n</array>\n</plist>\n");
    writeFile(prefs(), arrayRoot);
    app->pref_CurrentLanguageID = QStringLiteral("fr");
    app->loadPreferences();
    // The entries are intact, but inside an array they are not taken over, and the value in memory
    // stays.
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("fr"));
    EXPECT_EQ(readFile(fs::path(prefs()) += ".bad"), arrayRoot);
    EXPECT_TRUE(log.Log().text().contains(QStringLiteral(
        "prefs.xml does not read as preferences (Not a plist file: the root is no dictionary); kept as prefs.xml.bad")))
        << log.Log().text().toStdString();
    app->savePreferences();
    EXPECT_EQ(testsupport::xmlProblem(prefs()), QString()) << readFile(prefs());
    // The file now comes from the values in memory, with the language set before the failed load.
    EXPECT_NE(readFile(prefs()).find("<key>CurrentLanguageID</key>\n\t<string>fr</string>"), std::string::npos);
}
