// The multi-panel table: one cell list per panel id, one shown at a time.
#include "ScrollViewsTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using platform::RecordingGraphics;

namespace {

// The names of the shown cells, in order.
QStringList shown(const TestMultiPanelTable& table)
{
    QStringList out;
    for (int i = 0; i < table.getCellItemCount(); ++i)
        out << table.getCellItem(i)->name();
    return out;
}

// The build of the match detail: "scorers" holds A, "events" B and C.
struct Built {
    TestMultiPanelTable table;
    std::shared_ptr<NamedCell> a = cell(QStringLiteral("A"));
    std::shared_ptr<NamedCell> b = cell(QStringLiteral("B"));
    std::shared_ptr<NamedCell> c = cell(QStringLiteral("C"));

    Built()
    {
        table.setBounds(0, 0, 300, 400);
        table.empty(false);
        table.setCurrentPanelId(QStringLiteral("scorers"));
        table.addRow(a);
        table.setCurrentPanelId(QStringLiteral("events"));
        table.addRow(b);
        table.addRow(c);
    }
};

} // namespace

TEST(MultiPanelTable, ShowsOnePanelAtATime)
{
    Built built;
    TestMultiPanelTable& table = built.table;
    EXPECT_EQ(table.getCellItemCount(), 0); // nothing shows while building

    table.showPanel(QStringLiteral("events"), true);
    EXPECT_EQ(shown(table), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(table.getCurrentPanelId(), QStringLiteral("events"));
    EXPECT_EQ(table.getCellItem(1), built.c);
    EXPECT_EQ(table.redraws, 1);
    std::vector<int> doubleClicks;
    table.cellDoubleClicked = [&](int32_t index) { doubleClicks.push_back(index); };
    table.Event_DoubleClick(10, 60); // C, the second cell of the panel
    EXPECT_EQ(doubleClicks, std::vector<int>{1});

    table.showPanel(QStringLiteral("scorers"), false);
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(table.needLayout);
    EXPECT_EQ(table.redraws, 1);
    RecordingGraphics g(300, 400);
    table.drawIntoGraphics(&g);
    EXPECT_EQ(stringCalls(g), QStringList{QStringLiteral("string(\"A\",0,0)")});

    // An unknown id changes nothing, but the redraw is still asked for.
    table.showPanel(QStringLiteral("formations"), true);
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});
    EXPECT_EQ(table.getCurrentPanelId(), QStringLiteral("scorers"));
    EXPECT_EQ(table.redraws, 2);
    // Ids compare with regard to case.
    table.showPanel(QStringLiteral("Events"), false);
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});

    // A panel named but left empty shows no cells.
    table.setCurrentPanelId(QStringLiteral("statistics"));
    table.showPanel(QStringLiteral("statistics"), true);
    EXPECT_TRUE(shown(table).isEmpty());
    EXPECT_EQ(table.getCurrentPanelId(), QStringLiteral("statistics"));
}

TEST(MultiPanelTable, FilingIntoPanels)
{
    Built built;
    TestMultiPanelTable& table = built.table;
    table.showPanel(QStringLiteral("events"), false);

    // An empty id is ignored: the current panel stays.
    table.setCurrentPanelId(QString());
    EXPECT_EQ(table.getCurrentPanelId(), QStringLiteral("events"));

    // A cell filed into the shown panel shows at its next showPanel.
    table.addRow(cell(QStringLiteral("D")));
    EXPECT_EQ(shown(table), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    table.showPanel(QStringLiteral("events"), false);
    EXPECT_EQ(shown(table), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));

    // Naming a panel again appends after its cells.
    table.setCurrentPanelId(QStringLiteral("scorers"));
    table.addSection(cell(QStringLiteral("E")));
    table.showPanel(QStringLiteral("scorers"), false);
    EXPECT_EQ(shown(table), (QStringList{QStringLiteral("A"), QStringLiteral("E")}));

    // One cell in two panels shows with either.
    table.setCurrentPanelId(QStringLiteral("formations"));
    table.addItem(built.a);
    table.showPanel(QStringLiteral("formations"), false);
    EXPECT_EQ(table.getCellItem(0), built.a);
    EXPECT_EQ(built.a->cellType, 0); // addItem keeps the kind

    // Not a cell, or none: refused.
    table.addItem(std::make_shared<TAK_UI_View>());
    table.addItem(nullptr);
    table.showPanel(QStringLiteral("formations"), false);
    EXPECT_EQ(table.getCellItemCount(), 1);
}

TEST(MultiPanelTable, EmptyingPanelsAndTheTable)
{
    Built built;
    TestMultiPanelTable& table = built.table;
    table.showPanel(QStringLiteral("scorers"), false);

    // Removing another panel removes the shown cells too and clears the id.
    table.emptyPanel(QStringLiteral("events"), false);
    EXPECT_EQ(table.getCellItemCount(), 0);
    EXPECT_TRUE(table.getCurrentPanelId().isEmpty());
    table.showPanel(QStringLiteral("events"), false); // gone
    EXPECT_EQ(table.getCellItemCount(), 0);
    table.showPanel(QStringLiteral("scorers"), false); // still there
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});

    // An unknown id only clears the current id.
    table.emptyPanel(QStringLiteral("nothing"), true);
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(table.getCurrentPanelId().isEmpty());
    EXPECT_EQ(table.redraws, 1);

    // With no current panel a cell is dropped; its kind is set all the same.
    auto dropped = cell(QStringLiteral("dropped"));
    table.addRow(dropped);
    EXPECT_EQ(dropped->cellType, 0);
    table.showPanel(QStringLiteral("scorers"), false);
    EXPECT_EQ(shown(table), QStringList{QStringLiteral("A")});

    table.empty(true);
    EXPECT_EQ(table.getCellItemCount(), 0);
    EXPECT_TRUE(table.getCurrentPanelId().isEmpty());
    EXPECT_EQ(table.redraws, 2);
    table.showPanel(QStringLiteral("scorers"), false); // every panel is gone
    EXPECT_EQ(table.getCellItemCount(), 0);
    table.addRow(cell(QStringLiteral("late")));
    EXPECT_EQ(table.getCellItemCount(), 0);
}
