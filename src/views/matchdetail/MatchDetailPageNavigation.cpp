// The match detail page's navigation: which match and pane it shows, the
// navigator's buttons, and the switch to the page.
#include "views/matchdetail/MatchDetailPage.h"

#include "toolkit/buttons/TAK_UI_BaseButton.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "tournament/TournamentNodes.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <algorithm>

namespace matchdetail {

namespace {

void setEnabled(TAK_UI_BaseButton* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

} // namespace

int32_t clampMatchIndex(int32_t index)
{
    return std::clamp(index, 0, kLastMatchIndex);
}

void buildDetailOfMatch(const MatchDetailControls& controls, int32_t index)
{
    index = clampMatchIndex(index);
    setEnabled(controls.first, index != 0);
    setEnabled(controls.previous, index != 0);
    setEnabled(controls.last, index != kLastMatchIndex);
    setEnabled(controls.next, index != kLastMatchIndex);

    if (controls.matchIndex)
        *controls.matchIndex = index;
    if (controls.menu) {
        controls.menu->setCaption(QString::number(index + 1));
        // The match menu opens with this match over the button.
        controls.menu->tag = index;
    }
    if (controls.header && controls.data)
        buildMatchDetailHeader(*controls.header, *controls.data, index);
    if (controls.table && controls.data)
        buildMatchDetailTable(*controls.table, *controls.data, index);
}

void switchDetailPanel(const MatchDetailControls& controls, const QString& id)
{
    for (TAK_UI_BaseButton* button : controls.paneButtons) {
        if (button)
            button->setValue(false);
    }
    // The table files its panes under their own ids: a stored id that
    // differs only in case shows the pane its button shows, and an id of no
    // pane (an older or hand-edited prefs.xml) shows the scorers, which is
    // then what is stored and saved.
    std::size_t pane = 0;
    for (std::size_t k = 0; k < kPaneIds.size(); ++k) {
        if (tournament::sameText(id, kPaneIds[k])) {
            pane = k;
            break;
        }
    }
    if (controls.paneButtons[pane])
        controls.paneButtons[pane]->setValue(true);
    if (controls.paneId)
        *controls.paneId = kPaneIds[pane];
    if (controls.table)
        controls.table->showPanel(kPaneIds[pane], true);
}

void showDetailOfMatch(const MatchDetailControls& controls, int32_t index)
{
    buildDetailOfMatch(controls, index);
    // The page switch (title, toolbar icons, focus) runs only when another
    // page is shown.
    if (!(controls.pageButton && controls.pageButton->value()) && controls.switchPanel)
        controls.switchPanel(QStringLiteral("matchdetail"));
    switchDetailPanel(controls, controls.paneId ? *controls.paneId : QString());
    if (controls.header)
        controls.header->Refresh(true);
}

} // namespace matchdetail
