#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace platform {

// One running program per data folder. The first start holds a lock file in
// the folder and listens on a local socket named after the folder; a later
// start finds the lock taken, asks the running program through the socket
// to bring its window to the front, and waits for its answer, which comes
// once the window is shown. A lock left by a program that no longer runs is
// taken over; so is, after a short while, one whose holder cannot be known
// (an empty or unreadable lock file, or one written on another host) and
// that nothing answers for.
class SingleInstance {
public:
    enum class Claim {
        Owner,      // this process holds the folder
        HandedOver, // the holder answered: its window is shown
        NotShown,   // the holder answered, but its window could not be shown
        Busy,       // another process holds it and did not answer
        Unguarded,  // no lock can be made there (a read-only folder): run without one
    };

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // In the holding process, when a later start hands over to it:
    // activationRequested brings the window to the front; the later start is
    // answered once windowShown holds, or after showWaitMs that it does not.
    std::function<void()> activationRequested;
    std::function<bool()> windowShown;
    int showWaitMs = 5000;

    // Takes the folder for this process, or hands over to the process that
    // holds it. Waits up to waitMs for a holder that is still starting, for
    // its answer, and for one that is quitting to let go of the lock.
    Claim claim(const std::filesystem::path& folder, int waitMs = 10000);

    // The lock file of a folder.
    static std::filesystem::path lockFile(const std::filesystem::path& folder);
    // The process that holds the folder's lock, as its lock file says (0 when
    // it does not say).
    static int64_t holder(const std::filesystem::path& folder);

    // Stops answering later starts (the program is quitting); the lock is
    // kept until this object is gone, so a later start waits for it.
    void stopListening();

private:
    void listen(const std::filesystem::path& folder);
    void acceptConnections();
    void answerWhenShown(QLocalSocket* socket, int waitedMs);

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
