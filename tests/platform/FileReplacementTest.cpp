// Replacing files whole, removing what interrupted replacements left, and
// moving bad files aside.
#include "TestSupport.h"

#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <set>

namespace fs = std::filesystem;
using platform::FileReplacement;
using testsupport::namesIn;
using testsupport::permissionsOf;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Owner read and write, 0600. Some calls below pass it as the given permissions. It is also what a
// file that did not exist before is expected to get when none are given.
constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;

} // namespace

TEST(FileReplacement, ReplacesWholeWithTheTargetsOrTheGivenPermissions)
{
    TempFolder temp;
    const fs::path shared = temp / "shared.txt";
    writeFile(shared, "old");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // With `given` empty, a target that exists keeps its own permissions and a new one gets
    // kPrivate. With `given` set, it wins over what the target had.
    struct Case {
        fs::path file;
        std::optional<fs::perms> given;
        FileReplacement::Durability durability;
        fs::perms expected;
    };
    // The order matters: the first case needs shared.txt still at 0640, and the second leaves it
    // at 0600. Swapped, the first would find 0600 and miss the group's read permission it expects.
    const Case cases[] = {
        {shared, std::nullopt, FileReplacement::Durability::Durable,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {shared, kPrivate, FileReplacement::Durability::Durable, kPrivate},
        {temp / "new.txt", std::nullopt, FileReplacement::Durability::Durable, kPrivate},
        {temp / "transient.txt", std::nullopt, FileReplacement::Durability::Transient, kPrivate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        EXPECT_TRUE(platform::replaceFile(c.file, "new contents", c.given, c.durability));
        EXPECT_EQ(readFile(c.file), "new contents");
        EXPECT_EQ(permissionsOf(c.file), c.expected);
    }
    // Exactly the three targets remain, so no commit, durable or transient, left its temporary
    // sibling behind.
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"shared.txt", "new.txt", "transient.txt"}));
}

TEST(FileReplacement, FailureLeavesTheTargetAndTouchesNothingElse)
{
    TempFolder temp;
    // A folder where a file is expected: neither replaced nor made untraversable.
    const fs::path folderTarget = temp / "prefs.xml";
    fs::create_directory(folderTarget);
    writeFile(folderTarget / "inside", "x");
    // Taken before the attempt, because kPrivate has no execute permission: applied to the folder,
    // it would bar the way to `inside`.
    const fs::perms folderPermissions = permissionsOf(folderTarget);
    EXPECT_FALSE(platform::replaceFile(folderTarget, "data", kPrivate));
    EXPECT_EQ(permissionsOf(folderTarget), folderPermissions);
    EXPECT_EQ(readFile(folderTarget / "inside"), "x");

    // A missing folder gets nothing at all.
    EXPECT_FALSE(platform::replaceFile(temp / "missing" / "file", "data"));
    EXPECT_FALSE(fs::exists(temp / "missing"));

    // A replacement given up, or ended without commit, keeps the old file.
    const fs::path file = temp / "results.xml";
    writeFile(file, "old");
    {
        // Neither commit nor discard is called, so the end of this scope alone has to drop the
        // half-written sibling.
        FileReplacement replacement(file);
        ASSERT_TRUE(replacement.isOpen());
        EXPECT_TRUE(replacement.write("half of the new"));
    }
    {
        FileReplacement replacement(file);
        // Goes through the stdio stream instead of write(), so the text may still sit in the
        // buffer when the replacement is discarded. The commit after that must refuse and not
        // bring it back.
        std::fputs("buffered", replacement.stream());
        replacement.discard();
        EXPECT_FALSE(replacement.commit());
    }
    EXPECT_EQ(readFile(file), "old");
    // Checked once for all the attempts above: no sibling of the folder, of the abandoned
    // replacement or of the discarded one is left.
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"prefs.xml", "results.xml"}));
}

