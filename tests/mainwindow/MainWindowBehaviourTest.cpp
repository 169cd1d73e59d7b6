// The main window's behaviour on a real application: page switching and
// titles, the options page and the language, the data reset, share links,
// the match navigator and the calendar bar, the look by system version, and
// pictures of every page.
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include "localization/BuiltInLanguages.h"
#include "localization/LanguageDataTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Menu.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/groups/GroupRowCell.h"

#include <QPalette>
#include <QUrl>
#include <QWidget>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

// Both pictures are converted to ARGB32 first, because QImage counts images of different formats
// as unequal even when their pixels match. A missing icon or a missing picture gives false, so two
// nulls do not pass as the same picture.
bool showsPicture(const platform::PicturePtr& icon, const platform::PicturePtr& picture)
{
    return icon && picture && icon->image().convertToFormat(QImage::Format_ARGB32) ==
                                  picture->image().convertToFormat(QImage::Format_ARGB32);
}

// Adds the view of the five page buttons as one group, so that a test can tell that the buttons
// exclude each other and not merely that the expected one is on.
class MainWindowBehaviour : public MainWindowFixture {
protected:
    // Lists the buttons in the order of their page numbers, 0 for the match details up to 4 for
    // the options. The pointers belong to the window, so they are fetched anew on each call and
    // must not be kept across a destroyInstance.
    std::vector<TAK_UI_ToolbarButton*> pageButtons()
    {
        Window7& w = window();
        return {&w.ToolbarButton_MatchDetail(), &w.ToolbarButton_Matches(), &w.ToolbarButton_Groups(),
                &w.ToolbarButton_Stage2(), &w.ToolbarButton_Options()};
    }
    // A count of 1 together with value() of the expected button proves that the other four are
    // off. The count alone would also accept a wrong button.
    int buttonsOn()
    {
        int on = 0;
        for (auto* button : pageButtons())
            on += button->value() ? 1 : 0;
        return on;
    }
};

} // namespace

// The counterpart of the next test: the same two ids are stored, but without the RestoreLastScreen
// key, so both have to be ignored.
TEST_F(MainWindowBehaviour, OpensOnTheCalendarWithThePaneScorersUnlessTheLastScreenIsRestored)
{
    start(preferencesWith("<key>CurrentPanelId</key>\n<string>stage2</string>\n"
                          "<key>CurrentDetailPanelId</key>\n<string>events</string>\n"));
    Window7& w = window();
    EXPECT_EQ(w.MainPagePanel().value(), 1);
    EXPECT_EQ(w.title(), QStringLiteral("Matches"));
    EXPECT_TRUE(w.ToolbarButton_Matches().value());
    EXPECT_EQ(buttonsOn(), 1);
    EXPECT_TRUE(w.ToolbarButtonDetail_Scorers().value());
    // The start does more than ignore the stored id: stage2 is replaced by the id of the page
    // actually shown.
    EXPECT_EQ(app->pref_CurrentPanelId, QStringLiteral("calendar"));
    // Order 0 is the grouping at the start; the stage button of the calendar bar changes it to 1.
    EXPECT_EQ(w.matchesGroupingOrder, 0);
    EXPECT_EQ(w.width(), app->pref_MainWindowWidth);
}

// Differs from the test before in the RestoreLastScreen key alone. The ids stage2 and events must
// now win over the calendar and the scorers pane, which gives page 3 instead of 1.
TEST_F(MainWindowBehaviour, RestoresTheStoredPageAndPane)
{
    start(preferencesWith("<key>RestoreLastScreen</key>\n<true/>\n"
                          "<key>CurrentPanelId</key>\n<string>stage2</string>\n"
                          "<key>CurrentDetailPanelId</key>\n<string>events</string>\n"));
    Window7& w = window();
    EXPECT_EQ(w.MainPagePanel().value(), 3);
    EXPECT_EQ(w.title(), QStringLiteral("2nd Stage"));
    EXPECT_TRUE(w.ToolbarButton_Stage2().value());
    EXPECT_TRUE(w.ToolbarButtonDetail_Events().value());
    EXPECT_FALSE(w.ToolbarButtonDetail_Scorers().value());
}

