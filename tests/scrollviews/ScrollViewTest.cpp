// The scroll view: content rectangle, alignment, paint, hit test, scrolling
// by drag, bars and wheel, clicks and selection.
#include "ScrollViewsTestSupport.h"
#include "TestSupport.h"

#include "CapturedLog.h"
#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using platform::RecordingGraphics;

namespace {

// The bounds are in content coordinates. The name is what the cell draws as its string, so the
// paint tests can tell from the recorded calls which cell was drawn and where.
std::shared_ptr<NamedCell> viewAt(const QString& name, int x, int y, int w, int h)
{
    auto v = cell(name);
    v->setBounds(x, y, w, h);
    return v;
}

// A view of the given size holding n rows of 100 x 48 stacked from 0,0.
void addRows(TAK_UI_ScrollView& view, int n)
{
    // Row i covers y from i * 48 to i * 48 + 47, so without scrolling the row under a point is y /
    // 48 rounded down. The tests below pick their points by this.
    for (int i = 0; i < n; ++i)
        view.addSubView(viewAt(QString::number(i), 0, i * 48, 100, 48));
}

// As an array the four numbers compare, and print on a failure, in a single EXPECT_EQ.
std::array<double, 4> fields(const TAK_UI_Rect& r)
{
    return {r.x, r.y, r.w, r.h};
}

} // namespace

TEST(ScrollView, ContentRectangle)
{
    // Without realSize the rectangle starts at 0,0 and reaches to the furthest right and bottom
    // edges: a cell at 10,20 of 100 x 50 gives 110 x 70. With it the rectangle starts at the
    // smallest corner: cells from -30 to 20 and from 100 to 110 give x -30 and width 140. Without
    // any cell it is 1 x 1.
    struct Case {
        std::vector<std::array<int, 4>> rects;
        bool realSize;
        std::array<double, 4> expected;
    };
    const Case cases[] = {
        {{}, false, {0, 0, 1, 1}},
        {{{10, 20, 100, 50}}, false, {0, 0, 110, 70}},
        {{{10, 20, 100, 50}}, true, {10, 20, 100, 50}},
        {{{-30, -10, 50, 40}}, false, {0, 0, 20, 30}}, // the negative part is never reached
        {{{-30, -10, 50, 40}, {100, 100, 10, 10}}, true, {-30, -10, 140, 120}},
    };
    for (const Case& c : cases) {
        TestScrollView view;
        view.scrollAreaUseRealContenSize = c.realSize;
        for (const auto& r : c.rects)
            view.addSubView(viewAt(QStringLiteral("v"), r[0], r[1], r[2], r[3]));
        // Measures the cells into contentSizeRect and clears needLayout, which is checked last.
        view.layoutIfNeeded();
        ASSERT_TRUE(view.contentSizeRect);
        EXPECT_EQ(fields(*view.contentSizeRect), c.expected) << c.rects.size() << " rects, real " << c.realSize;
        EXPECT_FALSE(view.needLayout);
    }
}

