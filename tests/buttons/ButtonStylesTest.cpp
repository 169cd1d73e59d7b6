// The button styles, and a rendering of every style in every state.
#include "ButtonTestSupport.h"
#include "TestSupport.h"

#include "resources/artwork/Artwork.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

using buttontest::TestButton;

namespace {

// The layout a style is expected to give a button, one row per style.
struct StyleRow {
    int style;
    // A function rather than a picture, so that the artwork is fetched while a test runs and not
    // during static initialization, before main.
    platform::PicturePtr (*strip)();
    int resizeMode, defaultWidth, defaultHeight; // defaultHeight -1: the strip's state height
    int leftCap, rightCap, topCap, bottomCap, leftMenuCap, rightMenuCap, extraWidth, extraHeight;
};

// Style 1 is absent because it has no strip; it has a test of its own. Styles 0 and 3 share one
// strip and differ only in their caps, 6 against 7, and both have a fixed height of 23 instead of
// the strip's.
const StyleRow kRows[] = {
    {0, Button_bg_RoundTextured, 3, 120, 23, 6, 6, 6, 6, 22, 22, 12, 4},
    {2, Button_bg_Plastic, 3, 120, -1, 10, 10, 5, 5, 20, 20, 12, 4},
    {3, Button_bg_RoundTextured, 3, 120, 23, 7, 7, 7, 7, 22, 22, 12, 4},
    {4, Button_bg_Label, 3, 120, -1, 11, 11, 8, 8, 20, 20, 12, 4},
    {5, Button_bg_Switch, 1, 37, -1, 17, 17, 9, 9, 0, 0, 0, 0},
    {6, Button_bg_PlasticSquared, 3, 120, -1, 3, 3, 2, 2, 16, 16, 12, 4},
    {7, Button_bg_ActionBarPlastic, 3, 25, -1, 3, 3, 2, 2, 16, 16, 12, 4},
    {8, ButtonPopupMenu_bg_Plastic, 1, 120, -1, 10, 20, 5, 5, 20, 20, 12, 4},
    {9, Button_bg_embossed_white, 3, 120, -1, 4, 4, 4, 4, 0, 0, 12, 4},
};

// A button as a form makes it, with values the style replaces.
void formValues(TestButton& b, int style)
{
    // The caps of 1, the mode 7 and the default size 99 occur in no row of the table, so a field
    // that a style fails to set is noticed. The size 140 by 25 likewise differs from the default
    // sizes tested.
    b.style = style;
    b.setBounds(0, 0, 140, 25);
    b.menuType = 2;
    b.leftCapWidth = b.rightCapWidth = b.topCapHeight = b.bottomCapHeight = 1;
    b.resizeMode = 7;
    b.defaultWidth = b.defaultHeight = 99;
}

} // namespace

TEST(ButtonStyles, EachStyleSetsItsRowAfterTheOpenEvent)
{
    for (const StyleRow& row : kRows) {
        TestButton b;
        formValues(b, row.style);
        const platform::PicturePtr strip = row.strip();
        ASSERT_TRUE(strip) << row.style;
        // If the style were applied before the open handler, this 1 would survive; for style 0 the
        // row demands 22.
        b.open = [&] { b.leftCapMenuWidth = 1; }; // the open handler runs first
        b.initialize();
        ASSERT_TRUE(b.sourceImage()) << row.style;
        // Only the sizes are compared, so the check holds whether the button shares the strip or
        // keeps a copy.
        EXPECT_EQ(b.sourceImage()->width(), strip->width()) << row.style;
        EXPECT_EQ(b.sourceImage()->height(), strip->height()) << row.style;
        EXPECT_EQ(b.resizeMode, row.resizeMode) << row.style;
        EXPECT_EQ(b.defaultWidth, row.defaultWidth) << row.style;
        // The strip stacks eight states, so one state is an eighth of its height: 184 pixels would
        // give 23.
        EXPECT_EQ(b.defaultHeight, row.defaultHeight > 0 ? row.defaultHeight : strip->height() / 8) << row.style;
        EXPECT_EQ((std::vector<int>{b.leftCapWidth, b.rightCapWidth, b.topCapHeight, b.bottomCapHeight,
                                    b.leftCapMenuWidth, b.rightCapMenuWidth, b.resizeByContentExtraWidth,
                                    b.resizeByContentExtraHeight}),
                  (std::vector<int>{row.leftCap, row.rightCap, row.topCap, row.bottomCap, row.leftMenuCap,
                                    row.rightMenuCap, row.extraWidth, row.extraHeight}))
            << row.style;
        EXPECT_EQ(b.numberOfStates(), 8);
        // The form's size stays: no button asks for its default size.
        EXPECT_EQ(b.width(), 140);
        EXPECT_EQ(b.height(), 25);
        // Style 5 takes away the menu type the form had set, 2 becoming 0, and switches on
        // toggling and the swapped pressed look. The other rows leave all three alone.
        EXPECT_EQ(b.menuType, row.style == 5 ? 0 : 2);
        EXPECT_EQ(b.toggleable, row.style == 5);
        EXPECT_EQ(b.swapPressedState, row.style == 5);
        EXPECT_FALSE(b.embossCaptionWhenPressed);
    }
}

