#pragma once

#include <filesystem>
#include <string>

// A file's bytes read whole, or why they could not be. Standard C++ and
// POSIX only: the property-list store reads through it too.
namespace platform {

// Every file the program reads to make sense of it (the preferences, the
// results, a download, the pictures, its own data through transient files)
// is read whole through this, before its format's reader sees a byte. So one
// rule tells the two failures apart, for all of them:
// - unreadable: the file could not be opened or read whole (no file
//   descriptor left, no memory, an I/O error, no permission, a folder or a
//   device in its place). What it holds is not known: it is never moved
//   aside nor written over, and the run goes on without it.
// - damaged: its bytes were all read, and its format's reader refuses them.
class FileContents {
public:
    enum class State { Read, Missing, Unreadable };
    // What reading a file to parse it came to.
    enum class Verdict { Missing, Unreadable, Damaged, Parsed };

    // Reads the file whole. A pipe or a device in its place is never waited
    // on: it is unreadable, as "not a regular file".
    static FileContents read(const std::filesystem::path& file);

    State state() const { return m_state; }
    bool wasRead() const { return m_state == State::Read; }
    const std::string& bytes() const { return m_bytes; }

    // The one rule above: whether the file is damaged, missing or unreadable,
    // given whether its format's reader took the bytes. A reader that ran
    // out of memory, or that could not be loaded at all, says so first: that
    // file is unreadable.
    Verdict verdict(bool parsed) const;
    void ranOutOfMemory();
    // `error`: the system's error that kept the reader from loading, when
    // known (0 when not).
    void readerMissing(std::string reason, int error = 0);

    // The verdict with the error and the reason, without the bytes: what a
    // reader tells its caller.
    struct Outcome {
        Verdict verdict = Verdict::Missing;
        int error = 0;
        std::string reason;
        // Unreadable as no reader of its format could be loaded.
        bool readerMissing = false;
    };
    Outcome outcome(bool parsed) const { return {verdict(parsed), m_error, m_reason, m_readerMissing}; }

    // The system's error that kept the file from being read (errno); 0 for
    // a read file, a missing one, or a folder or device in its place.
    int error() const { return m_error; }
    // Why the file could not be read, in words: the system's words for its
    // error (with the limit it met: "Too many open files (ulimit -n 16)"),
    // "a folder" or "not a regular file". Empty when it was read.
    const std::string& reason() const { return m_reason; }

private:
    void setUnreadable(int error, std::string reason = {});

    State m_state = State::Missing;
    std::string m_bytes;
    int m_error = 0;
    std::string m_reason;
    bool m_readerMissing = false;
};

// The system's words for an error met while opening or reading a file; the
// lack of file descriptors names the limit met ("Too many open files
// (ulimit -n 16)": the process's open-file limit; ENFILE is the system's).
std::string readErrorInWords(int error);

// Whether the system's error is the lack of a file descriptor: the
// process's open-file limit reached (EMFILE) or the system's (ENFILE).
bool isLackOfDescriptors(int error);

// The lack of a file descriptor met in this run (EMFILE or ENFILE): by
// the program's own reads and writes, or right now, as a new one is asked
// for; 0 when none was.
int descriptorLackMet();
// Notes the system's error of an open that failed, for descriptorLackMet().
void noteOpenFailure(int error);

} // namespace platform