TEST_F(MainWindowBehaviour, SwitchingPagesSetsButtonsIconsTitleAndStoredId)
{
    startShown();
    Window7& w = window();
    // The button is held by reference, so value() and icon() read the live control after the
    // switch, while shownIcon holds the picture expected once the page is on.
    struct Case {
        const char* id;
        int page;
        TAK_UI_ToolbarButton& button;
        platform::PicturePtr shownIcon;
        const char* title;
    };
    // The rows run in this order on one window. The last one follows the options row, so the
    // switch from page 4 back to 2 must really happen for the capitalised id; placed right after
    // the groups row it would pass even if it were ignored.
    const Case cases[] = {
        {"matchdetail", 0, w.ToolbarButton_MatchDetail(), button_matchdetail_on(), "Match details"},
        {"calendar", 1, w.ToolbarButton_Matches(), button_calendar_on(), "Matches"},
        {"groups", 2, w.ToolbarButton_Groups(), button_groupsstage_on(), "Groups"},
        {"stage2", 3, w.ToolbarButton_Stage2(), button_secondstage_on(), "2nd Stage"},
        {"options", 4, w.ToolbarButton_Options(), button_options_on(), "Options"},
        {"Groups", 2, w.ToolbarButton_Groups(), button_groupsstage_on(), "Groups"}, // case ignored
    };
    for (const Case& c : cases) {
        // A click: the page button returns to off, then its action turns it on.
        w.switchPanel(QString::fromLatin1(c.id));
        EXPECT_EQ(w.MainPagePanel().value(), c.page) << c.id;
        EXPECT_TRUE(c.button.value()) << c.id;
        EXPECT_EQ(buttonsOn(), 1) << c.id;
        EXPECT_TRUE(showsPicture(c.button.icon(), c.shownIcon)) << c.id;
        EXPECT_EQ(w.title(), QString::fromLatin1(c.title)) << c.id;
        // The id is stored in lower case whatever the caller passed: Groups is expected back as
        // groups.
        EXPECT_EQ(app->pref_CurrentPanelId, QString::fromLatin1(c.id).toLower());
        // Page 0 is the one page where the network buttons share a match and carry the share
        // pictures. On pages 1 to 4 they lead to the network's own page and carry the page
        // pictures.
        const bool detail = c.page == 0;
        EXPECT_TRUE(showsPicture(w.ButtonFBShare().icon(), detail ? share_fb() : page_fb())) << c.id;
        EXPECT_TRUE(showsPicture(w.ButtonTWShare().icon(), detail ? share_tw() : page_tw())) << c.id;
    }
    // The match detail button was on in the first row, so finding its plain picture here shows
    // that leaving a page also puts the icon back, not just the value.
    EXPECT_TRUE(showsPicture(w.ToolbarButton_MatchDetail().icon(), button_matchdetail()));

    // The page buttons reach the switch through their bound actions.
    clickOn(w.ToolbarButton_Stage2());
    EXPECT_EQ(w.MainPagePanel().value(), 3);

    // An id of no page shows the calendar, which is what is stored.
    w.switchPanel(QStringLiteral("nowhere"));
    // Page 3 was shown before this call, so the calendar seen below results from the fallback and
    // is not left over from an earlier switch.
    EXPECT_EQ(buttonsOn(), 1);
    EXPECT_TRUE(w.ToolbarButton_Matches().value());
    EXPECT_EQ(w.MainPagePanel().value(), 1);
    EXPECT_EQ(w.title(), QStringLiteral("Matches"));
    EXPECT_EQ(app->pref_CurrentPanelId, QStringLiteral("calendar"));
    // The loop compares the Facebook and Twitter pictures; the Google one is checked here, on a
    // page other than the match details.
    EXPECT_TRUE(showsPicture(w.ButtonGPShare().icon(), page_gp()));
}

// Pairs each switch with the preference it writes and clicks it twice, so the test holds whichever
// way a preference starts and leaves it as it was found.
TEST_F(MainWindowBehaviour, EachOptionSwitchStoresItsPreference)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    struct Case {
        TAK_UI_Button& button;
        // A reference on purpose: each read gives the application's current value. A plain bool
        // would be copied when the table is built and would miss the effect of the clicks.
        const bool& preference;
    };
    const Case cases[] = {
        {w.Option_RestoreLastScreenButton(), app->pref_RestoreLastScreen},
        {w.Option_UpdateOnStartButton(), app->pref_UpdateOnStart},
        {w.Option_TimezoneConversionButton(), app->pref_ConvertMatchDateToLocalTimezone},
        {w.Option_UseProxy(), app->pref_ProxyEnabled},
    };
    for (const Case& c : cases) {
        // A copy, in contrast to the reference it is taken from, because both clicks are judged
        // against the value before the first one.
        const bool before = c.preference;
        EXPECT_EQ(c.button.value(), before) << c.button.name().toStdString();
        clickOn(c.button);
        EXPECT_EQ(c.preference, !before) << c.button.name().toStdString();
        clickOn(c.button);
        EXPECT_EQ(c.preference, before) << c.button.name().toStdString();
    }
}

