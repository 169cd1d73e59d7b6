// The preferences: twenty entries of prefs.xml, read once at start-up and
// written once at shutdown.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "plist/plist.h"
#include "platform/FileReplacement.h"
#include "platform/SecretStore.h"

#include <QString>

#include <variant>

namespace fs = std::filesystem;

namespace {

struct Preference {
    const char* key;
    std::variant<QString App::*, int32_t App::*, bool App::*> property;
};

// The keys in the order both operations process them; a new file lists them so.
const Preference kPreferences[] = {
    {"CurrentLanguageID", &App::pref_CurrentLanguageID},
    {"CurrentPanelId", &App::pref_CurrentPanelId},
    {"CurrentDetailPanelId", &App::pref_CurrentDetailPanelId},
    {"CurrentDetailMatchIndex", &App::pref_CurrentDetailMatchIndex},
    {"UpdateOnStart", &App::pref_UpdateOnStart},
    {"RestoreLastScreen", &App::pref_RestoreLastScreen},
    {"ConvertMatchDateToLocalTimezone", &App::pref_ConvertMatchDateToLocalTimezone},
    {"ProxyEnabled", &App::pref_ProxyEnabled},
    {"ProxyAddress", &App::pref_ProxyAddress},
    {"ProxyUsername", &App::pref_ProxyUsername},
    {"ProxyPassword", &App::pref_ProxyPassword},
    {"MainWindowTop", &App::pref_MainWindowTop},
    {"MainWindowLeft", &App::pref_MainWindowLeft},
    {"MainWindowWidth", &App::pref_MainWindowWidth},
    {"MainWindowHeight", &App::pref_MainWindowHeight},
    {"WebWindowTop", &App::pref_WebWindowTop},
    {"WebWindowLeft", &App::pref_WebWindowLeft},
    {"WebWindowWidth", &App::pref_WebWindowWidth},
    {"WebWindowHeight", &App::pref_WebWindowHeight},
    {"UpdatesCountForUserMessageDisplay", &App::pref_UpdatesCountForUserMessageDisplay},
};

const QString kProxyPasswordSecret = QStringLiteral("ProxyPassword");

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

const char* typeName(const Preference& preference)
{
    switch (preference.property.index()) {
    case 0: return "string";
    case 1: return "integer";
    default: return "boolean";
    }
}

} // namespace

void App::loadPreferences()
{
    const fs::path file = dataFile(DBFile_AppPreferences);
    if (file.empty())
        return;
    plist preferences(file);
    plistDict& root = *preferences.root;
    for (const Preference& preference : kPreferences) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    this->*member = fromUtf8(root.GetString(preference.key, utf8(this->*member)));
                else if constexpr (std::is_same_v<T, int32_t>)
                    this->*member = root.GetInteger(preference.key, this->*member);
                else
                    this->*member = root.GetBoolean(preference.key, this->*member);
            },
            preference.property);
    }
    // A password found in the file (kept there when no secret store could
    // take it, or from an older version) is used for this run and moved into
    // the secret store at the next save; otherwise the store is asked only
    // when the password is needed.
    m_proxyPasswordNeedsStoring = !pref_ProxyPassword.isEmpty();
    m_proxyPasswordLoaded = m_proxyPasswordNeedsStoring;
}

QString App::proxyPassword()
{
    if (!m_proxyPasswordLoaded) {
        m_proxyPasswordLoaded = true;
        const std::optional<QString> stored = platform::secretStore().read(kProxyPasswordSecret);
        if (stored)
            pref_ProxyPassword = *stored;
        else
            TAK_Debug::log(QStringLiteral("proxy password: the secret store cannot be reached"));
    }
    return pref_ProxyPassword;
}

void App::setProxyPassword(const QString& password)
{
    pref_ProxyPassword = password;
    m_proxyPasswordLoaded = true;
    m_proxyPasswordNeedsStoring = true;
}

QString App::storeProxyPasswordSecret()
{
    if (!m_proxyPasswordNeedsStoring)
        return QString();
    platform::SecretStore& store = platform::secretStore();
    if (pref_ProxyPassword.isEmpty()) {
        if (store.remove(kProxyPasswordSecret))
            m_proxyPasswordNeedsStoring = false;
        return QString();
    }
    // Only a store that gives the password back holds it: until then the
    // file keeps it.
    if (store.write(kProxyPasswordSecret, pref_ProxyPassword) &&
        store.read(kProxyPasswordSecret) == std::optional<QString>(pref_ProxyPassword)) {
        m_proxyPasswordNeedsStoring = false;
        return QString();
    }
    TAK_Debug::log(QStringLiteral("proxy password: the secret store cannot be reached; "
                                  "the password is kept in prefs.xml"));
    return pref_ProxyPassword;
}

void App::savePreferences()
{
    const fs::path file = dataFile(DBFile_AppPreferences);
    if (file.empty())
        return;
    const QString passwordInFile = storeProxyPasswordSecret();

    auto preferences = std::make_unique<plist>(file);
    if (preferences->damaged()) {
        // A damaged file never becomes readable by writing into it: keep it
        // aside, next to any earlier one, and start a fresh one.
        if (platform::moveAside(file).empty()) {
            reportCannotSave();
            return;
        }
        preferences = std::make_unique<plist>(file);
    }
    preferences->setFilePermissions(fs::perms::owner_read | fs::perms::owner_write);
    plistDict& root = *preferences->root;

    Window7* window = Window7::exists() ? &Window7::instance() : nullptr;
    for (const Preference& preference : kPreferences) {
        const std::string key = preference.key;
        // A value stored with another type would refuse the setter and lose
        // this run's value: the entry takes the right type where it stands.
        if (root.Exists(key) && root.GetType(key) != typeName(preference))
            root.Retype(key, typeName(preference));
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    const bool secret = member == &App::pref_ProxyPassword;
                    root.SetString(key, utf8(secret ? passwordInFile : this->*member));
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    int32_t value = this->*member;
                    if (window && member == &App::pref_MainWindowTop)
                        value = window->top();
                    else if (window && member == &App::pref_MainWindowLeft)
                        value = window->left();
                    else if (window && member == &App::pref_MainWindowWidth)
                        value = window->width();
                    else if (window && member == &App::pref_MainWindowHeight)
                        value = window->height();
                    root.SetInteger(key, static_cast<double>(value));
                } else {
                    root.SetBoolean(key, this->*member);
                }
            },
            preference.property);
    }
    preferences->Save();
    if (preferences->saveFailed())
        reportCannotSave();
}
