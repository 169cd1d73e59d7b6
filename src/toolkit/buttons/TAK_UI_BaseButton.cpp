/*
 * Draws a push or toggle button from a picture strip holding one row per state, with an optional
 * icon, caption and menu part, and turns pointer events into clicks or menu choices. The event
 * handlers merely set flags such as overing, pressing and movingInsideMenuArea and ask for a
 * repaint. drawView then derives the state from those flags and paints background, icon, caption
 * and arrow in that order. A click settles the value first and then tells the parent and the
 * action hook. Caption and icon are placed by one shared measurement, which the sizing by content
 * uses too.
 */
#include "toolkit/buttons/TAK_UI_BaseButton.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/MeasuringGraphics.h"
#include "platform/windows/PopupMenu.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_ToolbarEventReceiver.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <algorithm>

using platform::Color;
using platform::PicturePtr;
using platform::toInt32;

namespace {
double Dbl(int32_t n)
{
    return static_cast<double>(n);
}

// References 3 and 4 put the icon before or after the caption on that axis, so its size adds to
// the caption's. Other values place the icon in the content area without regard to the caption.
bool isBesideCaption(int32_t reference)
{
    return reference == 3 || reference == 4;
}

// Copies one part of a state row of the strip into the composed picture.
void copyStripPart(const PicturePtr& picture, int32_t destinationX, const PicturePtr& strip, int32_t sourceX,
                   int32_t width, int32_t state, int32_t stateHeight)
{
    if (width <= 0)
        return;
    // States count from 1, so state 3 of a strip with rows 20 high is read from y = 40.
    TAK_UI_Module::drawImageRectAreaIntoImage(picture, destinationX, 0, strip, sourceX, (state - 1) * stateHeight,
                                              width, stateHeight);
}
} // namespace

TAK_UI_BaseButton::TAK_UI_BaseButton(const QString& name)
    : TAK_UI_MultiStateImageView(name)
{
}

TAK_UI_BaseButton::~TAK_UI_BaseButton() = default;

// ---- Properties ------------------------------------------------------------------

void TAK_UI_BaseButton::setCaption(const QString& text)
{
    caption_ = text;
    redraw();
}

void TAK_UI_BaseButton::setValue(bool on)
{
    value_ = on;
    redraw();
}

// Unlike setCaption and setValue, this asks for no repaint; a caller that wants the new icon seen
// at once must invalidate the button itself.
void TAK_UI_BaseButton::setIcon(const PicturePtr& picture)
{
    // The same picture again is no new icon: what was made from it stays.
    if (picture && picture == iconGiven_)
        return;
    iconGiven_ = picture;
    icon_ = TAK_UI_Module::convertToPictureWithAlphaChannel(picture);
    // Pictures that drawIcon made from the old icon go with it, while pressed or disabled pictures
    // given through the setters stay.
    if (iconPressedDerived_)
        iconPressed_.reset();
    if (iconDisabledDerived_)
        iconDisabled_.reset();
    iconPressedDerived_ = false;
    iconDisabledDerived_ = false;
    cachedImageForState.reset();
}

void TAK_UI_BaseButton::setIconPressed(const PicturePtr& picture)
{
    iconPressed_ = TAK_UI_Module::convertToPictureWithAlphaChannel(picture);
    // Marks the picture as given, not derived. drawIcon also comes through here with a derived
    // picture and sets the flag back afterwards.
    iconPressedDerived_ = false;
    cachedImageForState.reset();
}

void TAK_UI_BaseButton::setIconDisabled(const PicturePtr& picture)
{
    iconDisabled_ = TAK_UI_Module::convertToPictureWithAlphaChannel(picture);
    iconDisabledDerived_ = false;
    cachedImageForState.reset();
}

void TAK_UI_BaseButton::forceApperanceState(int32_t state)
{
    // Zero hands the choice back to getState. Other values are held to the strip's rows: with 8
    // states, 12 becomes 8 and -3 becomes 1. The inner max keeps the upper bound at 1 or more, as
    // std::clamp requires.
    if (state == 0)
        forcedApperanceState = 0;
    else
        forcedApperanceState = std::clamp(state, 1, std::max(1, numberOfStates()));
    redraw();
}

int32_t TAK_UI_BaseButton::getApperanceState()
{
    return getState();
}

// ---- State -------------------------------------------------------------------------