// Past the file-size limit (ulimit -f) a write fails as on a full disk,
// instead of the signal that would end the process: the target stays whole,
// the sibling goes, and the error names the limit.
TEST(FileReplacement, AWritePastTheFileSizeLimitFailsLikeAFullDisk)
{
    // Has to come before the limit is lowered: by default a write past it raises SIGXFSZ, which
    // would end the whole test program.
    platform::failWritesPastTheFileSizeLimit();
    TempFolder temp;
    const fs::path file = temp / "prefs.xml";
    writeFile(file, "old");
    // Larger than both limits tried below, so each write of it must cross them, while the four
    // bytes of "fits" stay under both.
    const std::string large(4096, 'x');
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // One limit is a whole number of KB and the other is not: 1024 is worded as 1 KB, while 1500
    // leaves 476 bytes over and is worded in bytes.
    for (const rlim_t limit : {rlim_t(1024), rlim_t(1500)}) {
        SCOPED_TRACE(limit);
        struct rlimit lowered = before;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards without privileges.
        lowered.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
        {
            FileReplacement written(file);
            // The failed write is remembered: the commit after it fails too, and error() still
            // gives the write's cause.
            EXPECT_FALSE(written.write(large));
            EXPECT_FALSE(written.commit());
            EXPECT_EQ(written.error(), EFBIG);
        }
        {
            FileReplacement streamed(file);
            // The result of fwrite is not looked at, since buffered bytes may meet the limit only
            // when they are flushed. It is commit that must notice the failure and keep its error.
            std::fwrite(large.data(), 1, large.size(), streamed.stream());
            EXPECT_FALSE(streamed.commit());
            EXPECT_EQ(streamed.error(), EFBIG);
        }
        // What fits is written.
        EXPECT_TRUE(platform::replaceFile(temp / "small", "fits"));
        // Asked for while the lowered limit is still in force: the same EFBIG is worded
        // differently in each round, by the limit of the moment.
        EXPECT_EQ(platform::writeErrorInWords(EFBIG).toStdString(),
                  limit == 1024 ? "the file-size limit is 1 KB (ulimit -f 1)" : "the file-size limit is 1500 bytes");
        // The limit belongs to the whole process, so it is put back before the next round and
        // before other tests write files.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    }
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"prefs.xml", "small"}));
}

