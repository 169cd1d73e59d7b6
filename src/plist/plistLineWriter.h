#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Collects output lines in a buffer, handed to a file in large chunks or kept
// as one text.
class plistLineWriter {
public:
    // Collects everything in text().
    explicit plistLineWriter(std::string_view lineEnd = "\n");
    // Writes to the open file (not closed by the writer).
    plistLineWriter(std::FILE* file, std::string_view lineEnd = "\n");
    plistLineWriter(const plistLineWriter&) = delete;
    plistLineWriter& operator=(const plistLineWriter&) = delete;

    void put(std::string_view text)
    {
        m_buffer.append(text);
    }
    void put(char c) { m_buffer.push_back(c); }
    void indent(int depth)
    {
        if (depth > 0)
            m_buffer.append(static_cast<std::size_t>(depth), '\t');
    }
    void endLine()
    {
        m_buffer.append(m_lineEnd);
        if (m_file && m_buffer.size() >= kFlushAt)
            flush();
    }
    void line(std::string_view text)
    {
        put(text);
        endLine();
    }

    // Writes what is buffered; false when writing failed at any time.
    bool finish();
    // The system's error (errno) of the first write that failed; 0 while none did.
    int error() const { return m_error; }
    const std::string& text() const { return m_buffer; }

private:
    static constexpr std::size_t kFlushAt = 64 * 1024;
    void flush();

    std::FILE* m_file = nullptr;
    std::string m_buffer;
    std::string m_lineEnd;
    bool m_failed = false;
    int m_error = 0;

    void fail();
};
