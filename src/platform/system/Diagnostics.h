#pragma once

#include <QString>

namespace platform {

class Label;

// Where the program's diagnostics go. Every layer reports through the free
// functions below; the application plugs its debug log in at start, so code
// low in the stack never reaches up to it.
class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;

    // Whether a logged line is kept now (callers skip building costly lines
    // while it is not).
    virtual bool isLogging() const = 0;
    virtual void log(const QString& line) = 0;
    // A label of the log where a part shows running figures (1 or 2), while
    // the log is open; null otherwise.
    virtual Label* figuresLabel(int number) = 0;
};

// Plugs a sink in (null: none). The caller keeps it alive while plugged in.
void setDiagnosticSink(DiagnosticSink* sink);

// A problem the user may need to know about (a rejected download, a file
// moved aside, a module that cannot load): one line "verevu2014: <text>" on
// standard error at once, then the log.
void report(const QString& text);
// A line for the debug log; dropped while no sink is plugged in or it keeps
// nothing.
void log(const QString& line);
// The same from any thread (a library's own message, a worker's): a line
// from another thread than the event loop's is logged there.
void logFromAnyThread(const QString& line);
bool isLogging();
// See DiagnosticSink::figuresLabel; null without a sink.
Label* figuresLabel(int number);

// Qt's own messages (its debug lines, notes and warnings: a display that
// cannot be reached, a cache entry replaced) go to the log instead of
// standard error, which carries the program's own lines; a critical or
// fatal message of Qt still goes to standard error. Installed once, before
// the Qt application is made, so that its start is covered too (where the
// start's own handler decides first: see Application).
void keepQtMessagesInTheLog();

} // namespace platform