bool TAK_UI_BaseButton::usable() const
{
    // Decides whether pointer input is accepted, not how the button looks; getState has its own,
    // wider test that also asks the parents.
    return enabled() && (windowActive() || worksWhileDeactivated);
}

// States 1 to 4 are normal, disabled, hover and pressed with the value off, and 5 to 8 the same
// with it on. The tests run by priority: a forced state beats everything, disabled beats pressed,
// and pressed beats hover.
int32_t TAK_UI_BaseButton::getState()
{
    if (forcedApperanceState != 0)
        return forcedApperanceState;
    const auto byValue = [this](int32_t off, int32_t on) { return value_ ? on : off; };
    const bool live = windowActive() || !autoDeactivate;
    if (!live && !worksWhileDeactivated)
        return byValue(2, 6);
    // Not live here means an inactive window in which the button works
    // while the pointer is over it or a press is under way.
    const bool looks = enabled() && TAK_UI_Module::allParentsEnabled(this) && (live || overing || pressing);
    if (!looks)
        return byValue(2, 6);
    // Both flags are needed, so a press dragged off the button shows the normal row until the
    // pointer returns. With swapPressedState the pressed row comes from the other half: 8 while
    // the value is off, 4 while it is on.
    if (overing && pressing)
        return swapPressedState ? byValue(8, 4) : byValue(4, 8);
    if (overing && enableMouseOverState && (windowActive() || worksWhileDeactivated))
        return byValue(3, 7);
    return byValue(1, 5);
}

int32_t TAK_UI_BaseButton::Event_getState()
{
    return 0;
}

void TAK_UI_BaseButton::redraw()
{
    invalidate(false);
}

void TAK_UI_BaseButton::Event_Activate()
{
    invalidate(false);
}

void TAK_UI_BaseButton::Event_Deactivate()
{
    invalidate(false);
}

void TAK_UI_BaseButton::Initialize_PreOpen()
{
    TAK_UI_MultiStateImageView::Initialize_PreOpen();
    // Four looks for each of the two values.
    setNumberOfStates(8);
    // The value at opening is what a button that is not toggleable returns to after each click.
    defaultValue = value_;
}

void TAK_UI_BaseButton::Initialize_PostOpen()
{
    TAK_UI_MultiStateImageView::Initialize_PostOpen();
}

void TAK_UI_BaseButton::sendAction()
{
    // A parent that is no event receiver, or no parent at all, makes the cast null and the event
    // is dropped.
    if (auto* receiver = dynamic_cast<TAK_UI_ToolbarEventReceiver*>(parent()))
        receiver->receiveEvent(name(), this);
}

// ---- Pointer ---------------------------------------------------------------------------

bool TAK_UI_BaseButton::insideButtonArea(int32_t x, int32_t y) const
{
    // The far edges are outside: at width 40, x = 39 is in and x = 40 is not.
    return x >= 0 && x < width() && y >= 0 && y < height();
}

// Menu types outside 0 to 3 have no menu at all: no menu area, no menu
// press, no indicator.
bool TAK_UI_BaseButton::insideMenuArea(int32_t x, int32_t y) const
{
    switch (menuType) {
    case 1:
        // The whole button is the menu, whatever the coordinates, so a press on type 1 ends in
        // Event_MouseUp as a menu release and not as a click.
        return true;
    case 2:
        return x >= 0 && x < leftCapMenuWidth && y >= 0 && y < height();
    case 3:
        // With width 60 and a cap of 15, the menu part covers x = 45 to 59.
        return x >= width() - rightCapMenuWidth && x < width() && y >= 0 && y < height();
    default:
        return false;
    }
}

bool TAK_UI_BaseButton::isMenuPress() const
{
    if (menuType == 1)
        return true;
    // For split buttons the place where the press began counts, not where the pointer is now.
    if (menuType == 2 || menuType == 3)
        return firstClickInsideMenuArea;
    return false;
}

// Records the press and where it began; the menu itself is opened by Event_MouseDrag. The pressed
// look also needs overing, which Event_MouseEnter sets.
bool TAK_UI_BaseButton::Event_MouseDown(int x, int y)
{
    popupMenuAlreadyOpened = false;
    if (!usable())
        return false;
    firstClickInsideMenuArea = insideMenuArea(x, y);
    pressing = true;
    redraw();
    return true;
}

