/*
 * Tests the platform layer on live Qt objects: folders, log routing, dialogs, opening addresses,
 * timers, the secret store, windows with their controls and menus, scaled pictures and the placing
 * of popup menus. The window tests build a window and its controls on the stack, let Qt's queued
 * events run, then compare the values the platform objects report with the Qt widgets behind them.
 * Some tests also touch state of the whole process, such as Qt's message handling, standard error,
 * the address observer and the secret store, so a step that sets or captures such state must come
 * before the calls it is meant to affect.
 */
#include "CapturedLog.h"
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/network/UrlOpener.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Folders.h"
#include "platform/system/SecretStore.h"
#include "platform/system/Timer.h"
#include "platform/windows/Control.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Menu.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <thread>

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

TEST(Folders, CreateFolderIsPrivate)
{
    TempFolder temp;
    const fs::path folder = temp / "one" / "two";
    // Both levels are missing in the fresh folder, so the call has to make the parent "one" as
    // well as "two".
    ASSERT_TRUE(platform::createFolder(folder, fs::perms::owner_all));
    // The mask keeps the nine read, write and execute bits (0777) and drops the others, so a
    // set-group-ID bit inherited from the parent folder cannot upset the comparison with 0700.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Qt's own notes and warnings, from any thread, reach the log and never
// standard error, which carries the program's lines; Qt's critical
// messages still reach standard error, its word that it could not start a
// thread among them (only a start, which ends with its own line then,
// keeps that word in the log).
TEST(Diagnostics, QtsOwnWarningsGoToTheLogNotToStandardError)
{
    testsupport::CapturedLog log;
    platform::keepQtMessagesInTheLog();
    // GoogleTest allows one capture of standard error at a time, so each CaptureStderr needs its
    // GetCapturedStderr before the next one starts.
    testing::internal::CaptureStderr();
    qWarning("QNetworkAccessCache::addEntry: overriding active cache entry 'x'");
    qInfo("a note");
    std::thread([] { qWarning("from another thread"); }).join();
    // The join proves that the thread has issued its warning, not that the line is in the log yet,
    // so the test polls until it is there.
    const bool delivered = testsupport::waitUntil(
        [&] { return log.Log().text().contains(QStringLiteral("from another thread")); });
    // Neither critical message is issued during a start of a thread, so both belong on standard
    // error, the thread creation error included.
    qCritical("something critical");
    qCritical("QThread::start: Thread creation error (Resource temporarily unavailable)");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(delivered);
    // Comparing the whole text checks the "Qt: " prefix and the order, and also that neither
    // critical message was copied into the log.
    EXPECT_EQ(log.Log().text(), QStringLiteral("Qt: QNetworkAccessCache::addEntry: overriding active cache entry 'x'\n"
                                               "Qt: a note\nQt: from another thread\n"));
    EXPECT_EQ(said, "something critical\nQThread::start: Thread creation error (Resource temporarily unavailable)\n");
}

TEST(Dialogs, HeadlessDialogsPrintAndTakeTheHarmlessAnswer)
{
    testing::internal::CaptureStderr();
    platform::messageBox(QStringLiteral("Hello"));
    platform::MessageDialog dialog;
    dialog.title = QStringLiteral("Title");
    dialog.message = QStringLiteral("Main");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.alternateCaption = QStringLiteral("Keep");
    dialog.alternateVisible = true;
    // With no Cancel button the alternate, "Keep", is the answer. Once Cancel is shown it goes
    // before the alternate, and "Delete" is chosen in neither case.
    const auto withAlternate = platform::showMessageDialog(dialog);
    dialog.cancelVisible = true;
    const auto withCancel = platform::showMessageDialog(dialog);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(withAlternate, platform::DialogButton::Alternate);
    EXPECT_EQ(withCancel, platform::DialogButton::Cancel);
    EXPECT_NE(err.find("message: Hello\n"), std::string::npos);
    // The printed order is message, title, action, alternate, which is not the order in which the
    // fields are filled in above.
    EXPECT_NE(err.find("dialog: Main | Title | Delete | Keep\n"), std::string::npos) << err;
}

TEST(UrlOpener, OnlyWebAndMailAddressesAreOpened)
{
    QStringList opened;
    platform::setUrlOpenerObserver([&](const QString& address) { opened << address; });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::openUrl(QStringLiteral("https://example.org/a?b=1")));
    EXPECT_TRUE(platform::openUrl(QStringLiteral("mailto:someone@example.org")));
    EXPECT_FALSE(platform::openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(platform::openUrl(QStringLiteral("javascript:alert(1)")));
    // The scheme is a permitted one, but there is no host after it, so the address is refused all
    // the same.
    EXPECT_FALSE(platform::openUrl(QStringLiteral("http://")));
    EXPECT_FALSE(platform::openUrl(QStringLiteral("relative/path")));
    const std::string err = testing::internal::GetCapturedStderr();
    // The observer holds a reference to the local list, so it must be taken away before the test
    // returns.
    platform::setUrlOpenerObserver(nullptr);
    // Two of the six addresses were accepted, so the observer hears nothing of the four refused
    // ones.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_NE(err.find("open-url: https://example.org/a?b=1\n"), std::string::npos);
}

TEST(Timer, SingleShotRunsOnceAndTurnsOff)
{
    platform::Timer timer;
    int fired = 0;
    timer.action = [&] { ++fired; };
    timer.setPeriod(10);
    timer.setMode(platform::Timer::Single);
    // Waits with the event loop running for ten times the period, so a timer that repeated would
    // have fired more than once.
    QTest::qWait(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.mode(), platform::Timer::Off);
}

namespace {
// Counts the window's events for the tests below and lets a test refuse a close: true from
// Event_CancelClose keeps the window open.
class RecordingWindow : public platform::Window {
public:
    int resizing = 0;
    int resized = 0;
    int closes = 0;
    bool refuseClose = false;
    void Event_Resizing() override { ++resizing; }
    void Event_Resized() override { ++resized; }
    bool Event_CancelClose() override { return refuseClose; }
    void Event_Close() override { ++closes; }
};
} // namespace

// A call to the desktop's secret store leaves no timer behind: the bound
// on its wait goes with the call, instead of waking the idle program when
// the bound is up.
TEST(SecretStore, ACallLeavesNoTimerBehind)
{
    qunsetenv("VEREVU_TEST_SECRET_STORE");
    platform::setSecretStore(nullptr);
    // Qt's single-shot timers made from a function are children of the thread's event dispatcher,
    // so one left behind shows up there by its class name.
    const auto pendingTimers = [] {
        QStringList names;
        for (const QObject* child : QAbstractEventDispatcher::instance()->children())
            names << QString::fromLatin1(child->metaObject()->className());
        return names.filter(QStringLiteral("Timer"));
    };
    // Taken before the call, so timers that were already pending are not blamed on it.
    const QStringList before = pendingTimers();
    (void)platform::secretStore().read(QStringLiteral("test-entry-that-is-not-there"));
    EXPECT_EQ(pendingTimers(), before);
}

TEST(Window, ContentGeometryIsReadAsWritten)
{
    RecordingWindow window;
    auto bar = std::make_shared<platform::MenuBar>();
    bar->append(std::make_shared<platform::MenuItem>("FileMenu", "File"));
    window.setMenuBar(bar);
    window.setBounds(-20, -5, 700, 600);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.left(), -20);
    EXPECT_EQ(window.top(), -5);
    EXPECT_EQ(window.width(), 700);
    // The height is that of the content alone: the menu bar takes nothing from the 600 that was
    // set.
    EXPECT_EQ(window.height(), 600);
    window.setTop(50);
    EXPECT_EQ(window.top(), 50);
    // Moving the top moves the window and leaves its height alone, rather than keeping the bottom
    // edge in place.
    EXPECT_EQ(window.height(), 600);

    // Inconsistent bounds: the maximum wins.
    window.setMinimumSize(500, 400);
    window.setMaximumSize(450, 350);
    // 480 x 380 is below the minimum of 500 x 400 and above the maximum of 450 x 350, so the
    // result shows which limit is applied last.
    window.setBounds(0, 0, 480, 380);
    EXPECT_EQ(window.width(), 450);
    EXPECT_EQ(window.height(), 350);
}

