// The button's states, pointer handling, value, properties, its hand-over to
// the control it sits in, and its menus.
#include "ButtonTestSupport.h"
#include "TestSupport.h"

#include "toolkit/buttons/TAK_UI_ToolbarEventReceiver.h"

#include <gtest/gtest.h>

#include <QApplication>

using buttontest::menuOf;
using buttontest::PopupAnswer;
using buttontest::TestButton;
using buttontest::Windows;

namespace {

// A button placed in an active window, opened.
struct PlacedButton {
    // Declared before the button, so it is constructed first and destroyed last: the window still
    // exists while the button goes away.
    Windows windows;
    TestButton button { QStringLiteral("Button1") };
    explicit PlacedButton(platform::Control* parent = nullptr)
    {
        // The size fixes which local points count as inside: x from 0 to 99 and y from 0 to 22.
        // The drag tests and the split-button cases take their edge coordinates from it.
        button.setBounds(10, 10, 100, 23);
        windows.main.addControl(&button, parent);
        button.initialize();
        // Placing and opening the button may already have redrawn it. Counting starts here, so a
        // test sees only the redraws it causes itself.
        button.redraws = 0;
    }
};

// Clicks at (x, y): press and release without moving.
void click(TestButton& button, int x, int y)
{
    // A false result means the press was refused. No release is sent then, so clicking a refusing
    // button never reaches the action.
    if (button.Event_MouseDown(x, y))
        button.Event_MouseUp(x, y);
}

} // namespace

// The states are two groups of four: 1 normal, 2 disabled, 3 mouse-over and 4 pressed while the
// value is off, and the same four plus 4 while it is on. This test covers every one but the
// disabled pair, 2 and 6.
TEST(ButtonState, ValuePointerAndPress)
{
    PlacedButton placed;
    // An inactive window would turn the normal look into the disabled one, and none of the
    // expected numbers below would hold.
    ASSERT_TRUE(placed.windows.main.isActive());
    TestButton& b = placed.button;
    struct Case {
        bool value, over, press, swap, mouseOverState;
        int expected;
    };
    // Swapping borrows the pressed look of the other value: off, over and pressed gives 8 instead
    // of 4, and on gives 4 instead of 8. With the mouse-over look switched off, a hovered button
    // falls back to 1 or 5.
    const Case cases[] = {
        {false, false, false, false, true, 1}, {true, false, false, false, true, 5},
        {false, true, false, false, true, 3},  {true, true, false, false, true, 7},
        {false, true, false, false, false, 1}, {true, true, false, false, false, 5},
        {false, true, true, false, true, 4},   {true, true, true, false, true, 8},
        {false, true, true, true, true, 8},    {true, true, true, true, true, 4},
        // A press dragged outside shows the normal row.
        {false, false, true, false, true, 1},  {true, false, true, true, true, 5},
    };
    // The same button serves all cases, so each pass sets all five inputs and nothing is left over
    // from the case before.
    for (const Case& c : cases) {
        b.setValue(c.value);
        b.overing = c.over;
        b.pressing = c.press;
        b.swapPressedState = c.swap;
        b.enableMouseOverState = c.mouseOverState;
        EXPECT_EQ(b.getState(), c.expected) << c.value << c.over << c.press << c.swap << c.mouseOverState;
    }
}

TEST(ButtonState, DisabledButtonsAndAncestors)
{
    Windows windows;
    platform::Control grandparent("grandparent"), parent("parent");
    TestButton b(QStringLiteral("b"));
    windows.main.addControl(&grandparent);
    windows.main.addControl(&parent, &grandparent);
    windows.main.addControl(&b, &parent);
    b.initialize();
    // With an active window, the disabled look below can only come from the enabled flags.
    ASSERT_TRUE(windows.main.isActive());

    b.setEnabled(false);
    EXPECT_EQ(b.getState(), 2);
    b.setValue(true);
    EXPECT_EQ(b.getState(), 6);
    EXPECT_FALSE(b.Event_MouseDown(5, 5)); // refused: no drag, release or action follow
    // Back to off, so that the ancestor check below expects 2 and not 6.
    b.setValue(false);

    // Enabled itself inside a disabled ancestor: disabled look, yet the press
    // that arrives clicks like any other.
    b.setEnabled(true);
    // Only the control two levels up is disabled. The state has to follow the whole chain of
    // parents, not just the direct one.
    grandparent.setEnabled(false);
    EXPECT_EQ(b.getState(), 2);
    int actions = 0;
    b.action = [&] { ++actions; };
    // The button was added without bounds. It needs an area containing (5, 5), because a release
    // outside the button does not act.
    b.setBounds(0, 0, 100, 23);
    click(b, 5, 5);
    EXPECT_EQ(actions, 1);
}

