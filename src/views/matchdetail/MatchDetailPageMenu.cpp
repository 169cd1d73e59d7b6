// The match detail page's match menu: one item per match.
#include "views/matchdetail/MatchDetailPage.h"

#include "app/App.h"
#include "platform/Menu.h"
#include "toolkit/buttons/TAK_UI_BaseButton.h"

namespace matchdetail {

std::shared_ptr<platform::MenuItem> matchesMenu()
{
    App& app = App::instance();
    auto root = std::make_shared<platform::MenuItem>();
    for (int32_t i = 0; i <= kLastMatchIndex; ++i) {
        const QString text = QString::number(i + 1) + QStringLiteral(": ") + app.team1OfMatch(i, true)
            + QStringLiteral(" - ") + app.team2OfMatch(i, true);
        auto item = std::make_shared<platform::MenuItem>(QString(), text);
        item->tag = i;
        root->append(std::move(item));
    }
    return root;
}

void buildMatchesMenu(TAK_UI_BaseButton& menuButton)
{
    menuButton.popupMenu = matchesMenu();
}

} // namespace matchdetail
