#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace platform {

// A place for secrets (the proxy password) outside the program's files.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored secret; an empty optional when the store cannot be reached.
    // A reachable store without the entry answers an empty text.
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the store cannot be reached.
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
};

// The desktop's secret store (through QtKeychain). VEREVU_TEST_SECRET_STORE
// replaces it for tests of the real program: "unreachable" gives a store that
// cannot be reached, any other value names a file that keeps the secrets.
SecretStore& secretStore();
// Test seam: replaces the store for the rest of the process (null restores the default).
void setSecretStore(std::unique_ptr<SecretStore> store);

// A store in memory, for tests and for a run without a reachable store.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    bool reachable = true;

private:
    std::map<QString, QString> m_entries;
};

} // namespace platform
