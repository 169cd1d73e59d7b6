// Time per call of the tournament queries that refill whole views, on the
// built-in matches data and a generated results tree of a full tournament
// (every match played, about 30 events each, extra statistics and line-ups).
// The peer of the match orders is the same sort done as a plain bubble sort,
// the quadratic way of exchanging neighbours until a pass is clean.

#include "app/App.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/TournamentRecords.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

App* g_app = nullptr;

const char* const kTeams[] = {"ALG", "ARG", "AUS", "BEL", "BIH", "BRA", "CHI", "CIV", "CMR", "COL", "CRC", "CRO",
    "ECU", "ENG", "ESP", "FRA", "GER", "GHA", "GRE", "HON", "IRN", "ITA", "JPN", "KOR", "MEX", "NED", "NGA", "POR",
    "RUS", "SUI", "URU", "USA"};

std::string event(int side, int minute, int added, int player, const char* code)
{
    return "<dict>\n<key>T</key>\n<integer>" + std::to_string(side) + "</integer>\n<key>M</key>\n<integer>"
        + std::to_string(minute) + "</integer>\n<key>ME</key>\n<integer>" + std::to_string(added)
        + "</integer>\n<key>P</key>\n<string>" + (player > 0 ? std::to_string(player) : std::string())
        + "</string>\n<key>K</key>\n<string>" + code + "</string>\n</dict>\n";
}

std::string pair(const char* key, int side1, int side2)
{
    return std::string("<key>") + key + "</key>\n<array>\n<integer>" + std::to_string(side1)
        + "</integer>\n<integer>" + std::to_string(side2) + "</integer>\n</array>\n";
}

// A played match: goals, cards and substitutions on both sides, and a
// shoot-out after a draw in a knockout match.
std::string matchResult(int match)
{
    std::string events = event(0, 0, 0, 0, "T1S");
    const int goals1 = match % 4, goals2 = (match / 3) % 3;
    for (int i = 0; i < goals1; ++i)
        events += event(1, 10 + 17 * i, 0, 9 + i, i == 2 ? "GP" : "GS");
    for (int i = 0; i < goals2; ++i)
        events += event(2, 15 + 21 * i, i, 10 + i, i == 1 ? "GA" : "GS");
    events += event(1, 33, 0, 4, "YC") + event(2, 38, 0, 6, "YC") + event(0, 45, 2, 0, "T1E")
        + event(0, 45, 0, 0, "T2S");
    for (int i = 0; i < 3; ++i) {
        events += event(1, 60 + 5 * i, 0, 12 + i, "IN") + event(1, 60 + 5 * i, 0, 2 + i, "OUT");
        events += event(2, 62 + 5 * i, 0, 14 + i, "IN") + event(2, 62 + 5 * i, 0, 3 + i, "OUT");
    }
    events += event(2, 80, 0, 5, "RC") + event(1, 85, 0, 7, "PK") + event(0, 90, 4, 0, "T2E");
    if (match >= 48 && goals1 == goals2) {
        events += event(0, 120, 0, 0, "TEPS");
        for (int i = 0; i < 5; ++i) {
            events += event(1, 0, 0, 7 + i, "GPPS");
            events += event(2, 0, 0, 8 + i, i == 3 ? "PKPS" : "GPPS");
        }
        events += event(0, 0, 0, 0, "TEPE");
    }
    events += event(0, 90, 4, 0, "TME");
    std::string lineUp;
    for (int i = 1; i <= 14; ++i)
        lineUp += (i > 1 ? "," : "") + std::to_string(i);
    return "<dict>\n<key>E</key>\n<array>\n" + events + "</array>\n<key>EES</key>\n<dict>\n" + pair("CK", 5, 3)
        + pair("FK", 12, 9) + pair("FC", 14, 10) + pair("FS", 10, 14) + pair("OS", 2, 3) + pair("SI", 4, 2)
        + pair("SO", 6, 1) + pair("PO", 55, 45) + "</dict>\n<key>F</key>\n<array>\n<string>" + lineUp
        + "</string>\n<string>" + lineUp + "</string>\n</array>\n</dict>\n";
}

