/*
 * Lays out a row of controls inside a bar by recomputing every place from figures recorded at
 * open. Collecting the items fills parallel lists of positions, widths and flexible flags, all
 * indexed alike and sorted by position. A width change then reaches handleResize, at once through
 * sizeChanged and again through the resized event, where lastWidth makes the repeat harmless. That
 * method splits the growth over the flexible items, corrects it for size bounds, derives the new
 * positions and only then writes to the controls.
 */
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"

#include "platform/system/Diagnostics.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"
#include "toolkit/sizing/SizeManagedControlTree.h"
#include "toolkit/sizing/TAK_UI_SizeManagedControl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

TAK_UI_BaseToolbar::TAK_UI_BaseToolbar(const QString& name)
    : TAK_UI_DeactivableBackground(name)
{
}

void TAK_UI_BaseToolbar::Initialize_PreOpen()
{
    TAK_UI_DeactivableBackground::Initialize_PreOpen();
}

void TAK_UI_BaseToolbar::Initialize_PostOpen()
{
    // Collected after the open event, so whatever its handlers change in the items is part of the
    // recorded layout.
    initializeEnclosedControls();
    TAK_UI_DeactivableBackground::Initialize_PostOpen();
}

void TAK_UI_BaseToolbar::receiveEvent(const QString& name, TAK_UI_ToolbarEventSender* sender)
{
    if (action)
        action(name, sender);
}

void TAK_UI_BaseToolbar::initializeEnclosedControls()
{
    items.clear();
    initialControlsPosX.clear();
    initialControlsWidth.clear();
    initialControlsFlexible.clear();
    FlexibleItemsCount = 0;

    struct Record {
        TAK_UI_SizeManagedControl* item;
        int32_t posX;
        int32_t width;
        bool flexible;
    };
    std::vector<Record> records;
    if (window()) {
        const std::vector<platform::Control*> controls = window()->controls();
        for (platform::Control* control : controls) {
            // Only direct children count; a control nested in another container is left to that
            // container.
            if (control->parent() != this)
                continue;
            TAK_UI_SizeManagedControl* managed = asSizeManaged(control);
            if (!managed)
                continue;
            // The toolbar places the item sideways from now on, not the window.
            control->edgeLockLeft = false;
            control->edgeLockRight = false;
            // The item is initialised before its flag, position and width are read, so the record
            // shows it as its own initialisation leaves it.
            managed->initialize();
            managed->setManagedResizeDirections(false, true);
            const bool flexible = managed->flexibleResizeInToolbar();
            // Stored relative to the bar, so the layout still holds after the bar itself moves.
            records.push_back({managed, control->left() - left(), control->width(), flexible});
            if (flexible)
                ++FlexibleItemsCount;
        }
    }
    // Left-to-right order; items at the same place keep the window's order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.posX < b.posX; });
    for (const Record& record : records) {
        items.push_back(record.item);
        initialControlsPosX.push_back(record.posX);
        initialControlsWidth.push_back(record.width);
        initialControlsFlexible.push_back(record.flexible);
    }

    if (autoPositionEnclosedItems) {
        // With spacing 4 and widths 20 and 30, the recorded positions become 4 and 28. They
        // replace the measured ones, so later resizes start from this arrangement.
        int32_t x = left() + defaultControlsSpacing;
        for (size_t i = 0; i < items.size(); ++i) {
            initialControlsPosX[i] = x - left();
            x += initialControlsWidth[i] + defaultControlsSpacing;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            platform::Control* control = items[i]->control();
            control->setBounds(left() + initialControlsPosX[i], control->top(), initialControlsWidth[i],
                               control->height());
        }
    }
    // The baseline for every later layout; it must be taken together with the item records, since
    // growth is measured against it.
    initialWidth = width();
    lastWidth = width();
    enclosedControlsRecorded = true;
}

void TAK_UI_BaseToolbar::sizeChanged()
{
    TAK_UI_DeactivableBackground::sizeChanged();
    // The bar can change size before its items are recorded; laying out then would work from empty
    // lists and a zero baseline.
    if (enclosedControlsRecorded)
        handleResize();
}

void TAK_UI_BaseToolbar::Event_resized()
{
    handleResize();
    TAK_UI_DeactivableBackground::Event_resized();
}

std::vector<const TAK_UI_SizeManagedControl*> TAK_UI_BaseToolbar::placedItems() const
{
    // Only the window's own controls are looked into: an item removed (and
    // perhaps gone) since open is compared by its address, never reached.
    std::vector<const TAK_UI_SizeManagedControl*> placed;
    if (!window())
        return placed;
    for (platform::Control* control : window()->controls()) {
        if (const auto* managed = dynamic_cast<const TAK_UI_SizeManagedControl*>(control))
            placed.push_back(managed);
    }
    // Sorted because handleResize searches the list by halving; both use std::less, which gives
    // unrelated pointers a consistent order.
    std::sort(placed.begin(), placed.end(), std::less<>());
    return placed;
}