void TAK_UI_BaseButton::Event_MouseDrag(int x, int y)
{
    if (isMenuPress() && popupMenu) {
        // One menu per press: further drags are ignored until the next Event_MouseDown clears the
        // flag.
        if (popupMenuAlreadyOpened)
            return;
        const std::shared_ptr<platform::MenuItem> chosen =
            platform::popUpMenu(popupMenu, {screenBounds(), currentMenuEntry()});
        popupMenuAlreadyOpened = true;
        // The menu took the rest of the press for itself, however it closed
        // (a choice, a click outside it, Escape): the press is over, and the
        // button is drawn unpressed whether its release comes here or not.
        if (pressing) {
            // With pressing cleared, a release that still arrives is turned away by the first test
            // of Event_MouseUp and cannot count as a click.
            pressing = false;
            overing = mouseInside();
            movingInsideMenuArea = insideMenuArea(x, y);
            redraw();
        }
        // Runs last, so the handler sees a button already settled as unpressed. The choice is not
        // stored in tag or caption here. A handler that stores it with selectMenuItem must pass
        // raiseEvent as false, or it is called again from there.
        if (chosen && popupMenuAction)
            popupMenuAction(chosen);
        return;
    }
    // draggingOutside makes each crossing of the edge repaint once instead of on every drag.
    // Coming back inside clears it, so the press can still end as a click.
    if (!draggingOutside && !insideButtonArea(x, y)) {
        draggingOutside = true;
        overing = false;
        redraw();
    }
    if (draggingOutside && insideButtonArea(x, y)) {
        draggingOutside = false;
        overing = true;
        redraw();
    }
}

void TAK_UI_BaseButton::Event_MouseEnter()
{
    // No repaint is asked for here; this flag makes the first Event_MouseMove do it, when the menu
    // part under the pointer is known as well.
    firstEnter = true;
    overing = true;
    if (mouseEnter)
        mouseEnter();
}

void TAK_UI_BaseButton::Event_MouseMove(int x, int y)
{
    // Leaving here keeps firstEnter set, so the first move after the button becomes usable still
    // repaints it.
    if (!usable())
        return;
    bool changed = false;
    const bool inside = insideMenuArea(x, y);
    if (!movingInsideMenuArea && inside) {
        movingInsideMenuArea = true;
        changed = true;
    } else if (movingInsideMenuArea && !inside) {
        movingInsideMenuArea = false;
        changed = true;
    }
    // Moves within the same part change nothing visible and cause no repaint.
    if (changed || firstEnter) {
        firstEnter = false;
        redraw();
    }
}

void TAK_UI_BaseButton::Event_MouseExit()
{
    firstEnter = false;
    overing = false;
    movingInsideMenuArea = false;
    // Without a hover look, leaving changes nothing that needs repainting in an active window.
    if (usable() && (enableMouseOverState || (!windowActive() && worksWhileDeactivated)))
        redraw();
    if (mouseExit)
        mouseExit();
}

void TAK_UI_BaseButton::Event_MouseUp(int x, int y)
{
    // Only a press under way ends here (a pop-up menu may have ended it).
    if (!pressing)
        return;
    pressing = false;
    overing = insideButtonArea(x, y);
    movingInsideMenuArea = insideMenuArea(x, y);
    // Both outcomes are read from the drag flags before those are reset below. A press released
    // after being dragged outside is neither; it needs no repaint because the drag out already
    // drew the unpressed look.
    const bool click = !draggingOutside && !firstClickInsideMenuArea;
    const bool menuRelease = !draggingOutside && firstClickInsideMenuArea;
    draggingOutside = false;
    firstClickInsideMenuArea = false;
    if (menuRelease) {
        redraw();
    } else if (click) {
        // A toggle flips and other buttons return to their opening value. This comes before the
        // notifications so that receivers read the new value, and it also repaints.
        setValue(toggleable ? !value_ : defaultValue);
        // The parent hears of the click before the action hook. The receiver must not destroy the
        // button, because action is read right after.
        sendAction();
        if (action)
            action();
    }
}

// ---- Menu selection ----------------------------------------------------------------------

std::shared_ptr<platform::MenuItem> TAK_UI_BaseButton::currentMenuEntry() const
{
    if (!popupMenu)
        return nullptr;
    // A checked entry wins over one that matches the tag, and among equals the first in menu order
    // is taken.
    for (const auto& item : popupMenu->children()) {
        if (item && item->checked && !item->isSeparator())
            return item;
    }
    // Two invalid QVariants compare equal, so without this test a button with no tag would match
    // the first entry that has none.
    if (!tag.isValid())
        return nullptr;
    for (const auto& item : popupMenu->children()) {
        if (item && !item->isSeparator() && item->tag == tag)
            return item;
    }
    return nullptr;
}

