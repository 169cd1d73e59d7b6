/*
 * Keeps secrets behind one store for the whole process, chosen at its first use: the desktop's
 * keychain, or what the environment variable asks for instead. The keychain store turns each
 * asynchronous job into a blocking call through runJob, while the file store loads all its entries
 * for each call and replaces the whole file for each change. A read that gives an empty text means
 * that there is no such entry; one that gives nothing means that the store did not answer.
 */
#include "platform/system/SecretStore.h"

#include "platform/system/FileReplacement.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace platform {

namespace {
const QString kService = QStringLiteral("verevu2014");

// Runs one QtKeychain job to its end (the jobs are asynchronous) with a
// bound on the wait, so an unreachable desktop service cannot hang the program.
bool runJob(QKeychain::Job& job)
{
    // While this nested loop runs, timers and sockets of the program are still served, so other
    // code may run before the call returns; user input is held back.
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A timer of this call's own: it goes with the call, rather than waking
    // the idle program once the five seconds are up.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(5000);
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.start();
    // A job may finish within start(). Its quit() would then come before exec() and have no
    // effect, and the loop would wait out the whole timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // False means that the time ran out: the job has no outcome yet, which is why callers test
    // this before error().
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
        // An entry that is not there counts as removed, so removing twice succeeds both times.
        return runJob(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
    }
};

// The test double of the real executable: secrets kept in a file (one line
// "key<TAB>Base64 of the secret" each), so that they outlive a run.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString file)
        : m_file(std::move(file))
    {
    }

    std::optional<QString> read(const QString& key) override
    {
        const auto entries = load();
        const auto it = entries.find(key);
        return it == entries.end() ? QString() : it->second;
    }

    bool write(const QString& key, const QString& secret) override
    {
        auto entries = load();
        entries[key] = secret;
        return save(entries);
    }

    bool remove(const QString& key) override
    {
        auto entries = load();
        entries.erase(key);
        return save(entries);
    }

private:
    std::map<QString, QString> load() const
    {
        std::map<QString, QString> entries;
        QFile file(m_file);
        // A file that does not exist yet is a store without entries, so the first write starts
        // from an empty map.
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            // Skips the empty piece after the last newline and lines without a key. The line
            // "proxy<TAB>YWJj" has its tab at 5 and gives the key "proxy" with the secret "abc".
            if (tab > 0)
                entries[QString::fromUtf8(line.left(tab))] = QString::fromUtf8(QByteArray::fromBase64(line.mid(tab + 1)));
        }
        return entries;
    }

    bool save(const std::map<QString, QString>& entries) const
    {
        QByteArray bytes;
        // Base64 keeps tabs and newlines within a secret from breaking the line format. The key is
        // written as it is, so it must contain neither.
        for (const auto& [key, secret] : entries)
            bytes += key.toUtf8() + '\t' + secret.toUtf8().toBase64() + '\n';
        return replaceFile(m_file.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
    }

    QString m_file;
};

// A static within the function is made at the first call, so the slot is ready however early it is
// asked for.
std::unique_ptr<SecretStore>& storeSlot()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}

std::unique_ptr<SecretStore> defaultStore()
{
    const QString test = qEnvironmentVariable("VEREVU_TEST_SECRET_STORE");
    if (test == QLatin1String("unreachable")) {
        auto store = std::make_unique<MemorySecretStore>();
        store->reachable = false;
        return store;
    }
    // A variable that is set but empty counts as unset and leads to the keychain.
    if (!test.isEmpty())
        return std::make_unique<FileSecretStore>(test);
    return std::make_unique<KeychainSecretStore>();
}
} // namespace

SecretStore& secretStore()
{
    // An empty slot is filled here, at the first call or after setSecretStore was given null; the
    // environment is read again then.
    if (!storeSlot())
        storeSlot() = defaultStore();
    return *storeSlot();
}

void setSecretStore(std::unique_ptr<SecretStore> store)
{
    // The previous store is destroyed here, so a reference that secretStore() gave earlier must
    // not be used afterwards.
    storeSlot() = std::move(store);
}

std::optional<QString> MemorySecretStore::read(const QString& key)
{
    // The flag is looked at on each call, and the entries outlast a spell of being unreachable.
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
