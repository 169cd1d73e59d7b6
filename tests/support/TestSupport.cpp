/*
 * Gives tests their surroundings: folders of their own, files to read and write, the real program
 * run as a child process, and ways to let the event loop work until something holds. A run is
 * described by an AppRun, which prepareApplicationProcess turns into program, arguments and
 * environment, and runApplication then starts and watches it. The launcher functions return the
 * words to put before the program's path, or nothing where this machine cannot do it, so that
 * their result fits AppRun's launcher. Waiting is done by running the application's events in
 * nested loops or rounds, so those functions need a QCoreApplication and run the application's own
 * handlers while they wait.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

// Claims a new folder by creating it, so two tests running at once cannot end up with the same
// one.
TempFolder::TempFolder()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("verevu-test-" + std::to_string(rd()));
        std::error_code ec;
        // False without an error means the name was taken already; that and a real failure both
        // lead to another number, up to 100 tries.
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

// Errors go into ec throughout, since an exception leaving a destructor would end the test
// process.
TempFolder::~TempFolder()
{
    std::error_code ec;
    // Make everything removable again (tests lock folders read-only). A
    // symlink is removed as it is: a change of its mode would reach the file
    // it points to (the build's own pictures, for a test that links them).
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The mode is widened before the iterator moves on, because it is the next increment that
        // opens this folder: a locked subfolder must be readable by then for its contents to be
        // reached.
        if (!it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file; a test that must
// tell them apart has to check for the file itself.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An empty result means the file is well-formed XML with at least one element; otherwise the text
// says what is wrong. The reader also reports its end after an error, so the loop stops at the
// first one, and the line number is where it stopped.
QString xmlProblem(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return QStringLiteral("no file");
    QXmlStreamReader reader(QByteArray::fromStdString(readFile(file)));
    bool root = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = true;
    }
    if (reader.hasError())
        return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    return root ? QString() : QStringLiteral("no element");
}

std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Looks at the entry itself, so a symlink gives its own mode and not its target's. The mask keeps
// the nine read, write and execute bits and drops set-user-ID, set-group-ID and sticky: 04755
// comes back as 0755.
std::filesystem::perms permissionsOf(const std::filesystem::path& file)
{
    return std::filesystem::symlink_status(file).permissions() & std::filesystem::perms::all;
}

// Replaces what the file held. The stream is closed on return, so a process started afterwards
// reads all the bytes written.
void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives the same property list in three layouts, each with a label, so a test can show that its
// reader does not depend on the white space. The list is empty where xmllint cannot be started or
// fails, which the caller has to check.
std::vector<std::pair<std::string, std::string>> plistLayouts(const std::string& own,
                                                              const std::filesystem::path& scratch)
{
    const std::filesystem::path source = scratch / "own.xml";
    const std::filesystem::path formatted = scratch / "formatted.xml";
    writeFile(source, own);
    if (QProcess::execute(QStringLiteral("xmllint"),
                          {QStringLiteral("--format"), QStringLiteral("--output"),
                           QString::fromStdString(formatted.string()), QString::fromStdString(source.string())}) != 0)
        return {};
    std::string oneLine;
    // Drops every newline and tab, also those inside a value, but keeps spaces; the text given
    // should therefore carry none that matter.
    for (char c : own) {
        if (c != '\n' && c != '\t')
            oneLine += c;
    }
    return {{"the program's own", own}, {"xmllint --format", readFile(formatted)}, {"one line", oneLine}};
}

std::filesystem::path sourceDir()
{
    return qEnvironmentVariable("VEREVU_SOURCE_DIR").toStdString();
}

std::filesystem::path buildDir()
{
    return qEnvironmentVariable("VEREVU_BUILD_DIR").toStdString();
}

std::filesystem::path appExecutable()
{
    return VEREVU_APP_EXECUTABLE;
}

// The environment is layered, and later steps win: the test process's own, then the fixed entries,
// then the run's entries, then the names to unset. A name both set and unset by the run is thus
// absent.
void prepareApplicationProcess(QProcess& process, const AppRun& run)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(run.dataHome.string()));
    env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") +
                                      QString::fromStdString((sourceDir() / "tests/support/offscreen.json").string()));
    env.insert("SDL_AUDIODRIVER", "dummy");
    for (const QString& entry : run.environment) {
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c".
        const qsizetype eq = entry.indexOf('=');
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    for (const QString& name : run.unsetEnvironment)
        env.remove(name);
    process.setProcessEnvironment(env);
    const QString executable = run.executable.empty() ? QStringLiteral(VEREVU_APP_EXECUTABLE)
                                                       : QString::fromStdString(run.executable.string());
    // With the launcher "strace -D --" and the run's argument "x", the program is strace and its
    // arguments are "-D", "--", the executable, "x". Without a launcher this list starts empty and
    // the executable is the program itself.
    QStringList arguments = run.launcher.mid(1);
    if (run.launcher.isEmpty())
        process.setProgram(executable);
    else {
        process.setProgram(run.launcher.first());
        arguments << executable;
    }
    process.setArguments(arguments + run.arguments);
    // The program keeps the signals it was started with ignored: it is
    // started as from a terminal (a launcher may ignore them again).
    process.setChildProcessModifier(restoreTerminalSignals);
}

void restoreTerminalSignals()
{
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

std::optional<QStringList> fsyncFaultLauncher(const QString& injection)
{
    return syscallFaultLauncher(QStringLiteral("fsync"), injection);
}

// Gives a strace command line that makes the named system call fail or behave as the injection
// says: "fsync" with "error=EIO" becomes "inject=fsync:error=EIO". The result ends in "--", so the
// program's path can follow directly.
std::optional<QStringList> syscallFaultLauncher(const QString& call, const QString& injection)
{
    // With -D the tracer runs as a detached grandchild and the program stays the direct child, so
    // the process ID that runApplication signals and hands to whileRunning is the program's. The
    // trace goes to /dev/null to keep it out of the standard error that tests read. --seccomp-bpf
    // needs -f.
    const QStringList tracing = {QStringLiteral("-D"), QStringLiteral("-f"), QStringLiteral("-qq"),
                                 QStringLiteral("--seccomp-bpf"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                 QStringLiteral("-e"), QStringLiteral("trace=") + call};
    // Tried once in each test process by tracing "true"; the answer is kept for later calls.
    // strace may be absent, or tracing forbidden, as in some containers.
    static const bool usable = [&] {
        QProcess probe;
        probe.start(QStringLiteral("strace"), tracing + QStringList {QStringLiteral("--"), QStringLiteral("true")});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }();
    if (!usable)
        return std::nullopt;
    // The leak checker of the sanitizer build cannot run in a traced process.
    return QStringList {QStringLiteral("strace")} + tracing +
           QStringList {QStringLiteral("-E"), QStringLiteral("LSAN_OPTIONS=detect_leaks=0"), QStringLiteral("-e"),
                        QStringLiteral("inject=") + call + QLatin1Char(':') + injection, QStringLiteral("--")};
}

// Derives a user ID between 400000 and 499999 from the process ID, so that test processes running
// side by side normally differ: process 123456 gets 423456. No account needs to exist for it.
UserOfItsOwn::UserOfItsOwn()
    : m_id(400000 + unsigned(::getpid()) % 100000)
{
}

// Removes the folder in the temporary directory whose name ends in this user's ID, which would
// otherwise outlive the test.
UserOfItsOwn::~UserOfItsOwn()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (!error)
        std::filesystem::remove_all(temporary / ("verevu2014-" + std::to_string(m_id)), error);
}

// Returns the setpriv words that start a program as the given user, after a probe run as that user
// has shown that it can reach what the program needs. On nothing returned, whyNot holds a reason
// fit for a skip message.
std::optional<QStringList> anotherUserLauncher(std::string& whyNot,
                                               const std::vector<std::filesystem::path>& foldersToPass, unsigned user)
{
    const std::string who = "user " + std::to_string(user);
    if (::geteuid() != 0) {
        whyNot = "only root can start the program as another user";
        return std::nullopt;
    }
    const QStringList launcher = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user),
                                  QStringLiteral("--regid=%1").arg(user), QStringLiteral("--clear-groups")};
    // Each path is tried by that user itself, so the system's own rules
    // decide (the folders on the way, access lists): pairs of a test(1)
    // option and a path.
    QStringList checks = {QStringLiteral("-x"), QString::fromStdString(appExecutable().string()),
                          QStringLiteral("-r"),
                          QString::fromStdString((sourceDir() / "tests/support/offscreen.json").string())};
    const QString resources = qEnvironmentVariable("VEREVU_RESOURCES_DIR");
    if (!resources.isEmpty())
        checks << QStringLiteral("-r") << resources << QStringLiteral("-x") << resources;
    // Folders to pass are tested for entering alone; listing them is not asked for.
    for (const std::filesystem::path& folder : foldersToPass)
        checks << QStringLiteral("-x") << QString::fromStdString(folder.string());
    QProcess probe;
    // The shell takes the pairs two at a time and stops at the first that fails, printing its
    // path. The extra "sh" before the checks fills $0; without it the first option would land
    // there and every pair would be shifted by one.
    probe.start(launcher.first(),
                launcher.mid(1) + QStringList {QStringLiteral("sh"), QStringLiteral("-c"),
                                               QStringLiteral("while [ $# -gt 0 ]; do test \"$1\" \"$2\" || "
                                                              "{ printf %s \"$2\"; exit 1; }; shift 2; done"),
                                               QStringLiteral("sh")} +
                    checks);
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit) {
        whyNot = "setpriv cannot start a program as " + who + " here";
        return std::nullopt;
    }
    const QByteArray unreachable = probe.readAllStandardOutput();
    // A printed path means the shell ran and a check failed. A failing exit with nothing printed
    // is taken as setpriv's own failure, whose message is on standard error.
    if (probe.exitCode() != 0 && !unreachable.isEmpty()) {
        whyNot = who + " cannot reach " + unreachable.toStdString() +
                 " (it, or a folder on its way, is closed to others, as root's home is)";
        return std::nullopt;
    }
    if (probe.exitCode() != 0) {
        whyNot = "setpriv cannot start a program as " + who + " here: " + probe.readAllStandardError().trimmed().toStdString();
        return std::nullopt;
    }
    return launcher;
}

// Cuts the leak lists that are no finding of the test out of the program's standard error, and
// passes them to the test's own standard error so that they can still be read. For each heading
// the first list is cut.
QByteArray withoutLeftOutLeaks(const QByteArray& standardError)
{
    // Each list: a rule, its heading, its lines, a rule and a blank line.
    static const QByteArray rule("-----------------------------------------------------\n");
    QByteArray rest = standardError;
    for (const QByteArray& heading : {QByteArray("Left out as the web engine's own"), QByteArray("Suppressions used:\n")}) {
        const qsizetype start = rest.indexOf(rule + heading);
        if (start < 0)
            continue;
        // The search starts behind the opening rule, so it finds the closing one. A list with no
        // closing rule, as from a program killed while printing, is cut up to the end of the text.
        const qsizetype close = rest.indexOf(rule, start + rule.size());
        qsizetype end = close < 0 ? rest.size() : close + rule.size();
        if (end < rest.size() && rest.at(end) == '\n')
            ++end; // the blank line after it
        const QByteArray list = rest.mid(start, end - start);
        std::fwrite(list.constData(), 1, static_cast<std::size_t>(list.size()), stderr);
        rest = rest.left(start) + rest.mid(end);
    }
    return rest;
}

// Starts the program and blocks until it ends or time is up. The time limit counts once for the
// start and anew from there for the run, and a program still running then is killed and reported
// as crashed.
ProcessResult runApplication(const AppRun& run)
{
    QProcess process;
    prepareApplicationProcess(process, run);
    process.start();
    ProcessResult result;
    if (!process.waitForStarted(run.timeoutMs)) {
        result.standardError = "could not start " VEREVU_APP_EXECUTABLE;
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray err;
    QByteArray out;
    bool signalled = false;
    // Both outputs are drained every round, about 50 ms apart or sooner, so the program does not
    // block on a full pipe.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < run.timeoutMs) {
        if (run.whileRunning)
            run.whileRunning(process.processId());
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
        out += process.readAllStandardOutput();
        // Searches all that has come so far, not just the last piece, since the awaited text may
        // be split over two reads. The flag keeps the signal to a single one.
        if (!signalled && !run.terminateWhenStderrHas.isEmpty() &&
            err.contains(run.terminateWhenStderrHas)) {
            if (run.beforeTerminating)
                run.beforeTerminating();
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            signalled = true;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        result.crashed = true;
    }
    // Output that came between the last round and the end is still waiting here.
    err += process.readAllStandardError();
    out += process.readAllStandardOutput();
    result.standardError = withoutLeftOutLeaks(err);
    result.standardOutput = out;
    // A program that dies of a signal counts as crashed, the SIGTERM above included; one that
    // catches it and exits by itself does not.
    if (process.exitStatus() == QProcess::CrashExit)
        result.crashed = true;
    result.exitCode = process.exitCode();
    return result;
}

// The size is in logical pixels: 100 by 50 at ratio 2 makes an image of 200 by 100 pixels.
QImage colourfulImage(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    // Has to come before the painter begins, so that the painter works in logical coordinates and
    // the fill covers the whole image.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(250, 20, 90));
    gradient.setColorAt(0.5, QColor(30, 200, 40));
    gradient.setColorAt(1, QColor(10, 60, 230));
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
    return image;
}

// Listens on a Unix socket as a running holder would, but sends no answer. A negative m_listening
// stands for no socket, which nextRequest and the destructor both check.
SilentHolderSocket::SilentHolderSocket(const std::filesystem::path& address)
    : m_address(address)
{
    sockaddr_un socketAddress {};
    // The path must fit with its terminating zero, which the zeroed structure supplies; a longer
    // one is refused, not cut short, as a cut path would name another file.
    if (address.native().size() >= sizeof socketAddress.sun_path)
        return;
    socketAddress.sun_family = AF_UNIX;
    std::memcpy(socketAddress.sun_path, address.c_str(), address.native().size());
    // A file left at the address would make bind fail, so it is removed first.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(address.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress) != 0 ||
        ::listen(fd, 16) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listening = fd;
}

SilentHolderSocket::~SilentHolderSocket()
{
    for (const int fd : m_connections)
        ::close(fd);
    if (m_listening >= 0) {
        ::close(m_listening);
        ::unlink(m_address.c_str());
    }
}

// Waits up to timeoutMs for a connection, then up to 30 seconds for its request. An empty result
// covers no socket, no connection in time, and a peer that closed or stalled before its line
// ended.
QByteArray SilentHolderSocket::nextRequest(int timeoutMs)
{
    pollfd waiting {m_listening, POLLIN, 0};
    if (m_listening < 0 || ::poll(&waiting, 1, timeoutMs) <= 0)
        return QByteArray();
    const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    // Kept before anything is read and closed in the destructor, so the peer goes on waiting for
    // an answer instead of seeing the connection close.
    m_connections.push_back(fd);
    // A start sends its request as soon as it is connected, in one write:
    // its lines are in once the last one ends.
    QElapsedTimer clock;
    clock.start();
    QByteArray request;
    while (!request.endsWith('\n')) {
        pollfd readable {fd, POLLIN, 0};
        const int left = 30000 - static_cast<int>(clock.elapsed());
        if (left <= 0 || ::poll(&readable, 1, left) <= 0)
            return QByteArray();
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            return QByteArray();
        request.append(buffer, got);
    }
    return request;
}

// Checks the condition before the clock, so it is tried at least once even with a timeout of 0.
// Between checks the application's events run for about 5 ms, which is what lets the condition
// come true.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void runEventsFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

namespace {

// Counts what paints or asks for a paint, anywhere in the application.
class PaintWatch : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            ++count;
            break;
        default:
            break;
        }
        // Returning false lets the event go on to its receiver; the watch must not change what it
        // counts.
        return false;
    }
};

// Posted behind everything waiting: its arrival says they were delivered.
class Marker : public QObject {
public:
    bool arrived = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        arrived = true;
        return true;
    }
};

} // namespace

// Works in rounds: note the paint count, post a marker behind all waiting events, and deliver
// events until it arrives. If the count did not change, nothing painted or asked to, and the
// application is idle. A repaint in the first round takes the count from 0 to 1, so a second round
// follows; if it ends at 1 too, the result is true.
bool waitUntilIdle(int timeoutMs)
{
    PaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int before = watch.count;
        Marker marker;
        // Deferred paints wait at the lowest priority: the marker goes after them.
        QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
        while (!marker.arrived) {
            // Leaving with the marker still under way is fine: destroying a QObject also removes
            // the events posted to it.
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (watch.count == before)
            return true;
    }
}

// The kernel keeps at most 15 bytes of a thread's name, so a longer one is found here cut short.
QStringList threadNames()
{
    QStringList names;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread may end between the listing and this read; it is then left out.
        if (std::getline(comm, name))
            names << QString::fromStdString(name);
    }
    return names;
}

// Runs the event loop for the given time and lists the class of the receiver for each timer event.
// A timer that fires ten times gives ten entries, and a QTimer object appears as "QTimer", not as
// the class that owns it.
QStringList timersFiredWithin(int ms)
{
    // An application-wide filter sees every event of the main thread's
    // objects, timer events included.
    class TimerWatch : public QObject {
    public:
        const QObject* deadline = nullptr;
        QStringList fired;

    protected:
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            // The deadline is a timer of this function's own and would otherwise show up in the
            // list.
            if (event->type() == QEvent::Timer && receiver != deadline)
                fired << QString::fromLatin1(receiver->metaObject()->className());
            return false;
        }
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    TimerWatch watch;
    watch.deadline = &deadline;
    QCoreApplication::instance()->installEventFilter(&watch);
    deadline.start(ms);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&watch);
    return watch.fired;
}

} // namespace testsupport
