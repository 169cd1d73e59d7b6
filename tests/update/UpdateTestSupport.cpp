/*
 * Makes input texts for the update tests and tells what the application left in its data folder
 * and log. The text builders keep nothing between calls, so their results can be combined: a list
 * from resultsWithGlobals can go through gzipped to get its compressed form. The fixture methods
 * act on one application object, which start brings up and checks for a data folder.
 */
#include "UpdateTestSupport.h"

#include "PlistXml.h"

#include "update/ResultsDataBase64.h"
#include "update/ResultsLimits.h"

#include <QByteArray>

#include <zlib.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace updatetest {

std::string gzipped(const std::string& text)
{
    z_stream stream {};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH can reach
    // Z_STREAM_END; resizing to total_out then cuts off the unused tail.
    std::string out(deflateBound(&stream, text.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Runs before the result is checked, so the stream's memory is freed also when this function
    // throws.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    return out;
}

std::string defaultResultsData()
{
    return QByteArray::fromBase64(QByteArray(builtInResultsDataBase64())).toStdString();
}

const std::string& elementFloodRefusal()
{
    static const std::string text = "more than " + std::to_string(resultslimits::kMaxElements) + " elements";
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final LF adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string resultsWithGlobals(const std::string& globalsLines)
{
    using namespace testsupport::xml;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>Globals</key>\n<dict>\n" +
           globalsLines + "</dict>\n<key>MatchesResults</key>\n<array/>\n" +
           entry("Standing", dict(drawStandingBody())) + entry("TeamsStage2", dict(teamsStage2Body({}))) +
           "</dict>\n</plist>\n";
}

std::string messageEntry(const std::string& id, const std::string& fieldLines)
{
    return "<key>" + id + "</key>\n<dict>\n<key>DESKTOP</key>\n<dict>\n<key>FREE</key>\n<dict>\n" + fieldLines +
           "</dict>\n</dict>\n</dict>\n";
}

void AppFixture::start()
{
    HeadlessAppFixture::start();
    ASSERT_FALSE(app->appDataFolder.empty());
}

bool AppFixture::anyDownloadFileLeft() const
{
    return fs::exists(download()) || fs::exists(compressedStage()) || fs::exists(processedStage());
}

void AppFixture::startLog()
{
    TAK_Debug& log = TAK_Debug::instance();
    log.start();
    log.enableLog();
}

QString AppFixture::logText() const
{
    // Without a log object the text is empty; instance() is not asked for one.
    return TAK_Debug::exists() ? TAK_Debug::instance().Log().text() : QString();
}

} // namespace updatetest
