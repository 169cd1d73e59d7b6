// The main window's state across starts and activations: the stored page and
// pane put back whatever prefs.xml holds, and the icons an inactive window
// shows follow the page switches.
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include "platform/windows/PagePanel.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QWidget>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

std::string restoring(const char* page, const char* pane)
{
    return preferencesWith(std::string("<key>RestoreLastScreen</key>\n<true/>\n") +
                           "<key>CurrentPanelId</key>\n<string>" + page + "</string>\n" +
                           "<key>CurrentDetailPanelId</key>\n<string>" + pane + "</string>\n");
}

class MainWindowState : public MainWindowFixture {
protected:
    void activate() { activateWindow(window()); }
    int pageButtonsOn()
    {
        Window7& w = window();
        int on = 0;
        for (TAK_UI_ToolbarButton* button : {&w.ToolbarButton_MatchDetail(), &w.ToolbarButton_Matches(),
                                             &w.ToolbarButton_Groups(), &w.ToolbarButton_Stage2(),
                                             &w.ToolbarButton_Options()})
            on += button->value() ? 1 : 0;
        return on;
    }
    int paneButtonsOn()
    {
        Window7& w = window();
        int on = 0;
        for (TAK_UI_Button* button : {&w.ToolbarButtonDetail_Scorers(), &w.ToolbarButtonDetail_Events(),
                                      &w.ToolbarButtonDetail_Statistics(), &w.ToolbarButtonDetail_Formations()})
            on += button->value() ? 1 : 0;
        return on;
    }
};

} // namespace

TEST_F(MainWindowState, StoredIdsOfNoPageOrPaneOpenTheCalendarAndTheScorersAndAreSavedSo)
{
    start(restoring("standings", "lineups"));
    Window7& w = window();
    EXPECT_EQ(w.MainPagePanel().value(), 1);
    EXPECT_TRUE(w.ToolbarButton_Matches().value());
    EXPECT_EQ(pageButtonsOn(), 1);
    EXPECT_EQ(w.title(), QStringLiteral("Matches"));
    EXPECT_TRUE(w.ToolbarButtonDetail_Scorers().value());
    EXPECT_EQ(paneButtonsOn(), 1);

    ASSERT_TRUE(w.close());
    const std::string saved = testsupport::readFile(folder() / "prefs.xml");
    EXPECT_NE(saved.find("<key>CurrentPanelId</key>\n\t<string>calendar</string>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<key>CurrentDetailPanelId</key>\n\t<string>scorers</string>"), std::string::npos) << saved;
}

TEST_F(MainWindowState, StoredIdsInAnotherCaseOpenTheirPageAndPane)
{
    start(restoring("MatchDetail", "STATISTICS"));
    Window7& w = window();
    EXPECT_EQ(w.MainPagePanel().value(), 0);
    EXPECT_TRUE(w.ToolbarButton_MatchDetail().value());
    EXPECT_EQ(pageButtonsOn(), 1);
    EXPECT_EQ(w.title(), QStringLiteral("Match details"));
    EXPECT_TRUE(w.ToolbarButtonDetail_Statistics().value());
    EXPECT_EQ(paneButtonsOn(), 1);

    // The share button shares the shown match, as on the page chosen by hand.
    activate();
    clickOn(w.ButtonFBShare());
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(openedUrls[0].startsWith(QStringLiteral("https://www.facebook.com/sharer.php?u=")))
        << openedUrls[0].toStdString();
    EXPECT_TRUE(openedUrls[0].endsWith(QStringLiteral("?m=1"))) << openedUrls[0].toStdString();
}

TEST_F(MainWindowState, AnInactiveWindowShowsTheIconsOfThePageShownNow)
{
    start(restoring("matchdetail", "scorers"));
    Window7& w = window();
    QWidget other;
    other.setGeometry(700, 500, 80, 60);
    other.show();
    const auto deactivate = [&] {
        other.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return !w.isActive(); }));
    };
    const auto looks = [](TAK_UI_BaseButton& button) { return button.peer()->grab().toImage(); };

    // Opened on the match detail: the inactive look of the Matches button and
    // of a share button on that page.
    activate();
    deactivate();
    const QImage matchesOff = looks(w.ToolbarButton_Matches());
    const QImage shareOnDetail = looks(w.ButtonFBShare());

    // On the calendar the inactive Matches button shows its page as shown.
    activate();
    clickOn(w.ToolbarButton_Matches());
    ASSERT_EQ(w.MainPagePanel().value(), 1);
    deactivate();
    EXPECT_NE(looks(w.ToolbarButton_Matches()), matchesOff);
    EXPECT_NE(looks(w.ButtonFBShare()), shareOnDetail);

    // Back on the match detail, the inactive window looks as when it opened there.
    activate();
    clickOn(w.ToolbarButton_MatchDetail());
    ASSERT_EQ(w.MainPagePanel().value(), 0);
    deactivate();
    EXPECT_EQ(looks(w.ToolbarButton_Matches()), matchesOff);
    EXPECT_EQ(looks(w.ButtonFBShare()), shareOnDetail);
}
