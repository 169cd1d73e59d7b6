// The share buttons of the bottom bar: on the match detail they share the
// shown match, on any other page they open the product's page on each
// network.
#include "mainwindow/Window7.h"

#include "app/App.h"
#include "mainwindow/Window7Support.h"
#include "platform/UrlOpener.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"

#include <QUrl>

using window7::iconOf;
using window7::sameText;

namespace {

bool onMatchDetail()
{
    return sameText(App::instance().pref_CurrentPanelId, QStringLiteral("matchdetail"));
}

QString sharedMatchAddress(const QString& shareTemplate)
{
    return shareTemplate + QStringLiteral("?m=") + QString::number(App::instance().pref_CurrentDetailMatchIndex + 1);
}

// A score string inside the tweet: brackets and blanks percent-encoded.
QString tweetResult(QString result)
{
    result.replace(QLatin1Char('('), QStringLiteral("%28"));
    result.replace(QLatin1Char(')'), QStringLiteral("%29"));
    result.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return result;
}

} // namespace

void Window7::ButtonTWShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_tw, share_tw2x));
}

void Window7::ButtonTWShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    if (!onMatchDetail()) {
        platform::openUrl(app.url_TWPage);
        return;
    }
    const int32_t i = app.pref_CurrentDetailMatchIndex;
    const QString message = app.team1OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(app.stringResultsOfMatch(i, 1, false)) + QStringLiteral("%20-%20") +
                            app.team2OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(app.stringResultsOfMatch(i, 2, false)) + QStringLiteral("%20%3A%3A%20");
    QString address = app.url_TWTweet;
    address.replace(QStringLiteral("<MESSAGE>"), message);
    address += QString::fromLatin1(QUrl::toPercentEncoding(app.msg_TWTweet));
    platform::openUrl(address);
}

void Window7::ButtonGPShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_gp, share_gp2x));
}

void Window7::ButtonGPShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(app.url_GPShare) : app.url_GPPage);
}

void Window7::ButtonFBShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_fb, share_fb2x));
}

void Window7::ButtonFBShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(app.url_FBShare) : app.url_FBPage);
}
