/*
 * Draws aligned text, pictures and translucent fills, and makes copies and altered looks of
 * pictures. Pictures come in two kinds, with an alpha channel or with a separate mask, and most
 * work here branches on that. Both count transparency, not opacity: 0 or black is opaque, 255 or
 * white is invisible, and a missing mask means opaque. The drawing functions do nothing without a
 * target or picture, while the picture makers answer null for input they can't use. Copies and
 * looks take over the resolution of their source, and pictures drawn without a given size use
 * their display size, which is halved for high-density ones.
 */
#include "toolkit/drawing/TAK_UI_Module.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Control.h"

#include <QPainter>

namespace TAK_UI_Module {

using platform::Picture;
using platform::toInt32;
using platform::transparencyByte;

// ---- Aligned text, pictures and translucent fills --------------------------

void drawString(Graphics* g, const QString& text, int x, int y, int alignH, int alignV, int offsetX, int offsetY,
                std::optional<Color> shadowColor, int shadowOffsetX, int shadowOffsetY)
{
    if (!g)
        return;
    double blockWidth = 0;
    int lineCount = 1;
    const bool multiLine = text.contains(EndOfLine);
    if (!multiLine) {
        // Also covers empty text, which simply has the width the graphics reports for it.
        blockWidth = g->stringWidth(text);
    } else {
        const QStringList parts = text.split(EndOfLine);
        // Empty parts count too, so text ending in a line break is one line higher than it looks.
        lineCount = static_cast<int>(parts.size());
        // The widest line stands for the whole block when it is centred or right-aligned.
        for (const QString& part : parts) {
            const double partWidth = g->stringWidth(part);
            if (partWidth > blockWidth)
                blockWidth = partWidth;
        }
        if (alignH == 3) {
            // Each line is right-aligned on its own at its own y.
            for (int i = 0; i < parts.size(); ++i) {
                // With y = 10 and a text height of 15, the third line (i = 2) goes to 40. A part
                // holds no line break, so the call it is passed to takes the single-line path and
                // the recursion is one level deep.
                const int lineY = toInt32(y + static_cast<double>(i) * g->textHeight());
                drawString(g, parts[i], x, lineY, alignH, alignV, offsetX, offsetY, shadowColor, shadowOffsetX,
                           shadowOffsetY);
            }
            return;
        }
    }
    // x is the anchor: the left edge by default, the right edge for 3, the centre for 2.
    double X = x;
    if (alignH == 3)
        X = x - blockWidth;
    else if (alignH == 2)
        X = x - blockWidth / 2;
    const double blockHeight = static_cast<double>(lineCount * g->textHeight());
    double Y = y;
    // With alignV 0, y is already the baseline of the first line. Otherwise y is the top (1),
    // middle (2) or bottom (3) of the block and is converted to that baseline. For y = 10, ascent
    // 12 and two lines of 15, the baseline is 22 for the top, 7 for the middle and -8 for the
    // bottom.
    if (alignV != 0) {
        const int baseline = y + g->textAscent();
        if (alignV == 3)
            Y = baseline - blockHeight;
        else if (alignV == 2)
            Y = baseline - blockHeight / 2;
        else
            Y = baseline;
    }
    // The shadow goes first so that the text covers it, and the colour is put back because the
    // text itself is drawn in the caller's colour.
    if (shadowColor) {
        const Color remembered = g->foreColor();
        g->setForeColor(*shadowColor);
        g->drawString(text, toInt32(X + offsetX + shadowOffsetX), toInt32(Y + offsetY + shadowOffsetY));
        g->setForeColor(remembered);
    }
    g->drawString(text, toInt32(X + offsetX), toInt32(Y + offsetY));
}

void drawPicture(Graphics* g, const Picture* picture, int x, int y, std::optional<double> width,
                 std::optional<double> height, int alignH, int alignV, int offsetX, int offsetY)
{
    if (!g || !picture)
        return;
    // A given size stretches the picture. Without one, a high-density picture 64 pixels wide is
    // drawn 32 wide, so right-aligned at x = 100 it starts at 68.
    const double W = width ? *width : displayWidth(picture);
    double X = x;
    if (alignH == 3)
        X = x - W;
    else if (alignH == 2)
        X = x - W / 2;
    const double H = height ? *height : displayHeight(picture);
    double Y = y;
    if (alignV == 3)
        Y = y - H;
    else if (alignV == 2)
        Y = y - H / 2;
    // The source area is in real pixels, not display size, so a high-density picture keeps its
    // full detail when drawn at half size.
    g->drawPicture(picture, toInt32(X + offsetX), toInt32(Y + offsetY), toInt32(W), toInt32(H), 0, 0,
                   picture->width(), picture->height());
}

void drawPicture(Graphics* g, const Picture* picture, const TAK_UI_Rect* rect, int alignH, int alignV, int offsetX,
                 int offsetY)
{
    if (!picture)
        return;
    // The rectangle gives an anchor point and a size, not a box to align in: with alignH 2 the
    // picture is centred on rect->x. Without a rectangle the full pixel size is used, also for a
    // high-density picture.
    if (rect)
        drawPicture(g, picture, toInt32(rect->x), toInt32(rect->y), rect->w, rect->h, alignH, alignV, offsetX, offsetY);
    else
        drawPicture(g, picture, 0, 0, picture->width(), picture->height(), alignH, alignV, offsetX, offsetY);
}

PicturePtr getPictureWithColorAndAlpha(int w, int h, const Color& color, double transparency, bool alphaChannel)
{
    if (w < 1 || h < 1)
        return nullptr;
    const int a = transparencyByte(transparency);
    if (alphaChannel) {
        PicturePtr picture = Picture::create(w, h, true);
        if (picture) {
            // The transparency replaces whatever alpha the given colour carries.
            Color fill = color;
            fill.alpha = static_cast<uint8_t>(std::clamp(a, 0, 255));
            picture->image().fill(fill.toQColor());
        }
        return picture;
    }
    PicturePtr picture = Picture::create(w, h, false);
    if (!picture)
        return nullptr;
    picture->image().fill(QColor(color.red, color.green, color.blue));
    // Without an alpha channel the transparency is held as a uniform grey in the mask. Clamping
    // keeps it a valid channel value.
    const int grey = std::clamp(a, 0, 255);
    picture->mask(true)->image().fill(QColor(grey, grey, grey));
    return picture;
}

void fillRectWithColorAndAlpha(Graphics* g, int x, int y, int w, int h, const Color& color, double transparency)
{
    if (!g || w < 1 || h < 1)
        return;
    // One fill in the colour at the transparency: the pixels of the picture
    // of that colour with its grey mask, drawn unscaled, without making one.
    // The current colour is left as it was.
    const Color remembered = g->foreColor();
    Color fill = color;
    // Clamped before narrowing, since a value such as 300 would otherwise wrap to 44.
    fill.alpha = static_cast<uint8_t>(std::clamp(transparencyByte(transparency), 0, 255));
    g->setForeColor(fill);
    g->fillRect(x, y, w, h);
    g->setForeColor(remembered);
}

void fillRectWithColorAndAlpha(Graphics* g, const TAK_UI_Rect* rect, const Color& color, double transparency)
{
    if (!g)
        return;
    // Unlike the overload with coordinates, this one leaves the translucent colour set on g, even
    // when there is no rectangle to fill. Callers that go on drawing have to set their own colour.
    Color fill = color;
    fill.alpha = static_cast<uint8_t>(std::clamp(transparencyByte(transparency), 0, 255));
    g->setForeColor(fill);
    if (!rect)
        return;
    g->fillRect(toInt32(rect->x), toInt32(rect->y), toInt32(rect->w), toInt32(rect->h));
}

// ---- Picture copies and looks ----------------------------------------------

namespace {
void copyResolution(const Picture& from, Picture& to)
{
    to.horizontalResolution = from.horizontalResolution;
    to.verticalResolution = from.verticalResolution;
}

// The pixels of a picture, only read.
const QImage& pixelsOf(const Picture& picture)
{
    return picture.image();
}

// Copies an area of the image into a new image of w x h; what lies outside
// the source becomes the fill colour.
QImage copyArea(const QImage& source, int x, int y, int w, int h, QImage::Format format, const QColor& fill)
{
    QImage result(w, h, format);
    result.fill(fill);
    QPainter painter(&result);
    // Source mode copies transparent pixels as they are instead of blending them with the fill.
    // With a source 10 wide, x = 8 and w = 4, columns 0 and 1 come from the source and columns 2
    // and 3 keep the fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source, QRect(x, y, w, h));
    return result;
}
} // namespace

PicturePtr getPictureRectCopy(const PicturePtr& picture, int x, int y, int w, int h, bool dropTransparency)
{
    if (!picture || w <= 0 || h <= 0)
        return nullptr;
    PicturePtr result;
    if (picture->hasAlphaChannel()) {
        result = Picture::create(w, h, true);
        if (!result)
            return nullptr;
        if (!dropTransparency) {
            result->image() = copyArea(pixelsOf(*picture), x, y, w, h, QImage::Format_ARGB32_Premultiplied,
                                       QColor(0, 0, 0, 0));
        } else {
            // The default blending over white flattens the area: half-transparent black turns into
            // mid grey, and fully transparent pixels into white.
            QImage flat(w, h, QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(QPoint(0, 0), pixelsOf(*picture), QRect(x, y, w, h));
            painter.end();
            result->image() = flat;
        }
    } else {
        result = Picture::create(w, h, false);
        if (!result)
            return nullptr;
        result->image() = copyArea(pixelsOf(*picture), x, y, w, h, QImage::Format_RGB32, Qt::white);
        // Asked for without creating one, so the source stays unchanged. When transparency is
        // dropped the mask is merely left out, and the colours beneath it show unblended, unlike
        // in the alpha-channel case.
        const PicturePtr sourceMask = picture->mask(false);
        if (sourceMask && !dropTransparency) {
            // Outside the source the copy is invisible.
            result->mask(true)->image() =
                copyArea(pixelsOf(*sourceMask), x, y, w, h, QImage::Format_RGB32, Qt::white);
        }
    }
    copyResolution(*picture, *result);
    return result;
}

PicturePtr convertToPictureWithAlphaChannel(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    // The very same picture comes back here, not a copy, so changing the result would change the
    // argument as well.
    if (picture->hasAlphaChannel())
        return picture;
    // The composed image brings colours and mask together, so the transparency survives the move
    // into the alpha channel.
    PicturePtr result = Picture::fromImage(picture->composedImage(), true);
    if (result)
        copyResolution(*picture, *result);
    return result;
}

void drawImageRectAreaIntoImage(const PicturePtr& destination, int x, int y, const PicturePtr& source,
                                std::optional<double> sourceX, std::optional<double> sourceY,
                                std::optional<double> sourceWidth, std::optional<double> sourceHeight)
{
    if (!destination || !source)
        return;
    const int sx = sourceX ? toInt32(*sourceX) : 0;
    const int sy = sourceY ? toInt32(*sourceY) : 0;
    const int sw = sourceWidth ? toInt32(*sourceWidth) : source->width();
    const int sh = sourceHeight ? toInt32(*sourceHeight) : source->height();
    if (destination->hasAlphaChannel()) {
        // The masked path below needs no such test, since getPictureRectCopy answers null for an
        // empty area.
        if (sw <= 0 || sh <= 0)
            return;
        // Here the area is blended over what the destination already shows, at its own size and
        // without scaling. The masked path replaces colours and transparency instead.
        QPainter painter(&destination->image());
        painter.drawImage(QRect(x, y, sw, sh), source->composedImage(), QRect(sx, sy, sw, sh));
        return;
    }
    // The copy is complete before the destination is touched, so in this path source and
    // destination may be the same picture.
    const PicturePtr copy = getPictureRectCopy(source, sx, sy, sw, sh, false);
    if (!copy)
        return;
    // The area replaces the destination's colours and mask. An alpha-channel
    // copy's mask is its alpha channel.
    QImage copyMask;
    QImage copyColours = pixelsOf(*copy).convertToFormat(QImage::Format_RGB32);
    if (copy->hasAlphaChannel()) {
        copyMask = QImage(copy->width(), copy->height(), QImage::Format_RGB32);
        for (int py = 0; py < copy->height(); ++py)
            for (int px = 0; px < copy->width(); ++px) {
                const int grey = copy->pixel(px, py).alpha;
                copyMask.setPixel(px, py, qRgb(grey, grey, grey));
            }
    } else {
        // A source without a mask gives an all-black one here, which makes the whole area opaque
        // in the destination. The mask is created on the copy, not on the source.
        copyMask = pixelsOf(*copy->mask(true));
    }
    QPainter maskPainter(&destination->mask(true)->image());
    maskPainter.setCompositionMode(QPainter::CompositionMode_Source);
    maskPainter.drawImage(QPoint(x, y), copyMask);
    maskPainter.end();
    QPainter painter(&destination->image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), copyColours);
}

PicturePtr smartNewPicture(int w, int h, int)
{
    // The third argument is ignored: the picture has an alpha channel whatever is passed.
    return Picture::create(w, h, true);
}

bool allParentsEnabled(const platform::Control* control)
{
    bool result = true;
    if (!control)
        return result;
    // Starts at the parent, so the control's own enabled flag plays no part. The walk stops at the
    // first disabled ancestor, and a control without a parent counts as enabled.
    for (const platform::Control* parent = control->parent(); parent && result; parent = parent->parent())
        result = parent->enabled();
    return result;
}

namespace {
constexpr double kTinySaturation = 0.0000001;

double nonZero(double saturation)
{
    // Only an exact 0 is replaced. Other values, negative ones included, pass on to Color::fromHSV
    // as they are.
    return saturation == 0.0 ? kTinySaturation : saturation;
}

// Walks the pixels column by column, every y of x = 0 first.
template <typename F>
void forEachPixel(int width, int height, F&& visit)
{
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            visit(x, y);
}
} // namespace

PicturePtr makeDisabledApperance(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    const int W = picture->width(), H = picture->height();
    PicturePtr result;
    if (picture->hasAlphaChannel()) {
        result = Picture::create(W, H, true);
        forEachPixel(W, H, [&](int x, int y) {
            const Color c = picture->pixel(x, y);
            const double s = nonZero(c.saturation() - 0.1);
            // 114.75 is 45% of 255, the same fading as the 0.45 added to the mask below. An opaque
            // pixel (0) becomes 45% transparent, and one that is already translucent fades
            // further.
            const int a = toInt32(c.alpha + 114.75);
            result->setPixel(x, y, Color::fromHSV(c.hue(), s, c.value(), a));
        });
    } else {
        result = Picture::create(W, H, false);
        // A source without a mask counts as opaque (all black); the source
        // itself is never changed.
        const PicturePtr sourceMask = picture->mask(false);
        const PicturePtr resultMask = result->mask(true);
        forEachPixel(W, H, [&](int x, int y) {
            const Color c = picture->pixel(x, y);
            // The alpha stays 0 because the mask alone holds the transparency of this kind of
            // picture.
            result->setPixel(x, y, Color::fromHSV(c.hue(), nonZero(c.saturation() - 0.1), c.value(), 0));
            const Color m = sourceMask ? sourceMask->pixel(x, y) : Color(0, 0, 0);
            resultMask->setPixel(x, y, Color::fromHSV(m.hue(), nonZero(m.saturation()), m.value() + 0.45, 0));
        });
    }
    copyResolution(*picture, *result);
    return result;
}

PicturePtr makePressedApperance(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    const int W = picture->width(), H = picture->height();
    PicturePtr result;
    if (picture->hasAlphaChannel()) {
        result = Picture::create(W, H, true);
        forEachPixel(W, H, [&](int x, int y) {
            const Color c = picture->pixel(x, y);
            // Darkens by lowering the value, say from 0.9 to 0.7, and leaves hue and transparency
            // alone, so the outline of the icon stays the same.
            result->setPixel(x, y, Color::fromHSV(c.hue(), nonZero(c.saturation()), c.value() - 0.2, c.alpha));
        });
    } else {
        result = Picture::create(W, H, false);
        // The result gets its own copy of the mask, so later changes to one picture don't reach
        // the other.
        if (const PicturePtr sourceMask = picture->mask(false))
            result->mask(true)->image() = pixelsOf(*sourceMask).copy();
        else
            result->mask(true); // opaque, as the source
        forEachPixel(W, H, [&](int x, int y) {
            const Color c = picture->pixel(x, y);
            result->setPixel(x, y, Color::fromHSV(c.hue(), nonZero(c.saturation()), c.value() - 0.2, 0));
        });
    }
    copyResolution(*picture, *result);
    return result;
}

// ---- High-density pictures -------------------------------------------------

int32_t displayWidth(const Picture* picture)
{
    if (!picture)
        return 0;
    // Dividing by 2.0 keeps the half of an odd width, so toInt32 decides how 16.5 is converted,
    // not integer division.
    return isRetinaPicture(picture) ? toInt32(picture->width() / 2.0) : picture->width();
}

int32_t displayHeight(const Picture* picture)
{
    if (!picture)
        return 0;
    return isRetinaPicture(picture) ? toInt32(picture->height() / 2.0) : picture->height();
}

PicturePtr chooseImageByScreenDPI(const PicturePtr& normal, const PicturePtr& retina)
{
    // Both conditions are needed: on a high-density display without a high-density picture, the
    // normal one is used. The result is null when the picture fallen back on is null.
    if (isRetinaDisplay() && retina)
        return setRetinaPicture(retina);
    return normal;
}

} // namespace TAK_UI_Module
