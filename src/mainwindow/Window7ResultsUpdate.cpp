// The results download of the main window: the update button's states, the
// HTTP client's events, redirects, and the hand-over to the results store.
#include "mainwindow/Window7.h"

#include "localization/Localization.h"
#include "mainwindow/MainWindowContext.h"
#include "mainwindow/ProxyPreference.h"
#include "mainwindow/ToolbarUpdateButton.h"
#include "platform/network/UrlOpener.h"
#include "platform/system/Timer.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/PagePanel.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "tournament/Tournament.h"
#include "update/ResultsDownloadFailure.h"
#include "update/ResultsLimits.h"
#include "update/ResultsRedirects.h"
#include "update/ResultsUpdate.h"
#include "views/ViewData.h"
#include "views/calendar/MatchesTableBuilder.h"

#include <QUrl>

namespace {

constexpr int kMaxRedirects = 10;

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
    MainWindowContext& context = MainWindowContext::current();
    const QString address = context.results.getUpdateUrl(context.tournament.globals);

    // A press while a download runs cancels it.
    if (HTTPSocketUpdate().IsConnected()) {
        HTTPSocketUpdate().Close();
        resultsUpdateFailed(QStringLiteral("cancelled"));
        return;
    }

    TimerSyncButtonRestore().setMode(platform::Timer::Off);
    const ProxyPreference proxy =
        proxyFromPreferences(context.preferences.pref_ProxyEnabled, context.preferences.pref_ProxyAddress);

    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("icon_16_black_gear"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QStringLiteral("..."));

    m_resultsUpdateRunning = true;
    m_resultsUpdateRedirects = 0;
    m_resultsUpdateFromPublic = false;
    HTTPSocketUpdate().publicAddressesOnly = false;
    m_resultsUpdateStarted = std::chrono::steady_clock::now();
    // A proxy switched on that cannot be used is no reason to go without it.
    if (!proxy.problem.isEmpty()) {
        resultsUpdateFailed(proxy.problem);
        return;
    }
    HTTPSocketUpdate().httpProxyAddress = proxy.host;
    HTTPSocketUpdate().httpProxyPort = proxy.port;
    HTTPSocketUpdate().deadlineMs = m_resultsDownloadDeadlineMs;
    HTTPSocketUpdate().Get(address, context.downloadedResultsFile());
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
    if (code == platform::HTTPSocket::kErrorLocalAddress) {
        // Only redirects are held to public addresses: a name that led there.
        resultsUpdateFailed(QStringLiteral("a redirect from a public server refused: its host name leads to "
                                           "this computer or a private network"));
        return;
    }
    resultsUpdateFailed(platform::HTTPSocket::describeError(code));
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
        const QString target = QUrl(address).resolved(QUrl::fromEncoded(location)).toString(QUrl::FullyEncoded);
        if (++m_resultsUpdateRedirects > kMaxRedirects) {
            resultsUpdateFailed(QStringLiteral("too many redirects (more than ") + QString::number(kMaxRedirects) +
                                QLatin1Char(')'));
            return;
        }
        if (location.trimmed().isEmpty() || !platform::isWebAddress(target)) {
            resultsUpdateFailed(QStringLiteral("HTTP status ") + QString::number(status) +
                                QStringLiteral(" without an http or https address to follow"));
            return;
        }
        m_resultsUpdateFromPublic = m_resultsUpdateFromPublic ||
                                    resultsdownload::isPublicServer(QUrl(address), HTTPSocketUpdate().serverAddress());
        const QString refusal = resultsdownload::redirectRefusal(QUrl(address), QUrl(target), m_resultsUpdateFromPublic);
        if (!refusal.isEmpty()) {
            resultsUpdateFailed(refusal);
            return;
        }
        // The deadline is the download's: a redirect gets what is left of it.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_resultsUpdateStarted)
                                 .count();
        if (m_resultsDownloadDeadlineMs > 0) {
            if (elapsed >= m_resultsDownloadDeadlineMs) {
                resultsUpdateFailed(QStringLiteral("not done within its time"));
                return;
            }
            HTTPSocketUpdate().deadlineMs = static_cast<int>(m_resultsDownloadDeadlineMs - elapsed);
        }
        HTTPSocketUpdate().publicAddressesOnly = m_resultsUpdateFromPublic;
        HTTPSocketUpdate().Get(target, MainWindowContext::current().downloadedResultsFile());
        return;
    }
    resultsUpdateFailed(QStringLiteral("HTTP status ") + QString::number(status));
}

