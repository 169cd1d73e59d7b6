// The match detail page's match menu: one item per match.
#include "views/matchdetail/MatchDetailPage.h"

#include "platform/windows/Menu.h"
#include "toolkit/buttons/TAK_UI_BaseButton.h"
#include "tournament/Tournament.h"

namespace matchdetail {

std::shared_ptr<platform::MenuItem> matchesMenu(const Tournament& tournament)
{
    auto root = std::make_shared<platform::MenuItem>();
    for (int32_t i = 0; i <= kLastMatchIndex; ++i) {
        // The text counts matches from 1 while the tag below counts from 0: the item with tag 0
        // reads "1: ...".
        const QString text = QString::number(i + 1) + QStringLiteral(": ") + tournament.team1OfMatch(i, true)
            + QStringLiteral(" - ") + tournament.team2OfMatch(i, true);
        auto item = std::make_shared<platform::MenuItem>(QString(), text);
        // buildDetailOfMatch sets the menu button's tag to the same index, so both must count
        // alike.
        item->tag = i;
        root->append(std::move(item));
    }
    return root;
}

void buildMatchesMenu(TAK_UI_BaseButton& menuButton, const Tournament& tournament)
{
    // The whole tree is replaced, so team codes that change later need a new call.
    menuButton.popupMenu = matchesMenu(tournament);
}

} // namespace matchdetail
