#include "platform/Picture.h"

#include "platform/Graphics.h"

#include <QImageReader>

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

QImage Picture::scaledArea(const QRect& source, const QSize& size) const
{
    // A picture being drawn into, or one whose mask can change behind its
    // back, is scaled afresh every time.
    if ((m_mask && !m_alpha) || m_image.paintingActive())
        return composedImage().copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (m_scaled.isNull() || m_scaledSource != source || m_scaled.size() != size) {
        m_scaled = composedImage().copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledSource = source;
    }
    return m_scaled;
}

void Picture::setPixel(int x, int y, const Color& color)
{
    m_scaled = QImage();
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
    m_scaled = QImage();
    m_mask = std::move(mask);
}

std::unique_ptr<Graphics> Picture::graphics()
{
    m_scaled = QImage();
    return std::make_unique<PainterGraphics>(&m_image);
}

QImage Picture::composedImage() const
{
    if (m_alpha || !m_mask)
        return m_image;
    QImage composed = m_image.convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = m_mask->m_image;
    for (int y = 0; y < composed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            const int grey = (x < mask.width() && y < mask.height()) ? qGray(mask.pixel(x, y)) : 0;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - grey);
        }
    }
    return composed;
}

} // namespace platform
