// Owner-drawn controls under real input on a shown window: activation told
// to every control, drags of a press that rests, presses refused to the
// control behind, wheel notches, and pop-up menus: none without items, and
// one kept for each menu model.
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Canvas.h"
#include "platform/windows/Menu.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

using testsupport::runEventsFor;
using testsupport::waitUntilIdle;
using testsupport::waitUntil;

namespace {

// A canvas that fills itself green while its window is active, grey
// otherwise, and records what it hears.
class Probe : public platform::Canvas {
public:
    using Canvas::Canvas;
    bool takesPress = true;
    int activations = 0, deactivations = 0, downs = 0, ups = 0;
    std::vector<QPoint> drags;
    std::vector<QPoint> wheels;
    std::function<void()> onDrag;

    void Event_Paint(platform::Graphics& g) override
    {
        g.setForeColor(active() ? platform::Color(0, 160, 0) : platform::Color(128, 128, 128));
        g.fillRect(0, 0, width(), height());
    }
    void Event_Activate() override { ++activations; invalidate(false); }
    void Event_Deactivate() override { ++deactivations; invalidate(false); }
    bool Event_MouseDown(int, int) override { ++downs; return takesPress; }
    void Event_MouseDrag(int x, int y) override
    {
        drags.emplace_back(x, y);
        if (onDrag)
            onDrag();
    }
    void Event_MouseUp(int, int) override { ++ups; }
    bool Event_MouseWheel(int, int, int dx, int dy) override
    {
        wheels.emplace_back(dx, dy);
        return true;
    }
};

class CanvasInput : public ::testing::Test {
protected:
    CanvasInput()
    {
        window.setBounds(40, 40, 300, 200);
        back.setBounds(0, 0, 300, 100);
        front.setBounds(20, 20, 60, 40);
        front.takesPress = false;
        hiddenParent.setBounds(0, 100, 300, 100);
        hidden.setBounds(0, 100, 50, 50);
        window.addControl(&back);
        window.addControl(&front, &back);
        window.addControl(&hiddenParent);
        window.addControl(&hidden, &hiddenParent);
        hiddenParent.setVisible(false);
        other.setBounds(400, 300, 100, 100);
        window.show();
        other.show();
        activate(window);
    }

    static void activate(platform::Window& w)
    {
        w.activate();
        ASSERT_TRUE(waitUntil([&] { return w.isActive() && w.peer()->isActiveWindow(); }));
    }

    QWindow* handle() { return window.peer()->windowHandle(); }
    QPoint at(const platform::Control& c, QPoint local) { return c.peer()->mapTo(window.peer(), local); }

    QImage onScreen()
    {
        waitUntilIdle();
        return window.peer()->screen()->grabWindow(window.peer()->winId()).toImage();
    }

    platform::Window window;
    platform::Window other;
    Probe back { QStringLiteral("back") };
    Probe front { QStringLiteral("front") };
    platform::Control hiddenParent { QStringLiteral("hiddenParent") };
    Probe hidden { QStringLiteral("hidden") };
};

} // namespace

TEST_F(CanvasInput, EveryControlHearsEachActivationChangeOnceAndTheScreenFollows)
{
    const QPoint inside = at(back, QPoint(150, 80));
    EXPECT_EQ(onScreen().pixelColor(inside), QColor(0, 160, 0));
    const int activations = back.activations, deactivations = back.deactivations;
    for (Probe* probe : {&front, &hidden}) {
        EXPECT_EQ(probe->activations, activations) << probe->name().toStdString();
        EXPECT_EQ(probe->deactivations, deactivations) << probe->name().toStdString();
    }

    activate(other);
    for (Probe* probe : {&back, &front, &hidden})
        EXPECT_EQ(probe->deactivations, deactivations + 1) << probe->name().toStdString();
    EXPECT_FALSE(hidden.active());
    EXPECT_EQ(onScreen().pixelColor(inside), QColor(128, 128, 128));

    activate(window);
    for (Probe* probe : {&back, &front, &hidden})
        EXPECT_EQ(probe->activations, activations + 1) << probe->name().toStdString();
    EXPECT_EQ(onScreen().pixelColor(inside), QColor(0, 160, 0));
}

TEST_F(CanvasInput, APressInAnInactiveWindowActivatesItFirst)
{
    activate(other);
    ASSERT_FALSE(back.active());
    bool activeAtPress = false;
    back.onDrag = [&] { activeAtPress = back.active(); };
    QTest::mouseClick(handle(), Qt::LeftButton, {}, at(back, QPoint(150, 80)));
    EXPECT_TRUE(activeAtPress);
    EXPECT_TRUE(window.isActive());
    EXPECT_TRUE(waitUntil([&] { return window.peer()->isActiveWindow(); }));
}

