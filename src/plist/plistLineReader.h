#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads text one line at a time from a file or a block of memory. LF, CR LF
// and a lone CR each end a line; the line end is not part of the line. A
// line is handed out as a view into the reader's buffer, valid until the
// next call; reading a file keeps only a small window of it in memory.
class plistLineReader {
public:
    // Reads the given bytes (not copied: they must outlive the reader).
    explicit plistLineReader(std::string_view text);
    // Reads from an open file descriptor (not closed by the reader).
    explicit plistLineReader(int fd);
    ~plistLineReader();
    plistLineReader(const plistLineReader&) = delete;
    plistLineReader& operator=(const plistLineReader&) = delete;

    // True when no further line can be read.
    bool atEnd();
    // The next line; false at the end.
    bool next(std::string_view& line);
    // True when reading the file failed (not at its normal end).
    bool failed() const { return m_failed; }
    // The errno of the failed read.
    int error() const { return m_error; }

private:
    bool fill();

    int m_fd = -1;
    std::string m_buffer;
    const char* m_data = nullptr;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_sourceDone = false;
    bool m_failed = false;
    int m_error = 0;
};