TEST(ButtonState, InactiveWindow)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    placed.windows.activateOther();
    // The whole test rests on the main window having lost its active state to the other one.
    ASSERT_FALSE(placed.windows.main.isActive());

    // Deactivating with the window, not working while deactivated.
    EXPECT_EQ(b.getState(), 2);
    EXPECT_FALSE(b.Event_MouseDown(5, 5));

    // Working while deactivated: disabled look until the pointer is over it.
    b.worksWhileDeactivated = true;
    EXPECT_EQ(b.getState(), 2);
    b.Event_MouseEnter();
    // Cleared after the enter event, so that the single redraw counted next belongs to the move.
    b.redraws = 0;
    b.Event_MouseMove(5, 5);
    EXPECT_EQ(b.redraws, 1);
    EXPECT_EQ(b.getState(), 3);
    // Without the mouse-over look the hovered button shows 1, not 2: the pointer still lifts the
    // disabled look, there is just no separate row for it.
    b.enableMouseOverState = false;
    EXPECT_EQ(b.getState(), 1);
    b.enableMouseOverState = true;
    ASSERT_TRUE(b.Event_MouseDown(5, 5));
    EXPECT_EQ(b.getState(), 4);
    b.Event_MouseUp(5, 5);
    b.redraws = 0;
    b.Event_MouseExit();
    // Leaving brings the disabled look back, which is a visible change and therefore costs one
    // redraw.
    EXPECT_EQ(b.redraws, 1);
    EXPECT_EQ(b.getState(), 2);

    // Not deactivating with the window: the normal rows, no mouse-over row,
    // and presses refused.
    b.worksWhileDeactivated = false;
    b.autoDeactivate = false;
    EXPECT_EQ(b.getState(), 1);
    b.Event_MouseEnter();
    EXPECT_EQ(b.getState(), 1);
    EXPECT_FALSE(b.Event_MouseDown(5, 5));
}

TEST(ButtonPress, ClickTogglesOrReturnsToTheDefaultValue)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    // Stores the value as the action handler reads it. The list shows both how often the action
    // ran and that the value had already changed by then.
    std::vector<bool> seen;
    b.action = [&] { seen.push_back(b.value()); };

    // Momentary: the form's value (off) is the default; a value set by code
    // goes back to it at the click, before "action".
    b.setValue(true);
    b.Event_MouseEnter();
    click(b, 50, 10);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(b.getState(), 3);

    // Toggleable: each completed click flips the value.
    b.toggleable = true;
    // Starting from off, three clicks give on, off and on, which are appended to the false left by
    // the momentary click.
    click(b, 50, 10);
    click(b, 50, 10);
    click(b, 50, 10);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(b.getState(), 7); // the new value, pointer still over it
}

TEST(ButtonPress, DraggingOutsideAndBack)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    b.toggleable = true;
    int actions = 0;
    b.action = [&] { ++actions; };

    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    // The press arrives without an enter event before it, so the pointer flag is set by hand.
    // State 4 needs both flags; pressed alone would show 1.
    b.overing = true;
    EXPECT_EQ(b.redraws, 1);
    EXPECT_EQ(b.getState(), 4);
    b.Event_MouseDrag(150, 10); // leaves: one redraw
    b.Event_MouseDrag(160, 40); // still outside: none
    EXPECT_EQ(b.redraws, 2);
    EXPECT_EQ(b.getState(), 1);
    b.Event_MouseUp(160, 40);
    // Releasing outside cancels the click: no action runs, and the value stays off although the
    // button is toggleable.
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(b.redraws, 2); // a release outside does not redraw

    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    // One pixel left of the edge is already outside. The point after it, (0, 22), is the first
    // column and the last row of a 100 by 23 button, so both edges count as inside.
    b.Event_MouseDrag(-1, 10);
    b.Event_MouseDrag(0, 22); // back inside
    // The pointer flag is not set by hand this time. Dragging back inside restores it, otherwise
    // the state would be 1.
    EXPECT_EQ(b.getState(), 4);
    b.Event_MouseUp(0, 22);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(b.value());
}

