// The platform scroll bar and the code-settable scroll bar.
#include "TestSupport.h"

#include "platform/windows/Window.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <functional>

TEST(ScrollBar, KeepsItsValueWithinItsRange)
{
    platform::ScrollBar bar;
    int changes = 0;
    bar.valueChanged = [&] { ++changes; };
    bar.setValue(150); // default range 0 to 100
    EXPECT_EQ(bar.value(), 100);
    bar.setMaximum(40); // the value moves into the new range
    EXPECT_EQ(bar.value(), 40);
    bar.setMinimum(60); // a minimum above the maximum raises the maximum
    EXPECT_EQ(bar.maximum(), 60);
    EXPECT_EQ(bar.value(), 60);
    bar.setMaximum(-5); // a maximum below the minimum lowers the minimum
    EXPECT_EQ(bar.minimum(), -5);
    EXPECT_EQ(bar.value(), -5);
    bar.setValue(-5); // no change, no report
    // Five calls move the value four times, to 100, 40, 60 and -5. Each move is reported once,
    // even where the setter had to shift the other limit as well.
    EXPECT_EQ(changes, 4);
}

namespace {

struct SetterCase {
    const char* name;
    std::function<void(TAK_UI_RSScrollbar&)> call;
    int expectedValue;
    int expectedReports;
};

} // namespace

TEST(RSScrollbar, SettersReportOnlyWhenNotSuppressed)
{
    const SetterCase cases[] = {
        {"value suppressed", [](TAK_UI_RSScrollbar& b) { b.value(true, 5); }, 5, 0},
        {"value reported", [](TAK_UI_RSScrollbar& b) { b.value(false, 5); }, 5, 1},
        {"value unchanged", [](TAK_UI_RSScrollbar& b) { b.value(false, 3); }, 3, 0},
        {"maximum suppressed moves the value", [](TAK_UI_RSScrollbar& b) { b.maximum(true, 2); }, 2, 0},
        {"maximum reported moves the value", [](TAK_UI_RSScrollbar& b) { b.maximum(false, 2); }, 2, 1},
        {"minimum suppressed moves the value", [](TAK_UI_RSScrollbar& b) { b.minimum(true, 7); }, 7, 0},
        {"all to zero suppressed",
         [](TAK_UI_RSScrollbar& b) {
             // Lowering the maximum to 0 already brings the value from 3 to 0, so the last call
             // finds nothing left to change.
             b.minimum(true, 0);
             b.maximum(true, 0);
             b.value(true, 0);
         },
         0, 0},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAK_UI_RSScrollbar bar;
        // Set before the handler is attached, so it adds no report. From 3, a maximum of 2 or a
        // minimum of 7 has to move the value, while value(false, 3) changes nothing.
        bar.value(true, 3);
        int reports = 0;
        bar.valueChanged = [&] { ++reports; };
        c.call(bar);
        EXPECT_EQ(bar.value(), c.expectedValue);
        EXPECT_EQ(reports, c.expectedReports);
        // The suppression lasted for that call only.
        bar.minimum(true, -1000);
        // Some cases leave a narrow range: with the maximum still at 2, the value 3 would be held
        // at 2 and no report would come, whether or not the suppression had ended.
        bar.maximum(true, 1000);
        bar.value(false, c.expectedValue + 1);
        EXPECT_EQ(reports, c.expectedReports + 1);
    }
}

TEST(RSScrollbar, TheUsersChangesAlwaysComeThrough)
{
    // Declared before the bar, so that the bar is destroyed first, while the window it was added
    // to still exists.
    platform::Window window;
    window.setBounds(0, 0, 200, 300);
    TAK_UI_RSScrollbar bar;
    bar.setBounds(185, 0, 15, 300);
    bar.setLineStep(10);
    bar.maximum(true, 596);
    window.addControl(&bar);
    window.show();
    // The assertion ends the test on null, because the lines after it go through this pointer.
    auto* peer = qobject_cast<QScrollBar*>(bar.peer());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->orientation(), Qt::Vertical);

    int reports = 0;
    bar.valueChanged = [&] { ++reports; };
    bar.value(true, 30);
    EXPECT_EQ(peer->value(), 30); // shown, not reported
    EXPECT_EQ(peer->maximum(), 596);
    EXPECT_EQ(reports, 0);

    peer->triggerAction(QAbstractSlider::SliderSingleStepAdd); // an arrow click
    // 30 plus the line step of 10: a change made in the Qt widget reaches the bar and is reported,
    // although the last value set from code was suppressed.
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(reports, 1);
    peer->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar.value(), 596);
    EXPECT_EQ(reports, 2);
}
