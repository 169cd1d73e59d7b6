#pragma once

#include "platform/system/WindowRaising.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>

class QLocalSocket;
class QSocketNotifier;

namespace platform {

// One running program per data folder. The first start holds a lock file in
// the folder (an advisory lock the system lets go of when the process ends,
// however it ends) and listens on a local socket whose address it writes into
// the lock file. A later start finds the lock taken, reads that address and
// asks the running program through it to bring its window to the front, then
// waits for its answer, which comes once the window is shown. So the hand-over
// is found whatever the later start's environment, and a lock file left by a
// program that no longer runs is taken over at once, whatever process now
// carries the number it names.
//
// A program that is still starting (its window not up yet, its data perhaps
// written to a slow disk) answers, from a thread of its own, that it is
// starting; one that quits answers so that it is quitting, until it lets go
// of the lock. A later start waits for it as long as it says so, however
// long its start or its quit waits for the disk, and then hands over or
// takes the folder; a program that says nothing (hung, or stopped) is
// reported once the later start's wait is over. Copies that do not know an
// answer (older ones) take it for no answer, as they took the silence of a
// starting program before.
//
// The socket lives in $XDG_RUNTIME_DIR when that is a folder of this user's
// alone, else in a private folder of the user in the temporary folder. The
// later start talks only to a socket of this user: anything else at the
// address (another user's socket or file, a file that is no socket) is said
// at once, in words, instead of being waited for.
class SingleInstance {
public:
    enum class Claim {
        Owner,       // this process holds the folder
        HandedOver,  // the holder answered: its window is shown
        NotShown,    // the holder answered, but its window could not be shown
        NotRaised,   // the holder answered: its window is up, but the desktop did not let it come forward
        Busy,        // another process holds it and did not answer
        Unreachable, // another process holds it, and its address is not the program's socket: problem() says why
        Unguarded,   // no lock can be made there (a read-only folder): run without one; problem() says why
        GivenUp,     // whileWaiting gave the wait for the holder up
    };
    // What a holder that cannot hand over yet says.
    enum class HolderState { Starting, Quitting };

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // What a folder's lock file says of the process that holds it.
    struct Holder {
        int64_t pid = 0;     // 0 when it does not say
        std::string host;    // the computer it runs on, as its lock says
        bool thisHost = true; // whether that is this computer
        std::filesystem::path socket; // the address it listens on; empty when it does not say
    };

    using Raising = WindowRaising;
    // In the holding process, when a later start hands over to it:
    // activationRequested brings the window to the front, with the token the
    // later start's launcher gave it (xdg-activation; empty when none); the
    // later start is answered once windowShown holds, or after showWaitMs
    // that it does not: that the window could not be shown, or, where the
    // desktop decides, that it did not bring the window forward (NotRaised,
    // as at once where there is no way to ask it).
    std::function<Raising(const QString& activationToken)> activationRequested;
    std::function<bool()> windowShown;
    int showWaitMs = 5000;
    // Where the desktop decides (LeftToTheDesktop), the answer comes sooner:
    // once desktopHasDecided holds (the compositor has had the request) and
    // the window has had raiseGraceMs more to come forward, or after
    // raiseWaitMs whatever the desktop does.
    std::function<bool()> desktopHasDecided;
    int raiseGraceMs = 250;
    int raiseWaitMs = 1000;

    // In a later start, while claim waits for a holder: called before each
    // new try and every few milliseconds while an answer is awaited, with
    // what the lock says of the holder, what it said last of its start or
    // its quit (none before its first answer) and how long the claim has
    // waited; false gives the wait up at once, whatever the holder does.
    // While it is set, the event loop of the thread runs meanwhile, so that
    // the program's dialogs and signals are served in every wait: the first
    // contact's too, with a holder that does not answer at all (stopped, or
    // hung before it said anything).
    std::function<bool(const Holder& holder, std::optional<HolderState> state, int waitedMs)> whileWaiting;

    // Takes the folder for this process, or hands over to the process that
    // holds it, with the token the launcher gave this start, if any
    // (XDG_ACTIVATION_TOKEN). Waits up to waitMs for the holder's answer;
    // waits for one that is starting (to hand over once its window is shown) or quitting
    // (to take the folder once it has let go of the lock) as long as it says
    // so, and up to waitMs after its last answer. A holder that took the
    // folder answers that it is starting until announceRunning().
    Claim claim(const std::filesystem::path& folder, int waitMs = 10000);
    // Why the last claim could not reach the holder (Unreachable) or take
    // the lock (Unguarded), in words.
    const QString& problem() const { return m_problem; }
    // The system's error behind an Unguarded claim's problem, when it was
    // one (errno), else 0.
    int problemError() const { return m_problemError; }

    // The lock file of a folder.
    static std::filesystem::path lockFile(const std::filesystem::path& folder);
    // What the folder's lock file says of the process that holds it.
    static Holder holder(const std::filesystem::path& folder);
    // The address this process listens on (empty when it does not).
    const std::filesystem::path& socketAddress() const { return m_socket; }

    // The program has started (its window is up, its event loop about to
    // run): from now on later starts are handed over to it, on the event
    // loop of this thread.
    void announceRunning();
    // The program is quitting: from now on later starts are no longer
    // handed over to it but answered, from a thread of its own (the quit may
    // wait for the disk meanwhile), that it quits, so they wait for the lock.
    // The socket and the lock go with this object.
    void announceQuitting();

    // For a process that ends at once, from any thread, whatever its main
    // thread does (one that does not answer a termination signal): the
    // lock file and the socket that this process holds are removed, where
    // they are still the ones it made, so that nothing is left behind.
    static void letGoAtOnce();

private:
    void listen(const std::filesystem::path& folder);
    void stopListening();
    void writeLockContent();
    void acceptConnections();
    // Answers later starts from a thread of its own with m_busyAnswer.
    void startBusyAnswers();
    void stopBusyAnswers();
    // decidedAtMs: when the desktop was first seen to have decided (-1: not
    // yet).
    void answerWhenShown(QLocalSocket* socket, Raising raising, int waitedMs, int decidedAtMs = -1);
    void releaseLock();

    std::filesystem::path m_lockPath;
    int m_lockFd = -1;
    bool m_lockWritable = false;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // While the program starts or quits: the thread that answers later
    // starts, what it answers, and the descriptor that tells it to stop.
    std::thread m_busyAnswers;
    std::atomic<const char*> m_busyAnswer {nullptr};
    int m_stopAnswering = -1;
    std::filesystem::path m_socket;
    uint64_t m_socketInode = 0;
    // A folder of our own made for the socket, removed with it.
    std::filesystem::path m_madeFolder;
    QString m_problem;
    int m_problemError = 0;
};

} // namespace platform
