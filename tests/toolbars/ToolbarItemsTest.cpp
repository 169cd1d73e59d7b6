// Toolbar buttons, separators and spacers, the search field and the window
// resize grip.
#include "ToolbarTestSupport.h"
#include "TestSupport.h"

#include "platform/windows/Dialogs.h"
#include "platform/windows/PopupMenu.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"

#include <gtest/gtest.h>

#include <QApplication>

using platform::Picture;
using platform::RecordingGraphics;

namespace {

// A button whose text measuring can be scripted: while measuring is set, ownGraphics hands out
// that recorder, so its lineHeight stands in for the caption's height and the expected offsets do
// not depend on installed fonts.
class TestToolbarButton : public TAK_UI_ToolbarButton {
public:
    using TAK_UI_ToolbarButton::TAK_UI_ToolbarButton;
    std::unique_ptr<RecordingGraphics> measuring;

protected:
    platform::Graphics& ownGraphics() override
    {
        if (measuring)
            return *measuring;
        return TAK_UI_ToolbarButton::ownGraphics();
    }
};

// The icon is square. With retina the pixels stay the same and only the resolution doubles from 72
// to 144, so a 64 pixel icon should be laid out like one of 32.
platform::PicturePtr iconOfHeight(int h, bool retina = false)
{
    auto icon = Picture::create(h, h, true);
    if (retina)
        icon->horizontalResolution = icon->verticalResolution = 144;
    return icon;
}

} // namespace

// ---- Toolbar button --------------------------------------------------------------

TEST(ToolbarButton, CaptionOffsetByStyle)
{
    struct Case {
        int style, height, iconHeight;
        bool retina;
        int textHeight, expected;
    };
    // The expected values fit (height - icon height - text height) / 2, cut towards zero: (50 - 32
    // - 15) / 2 = 1 and (20 - 32 - 15) / 2 = -13. Style 300 comes out one lower, at 0 and -14. The
    // retina icon of 64 counts as 32 and gives 1 again. The styles 1, 7 and -5 share the result of
    // style 0.
    const Case cases[] = {
        {0, 50, 32, false, 15, 1},   {300, 50, 32, false, 15, 0}, {0, 50, 33, false, 15, 1},
        {300, 50, 33, false, 15, 0}, {0, 20, 32, false, 15, -13}, {300, 20, 32, false, 15, -14},
        {0, 50, 64, true, 15, 1},    {1, 50, 32, false, 15, 1},   {7, 20, 32, false, 15, -13},
        {-5, 50, 32, false, 15, 1},
    };
    for (const Case& c : cases) {
        TestToolbarButton b;
        b.style = c.style;
        b.setBounds(0, 0, 118, c.height);
        // The recorder has to be in place before initialize, which is when the caption is
        // measured.
        b.measuring = std::make_unique<RecordingGraphics>(118, c.height);
        b.measuring->lineHeight = c.textHeight;
        // The icon is set from the open handler because the offset is worked out for the icon
        // present at open; StyleRows covers the button that has none.
        b.open = [&] { b.setIcon(iconOfHeight(c.iconHeight, c.retina)); };
        b.initialize();
        EXPECT_EQ(b.captionPositionOffsetY, c.expected) << c.style << " " << c.height << " " << c.iconHeight;
        EXPECT_EQ(b.width(), 118);
        EXPECT_EQ(b.height(), c.height);
    }
}

