/*
 * Wraps one zlib gz handle to stream raw bytes and fixed-size values to or from a file. Read and
 * Write move blocks in bounded pieces, while typed values go through readInto and writeFrom, so
 * overriding Read does not change what ReadInt32 does. Read, write and close failures are not
 * thrown but kept in m_lastErrorCode. Values carry no type tag, so they must be read back in the
 * order and sizes in which they were written.
 */
#include "update/gzipStream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace {
// Reads and writes go to zlib in pieces of at most this size, so a large
// count never asks for one large buffer up front.
constexpr std::size_t kPiece = 64 * 1024;
} // namespace

gzipStream::gzipStream(const std::filesystem::path& f, bool write)
{
    if (f.empty())
        throw std::invalid_argument("gzipStream.Constructor: parameter f cannot be nil.");
    // "rb" opens an existing file read-only and never creates one; "wb"
    // creates the file or replaces one of that name.
    m_file = gzopen(f.c_str(), write ? "wb" : "rb");
}

gzipStream::~gzipStream()
{
    Close();
}

void gzipStream::Close()
{
    if (!m_file)
        return;
    // The result replaces any code an earlier read or write recorded, so a caller who needs that
    // one must fetch it before closing. gzclose frees the handle even when it reports an error,
    // hence the reset below.
    m_lastErrorCode = gzclose(m_file);
    m_file = nullptr;
}

int32_t gzipStream::Position() const
{
    if (!m_file)
        return 0;
    const z_off_t position = gztell(m_file);
    // Beyond 2 GiB of unpacked data the position stays at INT32_MAX instead of wrapping to a
    // negative number.
    return static_cast<int32_t>(std::clamp<z_off_t>(position, INT32_MIN, INT32_MAX));
}

bool gzipStream::IsEOF() const
{
    // zlib sets this mark only once a read has asked for more than was left; reading exactly the
    // last byte can still leave it false.
    return !m_file || gzeof(m_file) == 1;
}

bool gzipStream::IsCompressed() const
{
    return m_file && gzdirect(m_file) == 0;
}

void gzipStream::recordError(int result)
{
    int code = Z_OK;
    gzerror(m_file, &code);
    // zlib's own code wins; the caller's result is used only when zlib reports Z_OK.
    m_lastErrorCode = code != Z_OK ? code : result;
}

std::string gzipStream::Read(int32_t count)
{
    std::string bytes;
    if (count < 1 || !m_file)
        return bytes;
    const auto wanted = static_cast<std::size_t>(count);
    // A count of 150000 is read as 65536, 65536 and 18928 bytes; the string grows only as data
    // arrives.
    while (bytes.size() < wanted) {
        const std::size_t piece = std::min(wanted - bytes.size(), kPiece);
        const std::size_t before = bytes.size();
        bytes.resize(before + piece);
        const int n = gzread(m_file, bytes.data() + before, static_cast<unsigned>(piece));
        if (n <= 0) {
            bytes.resize(before);
            if (n < 0)
                recordError(n);
            break;
        }
        bytes.resize(before + static_cast<std::size_t>(n));
        // A short piece means the data ended, so another read would bring nothing.
        if (static_cast<std::size_t>(n) < piece)
            break;
    }
    return bytes;
}

void gzipStream::Write(const std::string& data)
{
    if (data.empty() || !m_file)
        return;
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t piece = std::min(data.size() - done, kPiece);
        const int n = gzwrite(m_file, data.data() + done, static_cast<unsigned>(piece));
        if (n <= 0) {
            // The rest of the data is dropped; the pieces already accepted stay written.
            recordError(n);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void gzipStream::readInto(void* buffer, unsigned size)
{
    // Zeroing first gives a closed or exhausted stream a defined value: ReadInt32 then returns 0.
    std::memset(buffer, 0, size);
    if (!m_file)
        return;
    const int n = gzread(m_file, buffer, size);
    if (n < 0)
        recordError(n);
}

void gzipStream::writeFrom(const void* buffer, unsigned size)
{
    if (!m_file)
        return;
    if (gzwrite(m_file, buffer, size) <= 0)
        recordError(0);
}

template <typename T> T gzipStream::readValue()
{
    unsigned char bytes[sizeof(T)];
    readInto(bytes, sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T> void gzipStream::writeValue(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    writeFrom(bytes, sizeof(T));
}

// Only the lowest bit counts: a stored 2 reads as false, 3 as true.
bool gzipStream::ReadBoolean() { return (readValue<uint8_t>() & 1) != 0; }
int64_t gzipStream::ReadCurrency() { return readValue<int64_t>(); }
double gzipStream::ReadDouble() { return readValue<double>(); }
int8_t gzipStream::ReadInt8() { return readValue<int8_t>(); }
int16_t gzipStream::ReadInt16() { return readValue<int16_t>(); }
int32_t gzipStream::ReadInt32() { return readValue<int32_t>(); }
int64_t gzipStream::ReadInt64() { return readValue<int64_t>(); }
uint8_t gzipStream::ReadUInt8() { return readValue<uint8_t>(); }
float gzipStream::ReadSingle() { return readValue<float>(); }
uint16_t gzipStream::ReadUInt16() { return readValue<uint16_t>(); }
uint32_t gzipStream::ReadUInt32() { return readValue<uint32_t>(); }
uint64_t gzipStream::ReadUInt64() { return readValue<uint64_t>(); }

std::string gzipStream::ReadPString()
{
    // At the end of the data the length reads as 0, which gives an empty string.
    const uint8_t length = ReadUInt8();
    return Read(length);
}

void gzipStream::WriteBoolean(bool value) { writeValue<uint8_t>(value ? 1 : 0); }
void gzipStream::WriteCurrency(int64_t value) { writeValue(value); }
void gzipStream::WriteDouble(double value) { writeValue(value); }
void gzipStream::WriteInt8(int8_t value) { writeValue(value); }
void gzipStream::WriteInt16(int16_t value) { writeValue(value); }
void gzipStream::WriteInt32(int32_t value) { writeValue(value); }
void gzipStream::WriteInt64(int64_t value) { writeValue(value); }
void gzipStream::WriteSingle(float value) { writeValue(value); }
void gzipStream::WriteUInt16(uint16_t value) { writeValue(value); }
void gzipStream::WriteUInt32(uint32_t value) { writeValue(value); }
void gzipStream::WriteUInt64(uint64_t value) { writeValue(value); }
void gzipStream::WriteUInt8(uint8_t value) { writeValue(value); }

void gzipStream::WritePString(const std::string& text)
{
    // Limited before the cast, since 300 would otherwise become a length byte of 44. The cut
    // counts bytes, so it can split a UTF-8 character.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    WriteUInt8(static_cast<uint8_t>(length));
    Write(text.substr(0, length));
}