TEST(ScrollView, ContentAlignment)
{
    TestScrollView view;
    view.setBounds(0, 0, 650, 454);
    auto content = viewAt(QStringLiteral("c"), 0, 0, 600, 300);
    view.addSubView(content);

    // Half of content minus control: (600 - 650) / 2 = -25 and (300 - 454) / 2 = -77. The offset
    // is subtracted when cells are drawn, so a negative one moves the content right and down.
    view.setContentAlign(2, 2, false); // centred
    EXPECT_EQ(view.contentAlignOffsetX, -25);
    EXPECT_EQ(view.contentAlignOffsetY, -77);
    // The whole difference this time: 600 - 650 = -50 and 300 - 454 = -154.
    view.setContentAlign(3, 3, true); // last row and column on the control's last ones
    EXPECT_EQ(view.contentAlignOffsetX, -50);
    EXPECT_EQ(view.contentAlignOffsetY, -154);
    EXPECT_EQ(view.redraws, 1);
    view.setContentAlign(1, 0, false);
    EXPECT_EQ(view.contentAlignOffsetX, 0);
    EXPECT_EQ(view.contentAlignOffsetY, 0);
    // 7 is a value that no mode works out for this content, so finding it afterwards shows that
    // the offset was not written.
    view.contentAlignOffsetX = 7; // other modes keep the offset
    view.setContentAlign(-1, 9, false);
    EXPECT_EQ(view.contentAlignOffsetX, 7);

    // An axis that scrolls starts at the content's minimum, whatever the mode.
    content->setWidth(1000);
    // Marked by hand so that the new width of 1000 is measured. It exceeds 650, so the horizontal
    // axis scrolls and takes 0, while the height of 300 still fits into 454 and stays centred.
    view.needLayout = true;
    view.setContentAlign(2, 2, false);
    EXPECT_EQ(view.contentAlignOffsetX, 0);
    EXPECT_EQ(view.contentAlignOffsetY, -77);

    // In the default mode that offset stays when the content shrinks again.
    TestScrollView real;
    real.setBounds(0, 0, 650, 454);
    real.scrollAreaUseRealContenSize = true;
    auto wide = viewAt(QStringLiteral("w"), 40, 0, 1000, 10);
    real.addSubView(wide);
    // With the real size in use the content starts at x = 40, and its width of 1000 does not fit
    // into 650, so the offset becomes that minimum.
    real.alignContent(false);
    EXPECT_EQ(real.contentAlignOffsetX, 40);
    wide->setWidth(100);
    real.needLayout = true;
    real.alignContent(false);
    EXPECT_EQ(real.contentAlignOffsetX, 40);
}

TEST(ScrollView, BackgroundPictureScaleModesAndPlacement)
{
    // A 1024 x 700 picture on 650 x 454: width ratio 0.6347..., height ratio 0.6485...
    const platform::PicturePtr picture = platform::Picture::create(1024, 700, true);
    // As the cases show, alignment 0 centres the picture, 2 puts its end on the surface's end, and
    // 1 and -1 start it at 0. The expected call gives the target rectangle first and then the
    // source, which is the whole picture each time.
    struct Case {
        int mode, alignH, alignV;
        QString expected;
    };
    // Mode 7 scales by 454 / 700, so the width is 1024 * 0.6485 = 664 and x is (650 - 664) / 2 =
    // -7. Mode 6 scales by 650 / 1024, so the height is 444 and y is (454 - 444) / 2 = 5, or 10
    // when aligned to the end. Modes 4 and 5 force the width ratio and the height ratio. Mode 0
    // keeps the size, 1 stretches only the width, 2 only the height, and 3 both, as does the
    // unknown mode 42.
    const Case cases[] = {
        {7, 0, 0, QStringLiteral("picture(1024x700,-7,0,664,454,0,0,1024,700)")}, // fill takes the height ratio
        {6, 0, 0, QStringLiteral("picture(1024x700,0,5,650,444,0,0,1024,700)")},  // fit takes the width ratio
        {6, 0, 2, QStringLiteral("picture(1024x700,0,10,650,444,0,0,1024,700)")},
        {6, 0, -1, QStringLiteral("picture(1024x700,0,0,650,444,0,0,1024,700)")},
        {4, 1, 1, QStringLiteral("picture(1024x700,0,0,650,444,0,0,1024,700)")},
        {5, 2, 1, QStringLiteral("picture(1024x700,-14,0,664,454,0,0,1024,700)")},
        {0, 2, 2, QStringLiteral("picture(1024x700,-374,-246,1024,700,0,0,1024,700)")},
        {0, 0, 0, QStringLiteral("picture(1024x700,-187,-123,1024,700,0,0,1024,700)")},
        {1, 0, 0, QStringLiteral("picture(1024x700,0,-123,650,700,0,0,1024,700)")},
        {2, 0, 0, QStringLiteral("picture(1024x700,-187,0,1024,454,0,0,1024,700)")},
        {3, 0, 0, QStringLiteral("picture(1024x700,0,0,650,454,0,0,1024,700)")},
        {42, 0, 0, QStringLiteral("picture(1024x700,0,0,650,454,0,0,1024,700)")},
    };
    for (const Case& c : cases) {
        TestScrollView view;
        view.backgroundImage = picture;
        view.backgroundImageScaleMode = c.mode;
        view.backgroundImageAlignH = c.alignH;
        view.backgroundImageAlignV = c.alignV;
        // No bounds are set on the view here; the expected rectangles follow the size of this
        // surface.
        RecordingGraphics g(650, 454);
        view.drawBackground(g);
        EXPECT_EQ(g.calls, QStringList{c.expected}) << "mode " << c.mode;
    }

    // Without a picture the background is one white fill of the whole surface.
    TestScrollView plain;
    RecordingGraphics g(650, 454);
    plain.drawBackground(g);
    EXPECT_EQ(g.calls, (QStringList{QStringLiteral("color(255,255,255,0)"), QStringLiteral("fillRect(0,0,650,454)")}));
}