void TAK_UI_BaseButton::selectMenuItem(const std::shared_ptr<platform::MenuItem>& item, bool raiseEvent)
{
    // The item must not be null. Its checked mark is left as it is, so an entry checked elsewhere
    // still comes first in currentMenuEntry.
    tag = item->tag;
    setCaption(item->text);
    if (raiseEvent && popupMenuAction)
        popupMenuAction(item);
}

void TAK_UI_BaseButton::clearMenuSelection()
{
    tag = QVariant();
    setCaption(QString());
}

bool TAK_UI_BaseButton::selectMenuItemByIndex(int32_t index, bool raiseEvent)
{
    if (!popupMenu)
        return false;
    // The index counts every child of the menu, separators included. A bad index clears the
    // selection, whereas a missing menu leaves it untouched.
    const auto& entries = popupMenu->children();
    if (index >= 0 && static_cast<size_t>(index) < entries.size() && entries[static_cast<size_t>(index)]) {
        // A copy of the pointer, not a reference into the list, keeps the item alive if the
        // handler rebuilds the menu.
        const std::shared_ptr<platform::MenuItem> item = entries[static_cast<size_t>(index)];
        selectMenuItem(item, raiseEvent);
        return true;
    }
    clearMenuSelection();
    return false;
}

bool TAK_UI_BaseButton::selectMenuItemWhere(const std::function<bool(const platform::MenuItem&)>& matches,
                                            bool lastMatch, bool raiseEvent)
{
    // Without entries the old selection stays; with entries but no match it is cleared further
    // down.
    if (!popupMenu || popupMenu->children().empty())
        return false;
    std::shared_ptr<platform::MenuItem> found;
    for (const auto& item : popupMenu->children()) {
        if (item && matches(*item)) {
            found = item;
            // With lastMatch the scan goes on and later hits replace earlier ones: if entries 0
            // and 2 match, 0 is chosen without it and 2 with it.
            if (!lastMatch)
                break;
        }
    }
    if (!found) {
        clearMenuSelection();
        return false;
    }
    selectMenuItem(found, raiseEvent);
    return true;
}

bool TAK_UI_BaseButton::selectMenuItemByTag(const QVariant& searchTag, bool lastMatch, bool raiseEvent)
{
    // An invalid search tag matches entries that have no tag.
    return selectMenuItemWhere([&](const platform::MenuItem& item) { return item.tag == searchTag; }, lastMatch,
                               raiseEvent);
}

bool TAK_UI_BaseButton::selectMenuItemByText(const QString& searchText, bool lastMatch, bool raiseEvent)
{
    return selectMenuItemWhere(
        [&](const platform::MenuItem& item) {
            // The whole text must match, ignoring case; a part of it is not enough.
            return QString::compare(item.text, searchText, Qt::CaseInsensitive) == 0;
        },
        lastMatch, raiseEvent);
}

// ---- Drawing --------------------------------------------------------------------------------

bool TAK_UI_BaseButton::looksEnabled() const
{
    // This sets the caption's colour and the arrow's row. A forced state has no say in it, so
    // forcing state 1 on a disabled button still leaves the caption light.
    const bool parentEnabled = !parent() || parent()->enabled();
    const bool live = windowActive() || !autoDeactivate || (worksWhileDeactivated && (overing || pressing));
    return enabled() && parentEnabled && live;
}

void TAK_UI_BaseButton::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    // The state is worked out at paint time, so changing a flag needs no more than a repaint
    // request.
    setCurrentState(getState());
    drawButton(g, rect, currentState());
}

void TAK_UI_BaseButton::drawButton(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state)
{
    // Later calls paint over earlier ones: the arrow lies on top of the caption, which matters for
    // menu type 1, where no room is set aside for it.
    drawAppearance(g, rect, state);
    drawIcon(g, rect, state);
    drawTextCaption(g, rect, state);
    drawMenuArrow(g, rect, state);
}

void TAK_UI_BaseButton::drawAppearance(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state)
{
    const PicturePtr picture = getImageForState(state);
    drawBackground(g, rect, picture.get(), topCapHeight, leftPartWidth(), rightPartWidth(), bottomCapHeight);
}

