// Loads a page in Qt's web engine and ends, without a report: what the
// engine leaves of its own is left out (cmake/SanitizerOptions.cpp). Each
// other case drops something, which must be reported:
//   --drop               the slot the engine calls when the page has loaded
//                        drops a block (named by dropBlockWhenLoaded,
//                        although the engine's code lies below it);
//   --drop-profile       the program makes a profile (an object of the
//                        engine's API) and drops it (named by dropProfile);
//   --drop-notification  the page shows a notification, which the engine
//                        makes and hands to the program, and the program
//                        drops it (named by the notification's constructor).
#include <QApplication>
#include <QTimer>
#include <QWebEngineNotification>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

void* volatile lastBlock = nullptr;

__attribute__((noinline)) void dropBlockWhenLoaded()
{
    lastBlock = ::operator new(77);
    lastBlock = nullptr;
}

__attribute__((noinline)) void dropProfile()
{
    lastBlock = new QWebEngineProfile;
    lastBlock = nullptr;
}

__attribute__((noinline)) void dropNotification(std::unique_ptr<QWebEngineNotification> notification)
{
    lastBlock = notification.release();
    lastBlock = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const char* dropped = argc > 1 ? argv[1] : "";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int status = 1;
    if (std::strcmp(dropped, "--drop-profile") == 0)
        dropProfile();
    {
        QWebEnginePage page;
        if (std::strcmp(dropped, "--drop-notification") == 0) {
            QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                             [&](const QUrl& origin, QWebEnginePage::Feature feature) {
                                 page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
                             });
            page.profile()->setNotificationPresenter([&](std::unique_ptr<QWebEngineNotification> notification) {
                dropNotification(std::move(notification));
                status = 0;
                app.quit();
            });
            page.setHtml(QStringLiteral("<script>Notification.requestPermission().then("
                                        "() => new Notification('A notification'));</script>"),
                         QUrl(QStringLiteral("https://example.invalid/")));
            // A notification that never comes ends the run, as a failure.
            QTimer::singleShot(120000, &app, [&] {
                std::fprintf(stderr, "no notification came\n");
                app.quit();
            });
        } else {
            QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&](bool loaded) {
                if (std::strcmp(dropped, "--drop") == 0)
                    dropBlockWhenLoaded();
                status = loaded ? 0 : 1;
                app.quit();
            });
            page.setHtml(QStringLiteral("<p>A page</p>"));
        }
        app.exec();
    }
    return status;
}
