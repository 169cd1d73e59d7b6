// The web page window: its declared form, event pages opened from the
// match detail's events pane, "Share" windows and the stored geometry.
#include "MainWindowFixture.h"

#include "mainwindow/WindowWebURL.h"
#include "platform/WebView.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchTextInfoCell.h"

#include <array>
#include <cstdint>
#include <limits>

using namespace mainwindowtest;

namespace {

class WebWindow : public MainWindowFixture {
protected:
    // Puts one event row into the events pane and shows it.
    void showEventRow(const QString& media, const QString& page)
    {
        auto& table = window().MatchDetailView();
        table.empty(false);
        table.setCurrentPanelId(QStringLiteral("events"));
        auto row = std::make_shared<MatchDetailEvents>();
        row->eventTime = QStringLiteral("45'");
        row->eventText = QStringLiteral("A. Player");
        row->eventMediaURL = media;
        row->eventPageURL = page;
        table.addRow(row);
        table.showPanel(QStringLiteral("events"), false);
    }
};

} // namespace

TEST_F(WebWindow, AnEventRowOpensItsMediaOrItsPageInANewWindowWhereTheLastOneClosed)
{
    start();
    Window7& w = window();
    app->pref_WebWindowTop = 40;
    app->pref_WebWindowLeft = 50;
    app->pref_WebWindowWidth = 420;
    app->pref_WebWindowHeight = 300;
    w.showDetailOfMatch(0);

    showEventRow(QStringLiteral("http://media.example/goal.mp4"), QStringLiteral("http://page.example/goal"));
    w.MatchDetailView().doubleClickCell(0);
    ASSERT_EQ(WindowWebURL::openWindowCount(), 1);
    showEventRow(QString(), QStringLiteral("http://page.example/goal"));
    w.MatchDetailView().doubleClickCell(0);
    showEventRow(QString(), QString());
    w.MatchDetailView().doubleClickCell(0);
    ASSERT_EQ(WindowWebURL::openWindowCount(), 2);

    // The title: date, time, the teams, the event's minute and text.
    const QString teams = app->team1OfMatch(0, false) + QStringLiteral(" : ") + app->team2OfMatch(0, false);
    int checked = 0;
    for (WindowWebURL* window : WindowWebURL::openWindows()) {
        EXPECT_TRUE(window->title().contains(QStringLiteral(" | ") + teams + QStringLiteral(" | 45' | A. Player")))
            << window->title().toStdString();
        EXPECT_EQ(window->left(), 50);
        EXPECT_EQ(window->top(), 40);
        EXPECT_EQ(window->width(), 420);
        EXPECT_EQ(window->height(), 300);
        EXPECT_TRUE(window->isVisible());
        const QString address = window->HTMLViewer1().requestedURL();
        if (address.startsWith(QStringLiteral("http://page.example")))
            ++checked;
        else if (address.contains(QStringLiteral("event_details.php")))
            checked += 10;
    }
    EXPECT_EQ(checked, 11);

    // A row that is no event row, or another pane: nothing opens.
    auto& table = w.MatchDetailView();
    table.empty(false);
    table.setCurrentPanelId(QStringLiteral("events"));
    table.addRow(std::make_shared<MatchTextInfoCell>());
    table.showPanel(QStringLiteral("events"), false);
    table.doubleClickCell(0);
    w.switchDetailPanel(QStringLiteral("scorers"));
    table.doubleClickCell(0);
    EXPECT_EQ(WindowWebURL::openWindowCount(), 2);
}

TEST_F(WebWindow, ClosingStoresTheGeometryAndShareWindowsSitBesideTheMainWindow)
{
    start();
    Window7& w = window();
    auto* window = new WindowWebURL();
    EXPECT_EQ(window->title(), QStringLiteral("Media"));
    EXPECT_EQ(window->width(), 360);
    EXPECT_EQ(window->height(), 360);
    EXPECT_EQ(window->minimumWidth(), 64);
    EXPECT_EQ(window->minimumHeight(), 64);
    window->show();

    platform::WebView* share = window->HTMLViewer1_NewWindow(window->HTMLViewer1());
    ASSERT_NE(share, nullptr);
    auto* shareWindow = dynamic_cast<WindowWebURL*>(share->window());
    ASSERT_NE(shareWindow, nullptr);
    EXPECT_EQ(shareWindow->title(), QStringLiteral("Share"));
    EXPECT_EQ(shareWindow->left(), w.left() + 32);
    EXPECT_EQ(shareWindow->top(), w.top() + 32);
    EXPECT_EQ(shareWindow->width(), 580);
    EXPECT_EQ(shareWindow->height(), 360);

    // The Edit items reach the view.
    EXPECT_TRUE(shareWindow->triggerMenuItem(QStringLiteral("EditSelectAll")));
    EXPECT_TRUE(shareWindow->triggerMenuItem(QStringLiteral("EditCopy")));

    // The last one closed tells where the next event window opens.
    shareWindow->setLeft(120);
    EXPECT_TRUE(shareWindow->close());
    EXPECT_EQ(app->pref_WebWindowLeft, 120);
    EXPECT_EQ(app->pref_WebWindowWidth, 580);
    EXPECT_EQ(app->pref_WebWindowHeight, 360);
    runEventsFor(50);
    EXPECT_EQ(WindowWebURL::openWindowCount(), 1);
    WindowWebURL* next = WindowWebURL::openEventWindow();
    EXPECT_EQ(next->left(), 120);
    EXPECT_EQ(next->width(), 580);
}

TEST_F(WebWindow, AStoredGeometryOffEveryScreenOpensTheWindowOnTheScreen)
{
    start();
    const int most = std::numeric_limits<int32_t>::max();
    const int least = std::numeric_limits<int32_t>::min();
    const std::array<int, 4> stored[] = {{most, most, most, most}, {least, least, least, least}, {40, -900, 0, 5000}};
    for (const auto& [top, left, width, height] : stored) {
        SCOPED_TRACE(testing::Message() << top << " " << left << " " << width << " " << height);
        app->pref_WebWindowTop = top;
        app->pref_WebWindowLeft = left;
        app->pref_WebWindowWidth = width;
        app->pref_WebWindowHeight = height;
        WindowWebURL* window = WindowWebURL::openEventWindow();
        // Within the 800 x 600 screen and the window's smallest size.
        EXPECT_GE(window->left(), 0);
        EXPECT_GE(window->top(), 0);
        EXPECT_LE(window->left() + window->width(), 800);
        EXPECT_LE(window->top() + window->height(), 600);
        EXPECT_GE(window->width(), 64);
        EXPECT_GE(window->height(), 64);
        delete window;
    }
}
