// The bracket in the real main window: built and filled when the window
// opens, shown on the "stage2" page, and a double-click on a box opens the
// detail of its match.
#include "BracketTestSupport.h"

#include "HeadlessAppFixture.h"
#include "WindowInput.h"

#include "platform/windows/PagePanel.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "views/bracket/Stage2Cell.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>


namespace {

using testsupport::waitUntilIdle;

class Stage2InMainWindow : public testsupport::HeadlessAppFixture {
protected:
    Stage2InMainWindow()
        : HeadlessAppFixture(testsupport::AppFixtureOptions {.dialogAnswer = platform::DialogButton::Cancel, .mainWindow = true})
    {
    }

    void SetUp() override
    {
        HeadlessAppFixture::SetUp();
        start();
        ASSERT_TRUE(Window7::exists());
    }
};

} // namespace

TEST_F(Stage2InMainWindow, OpensFilledAndDoubleClicksShowTheMatch)
{
    Window7& w = Window7::instance();
    Stage2View& bracket = w.Stage2();
    ASSERT_EQ(bracket.getSubViewCount(), 16);
    const auto final = std::dynamic_pointer_cast<Stage2Cell>(bracket.getSubViewAtIndex(15));
    ASSERT_TRUE(final);
    EXPECT_EQ(final->team1, QStringLiteral("W61"));
    EXPECT_EQ(final->stage_or_date, QStringLiteral("F"));
    EXPECT_FALSE(final->date.isEmpty());

    w.switchPanel(QStringLiteral("stage2"));
    waitUntilIdle();
    ASSERT_EQ(w.MainPagePanel().value(), 3);
    QWidget* peer = bracket.peer();
    ASSERT_NE(peer, nullptr);
    peer->repaint();
    EXPECT_TRUE(w.ScrollBarStage2().enabled());

    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    w.contentWidget()->grab().toImage().save(folder + QStringLiteral("/bracket-mainwindow.png"));

    // The middle of the second round-of-16 box, one row down at the
    // bracket's left edge.
    const Stage2View::Geometry g = Stage2View::geometryFor(bracket.width(), bracket.height());
    const int y = int(g.boxHeight + g.rowGap + g.boxHeight / 2) - bracket.contentAlignOffsetY;
    testsupport::doubleClickAt(bracket, QPoint(100, y));
    waitUntilIdle();
    EXPECT_EQ(w.MainPagePanel().value(), 0);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 49);
}
