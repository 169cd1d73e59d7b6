#include "platform/system/StopWatch.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Environment.h"
#include "platform/system/FileLimits.h"
#include "platform/system/ProcessLimits.h"
#include "platform/system/SaveRecord.h"
#include "platform/system/ShutdownSignals.h"
#include "platform/system/SingleInstance.h"

#include <QStringList>

#include <semaphore.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// How long the main thread has to answer a termination signal: to take it
// from the pipe and begin the quit. An event's handling takes a fraction of
// a second; a main thread that has not answered by then waits for good
// (for an X reply that never comes, say), and the process ends without it.
constexpr std::chrono::seconds kAnswerWithin {10};

// How long a quit may go without saving anything before it is taken to wait
// for good (for an X reply that never comes, while another client holds the
// X server, say): closing the windows and taking the web engine down take a
// few seconds at most; a file that is being saved is waited for, however
// long the disk takes.
constexpr std::chrono::seconds kQuitWithoutProgress {20};

// How long an end asked for again waits for a rename already on its way: a
// moment's work where the disk answers at all, and well within the end's
// bound (see boundTheEnd), which leaves the rest of the end its time.
constexpr std::chrono::milliseconds kRenameWait {400};

// What the watch needs, on a thread of its own started with the first
// handler: never destroyed, so that it outlives every exit.
struct Watch {
    // Posted by the signal handler (a semaphore may be posted there) after
    // it counted the signal, and by the main thread as it answers.
    sem_t woken;
    std::atomic<uint64_t> sent {0};
    // The main thread has taken the signals from the pipe up to this count.
    std::atomic<uint64_t> taken {0};
    // The quit is under way (it saves what it keeps, however long the disk
    // takes): a signal then needs no answer.
    std::atomic<bool> quitting {false};
    // The program has said that a second signal ends it: the signals that
    // had come by then (0: not said). A signal beyond them ends the run,
    // whatever holds the stop as it comes, and its handler starts the
    // end's bound before anything else.
    std::atomic<uint64_t> endsAfter {0};
};

std::atomic<Watch*> g_watch {nullptr};

// Names joined as a sentence lists them: "a", "a and b", "a, b and c".
QString listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// What the end means for the user's files, after "the program ends now":
// what this run changed that no save has kept, which files it saved, which
// it could not save and why. Read once nothing can begin or land any more.
QString whatTheRunKept()
{
    QStringList unsaved;
    QStringList saved;
    QStringList notSaved;
    for (const KeptFile& file : keptFiles()) {
        const QString name = QString::fromStdString(file.name);
        switch (file.state) {
        case KeptFileState::Unsaved: unsaved << name; break;
        case KeptFileState::Saved: saved << name; break;
        case KeptFileState::NotSaved:
            notSaved << (file.error != 0 ? QStringLiteral("%1 (%2)").arg(name, writeErrorInWords(file.error)) : name);
            break;
        }
    }
    QString words;
    if (!unsaved.isEmpty())
        words += QStringLiteral(", without saving what this run changed in ") + listed(unsaved);
    if (!saved.isEmpty())
        words += QStringLiteral("; this run saved ") + listed(saved);
    if (!notSaved.isEmpty())
        words += QStringLiteral("; this run could not save ") + listed(notSaved);
    if (words.isEmpty())
        words = QStringLiteral(", with nothing of this run left to save");
    return words;
}

// Ends the process at once, as the program cannot stop by itself, once
// nothing can begin to write or land any more: the files it saves are
// replaced whole or not at all (see FileReplacement), so each is as before
// or as after, and the data folder's lock and socket are removed first. The
// line is written to standard error as it is, by no stream and no lock that
// another thread may hold (one may be writing to a terminal that is
// stopped, or to a full pipe): the end comes within a second however
// standard error takes it, its bound started before anything else.
[[noreturn]] void endWithoutTheMainThread(const QString& why)
{
    boundTheEnd(1);
    const QByteArray line =
        (QStringLiteral("verevu2014: ") + why + QStringLiteral(": the program ends now") + whatTheRunKept()).toUtf8();
    SingleInstance::letGoAtOnce();
    endProcessSaying(line, 1);
}

// Whole seconds, as the lines say them.
qint64 secondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count();
}

// The writes under way, as a line names them: "prefs.xml", "the saves of
// prefs.xml and results.xml".
QString savesNamed(const std::vector<WriteUnderWay>& writes)
{
    QStringList names;
    for (const WriteUnderWay& write : writes) {
        const QString name = QString::fromStdString(write.name);
        names << (write.landed ? name + QStringLiteral(" (in place, its folder not flushed yet)") : name);
    }
    return (names.size() > 1 ? QStringLiteral("the saves of ") : QStringLiteral("the save of ")) + listed(names);
}

// The signals that the held line offers: only those that end this run (an
// interrupt that the program was started with ignored does nothing).
QString secondSignalOffered()
{
    return shutdownSignalActs(SIGINT) ? QStringLiteral("a second termination signal (or Ctrl+C again)")
                                      : QStringLiteral("a second termination signal");
}

// A signal came after the program said that a second one ends it: the end
// comes within a second (its bound is running already, started by the
// signal's handler), giving up whatever save holds the stop now, the one
// the line named, a later one or none.
[[noreturn]] void endAsAskedAgain()
{
    startEndBound();
    const std::vector<WriteUnderWay> givenUp = endGivingUpSaves(kRenameWait);
    if (givenUp.empty())
        endWithoutTheMainThread(QStringLiteral("a second termination signal came while no save was under way"));
    endWithoutTheMainThread(QStringLiteral("a second termination signal gave up %1 after %2 seconds")
                                .arg(savesNamed(givenUp))
                                .arg(secondsSince(givenUp.front().since)));
}

