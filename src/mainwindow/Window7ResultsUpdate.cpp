// The results download of the main window: the update button's states, the
// HTTP client's events, redirects, and the hand-over to the results store.
#include "mainwindow/Window7.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/ProxyPreference.h"
#include "platform/Environment.h"
#include "platform/Timer.h"
#include "platform/UrlOpener.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "update/ResultsLimits.h"

#include <QUrl>

#include <algorithm>
#include <climits>

namespace {

constexpr int kMaxRedirects = 10;

// The whole number that a text starts with (blanks and a sign allowed),
// limited to the 32-bit range; 0 when it starts with none.
int32_t leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > INT32_MAX)
            value = int64_t(INT32_MAX) + 1;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Percentage of the announced total received, rounded up, within 0 to 100.
int progressPercent(int64_t received, int64_t total)
{
    if (received <= 0)
        return 0;
    if (received >= total)
        return 100;
    const __int128 scaled = static_cast<__int128>(received) * 100;
    return static_cast<int>((scaled + total - 1) / total);
}

} // namespace

ProxyPreference proxyFromPreferences(bool enabled, const QString& address)
{
    ProxyPreference proxy;
    if (!enabled)
        return proxy;
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        proxy.host = address.trimmed();
        return proxy;
    }
    proxy.host = address.left(colon).trimmed();
    if (proxy.host.isEmpty())
        return ProxyPreference();
    const qsizetype second = address.indexOf(QLatin1Char(':'), colon + 1);
    proxy.port = leadingInteger(address.mid(colon + 1, second < 0 ? -1 : second - colon - 1));
    return proxy;
}

void Window7::setUpResultsUpdate()
{
    HTTPSocketUpdate().maximumDownloadBytes = resultslimits::kMaxDownloadBytes;
    m_resultsDownloadDeadlineMs = resultslimits::kDownloadDeadlineMs;
    m_updateButton = std::make_unique<ToolbarUpdateButton>(ToolbarButton_UpdateResults());
}

void Window7::ToolbarButton_UpdateResults_open(TAK_UI_ToolbarButton&)
{
    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("button_update"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QString());
}

void Window7::ToolbarButton_UpdateResults_action(TAK_UI_ToolbarButton&)
{
    resultsUpdateStart();
}

void Window7::resultsUpdateStart()
{
    App& app = App::instance();
    const QString address = app.getUpdateUrl();

    // A press while a download runs cancels it.
    if (HTTPSocketUpdate().IsConnected()) {
        HTTPSocketUpdate().Close();
        resultsUpdateDone(false);
        return;
    }

    TimerSyncButtonRestore().setMode(platform::Timer::Off);
    const ProxyPreference proxy = proxyFromPreferences(app.pref_ProxyEnabled, app.pref_ProxyAddress);
    HTTPSocketUpdate().httpProxyAddress = proxy.host;
    HTTPSocketUpdate().httpProxyPort = proxy.port;

    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("icon_16_black_gear"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QStringLiteral("..."));

    m_resultsUpdateRunning = true;
    m_resultsUpdateRedirects = 0;
    m_resultsUpdateStarted = std::chrono::steady_clock::now();
    HTTPSocketUpdate().deadlineMs = m_resultsDownloadDeadlineMs;
    HTTPSocketUpdate().Get(address, app.getDownloadedResultsFile());
}

void Window7::HTTPSocketUpdate_Connected(platform::HTTPSocket&)
{
    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("icon_16_black_globe"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QStringLiteral("0%"));
}

void Window7::HTTPSocketUpdate_ReceiveProgress(platform::HTTPSocket&, int64_t bytesReceived, int64_t totalBytes, const QByteArray&)
{
    if (totalBytes <= 0)
        return;
    updateButtonView().setCaption(QString::number(progressPercent(bytesReceived, totalBytes)) +
                                             QLatin1Char('%'));
}

void Window7::HTTPSocketUpdate_Error(platform::HTTPSocket&, int code)
{
    QString why;
    switch (code) {
    case platform::HTTPSocket::kErrorTimeout: why = QStringLiteral("nothing received for too long"); break;
    case platform::HTTPSocket::kErrorDeadline: why = QStringLiteral("not done within its time"); break;
    case platform::HTTPSocket::kErrorTooLarge: why = QStringLiteral("past the size bound"); break;
    case platform::HTTPSocket::kErrorFile: why = QStringLiteral("the download file could not be written"); break;
    case platform::HTTPSocket::kErrorBadRequest: why = QStringLiteral("no address or proxy it can use"); break;
    default: why = QStringLiteral("network error ") + QString::number(code); break;
    }
    platform::printDiagnostic(QStringLiteral("verevu2014: results download failed: ") + why);
    resultsUpdateDone(false);
}