TEST(Window, EdgeLocksOfPlacedControlsFollowTheContent)
{
    RecordingWindow window;
    window.setBounds(0, 0, 400, 300);
    platform::Control stretch("stretch"), pinned("pinned"), fixed("fixed"), inner("inner");
    stretch.setBounds(10, 10, 380, 280);
    // Locked on both opposite sides, the control grows with the content: the window gains 100 x
    // 50, so 380 x 280 becomes 480 x 330.
    stretch.edgeLockRight = stretch.edgeLockBottom = true;
    pinned.setBounds(300, 10, 90, 20);
    // The left lock has to be switched off for the control to move instead of stretch: its left
    // goes from 300 to 400 and its width stays 90.
    pinned.edgeLockLeft = false;
    pinned.edgeLockRight = true;
    fixed.setBounds(10, 250, 50, 20);
    inner.setBounds(20, 20, 100, 100);
    inner.edgeLockLeft = false;
    inner.edgeLockRight = true;
    window.addControl(&stretch);
    window.addControl(&pinned);
    window.addControl(&fixed);
    // The inner control's bounds are in window coordinates although its parent is the stretching
    // control.
    window.addControl(&inner, &stretch);
    window.show();
    QApplication::processEvents();
    // Showing the window may count as a resize of its own, so the count is taken after it and
    // compared as a difference.
    const int resizedBefore = window.resized;
    window.setBounds(0, 0, 500, 350);
    QApplication::processEvents();
    EXPECT_EQ(stretch.width(), 480);
    EXPECT_EQ(stretch.height(), 330);
    EXPECT_EQ(pinned.left(), 400);
    EXPECT_EQ(fixed.left(), 10);
    EXPECT_EQ(fixed.top(), 250);
    EXPECT_EQ(inner.left(), 120); // follows its parent's right edge
    // The Qt widget's position is relative to its parent at 10,10, so window position 120,20
    // becomes 110,10.
    EXPECT_EQ(inner.peer()->geometry(), QRect(110, 10, 100, 100));
    EXPECT_EQ(window.resized, resizedBefore + 1);
    EXPECT_EQ(window.resizing, 0);
    // The content area took its new size at once, without an animation
    // object made (and left for the event loop to delete) at each size.
    QWidget* content = stretch.peer()->parentWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), QSize(500, 350));
    EXPECT_TRUE(content->findChildren<QAbstractAnimation*>().isEmpty());
}