TEST(ButtonHover, RedrawsOnlyWhenTheLookChanges)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    std::vector<std::string> events;
    b.mouseEnter = [&] { events.push_back("enter"); };
    b.mouseExit = [&] { events.push_back("exit"); };

    b.Event_MouseEnter();
    // Entering alone does not redraw. The first move does, and further moves inside add nothing,
    // so the count after two moves is 1.
    EXPECT_EQ(b.redraws, 0);
    b.Event_MouseMove(5, 5);
    b.Event_MouseMove(6, 5);
    EXPECT_EQ(b.redraws, 1);
    b.Event_MouseExit();
    EXPECT_EQ(b.redraws, 2);

    b.enableMouseOverState = false;
    b.Event_MouseEnter();
    b.Event_MouseMove(5, 5); // still redrawn, in the normal row
    EXPECT_EQ(b.redraws, 3);
    b.Event_MouseExit();
    // With the mouse-over look off, leaving changes nothing visible, so the count stays at 3,
    // while the exit handler still runs.
    EXPECT_EQ(b.redraws, 3);

    b.enableMouseOverState = true;
    b.setEnabled(false);
    b.Event_MouseEnter();
    b.Event_MouseMove(5, 5);
    b.Event_MouseExit();
    // A disabled button looks the same with or without the pointer, so this whole pass adds no
    // redraw. Its enter and exit handlers still run, which gives the third pair in the list.
    EXPECT_EQ(b.redraws, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter", "exit", "enter", "exit"}));
}

TEST(ButtonProperties, CaptionAndValueRedrawIconsDoNot)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    b.setCaption(QString());
    b.setCaption(QString());
    b.setValue(false);
    // Three calls, three redraws: the setters redraw even when they are given what the button
    // already holds.
    EXPECT_EQ(b.redraws, 3);

    // A picture without an alpha channel is kept as a copy with one.
    auto plain = platform::Picture::create(16, 12, false);
    // An unusual resolution, so that the check below can tell whether the copy takes it over from
    // the original.
    plain->horizontalResolution = plain->verticalResolution = 144;
    auto alpha = platform::Picture::create(16, 16, true);
    // The strip is 80 high, eight states of 10 pixels each, which gives getImageForState a picture
    // to put in the cache.
    b.setSourceImage(platform::Picture::create(30, 80, true));
    b.leftCapWidth = b.rightCapWidth = b.leftCapMenuWidth = b.rightCapMenuWidth = 0;
    // Filled by hand so that setIcon has something to drop. A cached picture kept past an icon
    // change would go on showing the old icon.
    b.cachedImageForState = b.getImageForState(1);
    ASSERT_TRUE(b.cachedImageForState);
    b.setIcon(plain);
    EXPECT_NE(b.icon(), plain);
    EXPECT_TRUE(b.icon()->hasAlphaChannel());
    EXPECT_EQ(b.icon()->width(), 16);
    EXPECT_EQ(b.icon()->height(), 12);
    EXPECT_EQ(b.icon()->horizontalResolution, 144);
    EXPECT_FALSE(b.cachedImageForState);
    // This picture already has an alpha channel, so the button keeps the very same object instead
    // of a copy. A null picture is accepted too and leaves the icon empty.
    b.setIconPressed(alpha);
    b.setIconDisabled(nullptr);
    EXPECT_EQ(b.iconPressed(), alpha);
    EXPECT_FALSE(b.iconDisabled());
    // Still the three redraws from the start: neither the source picture nor the icons redraw the
    // button, so a caller who wants the change shown must ask for it.
    EXPECT_EQ(b.redraws, 3);
}

TEST(ButtonProperties, ForcedAppearanceState)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    // A forced state wins over value and pointer: the button is on and pressed below, yet reports
    // 3. Numbers beyond the range are clamped, 12 to 8 and -4 to 1, while 0 ends the forcing and
    // returns to the computed state.
    b.forceApperanceState(3);
    b.setValue(true);
    b.Event_MouseDown(5, 5);
    EXPECT_EQ(b.getApperanceState(), 3);
    b.Event_MouseUp(5, 5);
    b.forceApperanceState(12);
    EXPECT_EQ(b.getApperanceState(), 8);
    b.forceApperanceState(-4);
    EXPECT_EQ(b.getApperanceState(), 1);
    b.forceApperanceState(0);
    EXPECT_EQ(b.getApperanceState(), 3); // the click took the value back to off; the pointer is over it
}

