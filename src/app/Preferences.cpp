// The preferences: twenty entries of prefs.xml, read once at start-up and
// written once at shutdown.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "plist/plist.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/SecretStore.h"
#include "platform/text/UntrustedText.h"

#include <QRect>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Preference {
    const char* key;
    std::variant<QString UserPreferences::*, int32_t UserPreferences::*, bool UserPreferences::*> property;
};

// The keys in the order both operations process them; a new file lists them so.
const Preference kPreferences[] = {
    {"CurrentLanguageID", &UserPreferences::pref_CurrentLanguageID},
    {"CurrentPanelId", &UserPreferences::pref_CurrentPanelId},
    {"CurrentDetailPanelId", &UserPreferences::pref_CurrentDetailPanelId},
    {"CurrentDetailMatchIndex", &UserPreferences::pref_CurrentDetailMatchIndex},
    {"UpdateOnStart", &UserPreferences::pref_UpdateOnStart},
    {"RestoreLastScreen", &UserPreferences::pref_RestoreLastScreen},
    {"ConvertMatchDateToLocalTimezone", &UserPreferences::pref_ConvertMatchDateToLocalTimezone},
    {"ProxyEnabled", &UserPreferences::pref_ProxyEnabled},
    {"ProxyAddress", &UserPreferences::pref_ProxyAddress},
    {"ProxyUsername", &UserPreferences::pref_ProxyUsername},
    {"ProxyPassword", &UserPreferences::pref_ProxyPassword},
    {"MainWindowTop", &UserPreferences::pref_MainWindowTop},
    {"MainWindowLeft", &UserPreferences::pref_MainWindowLeft},
    {"MainWindowWidth", &UserPreferences::pref_MainWindowWidth},
    {"MainWindowHeight", &UserPreferences::pref_MainWindowHeight},
    {"WebWindowTop", &UserPreferences::pref_WebWindowTop},
    {"WebWindowLeft", &UserPreferences::pref_WebWindowLeft},
    {"WebWindowWidth", &UserPreferences::pref_WebWindowWidth},
    {"WebWindowHeight", &UserPreferences::pref_WebWindowHeight},
    {"UpdatesCountForUserMessageDisplay", &UserPreferences::pref_UpdatesCountForUserMessageDisplay},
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

// A value as prefs.xml keeps it.
using PreferenceValue = std::variant<QString, int32_t, bool>;

const char* typeName(const PreferenceValue& value)
{
    switch (value.index()) {
    case 0: return "string";
    case 1: return "integer";
    default: return "boolean";
    }
}

// A prefs.xml that reads but holds no preferences never becomes readable by
// writing into it: it is kept aside, next to any earlier one, and says so.
// False when it could not be moved (it then stays); that is said too when
// asked.
bool setAsideDamaged(const fs::path& file, const plist& preferences, bool reportFailure)
{
    const QString name = QString::fromStdString(file.filename().string());
    const QString what = name + QStringLiteral(" does not read as preferences (") +
                         platform::printableText(QString::fromStdString(preferences.errorMessage()));
    const fs::path aside = platform::moveAside(file);
    if (aside.empty()) {
        if (reportFailure)
            TAK_Debug::report(what + QStringLiteral(") and cannot be moved aside; it stays, and the default "
                                                    "preferences are used"));
        return false;
    }
    TAK_Debug::report(what + QStringLiteral("); kept as ") + QString::fromStdString(aside.filename().string()) +
                      QStringLiteral(", the default preferences take its place"));
    return true;
}

// prefs.xml opened for saving; null when it cannot be: a file that could not
// be read is never written over (`readError` then gets the system's error
// that kept it from being read), and a damaged one is set aside first (the
// start-up has already said when it could not be).
std::unique_ptr<plist> openForSaving(const fs::path& file, int& readError)
{
    auto preferences = std::make_unique<plist>(file);
    if (preferences->unreadable()) {
        readError = preferences->readError();
        return nullptr;
    }
    if (preferences->damaged()) {
        if (!setAsideDamaged(file, *preferences, false))
            return nullptr;
        preferences = std::make_unique<plist>(file);
    }
    preferences->setFilePermissions(fs::perms::owner_read | fs::perms::owner_write);
    return preferences;
}

// What prefs.xml keeps of a preference: this run's value, except the main
// window's geometry, taken from the window as it stands or, maximised or
// full screen, as it was before (the size the user gave it, which the next
// start opens with; the maximised size would open as an ordinary window
// filling the screen), its place only where the window knows it (on
// Wayland the place kept stays as it was), and the proxy password, which
// the file keeps only while no secret store holds it.
PreferenceValue valueToSave(const UserPreferences& preferences, const Preference& preference,
                            const platform::Window* window, const QRect& bounds, const QString& passwordInFile)
{
    return std::visit(
        [&](auto member) -> PreferenceValue {
            using T = std::remove_cvref_t<decltype(preferences.*member)>;
            if constexpr (std::is_same_v<T, QString>) {
                return member == &UserPreferences::pref_ProxyPassword ? passwordInFile : preferences.*member;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                const bool placeKnown = window && window->knowsItsPlace();
                if (placeKnown && member == &UserPreferences::pref_MainWindowTop)
                    return bounds.top();
                if (placeKnown && member == &UserPreferences::pref_MainWindowLeft)
                    return bounds.left();
                if (window && member == &UserPreferences::pref_MainWindowWidth)
                    return bounds.width();
                if (window && member == &UserPreferences::pref_MainWindowHeight)
                    return bounds.height();
                return preferences.*member;
            } else {
                return preferences.*member;
            }
        },
        preference.property);
}

// How the main window's geometry is read: as the window system holds it now
// (what a save writes), or as far as the program has seen it, which costs
// no request of the window system (the look taken at each turn of the
// event loop).
enum class WindowReading { AskingTheWindowSystem, AsSeen };

// What a save writes of each preference.
std::vector<std::optional<PreferenceValue>> valuesToSave(const UserPreferences& preferences,
                                                         const QString& passwordInFile, WindowReading reading)
{
    const platform::Window* window = Window7::exists() ? &Window7::instance() : nullptr;
    const QRect bounds = !window                                             ? QRect()
                         : reading == WindowReading::AskingTheWindowSystem ? window->normalBounds()
                                                                             : window->normalBoundsAsSeen();
    std::vector<std::optional<PreferenceValue>> values;
    for (const Preference& preference : kPreferences)
        values.emplace_back(valueToSave(preferences, preference, window, bounds, passwordInFile));
    return values;
}

// What the record of the run's saves knows the preferences by: the value of
// each as prefs.xml keeps it, or none ("-") where the file has none of its
// type. Alike for what the file holds and for what a save would write.
std::string fingerprintOf(const std::vector<std::optional<PreferenceValue>>& values)
{
    std::string text;
    for (const std::optional<PreferenceValue>& value : values) {
        if (!value) {
            text += "-\n";
            continue;
        }
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    text += "s" + utf8(v);
                else if constexpr (std::is_same_v<T, int32_t>)
                    text += "i" + std::to_string(v);
                else
                    text += v ? "b1" : "b0";
            },
            *value);
        text += '\n';
    }
    return text;
}

