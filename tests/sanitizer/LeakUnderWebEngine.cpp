// Loads a page in Qt's web engine and ends, without a report: what the
// engine's own code allocates is not checked. With "--drop" the slot that
// the engine calls when the page has loaded drops a block, which must be
// reported and named by that slot's function, although the engine's code
// lies below it on the stack.
#include <QApplication>
#include <QWebEnginePage>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* volatile lastBlock = nullptr;

__attribute__((noinline)) void dropBlockWhenLoaded()
{
    lastBlock = ::operator new(77);
    lastBlock = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const bool drop = argc > 1 && std::strcmp(argv[1], "--drop") == 0;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int status = 1;
    {
        QWebEnginePage page;
        QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&](bool loaded) {
            if (drop)
                dropBlockWhenLoaded();
            status = loaded ? 0 : 1;
            app.quit();
        });
        page.setHtml(QStringLiteral("<p>A page</p>"));
        app.exec();
    }
    return status;
}
