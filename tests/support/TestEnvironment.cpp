#include "TestEnvironment.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

namespace {
std::vector<std::string>& declaredEnvironment()
{
    static std::vector<std::string> entries;
    return entries;
}
} // namespace

bool declareTestEnvironment(const char* entry)
{
    declaredEnvironment().emplace_back(entry);
    return true;
}

void setUpTestEnvironment()
{
    for (const std::string& entry : declaredEnvironment()) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos)
            ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    const std::string source = VEREVU_TEST_SOURCE_DIR;
    // The offscreen platform without its artificial window frame, which would
    // move windows placed partly off the screen. At double density its
    // screen has twice the pixels each way, so that the windows have the
    // same room as on the standard one, as on a real double-density screen.
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const std::string screen = scale && std::string(scale) == "2" ? "offscreen-double.json" : "offscreen.json";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + source + "/tests/support/" + screen).c_str(), 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 0);
    ::setenv("VEREVU_RESOURCES_DIR", VEREVU_TEST_RESOURCES_DIR, 0);
    ::setenv("VEREVU_BUILD_DIR", VEREVU_TEST_BUILD_DIR, 0);
    ::setenv("VEREVU_SOURCE_DIR", VEREVU_TEST_SOURCE_DIR, 0);
    ::setenv("TZ", "UTC", 0);
    ::setenv("LC_ALL", "C.UTF-8", 0);
    // The sanitizer runtime of this compiler does not make itself ready for a
    // fork: a child forked while another thread is allocating can spin for
    // ever on a lock of the runtime that thread held (its record of where
    // blocks were freed). Where no session bus is named, libdbus and GLib
    // fork such a child to look for one (dbus-launch), as Qt connects at the
    // first menu bar or message box and the secret store asks: the parent
    // then waits for it for ever, its window never shown. The sanitizer
    // build's processes name a bus that cannot exist, so that the lookup
    // fails at once without a child, as a missing bus does; a test that
    // starts a bus of its own names that one.
    if (kAddressSanitizer)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
}

const char* builtResourcesFolder()
{
    return VEREVU_TEST_RESOURCES_DIR;
}

} // namespace testsupport

// Sanitizer settings of every test process (the leak check's are
// cmake/LeakSuppressions.txt, built into every executable of that build).
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
