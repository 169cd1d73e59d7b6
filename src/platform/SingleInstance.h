#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;

namespace platform {

// One running program per data folder. The first start holds a lock file in
// the folder and listens on a local socket named after the folder; a later
// start finds the lock taken, asks the running program through the socket
// to bring its window to the front, and ends. A lock left by a program that
// no longer runs is taken over.
class SingleInstance {
public:
    enum class Claim {
        Owner,      // this process holds the folder
        HandedOver, // another process holds it and was asked to come to the front
        Busy,       // another process holds it but did not answer
        Unguarded,  // no lock can be made there (a read-only folder): run without one
    };

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Raised in the holding process when a later start hands over to it.
    std::function<void()> activationRequested;

    // Takes the folder for this process, or hands over to the process that
    // holds it. Waits up to waitMs for a holder that is still starting or
    // ending.
    Claim claim(const std::filesystem::path& folder, int waitMs = 10000);

private:
    void listen(const std::filesystem::path& folder);
    void acceptConnections();

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform
