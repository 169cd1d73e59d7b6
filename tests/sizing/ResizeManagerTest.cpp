// The window's tree of size-managed controls and its resize passes.
#include "TestSupport.h"

#include "CapturedLog.h"
#include "platform/graphics/Graphics.h"
#include "toolkit/sizing/TAK_UI_RSContainerControl.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/sizing/TAK_UI_View.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

namespace {

// A window that records its events and lets tests look at its tree.
class TestWindow : public TAK_UI_RSWindow {
public:
    using TAK_UI_RSWindow::tree;
    void build() { setSizeManagedControlsData(); }
};

// Turns the items into their controls in the same order, so that a whole list can be compared with
// the expected pointers in one go.
std::vector<platform::Control*> controlsOf(const TAK_UI_SizeManagedControlList& list)
{
    std::vector<platform::Control*> result;
    for (auto* item : list)
        result.push_back(item->control());
    return result;
}

} // namespace

// Unmanaged controls are passed over in the search for a parent, however many lie between: deep
// sits on plainInner, on plain, on top, and is filed under top. A managed control with only
// unmanaged ancestors, such as onWindowPanel, becomes a main parent beside those placed directly
// on the window.
TEST(ResizeManager, TreeFilesEachControlUnderItsNearestManagedAncestor)
{
    TestWindow window;
    TAK_UI_SizeManagedCanvas top, inner, deep;
    platform::Control panel("panel"), plain("plain"), plainInner("plainInner");
    TAK_UI_SizeManagedCanvas onPanel, alone, onWindowPanel;
    platform::Control windowPanel("windowPanel");
    window.addControl(&top);
    window.addControl(&inner, &top);
    window.addControl(&panel, &top);
    window.addControl(&onPanel, &panel);
    window.addControl(&plain, &top);
    window.addControl(&plainInner, &plain);
    window.addControl(&deep, &plainInner);
    window.addControl(&alone);
    window.addControl(&windowPanel);
    window.addControl(&onWindowPanel, &windowPanel);

    auto children = window.getSizeManagedControlChildsOfItem(&top); // builds first
    EXPECT_EQ(controlsOf(*children), (std::vector<platform::Control*>{&inner, &onPanel, &deep}));
    EXPECT_EQ(controlsOf(window.tree.sizeManagedControlObjectsMainParents),
              (std::vector<platform::Control*>{&top, &alone, &onWindowPanel}));
    EXPECT_EQ(window.tree.sizeManagedControlObjects.size(), 6u);

    // A control without managed children gets an empty list, not null, so a caller can walk the
    // result straight away.
    auto none = window.getSizeManagedControlChildsOfItem(&alone);
    EXPECT_TRUE(none->empty());
    EXPECT_NE(none, window.getSizeManagedControlChildsOfItem(&alone)); // a new list each time

    // A second build gives the same tree and leaves the old list alone.
    window.build();
    // Three again, not six: a build starts afresh instead of adding to what is there. The list
    // handed out earlier keeps its three items.
    EXPECT_EQ(window.tree.sizeManagedControlObjectsMainParents.size(), 3u);
    EXPECT_EQ(children->size(), 3u);
    EXPECT_NE(children, window.getSizeManagedControlChildsOfItem(&top));
}

TEST(ResizeManager, AControlThatLeavesTheWindowLeavesTheTree)
{
    TestWindow window;
    window.setBounds(0, 0, 400, 300);
    TAK_UI_SizeManagedCanvas kept;
    kept.setBounds(0, 0, 400, 20);
    window.addControl(&kept);
    {
        // Lives only to the end of this block, so it is destroyed while the window's tree names
        // it. The tree must drop it, or the pass below would reach a destroyed object.
        TAK_UI_SizeManagedCanvas leaving;
        window.addControl(&leaving);
        window.build();
        EXPECT_EQ(window.tree.sizeManagedControlObjectsMainParents.size(), 2u);
    }
    EXPECT_TRUE(window.getSizeManagedControlChildsOfItem(&kept)->empty());
    EXPECT_EQ(window.tree.sizeManagedControlObjectsMainParents.size(), 1u);
    window.handleSizeManagedControlsResize(); // no dangling control is resized
}