TEST(FileReplacement, ASymlinkIsReplacedItselfNeverWrittenThrough)
{
    TempFolder temp;
    const fs::path outside = temp / "outside.txt";
    writeFile(outside, "not ours");
    // 0744 differs from kPrivate, so a change of permissions that followed the link would show in
    // the last check.
    fs::permissions(outside, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const fs::path link = temp / "prefs.xml";
    fs::create_symlink(outside, link);

    EXPECT_TRUE(platform::replaceFile(link, "ours", kPrivate));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readFile(link), "ours");
    EXPECT_EQ(permissionsOf(link), kPrivate);
    EXPECT_EQ(readFile(outside), "not ours");
    EXPECT_EQ(permissionsOf(outside), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

TEST(FileReplacement, StaleSiblingsAreRemovedAndNothingElse)
{
    TempFolder temp;
    // The shapes to remove: a dot, a name, a dot and six letters or digits, ending in .tmp; the
    // same without .tmp for certain names; and certain names followed by .saving.
    const char* stale[] = {".prefs.xml.a1B2c3.tmp", ".results.xml.ZZZZZZ.tmp", ".probe.000000.tmp",
                           ".prefs.xml.Qw3rty", ".prefs.xml temp.abcdef", "results.xml.saving", "matches.xml.saving"};
    // Near misses: "short" has five characters where six are needed, and .notes.txt.abcdef has six
    // but neither the .tmp ending nor a name that counts without it.
    const char* kept[] = {"prefs.xml", "prefs.xml temp", "results.xml", "prefs.xml.bad", "verevu2014.lock",
                          ".prefs.xml.short.tmp", ".notes.txt.abcdef", "my.tmp", ".hidden"};
    for (const char* name : stale)
        writeFile(temp / name, "left over");
    for (const char* name : kept)
        writeFile(temp / name, "keep");
    // Only files: a folder of such a name is not ours to remove.
    fs::create_directory(temp / ".results.xml.AAAAAA.tmp");

    platform::removeStaleReplacements(temp.path());
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    // Its name fits the pattern in full, so being a folder is all that spares it.
    expected.insert(".results.xml.AAAAAA.tmp");
    EXPECT_EQ(namesIn(temp.path()), expected);
}

TEST(FileReplacement, MovingAsideNeverOverwritesAnEarlierFile)
{
    TempFolder temp;
    const fs::path file = temp / "prefs.xml";
    // Each round writes the file anew, as the last one moved it away. The names run prefs.xml.bad,
    // then .bad.2, then .bad.3, and the contents checked after the loop show that none was
    // overwritten.
    for (int i = 1; i <= 3; ++i) {
        writeFile(file, "bad " + std::to_string(i));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        const fs::path aside = platform::moveAside(file);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readFile(aside), "bad " + std::to_string(i));
        // Kept aside, it is the user's alone.
        EXPECT_EQ(permissionsOf(aside), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(readFile(temp / "prefs.xml.bad"), "bad 1");
    EXPECT_EQ(readFile(temp / "prefs.xml.bad.2"), "bad 2");
    EXPECT_EQ(readFile(temp / "prefs.xml.bad.3"), "bad 3");
    // An empty path is how moveAside says that nothing was moved.
    EXPECT_TRUE(platform::moveAside(temp / "missing.xml").empty());

    // A symlink is moved itself; what it points to keeps its permissions.
    const fs::path elsewhere = temp / "elsewhere.xml";
    writeFile(elsewhere, "theirs");
    // Others may read this file, so narrowing permissions through the link, as is done for a plain
    // file moved aside, would be seen here.
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(elsewhere, temp / "results.xml");
    const fs::path asideLink = platform::moveAside(temp / "results.xml");
    EXPECT_TRUE(fs::is_symlink(asideLink));
    EXPECT_EQ(permissionsOf(elsewhere), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST(FileReplacement, FoldersAndFilesAreMadePrivateNeverThroughASymlinkedFile)
{
    TempFolder temp;
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const fs::path folder = temp / "data";
    fs::create_directory(folder);
    fs::permissions(folder, open);
    const fs::path file = folder / "prefs.xml";
    writeFile(file, "mine");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // A folder reached through a symlink is the folder itself.
    fs::create_directory_symlink(folder, temp / "link");
    // The link is followed and the folder behind it goes from 0755 to 0700.
    EXPECT_TRUE(platform::makePrivateFolder(temp / "link"));
    EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
    EXPECT_TRUE(platform::makePrivateFile(file));
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    // A read-only file stays read-only.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    // Permissions are only taken away, not set to 0600: 0440 becomes 0400, and the owner gains no
    // write permission.
    EXPECT_TRUE(platform::makePrivateFile(file));
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read);

    const fs::path elsewhere = temp / "elsewhere.xml";
    writeFile(elsewhere, "theirs");
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(elsewhere, temp / "linked.xml");
    // Unlike a folder, a file reached through a symlink is refused, and the file it points to
    // stays as it was.
    EXPECT_FALSE(platform::makePrivateFile(temp / "linked.xml"));
    EXPECT_EQ(permissionsOf(elsewhere), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_FALSE(platform::makePrivateFile(temp / "missing.xml"));
    EXPECT_FALSE(platform::makePrivateFolder(temp / "missing"));
}

TEST(FileReplacement, AFolderTakesNewFilesOnlyWhenItExistsAndIsWritable)
{
    TempFolder temp;
    EXPECT_TRUE(platform::folderTakesNewFiles(temp.path()));
    // Asking must leave no trace in the folder, however the answer was found.
    EXPECT_TRUE(namesIn(temp.path()).empty());
    EXPECT_FALSE(platform::folderTakesNewFiles(temp / "missing"));
    if (::geteuid() != 0) { // permissions do not stop root
        fs::create_directory(temp / "locked");
        // The owner may list and enter the folder but not write to it, so no file can be created
        // there.
        fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(platform::folderTakesNewFiles(temp / "locked"));
    }
}

// What the record of the run's saves says of a kept file, as each save's
// replacement reports how it went: changed only where what the run holds
// differs from what the file holds; saved once a replacement landed and
// nothing newer is held; not saved, with the system's error, where the
// last save failed and nothing newer is held. A save whose replacement has
// already said it failed is not counted again by its keeper.
TEST(FileReplacement, TheRecordOfTheRunsSavesSaysWhatEachSaveLeft)
{
    TempFolder temp;
    using State = std::optional<platform::KeptFileState>;
    // A replacement of the file that lands, or fails as its folder is gone.
    const auto save = [&](const fs::path& file, const std::string& fingerprint, bool lands) {
        // The save is noted before its replacement starts, so that a landing has a noted save to
        // be matched with. The id is what a failure is reported by.
        const uint64_t id = platform::noteSaveOf(file, fingerprint);
        // A failing save aims at a folder that does not exist, so the path tried is not the one
        // the save was noted for. The failure is therefore reported below by id.
        const bool committed = platform::replaceFile(lands ? file : temp / "gone" / file.filename(), fingerprint);
        if (!committed && !lands)
            platform::noteSaveFailed(id, ENOENT);
        return committed;
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> steps;
        State state;
        int error;
    } cases[] = {
        {"read, nothing changed", [](const fs::path& f) { platform::noteKeptFileRead(f, "a"); }, std::nullopt, 0},
        {"read, then changed",
         [](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             // The file holds "a" and the run now holds "b": they differ, so the change is
             // unsaved.
             platform::noteKeptFileHeld(f, "b");
         },
         platform::KeptFileState::Unsaved, 0},
        {"changed, then changed back",
         [](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             platform::noteKeptFileHeld(f, "b");
             // What is held equals what was read again, so the earlier change leaves nothing to
             // report.
             platform::noteKeptFileHeld(f, "a");
         },
         std::nullopt, 0},
        {"saved",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             save(f, "b", true);
         },
         platform::KeptFileState::Saved, 0},
        {"saved as it was",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             // A save that landed counts as saved even with the same contents, unlike a file that
             // was merely read.
             save(f, "a", true);
         },
         platform::KeptFileState::Saved, 0},
        {"its save failed",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             save(f, "b", false);
         },
         platform::KeptFileState::NotSaved, ENOENT},
        {"its save failed, then changed again",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "a");
             save(f, "b", false);
             // The newer "c" takes the place of the failure: the state becomes unsaved and ENOENT
             // is no longer reported.
             platform::noteKeptFileHeld(f, "c");
         },
         platform::KeptFileState::Unsaved, 0},
        {"a save landed before a newer one",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "");
             platform::noteSaveOf(f, "a");
             platform::noteSaveOf(f, "b");
             // Only "a" lands, while "b" was noted after it and is what the run holds, so the file
             // is not yet up to date.
             platform::replaceFile(f, "a");
         },
         platform::KeptFileState::Unsaved, 0},
        {"two saves, both landed",
         [&](const fs::path& f) {
             platform::noteKeptFileRead(f, "");
             const uint64_t first = platform::noteSaveOf(f, "a");
             platform::noteSaveOf(f, "b");
             platform::replaceFile(f, "a");
             platform::replaceFile(f, "b");
             // Said by a keeper whose replacement already said it landed.
             platform::noteSaveFailed(first, EIO);
         },
         platform::KeptFileState::Saved, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file of its own, kept1.xml to kept9.xml, because the record outlives a
        // case and an earlier one's entry would otherwise be found.
        const fs::path file = temp / ("kept" + std::to_string(++n) + ".xml");
        c.steps(file);
        State state;
        int error = 0;
        // Entries are matched by file name without the folder. If none matches, `state` stays
        // empty, which is what the cases with nothing to report expect.
        for (const platform::KeptFile& kept : platform::keptFiles()) {
            if (kept.name == file.filename().string()) {
                state = kept.state;
                error = kept.error;
            }
        }
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(error, c.error);
    }
    // One case above noted a save of "b" and never started its replacement; that must not count as
    // under way either.
    EXPECT_TRUE(platform::savesNow().underWay.empty());
}