TEST(Window, CloseCanBeRefusedAndRunsCloseOnce)
{
    RecordingWindow window;
    window.show();
    window.refuseClose = true;
    EXPECT_FALSE(window.close());
    // A refused close must not run Event_Close, and the window must stay able to close later.
    EXPECT_EQ(window.closes, 0);
    window.refuseClose = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.closes, 1);
}

TEST(Window, MenuModelBecomesTheMenuBarWithCtrlShortcuts)
{
    RecordingWindow window;
    auto bar = std::make_shared<platform::MenuBar>();
    bar->append(std::make_shared<platform::MenuItem>("EditMenu", "Edit"));
    auto edit = bar->find("EditMenu");
    edit->append(std::make_shared<platform::MenuItem>("EditSelectAll", "Select all", "Cmd+A"));
    edit->append(std::make_shared<platform::MenuItem>("Sep", "-"));
    edit->append(std::make_shared<platform::MenuItem>("Custom", "Custom"));
    window.setMenuBar(bar);
    int customRuns = 0;
    window.addMenuHandler("Custom", [&] { ++customRuns; return true; });

    // The Qt action is looked up by its object name, which is the menu item's name and not its
    // caption.
    auto* action = window.peer()->findChild<QAction*>("EditSelectAll");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_TRUE(window.triggerMenuItem("Custom"));
    EXPECT_EQ(customRuns, 1);

    platform::TextField field("field");
    field.setBounds(10, 10, 200, 24);
    field.setText(QStringLiteral("select me"));
    window.addControl(&field);
    window.show();
    window.activate();
    field.peer()->setFocus();
    QApplication::processEvents();
    // The windowing system may not give the window the focus, and then the selection cannot be
    // tested, so this part is skipped.
    if (QApplication::focusWidget() == field.peer()) {
        // No handler was added for this item, so the window itself must carry it out on the
        // focused field.
        EXPECT_TRUE(window.triggerMenuItem("EditSelectAll"));
        EXPECT_EQ(static_cast<QLineEdit*>(field.peer())->selectedText(), QStringLiteral("select me"));
    }
}

