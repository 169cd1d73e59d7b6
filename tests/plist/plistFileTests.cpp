// The file object: headers, missing and odd files, saving, binary files and
// the lifetime of trees.

#include "PlistTestSupport.h"
#include "UsedUpDescriptors.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plisttest::describe;
using plisttest::readFile;
using plisttest::TempDir;
using plisttest::writeFile;

namespace {

// Writes files to a temporary folder, opens each as a plist, checks headers, error flags and the
// described tree, then edits root, saves and compares what is on disk. XML files are saved in one
// fixed layout. A binary file is edited through an XML copy beside it, which Save() updates and
// Save(true) turns back into the binary file. The checks keep three failures apart: damaged
// content, a file that could not be read, and a save that failed. The header and footer constants
// are the exact bytes a standard save puts around the entries.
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

// The lines of kHeader as headers() reports them, one entry a line without line ends, the opening
// dict tag included. Both must change together.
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
    // The body already has the writer's layout, so reading and saving must give the same bytes.
    // That covers the date with a blank and no Z, which has to keep its form.
    writeFile(file, kHeader + kRichBody + kFooter);
    plist p(file);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_EQ(p.headers(), standardLines());
    EXPECT_EQ(p.root->name(), "root");
    // Reaches through an array, a dict and an array again; the second string of Events has the key
    // 1.
    EXPECT_EQ(p.root->child("Matches")->index(0)->child("Events")->GetString("1"), "YC");
    p.Save();
    EXPECT_FALSE(p.error());
    EXPECT_EQ(readFile(file), kHeader + kRichBody + kFooter);
    EXPECT_TRUE(plisttest::wellFormedXml(file));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(plistFile, HeaderRules)
{
    TempDir dir;
    // One input file with what is expected of it: the header lines, the error message, empty for
    // none, and the tree as describe prints it.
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
        // Another layout than one element per line is read rewritten so.
        {"<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n<key>a</key><string>x</string>\n</dict>\n</plist>\n",
            {"<?xml version=\"1.0\"?>", "<plist version=\"1.0\">", "<dict>"}, "", "a:string=x"},
        {"", {}, "Not a plist file: no plist element", ""},
        {"<plist version=\"1.0\">\n<dict/>\n</plist>\n", {"<plist version=\"1.0\">", "<dict/>"}, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own, numbered by n.
        const fs::path file = dir / ("case" + std::to_string(n++) + ".xml");
        writeFile(file, c.text);
        plist p(file);
        // Headers run up to the root's opening tag and keep its spelling, such as DICT in capitals
        // or the self-closing dict. Tags that share a line are reported as separate entries.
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
    EXPECT_EQ(p.errorMessage(), "Not a plist file: no plist element");
    // This root has neither a name nor an error state, unlike the root of a missing file, which is
    // called root. Edits must still work on it.
    EXPECT_EQ(p.root->name(), "");
    EXPECT_EQ(p.root->errorState(), nullptr);
    p.root->SetString("k", "v");
    // The file was empty, so the save has to supply the whole header itself before the result can
    // be read again.
    p.Save();
    EXPECT_TRUE(plisttest::wellFormedXml(file)) << readFile(file);
    plist again(file);
    EXPECT_FALSE(again.error()) << again.errorMessage();
    EXPECT_EQ(again.root->GetString("k"), "v");
}

// The same property list laid out as other tools write it (indented with
// blanks by xmllint, on one line, with CR LF line ends), or edited by hand
// (a comment over several lines or inside a text, the end tags on one
// line, elements a blank apart on one line, a tag broken across lines, a
// CDATA section), reads as the same tree, and is saved in the store's own
// layout.
TEST(plistFile, AnyLayoutOfTheSamePropertyListReadsTheSame)
{
    TempDir dir;
    const fs::path own = dir / "own.xml";
    writeFile(own, kHeader + kRichBody + kFooter);
    // The expected tree comes from the store's own layout; the temporary plist lives until
    // describe has returned.
    const std::string expected = describe(*plist(own).root);
    // Without this check, a reader that returned nothing for any layout would pass all the
    // comparisons below.
    ASSERT_FALSE(expected.empty());

    std::string oneLine;
    std::string crlf;
    // Builds two variants in one pass. Dropping line ends and tabs is harmless here, since no
    // string or key in the body contains them.
    for (char c : readFile(own)) {
        if (c != '\n' && c != '\t')
            oneLine += c;
        // Runs for every character, also for those left out of the one-line text: a line end
        // becomes CR LF and the rest is copied.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const fs::path formatted = dir / "formatted.xml";
    ASSERT_TRUE(plisttest::xmllintFormat(own, formatted));
    // If xmllint produced the same bytes, its entry below would test no second layout.
    ASSERT_NE(readFile(formatted), readFile(own));
    const std::string commented = kHeader + "\t<!-- written by hand:\n\t\tthe entries below -->\n" + kRichBody + kFooter;
    const std::string endTagsOnOneLine = kHeader + kRichBody + "</dict></plist>\n";
    // Replaces the first occurrence of from in a body and wraps the result in header and footer. A
    // pattern that is not found is reported as a failure and the body stays unchanged, because
    // replace would throw at npos.
    const auto edited = [](std::string body, const std::string& from, const std::string& to) {
        const std::size_t at = body.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return kHeader + (at == std::string::npos ? body : body.replace(at, from.size(), to)) + kFooter;
    };
    const std::pair<const char*, std::string> layouts[] = {
        {"xmllint --format", readFile(formatted)},
        {"one line", oneLine},
        {"CR LF", crlf},
        {"a comment over several lines", commented},
        {"the end tags on one line", endTagsOnOneLine},
        {"a key and its value on one line, a blank apart",
         edited(kRichBody, "<key>Count</key>\n\t<integer>", "<key>Count</key> <integer>")},
        {"a value and the next key on one line, a blank apart",
         edited(kRichBody, "</integer>\n\t<key>Ratio", "</integer> <key>Ratio")},
        {"a tag broken across lines", edited(kRichBody, "\t<real>0.75", "\t<real\n\t>0.75")},
        {"a text in a CDATA section",
         edited(kRichBody, "<string>Zodada &amp; friends</string>", "<string><![CDATA[Zodada & friends]]></string>")},
        {"a comment inside a text", edited(kRichBody, "<string>GS</string>", "<string>G<!-- goal -->S</string>")}};
    // All layouts go through the same file name, one after another; each is overwritten before it
    // is opened.
    for (const auto& [name, text] : layouts) {
        SCOPED_TRACE(name);
        const fs::path file = dir / "other.xml";
        writeFile(file, text);
        plist p(file);
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_FALSE(p.damaged());
        EXPECT_EQ(describe(*p.root), expected);
        // The header lines are compared too, so tags run together on one line must be reported as
        // four entries again.
        EXPECT_EQ(p.headers(), standardLines());
        p.Save();
        EXPECT_FALSE(p.saveFailed());
        // The bytes are those of the standard layout whatever was read. Comments between entries
        // or inside a text are therefore dropped, and a CDATA section comes back as escaped text.
        EXPECT_EQ(readFile(file), kHeader + kRichBody + kFooter);
    }
}

// A file whose root is no dictionary, or that is no well-formed property
// list (one cut short too), is damaged and says why, in any layout.
TEST(plistFile, ARootOtherThanADictionaryIsDamagedWithTheReason)
{
    TempDir dir;
    const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // Each text is paired with the exact reason expected. In the third, the first element under
    // plist decides, so a dict that follows the string does not rescue the file.
    const std::pair<std::string, std::string> cases[] = {
        {prolog + "<array>\n\t<dict>\n\t\t<key>a</key>\n\t\t<string>x</string>\n\t</dict>\n</array>\n</plist>\n",
         "Not a plist file: the root is no dictionary"},
        {"<plist><array><dict><key>a</key><string>x</string></dict></array></plist>",
         "Not a plist file: the root is no dictionary"},
        {prolog + "<string>x</string>\n<dict>\n</dict>\n</plist>\n", "Not a plist file: the root is no dictionary"},
        {prolog + "text\n<dict>\n<key>a</key>\n<string>x</string>\n</dict>\n</plist>\n",
         "Not a plist file: text outside the elements"},
        {"<plist><dict><key>a</key><string>x</string></dict>", "Not a plist file: the file ends before </plist>"},
        {prolog + "<dict>\n\t<key>a</key>\n\t<string>x</string>\n", "Not a plist file: the file ends before </plist>"},
        {prolog + "<dict>\n\t<key>a</key>\n\t<dict>\n\t\t<key>b</key>\n\t\t<string>x</st",
         "Not a plist file: the file ends inside a tag"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const fs::path file = dir / "odd.xml";
        writeFile(file, text);
        plist p(file);
        // Damaged means that the bytes were read and are no usable property list; unreadable is
        // for files whose content could not be had at all.
        EXPECT_TRUE(p.damaged());
        EXPECT_FALSE(p.unreadable());
        EXPECT_EQ(p.errorMessage(), error);
        // Nothing of a file cut short is offered, not even the entries that were complete before
        // the break.
        EXPECT_EQ(p.root->count(), 0);
    }
}

// Every tree the store holds is written as well-formed XML, whatever came
// before its root in the file, whatever its root and whatever bytes its keys
// and texts hold; lines before the root that make a well-formed start stay.
TEST(plistFile, EveryTreeIsWrittenAsWellFormedXml)
{
    TempDir dir;
    // Unusual but well-formed: another spelling of the encoding, a standalone declaration, a
    // comment, a system document type and an attribute in single quotes. All of it must survive a
    // save.
    const std::string oddProlog = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                                  "<!-- written by hand -->\n<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
                                  "<plist version=\"1.0\" note='x'>\n";
    // A starting text, an optional change to the opened tree, and the bytes the saved file must
    // begin with. A null edit means the file is saved as read.
    struct Case {
        const char* name;
        std::string text;
        std::function<void(plist&)> edit;
        std::string startsWith;
    };
    // Expected where the lines before the root cannot stay: they are missing, malformed, in
    // capitals, or declare an encoding other than the UTF-8 that is written.
    const std::string standardStart = kHeader;
    const Case cases[] = {
        {"a dict line alone", "<dict>\n<key>a</key><string>x</string>\n</dict>\n</plist>\n", nullptr, standardStart},
        {"a dict in capitals", "<?xml version=\"1.0\"?>\n<DICT>\n<key>a</key><string>x</string>\n</DICT>\n", nullptr,
         standardStart},
        {"a plist tag in capitals", "<PLIST>\n<dict>\n<key>a</key><string>x</string>\n</dict>\n</PLIST>\n", nullptr,
         standardStart},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n",
         nullptr, standardStart},
        {"a malformed plist tag", "<plist version=1.0>\n<dict>\n</dict>\n</plist>\n", nullptr, standardStart},
        {"a comment, a document type and attributes kept", oddProlog + "<dict>\n</dict>\n</plist>\n", nullptr,
         oddProlog + "<dict>\n"},
        {"a byte order mark kept", "\xEF\xBB\xBF" + kHeader + kFooter, nullptr, "\xEF\xBB\xBF" + kHeader},
        {"texts XML cannot hold", kHeader + kFooter,
         [](plist& p) {
             // The length 6 is given because the text ends in a zero byte, which a plain literal
             // would lose. The literal is split after \x01 so that b is not read as another hex
             // digit.
             p.root->SetString("controls", std::string("a\x01" "b\x1f\x7f\0", 6));
             // A lone byte, an encoded surrogate, U+FFFE and a code point past U+10FFFF, none of
             // which XML 1.0 allows, followed by a valid two-byte letter that must stay.
             p.root->SetString("bytes", "caf\xe9 \xed\xa0\x80 \xef\xbf\xbe \xf4\x90\x80\x80 ok \xc3\xa9");
             // The key needs escaping as much as the text does. In the text, ]]> may not stand
             // literally in XML content, and a raw CR would be read back as a line end.
             p.root->SetString("k<&>\x02", "]]> & < \r\n\t");
         },
         standardStart},
        {"tags with attributes", kHeader + "\t<key>a</key>\n\t<string id=\"1\">x</string>\n\t<key>n</key>\n"
                                         "\t<integer >5</integer>\n" + kFooter,
         nullptr, standardStart},
        {"an array at the root", kHeader + kFooter,
         [](plist& p) {
             // Replaces the root by one loaded as an array and tied to the file's error state. The
             // saved start must then end in an array tag, although the headers that were read end
             // in a dict tag.
             p.root = std::make_shared<plistDict>();
             p.root->Load(nullptr, "root", true, nullptr, p.errorState(), false);
             p.root->AppendString("first");
             p.root->AppendDict();
         },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<array>\n\t<string>first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "tree.xml";
        writeFile(file, c.text);
        plist p(file);
        // An empty std::function throws when called, so cases without an edit skip the call.
        if (c.edit)
            c.edit(p);
        p.Save();
        EXPECT_FALSE(p.saveFailed()) << p.errorMessage();
        const std::string written = readFile(file);
        // Well-formedness is judged by an outside tool, so a writer and a reader that share a
        // mistake cannot hide it.
        EXPECT_TRUE(plisttest::wellFormedXml(file)) << written;
        EXPECT_EQ(written.substr(0, c.startsWith.size()), c.startsWith) << written;
    }

    // What XML cannot hold reads back as the replacement character; the
    // rest as it was.
    const fs::path file = dir / "tree.xml";
    // The last case left an array in this file, so it is reset to an empty dict.
    writeFile(file, kHeader + kFooter);
    {
        plist p(file);
        p.root->SetString("controls", "a\x01" "b");
        p.root->SetString("bytes", "caf\xe9 \xc3\xa9");
        p.root->SetString("k<&>", "]]> & <");
        p.Save();
    }
    plist again(file);
    // One control byte becomes one replacement character, the three bytes ef bf bd; the letters on
    // both sides stay.
    EXPECT_EQ(again.root->GetValue("controls"), "a\xef\xbf\xbd" "b");
    // Only the invalid byte e9 is replaced. The same letter in proper UTF-8, c3 a9, passes
    // through.
    EXPECT_EQ(again.root->GetValue("bytes"), "caf\xef\xbf\xbd \xc3\xa9");
    EXPECT_EQ(again.root->GetValue("k<&>"), "]]> & <");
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
        // The bound itself is still allowed: five values pass with 5 and fail with 4. A bound of 0
        // sets no limit.
        EXPECT_EQ(data.damaged(), bound == 4);
        EXPECT_EQ(data.error(), bound == 4);
        // A file over the bound yields an empty tree, not its first four values.
        EXPECT_EQ(describe(*data.root), bound == 4 ? "" : "a:array{0:dict{} 1:dict{} 2:string=x} b:boolean=true");
        if (bound == 4) {
            EXPECT_EQ(data.errorMessage(), "Damaged file: more than 4 values");
        }
        EXPECT_FALSE(data.repeatedKey());
    }

    // Arrays number their elements and hold no keys.
    writeFile(file, kHeader + body + kFooter);
    EXPECT_FALSE(plist(file).repeatedKey());
    EXPECT_EQ(plist(file).repeatedKeyName(), "");
}

// A dict that holds a key twice (letter case aside) reads the same in every
// layout: the later value, plain or a container, where the key first stood,
// and the file says which key it found twice first. The next save writes
// each key once.
TEST(plistFile, AKeyHeldTwiceReadsAsItsLaterValueInEveryLayout)
{
    TempDir dir;
    const fs::path own = dir / "own.xml";
    writeFile(own, kHeader +
                       "\t<key>a</key>\n\t<string>1</string>\n"
                       "\t<key>d</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>1</string>\n"
                       "\t\t<key>X</key>\n\t\t<string>2</string>\n\t</dict>\n"
                       "\t<key>list</key>\n\t<array>\n\t\t<string>earlier</string>\n\t</array>\n"
                       "\t<key>plain</key>\n\t<string>earlier</string>\n"
                       "\t<key>D</key>\n\t<dict>\n\t\t<key>y</key>\n\t\t<integer>3</integer>\n\t</dict>\n"
                       "\t<key>list</key>\n\t<array>\n\t\t<string>later</string>\n\t\t<true/>\n\t</array>\n"
                       "\t<key>plain</key>\n\t<dict/>\n"
                       "\t<key>a</key>\n\t<integer>4</integer>\n" +
                       kFooter);
    // The first occurrence fixes the place and the spelling of a key, the last one its value and
    // kind. So d stays in lower case but holds only y, and plain changes from a string to a dict.
    const std::string expected = "a:integer=4 d:dict{y:integer=3} list:array{0:string=later 1:boolean=true} plain:dict{}";
    const std::string resaved = kHeader +
                                "\t<key>a</key>\n\t<integer>4</integer>\n"
                                "\t<key>d</key>\n\t<dict>\n\t\t<key>y</key>\n\t\t<integer>3</integer>\n\t</dict>\n"
                                "\t<key>list</key>\n\t<array>\n\t\t<string>later</string>\n\t\t<true/>\n\t</array>\n"
                                "\t<key>plain</key>\n\t<dict/>\n" +
                                kFooter;
    std::string oneLine;
    for (char c : readFile(own)) {
        if (c != '\n' && c != '\t')
            oneLine += c;
    }
    const fs::path formatted = dir / "formatted.xml";
    ASSERT_TRUE(plisttest::xmllintFormat(own, formatted));
    const std::pair<const char*, std::string> layouts[] = {
        {"the store's own", readFile(own)}, {"xmllint --format", readFile(formatted)}, {"one line", oneLine}};
    for (const auto& [name, text] : layouts) {
        SCOPED_TRACE(name);
        const fs::path file = dir / "twice.xml";
        writeFile(file, text);
        plist p(file);
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_FALSE(p.damaged());
        EXPECT_TRUE(p.repeatedKey());
        // The repeat of x inside the first d is met before D, and it is reported even though that
        // dict is later replaced as a whole.
        EXPECT_EQ(p.repeatedKeyName(), "X");
        EXPECT_EQ(describe(*p.root), expected);
        p.Save();
        EXPECT_FALSE(p.saveFailed());
        // The saved file holds each key once, in the order of first appearance, so reading it
        // again finds no repeat.
        EXPECT_EQ(readFile(file), resaved);
        EXPECT_FALSE(plist(file).repeatedKey());
    }
}

TEST(plistFile, MissingFileSavesCompleteFile)
{
    TempDir dir;
    const fs::path file = dir / "prefs.xml";
    plist p(file);
    // A missing file counts as an error but still gives a named, empty root, so a program can fill
    // it and save for the first time.
    EXPECT_TRUE(p.error());
    EXPECT_EQ(p.errorMessage(), fs::absolute(file).string() + " does not exist");
    EXPECT_EQ(p.root->name(), "root");
    p.root->SetInteger("MainWindowTop", 40);
    p.root->AddChild("Empty");
    p.Save();
    // The save writes the standard header although no header was read, and puts an empty child
    // down as a self-closing dict.
    EXPECT_EQ(readFile(file), kHeader + "\t<key>MainWindowTop</key>\n\t<integer>40</integer>\n"
                                        "\t<key>Empty</key>\n\t<dict/>\n" + kFooter);
    EXPECT_TRUE(plisttest::wellFormedXml(file));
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
    // The first path does not exist, so the second is read and no error is reported. Saving goes
    // to the first path alone, which leaves the fallback with its old value.
    plist p(file, fallback);
    EXPECT_FALSE(p.error());
    EXPECT_EQ(p.root->GetString("a"), "x");
    p.root->SetString("a", "y");
    p.Save();
    EXPECT_TRUE(plisttest::wellFormedXml(file));
    EXPECT_EQ(plist(file).root->GetString("a"), "y");
    EXPECT_EQ(plist(fallback).root->GetString("a"), "x");
}

TEST(plistFile, UnwritableTargetReportsAndKeepsFile)
{
    TempDir dir;
    // The parent folder is absent, so opening and saving both fail. The message checked is the one
    // from the save, which has taken the place of the one from opening.
    plist p(dir / "no-folder" / "x.xml");
    p.Save();
    EXPECT_EQ(p.errorMessage(), "Could not open file for saving");

}

// What stands in the file's place but cannot be opened or read, for any
// cause, is not known to be damaged: it is reported, and Save never writes
// over it.
TEST(plistFile, AFileThatCannotBeReadIsNeitherDamagedNorWrittenOver)
{
    TempDir dir;
    const fs::path folder = dir / "folder.xml";
    fs::create_directory(folder);
    writeFile(folder / "inside", "kept");
    const fs::path pipe = dir / "pipe.xml";
    // Opening a pipe for reading in the ordinary way would wait for a writer, so the test would
    // hang unless the kind of file is found out first.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path wellFormed = dir / "prefs.xml";
    const std::string prefs = kHeader + "\t<key>a</key>\n\t<string>x</string>\n" + kFooter;
    writeFile(wellFormed, prefs);
    // What stands at the path, the start of the reason expected, and how many descriptors to leave
    // free while it is opened.
    struct Case {
        fs::path file;
        std::string reason;
        int spareDescriptors = -1; // -1: no descriptors used up
    };
    // Reasons are compared as beginnings only, since the text for too many open files goes on with
    // a limit that differs between machines.
    std::vector<Case> cases = {{folder, "a folder"},
                               {pipe, "not a regular file"},
                               {wellFormed, "Too many open files (ulimit -n ", 0},
                               // Opens, then fails as it is read, as a failing disk does.
                               {"/proc/self/mem", "Input/output error"}};
    const fs::path locked = dir / "locked.xml";
    if (::geteuid() != 0) { // permissions do not stop root
        writeFile(locked, prefs);
        fs::permissions(locked, fs::perms::none);
        cases.push_back({locked, "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<plist> p;
        {
            // Descriptors are held back only while the constructor runs. They are free again
            // before the checks and the save, so the save must refuse because of the earlier
            // failure to read and not for lack of a descriptor.
            std::optional<testsupport::UsedUpDescriptors> usedUp;
            if (c.spareDescriptors >= 0)
                usedUp.emplace(c.spareDescriptors);
            p = std::make_unique<plist>(c.file);
        }
        EXPECT_TRUE(p->unreadable());
        EXPECT_FALSE(p->damaged());
        // Finding the text at position 0 makes this a test of the beginning. The message gives the
        // absolute path.
        EXPECT_EQ(p->errorMessage().rfind(fs::absolute(c.file).string() + " could not be read: " + c.reason, 0), 0u)
            << p->errorMessage();
        EXPECT_EQ(p->root->count(), 0);
        // Gives the save something to write, which would replace the user's content if it were not
        // refused.
        p->root->SetString("k", "v");
        p->Save();
        EXPECT_TRUE(p->saveFailed());
        // The refusal names the path as it was passed in and replaces the message from opening.
        EXPECT_EQ(p->errorMessage(), "Could not read " + c.file.string() + "; not saved");
    }
    EXPECT_EQ(readFile(folder / "inside"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(readFile(wellFormed), prefs);
    // Counts the folder, the pipe and the preferences, plus the locked file where it was made. One
    // entry more would be a temporary file left by a refused save.
    EXPECT_EQ(fs::exists(locked) ? 4 : 3, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

// A property list opened with the last descriptor to be had is read whole,
// whatever its layout: reading it needs no further descriptor, so nothing of
// the lack of one can make it look damaged.
TEST(plistFile, AFileOpenedWithTheLastDescriptorReadsWholeInAnyLayout)
{
    TempDir dir;
    const fs::path own = dir / "own.xml";
    writeFile(own, kHeader + kRichBody + kFooter);
    // The expected tree and the xmllint layout are made before descriptors run short, since these
    // steps need some of their own.
    const std::string expected = describe(*plist(own).root);
    const fs::path formatted = dir / "formatted.xml";
    ASSERT_TRUE(plisttest::xmllintFormat(own, formatted));
    for (const fs::path& file : {own, formatted}) {
        SCOPED_TRACE(file.filename().string());
        std::unique_ptr<plist> p;
        {
            // Leaves exactly one descriptor for the constructor. A second one opened during the
            // read, for a helper process or a temporary file, would fail here.
            const testsupport::UsedUpDescriptors usedUp(1);
            p = std::make_unique<plist>(file);
        }
        EXPECT_FALSE(p->error()) << p->errorMessage();
        EXPECT_FALSE(p->damaged());
        EXPECT_EQ(describe(*p->root), expected);
    }
}

TEST(plistFile, SaveKeepsFilePermissions)
{
    TempDir dir;
    const fs::path file = dir / "prefs.xml";
    writeFile(file, kHeader + kFooter);
    ::chmod(file.c_str(), 0640);
    // A save that puts a new file in the old one's place must carry the mode 0640 over, or the
    // file would end up with default permissions.
    plist p(file);
    p.root->SetString("k", "v");
    p.Save();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the bits for the file type and leaves only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(plisttest::wellFormedXml(file));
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
        // Weak references watch the trees without keeping them alive; the only strong one taken
        // out of the block is matches.
        oldRoot = p.root;
        std::weak_ptr<plistDict> replaced = p.root->child("Nested");
        p.root->Remove("Nested");
        // Remove must let go of the last owner, so the subtree is freed at once and not when the
        // file object goes.
        EXPECT_TRUE(replaced.expired());
    }
    // Holding a child does not hold its root: a child refers to its parent without owning it, and
    // parent() turns null once the root is gone.
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_EQ(matches->parent(), nullptr);
    auto first = matches->index(0);
    ASSERT_NE(first, nullptr);
    // T is an integer, so the answer is false and a type mismatch is recorded. The error state
    // must therefore live as long as the subtree that reports to it.
    EXPECT_FALSE(first->GetBoolean("T"));
    ASSERT_NE(first->errorState(), nullptr);
    EXPECT_TRUE(first->errorState()->error);
    EXPECT_EQ(first->errorState()->errorMessage, "Type Mismatch: T is a integer");
    EXPECT_EQ(first->child("Events")->GetString("0"), "GS");
}

// --- Binary files ---------------------------------------------------------------

fs::path makeBinary(const TempDir& dir, const std::string& name, const std::string& body)
{
    // The XML goes to a side file that is converted and then deleted, so tests that count the
    // folder's entries see the binary file alone.
    const fs::path xml = dir / (name + ".source");
    writeFile(xml, kHeader + body + kFooter);
    const fs::path bin = dir / name;
    EXPECT_TRUE(plisttest::plistutil(xml, bin, "bin"));
    fs::remove(xml);
    return bin;
}

bool isBinaryFile(const fs::path& file)
{
    // Binary property lists begin with the bytes bplist, so finding them at position 0 is enough
    // to tell the formats apart.
    return readFile(file).rfind("bplist", 0) == 0;
}

std::size_t entriesIn(const fs::path& folder)
{
    // Counts the folder's direct entries only; what lies inside a subfolder is not included.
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
    // A copy that already exists under the same name must be replaced when the file is opened, not
    // read or treated as an obstacle.
    writeFile(temp, "leftover from an earlier run");
    {
        plist p(file);
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_TRUE(p.isBinary());
        // For a binary file the save path is the XML copy, while org still gives the file that was
        // opened.
        EXPECT_EQ(p.savePath(), temp);
        EXPECT_EQ(p.org(), file);
        EXPECT_EQ(p.root->GetString("Name"), "Zodada");
        EXPECT_EQ(p.root->GetInteger("Goals"), 3);
        EXPECT_DOUBLE_EQ(p.root->child("List")->GetDouble("0"), 1.5);
        // The XML copy is made at once, private to the user.
        EXPECT_EQ(readFile(temp).rfind("<?xml", 0), 0u);
        // The copy gets 0600 although the original has 0640, so it is never open to more users
        // than the original.
        EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        p.root->SetString("Name", "Verevu");
        p.root->SetInteger("Goals", 4);
        // Save without an argument updates only the XML copy, so the new name is looked for there.
        p.Save();
        EXPECT_FALSE(p.error()) << p.errorMessage();
        EXPECT_NE(readFile(temp).find("<string>Verevu</string>"), std::string::npos);
        EXPECT_TRUE(plisttest::wellFormedXml(temp));
        // Passing true finishes the work: the copy is converted into the binary file and then
        // removed.
        p.Save(true);
        EXPECT_FALSE(fs::exists(temp));
    }
    EXPECT_TRUE(isBinaryFile(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The new binary file must have the original's mode, not the 0600 of the copy it was made
    // from.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The peer tool reads what was written.
    ASSERT_TRUE(plisttest::plistutil(file, dir / "check.xml", "xml"));
    EXPECT_NE(readFile(dir / "check.xml").find("<string>Verevu</string>"), std::string::npos);
    // Removed so that the count at the end covers only what the file object itself leaves behind.
    fs::remove(dir / "check.xml");
    plist again(file);
    EXPECT_EQ(again.root->GetString("Name"), "Verevu");
    EXPECT_EQ(again.root->GetInteger("Goals"), 4);
    // Opening a binary file makes its copy again. Cleanup removes it without a save, which leaves
    // one entry in the folder.
    again.Cleanup();
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(plistBinaryFile, EmptyTopDictIsReadAndSaved)
{
    TempDir dir;
    // An empty body makes a binary file whose top dict has no entries; it must open as an empty
    // tree and not as an error.
    const fs::path file = makeBinary(dir, "empty.plist", "");
    plist p(file);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    p.root->SetBoolean("On", true);
    p.Save(true);
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_TRUE(isBinaryFile(file));
    // The default passed is false, so true can only come from the saved file.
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
        // The last five characters are literal text, not an escaped ampersand. They must be
        // escaped once more on the way out, or they would come back as a single character.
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

// Under a locale whose decimal separator is a comma, the reals of a binary
// file, which the file's own program never touches, keep their fractions
// through a save.
TEST(plistBinaryFile, RealsKeepTheirFractionsUnderACommaDecimalLocale)
{
    TempDir dir;
    const fs::path file = makeBinary(dir, "data.plist",
        "\t<key>Name</key>\n\t<string>Zodada</string>\n\t<key>Ratio</key>\n\t<real>2.5</real>\n"
        "\t<key>List</key>\n\t<array>\n\t\t<real>-0.75</real>\n\t\t<real>1e-3</real>\n\t</array>\n");
    // Copied into a string because a later setlocale call may overwrite the storage the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed call leaves the locale unchanged, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    {
        // Opening and saving both run under the comma locale, so both conversions, from binary to
        // XML and back, are exercised. Only Name is edited; the reals just pass through.
        plist p(file);
        ASSERT_FALSE(p.error()) << p.errorMessage();
        p.root->SetString("Name", "Verevu");
        p.Save(true);
        EXPECT_FALSE(p.saveFailed()) << p.errorMessage();
    }
    // The former locale is back before the values are read, so a wrong fraction points to what was
    // saved and not to this reading.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(isBinaryFile(file));
    plist again(file);
    EXPECT_EQ(again.root->GetString("Name"), "Verevu");
    EXPECT_DOUBLE_EQ(again.root->GetDouble("Ratio"), 2.5);
    EXPECT_DOUBLE_EQ(again.root->child("List")->GetDouble("0"), -0.75);
    EXPECT_DOUBLE_EQ(again.root->child("List")->GetDouble("1"), 0.001);
    again.Cleanup();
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
    // Array i refers to array i + 1 twice, and the fortieth refers to the integer added after the
    // loop. So 41 stored objects describe a tree whose elements double with each level.
    for (uint32_t i = 0; i < 40; ++i)
        doubling.push_back(array({i + 1, i + 1}));
    doubling.push_back(integer(1));
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // Covers bytes with no structure, a file cut before its trailer, nesting one level and very
    // far past the limit, a dict that is its own value, the doubling arrays, and a valid list
    // whose top is no dict.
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
        // A new folder for each case makes the entry counts below independent of the others.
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
        // Asking for the final save must fail as well: the original bytes stay, and no XML copy
        // appears at this late point.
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
    // Each level is a dict under the key a, so 256 steps down lead to the innermost one, which
    // holds Name. One level more is what the test above sees refused.
    for (int level = 0; level < 256; ++level)
        node = node->findChild("a");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetString("Name"), "bottom");

    // A container referred to twice, as some writers share them, is read
    // at both places.
    writeFile(dir / "shared.plist", file({ascii("a"), ascii("b"), ascii("x"), dict({2}, {2}), dict({0, 1}, {3, 3})}, 4));
    // Objects 0 to 2 are the strings a, b and x, object 3 is a dict with x under the key x, and
    // object 4, the top, holds object 3 under both a and b. Sharing as such is no damage; only
    // repetition that outgrows the file is refused.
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
    // A folder that is not empty can neither be opened as a file nor be replaced by one, so the
    // copy has no way to be written.
    fs::create_directory(dir / "data.plist temp");
    writeFile(dir / "data.plist temp" / "inside", "in the way");
    plist p(file);
    // Failing to make the copy is not reported on opening, because the content could still be
    // read.
    EXPECT_FALSE(p.error()) << p.errorMessage();
    EXPECT_EQ(p.root->GetString("Name"), "Zodada");
    p.root->SetString("Name", "Verevu");
    p.Save();
    EXPECT_TRUE(p.saveFailed());
    EXPECT_EQ(p.errorMessage(), "Could not open file for saving");
    EXPECT_EQ(readFile(file), original);
    // The binary file and the folder in the way; the failed save adds nothing beside them.
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

} // namespace
