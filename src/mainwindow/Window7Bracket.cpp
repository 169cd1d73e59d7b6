// The main window's operations on the knockout bracket.
#include "mainwindow/Window7.h"

#include "views/ViewData.h"
#include "views/bracket/Stage2Table.h"
#include "views/bracket/Stage2View.h"

void Window7::buildStage2Table()
{
    stage2::buildTable(Stage2());
}

void Window7::updateStage2Table(bool redraw)
{
    stage2::updateTable(Stage2(), viewData(), redraw);
}
