#include "platform/Picture.h"

#include "platform/Graphics.h"

#include <QImageReader>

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
    if (image.isNull())
        return nullptr;
    image.fill(alphaChannel ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    return std::shared_ptr<Picture>(new Picture(std::move(image), alphaChannel));
}

std::shared_ptr<Picture> Picture::open(const std::filesystem::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()));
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
    converted.setDevicePixelRatio(1.0);
    return std::shared_ptr<Picture>(new Picture(std::move(converted), alphaChannel));
}

Color Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color();
    const QRgb value = m_image.pixel(x, y);
    return Color(uint8_t(qRed(value)), uint8_t(qGreen(value)), uint8_t(qBlue(value)),
                 m_alpha ? uint8_t(255 - qAlpha(value)) : uint8_t(0));
}

QImage Picture::scaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const
{
    const auto scale = [&] {
        QImage scaled = composedImage().copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(devicePixelRatio);
        return scaled;
    };
    // A picture being drawn into, or one whose mask can change behind its
    // back, is scaled afresh every time.
    if ((m_mask && !m_alpha) || m_image.paintingActive())
        return scale();
    for (auto kept = m_scaled.begin(); kept != m_scaled.end(); ++kept) {
        if (kept->source == source && kept->image.size() == size &&
            kept->image.devicePixelRatio() == devicePixelRatio) {
            std::rotate(m_scaled.begin(), kept, kept + 1);
            return m_scaled.front().image;
        }
    }
    if (m_scaled.size() >= kScaledSizesKept)
        m_scaled.pop_back();
    m_scaled.insert(m_scaled.begin(), Scaled{source, scale()});
    return m_scaled.front().image;
}

void Picture::setPixel(int x, int y, const Color& color)
{
    m_scaled.clear();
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
        if (m_mask)
            m_mask->m_image.fill(Qt::black);
    }
    return m_mask;
}

void Picture::setMask(std::shared_ptr<Picture> mask)
{
    m_scaled.clear();
    m_mask = std::move(mask);
}

std::unique_ptr<Graphics> Picture::graphics()
{
    m_scaled.clear();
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
        const int masked = grey ? std::min(composed.width(), mask.width()) : 0;
        for (int x = 0; x < composed.width(); ++x) {
            // Outside the mask the picture is opaque.
            const int level = x < masked ? qGray(grey[x]) : 0;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - level);
        }
    }
    return composed;
}

} // namespace platform
