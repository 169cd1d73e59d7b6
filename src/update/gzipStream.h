#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct gzFile_s; // zlib's file handle

// One gzip file read or written through zlib's gz file functions. A stream
// opened for reading never creates or changes its file; a file that is not
// gzip-compressed reads through unchanged. Reads return byte strings
// (std::string used as bytes); typed values use the machine's byte order.
// The file is closed by Close or by the destructor; gzclose's result becomes
// LastErrorCode, so a truncated gzip stream shows there.
class gzipStream {
public:
    // Opens the file for reading (write flag false: only an existing file)
    // or for writing (write flag true: a new file, replacing one of that name).
    // An empty path throws std::invalid_argument. When zlib cannot open the
    // file the stream stays not open.
    gzipStream(const std::filesystem::path& f, bool write);
    virtual ~gzipStream();
    gzipStream(const gzipStream&) = delete;
    gzipStream& operator=(const gzipStream&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    int32_t LastErrorCode() const { return m_lastErrorCode; }
    // Position in the unpacked data; 0 while not open.
    int32_t Position() const;
    // True at the end of the data and while not open.
    bool IsEOF() const;
    // Whether the file being read is gzip-compressed (false for one that
    // reads through unchanged, and while not open).
    bool IsCompressed() const;

    // Closes the file now; later calls do nothing.
    void Close();

    // Up to count bytes (fewer only at the end of the data or on an error,
    // which is recorded in LastErrorCode). Empty for count below 1.
    virtual std::string Read(int32_t count);
    virtual void Write(const std::string& data);

    bool ReadBoolean();
    int64_t ReadCurrency(); // ten-thousandths
    double ReadDouble();
    int8_t ReadInt8();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    // A length byte and that many bytes.
    std::string ReadPString();
    virtual uint8_t ReadUInt8();
    float ReadSingle();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();

    void WriteBoolean(bool value);
    void WriteCurrency(int64_t value);
    void WriteDouble(double value);
    void WriteInt8(int8_t value);
    void WriteInt16(int16_t value);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    // A length byte (at most 255) and at most the first 255 bytes of text.
    void WritePString(const std::string& text);
    void WriteSingle(float value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteUInt64(uint64_t value);
    virtual void WriteUInt8(uint8_t value);

private:
    // Reads up to size bytes into buffer (zeroed beyond what was read).
    void readInto(void* buffer, unsigned size);
    void writeFrom(const void* buffer, unsigned size);
    template <typename T> T readValue();
    template <typename T> void writeValue(T value);
    void recordError(int result);

    gzFile_s* m_file = nullptr;
    int32_t m_lastErrorCode = 0;
};
