#include "MainWindowFixture.h"

#include "app/TAK_Debug.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/PopupMenu.h"
#include "platform/SecretStore.h"
#include "platform/UrlOpener.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace mainwindowtest {

void MainWindowFixture::SetUp()
{
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    platform::setSecretStore(std::make_unique<platform::MemorySecretStore>());
    platform::setDialogResponder([this](const platform::MessageDialog& dialog) {
        dialogs.push_back(dialog);
        return dialogAnswer;
    });
    platform::setUrlOpenerObserver([this](const QString& address) { openedUrls << address; });
    platform::setMessageBoxObserver([this](const QString& text) { messageBoxes << text; });
    app = std::make_unique<App>(argc, argv);
    platform::setQuitRequestHandler([] { App::instance().requestQuit(); });
    TAK_UI_Module::setMainWindowProvider(
        []() -> platform::Window* { return Window7::exists() ? &Window7::instance() : nullptr; });
}

void MainWindowFixture::TearDown()
{
    WindowWebURL::destroyAll();
    Window7::destroyInstance();
    TAK_Debug::destroyInstance();
    TAK_UI_Module::setMainWindowProvider(nullptr);
    app.reset();
    platform::setPopupMenuResponder(nullptr);
    platform::setDialogResponder(nullptr);
    platform::setUrlOpenerObserver(nullptr);
    platform::setMessageBoxObserver(nullptr);
    platform::setSecretStore(nullptr);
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

bool MainWindowFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void MainWindowFixture::runEventsFor(int ms)
{
    waitUntil([] { return false; }, ms);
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