// The fingerprint of what the file holds.
std::string fingerprintOfFile(plistDict& root)
{
    std::vector<std::optional<PreferenceValue>> values;
    for (const Preference& preference : kPreferences) {
        const std::string key = preference.key;
        std::optional<PreferenceValue> value;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(UserPreferences().*member)>;
                const PreferenceValue typed = T();
                if (!root.Exists(key) || root.GetType(key) != typeName(typed))
                    return;
                if constexpr (std::is_same_v<T, QString>)
                    value = fromUtf8(root.GetValue(key));
                else if constexpr (std::is_same_v<T, int32_t>)
                    value = root.GetInteger(key, 0);
                else
                    value = root.GetBoolean(key, false);
            },
            preference.property);
        values.push_back(std::move(value));
    }
    return fingerprintOf(values);
}

void storeValue(plistDict& root, const std::string& key, const PreferenceValue& value)
{
    // A value stored with another type would refuse the setter and lose
    // this run's value: the entry takes the right type where it stands.
    if (root.Exists(key) && root.GetType(key) != typeName(value))
        root.Retype(key, typeName(value));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                root.SetString(key, utf8(v));
            else if constexpr (std::is_same_v<T, int32_t>)
                root.SetInteger(key, static_cast<double>(v));
            else
                root.SetBoolean(key, v);
        },
        value);
}

} // namespace