// Starts with an address but no proxy switch in the preferences, so the address field has to show
// its text while it is disabled. The fields are then enabled, filled and disabled again on the
// same window.
TEST_F(MainWindowBehaviour, ProxyFieldsFollowTheSwitchAndStoreTheirTexts)
{
    startShown(preferencesWith("<key>ProxyAddress</key>\n<string>proxy.example:3128</string>\n"));
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    EXPECT_FALSE(w.Option_ProxyAddress().enabled());
    EXPECT_EQ(w.Option_ProxyAddress().text(), QStringLiteral("proxy.example:3128"));
    clickOn(w.Option_UseProxy());
    EXPECT_TRUE(app->pref_ProxyEnabled);
    for (platform::TextField* field : {&w.Option_ProxyAddress(), &w.Option_ProxyUsername(), &w.Option_ProxyPassword()})
        EXPECT_TRUE(field->enabled()) << field->name().toStdString();

    typeInto(w.Option_ProxyAddress(), QStringLiteral("cache.example:8080"));
    typeInto(w.Option_ProxyUsername(), QStringLiteral("ann"));
    typeInto(w.Option_ProxyPassword(), QStringLiteral("s3cret"));
    EXPECT_EQ(app->pref_ProxyAddress, QStringLiteral("cache.example:8080"));
    EXPECT_EQ(app->pref_ProxyUsername, QStringLiteral("ann"));
    // The password is read through proxyPassword() and not from a pref_ field as the other two
    // texts are, since where it is kept depends on the secret store.
    EXPECT_EQ(app->proxyPassword(), QStringLiteral("s3cret"));

    // Off again: disabled, texts kept; the password never reaches prefs.xml.
    clickOn(w.Option_UseProxy());
    EXPECT_FALSE(w.Option_ProxyPassword().enabled());
    EXPECT_EQ(w.Option_ProxyPassword().text(), QStringLiteral("s3cret"));
    // Saved explicitly so that the file read next holds the texts just typed.
    app->savePreferences();
    const std::string saved = testsupport::readFile(folder() / "prefs.xml");
    // Finding the new address proves that the file was written after the typing. Without this
    // check, the absence of the password below could simply mean an old file.
    EXPECT_NE(saved.find("cache.example:8080"), std::string::npos);
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);
}

// What the user types into the proxy fields comes back after a quit and a
// restart character for character, also where it reads like markup (an
// entity, a tag) or has blanks around it. Without a secret store the
// password is kept in prefs.xml too.
TEST_F(MainWindowBehaviour, TypedProxyTextsComeBackAfterARestartExactlyAsTyped)
{
    // Has to be set before the application starts. It is not set back, so the second start also
    // finds no store and must get the password from prefs.xml.
    secrets->reachable = false;
    // The three texts hold entities as literal characters, and they must not be decoded on the
    // way. The address adds a blank at both ends, which a trimming reader would lose, and the user
    // name a word in angle brackets.
    const QString address = QStringLiteral(" proxy&amp;cache.example:3128 ");
    const QString user = QStringLiteral("ann&apos;s <desk> &quot;2&quot;");
    const QString password = QStringLiteral("p&lt;3&amp;&gt;q&#38;");
    startShown();
    {
        // The reference lives in this inner block because the window it names is destroyed further
        // down; the second half fetches the new window under the same name.
        Window7& w = window();
        w.switchPanel(QStringLiteral("options"));
        waitUntilIdle();
        clickOn(w.Option_UseProxy());
        typeInto(w.Option_ProxyAddress(), address);
        typeInto(w.Option_ProxyUsername(), user);
        typeInto(w.Option_ProxyPassword(), password);
    }
    app->closeApplication();
    // Checks the escaping in the raw file. Every typed ampersand becomes an entity of its own and
    // the rest stays, so the typed entity for a less-than sign is stored with its ampersand
    // escaped once more. One decoding on reading then gives back exactly what was typed.
    EXPECT_NE(readFile(prefs()).find("<string>p&amp;lt;3&amp;amp;&amp;gt;q&amp;#38;</string>"), std::string::npos);

    // The old window goes before the new application is made, so the fields read below are built
    // anew and their texts can only come from what was stored.
    Window7::destroyInstance();
    app = std::make_unique<App>(argc, argv);
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    // The texts are compared in the controls and again in the application, so a fault in loading
    // can be told from one in filling the fields.
    EXPECT_EQ(w.Option_ProxyAddress().text(), address);
    EXPECT_EQ(w.Option_ProxyUsername().text(), user);
    EXPECT_EQ(w.Option_ProxyPassword().text(), password);
    EXPECT_EQ(app->pref_ProxyAddress, address);
    EXPECT_EQ(app->pref_ProxyUsername, user);
    EXPECT_EQ(app->proxyPassword(), password);
}