TEST(ToolbarButton, StyleRows)
{
    struct Case {
        int style;
        platform::PicturePtr (*strip)();
        int defaultWidth, defaultHeight, cap, menuCap, extraHeight, iconOffsetY;
    };
    // The -1 in defaultHeight is not compared: rows with a strip take their height from the strip
    // itself, which holds eight states, hence the division by 8. Style 1 has no strip and must
    // report the fixed 48.
    const Case cases[] = {
        {0, ToolbarButton_bg_Leopard, 120, -1, 5, 16, 0, -1},
        {102, ToolbarButton_bg_Leopard, 120, -1, 5, 16, 0, -1},
        {300, ToolbarButton_bg_Gnome, 80, -1, 4, 20, 2, 1},
        {1, nullptr, 120, 48, 9, 16, 0, -1},
    };
    for (const Case& c : cases) {
        TAK_UI_ToolbarButton b;
        b.style = c.style;
        b.setBounds(0, 0, 67, 50);
        // These starting values tell overwritten fields from kept ones. The cap of 9 survives only
        // in style 1, while the other rows replace it with 5 or 4, and iconPositionRefX goes back
        // from 2 to 0 in all of them.
        b.leftCapWidth = 9;
        // A text size of 0 is replaced by 11 at open, whereas a size already chosen, 13 here, is
        // kept.
        b.textSize = c.style == 102 ? 13 : 0;
        b.iconPositionRefX = 2;
        b.captionPositionOffsetY = 5; // kept: no icon at open
        b.initialize();
        if (c.strip) {
            ASSERT_TRUE(b.sourceImage());
            EXPECT_EQ(b.sourceImage()->height(), c.strip()->height()) << c.style;
            EXPECT_EQ(b.defaultHeight, c.strip()->height() / 8) << c.style;
            EXPECT_EQ(b.resizeMode, 3);
            EXPECT_EQ(b.topCapHeight, 6);
        } else {
            EXPECT_FALSE(b.sourceImage());
            EXPECT_EQ(b.defaultHeight, c.defaultHeight);
        }
        EXPECT_EQ(b.defaultWidth, c.defaultWidth) << c.style;
        EXPECT_EQ(b.leftCapWidth, c.cap) << c.style;
        EXPECT_EQ(b.leftCapMenuWidth, c.menuCap) << c.style;
        EXPECT_EQ(b.resizeByContentExtraWidth, 12);
        EXPECT_EQ(b.resizeByContentExtraHeight, c.extraHeight) << c.style;
        EXPECT_EQ(b.iconPositionRefX, 0);
        EXPECT_EQ(b.iconPositionRefY, 3);
        EXPECT_EQ(b.iconPositionOffsetY, c.iconOffsetY) << c.style;
        EXPECT_EQ(b.captionPositionOffsetY, 5);
        EXPECT_TRUE(b.embossCaptionWhenPressed);
        EXPECT_EQ(b.textSize, c.style == 102 ? 13 : 11);
    }
}

// ---- Separator -------------------------------------------------------------------

TEST(ToolbarSeparator, DrawnSeparatorAtItsOwnSize)
{
    TAK_UI_ToolbarSeparator s;
    // The bounds are deliberately not the picture's size: initialize fills in the default size but
    // must leave the 11 x 48 alone.
    s.setBounds(0, 0, 11, 48);
    s.autoDeactivate = false;
    s.initialize();
    const platform::PicturePtr picture = ToolbarSeparator_bg_Leopard();
    ASSERT_TRUE(picture);
    EXPECT_EQ(s.defaultWidth, picture->width());
    EXPECT_EQ(s.defaultHeight, picture->height() / 2);
    EXPECT_EQ(s.numberOfStates(), 2);
    EXPECT_EQ(s.width(), 11);
    EXPECT_EQ(s.height(), 48);
    RecordingGraphics g(11, 48);
    s.drawIntoGraphics(&g);
    // The picture holds two states one above the other, so one state is half its height.
    const int w = picture->width(), h = picture->height() / 2;
    // In the recorded call the picture size comes first, then the target's left, top, width and
    // height, then the same four for the source. The state's image is drawn unscaled and centred
    // in the control.
    EXPECT_EQ(g.calls, QStringList{QStringLiteral("picture(%1x%2,%3,%4,%1,%2,0,0,%1,%2)")
                                       .arg(w).arg(h).arg((11 - w) / 2).arg((48 - h) / 2)});
    EXPECT_EQ(s.currentState(), 1);
    // Disabling selects the second state; the control is drawn again before the state is read.
    s.setEnabled(false);
    s.drawIntoGraphics(&g);
    EXPECT_EQ(s.currentState(), 2);
}