TEST(ResizeManager, DragBuildsOnceAndResizedRunsAPass)
{
    TestWindow window;
    window.setBounds(0, 0, 400, 300);
    TAK_UI_SizeManagedCanvas bar;
    bar.setBounds(0, 0, 400, 20);
    bar.edgeLockRight = true;
    window.addControl(&bar);
    bar.initialize();
    std::vector<std::string> events;
    window.resizing = [&] { events.push_back("resizing"); };
    window.resized = [&] { events.push_back("resized"); };
    {
        testsupport::CapturedLog log;

        // The events are raised directly, without a change of bounds. The first marks the resize
        // as started, the repeat leaves the mark set, and Event_Resized clears it.
        window.Event_Resizing();
        EXPECT_TRUE(window.resizeStarted());
        window.Event_Resizing();
        window.Event_Resized();
        EXPECT_FALSE(window.resizeStarted());
        EXPECT_EQ(events, (std::vector<std::string>{"resizing", "resizing", "resized"}));
        EXPECT_EQ(log.Log().text().count(QStringLiteral("handleSizeManagedControlsResize")), 2);
    }

    bool flagSeen = false;
    // This control is left uninitialized, so the pass opens it and its open handler runs in the
    // middle of the pass, where the flag can be seen. bar is initialized already and would not
    // call open again.
    TAK_UI_SizeManagedCanvas probe;
    window.addControl(&probe);
    probe.open = [&] { flagSeen = window.handlingSizeManagedControls; };
    window.build();
    window.handleSizeManagedControlsResize();
    EXPECT_TRUE(flagSeen);
    EXPECT_FALSE(window.handlingSizeManagedControls);
}

TEST(ResizeManager, FlagIsResetWhenAControlsStepFails)
{
    TestWindow window;
    TAK_UI_SizeManagedCanvas failing;
    window.addControl(&failing);
    failing.open = [] { throw std::runtime_error("step failed"); };
    window.build();
    // The exception from the open handler reaches the caller, and the flag must be cleared on that
    // way out too. Left set, it would say that a pass is still running.
    EXPECT_THROW(window.handleSizeManagedControlsResize(), std::runtime_error);
    EXPECT_FALSE(window.handlingSizeManagedControls);
}

TEST(ResizeManager, WidthsOfASubtreeBeforeAnyHeight)
{
    TestWindow window;
    window.setBounds(0, 0, 400, 300);
    std::vector<std::string> order;
    // Notes each step before handing it to the base method, so the control is still sized as
    // usual.
    struct Recording : TAK_UI_SizeManagedCanvas {
        std::vector<std::string>* order = nullptr;
        std::string label;
        void manageWidth() override { order->push_back(label + ".w"); TAK_UI_SizeManagedCanvas::manageWidth(); }
        void manageHeight() override { order->push_back(label + ".h"); TAK_UI_SizeManagedCanvas::manageHeight(); }
    } parent, child;
    parent.order = child.order = &order;
    parent.label = "parent";
    child.label = "child";
    parent.setBounds(0, 0, 400, 300);
    parent.edgeLockRight = parent.edgeLockBottom = true;
    child.setBounds(0, 0, 400, 300);
    child.edgeLockRight = child.edgeLockBottom = true;
    window.addControl(&parent);
    window.addControl(&child, &parent);
    parent.initialize();
    child.initialize();
    // Drops any steps noted during initialization, so that the comparison below sees just the
    // pass.
    order.clear();
    window.build();
    window.handleSizeManagedControlsResize();
    // The pass goes through the subtree twice, widths first and heights after, the parent ahead of
    // its child each time. A height that depends on a width thus finds the widths of the whole
    // subtree settled.
    EXPECT_EQ(order, (std::vector<std::string>{"parent.w", "child.w", "parent.h", "child.h"}));
}

TEST(ResizeManager, ContainerMakesItsControlsFollowItsSize)
{
    // A plain platform window, not a TAK_UI_RSWindow: here the container does the managing. Its
    // growth from 300 to 350 goes to the right-locked control, 280 + 50 = 330.
    platform::Window window;
    window.setBounds(0, 0, 500, 400);
    TAK_UI_RSContainerControl container("container");
    container.setBounds(0, 0, 300, 200);
    TAK_UI_SizeManagedCanvas managed;
    managed.setBounds(10, 10, 280, 20);
    managed.edgeLockRight = true;
    window.addControl(&container);
    window.addControl(&managed, &container);
    managed.initialize();
    container.setWidth(350);
    EXPECT_EQ(managed.width(), 330);
    EXPECT_EQ(container.getSizeManagedControlChildsOfItem(&managed)->size(), 0u);
}

