/*
 * Buffers output lines and passes them to a file when there is one; finish() must come last, as no
 * destructor writes the rest.
 */
#include "plist/plistLineWriter.h"

#include <cerrno>

plistLineWriter::plistLineWriter(std::string_view lineEnd)
    : m_lineEnd(lineEnd)
{
}

plistLineWriter::plistLineWriter(std::FILE* file, std::string_view lineEnd)
    : m_file(file)
    , m_lineEnd(lineEnd)
{
    m_buffer.reserve(kFlushAt + 4096);
}

void plistLineWriter::flush()
{
    if (!m_file || m_buffer.empty())
        return;
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        fail();
    m_buffer.clear();
}

void plistLineWriter::fail()
{
    // Only the first error is kept; EIO stands in when errno is 0.
    if (!m_failed)
        m_error = errno != 0 ? errno : EIO;
    m_failed = true;
}

bool plistLineWriter::finish()
{
    flush();
    if (m_file && std::fflush(m_file) != 0)
        fail();
    return !m_failed;
}
