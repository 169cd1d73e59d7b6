// The main window on screens whose available area cannot hold its minimum
// size (a netbook's 1024 x 600 less a panel, a 1920 x 1080 screen at double
// density): the window stays on the screen, and every control of every page
// can be scrolled into view and used. The offscreen platform here has three
// screens side by side: "short" (1024 x 500, the main one), "narrow"
// (600 x 400) and "roomy" (1280 x 900), each window with a frame of 2 pixels.
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include "platform/windows/Control.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// The control's rectangle on the screen.
QRect onScreen(const platform::Control& control)
{
    const QWidget* widget = control.peer();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The part of the control that its window shows: its rectangle as far as
// every widget that holds it shows it, on the screen.
QRect shownPart(const platform::Control& control)
{
    QRect area = onScreen(control);
    for (const QWidget* holder = control.peer()->parentWidget(); holder; holder = holder->parentWidget())
        area &= QRect(holder->mapToGlobal(QPoint(0, 0)), holder->size());
    return area;
}

class MainWindowSmallScreen : public MainWindowFixture {
protected:
    // The window, frame included, on the screen's available area.
    void expectOnScreen(const QString& screenName)
    {
        QScreen* screen = screenNamed(screenName);
        ASSERT_NE(screen, nullptr) << screenName.toStdString();
        const QRect frame = window().peer()->frameGeometry();
        EXPECT_TRUE(screen->availableGeometry().contains(frame))
            << screenName.toStdString() << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height();
    }

    // The scroll bar the window shows beside its content, not one of a
    // control's; null when there is none.
    QScrollBar* windowScrollBar(Qt::Orientation orientation)
    {
        for (QScrollBar* bar : window().peer()->findChildren<QScrollBar*>()) {
            if (bar->orientation() == orientation && bar->isVisible() && !window().contentWidget()->isAncestorOf(bar))
                return bar;
        }
        return nullptr;
    }

    // Turns the wheel over the window's own scroll bars, a third of a notch
    // at a time (a line), until the control is shown whole; answers whether
    // it is.
    bool scrollIntoView(const platform::Control& control)
    {
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            for (int step = 0; step < 100 && shownPart(control) != onScreen(control); ++step) {
                QScrollBar* bar = windowScrollBar(orientation);
                if (!bar)
                    break;
                // Back towards the start while the control begins before the bar.
                const QPoint barStart = bar->mapToGlobal(QPoint(0, 0));
                const bool back = orientation == Qt::Vertical ? onScreen(control).top() < barStart.y()
                                                              : onScreen(control).left() < barStart.x();
                QWindow* handle = window().peer()->windowHandle();
                const QPointF at = bar->mapTo(window().peer(), bar->rect().center());
                QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), QPoint(0, back ? 40 : -40), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(handle, &event);
                waitUntilIdle();
            }
        }
        return shownPart(control) == onScreen(control);
    }
};

TEST_F(MainWindowSmallScreen, EveryPagesControlsAreScrolledIntoViewOnAShortScreenAndAct)
{
    startShown();
    Window7& w = window();
    expectOnScreen(QStringLiteral("short"));
    QScreen* screen = screenNamed(QStringLiteral("short"));
    ASSERT_NE(screen, nullptr);
    // The controls lowest on each page and the bottom bar's.
    struct Case {
        const char* page;
        std::vector<platform::Control*> controls;
    };
    const Case cases[] = {
        {"calendar", {&w.ScrollBar1(), &w.ButtonIOSVersion(), &w.ButtonTWShare()}},
        {"groups", {&w.ScrollBarGroups()}},
        {"stage2", {&w.ScrollBarStage2()}},
        {"matchdetail", {&w.ScrollBarMatchDetail(), &w.Button_MatchesNumberLast()}},
        {"options", {&w.Option_ResetAllDataButton(), &w.Option_ProxyPassword(), &w.ButtonMORVEL_email()}},
    };
    for (const Case& c : cases) {
        w.switchPanel(QString::fromLatin1(c.page));
        waitUntilIdle();
        for (platform::Control* control : c.controls) {
            SCOPED_TRACE(std::string(c.page) + ": " + control->name().toStdString());
            EXPECT_TRUE(scrollIntoView(*control));
            EXPECT_TRUE(screen->availableGeometry().contains(onScreen(*control)));
        }
    }
    // What shows is what a click reaches.
    openedUrls.clear();
    ASSERT_TRUE(scrollIntoView(w.ButtonMORVEL_logo()));
    clickOn(w.ButtonMORVEL_logo());
    ASSERT_TRUE(scrollIntoView(w.ButtonIOSVersion()));
    clickOn(w.ButtonIOSVersion());
    EXPECT_EQ(openedUrls, (QStringList {app->url_ZarvoSitePage, app->url_ZarvoiOSSitePage}));
    // The way back up, to the top toolbar.
    ASSERT_TRUE(scrollIntoView(w.ToolbarButton_Matches()));
    clickOn(w.ToolbarButton_Matches());
    EXPECT_EQ(w.MainPagePanel().value(), 1);
}

TEST_F(MainWindowSmallScreen, TheWindowFollowsItsScreenFromOneWithRoomToOneWithout)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();

    // On a screen with room, the window takes its minimum size and shows
    // the whole page, scrolled by nothing.
    w.setLeft(screenNamed(QStringLiteral("roomy"))->geometry().left() + 40);
    ASSERT_TRUE(waitUntil([&] { return w.peer()->screen() == screenNamed(QStringLiteral("roomy")); }));
    waitUntilIdle();
    expectOnScreen(QStringLiteral("roomy"));
    EXPECT_GE(w.peer()->width(), 630);
    for (platform::Control* control : {static_cast<platform::Control*>(&w.ToolbarButton_Matches()),
                                       static_cast<platform::Control*>(&w.ButtonMORVEL_email()),
                                       static_cast<platform::Control*>(&w.ButtonIOSVersion())}) {
        SCOPED_TRACE(control->name().toStdString());
        EXPECT_EQ(shownPart(*control), onScreen(*control));
    }
    EXPECT_EQ(windowScrollBar(Qt::Vertical), nullptr);

    // Moved onto a screen smaller than that each way, it is brought within
    // it, and the page scrolls both ways.
    w.setLeft(screenNamed(QStringLiteral("narrow"))->geometry().left() + 10);
    ASSERT_TRUE(waitUntil([&] { return w.peer()->screen() == screenNamed(QStringLiteral("narrow")); }));
    waitUntilIdle();
    expectOnScreen(QStringLiteral("narrow"));
    EXPECT_TRUE(scrollIntoView(w.Option_ProxyPassword()));
    EXPECT_TRUE(scrollIntoView(w.TAK_UI_Button1()));
    openedUrls.clear();
    clickOn(w.TAK_UI_Button1());
    EXPECT_EQ(openedUrls, QStringList {app->url_addLanguage});
}

} // namespace
