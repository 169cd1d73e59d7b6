// The event pages: a double-click on an event of the match detail that
// carries a link shows its page or media in a web page window.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "mainwindow/WindowWebURL.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentRecords.h"
#include "views/matchdetail/MatchDetailEvents.h"

#include <QLocale>

using window7::sameText;

void Window7::MatchDetailView_cellDoubleClicked(TAK_UI_ScrollViewMultiPanelTable& table, int32_t index)
{
    if (!sameText(table.getCurrentPanelId(), QStringLiteral("events")))
        return;
    const auto* row = dynamic_cast<MatchDetailEvents*>(table.getCellItem(index).get());
    if (!row)
        return;
    const MainWindowContext& context = MainWindowContext::current();
    const Tournament& tournament = context.tournament;
    const int32_t i = context.preferences.pref_CurrentDetailMatchIndex;
    const TournamentDateTime kickOff = tournament.dateOfMatch(i, false, context.preferences.pref_ConvertMatchDateToLocalTimezone)
                                           .date()
                                           .value_or(TournamentDateTime());
    const QLocale locale;
    const QString title = locale.toString(kickOff.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                          kickOffTimeText(locale, kickOff.time()) + QStringLiteral(" | ") +
                          tournament.team1OfMatch(i, false) + QStringLiteral(" : ") + tournament.team2OfMatch(i, false) +
                          QStringLiteral(" | ");
    const QString text = row->eventTime + QStringLiteral(" | ") + row->eventText;
    // The addresses come from the results server: anything but an absolute
    // http or https address (a data: page, a local file) opens nothing.
    if (!row->eventMediaURL.isEmpty())
        WindowWebURL::openEventLink(row->eventMediaURL, true, title, text);
    else if (!row->eventPageURL.isEmpty())
        WindowWebURL::openEventLink(row->eventPageURL, false, title, text);
}