void Window7::HTTPSocketUpdate_DownloadComplete(platform::HTTPSocket&, const QString& address, int status,
                                                const platform::HTTPHeaders& headers, const std::filesystem::path&)
{
    if (status == 200) {
        updateButtonView().setCaption(QStringLiteral("100%"));
        updateButtonView().refreshNow();
        resultsUpdateDone(true);
        return;
    }
    if (status == 302 || status == 303 || status == 307) {
        // Followed into the same file, a bounded number of times, and only
        // to web addresses (a relative one is taken from the request's).
        const QByteArray location = platform::headerValue(headers, QStringLiteral("Location")).toLatin1();
        const QUrl target = QUrl(address).resolved(QUrl::fromEncoded(location));
        if (++m_resultsUpdateRedirects > kMaxRedirects || location.trimmed().isEmpty() || !platform::isWebAddress(target)) {
            TAK_Debug::log(QStringLiteral("Results download: redirect not followed"));
            resultsUpdateDone(false);
            return;
        }
        // The deadline is the download's: a redirect gets what is left of it.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_resultsUpdateStarted)
                                 .count();
        if (m_resultsDownloadDeadlineMs > 0) {
            if (elapsed >= m_resultsDownloadDeadlineMs) {
                platform::printDiagnostic(
                    QStringLiteral("verevu2014: results download failed: not done within its time"));
                resultsUpdateDone(false);
                return;
            }
            HTTPSocketUpdate().deadlineMs = static_cast<int>(m_resultsDownloadDeadlineMs - elapsed);
        }
        HTTPSocketUpdate().Get(target.toString(QUrl::FullyEncoded), App::instance().getDownloadedResultsFile());
        return;
    }
    resultsUpdateDone(false);
}

bool Window7::HTTPSocketUpdate_ProxyAuthenticationRequired(platform::HTTPSocket&, const QString&, const platform::HTTPHeaders&,
                                                          QString& name, QString& password)
{
    App& app = App::instance();
    name = app.pref_ProxyUsername;
    password = app.proxyPassword();
    return true;
}

void Window7::resultsUpdateDone(bool success)
{
    // One end per download, whichever event comes.
    if (!m_resultsUpdateRunning)
        return;
    m_resultsUpdateRunning = false;
    App& app = App::instance();
    UpdateButtonView& button = updateButtonView();

    if (success) {
        const bool accepted = app.loadDownloadedResultsData([&button] {
            button.setIcon(QStringLiteral("icon_16_checkmark"));
            button.setIconDisabled(QString());
            button.setIconPressed(QString());
            button.refreshNow();
        });
        if (accepted) {
            updateUILanguage();
            TimerSyncButtonRestore().setMode(platform::Timer::Single);
            return;
        }
        // A download that is no results file is a failure.
    }

    button.setIcon(QStringLiteral("icon_16_black_info"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(app.getLocalizedString(QStringLiteral("kOnlineUpdateError")));
    app.deleteDownloadedResultsData();
    TimerSyncButtonRestore().setMode(platform::Timer::Single);
}

void Window7::TimerSyncButtonRestore_Action(platform::Timer&)
{
    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("button_update"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QString());
}

// ---------------------------------------------------------------------------

ToolbarUpdateButton::ToolbarUpdateButton(TAK_UI_ToolbarButton& button)
    : m_button(button)
{
}

platform::PicturePtr ToolbarUpdateButton::pictureNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const auto accessorOf = [](const QString& accessor) -> artwork::Accessor {
        const std::string wanted = accessor.toStdString();
        for (size_t i = 0; i < artwork::kArtworkFiles.size(); ++i) {
            if (artwork::kArtworkFiles[i].accessor == wanted)
                return artwork::kAccessors[i];
        }
        return nullptr;
    };
    const artwork::Accessor normal = accessorOf(name);
    if (!normal)
        return nullptr;
    const artwork::Accessor twin = accessorOf(name + QStringLiteral("2x"));
    const platform::PicturePtr picture = normal();
    if (!twin)
        return picture;
    return TAK_UI_Module::chooseImageByScreenDPI(picture, twin());
}

void ToolbarUpdateButton::setIcon(const QString& picture)
{
    m_icon = picture;
    m_button.setIcon(pictureNamed(picture));
}

void ToolbarUpdateButton::setIconPressed(const QString& picture)
{
    m_iconPressed = picture;
    m_button.setIconPressed(pictureNamed(picture));
}

void ToolbarUpdateButton::setIconDisabled(const QString& picture)
{
    m_iconDisabled = picture;
    m_button.setIconDisabled(pictureNamed(picture));
}

void ToolbarUpdateButton::setCaption(const QString& caption)
{
    m_button.setCaption(caption);
    m_looks.push_back({m_icon, caption});
}

QString ToolbarUpdateButton::caption() const
{
    return m_button.caption();
}

void ToolbarUpdateButton::refreshNow()
{
    m_looks.push_back({m_icon, caption()});
    m_button.Refresh(true);
}