// The strip's columns, left to right: left cap, centre, right cap, left
// menu cap, right menu cap.
TAK_UI_BaseButton::StripColumns TAK_UI_BaseButton::stripColumns() const
{
    const PicturePtr& strip = sourceImage();
    // The strip must exist and the state count must be above zero; getImageForState checks both
    // before calling.
    const int32_t W = strip->width();
    StripColumns columns;
    // Example: a strip 100 wide with caps of 10 and 10 and menu caps of 15 and 20 has its centre
    // at 10, 45 wide, the right cap at 55, the left menu cap at 65 and the right one at 80. Type 2
    // therefore takes its left part from 65 instead of 0, and type 3 its right part from 80
    // instead of 55.
    columns.leftX = menuType == 2 ? W - leftCapMenuWidth - rightCapMenuWidth : 0;
    columns.leftWidth = leftPartWidth();
    columns.centerX = leftCapWidth;
    columns.centerWidth = W - leftCapWidth - rightCapWidth - leftCapMenuWidth - rightCapMenuWidth;
    columns.rightX = menuType == 3 ? W - rightCapMenuWidth : W - leftCapMenuWidth - rightCapMenuWidth - rightCapWidth;
    columns.rightWidth = rightPartWidth();
    columns.stateHeight = toInt32(Dbl(strip->height()) / Dbl(numberOfStates()));
    return columns;
}

int32_t TAK_UI_BaseButton::menuPartWidth() const
{
    if (menuType == 2)
        return leftCapMenuWidth;
    if (menuType == 3)
        return rightCapMenuWidth;
    // Type 1 sets no width aside: content is centred on the whole button.
    return 0;
}

TAK_UI_BaseButton::ContentArea TAK_UI_BaseButton::contentArea(const TAK_UI_Rect& rect) const
{
    ContentArea area;
    // Icon and caption share what the menu part leaves: a button 100 wide with a left menu part of
    // 15 gives left 15 and width 85.
    area.left = menuType == 2 ? leftCapMenuWidth : 0;
    area.width = toInt32(rect.w) - menuPartWidth();
    return area;
}

// Composes the background from up to three parts of the strip, each of which may come from a
// different row, and keeps the result for the next paint. Returns null without a usable strip.
PicturePtr TAK_UI_BaseButton::getImageForState(int32_t state)
{
    const PicturePtr& strip = sourceImage();
    const int32_t count = numberOfStates();
    if (!strip || count <= 0)
        return nullptr;

    // While the pointer is over the menu part of a split button, only that
    // part shows the hover or pressed row; the rest shows its normal row.
    int32_t leftState = state, centerState = state, rightState = state;
    // Disabled rows 2 and 6 are left out, so a disabled button looks the same across its whole
    // width.
    if (movingInsideMenuArea && menuType != 0 && state != 2 && state != 6) {
        const int32_t normal = value_ ? 5 : 1;
        int32_t n = normal;
        if (!pressing && enableMouseOverState)
            n = state <= 4 ? 1 : 5; // the normal row of the state's own half
        // In hover state 7 with the menu on the right, left and centre show row 5 and the menu
        // part alone shows row 7.
        if (menuType == 2) {
            centerState = n;
            rightState = n;
        } else if (menuType == 3) {
            leftState = n;
            centerState = n;
        }
    }
    // A strip has no rows outside 1..count.
    leftState = std::clamp(leftState, 1, count);
    centerState = std::clamp(centerState, 1, count);
    rightState = std::clamp(rightState, 1, count);

    // The three rows are the whole key. Code that changes the strip, the cap widths or menuType
    // must reset cachedImageForState, or the old picture is returned.
    if (cachedImageForState && leftState == prev_stateLeftArea && centerState == prev_stateCenterArea &&
        rightState == prev_stateRightArea)
        return cachedImageForState;
    prev_stateLeftArea = leftState;
    prev_stateCenterArea = centerState;
    prev_stateRightArea = rightState;

    const StripColumns columns = stripColumns();
    // A strip narrower than its caps has no picture to compose.
    if (columns.leftWidth < 0 || columns.rightWidth < 0 || columns.centerWidth < 0 ||
        columns.leftWidth + columns.centerWidth + columns.rightWidth <= 0 || columns.stateHeight <= 0) {
        // An empty cache fails the test above, so the next paint tries again even for the same
        // rows.
        cachedImageForState.reset();
        return nullptr;
    }
    cachedImageForState = TAK_UI_Module::smartNewPicture(columns.leftWidth + columns.centerWidth + columns.rightWidth,
                                                         columns.stateHeight, 32);
    const PicturePtr composed = cachedImageForState;
    drawLeftArea(composed, columns, leftState);
    drawCenterArea(composed, columns, centerState);
    drawRightArea(composed, columns, rightState);
    return composed;
}

