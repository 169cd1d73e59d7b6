/*
 * Draws a picture into a view's rectangle as up to nine pieces. drawView hands the stored picture
 * and the four caps to drawBackground, which works in stages: negative caps become crops, the
 * resize mode sizes the centre, then scale, limit and alignment adjust the result. The order
 * matters, as each stage reads the centre size left by the one before. The pieces go through
 * drawPiece, which cuts source areas to the picture.
 */
#include "toolkit/sizing/TAK_UI_ImageView.h"

#include "platform/graphics/Graphics.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <algorithm>
#include <cmath>

using platform::toInt32;

TAK_UI_ImageView::TAK_UI_ImageView(const QString& name)
    : TAK_UI_View(name)
{
}

void TAK_UI_ImageView::setSourceImage(const platform::PicturePtr& picture)
{
    // The conversion happens once here, so drawing uses the stored result. No redraw is requested;
    // that is left to the caller.
    sourceImage_ = TAK_UI_Module::convertToPictureWithAlphaChannel(picture);
}

void TAK_UI_ImageView::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    // The caps go in the order top, left, right, bottom. All four are int32_t, so a swapped pair
    // would still compile.
    drawBackground(g, rect, sourceImage_.get(), topCapHeight, leftCapWidth, rightCapWidth, bottomCapHeight);
}

namespace {
// Draws a source area of the picture into a destination, reading nothing
// outside the picture: a source area that reaches beyond it is cut to the
// picture and the destination shrinks in proportion.
void drawPiece(platform::Graphics& g, const platform::Picture& picture, int dx, int dy, int dw, int dh, int sx, int sy,
               int sw, int sh)
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const int cx0 = std::max(sx, 0), cy0 = std::max(sy, 0);
    const int cx1 = std::min(sx + sw, picture.width()), cy1 = std::min(sy + sh, picture.height());
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    // The destination keeps the scale of the uncut piece. With sx = -2, sw = 10 and dw = 20 the
    // scale is 2: the source becomes 0..8, the destination starts 4 further right and is 16 wide.
    if (cx0 != sx || cy0 != sy || cx1 != sx + sw || cy1 != sy + sh) {
        const double scaleX = double(dw) / sw, scaleY = double(dh) / sh;
        const int ndx = dx + toInt32((cx0 - sx) * scaleX), ndy = dy + toInt32((cy0 - sy) * scaleY);
        const int ndw = toInt32((cx1 - cx0) * scaleX), ndh = toInt32((cy1 - cy0) * scaleY);
        if (ndw <= 0 || ndh <= 0)
            return;
        g.drawPicture(&picture, ndx, ndy, ndw, ndh, cx0, cy0, cx1 - cx0, cy1 - cy0);
        return;
    }
    g.drawPicture(&picture, dx, dy, dw, dh, sx, sy, sw, sh);
}

double Dbl(int32_t n)
{
    return static_cast<double>(n);
}
} // namespace