bool Window7::HTTPSocketUpdate_ProxyAuthenticationRequired(platform::HTTPSocket&, const QString&, const platform::HTTPHeaders&,
                                                          QString& name, QString& password)
{
    // The socket asks only for a challenge of the configured proxy.
    MainWindowContext& context = MainWindowContext::current();
    if (!context.preferences.pref_ProxyEnabled)
        return false;
    name = context.preferences.pref_ProxyUsername;
    password = context.proxyPassword();
    return true;
}

void Window7::resultsUpdateFailed(const QString& why)
{
    // Said once (a download that has ended already is not reported again),
    // and when its files are gone.
    const bool running = m_resultsUpdateRunning;
    resultsUpdateDone(false);
    if (running)
        resultsdownload::reportFailure(why);
}

void Window7::resultsUpdateDone(bool success)
{
    // One end per download, whichever event comes.
    if (!m_resultsUpdateRunning)
        return;
    m_resultsUpdateRunning = false;
    MainWindowContext& context = MainWindowContext::current();
    UpdateButtonView& button = updateButtonView();

    if (success) {
        const bool accepted = context.loadDownloadedResultsData(
            [&button] {
                button.setIcon(QStringLiteral("icon_16_checkmark"));
                button.setIconDisabled(QString());
                button.setIconPressed(QString());
                button.refreshNow();
            },
            [](bool diskFull) {
                if (Window7::exists())
                    Window7::instance().resultsNotSaved(diskFull);
            });
        if (accepted) {
            showNewResults();
            TimerSyncButtonRestore().setMode(platform::Timer::Single);
            return;
        }
        // A download that is no results file is a failure.
    }

    button.setIcon(QStringLiteral("icon_16_black_info"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(context.localization.getLocalizedString(QStringLiteral("kOnlineUpdateError")));
    context.deleteDownloadedResultsData();
    TimerSyncButtonRestore().setMode(platform::Timer::Single);
}

void Window7::resultsNotSaved(bool diskFull)
{
    MainWindowContext& context = MainWindowContext::current();
    // A download under way shows its own states; otherwise the one that
    // ended with the check mark shows the failure, and keeps showing it
    // while the message is up.
    const bool showOnButton = !m_resultsUpdateRunning;
    if (showOnButton) {
        TimerSyncButtonRestore().setMode(platform::Timer::Off);
        UpdateButtonView& button = updateButtonView();
        button.setIcon(QStringLiteral("icon_16_black_info"));
        button.setIconDisabled(QString());
        button.setIconPressed(QString());
        button.setCaption(context.localization.getLocalizedString(QStringLiteral("kOnlineUpdateError")));
        button.refreshNow();
    }
    platform::messageBox(context.localization.getLocalizedString(
        diskFull ? QStringLiteral("kOnlineUpdateNotSavedDiskFull") : QStringLiteral("kOnlineUpdateNotSaved")));
    if (showOnButton && !m_resultsUpdateRunning)
        TimerSyncButtonRestore().setMode(platform::Timer::Single);
}

void Window7::showNewResults()
{
    const int shown = MainPagePanel().value();
    for (int page = 0; page < int(m_pageShowsOldResults.size()); ++page)
        m_pageShowsOldResults[size_t(page)] = page != shown;
    if (shown == 1 && TeamFilterField().Text().isEmpty()) {
        // A download mostly changes a few results: the calendar's other
        // rows stay as they are drawn. (A filtered calendar is made anew,
        // as the results may give the filtered team other matches.)
        MatchesTableBuilder::updateChanged(viewData(), TableMatches(), matchesGroupingOrder);
        m_pageShowsOldResults[1] = false;
    } else {
        refreshResultsPage(shown);
    }
}

void Window7::TimerSyncButtonRestore_Action(platform::Timer&)
{
    UpdateButtonView& button = updateButtonView();
    button.setIcon(QStringLiteral("button_update"));
    button.setIconDisabled(QString());
    button.setIconPressed(QString());
    button.setCaption(QString());
}
