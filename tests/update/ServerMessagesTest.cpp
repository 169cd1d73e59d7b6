// Server messages, switches and the addresses on the results server, read
// from results data loaded into a real application object.
#include "UpdateTestSupport.h"

#include "platform/system/Version.h"
#include "plist/plistDict.h"

#include <QUrlQuery>

using namespace updatetest;
using testsupport::writeFile;

namespace {

// Fixture for tests that feed the program results data as plist text and read back its decisions.
// Each test builds the text with the helpers below and loads it through loadGlobals(). It then
// calls the application object and checks the recorded dialogs, opened addresses or log lines.
class ServerData : public AppFixture {
protected:
    void SetUp() override
    {
        // Both addresses are in the environment before start(), so the program can find them
        // whenever it reads them. The main address has no trailing slash and the backup one has;
        // RequestAddressAndTheBackupSwitch expects exactly one slash before the path in both
        // cases.
        AppFixture::SetUp();
        ::setenv("VEREVU_RESULTS_SERVER", "http://127.0.0.1:8123", 1);
        ::setenv("VEREVU_BACKUP_RESULTS_SERVER", "http://backup.test:9000/", 1);
        start();
    }

    // The environment belongs to the whole process, so the addresses are removed here or later
    // tests would inherit them.
    void TearDown() override
    {
        ::unsetenv("VEREVU_RESULTS_SERVER");
        ::unsetenv("VEREVU_BACKUP_RESULTS_SERVER");
        AppFixture::TearDown();
    }

    // Writes a complete results file around the given globals and has the application read it
    // again. The looping tests rely on a load replacing the previous globals, so that a switch
    // turned on by one case is not still on in the next.
    void loadGlobals(const std::string& globalsLines)
    {
        writeFile(results(), resultsWithGlobals(globalsLines));
        app->loadResultsData();
    }

    void loadMessages(const std::string& entries)
    {
        loadGlobals("<key>ResultsDataMessage</key>\n<dict>\n" + entries + "</dict>\n");
    }

    // Nests the lines under the AppFeaturesEnabled, feature id and DESKTOP keys. The level for the
    // application type (FREE or another) is left to the caller, because that is what the switch
    // tests vary.
    void loadSwitch(const std::string& featureId, const std::string& desktopLines)
    {
        loadGlobals("<key>AppFeaturesEnabled</key>\n<dict>\n<key>" + featureId + "</key>\n<dict>\n"
                    "<key>DESKTOP</key>\n<dict>\n" + desktopLines + "</dict>\n</dict>\n</dict>\n");
    }

    // Looks up one message text for the application's own type, the FREE level in these tests. An
    // absent or wrongly typed entry comes back as an empty string.
    QString field(const char* id, const char* key)
    {
        return app->stringInResultsDataMessageWithId(QString::fromLatin1(id), app->appType(), QString::fromLatin1(key));
    }
};

// The value goes into the XML unescaped, so a caller has to write entities itself, as the address
// test does with "&amp;".
std::string str(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key>\n<string>" + value + "</string>\n";
}

// A complete AppUpdate message. lastVersion decides whether the dialog shows at all; the defaults
// of the other fields are the texts that UpdateDialogOnlyForANewerVersion compares with.
std::string updateMessage(const std::string& lastVersion, const std::string& message = "New version",
                          const std::string& more = "Get it", const std::string& close = "Later",
                          const std::string& url = "https://www.morvel.example/zarvo/new")
{
    return messageEntry("AppUpdate", str("LastAppVersion", lastVersion) + str("Message", message) +
                                         str("MessageCloseString", close) + str("MessageMoreString", more) +
                                         str("MessageMoreURL", url));
}

// Here force is a raw plist element such as "<true/>", not a text, so that tests can put a value
// of the wrong type there. An empty force leaves the key out altogether, which is a different case
// from "<false/>".
std::string defaultMessage(const std::string& force, const std::string& message = "Hello",
                           const std::string& more = "More", const std::string& close = "Close",
                           const std::string& url = "https://www.morvel.example/news")
{
    return messageEntry("Default", (force.empty() ? "" : "<key>AlwaysForceMessageDisplay</key>\n" + force + "\n") +
                                       str("Message", message) + str("MessageCloseString", close) +
                                       str("MessageMoreString", more) + str("MessageMoreURL", url));
}

// With a true under FREE, this switch moves both the update address and the event detail address
// to the backup server.
const char* kBackupSwitch = "app.feature.forcebackupresultsupdateurl";

} // namespace