// A view whose background covers it with opaque pixels (white without a
// picture, an opaque picture stretched or filling it) is marked opaque at its
// paint, so that nothing behind it is drawn first; any other is not.
TEST(ScrollView, ABackgroundThatCoversItOpaquelyMarksItOpaque)
{
    const platform::PicturePtr photo = platform::Picture::create(64, 40, true);
    // A QColor without a fourth value has full alpha. The translucent picture below is filled with
    // alpha 200, so it cannot hide what lies behind it even where it covers the view.
    photo->image().fill(QColor(30, 120, 60));
    const platform::PicturePtr translucent = platform::Picture::create(64, 40, true);
    translucent->image().fill(QColor(30, 120, 60, 200));
    struct Case {
        platform::PicturePtr picture;
        int mode;
        bool opaque;
    };
    // On 200 x 100 the 64 x 40 picture covers everything in mode 7, scaled by 3.125 to 200 x 125.
    // In mode 6 it is scaled by 2.5 to 160 x 100, which leaves 40 columns bare, and in mode 0 it
    // keeps its small size.
    const Case cases[] = {{nullptr, 0, true},     {photo, 7, true},        {photo, 3, true},
                          {photo, 42, true},      {photo, 0, false},       {photo, 6, false},
                          {translucent, 7, false}};
    for (const Case& c : cases) {
        TestScrollView view;
        view.setBounds(0, 0, 200, 100);
        view.backgroundImage = c.picture;
        view.backgroundImageScaleMode = c.mode;
        RecordingGraphics g(200, 100);
        view.drawIntoGraphics(&g);
        // Read only after the paint, because it is the paint that sets the mark.
        EXPECT_EQ(view.opaque(), c.opaque) << "mode " << c.mode << (c.picture ? "" : " without a picture");
    }
}

