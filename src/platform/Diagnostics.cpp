/*
 * Passes messages to one replaceable sink, which is never deleted here and so must be reset before
 * it goes; without a sink, report() still prints its text.
 */
#include "platform/Diagnostics.h"

#include "platform/Environment.h"

namespace platform {

namespace {
DiagnosticSink* g_sink = nullptr;
} // namespace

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

bool isLogging()
{
    return g_sink && g_sink->isLogging();
}

Label* figuresLabel(int number)
{
    return g_sink ? g_sink->figuresLabel(number) : nullptr;
}

} // namespace platform