void TAK_UI_BaseButton::drawLeftArea(const PicturePtr& picture, const StripColumns& columns, int32_t state)
{
    copyStripPart(picture, 0, sourceImage(), columns.leftX, columns.leftWidth, state, columns.stateHeight);
}

void TAK_UI_BaseButton::drawCenterArea(const PicturePtr& picture, const StripColumns& columns, int32_t state)
{
    // The centre starts where the left part ends, and is copied at its strip width without
    // stretching.
    copyStripPart(picture, columns.leftWidth, sourceImage(), columns.centerX, columns.centerWidth, state,
                  columns.stateHeight);
}

void TAK_UI_BaseButton::drawRightArea(const PicturePtr& picture, const StripColumns& columns, int32_t state)
{
    // Aligned to the right edge: parts of 10, 45 and 20 make a picture 75 wide, and the right part
    // starts at 55.
    copyStripPart(picture, picture->width() - columns.rightWidth, sourceImage(), columns.rightX, columns.rightWidth,
                  state, columns.stateHeight);
}

// Measures caption and icon as one block and centres it in the content area. It also leaves the
// text colour and font set on g, which drawTextCaption relies on when it draws.
void TAK_UI_BaseButton::computeContentGeometry(platform::Graphics& g, const TAK_UI_Rect& rect, const QString& text,
                                               const PicturePtr& picture, int32_t& x, int32_t& y, int32_t& w,
                                               int32_t& h)
{
    if (looksEnabled()) {
        g.setForeColor(textColor);
    } else {
        // Lighter by 127 on each component, kept within the colour's range.
        const auto lighter = [](uint8_t c) { return static_cast<uint8_t>(std::min(255, c + 127)); };
        g.setForeColor(Color(lighter(textColor.red), lighter(textColor.green), lighter(textColor.blue)));
    }
    g.setTextFont(textFont);
    g.setTextSize(textSize);
    g.setBold(bold);
    g.setItalic(italic);
    g.setUnderline(underline);

    w = toInt32(g.stringWidth(text));
    // The extra pixel leaves room for a fraction the whole-number width may have lost, which could
    // otherwise wrap the text.
    h = g.stringHeight(text, w + 1);
    if (picture) {
        const int32_t iw = TAK_UI_Module::displayWidth(picture.get());
        const int32_t ih = TAK_UI_Module::displayHeight(picture.get());
        // A caption of 50 by 14 with a 16 by 16 icon beside it gives 66 by 16; with the icon above
        // or below it gives 50 by 30. If both axes are beside, both sums apply and neither maximum
        // does.
        if (isBesideCaption(iconPositionRefX)) {
            w = w + iw;
            if (!isBesideCaption(iconPositionRefY))
                h = std::max(h, ih);
        }
        if (isBesideCaption(iconPositionRefY)) {
            h = h + ih;
            if (!isBesideCaption(iconPositionRefX))
                w = std::max(w, iw);
        }
    }

    const ContentArea area = contentArea(rect);
    const int32_t areaHeight = toInt32(rect.h);

    // A block 65 wide in an area of width 85 starting at 15 gets 10 + 15 = 25. A block wider than
    // its area gives a negative gap and sticks out equally on both sides.
    x = toInt32(Dbl(area.width - w) / 2) + area.left;
    // The 0.6 moves an odd gap downwards: heights 22 and 15 give 3.5 + 0.6 = 4.1, so y is 4.
    y = toInt32(Dbl(areaHeight - h) / 2 + 0.6);
    x = toInt32(rect.x + Dbl(x));
    y = toInt32(rect.y + Dbl(y));
}

