// The row and section table and its cells.
#include "ScrollViewsTestSupport.h"
#include "TestSupport.h"

#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

using platform::RecordingGraphics;

namespace {

// Flattens the computed layout into plain numbers, so one comparison checks every rectangle
// together with their order and count.
std::vector<std::array<double, 4>> rects(const TestTable& table)
{
    std::vector<std::array<double, 4>> out;
    for (const auto& r : table.subViewsRectArray)
        out.push_back({r->x, r->y, r->w, r->h});
    return out;
}

// The window never reaches the scroll view's own click events of a table.
template <class T>
concept ExposesSubViewClicked = requires(T& t) { t.subViewClicked = nullptr; };
// The member access depends on T, so a missing or inaccessible event makes the concept false
// instead of stopping the compilation.
template <class T>
concept ExposesSubViewDoubleClicked = requires(T& t) { t.subViewDoubleClicked = nullptr; };
static_assert(ExposesSubViewClicked<TAK_UI_ScrollView> && ExposesSubViewDoubleClicked<TAK_UI_ScrollView>);
// Checked while compiling: making either event public on the table again breaks the build of this
// file, not a test run.
static_assert(!ExposesSubViewClicked<TAK_UI_ScrollViewTable> && !ExposesSubViewDoubleClicked<TAK_UI_ScrollViewTable>);

} // namespace

TEST(TableCell, NewCellHasNoSizeOfItsOwnAndDrawsNothing)
{
    TAK_UI_TableCellView plain;
    // -1 means "no size of its own" and differs from 0, which the layout takes as a real height.
    EXPECT_EQ(plain.width(), -1);
    EXPECT_EQ(plain.height(), -1);
    EXPECT_EQ(plain.cellType, -1);
    EXPECT_FALSE(plain.alternateBackground);
    RecordingGraphics g(100, 40);
    plain.drawIntoGraphics(&g);
    EXPECT_TRUE(g.calls.isEmpty());
}

TEST(Table, StacksRowsAndSectionsAtTheTableWidth)
{
    TestTable table;
    table.setBounds(0, 0, 300, 404);
    auto spacer = cell(QStringLiteral("spacer"));
    spacer->setHeight(4);
    auto s1 = cell(QStringLiteral("S1"));
    auto r1 = cell(QStringLiteral("R1"));
    table.addItem(spacer);
    table.addSection(s1);
    table.addRow(r1);
    table.addRow(cell(QStringLiteral("R2")));
    table.addSection(cell(QStringLiteral("S2")));
    table.addRow(cell(QStringLiteral("R3")));
    table.addItem(spacer); // one spacer object first and last
    // addItem leaves the kind at -1, while addSection stores 1 and addRow stores 0. The kind
    // decides which default height a cell without its own gets.
    EXPECT_EQ(spacer->cellType, -1);
    EXPECT_EQ(s1->cellType, 1);
    EXPECT_EQ(r1->cellType, 0);
    table.layoutIfNeeded();
    // Each y is the sum of the heights above it: 4, then 4 + 24 = 28, 28 + 48 = 76, 76 + 48 = 124,
    // 124 + 24 = 148 and 148 + 48 = 196. The spacer appears twice because rectangles belong to
    // positions, not to cell objects.
    EXPECT_EQ(rects(table), (std::vector<std::array<double, 4>>{{0, 0, 300, 4},
                                                                {0, 4, 300, 24},
                                                                {0, 28, 300, 48},
                                                                {0, 76, 300, 48},
                                                                {0, 124, 300, 24},
                                                                {0, 148, 300, 48},
                                                                {0, 196, 300, 4}}));
    // The flag is set at odd positions counted from 0: s1 is at 1, r1 at 2.
    EXPECT_TRUE(s1->alternateBackground); // sections count as positions too
    EXPECT_FALSE(r1->alternateBackground);
    EXPECT_FALSE(spacer->alternateBackground); // its last position, 6, is even
    // The cells themselves keep their own position and size.
    EXPECT_EQ(r1->width(), -1);
    // Still -1 after the layout: the 48 went into the rectangle alone. Written back to the cell,
    // it would count as an own height and later changes of the default would no longer reach it.
    EXPECT_EQ(r1->height(), -1);

    // At positions 0 and 5 the shared object ends the layout as an odd one.
    TestTable other;
    other.addItem(spacer);
    // Four rows put the second spacer at position 5. The flag sits on the shared object, so the
    // position laid out last decides it.
    for (int i = 1; i < 5; ++i)
        other.addRow(cell(QString::number(i)));
    other.addItem(spacer);
    other.layoutIfNeeded();
    EXPECT_TRUE(spacer->alternateBackground);
    EXPECT_EQ(other.subViewsRectArray[5]->y, 4 + 4 * 48);
}

