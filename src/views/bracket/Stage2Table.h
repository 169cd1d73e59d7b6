#pragma once

class Stage2View;
struct ViewData;

// Building and filling the knockout bracket. The main window calls these
// through Window7::buildStage2Table and Window7::updateStage2Table; they
// take the view itself so they work on any bracket view.
namespace stage2 {

// The first knockout match index, and the number of knockout matches.
constexpr int kFirstMatchIndex = 48;
constexpr int kMatchCount = 16;

// Empties the view (no repaint) and adds the 16 boxes: box k shows match
// number 49 + k and carries match index 48 + k in its tag.
void buildTable(Stage2View& view);

// Fills every box from the tournament queries of the view data: stage colour,
// kick-off date and time (in the zone the time-zone option chooses), team
// names, stage letter, score strings, venue and the flags of both sides in
// three sizes. Sub-views that are not boxes are skipped. Repaints the view
// when redraw is true.
void updateTable(Stage2View& view, const ViewData& data, bool redraw);

} // namespace stage2
