/*
 * Collects what the match views draw of one match by putting a series of queries to the tournament
 * and storing the answers in a plain value. The match index goes to the queries unchanged; just
 * the number shown to users is shifted by one. The teams are asked for twice, first for the
 * displayed names and then for the codes that select the flags.
 */
#include "views/MatchSummary.h"

#include "resources/flags/FlagLookup.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentDateTime.h"
#include "tournament/TournamentRecords.h"
#include "views/ViewData.h"

#include <QLocale>

#include <optional>

MatchSummary summaryOfMatch(const ViewData& data, int32_t matchIndex)
{
    const Tournament& queries = data.tournament;
    MatchSummary summary;
    summary.matchIndex = matchIndex;
    summary.matchNumber = matchIndex + 1;
    summary.stageColor = Tournament::colorOfStage(queries.stageOfMatch(matchIndex, true));
    summary.stageLetter = queries.stageLetterOfMatch(matchIndex);

    const std::optional<TournamentDateTime> kickOff =
        queries.dateOfMatch(matchIndex, false, data.localKickOffTimes).date();
    // Both tests are needed: the optional may be empty, and a date it does hold may still be
    // invalid. In either case the four texts stay empty strings.
    if (kickOff && kickOff->isValid()) {
        const QLocale locale;
        summary.kickOffTime = kickOffTimeText(locale, kickOff->time());
        summary.kickOffShortDate = kickOff->shortDate(locale);
        summary.kickOffLongDate = locale.toString(kickOff->date(), QLocale::LongFormat);
        // Plain numbers without padding, so 12 June gives 6/12 and 1 July gives 7/1.
        summary.kickOffMonthDay = QStringLiteral("%1/%2").arg(kickOff->month()).arg(kickOff->day());
    }

    summary.team1 = queries.team1OfMatch(matchIndex, false);
    summary.team2 = queries.team2OfMatch(matchIndex, false);
    const QStringList results = queries.stringArrayResultsOfMatch(matchIndex, false);
    // QStringList::value gives an empty string for a position the list does not have, where
    // operator[] would read out of bounds.
    summary.result1 = results.value(0);
    summary.result2 = results.value(1);
    summary.city = queries.cityOfMatch(matchIndex);
    summary.stadium = queries.stadiumOfMatch(matchIndex);

    const QString code1 = queries.team1OfMatch(matchIndex, true);
    const QString code2 = queries.team2OfMatch(matchIndex, true);
    summary.flag1_S = flags::flagOfTeam(code1, QStringLiteral("S"));
    summary.flag1_M = flags::flagOfTeam(code1, QStringLiteral("M"));
    summary.flag1_L = flags::flagOfTeam(code1, QStringLiteral("L"));
    summary.flag2_S = flags::flagOfTeam(code2, QStringLiteral("S"));
    summary.flag2_M = flags::flagOfTeam(code2, QStringLiteral("M"));
    summary.flag2_L = flags::flagOfTeam(code2, QStringLiteral("L"));
    return summary;
}