TEST(Table, OwnHeightsAndCarriedHeights)
{
    TestTable table;
    table.setBounds(0, 0, 200, 300);
    auto zero = cell(QStringLiteral("zero"));
    zero->setHeight(0);
    auto ownSection = cell(QStringLiteral("ownSection"));
    ownSection->setHeight(30);
    auto notACell = std::make_shared<TAK_UI_View>();
    notACell->setBounds(0, 0, 20, 10);

    table.addItem(cell(QStringLiteral("plainFirst"))); // nothing to carry: 0 high
    table.addRow(zero);                                 // an own height of 0 counts
    table.addRow(cell(QStringLiteral("row")));          // the default, 48
    table.addItem(cell(QStringLiteral("plainAfterRow"))); // carries 48
    table.addSection(ownSection);                        // its own 30
    table.addItem(cell(QStringLiteral("plainAfterSection"))); // carries 30
    table.addItem(notACell);                             // refused by the table
    table.addSubView(notACell);                          // through the scroll view: laid out by its own height
    table.layoutIfNeeded();
    EXPECT_EQ(zero->cellType, 0);
    EXPECT_EQ(ownSection->cellType, 1);
    // Eight calls add seven entries: the plain view is refused by addItem but counted once it
    // comes in through addSubView.
    EXPECT_EQ(table.getCellItemCount(), 7);
    // The two entries of height 0 share y 0 with the row after them, then y grows by 48, 48, 30
    // and 30 to 156. The plain view keeps its height of 10, but its width of 20 gives way to the
    // table's 200.
    EXPECT_EQ(rects(table), (std::vector<std::array<double, 4>>{{0, 0, 200, 0},
                                                                {0, 0, 200, 0},
                                                                {0, 0, 200, 48},
                                                                {0, 48, 200, 48},
                                                                {0, 96, 200, 30},
                                                                {0, 126, 200, 30},
                                                                {0, 156, 200, 10}}));
}

TEST(Table, DefaultHeightsSetBeforeADrawApplyToThatDraw)
{
    TestTable table;
    table.setBounds(0, 0, 300, 404);
    table.addSection(cell(QStringLiteral("S")));
    table.addRow(cell(QStringLiteral("A")));
    table.addRow(cell(QStringLiteral("B")));
    table.addRow(cell(QStringLiteral("C")));
    // The hook runs inside the draw, so the layout has to come after it. Laid out earlier, "A"
    // would stand at 24, below a section of the old default height, instead of at 30.
    table.willDrawView = [&](platform::Graphics&, TAK_UI_Rect&) {
        table.defaultRowCellHeight = 85;
        table.defaultSectionCellHeight = 30;
    };
    RecordingGraphics g(300, 404);
    table.drawIntoGraphics(&g);
    EXPECT_EQ(stringCalls(g), (QStringList{QStringLiteral("string(\"S\",0,0)"), QStringLiteral("string(\"A\",0,30)"),
                                           QStringLiteral("string(\"B\",0,115)"),
                                           QStringLiteral("string(\"C\",0,200)")}));
}

TEST(Table, DrawsOnlyTheVisibleCellsAndScrollsByItsBar)
{
    TestTable table;
    table.setBounds(0, 0, 300, 404);
    for (int i = 0; i < 100; ++i)
        table.addRow(cell(QString::number(i)));
    TAK_UI_RSScrollbar bar;
    bar.setBounds(300, 0, 15, 404);
    bar.setLineStep(10);
    // The link needs both directions: through this pointer the table gives the bar its range, and
    // through valueChanged the bar hands its position back.
    table.vScrollBar = &bar;
    bar.valueChanged = [&] { table.vScrollChanged(true); };

    RecordingGraphics first(300, 404);
    table.drawIntoGraphics(&first);
    QStringList drawn = stringCalls(first);
    ASSERT_EQ(drawn.size(), 9); // rows 0 to 8: 8 x 48 = 384 < 404
    EXPECT_EQ(drawn.front(), QStringLiteral("string(\"0\",0,0)"));
    EXPECT_EQ(drawn.back(), QStringLiteral("string(\"8\",0,384)"));
    EXPECT_EQ(bar.maximum(), 100 * 48 - 404);

    bar.value(false, 1000); // the user moves the bar
    // Exactly one request: neither the first draw nor its setting of the bar's range asked for
    // another redraw.
    EXPECT_EQ(table.redraws, 1);
    RecordingGraphics scrolled(300, 404);
    table.drawIntoGraphics(&scrolled);
    drawn = stringCalls(scrolled);
    // At position 1000 row 20 still shows its last 8 pixels, and row 30 would start at 1440 - 1000
    // = 440, below the 404 high view.
    ASSERT_EQ(drawn.size(), 10); // rows 20 (960 to 1007) to 29 (1392)
    EXPECT_EQ(drawn.front(), QStringLiteral("string(\"20\",0,-40)"));
    EXPECT_EQ(drawn.back(), QStringLiteral("string(\"29\",0,392)"));

    // The wheel moves the bar, and the bar the table.
    EXPECT_TRUE(table.Event_MouseWheel(10, 10, 0, 3));
    // Three lines of the bar's step of 10 are added to 1000.
    EXPECT_EQ(bar.value(), 1030);
    EXPECT_EQ(table.scrollPositionY, 1030);

    // Past the end the bar keeps the table at its last row.
    bar.value(false, 1000000);
    RecordingGraphics end(300, 404);
    table.drawIntoGraphics(&end);
    // 4800 - 404 = 4396. Row 99 starts at 4752, so it is drawn at 356 and ends exactly at the
    // bottom edge, 404.
    EXPECT_EQ(table.scrollPositionY, 4396);
    EXPECT_EQ(stringCalls(end).back(), QStringLiteral("string(\"99\",0,356)"));
}

