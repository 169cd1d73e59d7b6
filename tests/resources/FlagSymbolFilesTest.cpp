// The flag and symbol files in the build's resources folder: exactly the
// names the program asks for, GIF team flags and PNG placeholders and
// symbols, twins twice the size of their pictures and showing the same,
// 72 dpi throughout, and no empty picture.
#include "ResourcesTestSupport.h"
#include "TestSupport.h"

#include "resources/FlagCatalogue.h"
#include "resources/SymbolCatalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <cmath>

using namespace resourcestest;

namespace {

// PNG keeps its resolution in whole dots per metre, and 72 / 0.0254 = 2834.6 rounds to this value.
// The checks compare for equality, so a file written with 2834 fails.
constexpr int kDotsPerMeter72Dpi = 2835;

// The length goes along because a string_view need not end in a zero byte.
QString str(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString resourcePath(const QString& file)
{
    return QString::fromStdString((buildResources() / file.toStdString()).string());
}

// Every expected file with whether it is a twin, and the file it pairs with.
struct ExpectedFile {
    QString name;
    QString partner; // empty without a twin
    bool twin;
};

// Built from the team codes and sizes and not from the catalogue, so that comparing the two means
// something. Each code and size gives two entries that name each other as partner.
QList<ExpectedFile> expectedFlagFiles()
{
    QList<ExpectedFile> files;
    for (const QString& code : kTeamCodes)
        for (const QString& size : kFlagSizes) {
            files.append({ flagFileName(code, size, false), flagFileName(code, size, true), false });
            files.append({ flagFileName(code, size, true), flagFileName(code, size, false), true });
        }
    // Unknown flags have no double-size twin. The empty partner makes the twin comparison pass
    // over them.
    for (const QString& size : kFlagSizes)
        files.append({ unknownFlagFileName(size), QString(), false });
    return files;
}

// Pairs as for the flags, but here each entry has a partner.
QList<ExpectedFile> expectedSymbolFiles()
{
    QList<ExpectedFile> files;
    for (const SymbolStem& stem : allSymbolStems())
        for (const QString& size : kSymbolSizes) {
            files.append({ symbolFileName(stem.stem, size, false), symbolFileName(stem.stem, size, true), false });
            files.append({ symbolFileName(stem.stem, size, true), symbolFileName(stem.stem, size, false), true });
        }
    return files;
}

// Mean difference per channel of two pictures of one size, alpha included,
// colour weighted by coverage.
double meanDifference(const QImage& a, const QImage& b)
{
    // Premultiplying turns each fully clear pixel into zero in all channels, so a colour hidden
    // under zero alpha cannot count as a difference.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // Opaque white against a clear pixel adds 4 x 255, opaque black against a clear one
            // just the 255 of alpha.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    // Both pictures must have the same size and at least one pixel: the loops take their bounds
    // from the first picture, and an empty one would divide zero by zero.
    return sum / (4.0 * x.width() * x.height());
}

} // namespace

TEST(FlagAndSymbolInventory, ListsExactlyTheFilesTheLookupsAskFor)
{
    struct Family {
        const char* what;
        QList<ExpectedFile> expected;
        QStringList listed;
        int count;
    };
    // The totals are written out so that a code or size lost from the shared test lists is noticed
    // even if the catalogue lost it too. With three flag sizes, 32 codes x 3 x 2 + 3 unknown flags
    // = 195; with two symbol sizes, 41 stems x 2 x 2 = 164.
    Family families[] = { { "flags", expectedFlagFiles(), {}, 195 }, { "symbols", expectedSymbolFiles(), {}, 164 } };
    for (const flags::FlagFile& file : flags::kFlagFiles)
        families[0].listed << str(file.fileName);
    for (const symbols::SymbolFile& file : symbols::kSymbolFiles)
        families[1].listed << str(file.fileName);
    for (const Family& family : families) {
        SCOPED_TRACE(family.what);
        EXPECT_EQ(family.expected.size(), family.count);
        QSet<QString> expected;
        for (const ExpectedFile& file : family.expected)
            expected.insert(file.name);
        const QSet<QString> listed(family.listed.begin(), family.listed.end());
        // The set drops repeats, so it is smaller than the list as soon as one name occurs twice.
        EXPECT_EQ(listed.size(), family.listed.size()) << "a file is listed twice";
        for (const QString& name : expected)
            EXPECT_TRUE(listed.contains(name)) << "not in the inventory: " << name.toStdString();
        for (const QString& name : listed)
            EXPECT_TRUE(expected.contains(name)) << "not a file the lookups ask for: " << name.toStdString();
    }
    // The accessor of a file is its name without "@" and extension, keeping
    // the case of the twin marker; the inventory pairs each twin with its picture.
    for (const flags::FlagFile& file : flags::kFlagFiles) {
        QString accessor = str(file.fileName);
        // Cut at the last dot: ALG_L.gif becomes ALG_L.
        accessor.truncate(accessor.lastIndexOf(QLatin1Char('.')));
        accessor.remove(QLatin1Char('@'));
        EXPECT_EQ(str(file.accessor), accessor);
        // A negative index marks a file without a twin.
        if (file.pairedWith >= 0) {
            // Subtracting the start of the array gives the file's own index, so each partner must
            // point back to exactly this entry. The loop has to go by reference: the address of a
            // copy would lie outside the array.
            EXPECT_EQ(flags::kFlagFiles[size_t(file.pairedWith)].pairedWith, &file - flags::kFlagFiles.data());
        }
    }
    // Pins the start of the inventory, since pairs are recorded as positions in it.
    EXPECT_EQ(str(flags::kFlagFiles[size_t(0)].accessor), QStringLiteral("ALG_L"));
}

TEST(FlagAndSymbolFiles, ExistUnderTheirExactNamesInTheirFormatAt72Dpi)
{
    // Listing the folder, so that a file found only by a case-blind file
    // system does not pass.
    const QStringList present = QDir(QString::fromStdString(buildResources().string())).entryList(QDir::Files);
    const QSet<QString> names(present.begin(), present.end());
    QList<ExpectedFile> all = expectedFlagFiles();
    all += expectedSymbolFiles();
    for (const ExpectedFile& file : all) {
        SCOPED_TRACE(file.name.toStdString());
        // Ends the test at the first missing file, as nothing below can be checked without it.
        ASSERT_TRUE(names.contains(file.name));
        // Team flags are the GIF files; the unknown flags are PNG like the symbols.
        const bool gif = file.name.endsWith(QStringLiteral(".gif"));
        QImageReader reader(resourcePath(file.name));
        EXPECT_EQ(reader.format(), gif ? QByteArray("gif") : QByteArray("png"));
        QFile raw(resourcePath(file.name));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // Compares the leading bytes themselves, so a GIF87a file fails although it would decode.
        // For PNG these are the first six of its eight signature bytes.
        EXPECT_TRUE(raw.read(6) == (gif ? QByteArray("GIF89a") : QByteArray("\x89PNG\r\n", 6)));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        if (gif) {
            // GIF has no resolution field: square pixels, no aspect ratio set
            // (the program opens every picture at 72 dpi).
            raw.seek(12);
            // Byte 12 is the pixel aspect ratio: it follows 6 bytes of signature, 2 of width, 2 of
            // height, 1 of flags and 1 of background colour.
            EXPECT_EQ(raw.read(1), QByteArray(1, '\0'));
        } else {
            EXPECT_EQ(image.dotsPerMeterX(), kDotsPerMeter72Dpi);
            EXPECT_EQ(image.dotsPerMeterY(), kDotsPerMeter72Dpi);
        }
    }
}

TEST(FlagAndSymbolFiles, SizesGrowFromSmallToLargeAndTwinsAreTwiceTheirPictureShowingTheSame)
{
    QList<ExpectedFile> all = expectedFlagFiles();
    all += expectedSymbolFiles();
    for (const ExpectedFile& file : all) {
        // A twin is reached as the partner of its normal picture, so each pair is compared once.
        if (file.twin)
            continue;
        SCOPED_TRACE(file.name.toStdString());
        const QImage normal(resourcePath(file.name));
        ASSERT_FALSE(normal.isNull());
        if (file.partner.isEmpty())
            continue;
        const QImage twin(resourcePath(file.partner));
        ASSERT_FALSE(twin.isNull());
        EXPECT_EQ(twin.size(), normal.size() * 2);
        // Scaled to exactly the normal size whatever the twin measures, because meanDifference
        // needs two equal sizes. A wrong twin size has already been reported by the line above.
        const QImage reduced = twin.scaled(normal.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The limit is 24 of 255, under a tenth per channel. It leaves room for smoothing and
        // small differences in drawing between the two sizes.
        EXPECT_LT(meanDifference(reduced, normal), 24.0) << "the twin shows something else";
    }
    // Each team's three flags keep one proportion and grow S < M < L; the
    // unknown flags match them; the medium symbols are larger than the small.
    auto sizeOf = [](const QString& name) { return QImageReader(resourcePath(name)).size(); };
    // One team serves as the measure for the others. The size of an unreadable file is -1 by -1,
    // which the strict comparison of widths below refuses.
    const QSize s = sizeOf(flagFileName("ALG", "S", false));
    const QSize m = sizeOf(flagFileName("ALG", "M", false));
    const QSize l = sizeOf(flagFileName("ALG", "L", false));
    EXPECT_TRUE(s.width() < m.width() && m.width() < l.width());
    for (const QString& code : kTeamCodes) {
        EXPECT_EQ(sizeOf(flagFileName(code, "S", false)), s) << code.toStdString();
        EXPECT_EQ(sizeOf(flagFileName(code, "M", false)), m) << code.toStdString();
        EXPECT_EQ(sizeOf(flagFileName(code, "L", false)), l) << code.toStdString();
    }
    EXPECT_EQ(sizeOf(unknownFlagFileName("S")), s);
    EXPECT_EQ(sizeOf(unknownFlagFileName("M")), m);
    EXPECT_EQ(sizeOf(unknownFlagFileName("L")), l);
    for (const SymbolStem& stem : allSymbolStems()) {
        const QSize small = sizeOf(symbolFileName(stem.stem, "S", false));
        const QSize medium = sizeOf(symbolFileName(stem.stem, "M", false));
        // Both sides have to grow; a symbol that is just wider fails.
        EXPECT_TRUE(small.width() < medium.width() && small.height() < medium.height()) << stem.stem.toStdString();
    }
}

TEST(FlagAndSymbolFiles, FlagsAreWholeOpaqueRectanglesAndSymbolsStandFree)
{
    for (const ExpectedFile& file : expectedFlagFiles()) {
        SCOPED_TRACE(file.name.toStdString());
        const QImage image = QImage(resourcePath(file.name)).convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "at " << x << "," << y;
                colours.insert(image.pixel(x, y));
            }
        // Also catches a file that does not load: its null image skips the loops and leaves no
        // colour at all.
        EXPECT_GE(colours.size(), 2);
    }
    for (const ExpectedFile& file : expectedSymbolFiles()) {
        SCOPED_TRACE(file.name.toStdString());
        const QImage image = QImage(resourcePath(file.name)).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, clear = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Adds 1 or 0 per pixel. Soft edges with an alpha from 1 to 200 count neither as
                // opaque nor as clear.
                opaque += qAlpha(image.pixel(x, y)) > 200;
                clear += qAlpha(image.pixel(x, y)) == 0;
            }
        // For a symbol of 24 x 24 the area is 576, so more than 96 pixels must be opaque and more
        // than 28 clear.
        const int area = image.width() * image.height();
        EXPECT_GT(opaque, area / 6) << "too little to see";
        EXPECT_GT(clear, area / 20) << "no free ground around the symbol";
        // One corner stands for the outline; a faint edge below 96 may still reach it.
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 96) << "painted into the corner";
    }
    // The GIF palette keeps the flat colours of a flag exactly.
    const QImage germany = QImage(resourcePath(flagFileName("GER", "L", true))).convertToFormat(QImage::Format_RGB32);
    // Three rows of one column, 22 apart, land in the black, the red and the gold band. The
    // colours must match exactly, so a dithered or shifted palette entry fails.
    EXPECT_EQ(germany.pixel(48, 10), qRgb(0x00, 0x00, 0x00));
    EXPECT_EQ(germany.pixel(48, 32), qRgb(0xdd, 0x00, 0x00));
    EXPECT_EQ(germany.pixel(48, 54), qRgb(0xff, 0xce, 0x00));
}
