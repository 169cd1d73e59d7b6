#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/drawing/TAK_UI_Rect.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {
class Graphics;
}

// What the table cells draw alike. Positions are taken as whole pixels, the
// fraction dropped.

// Text in the current colour over a black shadow 2 pixels below it, placed
// by the drawing module's alignment codes. An empty text draws nothing.
void drawShadowedString(platform::Graphics& g, const QString& text, double x, double y, int alignH, int alignV);

// A flag at its display size under its gloss frame, 2 pixels larger on the
// same anchor (alignment codes as for pictures). Without a flag nothing is
// drawn: a frame around nothing would look like a broken flag.
void drawFramedFlag(platform::Graphics& g, const platform::PicturePtr& flag, double x, double y, int alignH,
                    int alignV);

// The score boxes of the screen's density: the box of a side with a result,
// the empty box, and the size both are drawn at (the first box's, or the
// empty box's own while the first is missing).
struct ScoreBoxes {
    platform::PicturePtr on;
    platform::PicturePtr off;
    int32_t width = 0;
    int32_t height = 0;

    static ScoreBoxes forScreen();
    const platform::PicturePtr& forResult(const QString& result) const { return result.isEmpty() ? off : on; }
};

// A match's two score boxes with each side's result over the middle of its
// box: the present box behind a result, the empty one where the side has
// none. Each box has its middle on its line. The results follow the boxes
// (and the "-" between them), in black, bold and without shadow, at 16 for
// one or two characters and 11 for longer ones (a score with a shoot-out
// part, 1(4)); an empty result draws no text. The surface is left drawing
// black and bold.
//
// Side by side on the line y: box 1 ending 8 pixels left of x, box 2
// starting 8 pixels right of it, and a "-" at 12 centred on (x, y) in the
// current colour with its shadow, drawn over the boxes.
void drawScoresSideBySide(platform::Graphics& g, const ScoreBoxes& boxes, const QString& result1,
                          const QString& result2, double x, double y);
// One above the other, both boxes centred on x: box 1 on the line y1, box 2
// on y2.
void drawScoresStacked(platform::Graphics& g, const ScoreBoxes& boxes, const QString& result1,
                       const QString& result2, double x, double y1, double y2);

namespace celldrawing {

// The start and length of each part of a span: one part per share of the
// length, then the rest. Each part starts where the one before it ends, and
// the rest is the length less the parts summed in order, so that cells
// split alike have their edges on the same pixels.
template <std::size_t N>
std::array<std::pair<double, double>, N + 1> splitSpan(double start, double length, const double (&shares)[N])
{
    std::array<std::pair<double, double>, N + 1> parts;
    double edge = start;
    double used = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const double part = shares[k] * length;
        parts[k] = { edge, part };
        edge += part;
        used += part;
    }
    parts[N] = { edge, length - used };
    return parts;
}

} // namespace celldrawing

// Columns of the rectangle's full height side by side from its left edge:
// one for each share of the width (0.1 for a tenth), then one of the width
// that remains.
template <std::size_t N>
std::array<TAK_UI_Rect, N + 1> columnsByShare(const TAK_UI_Rect& r, const double (&shares)[N])
{
    const auto parts = celldrawing::splitSpan(r.x, r.w, shares);
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<TAK_UI_Rect, N + 1> { TAK_UI_Rect(parts[K].first, r.y, parts[K].second, r.h)... };
    }(std::make_index_sequence<N + 1> {});
}

// Rows of the rectangle's full width one below the other from its top edge:
// one for each share of the height, then one of the height that remains.
template <std::size_t N>
std::array<TAK_UI_Rect, N + 1> rowsByShare(const TAK_UI_Rect& r, const double (&shares)[N])
{
    const auto parts = celldrawing::splitSpan(r.y, r.h, shares);
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<TAK_UI_Rect, N + 1> { TAK_UI_Rect(r.x, parts[K].first, r.w, parts[K].second)... };
    }(std::make_index_sequence<N + 1> {});
}
