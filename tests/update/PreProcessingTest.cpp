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

const std::string kXmlHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

class PreProcessing : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        start();
    }

    bool preProcess() { return app->preProcessResultsData(app->DBFile_DownloadedResults, app->DBFile_Results); }

    // Pre-processes the body as the download and returns results.xml.
    std::string processed(const std::string& body)
    {
        writeFile(download(), body);
        EXPECT_TRUE(preProcess());
        EXPECT_FALSE(anyDownloadFileLeft());
        return readFile(results());
    }
};

std::string joined(const std::vector<std::string>& lines, const std::string& separator = "")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + separator;
    return text;
}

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
    fs::permissions(results(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
    EXPECT_EQ(processed(gzipped(joined(linesOf(expected)))), expected);
    // The results are the user's alone, whatever the file replaced allowed.
    EXPECT_EQ(testsupport::permissionsOf(results()), fs::perms::owner_read | fs::perms::owner_write);
    // And it is loaded as the results.
    app->loadResultsData();
    EXPECT_EQ(app->standing->child("G_B")->GetString("1"), "NED");
}

TEST_F(PreProcessing, EveryElementGetsALineOfItsOwnWithoutIndentation)
{
    struct Case {
        const char* name;
        std::string body; // inside Globals, on one line unless it says otherwise
        std::vector<std::string> lines;
        std::function<void(plistDict& globals)> read = {}; // checks of what the reader makes of it
    };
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
             EXPECT_EQ(globals.GetString("a"), "x");
             EXPECT_EQ(globals.GetType(""), "string");
         }},
        {"a string over several lines keeps its lines and blanks",
         "<key>m</key><string> Line one\r\n\r\n  line two </string>",
         {"<key>m</key>", "<string> Line one", "", "  line two </string>"}},
        {"numbers and dates lose surrounding blanks, data all of them",
         "<key>n</key><integer>\n\t42\n</integer><key>r</key><real> 2.5 </real>"
         "<key>d</key><date> 2014-07-13T19:00:00Z </date><key>b</key><data>\n\tAAEC\n\tAwQ=\n</data>",
         {"<key>n</key>", "<integer>42</integer>", "<key>r</key>", "<real>2.5</real>", "<key>d</key>",
          "<date>2014-07-13T19:00:00Z</date>", "<key>b</key>", "<data>AAECAwQ=</data>"}},
        {"comments and instructions in the body are dropped",
         "<!-- note --><key>c</key><!-- <key>x</key> --><string>y</string><?editor x?>",
         {"<key>c</key>", "<string>y</string>"}},
        {"true and false with end tags", "<key>t</key><true></true><key>f</key><false> </false>",
         {"<key>t</key>", "<true/>", "<key>f</key>", "<false/>"},
         [](plistDict& globals) {
             EXPECT_TRUE(globals.GetBoolean("t", false));
             EXPECT_FALSE(globals.GetBoolean("f", true));
         }},
        {"a string over several lines in an array leaves the elements in place",
         "<key>s</key><array><string>one\r\ntwo</string><string>three</string></array>",
         {"<key>s</key>", "<array>", "<string>one", "two</string>", "<string>three</string>", "</array>"},
         [](plistDict& globals) {
             const auto strings = globals.child("s");
             EXPECT_EQ(strings->count(), 2);
             EXPECT_EQ(strings->GetString("1"), "three");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = processed(
            gzipped(kXmlHeader + "<plist version=\"1.0\"><dict><key>Globals</key><dict>" + c.body +
                    "</dict><key>MatchesResults</key><array/><key>Standing</key><dict/><key>TeamsStage2</key>"
                    "<dict/></dict></plist>"));
        std::vector<std::string> expected = {
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
            "<plist version=\"1.0\">", "<dict>", "<key>Globals</key>", "<dict>"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        for (const char* line : {"</dict>", "<key>MatchesResults</key>", "<array/>", "<key>Standing</key>", "<dict/>",
                                 "<key>TeamsStage2</key>", "<dict/>", "</dict>", "</plist>"})
            expected.push_back(line);
        EXPECT_EQ(linesOf(output), expected);
        EXPECT_EQ(output.back(), '\n');
        plist data(results());
        EXPECT_FALSE(data.error());
        if (c.read)
            c.read(*data.root->child("Globals"));
    }
}

TEST_F(PreProcessing, IndentedFileComesOutAsTheDefaultLayout)
{
    const std::string expected = defaultResultsData();
    const std::string indented = laidOut(expected, Layout::TabIndented);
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
    const std::string withLf = processed(gzipped(joined(lines, "\n")));
    EXPECT_EQ(processed(gzipped(joined(lines, "\r\n"))), withLf);
    EXPECT_EQ(processed(gzipped(joined(lines, "\r"))), withLf);
    // Without a line end after the last line, too.
    std::string noFinalEnd = joined(lines, "\r\n");
    noFinalEnd.resize(noFinalEnd.size() - 2);
    EXPECT_EQ(processed(noFinalEnd), withLf);
    app->loadResultsData();
    EXPECT_EQ(app->teamStage2->count(), 32);
}

TEST_F(PreProcessing, RejectedDownloadsLeaveTheResultsAndNoDownloadFiles)
{
    using namespace resultslimits;
    const std::string valid = defaultResultsData();
    const std::string compressed = gzipped(valid);
    std::string noPlistEnd = valid;
    noPlistEnd.resize(noPlistEnd.rfind("</plist>"));
    const std::string arrayRoot = kXmlHeader + "<plist version=\"1.0\"><array><string>x</string></array></plist>";
    // Quoted markup that runs over a line end would go out over several lines.
    const std::string plistTag = "<plist version=\"1.0\">";
    std::string lineEndInMarkup = valid;
    lineEndInMarkup.replace(lineEndInMarkup.find(plistTag), plistTag.size(), "<plist version=\"1.0\r\n\">");
    const std::string oneHugeLine = "<plist version=\"1.0\"><dict>" +
                                    std::string(static_cast<std::size_t>(kMaxElementBytes), ' ') + "</dict></plist>\n";

    struct Case {
        const char* name;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"empty download", ""},
        {"html page", "<!DOCTYPE html>\n<html><body><h1>502 Bad Gateway</h1></body></html>\n"},
        {"gzip html page", gzipped("<html><body>Not found</body></html>\n")},
        {"gzip of nothing", gzipped("")},
        {"damaged gzip", corruptedInTheMiddle(compressed)},
        {"truncated gzip", compressed.substr(0, compressed.size() / 2)},
        {"gzip without its trailer", compressed.substr(0, compressed.size() - 4)},
        {"no final </plist>", gzipped(noPlistEnd)},
        {"no <dict> line", gzipped(arrayRoot)},
        {"empty root dict only", gzipped(kXmlHeader + "<plist version=\"1.0\"><dict/><dict></dict></plist>")},
        {"binary property list", "bplist00" + valid},
        {"a CDATA value", gzipped(kXmlHeader + "<plist version=\"1.0\"><dict><key>a</key><string><![CDATA[x]]>"
                                               "</string></dict></plist>")},
        {"a line end inside quoted markup", gzipped(lineEndInMarkup)},
        {"an element the format does not have",
         gzipped(kXmlHeader + "<plist version=\"1.0\"><dict><key>a</key><number>1</number></dict></plist>")},
        {"a value past the bound",
         gzipped("<plist version=\"1.0\"><dict><key>a</key><string>" +
                 std::string(static_cast<std::size_t>(kMaxElementBytes), 'x') + "</string></dict></plist>")},
        {"download past the bound", std::string(static_cast<std::size_t>(kMaxDownloadBytes) + 1, ' ')},
        {"unpacked past the bound",
         gzipped(valid + std::string(static_cast<std::size_t>(kMaxUnpackedBytes), '\n'))},
        {"line past the bound", gzipped(oneHugeLine)},
    };
    const std::string before = readFile(results());
    const auto nodeBefore = app->globals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(processedStage(), "left from an earlier run");
        writeFile(download(), c.body);
        EXPECT_FALSE(preProcess());
        EXPECT_EQ(readFile(results()), before);
        EXPECT_FALSE(anyDownloadFileLeft());
    }
    // Through the store: nothing reloaded, no message.
    writeFile(download(), "<html></html>");
    EXPECT_FALSE(app->loadDownloadedResultsData());
    EXPECT_EQ(app->globals, nodeBefore);
    EXPECT_TRUE(dialogs.empty());

    // The reason logged quotes the download in printable characters only.
    startLog();
    writeFile(download(), "<plist version=\"1.0\"><dict><key>a</key><\x1b[2J\x07x>");
    EXPECT_FALSE(preProcess());
    EXPECT_TRUE(logText().contains(QStringLiteral("Results download rejected: <?[2J?x> is no value")))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains(QLatin1Char('\x1b')));
}