TEST(ScrollView, PaintOrderFrameAndShadows)
{
    TestScrollView view;
    view.setBounds(0, 0, 200, 100);
    view.addSubView(viewAt(QStringLiteral("A"), 10, 10, 50, 20));
    // Each hook draws its own name, so its turn shows up in the same list as the drawing calls and
    // one comparison checks the whole order.
    auto mark = [](const char* text) {
        return [text](platform::Graphics& g) { g.drawString(QString::fromLatin1(text), 0, 0); };
    };
    view.willPaintBackground = mark("willPaintBackground");
    view.didPaintBackground = mark("didPaintBackground");
    view.willPaintSubViews = mark("willPaintSubViews");
    view.didPaintSubViews = mark("didPaintSubViews");

    RecordingGraphics g(200, 100);
    view.drawIntoGraphics(&g);
    // The frame and the shadows come after didPaintSubViews and so lie on top of the cells. The
    // frame runs along the last column and row, 199 and 99. The lower shadow starts at 100 - 8 =
    // 92.
    const QStringList expected{
        QStringLiteral("string(\"willPaintBackground\",0,0)"),
        QStringLiteral("color(255,255,255,0)"),
        QStringLiteral("fillRect(0,0,200,100)"),
        QStringLiteral("string(\"didPaintBackground\",0,0)"),
        QStringLiteral("string(\"willPaintSubViews\",0,0)"),
        QStringLiteral("string(\"A\",10,10)"),
        QStringLiteral("string(\"didPaintSubViews\",0,0)"),
        QStringLiteral("color(95,95,95,0)"),
        QStringLiteral("line(0,0,199,0)"),
        QStringLiteral("line(199,0,199,99)"),
        QStringLiteral("line(199,99,0,99)"),
        QStringLiteral("line(0,99,0,0)"),
        // the 80 x 16 strips without 20 pixels at each side, at half height
        QStringLiteral("picture(80x16,0,0,200,8,20,0,40,16)"),
        QStringLiteral("picture(80x16,0,92,200,8,20,0,40,16)"),
    };
    EXPECT_EQ(g.calls, expected);
    EXPECT_TRUE(view.needLayout); // marked again at the end of the paint

    // An empty surface draws nothing, but the events are raised all the same.
    RecordingGraphics empty(0, 0);
    view.drawIntoGraphics(&empty);
    // The four calls are the strings drawn by the hooks; background, cells, frame and shadows add
    // none.
    EXPECT_EQ(empty.calls.size(), 4);
}

TEST(ScrollView, DrawsOnlySubViewsThatMeetTheSurface)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 50);
    view.addSubView(viewAt(QStringLiteral("A"), 0, 0, 10, 10));
    view.addSubView(viewAt(QStringLiteral("B"), 20, 0, 10, 10));
    // The layout is done before the offsets are written by hand. After that drawSubViews is called
    // directly, so the recording holds the cells alone, without background or frame.
    view.layoutIfNeeded();

    view.contentAlignOffsetX = 9; // A's last column lands on x = 0: drawn
    RecordingGraphics touching(100, 50);
    view.drawSubViews(touching);
    EXPECT_EQ(touching.calls, (QStringList{QStringLiteral("string(\"A\",-9,0)"), QStringLiteral("string(\"B\",11,0)")}));

    // One pixel decides: A is 10 wide and now starts at -10, so no column of it is left on the
    // surface. B is drawn at 20 - 10 = 10.
    view.contentAlignOffsetX = 10; // A ends at x = -1: not drawn
    RecordingGraphics outside(100, 50);
    view.drawSubViews(outside);
    EXPECT_EQ(outside.calls, QStringList{QStringLiteral("string(\"B\",10,0)")});

    // Clipped, each draws at 0,0 of a surface of its own area.
    view.clipSubViews = true;
    view.contentAlignOffsetX = 0;
    // The clip rectangle holds the cell's place on the view. B therefore draws its string at 0,0,
    // although it stands at x = 20.
    RecordingGraphics clipped(100, 50);
    view.drawSubViews(clipped);
    EXPECT_EQ(clipped.calls, (QStringList{QStringLiteral("clip(0,0,10,10) string(\"A\",0,0)"),
                                          QStringLiteral("clip(20,0,10,10) string(\"B\",0,0)")}));
}

TEST(ScrollView, DiagnosticLinesWhileTheLogIsOn)
{
    testsupport::CapturedLog log;

    TestScrollView empty;
    empty.setBounds(0, 0, 100, 100);
    RecordingGraphics g(100, 100);
    empty.drawIntoGraphics(&g);
    QString text = log.Log().text();
    EXPECT_TRUE(text.contains(QStringLiteral("Content rect= x: 0 y: 0 w: 1 h: 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cell draw count: Drawed=0 Not drawed=0")));

    TestScrollView rows;
    rows.setBounds(0, 0, 100, 400);
    // Twelve rows are 576 high. 230 / 48 is 4.79, which gives row 4, while 590 lies below the last
    // row and gives -1.
    addRows(rows, 12);
    rows.Event_MouseMove(12, 230);
    rows.Event_MouseMove(12, 590);
    // The text is fetched again, since the earlier copy was taken before the mouse moves.
    text = log.Log().text();
    EXPECT_TRUE(text.contains(QStringLiteral("Move: X=12 Y=230 itemIndex=4")));
    EXPECT_TRUE(text.contains(QStringLiteral("Move: X=12 Y=590 itemIndex=-1")));
}