namespace {
int32_t floorDiv(int32_t value, int32_t parts)
{
    // Rounds towards minus infinity, unlike integer division: -5 over 2 gives -3, not -2. The
    // callers give the remainder to the last share.
    return static_cast<int32_t>(std::floor(static_cast<double>(value) / static_cast<double>(parts)));
}

// Appends to a debug label, keeping only the newest characters.
void appendDiagnostic(platform::Label& label, const QString& text)
{
    QString all = label.text() + text;
    if (all.size() > TAK_UI_BaseToolbar::kDiagnosticTextLimit)
        all = all.right(TAK_UI_BaseToolbar::kDiagnosticTextLimit);
    label.setText(all);
}
} // namespace

void TAK_UI_BaseToolbar::handleResize()
{
    const int32_t W = width();
    if (W == lastWidth)
        return;
    const size_t count = items.size();
    std::vector<int32_t> newWidths(count), newLefts(count);
    // Measured from the width at open, not from the last layout, so rounding never builds up over
    // many small resizes.
    const int32_t extra = W - initialWidth;
    // The flexible items as recorded at open: a flag changed later cannot
    // make the shares and the items disagree.
    const int32_t F = FlexibleItemsCount;

    // Without flexible items nothing moves or stretches; only lastWidth is updated.
    if (F > 0) {
        // An item removed from the window since open keeps its share but is
        // neither asked nor written.
        const std::vector<const TAK_UI_SizeManagedControl*> onWindow = placedItems();
        std::vector<bool> placed(count);
        for (size_t i = 0; i < count; ++i)
            placed[i] = std::binary_search(onWindow.begin(), onWindow.end(), items[i], std::less<>());

        std::vector<int32_t> shares(static_cast<size_t>(F));
        // The last share takes the remainder so that the sum is exact: 10 over three items gives
        // 3, 3 and 4, while -10 gives -4, -4 and -2.
        const int32_t base = floorDiv(extra, F);
        for (int32_t k = 0; k + 1 < F; ++k)
            shares[static_cast<size_t>(k)] = base;
        shares[static_cast<size_t>(F - 1)] = extra - base * (F - 1);

        // Widths; an item kept from its share passes the difference on to the
        // flexible items after it.
        int32_t k = 0;
        // Here k counts flexible items only, while i counts all items; k indexes the shares.
        for (size_t i = 0; i < count; ++i) {
            if (!initialControlsFlexible[i]) {
                newWidths[i] = initialControlsWidth[i];
                continue;
            }
            TAK_UI_SizeManagedControl* managed = items[i];
            int32_t& share = shares[static_cast<size_t>(k)];
            int32_t w = initialControlsWidth[i] + share;
            int32_t excess = 0;
            // A width cannot go below zero; the negative remainder becomes excess for later items
            // to absorb.
            if (w < 0) {
                excess = w;
                w = 0;
            }
            // Bounds are read only from items still on the window, as the pointer of a removed one
            // may no longer be valid. A bound of zero or less is ignored.
            if (placed[i] && managed->keepSizeInsideBounds()) {
                const int32_t minW = managed->minWidth(), maxW = managed->maxWidth();
                if (w < minW && minW > 0) {
                    excess += w - minW;
                    w = minW;
                }
                if (maxW > 0 && maxW < w) {
                    excess += w - maxW;
                    w = maxW;
                }
            }
            newWidths[i] = w;
            if (excess != 0) {
                // The share is cut to the change really made, because the positions below are
                // summed from shares. Example: width 50, share -20 and minimum 40 give excess -10,
                // so the share becomes -10 and two later flexible items take -5 more each.
                share -= excess;
                // Excess moves only to the right; earlier items are already settled, and after the
                // last flexible item it goes no further.
                const int32_t later = F - k - 1;
                if (later > 0) {
                    const int32_t part = floorDiv(excess, later);
                    for (int32_t j = k + 1; j + 1 < F; ++j)
                        shares[static_cast<size_t>(j)] += part;
                    shares[static_cast<size_t>(F - 1)] += excess - part * (later - 1);
                }
            }
            ++k;
        }

        // Positions: each item moves by the shares of the flexible items before it.
        QString text1, text2;
        int32_t sum = 0;
        k = 0;
        for (size_t i = 0; i < count; ++i) {
            // The sum is read before this item's own share is added, so an item's growth shifts
            // only those to its right.
            newLefts[i] = left() + initialControlsPosX[i] + sum;
            if (initialControlsFlexible[i])
                sum += shares[static_cast<size_t>(k++)];
            text1 += QString::number(i) + QLatin1Char('|') + QString::number(initialControlsPosX[i]) + QLatin1Char('|');
            text2 += QString::number(i) + QLatin1Char('|') + QString::number(newLefts[i]) + QLatin1Char('<') +
                     QString::number(sum) + QLatin1Char('>');
        }
        // The layout's numbers go to the debug window's labels when it is open.
        if (platform::Label* label = platform::figuresLabel(1))
            appendDiagnostic(*label, text1);
        if (platform::Label* label = platform::figuresLabel(2))
            appendDiagnostic(*label, text2);

        // Writing starts once all widths and positions are known, and values already right are
        // left alone to spare needless updates.
        for (size_t i = 0; i < count; ++i) {
            if (!placed[i])
                continue;
            platform::Control* control = items[i]->control();
            if (control->left() != newLefts[i])
                control->setLeft(newLefts[i]);
            if (items[i]->width() != newWidths[i])
                items[i]->setWidth(newWidths[i]);
        }
    }
    lastWidth = width();
}