namespace {
class ListeningPanel : public platform::Control, public TAK_UI_ToolbarEventReceiver {
public:
    using platform::Control::Control;
    // Shared with the button actions so that one list shows the order of both. It must be set
    // before the first click, because receiveEvent writes through it.
    std::vector<std::string>* log = nullptr;
    void receiveEvent(const QString& name, TAK_UI_ToolbarEventSender* sender) override
    {
        log->push_back("receive " + name.toStdString());
        senders.push_back(sender);
    }
    // Kept only for comparing addresses; the panel does not own the senders.
    std::vector<TAK_UI_ToolbarEventSender*> senders;
};
} // namespace

// The panel holds one button directly and a plain box with a second button. The receiver is thus
// the parent of the first and only the grandparent of the second.
TEST(ButtonPress, HandsTheClickToItsDirectParentFirst)
{
    Windows windows;
    ListeningPanel panel("panel");
    platform::Control box("box");
    TestButton inPanel(QStringLiteral("InPanel")), inBox(QStringLiteral("InBox"));
    std::vector<std::string> log;
    panel.log = &log;
    windows.main.addControl(&panel);
    windows.main.addControl(&box, &panel);
    windows.main.addControl(&inPanel, &panel);
    windows.main.addControl(&inBox, &box);
    for (TestButton* b : {&inPanel, &inBox}) {
        b->setBounds(0, 0, 50, 20);
        b->initialize();
        // The button pointer is captured by value, since the loop variable is gone by the time the
        // clicks run the handler.
        b->action = [&log, b] { log.push_back("action " + b->name().toStdString()); };
    }
    click(inPanel, 5, 5);
    click(inBox, 5, 5); // only the direct parent is asked
    EXPECT_EQ(log, (std::vector<std::string>{"receive InPanel", "action InPanel", "action InBox"}));
    EXPECT_EQ(panel.senders, std::vector<TAK_UI_ToolbarEventSender*>{&inPanel});
}

// ---- Menus ----------------------------------------------------------------------

TEST(ButtonMenu, WholeButtonMenuPopsUpOncePerPress)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    // Decides what the pop-up returns in place of a user: an entry counts as chosen, null as
    // dismissed. It also counts how often a menu was shown.
    PopupAnswer popup;
    b.menuType = 1;
    b.popupMenu = menuOf({{"1: BRA - CRO", 0}, {"2: MEX - CMR", 1}});
    // The second entry carries the tag 1, which is the value expected in the list of choices.
    popup.answer = b.popupMenu->children()[1];
    std::vector<QVariant> chosen;
    int actions = 0;
    b.popupMenuAction = [&](const std::shared_ptr<platform::MenuItem>& item) { chosen.push_back(item->tag); };
    b.action = [&] { ++actions; };

    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    b.Event_MouseDrag(51, 10);
    b.Event_MouseDrag(300, 300);
    b.Event_MouseUp(300, 300);
    // A press, two drags and a release show the menu once, not once per event.
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(chosen, std::vector<QVariant>{1});
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(b.caption(), QString()); // the choice changes neither caption nor tag
    EXPECT_FALSE(b.tag.isValid());
    // The pop-up took the release: the press is over, not stuck pressed, and
    // the whole plane counts as the menu area.
    EXPECT_FALSE(b.pressing);
    EXPECT_TRUE(b.movingInsideMenuArea);

    // Dismissed: no event; the next press pops up again.
    popup.answer = nullptr;
    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    b.Event_MouseDrag(52, 10);
    b.Event_MouseUp(52, 10);
    EXPECT_EQ(popup.shown, 2);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(actions, 0);
}

TEST(ButtonMenu, WholeButtonWithoutMenuNeverActs)
{
    PlacedButton placed;
    TestButton& b = placed.button;
    // The menu type is set but no menu is attached, so there is nothing to pop up. Even so, a
    // release inside does not run the action.
    b.menuType = 1;
    int actions = 0;
    b.action = [&] { ++actions; };
    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    b.Event_MouseUp(50, 10);
    EXPECT_EQ(b.redraws, 2); // the press and the release
    ASSERT_TRUE(b.Event_MouseDown(50, 10));
    b.Event_MouseDrag(500, 10); // tracked like an ordinary press
    EXPECT_EQ(b.getState(), 1);
    b.Event_MouseUp(500, 400);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(b.movingInsideMenuArea);
}

