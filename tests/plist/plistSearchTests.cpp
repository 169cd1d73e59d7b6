// Value search, the diagnostic dump and saving a hidden file.

#include "PlistTestSupport.h"

#include "plist/plist.h"
#include "plist/plistClipboard.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using plisttest::readFile;
using plisttest::TempDir;
using plisttest::writeFile;

namespace {

// Opens small files through plist and checks the value search, the dump with its search markers
// and saving as a hidden file. Each test hands a body to the fixture's open, which wraps it in
// kHeader and kFooter, writes it to s.xml in a temporary directory and loads it. A search leaves
// its result in the found fields of the object and also changes the markers that the dump shows,
// so the order of calls within a test matters.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
const std::string kFooter = "</dict>\n</plist>\n";

struct SearchFixture : ::testing::Test {
    // Declared before p and so destroyed after it, which lets the directory outlive the object
    // opened from it.
    TempDir dir;
    std::unique_ptr<plist> p;

    // Has to run first in a test, as p is null until then. A failed assertion in here ends just
    // this function, not the calling test.
    void open(const std::string& body)
    {
        const fs::path file = dir / "s.xml";
        writeFile(file, kHeader + body + kFooter);
        p = std::make_unique<plist>(file);
        ASSERT_FALSE(p->error());
    }
};

using plistSearch = SearchFixture;

TEST_F(plistSearch, FindThenFindNextInTreeOrder)
{
    open("\t<key>A</key>\n\t<string>the Needle here</string>\n"
         "\t<key>Empty</key>\n\t<dict/>\n"
         "\t<key>D</key>\n\t<dict>\n\t\t<key>B</key>\n\t\t<string>NEEDLE again</string>\n\t</dict>\n");
    ASSERT_TRUE(p->Find("needle"));
    EXPECT_EQ(p->foundDict, p->root);
    EXPECT_EQ(p->foundKey, "A");
    EXPECT_EQ(p->foundValue, "the Needle here");
    EXPECT_EQ(p->foundType, "string");
    ASSERT_TRUE(p->FindNext("needle"));
    EXPECT_EQ(p->foundDict, p->root->child("D"));
    EXPECT_EQ(p->foundKey, "B");
    // With no further match the found fields keep the last hit; Find starts again from the top.
    EXPECT_FALSE(p->FindNext("NEEDLE"));
    EXPECT_EQ(p->foundKey, "B");
    ASSERT_TRUE(p->Find("needle"));
    EXPECT_EQ(p->foundKey, "A");
    // The search reads only: the empty dict got no empty key.
    EXPECT_EQ(p->root->child("Empty")->count(), 0);
    EXPECT_EQ(p->root->count(), 3);
}

TEST_F(plistSearch, ContainerNamesAreNotMatchesAndNewTextRestarts)
{
    open("\t<key>needle</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>hay</string>\n\t</dict>\n"
         "\t<key>a</key>\n\t<string>hay one</string>\n\t<key>b</key>\n\t<integer>7</integer>\n");
    EXPECT_FALSE(p->Find("needle"));
    // A failed Find, in contrast to a failed FindNext, empties the found fields. The text occurs
    // here just as the name of a container, which the search does not match.
    EXPECT_EQ(p->foundDict, nullptr);
    EXPECT_EQ(p->foundKey, "");
    EXPECT_EQ(p->foundValue, "");
    EXPECT_EQ(p->foundType, "");
    ASSERT_TRUE(p->FindNext("HAY"));
    EXPECT_EQ(p->foundKey, "x");
    // Case makes no difference to what counts as the same text, so this goes on behind x instead
    // of starting over.
    ASSERT_TRUE(p->FindNext("hay"));
    EXPECT_EQ(p->foundKey, "a");
    ASSERT_TRUE(p->FindNext("7"));
    EXPECT_EQ(p->foundType, "integer");
}

TEST_F(plistSearch, ChangedValueIsReportedAgain)
{
    open("\t<key>a</key>\n\t<string>match</string>\n");
    ASSERT_TRUE(p->Find("match"));
    EXPECT_FALSE(p->FindNext("match"));
    // Writing the value makes the key eligible again, although the search had already reported it.
    p->root->SetString("a", "match again");
    ASSERT_TRUE(p->FindNext("match"));
    EXPECT_EQ(p->foundValue, "match again");
}

TEST_F(plistSearch, DumpShowsMarkersAndEscapes)
{
    open("\t<key>a</key>\n\t<string>x &lt; y</string>\n"
         "\t<key>t</key>\n\t<boolean>TRUE</boolean>\n"
         "\t<key>l</key>\n\t<array>\n\t\t<string>e</string>\n\t\t<dict/>\n\t</array>\n"
         "\t<key>bin</key>\n\t<data>\n\tQUJD\n\t</data>\n");
    // A key set in memory carries the search marker, while those just read from the file carry
    // nosearch; array elements have no marker.
    p->root->SetInteger("n", 1);
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<plist version=\"1.0\">\r<dict>\r"
                                 "\t<key>a</key>\r\t<nosearch/>\r\t<string>x &lt; y</string>\r"
                                 "\t<key>t</key>\r\t<nosearch/>\r\t<true/>\r"
                                 "\t<key>l</key>\r\t<nosearch/>\r\t<array>\r\t\t<string>e</string>\r\t\t<dict/>\r\t</array>\r"
                                 "\t<key>bin</key>\r\t<nosearch/>\r\t<data>\r\tQUJD\r\t</data>\r"
                                 "\t<key>n</key>\r\t<search/>\r\t<integer>1</integer>\r"
                                 "</dict>\r</plist>\r";
    EXPECT_EQ(p->DumpText(), expected);

    struct Clipboard : plistClipboard {
        std::string text;
        void setText(const std::string& t) override { text = t; }
    };
    auto clipboard = std::make_shared<Clipboard>();
    plist::setClipboard(clipboard);
    p->Dump();
    // The clipboard is set for the whole class, so it is taken back to keep later tests from
    // writing into this one.
    plist::setClipboard(nullptr);
    EXPECT_EQ(clipboard->text, expected);

    // After a search every leaf key of a dict has its marker.
    p->Find("nothing");
    EXPECT_NE(p->DumpText().find("\t<key>a</key>\r\t<search/>\r"), std::string::npos);
    EXPECT_NE(p->DumpText().find("\t<key>l</key>\r\t<nosearch/>\r"), std::string::npos);
}

TEST_F(plistSearch, EmptyTreeDump)
{
    open("");
    EXPECT_EQ(p->DumpText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<plist version=\"1.0\">\r<dict>\r</dict>\r</plist>\r");
}

TEST_F(plistSearch, SaveAsInvisibleWritesLikeSaveAndHides)
{
    open("\t<key>a</key>\n\t<string>x</string>\n");
    p->root->SetString("b", "y");
    // An empty path stands for the file that was opened, here s.xml.
    p->SaveAsInvisible(fs::path());
    const std::string saved = readFile(dir / "s.xml");
    EXPECT_EQ(saved, kHeader + "\t<key>a</key>\n\t<string>x</string>\n\t<key>b</key>\n\t<string>y</string>\n" + kFooter);
    EXPECT_EQ(readFile(dir / ".hidden"), "s.xml\n");

    // Saving again under the same name must not add a second line to the list.
    p->SaveAsInvisible(dir / "s.xml");
    EXPECT_EQ(readFile(dir / ".hidden"), "s.xml\n");

    p->SaveAsInvisible(dir / "copy.xml");
    EXPECT_EQ(readFile(dir / "copy.xml"), saved);
    EXPECT_EQ(readFile(dir / ".hidden"), "s.xml\ncopy.xml\n");
}

} // namespace