void TAK_UI_BaseButton::drawIcon(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state)
{
    if (!icon_)
        return;
    const int32_t iw = TAK_UI_Module::displayWidth(icon_.get());
    const int32_t ih = TAK_UI_Module::displayHeight(icon_.get());
    const ContentArea area = contentArea(rect);

    // References 3 and 4 leave a provisional 0 here, replaced further down once the block has been
    // measured.
    int32_t x = 0;
    if (iconPositionRefX == 0)
        x = toInt32(Dbl(area.width - iw) / 2);
    else if (iconPositionRefX == 2)
        x = area.width - iw;
    x = toInt32(Dbl(x + area.left) + rect.x);

    int32_t y = 0;
    if (iconPositionRefY == 0)
        y = toInt32((rect.h - Dbl(ih)) / 2 + 0.6);
    else if (iconPositionRefY == 2)
        y = toInt32(rect.h - Dbl(ih));
    y = toInt32(Dbl(y) + rect.y);

    if (isBesideCaption(iconPositionRefX) || isBesideCaption(iconPositionRefY)) {
        int32_t bx = 0, by = 0, bw = 0, bh = 0;
        // The same measurement as in drawTextCaption, so icon and caption agree on where the block
        // lies.
        computeContentGeometry(g, rect, caption_, icon_, bx, by, bw, bh);
        if (iconPositionRefX == 3)
            x = bx;
        else if (iconPositionRefX == 4)
            x = bx + bw - iw;
        if (iconPositionRefY == 3)
            y = by;
        else if (iconPositionRefY == 4)
            y = by + bh - ih;
    }
    // Offsets come last and are not part of the measured size, so a large one can push the icon
    // out of the block.
    x += iconPositionOffsetX;
    y += iconPositionOffsetY;

    PicturePtr picture = icon_;
    if (state == 2 || state == 6) {
        if (!iconDisabled_) {
            // Made at the first paint that needs it and then kept until the icon changes.
            setIconDisabled(TAK_UI_Module::makeDisabledApperance(icon_));
            // Must follow the setter, which clears the flag. Set before it, the flag would be lost
            // and the picture would outlive its icon.
            iconDisabledDerived_ = true;
        }
        picture = iconDisabled_;
    } else if ((state == 4 || state == 8) && !movingInsideMenuArea) {
        // A press on the menu part leaves the icon in its normal look.
        if (!iconPressed_) {
            setIconPressed(TAK_UI_Module::makePressedApperance(icon_));
            iconPressedDerived_ = true;
        }
        picture = iconPressed_;
    }
    if (!picture)
        return;
    // The whole of the chosen picture is fitted to the display size of icon_, so a pressed or
    // disabled picture of another size still fills the same box.
    g.drawPicture(picture.get(), x, y, iw, ih, 0, 0, picture->width(), picture->height());
}

void TAK_UI_BaseButton::drawTextCaption(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state)
{
    int32_t cx = 0, cy = 0, bw = 0, bh = 0;
    // Called even without an icon, since it sets the font and colour for the strings below.
    computeContentGeometry(g, rect, caption_, icon_, cx, cy, bw, bh);
    if (icon_) {
        const int32_t iw = TAK_UI_Module::displayWidth(icon_.get());
        const int32_t ih = TAK_UI_Module::displayHeight(icon_.get());
        // The icon comes first in the block, so the caption starts after it; with reference 4 the
        // caption already starts at the block's edge.
        if (iconPositionRefX == 3)
            cx += iw;
        if (iconPositionRefY == 3)
            cy += ih;
        if (isBesideCaption(iconPositionRefX) && !isBesideCaption(iconPositionRefY)) {
            const int32_t th = g.stringHeight(caption_, toInt32(g.stringWidth(caption_) + 1));
            // Centres the caption on the taller icon: a block 16 high at y = 3 with text 14 high
            // gives 3 + 8 - 7 = 4.
            cy = toInt32(Dbl(cy) + Dbl(bh) / 2 - Dbl(th) / 2);
        }
        if (isBesideCaption(iconPositionRefY) && !isBesideCaption(iconPositionRefX))
            cx = toInt32(Dbl(cx) + Dbl(bw) / 2 - g.stringWidth(caption_) / 2);
    }
    // Up to here cy is the top of the text; adding the ascent turns it into a baseline.
    cy = cy + g.textAscent() - 1;
    cx += captionPositionOffsetX;
    cy += captionPositionOffsetY;
    if (embossCaptionWhenPressed) {
        const Color saved = g.foreColor();
        // The grey copy goes one pixel lower and is drawn first, so the caption covers it except
        // at its lower edge. The saved colour must be back before the caption is drawn.
        if ((state == 4 || state == 8) && !movingInsideMenuArea) {
            g.setForeColor(Color(90, 90, 90));
            g.drawString(caption_, cx, cy + 1);
        }
        g.setForeColor(saved);
    }
    g.drawString(caption_, cx, cy);
}