TEST_F(PreProcessing, AFailedMoveKeepsTheOldResults)
{
    const std::string before = readFile(results());
    writeFile(download(), gzipped(defaultResultsData()));
    EXPECT_FALSE(app->preProcessResultsData(app->DBFile_DownloadedResults, QStringLiteral("no-folder/results.xml")));
    EXPECT_EQ(readFile(results()), before);
    EXPECT_FALSE(anyDownloadFileLeft());
}

TEST_F(PreProcessing, AcceptedDownloadIsReloadedAndItsMessagesHandled)
{
    const std::string data = resultsWithGlobals(
        "<key>ResultsDataMessage</key>\n<dict>\n" +
        messageEntry("Default", "<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                                "<key>Message</key>\n<string>Hello</string>\n") +
        "</dict>\n");
    writeFile(download(), gzipped(data));
    int acceptedCalls = 0;
    EXPECT_TRUE(app->loadDownloadedResultsData([&] {
        ++acceptedCalls;
        EXPECT_TRUE(dialogs.empty()); // before the reload and the messages
    }));
    EXPECT_EQ(acceptedCalls, 1);
    EXPECT_EQ(readFile(results()), data);
    EXPECT_EQ(app->standing->count(), 0);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].explanation, QStringLiteral("Hello"));
}