TEST(ScrollView, SubViewListLookups)
{
    // Held by a shared pointer because the view is also offered to itself as a sub view below.
    auto view = std::make_shared<TestScrollView>();
    auto a = viewAt(QStringLiteral("a"), 0, 0, 10, 10);
    auto b = viewAt(QStringLiteral("b"), 0, 10, 10, 10);
    auto c = viewAt(QStringLiteral("c"), 0, 20, 10, 10);
    // A tag can be a number or a string. Two cells share the 5, so that the lookup has to choose
    // between them.
    a->tag = 5;
    b->tag = QStringLiteral("ESP");
    c->tag = 5;
    view->addSubView(a);
    view->addSubView(b);
    view->addSubView(c);
    view->addSubView(nullptr); // refused
    view->addSubView(view);    // refused: it would draw itself forever
    EXPECT_EQ(view->getSubViewCount(), 3);
    EXPECT_EQ(view->findSubViewIndexByTag(5), 2); // equal tags: the higher index
    EXPECT_EQ(view->findSubViewIndexByTag(QStringLiteral("ESP")), 1);
    EXPECT_EQ(view->findSubViewIndexByTag(7), -1);
    EXPECT_EQ(view->getSubViewWithTag(5), c);
    EXPECT_EQ(view->getSubViewWithTag(7), nullptr);
    EXPECT_EQ(view->getSubViewAtIndex(0), a);
    EXPECT_EQ(view->getSubViewAtIndex(-1), nullptr);
    EXPECT_EQ(view->getSubViewAtIndex(view->getSubViewCount()), nullptr);
    EXPECT_EQ(view->getSubViewAtPoint(5, 15), b);
    EXPECT_EQ(view->getSubViewAtPoint(50, 15), nullptr);

    view->removeAllSubViews(false);
    EXPECT_EQ(view->redraws, 0);
    // The argument asks for the redraw. It is asked for here although the first call already
    // emptied the list.
    view->removeAllSubViews(true);
    EXPECT_EQ(view->redraws, 1);
    EXPECT_EQ(view->getSubViewCount(), 0);
    EXPECT_TRUE(view->needLayout);
}

TEST(ScrollView, HitTest)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 400);
    addRows(view, 2); // (0, 0, 100, 48) and (0, 48, 100, 48)
    // A cell owns its left and top edge but not its right and bottom one: y = 47 is still row 0, y
    // = 48 is row 1, and x = 100 is outside a row 100 wide.
    EXPECT_EQ(view.findSubViewIndexByPoint(50, 47), 0);
    EXPECT_EQ(view.findSubViewIndexByPoint(50, 48), 1);
    EXPECT_EQ(view.findSubViewIndexByPoint(50, 96), -1);
    EXPECT_EQ(view.findSubViewIndexByPoint(100, 10), -1);
    // The hit test adds the scroll position to the point: 20 + 30 = 50 lies in row 1.
    view.scrollPositionY = 30;
    EXPECT_EQ(view.findSubViewIndexByPoint(50, 20), 1);
    view.scrollPositionY = 0;
    // The alignment offset is added too: 5 - 10 = -5 lies above the first row.
    view.contentAlignOffsetY = -10;
    EXPECT_EQ(view.findSubViewIndexByPoint(50, 5), -1);

    TestScrollView overlapping;
    overlapping.addSubView(viewAt(QStringLiteral("under"), 0, 0, 50, 50));
    overlapping.addSubView(viewAt(QStringLiteral("over"), 25, 25, 50, 50));
    // Both cells contain 30,30. The higher index wins, which is the cell drawn later and so the
    // one seen on top.
    EXPECT_EQ(overlapping.findSubViewIndexByPoint(30, 30), 1);
}

