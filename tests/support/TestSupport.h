#pragma once

#include "TestEnvironment.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QProcess;

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Readable values in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{ ";
    for (const QString& text : list)
        *os << '"' << text.toStdString() << "\", ";
    *os << '}';
}

// Left, top, width and height.
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);
// Why the file is no well-formed XML document, as Qt's XML reader (a reader
// independent of the property-list store) finds it; empty when it is one.
QString xmlProblem(const std::filesystem::path& file);
// A property-list document in the program's own layout (`own`) and as other
// tools lay it out: indented by `xmllint --format` (written in `scratch`) and
// on one line. Each comes with the name of its layout; empty when xmllint fails.
std::vector<std::pair<std::string, std::string>> plistLayouts(const std::string& own,
                                                              const std::filesystem::path& scratch);
// The names of the entries of a folder.
std::set<std::string> namesIn(const std::filesystem::path& folder);
// The permission bits of a file, or of a symlink itself.
std::filesystem::perms permissionsOf(const std::filesystem::path& file);

// A program's standard error without the lists of the leaks the sanitizer
// build left out, which that build writes as a process ends (the web
// engine's own, cmake/SanitizerOptions.cpp, and the suppressions,
// cmake/LeakSuppressions.txt); the lists go to this process's standard
// error instead, where a test run shows them.
QByteArray withoutLeftOutLeaks(const QByteArray& standardError);

// The outcome of running the real executable.
struct ProcessResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts the application with XDG_DATA_HOME set to dataHome (and further
// NAME=value settings), waits until its standard error shows waitFor (when
// given), then sends SIGTERM and waits for the end.
struct AppRun {
    std::filesystem::path dataHome;
    std::filesystem::path executable; // empty: the build's verevu2014
    QStringList environment;          // extra NAME=value entries
    QStringList unsetEnvironment;     // names taken out of the environment
    QStringList arguments;
    QByteArray terminateWhenStderrHas; // empty: wait for the program to end by itself
    int timeoutMs = 60000;
    // A program (and its arguments) that starts the application: the
    // application's path and arguments follow them.
    QStringList launcher;
    // Runs just before SIGTERM is sent.
    std::function<void()> beforeTerminating;
    // Runs with the process id at every look at the running program (about
    // every 50 ms), for tests that watch it from outside.
    std::function<void(qint64 pid)> whileRunning;
};
ProcessResult runApplication(const AppRun& run);
// Sets up a process to run the application as runApplication does (its
// environment, program and arguments, the signals of a terminal), for tests
// that drive it themselves.
void prepareApplicationProcess(QProcess& process, const AppRun& run);
// In a child process before it runs its program: SIGINT and SIGHUP back to
// their defaults, as a program started from a terminal has them, whatever
// the test run ignores (run under nohup, or as a script's background job).
// A test that sets a child-process modifier of its own calls it there.
void restoreTerminalSignals();
// The build's verevu2014 executable.
std::filesystem::path appExecutable();
// A launcher (for AppRun::launcher) that runs the application under strace
// with a fault injected into its fsync calls, as strace's "inject=fsync:..."
// takes it ("error=EIO", "delay_enter=<microseconds>"): a disk that fails or
// is slow as the program flushes its files. The application keeps its own
// process number (strace traces it from aside), so signals reach it as
// without the launcher. None when strace is missing or cannot trace here.
std::optional<QStringList> fsyncFaultLauncher(const QString& injection);
// The same with the fault injected into the calls of another system call
// ("rename", with "error=EXDEV": a file system that refuses the rename).
std::optional<QStringList> syscallFaultLauncher(const QString& call, const QString& injection);

// A running program's socket for later starts, taken over as if that
// program had stopped answering (stopped, or hung with the thread that
// answers): the socket at the address is replaced by one that takes the
// later starts' connections and requests and never answers. The address is
// given back (removed) at the end.
class SilentHolderSocket {
public:
    explicit SilentHolderSocket(const std::filesystem::path& address);
    ~SilentHolderSocket();
    SilentHolderSocket(const SilentHolderSocket&) = delete;
    SilentHolderSocket& operator=(const SilentHolderSocket&) = delete;
    bool listening() const { return m_listening >= 0; }
    // The next later start's request, once it has come whole (its lines up to
    // the last newline); empty when no start connected within the time. The
    // connection stays open, unanswered.
    QByteArray nextRequest(int timeoutMs = 30000);

private:
    std::filesystem::path m_address;
    int m_listening = -1;
    std::vector<int> m_connections;
};
// A user that no other process runs as (for a limit on the processes of a
// user), made of this test process's id. The folder for its socket that
// the program makes as that user in the temporary folder goes with it.
class UserOfItsOwn {
public:
    UserOfItsOwn();
    ~UserOfItsOwn();
    UserOfItsOwn(const UserOfItsOwn&) = delete;
    UserOfItsOwn& operator=(const UserOfItsOwn&) = delete;
    unsigned id() const { return m_id; }

private:
    unsigned m_id;
};

// A launcher (for AppRun::launcher) that runs the application as another
// user (65534 unless another number is given: one that no other process
// runs as, for a limit on the processes of a user), for cases that need a
// user whom permissions or limits stop (root passes them all). None, with
// the reason in `whyNot`, when the tests do not run as root,
// when setpriv cannot switch users here, or when that user cannot reach the
// program, a file it reads as it starts (the offscreen platform's settings,
// the pictures and sounds) or one of the test's folders that it must pass
// through: as in a build inside a folder only its owner may enter, such as
// root's home.
std::optional<QStringList> anotherUserLauncher(std::string& whyNot,
                                               const std::vector<std::filesystem::path>& foldersToPass = {},
                                               unsigned user = 65534);

// Runs the event loop until the condition holds (true) or the time is up
// (false).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Lets the event loop run for a while.
void runEventsFor(int ms);
// Runs the event loop until it has nothing left to do now: every event that
// was waiting delivered (the paints that updates asked for among them), and
// again while those asked for more paints. False when that did not come
// within the time.
bool waitUntilIdle(int timeoutMs = 10000);
// Lets the event loop run for a while, as a program does while nothing
// happens, and answers the timers that fired in the meantime (the class of
// each object a timer event went to, in order): every periodic wake-up of
// the main thread shows there. The test's own deadline is not counted.
QStringList timersFiredWithin(int ms);
// The names of the threads of this process, as the system shows them.
QStringList threadNames();

// An image of the size (in device-independent pixels) at the ratio, covered
// with a gradient through every colour, so that the blending of translucent
// pixels drawn over it shows.
QImage colourfulImage(QSize size, qreal ratio);

// Folder of the source tree and of the build tree (from the test environment).
std::filesystem::path sourceDir();
std::filesystem::path buildDir();

} // namespace testsupport