void TAK_UI_BaseButton::drawMenuArrow(platform::Graphics& g, TAK_UI_Rect& rect, int32_t)
{
    if (menuType < 1 || menuType > 3 || menuIndicatorType == 4)
        return;
    PicturePtr picture;
    switch (menuIndicatorType) {
    case 0: picture = MenuIndicator_downArrow(); break;
    case 1: picture = MenuIndicator_rightArrow(); break;
    case 2: picture = MenuIndicator_leftArrow(); break;
    case 3: picture = MenuIndicator_upArrow(); break;
    case 5: picture = MenuIndicator_DoubleArrow(); break;
    default: return; // no such indicator
    }
    // Sizes outside 0 to 2 would select a row beyond the six of the picture.
    if (!picture || menuIndicatorSize < 0 || menuIndicatorSize > 2)
        return;
    const int32_t pw = picture->width();
    const double rowHeight = Dbl(picture->height()) / 6;
    const int32_t adjust = menuIndicatorSize == 0 ? 1 : (menuIndicatorSize == 1 ? 2 : 0);
    // Each size has an enabled row followed by a disabled one: size 1 on a disabled button is row
    // 3.
    const int32_t row = menuIndicatorSize * 2 + (looksEnabled() ? 0 : 1);

    int32_t x = 0;
    // The margin is 5 less the adjustment: width 100, an arrow 8 wide and size 0 give 100 - 8 - 5
    // + 1 = 88.
    if (menuType == 1)
        x = toInt32(rect.w - Dbl(pw) - 5 + Dbl(adjust));
    else if (menuType == 2)
        x = toInt32(Dbl(leftCapMenuWidth - pw) / 2 + 1);
    else
        x = toInt32(rect.w - Dbl(rightCapMenuWidth) + Dbl(rightCapMenuWidth - pw) / 2);

    // A position outside 0 to 2 keeps the arrow at the top edge.
    int32_t y = 0;
    if (menuIndicatorPosition == 0)
        y = toInt32((rect.h - rowHeight) / 2 + 0.6);
    else if (menuIndicatorPosition == 1)
        y = 5 - adjust;
    else if (menuIndicatorPosition == 2)
        y = toInt32(rect.h - rowHeight - 5 + Dbl(adjust));

    x = toInt32(rect.x + Dbl(x) + Dbl(menuIndicatorPositionOffsetX));
    y = toInt32(rect.y + Dbl(y) + Dbl(menuIndicatorPositionOffsetY));
    const int32_t h = toInt32(rowHeight);
    // The row's start is multiplied before it is made whole, so fractions do not add up: with rows
    // 10.5 high, row 4 starts at 42 and not at 40.
    g.drawPicture(picture.get(), x, y, pw, h, 0, toInt32(rowHeight * row), pw, h);
}

// ---- Sizing by content ----------------------------------------------------------------------------

platform::Graphics& TAK_UI_BaseButton::ownGraphics()
{
    if (!m_ownGraphics)
        m_ownGraphics = std::make_unique<platform::MeasuringGraphics>();
    // Set on every call, because the button may have been resized since the last one.
    m_ownGraphics->setSize(width(), height());
    return *m_ownGraphics;
}

void TAK_UI_BaseButton::measureContent(int32_t& w, int32_t& h)
{
    platform::Graphics& g = ownGraphics();
    // The rectangle affects the position alone, which is discarded here; width and height come
    // from caption, font and icon.
    const TAK_UI_Rect rect = boundsRect ? *boundsRect : TAK_UI_Rect(0, 0, g.width(), g.height());
    int32_t x = 0, y = 0;
    computeContentGeometry(g, rect, caption_, icon_, x, y, w, h);
}

int32_t TAK_UI_BaseButton::getWidthByContent()
{
    int32_t w = 0, h = 0;
    measureContent(w, h);
    // Content 66 wide, a menu part of 15 and an extra width of 8 give 89.
    return w + menuPartWidth() + resizeByContentExtraWidth;
}

int32_t TAK_UI_BaseButton::getHeightByContent()
{
    int32_t w = 0, h = 0;
    measureContent(w, h);
    return h + resizeByContentExtraHeight;
}

void TAK_UI_BaseButton::initialResize()
{
    // Default sizes come first, so a content size asked for on the same axis is applied after
    // them, and the bounds act on the result of both.
    if (initialResizeToDefaultWidth)
        resizeToDefaultWidth();
    if (initialResizeToDefaultHeight)
        resizeToDefaultHeght();
    if (initialResizeToContentWidth())
        resizeToContentWidth(false);
    if (initialResizeToContentHeight())
        resizeToContentHeight(false);
    resizeToBounds(false);
}
