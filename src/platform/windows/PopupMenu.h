#pragma once

#include "platform/windows/Menu.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

namespace platform {

// Shows the children of root as a pop-up menu at the pointer and waits until
// the user chooses an item or dismisses the menu. Items with children open
// submenus, "-" items are separators, checked items show a check mark and
// disabled ones cannot be chosen. Answers the chosen item, or null. A menu
// without any item to choose is not shown and answers null. Without a user
// (see isNonInteractive) the menu closes by itself after a few seconds.
std::shared_ptr<MenuItem> popUpMenu(const std::shared_ptr<MenuItem>& root);

// Where a menu button's menu opens, in screen coordinates: the button and
// its current entry (null for none).
struct MenuButtonPlace {
    QRect button;
    std::shared_ptr<MenuItem> current;
};

// The pop-up menu of a menu button, opened as the desktop's pop-up buttons
// open theirs: the current entry over the button where the screen leaves room
// for the whole menu there, else the menu below the button, else above it,
// else beside it. A press on the button while the menu is open (the second
// click of a double-click) closes it without a choice, unless it lands on the
// current entry, which it then chooses: so it never picks another entry.
std::shared_ptr<MenuItem> popUpMenu(const std::shared_ptr<MenuItem>& root, const MenuButtonPlace& place);

// The top-left corner of a button's menu of the given size, for a button at
// `button` (screen coordinates) on the available area `screen`; `current` is
// the current entry's rectangle in the menu (invalid for none). Right to left,
// the menu's right edge aligns with the button's.
QPoint menuButtonMenuPosition(const QSize& menu, const QRect& current, const QRect& button, const QRect& screen,
                              bool rightToLeft);

// Test double: while set, it answers every pop-up menu instead of the user.
using PopupMenuResponder = std::function<std::shared_ptr<MenuItem>(const MenuItem& root)>;
void setPopupMenuResponder(PopupMenuResponder responder);

} // namespace platform
