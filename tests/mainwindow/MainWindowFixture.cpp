/*
 * Starts the application for the main window tests and helps them find table rows and grab the
 * window's content. start must run first, because window and grabContent dereference the pointer
 * it sets.
 */
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include <QDir>
#include <QWidget>


namespace mainwindowtest {

void MainWindowFixture::start(const std::string& preferences)
{
    HeadlessAppFixture::start(preferences);
    ASSERT_TRUE(Window7::exists());
    m_window = &Window7::instance();
}

void MainWindowFixture::startShown(const std::string& preferences)
{
    start(preferences);
    // A fatal assertion in start returns only from start, so the pointer is tested again before it
    // is dereferenced.
    ASSERT_TRUE(m_window);
    testsupport::activateWindow(*m_window);
    waitUntilIdle();
}

QPoint pointOfRow(TAK_UI_ScrollView& table, const TAK_UI_ScrollView::ViewPtr& row)
{
    // Scans down the middle column for the first pixel that answers the row, then extends to its
    // last: a row seen from y 10 to 29 gives 19.
    for (int y = 0; y < table.height(); ++y) {
        if (table.getSubViewAtPoint(table.width() / 2, y) == row) {
            int bottom = y;
            while (bottom + 1 < table.height() && table.getSubViewAtPoint(table.width() / 2, bottom + 1) == row)
                ++bottom;
            return QPoint(table.width() / 2, (y + bottom) / 2);
        }
    }
    return QPoint(-1, -1);
}

QImage MainWindowFixture::grabContent(const QString& name)
{
    waitUntilIdle();
    const QImage image = window().contentWidget()->grab().toImage();
    const QString dir = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

} // namespace mainwindowtest
