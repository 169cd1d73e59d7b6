#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

class Graphics;

// A picture: pixels with their own resolution (72 dots per inch, 144 for a
// double-resolution picture, which is laid out at half its pixel size).
// Either it has an alpha channel (each pixel has its own transparency; a new
// one is fully transparent), or it is an opaque depth-32 picture (a new one is
// white) that may carry a grey mask: black opaque, white invisible.
class Picture {
public:
    // A new picture; null for a width or height below 1.
    static std::shared_ptr<Picture> create(int width, int height, bool alphaChannel);
    // Opens a PNG, GIF or JPEG file as an alpha-channel picture at 72 dpi
    // (the file's own resolution is not used); null when it cannot be read.
    static std::shared_ptr<Picture> open(const std::filesystem::path& file);
    // Wraps an image (converted to the picture's pixel format).
    static std::shared_ptr<Picture> fromImage(const QImage& image, bool alphaChannel = true);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool hasAlphaChannel() const { return m_alpha; }
    int depth() const { return 32; }

    int horizontalResolution = 72;
    int verticalResolution = 72;

    // The pixel with its transparency byte (for a depth-32 picture the mask
    // is not looked at: its colours are opaque).
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& color);

    // The mask of a depth-32 picture: made on demand (opaque, black) when
    // create is true. Alpha-channel pictures have none.
    std::shared_ptr<Picture> mask(bool create);
    void setMask(std::shared_ptr<Picture> mask);

    // A drawing surface on the picture.
    std::unique_ptr<Graphics> graphics();

    // The pixels (ARGB32 for alpha-channel pictures, RGB32 otherwise; a mask
    // is a picture too, whose grey is in its red, green and blue). Asking for
    // them to change drops the copies below.
    QImage& image()
    {
        dropCopies();
        return m_image;
    }
    const QImage& image() const { return m_image; }
    // An area of the picture as it looks, scaled smoothly to a size in device
    // pixels, with the device pixel ratio it is drawn at. The last few sizes
    // asked for are kept, each with its ratio set, so a large picture drawn
    // paint after paint at the sizes of several views (a backdrop) is scaled
    // once per size and drawn without a copy.
    QImage scaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio = 1.0) const;
    // Whether copies of the picture can be kept from paint to paint: not while
    // it is being drawn into, nor for a mask that can change behind its back.
    bool keepsCopies() const { return !(m_mask && !m_alpha) && !m_image.paintingActive(); }
    // An area of the picture stretched over size display pixels as a painter
    // draws it into a device of the ratio (smoothly or not), on a transparent
    // image with that ratio: drawn unscaled at a whole device pixel it gives
    // the painter's own pixels, for a stretch that enlarges. The last few are
    // kept, so the pieces of a box or a bar are stretched once per size. A
    // size is stretched when it is asked for the second time: the first time
    // the answer is a null image and the caller stretches the area itself, so
    // that sizes seen once (the steps of a live resize) cost no more than
    // drawing them. Only for a picture that keepsCopies().
    QImage stretchedArea(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth) const;
    // The picture as it looks: alpha channel or mask applied.
    QImage composedImage() const;

private:
    Picture(QImage image, bool alpha);
    void dropCopies() const
    {
        m_scaled.clear();
        m_stretched.clear();
    }

    struct Copy {
        QRect source;
        QSize size; // in display pixels for a stretched area
        qreal ratio;
        bool smooth;
        QImage image; // null for a stretched area asked for once
    };
    // Enough for the views that show one backdrop at once, and for the nine
    // pieces of a box; the most recently used first.
    static constexpr std::size_t kScaledSizesKept = 4;
    static constexpr std::size_t kStretchedAreasKept = 9;
    template <typename Make>
    static QImage keptCopy(std::vector<Copy>& kept, std::size_t most, const Copy& key, bool makeAtOnce,
                           Make&& make);

    QImage m_image;
    bool m_alpha;
    std::shared_ptr<Picture> m_mask;
    mutable std::vector<Copy> m_scaled;
    mutable std::vector<Copy> m_stretched;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace platform
