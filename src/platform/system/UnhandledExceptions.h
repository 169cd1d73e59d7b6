#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

namespace platform {

// A start that the program refuses itself, for a reason its text says in
// plain words (too little memory for a start): said as it is, without the
// name of a type, also in the log.
class StartRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What went wrong in plain words ("not enough memory", an exception's own
// text), with the exception's type in brackets for whoever reads a
// diagnostic line when withType is set; a StartRefused's text alone.
QString describeException(std::exception_ptr error, bool withType);

// The last-resort handler: every exception that escapes an event handler of
// the program ends here. It reports the error and the program goes on.
void handleUnhandledException(std::exception_ptr error) noexcept;
// Test seam: replaces the report (the default writes to standard error and,
// with a user present, shows the error where setUnhandledExceptionDisplay
// says).
void setUnhandledExceptionReporter(std::function<void(const QString&)> reporter);
// How the default report shows the error to a user present (a message box),
// besides its line on standard error: plugged in by the application object,
// which knows the dialogs; none until then.
void setUnhandledExceptionDisplay(std::function<void(const QString&)> display);

// Runs a handler; an exception goes to the last-resort handler instead of
// crossing a Qt event handler.
template <typename F>
void guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleUnhandledException(std::current_exception());
    }
}

} // namespace platform
