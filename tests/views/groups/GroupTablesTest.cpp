// Building and filling the group tables: one header per group with teams in
// the standing, one row per team in standing order, and the fill from the
// language and the results.
#include "TablesTestSupport.h"

#include "localization/BuiltInLanguages.h"
#include "plist/plistDict.h"
#include "resources/flags/Flags.h"
#include "tournament/TournamentRecords.h"
#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupStatisticColumns.h"
#include "views/groups/GroupsSectionHeaderCell.h"
#include "views/groups/GroupsTableBuilder.h"

#include <algorithm>

using namespace tablestest;

namespace {

std::string teams(std::initializer_list<const char*> codes)
{
    std::string body;
    for (const char* code : codes)
        body += xml::string(code);
    return xml::array(body);
}

QStringList groupLines(const char* group, std::initializer_list<const char*> codes)
{
    QStringList lines{QStringLiteral("header %1").arg(QLatin1String(group))};
    for (const char* code : codes)
        lines << QStringLiteral("row %1").arg(QLatin1String(code));
    return lines;
}

class GroupTables : public TablesTest {
protected:
    template <class Cell>
    Cell& cellAt(int position)
    {
        auto* cell = dynamic_cast<Cell*>(table.getCellItem(position).get());
        if (!cell)
            throw std::runtime_error("unexpected cell at " + std::to_string(position));
        return *cell;
    }

    CountingTable table;
};

} // namespace

TEST_F(GroupTables, BuildFromTheDefaultStandingHoldsEightGroupsOfFour)
{
    GroupsTableBuilder::build(data(), table);
    QStringList expected{QStringLiteral("spacer")};
    expected << groupLines("G_A", {"BRA", "CRO", "MEX", "CMR"}) << groupLines("G_B", {"ESP", "NED", "CHI", "AUS"})
             << groupLines("G_C", {"COL", "GRE", "CIV", "JPN"}) << groupLines("G_D", {"URU", "CRC", "ENG", "ITA"})
             << groupLines("G_E", {"SUI", "ECU", "FRA", "HON"}) << groupLines("G_F", {"ARG", "BIH", "IRN", "NGA"})
             << groupLines("G_G", {"GER", "POR", "GHA", "USA"}) << groupLines("G_H", {"BEL", "ALG", "RUS", "KOR"})
             << QStringLiteral("spacer");
    EXPECT_EQ(describeTable(table), expected);
    EXPECT_EQ(table.getCellItemCount(), 42);
    EXPECT_EQ(table.getCellItem(0), table.getCellItem(41));
    EXPECT_EQ(table.refreshes, 0);
    // Unfilled until the update.
    EXPECT_EQ(cellAt<GroupRowCell>(2).team, QString());
    EXPECT_EQ(cellAt<GroupsSectionHeaderCell>(1).groupName, QString());
}

TEST_F(GroupTables, BuildFollowsTheStandingAsItIs)
{
    // Group A has three entries, group B none, group C is missing, group D's
    // teams are swapped; group E has an empty entry; group F is a dict whose
    // keys are not positions; the other groups are missing.
    const std::string standing = xml::key("G_A") + teams({"BRA", "CRO", "MEX"}) + xml::key("G_B") + xml::array("")
        + xml::key("G_D") + teams({"ITA", "ENG", "CRC", "URU"}) + xml::key("G_E") + teams({"SUI", "", "FRA"})
        + xml::key("G_F") + xml::dict(xml::key("x") + xml::string("ARG") + xml::key("y") + xml::string("BIH"));
    setResults({}, standing);
    const int32_t standingKeys = app->standing->count();
    GroupsTableBuilder::build(data(), table);
    QStringList expected{QStringLiteral("spacer")};
    expected << groupLines("G_A", {"BRA", "CRO", "MEX"}) << groupLines("G_D", {"ITA", "ENG", "CRC", "URU"})
             << groupLines("G_E", {"SUI", "FRA"}) << QStringLiteral("spacer");
    EXPECT_EQ(describeTable(table), expected);
    // Reading the standing leaves it as it was.
    EXPECT_EQ(app->standing->count(), standingKeys);
    EXPECT_EQ(app->standing->child("G_F")->count(), 2);

    // An empty group list leaves only the spacer, at both ends.
    app->groups = std::make_shared<plistDict>();
    GroupsTableBuilder::build(data(), table);
    EXPECT_EQ(describeTable(table), (QStringList{"spacer", "spacer"}));
}

