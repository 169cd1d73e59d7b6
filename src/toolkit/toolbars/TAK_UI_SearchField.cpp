/*
 * Draws a search box from one background picture and places an ordinary text field over its
 * middle. The constructor gives provisional geometry, createPeer puts the field on the window as a
 * child, and Event_Open loads the picture and sets the final geometry. Painting picks a picture
 * row by active state and the caps by menu and text, so a change of either activity or text
 * invalidates the control. A press on the left cap opens a menu and one on the right cap clears
 * the text.
 */
#include "toolkit/toolbars/TAK_UI_SearchField.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"
#include "resources/artwork/Artwork.h"

#include <algorithm>

using platform::toInt32;

const QString TAK_UI_SearchField::kNarrowPictureWarning =
    QStringLiteral("Warning: bg image width should be greater that leftCap+centerTile+rightCap");

namespace {
constexpr int32_t kFieldHeight = 16;
}

TAK_UI_SearchField::TAK_UI_SearchField(const QString& name)
    : platform::Canvas(name)
{
    Layout();
    CreateControls();
}

void TAK_UI_SearchField::Layout()
{
    setBounds(0, 0, 148, 22);
    edgeLockLeft = false;
    edgeLockTop = false;
    edgeLockRight = false;
    edgeLockBottom = false;
    autoDeactivate = true;
}

void TAK_UI_SearchField::CreateControls()
{
    _CreateControls0();
}

void TAK_UI_SearchField::_CreateControls0()
{
    platform::EmbeddedTextField& field = m_textField;
    field.setTextSize(13);
    field.setBounds(left() + 19, top() + 1, 109, 20);
    field.edgeLockLeft = true;
    field.edgeLockTop = true;
    field.edgeLockRight = false;
    field.edgeLockBottom = false;
    field.setBorder(false);
    field.useFocusRing = false;
    field.setTextColor(platform::Color(0, 0, 0));
    field.setBackColor(platform::Color(255, 255, 255));
    field.tabStop = true;
    field.tabIndex = 1;
    field.autoDeactivate = true;
    // The field's events are routed through this object, which repaints first and then raises its
    // own event of the same kind.
    field.textChange = [this] { TextFieldControl_TextChange(); };
    field.selChange = [this] { TextFieldControl_SelChange(); };
}

// The text field is placed on the window together with the container, as
// its child, keeping its place inside the container.
QWidget* TAK_UI_SearchField::createPeer(QWidget* parentPeer)
{
    QWidget* widget = platform::Canvas::createPeer(parentPeer);
    // The field is added only once, even if the peer is created again. Its position is recomputed
    // because the container may have moved since construction.
    if (window() && !m_textField.window()) {
        m_textField.setBounds(left() + 19, top() + 1, m_textField.width(), m_textField.height());
        window()->addControl(&m_textField, this);
    }
    return widget;
}

QString TAK_UI_SearchField::Text() const
{
    return m_textField.text();
}

void TAK_UI_SearchField::setText(const QString& value)
{
    m_textField.setText(value);
}

void TAK_UI_SearchField::setWidth(int32_t value)
{
    // The flag makes sizeChanged skip the width limits, so a width set through this method is
    // taken as given, while other size changes are held to them.
    m_settingWidth = true;
    platform::Canvas::setWidth(value);
    m_settingWidth = false;
}

int32_t TAK_UI_SearchField::getState() const
{
    // Zero selects the first picture row, for an active and enabled control; one selects the
    // second.
    return isActive && enabled() ? 0 : 1;
}

void TAK_UI_SearchField::throwTextChangeEvent()
{
    if (textChange)
        textChange();
}

void TAK_UI_SearchField::throwSelChangeEvent()
{
    if (selChange)
        selChange();
}

void TAK_UI_SearchField::TextFieldControl_TextChange()
{
    // The right cap's clear mark follows the text.
    invalidate(true);
    throwTextChangeEvent();
}

void TAK_UI_SearchField::TextFieldControl_SelChange()
{
    throwSelChangeEvent();
}