TEST(ScrollView, ClickIsAPressAndReleaseOverTheSameSubView)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 400);
    addRows(view, 20); // 960 high: scrolls vertically
    std::vector<int> clicks;
    view.subViewClicked = [&](int32_t index) { clicks.push_back(index); };

    // 100 / 48 is 2.08, so the press lands on row 2; 150 further down gives 3.12, row 3.
    EXPECT_TRUE(view.Event_MouseDown(50, 100)); // over 2
    view.Event_MouseUp(50, 100);
    EXPECT_TRUE(view.Event_MouseDown(50, 100));
    view.Event_MouseUp(50, 150); // over 3
    EXPECT_TRUE(view.Event_MouseDown(150, 100)); // accepted over empty space too
    view.Event_MouseUp(150, 100);
    EXPECT_TRUE(view.Event_MouseDown(150, 100));
    view.Event_MouseUp(50, 100);
    // Only the first of the four pairs counts. The others release over another row, press and
    // release over empty space, or press over empty space and release over a row.
    EXPECT_EQ(clicks, std::vector<int>{2});

    // A drag in between still clicks when the same index is under the release.
    view.Event_MouseDown(50, 100);
    // A quarter of the distance from the press: (140 - 100) / 4 = 10.
    view.Event_MouseDrag(50, 140); // scrolls 10
    EXPECT_EQ(view.scrollPositionY, 10);
    view.Event_MouseUp(50, 90); // content y 100: still 2
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
}

TEST(ScrollView, DragScrollsByAQuarterOfTheDistanceFromThePress)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 400);
    view.addSubView(viewAt(QStringLiteral("tall"), 0, 0, 100, 1000));
    view.Event_MouseDown(50, 100);
    struct Step {
        int startPosition; // -1: as the previous step left it
        int y;
        int expected;
    };
    // The distance is taken from the press at y = 100 and not from the previous drag, so a mouse
    // held at 140 adds 10 with each event. The fraction is cut off after adding: 20 + 0.75 gives
    // 20, and 20 - 0.75 gives 19. The result is then kept between 0 and 600, the content's height
    // less the view's.
    const Step steps[] = {
        {-1, 140, 10}, {-1, 140, 20}, {-1, 103, 20}, // 20.75 becomes 20
        {-1, 97, 19},                                 // 19.25
        {598, 120, 600},                              // 603 kept at 1000 - 400
        {2, 60, 0},                                   // -8 kept at 0
    };
    int redraws = 0;
    for (const Step& s : steps) {
        if (s.startPosition >= 0)
            view.scrollPositionY = s.startPosition;
        // x is 20 away from the press, which would scroll by 5 if the content were wider than the
        // view.
        view.Event_MouseDrag(70, s.y);
        EXPECT_EQ(view.scrollPositionY, s.expected) << "drag to " << s.y;
        EXPECT_EQ(view.redraws, ++redraws); // a redraw even when nothing moved
    }
    EXPECT_EQ(view.scrollPositionX, 0); // the horizontal axis does not scroll

    // Content exactly as large as the view scrolls on neither axis, so the drag does not even ask
    // for a redraw.
    TestScrollView fits;
    fits.setBounds(0, 0, 100, 400);
    fits.addSubView(viewAt(QStringLiteral("small"), 0, 0, 100, 400));
    fits.Event_MouseDown(50, 100);
    fits.Event_MouseDrag(90, 200);
    EXPECT_EQ(fits.scrollPositionY, 0);
    EXPECT_EQ(fits.redraws, 0);
}

