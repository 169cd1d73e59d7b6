// The main window's operations on the match calendar.
#include "mainwindow/Window7.h"

#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "views/calendar/MatchesTableBuilder.h"

// Takes the search field's text as it stands at the call; header titles and team names stay unset
// until updateMatchesTable runs.
void Window7::buildMatchesTable()
{
    MatchesTableBuilder::build(TableMatches(), matchesGroupingOrder, TeamFilterField().Text());
}

// Leaves matchesGroupingOrder alone, which updateMatchesTable reads, so that must already be
// ByDate for the headers to get day titles.
void Window7::buildMatchestableByDate()
{
    MatchesTableBuilder::buildByDate(TableMatches(), TeamFilterField().Text());
}

void Window7::buildMatchestableByStage()
{
    MatchesTableBuilder::buildByStage(TableMatches(), TeamFilterField().Text());
}

void Window7::updateMatchesTable(bool refresh)
{
    MatchesTableBuilder::update(TableMatches(), matchesGroupingOrder, refresh);
}