void App::loadPreferences()
{
    const fs::path file = dataFile(DBFile_AppPreferences);
    if (file.empty())
        return;
    plist preferences(file);
    if (preferences.unreadable()) {
        // Whatever the file holds is the user's: this run goes on with the
        // defaults and never saves them over it.
        m_preferencesUnread = true;
        platform::reportFileProblem(platform::printableText(QString::fromStdString(preferences.errorMessage())) +
                                        QStringLiteral("; this run uses the default preferences and will not save them"),
                                    preferences.readError());
        return;
    }
    if (preferences.damaged()) {
        if (setAsideDamaged(file, preferences, true))
            platform::noteKeptFileRead(file, fingerprintOf(std::vector<std::optional<PreferenceValue>>(
                                                 std::size(kPreferences))));
    } else if (preferences.repeatedKey()) {
        // In whatever layout, the later value stands and the file is used.
        TAK_Debug::report(QString::fromStdString(file.filename().string()) + QStringLiteral(" holds the key \"") +
                          platform::printableText(QString::fromStdString(preferences.repeatedKeyName())) +
                          QStringLiteral("\" twice; its later value is used"));
    }
    plistDict& root = *preferences.root;
    // What this run found: it has changed the preferences only where a
    // save would write other values (see notePreferencesHeld).
    platform::noteKeptFileRead(file, fingerprintOfFile(root));
    for (const Preference& preference : kPreferences) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(m_preferences.*member)>;
                // A text as the file holds it, its entities decoded once
                // when read: what the user typed (an "&lt;" in a password
                // included) comes back as typed, not decoded a second time.
                if constexpr (std::is_same_v<T, QString>)
                    m_preferences.*member = fromUtf8(root.GetValue(preference.key, utf8(m_preferences.*member)));
                else if constexpr (std::is_same_v<T, int32_t>)
                    m_preferences.*member = root.GetInteger(preference.key, m_preferences.*member);
                else
                    m_preferences.*member = root.GetBoolean(preference.key, m_preferences.*member);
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
    if (m_secretStoreUnusable)
        return pref_ProxyPassword;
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

void App::notePreferencesHeld()
{
    const fs::path file = dataFile(DBFile_AppPreferences);
    if (file.empty() || m_preferencesUnread)
        return;
    // The password the file would keep: none while the secret store has it,
    // else the one typed (the save puts it in the store where it can, and
    // keeps it in the file where it cannot).
    const QString passwordInFile = m_proxyPasswordNeedsStoring ? pref_ProxyPassword : QString();
    std::string held = fingerprintOf(valuesToSave(m_preferences, passwordInFile, WindowReading::AsSeen));
    if (held == m_preferencesHeld)
        return;
    m_preferencesHeld = std::move(held);
    platform::noteKeptFileHeld(file, m_preferencesHeld);
}

void App::savePreferences()
{
    const fs::path file = dataFile(DBFile_AppPreferences);
    if (file.empty())
        return;
    const QString passwordInFile = storeProxyPasswordSecret();
    // Said at start: the file that could not be read stays as it is.
    if (m_preferencesUnread)
        return;
    const std::vector<std::optional<PreferenceValue>> values =
        valuesToSave(m_preferences, passwordInFile, WindowReading::AskingTheWindowSystem);
    const uint64_t save = platform::noteSaveOf(file, fingerprintOf(values));
    int readError = 0;
    const std::unique_ptr<plist> preferences = openForSaving(file, readError);
    if (!preferences) {
        platform::noteSaveFailed(save, readError);
        reportCannotSave(readError);
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        storeValue(*preferences->root, kPreferences[i].key, *values[i]);
    preferences->Save();
    if (preferences->saveFailed()) {
        platform::noteSaveFailed(save, preferences->saveError());
        reportCannotSave(preferences->saveError());
    }
}