// A coloured managed control for the headless window test.
class ColouredView : public TAK_UI_View {
public:
    ColouredView(const QString& name, QColor colour)
        : TAK_UI_View(name)
        , m_colour(colour)
    {
    }

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override
    {
        g.setForeColor(platform::Color::fromQColor(m_colour));
        g.fillRect(int(rect.x), int(rect.y), int(rect.w), int(rect.h));
    }

private:
    QColor m_colour;
};

// The numbers below count from the starting layout: at 800 x 500 the window is 200 wider and 100
// higher than at first, at 450 x 300 it is 150 narrower and 100 lower.
TEST(ResizeManager, HeadlessWindowFollowsResizesByCode)
{
    TestWindow window;
    window.setBackgroundColor(Qt::white);
    window.setBounds(0, 0, 600, 400);
    ColouredView bar("bar", QColor(40, 120, 200));
    bar.setBounds(0, 0, 600, 40);
    bar.edgeLockRight = true;
    ColouredView box("box", QColor(220, 80, 60));
    box.setBounds(520, 60, 60, 60);
    // Free on the left and locked on the right, box keeps its width and moves: 520 + 200 = 720,
    // later 520 - 150 = 370.
    box.edgeLockLeft = false;
    box.edgeLockRight = true;
    ColouredView column("column", QColor(90, 170, 90));
    column.setBounds(20, 60, 300, 320);
    column.edgeLockRight = column.edgeLockBottom = true;
    column.setKeepSizeInsideBounds(true);
    column.setMinWidth(200);
    column.setMaxWidth(420);
    platform::Control page("page");
    page.setBounds(340, 140, 240, 240);
    page.edgeLockLeft = false;
    page.edgeLockRight = page.edgeLockBottom = true;
    ColouredView onPage("onPage", QColor(240, 200, 40));
    // Positions count from the window, not from the parent: page starts at 340, so onPage lies 10
    // inside it.
    onPage.setBounds(350, 150, 220, 100);
    onPage.edgeLockRight = true;
    ColouredView nested("nested", QColor(120, 60, 160));
    nested.setBounds(30, 80, 280, 40);
    nested.edgeLockRight = true;
    for (platform::Control* c : std::initializer_list<platform::Control*>{&bar, &box, &column, &page})
        window.addControl(c);
    window.addControl(&onPage, &page);
    window.addControl(&nested, &column);
    window.show();
    window.open();
    for (TAK_UI_SizeManagedCanvas* c : {static_cast<TAK_UI_SizeManagedCanvas*>(&bar), static_cast<TAK_UI_SizeManagedCanvas*>(&box),
                                        static_cast<TAK_UI_SizeManagedCanvas*>(&column), static_cast<TAK_UI_SizeManagedCanvas*>(&onPage),
                                        static_cast<TAK_UI_SizeManagedCanvas*>(&nested)})
        c->initialize();
    QApplication::processEvents();

    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    auto snapshot = [&](const QString& name) {
        QApplication::processEvents();
        window.contentWidget()->grab().toImage().save(folder + QLatin1Char('/') + name);
    };
    snapshot(QStringLiteral("resize-600x400.png"));

    window.setBounds(0, 0, 800, 500);
    QApplication::processEvents();
    EXPECT_EQ(bar.width(), 800);
    EXPECT_EQ(box.left(), 720);
    // The edge lock alone would give 300 + 200 = 500.
    EXPECT_EQ(column.width(), 420); // held at its maximum
    EXPECT_EQ(column.height(), 420);
    EXPECT_EQ(page.left(), 540);    // an unmanaged panel follows its edge locks
    EXPECT_EQ(onPage.left(), 550);  // and the managed control on it follows the panel
    EXPECT_EQ(onPage.width(), 220);
    // Grows by what column really gained, 420 - 300 = 120, and not by the window's 200: 280 + 120
    // = 400.
    EXPECT_EQ(nested.width(), 400); // follows its managed parent
    snapshot(QStringLiteral("resize-800x500.png"));

    window.setBounds(0, 0, 450, 300);
    QApplication::processEvents();
    EXPECT_EQ(bar.width(), 450);
    EXPECT_EQ(box.left(), 370);
    // The edge lock alone would give 300 - 150 = 150. No height bound is set, so the height
    // follows in full: 320 - 100 = 220.
    EXPECT_EQ(column.width(), 200); // held at its minimum
    EXPECT_EQ(column.height(), 220);
    EXPECT_EQ(page.left(), 190);
    EXPECT_EQ(onPage.left(), 200);
    snapshot(QStringLiteral("resize-450x300.png"));
}
