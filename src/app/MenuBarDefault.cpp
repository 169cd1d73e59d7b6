/*
 * Builds the program's menu bar once and hands that same object to whoever asks for it. The
 * constructor fills it through two calls, one for each menu, and both pass a table of rows to one
 * helper that turns the rows into items. Menus and items are appended in the order in which the
 * code lists them.
 */
#include "app/MenuBarDefault.h"

using platform::MenuItem;

namespace {
struct MenuRow {
    const char* name;
    const char* text;
    const char* shortcut;
    MenuItem::Kind kind;
};

void appendMenu(platform::MenuBar& bar, const char* menuName, const char* menuText,
                std::initializer_list<MenuRow> rows)
{
    // The menu goes into the bar empty and is then looked up by its name to be filled, so the name
    // must lead back to this menu.
    bar.append(std::make_shared<MenuItem>(menuName, menuText));
    auto menu = bar.find(menuName);
    for (const MenuRow& row : rows) {
        auto item = std::make_shared<MenuItem>(row.name, row.text, row.shortcut, row.kind);
        item->autoEnable = true;
        item->visible = true;
        menu->append(item);
    }
}
} // namespace

std::shared_ptr<MenuBarDefault> MenuBarDefault::instance()
{
    static std::shared_ptr<MenuBarDefault> bar;
    // Nothing resets the static pointer, so the bar lives until the program ends.
    if (!bar)
        bar = std::make_shared<MenuBarDefault>();
    return bar;
}

MenuBarDefault::MenuBarDefault()
{
    Untitled0();
    Untitled1();
}

void MenuBarDefault::Untitled0()
{
    appendMenu(*this, "FileMenu", "File",
               {
                   {"FileResetalldata", "Reset all data...", "", MenuItem::Kind::Plain},
                   {"FileQuit", "Quit", "Cmd+Q", MenuItem::Kind::Quit},
               });
}

void MenuBarDefault::Untitled1()
{
    appendMenu(*this, "EditMenu", "Edit",
               {
                   {"EditUndo", "Undo", "Cmd+Z", MenuItem::Kind::Plain},
                   {"UntitledMenu1", "-", "", MenuItem::Kind::Plain},
                   {"EditCut", "Cut", "Cmd+X", MenuItem::Kind::Plain},
                   {"EditCopy", "Copy", "Cmd+C", MenuItem::Kind::Plain},
                   {"EditPaste", "Paste", "Cmd+V", MenuItem::Kind::Plain},
                   {"EditClear", "Clear", "", MenuItem::Kind::Plain},
                   {"UntitledMenu0", "-", "", MenuItem::Kind::Plain},
                   {"EditSelectAll", "Select all", "Cmd+A", MenuItem::Kind::Plain},
               });
}