// Writes the results file of a finished tournament and loads its trees;
// every knockout slot is filled by a team.
void loadFullResults(App& app, const std::filesystem::path& folder)
{
    std::string body = "<key>TeamsStage2</key>\n<dict>\n";
    const char* const placeholders[] = {"1A", "2A", "1B", "2B", "1C", "2C", "1D", "2D", "1E", "2E", "1F", "2F", "1G", "2G",
        "1H", "2H", "W49", "W50", "W51", "W52", "W53", "W54", "W55", "W56", "W57", "W58", "W59", "W60", "W61",
        "W62", "L61", "L62"};
    int team = 0;
    for (const char* slot : placeholders)
        body += std::string("<key>") + slot + "</key>\n<string>" + kTeams[team++ % 32] + "</string>\n";
    body += "</dict>\n<key>MatchesResults</key>\n<array>\n";
    for (int match = 0; match < 64; ++match)
        body += matchResult(match);
    body += "</array>\n";
    const std::filesystem::path file = folder / "results-bench.xml";
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" << body
                        << "</dict>\n</plist>\n";
    plist results(file);
    app.teamStage2 = results.root->child("TeamsStage2");
    app.matchesResults = results.root->child("MatchesResults");
}

void BM_BuildMatchOrders(benchmark::State& state)
{
    for (auto _ : state) {
        g_app->buildIndexes();
        benchmark::DoNotOptimize(g_app->byDateIndex.get());
    }
}
BENCHMARK(BM_BuildMatchOrders)->Unit(benchmark::kMicrosecond);

// The 64 items of one order (0: by date, 1: by stage) in match-index order,
// as the build adds them.
std::vector<TAK_ComparableItemsSorter::Item> itemsToSort(int which)
{
    g_app->buildIndexes();
    const auto& sorter = which == 0 ? g_app->byDateIndex : g_app->byStageIndex;
    std::vector<TAK_ComparableItemsSorter::Item> items(64);
    for (const auto& item : sorter->itemArray)
        items[static_cast<std::size_t>(item->preSortingIndex)] = item;
    return items;
}

// Peer: the same items sorted by exchanging neighbours until a pass is clean.
void BM_BubbleSortPeer(benchmark::State& state)
{
    const auto items = itemsToSort(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<TAK_ComparableItemsSorter::Item> order = items;
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (std::size_t i = 0; i + 1 < order.size(); ++i) {
                if (order[i]->Operator_Compare(*order[i + 1]) > 0) {
                    std::swap(order[i], order[i + 1]);
                    exchanged = true;
                }
            }
        }
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_BubbleSortPeer)->ArgName("byStage")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ItemsSorterSort(benchmark::State& state)
{
    const auto items = itemsToSort(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TAK_ComparableItemsSorter sorter;
        sorter.itemArray = items;
        sorter.sort();
        benchmark::DoNotOptimize(sorter.itemArray.data());
    }
}
BENCHMARK(BM_ItemsSorterSort)->ArgName("byStage")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A full refill of the group tables: 32 teams.
void BM_GroupStatisticsAllTeams(benchmark::State& state)
{
    for (auto _ : state) {
        for (const char* team : kTeams)
            benchmark::DoNotOptimize(g_app->groupStatsOfTeam(QString::fromLatin1(team)));
    }
}
BENCHMARK(BM_GroupStatisticsAllTeams)->Unit(benchmark::kMicrosecond);

// A full refill of the calendar's results: 64 matches.
void BM_ScoreStringsAllMatches(benchmark::State& state)
{
    for (auto _ : state) {
        for (int match = 0; match < 64; ++match)
            benchmark::DoNotOptimize(g_app->stringArrayResultsOfMatch(match, false));
    }
}
BENCHMARK(BM_ScoreStringsAllMatches)->Unit(benchmark::kMicrosecond);

// The match detail of one knockout match: scorers, statistics and line-ups.
void BM_MatchDetailPanes(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_app->stringArrayResultsOfMatch(63, true));
        benchmark::DoNotOptimize(g_app->statsOfMatch(63));
        benchmark::DoNotOptimize(g_app->formationsOfMatch(63));
    }
}
BENCHMARK(BM_MatchDetailPanes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    QTemporaryDir folder;
    int appArgc = 1;
    char name[] = "bench_tournament";
    char* appArgv[] = {name, nullptr};
    App app(appArgc, appArgv);
    g_app = &app;
    app.appDataFolder = folder.path().toStdString();
    app.DBFile_Matches = QStringLiteral("matches.xml");
    app.tournamentGMTOffset = -3.0;
    app.loadMatchesData();
    loadFullResults(app, app.appDataFolder);
    if (app.matches->count() != 64 || app.matchesResults->count() != 64) {
        std::fprintf(stderr, "the benchmark data did not load\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app = nullptr;
    return 0;
}