TEST_F(ServerData, UpdateDialogOnlyForANewerVersion)
{
    // The table is written against this version. When the program's version changes, the test
    // stops here instead of failing case by case, and the table has to be worked out again.
    ASSERT_STREQ(VEREVU_VERSION, "1.4") << "the cases below are newer or not than version 1.4";
    // Versions compare as decimal numbers, not part by part: "1.10" is 1.1 and so older than 1.4,
    // and "1.4.1" is not newer either. An exponent is not applied, since "1.5e-3" counts as 1.5
    // and not 0.0015. A leading newline or plus sign is accepted, a no-break space is not. That
    // literal is split in two because the "2" would otherwise be read as another digit of the hex
    // escape.
    const std::vector<std::pair<std::string, bool>> versions = {
        {"1.5", true}, {"2", true}, {"1.4", false}, {"1.10", false}, {"", false}, {"beta", false}, {"1.0", false},
        {"1.4.1", false}, {"1.5e-3", true}, {"\n2", true}, {"\xC2\xA0" "2", false}, {"+2", true}, {".9", false}};
    for (const auto& [version, shown] : versions) {
        SCOPED_TRACE(version);
        dialogs.clear();
        loadMessages(updateMessage(version));
        app->handleResultDataMessage();
        // An assertion that ends the test, because dialogs[0] below must exist.
        ASSERT_EQ(dialogs.size(), shown ? 1u : 0u);
        if (shown) {
            const platform::MessageDialog& d = dialogs[0];
            EXPECT_EQ(d.icon, platform::DialogIcon::Note);
            EXPECT_TRUE(d.title.isEmpty());
            EXPECT_EQ(d.message, QStringLiteral("Update available"));
            EXPECT_EQ(d.explanation, QStringLiteral("New version"));
            EXPECT_EQ(d.actionCaption, QStringLiteral("Get it"));
            EXPECT_TRUE(d.alternateVisible);
            EXPECT_EQ(d.alternateCaption, QStringLiteral("Later"));
            EXPECT_FALSE(d.cancelVisible);
            // It comes as a download ends, whatever the user is doing:
            // what they type or click then answers nothing.
            EXPECT_TRUE(d.answerAfterDelay);
        }
    }
    EXPECT_TRUE(openedUrls.isEmpty()); // answered with the alternate button
}

// Unlike the info dialog, the update dialog doesn't drop its second button when the caption is
// empty: the texts are passed on empty and both buttons stay. The action button still opens the
// address.
TEST_F(ServerData, UpdateDialogKeepsBothButtonsWithEmptyTextsAndOpensTheAddressOnAction)
{
    loadMessages(updateMessage("1.5", "", "", ""));
    dialogAnswer = platform::DialogButton::Action;
    app->handleResultDataMessage();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].explanation.isEmpty());
    EXPECT_TRUE(dialogs[0].actionCaption.isEmpty());
    EXPECT_TRUE(dialogs[0].alternateVisible);
    EXPECT_TRUE(dialogs[0].alternateCaption.isEmpty());
    EXPECT_EQ(openedUrls, QStringList({QStringLiteral("https://www.morvel.example/zarvo/new")}));
}

TEST_F(ServerData, OnlyAbsoluteWebAddressesFromTheServerAreOpened)
{
    dialogAnswer = platform::DialogButton::Action;
    const std::vector<std::pair<std::string, bool>> addresses = {
        {"http://www.morvel.example/a?b=c&amp;d=e", true},
        {"HTTPS://www.morvel.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@morvel.example", false},
        {"/zarvo/relative", false},
        {"www.morvel.example", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& [address, opened] : addresses) {
        SCOPED_TRACE(address);
        openedUrls.clear();
        // Version 9.0 is newer than the program's, so the dialog is shown and answered in each
        // case, and the address alone decides whether something opens.
        loadMessages(updateMessage("9.0", "x", "More", "Close", address));
        app->handleResultDataMessage();
        EXPECT_EQ(openedUrls.size(), opened ? 1 : 0);
    }
}

// Only a plist boolean true forces the dialog; the text "true" and the integer 1 do not, and
// neither does a true with an empty message.
TEST_F(ServerData, InfoDialogOnlyWhenForcedByARealTrueAndAfterEveryDownload)
{
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"<true/>", "Hello", true},
        {"<false/>", "Hello", false},
        {"<string>true</string>", "Hello", false},
        {"<integer>1</integer>", "Hello", false},
        {"", "Hello", false},
        {"<true/>", "", false},
    };
    for (const auto& [force, message, shown] : cases) {
        SCOPED_TRACE(force + " / " + message);
        dialogs.clear();
        loadMessages(defaultMessage(force, message));
        app->handleResultDataMessage();
        // The second call stands for a second download. A forced message must show again, hence
        // two dialogs and not one.
        app->handleResultDataMessage();
        ASSERT_EQ(dialogs.size(), shown ? 2u : 0u);
        if (shown) {
            EXPECT_EQ(dialogs[0].message, QStringLiteral("Info"));
            EXPECT_EQ(dialogs[0].explanation, QStringLiteral("Hello"));
            EXPECT_EQ(dialogs[0].actionCaption, QStringLiteral("More"));
            EXPECT_TRUE(dialogs[0].alternateVisible);
            EXPECT_EQ(dialogs[0].alternateCaption, QStringLiteral("Close"));
            EXPECT_FALSE(dialogs[0].cancelVisible);
        }
    }
}

