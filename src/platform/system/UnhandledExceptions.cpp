/*
 * Turns an exception that escaped a handler into one text and passes it on. A reporter, when set,
 * takes the text alone; otherwise it goes to the default report and then, with a user present, to
 * the display. Both hooks are kept in function-local statics and may be empty.
 */
#include "platform/system/UnhandledExceptions.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Environment.h"

#include <cstdlib>
#include <cxxabi.h>

#include <new>
#include <typeinfo>

namespace platform {

namespace {
std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

std::function<void(const QString&)>& display()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

// The exception's type as written in the source ("std::bad_alloc").
QString typeName(const std::type_info& type)
{
    int status = 0;
    // The demangled name is a malloc buffer, so it is copied into the QString before being freed;
    // on failure the raw type name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && readable ? readable : type.name());
    std::free(readable);
    return name;
}
} // namespace

QString describeException(std::exception_ptr error, bool withType)
{
    // Rethrowing gives access to the exception's type. StartRefused and bad_alloc derive from
    // std::exception, so their handlers must come before its own. A null pointer throws nothing
    // and reaches the last return.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const StartRefused& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::bad_alloc& e) {
        return QStringLiteral("not enough memory") +
               (withType ? QStringLiteral(" (") + typeName(typeid(e)) + QLatin1Char(')') : QString());
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        const QString reason = what.isEmpty() ? QStringLiteral("unknown error") : what;
        // typeid on the reference gives the thrown type: a std::runtime_error("x") reads "x
        // (std::runtime_error)".
        return reason + (withType ? QStringLiteral(" (") + typeName(typeid(e)) + QLatin1Char(')') : QString());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return QStringLiteral("no exception");
}

void setUnhandledExceptionReporter(std::function<void(const QString&)> newReporter)
{
    // An empty function brings the default report back.
    reporter() = std::move(newReporter);
}

void setUnhandledExceptionDisplay(std::function<void(const QString&)> newDisplay)
{
    display() = std::move(newDisplay);
}

void handleUnhandledException(std::exception_ptr error) noexcept
{
    try {
        const QString text = QStringLiteral("An unexpected error occurred: ") + describeException(error, true);
        if (reporter()) {
            reporter()(text);
            return;
        }
        report(text);
        if (!isNonInteractive() && display())
            display()(text);
    } catch (...) {
        // Nothing sensible is left to do when reporting fails.
    }
}

} // namespace platform
