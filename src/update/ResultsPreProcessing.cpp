// Pre-processing of a results download: unpacking, rewriting one element per
// line, checking, and replacing results.xml with the result.
//
// The download may put any number of elements on one line; the property-list
// reader reads one element per line. Each line gets a mark (CR) between two
// adjacent tags, the marks in front of value end tags are taken back, and
// dict, array and plist end tags are marked again, then the line is cut at
// every mark. Nothing replaces results.xml before the rewritten file has been
// written completely and looks like a property list.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "platform/FileReplacement.h"
#include "update/ResultsLimits.h"
#include "update/gzipStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace resultslimits;

namespace {

constexpr int32_t kBlock = 4096;

fs::path withSuffix(const fs::path& file, const char* suffix)
{
    fs::path result = file;
    result += suffix;
    return result;
}

void removeFile(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
}

void logRejection(const char* reason)
{
    if (TAK_Debug::isLogging())
        TAK_Debug::log(QStringLiteral("Results download rejected: ") + QLatin1String(reason));
}

// Replaces every occurrence of `from`, scanning from the start and resuming
// after each replacement.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = text.find(from);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t done = 0;
    while (at != std::string::npos) {
        out.append(text, done, at - done);
        out.append(to);
        done = at + from.size();
        at = text.find(from, done);
    }
    out.append(text, done, std::string::npos);
    text.swap(out);
}

// The seven replacements, in this order. The "></dict>" pass runs twice:
// of a run of adjacent dict end tags the first pass marks every second one,
// the second pass the rest.
void markCuts(std::string& line)
{
    replaceAll(line, "<plist version=\"1.0\"><dict>", "<plist version=\"1.0\">\r<dict>");
    replaceAll(line, "><", ">\r<");
    replaceAll(line, ">\r</", "></");
    replaceAll(line, "></dict>", ">\r</dict>");
    replaceAll(line, "></array>", ">\r</array>");
    replaceAll(line, "></plist>", ">\r</plist>");
    replaceAll(line, "></dict>", ">\r</dict>");
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Writes the rewritten lines and notes what the property-list reader will
// need of them: a first line that is markup, a root "<dict>" line before any
// "<dict/>", and "</plist>" as the last line.
class ProcessedWriter {
public:
    explicit ProcessedWriter(std::FILE* out)
        : m_out(out)
    {
    }

    bool writeLine(std::string_view line)
    {
        const std::string_view content = trimmed(line);
        if (!content.empty()) {
            if (!m_sawContent) {
                m_sawContent = true;
                m_startsWithMarkup = content.front() == '<';
            }
            if (!m_sawRootDict && !m_sawEmptyDict) {
                if (equalsIgnoringCase(line, "<dict>"))
                    m_sawRootDict = true;
                else if (equalsIgnoringCase(line, "<dict/>"))
                    m_sawEmptyDict = true;
            }
            m_lastContent.assign(content);
        }
        return std::fwrite(line.data(), 1, line.size(), m_out) == line.size() && std::fputc('\n', m_out) != EOF;
    }

    bool looksLikePropertyList() const
    {
        return m_startsWithMarkup && m_sawRootDict && equalsIgnoringCase(m_lastContent, "</plist>");
    }

private:
    std::FILE* m_out;
    bool m_sawContent = false;
    bool m_startsWithMarkup = false;
    bool m_sawRootDict = false;
    bool m_sawEmptyDict = false;
    std::string m_lastContent;
};

// Calls onLine for every line of the file. LF, CR LF and a lone CR each end
// a line. False on a read error, a line longer than the bound, or when
// onLine returns false.
template <typename OnLine> bool forEachLine(std::FILE* in, OnLine&& onLine)
{
    std::string line;
    char buffer[64 * 1024];
    bool skipLineFeed = false;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got == 0)
            break;
        std::size_t i = 0;
        if (skipLineFeed) {
            skipLineFeed = false;
            if (buffer[0] == '\n')
                i = 1;
        }
        while (i < got) {
            std::size_t end = i;
            while (end < got && buffer[end] != '\n' && buffer[end] != '\r')
                ++end;
            if (static_cast<int64_t>(line.size() + (end - i)) > kMaxLineBytes)
                return false;
            line.append(buffer + i, end - i);
            if (end == got)
                break;
            if (!onLine(line))
                return false;
            line.clear();
            if (buffer[end] == '\r') {
                if (end + 1 < got) {
                    if (buffer[end + 1] == '\n')
                        ++end;
                } else {
                    skipLineFeed = true;
                }
            }
            i = end + 1;
        }
    }
    if (std::ferror(in))
        return false;
    if (!line.empty())
        return onLine(line);
    return true;
}

