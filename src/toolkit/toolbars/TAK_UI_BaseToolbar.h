#pragma once

#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/buttons/TAK_UI_ToolbarEventReceiver.h"

#include <QString>

#include <functional>
#include <vector>

class TAK_UI_SizeManagedControl;

// A drawn bar holding a row of size-managed controls (its items: the
// controls placed directly in it). At its first open it records where each
// item sits and how wide it is; whenever its width then changes, the whole
// change since open is shared out over the items marked flexible in the
// toolbar, fixed items keep their widths, and every item moves so that the
// row stays closed. Presses of buttons placed in it are raised again as the
// toolbar's "action".
class TAK_UI_BaseToolbar : public TAK_UI_DeactivableBackground, public TAK_UI_ToolbarEventReceiver {
public:
    explicit TAK_UI_BaseToolbar(const QString& name = {});

    // Raised event: a press of an item (after its own handling, before the
    // button's own "action"). The size-managed canvas's "resized" is raised
    // after the layout of the items.
    std::function<void(const QString& name, TAK_UI_ToolbarEventSender* sender)> action;

    // At open, place the items side by side from the left edge, with this gap
    // before each, instead of keeping their positions.
    bool autoPositionEnclosedItems = false;
    int32_t defaultControlsSpacing = 0;
    // Kept for the form; the layout is always horizontal.
    int32_t toolBarOrientation = 0;

    // Collects and records the items; run once, at open.
    virtual void initializeEnclosedControls();
    void Event_resized() override;
    void receiveEvent(const QString& name, TAK_UI_ToolbarEventSender* sender) override;

    // The items in left-to-right order, as recorded at open.
    size_t itemCount() const { return items.size(); }
    TAK_UI_SizeManagedControl* item(size_t index) const { return items[index]; }

    // The longest text the layout diagnostics keep in each debug label.
    static constexpr int kDiagnosticTextLimit = 4096;

protected:
    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;
    // The items follow a change of the toolbar's width at once, so that they
    // are drawn in their new places in the same paint as the toolbar (its
    // "resized" at the next paint then finds them placed).
    void sizeChanged() override;

private:
    void handleResize();
    // The size-managed controls on the window, in address order.
    std::vector<const TAK_UI_SizeManagedControl*> placedItems() const;

    int32_t FlexibleItemsCount = 0;
    std::vector<int32_t> initialControlsPosX;
    std::vector<int32_t> initialControlsWidth;
    std::vector<bool> initialControlsFlexible;
    int32_t initialWidth = 0;
    bool enclosedControlsRecorded = false;
    std::vector<TAK_UI_SizeManagedControl*> items;
    int32_t lastWidth = 0;
};
