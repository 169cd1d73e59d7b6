/*
 * Builds a tree of menu items, each sharing ownership of its children, and searches it by name.
 */
#include "platform/windows/Menu.h"

namespace platform {

MenuItem::MenuItem(QString itemName, QString itemText, QString itemShortcut, Kind itemKind)
    : name(std::move(itemName))
    , text(std::move(itemText))
    , shortcut(std::move(itemShortcut))
    , kind(itemKind)
{
}

void MenuItem::append(std::shared_ptr<MenuItem> item)
{
    m_children.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::find(const QString& itemName) const
{
    // Depth first: an item's descendants come before its next sibling, so the first of duplicate
    // names in menu order wins.
    for (const auto& item : m_children) {
        if (item->name == itemName)
            return item;
        if (auto found = item->find(itemName))
            return found;
    }
    return nullptr;
}

} // namespace platform
