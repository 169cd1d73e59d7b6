// The generator's design lists of the flags and symbols: one block makes a
// picture in every size with its twin under the right marker, and a block
// that would make an unusable picture is refused with its line.
#include "Description.h"
#include "DesignList.h"
#include "Inventory.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace {

const char* const kFlagList = R"(
# two flags
[flags]
sizes  = L 48 x 32, M 36 x 24, S 24 x 16
format = gif
twin   = @2x

[AAA]
country = a test team
twin-M  = @2X
layer   = hstripes colours=#ff0000,#ffffff weights=1,2
layer   = star at=0.5,0.5 r=0.2 colour=#000000

[unknown_flag]
format = png
twin   = none
layer  = field colour=grey
)";

} // namespace

TEST(DesignList, MakesEverySizeWithItsTwinUnderTheRightMarker)
{
    artgen::DescriptionList list;
    QString error;
    ASSERT_TRUE(artgen::parseDescriptionList(QString::fromLatin1(kFlagList), list, error)) << error.toStdString();
    EXPECT_EQ(list.kind, artgen::ListKind::Flags);
    ASSERT_EQ(list.pictures.size(), 6);
    EXPECT_EQ(list.fileCount(), 9);
    const artgen::PictureDescription& medium = list.pictures[1];
    EXPECT_EQ(medium.fileName, QStringLiteral("AAA_M.gif"));
    EXPECT_EQ(medium.twinFileName(), QStringLiteral("AAA_M@2X.gif"));
    EXPECT_EQ(medium.twinName(), QStringLiteral("AAA_M2X"));
    EXPECT_EQ(list.pictures[0].twinFileName(), QStringLiteral("AAA_L@2x.gif"));
    EXPECT_EQ(medium.size, QSize(36, 24));
    EXPECT_EQ(list.pictures[5].fileName, QStringLiteral("unknown_flag_S.png"));
    EXPECT_FALSE(list.pictures[5].twin);

    // The twin is drawn anew at twice the size, and a GIF keeps its flat colours.
    const QImage normal = artgen::renderPicture(medium, 1);
    const QImage twin = artgen::renderPicture(medium, 2);
    EXPECT_EQ(twin.size(), QSize(72, 48));
    EXPECT_NE(twin, normal.scaled(72, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(twin.format()));
    const QImage reduced = artgen::reduceColours(twin, 255);
    EXPECT_EQ(reduced.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(reduced.pixel(2, 45), qRgb(255, 255, 255));

    // The inventory wires the team to its six accessors, the marker's case kept.
    const QString header = artgen::inventoryHeader(list, error);
    EXPECT_TRUE(header.contains(QStringLiteral("X(\"AAA\", AAA_L, AAA_L2x, AAA_M, AAA_M2X, AAA_S, AAA_S2x)")))
        << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("X(unknown_flag_S, \"unknown_flag_S.png\", 8)")));
}

TEST(DesignList, RefusesDesignsThatMakeUnusablePictures)
{
    const QString head = QStringLiteral("[symbols]\nsizes = S 16 x 16, M 20 x 20\n");
    struct Case {
        const char* what;
        QString text;
        const char* message; // part of the error
    };
    const Case cases[] = {
        { "unknown shape", head + "[kEventGS]\nlayer = blob at=0.5,0.5\n", "line 4: unknown shape 'blob'" },
        { "misspelt parameter", head + "[kEventGS]\nlayer = ball at=0.5,0.5 radius=0.4\n", "takes no parameter 'radius'" },
        { "a name outside the families", head + "[kGoal]\nlayer = ball\n", "kEvent, kRole or kStat" },
        { "a name given twice", head + "[kEventGS]\nlayer = ball\n[kEventGS]\nlayer = ball\n", "line 5" },
        { "no layer", head + "[kEventGS]\nrole = goal\n", "has no layer" },
        { "a twin of a size the list lacks", head + "[kEventGS]\ntwin-L = @2X\nlayer = ball\n", "unknown size 'L'" },
        { "a twin marker without twins", head + "[kEventGS]\ntwin = none\ntwin-S = @2X\nlayer = ball\n", "no twins" },
        { "bad sizes", "[flags]\nsizes = L 48 by 32\n[AAA]\nlayer = field\n", "bad sizes" },
        { "no sizes", "[flags]\nformat = gif\n[AAA]\nlayer = field\n", "no sizes" },
        { "an unknown format", "[flags]\nsizes = L 4 x 4\nformat = bmp\n", "bad format" },
        { "an unknown key", head + "[kEventGS]\ncolour = red\nlayer = ball\n", "unknown key 'colour'" },
        { "no design", head, "no picture" },
    };
    for (const Case& c : cases) {
        artgen::DescriptionList list;
        QString error;
        EXPECT_FALSE(artgen::parseDescriptionList(c.text, list, error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << error.toStdString();
    }
    // A flag list whose team lacks a size the lookup needs has no inventory.
    artgen::DescriptionList list;
    QString error;
    ASSERT_TRUE(artgen::parseDescriptionList(QStringLiteral("[flags]\nsizes = L 4 x 4, S 2 x 2\n[AAA]\nlayer = field\n"), list, error));
    EXPECT_TRUE(artgen::inventoryHeader(list, error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("needs the size M"))) << error.toStdString();
}