TEST(ButtonStyles, DefaultSizeWhenTheButtonAsksForIt)
{
    // A height of -1 means the strip's state height, as in the table above.
    for (const auto& [style, width, height] : {std::tuple{0, 120, 23}, std::tuple{7, 25, -1}, std::tuple{5, 37, -1}}) {
        TestButton b;
        formValues(b, style);
        // Both flags have to be set before initialize, which does the resizing. For style 0 the
        // form's 140 by 25 then becomes 120 by 23.
        b.initialResizeToDefaultWidth = b.initialResizeToDefaultHeight = true;
        b.initialize();
        EXPECT_EQ(b.width(), width) << style;
        EXPECT_EQ(b.height(), height > 0 ? height : b.sourceImage()->height() / 8) << style;
    }
}

TEST(ButtonStyles, PictureOnlyStyleKeepsTheFormsLayout)
{
    TestButton b;
    formValues(b, 1);
    // Given a picture first, so that the check below proves the style removes it rather than
    // merely not setting one.
    b.setSourceImage(platform::Picture::create(10, 80, true));
    b.initialize();
    EXPECT_FALSE(b.sourceImage());
    EXPECT_TRUE(b.embossCaptionWhenPressed);
    // Resize mode and caps stay as the form set them, while the default size, the menu caps and
    // the extra width are still replaced.
    EXPECT_EQ(b.resizeMode, 7);
    EXPECT_EQ(b.leftCapWidth, 1);
    EXPECT_EQ(b.defaultWidth, 120);
    EXPECT_EQ(b.defaultHeight, 23);
    EXPECT_EQ(b.leftCapMenuWidth, 20);
    EXPECT_EQ(b.resizeByContentExtraWidth, 12);
}

TEST(ButtonStyles, StylesOutsideTheTableChangeNothing)
{
    // The first number after the last style, one far beyond it, and one below zero. In each case
    // the form's values remain.
    for (int style : {10, 102, -1}) {
        TestButton b;
        formValues(b, style);
        b.initialize();
        EXPECT_FALSE(b.sourceImage()) << style;
        EXPECT_EQ(b.resizeMode, 7);
        EXPECT_EQ(b.leftCapWidth, 1);
        EXPECT_EQ(b.defaultHeight, 99);
        EXPECT_EQ(b.menuType, 2);
    }
}

TEST(ButtonStyles, SwitchAlwaysTogglesAndSwapsItsPressedRow)
{
    buttontest::Windows windows;
    TestButton b;
    formValues(b, 5);
    // Replaces the bounds from formValues. The window is needed as well, because a button outside
    // an active window would not take the press.
    b.setBounds(10, 10, 40, 21);
    windows.main.addControl(&b);
    b.initialize();
    ASSERT_TRUE(b.Event_MouseDown(5, 5));
    b.overing = true;
    // The value is still off, but the pressed look comes from the other group: 8 instead of 4.
    // From on it is 4 instead of 8.
    EXPECT_EQ(b.getState(), 8);
    b.Event_MouseUp(5, 5);
    // The test never sets toggleable; the style has done so, and the click therefore flips the
    // value.
    EXPECT_TRUE(b.value());
    ASSERT_TRUE(b.Event_MouseDown(5, 5));
    EXPECT_EQ(b.getState(), 4);
    b.Event_MouseUp(5, 5);
    EXPECT_FALSE(b.value());
}