TEST(ToolbarSeparator, SpacerAndBackdropStyles)
{
    TAK_UI_ToolbarSeparator spacer;
    spacer.style = 1;
    spacer.setBounds(0, 0, 2, 26);
    // A spacer shows nothing, so a picture assigned beforehand has to be gone after initialize,
    // while the size it was given stays.
    spacer.setSourceImage(Picture::create(4, 4, true));
    spacer.initialize();
    EXPECT_FALSE(spacer.sourceImage());
    EXPECT_EQ(spacer.width(), 2);

    TAK_UI_ToolbarSeparator backdrop;
    backdrop.style = 2;
    backdrop.setBounds(0, 0, 5, 5);
    // Style 2 takes its picture from the backdrop: initialize moves it out of that property and
    // sizes the control to the whole 20 x 60 picture.
    backdrop.backdrop = Picture::create(20, 60, true);
    backdrop.autoDeactivate = false;
    backdrop.initialize();
    EXPECT_EQ(backdrop.width(), 20);
    EXPECT_EQ(backdrop.height(), 60);
    EXPECT_FALSE(backdrop.backdrop);
    RecordingGraphics g(20, 60);
    backdrop.drawIntoGraphics(&g);
    // The picture is still cut into two states, so a 20 x 30 slice is drawn, centred at (60 - 30)
    // / 2 = 15.
    EXPECT_EQ(g.calls, QStringList{QStringLiteral("picture(20x30,0,15,20,30,0,0,20,30)")});

    // Without a backdrop there is nothing to take a size from, and the control keeps its bounds.
    TAK_UI_ToolbarSeparator empty;
    empty.style = 2;
    empty.setBounds(0, 0, 7, 9);
    empty.initialize();
    EXPECT_EQ(empty.width(), 7);
    EXPECT_FALSE(empty.sourceImage());

    // Styles outside 0 to 2 set up nothing: the default width of 33 survives and no picture is
    // loaded.
    for (int style : {3, -1}) {
        TAK_UI_ToolbarSeparator other;
        other.style = style;
        other.defaultWidth = 33;
        other.initialize();
        EXPECT_EQ(other.defaultWidth, 33);
        EXPECT_FALSE(other.sourceImage());
    }
}

TEST(ToolbarSeparator, FlexibleSpacerGrowsWithItsToolbar)
{
    TAK_UI_RSWindow window;
    TAK_UI_BaseToolbar toolbar;
    TAK_UI_ToolbarSeparator spacer;
    toolbar.setBounds(0, 0, 100, 48);
    spacer.style = 1;
    spacer.setBounds(40, 0, 2, 48);
    spacer.setFlexibleResizeInToolbar(true);
    window.addControl(&toolbar);
    window.addControl(&spacer, &toolbar);
    window.open();
    toolbar.setWidth(150);
    RecordingGraphics g(150, 48);
    // Setting the width does not itself move the items; the layout runs in the toolbar's paint.
    // The spacer is the only flexible item, so it takes the whole growth: 2 + 50 = 52.
    toolbar.Event_Paint(g);
    EXPECT_EQ(spacer.width(), 52);
}

// ---- Search field ---------------------------------------------------------------------

namespace {
// Makes the inner text field reachable and lets a test choose the background. The picture is
// handed over when the field loads its background, so a test has to replace it before opening the
// field.
class TestSearchField : public TAK_UI_SearchField {
public:
    using TAK_UI_SearchField::TAK_UI_SearchField;
    using TAK_UI_SearchField::TextFieldControl;
    platform::PicturePtr picture = SearchField_bg();

protected:
    platform::PicturePtr loadBackgroundImage() override { return picture; }
};

// Collects the texts of message boxes for as long as it lives. The observer holds this object's
// address, so the instance must stay where it was created, and the destructor takes the observer
// away before that address goes stale.
struct MessageBoxes {
    QStringList shown;
    MessageBoxes()
    {
        platform::setMessageBoxObserver([this](const QString& text) { shown << text; });
    }
    ~MessageBoxes() { platform::setMessageBoxObserver(nullptr); }
};

// Answers popup menus in place of a user and counts them. A choose function takes precedence over
// the fixed answer; with neither set the answer is null, which means nothing was chosen. As with
// MessageBoxes, the responder points at this object and is removed with it.
struct PopupAnswer {
    int shown = 0;
    std::shared_ptr<platform::MenuItem> answer;
    std::function<std::shared_ptr<platform::MenuItem>(const platform::MenuItem&)> choose;
    PopupAnswer()
    {
        platform::setPopupMenuResponder([this](const platform::MenuItem& root) {
            ++shown;
            return choose ? choose(root) : answer;
        });
    }
    ~PopupAnswer() { platform::setPopupMenuResponder(nullptr); }
};
} // namespace

