#pragma once

namespace testsupport {

// Whether this is the sanitizer build, whose processes map terabytes of
// shadow memory as they load (no limit on their address space holds them),
// and whose runtime cannot always fork (see setUpTestEnvironment).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Sets the environment every test runs in, unless the caller set a value
// already: offscreen Qt without a window frame, silent sound, no dialogs
// waiting for a user, the build's resources, UTC and a UTF-8 C locale.
void setUpTestEnvironment();

// Declares "NAME=value", the ENVIRONMENT entry that CTest gives the tests of
// this executable: setUpTestEnvironment sets it too, over any value, so the
// executable run by hand behaves as under CTest. The build calls it from a
// source of its own (verevu_add_test), before main; always true.
bool declareTestEnvironment(const char* entry);

// The build's resources folder (pictures and sounds), whatever a test has
// since set VEREVU_RESOURCES_DIR to.
const char* builtResourcesFolder();

} // namespace testsupport
