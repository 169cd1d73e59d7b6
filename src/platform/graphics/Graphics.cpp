#include "platform/graphics/Graphics.h"

#include "platform/graphics/LiveResize.h"
#include "platform/graphics/PaintingInBands.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/TextCache.h"
#include "platform/text/UntrustedText.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

const TextCache::Font& Graphics::cachedFont() const
{
    return TextCache::font(m_fontName, m_textSize, m_bold, m_italic, m_underline);
}

int Graphics::textHeight() const
{
    return cachedFont().height;
}

int Graphics::textAscent() const
{
    return cachedFont().ascent;
}

double Graphics::stringWidth(const QString& text) const
{
    return cachedFont().advance(withoutBidiControls(text));
}

int Graphics::stringHeight(const QString& text, double wrapWidth) const
{
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // Greedy word wrap; a word wider than the wrap width keeps a line of its own.
        const QStringList words = paragraph.split(QLatin1Char(' '));
        QString line;
        int paragraphLines = 1;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && stringWidth(candidate) > wrapWidth) {
                ++paragraphLines;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines += paragraphLines;
    }
    return std::max(1, lines) * textHeight();
}

void Graphics::copyStateTo(Graphics& other) const
{
    other.m_foreColor = m_foreColor;
    other.m_fontName = m_fontName;
    other.m_textSize = m_textSize;
    other.m_bold = m_bold;
    other.m_italic = m_italic;
    other.m_underline = m_underline;
    other.m_penWidth = m_penWidth;
    other.m_penHeight = m_penHeight;
}

void Graphics::drawPicture(const Picture* picture, int x, int y)
{
    if (!picture)
        return;
    drawPicture(picture, x, y, picture->width(), picture->height(), 0, 0, picture->width(), picture->height());
}

// PainterGraphics

PainterGraphics::PainterGraphics(QPaintDevice* device)
    : m_ownedPainter(std::make_unique<QPainter>(device))
    , m_painter(m_ownedPainter.get())
    , m_width(device->width())
    , m_height(device->height())
{
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

PainterGraphics::PainterGraphics(QPainter* painter, int width, int height)
    : m_painter(painter)
    , m_width(width)
    , m_height(height)
{
}

PainterGraphics::~PainterGraphics() = default;

// A picture's drawing surface (Picture::graphics) paints on its pixels: the
// surfaces that draw pictures are made here, above the pictures they draw.
std::unique_ptr<Graphics> Picture::graphics()
{
    return std::make_unique<PainterGraphics>(&image());
}

void PainterGraphics::drawString(const QString& text, int x, int y)
{
    const TextCache::Font& font = cachedFont();
    m_painter->setFont(font.font);
    m_painter->setPen(m_foreColor.toQColor());
    // Names and messages from the data are drawn in the order of their
    // characters: a direction override cannot reverse what they show. Each
    // line reads in the direction of its first letter, also on a window's
    // painter (left to right): a right-to-left line ends at the left with
    // its punctuation. Each line is shaped once and kept: drawn again (its
    // shadow, the next paint) it is only placed.
    const QString shown = withoutBidiControls(text);
    const bool shapedKept = m_painter->layoutDirection() == Qt::LeftToRight;
    const auto drawLine = [&](const QString& line, int lineY) {
        if (shapedKept)
            font.shaped(line)->draw(*m_painter, x, lineY);
        else
            m_painter->drawText(QPointF(x, lineY), line);
    };
    if (!shown.contains(QLatin1Char('\n'))) {
        drawLine(shown, y);
        return;
    }
    const QStringList lines = shown.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        drawLine(lines[i], y + i * font.height);
}

namespace {

// A column strip is widened to this many columns before it is tiled.
constexpr int kTileColumns = 64;

// An image drawn unscaled with its top left corner at (x, y), covering
// width x height in the painter's coordinates, in bands.
void drawUnscaledInBands(QPainter& painter, const QImage& image, int x, int y, int width, int height)
{
    drawInBands(painter, QRectF(x, y, width, height), [&] { painter.drawImage(QPointF(x, y), image); });
}

} // namespace

void PainterGraphics::fillRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    fillInBands(*m_painter, QRect(x, y, width, height), m_foreColor.toQColor());
}

void PainterGraphics::drawRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QColor color = m_foreColor.toQColor();
    const int pw = std::max(1, m_penWidth), ph = std::max(1, m_penHeight);
    m_painter->fillRect(QRect(x, y, width, std::min(ph, height)), color);
    m_painter->fillRect(QRect(x, y + height - std::min(ph, height), width, std::min(ph, height)), color);
    fillInBands(*m_painter, QRect(x, y, std::min(pw, width), height), color);
    fillInBands(*m_painter, QRect(x + width - std::min(pw, width), y, std::min(pw, width), height), color);
}

