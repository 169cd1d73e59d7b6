// The pre-processing of a download: unpacking, one element per line, the
// checks before results.xml is replaced, and the atomic replacement.
#include "UpdateTestSupport.h"

#include "plist/plist.h"
#include "plist/plistDict.h"
#include "update/ResultsLimits.h"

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
    const std::string expected = defaultResultsData();
    EXPECT_EQ(processed(gzipped(joined(linesOf(expected)))), expected);
    // And it is loaded as the results.
    app->loadResultsData();
    EXPECT_EQ(app->standing->child("G_B")->GetString("1"), "NED");
}

TEST_F(PreProcessing, ElementsAndEndTagsAreCutAsThePropertyListReaderNeedsThem)
{
    struct Case {
        const char* name;
        std::string body; // between the root dict's tags, on one line
        std::vector<std::string> lines;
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
        {"array end tags get one pass",
         "<key>a</key><array><array><array><integer>1</integer></array></array></array>",
         {"<key>a</key>", "<array>", "<array>", "<array>", "<integer>1</integer>", "</array></array>",
          "</array>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output =
            processed(gzipped(kXmlHeader + "<plist version=\"1.0\"><dict>" + c.body + "</dict></plist>"));
        std::vector<std::string> expected = {
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
            "<plist version=\"1.0\">", "<dict>"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("</dict>");
        expected.push_back("</plist>");
        EXPECT_EQ(linesOf(output), expected);
    }
    // The property-list reader takes the two end tags on one line as two.
    plist nested(results());
    EXPECT_FALSE(nested.error());
    ASSERT_EQ(nested.root->count(), 1);
    const auto outer = nested.root->child("a");
    ASSERT_TRUE(outer && outer->index(0) && outer->index(0)->index(0));
    EXPECT_EQ(outer->count(), 1);
    EXPECT_EQ(outer->index(0)->index(0)->GetInteger("0"), 1);
}

TEST_F(PreProcessing, PrettyPrintedFilePassesUnchanged)
{
    const std::string pretty =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>Globals</key>\n\t<dict>\n\t\t<key>FileType</key>\n\t\t<string>pretty &amp; indented</string>\n"
        "\t\t<key>Empty</key>\n\t\t<string></string>\n\t</dict>\n"
        "\t<key>MatchesResults</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>E</key>\n\t\t\t<array/>\n\t\t</dict>\n"
        "\t</array>\n"
        "\t<key>Standing</key>\n\t<dict>\n\t\t<key>G_A</key>\n\t\t<array>\n\t\t\t<string>BRA</string>\n"
        "\t\t</array>\n\t</dict>\n"
        "</dict>\n</plist>\n";
    EXPECT_EQ(processed(gzipped(pretty)), pretty);
    // A plain, uncompressed property list is taken as it is.
    EXPECT_EQ(processed(pretty), pretty);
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
    const std::string oneHugeLine = "<plist version=\"1.0\"><dict>" +
                                    std::string(static_cast<std::size_t>(kMaxLineBytes), ' ') + "</dict></plist>\n";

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
