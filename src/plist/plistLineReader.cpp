#include "plist/plistLineReader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

plistLineReader::plistLineReader(std::string_view text)
    : m_data(text.data())
    , m_end(text.size())
    , m_sourceDone(true)
{
}

plistLineReader::plistLineReader(int fd)
    : m_fd(fd)
{
    m_buffer.resize(kChunk);
    m_data = m_buffer.data();
}

plistLineReader::~plistLineReader() = default;

// Keeps the unread bytes and appends the next chunk of the file; false when
// nothing more came.
bool plistLineReader::fill()
{
    if (m_sourceDone)
        return false;
    const std::size_t unread = m_end - m_pos;
    if (m_pos > 0 && unread > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, unread);
    m_pos = 0;
    m_end = unread;
    if (m_buffer.size() - m_end < kChunk / 2)
        m_buffer.resize(m_buffer.size() * 2);
    m_data = m_buffer.data();
    for (;;) {
        ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0) {
                m_failed = true;
                m_error = errno;
            }
            m_sourceDone = true;
            return false;
        }
        m_end += static_cast<std::size_t>(got);
        return true;
    }
}

bool plistLineReader::atEnd()
{
    if (m_pos < m_end)
        return false;
    return !fill();
}

bool plistLineReader::next(std::string_view& line)
{
    if (atEnd())
        return false;
    std::size_t scanFrom = m_pos;
    for (;;) {
        const char* begin = m_data + scanFrom;
        const char* stop = m_data + m_end;
        const char* p = begin;
        // A plain loop beats two memchr calls here: lines are short.
        while (p < stop && *p != '\n' && *p != '\r')
            ++p;
        if (p < stop) {
            const std::size_t lineEnd = static_cast<std::size_t>(p - m_data);
            if (*p == '\r' && lineEnd + 1 == m_end && !m_sourceDone) {
                // A CR at the end of the window: an LF may follow in the next chunk.
                const std::size_t offset = lineEnd - m_pos;
                fill();
                scanFrom = m_pos + offset;
                if (m_pos + offset + 1 >= m_end) {
                    line = std::string_view(m_data + m_pos, offset);
                    m_pos = m_end;
                    return true;
                }
                continue;
            }
            line = std::string_view(m_data + m_pos, lineEnd - m_pos);
            std::size_t after = lineEnd + 1;
            if (*p == '\r' && after < m_end && m_data[after] == '\n')
                ++after;
            m_pos = after;
            return true;
        }
        // No line end in the window: read more, or hand out the last line.
        const std::size_t scanned = m_end - m_pos;
        if (!fill()) {
            line = std::string_view(m_data + m_pos, m_end - m_pos);
            m_pos = m_end;
            return true;
        }
        scanFrom = m_pos + scanned;
    }
}
