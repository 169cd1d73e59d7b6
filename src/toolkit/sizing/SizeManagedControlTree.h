#pragma once

#include "toolkit/sizing/TAK_UI_SizeManagedControl.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class Control;
}

// The size-managed controls of a window or container control: all of them in
// control order, the children filed under each one's nearest managed ancestor,
// and the main parents (managed controls without a managed ancestor).
class SizeManagedControlTree {
public:
    using List = TAK_UI_SizeManagedControlList;
    using ChildrenMap = std::unordered_map<const platform::Control*, std::shared_ptr<List>>;

    // Builds the tree anew from the holder's control list. For a container,
    // boundary is the control that stands for it in its window: a parent chain
    // that reaches it makes a main parent; one that runs out files nothing.
    void build(const std::vector<platform::Control*>& controls, const platform::Control* boundary = nullptr);

    bool built() const { return m_childs != nullptr; }
    // The list filed under the item (the tree's own list), or a new empty one.
    std::shared_ptr<List> childrenOf(const TAK_UI_SizeManagedControl* item) const;

    List sizeManagedControlObjects;
    List sizeManagedControlObjectsMainParents;
    const std::shared_ptr<ChildrenMap>& sizeManagedControlObjectsChilds() const { return m_childs; }

private:
    void file(const platform::Control* ancestor, TAK_UI_SizeManagedControl* control);

    std::shared_ptr<ChildrenMap> m_childs;
};

// The drag state of a resize manager: the first resizing event of a drag
// builds the tree and resizes nothing; later resizing events run a resize
// pass; the resized event builds the tree when no drag came before, ends the
// drag and runs a pass.
class ResizeDragState {
public:
    template <typename Build, typename Pass>
    void resizing(Build&& build, Pass&& pass)
    {
        if (!m_started) {
            m_started = true;
            build();
            return;
        }
        pass();
    }

    template <typename Build, typename Pass>
    void resized(Build&& build, Pass&& pass)
    {
        if (!m_started)
            build();
        m_started = false;
        pass();
    }

    bool started() const { return m_started; }

private:
    bool m_started = false;
};

// The interface of a control, when it has one.
TAK_UI_SizeManagedControl* asSizeManaged(platform::Control* control);
