#include "platform/graphics/Picture.h"

#include "platform/graphics/BilinearScale.h"
#include "platform/graphics/LargeImageBuffers.h"
#include "platform/graphics/PaintingInBands.h"
#include "platform/system/Folders.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string_view>

namespace platform {

Picture::Picture(QImage image, bool alpha)
    : m_image(std::move(image))
    , m_alpha(alpha)
{
}

namespace {

// Whether every pixel of a 32-bit image with an alpha channel is opaque.
bool everyPixelOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

QImage Picture::storedFormat(QImage image, bool alphaChannel)
{
    if (!alphaChannel || !image.hasAlphaChannel()) {
        if (image.format() != QImage::Format_RGB32)
            image.convertTo(QImage::Format_RGB32);
        return image;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Opaque premultiplied pixels are the RGB32 pixels, byte for byte.
    if (everyPixelOpaque(image))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

std::shared_ptr<Picture> Picture::create(int width, int height, bool alphaChannel)
{
    if (width < 1 || height < 1)
        return nullptr;
    QImage image(width, height, alphaChannel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    image.fill(alphaChannel ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    return std::shared_ptr<Picture>(new Picture(std::move(image), alphaChannel));
}

namespace {

// The picture formats the program's files come in, told by their first
// bytes, as Qt names their readers; null for other bytes.
const char* pictureFormatOf(std::string_view bytes)
{
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return "gif";
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.starts_with("\xff\xd8\xff"))
        return "jpeg";
    return nullptr;
}

} // namespace

std::shared_ptr<Picture> Picture::open(const std::filesystem::path& file, FileContents::Outcome* outcome)
{
    // Read whole first (the path taken byte for byte: the resources folder's
    // name need not be UTF-8), so that only its bytes can make it damaged.
    FileContents contents = FileContents::read(file);
    std::shared_ptr<Picture> picture;
    if (contents.wasRead()) {
        QByteArray bytes = QByteArray::fromRawData(contents.bytes().data(), qsizetype(contents.bytes().size()));
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device);
        reader.setAutoTransform(false);
        picture = fromImage(reader.read(), true);
        // Qt reads GIF and JPEG pictures with readers it loads from files
        // of its own: one that could not be loaded (no file descriptor to
        // spare as Qt looked for it) reads nothing, whatever the bytes. A
        // lack of descriptors met in this run is named as its cause.
        const char* format = pictureFormatOf(contents.bytes());
        if (!picture && format && !QImageReader::supportedImageFormats().contains(format)) {
            const int lack = descriptorLackMet();
            contents.readerMissing("no reader for " + QByteArray(format).toUpper().toStdString() +
                                       " pictures could be loaded" + (lack ? ": " + readErrorInWords(lack) : ""),
                                   lack);
        }
    }
    if (outcome)
        *outcome = contents.outcome(picture != nullptr);
    return picture;
}

std::shared_ptr<Picture> Picture::fromImage(const QImage& image, bool alphaChannel)
{
    if (image.isNull())
        return nullptr;
    QImage stored = storedFormat(image, alphaChannel);
    // A shared image is copied by the first write to it, not here.
    stored.setDevicePixelRatio(1.0);
    return std::shared_ptr<Picture>(new Picture(std::move(stored), alphaChannel));
}

QImage& Picture::image()
{
    dropCopies();
    if (m_image.format() != QImage::Format_ARGB32_Premultiplied && m_alpha)
        m_image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else if (!m_alpha && m_image.format() != QImage::Format_RGB32)
        m_image.convertTo(QImage::Format_RGB32);
    return m_image;
}

const QImage& Picture::pixels() const
{
    const QImage::Format format = m_image.format();
    if (format != QImage::Format_RGB32 && (!m_alpha || format != QImage::Format_ARGB32_Premultiplied))
        m_image = storedFormat(std::move(m_image), m_alpha);
    return m_image;
}

bool Picture::isOpaque() const
{
    // A mask can change behind the picture's back: it is looked at each time.
    if (m_opaque == Opaque::Unknown || !keepsCopies()) {
        const QImage composed = composedImage();
        const bool opaque = composed.format() == QImage::Format_RGB32 || everyPixelOpaque(composed);
        m_opaque = opaque ? Opaque::Yes : Opaque::No;
    }
    return m_opaque == Opaque::Yes;
}

Color Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Color();
    const QImage& image = pixels();
    const QRgb stored = image.pixel(x, y);
    if (!m_alpha || image.format() == QImage::Format_RGB32)
        return Color(uint8_t(qRed(stored)), uint8_t(qGreen(stored)), uint8_t(qBlue(stored)), 0);
    const QRgb value = qUnpremultiply(stored);
    return Color(uint8_t(qRed(value)), uint8_t(qGreen(value)), uint8_t(qBlue(value)), uint8_t(255 - qAlpha(value)));
}

// The kept copy of the key, moved to the front; a null image when there is none.
QImage Picture::findCopy(std::vector<Copy>& kept, const Copy& key)
{
    for (auto copy = kept.begin(); copy != kept.end(); ++copy) {
        if (copy->source == key.source && copy->size == key.size && copy->ratio == key.ratio &&
            copy->smooth == key.smooth && copy->form == key.form && copy->origin == key.origin) {
            std::rotate(kept.begin(), copy, copy + 1);
            return kept.front().image;
        }
    }
    return {};
}

// The kept copy of the key, moved to the front; made and put in front when
// there is none, the least recently used one leaving when the list is full.
template <typename Make>
QImage Picture::keptCopy(std::vector<Copy>& kept, std::size_t most, const Copy& key, Make&& make)
{
    const QImage found = findCopy(kept, key);
    if (!found.isNull())
        return found;
    // The oldest copy goes first, so that the heap can give the new one (often
    // of about its size) its memory, pages already touched, rather than fresh
    // pages that cost more (20 to 50 µs each on a virtual machine) than
    // drawing into them.
    if (kept.size() >= most)
        kept.pop_back();
    Copy made = key;
    made.image = make();
    kept.insert(kept.begin(), std::move(made));
    return kept.front().image;
}

namespace {

// From this many rows on, a smooth scale is shared with a second thread.
constexpr int kSharedScaleRows = 512;

// The thread that draws the lower half of a large smooth scale while the
// calling thread draws the upper half. It is made at the first such scale
// and waits for the next for as long as the program runs, taking no CPU
// meanwhile. Halving the work brings a backdrop scaled for a new window
// size (5 to 13 ms on one thread at double resolution) to the screen
// sooner for about the same CPU; more threads cost more CPU (their
// start-up, and memory touched from other cores) than they save time.
QThreadPool& scaleHelper()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// The lower half of a shared scale: claimed once, by the helper or by the
// calling thread, and, when the helper drew it, done. Held by the helper's
// task as well, which may run after the scale has returned.
struct LowerHalf {
    std::atomic<bool> claimed {false};
    QSemaphore done;

    bool claim() { return !claimed.exchange(true); }
};

// The memory of the image a scale draws into, shared by the threads that draw it.
struct ScaleTarget {
    uchar* bits;
    qsizetype bytesPerLine;
    QSize size;
    QImage::Format format;
};

// Rows first to last of the image drawn from the source at the image's
// size, in its memory: a smooth scale by the bilinear scale of its own
// where it applies (see BilinearScale.h), else through an image header of
// the rows' own, with a painter of their own, in bands (see drawInBands).
void drawRows(const QImage& source, const ScaleTarget& into, int first, int last, bool smooth)
{
    if (smooth && scaleRowsBilinear(source, into.bits, into.bytesPerLine, into.size, first, last))
        return;
    QImage rows(into.bits + qsizetype(first) * into.bytesPerLine, into.size.width(), last - first,
                into.bytesPerLine, into.format);
    QPainter painter(&rows);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.translate(0, -first);
    const QRectF target(QPointF(0, 0), QSizeF(into.size));
    drawInBands(painter, QRectF(0, first, into.size.width(), last - first),
                [&] { painter.drawImage(target, source, QRectF(source.rect())); });
}

// The image drawn over the whole of a new image of the size, smoothly or
// not, in the memory of a large image that went (see LargeImageBuffers).
QImage drawnAtSize(const QImage& image, const QSize& size, bool smooth)
{
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage scaled = LargeImageBuffers::newImage(size, source.format());
    if (scaled.isNull())
        return {};
    const ScaleTarget into{scaled.bits(), scaled.bytesPerLine(), size, scaled.format()};
    if (!smooth || size.height() < kSharedScaleRows) {
        drawRows(source, into, 0, size.height(), smooth);
        return scaled;
    }
    const int middle = size.height() / 2;
    const auto drawLowerHalf = [&] { drawRows(source, into, middle, size.height(), smooth); };
    // The lower half is drawn by the thread that claims it first: the
    // helper, or this thread once its own half is drawn when the helper has
    // not started on it (busy with another thread's scale, or never started:
    // a thread the system could not make). A helper that comes later finds
    // it claimed and touches nothing of this function's.
    const auto lower = std::make_shared<LowerHalf>();
    scaleHelper().tryStart([lower, &drawLowerHalf] {
        if (!lower->claim())
            return;
        drawLowerHalf();
        lower->done.release();
    });
    bool lowerHalfHere = false;
    {
        // A helper that has claimed the lower half is waited for however the
        // upper one ends: it draws into memory and from a source this
        // function holds.
        const auto settleLowerHalf = qScopeGuard([&] {
            lowerHalfHere = lower->claim();
            if (!lowerHalfHere)
                lower->done.acquire();
        });
        drawRows(source, into, 0, middle, smooth);
    }
    if (lowerHalfHere)
        drawLowerHalf();
    return scaled;
}

// An area of a 32-bit image sharing its pixels (no copy): valid while the
// whole image lives and is not changed.
QImage areaOf(const QImage& whole, const QRect& source)
{
    const QRect area = source.intersected(whole.rect());
    if (area == whole.rect())
        return whole;
    return QImage(whole.constBits() + qsizetype(area.y()) * whole.bytesPerLine() + area.x() * 4, area.width(),
                  area.height(), whole.bytesPerLine(), whole.format());
}

} // namespace

QImage Picture::smoothlyScaled(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    if (size.width() * 2 < image.width() || size.height() * 2 < image.height())
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return drawnAtSize(image, size, true);
}

QImage Picture::scaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const
{
    const auto scale = [&] {
        // The area is scaled where it lies: no copy of it is made first. A
        // masked picture's looks are made for the scale and held through it.
        const QImage whole = composedImage();
        QImage scaled = smoothlyScaled(areaOf(whole, source), size);
        scaled.setDevicePixelRatio(devicePixelRatio);
        return scaled;
    };
    if (!keepsCopies())
        return scale();
    const Copy key{source, size, devicePixelRatio, true, Stretch::Whole, 0, {}};
    if (const QImage found = findCopy(m_scaled, key); !found.isNull()) {
        m_scaled.front().leftBehind = false;
        return found;
    }
    // The sizes a live resize left behind go first: the new copy (often the
    // one for the size the resize ended at) can take their memory.
    m_scaled.erase(std::remove_if(m_scaled.begin(), m_scaled.end(), [](const Copy& copy) { return copy.leftBehind; }),
                   m_scaled.end());
    return keptCopy(m_scaled, kScaledSizesKept, key, scale);
}

bool Picture::keepsScaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const
{
    return std::any_of(m_scaled.begin(), m_scaled.end(), [&](const Copy& copy) {
        return copy.smooth && copy.source == source && copy.size == size && copy.ratio == devicePixelRatio;
    });
}

QImage Picture::nearestScaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const
{
    if (!keepsCopies() || size.isEmpty())
        return {};
    const auto area = [](const QSize& size) { return qint64(size.width()) * size.height(); };
    const auto distance = [&](const QSize& other) {
        return qAbs(other.width() - size.width()) + qAbs(other.height() - size.height());
    };
    Copy* covering = nullptr;
    Copy* nearest = nullptr;
    for (Copy& copy : m_scaled) {
        if (copy.source != source || copy.ratio != devicePixelRatio)
            continue;
        if (copy.smooth && copy.size == size)
            return {};
        if (copy.size.width() >= size.width() && copy.size.height() >= size.height() &&
            (!covering || area(copy.size) < area(covering->size)))
            covering = &copy;
        if (copy.smooth && (!nearest || distance(copy.size) < distance(nearest->size)))
            nearest = &copy;
    }
    if (covering) {
        covering->leftBehind = true;
        return covering->image;
    }
    // None covers the size (the view grows past every kept one): the area
    // scaled without smoothing, as quick as stretching a kept copy over the
    // view once, with room for the next steps of the growth, which cut it.
    // The view has outgrown the nearest smooth copy's size and any earlier
    // copy made so: they go first, so that the new one can take their memory
    // (pages already touched) rather than pages touched for the first time.
    const Copy* const outgrown = nearest;
    m_scaled.erase(std::remove_if(m_scaled.begin(), m_scaled.end(),
                                  [&](const Copy& copy) { return &copy == outgrown || !copy.smooth; }),
                   m_scaled.end());
    const QSize roomy = size + QSize(size.width() / kGrowthRoomFraction + 1, size.height() / kGrowthRoomFraction + 1);
    const Copy key{source, roomy, devicePixelRatio, false, Stretch::Whole, 0, {}};
    const QImage made = keptCopy(m_scaled, kScaledSizesKept, key, [&] {
        const QImage whole = composedImage();
        QImage image = drawnAtSize(areaOf(whole, source), roomy, false);
        image.setDevicePixelRatio(devicePixelRatio);
        return image;
    });
    if (made.isNull()) {
        // No memory for it: the caller scales the picture for the size.
        m_scaled.erase(m_scaled.begin());
        return {};
    }
    m_scaled.front().leftBehind = true;
    return made;
}

QImage Picture::stretchedArea(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth) const
{
    const auto stretch = [&] {
        QImage stretched(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        stretched.setDevicePixelRatio(devicePixelRatio);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        const QRectF target(QPointF(0, 0), QSizeF(size));
        const QImage composed = composedImage();
        drawInBands(painter, target, [&] { painter.drawImage(target, composed, QRectF(source)); });
        return stretched;
    };
    if (!keepsCopies())
        return {};
    return keptStretch(source, size, devicePixelRatio, smooth, Stretch::Whole, 0, stretch);
}

QImage Picture::keptStretch(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth,
                            Stretch form, int origin, const std::function<QImage()>& make) const
{
    if (!keepsCopies())
        return {};
    const Copy key{source, size, devicePixelRatio, smooth, form, origin, {}};
    if (!make)
        return findCopy(m_stretched, key);
    return keptCopy(m_stretched, kStretchedAreasKept, key, make);
}

Picture::Uniformity Picture::uniformity(const QRect& source) const
{
    for (const auto& [area, known] : m_uniformity) {
        if (area == source)
            return known;
    }
    Uniformity found;
    const QImage whole = composedImage();
    if (!source.isEmpty() && whole.rect().contains(source)) {
        found.across = true;
        found.down = true;
        const auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(whole.constScanLine(y))[x]; };
        for (int y = source.top(); y <= source.bottom() && (found.across || found.down); ++y) {
            for (int x = source.left(); x <= source.right(); ++x) {
                found.across = found.across && at(x, y) == at(source.left(), y);
                found.down = found.down && at(x, y) == at(x, source.top());
            }
        }
    }
    // Pictures keep few areas (the nine pieces of a box at most).
    if (m_uniformity.size() >= 16)
        m_uniformity.clear();
    m_uniformity.emplace_back(source, found);
    return found;
}

void Picture::setPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        dropCopies();
        return;
    }
    QImage& pixels = image();
    const QRgb value = qRgba(color.red, color.green, color.blue, m_alpha ? 255 - color.alpha : 255);
    pixels.setPixel(x, y, m_alpha ? qPremultiply(value) : value);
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
    dropCopies();
    m_mask = std::move(mask);
}

QImage Picture::composedImage() const
{
    if (m_alpha || !m_mask)
        return pixels();
    QImage composed = pixels().convertToFormat(QImage::Format_ARGB32);
    // The grey read a line at a time, 32 bits a pixel.
    const QImage& mask = m_mask->pixels();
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
