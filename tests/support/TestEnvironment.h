#pragma once

namespace testsupport {

// Sets the environment every test runs in, unless the caller set a value
// already: offscreen Qt without a window frame, silent sound, no dialogs
// waiting for a user, the build's resources, UTC and a UTF-8 C locale.
void setUpTestEnvironment();

// The build's resources folder (pictures and sounds), whatever a test has
// since set VEREVU_RESOURCES_DIR to.
const char* builtResourcesFolder();

} // namespace testsupport
