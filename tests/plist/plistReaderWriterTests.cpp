// The line reader and the writer of the one-element-per-line layout.

#include "PlistTestSupport.h"

#include "plist/plistLineWriter.h"

#include <gtest/gtest.h>

#include <ostream>

using plisttest::describe;
using plisttest::readBody;

namespace {

// Runs texts through the line-based reader and the writer and compares the resulting trees and
// output. The reader table feeds each body to readBody and has describe flatten the tree to one
// line, so a whole layout is checked as a single string. The writer tests build trees in memory or
// read them, then take the text from WriteText through the written helper. That text holds a
// node's content without its own tags, so a test that reads it back has to add the dict end tag.
struct ReadCase {
    // Also becomes the test name through the lambda at the end of the table, so it must be unique
    // and made of letters and digits.
    const char* name;
    // Starts inside the root dict, whose opening tag is not part of it, and ends with the root's
    // end tag unless a cut-off text is being tried.
    std::string body;
    // Elements appear as key:type=value and containers as type{...}, with a line break in a value
    // shown as \r. An empty value keeps its equals sign, while one that was never closed has none.
    std::string tree;
};

// Named by the instantiation; printed as nothing more.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class plistReaderTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(plistReaderTable, ReadsTree)
{
    const ReadCase& c = GetParam();
    auto root = readBody(c.body);
    EXPECT_EQ(describe(*root), c.tree) << c.body;
}

// A string that spans lines gets a carriage return after each of them: line1 and line2 become
// line1\rline2\r even though the end tag follows line2 directly. A data block drops its tabs and
// breaks. Array numbers count lines, not elements: with a blank line between p and q, q gets
// number 2. Tag names match in any case, but an end tag with a blank after it does not end its
// container, so y still lands in d. A key read again as another kind of container replaces the
// first.
INSTANTIATE_TEST_SUITE_P(Layouts, plistReaderTable,
    ::testing::Values(
        ReadCase{"KeyAndValueLines", "\t<key>a</key>\n\t<string>x</string>\n</dict>\n", "a:string=x"},
        ReadCase{"KeyAndValueOnOneLine", "<key>a</key><string>x</string>\n<key>b</key><integer>5</integer>\n</dict>\n",
            "a:string=x b:integer=5"},
        ReadCase{"ValueClosedOnNextLine", "<key>a</key>\n<string>line1\n</string>\n</dict>\n", "a:string=line1\\r"},
        ReadCase{"ValueOverTwoLines", "<key>a</key>\n<string>line1\nline2</string>\n</dict>\n",
            "a:string=line1\\rline2\\r"},
        ReadCase{"StringKeepsItsBlankLinesAndTabs",
            "<key>a</key>\n<string>one\n\n\ttwo\n</string>\n<key>b</key><string>y</string>\n</dict>\n",
            "a:string=one\\r\\r\ttwo\\r b:string=y"},
        ReadCase{"StringOverLinesDecodedOnce", "<key>a</key>\n<string>&amp;lt;\n&amp;gt;</string>\n</dict>\n",
            "a:string=&lt;\\r&gt;\\r"},
        ReadCase{"DataBlockJoined", "<key>d</key>\n\t<data>\n\tQUJD\n\tREVG\n\t</data>\n</dict>\n", "d:data=QUJDREVG"},
        ReadCase{"WritersEntitiesDecodedOthersKept",
            "<key>a &amp;lt;&gt;</key><string>x &lt;b&gt; &amp; c &amp;amp; &quot; &apos; & d</string>\n</dict>\n",
            "a &lt;>:string=x <b> & c &amp; &quot; &apos; & d"},
        ReadCase{"EmptyString", "<key>a</key><string></string>\n</dict>\n", "a:string="},
        ReadCase{"EmptyDictDoesNotEndParent",
            "<key>e</key>\n<dict/>\n<key>f</key>\n<string>y</string>\n</dict>\n", "e:dict{} f:string=y"},
        ReadCase{"EmptyArray", "<key>e</key>\n<array/>\n<key>f</key>\n<true/>\n</dict>\n", "e:array{} f:boolean=true"},
        ReadCase{"EmptyContainerOnTwoLines", "<key>e</key>\n<dict>\n</dict>\n<key>f</key>\n<false/>\n</dict>\n",
            "e:dict{} f:boolean=false"},
        ReadCase{"BooleansAnyCase", "<key>t</key><TRUE/>\n<key>f</key><False/>\n</dict>\n",
            "t:boolean=true f:boolean=false"},
        ReadCase{"TagsInCapitals", "<KEY>a</KEY>\n<STRING>x</STRING>\n</DICT>\n<key>b</key><string>y</string>\n",
            "a:string=x"},
        ReadCase{"UnknownTypeKept", "<key>u</key><foo>bar</foo>\n</dict>\n", "u:foo=bar"},
        ReadCase{"EndTagFollowedByBlankDoesNotEnd",
            "<key>d</key>\n<dict>\n<key>x</key><string>1</string>\n</dict> \n<key>y</key><string>2</string>\n"
            "</dict>\n<key>z</key><string>3</string>\n</dict>\n",
            "d:dict{x:string=1 y:string=2} z:string=3"},
        ReadCase{"EndTagIndentedWithTabsEnds",
            "<key>d</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>1</string>\n\t</dict>\n\t<key>y</key>\n"
            "\t<string>2</string>\n</dict>\n",
            "d:dict{x:string=1} y:string=2"},
        ReadCase{"CutInsideNestedDict",
            "<key>d</key>\n<dict>\n<key>x</key>\n<string>1</string>\n<key>e</key>\n<dict>\n<key>y</key>\n<string>cut",
            "d:dict{x:string=1 e:dict{y:string}}"},
        ReadCase{"ArrayNumberedByLines",
            "<key>a</key>\n<array>\n<string>p</string>\n<string>q</string>\n<string>r</string>\n<string>s</string>\n"
            "</array>\n</dict>\n",
            "a:array{0:string=p 1:string=q 2:string=r 3:string=s}"},
        ReadCase{"BlankLineInArrayMovesNumbering",
            "<key>a</key>\n<array>\n<string>p</string>\n\n<string>q</string>\n</array>\n</dict>\n",
            "a:array{0:string=p 2:string=q}"},
        ReadCase{"ArrayOfDicts",
            "<key>m</key>\n<array>\n<dict>\n<key>k</key><integer>1</integer>\n</dict>\n<dict>\n"
            "<key>k</key><integer>2</integer>\n</dict>\n</array>\n</dict>\n",
            "m:array{0:dict{k:integer=1} 1:dict{k:integer=2}}"},
        ReadCase{"CommentLineCarriesNoValue",
            "<key>a</key><string>x</string>\n<!-- a note -->\n<key>b</key><string>y</string>\n</dict>\n",
            "a:string=x b:string=y"},
        ReadCase{"SelfClosingScalarIsEmpty",
            "<key>a</key><string/>\n<key>b</key><string>y</string>\n</dict>\n", "a:string= b:string=y"},
        ReadCase{"StrayClosingTagChangesNothing",
            "<key>a</key><string>x</string>\n</integer>\n<key>b</key><string>y</string>\n</dict>\n",
            "a:string=x b:string=y"},
        ReadCase{"KeyReadAgainAsOtherContainerReplaces",
            "<key>d</key>\n<dict>\n<key>x</key><string>1</string>\n</dict>\n<key>d</key>\n<array>\n"
            "<string>a</string>\n</array>\n</dict>\n",
            "d:array{0:string=a}"},
        ReadCase{"KeyWithoutValueLeavesNoEntry", "<key>a</key>\n<key>b</key><string>y</string>\n</dict>\n",
            "b:string=y"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(plistReader, LineEndsLfCrLfAndLoneCrReadAlike)
{
    const std::string lf = "<key>a</key>\n<string>x</string>\n<key>b</key>\n<array>\n<integer>1</integer>\n"
                           "<integer>2</integer>\n</array>\n</dict>\n";
    std::string crlf, cr;
    // All three texts come from one source, so they differ in nothing but their line ends. A pair
    // of CR and LF has to count as one break, since an extra blank line would shift the array
    // numbers away from 0 and 1.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const std::string expected = "a:string=x b:array{0:integer=1 1:integer=2}";
    EXPECT_EQ(describe(*readBody(lf)), expected);
    EXPECT_EQ(describe(*readBody(crlf)), expected);
    EXPECT_EQ(describe(*readBody(cr)), expected);
}

TEST(plistReader, EndsAtOwnEndTagAndLeavesTheRest)
{
    const std::string text = "<key>a</key><string>x</string>\n</dict>\n</plist>\n";
    plistLineReader in(text);
    auto root = std::make_shared<plistDict>();
    // Load takes lines from the caller's reader and consumes its own end tag but nothing after it,
    // so the owner of the reader can go on with the line that follows.
    root->Load(&in, "root", false, nullptr, nullptr, true);
    std::string_view line;
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, "</plist>");
}

TEST(plistReader, NestingDeeperThanTheBoundIsRefused)
{
    // None of the dicts is closed, so a true result at the bound also shows that running out of
    // text does not by itself make Load fail.
    const auto nested = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i)
            body += "<key>k</key><dict>\n";
        return body;
    };
    for (const int depth : {plistDict::kMaxNestingDepth, plistDict::kMaxNestingDepth + 1, 200000}) {
        SCOPED_TRACE(depth);
        const std::string body = nested(depth);
        plistLineReader in(body);
        auto root = std::make_shared<plistDict>();
        EXPECT_EQ(root->Load(&in, "root", false, nullptr, nullptr, true), depth <= plistDict::kMaxNestingDepth);
        int levels = 0;
        // child() would add a missing k, so Exists has to be asked first or this loop would never
        // end.
        for (auto node = root; node->Exists("k"); node = node->child("k"))
            ++levels;
        // Reading stops at the container that goes one level too deep.
        EXPECT_EQ(levels, std::min(depth, plistDict::kMaxNestingDepth + 1));
    }
}

TEST(plistReader, ADeepTreeBuiltInMemoryIsFreedWithoutRecursion)
{
    auto root = std::make_shared<plistDict>();
    auto node = root;
    for (int i = 0; i < 100000; ++i) {
        node->AddChild("k");
        node = node->child("k");
    }
    // Letting go of the inner node first leaves root as the sole handle in this test, so its reset
    // brings down all 100000 levels in one go. Destructors nested that deep could exhaust the
    // stack.
    node.reset();
    root.reset(); // freeing the deep tree must not recurse
}

TEST(plistReader, TextOperations)
{
    // CodeToBrackets decodes lt, gt and amp just once, so "&amp;lt;" ends as "&lt;" and not as a
    // bracket, unlike with decodeEntities. Quotes stay untouched in both directions.
    EXPECT_EQ(plistDict::CodeToBrackets("&lt;a&gt; &amp;lt; & &quot;"), "<a> &lt; & &quot;");
    EXPECT_EQ(plistDict::BracketsToCode("<a> & \"b\""), "&lt;a&gt; &amp; \"b\"");
}

// --- Writer --------------------------------------------------------------------

std::string written(const std::shared_ptr<plistDict>& node, int depth = 1)
{
    return node->WriteText(depth);
}

TEST(plistWriter, EscapesMarkupInKeysAndValuesAndReadsBackTheSameText)
{
    auto root = std::make_shared<plistDict>();
    // The value already contains text that looks like entities. Its ampersands must be escaped
    // too, or "&lt;" would read back as "<".
    root->SetString("s", "a <b> & c &amp; &lt;");
    root->SetString("k&<y>", "v");
    const std::string text = written(root);
    EXPECT_EQ(text, "\t<key>s</key>\n\t<string>a &lt;b&gt; &amp; c &amp;amp; &amp;lt;</string>\n"
                    "\t<key>k&amp;&lt;y&gt;</key>\n\t<string>v</string>\n");
    EXPECT_EQ(describe(*readBody(text + "</dict>\n")), "s:string=a <b> & c &amp; &lt; k&<y>:string=v");
}

TEST(plistWriter, EmptyContainersBooleansAndData)
{
    auto root = std::make_shared<plistDict>();
    root->AddChild("d");
    root->AddArray("a");
    root->SetBoolean("t", true);
    root->SetBoolean("f", false);
    root->SetData("bin", "QUJD");
    EXPECT_EQ(written(root),
        "\t<key>d</key>\n\t<dict/>\n"
        "\t<key>a</key>\n\t<array/>\n"
        "\t<key>t</key>\n\t<true/>\n"
        "\t<key>f</key>\n\t<false/>\n"
        "\t<key>bin</key>\n\t<data>\n\tQUJD\n\t</data>\n");
}

TEST(plistWriter, BooleanTextDecidesTrueOrFalse)
{
    // The reader keeps the text as a value of type boolean, and the writer picks the tag from it:
    // "TRUE" matches in spite of its capitals, while "yes" comes out as false.
    auto root = readBody("<key>a</key><boolean>TRUE</boolean>\n<key>b</key><boolean>yes</boolean>\n</dict>\n");
    EXPECT_EQ(written(root), "\t<key>a</key>\n\t<true/>\n\t<key>b</key>\n\t<false/>\n");
}

TEST(plistWriter, ArrayElementsHaveNoKeyLinesAndNestingIndents)
{
    auto root = std::make_shared<plistDict>();
    root->AddArray("list");
    auto list = root->child("list");
    list->AppendString("x");
    list->AppendString("y");
    list->AppendDict();
    list->index(2)->SetInteger("n", 7);
    EXPECT_EQ(written(root),
        "\t<key>list</key>\n\t<array>\n"
        "\t\t<string>x</string>\n\t\t<string>y</string>\n"
        "\t\t<dict>\n\t\t\t<key>n</key>\n\t\t\t<integer>7</integer>\n\t\t</dict>\n"
        "\t</array>\n");
}

TEST(plistWriter, KeysInInsertionOrderFirstSpellingKept)
{
    auto root = std::make_shared<plistDict>();
    root->SetString("Zeta", "1");
    root->SetString("alpha", "2");
    // Setting the key in another case changes the value in place, so the entry keeps its first
    // position and spelling.
    root->SetString("ZETA", "3");
    EXPECT_EQ(written(root, 0), "<key>Zeta</key>\n<string>3</string>\n<key>alpha</key>\n<string>2</string>\n");
}

TEST(plistWriter, MultiLineValueReadsBackWithItsLineBreaks)
{
    auto root = std::make_shared<plistDict>();
    // The carriage return goes out raw, and the reader takes it as a line end. The value then
    // counts as two lines, each closed with a carriage return, which is why a trailing one appears
    // after the trip.
    root->SetString("m", "one\rtwo");
    const std::string text = written(root, 0);
    EXPECT_EQ(text, "<key>m</key>\n<string>one\rtwo</string>\n");
    auto back = readBody(text + "</dict>\n");
    EXPECT_EQ(back->GetValue("m"), "one\rtwo\r");
}

TEST(plistWriter, ValueCutOffByEndOfFileIsWrittenEmpty)
{
    // The text ends inside b, so b keeps its type but gets no value and the partial text is
    // dropped; a was complete by then and is kept.
    auto root = readBody("<key>a</key><string>x</string>\n<key>b</key>\n<string>never closed");
    EXPECT_EQ(written(root, 0), "<key>a</key>\n<string>x</string>\n<key>b</key>\n<string></string>\n");
}

// A key held twice keeps its later container, as it keeps a later plain
// value, and is written once; two containers on one line of an array share
// its element number and are both written back.
TEST(plistWriter, KeyHeldTwiceKeepsTheLaterContainerAndAnArrayLineBothOfItsOwn)
{
    const std::string body = "<key>d</key>\n<dict>\n<key>x</key>\n<string>1</string>\n</dict>\n"
                             "<key>d</key>\n<dict>\n<key>y</key>\n<string>2</string>\n</dict>\n</dict>\n";
    auto root = readBody(body);
    EXPECT_EQ(root->count(), 1);
    // The second dict replaces the first instead of merging with it, so x is gone.
    EXPECT_EQ(root->child("d")->keys(), std::vector<std::string>{"y"});
    EXPECT_EQ(written(root, 0), "<key>d</key>\n<dict>\n\t<key>y</key>\n\t<string>2</string>\n</dict>\n");

    auto list = readBody("<key>l</key>\n<array>\n<dict/><dict/>\n</array>\n</dict>\n");
    // The two dicts share element number 0 and count as 1, although the writer puts out both;
    // count() is therefore no measure of the elements written.
    EXPECT_EQ(list->child("l")->count(), 1);
    EXPECT_EQ(written(list, 0), "<key>l</key>\n<array>\n\t<dict/>\n\t<dict/>\n</array>\n");
}

TEST(plistWriter, RoundTripOfMixedTreeKeepsTree)
{
    const std::string body =
        "\t<key>s</key>\n\t<string>a &amp; b</string>\n"
        "\t<key>e</key>\n\t<dict/>\n"
        "\t<key>l</key>\n\t<array>\n\t\t<true/>\n\t\t<data>\n\t\tQUJD\n\t\t</data>\n\t\t<array/>\n\t</array>\n"
        "\t<key>n</key>\n\t<real>1.25</real>\n";
    auto root = readBody(body + "</dict>\n");
    // The output can equal the input because the body is already in the writer's layout: the tabs
    // around the data are dropped on reading and come back from the depth.
    EXPECT_EQ(written(root), body);
}

} // namespace
