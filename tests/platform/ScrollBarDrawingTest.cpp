#include "platform/ScrollBar.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>

// A tall scroll bar is drawn a band of rows at a time (each band in a picture
// of its own): it must look as the application's style draws it whole, at
// rest and with its thumb held. This runs on a standard screen and on a
// double-resolution one. Where the style's edges are translucent the band
// is blended twice (into its picture, then onto the window), which may move
// a channel by a few levels; nowhere more.
TEST(ScrollBar, DrawnInBandsLooksAsTheStyleDrawsIt)
{
    platform::Window window;
    window.setBounds(0, 0, 100, 640);
    platform::ScrollBar bar("bar");
    bar.setBounds(10, 10, 16, 600);
    bar.setMaximum(1000);
    bar.setPageStep(200);
    bar.setValue(300);
    window.addControl(&bar);
    window.show();
    QApplication::processEvents();
    auto* shown = qobject_cast<QScrollBar*>(bar.peer());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->style(), QApplication::style());

    // The same bar drawn whole by the application's style, in a window of
    // the same kind.
    platform::Window otherWindow;
    otherWindow.setBounds(200, 0, 100, 640);
    otherWindow.show();
    QApplication::processEvents();
    auto* content = qobject_cast<QMainWindow*>(otherWindow.peer())->centralWidget();
    ASSERT_NE(content, nullptr);
    auto* plain = new QScrollBar(Qt::Vertical, content);
    plain->setRange(0, 1000);
    plain->setPageStep(200);
    plain->setValue(300);
    plain->setGeometry(shown->geometry());
    plain->show();
    QApplication::processEvents();

    // The largest difference of a colour channel, and where it is.
    const auto compare = [&] {
        const QImage banded = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(banded.size(), whole.size());
        ASSERT_GE(banded.height(), 600);
        int largest = 0;
        QPoint at;
        for (int y = 0; y < banded.height(); ++y) {
            for (int x = 0; x < banded.width(); ++x) {
                const QRgb a = banded.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                if (difference > largest) {
                    largest = difference;
                    at = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(largest, 8) << "pixel " << at.x() << "," << at.y() << " of " << banded.width() << "x"
                              << banded.height();
    };
    compare();

    // The thumb lies about a third of the way down; held, it is drawn pressed.
    const QPoint thumb(8, 205);
    for (QWidget* widget : {static_cast<QWidget*>(shown), static_cast<QWidget*>(plain)})
        QTest::mousePress(widget, Qt::LeftButton, {}, thumb);
    EXPECT_TRUE(shown->isSliderDown());
    compare();
    for (QWidget* widget : {static_cast<QWidget*>(shown), static_cast<QWidget*>(plain)})
        QTest::mouseRelease(widget, Qt::LeftButton, {}, thumb, 50);
    EXPECT_EQ(bar.value(), 300);
}