// A new file (replacing one of that name), readable by the user only.
std::FILE* createFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out)
        ::close(fd);
    return out;
}

// Flushes the file to the disk and closes it; false when anything failed.
bool finishFile(std::FILE* out, bool ok)
{
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(::fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

// Rewrites the unpacked download one element per line into the replacement
// of the results file (committed by the caller).
bool rewriteOneElementPerLine(const fs::path& unpacked, platform::FileReplacement& processed)
{
    std::FILE* in = std::fopen(unpacked.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = processed.stream();
    if (!out) {
        std::fclose(in);
        return false;
    }
    ProcessedWriter writer(out);
    const bool read = forEachLine(in, [&writer](std::string& line) {
        markCuts(line);
        std::size_t start = 0;
        for (;;) {
            const std::size_t cut = line.find('\r', start);
            const std::string_view piece =
                std::string_view(line).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            if (!writer.writeLine(piece))
                return false;
            if (cut == std::string::npos)
                return true;
            start = cut + 1;
        }
    });
    std::fclose(in);
    const bool written = read && std::fflush(out) == 0 && !std::ferror(out);
    if (!read || !written) {
        logRejection(read ? "the rewritten file could not be written" : "unreadable text or a line past the bound");
        return false;
    }
    if (!writer.looksLikePropertyList()) {
        logRejection("not a property list");
        return false;
    }
    return true;
}

} // namespace

bool App::decompressGZipFileNoPlugin(const fs::path& compressedFile, const fs::path& unpackedFile)
{
    gzipStream stream(compressedFile, false);
    if (!stream.IsOpen())
        return false;
    std::FILE* out = createFile(unpackedFile);
    if (!out)
        return false;
    bool ok = true;
    int64_t total = 0;
    while (!stream.IsEOF()) {
        const std::string block = stream.Read(kBlock);
        if (stream.LastErrorCode() != 0) {
            ok = false;
            break;
        }
        if (block.empty())
            break;
        total += static_cast<int64_t>(block.size());
        if (total > kMaxUnpackedBytes) {
            ok = false;
            break;
        }
        if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
            ok = false;
            break;
        }
    }
    // A gzip stream that breaks off shows only when it is closed.
    stream.Close();
    if (stream.LastErrorCode() != 0)
        ok = false;
    ok = finishFile(out, ok);
    return ok;
}

bool App::preProcessResultsData(const QString& downloadName, const QString& resultsName)
{
    const fs::path download = dataFile(downloadName);
    const fs::path results = dataFile(resultsName);
    if (download.empty() || results.empty())
        return false;
    const fs::path compressed = withSuffix(download, ".compressed");
    const fs::path processed = withSuffix(download, ".processed");
    const auto reject = [&](const char* reason) {
        logRejection(reason);
        removeFile(download);
        removeFile(compressed);
        removeFile(processed);
        return false;
    };

    // Leftovers of an earlier run.
    removeFile(compressed);
    removeFile(processed);

    std::error_code ec;
    if (!fs::is_regular_file(download, ec))
        return reject("no download");
    const std::uintmax_t size = fs::file_size(download, ec);
    if (ec || size == 0)
        return reject("empty download");
    if (size > static_cast<std::uintmax_t>(kMaxDownloadBytes))
        return reject("download past the size bound");

    fs::rename(download, compressed, ec);
    if (ec)
        return reject("the download could not be renamed");
    if (!decompressGZipFileNoPlugin(compressed, download))
        return reject("damaged or truncated gzip data, or unpacked data past the size bound");
    removeFile(compressed);

    platform::FileReplacement replacement(results);
    if (!rewriteOneElementPerLine(download, replacement))
        return reject("rewriting failed");
    removeFile(download);

    // The one step that touches the results: the rewritten file replaces them whole.
    if (!replacement.commit())
        return reject("the rewritten file could not be moved into place");
    return true;
}
