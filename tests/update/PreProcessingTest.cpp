// The pre-processing of a download: unpacking, one element per line, the
// checks before results.xml is replaced, and the atomic replacement.
#include "RealShapedResults.h"
#include "UpdateTestSupport.h"

#include "plist/plist.h"
#include "plist/plistDict.h"
#include "update/ResultsLimits.h"

#include <functional>

using namespace updatetest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The opening of a property list without a line end, for the cases that build a whole file by hand
// instead of changing the default data.
const std::string kXmlHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

// Each test starts the app first, so there is already a results.xml that pre-processing can
// replace or has to leave alone.
class PreProcessing : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
    }

    // True means that the results file was replaced; false means that the download was refused or
    // could not be moved into place.
    bool preProcess() { return app->preProcessResultsData(app->DBFile_DownloadedResults, app->DBFile_Results); }

    // Pre-processes the body as the download and returns results.xml.
    std::string processed(const std::string& body)
    {
        // The checks are EXPECT and not ASSERT because the function returns a value. If the
        // download is refused, the old results.xml is returned, so the caller's comparison is made
        // against that. Each call also checks that the download and its stage files are gone.
        writeFile(download(), body);
        EXPECT_TRUE(preProcess());
        EXPECT_FALSE(anyDownloadFileLeft());
        return readFile(results());
    }
};

// The separator follows every line, the last one too: "a" and "b" with "\n" give "a\nb\n". Without
// a separator the lines run together into one.
std::string joined(const std::vector<std::string>& lines, const std::string& separator = "")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + separator;
    return text;
}

// The default results data on one line, with `body` in Globals before its
// own keys.
std::string defaultWithGlobalsBody(const std::string& body)
{
    const std::string oneLine = joined(linesOf(defaultResultsData()));
    const std::string globals = "<key>Globals</key><dict>";
    // The position just behind the opening tag of the Globals dictionary. The search runs on the
    // joined text because in the default layout the key and its <dict> stand on separate lines.
    const std::size_t at = oneLine.find(globals) + globals.size();
    return oneLine.substr(0, at) + body + oneLine.substr(at);
}

// The lines of the default results data with `lines` in Globals before its
// own keys.
std::vector<std::string> defaultLinesWithGlobals(const std::vector<std::string>& lines)
{
    std::vector<std::string> all = linesOf(defaultResultsData());
    const auto globals = std::find(all.begin(), all.end(), "<key>Globals</key>");
    // The 2 steps over the key line and its <dict> line to the same place where
    // defaultWithGlobalsBody() inserts. The two functions thus make a pair: one builds the input,
    // the other the lines expected from it.
    all.insert(globals + 2, lines.begin(), lines.end());
    return all;
}

// Flips bits in bytes 12 to 39 at most. The 10-byte gzip header and the last 10 bytes, which
// include the trailer, stay as they are, so the data is still recognised as gzip and fails only
// while unpacking. The input must have at least 10 bytes, since the subtraction is unsigned.
std::string corruptedInTheMiddle(std::string bytes)
{
    for (std::size_t i = 12; i < bytes.size() - 10 && i < 40; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    return bytes;
}

} // namespace