TEST(ButtonStyles, ApplyingAnotherStyleLater)
{
    TestButton b;
    formValues(b, 0);
    b.initialize();
    b.redraws = 0;
    b.style = 4;
    // Applies the new style to a button that is already open. The style's layout is replaced, but
    // the button keeps its width and is not redrawn, so the caller must do that.
    b.setStyle();
    EXPECT_EQ(b.sourceImage()->height(), Button_bg_Label()->height());
    EXPECT_EQ(b.leftCapWidth, 11);
    EXPECT_EQ(b.defaultHeight, Button_bg_Label()->height() / 8);
    EXPECT_EQ(b.width(), 140);
    EXPECT_EQ(b.redraws, 0);
}

// Every style in every state, drawn on a real window and saved for a look.
TEST(ButtonStyles, RenderEveryStyleInEveryState)
{
    // Declared before the buttons, so it outlives them when the test ends.
    platform::Window window;
    window.setBackgroundColor(QColor(236, 236, 236));
    const int cellW = 112, cellH = 34;
    // Ten rows of styles and eight columns of states, with a margin of 40 on the left: 40 + 8 *
    // 112 = 936 wide and 10 + 10 * 34 = 350 high.
    window.setBounds(0, 0, 40 + 8 * cellW, 10 + 10 * cellH);
    auto icon = platform::Picture::create(16, 16, true);
    // Cleared first, so that only the 12 by 12 square set below is coloured and a 2 pixel rim
    // stays transparent.
    icon->image().fill(Qt::transparent);
    for (int x = 2; x < 14; ++x)
        for (int y = 2; y < 14; ++y)
            icon->setPixel(x, y, platform::Color(30, 120, 200));
    // The window is given plain pointers while this vector owns the buttons. Growing it moves only
    // the owning pointers, so the addresses already handed out stay valid.
    std::vector<std::unique_ptr<TestButton>> buttons;
    for (int style = 0; style < 10; ++style) {
        for (int state = 1; state <= 8; ++state) {
            // The name carries the state for the second loop: "b3_7" is style 3 in state 7.
            auto b = std::make_unique<TestButton>(QStringLiteral("b%1_%2").arg(style).arg(state));
            b->style = style;
            const int w = style == 5 ? 40 : (style == 7 ? 25 : 100);
            const int h = style == 0 || style == 1 || style == 3 ? 23 : platform::toInt32(24);
            // Style 2 in state 4, for example, sits at x = 40 + 3 * 112 = 376 and y = 6 + 2 * 34 =
            // 74.
            b->setBounds(40 + (state - 1) * cellW, 6 + style * cellH, w, h);
            b->autoDeactivate = false;
            b->setCaption(style == 5 || style == 7 ? QString() : QStringLiteral("Style %1").arg(style));
            if (style == 1 || style == 7) {
                b->setIcon(icon);
                b->iconPositionRefX = 3;
            }
            if (style == 8 || style == 0)
                b->menuType = style == 8 ? 3 : 1;
            b->menuIndicatorSize = 0;
            b->textSize = 11;
            window.addControl(b.get());
            buttons.push_back(std::move(b));
        }
    }
    // Has to come before the loop below, which reads the default heights that the styles set.
    window.open();
    for (auto& b : buttons) {
        const int state = b->name().section(QLatin1Char('_'), 1).toInt();
        // Heights from the style's own strip, then the state to show.
        if (b->defaultHeight > 0 && b->style != 0 && b->style != 3 && b->style != 1)
            b->setHeight(b->defaultHeight);
        b->forceApperanceState(state);
    }
    window.show();
    // Lets the pending show and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage image = window.contentWidget()->grab().toImage();
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    // Saving does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/buttons-styles.png"));

    // Every strip style paints its background; the picture-only style does not.
    const QRgb windowColour = image.pixel(2, 2);
    for (int style = 0; style < 10; ++style) {
        // A point 4 pixels right and 10 down inside the state 1 button of each row; for style 3
        // that is (44, 118).
        const int x = 40 + 4, y = 6 + style * cellH + 10;
        if (style == 1)
            EXPECT_EQ(image.pixel(x, y), windowColour);
        else
            EXPECT_NE(image.pixel(x, y), windowColour) << style;
    }
    // The pressed and the normal row differ.
    EXPECT_NE(image.pixel(40 + 50, 6 + 2 * cellH + 12), image.pixel(40 + 3 * cellW + 50, 6 + 2 * cellH + 12));
}