TEST(Table, ClicksAndDoubleClicksAreReportedPerCell)
{
    TestTable table;
    table.setBounds(0, 0, 300, 404);
    for (int i = 0; i < 5; ++i)
        table.addRow(cell(QString::number(i)));
    // Keeps what the callback saw at the moment it ran; checks made after the click could not tell
    // whether selection and redraw came before the report.
    struct Report {
        int index;
        bool selected;
        int redraws;
    };
    std::vector<Report> clicks;
    std::vector<int> doubleClicks;
    table.cellClicked = [&](int32_t index) {
        clicks.push_back({index, table.getCellItem(index)->selected, table.redraws});
    };
    table.cellDoubleClicked = [&](int32_t index) { doubleClicks.push_back(index); };

    // y is 149, inside row 3 (144 to 191). Nothing was laid out or drawn before, so a click must
    // also work on a table that has never been painted.
    table.Event_MouseDown(10, 3 * 48 + 5);
    table.Event_MouseUp(10, 3 * 48 + 5);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 3);
    EXPECT_TRUE(clicks[0].selected); // after the selection changed
    EXPECT_EQ(clicks[0].redraws, 1); // and a redraw was asked for

    table.Event_DoubleClick(10, 3 * 48 + 5);
    EXPECT_EQ(doubleClicks, std::vector<int>{3});

    table.clickCell(2); // from code: as a pointer click
    // Two in total, so the double click on row 3 added no click report of its own.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].index, 2);
    EXPECT_TRUE(table.getCellItem(2)->selected);
    // With multiple selection not switched on, choosing row 2 drops row 3.
    EXPECT_FALSE(table.getCellItem(3)->selected);
    table.doubleClickCell(4);
    EXPECT_EQ(doubleClicks, (std::vector<int>{3, 4}));

    // Five rows make 0 to 4 the valid indexes; both calls outside that range are ignored without a
    // report.
    table.clickCell(5); // no such cell
    table.doubleClickCell(-1);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(doubleClicks.size(), 2u);
}

TEST(Table, BuildingAndReadingBack)
{
    TestTable table;
    EXPECT_EQ(table.getCellItemCount(), 0);
    EXPECT_EQ(table.getCellItem(0), nullptr);
    table.layoutIfNeeded(); // an empty table lays out nothing
    EXPECT_TRUE(table.subViewsRectArray.empty());

    // Holding the cells here allows comparing the very same objects and keeps them alive after the
    // table is emptied.
    std::vector<std::shared_ptr<NamedCell>> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(cell(QString::number(i)));
        table.addRow(cells.back());
    }
    EXPECT_EQ(table.getCellItemCount(), 10);
    EXPECT_EQ(table.getCellItem(9), cells[9]);
    EXPECT_EQ(table.getCellItem(10), nullptr);
    EXPECT_EQ(table.getCellItem(-1), nullptr);

    // No cell is the caller's error, reported before anything changes.
    EXPECT_THROW(table.addRow(nullptr), std::invalid_argument);
    EXPECT_THROW(table.addSection(nullptr), std::invalid_argument);
    // Unlike addRow and addSection, addItem ignores a null cell without throwing.
    table.addItem(nullptr);
    table.addItem(std::make_shared<TAK_UI_View>()); // not a cell: refused
    EXPECT_EQ(table.getCellItemCount(), 10);

    table.empty(false);
    // The argument of empty decides whether a redraw is requested. The count of 0 also shows that
    // adding ten rows requested none.
    EXPECT_EQ(table.redraws, 0);
    EXPECT_EQ(table.getCellItemCount(), 0);
    EXPECT_EQ(cells[0]->cellType, 0); // a cell keeps its kind after it leaves
    // A cell that has left the table can be added again.
    table.addRow(cells[0]);
    table.empty(true);
    EXPECT_EQ(table.redraws, 1);
}