TEST_F(CanvasInput, ATakenPressReportsDragsAtOnceAndWhileItRests)
{
    const QPoint press = at(back, QPoint(150, 80));
    QTest::mousePress(handle(), Qt::LeftButton, {}, press);
    ASSERT_EQ(back.downs, 1);
    ASSERT_EQ(back.drags.size(), 1u);
    EXPECT_EQ(back.drags[0], QPoint(150, 80));
    ASSERT_TRUE(waitUntil([&] { return back.drags.size() >= 3; }, 2000));
    EXPECT_EQ(back.drags.back(), QPoint(150, 80));
    QTest::mouseMove(handle(), press + QPoint(5, 3));
    EXPECT_EQ(back.drags.back(), QPoint(155, 83));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, press + QPoint(5, 3));
    EXPECT_EQ(back.ups, 1);
    const size_t afterRelease = back.drags.size();
    runEventsFor(200);
    EXPECT_EQ(back.drags.size(), afterRelease);

    // A drag handler that runs a modal loop gets no nested reports.
    int depth = 0, deepest = 0;
    back.onDrag = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (back.drags.size() == afterRelease + 1)
            runEventsFor(300);
        --depth;
    };
    QTest::mouseClick(handle(), Qt::LeftButton, {}, press);
    EXPECT_EQ(deepest, 1);
}

TEST_F(CanvasInput, APressThatOpensAPopUpMenuIsOverWhenTheMenuCloses)
{
    // The menu takes the pointer for the rest of the press. Closed with
    // Escape while the button is still down, it leaves the release to
    // wherever the user lets go, outside the program perhaps: none comes
    // here. Nothing of the press keeps running all the same.
    auto root = std::make_shared<platform::MenuItem>();
    root->append(std::make_shared<platform::MenuItem>(QString(), QStringLiteral("One")));
    int menus = 0;
    back.onDrag = [&] {
        if (menus++)
            return;
        // Looked at for a moment, as a person does, then left.
        QTimer::singleShot(300, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        platform::popUpMenu(root);
    };
    const QPoint press = at(back, QPoint(150, 80));
    QTest::mousePress(handle(), Qt::LeftButton, {}, press);
    ASSERT_EQ(menus, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    const size_t drags = back.drags.size();
    testsupport::timersFiredWithin(300);
    const QStringList fired = testsupport::timersFiredWithin(300);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(back.drags.size(), drags);
    EXPECT_EQ(menus, 1);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, press);
}

TEST_F(CanvasInput, APressTheControlRefusesGoesToTheControlBehindIt)
{
    const QPoint onFront = at(front, QPoint(10, 10));
    QTest::mousePress(handle(), Qt::LeftButton, {}, onFront);
    EXPECT_EQ(front.downs, 1);
    EXPECT_EQ(back.downs, 1);
    EXPECT_TRUE(front.drags.empty());
    ASSERT_FALSE(back.drags.empty());
    EXPECT_EQ(back.drags[0], QPoint(30, 30));
    QTest::mouseMove(handle(), onFront + QPoint(4, 0));
    EXPECT_EQ(back.drags.back(), QPoint(34, 30));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, onFront + QPoint(4, 0));
    EXPECT_EQ(back.ups, 1);
    EXPECT_EQ(front.ups, 0);
}

TEST_F(CanvasInput, AWheelNotchIsTheDesktopsLinesAndSmallDeltasAddUp)
{
    const QPointF point = at(back, QPoint(150, 80));
    const auto turn = [&](QPoint delta) {
        QWheelEvent event(point, handle()->mapToGlobal(point), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(handle(), &event);
    };
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    const int lines = 3;
    turn(QPoint(0, -120));
    ASSERT_EQ(back.wheels.size(), 1u);
    EXPECT_EQ(back.wheels[0], QPoint(0, lines));
    turn(QPoint(240, 0));
    EXPECT_EQ(back.wheels.back(), QPoint(-2 * lines, 0));

    // 15 units at a time: a step each 40 units, a notch's worth after eight.
    back.wheels.clear();
    for (int i = 0; i < 8; ++i)
        turn(QPoint(0, -15));
    int steps = 0;
    for (const QPoint& w : back.wheels)
        steps += w.y();
    EXPECT_EQ(steps, lines);
    // A turn the other way starts afresh.
    back.wheels.clear();
    turn(QPoint(0, -15));
    turn(QPoint(0, 30));
    turn(QPoint(0, 15));
    steps = 0;
    for (const QPoint& w : back.wheels)
        steps += w.y();
    EXPECT_EQ(steps, -1); // the last two only: 90 + 45 units
}

TEST(PopupMenu, AMenuWithNothingToChooseIsNotShown)
{
    auto root = std::make_shared<platform::MenuItem>();
    root->append(std::make_shared<platform::MenuItem>(QStringLiteral("sep"), QStringLiteral("-")));
    auto hiddenItem = std::make_shared<platform::MenuItem>(QStringLiteral("gone"), QStringLiteral("Gone"));
    hiddenItem->visible = false;
    root->append(hiddenItem);
    // A menu shown by the call would be seen (and closed) from inside it.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    EXPECT_EQ(platform::popUpMenu(root), nullptr);
    waitUntilIdle();
    EXPECT_FALSE(shown);
}

namespace {

// What a shown pop-up menu is, seen from inside it: the menu, its entries and
// the ones with a check mark. It is then left with the chosen key.
struct ShownMenu {
    QMenu* menu = nullptr;
    QList<QAction*> actions;
    QStringList texts;
    QStringList checked;
};

ShownMenu showAndLeave(const std::shared_ptr<platform::MenuItem>& root, int key = Qt::Key_Escape)
{
    ShownMenu seen;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // A user presses the key once the menu is up and has the focus:
        // Qt has handled its activation, which a key sent at once would
        // overtake.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || !menu->windowHandle() ||
            QGuiApplication::focusWindow() != menu->windowHandle())
            return;
        look.stop();
        seen.menu = menu;
        seen.actions = menu->actions();
        for (QAction* action : seen.actions) {
            seen.texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isChecked())
                seen.checked << action->text();
        }
        if (key == Qt::Key_Return && !seen.actions.isEmpty())
            menu->setActiveAction(seen.actions.back());
        QTest::keyClick(menu, Qt::Key(key));
    });
    look.start();
    const std::shared_ptr<platform::MenuItem> chosen = platform::popUpMenu(root);
    EXPECT_EQ(chosen != nullptr, key == Qt::Key_Return);
    return seen;
}