void PainterGraphics::drawLine(int x1, int y1, int x2, int y2)
{
    QPen pen(m_foreColor.toQColor());
    pen.setWidth(std::max(1, m_penWidth));
    pen.setCapStyle(Qt::SquareCap);
    m_painter->setPen(pen);
    const bool antialias = m_painter->testRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->drawLine(x1, y1, x2, y2);
    m_painter->setRenderHint(QPainter::Antialiasing, antialias);
}

namespace {

// Fills the shape that `draw` gives the painter: antialiased, without an
// outline, leaving the painter's settings as they were.
template <typename Draw>
void fillSmoothShape(QPainter& painter, const QColor& color, Draw draw)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    draw(painter);
    painter.restore();
}

} // namespace

void PainterGraphics::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    if (width <= 0 || height <= 0)
        return;
    fillSmoothShape(*m_painter, m_foreColor.toQColor(), [&](QPainter& painter) {
        painter.drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2.0, arcHeight / 2.0);
    });
}

void PainterGraphics::fillOval(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    fillSmoothShape(*m_painter, m_foreColor.toQColor(),
                    [&](QPainter& painter) { painter.drawEllipse(QRectF(x, y, width, height)); });
}

void PainterGraphics::drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight)
{
    if (!picture || width == 0 || height == 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // A large picture that the device shows scaled (a backdrop, or one drawn
    // at its own size on a denser screen) is scaled once for its size in
    // device pixels and drawn as it is at later paints, rather than
    // stretched by the painter at every paint. The kept copy has its ratio
    // already set: setting it here would copy the image at every paint.
    const QRect source(sourceX, sourceY, sourceWidth, sourceHeight);
    const bool scaled = width != sourceWidth || height != sourceHeight;
    const qreal ratio = m_painter->device() ? m_painter->device()->devicePixelRatioF() : 1.0;
    const QSize deviceSize(qRound(width * ratio), qRound(height * ratio));
    if (deviceSize != source.size() && width > 0 && height > 0 && qint64(sourceWidth) * sourceHeight >= 256 * 256 &&
        QRect(0, 0, picture->width(), picture->height()).contains(source)) {
        if (liveResizeInProgress() && drawNearestSize(*picture, x, y, width, height, source, deviceSize, ratio))
            return;
        drawUnscaledInBands(*m_painter, picture->scaledArea(source, deviceSize, ratio), x, y, width, height);
        return;
    }
    if (scaled && stretchOnce(*picture, x, y, width, height, source))
        return;
    const QImage image = picture->composedImage();
    const QRectF target(x, y, width, height);
    const auto draw = [&] { m_painter->drawImage(target, image, QRectF(sourceX, sourceY, sourceWidth, sourceHeight)); };
    drawInBands(*m_painter, target.normalized(), draw);
}

bool PainterGraphics::drawNearestSize(const Picture& picture, int x, int y, int width, int height,
                                      const QRect& source, const QSize& deviceSize, qreal ratio)
{
    // Only a widget can be repainted when the resize ends.
    QPaintDevice* device = m_painter->device();
    if (!dynamic_cast<QWidget*>(device))
        return false;
    const QImage nearest = picture.nearestScaledArea(source, deviceSize, ratio);
    if (nearest.isNull() || nearest.width() < deviceSize.width() || nearest.height() < deviceSize.height())
        return false;
    // The copy is drawn as it is, its top left corner at the area's, cut
    // where the area ends: a plain copy of the pixels, a few times faster
    // than stretching them.
    const QRectF target(x, y, width, height);
    m_painter->save();
    m_painter->setClipRect(target, Qt::IntersectClip);
    drawInBands(*m_painter, target, [&] { m_painter->drawImage(QPointF(x, y), nearest); });
    m_painter->restore();
    noteDrawnFromNearestSize(device);
    return true;
}

bool PainterGraphics::stretchOnce(const Picture& picture, int x, int y, int width, int height, const QRect& source)
{
    // A small picture stretched over a large area (a piece of a box or a bar)
    // is stretched once for its size and drawn unscaled at later paints: the
    // same pixels, as long as the stretch enlarges and lands on whole device
    // pixels through a plain translation at a whole ratio, and the painter
    // blends normally.
    if (width <= 0 || height <= 0 || !picture.keepsCopies() ||
        !QRect(0, 0, picture.width(), picture.height()).contains(source))
        return false;
    const qreal ratio = m_painter->device() ? m_painter->device()->devicePixelRatioF() : 1.0;
    const QSize device(qRound(width * ratio), qRound(height * ratio));
    if (ratio < 1 || ratio != std::floor(ratio) || device.width() < source.width() ||
        device.height() < source.height() || qint64(device.width()) * device.height() < kStretchedAreaAtLeast)
        return false;
    const QTransform& transform = m_painter->deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio ||
        transform.dx() != std::floor(transform.dx()) || transform.dy() != std::floor(transform.dy()) ||
        m_painter->opacity() != 1.0 || m_painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const bool smooth = m_painter->testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth && stretchUniform(picture, x, y, width, height, source, ratio, smooth))
        return true;
    const QImage stretched = picture.stretchedArea(source, QSize(width, height), ratio, smooth);
    if (stretched.isNull())
        return false;
    drawUnscaledInBands(*m_painter, stretched, x, y, width, height);
    return true;
}