TEST(ButtonMenu, SplitButtonMenuParts)
{
    // One press on a split button: the menu type, the widths of the two menu parts, the x pressed,
    // and whether that point belongs to the menu part.
    struct Case {
        int menuType, leftMenu, rightMenu, x;
        bool menuPress;
    };
    // Both sides of each border are tried. A left part of 20 covers x 0 to 19, so 20 is already
    // the button; a right part of 20 starts at 100 - 20 = 80, so 79 is still the button. A part of
    // width 0 covers nothing, not even the outermost pixel.
    const Case cases[] = {
        {2, 20, 0, 19, true}, {2, 20, 0, 20, false}, {3, 0, 20, 80, true},
        {3, 0, 20, 79, false}, {2, 0, 0, 0, false},  {3, 0, 0, 99, false},
    };
    for (const Case& c : cases) {
        PlacedButton placed;
        TestButton& b = placed.button;
        PopupAnswer popup;
        b.menuType = c.menuType;
        b.leftCapMenuWidth = c.leftMenu;
        b.rightCapMenuWidth = c.rightMenu;
        b.popupMenu = menuOf({{"only", 1}});
        int actions = 0;
        b.action = [&] { ++actions; };
        ASSERT_TRUE(b.Event_MouseDown(c.x, 5));
        b.Event_MouseDrag(c.x, 6);
        b.Event_MouseUp(c.x, 6);
        EXPECT_EQ(popup.shown, c.menuPress ? 1 : 0) << c.menuType << " x " << c.x;
        // Each press ends in either the menu or the action, never in both and never in neither.
        EXPECT_EQ(actions, c.menuPress ? 0 : 1) << c.menuType << " x " << c.x;
    }
}

TEST(ButtonMenu, SelectingEntriesFromCode)
{
    TestButton b;
    std::vector<QString> events;
    b.popupMenuAction = [&](const std::shared_ptr<platform::MenuItem>& item) { events.push_back(item->text); };

    // No menu: nothing changes.
    b.setCaption(QStringLiteral("keep"));
    // Caption and tag are set to the very values searched for below, yet without a menu nothing is
    // found.
    b.tag = 7;
    EXPECT_FALSE(b.selectMenuItemByIndex(0, true));
    EXPECT_FALSE(b.selectMenuItemByTag(7, false, true));
    EXPECT_FALSE(b.selectMenuItemByText(QStringLiteral("keep"), false, true));
    EXPECT_EQ(b.caption(), QStringLiteral("keep"));
    EXPECT_EQ(b.tag, QVariant(7));

    // An empty menu: the index clears, tag and text change nothing.
    b.popupMenu = menuOf({});
    EXPECT_FALSE(b.selectMenuItemByTag(7, false, false));
    EXPECT_FALSE(b.selectMenuItemByText(QStringLiteral("keep"), false, false));
    EXPECT_EQ(b.caption(), QStringLiteral("keep"));
    EXPECT_FALSE(b.selectMenuItemByIndex(0, false));
    EXPECT_EQ(b.caption(), QString());
    EXPECT_FALSE(b.tag.isValid());

    b.popupMenu = menuOf({{"English", "en"}, {"Deutsch", "de"}, {"Deutsch (CH)", "de"}});
    EXPECT_TRUE(b.selectMenuItemByIndex(0, false));
    EXPECT_EQ(b.caption(), QStringLiteral("English"));
    EXPECT_EQ(b.tag, QVariant("en"));
    EXPECT_TRUE(events.empty());
    // The index just past the three entries and the one before the first. Both clear caption and
    // tag, and no event is sent although one was asked for.
    for (int index : {3, -1}) {
        EXPECT_FALSE(b.selectMenuItemByIndex(index, true));
        EXPECT_EQ(b.caption(), QString());
        EXPECT_FALSE(b.tag.isValid());
    }
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(b.selectMenuItemByTag("de", false, false));
    EXPECT_EQ(b.caption(), QStringLiteral("Deutsch"));
    // Two entries share this tag. The second argument picks between them: false takes the first,
    // true the last.
    EXPECT_TRUE(b.selectMenuItemByTag("de", true, false));
    EXPECT_EQ(b.caption(), QStringLiteral("Deutsch (CH)"));
    // The search ignores case, but the caption is taken from the entry and not from the text
    // searched for.
    EXPECT_TRUE(b.selectMenuItemByText(QStringLiteral("ENGLISH"), false, true));
    EXPECT_EQ(b.caption(), QStringLiteral("English")); // the entry's own text
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("English")});
    // In a menu with entries, a text that is not found clears caption and tag, unlike in the empty
    // menu above. No event is sent, so the count stays at 1.
    EXPECT_FALSE(b.selectMenuItemByText(QStringLiteral("Français"), false, true));
    EXPECT_EQ(b.caption(), QString());
    EXPECT_FALSE(b.tag.isValid());
    EXPECT_EQ(events.size(), 1u);
}