TEST(SearchField, OpenPlacesTheTextFieldBetweenTheCaps)
{
    platform::Window window;
    TestSearchField field(QStringLiteral("TeamFilterField"));
    field.setBounds(100, 10, 170, 22);
    field.edgeLockLeft = false;
    field.edgeLockRight = true;
    window.setBounds(0, 0, 400, 100);
    window.addControl(&field);
    MessageBoxes boxes;
    window.open();
    platform::EmbeddedTextField& text = field.TextFieldControl();
    EXPECT_EQ(window.control(QStringLiteral("TextFieldControl")), &text);
    EXPECT_EQ(text.parent(), &field);
    // The text field is placed in window coordinates, inside a left cap of 24 and a right cap of
    // 20: left 100 + 24 = 124, width 170 - 24 - 20 = 126. Vertically it starts 4 below the field's
    // top.
    EXPECT_EQ((std::vector<int>{text.left(), text.top(), text.width(), text.height()}),
              (std::vector<int>{124, 14, 126, 16}));
    EXPECT_FALSE(text.border());
    EXPECT_EQ(text.textSize(), 12);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The text field stretches with the container.
    field.setWidth(200);
    // The caps keep their size, so the text field gets all 30 extra pixels: 200 - 44 = 156.
    EXPECT_EQ(text.width(), 156);
}

TEST(SearchField, NarrowBackgroundWarnsAndStillWorks)
{
    // The two widths sit on either side of the limit: 88 warns once, 89 is just wide enough.
    for (const auto& [width, warns] : {std::pair{88, true}, std::pair{89, false}}) {
        MessageBoxes boxes;
        TestSearchField field;
        field.picture = Picture::create(width, 44, true);
        field.Event_Open();
        EXPECT_EQ(boxes.shown.size(), warns ? 1 : 0) << width;
        if (warns) {
            EXPECT_EQ(boxes.shown.first(), TAK_UI_SearchField::kNarrowPictureWarning);
        }
    }
    // With no background at all the field must still open, and its paint draws nothing.
    TestSearchField none;
    none.picture = nullptr;
    none.Event_Open();
    RecordingGraphics g(148, 22);
    none.Event_Paint(g);
    EXPECT_TRUE(g.calls.isEmpty());
}

TEST(SearchField, PaintsCapsAndCentreFromTheRowOfItsState)
{
    TestSearchField field;
    // The picture has two rows of 22, the upper for the active field and the lower for the
    // inactive or disabled one. Across, it holds the left cap without and with menu at 0 and 24,
    // the centre at 48, and the right cap with and without text at 60 and 80.
    field.picture = Picture::create(100, 44, true);
    field.setBounds(0, 0, 170, 22);
    field.Event_Open();
    auto paint = [&] {
        RecordingGraphics g(170, 22);
        field.Event_Paint(g);
        return g.calls;
    };
    // Both caps are drawn at their own size and the 12 pixel centre is stretched over the rest: 24
    // + 126 + 20 = 170.
    EXPECT_EQ(paint(), (QStringList{QStringLiteral("picture(100x44,0,0,24,22,0,0,24,22)"),
                                    QStringLiteral("picture(100x44,24,0,126,22,48,0,12,22)"),
                                    QStringLiteral("picture(100x44,150,0,20,22,80,0,20,22)")}));
    // Three changes at once: the menu moves the left cap's source to 24, the text moves the right
    // cap's to 60, and the deactivation moves all three pieces to the row at 22.
    field.hasMenu = true;
    field.setText(QStringLiteral("BRA"));
    field.Event_Deactivate();
    EXPECT_EQ(paint(), (QStringList{QStringLiteral("picture(100x44,0,0,24,22,24,22,24,22)"),
                                    QStringLiteral("picture(100x44,24,0,126,22,48,22,12,22)"),
                                    QStringLiteral("picture(100x44,150,0,20,22,60,22,20,22)")}));
    field.Event_Activate();
    // Being disabled is enough for the lower row even in an active window, and enabling the field
    // brings the upper one back.
    field.setEnabled(false);
    EXPECT_TRUE(paint().first().endsWith(QStringLiteral(",24,22,24,22)")));
    field.setEnabled(true);
    EXPECT_TRUE(paint().first().endsWith(QStringLiteral(",24,0,24,22)")));
}

TEST(SearchField, ClearAreaEmptiesTheText)
{
    TestSearchField field;
    field.setBounds(0, 0, 170, 22);
    field.Event_Open();
    int changes = 0;
    field.textChange = [&] { ++changes; };
    field.setText(QStringLiteral("ARG"));
    EXPECT_EQ(changes, 1);
    // The clear area begins at 170 - 20 = 150 and includes the right edge itself, so both ends are
    // pressed.
    for (int x : {150, 170}) {
        field.setText(QStringLiteral("ARG"));
        // Setting the text raises textChange too, so the count restarts here and the 1 below
        // belongs to the clearing alone.
        changes = 0;
        EXPECT_FALSE(field.Event_MouseDown(x, 5));
        EXPECT_EQ(field.Text(), QString()) << x;
        EXPECT_EQ(changes, 1) << x;
    }
    EXPECT_FALSE(field.Event_MouseDown(160, 5)); // empty: nothing to clear
    // Still the 1 from the last round of the loop: clearing an empty field raises no change.
    EXPECT_EQ(changes, 1);
    field.setText(QStringLiteral("ARG"));
    EXPECT_FALSE(field.Event_MouseDown(100, 5)); // between the caps
    // One pixel left of the clear area.
    EXPECT_FALSE(field.Event_MouseDown(149, 5));
    EXPECT_EQ(field.Text(), QStringLiteral("ARG"));
}

