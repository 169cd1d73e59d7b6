/*
 * Keeps the pixels in a single QImage, which the factories make as ARGB32 with an alpha channel or
 * RGB32 without. Painting reads through scaledArea and stretchedArea; both cut from composedImage
 * and, while keepsCopies allows, remember results in two mutable lists. Setting a pixel, replacing
 * the mask or opening a drawing surface empties those lists, so an outdated copy is not drawn. The
 * lists have no lock, so even const calls on one picture must not overlap between threads.
 */
#include "platform/Picture.h"

#include "platform/Folders.h"
#include "platform/Graphics.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace platform {

Picture::Picture(QImage image, bool alpha)
    : m_image(std::move(image))
    , m_alpha(alpha)
{
}

std::shared_ptr<Picture> Picture::create(int width, int height, bool alphaChannel)
{
    if (width < 1 || height < 1)
        return nullptr;
    QImage image(width, height, alphaChannel ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // QImage is null when its buffer cannot be allocated, which a huge but positive size can
    // cause.
    if (image.isNull())
        return nullptr;
    // A new QImage buffer is uninitialised, so it must be filled before anyone reads it.
    image.fill(alphaChannel ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    return std::shared_ptr<Picture>(new Picture(std::move(image), alphaChannel));
}

std::shared_ptr<Picture> Picture::open(const std::filesystem::path& file)
{
    // Opened by its bytes: the resources folder's name need not be UTF-8.
    QFile device;
    if (!openFile(device, file, QIODevice::ReadOnly))
        return nullptr;
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return fromImage(image, true);
}

std::shared_ptr<Picture> Picture::fromImage(const QImage& image, bool alphaChannel)
{
    if (image.isNull())
        return nullptr;
    QImage converted = image.convertToFormat(alphaChannel ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Coordinates here are raw pixels: with a ratio of 2 left on it, a painter would treat a 200
    // by 100 image as 100 by 50.
    converted.setDevicePixelRatio(1.0);
    return std::shared_ptr<Picture>(new Picture(std::move(converted), alphaChannel));
}

Color Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color();
    const QRgb value = m_image.pixel(x, y);
    // Color counts transparency, the reverse of Qt's alpha: alpha 255 gives 0, alpha 64 gives 191.
    return Color(uint8_t(qRed(value)), uint8_t(qGreen(value)), uint8_t(qBlue(value)),
                 m_alpha ? uint8_t(255 - qAlpha(value)) : uint8_t(0));
}

// The kept copy of the key, moved to the front; made and put in front when
// there is none (or, unless made at once, only noted the first time), the
// least recently used one leaving when the list is full.
template <typename Make>
QImage Picture::keptCopy(std::vector<Copy>& kept, std::size_t most, const Copy& key, bool makeAtOnce, Make&& make)
{
    for (auto copy = kept.begin(); copy != kept.end(); ++copy) {
        if (copy->source == key.source && copy->size == key.size && copy->ratio == key.ratio &&
            copy->smooth == key.smooth) {
            // Only the entries before the hit shift back by one: a hit on C in A, B, C leaves C,
            // A, B.
            std::rotate(kept.begin(), copy, copy + 1);
            // A null image marks a key that was only noted before; this repeated request makes it.
            if (kept.front().image.isNull())
                kept.front().image = make();
            return kept.front().image;
        }
    }
    // Room is made before the insert, so the list never exceeds its limit, which must be at least
    // 1.
    if (kept.size() >= most)
        kept.pop_back();
    Copy made = key;
    if (makeAtOnce)
        made.image = make();
    kept.insert(kept.begin(), std::move(made));
    return kept.front().image;
}

QImage Picture::scaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const
{
    const auto scale = [&] {
        QImage scaled = composedImage().copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The size is already in device pixels, so the ratio only labels the result: 200 by 100 at
        // ratio 2 draws as 100 by 50.
        scaled.setDevicePixelRatio(devicePixelRatio);
        return scaled;
    };
    if (!keepsCopies())
        return scale();
    return keptCopy(m_scaled, kScaledSizesKept, Copy{source, size, devicePixelRatio, true, {}}, true, scale);
}

QImage Picture::stretchedArea(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth) const
{
    const auto stretch = [&] {
        QImage stretched(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that it works in display pixels: a size of 50 by 20 at
        // ratio 2 fills 100 by 40 pixels.
        stretched.setDevicePixelRatio(devicePixelRatio);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), composedImage(), QRectF(source));
        return stretched;
    };
    if (!keepsCopies())
        return {};
    return keptCopy(m_stretched, kStretchedAreasKept, Copy{source, size, devicePixelRatio, smooth, {}}, false,
                    stretch);
}

void Picture::setPixel(int x, int y, const Color& color)
{
    dropCopies();
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    m_image.setPixel(x, y, qRgba(color.red, color.green, color.blue, m_alpha ? 255 - color.alpha : 255));
}

std::shared_ptr<Picture> Picture::mask(bool create)
{
    if (m_alpha)
        return nullptr;
    if (!m_mask && create) {
        m_mask = Picture::create(width(), height(), false);
        // Picture::create leaves an opaque picture white, which as a mask would hide everything.
        if (m_mask)
            m_mask->m_image.fill(Qt::black);
    }
    return m_mask;
}

void Picture::setMask(std::shared_ptr<Picture> mask)
{
    // Needed even when the mask is removed: copies made before it was attached may still be
    // listed.
    dropCopies();
    m_mask = std::move(mask);
}

std::unique_ptr<Graphics> Picture::graphics()
{
    dropCopies();
    // The surface draws straight into m_image, so the picture must outlive it.
    return std::make_unique<PainterGraphics>(&m_image);
}

QImage Picture::composedImage() const
{
    if (m_alpha || !m_mask)
        return m_image;
    QImage composed = m_image.convertToFormat(QImage::Format_ARGB32);
    // The grey read a line at a time, 32 bits a pixel.
    const QImage mask = m_mask->m_image.depth() == 32 ? m_mask->m_image
                                                      : m_mask->m_image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < composed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
        const auto* grey = y < mask.height() ? reinterpret_cast<const QRgb*>(mask.constScanLine(y)) : nullptr;
        // Sizes may differ: with a mask 6 wide on a picture 10 wide, columns 6 to 9 stay opaque,
        // as do rows below the mask.
        const int masked = grey ? std::min(composed.width(), mask.width()) : 0;
        for (int x = 0; x < composed.width(); ++x) {
            // Outside the mask the picture is opaque.
            const int level = x < masked ? qGray(grey[x]) : 0;
            // The grey is inverted into alpha: black 0 gives 255, grey 100 gives 155, white 255
            // gives 0.
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - level);
        }
    }
    return composed;
}

} // namespace platform
