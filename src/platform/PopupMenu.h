#pragma once

#include "platform/Menu.h"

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

// Test double: while set, it answers every pop-up menu instead of the user.
using PopupMenuResponder = std::function<std::shared_ptr<MenuItem>(const MenuItem& root)>;
void setPopupMenuResponder(PopupMenuResponder responder);

// Whether the primary mouse button is held down now. A pop-up menu that was
// shown during a press takes that press's release for itself.
bool primaryMouseButtonDown();

} // namespace platform