TEST_F(ServerData, InfoDialogCaptions)
{
    dialogAnswer = platform::DialogButton::Action;
    // No "more" text: the closing text goes on the one action button, which
    // still opens the address.
    loadMessages(defaultMessage("<true/>", "Hello", "", "Ok"));
    app->handleResultDataMessage();
    ASSERT_EQ(dialogs.size(), 1u);
    // The closing text moves to the action button and the alternate button disappears. A single
    // button that opens an address is the case where closing the dialog must not be taken for a
    // click.
    EXPECT_EQ(dialogs[0].actionCaption, QStringLiteral("Ok"));
    EXPECT_FALSE(dialogs[0].alternateVisible);
    EXPECT_EQ(openedUrls, QStringList({QStringLiteral("https://www.morvel.example/news")}));

    // The recorded dialogs add up over calls, so they are cleared for the size check below to
    // count only the next one.
    dialogs.clear();
    // With both captions empty there is still one button, passed on without a text.
    loadMessages(defaultMessage("<true/>", "Hello", "", ""));
    app->handleResultDataMessage();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].actionCaption.isEmpty());
    EXPECT_FALSE(dialogs[0].alternateVisible);
}

TEST_F(ServerData, UpdateDialogComesFirstAndTheInfoDialogCountsDownloads)
{
    loadMessages(updateMessage("1.5") + defaultMessage("<true/>"));
    // A count far from zero, so that the zero checked below can only come from a reset when the
    // info dialog was shown.
    app->pref_UpdatesCountForUserMessageDisplay = 999;
    app->handleResultDataMessage();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Update available"));
    EXPECT_EQ(dialogs[1].message, QStringLiteral("Info"));
    EXPECT_EQ(app->pref_UpdatesCountForUserMessageDisplay, 0);

    // Without a forced message the count goes up by one for each call: from the 0 above to 1, then
    // 2.
    loadMessages(defaultMessage("<false/>"));
    app->handleResultDataMessage();
    app->handleResultDataMessage();
    EXPECT_EQ(app->pref_UpdatesCountForUserMessageDisplay, 2);
}

// The server's data may hold a text where a dictionary belongs, or the reverse. Each lookup must
// then give an empty text or false, and no dialog may appear.
TEST_F(ServerData, PlainValuesOnTheLookupPathsReadAsEmptyOrFalse)
{
    loadGlobals(str("ResultsDataMessage", "not a dict") + str("AppFeaturesEnabled", "not a dict"));
    EXPECT_TRUE(field("AppUpdate", "Message").isEmpty());
    EXPECT_FALSE(app->messageInResultsDataShouldBeDisplayed());
    EXPECT_FALSE(app->featureForceBackupResultsUpdateUrlEnabled());
    app->handleResultDataMessage();
    EXPECT_TRUE(dialogs.empty());

    // A plain value one level deeper, and a dict where a text belongs.
    loadMessages("<key>Default</key>\n<dict>\n<key>DESKTOP</key>\n<string>x</string>\n</dict>\n" +
                 messageEntry("AppUpdate", "<key>Message</key>\n<dict>\n</dict>\n"));
    EXPECT_TRUE(field("Default", "Message").isEmpty());
    EXPECT_TRUE(field("AppUpdate", "Message").isEmpty());
}

