// The share buttons of the bottom bar: on the match detail they share the
// shown match, on any other page they open the product's page on each
// network.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "platform/network/UrlOpener.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "tournament/Tournament.h"

#include <QUrl>

using window7::iconOf;
using window7::sameText;

namespace {

const UserPreferences& preferences()
{
    return MainWindowContext::current().preferences;
}

// The panel id is read from the preferences at each call, so a press of a share button goes by the
// page current at that moment. The comparison ignores case.
bool onMatchDetail()
{
    return sameText(preferences().pref_CurrentPanelId, QStringLiteral("matchdetail"));
}

// The match index counts from 0 and the address from 1: index 0 ends in "?m=1", index 11 in
// "?m=12". The query is appended as it is, so the template must not bring a query of its own.
QString sharedMatchAddress(const QString& shareTemplate)
{
    return shareTemplate + QStringLiteral("?m=") + QString::number(preferences().pref_CurrentDetailMatchIndex + 1);
}

// A score string inside the tweet: brackets and blanks percent-encoded.
QString tweetResult(QString result)
{
    // The order of the three does not matter, as no replacement holds a character that another one
    // looks for: "2 (4)" becomes "2%20%284%29".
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
    const MainWindowContext& context = MainWindowContext::current();
    if (!onMatchDetail()) {
        platform::openUrl(context.links.url_TWPage);
        return;
    }
    const Tournament& tournament = context.tournament;
    const int32_t i = context.preferences.pref_CurrentDetailMatchIndex;
    // The separators are written already encoded, since the message goes into the address without
    // another pass: encoding it again would turn each "%20" into "%2520". With results 2 and 1 it
    // reads, decoded, "first team 2 - second team 1 :: ".
    const QString message = tournament.team1OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(tournament.stringResultsOfMatch(i, 1, false)) + QStringLiteral("%20-%20") +
                            tournament.team2OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(tournament.stringResultsOfMatch(i, 2, false)) + QStringLiteral("%20%3A%3A%20");
    // A copy, so that the template keeps its placeholder for the next press.
    QString address = context.links.url_TWTweet;
    address.replace(QStringLiteral("<MESSAGE>"), message);
    // Unlike the message, this text is plain and is encoded here, once. The encoded form is pure
    // ASCII, so the Latin-1 conversion loses nothing.
    address += QString::fromLatin1(QUrl::toPercentEncoding(context.links.msg_TWTweet));
    platform::openUrl(address);
}

void Window7::ButtonGPShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_gp, share_gp2x));
}

void Window7::ButtonGPShare_action(TAK_UI_Button&)
{
    MainWindowContext& context = MainWindowContext::current();
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(context.links.url_GPShare) : context.links.url_GPPage);
}

void Window7::ButtonFBShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_fb, share_fb2x));
}

void Window7::ButtonFBShare_action(TAK_UI_Button&)
{
    MainWindowContext& context = MainWindowContext::current();
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(context.links.url_FBShare) : context.links.url_FBPage);
}