TEST(SearchField, MenuAreaBuildsTheMenuAtEveryPress)
{
    TestSearchField field;
    field.setBounds(0, 0, 170, 22);
    field.Event_Open();
    MessageBoxes boxes;
    PopupAnswer popup;
    // Starts at a value no menu here can have, so that the 0 below proves the responder was really
    // asked.
    size_t offered = 99;
    popup.choose = [&](const platform::MenuItem& root) {
        offered = root.children().size();
        return root.children().empty() ? nullptr : root.children().front();
    };

    // No handlers: an empty menu, nothing chosen.
    EXPECT_FALSE(field.Event_MouseDown(0, 5));
    EXPECT_EQ(offered, 0u);

    int builds = 0;
    field.constructPopupMenu = [&](const std::shared_ptr<platform::MenuItem>& root) {
        ++builds;
        // The root arrives empty at each press; a menu kept from the press before would hold a
        // second Teams entry.
        EXPECT_TRUE(root->children().empty());
        root->append(std::make_shared<platform::MenuItem>(QString(), QStringLiteral("Teams")));
    };
    // The result of popupMenuAction decides what follows: true ends the matter, false makes the
    // field show the item's text in a message box.
    bool handles = true;
    field.popupMenuAction = [&](const std::shared_ptr<platform::MenuItem>& item) {
        EXPECT_EQ(item->text, QStringLiteral("Teams"));
        return handles;
    };
    // The menu area runs from 0 to 24 inclusive; the press at 25 further down opens nothing.
    EXPECT_FALSE(field.Event_MouseDown(24, 5)); // hasMenu is off: the menu still opens
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    handles = false;
    EXPECT_FALSE(field.Event_MouseDown(0, 5));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Teams")});
    // A missing handler counts like one that returned false, so a second box appears.
    field.popupMenuAction = nullptr;
    field.Event_MouseDown(10, 5);
    EXPECT_EQ(boxes.shown.size(), 2);
    popup.choose = [](const platform::MenuItem&) { return nullptr; }; // dismissed
    field.Event_MouseDown(10, 5);
    EXPECT_EQ(boxes.shown.size(), 2);
    // Five presses fell in the menu area, including the one without handlers and the dismissed
    // one.
    EXPECT_EQ(popup.shown, 5);
    EXPECT_FALSE(field.Event_MouseDown(25, 5));
    EXPECT_EQ(popup.shown, 5);
}

TEST(SearchField, SelectionChangesAreRaised)
{
    TestSearchField field;
    field.Event_Open();
    int selections = 0;
    field.selChange = [&] { ++selections; };
    field.setText(QStringLiteral("GER"));
    field.TextFieldControl().setSelection(0, 2);
    // Setting the text raised no selection change of its own, so the count is 1 after the first
    // real selection.
    EXPECT_EQ(selections, 1);
    // Selecting the same range again is not a change.
    field.TextFieldControl().setSelection(0, 2);
    EXPECT_EQ(selections, 1);
    field.setText(QStringLiteral("G")); // the selection cannot outlive the text
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(field.TextFieldControl().selLength(), 0);
}

TEST(SearchField, MinimumWidthHoldsWhileResizing)
{
    TestSearchField field;
    field.setBounds(0, 0, 170, 22);
    field.Event_Open();
    field.setMinWidth(200);
    EXPECT_EQ(field.getWidth(), 170); // setting the minimum resizes nothing
    // The limits are applied in setBounds, which raises 150 to 200; setWidth below goes past them
    // and leaves 150.
    field.setBounds(0, 0, 150, 22);
    EXPECT_EQ(field.getWidth(), 200);
    field.setWidth(150);
    EXPECT_EQ(field.getWidth(), 150);
    // A minimum of zero or less means there is none.
    for (int none : {-1, 0}) {
        field.setMinWidth(none);
        field.setBounds(0, 0, 120, 22);
        EXPECT_EQ(field.getWidth(), 120);
    }
    field.maximumWidth = 300;
    field.setBounds(0, 0, 400, 22);
    EXPECT_EQ(field.getWidth(), 300);
    field.setFlexibleResize(true);
    EXPECT_TRUE(field.getFlexibleResize());
}