void TAK_UI_ImageView::drawBackground(platform::Graphics& g, const TAK_UI_Rect& rect, const platform::Picture* P,
                                      int32_t top, int32_t left, int32_t right, int32_t bottom)
{
    if (!P)
        return;
    const int32_t W = P->width(), H = P->height();

    // Negative caps crop their edge.
    int32_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    // The cap becomes 0, so its column or row drops out of the grid, and the negative amount is
    // kept for the source centre below.
    if (left < 0) { cropLeft = left; left = 0; }
    if (right < 0) { cropRight = right; right = 0; }
    if (top < 0) { cropTop = top; top = 0; }
    if (bottom < 0) { cropBottom = bottom; bottom = 0; }

    const int32_t srcRightX = W - right;
    const int32_t srcBottomY = H - bottom;
    double srcCentreW = Dbl(W - (left + right));
    double srcCentreH = Dbl(H - (top + bottom));

    int32_t rightX = toInt32(rect.w - Dbl(right));
    int32_t bottomY = toInt32(rect.h - Dbl(bottom));
    int32_t centreW = toInt32(rect.w - Dbl(left + right));
    int32_t centreH = toInt32(rect.h - Dbl(top + bottom));

    int32_t mode = resizeMode;
    if (mode < 0 || mode > 7)
        mode = 3;
    // The proportional modes need a source centre to compare with; without
    // one the centre simply follows the rectangle.
    if (mode >= 4 && (srcCentreW <= 0 || srcCentreH <= 0))
        mode = 3;
    // Fit and fill resolve to mode 4 or 5 by comparing the two stretch ratios. A 100x50 picture
    // without caps in a 200x200 rectangle has ratios 2 and 4: fit takes mode 4 and gives 200x100,
    // fill takes mode 5 and gives 400x200.
    if (mode == 6 || mode == 7) {
        const bool widthRatioSmaller = (Dbl(centreW) / srcCentreW) < (Dbl(centreH) / srcCentreH);
        if (mode == 6)
            mode = widthRatioSmaller ? 4 : 5;
        else
            mode = widthRatioSmaller ? 5 : 4;
    }
    switch (mode) {
    case 0:
        centreW = toInt32(srcCentreW);
        centreH = toInt32(srcCentreH);
        rightX = srcRightX;
        bottomY = srcBottomY;
        break;
    case 1:
        centreH = toInt32(srcCentreH);
        bottomY = srcBottomY;
        break;
    case 2:
        centreW = toInt32(srcCentreW);
        rightX = srcRightX;
        break;
    case 4:
        centreH = toInt32(srcCentreH * (Dbl(centreW) / srcCentreW));
        bottomY = top + centreH;
        break;
    case 5:
        centreW = toInt32(srcCentreW * (Dbl(centreH) / srcCentreH));
        rightX = left + centreW;
        break;
    default:
        break;
    }

    // Only the centre is scaled; the caps keep their size. The right and bottom caps must be
    // placed again so that they still touch the centre.
    if (scaleFactor != 1.0) {
        centreW = toInt32(Dbl(centreW) * scaleFactor);
        centreH = toInt32(Dbl(centreH) * scaleFactor);
        rightX = left + centreW;
        bottomY = top + centreH;
    }

    // The limit compares the whole width or height, caps included, but changes only the centre.
    // With W = 100, caps of 10 and a centre of 150, limit 1 cuts the centre to 80. Each axis is
    // limited by itself, so a proportional size can lose its proportion here.
    if (resizeLimit == 1 || resizeLimit == 2) {
        const bool limitW = resizeLimit == 1 ? W < left + centreW + right : left + centreW + right < W;
        const bool limitH = resizeLimit == 1 ? H < top + centreH + bottom : top + centreH + bottom < H;
        if (limitW) {
            centreW = W - (left + right);
            rightX = left + centreW;
        }
        if (limitH) {
            centreH = H - (top + bottom);
            bottomY = top + centreH;
        }
    }

    // A picture larger than the rectangle gives a negative offset: centred, it overhangs on both
    // sides; aligned right or bottom, it overhangs at the left or top.
    auto offset = [](int32_t align, double extent, int32_t total) {
        if (align == 0)
            return toInt32((extent - Dbl(total)) / 2);
        if (align == 2)
            return toInt32(extent - Dbl(total));
        return 0;
    };
    const int32_t x0 = toInt32(rect.x + Dbl(offset(imageAlignH, rect.w, left + centreW + right)));
    const int32_t y0 = toInt32(rect.y + Dbl(offset(imageAlignV, rect.h, top + centreH + bottom)));

    // The crop comes off the source after the destination has been sized. With W = 100 and a left
    // cap of -5, the source centre starts at 5 and is 95 wide, while the destination was worked
    // out from 100.
    const int32_t srcCentreX = left - cropLeft;
    const int32_t srcCentreY = top - cropTop;
    srcCentreW = srcCentreW + Dbl(cropLeft) + Dbl(cropRight);
    srcCentreH = srcCentreH + Dbl(cropTop) + Dbl(cropBottom);

    struct Span {
        bool present;
        int32_t dest, destSize, source, sourceSize;
    };
    // A span without a positive size is left out, so a rectangle too small for its caps simply
    // loses the centre.
    const Span columns[3] = {
        {left > 0, x0, left, 0, left},
        {centreW > 0 && srcCentreW > 0, x0 + left, centreW, srcCentreX, toInt32(srcCentreW)},
        {right > 0, x0 + rightX, right, srcRightX, right},
    };
    const Span rows[3] = {
        {top > 0, y0, top, 0, top},
        {centreH > 0 && srcCentreH > 0, y0 + top, centreH, srcCentreY, toInt32(srcCentreH)},
        {bottom > 0, y0 + bottomY, bottom, srcBottomY, bottom},
    };
    for (const Span& row : rows) {
        if (!row.present)
            continue;
        for (const Span& column : columns) {
            if (!column.present)
                continue;
            drawPiece(g, *P, column.dest, row.dest, column.destSize, row.destSize, column.source, row.source,
                      column.sourceSize, row.sourceSize);
        }
    }
}
