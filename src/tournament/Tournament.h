#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class plistDict;
class TAK_ComparableItemsSorter;
class TournamentValue;
class GroupStatistics;
class MatchStatistics;
class FormationsRecord;
namespace platform {
struct Color;
}

// The tournament data and the queries over them: the built-in matches data,
// the names of the current language and the results data, which it is given,
// the two match orders and the UTC offsets.
//
// The queries compute every answer anew from those trees; they never change
// them and answer empty text or nothing for what they cannot find. Match
// indexes run 0 to 63; sides are 1 and 2 (any side other than 1 is side 2).
// (Types in tournament/TournamentRecords.h, platform/graphics/Color.h.)
class Tournament {
public:
    using Node = std::shared_ptr<plistDict>;

    Tournament();
    ~Tournament();
    Tournament(const Tournament&) = delete;
    Tournament& operator=(const Tournament&) = delete;

    // ---- The data --------------------------------------------------------------
    // The built-in matches data: the 64 matches, the group draw, the squads,
    // and its Base64 text as the program holds it.
    Node matches;
    Node groups;
    Node teamsPlayers;
    QString MatchesData;
    // The names of the current language (team, stage and venue names), set
    // by whoever loads a language.
    Node teams;
    Node stages;
    Node locations;
    // The results data; every load replaces all four (setResultsData).
    Node globals;
    Node standing;
    Node teamStage2;
    Node matchesResults;
    // The orders of the match calendar (buildIndexes).
    std::shared_ptr<TAK_ComparableItemsSorter> byDateIndex;
    std::shared_ptr<TAK_ComparableItemsSorter> byStageIndex;
    // The UTC offsets (hours) of the user's zone at start-up and of the
    // tournament's.
    double localGMTOffset = 0;
    double tournamentGMTOffset = 0;

    // Writes the built-in matches data to the transient file, reads matches,
    // groups and teamsPlayers from it and deletes it; an empty path or a
    // folder that takes no file reads them from memory. After a failure
    // (with its message box) the three trees are empty.
    void loadMatchesData(const std::filesystem::path& transientFile);
    // Builds byDateIndex (kick-off order) and byStageIndex (tournament order);
    // both are empty when the matches data did not load.
    void buildIndexes();
    // Takes the four results nodes of a results tree, an empty one for each
    // that it lacks (all four without a tree).
    void setResultsData(const Node& root);

    // ---- Match and team queries ---------------------------------------------------
    TournamentValue dataOfMatch(int32_t matchIndex, const QString& key) const;
    // The kick-off as a date-time (or its short-date text with asText): in
    // local time, at the local zone's offset on that date, or in the
    // tournament's time. Nothing (empty text) for a match without one.
    TournamentValue dateOfMatch(int32_t matchIndex, bool asText, bool toLocalTime) const;
    QString cityOfMatch(int32_t matchIndex) const;
    QString stadiumOfMatch(int32_t matchIndex) const;
    QString stageOfMatch(int32_t matchIndex, bool raw) const;
    static QString stageLetterOfStage(const QString& stage);
    QString stageLetterOfMatch(int32_t matchIndex) const;
    static platform::Color colorOfStage(const QString& stage);
    QString teamOfMatch(int32_t matchIndex, int32_t side, bool raw) const;
    QString team1OfMatch(int32_t matchIndex, bool raw) const;
    QString team2OfMatch(int32_t matchIndex, bool raw) const;
    QString refereeOfMatch(int32_t matchIndex) const;
    QString teamOfGroup(const QString& group, int32_t position, bool fromStanding, bool raw) const;
    QString groupOfTeam(const QString& team, bool raw) const;
    QString teamName(const QString& code) const;

    // Match events and score strings: element 0 for side 1, 1 for side 2.
    // Scorer lines end with "\n" each.
    Node eventsOfMatch(int32_t matchIndex) const;
    QStringList scoreStringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines) const;
    QStringList stringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines) const;
    QString stringResultsOfMatch(int32_t matchIndex, int32_t side, bool scorerLines) const;

    // Players, by team code and shirt-number key ("1" to "23", "CO").
    QString playerOfTeam(const QString& team, const QString& number, bool withNumber, bool withFirstName) const;
    QString playerRoleOfTeam(const QString& team, const QString& number) const;

    // Group statistics of a team over the group matches that have begun.
    GroupStatistics groupStatsOfTeam(const QString& team) const;

    // Match statistics (in display order) and line-ups.
    MatchStatistics statsOfMatch(int32_t matchIndex) const;
    static MatchStatistics sortStatsKey(const MatchStatistics& statistics);
    FormationsRecord formationsOfMatch(int32_t matchIndex) const;

    // Always the empty text.
    QString shortDateWithoutYear() const;

    // ---- What the results data must fill -------------------------------------------
    // The group draw: each group's key and the codes of its teams, in the
    // order of the matches data.
    std::vector<std::pair<std::string, std::vector<std::string>>> groupTeams() const;
    // The team placeholders of the knockout matches ("1A", "W49", "L61"):
    // every side of a match that is no team of a group, once, in match order.
    std::vector<std::string> knockoutPlaceholders() const;
};