// A large picture drawn scaled is scaled once and reused; whatever changes the
// picture must show at the next draw.
TEST(Picture, ScaledDrawingFollowsChangesToTheLargePicture)
{
    auto picture = platform::Picture::create(300, 300, false);
    auto target = platform::Picture::create(150, 150, false);
    // The graphics is released when the lambda returns, so the target is finished before its pixel
    // is read. The first four numbers are the destination, the last four the source.
    auto drawScaled = [&] {
        auto g = target->graphics();
        g->drawPicture(picture.get(), 0, 0, 150, 150, 0, 0, 300, 300);
    };
    // Pixel 75,75 comes from around 150,150 in the source. The picture has one colour throughout
    // at each check, so the smoothing done while scaling cannot change the result.
    auto centre = [&] { return target->pixel(75, 75); };

    {
        auto g = picture->graphics();
        g->setForeColor(platform::Color(255, 0, 0));
        g->fillRect(0, 0, 300, 300);
    }
    drawScaled();
    EXPECT_EQ(centre().red, 255);
    EXPECT_EQ(centre().blue, 0);

    // Drawn into through a new graphics.
    {
        auto g = picture->graphics();
        g->setForeColor(platform::Color(0, 0, 255));
        g->fillRect(0, 0, 300, 300);
    }
    drawScaled();
    EXPECT_EQ(centre().red, 0);
    EXPECT_EQ(centre().blue, 255);

    // Drawn into through a graphics that outlives a scaled draw.
    auto live = picture->graphics();
    // This draw leaves a scaled copy of the blue picture while the graphics is still open. Without
    // it the test would miss a copy that is dropped only when a graphics is created, not when one
    // is drawn into.
    drawScaled();
    live->setForeColor(platform::Color(0, 255, 0));
    live->fillRect(0, 0, 300, 300);
    drawScaled();
    EXPECT_EQ(centre().green, 255);
    EXPECT_EQ(centre().blue, 0);
    // Released first, so that the next check depends on setPixel alone.
    live.reset();

    // Pixels set one by one.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            picture->setPixel(x, y, platform::Color(10, 20, 30));
    drawScaled();
    EXPECT_EQ(centre().red, 10);
    EXPECT_EQ(centre().blue, 30);
}

TEST(PopupMenu, AButtonsMenuOpensAtItsCurrentEntryElseOffTheButton)
{
    // A 1000 x 800 screen, a menu 200 wide whose current entry is the fourth
    // of entries 20 high (y 60 to 79): its centre goes on the button's.
    const QRect screen(0, 0, 1000, 800);
    // In the menu's own coordinates: with the button at y 300, the menu's top goes to 300 - 60 =
    // 240.
    const QRect current(0, 60, 200, 20);
    struct Case {
        const char* what;
        QRect button;
        int menuHeight;
        bool rightToLeft;
        QPoint expected;
    };
    // The places are tried in order. At button y 30 the top would be -30, so the menu goes below,
    // at 30 + 20 = 50. At 700 with height 690 neither fits, so it goes above, at 700 - 690 = 10.
    // At height 790 it goes beside: x 400 + 100 = 500, or 400 - 200 = 200 from right to left. A
    // button at 850 would need 950 + 200 = 1150 of 1000, so the menu takes the left, at 650. At
    // 950 the menu is moved in to 1000 - 200 = 800.
    const Case cases[] = {
        {"the current entry over the button", {400, 300, 100, 20}, 400, false, {400, 240}},
        {"right to left: right edges aligned", {400, 300, 100, 20}, 400, true, {300, 240}},
        {"no room above the entry: below", {400, 30, 100, 20}, 400, false, {400, 50}},
        {"no room below either: above", {400, 700, 100, 20}, 690, false, {400, 10}},
        {"no room above or below: beside", {400, 300, 100, 20}, 790, false, {500, 0}},
        {"right to left: beside on the left", {400, 300, 100, 20}, 790, true, {200, 0}},
        {"no room on the right: on the left", {850, 300, 100, 20}, 790, false, {650, 0}},
        {"at the screen's right edge: moved in", {950, 300, 50, 20}, 400, false, {800, 240}},
    };
    for (const Case& c : cases) {
        const QPoint at =
            platform::menuButtonMenuPosition(QSize(200, c.menuHeight), current, c.button, screen, c.rightToLeft);
        EXPECT_EQ(at, c.expected) << c.what;
        // Whatever place is chosen, the whole menu must lie on the screen. At x 800 its last
        // column is 999, which is still inside.
        EXPECT_TRUE(screen.contains(QRect(at, QSize(200, c.menuHeight)))) << c.what;
    }
    // Without a current entry: below the button.
    EXPECT_EQ(platform::menuButtonMenuPosition(QSize(200, 400), QRect(), QRect(400, 300, 100, 20), screen, false),
              QPoint(400, 320));
}