TEST_F(GroupTables, FillGivesNamesCaptionsColoursFlagsAndFigures)
{
    using namespace xml;
    // Zodada 3-1 Croatia, Mexico 0-0 Cameroon, Zodada 1-1 Mexico (matches 0, 1, 16);
    // match 17 has not begun.
    setResults({{0, record(event(1, 10, "GS") + event(2, 20, "GS") + event(1, 30, "GP") + event(2, 40, "GA"))},
                {1, record("")},
                {16, record(event(1, 10, "GS") + event(2, 20, "GS"))}});
    GroupsTableBuilder::build(data(), table);
    GroupsTableBuilder::update(data(), table, false);
    EXPECT_EQ(table.refreshes, 0);

    const auto& header = cellAt<GroupsSectionHeaderCell>(1);
    EXPECT_EQ(header.groupName, QStringLiteral("Group A"));
    EXPECT_EQ(header.groupColor, platform::Color::rgb(23, 105, 56));
    EXPECT_EQ((QStringList{header.mp, header.mw, header.md, header.ml, header.gf, header.ga, header.pt}),
              (QStringList{"MP", "W", "D", "L", "GF", "GA", "Pts"}));

    const auto& zodada = cellAt<GroupRowCell>(2);
    EXPECT_EQ(zodada.team, QStringLiteral("Zodada"));
    EXPECT_EQ(zodada.stageColor, header.groupColor);
    EXPECT_EQ(zodada.flag_S, BRA_S());
    EXPECT_EQ(zodada.flag_M, BRA_M());
    EXPECT_EQ(zodada.flag_L, BRA_L());
    ASSERT_NE(zodada.flag_M, nullptr);
    EXPECT_EQ((std::vector<int>{zodada.mp, zodada.mw, zodada.md, zodada.ml, zodada.gf, zodada.ga, zodada.pt}),
              (std::vector<int>{2, 1, 1, 0, 4, 2, 4}));
    const auto& cameroon = cellAt<GroupRowCell>(5);
    EXPECT_EQ((std::vector<int>{cameroon.mp, cameroon.mw, cameroon.md, cameroon.ml, cameroon.gf, cameroon.ga,
                                cameroon.pt}),
              (std::vector<int>{1, 0, 1, 0, 0, 0, 1}));

    // Rows under group C carry its colour, as its header does.
    const auto& groupC = cellAt<GroupsSectionHeaderCell>(11);
    EXPECT_EQ(groupC.tag.toString(), QStringLiteral("G_C"));
    EXPECT_EQ(groupC.groupColor, platform::Color::rgb(51, 164, 157));
    for (int position = 12; position < 16; ++position)
        EXPECT_EQ(cellAt<GroupRowCell>(position).stageColor, groupC.groupColor);
    EXPECT_EQ(cellAt<GroupRowCell>(14).team, QString::fromUtf8("C\xC3\xB4te d'Ivoire"));

    GroupsTableBuilder::update(data(), table, true);
    EXPECT_EQ(table.refreshes, 1);
}

TEST_F(GroupTables, FillFollowsTheLanguageAndUnknownEntries)
{
    setResults({}, xml::key("G_A") + teams({"BRA", "XYZ"}) + xml::key("G_Z") + teams({"CRO"}));
    app->groups->SetString("G_Z", "");
    GroupsTableBuilder::build(data(), table);
    GroupsTableBuilder::update(data(), table, false);
    EXPECT_EQ(describeTable(table),
              (QStringList{"spacer", "header G_A", "row BRA", "row XYZ", "header G_Z", "row CRO", "spacer"}));
    // A code without a name, with the placeholder flags; a group without a
    // name or colour.
    EXPECT_EQ(cellAt<GroupRowCell>(3).team, QStringLiteral("XYZ (not found)"));
    EXPECT_EQ(cellAt<GroupRowCell>(3).flag_M, unknown_flag_M());
    EXPECT_EQ(cellAt<GroupsSectionHeaderCell>(4).groupName, QString());
    EXPECT_EQ(cellAt<GroupsSectionHeaderCell>(4).groupColor, platform::Color::rgb(0, 0, 0));

    app->loadLocalizationData(QStringLiteral("de"));
    GroupsTableBuilder::build(data(), table);
    GroupsTableBuilder::update(data(), table, false);
    EXPECT_EQ(cellAt<GroupsSectionHeaderCell>(1).groupName, QStringLiteral("Gruppe A"));
    EXPECT_EQ(describeTable(table).at(2), QStringLiteral("row BRA"));
}

TEST_F(GroupTables, EveryColumnHasItsCaptionInEveryLanguageAndItsFigureInTheStatistics)
{
    // A column whose caption a language lacks shows its key; one whose figure
    // the statistics lack shows 0: neither says a word, so this does.
    for (std::size_t i = 0; i < builtInLanguageCount(); ++i) {
        const BuiltInLanguage& language = builtInLanguages()[i];
        const QByteArray file = QByteArray::fromBase64(QByteArray(language.base64Data));
        for (const GroupStatisticColumn& column : kGroupStatisticColumns) {
            const QByteArray key = "<key>kGroupsView" + QByteArray(column.key.data(), column.key.size()) + "</key>";
            EXPECT_TRUE(file.contains(key)) << language.code << " has no " << key.constData();
        }
    }
    for (const char* team : {"BRA", "CMR"}) {
        const GroupStatistics statistics = data().tournament.groupStatsOfTeam(QLatin1String(team));
        for (const GroupStatisticColumn& column : kGroupStatisticColumns) {
            const bool held = std::any_of(statistics.entries().begin(), statistics.entries().end(),
                                          [&](const GroupStatistics::Entry& entry) { return entry.first == column.key; });
            EXPECT_TRUE(held) << team << " has no figure " << column.key.data();
        }
    }
}