// Works from the menu's structure to a real choice: the entry is found by its tag, chosen with a
// click, and then captions from several parts of the window are compared with the localized
// strings.
TEST_F(MainWindowBehaviour, TheLanguageMenuListsEveryLanguageAndAChoiceRefreshesTheCaptions)
{
    startShown();
    Window7& w = window();
    const auto& menu = w.Option_LanguageMenu().popupMenu;
    ASSERT_TRUE(menu);
    const int languages = app->LanguageDataDict->count();
    EXPECT_EQ(languages, int(builtInLanguageCount()));
    // One item more than there are languages, because a separator stands between English and the
    // others: for n languages that is 1 + 1 + (n - 1) = n + 1. Asserted, as the next lines index
    // the children.
    ASSERT_EQ(int(menu->children().size()), languages + 1);
    EXPECT_EQ(menu->children()[0]->text, QStringLiteral("English (English)"));
    EXPECT_TRUE(menu->children()[0]->checked);
    EXPECT_TRUE(menu->children()[1]->isSeparator());
    EXPECT_EQ(w.Option_LanguageMenu().caption(), QStringLiteral("English (English)"));
    EXPECT_EQ(w.Option_LanguageLabel().text(), QStringLiteral("Language:"));

    std::shared_ptr<platform::MenuItem> italian;
    // Searched by the language id in the tag, so the test depends neither on the order of the
    // entries nor on how the language name is spelled. The separator has another tag and is passed
    // over.
    for (const auto& item : menu->children()) {
        if (item->tag.toString() == QLatin1String("it"))
            italian = item;
    }
    ASSERT_TRUE(italian);
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    // Taken on the options page before the choice, to show later that the language change alone
    // leaves the window title as it was.
    const QString titleBefore = w.title();
    {
        // Must exist before the click, since it answers the menu that the click opens. Both shown
        // and chosen are read straight after clickOn returns, while the block still keeps it in
        // place.
        MenuChoice choice(italian->text);
        clickOn(w.Option_LanguageMenu());
        ASSERT_TRUE(choice.shown);
        EXPECT_EQ(choice.chosen, italian->text);
    }

    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("it"));
    EXPECT_TRUE(italian->checked);
    EXPECT_FALSE(menu->children()[0]->checked);
    EXPECT_EQ(w.Option_LanguageMenu().caption(), italian->text);
    const QString matches = app->getLocalizedString(QStringLiteral("kMatchesViewTitle"));
    // Guards the comparison that follows: if the Italian text equalled the English one, a caption
    // that had not been refreshed would pass as well.
    EXPECT_NE(matches, QStringLiteral("Matches"));
    EXPECT_EQ(w.ToolbarButton_Matches().caption(), matches);
    EXPECT_EQ(w.ButtonByDate().caption(), app->getLocalizedString(QStringLiteral("kMatchesbyDate")));
    EXPECT_EQ(w.ToolbarButtonDetail_Statistics().caption(), app->getLocalizedString(QStringLiteral("kStatsPaneTitle")));
    // The localized string carries no colon; the window adds it, as it does for the language label
    // below.
    EXPECT_EQ(w.Option_UpdateOnStartLabel().text(),
              app->getLocalizedString(QStringLiteral("kOptionsViewUpdateOnStartLabel")) + QLatin1Char(':'));
    EXPECT_EQ(w.Option_LanguageLabel().text(), app->currentLanguageLabel + QLatin1Char(':'));
    EXPECT_EQ(w.Option_LanguageCreditsLabel().text(), app->currentLanguageCredits);
    // The fixed texts stay, and the title waits for the next switch.
    EXPECT_EQ(w.StaticText2().text(), QStringLiteral("Username:"));
    EXPECT_EQ(w.title(), titleBefore);
    w.switchPanel(QStringLiteral("calendar"));
    EXPECT_EQ(w.title(), matches);
}