TEST(ScrollView, PaintBringsTheBoundBarsIntoLine)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 404);
    auto content = viewAt(QStringLiteral("tall"), 0, 0, 100, 1000);
    view.addSubView(content);
    TAK_UI_RSScrollbar bar;
    bar.setBounds(100, 0, 15, 404);
    int reports = 0;
    bar.valueChanged = [&] { ++reports; };
    view.vScrollBar = &bar;
    // Beyond the furthest position, 1000 - 404 = 596, so the paint has to bring it back.
    view.scrollPositionY = 700;

    RecordingGraphics g(100, 404);
    view.drawIntoGraphics(&g);
    EXPECT_TRUE(bar.enabled());
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 596);
    EXPECT_EQ(bar.pageStep(), 404);
    EXPECT_EQ(bar.value(), 596);
    EXPECT_EQ(view.scrollPositionY, 596); // clamped through the bar

    // needLayout need not be set by hand here: the paint before left it set, so this one measures
    // the new height.
    content->setHeight(404); // equal sizes need no scrolling
    view.drawIntoGraphics(&g);
    EXPECT_FALSE(bar.enabled());
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(bar.pageStep(), 0);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(view.scrollPositionY, 0);
    EXPECT_EQ(reports, 0); // none of these writes is reported

    content->setHeight(1000);
    // The content is 1000 high again, which would enable the bar and set its maximum to 596. The
    // bar instead keeps what the previous paint left in it.
    view.disableVScrollbar = true; // the bar and the position are left alone
    view.scrollPositionY = 50;
    view.drawIntoGraphics(&g);
    EXPECT_FALSE(bar.enabled());
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(view.scrollPositionY, 50);
    // Gives the bar a value of 80 that differs from the view's 50, so that a change wrongly taken
    // over would show.
    bar.maximum(true, 100);
    bar.value(true, 80);
    view.vScrollChanged(true); // changes of a disabled axis are not taken
    EXPECT_EQ(view.scrollPositionY, 50);
    EXPECT_EQ(view.redraws, 0);
}

TEST(ScrollView, WheelMovesTheBoundBars)
{
    struct Case {
        int value, maximum, deltaY, expected;
    };
    // The bar moves by the delta times the line step and stops at its limits: 30 + 2 * 10 = 50,
    // the same sum held at the maximum of 40, and 20 - 3 * 10 = -10 held at 0.
    const Case cases[] = {{30, 596, 2, 50}, {30, 40, 2, 40}, {20, 596, -3, 0}};
    for (const Case& c : cases) {
        TestScrollView view;
        TAK_UI_RSScrollbar bar;
        bar.setLineStep(10);
        bar.maximum(true, c.maximum);
        bar.value(true, c.value);
        view.vScrollBar = &bar;
        // The binding window's handler moves the view.
        bar.valueChanged = [&] { view.vScrollChanged(true); };
        // The wheel changes the bar with its reports on, the bar calls the handler, and the
        // handler has the view take the bar's value. The single redraw checked below is the one
        // vScrollChanged(true) asks for.
        EXPECT_TRUE(view.Event_MouseWheel(5, 5, 0, c.deltaY));
        EXPECT_EQ(bar.value(), c.expected);
        EXPECT_EQ(view.scrollPositionY, c.expected);
        EXPECT_EQ(view.redraws, 1);
    }

    TestScrollView view;
    TAK_UI_RSScrollbar vertical;
    view.vScrollBar = &vertical;
    // A purely horizontal delta is refused, and the vertical bar does not move in its place.
    EXPECT_FALSE(view.Event_MouseWheel(5, 5, 1, 0)); // no horizontal bar
    EXPECT_EQ(vertical.value(), 0);

    // Huge deltas stay within the whole numbers.
    vertical.setLineStep(1 << 20);
    vertical.maximum(true, 1000);
    // The product is 2^40. Cut to 32 bits it would be 0 and the bar would stay where it is;
    // reaching 1000 shows that it is worked out and limited without wrapping.
    EXPECT_TRUE(view.Event_MouseWheel(5, 5, 0, 1 << 20));
    EXPECT_EQ(vertical.value(), 1000);
}

