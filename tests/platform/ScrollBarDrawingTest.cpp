#include "platform/windows/ScrollBar.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPixmapCache>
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

// A window whose colour follows its activation (as the main window's does)
// gives its bars a new palette at each change. The style keeps pictures of a
// bar's parts (its arrows) in Qt's pixmap cache under a name made of the
// palette's identity: the bar drawn again and again in the same two colours
// finds the pictures it made the first time, instead of adding new ones at
// every change, which would push out of the cache what it held before them
// (and fill it up to its 10 MB).
TEST(ScrollBar, AWindowColourTakingTurnsAddsNoPicturesOfTheBarToQtsCache)
{
    struct TakingTurns : platform::Window {
        void Event_Activate() override { setBackgroundColor(QColor(232, 232, 232)); }
        void Event_Deactivate() override { setBackgroundColor(QColor(246, 246, 246)); }
    } window;
    window.setBounds(0, 0, 100, 300);
    platform::ScrollBar bar("bar");
    bar.setBounds(10, 10, 16, 260);
    bar.setMaximum(1000);
    bar.setPageStep(200);
    window.addControl(&bar);
    platform::Window other;
    other.setBounds(200, 0, 100, 300);
    window.show();
    other.show();
    auto* shown = qobject_cast<QScrollBar*>(bar.peer());
    ASSERT_NE(shown, nullptr);

    // The window activated and its bar drawn, then the other window
    // activated and the bar drawn again.
    const auto turn = [&] {
        for (platform::Window* active : {static_cast<platform::Window*>(&window), &other}) {
            active->peer()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(active->peer()));
            QApplication::processEvents();
            shown->grab();
        }
    };
    for (int round = 0; round < 2; ++round)
        turn();
    EXPECT_EQ(window.backgroundColor(), QColor(246, 246, 246));

    // A cache of 64 KB (room for a few dozen small pictures), the last of
    // them put in before the turns.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(64);
    QPixmap earlier(8, 8);
    earlier.fill(Qt::blue);
    ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("earlier picture"), earlier));
    for (int round = 0; round < 50; ++round)
        turn();
    EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(246, 246, 246));
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("earlier picture"), &found));
    QPixmapCache::setCacheLimit(limit);
}