bool PainterGraphics::stretchUniform(const Picture& picture, int x, int y, int width, int height,
                                     const QRect& source, qreal ratio, bool smooth)
{
    // An area whose columns are all alike (the centre and the top and bottom
    // edges of most boxes) stretches into columns that are all alike: one is
    // worked out as the painter works out the whole stretch, with the same
    // mapping of the area's rows to the device's, and repeated across.
    // Likewise for an area whose rows are all alike, one row repeated down.
    const Picture::Uniformity uniform = picture.uniformity(source);
    if (!uniform.across && !uniform.down)
        return false;
    const bool across = uniform.across;
    const QTransform& transform = m_painter->deviceTransform();
    const QRect device(qRound(transform.dx() + x * ratio), qRound(transform.dy() + y * ratio), qRound(width * ratio),
                       qRound(height * ratio));
    // The strip is worked out from the device's edge to the far side of the area.
    const int origin = across ? device.top() : device.left();
    if (origin < 0)
        return false;
    const auto strip = [&] {
        QImage made(across ? QSize(1, device.bottom() + 1) : QSize(device.right() + 1, 1),
                    QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The painter's own transformation, moved across (down) only, so that
        // the area's first column (row) lands on the strip.
        painter.setTransform(across ? QTransform(ratio, 0, 0, ratio, transform.dx() - device.left(), transform.dy())
                                    : QTransform(ratio, 0, 0, ratio, transform.dx(), transform.dy() - device.top()));
        const QRectF target(x, y, width, height);
        const QImage composed = picture.composedImage();
        drawInBands(painter, target, [&] { painter.drawImage(target, composed, QRectF(source)); });
        return made;
    };
    const QSize size(width, height);
    const Picture::Stretch wholeForm = across ? Picture::Stretch::WholeFromColumn : Picture::Stretch::WholeFromRow;
    const Picture::Stretch stripForm = across ? Picture::Stretch::Column : Picture::Stretch::Row;
    const bool live = liveResizeInProgress();
    if (!live) {
        const QImage whole = picture.keptStretch(source, size, ratio, smooth, wholeForm, origin, {});
        if (!whole.isNull()) {
            drawUnscaledInBands(*m_painter, whole, x, y, width, height);
            return true;
        }
    }
    // A size and place seen before (and not a step of a live resize) is
    // kept whole from now on, made from its kept strip, so that later paints
    // draw it unscaled. The first time, and at the steps of a live resize,
    // nothing as large as the area is made: the strip is stretched over it
    // unsmoothed, which repeats it pixel for pixel.
    QImage line = picture.keptStretch(source, size, ratio, smooth, stripForm, origin, {});
    const bool seenBefore = !line.isNull();
    if (!seenBefore)
        line = picture.keptStretch(source, size, ratio, smooth, stripForm, origin, strip);
    if (line.isNull())
        return false;
    if (!live && seenBefore) {
        const QImage whole = picture.keptStretch(source, size, ratio, smooth, wholeForm, origin, [&] {
            QImage made(device.size(), QImage::Format_ARGB32_Premultiplied);
            for (int r = 0; r < made.height(); ++r) {
                auto* pixels = reinterpret_cast<QRgb*>(made.scanLine(r));
                if (across) {
                    const QRgb value = reinterpret_cast<const QRgb*>(line.constScanLine(device.top() + r))[0];
                    std::fill_n(pixels, made.width(), value);
                } else {
                    const auto* row = reinterpret_cast<const QRgb*>(line.constScanLine(0));
                    std::copy_n(row + device.left(), made.width(), pixels);
                }
            }
            made.setDevicePixelRatio(ratio);
            return made;
        });
        if (!whole.isNull()) {
            drawUnscaledInBands(*m_painter, whole, x, y, width, height);
            return true;
        }
    }
    // The strip's part over the area repeated unscaled, a tile of it drawn
    // side by side (down for a row): the pixels of stretching it unsmoothed,
    // a few times faster than the painter's stretch. A column is widened
    // first, so that the painter does not blend it one pixel at a time.
    QImage tile;
    if (across) {
        tile = QImage(kTileColumns, device.height(), QImage::Format_ARGB32_Premultiplied);
        for (int r = 0; r < device.height(); ++r) {
            const QRgb value = reinterpret_cast<const QRgb*>(line.constScanLine(device.top() + r))[0];
            std::fill_n(reinterpret_cast<QRgb*>(tile.scanLine(r)), kTileColumns, value);
        }
    } else {
        tile = line.copy(device.left(), 0, device.width(), 1);
    }
    tile.setDevicePixelRatio(ratio);
    const QPixmap pixmap = QPixmap::fromImage(std::move(tile));
    const QRectF target(x, y, width, height);
    drawInBands(*m_painter, target, [&] { m_painter->drawTiledPixmap(target, pixmap); });
    return true;
}

std::unique_ptr<Graphics> PainterGraphics::clip(int x, int y, int width, int height)
{
    // The child shares the painter; the caller restores it when done by
    // letting the child go (see ClippedPainterGraphics below).
    class ClippedPainterGraphics : public PainterGraphics {
    public:
        ClippedPainterGraphics(QPainter* painter, int x, int y, int width, int height)
            : PainterGraphics(painter, width, height)
            , m_saved(painter)
        {
            painter->save();
            painter->translate(x, y);
            painter->setClipRect(QRect(0, 0, width, height), Qt::IntersectClip);
        }
        ~ClippedPainterGraphics() override { m_saved->restore(); }

    private:
        QPainter* m_saved;
    };
    auto child = std::make_unique<ClippedPainterGraphics>(m_painter, x, y, std::max(0, width), std::max(0, height));
    copyStateTo(*child);
    return child;
}

// RecordingGraphics

RecordingGraphics::RecordingGraphics(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

QString RecordingGraphics::colorText(const Color& color)
{
    return QStringLiteral("%1,%2,%3,%4").arg(color.red).arg(color.green).arg(color.blue).arg(color.alpha);
}

void RecordingGraphics::record(const QString& line)
{
    m_root->calls << m_prefix + line;
}

void RecordingGraphics::setForeColor(const Color& color)
{
    Graphics::setForeColor(color);
    record(QStringLiteral("color(%1)").arg(colorText(color)));
}

void RecordingGraphics::drawString(const QString& text, int x, int y)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    record(QStringLiteral("string(\"%1\",%2,%3)").arg(shown).arg(x).arg(y));
}

void RecordingGraphics::fillRect(int x, int y, int width, int height)
{
    record(QStringLiteral("fillRect(%1,%2,%3,%4)").arg(x).arg(y).arg(width).arg(height));
}

void RecordingGraphics::drawRect(int x, int y, int width, int height)
{
    record(QStringLiteral("drawRect(%1,%2,%3,%4)").arg(x).arg(y).arg(width).arg(height));
}

void RecordingGraphics::drawLine(int x1, int y1, int x2, int y2)
{
    record(QStringLiteral("line(%1,%2,%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2));
}

void RecordingGraphics::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    record(QStringLiteral("fillRoundRect(%1,%2,%3,%4,%5,%6)").arg(x).arg(y).arg(width).arg(height).arg(arcWidth).arg(arcHeight));
}

void RecordingGraphics::fillOval(int x, int y, int width, int height)
{
    record(QStringLiteral("fillOval(%1,%2,%3,%4)").arg(x).arg(y).arg(width).arg(height));
}

void RecordingGraphics::drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX,
                                    int sourceY, int sourceWidth, int sourceHeight)
{
    const QString size = picture ? QStringLiteral("%1x%2").arg(picture->width()).arg(picture->height())
                                 : QStringLiteral("null");
    record(QStringLiteral("picture(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
               .arg(size)
               .arg(x)
               .arg(y)
               .arg(width)
               .arg(height)
               .arg(sourceX)
               .arg(sourceY)
               .arg(sourceWidth)
               .arg(sourceHeight));
}

std::unique_ptr<Graphics> RecordingGraphics::clip(int x, int y, int width, int height)
{
    auto child = std::make_unique<RecordingGraphics>(width, height);
    copyStateTo(*child);
    child->charWidth = charWidth;
    child->lineHeight = lineHeight;
    child->ascent = ascent;
    child->m_root = m_root;
    child->m_prefix = m_prefix + QStringLiteral("clip(%1,%2,%3,%4) ").arg(x).arg(y).arg(width).arg(height);
    return child;
}

} // namespace platform
