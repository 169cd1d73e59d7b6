#pragma once

#include <cstdint>

// The watch over the main thread once a termination signal has come: a stop
// cannot hang. A main thread that does not answer the signal within 10
// seconds (it waits for good on something that never comes: an X reply, a
// lock), or a quit that then goes 20 seconds without saving a file and
// without ending, cannot keep the program: it ends anyway, saying on
// standard error which of the user's files this run saved, which it could
// not, and what this run changed that is left unsaved (see SaveRecord.h),
// with the data folder's lock and socket removed and every file as a whole
// replacement left it. A quit under way (noteQuitUnderWay) needs no answer.
//
// A write of a file under way is waited for, however long the disk takes,
// in either case (the main thread may be writing, or waiting for that
// write, as the signal comes), and each bound starts again as a write
// begins or ends. Once a bound has passed while a write holds the stop,
// one line on standard error names it and how long the stop has waited,
// and says that a second termination signal ends the program at once
// (offering Ctrl+C only where an interrupt ends this run). From then on,
// for the rest of the run, the next such signal ends it within a second,
// whatever write holds the stop as it comes (the one named, a later one or
// none): the writes under way are given up (each file keeps what its last
// whole replacement left), and the last line names them, or says that none
// was under way. The bound of that end starts in the signal's handler,
// before anything that may wait.
namespace platform {

// Started once, by the first handler of the termination signals, while the
// start has room for a thread; where it cannot be, signals are answered by
// the main thread alone.
void startStopWatch();
// A termination signal came: from the signal's handler (async-signal-safe).
void noteStopSignal();
// The main thread took the signals that came so far (from the pipe).
void noteStopSignalsTaken();
// The quit has begun: from now on a termination signal needs no answer.
void noteQuitUnderWay();

} // namespace platform
