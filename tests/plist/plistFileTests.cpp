// The file object: headers, missing and odd files, saving, binary files and
// the lifetime of trees.

#include "PlistTestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plisttest::describe;
using plisttest::readFile;
using plisttest::TempDir;
using plisttest::writeFile;

namespace {

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n<dict>\n";
const std::string kFooter = "</dict>\n</plist>\n";

// Nested dicts, arrays, data, booleans, dates, integers and reals, as the
// writer lays them out.
const std::string kRichBody = "\t<key>Name</key>\n\t<string>Zodada &amp; friends</string>\n"
                              "\t<key>Count</key>\n\t<integer>-12</integer>\n"
                              "\t<key>Ratio</key>\n\t<real>0.75</real>\n"
                              "\t<key>Kickoff</key>\n\t<date>2014-06-12T17:00:00Z</date>\n"
                              "\t<key>Saved</key>\n\t<date>2014-07-13 21:30:00</date>\n"
                              "\t<key>Flag</key>\n\t<true/>\n"
                              "\t<key>Off</key>\n\t<false/>\n"
                              "\t<key>Blob</key>\n\t<data>\n\tQUJDREVGRw==\n\t</data>\n"
                              "\t<key>Matches</key>\n\t<array>\n"
                              "\t\t<dict>\n\t\t\t<key>T</key>\n\t\t\t<integer>1</integer>\n"
                              "\t\t\t<key>Events</key>\n\t\t\t<array>\n\t\t\t\t<string>GS</string>\n"
                              "\t\t\t\t<string>YC</string>\n\t\t\t</array>\n\t\t</dict>\n"
                              "\t\t<dict/>\n\t\t<array/>\n\t</array>\n"
                              "\t<key>Empty</key>\n\t<dict/>\n"
                              "\t<key>Nested</key>\n\t<dict>\n\t\t<key>Deeper</key>\n\t\t<dict>\n"
                              "\t\t\t<key>x</key>\n\t\t\t<string></string>\n\t\t</dict>\n\t</dict>\n";

std::vector<std::string> standardLines()
{
    return {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
        "<plist version=\"1.0\">", "<dict>"};
}

TEST(plistFile, RichFileResavesByteIdentical)
{
    TempDir dir;
    const fs::path file = dir / "rich.xml";
    writeFile(file, kHeader + kRichBody + kFooter);
    plist p(file);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_EQ(p.headers(), standardLines());
    EXPECT_EQ(p.root->name(), "root");
    EXPECT_EQ(p.root->child("Matches")->index(0)->child("Events")->GetString("1"), "YC");
    p.Save();
    EXPECT_FALSE(p.error());
    EXPECT_EQ(readFile(file), kHeader + kRichBody + kFooter);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(plistFile, HeaderRules)
{
    TempDir dir;
    struct Case {
        std::string text;
        std::vector<std::string> headers;
        std::string error;
        std::string tree;
    };
    const std::vector<Case> cases = {
        {"<dict>\n<key>a</key><string>x</string>\n</dict>\n</plist>\n", {"<dict>"}, "", "a:string=x"},
        {"<?xml version=\"1.0\"?>\n<DICT>\n<key>a</key><string>x</string>\n</DICT>\n", {"<?xml version=\"1.0\"?>", "<DICT>"},
            "", "a:string=x"},
        {"<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n<key>a</key><string>x</string>\n</dict>\n</plist>\n",
            {"<?xml version=\"1.0\"?>", "<plist version=\"1.0\"><dict>", "<key>a</key><string>x</string>", "</dict>",
                "</plist>"},
            "Not a plist file", ""},
        {"", {}, "Not a plist file", ""},
        {"<plist version=\"1.0\">\n<dict/>\n</plist>\n", {"<plist version=\"1.0\">", "<dict/>"}, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = dir / ("case" + std::to_string(n++) + ".xml");
        writeFile(file, c.text);
        plist p(file);
        EXPECT_EQ(p.headers(), c.headers) << c.text;
        EXPECT_EQ(p.errorMessage(), c.error) << c.text;
        EXPECT_EQ(describe(*p.root), c.tree) << c.text;
    }
}

TEST(plistFile, NotAPlistFileHasOwnerlessRootAndSavesReadableFile)
{
    TempDir dir;
    const fs::path file = dir / "empty.xml";
    writeFile(file, "");
    plist p(file);
    EXPECT_EQ(p.errorMessage(), "Not a plist file");
    EXPECT_EQ(p.root->name(), "");
    EXPECT_EQ(p.root->errorState(), nullptr);
    p.root->SetString("k", "v");
    p.Save();
    plist again(file);
    EXPECT_FALSE(again.error()) << again.errorMessage();
    EXPECT_EQ(again.root->GetString("k"), "v");
}

TEST(plistFile, ReadBoundsAndRepeatedKeys)
{
    TempDir dir;
    const fs::path file = dir.path() / "bounded.xml";
    const std::string body = "\t<key>a</key>\n\t<array>\n\t\t<dict/>\n\t\t<dict/>\n\t\t<string>x</string>\n"
                             "\t</array>\n\t<key>b</key>\n\t<true/>\n";
    writeFile(file, kHeader + body + kFooter);
    // Five values: the array, its three elements and the Boolean.
    for (const int64_t bound : {0, 5, 4}) {
        SCOPED_TRACE(bound);
        const plist data(file, plist::ReadBounds{bound});
        EXPECT_EQ(data.damaged(), bound == 4);
        EXPECT_EQ(data.error(), bound == 4);
        EXPECT_EQ(describe(*data.root), bound == 4 ? "" : "a:array{0:dict{} 1:dict{} 2:string=x} b:boolean=true");
        if (bound == 4) {
            EXPECT_EQ(data.errorMessage(), "Damaged file: more than 4 values");
        }
        EXPECT_FALSE(data.repeatedKey());
    }

    // A dict that holds a key twice (letter case aside) is said so; arrays
    // number their elements and hold no keys.
    writeFile(file, kHeader + "\t<key>a</key>\n\t<string>1</string>\n\t<key>d</key>\n\t<dict>\n"
                              "\t\t<key>x</key>\n\t\t<string>1</string>\n\t\t<key>X</key>\n\t\t<string>2</string>\n"
                              "\t</dict>\n" + kFooter);
    EXPECT_TRUE(plist(file).repeatedKey());
    writeFile(file, kHeader + body + kFooter);
    EXPECT_FALSE(plist(file).repeatedKey());
}

TEST(plistFile, MissingFileSavesCompleteFile)
{
    TempDir dir;
    const fs::path file = dir / "prefs.xml";
    plist p(file);
    EXPECT_TRUE(p.error());
    EXPECT_EQ(p.errorMessage(), fs::absolute(file).string() + " does not exist");
    EXPECT_EQ(p.root->name(), "root");
    p.root->SetInteger("MainWindowTop", 40);
    p.root->AddChild("Empty");
    p.Save();
    EXPECT_EQ(readFile(file), kHeader + "\t<key>MainWindowTop</key>\n\t<integer>40</integer>\n"
                                        "\t<key>Empty</key>\n\t<dict/>\n" + kFooter);
    plist again(file);
    EXPECT_FALSE(again.error());
    EXPECT_EQ(again.headers(), standardLines());
}

TEST(plistFile, FallbackIsReadAndFirstFileWritten)
{
    TempDir dir;
    const fs::path fallback = dir / "default.xml";
    const fs::path file = dir / "user.xml";
    writeFile(fallback, kHeader + "\t<key>a</key>\n\t<string>x</string>\n" + kFooter);
    plist p(file, fallback);
    EXPECT_FALSE(p.error());
    EXPECT_EQ(p.root->GetString("a"), "x");
    p.root->SetString("a", "y");
    p.Save();
    EXPECT_EQ(plist(file).root->GetString("a"), "y");
    EXPECT_EQ(plist(fallback).root->GetString("a"), "x");
}

TEST(plistFile, UnwritableTargetReportsAndKeepsFile)
{
    TempDir dir;
    plist p(dir / "no-folder" / "x.xml");
    p.Save();
    EXPECT_EQ(p.errorMessage(), "Could not open file for saving");

}

// What stands in the file's place but cannot be read is not known to be
// damaged: it is reported, and Save never writes over it.
TEST(plistFile, AFileThatCannotBeReadIsNeitherDamagedNorWrittenOver)
{
    TempDir dir;
    const fs::path folder = dir / "folder.xml";
    fs::create_directory(folder);
    writeFile(folder / "inside", "kept");
    const fs::path pipe = dir / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::pair<fs::path, std::string>> cases = {{folder, "a folder"}, {pipe, "not a regular file"}};
    const fs::path locked = dir / "locked.xml";
    if (::geteuid() != 0) { // permissions do not stop root
        writeFile(locked, kHeader + "\t<key>a</key>\n\t<string>x</string>\n" + kFooter);
        fs::permissions(locked, fs::perms::none);
        cases.push_back({locked, "Permission denied"});
    }
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        plist p(file);
        EXPECT_TRUE(p.unreadable());
        EXPECT_FALSE(p.damaged());
        EXPECT_EQ(p.errorMessage(), fs::absolute(file).string() + " could not be read: " + reason);
        EXPECT_EQ(p.root->count(), 0);
        p.root->SetString("k", "v");
        p.Save();
        EXPECT_TRUE(p.saveFailed());
        EXPECT_EQ(p.errorMessage(), "Could not read " + file.string() + "; not saved");
    }
    EXPECT_EQ(readFile(folder / "inside"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(fs::exists(locked) ? 3 : 2, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST(plistFile, SaveKeepsFilePermissions)
{
    TempDir dir;
    const fs::path file = dir / "prefs.xml";
    writeFile(file, kHeader + kFooter);
    ::chmod(file.c_str(), 0640);
    plist p(file);
    p.root->SetString("k", "v");
    p.Save();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(plistFile, HeldSubtreeOutlivesItsFileAndReplacedTreeIsFreed)
{
    TempDir dir;
    const fs::path file = dir / "rich.xml";
    writeFile(file, kHeader + kRichBody + kFooter);
    std::shared_ptr<plistDict> matches;
    std::weak_ptr<plistDict> oldRoot;
    {
        plist p(file);
        matches = p.root->child("Matches");
        oldRoot = p.root;
        std::weak_ptr<plistDict> replaced = p.root->child("Nested");
        p.root->Remove("Nested");
        EXPECT_TRUE(replaced.expired());
    }
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_EQ(matches->parent(), nullptr);
    auto first = matches->index(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->GetBoolean("T"));
    ASSERT_NE(first->errorState(), nullptr);
    EXPECT_TRUE(first->errorState()->error);
    EXPECT_EQ(first->errorState()->errorMessage, "Type Mismatch: T is a integer");
    EXPECT_EQ(first->child("Events")->GetString("0"), "GS");
}

// --- Binary files ---------------------------------------------------------------

fs::path makeBinary(const TempDir& dir, const std::string& name, const std::string& body)
{
    const fs::path xml = dir / (name + ".source");
    writeFile(xml, kHeader + body + kFooter);
    const fs::path bin = dir / name;
    EXPECT_TRUE(plisttest::plistutil(xml, bin, "bin"));
    fs::remove(xml);
    return bin;
}

bool isBinaryFile(const fs::path& file)
{
    return readFile(file).rfind("bplist", 0) == 0;
}

std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(plistBinaryFile, ReadEditSaveBackAsBinary)
{
    TempDir dir;
    const fs::path file = makeBinary(dir, "data.plist",
        "\t<key>Name</key>\n\t<string>Zodada</string>\n\t<key>Goals</key>\n\t<integer>3</integer>\n"
        "\t<key>List</key>\n\t<array>\n\t\t<real>1.5</real>\n\t</array>\n");
    ::chmod(file.c_str(), 0640);
    const fs::path temp = dir / "data.plist temp";
    writeFile(temp, "leftover from an earlier run");
    {
        plist p(file);
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_TRUE(p.isBinary());
        EXPECT_EQ(p.savePath(), temp);
        EXPECT_EQ(p.org(), file);
        EXPECT_EQ(p.root->GetString("Name"), "Zodada");
        EXPECT_EQ(p.root->GetInteger("Goals"), 3);
        EXPECT_DOUBLE_EQ(p.root->child("List")->GetDouble("0"), 1.5);
        // The XML copy is made at once, private to the user.
        EXPECT_EQ(readFile(temp).rfind("<?xml", 0), 0u);
        EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        p.root->SetString("Name", "Verevu");
        p.root->SetInteger("Goals", 4);
        p.Save();
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_NE(readFile(temp).find("<string>Verevu</string>"), std::string::npos);
        p.Save(true);
        EXPECT_FALSE(fs::exists(temp));
    }
    EXPECT_TRUE(isBinaryFile(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The peer tool reads what was written.
    ASSERT_TRUE(plisttest::plistutil(file, dir / "check.xml", "xml"));
    EXPECT_NE(readFile(dir / "check.xml").find("<string>Verevu</string>"), std::string::npos);
    fs::remove(dir / "check.xml");
    plist again(file);
    EXPECT_EQ(again.root->GetString("Name"), "Verevu");
    EXPECT_EQ(again.root->GetInteger("Goals"), 4);
    again.Cleanup();
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(plistBinaryFile, EmptyTopDictIsReadAndSaved)
{
    TempDir dir;
    const fs::path file = makeBinary(dir, "empty.plist", "");
    plist p(file);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    p.root->SetBoolean("On", true);
    p.Save(true);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_TRUE(isBinaryFile(file));
    EXPECT_TRUE(plist(file).root->GetBoolean("On", false));
}

TEST(plistBinaryFile, MarkupCharactersRoundTripThroughTheBinaryFormat)
{
    TempDir dir;
    const fs::path file = makeBinary(dir, "data.plist",
        "\t<key>Name</key>\n\t<string>Zodada &amp; friends</string>\n"
        "\t<key>a&amp;b &lt;c&gt;</key>\n\t<string>kept</string>\n");
    {
        plist p(file);
        ASSERT_FALSE(p.error()) << p.errorMessage();
        EXPECT_EQ(p.root->GetValue("Name"), "Zodada & friends");
        EXPECT_EQ(p.root->GetValue("a&b <c>"), "kept");
        p.root->SetString("Name", "Tom & Jerry <3> &amp;");
        p.Save(true);
        EXPECT_FALSE(p.saveFailed()) << p.errorMessage();
    }
    EXPECT_TRUE(isBinaryFile(file));
    plist again(file);
    EXPECT_EQ(again.root->GetValue("Name"), "Tom & Jerry <3> &amp;");
    EXPECT_EQ(again.root->GetValue("a&b <c>"), "kept");
    again.Cleanup();
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// Binary files that are no property list, or nested past the bound the XML
// reader keeps: refused while they are bytes, so nothing large is built or
// written, and never replaced.
TEST(plistBinaryFile, DamagedOrTooDeepBinaryFilesAreRefusedBeforeAnythingIsWritten)
{
    using namespace plisttest::bplist;
    const std::string tooDeep = "Damaged file: nested deeper than 256 levels";
    // Forty arrays each holding the next one twice: written out, 2^40 elements.
    std::vector<std::string> doubling;
    for (uint32_t i = 0; i < 40; ++i)
        doubling.push_back(array({i + 1, i + 1}));
    doubling.push_back(integer(1));
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"garbage", std::string("bplist00") + std::string("\x01\xff\x00\x13garbage", 11), "Not a plist file"},
        {"truncated", nested(3).substr(0, 40), "Not a plist file"},
        {"257 levels", nested(257), tooDeep},
        {"20000 levels", nested(20000), tooDeep},
        {"a dict within itself", file({ascii("a"), dict({0}, {1})}, 1), "Not a plist file"},
        {"shared arrays", file(doubling, 0), "Damaged file: its containers repeat into a tree larger than the file"},
        {"an array on top", file({array({})}, 0), "Not a plist file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data = dir / "data.plist";
        writeFile(data, c.bytes);
        plist p(data);
        EXPECT_TRUE(p.damaged());
        EXPECT_FALSE(p.unreadable());
        EXPECT_EQ(p.errorMessage(), c.error);
        EXPECT_EQ(p.root->count(), 0);
        EXPECT_EQ(entriesIn(dir.path()), 1u); // no copy stands for it
        p.root->SetString("k", "v");
        p.Save(true);
        EXPECT_TRUE(p.saveFailed());
        EXPECT_EQ(readFile(data), c.bytes);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST(plistBinaryFile, NestingUpToTheBoundAndSharedLeavesAreRead)
{
    using namespace plisttest::bplist;
    TempDir dir;
    writeFile(dir / "deep.plist", nested(256));
    plist deep(dir / "deep.plist");
    ASSERT_FALSE(deep.error()) << deep.errorMessage();
    std::shared_ptr<plistDict> node = deep.root;
    for (int level = 0; level < 256; ++level)
        node = node->findChild("a");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetString("Name"), "bottom");

    // A container referred to twice, as some writers share them, is read
    // at both places.
    writeFile(dir / "shared.plist", file({ascii("a"), ascii("b"), ascii("x"), dict({2}, {2}), dict({0, 1}, {3, 3})}, 4));
    plist shared(dir / "shared.plist");
    ASSERT_FALSE(shared.error()) << shared.errorMessage();
    EXPECT_EQ(shared.root->child("a")->GetString("x"), "x");
    EXPECT_EQ(shared.root->child("b")->GetString("x"), "x");
}

// Where the copy cannot be written (here a folder with something in it
// stands in its place) the file is read in memory; Save then fails and
// leaves the file as it was.
TEST(plistBinaryFile, ABinaryFileIsReadInMemoryWhenItsCopyCannotBeWritten)
{
    TempDir dir;
    const fs::path file = makeBinary(dir, "data.plist", "\t<key>Name</key>\n\t<string>Zodada</string>\n");
    const std::string original = readFile(file);
    fs::create_directory(dir / "data.plist temp");
    writeFile(dir / "data.plist temp" / "inside", "in the way");
    plist p(file);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_EQ(p.root->GetString("Name"), "Zodada");
    p.root->SetString("Name", "Verevu");
    p.Save();
    EXPECT_TRUE(p.saveFailed());
    EXPECT_EQ(p.errorMessage(), "Could not open file for saving");
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

} // namespace
