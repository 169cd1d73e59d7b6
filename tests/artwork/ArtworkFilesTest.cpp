// The interface artwork in the build's resources folder: every file of the
// inventory the accessors load is there under its exact name, twins are
// twice their normal pictures, nothing claims to be a double-resolution
// file, and every picture has the shape the control that cuts it expects.
// What the program does when one of them is missing: the picture accessors'
// tests and the program's own run (tests/app).

#include "resources/ArtworkCatalogue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QString>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

QString resourcesDir()
{
    return qEnvironmentVariable("VEREVU_RESOURCES_DIR");
}

QImage load(const QString& file)
{
    return QImage(QDir(resourcesDir()).filePath(file));
}

int dpiOf(int dotsPerMeter)
{
    return int(std::lround(dotsPerMeter * 0.0254));
}

std::string str(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(ArtworkInventory, ListsEveryFileOnce)
{
    QSet<QString> listed;
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles)
        listed.insert(QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size())));
    EXPECT_EQ(listed.size(), artwork::kArtworkFileCount) << "a file is listed twice";
}

TEST(ArtworkInventory, NamesAccessorsAndPairsTheFiles)
{
    for (int i = 0; i < artwork::kArtworkFileCount; ++i) {
        const artwork::ArtworkFile& entry = artwork::kArtworkFiles[size_t(i)];
        QString accessor = QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size()));
        accessor.truncate(accessor.lastIndexOf(QLatin1Char('.')));
        accessor.remove(QLatin1Char('@'));
        accessor.remove(QLatin1Char('-'));
        EXPECT_EQ(std::string(entry.accessor), str(accessor));

        if (entry.pairedWith < 0)
            continue;
        ASSERT_LT(entry.pairedWith, artwork::kArtworkFileCount);
        const artwork::ArtworkFile& other = artwork::kArtworkFiles[size_t(entry.pairedWith)];
        EXPECT_EQ(other.pairedWith, i) << entry.fileName;
        EXPECT_NE(other.retinaTwin, entry.retinaTwin) << entry.fileName;
        const artwork::ArtworkFile& normal = entry.retinaTwin ? other : entry;
        const artwork::ArtworkFile& twin = entry.retinaTwin ? entry : other;
        EXPECT_EQ(std::string(twin.accessor), std::string(normal.accessor) + "2x");
    }
}

TEST(ArtworkFiles, ExistUnderTheirExactNamesAndReadBackAt72Dpi)
{
    ASSERT_FALSE(resourcesDir().isEmpty());
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles) {
        const QString file = QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size()));
        const QString path = QDir(resourcesDir()).filePath(file);
        SCOPED_TRACE(str(file));
        // exact name: the folder lists it with this very spelling
        ASSERT_TRUE(QDir(resourcesDir()).entryList(QDir::Files).contains(file)) << "missing";

        QImageReader reader(path);
        const QByteArray format = reader.format();
        EXPECT_EQ(format, file.endsWith(QStringLiteral(".jpg")) ? QByteArray("jpeg") : QByteArray("png"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << str(reader.errorString());
        EXPECT_EQ(image.width(), entry.width);
        EXPECT_EQ(image.height(), entry.height);
        // the program marks a twin as double-resolution itself; no file says 144 dpi
        EXPECT_EQ(dpiOf(image.dotsPerMeterX()), 72);
        EXPECT_EQ(dpiOf(image.dotsPerMeterY()), 72);
    }
}

TEST(ArtworkFiles, TwinsAreExactlyTwiceTheirNormalPictures)
{
    int pairs = 0;
    for (const artwork::ArtworkFile& twin : artwork::kArtworkFiles) {
        if (!twin.retinaTwin)
            continue;
        SCOPED_TRACE(twin.fileName);
        ASSERT_GE(twin.pairedWith, 0) << "a twin of no picture";
        const artwork::ArtworkFile& normal = artwork::kArtworkFiles[size_t(twin.pairedWith)];
        const QImage normalImage = load(QString::fromUtf8(normal.fileName.data(), qsizetype(normal.fileName.size())));
        const QImage twinImage = load(QString::fromUtf8(twin.fileName.data(), qsizetype(twin.fileName.size())));
        ASSERT_FALSE(normalImage.isNull());
        ASSERT_FALSE(twinImage.isNull());
        EXPECT_EQ(twinImage.size(), normalImage.size() * 2);
        ++pairs;
    }
    EXPECT_GT(pairs, 0);
}

// The states a control cuts out of the strips it draws with, by the start of
// the strips' file names; a strip holds each state in a band of equal rows.
TEST(ArtworkFiles, StripsDivideIntoTheStatesTheirControlsCut)
{
    struct Cut {
        const char* prefix;
        int states;
    };
    const Cut cuts[] = {
        { "Button_bg_", 8 },          // buttons: eight states
        { "ButtonPopupMenu_bg_", 8 },
        { "ToolbarButton_bg_", 8 },
        { "MenuIndicator_", 6 },      // menu indicators: six
        { "SearchField_bg", 2 },      // active and inactive window
        { "ToolbarSeparator_bg_", 2 },
        { "bg_", 2 },                 // bars and boxes
    };
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles) {
        SCOPED_TRACE(entry.fileName);
        const QImage image = load(QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size())));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.height() % entry.states, 0) << image.height() << " rows for " << entry.states << " states";
        int states = 1;
        for (const Cut& cut : cuts) {
            if (entry.fileName.substr(0, std::strlen(cut.prefix)) == cut.prefix)
                states = cut.states;
        }
        EXPECT_EQ(entry.states, states);
    }
}

