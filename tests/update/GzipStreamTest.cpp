// The gzip file stream over zlib, on real files.
#include "UpdateTestSupport.h"

#include "update/gzipStream.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

using namespace updatetest;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

// A count of zero or below leaves the stream as it was: the position stays at 0, no error is
// recorded, and the next read still begins at the first byte.
TEST(GzipStream, ReadsOfNoLengthReturnNothing)
{
    TempFolder temp;
    writeFile(temp / "data.gz", gzipped("abcdef"));
    gzipStream stream(temp / "data.gz", false);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Read(0), "");
    EXPECT_EQ(stream.Read(-1), "");
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Read(3), "abc");
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.LastErrorCode(), 0);
}

TEST(GzipStream, StreamThatDidNotOpenIsQuietAndCreatesNothing)
{
    TempFolder temp;
    const fs::path missing = temp / "missing.gz";
    {
        gzipStream stream(missing, false);
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_TRUE(stream.IsEOF());
        EXPECT_EQ(stream.Position(), 0);
        // A failed open leaves the error code at 0, so a caller has to ask IsOpen() to learn of
        // it.
        EXPECT_EQ(stream.LastErrorCode(), 0);
        EXPECT_EQ(stream.Read(10), "");
        EXPECT_EQ(stream.ReadInt32(), 0);
        EXPECT_FALSE(stream.ReadBoolean());
        EXPECT_EQ(stream.ReadDouble(), 0.0);
        stream.Write("ignored");
        stream.WriteInt64(7);
        stream.Close();
        EXPECT_EQ(stream.LastErrorCode(), 0);
    }
    // The stream above was opened for reading, so neither its ignored writes nor its Close() may
    // leave a file behind.
    EXPECT_FALSE(fs::exists(missing));
    // An empty path, unlike a missing file, is a caller's mistake and throws from the constructor.
    EXPECT_THROW(gzipStream(fs::path(), false), std::invalid_argument);
    try {
        gzipStream stream(fs::path(), true);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "gzipStream.Constructor: parameter f cannot be nil.");
    }
}

TEST(GzipStream, ReadingLeavesTheFileAsItWas)
{
    TempFolder temp;
    const std::string bytes = gzipped("unchanged");
    writeFile(temp / "data.gz", bytes);
    {
        gzipStream stream(temp / "data.gz", false);
        EXPECT_EQ(stream.Read(100), "unchanged");
    }
    // Compared after the inner scope has ended, so that whatever the destructor does to the file
    // is covered as well.
    EXPECT_EQ(readFile(temp / "data.gz"), bytes);
}

// The file holds bare values without type marks, so the reads must repeat the order of the writes.
// The unsigned values lie above the signed range of their width (200 over 127, 60000 over 32767),
// which would show up a mix of signed and unsigned handling. 3.25 and 1.5 are exact in binary and
// can be compared with ==.
TEST(GzipStream, TypedValuesRoundTrip)
{
    TempFolder temp;
    const fs::path file = temp / "typed.gz";
    {
        gzipStream out(file, true);
        ASSERT_TRUE(out.IsOpen());
        out.WriteBoolean(true);
        out.WriteBoolean(false);
        out.WriteCurrency(-123456789012345);
        out.WriteDouble(3.25);
        out.WriteInt8(-8);
        out.WriteInt16(-1600);
        out.WriteInt32(-320000);
        out.WriteInt64(-6400000000);
        out.WriteSingle(1.5f);
        out.WriteUInt8(200);
        out.WriteUInt16(60000);
        out.WriteUInt32(4000000000u);
        out.WriteUInt64(18000000000000000000ull);
        out.WriteUInt8(2);
        out.WriteUInt8(3);
        out.Write("tail");
        // zlib holds written data back until the close, so the error code is read after it to take
        // in the last flush.
        out.Close();
        EXPECT_EQ(out.LastErrorCode(), 0);
    }
    // The two bytes that open a gzip file show that the data was written compressed and not passed
    // through as it is.
    EXPECT_EQ(readFile(file).substr(0, 2), "\x1f\x8b");
    gzipStream in(file, false);
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_FALSE(in.ReadBoolean());
    EXPECT_EQ(in.ReadCurrency(), -123456789012345);
    EXPECT_EQ(in.ReadDouble(), 3.25);
    EXPECT_EQ(in.ReadInt8(), -8);
    EXPECT_EQ(in.ReadInt16(), -1600);
    EXPECT_EQ(in.ReadInt32(), -320000);
    EXPECT_EQ(in.ReadInt64(), -6400000000);
    EXPECT_EQ(in.ReadSingle(), 1.5f);
    EXPECT_EQ(in.ReadUInt8(), 200);
    EXPECT_EQ(in.ReadUInt16(), 60000);
    EXPECT_EQ(in.ReadUInt32(), 4000000000u);
    EXPECT_EQ(in.ReadUInt64(), 18000000000000000000ull);
    EXPECT_FALSE(in.ReadBoolean()); // byte 2: lowest bit clear
    EXPECT_TRUE(in.ReadBoolean());  // byte 3
    EXPECT_EQ(in.Read(100), "tail");
    EXPECT_EQ(in.Read(100), "");
    EXPECT_TRUE(in.IsEOF());
    EXPECT_EQ(in.LastErrorCode(), 0);
}

