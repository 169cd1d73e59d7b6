#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MatchDetailHeader;
class TAK_UI_BaseButton;
class TAK_UI_ScrollViewMultiPanelTable;
class Tournament;
struct ViewData;
namespace platform {
class MenuItem;
}

// The match detail page: which match and pane it shows, and the building of
// its header, its four panes and the match menu from the tournament and
// results data. The state lives in the main window's preferences (the shown
// match index and pane id); the main window hands them over with its
// controls and what the views show in MatchDetailControls, and any control
// left out is skipped.
namespace matchdetail {

inline constexpr int32_t kLastMatchIndex = 63;

// The pane ids, in the order of their buttons.
inline const std::array<QString, 4> kPaneIds { QStringLiteral("scorers"), QStringLiteral("events"),
                                               QStringLiteral("statistics"), QStringLiteral("formations") };

struct MatchDetailControls {
    // What the page shows; the header and the panes are built only with it.
    const ViewData* data = nullptr;
    // Where the page keeps the match and the pane it shows; neither is
    // stored without it.
    int32_t* matchIndex = nullptr;
    QString* paneId = nullptr;

    MatchDetailHeader* header = nullptr;
    TAK_UI_ScrollViewMultiPanelTable* table = nullptr;
    // In the order of kPaneIds.
    std::array<TAK_UI_BaseButton*, 4> paneButtons {};
    // The navigator: first, previous, match menu, next, last.
    TAK_UI_BaseButton* first = nullptr;
    TAK_UI_BaseButton* previous = nullptr;
    TAK_UI_BaseButton* menu = nullptr;
    TAK_UI_BaseButton* next = nullptr;
    TAK_UI_BaseButton* last = nullptr;
    // The top toolbar's button of the page: on exactly while the page shows.
    TAK_UI_BaseButton* pageButton = nullptr;
    // Makes a main page (by its panel id) the shown one.
    std::function<void(const QString& panelId)> switchPanel;
};

// The index in 0..63.
int32_t clampMatchIndex(int32_t index);


// The minute of an event as shown: "45'", "90'+3"; empty for minute 0 and
// for minutes above 120.
QString eventTimeText(int32_t minute, int32_t addedMinutes);

// A statistic value as shown: "3", or "12 [5]" with a second value.
QString statisticValueText(int32_t value, const std::optional<int32_t>& secondValue);

// The header and the panes read the stored match index clamped: the
// navigation stores only clamped indexes, and a value set elsewhere still
// gives the queries a match.

// Sets every field of the header for the match. No redraw.
void buildMatchDetailHeader(MatchDetailHeader& header, const ViewData& data, int32_t matchIndex);

// Empties the table and refills the four panes for the match; the table is
// left showing no rows until a pane is shown.
void buildMatchDetailTable(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex);

// The match menu: one item per match, "<number>: <side 1> - <side 2>" with
// the sides' codes or placeholders, tagged with the match index.
std::shared_ptr<platform::MenuItem> matchesMenu(const Tournament& tournament);
// Gives the button a new match menu.
void buildMatchesMenu(TAK_UI_BaseButton& menuButton, const Tournament& tournament);

// Clamps and stores the index, sets the navigator, and rebuilds the header
// and the panes. It does not change the page, choose a pane or redraw the
// header.
void buildDetailOfMatch(const MatchDetailControls& controls, int32_t index);

// Shows the pane and stores its id as kPaneIds spells it. Pane ids compare
// ignoring case; an id that names no pane shows and stores the scorers.
void switchDetailPanel(const MatchDetailControls& controls, const QString& id);

// Shows the match on the detail page (switching to the page when another
// one shows), in the pane last chosen, and redraws the header.
void showDetailOfMatch(const MatchDetailControls& controls, int32_t index);

} // namespace matchdetail
