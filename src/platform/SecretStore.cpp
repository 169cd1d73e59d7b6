/*
 * Reads, writes and removes secrets by key through one process-wide store, the system keychain
 * unless another was set. Each keychain call blocks in a nested event loop until its job ends or
 * time runs out. The in-memory store follows the same result rules and fails while it is not
 * reachable.
 */
#include "platform/SecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace platform {

namespace {
const QString kService = QStringLiteral("verevu2014");

// Runs one QtKeychain job to its end (the jobs are asynchronous) with a
// bound on the wait, so an unreachable desktop service cannot hang the program.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.start();
    // A job may finish inside start(); quit() before exec() has no effect, so the loop would then
    // wait out the full 5000 ms.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override
    {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        if (!runJob(job))
            return std::nullopt;
        // A missing entry gives an empty string; nullopt means failure or timeout.
        if (job.error() == QKeychain::EntryNotFound)
            return QString();
        if (job.error() != QKeychain::NoError)
            return std::nullopt;
        return job.textData();
    }

    bool write(const QString& key, const QString& secret) override
    {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setTextData(secret);
        return runJob(job) && job.error() == QKeychain::NoError;
    }

    bool remove(const QString& key) override
    {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        // An entry already absent counts as removed.
        return runJob(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
    }
};

std::unique_ptr<SecretStore>& storeSlot()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}
} // namespace

SecretStore& secretStore()
{
    // Also makes a new keychain store after setSecretStore(nullptr).
    if (!storeSlot())
        storeSlot() = std::make_unique<KeychainSecretStore>();
    return *storeSlot();
}

// Destroys the previous store, so references from earlier secretStore() calls end here.
void setSecretStore(std::unique_ptr<SecretStore> store)
{
    storeSlot() = std::move(store);
}

std::optional<QString> MemorySecretStore::read(const QString& key)
{
    if (!reachable)
        return std::nullopt;
    auto it = m_entries.find(key);
    return it == m_entries.end() ? QString() : it->second;
}

bool MemorySecretStore::write(const QString& key, const QString& secret)
{
    if (!reachable)
        return false;
    m_entries[key] = secret;
    return true;
}

bool MemorySecretStore::remove(const QString& key)
{
    if (!reachable)
        return false;
    m_entries.erase(key);
    return true;
}

} // namespace platform