void TAK_UI_SearchField::Event_Open()
{
    backgroundImage = loadBackgroundImage();
    // Both limits are switched off here, replacing earlier values; a handler of the open event,
    // raised last, can set them again.
    minWidth = -1;
    maximumWidth = -1;
    leftCapWidth = kLeftCapWidth;
    rightCapWidth = kRightCapWidth;
    // The picture must hold two left caps, a centre and two right caps side by side. A narrower
    // one only brings up the warning, and opening continues.
    if (backgroundImage && backgroundImage->width() <= 2 * (leftCapWidth + rightCapWidth))
        platform::messageBox(kNarrowPictureWarning);

    platform::EmbeddedTextField& field = m_textField;
    field.setBorder(false);
    field.setTextSize(12);
    field.useFocusRing = false;
    // Centres the field and lowers it by one pixel: at height 22 this is (22 - 16) / 2 + 1 = 4.
    const int32_t fieldTop = toInt32(static_cast<double>(height() - kFieldHeight) / 2 + 1);
    field.setBounds(left() + leftCapWidth, top() + fieldTop, width() - leftCapWidth - rightCapWidth, kFieldHeight);
    field.edgeLockLeft = true;
    field.edgeLockRight = true;

    if (open)
        open();
}

platform::PicturePtr TAK_UI_SearchField::loadBackgroundImage()
{
    return SearchField_bg();
}

void TAK_UI_SearchField::Event_Paint(platform::Graphics& g)
{
    const platform::Picture* picture = backgroundImage.get();
    if (!picture)
        return;
    const int32_t W = width(), H = height();
    const int32_t P = picture->width();
    const int32_t L = leftCapWidth, R = rightCapWidth;
    // Row n of the picture, cut to what the picture holds.
    const int32_t rowTop = getState() * H;
    const int32_t rowHeight = std::min(H, picture->height() - rowTop);
    if (rowHeight <= 0)
        return;
    // The first left cap is the plain one, the second the one used with a menu.
    g.drawPicture(picture, 0, 0, L, rowHeight, hasMenu ? L : 0, rowTop, L, rowHeight);
    // What remains between the two pairs of caps is stretched over the middle; it is skipped when
    // either the source or the target has no width.
    const int32_t centreSource = P - 2 * L - 2 * R;
    if (centreSource > 0 && W - L - R > 0)
        g.drawPicture(picture, L, 0, W - L - R, rowHeight, 2 * L, rowTop, centreSource, rowHeight);
    // An empty field shows the picture's last cap; with text, the one before it is drawn, which
    // carries the clear mark.
    const int32_t rightSource = m_textField.text().isEmpty() ? P - R : P - 2 * R;
    g.drawPicture(picture, W - R, 0, R, rowHeight, rightSource, rowTop, R, rowHeight);
}

bool TAK_UI_SearchField::Event_MouseDown(int x, int)
{
    const int32_t W = width();
    // The menu opens whether or not hasMenu is set; that flag affects only the drawing.
    if (x >= 0 && x <= leftCapWidth) {
        const auto root = std::make_shared<platform::MenuItem>();
        if (constructPopupMenu)
            constructPopupMenu(root);
        const std::shared_ptr<platform::MenuItem> chosen = platform::popUpMenu(root);
        if (chosen) {
            // Without a handler, or when the handler returns false, the chosen item's text is
            // shown in a message box.
            const bool handled = popupMenuAction ? popupMenuAction(chosen) : false;
            if (!handled)
                platform::messageBox(chosen->text);
        }
    } else if (x >= W - rightCapWidth && x <= W && !m_textField.text().isEmpty()) {
        m_textField.setText(QString());
    }
    return false;
}

void TAK_UI_SearchField::sizeChanged()
{
    platform::Canvas::sizeChanged();
    if (m_settingWidth)
        return;
    Event_Resizing();
    Event_Resized();
}

void TAK_UI_SearchField::Event_Resizing()
{
    // The limits are applied through the base class's setWidth, leaving m_settingWidth untouched.
    // A limit of zero or less means none.
    if (minWidth > 0 && width() < minWidth)
        platform::Canvas::setWidth(minWidth);
    if (maximumWidth > 0 && width() > maximumWidth)
        platform::Canvas::setWidth(maximumWidth);
}

void TAK_UI_SearchField::Event_Resized()
{
}

void TAK_UI_SearchField::Event_Activate()
{
    // The active state selects the picture row, so the change shows only after a repaint.
    isActive = true;
    invalidate(true);
}

void TAK_UI_SearchField::Event_Deactivate()
{
    isActive = false;
    invalidate(true);
}