TEST_F(ServerData, AbsentEntriesReadEmptyAndLeaveOnlyEmptyDictsBehind)
{
    loadGlobals("");
    // The same lookup runs twice on purpose: the first must not leave anything behind that the
    // second would read as a value.
    EXPECT_TRUE(field("AppUpdate", "Message").isEmpty());
    EXPECT_TRUE(field("AppUpdate", "Message").isEmpty());
    // Walks down the same path as the lookup, to the dictionary that would hold the field.
    const auto free = app->globals->child("ResultsDataMessage")->child("AppUpdate")->child("DESKTOP")->child("FREE");
    EXPECT_EQ(free->count(), 0); // the field itself was not added
    // Lookups work on the data in memory; the file must still hold exactly what loadGlobals()
    // wrote.
    EXPECT_EQ(testsupport::readFile(results()), resultsWithGlobals(""));
}

TEST_F(ServerData, LookupsAddNothingToTheResultsData)
{
    // Three shapes that could tempt a lookup to create entries: no globals, plain values where
    // dictionaries are expected, and a message entry lying directly in the globals without the
    // ResultsDataMessage level around it.
    const std::vector<std::string> globals = {
        "", str("ResultsDataMessage", "plain") + str("AppFeaturesEnabled", "plain"), messageEntry("Default", "")};
    for (const std::string& lines : globals) {
        SCOPED_TRACE(lines);
        loadGlobals(lines);
        // The whole globals dictionary as text. Comparing it after the calls below catches an
        // added key at any depth, even an empty dictionary.
        const std::string before = app->globals->WriteText(0);
        field("AppUpdate", "Message");
        app->messageInResultsDataShouldBeDisplayed();
        app->featureEventsDetailURLEnabled();
        app->getUpdateUrl();
        app->handleResultDataMessage();
        EXPECT_EQ(app->globals->WriteText(0), before);
    }
}

// A switch is on only with a boolean true under the application's own type: LIVE doesn't count for
// a FREE program, and an absent entry means off.
TEST_F(ServerData, SwitchesReadOnlyARealTrueUnderDesktopAndFree)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<key>FREE</key>\n<true/>\n", true},
        {"<key>free</key>\n<true/>\n", true}, // keys compare without case
        {"<key>FREE</key>\n<false/>\n", false},
        {"<key>FREE</key>\n<string>true</string>\n", false},
        {"<key>LIVE</key>\n<true/>\n", false},
        {"<key>FREE</key>\n<dict>\n</dict>\n", false},
        {"", false},
    };
    for (const auto& [lines, on] : cases) {
        SCOPED_TRACE(lines);
        loadSwitch("app.feature.showeventsdetailurl", lines);
        EXPECT_EQ(app->featureEventsDetailURLEnabled(), on);
        // The other switch is not in the data, so it must stay off even when the loaded one is on.
        // This shows that the feature id takes part in the lookup.
        EXPECT_FALSE(app->featureForceBackupResultsUpdateUrlEnabled());
    }
}

TEST_F(ServerData, RequestAddressAndTheBackupSwitch)
{
    const QString query = QStringLiteral("/zarvo/verevu2014/onlineupdate/results_update.php"
                                         "?device=mac&type=free&version=" VEREVU_VERSION "&server=");
    // No results data has been loaded by the test yet, so the main server is the default.
    EXPECT_EQ(app->getUpdateUrl(), QStringLiteral("http://127.0.0.1:8123") + query + QStringLiteral("main"));

    loadSwitch(kBackupSwitch, "<key>FREE</key>\n<true/>\n");
    EXPECT_EQ(app->getUpdateUrl(), QStringLiteral("http://backup.test:9000") + query + QStringLiteral("backup"));
    EXPECT_TRUE(app->getEventDetailMediaUrl(QString(), QString(), QString())
                    .startsWith(QStringLiteral("http://backup.test:9000/zarvo/verevu2014/onlineupdate/event_details.php?")));

    // Turning the switch off in newer data takes the program back to the main server; the backup
    // choice does not stick.
    loadSwitch(kBackupSwitch, "<key>FREE</key>\n<false/>\n");
    EXPECT_EQ(app->getUpdateUrl(), QStringLiteral("http://127.0.0.1:8123") + query + QStringLiteral("main"));
}