TEST(ArtworkFiles, NoPictureIsBlank)
{
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles) {
        const QImage image = load(QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size())))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << entry.fileName;
        bool visible = false;
        for (int y = 0; y < image.height() && !visible; ++y)
            for (int x = 0; x < image.width() && !visible; ++x)
                visible = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(visible) << entry.fileName << " is fully transparent";
    }
}

// What the controls cut out of their pictures.
TEST(ArtworkFiles, FitTheControlsThatCutThem)
{
    // Button strips: each style takes left cap, right cap and both menu caps
    // from the row; the centre between them must keep at least one column.
    struct StripCaps {
        const char* file;
        int left, right, leftMenu, rightMenu;
    };
    const StripCaps strips[] = {
        { "Button_bg_RoundTextured.png", 7, 7, 22, 22 }, // style 3 cuts the wider caps of the two
        { "Button_bg_Plastic.png", 10, 10, 20, 20 },
        { "Button_bg_Label.png", 11, 11, 20, 20 },
        { "Button_bg_Switch.png", 17, 17, 0, 0 },
        { "Button_bg_PlasticSquared.png", 3, 3, 16, 16 },
        { "Button_bg_ActionBarPlastic.png", 3, 3, 16, 16 },
        { "ButtonPopupMenu_bg_Plastic.png", 10, 20, 20, 20 },
        { "Button_bg_embossed_white.png", 4, 4, 0, 0 },
        { "ToolbarButton_bg_Leopard.png", 5, 5, 16, 16 },
        { "ToolbarButton_bg_Gnome.png", 4, 4, 20, 20 },
    };
    for (const StripCaps& s : strips) {
        const QImage image = load(QString::fromLatin1(s.file));
        EXPECT_GT(image.width(), s.left + s.right + s.leftMenu + s.rightMenu) << s.file;
    }

    // The switch stretches only in width, so its rows are as high as the
    // 21-pixel switches of the options page.
    EXPECT_EQ(load(QStringLiteral("Button_bg_Switch.png")).height() / 8, 21);

    // Search field: rows as high as the 22-pixel field, wider than both pairs of caps.
    const QImage search = load(QStringLiteral("SearchField_bg.png"));
    EXPECT_GT(search.width(), 88);
    EXPECT_EQ(search.height(), 44);

    // The separator is drawn at its own size inside its 11 x 48 item.
    const QImage separator = load(QStringLiteral("ToolbarSeparator_bg_Leopard.png"));
    EXPECT_LE(separator.width(), 11);
    EXPECT_LE(separator.height() / 2, 48);

    // Shadows lose 20 columns on each side.
    EXPECT_GT(load(QStringLiteral("shadow_bg_up_80.png")).width(), 40);
    EXPECT_GT(load(QStringLiteral("shadow_bg_down_80.png")).width(), 40);

    // Bars: the top toolbar cuts 17 rows off each state; the others keep their caps.
    EXPECT_GT(load(QStringLiteral("bg_window_topbar_maverick.png")).height() / 2, 17);
    EXPECT_GT(load(QStringLiteral("bg_window_topbar_snowleopard.png")).height() / 2, 17);
    EXPECT_GT(load(QStringLiteral("bg_window_bottombar_snowleopard.png")).height() / 2, 2 + 2);
    EXPECT_GT(load(QStringLiteral("bg_leopard_commandbar_dark.png")).width(), 30);
    const QImage groupBox = load(QStringLiteral("bg_groupbox_darker_25.png"));
    EXPECT_GT(groupBox.width(), 8 + 8);
    EXPECT_GT(groupBox.height() / 2, 8 + 8);
}

TEST(ArtworkFiles, OffScoreBoxIsTheSizeOfTheOnBox)
{
    EXPECT_EQ(load(QStringLiteral("score_box_off.png")).size(), load(QStringLiteral("score_box_on.png")).size());
    EXPECT_EQ(load(QStringLiteral("score_box_off@2x.png")).size(), load(QStringLiteral("score_box_on@2x.png")).size());
}

TEST(ArtworkFiles, IconsFitTheirButtons)
{
    struct Fit {
        const char* prefix; // every file whose name begins so
        int width, height;  // the button the icon is shown on
    };
    const Fit fits[] = {
        { "audio_effects_icons_", 26, 26 },
        { "share_", 64, 24 },
        { "page_", 64, 24 },
        { "icon_16_arrow_", 28, 26 },
        { "icon_add_squared", 24, 26 },
        { "morvel_logo_e", 42, 42 },
        { "ios_version", 96, 32 },
        { "button_", 67, 50 },
        { "icon_16_black_", 67, 50 },
        { "icon_16_checkmark", 67, 50 },
    };
    for (const Fit& fit : fits) {
        int checked = 0;
        for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles) {
            if (entry.retinaTwin || entry.fileName.substr(0, std::strlen(fit.prefix)) != fit.prefix)
                continue;
            EXPECT_LE(entry.width, fit.width) << entry.fileName;
            EXPECT_LE(entry.height, fit.height) << entry.fileName;
            ++checked;
        }
        EXPECT_GT(checked, 0) << fit.prefix;
    }
}
