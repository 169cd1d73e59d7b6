/*
 * Indexes size-managed controls by their nearest size-managed ancestor, looking past plain
 * controls in between. build makes the index from a flat list and keeps that list's order among
 * children; childrenOf then looks them up by platform control.
 */
#include "toolkit/sizing/SizeManagedControlTree.h"

#include "platform/windows/Control.h"

TAK_UI_SizeManagedControl* asSizeManaged(platform::Control* control)
{
    return dynamic_cast<TAK_UI_SizeManagedControl*>(control);
}

void SizeManagedControlTree::build(const std::vector<platform::Control*>& controls, const platform::Control* boundary)
{
    sizeManagedControlObjectsMainParents.clear();
    sizeManagedControlObjects.clear();
    m_childs = std::make_shared<ChildrenMap>();
    for (platform::Control* control : controls) {
        TAK_UI_SizeManagedControl* managed = asSizeManaged(control);
        if (!managed)
            continue;
        sizeManagedControlObjects.push_back(managed);
        platform::Control* parent = control->parent();
        if (parent && asSizeManaged(parent)) {
            file(parent, managed);
            continue;
        }
        const platform::Control* p = parent;
        bool filed = false;
        // The direct parent has already been tested, so each pass tests the next control up. The
        // boundary can still match, because it is tested as a grandparent before the loop stops at
        // it.
        while (p && p != boundary) {
            platform::Control* grandparent = p->parent();
            if (grandparent && asSizeManaged(grandparent)) {
                file(grandparent, managed);
                filed = true;
                break;
            }
            p = grandparent;
        }
        if (filed)
            continue;
        // A window's chain that runs out, or a container's chain that reaches
        // the container, makes a main parent.
        if (!boundary || p == boundary)
            sizeManagedControlObjectsMainParents.push_back(managed);
    }
}

void SizeManagedControlTree::file(const platform::Control* ancestor, TAK_UI_SizeManagedControl* control)
{
    // A new ancestor gets a null entry here; the reference makes the list created below land in
    // the map.
    std::shared_ptr<List>& list = (*m_childs)[ancestor];
    if (!list)
        list = std::make_shared<List>();
    list->push_back(control);
}

std::shared_ptr<SizeManagedControlTree::List> SizeManagedControlTree::childrenOf(const TAK_UI_SizeManagedControl* item) const
{
    if (m_childs && item) {
        auto it = m_childs->find(const_cast<TAK_UI_SizeManagedControl*>(item)->control());
        if (it != m_childs->end())
            return it->second;
    }
    // A childless control gets a new empty list that is not stored, so the result is non-null,
    // whereas a list found above is shared with the tree.
    return std::make_shared<List>();
}