TEST_F(ServerData, EventDetailAddressCarriesExactBase64Values)
{
    // The "?", "=" and "&" in this address would break up the outer query if it were sent as it
    // is. Its 31 bytes leave one over after groups of three, hence the two escaped padding signs
    // expected below.
    const QString media = QStringLiteral("http://media.example/v?id=1&x=2");
    // The accented letter shows that the text is encoded as UTF-8: 14 bytes, which give 20 Base64
    // characters, the last of them one padding sign.
    const QString title = QStringLiteral("Côte d'Ivoire");
    // Long enough that an encoder which breaks lines after 76 characters, as MIME does, would put
    // a newline into the value.
    const QString text(100, QLatin1Char('x'));
    const QString address = app->getEventDetailMediaUrl(media, title, text);
    EXPECT_EQ(address,
              QStringLiteral("http://127.0.0.1:8123/zarvo/verevu2014/onlineupdate/event_details.php"
                             "?media_url=aHR0cDovL21lZGlhLmV4YW1wbGUvdj9pZD0xJng9Mg%3D%3D"
                             "&media_title=Q8O0dGUgZCdJdm9pcmU%3D&media_text=") +
                  QString::fromLatin1(text.toUtf8().toBase64()).replace(QStringLiteral("="), QStringLiteral("%3D")) +
                  QStringLiteral("&device=mac&type=free&version=" VEREVU_VERSION));

    // What the server decodes is exactly what was sent.
    const QUrlQuery query(QUrl(address).query(QUrl::FullyEncoded));
    // Undoes the two encodings in turn, first the percent escapes, then Base64. Decoding stops at
    // a character that doesn't belong, which would otherwise be skipped without notice.
    const auto decoded = [&](const char* key) {
        const QByteArray base64 = query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toLatin1();
        EXPECT_EQ(base64.indexOf('\n'), -1);
        return QString::fromUtf8(QByteArray::fromBase64(base64, QByteArray::AbortOnBase64DecodingErrors));
    };
    EXPECT_EQ(decoded("media_url"), media);
    EXPECT_EQ(decoded("media_title"), title);
    EXPECT_EQ(decoded("media_text"), text);
    // 100 bytes make 34 groups of up to three, and 34 times 4 characters is 136, padding included
    // and without line breaks.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("media_text"), QUrl::FullyDecoded).size(), 136);

    // "+" and "/" in Base64 reach the server unchanged as well.
    const QString awkward = QString::fromUtf8("\xef\xbb\xbf?>>");
    // The last three characters, "?>>", are the bytes 3F 3E 3E, a full group that encodes as
    // "Pz4+", so this value really does hold a plus sign.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(
                  QUrlQuery(QUrl(app->getEventDetailMediaUrl(awkward, QString(), QString())).query())
                      .queryItemValue(QStringLiteral("media_url"), QUrl::FullyDecoded)
                      .toLatin1())),
              awkward);
    // Empty values keep their keys in the address, so the parameters and their order are the same
    // for every event.
    EXPECT_TRUE(app->getEventDetailMediaUrl(QString(), QString(), QString())
                    .contains(QStringLiteral("?media_url=&media_title=&media_text=&device=mac")));
}

TEST_F(ServerData, AddressesAndLookupsAreWrittenToTheDebugLog)
{
    loadMessages(updateMessage("1.0", "Hi"));
    // The log starts after loading, so that it covers the calls below and not the reading of the
    // data.
    startLog();
    const QString address = app->getUpdateUrl();
    const QString detail = app->getEventDetailMediaUrl(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("x"));
    field("AppUpdate", "Message");
    app->boolInResultsDataMessageWithId(QStringLiteral("Default"), QStringLiteral("FREE"),
                                        QStringLiteral("AlwaysForceMessageDisplay"));
    // The checks look for whole lines, so each address and lookup must stand alone on its line,
    // without a prefix.
    const QStringList lines = logText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(address)) << logText().toStdString();
    EXPECT_TRUE(lines.contains(detail));
    // The test never asks for this switch itself: building an address looks it up to choose the
    // server. It is absent from the data and is logged as false.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "FeatureId:app.feature.forcebackupresultsupdateurl AppType:FREE -> Bool for key AppFeaturesEnabled: false")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MessageId:AppUpdate AppType:FREE -> String for key Message: Hi")));
    // Only AppUpdate was loaded, so the lookup under Default finds nothing, and the default value
    // is logged like a real one.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("MessageId:Default AppType:FREE -> Bool for key AlwaysForceMessageDisplay: false")));
}
