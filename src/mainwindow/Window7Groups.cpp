// The main window's operations on the group tables.
#include "mainwindow/Window7.h"

#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "views/ViewData.h"
#include "views/groups/GroupsTableBuilder.h"

void Window7::buildGroupsTable()
{
    GroupsTableBuilder::build(viewData(), TableGroups());
}

void Window7::updateGroupsTable(bool redraw)
{
    GroupsTableBuilder::update(viewData(), TableGroups(), redraw);
}
