// The main window's operations on the match calendar.
#include "mainwindow/Window7.h"

#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "views/ViewData.h"
#include "views/calendar/MatchesTableBuilder.h"

// Hands the calendar's data, table and grouping order to MatchesTableBuilder. The filter text goes
// in only on a build, so a changed filter needs a build and not just an update.
void Window7::buildMatchesTable()
{
    MatchesTableBuilder::build(viewData(), TableMatches(), matchesGroupingOrder, TeamFilterField().Text());
}

void Window7::updateMatchesTable(bool refresh)
{
    MatchesTableBuilder::update(viewData(), TableMatches(), matchesGroupingOrder, refresh);
}
