// The calendar's bar: the grouping buttons (by date, by stage) and the team
// filter field, each rebuilding the calendar.
#include "mainwindow/Window7.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"

void Window7::TAK_UI_MultiStateImageCanvas1_open(TAK_UI_DeactivableBackground& bar)
{
    bar.setSourceImage(bg_leopard_commandbar_dark());
}

void Window7::ButtonByDate_action(TAK_UI_Button&)
{
    ButtonByDate().setValue(true);
    ButtonByStage().setValue(false);
    matchesGroupingOrder = 0;
    buildMatchesTable();
    updateMatchesTable(true);
}

void Window7::ButtonByStage_action(TAK_UI_Button&)
{
    ButtonByStage().setValue(true);
    ButtonByDate().setValue(false);
    matchesGroupingOrder = 1;
    buildMatchesTable();
    updateMatchesTable(true);
}

void Window7::TeamFilterField_textChange(TAK_UI_SearchField&)
{
    buildMatchesTable();
    updateMatchesTable(true);
}