// A bound on a wait that no write under way runs out by itself: it starts
// again whenever a write begins or ends. Where it has passed while a write
// is under way, the write holds the stop.
class Bound {
public:
    explicit Bound(std::chrono::seconds bound, uint64_t steps)
        : m_bound(bound)
        , m_steps(steps)
    {
    }
    // Whether the bound has passed by now.
    bool passed(uint64_t steps)
    {
        const auto now = std::chrono::steady_clock::now();
        if (steps != m_steps) {
            m_since = now;
            m_steps = steps;
        }
        return now - m_since >= m_bound;
    }

private:
    std::chrono::seconds m_bound;
    uint64_t m_steps;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

// Waits up to a second, or until a signal comes or the main thread answers.
void waitAWhile(Watch& watch)
{
    timespec until {};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += 1;
    while (::sem_clockwait(&watch.woken, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
    }
}

// Waits for a termination signal. The main thread must take it from the
// pipe within kAnswerWithin, unless it is quitting already; from then on,
// the quit must end the process, and may go kQuitWithoutProgress at most
// without a write beginning or ending. A bound that passes while a write is
// under way (the main thread may be waiting for that write: a results file
// committed as new results are loaded, say) ends nothing: the line says
// which write holds the stop, and a signal from then on ends the program,
// giving up whatever write holds the stop then. Else the process ends
// without the main thread, once nothing writes.
void* watchTheStop(void*)
{
    Watch& watch = *g_watch.load();
    while (watch.sent.load() == 0) {
        while (::sem_wait(&watch.woken) != 0) {
        }
    }
    const auto began = std::chrono::steady_clock::now();
    const uint64_t first = watch.sent.load();
    bool answered = false;
    Bound bound(kAnswerWithin, savesNow().steps);
    // The write the last line said holds the stop, the longest under way
    // then: a later write that holds it gets a line of its own.
    uint64_t heldBy = 0;
    for (;;) {
        waitAWhile(watch);
        const uint64_t endsAfter = watch.endsAfter.load();
        if (endsAfter != 0 && watch.sent.load() > endsAfter)
            endAsAskedAgain();
        const SavesNow saves = savesNow();
        if (heldBy != 0 && saves.oldest != heldBy)
            heldBy = 0;
        if (!answered && (watch.quitting.load() || watch.taken.load() >= first)) {
            answered = true;
            bound = Bound(kQuitWithoutProgress, saves.steps);
        }
        if (!bound.passed(saves.steps))
            continue;
        if (saves.underWay.empty()) {
            if (!endUnlessSaving())
                continue;
            if (!answered)
                endWithoutTheMainThread(QStringLiteral("the termination signal was not answered within %1 seconds "
                                                       "(the main thread waits for something that does not come)")
                                            .arg(kAnswerWithin.count()));
            endWithoutTheMainThread(QStringLiteral("the quit asked for by a termination signal did not end, nor "
                                                   "save anything, for %1 seconds (the main thread waits for "
                                                   "something that does not come)")
                                        .arg(kQuitWithoutProgress.count()));
        }
        if (saves.oldest != heldBy) {
            heldBy = saves.oldest;
            // Ready before it is said, so that a signal as it is said, or
            // while standard error keeps it waiting, acts as the line says.
            if (endsAfter == 0) {
                prepareBoundedEnd(1);
                const uint64_t sent = watch.sent.load();
                watch.endsAfter = sent;
                // One that came between the two, which its handler did not
                // see as such.
                if (watch.sent.load() > sent)
                    startEndBound();
            }
            printDiagnosticAtOnce(QStringLiteral("verevu2014: the stop has waited %1 seconds for %2, which the disk "
                                                 "has not finished: %3 ends the program at once, without it")
                                      .arg(secondsSince(began))
                                      .arg(savesNamed(saves.underWay), secondSignalOffered()));
        }
    }
}

} // namespace

void startStopWatch()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    auto* watch = new Watch;
    if (::sem_init(&watch->woken, 0, 0) != 0) {
        delete watch;
        return;
    }
    g_watch = watch;
    if (const int error = startWaitingThread(watchTheStop, nullptr); error != 0)
        log(QStringLiteral("termination signals are not watched for an answer: ") +
            QString::fromLocal8Bit(std::strerror(error)));
}

void noteStopSignal()
{
    static_assert(std::atomic<uint64_t>::is_always_lock_free);
    if (Watch* watch = g_watch.load()) {
        const uint64_t sent = watch->sent.fetch_add(1) + 1;
        // Told that a second signal ends the program, the end's bound
        // starts here, before anything that may wait.
        const uint64_t endsAfter = watch->endsAfter.load();
        if (endsAfter != 0 && sent > endsAfter)
            startEndBound();
        ::sem_post(&watch->woken);
    }
}

void noteStopSignalsTaken()
{
    if (Watch* watch = g_watch.load()) {
        watch->taken = watch->sent.load();
        ::sem_post(&watch->woken);
    }
}

void noteQuitUnderWay()
{
    if (Watch* watch = g_watch.load()) {
        watch->quitting = true;
        ::sem_post(&watch->woken);
    }
}

} // namespace platform
