// The interface artwork in the build's resources folder: every file the
// program loads is there under its exact name, twins are twice their normal
// pictures, nothing claims to be a double-resolution file, and every picture
// has the shape the control that cuts it expects.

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

// The files the program loads by name, written out here independently of
// the generator's list so that a misspelt or forgotten file shows.
struct Expected {
    const char* file;
    bool twin;
    int states;
};

const Expected kExpected[] = {
    // toolkit
    { "Button_bg_RoundTextured.png", false, 8 },
    { "Button_bg_Plastic.png", false, 8 },
    { "Button_bg_Label.png", false, 8 },
    { "Button_bg_Switch.png", false, 8 },
    { "Button_bg_PlasticSquared.png", false, 8 },
    { "Button_bg_ActionBarPlastic.png", false, 8 },
    { "ButtonPopupMenu_bg_Plastic.png", false, 8 },
    { "Button_bg_embossed_white.png", false, 8 },
    { "MenuIndicator_downArrow.png", false, 6 },
    { "MenuIndicator_rightArrow.png", false, 6 },
    { "MenuIndicator_leftArrow.png", false, 6 },
    { "MenuIndicator_upArrow.png", false, 6 },
    { "MenuIndicator_DoubleArrow.png", false, 6 },
    { "SearchField_bg.png", false, 2 },
    { "ToolbarButton_bg_Leopard.png", false, 8 },
    { "ToolbarButton_bg_Gnome.png", false, 8 },
    { "ToolbarSeparator_bg_Leopard.png", false, 2 },
    { "window_resize_grip.png", false, 1 },
    { "shadow_bg_up_80.png", false, 1 },
    { "shadow_bg_down_80.png", false, 1 },
    // views and cells
    { "Default_desktop_off.jpg", false, 1 },
    { "flag_effect_sx.png", false, 1 },
    { "groupinfo_effect_1.png", false, 1 },
    { "groupinfo_effect_2.png", false, 1 },
    { "score_box_on.png", true, 1 },
    { "score_box_off.png", true, 1 },
    { "soccer_ball.png", false, 1 },
    { "icon_event_detail_S.png", true, 1 },
    { "icon_event_detail_M.png", true, 1 },
    // sound buttons
    { "audio_effects_icons_anthem1.png", true, 1 },
    { "audio_effects_icons_anthem1_on.png", true, 1 },
    { "audio_effects_icons_anthem2.png", true, 1 },
    { "audio_effects_icons_anthem2_on.png", true, 1 },
    { "audio_effects_icons_crow.png", true, 1 },
    { "audio_effects_icons_crow_on.png", true, 1 },
    { "audio_effects_icons_hands.png", true, 1 },
    { "audio_effects_icons_hands_on.png", true, 1 },
    { "audio_effects_icons_airhorn.png", true, 1 },
    { "audio_effects_icons_airhorn_on.png", true, 1 },
    { "audio_effects_icons_goal.png", true, 1 },
    { "audio_effects_icons_goal_on.png", true, 1 },
    // main window
    { "button_update.png", true, 1 },
    { "icon_16_black_gear.png", false, 1 },
    { "icon_16_black_globe.png", false, 1 },
    { "icon_16_black_info.png", false, 1 },
    { "icon_16_checkmark.png", true, 1 },
    { "button_calendar.png", true, 1 },
    { "button_calendar_on.png", true, 1 },
    { "button_groupsstage.png", true, 1 },
    { "button_groupsstage_on.png", true, 1 },
    { "button_secondstage.png", true, 1 },
    { "button_secondstage_on.png", true, 1 },
    { "button_matchdetail.png", true, 1 },
    { "button_matchdetail_on.png", true, 1 },
    { "button_options.png", true, 1 },
    { "button_options_on.png", true, 1 },
    { "share_fb.png", true, 1 },
    { "page_fb.png", true, 1 },
    { "share_gp.png", true, 1 },
    { "page_gp.png", true, 1 },
    { "share_tw.png", true, 1 },
    { "page_tw.png", true, 1 },
    { "icon_16_arrow_first.png", true, 1 },
    { "icon_16_arrow_prev.png", true, 1 },
    { "icon_16_arrow_next.png", true, 1 },
    { "icon_16_arrow_last.png", true, 1 },
    { "icon_add_squared.png", true, 1 },
    { "morvel_logo_e.png", true, 1 },
    { "ios_version.png", true, 1 },
    { "bg_window_topbar_maverick.png", false, 2 },
    { "bg_window_topbar_snowleopard.png", false, 2 },
    { "bg_window_bottombar_snowleopard.png", false, 2 },
    { "bg_leopard_commandbar_dark.png", false, 2 },
    { "bg_groupbox_darker_25.png", false, 2 },
};

QString twinName(const QString& file)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
}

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

const artwork::ArtworkFile* inventoryEntry(std::string_view file)
{
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles)
        if (entry.fileName == file)
            return &entry;
    return nullptr;
}

std::string str(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(ArtworkInventory, ListsExactlyTheFilesTheProgramLoads)
{
    QSet<QString> expected;
    for (const Expected& e : kExpected) {
        expected.insert(QString::fromLatin1(e.file));
        if (e.twin)
            expected.insert(twinName(QString::fromLatin1(e.file)));
    }
    EXPECT_EQ(expected.size(), 115);

    QSet<QString> listed;
    for (const artwork::ArtworkFile& entry : artwork::kArtworkFiles)
        listed.insert(QString::fromUtf8(entry.fileName.data(), qsizetype(entry.fileName.size())));
    EXPECT_EQ(listed.size(), artwork::kArtworkFileCount) << "a file is listed twice";
    for (const QString& file : expected)
        EXPECT_TRUE(listed.contains(file)) << "not in the inventory: " << str(file);
    for (const QString& file : listed)
        EXPECT_TRUE(expected.contains(file)) << "not a file the program loads: " << str(file);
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
    for (const Expected& e : kExpected) {
        if (!e.twin)
            continue;
        SCOPED_TRACE(e.file);
        const QImage normal = load(QString::fromLatin1(e.file));
        const QImage twin = load(twinName(QString::fromLatin1(e.file)));
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(twin.isNull());
        EXPECT_EQ(twin.size(), normal.size() * 2);
        ++pairs;
    }
    EXPECT_EQ(pairs, 41);
}

TEST(ArtworkFiles, StripsDivideIntoTheirStates)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.file);
        const QImage image = load(QString::fromLatin1(e.file));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.height() % e.states, 0) << image.height() << " rows for " << e.states << " states";
        const artwork::ArtworkFile* entry = inventoryEntry(e.file);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->states, e.states);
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