// Marks the results file, then resets it twice, once refused and once confirmed. The marker in the
// file on disk tells the two outcomes apart.
TEST_F(MainWindowBehaviour, TheResetAsksFirstAndReturnsTheResultsToTheDefault)
{
    startShown();
    Window7& w = window();
    const std::filesystem::path results = folder() / "results.xml";
    const std::string defaultResults = testsupport::readFile(results);
    // The marker is an XML comment after the default content, so the file can still be parsed by
    // loadResultsData and differs from the default just by the word searched for below.
    testsupport::writeFile(results, defaultResults + "<!-- changed -->\n");
    app->loadResultsData();

    // From the File menu, answered with Cancel: nothing changes.
    w.Event_EnableMenuItems();
    EXPECT_TRUE(w.FileResetalldata()->enabled);
    // Set before the menu choice because the answer is needed as soon as the dialog is asked for.
    // The same order holds for the confirmed run below.
    dialogAnswer = platform::DialogButton::Cancel;
    chooseFromMenuBar(w, QStringLiteral("FileMenu"), QStringLiteral("FileResetalldata"));
    // Asserted, not expected: with no dialog recorded, reading dialogs[0] would be out of range.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].icon, platform::DialogIcon::Caution);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Are you sure that you want to reset all data?"));
    EXPECT_EQ(dialogs[0].actionCaption, QStringLiteral("OK"));
    EXPECT_TRUE(dialogs[0].cancelVisible);
    EXPECT_FALSE(dialogs[0].alternateVisible);
    EXPECT_NE(testsupport::readFile(results).find("changed"), std::string::npos);

    // From the options page, confirmed: the default results come back.
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    dialogAnswer = platform::DialogButton::Action;
    clickOn(w.Option_ResetAllDataButton());
    // The list still holds the refused dialog, so a size of 2 means that the button on the options
    // page asked exactly once more.
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(testsupport::readFile(results).find("changed"), std::string::npos);
    EXPECT_EQ(w.MainPagePanel().value(), 4);
}

TEST_F(MainWindowBehaviour, ShareButtonsOpenTheNetworksPagesOrShareTheShownMatch)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("groups"));
    waitUntilIdle();
    clickOn(w.ButtonFBShare());
    clickOn(w.ButtonGPShare());
    clickOn(w.ButtonTWShare());
    // The list keeps the order of the clicks, Facebook, Google, Twitter, so a button wired to the
    // wrong network fails even though all three addresses were opened.
    EXPECT_EQ(openedUrls, (QStringList {app->url_FBPage, app->url_GPPage, app->url_TWPage}));

    openedUrls.clear();
    // Goes to the match details, where the same buttons share a match. The argument is a
    // zero-based index while the link counts from 1: index 0 gives m=1 and index 63 gives m=64.
    w.showDetailOfMatch(0);
    waitUntilIdle();
    clickOn(w.ButtonFBShare());
    clickOn(w.ButtonGPShare());
    w.showDetailOfMatch(63);
    waitUntilIdle();
    clickOn(w.ButtonFBShare());
    // Percent-encoding turns the colon and slashes of the site address into escapes, so it fits
    // into the network's link as one value. The match number is expected after it as plain text.
    const QString product = QString::fromLatin1(QUrl::toPercentEncoding(app->url_ZarvoSitePage));
    EXPECT_EQ(openedUrls, (QStringList {QStringLiteral("https://www.facebook.com/sharer.php?u=") + product + "?m=1",
                                        QStringLiteral("https://plus.google.com/share?url=") + product + "?m=1",
                                        QStringLiteral("https://www.facebook.com/sharer.php?u=") + product + "?m=64"}));

    // A match without events: the results are empty between the separators.
    openedUrls.clear();
    w.showDetailOfMatch(0);
    waitUntilIdle();
    clickOn(w.ButtonTWShare());
    // Decoded, the status reads team one, two blanks, a hyphen, a blank, team two, two blanks, two
    // colons, a blank and the tweet text. The double blanks are where a result would stand between
    // its separators.
    const QString expected = QStringLiteral("https://twitter.com/home?status=") + app->team1OfMatch(0, true) +
                             "%20%20-%20" + app->team2OfMatch(0, true) + "%20%20%3A%3A%20" +
                             QString::fromLatin1(QUrl::toPercentEncoding(app->msg_TWTweet));
    EXPECT_EQ(openedUrls, QStringList {expected});

    openedUrls.clear();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    clickOn(w.ButtonIOSVersion());
    clickOn(w.ButtonMORVEL_logo());
    clickOn(w.ButtonMORVEL_site());
    clickOn(w.ButtonMORVEL_email());
    clickOn(w.TAK_UI_Button1());
    // Again in click order. The address for adding a language comes last because its button,
    // TAK_UI_Button1, is clicked last.
    EXPECT_EQ(openedUrls, (QStringList {app->url_ZarvoiOSSitePage, app->url_ZarvoSitePage, app->url_MorvelMailTo,
                                        app->url_MorvelHomePage, app->url_addLanguage}));
}

