#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Environment.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <filesystem>
#include <future>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {
std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

QString describe(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
    return QStringLiteral("no exception");
}

// Qt application that routes exceptions from any event handler to the
// last-resort handler instead of letting them unwind through Qt.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            handleUnhandledException(std::current_exception());
            return false;
        }
    }
};
} // namespace

void setUnhandledExceptionReporter(std::function<void(const QString&)> newReporter)
{
    reporter() = std::move(newReporter);
}

void handleUnhandledException(std::exception_ptr error) noexcept
{
    try {
        const QString text = QStringLiteral("An unexpected error occurred: ") + describe(error);
        if (reporter()) {
            reporter()(text);
            return;
        }
        printDiagnostic(QStringLiteral("verevu2014: ") + text);
        if (!isNonInteractive() && qApp)
            messageBox(text);
    } catch (...) {
        // Nothing sensible is left to do when reporting fails.
    }
}

struct Application::Private {
    std::unique_ptr<GuardedApplication> app;
    // The font database set up on a worker thread (see the constructor).
    std::future<void> fonts;
};

Application::Application(int& argc, char** argv)
    : d(new Private)
{
    if (!qApp) {
        // No OpenGL at the start: the web engine's shared graphics context is
        // made when the first web page opens (WebView.cpp), not here for
        // every run.
        d->app = std::make_unique<GuardedApplication>(argc, argv);
        // Setting up the font database (reading the system's font
        // configuration) is the slowest step before the first text can be
        // measured; a worker thread does it while the program loads its data.
        d->fonts = std::async(std::launch::async, [] {
            QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Ag"));
        });
    }
    QApplication::setApplicationName(QStringLiteral("verevu2014"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvo Verevu 2014"));
    QApplication::setApplicationVersion(QStringLiteral("1.4"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VEREVU_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    // A misplaced installation still runs, without pictures and sounds: it
    // says where it looked.
    std::error_code ec;
    const std::filesystem::path resources = resourcesFolder();
    if (!std::filesystem::is_directory(resources, ec))
        printDiagnostic(QStringLiteral("verevu2014: no pictures and sounds at ") + QString::fromStdString(resources.string()));
}

Application::~Application()
{
    if (d->fonts.valid())
        d->fonts.wait();
    delete d;
}

bool Application::start(const std::function<void()>& openEvent) noexcept
{
    try {
        openEvent();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            QString reason = QStringLiteral("unknown error");
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reason = QString::fromUtf8(e.what());
            } catch (...) {
            }
            printDiagnostic(QStringLiteral("verevu2014: start-up failed: ") + describe(error));
            messageBox(QStringLiteral("Unable to start: ") + reason);
        } catch (...) {
            // The exit status still tells that the start failed.
        }
        return false;
    }
}

int Application::exec()
{
    if (m_quitRequested)
        return m_exitStatus;
    m_running = true;
    const int status = QApplication::exec();
    m_running = false;
    return m_quitRequested ? m_exitStatus : status;
}

void Application::quit(int exitStatus)
{
    m_quitRequested = true;
    m_exitStatus = exitStatus;
    if (m_running)
        QCoreApplication::exit(exitStatus);
}

} // namespace platform