TEST_F(PreProcessing, OneLineGzipPropertyListBecomesOneElementPerLine)
{
    namespace fs = std::filesystem;
    const std::string expected = defaultResultsData();
    // Read rights for group and others are set on the old file on purpose, so that the check below
    // can tell fresh permissions from inherited ones.
    fs::permissions(results(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
    // With every line end taken out, the result must still match the default data byte for byte,
    // so the line ends come from the pre-processing alone.
    EXPECT_EQ(processed(gzipped(joined(linesOf(expected)))), expected);
    // The results are the user's alone, whatever the file replaced allowed.
    EXPECT_EQ(testsupport::permissionsOf(results()), fs::perms::owner_read | fs::perms::owner_write);
    // And it is loaded as the results.
    app->loadResultsData();
    EXPECT_EQ(app->standing->child("G_B")->GetString("1"), "NED");
}

TEST_F(PreProcessing, EveryElementGetsALineOfItsOwnWithoutIndentation)
{
    // One input fragment and the exact lines it must become. The fragment goes into Globals of
    // otherwise valid data, so a case also shows that the elements around it are left alone.
    struct Case {
        const char* name;
        std::string body; // inside Globals, on one line unless it says otherwise
        std::vector<std::string> lines;
        // Empty by default; a case sets it when the lines alone do not show that the reader gets
        // the intended value back.
        std::function<void(plistDict& globals)> read = {}; // checks of what the reader makes of it
    };
    // Some texts cover several lines. A literal CR LF is one line end, but the references
    // &#13;&#10; are two characters and make two, hence the empty line between "one" and "two".
    // The reader returns each line end as "\r" and closes the last line of text with one as well,
    // whether </string> follows on that line or stands on the next: "two\t</string>" is read as
    // "two\t\r".
    const std::vector<Case> cases = {
        {"empty string value stays one line",
         "<key>a</key><dict><key>b</key><string></string></dict>",
         {"<key>a</key>", "<dict>", "<key>b</key>", "<string></string>", "</dict>"}},
        {"five dict end tags each on their own line",
         "<key>a</key><dict><key>b</key><dict><key>c</key><dict><key>d</key><dict><key>e</key><string>x</string>"
         "</dict></dict></dict></dict>",
         {"<key>a</key>", "<dict>", "<key>b</key>", "<dict>", "<key>c</key>", "<dict>", "<key>d</key>", "<dict>",
          "<key>e</key>", "<string>x</string>", "</dict>", "</dict>", "</dict>", "</dict>"}},
        {"empty-element tags stay whole",
         "<key>a</key><dict/><key>b</key><true/><key>c</key><false/><key>d</key><array/>",
         {"<key>a</key>", "<dict/>", "<key>b</key>", "<true/>", "<key>c</key>", "<false/>", "<key>d</key>",
          "<array/>"}},
        {"array end tags each on their own line",
         "<key>a</key><array><array><array><integer>1</integer></array></array></array>",
         {"<key>a</key>", "<array>", "<array>", "<array>", "<integer>1</integer>", "</array>", "</array>",
          "</array>"}},
        {"indentation, blank lines and line ends between elements",
         "\r\n\t\t<key>a</key>\r\n\r\n    <string>x y</string>  \n\n\t<key>b</key>\r<integer>2</integer>\r\n",
         {"<key>a</key>", "<string>x y</string>", "<key>b</key>", "<integer>2</integer>"}},
        {"blanks inside tags, an empty key", "<key >a</key ><string\t>x</string\n><key>t</key><true /><key/><string/>",
         {"<key>a</key>", "<string>x</string>", "<key>t</key>", "<true/>", "<key></key>", "<string/>"},
         [](plistDict& globals) {
             // The blanks inside <key > and <string\t> are gone from the output, and the value is
             // still found under "a".
             EXPECT_EQ(globals.GetString("a"), "x");
             // The key written as <key/> is stored under the empty name, and the <string/> after
             // it is its value.
             EXPECT_EQ(globals.GetType(""), "string");
         }},
        {"a string over several lines keeps its lines, blanks and tabs",
         "<key>m</key><string> Line one\r\n\r\n  line two \n\tthree\n</string>",
         {"<key>m</key>", "<string> Line one", "", "  line two ", "\tthree", "</string>"},
         [](plistDict& globals) { EXPECT_EQ(globals.GetValue("m"), " Line one\r\r  line two \r\tthree\r"); }},
        {"character references are decoded once",
         "<key>m</key><string>&#252;ber &#xFC; &amp;lt; &lt;b&gt; &quot;q&quot; &apos;a&apos; &#38;</string>"
         "<key>k&amp;&#60;</key><integer> &#52;2 </integer>",
         {"<key>m</key>", "<string>\xc3\xbc" "ber \xc3\xbc &amp;lt; &lt;b&gt; \"q\" 'a' &amp;</string>",
          "<key>k&amp;&lt;</key>", "<integer>42</integer>"},
         [](plistDict& globals) {
             // Decoding once turns "&amp;lt;" into the text "&lt;" and not into "<". In the file
             // the ampersand is escaped again, so the reader's own decoding arrives at the same
             // text.
             EXPECT_EQ(globals.GetValue("m"), "\xc3\xbc" "ber \xc3\xbc &lt; <b> \"q\" 'a' &");
             EXPECT_EQ(globals.GetInteger("k&<"), 42);
         }},
        {"a reference to a line end makes a line of the string",
         "<key>m</key><string>one&#13;&#10;two&#x9;</string>",
         {"<key>m</key>", "<string>one", "", "two\t</string>"},
         [](plistDict& globals) { EXPECT_EQ(globals.GetValue("m"), "one\r\rtwo\t\r"); }},
        {"numbers and dates lose surrounding blanks, data all of them",
         "<key>n</key><integer>\n\t42\n</integer><key>r</key><real> 2.5 </real>"
         "<key>d</key><date> 2014-07-13T19:00:00Z </date><key>b</key><data>\n\tAAEC\n\tAwQ=\n</data>",
         {"<key>n</key>", "<integer>42</integer>", "<key>r</key>", "<real>2.5</real>", "<key>d</key>",
          "<date>2014-07-13T19:00:00Z</date>", "<key>b</key>", "<data>AAECAwQ=</data>"}},
        {"a CDATA section is text as it stands",
         "<key>m</key><string>a<![CDATA[<b> &amp; ]]]]>c<![CDATA[\r\n]]></string>",
         {"<key>m</key>", "<string>a&lt;b&gt; &amp;amp; ]]c", "</string>"},
         [](plistDict& globals) { EXPECT_EQ(globals.GetValue("m"), "a<b> &amp; ]]c\r"); }},
        {"comments and instructions in the body are dropped",
         "<!-- note --><key>c</key><!-- <key>x</key> --><string>y</string><?editor x?>",
         {"<key>c</key>", "<string>y</string>"}},
        {"a comment inside a text is no part of it", "<key>c</key><string>a<!-- b -->c</string>",
         {"<key>c</key>", "<string>ac</string>"}},
        {"true and false with end tags", "<key>t</key><true></true><key>f</key><false> </false>",
         {"<key>t</key>", "<true/>", "<key>f</key>", "<false/>"},
         [](plistDict& globals) {
             // The defaults are the opposite of the expected values, so a value that is missing or
             // not understood fails the check instead of passing by its default.
             EXPECT_TRUE(globals.GetBoolean("t", false));
             EXPECT_FALSE(globals.GetBoolean("f", true));
         }},
        {"a string over several lines in an array leaves the elements in place",
         "<key>s</key><array><string>one\r\ntwo</string><string>three</string></array>",
         {"<key>s</key>", "<array>", "<string>one", "two</string>", "<string>three</string>", "</array>"},
         [](plistDict& globals) {
             const auto strings = globals.child("s");
             // The first string takes two lines of the file but counts as one element, so the
             // second one is still found at index 1.
             EXPECT_EQ(strings->count(), 2);
             EXPECT_EQ(strings->GetString("1"), "three");
         }},
    };
    for (const Case& c : cases) {
        // Names the case in every failure below, including those raised inside processed().
        SCOPED_TRACE(c.name);
        const std::string output = processed(gzipped(defaultWithGlobalsBody(c.body)));
        // The whole file is compared and not just the fragment, so a change to any other line
        // fails the case too.
        EXPECT_EQ(linesOf(output), defaultLinesWithGlobals(c.lines));
        EXPECT_EQ(output.back(), '\n');
        // Reads the written file back with the ordinary reader, as lines that look right could
        // still be refused or misread there.
        plist data(results());
        EXPECT_FALSE(data.error());
        // Calling an empty std::function throws, so cases without a check have to be skipped.
        if (c.read)
            c.read(*data.root->child("Globals"));
    }
}

TEST_F(PreProcessing, IndentedFileComesOutAsTheDefaultLayout)
{
    const std::string expected = defaultResultsData();
    const std::string indented = laidOut(expected, Layout::TabIndented);
    // Makes sure that the input really has another layout; if the two were equal, the comparison
    // below would prove nothing.
    ASSERT_NE(indented, expected);
    EXPECT_EQ(processed(gzipped(indented)), expected);
    // A plain, uncompressed property list is taken the same way.
    EXPECT_EQ(processed(indented), expected);
    app->loadResultsData();
    EXPECT_EQ(app->standing->child("G_B")->GetString("1"), "NED");
}

TEST_F(PreProcessing, CarriageReturnLineEndsAreLineEnds)
{
    const std::vector<std::string> lines = linesOf(defaultResultsData());
    // The result for plain LF is the reference; the other line ends must lead to the same bytes.
    const std::string withLf = processed(gzipped(joined(lines, "\n")));
    EXPECT_EQ(processed(gzipped(joined(lines, "\r\n"))), withLf);
    EXPECT_EQ(processed(gzipped(joined(lines, "\r"))), withLf);
    // Without a line end after the last line, too.
    std::string noFinalEnd = joined(lines, "\r\n");
    // Takes off the final "\r\n", two characters, so that the file ends directly with its last
    // tag. This one also goes in without gzip.
    noFinalEnd.resize(noFinalEnd.size() - 2);
    EXPECT_EQ(processed(noFinalEnd), withLf);
    app->loadResultsData();
    EXPECT_EQ(app->teamStage2->count(), 32);
}

// Each case breaks one thing and goes through the same checks: the call returns false, one line on
// standard error gives the reason, results.xml keeps its bytes and no download file stays. Most
// start from the valid default data, so that the one change is what gets them refused.
TEST_F(PreProcessing, RejectedDownloadsLeaveTheResultsAndNoDownloadFilesAndSayWhy)
{
    using namespace resultslimits;
    const std::string valid = defaultResultsData();
    const std::string compressed = gzipped(valid);
    std::string noPlistEnd = valid;
    // Cuts from the closing tag to the end and leaves everything before it valid.
    noPlistEnd.resize(noPlistEnd.rfind("</plist>"));
    const std::string arrayRoot = kXmlHeader + "<plist version=\"1.0\"><array><string>x</string></array></plist>";
    // Quoted markup that runs over a line end would go out over several lines.
    const std::string plistTag = "<plist version=\"1.0\">";
    std::string lineEndInMarkup = valid;
    // The line end sits between the quotes of the version attribute, where it cannot be dropped
    // like one between elements.
    lineEndInMarkup.replace(lineEndInMarkup.find(plistTag), plistTag.size(), "<plist version=\"1.0\r\n\">");
    // One blank more than an element may have. It shows that the size bound covers the blanks
    // between tags too, although they would never reach the output.
    const std::string oneHugeLine = "<plist version=\"1.0\"><dict>" +
                                    std::string(static_cast<std::size_t>(kMaxElementBytes) + 1, ' ') +
                                    "</dict></plist>\n";
    // The fragment is inserted before compressing, so the gzip data is intact and the refusal
    // comes from the XML.
    const auto inGlobals = [](const std::string& body) { return gzipped(defaultWithGlobalsBody(body)); };
    // Works on its own copy of the valid data and changes the first match only, so the cases do
    // not affect each other.
    const auto replaced = [&valid](const std::string& from, const std::string& to) {
        std::string text = valid;
        return text.replace(text.find(from), from.size(), to);
    };
    std::string flood = "<key>flood</key><array>";
    // The empty dictionaries alone use up the whole element count, so the array and the rest of
    // the file push the total past the bound.
    for (int64_t i = 0; i < kMaxElements; ++i)
        flood += "<dict/>";
    flood += "</array>";

    // The reason is looked for as a part of the message, so it can leave out details that surround
    // it.
    struct Case {
        const char* name;
        std::string body;
        const char* reason; // what standard error says after "results download failed: "
    };
    // For the unpacked bound the padding is line ends, which compress to very little: the file is
    // small as a download and only grows too large while unpacking. For the download bound the
    // blanks go in uncompressed, so the size on disk itself is one byte too much. The binary list
    // that starts with "bplist00" is followed by valid XML and must be refused by its opening
    // bytes all the same.
    const std::vector<Case> cases = {
        {"empty download", "", "empty download"},
        {"html page", "<!DOCTYPE html>\n<html><body><h1>502 Bad Gateway</h1></body></html>\n", "no plist element"},
        {"gzip html page", gzipped("<html><body>Not found</body></html>\n"), "no plist element"},
        {"gzip of nothing", gzipped(""), "no plist element"},
        {"damaged gzip", corruptedInTheMiddle(compressed), "damaged or truncated gzip data"},
        {"truncated gzip", compressed.substr(0, compressed.size() / 2), "damaged or truncated gzip data"},
        {"gzip without its trailer", compressed.substr(0, compressed.size() - 4), "damaged or truncated gzip data"},
        {"no final </plist>", gzipped(noPlistEnd), "the file ends before </plist>"},
        {"no <dict> line", gzipped(arrayRoot), "the root is no dictionary"},
        {"empty root dict only", gzipped(kXmlHeader + "<plist version=\"1.0\"><dict/><dict></dict></plist>"),
         "more than one value in the plist element"},
        {"binary property list", "bplist00" + valid, "binary property list, not XML"},
        {"gzip binary property list", gzipped("bplist00\xd1\x01\x02"), "binary property list, not XML"},
        {"a declaration in the body", inGlobals("<key>a</key><!ELEMENT a ANY><string>x</string>"),
         "a declaration other than the document type"},
        {"a CDATA section cut short",
         gzipped(kXmlHeader + "<plist version=\"1.0\"><dict><key>a</key><string><![CDATA[x</string>"),
         "the file ends inside a CDATA section"},
        {"a line end inside quoted markup", gzipped(lineEndInMarkup), "a line end inside quoted markup"},
        {"an element the format does not have",
         gzipped(kXmlHeader + "<plist version=\"1.0\"><dict><key>a</key><number>1</number></dict></plist>"),
         "<number> is no value"},
        {"a blank after \"<\"", inGlobals("<key>a</key>< string>x</string>"), "a tag without a name"},
        {"bytes that are not UTF-8", inGlobals("<key>a</key><string>\xe9t\xe9</string>"), "text that is not UTF-8"},
        {"a control character", inGlobals("<key>a</key><string>\x01</string>"), "a control character (1)"},
        {"a bare ampersand", inGlobals("<key>a</key><string>Q & A</string>"), "a bare \"&\""},
        {"an unknown entity", inGlobals("<key>a</key><string>&nbsp;</string>"), "an unknown entity &nbsp;"},
        {"a reference to no character", inGlobals("<key>a</key><string>&#1;</string>"),
         "a character reference to no character XML allows: &#1;"},
        {"\"]]>\" in a text", inGlobals("<key>a</key><string>]]></string>"), "\"]]>\" in a text"},
        {"a blank before the XML declaration", gzipped("\n" + valid),
         "an XML declaration that is not the first thing in the file"},
        {"an encoding other than UTF-8", gzipped(replaced("UTF-8", "ISO-8859-1")),
         "an encoding other than UTF-8: ISO-8859-1"},
        {"a document type with declarations of its own",
         gzipped(replaced(".dtd\">", ".dtd\" [<!ENTITY e \"x\">]>")),
         "a document type with declarations of its own"},
        {"\"--\" inside a comment", inGlobals("<!-- a -- b -->"), "\"--\" inside a comment"},
        {"a key twice, letter case aside", inGlobals("<key>a</key><string/><key>A</key><string/>"),
         "the key \"A\" twice in one dictionary"},
        {"an element flood", inGlobals(flood), elementFloodRefusal().c_str()},
        {"a value past the bound",
         gzipped("<plist version=\"1.0\"><dict><key>a</key><string>" +
                 std::string(static_cast<std::size_t>(kMaxElementBytes) + 1, 'x') + "</string></dict></plist>"),
         "an element or a run of text past the size bound"},
        {"download past the bound", std::string(static_cast<std::size_t>(kMaxDownloadBytes) + 1, ' '),
         "download past the size bound"},
        {"unpacked past the bound",
         gzipped(valid + std::string(static_cast<std::size_t>(kMaxUnpackedBytes), '\n')),
         "the download is larger than 2 MB unpacked"},
        {"line past the bound", gzipped(oneHugeLine), "an element or a run of text past the size bound"},
    };
    // Taken once before the loop: since no case may change the file, all of them are compared with
    // the same text.
    const std::string before = readFile(results());
    const auto nodeBefore = app->globals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stage file from an interrupted run must not survive either, even when the new download
        // is refused at once.
        writeFile(processedStage(), "left from an earlier run");
        writeFile(download(), c.body);
        // Only the one call is captured, so the checks on the text see nothing that the set-up may
        // print.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(preProcess());
        const std::string said = testing::internal::GetCapturedStderr();
        // Position 0 means that the message opens with the prefix, with nothing printed ahead of
        // it.
        EXPECT_EQ(said.find("verevu2014: results download failed: "), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said; // said once, on one line
        EXPECT_EQ(readFile(results()), before);
        EXPECT_FALSE(anyDownloadFileLeft());
    }
    // Through the store: nothing reloaded, no message.
    writeFile(download(), "<html></html>");
    EXPECT_FALSE(app->loadDownloadedResultsData());
    // The same node and not just equal content: a reload would have put a new tree in its place.
    EXPECT_EQ(app->globals, nodeBefore);
    EXPECT_TRUE(dialogs.empty());

    // The reason logged quotes the download with its hidden characters named.
    startLog();
    // The three bytes are the UTF-8 form of U+202E, an invisible character that reverses the
    // direction of the text after it. Logged as it is, it could make the line read differently
    // from what it holds.
    writeFile(download(), "<plist version=\"1.0\"><dict><key a=\"\xe2\x80\xae\">");
    EXPECT_FALSE(preProcess());
    EXPECT_TRUE(logText().contains(QStringLiteral("results download failed: a tag with attributes: <key a=\"\\u202e\">")))
        << logText().toStdString();
    // The escaped form alone is not enough; the character itself must not appear anywhere in the
    // log.
    EXPECT_FALSE(logText().contains(QChar(0x202E)));
}

TEST_F(PreProcessing, AFailedMoveKeepsTheOldResults)
{
    const std::string before = readFile(results());
    writeFile(download(), gzipped(defaultResultsData()));
    // The download is valid, so the refusal comes from the target: its folder is not there and the
    // finished file cannot be moved in. The download files must be removed on this path as well.
    EXPECT_FALSE(app->preProcessResultsData(app->DBFile_DownloadedResults, QStringLiteral("no-folder/results.xml")));
    EXPECT_EQ(readFile(results()), before);
    EXPECT_FALSE(anyDownloadFileLeft());
}

TEST_F(PreProcessing, AcceptedDownloadIsReloadedAndItsMessagesHandled)
{
    // Written with one element per line from the start, because results.xml is compared with this
    // very text below.
    const std::string data = resultsWithGlobals(
        "<key>ResultsDataMessage</key>\n<dict>\n" +
        messageEntry("Default", "<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                                "<key>Message</key>\n<string>Hello</string>\n") +
        "</dict>\n");
    writeFile(download(), gzipped(data));
    int acceptedCalls = 0;
    // The callback marks the moment of acceptance. It must run exactly once, and before any
    // dialog, so a caller can finish its own display first.
    EXPECT_TRUE(app->loadDownloadedResultsData([&] {
        ++acceptedCalls;
        EXPECT_TRUE(dialogs.empty()); // before the reload and the messages
    }));
    EXPECT_EQ(acceptedCalls, 1);
    // Shown at once; results.xml follows from the worker.
    EXPECT_EQ(app->standing->count(), 8);
    // The file is written by a worker after the call has returned. Reading results.xml without
    // this wait could still find the old content.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app->resultsUpdate().isSavingResults(); }));
    EXPECT_EQ(readFile(results()), data);
    // The forced display flag in the entry makes the message appear, and it must do so only once.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].explanation, QStringLiteral("Hello"));
}

TEST_F(PreProcessing, ServerTextsAreDecodedOnceAndKeepTheirLines)
{
    // Each text has one level of encoding to lose: &#252; and &#xDF; become "ü" and "ß", &#x4F;k
    // becomes "Ok", and "&amp;lt;3" becomes "&lt;3". A second decoding would turn that last one
    // into "<3" and would also change the "&amp;" that has to stay in the link.
    const std::string data = resultsWithGlobals(
        "<key>ResultsDataMessage</key>\n<dict>\n" +
        messageEntry("Default", "<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                                "<key>Message</key>\n<string>Gr&#252;&#xDF;e &amp;lt;3 &quot;ok&quot;\n"
                                "\n\tindented\nlast</string>\n"
                                "<key>MessageCloseString</key>\n<string>&#x4F;k</string>\n"
                                "<key>MessageMoreURL</key>\n"
                                "<string>https://www.morvel.example/?a=1&amp;amp;b=2</string>\n") +
        "</dict>\n");
    std::string crLf; // line ends inside the text too: XML reads them as LF
    // Each LF becomes CR LF, also within the message. The expected text has plain LF, so a CR that
    // was kept or counted as a line end of its own would show up as a difference.
    for (char c : data)
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(download(), gzipped(crLf));
    // Set before the load, because the dialog is answered while the load is still running. The
    // action button is the answer that opens the link.
    dialogAnswer = platform::DialogButton::Action;
    EXPECT_TRUE(app->loadDownloadedResultsData());
    // The blank line, the tab and the line breaks belong to the message and must reach the dialog
    // unchanged, unlike blanks between elements.
    const QString text = QStringLiteral("Gr\u00fc\u00dfe &lt;3 \"ok\"\n\n\tindented\nlast");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].explanation, text);
    EXPECT_EQ(dialogs[0].actionCaption, QStringLiteral("Ok"));
    // One decoding of "&amp;amp;" leaves "&amp;" in the address, and it is opened in just that
    // form.
    EXPECT_EQ(openedUrls, QStringList{QStringLiteral("https://www.morvel.example/?a=1&amp;b=2")});
    // And the same from results.xml at the next start.
    app->loadResultsData();
    // This time the text has gone through the written file and the reader, which returns line ends
    // as "\r" and adds one at the end. The lookup must still give the text that the dialog showed,
    // with LF and nothing after "last".
    EXPECT_EQ(app->stringInResultsDataMessageWithId(QStringLiteral("Default"), QStringLiteral("FREE"),
                                                    QStringLiteral("Message")),
              text);
}
