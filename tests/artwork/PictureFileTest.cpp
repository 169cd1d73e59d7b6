// The pictures artgen writes are ordinary files, as the install writes them:
// readable and writable as the umask allows a new file, never executable,
// also where they replace a file of another mode (a picture of an earlier
// build made by another umask or copied with its mode, a file someone
// marked executable). Another user runs and installs the build from them.

#include "AppIcon.h"
#include "GifWriter.h"
#include "Renderer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The mode a new file gets under this process's umask.
fs::perms ordinaryMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return fs::perms(0666 & ~mask);
}

std::string octal(fs::perms perms)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(perms));
    return text;
}

QImage smallPicture()
{
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(qRgb(0, 146, 70));
    for (int x = 0; x < 8; ++x)
        image.setPixel(x, 0, qRgba(0, 0, 0, 0));
    return image;
}

} // namespace

TEST(PictureFiles, AreOrdinaryFilesWhateverFileTheyReplace)
{
    const struct {
        const char* what;
        // The files written, under the folder.
        std::vector<std::string> files;
        std::function<bool(const QString& folder, QString& error)> write;
    } writers[] = {
        {"a PNG", {"Button_bg_Plastic.png"},
         [](const QString& folder, QString& error) {
             return artgen::writePicture(smallPicture(), folder + QStringLiteral("/Button_bg_Plastic.png"), error);
         }},
        {"a JPEG", {"Default_desktop_off.jpg"},
         [](const QString& folder, QString& error) {
             return artgen::writePicture(smallPicture(), folder + QStringLiteral("/Default_desktop_off.jpg"), error);
         }},
        {"a flag's GIF", {"ALG_L.gif"},
         [](const QString& folder, QString& error) {
             return artgen::writePicture(smallPicture(), folder + QStringLiteral("/ALG_L.gif"), error);
         }},
        {"the program's icons", {"hicolor/48x48/apps/icon.png", "hicolor/256x256/apps/icon.png",
                                  "hicolor/scalable/apps/icon.svg"},
         [](const QString& folder, QString& error) {
             return artgen::writeAppIcons(folder, QStringLiteral("icon"), error);
         }},
    };
    // None before, or one left with another mode.
    const std::optional<fs::perms> before[] = {std::nullopt, fs::perms(0700), fs::perms(0755), fs::perms(0600),
                                               fs::perms(0444)};
    const fs::perms expected = ordinaryMode();
    for (const auto& writer : writers) {
        for (const std::optional<fs::perms>& mode : before) {
            SCOPED_TRACE(std::string(writer.what) + ", replacing " + (mode ? octal(*mode) : "nothing"));
            testsupport::TempFolder folder;
            for (const std::string& file : writer.files) {
                if (!mode)
                    continue;
                testsupport::writeFile(folder / file, "an earlier picture");
                fs::permissions(folder / file, *mode);
            }
            QString error;
            ASSERT_TRUE(writer.write(QString::fromStdString(folder.path().string()), error)) << error.toStdString();
            for (const std::string& file : writer.files) {
                EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
                EXPECT_EQ(octal(testsupport::permissionsOf(folder / file)), octal(expected)) << file;
                EXPECT_NE(testsupport::readFile(folder / file), "an earlier picture") << file;
            }
        }
    }
}

// Every file the build keeps for the program to show or play, and the
// program's icons: what another user running the build reads, and what an
// install copies. Each is an ordinary file, and all have one mode: the one
// the umask the build ran with gives a new file (0644 under the usual 022,
// readable by every user), whatever the umask of the tests' own run. A file
// that kept the mode of the file it replaced, or got one of its writer's
// own, stands out.
TEST(PictureFiles, TheBuildsPicturesSoundsAndIconsAreOrdinaryFiles)
{
    std::map<std::string, std::vector<fs::path>> filesByMode;
    const std::string resources = qEnvironmentVariable("VEREVU_RESOURCES_DIR").toStdString();
    ASSERT_FALSE(resources.empty());
    for (const fs::path& folder : {fs::path(resources), fs::path(VEREVU_ICONS_DIR)}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_directory())
                continue;
            EXPECT_TRUE(entry.is_regular_file()) << entry.path();
            filesByMode[octal(testsupport::permissionsOf(entry.path()))].push_back(entry.path());
        }
    }
    ASSERT_FALSE(filesByMode.empty());
    std::string modes;
    for (const auto& [mode, files] : filesByMode)
        modes += mode + ": " + std::to_string(files.size()) + " files, such as " + files.front().string() + "\n";
    ASSERT_EQ(filesByMode.size(), 1u) << modes;
    const fs::perms mode = testsupport::permissionsOf(filesByMode.begin()->second.front());
    EXPECT_EQ(mode & ~fs::perms(0666), fs::perms::none) << modes;
    EXPECT_EQ(mode & fs::perms(0600), fs::perms(0600)) << modes;
}