// Walks the index with the four arrow buttons, then with the menu, and finally checks that moving
// to another match leaves the chosen pane alone.
TEST_F(MainWindowBehaviour, TheNavigatorClampsToTheSixtyFourMatches)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("matchdetail"));
    waitUntilIdle();
    struct Step {
        TAK_UI_Button& button;
        int32_t expected;
    };
    // The steps build on each other: last gives 63, next stays at 63, previous gives 62, first
    // gives 0, previous stays at 0, next gives 1. Changing the order of the rows changes the
    // expected numbers.
    const Step steps[] = {
        {w.Button_MatchesNumberLast(), 63}, {w.Button_MatchesNumberNext(), 63}, {w.Button_MatchesNumberPrev(), 62},
        {w.Button_MatchesNumberFirst(), 0}, {w.Button_MatchesNumberPrev(), 0},  {w.Button_MatchesNumberNext(), 1},
    };
    for (const Step& step : steps) {
        clickOn(step.button);
        EXPECT_EQ(app->pref_CurrentDetailMatchIndex, step.expected) << step.button.name().toStdString();
        // The caption counts from 1 and the preference from 0, so index 62 must read 63.
        EXPECT_EQ(w.Button_MatchesNumberMenu().caption(), QString::number(step.expected + 1));
        // First and previous go off together at index 0, next and last at 63. The second and fifth
        // steps therefore click a button that the step before left disabled, and the index must
        // not move.
        EXPECT_EQ(w.Button_MatchesNumberFirst().enabled(), step.expected != 0);
        EXPECT_EQ(w.Button_MatchesNumberPrev().enabled(), step.expected != 0);
        EXPECT_EQ(w.Button_MatchesNumberNext().enabled(), step.expected != 63);
        EXPECT_EQ(w.Button_MatchesNumberLast().enabled(), step.expected != 63);
        EXPECT_EQ(w.MainPagePanel().value(), 0);
    }

    // The match menu: 64 items tagged 0 to 63.
    const auto& menu = w.Button_MatchesNumberMenu().popupMenu;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->children().size(), 64u);
    // Item 41 stands for index 41 and is labelled 42, the same shift by one as in the caption. The
    // choice below must store 41, not 42.
    EXPECT_TRUE(menu->children()[41]->text.startsWith(QStringLiteral("42: ")));
    {
        MenuChoice choice(menu->children()[41]->text);
        clickOn(w.Button_MatchesNumberMenu());
        ASSERT_TRUE(choice.shown);
        EXPECT_EQ(choice.chosen, menu->children()[41]->text);
    }
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 41);

    // A pane chosen stays chosen when the match changes.
    clickOn(w.ToolbarButtonDetail_Statistics());
    clickOn(w.Button_MatchesNumberNext());
    EXPECT_TRUE(w.ToolbarButtonDetail_Statistics().value());
    EXPECT_FALSE(w.ToolbarButtonDetail_Scorers().value());
    // The id was stored by the click on the pane button and must survive the move from index 41 to
    // 42.
    EXPECT_EQ(app->pref_CurrentDetailPanelId, QStringLiteral("statistics"));
}

