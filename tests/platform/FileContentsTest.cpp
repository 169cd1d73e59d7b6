// Reading a file whole, and the one rule that calls a file damaged: its
// bytes were all read and its reader refuses them. A file that could not be
// opened or read, for whatever cause, is unreadable; pictures are judged
// by that rule.
#include "TestSupport.h"
#include "UsedUpDescriptors.h"

#include "platform/graphics/Picture.h"
#include "platform/system/FileContents.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using platform::FileContents;
using testsupport::TempFolder;
using testsupport::UsedUpDescriptors;
using testsupport::writeFile;
using Verdict = FileContents::Verdict;

namespace {

// What stands at the path, and what the reading is under while it happens.
struct Case {
    const char* what;
    std::function<fs::path(const TempFolder&)> make;
    std::function<std::unique_ptr<UsedUpDescriptors>()> during;
    Verdict verdict;
    int error;
    std::string reason; // empty: the system's words for the error
};

std::unique_ptr<UsedUpDescriptors> nothing()
{
    return nullptr;
}

fs::path aPng(const TempFolder& temp)
{
    const fs::path file = temp / "good.png";
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
    return file;
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        {"a picture", aPng, nothing, Verdict::Parsed, 0, ""},
        {"bytes read whole that are no picture",
         [](const TempFolder& temp) {
             writeFile(temp / "broken.png", "\x89PNG\r\n\x1a\n but cut short");
             return temp / "broken.png";
         },
         nothing, Verdict::Damaged, 0, ""},
        {"nothing there", [](const TempFolder& temp) { return temp / "gone.png"; }, nothing, Verdict::Missing, 0, ""},
        {"a folder",
         [](const TempFolder& temp) {
             fs::create_directory(temp / "folder.png");
             return temp / "folder.png";
         },
         nothing, Verdict::Unreadable, 0, "a folder"},
        {"a pipe, never waited on",
         [](const TempFolder& temp) {
             EXPECT_EQ(::mkfifo((temp / "pipe.png").c_str(), 0600), 0);
             return temp / "pipe.png";
         },
         nothing, Verdict::Unreadable, 0, "not a regular file"},
        {"no file descriptor left", aPng, [] { return std::make_unique<UsedUpDescriptors>(); }, Verdict::Unreadable,
         EMFILE, ""},
        // A file of the system that opens and fails as it is read, as a
        // failing disk does.
        {"an I/O error", [](const TempFolder&) { return fs::path("/proc/self/mem"); }, nothing, Verdict::Unreadable, EIO,
         ""},
    };
    if (::geteuid() != 0) // permissions do not stop root
        all.push_back({"no permission",
                       [](const TempFolder& temp) {
                           const fs::path file = aPng(temp);
                           fs::permissions(file, fs::perms::none);
                           return file;
                       },
                       nothing, Verdict::Unreadable, EACCES, ""});
    return all;
}

} // namespace

TEST(FileContents, OnlyBytesReadWholeThatDoNotParseAreDamaged)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path file = c.make(temp);
        FileContents contents;
        FileContents::Outcome pictureOutcome;
        std::shared_ptr<platform::Picture> picture;
        std::string expectedReason = c.reason;
        {
            const std::unique_ptr<UsedUpDescriptors> limit = c.during();
            contents = FileContents::read(file);
            picture = platform::Picture::open(file, &pictureOutcome);
            if (c.error != 0 && expectedReason.empty())
                expectedReason = platform::readErrorInWords(c.error);
        }
        const bool parses = c.verdict == Verdict::Parsed;
        EXPECT_EQ(contents.verdict(parses), c.verdict);
        EXPECT_EQ(contents.error(), c.error);
        EXPECT_EQ(contents.reason(), expectedReason);
        EXPECT_EQ(contents.wasRead(), c.verdict == Verdict::Parsed || c.verdict == Verdict::Damaged);

        // The picture reader judges by the same rule.
        EXPECT_EQ(pictureOutcome.verdict, c.verdict);
        EXPECT_EQ(pictureOutcome.error, c.error);
        EXPECT_EQ(pictureOutcome.reason, expectedReason);
        EXPECT_EQ(picture != nullptr, parses);
    }
}

TEST(FileContents, ALackOfDescriptorsNamesTheLimitAndAReaderOutOfMemoryLeavesTheFileUnreadable)
{
    TempFolder temp;
    writeFile(temp / "data", "some bytes");
    {
        const UsedUpDescriptors limit;
        const FileContents contents = FileContents::read(temp / "data");
        EXPECT_EQ(contents.reason(), "Too many open files (ulimit -n " + std::to_string(limit.limit()) + ")");
        EXPECT_TRUE(platform::isLackOfDescriptors(contents.error()));
    }
    FileContents contents = FileContents::read(temp / "data");
    ASSERT_TRUE(contents.wasRead());
    EXPECT_EQ(contents.bytes(), "some bytes");
    contents.ranOutOfMemory();
    EXPECT_EQ(contents.verdict(false), Verdict::Unreadable);
    EXPECT_EQ(contents.error(), ENOMEM);
    EXPECT_EQ(contents.reason(), platform::readErrorInWords(ENOMEM));
}
