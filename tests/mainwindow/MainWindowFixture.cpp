#include "MainWindowFixture.h"

#include "app/TAK_Debug.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/PopupMenu.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <QDir>
#include <QWidget>


namespace mainwindowtest {

void MainWindowFixture::SetUp()
{
    HeadlessAppFixture::SetUp();
    TAK_UI_Module::setMainWindowProvider(
        []() -> platform::Window* { return Window7::exists() ? &Window7::instance() : nullptr; });
}

void MainWindowFixture::TearDown()
{
    WindowWebURL::destroyAll();
    TAK_UI_Module::setMainWindowProvider(nullptr);
    platform::setPopupMenuResponder(nullptr);
    HeadlessAppFixture::TearDown();
}

void MainWindowFixture::start(const std::string& preferences)
{
    if (!preferences.empty()) {
        std::filesystem::create_directories(folder());
        testsupport::writeFile(folder() / "prefs.xml", preferences);
    }
    app->Event_Open();
    ASSERT_TRUE(Window7::exists());
    m_window = &Window7::instance();
}

QImage MainWindowFixture::grabContent(const QString& name)
{
    runEventsFor(300);
    const QImage image = window().contentWidget()->grab().toImage();
    const QString dir = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

std::string preferencesWith(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

} // namespace mainwindowtest