TEST_F(MainWindowBehaviour, TheCalendarBarGroupsAndFiltersAndGroupRowsFilterTheCalendar)
{
    startShown();
    Window7& w = window();
    // Counts the cells at the start, ungrouped by stage and unfiltered. It serves as the measure
    // for both the filtered table and the restored one.
    const int all = w.TableMatches().getCellItemCount();
    clickOn(w.ButtonByStage());
    EXPECT_EQ(w.matchesGroupingOrder, 1);
    EXPECT_TRUE(w.ButtonByStage().value());
    EXPECT_FALSE(w.ButtonByDate().value());
    // A second click on the button that is already on must not turn it off, otherwise no grouping
    // would be marked as chosen.
    clickOn(w.ButtonByStage());
    EXPECT_TRUE(w.ButtonByStage().value());

    // A double-click on a team row filters the calendar on its name, grouped by stage still.
    w.switchPanel(QStringLiteral("groups"));
    waitUntilIdle();
    // Stays -1 until a team row is found, which also ends the loop. The type test skips the cells
    // of other kinds, so the double-click does not land on one of them.
    int row = -1;
    for (int i = 0; i < w.TableGroups().getCellItemCount() && row < 0; ++i) {
        if (dynamic_cast<GroupRowCell*>(w.TableGroups().getCellItem(i).get()))
            row = i;
    }
    ASSERT_GE(row, 0);
    // The row's tag holds the team's id and not its name, so the text expected in the filter field
    // is looked up through the application.
    const QString team = app->teamName(w.TableGroups().getCellItem(row)->tag.toString());
    const QPoint teamRow = pointOfRow(w.TableGroups(), w.TableGroups().getCellItem(row));
    // A negative y means that the row lies outside the visible part, where no click could reach
    // it.
    ASSERT_GE(teamRow.y(), 0) << "the team row is not in view";
    doubleClickAt(w.TableGroups(), teamRow);
    EXPECT_EQ(w.TeamFilterField().Text(), team);
    EXPECT_EQ(w.MainPagePanel().value(), 1);
    EXPECT_EQ(w.matchesGroupingOrder, 1);
    EXPECT_LT(w.TableMatches().getCellItemCount(), all);

    // A double-click on a calendar row opens its match; the spacer does nothing.
    w.TeamFilterField().setText(QString());
    clickOn(w.ButtonByDate());
    // With the filter emptied and the grouping by date chosen again, the full count must return.
    // The row search below relies on this, as it uses the count as its upper bound.
    EXPECT_EQ(w.TableMatches().getCellItemCount(), all);
    // Cell 0 is the spacer, which is why the search for a match row starts at 1.
    const QPoint spacer = pointOfRow(w.TableMatches(), w.TableMatches().getCellItem(0));
    ASSERT_GE(spacer.y(), 0);
    doubleClickAt(w.TableMatches(), spacer);
    EXPECT_EQ(w.MainPagePanel().value(), 1);
    bool found = false;
    for (int i = 1; i < all && !found; ++i) {
        const auto cell = w.TableMatches().getCellItem(i);
        // Tags hold the zero-based match index, so 5 is match 6. The validity test leaves out
        // cells without a tag, whose toInt() would give 0 and could pass for the first match if
        // the number searched for were changed.
        if (cell->tag.isValid() && cell->tag.toInt() == 5) {
            // Turned into view with the wheel.
            for (int notch = 0; notch < 20 && pointOfRow(w.TableMatches(), cell).y() < 0; ++notch)
                wheelOn(w.TableMatches(), QPoint(0, -120));
            // Computed again after the turning, because scrolling moves the row. At most 20
            // notches are tried, so a row that never comes into view ends in a failed assertion
            // and not in an endless loop.
            const QPoint matchRow = pointOfRow(w.TableMatches(), cell);
            ASSERT_GE(matchRow.y(), 0) << "the row of match 6 is not in view";
            doubleClickAt(w.TableMatches(), matchRow);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(w.MainPagePanel().value(), 0);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 5);
}

// Calls the draw handlers directly with tables made here, so the widths can be set exactly without
// resizing the window. The handlers write the heights into the table they are given.
TEST_F(MainWindowBehaviour, RowHeightsFollowTheWidthOfEachView)
{
    start();
    Window7& w = window();
    struct Case {
        int width;
        int matchRow, matchSection, groupRow, groupSection, detailRow;
    };
    // The widths stand on both sides of the two borders: 749 is the last of the narrow sizes, 750
    // to 1150 share the middle ones, and 1151 is the first of the wide ones.
    const Case cases[] = {
        {749, 68, 20, 28, 24, 24}, {750, 85, 24, 42, 32, 30}, {1150, 85, 24, 42, 32, 30}, {1151, 94, 28, 72, 42, 44},
    };
    // The detail handler chooses the row height by the current pane as well as by the width, so
    // the pane is fixed before the loop.
    app->pref_CurrentDetailPanelId = QStringLiteral("events");
    for (const Case& c : cases) {
        TAK_UI_ScrollViewTable table;
        table.setBounds(0, 0, c.width, 279);
        TAK_UI_ScrollViewMultiPanelTable detail;
        detail.setBounds(0, 0, c.width, 279);
        platform::RecordingGraphics g(c.width, 279);
        TAK_UI_Rect rect(0, 0, 0, 0);
        w.TableMatches_willDrawView(table, g, rect);
        EXPECT_EQ(table.defaultRowCellHeight, c.matchRow) << c.width;
        EXPECT_EQ(table.defaultSectionCellHeight, c.matchSection) << c.width;
        // Gets the same table as the calendar handler, so both heights must be overwritten: at 749
        // the row goes from 68 to 28, and the section from 20 to 24.
        w.TableGroups_willDrawView(table, g, rect);
        EXPECT_EQ(table.defaultRowCellHeight, c.groupRow) << c.width;
        EXPECT_EQ(table.defaultSectionCellHeight, c.groupSection) << c.width;
        w.MatchDetailView_willDrawView(detail, g, rect);
        EXPECT_EQ(detail.defaultRowCellHeight, c.detailRow) << c.width;
    }
    // The scorers pane: one row as high as the view, at most 320.
    app->pref_CurrentDetailPanelId = QStringLiteral("Scorers");
    // A height of 279 lies under the limit and is taken whole, while 500 is cut to 320. At this
    // width of 650 an events row would be 24, so the pane clearly makes the difference. The id is
    // written with a capital here and must still be recognised.
    for (auto [height, row] : {std::pair {279, 279}, std::pair {500, 320}}) {
        TAK_UI_ScrollViewMultiPanelTable detail;
        detail.setBounds(0, 0, 650, height);
        platform::RecordingGraphics g(650, height);
        TAK_UI_Rect rect(0, 0, 0, 0);
        w.MatchDetailView_willDrawView(detail, g, rect);
        EXPECT_EQ(detail.defaultRowCellHeight, row);
    }
}

TEST_F(MainWindowBehaviour, TheLookFollowsTheSystemVersion)
{
    struct Case {
        const char* version;
        bool later;
    };
    // The parts of a version have to be compared as numbers: 10.10 is later than 10.6, although it
    // sorts before it as text. A third part, as in 10.6.8, does not make it later, and an empty or
    // unreadable version falls back to the earlier look.
    const Case cases[] = {{"10.6", false}, {"10.6.8", false}, {"10.5", false}, {"", false}, {"ten", false},
                          {"10.7", true},  {"10.9", true},    {"10.10", true}, {"11.0", true}};
    for (const Case& c : cases)
        EXPECT_EQ(Window7::laterLookFor(QString::fromLatin1(c.version)), c.later) << c.version;

    // This platform answers 10.9: the later look.
    start();
    Window7& w = window();
    EXPECT_TRUE(Window7::usesLaterSystemLook());
    EXPECT_EQ(w.backgroundColor(), QColor(214, 214, 214));
    EXPECT_EQ(w.TAK_UI_ToolbarTop().topCapHeight, -17);
    // For the top bar just the width is compared. The other two bars are compared pixel by pixel,
    // and they keep their snowleopard pictures in the later look too.
    EXPECT_EQ(w.TAK_UI_ToolbarTop().sourceImage()->width(), bg_window_topbar_maverick()->width());
    EXPECT_TRUE(showsPicture(w.TAK_UI_ToolbarDetails().sourceImage(), bg_window_topbar_snowleopard()));
    EXPECT_TRUE(showsPicture(w.TAK_UI_ToolbarBottom().sourceImage(), bg_window_bottombar_snowleopard()));
    // The background follows the activation of the window, lighter while it is inactive.
    // Activating it again must bring back the first colour exactly.
    w.Event_Deactivate();
    EXPECT_EQ(w.backgroundColor(), QColor(238, 238, 238));
    w.Event_Activate();
    EXPECT_EQ(w.backgroundColor(), QColor(214, 214, 214));
}

// Checks the size of the pictures and not what they show, so a change in the look of a page does
// not fail here.
TEST_F(MainWindowBehaviour, PicturesOfEveryPage)
{
    start();
    Window7& w = window();
    const char* pages[] = {"matchdetail", "calendar", "groups", "stage2", "options"};
    for (auto [width, height] : {std::pair {666, 560}, std::pair {1000, 700}}) {
        w.setWidth(width);
        w.setHeight(height);
        for (const char* page : pages) {
            w.switchPanel(QString::fromLatin1(page));
            // The name is built from page and size, for example mainwindow-calendar-666x560, so
            // the ten pictures do not overwrite each other.
            const QImage image = grabContent(QStringLiteral("mainwindow-%1-%2x%3").arg(page).arg(width).arg(height));
            EXPECT_EQ(image.width(), width);
            EXPECT_EQ(image.height(), height);
        }
    }
}

// Uses no fixture: the program runs as a process of its own, with a temporary data folder, and is
// judged by its exit code and by the preferences it leaves behind.
TEST(MainWindowRun, TheRealProgramReopensTheStoredPageAndQuitsCleanly)
{
    testsupport::TempFolder temp;
    const auto prefs = temp / "ZarvoVerevu2014" / "prefs.xml";
    std::filesystem::create_directories(prefs.parent_path());
    // Written before the start, into a folder the test has to create itself. The match index 70
    // lies beyond the last valid one, 63, on purpose.
    testsupport::writeFile(prefs, preferencesWith("<key>RestoreLastScreen</key>\n<true/>\n"
                                                  "<key>CurrentPanelId</key>\n<string>groups</string>\n"
                                                  "<key>CurrentDetailPanelId</key>\n<string>formations</string>\n"
                                                  "<key>CurrentDetailMatchIndex</key>\n<integer>70</integer>\n"));
    testsupport::AppRun run;
    run.dataHome = temp.path();
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    // Ends the program once this text appears on its standard error, so it has got as far as
    // painting before it is told to quit. The exit code of 0 below shows that it then shut down in
    // order.
    run.terminateWhenStderrHas = "first-paint";
    const auto result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    const std::string saved = testsupport::readFile(prefs);
    // The text searched for has a tab before the string element, which the preferences written
    // above lack. A match therefore proves that the program saved the file itself and that the id
    // is not just the input left untouched.
    EXPECT_NE(saved.find("<key>CurrentPanelId</key>\n\t<string>groups</string>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<key>CurrentDetailPanelId</key>\n\t<string>formations</string>"), std::string::npos);
    // The stored match index is clamped to the final.
    EXPECT_NE(saved.find("<key>CurrentDetailMatchIndex</key>\n\t<integer>63</integer>"), std::string::npos);
}
