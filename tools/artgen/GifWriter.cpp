/*
 * Writes a picture as a GIF of one frame and reads the first frame of a GIF back, both through
 * giflib. writeGif turns the pixels into palette indexes in memory, with one index set aside for
 * transparency if needed, and only then opens the file and sends the blocks in the order the
 * format requires. Either direction reports failure through error, with false or a null image as
 * the result. Every giflib handle is held by a smart pointer whose closer covers the early
 * returns.
 */
#include "GifWriter.h"

#include "PictureFile.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QVector>

#include <gif_lib.h>

#include <memory>

namespace artgen {

namespace {

// A GIF pixel is either opaque or fully transparent, so alpha is cut at half: 127 becomes
// transparent, 128 opaque.
constexpr int kOpaqueAlpha = 128;

QString gifError(int code)
{
    // giflib returns null for a code it does not know.
    const char* text = GifErrorString(code);
    return QString::fromLatin1(text ? text : "unknown giflib error");
}

// A fixed palette of 6 x 7 x 6 levels (green gets one more), for pictures
// with too many colours for an exact palette.
QVector<QRgb> cubePalette()
{
    // Gives 252 colours, which leaves room in the 256 of a GIF for a transparent entry. Integer
    // division sets the steps: red 1 is 51, green 1 is 42.
    QVector<QRgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                colours.append(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
    return colours;
}

// Serves the early returns, where an error has already been reported, so the result of closing is
// dropped. A normal finish closes by hand in writeGif.
struct GifFileCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        if (gif)
            EGifCloseFile(gif, &error);
    }
};

// giflib's output: the file being written.
int writeToFile(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the pointer given to EGifOpen, so the type in this cast must match the one
    // passed there. A failed write returns -1, which differs from the length and so counts as an
    // error for giflib.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(bytes), length));
}

struct GifReaderCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

} // namespace

