#pragma once

#include <QString>

namespace platform {

// Why the web engine cannot show pages under the limit on the address space
// (ulimit -v) that this process and the processes it starts have, in words
// that name the limit and what the engine needs; empty where the limit
// leaves the engine its room, or there is none. Asked before the engine or
// its OpenGL context starts: under too small a limit either of them ends the
// whole program from inside (a crash in the graphics driver, an abort of the
// engine) or leaves the page empty without a word.
QString webEngineAddressSpaceProblem();

} // namespace platform
