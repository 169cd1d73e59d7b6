// The match detail page's header: every field for the stored match.
#include "views/matchdetail/MatchDetailPage.h"

#include "app/App.h"
#include "tournament/TournamentDateTime.h"
#include "tournament/TournamentRecords.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <QLocale>

namespace matchdetail {

void buildMatchDetailHeader(MatchDetailHeader& header)
{
    App& app = App::instance();
    const int32_t i = storedMatchIndex(app);

    header.matchNumber = i + 1;
    header.stageColor = App::colorOfStage(app.stageOfMatch(i, true));
    const std::optional<TournamentDateTime> kickOff =
        app.dateOfMatch(i, false, app.pref_ConvertMatchDateToLocalTimezone).date();
    const QLocale locale;
    header.date = kickOff ? locale.toString(kickOff->date(), QLocale::LongFormat) : QString();
    header.time = kickOff ? kickOffTimeText(locale, kickOff->time()) : QString();
    header.team1 = app.team1OfMatch(i, false);
    header.team2 = app.team2OfMatch(i, false);
    header.stage_or_date = app.stageLetterOfMatch(i);
    const QStringList results = app.stringArrayResultsOfMatch(i, false);
    header.result1 = results.value(0);
    header.result2 = results.value(1);
    header.city = app.cityOfMatch(i);
    header.stadium = app.stadiumOfMatch(i);

    const QString code1 = app.team1OfMatch(i, true);
    const QString code2 = app.team2OfMatch(i, true);
    header.flag1_M = app.flagOfTeam(code1, QStringLiteral("M"));
    header.flag2_M = app.flagOfTeam(code2, QStringLiteral("M"));
    header.flag1_S = app.flagOfTeam(code1, QStringLiteral("S"));
    header.flag2_S = app.flagOfTeam(code2, QStringLiteral("S"));
    header.flag1_L = app.flagOfTeam(code1, QStringLiteral("L"));
    header.flag2_L = app.flagOfTeam(code2, QStringLiteral("L"));
}

} // namespace matchdetail