bool writeGif(const QImage& source, const QString& path, QString& error)
{
    // GIF stores width and height in 16 bits each.
    if (source.isNull() || source.width() > 0xffff || source.height() > 0xffff) {
        error = QStringLiteral("no picture, or too large for GIF");
        return false;
    }
    // ARGB32 makes every pixel a QRgb, which the casts of the scan lines below depend on.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();

    // Exact palette when the opaque colours fit, else a fixed one.
    bool hasTransparency = false;
    QHash<QRgb, int> exact;
    bool exactFits = true;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) < kOpaqueAlpha) {
                hasTransparency = true;
                continue;
            }
            // Alpha is set to full so that one colour with alpha 200 and 255 takes a single entry.
            // The lookup further down must do the same or it would miss.
            const QRgb colour = line[x] | 0xff000000u;
            if (exactFits && !exact.contains(colour)) {
                // Stops at 255 to keep one index free for transparency; the 256th colour switches
                // to the fixed palette. A new colour's index is the number stored before it. The
                // scan goes on afterwards, since it must still find transparent pixels.
                if (exact.size() >= 255)
                    exactFits = false;
                else
                    exact.insert(colour, int(exact.size()));
            }
        }
    }

    QVector<QRgb> colours;
    QByteArray indexes(qsizetype(width) * height, '\0');
    if (exactFits) {
        colours.resize(exact.size());
        for (auto it = exact.constBegin(); it != exact.constEnd(); ++it)
            colours[it.value()] = it.key();
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (qAlpha(line[x]) >= kOpaqueAlpha)
                    indexes[qsizetype(y) * width + x] = char(exact.value(line[x] | 0xff000000u));
        }
    } else {
        colours = cubePalette();
        // Alpha is dropped first, so the reduction works on colour alone. Transparent pixels get
        // some colour index here too, which the transparency step replaces.
        const QImage reduced = image.convertToFormat(QImage::Format_RGB32)
                                   .convertToFormat(QImage::Format_Indexed8, colours, Qt::DiffuseDither);
        for (int y = 0; y < height; ++y) {
            const uchar* line = reduced.constScanLine(y);
            for (int x = 0; x < width; ++x)
                indexes[qsizetype(y) * width + x] = char(line[x]);
        }
    }
    int transparentIndex = -1;
    if (hasTransparency) {
        // The new entry goes after the real colours, so their indexes stay valid. It is at most
        // 255 and fits a byte; if every pixel is transparent it is 0.
        transparentIndex = int(colours.size());
        colours.append(qRgb(0, 0, 0));
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (qAlpha(line[x]) < kOpaqueAlpha)
                    indexes[qsizetype(y) * width + x] = char(transparentIndex);
        }
    }

    // giflib wants a palette of a power of two entries, at least two.
    const int bits = qMax(1, GifBitSize(int(colours.size())));
    const int paletteSize = 1 << bits;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(paletteSize, nullptr), GifFreeMapObject);
    if (!map) {
        error = QStringLiteral("cannot make a GIF palette");
        return false;
    }
    // Entries past the real colours are black filler that no pixel uses. Five colours need 3 bits,
    // so 8 entries, the last three of them filler.
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType { GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour)) };
    }

    // Written through a file of ours: giflib would create it readable by
    // its owner only.
    QSaveFile file(path);
    if (!openPictureFile(file, error))
        return false;
    int code = 0;
    // gif is declared after file so that it is destroyed first: closing still writes through the
    // file.
    std::unique_ptr<GifFileType, GifFileCloser> gif(EGifOpen(&file, writeToFile, &code));
    if (!gif) {
        error = QStringLiteral("cannot create %1: %2").arg(path, gifError(code));
        return false;
    }
    // Transparency needs the 89a version. It must be chosen before the screen descriptor, which
    // writes the file's header.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, bits, 0, map.get()) == GIF_ERROR) {
        error = QStringLiteral("cannot write %1: %2").arg(path, gifError(gif->Error));
        return false;
    }
    // The control block applies to the image that follows, so it has to come before the image
    // descriptor.
    if (transparentIndex >= 0) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR) {
            error = QStringLiteral("cannot write %1: %2").arg(path, gifError(gif->Error));
            return false;
        }
    }
    // Not interlaced, so the rows follow from top to bottom; no palette of its own, so the frame
    // uses that of the screen.
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR) {
        error = QStringLiteral("cannot write %1: %2").arg(path, gifError(gif->Error));
        return false;
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<GifPixelType*>(indexes.data() + qsizetype(y) * width);
        if (EGifPutLine(gif.get(), line, width) == GIF_ERROR) {
            error = QStringLiteral("cannot write %1: %2").arg(path, gifError(gif->Error));
            return false;
        }
    }
    // Released and closed by hand because the closer would swallow an error. Closing writes the
    // end of the GIF, so it must come before the commit.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &code) == GIF_ERROR) {
        error = QStringLiteral("cannot finish %1: %2").arg(path, gifError(code));
        return false;
    }
    return commitPictureFile(file, error);
}

QImage readGif(const QString& path, QString& error)
{
    const QByteArray fileName = QFile::encodeName(path);
    int code = 0;
    std::unique_ptr<GifFileType, GifReaderCloser> gif(DGifOpenFileName(fileName.constData(), &code));
    if (!gif) {
        error = QStringLiteral("cannot open %1: %2").arg(path, gifError(code));
        return {};
    }
    if (DGifSlurp(gif.get()) == GIF_ERROR || gif->ImageCount < 1) {
        error = QStringLiteral("cannot read %1: %2").arg(path, gifError(gif->Error));
        return {};
    }
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own palette takes precedence over the one for the whole file.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (!map) {
        error = QStringLiteral("%1 has no palette").arg(path);
        return {};
    }
    GraphicsControlBlock control {};
    // Set beforehand because a file without a control block leaves it as it is; no index equals
    // this value, so every pixel then counts as opaque.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &control);

    const int width = gif->SWidth;
    const int height = gif->SHeight;
    // The canvas has the size of the whole GIF, and the frame may cover just part of it. With Left
    // 2, the frame's column 3 lands in column 5; what falls outside is skipped, and what is not
    // covered stays transparent.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const GifImageDesc& desc = frame.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
        const int iy = desc.Top + y;
        if (iy < 0 || iy >= height)
            continue;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(iy));
        for (int x = 0; x < desc.Width; ++x) {
            const int ix = desc.Left + x;
            if (ix < 0 || ix >= width)
                continue;
            const int index = frame.RasterBits[qsizetype(y) * desc.Width + x];
            // An index beyond the palette has no colour to read, so that pixel stays transparent
            // as well.
            if (index == control.TransparentColor || index >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[index];
            line[ix] = qRgb(c.Red, c.Green, c.Blue);
        }
    }
    return image;
}

} // namespace artgen
