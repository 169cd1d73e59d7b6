#pragma once

#include <QString>

// The limits a system or a user sets on files (ulimit -f, ulimit -n), met as
// the program reads and writes: said in words, by their cause, once.
namespace platform {

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, as a
// write to a full disk fails with ENOSPC, instead of the system ending the
// process with SIGXFSZ in the middle of it: every write of every thread,
// from then on. Called as the program starts, once the signals it began
// with are kept for the programs it starts (StartedProgram.h), which get
// that signal as the program got it.
void failWritesPastTheFileSizeLimit();

// The system's error of a failed write, in words, as a reason after a
// colon: "the disk is full" (ENOSPC, EDQUOT: the user's quota is used up),
// "the file-size limit is 4 KB (ulimit -f 4)" (EFBIG), the lack of file
// descriptors with the limit met ("too many open files (ulimit -n 16)"),
// else the system's own words.
QString writeErrorInWords(int error);

// Whether a problem of that cause has been said in this run: a lack of file
// descriptors once said at all, the file-size limit once said at the limit
// in force now. Always false for other errors.
bool causeAlreadySaid(int error);
// Notes that a line naming that cause has been said.
void noteCauseSaid(int error);

// Says a file problem in the line given (one line on standard error, and
// the log), when its cause has not been said yet; the log alone takes it
// otherwise. So a lack of descriptors, which keeps one file after another
// from being opened, is said once, by the first line that names it.
void reportFileProblem(const QString& line, int error);

// For a write whose failure costs nothing (a transient file, read from
// memory instead): a file-size limit that refused it is said once for that
// limit, as it refuses the program's saves as well; anything else is only
// logged, as `logged`.
void noteWriteRefused(int error, const QString& logged);

} // namespace platform
