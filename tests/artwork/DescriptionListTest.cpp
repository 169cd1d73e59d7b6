// The generator's description list: it refuses blocks that would make files
// the controls cannot use, and draws twins at twice the size from the same
// block.

#include "Description.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Two valid blocks for the tests below. The strip's 16 rows hold 8 states of 2 rows, and its
// columns 4 + 16 + 4 add up to the width of 24. The blank first line and the comment line must be
// skipped by the parser.
const char* const kGoodBlock = R"(
# a strip and an icon
[Button_bg_Test]
file    = Button_bg_Test.png
size    = 24 x 16
states  = 8 rows
columns = 4 16 4
recipe  = button-strip shape=round
group   = toolkit

[icon_test]
file   = icon_test.png
size   = 16 x 16
twin   = yes
recipe = glyph-icon glyph=check tone=green
group  = mainwindow
)";

} // namespace

TEST(DescriptionList, ReadsBlocksAndNamesTwins)
{
    artgen::DescriptionList list;
    QString error;
    ASSERT_TRUE(artgen::parseDescriptionList(QString::fromLatin1(kGoodBlock), list, error)) << error.toStdString();
    // Must stop the test on failure, since both entries are indexed below.
    ASSERT_EQ(list.pictures.size(), 2);
    // One file for the strip and two for the icon, which has a twin.
    EXPECT_EQ(list.fileCount(), 3);
    const artgen::PictureDescription& strip = list.pictures[0];
    EXPECT_EQ(strip.states, 8);
    EXPECT_EQ(strip.stateSize(), QSize(24, 2));
    EXPECT_EQ(strip.columns, QVector<int>({ 4, 16, 4 }));
    const artgen::PictureDescription& icon = list.pictures[1];
    EXPECT_TRUE(icon.twin);
    EXPECT_EQ(icon.twinFileName(), QStringLiteral("icon_test@2x.png"));
    EXPECT_EQ(icon.twinName(), QStringLiteral("icon_test2x"));
    EXPECT_EQ(icon.recipe.text(QStringLiteral("glyph")), QStringLiteral("check"));
}

TEST(DescriptionList, RefusesBlocksThatMakeUnusableFiles)
{
    struct Case {
        const char* what;
        const char* text;
        const char* message; // part of the error
    };
    const Case cases[] = {
        { "height not a multiple of the states",
          "[a]\nfile = a.png\nsize = 10 x 20\nstates = 3 rows\nrecipe = resize-grip\n", "line 1" },
        { "columns not adding up to the width",
          "\n[a]\nfile = a.png\nsize = 10 x 16\nstates = 8\ncolumns = 4 4 4\nrecipe = resize-grip\n", "line 2" },
        { "file that does not match the name",
          "[a]\nfile = b.png\nsize = 10 x 10\nrecipe = resize-grip\n", "does not match" },
        { "twin of a JPEG", "[a]\nfile = a.jpg\nsize = 10 x 10\ntwin = yes\nrecipe = backdrop\n", "JPEG" },
        { "a name given twice",
          "[a]\nfile = a.png\nsize = 1 x 1\nrecipe = resize-grip\n[a]\nfile = a.png\nsize = 1 x 1\nrecipe = resize-grip\n",
          "line 5" },
        { "unknown key", "[a]\nfile = a.png\ncolour = red\n", "unknown key" },
        { "bad size", "[a]\nfile = a.png\nsize = wide\n", "bad value" },
        { "no recipe", "[a]\nfile = a.png\nsize = 4 x 4\n", "no recipe" },
        { "key outside a block", "file = a.png\n", "line 1" },
        { "nothing at all", "# only a comment\n", "no picture" },
    };
    for (const Case& c : cases) {
        // New for each case, so an error left by the case before cannot satisfy the check.
        artgen::DescriptionList list;
        QString error;
        EXPECT_FALSE(artgen::parseDescriptionList(QString::fromLatin1(c.text), list, error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << error.toStdString();
    }
}

TEST(DescriptionList, TwinIsDrawnAtTwiceTheSizeAndEveryRunDrawsTheSame)
{
    artgen::DescriptionList list;
    QString error;
    ASSERT_TRUE(artgen::parseDescriptionList(QString::fromLatin1(kGoodBlock), list, error));
    const artgen::PictureDescription& icon = list.pictures[1];
    const QImage normal = artgen::renderPicture(icon, 1);
    const QImage twin = artgen::renderPicture(icon, 2);
    ASSERT_FALSE(normal.isNull());
    EXPECT_EQ(twin.size(), QSize(32, 32));
    // drawn anew, not enlarged: the twin has detail between the normal pixels
    const QImage enlarged = normal.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Fast scaling turns each pixel into a 2 x 2 block, which is what a merely enlarged twin would
    // be. Both are brought to one format because QImage counts pictures of different formats as
    // unequal.
    EXPECT_NE(twin.convertToFormat(QImage::Format_ARGB32), enlarged.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(artgen::renderPicture(icon, 1), normal);
    // The twin is marked 72 dpi like a normal picture; its double size shows in its pixels alone.
    EXPECT_EQ(twin.dotsPerMeterX(), artgen::kDotsPerMeter72Dpi);

    // A valid block with just the recipe name changed, so the null picture can come from nothing
    // else.
    artgen::PictureDescription unknown = icon;
    unknown.recipe.name = QStringLiteral("no-such-recipe");
    EXPECT_TRUE(artgen::renderPicture(unknown, 1).isNull());
}
