/*
 * Carries diagnostic lines to a sink plugged in while the program runs, and reported problems to
 * standard error as well. Qt's messages come in through an installed handler, which passes
 * critical and fatal ones to the handler before it and the rest to the log. Without a sink that is
 * logging, log lines are dropped.
 */
#include "platform/system/Diagnostics.h"

#include "platform/system/Environment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace platform {

namespace {
DiagnosticSink* g_sink = nullptr;
QtMessageHandler g_beforeQtMessagesInLog = nullptr;

void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        if (g_beforeQtMessagesInLog) {
            g_beforeQtMessagesInLog(type, context, message);
        } else {
            const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
            std::fprintf(stderr, "%s\n", line.constData());
        }
        return;
    }
    // A line the log itself makes Qt say is not logged again.
    static thread_local bool logging = false;
    if (logging)
        return;
    logging = true;
    logFromAnyThread(QStringLiteral("Qt: ") + message);
    logging = false;
}
} // namespace

void keepQtMessagesInTheLog()
{
    // The static runs this once: a second installation would get qtMessageToLog back as the
    // earlier handler, and a critical message would then call itself without end.
    static const bool installed = [] {
        g_beforeQtMessagesInLog = qInstallMessageHandler(qtMessageToLog);
        return true;
    }();
    Q_UNUSED(installed);
}

void setDiagnosticSink(DiagnosticSink* sink)
{
    g_sink = sink;
}

void report(const QString& text)
{
    printDiagnostic(QStringLiteral("verevu2014: ") + text);
    log(text);
}

void log(const QString& line)
{
    if (g_sink && g_sink->isLogging())
        g_sink->log(line);
}

void logFromAnyThread(const QString& line)
{
    // The log lives on the event loop's thread: a line from another thread
    // is handed to it.
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application there is no event loop to hand the line to, so it is logged on the
    // calling thread.
    if (application && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(application, [line] { log(line); }, Qt::QueuedConnection);
        return;
    }
    log(line);
}

bool isLogging()
{
    return g_sink && g_sink->isLogging();
}

Label* figuresLabel(int number)
{
    return g_sink ? g_sink->figuresLabel(number) : nullptr;
}

} // namespace platform