TEST(GzipStream, PascalStringsHoldAtMost255Bytes)
{
    TempFolder temp;
    const fs::path file = temp / "strings.gz";
    // One length byte precedes the text, so 300 characters are cut to 255. Were the other 45 still
    // written, the next ReadPString() would take one of them for a length.
    const std::string longText(300, 'p');
    {
        gzipStream out(file, true);
        out.WritePString(longText);
        out.WritePString("");
        // The explicit length keeps the zero byte; built from the literal alone, the string would
        // end after "a".
        out.WritePString(std::string("a\0b", 3));
    }
    gzipStream in(file, false);
    EXPECT_EQ(in.ReadPString(), longText.substr(0, 255));
    EXPECT_EQ(in.ReadPString(), "");
    EXPECT_EQ(in.ReadPString(), std::string("a\0b", 3));
    // At the end of the data the length byte reads as 0, which gives an empty string.
    EXPECT_EQ(in.ReadPString(), "");
}

TEST(GzipStream, PascalStringsGoThroughOverridableByteOperations)
{
    // Counts the virtual calls. A Pascal string takes two each way, one for the length byte and
    // one for the text; a direct call past the overrides would give fewer, and a ReadUInt8() built
    // on the virtual Read() would give more.
    struct Counting : gzipStream {
        using gzipStream::gzipStream;
        int calls = 0;
        uint8_t ReadUInt8() override { ++calls; return gzipStream::ReadUInt8(); }
        std::string Read(int32_t count) override { ++calls; return gzipStream::Read(count); }
        void WriteUInt8(uint8_t value) override { ++calls; gzipStream::WriteUInt8(value); }
        void Write(const std::string& data) override { ++calls; gzipStream::Write(data); }
    };
    TempFolder temp;
    {
        Counting out(temp / "s.gz", true);
        out.WritePString("xy");
        EXPECT_EQ(out.calls, 2);
    }
    Counting in(temp / "s.gz", false);
    EXPECT_EQ(in.ReadPString(), "xy");
    EXPECT_EQ(in.calls, 2);
}

TEST(GzipStream, ShortReadsReturnWhatIsThere)
{
    TempFolder temp;
    writeFile(temp / "short.gz", gzipped(std::string("\x01\x02", 2)));
    gzipStream in(temp / "short.gz", false);
    const int32_t value = in.ReadInt32();
    // The value is checked byte by byte, so the test does not depend on the byte order of the
    // machine: the two bytes present come first and the missing ones are zero.
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(in.Read(10), "");
    EXPECT_TRUE(in.IsEOF());

    // A block that ends exactly with the data: the next read is empty.
    writeFile(temp / "exact.gz", gzipped("12345678"));
    gzipStream exact(temp / "exact.gz", false);
    EXPECT_EQ(exact.Read(8), "12345678");
    EXPECT_EQ(exact.Read(8), "");
    EXPECT_TRUE(exact.IsEOF());

    // A large count asks for no more than there is.
    writeFile(temp / "small.gz", gzipped("small"));
    gzipStream small(temp / "small.gz", false);
    EXPECT_EQ(small.Read(INT32_MAX), "small");
}

TEST(GzipStream, PlainFilesReadThroughAndBrokenGzipIsReported)
{
    TempFolder temp;
    writeFile(temp / "plain", "not compressed at all");
    {
        gzipStream plain(temp / "plain", false);
        EXPECT_EQ(plain.Read(4096), "not compressed at all");
        plain.Close();
        EXPECT_EQ(plain.LastErrorCode(), 0);
    }

    const std::string whole = gzipped(std::string(20000, 'z') + "end");
    // The gzip trailer is 8 bytes long, so cutting 6 leaves the compressed data whole and only the
    // check values incomplete.
    writeFile(temp / "cut.gz", whole.substr(0, whole.size() - 6));
    {
        gzipStream cut(temp / "cut.gz", false);
        std::string all;
        for (std::string block; !(block = cut.Read(4096)).empty();)
            all += block;
        cut.Close();
        EXPECT_EQ(cut.LastErrorCode(), Z_BUF_ERROR); // only the close tells
    }

    std::string damaged = gzipped(std::string(20000, 'q'));
    // The first 10 bytes are the gzip header and stay intact. With a broken header zlib would take
    // the file for a plain one and hand its bytes through without an error.
    for (std::size_t i = 10; i < 20; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0xff);
    writeFile(temp / "damaged.gz", damaged);
    gzipStream broken(temp / "damaged.gz", false);
    broken.Read(4096);
    // zlib's error codes for bad data are negative. Here the read itself meets the damage, so the
    // code is set before any close.
    EXPECT_LT(broken.LastErrorCode(), 0);
}