// ---- Window resize grip ------------------------------------------------------------------------

namespace {
// An open window with the grip flush in its bottom right corner: 384 + 16 = 400 and 284 + 16 =
// 300. The limits of 300 x 200 and 600 x 500 are what the drag tests run into. The grip is
// declared after the window and is therefore destroyed before it.
struct GripWindow {
    platform::Window window;
    TAK_UI_WindowResizer grip { QStringLiteral("TAK_UI_Button2") };
    GripWindow()
    {
        window.setBounds(50, 50, 400, 300);
        window.setMinimumSize(300, 200);
        window.setMaximumSize(600, 500);
        grip.setBounds(384, 284, 16, 16);
        window.addControl(&grip);
        window.open();
        window.show();
        QApplication::processEvents();
    }
    std::pair<int, int> size() const { return {window.width(), window.height()}; }
};
} // namespace

TEST(WindowResizer, TiesItselfToTheBottomRightCornerAndDrawsTheGrip)
{
    GripWindow w;
    EXPECT_FALSE(w.grip.edgeLockLeft);
    EXPECT_FALSE(w.grip.edgeLockTop);
    EXPECT_TRUE(w.grip.edgeLockRight);
    EXPECT_TRUE(w.grip.edgeLockBottom);
    RecordingGraphics g(16, 16);
    w.grip.Event_Paint(g);
    EXPECT_EQ(g.calls, QStringList{QStringLiteral("picture(16x16,0,0,16,16,0,0,16,16)")});
    // Hovering must not resize anything.
    w.grip.Event_MouseEnter();
    w.grip.Event_MouseExit();
    EXPECT_EQ(w.size(), std::make_pair(400, 300));
}

TEST(WindowResizer, LiveDragFollowsThePointer)
{
    GripWindow w;
    w.grip.LiveUpdate = true;
    ASSERT_TRUE(w.grip.Event_MouseDown(5, 5));
    // The drag is measured from the press at (5, 5): 20 right and 15 down make 420 x 315.
    // Coordinates are relative to the grip, which moves along with the corner.
    w.grip.Event_MouseDrag(25, 20);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), std::make_pair(420, 315));
    EXPECT_EQ(w.grip.left(), 404); // moved with the corner
    // The pointer 40 x 30 from the press: seen from the moved grip, 20 x 15 to go.
    w.grip.Event_MouseDrag(25, 20);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), std::make_pair(440, 330));
    // Seen from the moved grip the pointer is back at the press point, so the release adds
    // nothing.
    w.grip.Event_MouseUp(5, 5);
    EXPECT_EQ(w.size(), std::make_pair(440, 330));
}

TEST(WindowResizer, WithoutLiveUpdateTheReleaseResizesOnce)
{
    GripWindow w;
    ASSERT_TRUE(w.grip.Event_MouseDown(5, 5));
    // Without LiveUpdate the drag leaves the window alone; the release then applies the whole
    // distance of 40 x 30.
    w.grip.Event_MouseDrag(45, 35);
    EXPECT_EQ(w.size(), std::make_pair(400, 300));
    w.grip.Event_MouseUp(45, 35);
    EXPECT_EQ(w.size(), std::make_pair(440, 330));

    ASSERT_TRUE(w.grip.Event_MouseDown(5, 5)); // no movement: nothing
    w.grip.Event_MouseUp(5, 5);
    EXPECT_EQ(w.size(), std::make_pair(440, 330));

    ASSERT_TRUE(w.grip.Event_MouseDown(5, 5)); // held at the minimum width
    // The width would be 440 - 300 = 140 and is held at 300, while the height follows freely: 330
    // - 40 = 290. Each direction is limited on its own.
    w.grip.Event_MouseUp(-295, -35);
    EXPECT_EQ(w.size(), std::make_pair(300, 290));
    ASSERT_TRUE(w.grip.Event_MouseDown(5, 5)); // and at the maximum height
    // 290 + 900 would be far over the maximum, so the height stops at 500.
    w.grip.Event_MouseUp(5, 905);
    EXPECT_EQ(w.size(), std::make_pair(300, 500));
}
