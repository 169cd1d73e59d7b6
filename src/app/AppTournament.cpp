// The application's tournament operations: the loading of the built-in
// matches data into the data folder's transient file, and the queries, all
// forwarded to the Tournament object of src/tournament.
#include "app/App.h"

#include "platform/graphics/Color.h"
#include "tournament/TournamentRecords.h"

// Start-up calls this once the data folder is established and held, and before the language and
// the results are loaded. The file it names is deleted again when the program quits.
void App::loadMatchesData()
{
    m_tournament.loadMatchesData(dataFile(DBFile_Matches));
}

// Called last of the loading steps at start-up, after the matches, the language and the results,
// and before the main window is created.
void App::buildIndexes()
{
    m_tournament.buildIndexes();
}

TournamentValue App::dataOfMatch(int32_t matchIndex, const QString& key)
{
    return m_tournament.dataOfMatch(matchIndex, key);
}

TournamentValue App::dateOfMatch(int32_t matchIndex, bool asText, bool toLocalTime)
{
    return m_tournament.dateOfMatch(matchIndex, asText, toLocalTime);
}

QString App::cityOfMatch(int32_t matchIndex)
{
    return m_tournament.cityOfMatch(matchIndex);
}

QString App::stadiumOfMatch(int32_t matchIndex)
{
    return m_tournament.stadiumOfMatch(matchIndex);
}

QString App::stageOfMatch(int32_t matchIndex, bool raw)
{
    return m_tournament.stageOfMatch(matchIndex, raw);
}

// Called on the class, not on m_tournament: the answer comes from the stage passed in, not from
// the loaded match data. stageLetterOfMatch is the variant that starts from a match index.
QString App::stageLetterOfStage(const QString& stage)
{
    return Tournament::stageLetterOfStage(stage);
}

QString App::stageLetterOfMatch(int32_t matchIndex)
{
    return m_tournament.stageLetterOfMatch(matchIndex);
}

// Static like stageLetterOfStage, so it too works from its argument without the application's
// tournament object.
platform::Color App::colorOfStage(const QString& stage)
{
    return Tournament::colorOfStage(stage);
}

QString App::teamOfMatch(int32_t matchIndex, int32_t side, bool raw)
{
    return m_tournament.teamOfMatch(matchIndex, side, raw);
}

QString App::team1OfMatch(int32_t matchIndex, bool raw)
{
    return m_tournament.team1OfMatch(matchIndex, raw);
}

QString App::team2OfMatch(int32_t matchIndex, bool raw)
{
    return m_tournament.team2OfMatch(matchIndex, raw);
}

QString App::refereeOfMatch(int32_t matchIndex)
{
    return m_tournament.refereeOfMatch(matchIndex);
}

// The two flags are adjacent bools, so swapping fromStanding and raw compiles without a warning
// and asks a different question.
QString App::teamOfGroup(const QString& group, int32_t position, bool fromStanding, bool raw)
{
    return m_tournament.teamOfGroup(group, position, fromStanding, raw);
}

QString App::groupOfTeam(const QString& team, bool raw)
{
    return m_tournament.groupOfTeam(team, raw);
}

// The names come from the tables that loadLocalizationData copies into m_tournament. A load that
// returns no language leaves the earlier tables in place, so names stay as they were.
QString App::teamName(const QString& code)
{
    return m_tournament.teamName(code);
}

// The return type needs its App:: prefix because it stands before the function's own qualified
// name, where the class scope does not apply yet.
App::Node App::eventsOfMatch(int32_t matchIndex)
{
    return m_tournament.eventsOfMatch(matchIndex);
}

QStringList App::scoreStringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines)
{
    return m_tournament.scoreStringArrayResultsOfMatch(matchIndex, scorerLines);
}

// Takes the same parameters as scoreStringArrayResultsOfMatch and returns the same type, so the
// compiler does not notice if one is called for the other.
QStringList App::stringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines)
{
    return m_tournament.stringArrayResultsOfMatch(matchIndex, scorerLines);
}

QString App::stringResultsOfMatch(int32_t matchIndex, int32_t side, bool scorerLines)
{
    return m_tournament.stringResultsOfMatch(matchIndex, side, scorerLines);
}

QString App::playerOfTeam(const QString& team, const QString& number, bool withNumber, bool withFirstName)
{
    return m_tournament.playerOfTeam(team, number, withNumber, withFirstName);
}

QString App::playerRoleOfTeam(const QString& team, const QString& number)
{
    return m_tournament.playerRoleOfTeam(team, number);
}

GroupStatistics App::groupStatsOfTeam(const QString& team)
{
    return m_tournament.groupStatsOfTeam(team);
}

MatchStatistics App::statsOfMatch(int32_t matchIndex)
{
    return m_tournament.statsOfMatch(matchIndex);
}

// Takes the statistics by const reference and hands back a separate value: a caller that wants the
// sorted form must use the result, as its own argument is not reordered.
MatchStatistics App::sortStatsKey(const MatchStatistics& statistics)
{
    return Tournament::sortStatsKey(statistics);
}

FormationsRecord App::formationsOfMatch(int32_t matchIndex)
{
    return m_tournament.formationsOfMatch(matchIndex);
}

QString App::shortDateWithoutYear()
{
    return m_tournament.shortDateWithoutYear();
}