std::shared_ptr<platform::MenuItem> entry(const QString& text, bool checked = false)
{
    auto item = std::make_shared<platform::MenuItem>(QString(), text);
    item->checked = checked;
    return item;
}

} // namespace

TEST(PopupMenu, AMenuIsMadeOnceForItsModelAndFilledAgainOnlyWhenItsEntriesChange)
{
    auto root = std::make_shared<platform::MenuItem>();
    root->append(entry(QStringLiteral("English"), true));
    root->append(entry(QStringLiteral("-")));
    auto italian = entry(QStringLiteral("Italiano"));
    root->append(italian);

    const ShownMenu first = showAndLeave(root);
    ASSERT_NE(first.menu, nullptr);
    EXPECT_EQ(first.texts, (QStringList {"English", "-", "Italiano"}));
    EXPECT_EQ(first.checked, QStringList {"English"});

    // Shown again: the very menu and entries; the check mark where the model
    // has it now. A choice answers the model's entry.
    root->children()[0]->checked = false;
    italian->checked = true;
    const ShownMenu again = showAndLeave(root, Qt::Key_Return);
    EXPECT_EQ(again.menu, first.menu);
    EXPECT_EQ(again.actions, first.actions);
    EXPECT_EQ(again.checked, QStringList {"Italiano"});

    // Entries that change fill it anew.
    root->append(entry(QStringLiteral("Deutsch")));
    italian->text = QStringLiteral("Italiano (Italian)");
    const ShownMenu changed = showAndLeave(root);
    EXPECT_EQ(changed.texts, (QStringList {"English", "-", "Italiano (Italian)", "Deutsch"}));
    EXPECT_EQ(changed.checked, QStringList {"Italiano (Italian)"});

    // Another model has a menu of its own; a model that is gone takes its
    // menu with it.
    auto other = std::make_shared<platform::MenuItem>();
    other->append(entry(QStringLiteral("Only")));
    QPointer<QMenu> ofFirstModel = changed.menu;
    const ShownMenu separate = showAndLeave(other);
    EXPECT_NE(separate.menu, ofFirstModel.data());
    EXPECT_EQ(separate.texts, QStringList {"Only"});
    root.reset();
    italian.reset();
    showAndLeave(other);
    EXPECT_TRUE(ofFirstModel.isNull());
}

// Qt links the focus window to its tracking of the focused object, and
// unlinks it when another window gets the focus; a menu whose surface goes
// as it closes, with the focus, is not unlinked by Qt, and a menu kept for
// its next showing would gain a link at each. Shown from a window again and
// again, it keeps none once closed.
TEST(PopupMenu, AMenuShownAgainAndAgainKeepsNoLinkToTheFocusOnceClosed)
{
    platform::Window window;
    window.setBounds(40, 40, 200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.peer()));
    auto root = std::make_shared<platform::MenuItem>();
    root->append(entry(QStringLiteral("English"), true));
    root->append(entry(QStringLiteral("Italiano")));

    QPointer<QMenu> menu;
    for (int showing = 0; showing < 3; ++showing) {
        menu = showAndLeave(root).menu;
        ASSERT_NE(menu, nullptr);
        waitUntilIdle();
    }
    QWindow* menuWindow = menu->windowHandle();
    ASSERT_NE(menuWindow, nullptr);
    // Qt's own link, by its name: none is left to undo.
    EXPECT_FALSE(QObject::disconnect(menuWindow, SIGNAL(focusObjectChanged(QObject*)), qApp,
                                     SLOT(_q_updateFocusObject(QObject*))));
}