TEST(ScrollView, BarChangesMoveTheView)
{
    TestScrollView view;
    view.vScrollChanged(true); // no bar: nothing, no redraw
    EXPECT_EQ(view.redraws, 0);

    TAK_UI_RSScrollbar horizontal;
    // The maximum is raised before the value is set, because 120 would be held at the default
    // maximum of 100.
    horizontal.maximum(true, 500);
    horizontal.value(true, 120);
    view.hScrollBar = &horizontal;
    // The argument only decides about the redraw; the position is taken from the bar either way.
    view.hScrollChanged(false);
    EXPECT_EQ(view.scrollPositionX, 120);
    EXPECT_EQ(view.redraws, 0);
    view.hScrollChanged(true);
    EXPECT_EQ(view.redraws, 1);
}

TEST(ScrollView, SelectionRules)
{
    struct Case {
        bool multiple, toggle;
        std::vector<int> clicks;
        std::vector<bool> expected;
    };
    // With single selection a click clears the other rows, and with multiple selection it leaves
    // them alone. With toggling a second click on a selected row clears it; without toggling the
    // row stays selected.
    const Case cases[] = {
        {false, true, {1}, {false, true, false}},
        {false, true, {1, 1}, {false, false, false}},
        {false, true, {0, 2}, {false, false, true}},
        {true, true, {0, 2}, {true, false, true}},
        {true, true, {0, 2, 0}, {false, false, true}},
        {false, false, {1, 1}, {false, true, false}},
        {false, true, {1, 7, -1}, {false, true, false}}, // outside the list: nothing
    };
    for (const Case& c : cases) {
        TestScrollView view;
        addRows(view, 3);
        view.allowMultipleSelection = c.multiple;
        view.toggleSelection = c.toggle;
        std::vector<int> reported;
        // Holds the clicked row's flag as it was while the handler ran, to show whether the
        // handler sees the selection before or after the change.
        std::vector<bool> flagsAtReport;
        view.subViewClicked = [&](int32_t index) {
            reported.push_back(index);
            flagsAtReport.push_back(view.getSubViewAtIndex(index)->selected);
        };
        std::vector<int> valid;
        for (int click : c.clicks) {
            view.clickSubView(click);
            // Only indices 0 to 2 exist. The others must bring neither a report nor a redraw, so
            // they are left out of the expected list.
            if (click >= 0 && click < 3)
                valid.push_back(click);
        }
        std::vector<bool> flags;
        for (int i = 0; i < 3; ++i)
            flags.push_back(view.getSubViewAtIndex(i)->selected);
        EXPECT_EQ(flags, c.expected);
        EXPECT_EQ(reported, valid); // once per click, after the flags changed
        EXPECT_EQ(view.redraws, int(valid.size()));
        // back() needs a vector that is not empty. For the last click, the flag seen by the
        // handler must equal the row's final flag.
        if (!flagsAtReport.empty()) {
            EXPECT_EQ(flagsAtReport.back(), c.expected[size_t(valid.back())]);
        }
    }

    // One view at two positions: the clicked position's flip comes last.
    TestScrollView shared;
    auto same = viewAt(QStringLiteral("same"), 0, 0, 10, 10);
    // Both positions hold the same object. If position 0 were cleared after position 1 was
    // flipped, the click would undo its own selection.
    shared.addSubView(same);
    shared.addSubView(same);
    shared.clickSubView(1);
    EXPECT_TRUE(same->selected);
}

TEST(ScrollView, DoubleClickReportsWithoutSelecting)
{
    TestScrollView view;
    view.setBounds(0, 0, 100, 400);
    addRows(view, 5);
    std::vector<int> doubleClicks;
    view.subViewDoubleClicked = [&](int32_t index) { doubleClicks.push_back(index); };
    // The five rows end at y = 240, so 300 hits nothing and no report comes, not even one with -1.
    // 200 / 48 is 4.17, which is row 4.
    view.Event_DoubleClick(50, 300); // empty space
    view.Event_DoubleClick(50, 200); // 4
    EXPECT_EQ(doubleClicks, std::vector<int>{4});
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(view.getSubViewAtIndex(i)->selected);
    EXPECT_EQ(view.redraws, 0);
}
