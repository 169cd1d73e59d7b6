#pragma once

#include "platform/graphics/Color.h"
#include "platform/system/FileContents.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Graphics;

// A picture: pixels with their own resolution (72 dots per inch, 144 for a
// double-resolution picture, which is laid out at half its pixel size).
// Either it has an alpha channel (each pixel has its own transparency; a new
// one is fully transparent), or it is an opaque depth-32 picture (a new one is
// white) that may carry a grey mask: black opaque, white invisible.
//
// The pixels are kept in the formats the painter draws and scales fastest:
// RGB32 for an opaque picture (a depth-32 picture, a mask, and an
// alpha-channel picture whose every pixel is opaque, such as a photo), and
// premultiplied ARGB32 for one with translucent pixels.
class Picture {
public:
    // A new picture; null for a width or height below 1.
    static std::shared_ptr<Picture> create(int width, int height, bool alphaChannel);
    // Opens a PNG, GIF or JPEG file as an alpha-channel picture at 72 dpi
    // (the file's own resolution is not used); null when it cannot be read,
    // and `outcome` (when given) says why: missing, unreadable (with the
    // system's error) or damaged (read whole, and no picture).
    static std::shared_ptr<Picture> open(const std::filesystem::path& file, FileContents::Outcome* outcome = nullptr);
    // Wraps an image (converted to the picture's pixel format).
    static std::shared_ptr<Picture> fromImage(const QImage& image, bool alphaChannel = true);
    // The image in the format a picture keeps it in: RGB32 when it is opaque
    // (or when alphaChannel is false), premultiplied ARGB32 otherwise.
    static QImage storedFormat(QImage image, bool alphaChannel);
    // An image scaled smoothly to a size, in its own format (RGB32 stays
    // RGB32, anything else becomes premultiplied ARGB32): interpolated
    // between the four nearest pixels (see BilinearScale.h), a large one
    // shared with a helper thread; a reduction to less than half averages
    // every pixel, as Qt's scale does.
    static QImage smoothlyScaled(const QImage& image, const QSize& size);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool hasAlphaChannel() const { return m_alpha; }
    // Whether every pixel is opaque as the picture looks (alpha channel or
    // mask applied). Learnt once until the picture changes.
    bool isOpaque() const;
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

    // A drawing surface on the picture (made in Graphics.cpp, with the
    // surfaces: a picture knows no surface).
    std::unique_ptr<Graphics> graphics();

    // The pixels (RGB32 or premultiplied ARGB32, see above; a mask is a
    // picture too, whose grey is in its red, green and blue). Asking for them
    // to change drops the copies below, and an alpha-channel picture kept
    // opaque becomes premultiplied first, so that translucent pixels can be
    // written. An image assigned in another format is taken as it is and
    // stored in the picture's format when next drawn or read.
    QImage& image();
    const QImage& image() const { return pixels(); }
    // An area of the picture as it looks, scaled smoothly to a size in device
    // pixels, with the device pixel ratio it is drawn at. The last few sizes
    // asked for are kept, each with its ratio set, so a large picture drawn
    // paint after paint at the sizes of several views (a backdrop) is scaled
    // once per size and drawn without a copy.
    QImage scaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio = 1.0) const;
    // Whether a scaled copy of the area is kept for the size at the ratio.
    bool keepsScaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const;
    // A copy of the area at the ratio at least as large as the size each way,
    // cut to it where it is larger: what a paint during a live resize draws
    // instead of scaling the picture anew at every step. The smallest kept
    // scaled copy that covers the size; when none does, a copy scaled
    // without smoothing with a tenth more room each way, kept for the next
    // steps of the growth (never given for a smooth copy's size). Null when
    // the size itself is kept, or copies are not. The copy is then a size the
    // view has left: the next copy made lets go of it first (unless its size
    // is asked for again before), so that the new copy takes its memory
    // rather than pages touched for the first time.
    QImage nearestScaledArea(const QRect& source, const QSize& size, qreal devicePixelRatio) const;
    // Whether copies of the picture can be kept from paint to paint: not while
    // it is being drawn into, nor for a mask that can change behind its back.
    bool keepsCopies() const { return !(m_mask && !m_alpha) && !m_image.paintingActive(); }
    // An area of the picture stretched over size display pixels as a painter
    // draws it into a device of the ratio (smoothly or not), on a transparent
    // image with that ratio: drawn unscaled at a whole device pixel it gives
    // the painter's own pixels, for a stretch that enlarges. The last few are
    // kept from the first paint at a size on, so the pieces of a box or a bar
    // are stretched once per size. Only for a picture that keepsCopies()
    // (else a null image: the caller stretches the area itself).
    QImage stretchedArea(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth) const;
    // Whether every column of the area holds the same pixels (uniform
    // across), and whether every row does (uniform down): the edges and the
    // centre of most box pictures, whose stretch along such a direction only
    // repeats one column or one row. Learnt once per area.
    struct Uniformity {
        bool across = false;
        bool down = false;
    };
    Uniformity uniformity(const QRect& source) const;
    // How a kept stretch of an area was made: by a painter stretching it
    // whole (stretchedArea), as one device column or row of it, or whole from
    // such a column or row repeated.
    enum class Stretch { Whole, Column, Row, WholeFromColumn, WholeFromRow };
    // A stretch of an area over size display pixels at the ratio, kept like
    // the stretched areas: the one of that form for the device position
    // where the stretch starts (origin: its top for a column, its left for a
    // row; 0 where the form does not depend on it), made by make() when none
    // is kept (without make, a null image then). Only for a picture that
    // keepsCopies() (else a null image).
    QImage keptStretch(const QRect& source, const QSize& size, qreal devicePixelRatio, bool smooth, Stretch form,
                       int origin, const std::function<QImage()>& make) const;
    // The picture as it looks: alpha channel or mask applied.
    QImage composedImage() const;

private:
    Picture(QImage image, bool alpha);
    void dropCopies() const
    {
        m_scaled.clear();
        m_stretched.clear();
        m_uniformity.clear();
        m_opaque = Opaque::Unknown;
    }
    // The pixels in the picture's format (an image assigned in another one
    // is converted once).
    const QImage& pixels() const;

    struct Copy {
        QRect source;
        QSize size; // in display pixels for a stretched area or strip
        qreal ratio;
        bool smooth;
        Stretch form = Stretch::Whole;
        int origin = 0; // where the stretch starts on the device, when its form depends on it
        QImage image;
        bool leftBehind = false; // drawn for another size (see nearestScaledArea)
    };
    // Enough for the views that show one backdrop at once, and for the nine
    // pieces of a box and a few strips; the most recently used first.
    static constexpr std::size_t kScaledSizesKept = 4;
    static constexpr std::size_t kStretchedAreasKept = 12;
    // The room a copy made for a growing live resize has, as a fraction of
    // the size it was made for: a tenth more each way.
    static constexpr int kGrowthRoomFraction = 10;
    static QImage findCopy(std::vector<Copy>& kept, const Copy& key);
    template <typename Make>
    static QImage keptCopy(std::vector<Copy>& kept, std::size_t most, const Copy& key, Make&& make);

    mutable QImage m_image;
    bool m_alpha;
    std::shared_ptr<Picture> m_mask;
    mutable std::vector<Copy> m_scaled;
    mutable std::vector<Copy> m_stretched;
    mutable std::vector<std::pair<QRect, Uniformity>> m_uniformity;
    enum class Opaque { Unknown, Yes, No };
    mutable Opaque m_opaque = Opaque::Unknown;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace platform
