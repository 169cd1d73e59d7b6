// Picture accessors: load on first use, keep the picture, retry while
// missing, and say once which file is missing or unreadable.
#include "CapturedLog.h"
#include "TestSupport.h"
#include "UsedUpDescriptors.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/ScreenDensity.h"
#include "resources/ArtworkCatalogue.h"
#include "resources/PictureSlot.h"
#include "resources/artwork/Artwork.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {
// Points the resources folder at a folder for the length of a test.
class ResourcesFolder {
public:
    explicit ResourcesFolder(const fs::path& folder)
        : m_old(qEnvironmentVariable("VEREVU_RESOURCES_DIR"))
    {
        ::setenv("VEREVU_RESOURCES_DIR", folder.c_str(), 1);
    }
    ~ResourcesFolder() { ::setenv("VEREVU_RESOURCES_DIR", m_old.toLocal8Bit().constData(), 1); }

private:
    QString m_old;
};

void writePng(const fs::path& file, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(file.string()));
}
} // namespace

TEST(PictureAccessor, MissingFileIsTriedAgainAndALoadedPictureIsKept)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    PictureSlot slot("pending.png");
    EXPECT_EQ(slot.get(), nullptr);
    testsupport::writeFile(temp / "pending.png", "not a picture");
    EXPECT_EQ(slot.get(), nullptr);
    writePng(temp / "pending.png", 4, 3);
    const platform::PicturePtr first = slot.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 4);
    fs::remove(temp / "pending.png");
    EXPECT_EQ(slot.get(), first); // the same object, without the file
}

TEST(PictureAccessor, AMissingOrUnreadableFileIsReportedOnceByItsPath)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    testsupport::CapturedLog log;
    const auto reported = [&] { return log.Log().text(); };

    PictureSlot missing("gone.png");
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(missing.get(), nullptr); // every use tries again, quietly
    const QString missingPath = QString::fromStdString((temp / "gone.png").string());
    EXPECT_EQ(reported(), QStringLiteral("picture missing, drawn without it: ") + missingPath + QLatin1Char('\n'));

    // Read whole, and no picture: damaged. What cannot be read says why.
    log.clearLog();
    testsupport::writeFile(temp / "broken.png", "not a picture");
    PictureSlot broken("broken.png");
    EXPECT_EQ(broken.get(), nullptr);
    EXPECT_EQ(broken.get(), nullptr);
    EXPECT_EQ(reported(), QStringLiteral("picture damaged, drawn without it: ") +
                              QString::fromStdString((temp / "broken.png").string()) + QLatin1Char('\n'));
    log.clearLog();
    fs::create_directory(temp / "folder.png");
    PictureSlot folder("folder.png");
    EXPECT_EQ(folder.get(), nullptr);
    EXPECT_EQ(reported(), QStringLiteral("picture not readable (a folder), drawn without it: ") +
                              QString::fromStdString((temp / "folder.png").string()) + QLatin1Char('\n'));

    // The file put in place later is still found.
    log.clearLog();
    writePng(temp / "gone.png", 2, 2);
    ASSERT_TRUE(missing.get());
    EXPECT_EQ(reported(), QString());

    // Without the resources folder at all the start-up says so once for
    // every picture: the pictures say nothing more.
    ResourcesFolder nowhere(temp / "no-such-folder");
    PictureSlot elsewhere("gone.png");
    EXPECT_EQ(elsewhere.get(), nullptr);
    EXPECT_EQ(reported(), QString());
}

// Pictures that cannot be opened for lack of file descriptors are not
// listed one by one: the cause is said once, and each is tried again at its
// next use.
TEST(PictureAccessor, ALackOfDescriptorsIsSaidOnceByItsCause)
{
    if (testsupport::kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    writePng(temp / "one.png", 2, 2);
    writePng(temp / "two.png", 2, 2);
    testsupport::CapturedLog log;
    PictureSlot one("one.png");
    PictureSlot two("two.png");
    rlim_t limit = 0;
    testing::internal::CaptureStderr();
    {
        const testsupport::UsedUpDescriptors usedUp;
        limit = usedUp.limit();
        EXPECT_EQ(one.get(), nullptr);
        EXPECT_EQ(two.get(), nullptr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              QStringLiteral("verevu2014: picture not readable (Too many open files (ulimit -n %1)), drawn without it: ")
                      .arg(limit)
                      .toStdString() +
                  (temp / "one.png").string() + "\n");
    // Both are in the log; each is drawn once a descriptor is to be had.
    EXPECT_EQ(log.Log().text().count(QStringLiteral("Too many open files")), 2) << log.Log().text().toStdString();
    EXPECT_TRUE(one.get());
    EXPECT_TRUE(two.get());
}

TEST(PictureAccessor, PreloadedPictureIsTheFilesAndAFailedPreloadIsTriedAgain)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    writePng(temp / "early.png", 5, 2);
    PictureSlot early("early.png");
    early.preload();
    early.preload(); // a second call while decoding changes nothing
    const platform::PicturePtr picture = early.get();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 5);
    EXPECT_EQ(picture->pixel(1, 1).red, 255);
    early.preload(); // already loaded: kept
    EXPECT_EQ(early.get(), picture);

    PictureSlot late("late.png");
    late.preload(); // the file is not there yet
    writePng(temp / "late.png", 3, 3);
    const platform::PicturePtr found = late.get();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->height(), 3);
}

TEST(PictureAccessor, SlotsAskedForWhileTheirBatchIsDecodedGetTheirOwnFiles)
{
    // A slot asked for before the worker reaches it reads its file itself;
    // either way each slot gets its own picture, once, and the worker ends.
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    constexpr int kCount = 40;
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i) {
        names.push_back("batch" + std::to_string(i) + ".png");
        writePng(temp / names.back(), 1 + i, 2);
    }
    std::vector<std::unique_ptr<PictureSlot>> batch;
    std::vector<PictureSlot*> targets;
    for (const std::string& name : names) {
        batch.push_back(std::make_unique<PictureSlot>(name.c_str()));
        targets.push_back(batch.back().get());
    }
    PictureSlot::preload(targets);
    for (int i = kCount - 1; i >= 0; --i) {
        const platform::PicturePtr picture = batch[size_t(i)]->get();
        ASSERT_TRUE(picture) << i;
        EXPECT_EQ(picture->width(), 1 + i);
        EXPECT_EQ(batch[size_t(i)]->get(), picture);
    }
    PictureSlot::finishPreloads();
}

TEST(PictureAccessor, EveryArtworkFileLoadsThroughItsAccessorAt72Dpi)
{
    for (size_t i = 0; i < artwork::kArtworkFiles.size(); ++i) {
        const artwork::ArtworkFile& file = artwork::kArtworkFiles[i];
        const platform::PicturePtr picture = artwork::kAccessors[i]();
        ASSERT_TRUE(picture) << file.fileName;
        EXPECT_EQ(picture->width(), file.width) << file.fileName;
        EXPECT_EQ(picture->height(), file.height) << file.fileName;
        EXPECT_FALSE(platform::isRetinaPicture(picture.get())) << file.fileName;
        EXPECT_EQ(artwork::kAccessors[i](), picture);
    }
}
