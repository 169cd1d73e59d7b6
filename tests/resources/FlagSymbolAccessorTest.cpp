// Flag and symbol accessors open exactly their own file name, keep what they
// loaded and try again while it is missing; the file-system flag lookup and
// the empty one. This binary runs at scale 1, where the lookups never load a
// twin, so these tests have the twin accessors to themselves.
#include "ResourcesTestSupport.h"
#include "TestSupport.h"

#include "platform/graphics/Picture.h"
#include "resources/flags/FlagLookup.h"
#include "resources/flags/Flags.h"
#include "resources/symbols/Symbols.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>

namespace fs = std::filesystem;
using namespace resourcestest;
using testsupport::TempFolder;

namespace {

void writePicture(const fs::path& file, int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), format));
}

} // namespace

TEST(FlagAndSymbolAccessors, OpenTheirOwnFileNameKeepingTheCaseOfTheTwinMarker)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    // Twins under the other spelling are not asked for.
    writePicture(temp / "ALG_M@2x.gif", 6, 4, "png");
    writePicture(temp / "CRO_M@2X.gif", 6, 4, "png");
    EXPECT_EQ(ALG_M2X(), nullptr);
    EXPECT_EQ(CRO_M2x(), nullptr);
    writePicture(temp / "ALG_M@2X.gif", 8, 4, "png");
    writePicture(temp / "CRO_M@2x.gif", 10, 4, "png");
    ASSERT_TRUE(ALG_M2X());
    ASSERT_TRUE(CRO_M2x());
    EXPECT_EQ(ALG_M2X()->width(), 8);
    EXPECT_EQ(CRO_M2x()->width(), 10);
    // Symbol twins drop the "@" from their accessor's name.
    writePicture(temp / "kEventTE1S_M@2x.png", 12, 12, "png");
    ASSERT_TRUE(kEventTE1S_M2x());
    EXPECT_EQ(kEventTE1S_M2x()->width(), 12);
}

TEST(FlagAndSymbolAccessors, MissingOrUnreadableFileIsTriedAgainAndALoadedPictureIsKept)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    EXPECT_EQ(GER_L2x(), nullptr);
    EXPECT_EQ(kStatGoals_S2x(), nullptr);
    testsupport::writeFile(temp / "GER_L@2x.gif", "GIF89a but nothing more");
    testsupport::writeFile(temp / "kStatGoals_S@2x.png", "");
    EXPECT_EQ(GER_L2x(), nullptr);
    EXPECT_EQ(kStatGoals_S2x(), nullptr);
    fs::copy_file(buildResources() / "GER_L@2x.gif", temp / "GER_L@2x.gif", fs::copy_options::overwrite_existing);
    fs::copy_file(buildResources() / "kStatGoals_S@2x.png", temp / "kStatGoals_S@2x.png", fs::copy_options::overwrite_existing);
    const platform::PicturePtr flag = GER_L2x();
    const platform::PicturePtr symbol = kStatGoals_S2x();
    ASSERT_TRUE(flag);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(flag->horizontalResolution, 72); // an accessor never marks a twin itself
    fs::remove(temp / "GER_L@2x.gif");
    fs::remove(temp / "kStatGoals_S@2x.png");
    EXPECT_EQ(GER_L2x(), flag);
    EXPECT_EQ(kStatGoals_S2x(), symbol);
    // Set by one caller, seen by the next.
    flag->horizontalResolution = flag->verticalResolution = 144;
    EXPECT_EQ(GER_L2x()->verticalResolution, 144);
}

namespace {
// The folder of Flags/<size>/<code>.gif beside the program, removed afterwards.
class ProgramFlagsFolder {
public:
    ProgramFlagsFolder()
        : m_root(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Flags")
    {
        fs::remove_all(m_root);
        for (const char* size : { "small", "medium", "large" })
            fs::create_directories(m_root / size);
    }
    ~ProgramFlagsFolder() { fs::remove_all(m_root); }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};
} // namespace

TEST(FileSystemFlagLookup, OpensTheCodesGifBesideTheProgramAnewAtEveryCall)
{
    ProgramFlagsFolder folder;
    writePicture(folder.root() / "small" / "BRA.gif", 24, 16, "png");
    writePicture(folder.root() / "large" / "ZZQ.gif", 48, 32, "png");
    writePicture(folder.root() / "small" / "W49.gif", 24, 16, "png");
    writePicture(folder.root() / "medium" / ".gif", 36, 24, "png");
    writePicture(folder.root() / "secret.gif", 5, 5, "png");

    const platform::PicturePtr first = flags::flagOfTeamFILESYSTEM("BRA", "S");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 24);
    const platform::PicturePtr second = flags::flagOfTeamFILESYSTEM("BRA", "S");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second) << "a new picture at every call";
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("BRA", "M"), nullptr) << "no file in medium";
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("BRA", "X"), nullptr);
    // Any code names a file, team code or not; the empty code names ".gif".
    ASSERT_TRUE(flags::flagOfTeamFILESYSTEM("ZZQ", "L"));
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("ZZQ", "L")->width(), 48);
    ASSERT_TRUE(flags::flagOfTeamFILESYSTEM("", "M"));
    // Placeholders give nothing even with a file of their name.
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("W49", "S"), nullptr);
    // A code never reaches outside its size folder.
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("../secret", "S"), nullptr);
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("..\\secret", "S"), nullptr);
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM(QStringLiteral("BRA") + QChar(0), "S"), nullptr);
    // A file that is not a picture, or a folder of that name, gives nothing.
    testsupport::writeFile(folder.root() / "small" / "BAD.gif", "not a picture");
    fs::create_directories(folder.root() / "small" / "DIR.gif");
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("BAD", "S"), nullptr);
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("DIR", "S"), nullptr);
    // Without the folder tree, nothing.
    fs::remove_all(folder.root());
    EXPECT_EQ(flags::flagOfTeamFILESYSTEM("BRA", "S"), nullptr);
}

TEST(EmptyFlagLookup, GivesNothingForAnyCodeAndSize)
{
    for (const char* code : { "BRA", "W49", "", "XYZ" })
        for (const char* size : { "S", "M", "L", "" })
            EXPECT_EQ(flags::flagOfTeamEURO(QString::fromUtf8(code), QString::fromUtf8(size)), nullptr) << code << size;
}
