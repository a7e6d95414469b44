/*
 * Checks the byte layout of a KYVE_GUID on a stream in both directions. The write test fills the
 * fields, sends them through WriteGuid into an in-memory collector and compares the bytes; the
 * read test feeds the same twenty bytes to ReadGuid through CMemoryStreamReader. Both tests share
 * one set of sample values, so writing and reading are held to the same format.
 */
#include "io/guid_stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "io/memory_stream_reader.h"
#include "io/stream_writer.h"

namespace Velto {
namespace {

// Collects what Write hands over; the typed writers are not used by WriteGuid.
class CollectingWriter : public IStreamWriter {
public:
    std::string bytes;
    int writeCalls = 0;

    // Accepts the whole buffer and reports it as written, so the count that WriteGuid returns is
    // never cut short by the writer. The call counter tells one twenty-byte write from several
    // small ones.
    std::uint32_t Write(const void* buffer, std::uint32_t count) override {
        ++writeCalls;
        bytes.append(static_cast<const char*>(buffer), count);
        return count;
    }
    std::uint32_t WriteString(const std::string&) override { return 0; }
    std::uint32_t Write64(double) override { return 0; }
    std::uint32_t Write32(float) override { return 0; }
    std::uint32_t Write8(std::uint8_t) override { return 0; }
    std::uint32_t Write16(std::uint16_t) override { return 0; }
    std::uint32_t Write32(std::int32_t) override { return 0; }
    std::uint32_t Write32(std::uint32_t) override { return 0; }
    std::uint32_t Write8(bool) override { return 0; }
    std::uint32_t WriteCString(const char*) override { return 0; }
    std::uint32_t WriteRaw(const std::string&) override { return 0; }
    std::uint32_t Tell() override { return static_cast<std::uint32_t>(bytes.size()); }
    std::uint32_t WriteAt(const void*, std::uint32_t, std::uint32_t) override { return 0; }
};

TEST(GuidStreamTest, WritesTwentyLittleEndianBytes) {
    KYVE_GUID g{};
    g.guid.Data1 = 0x87654321u;
    g.guid.Data2 = 0x9ABC;
    g.guid.Data3 = 0xDEF0;
    const std::uint8_t tail[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    // Data4 is a byte array, so its bytes keep their order in the stream, while the integer fields
    // go out lowest byte first: 0x87654321 becomes 21 43 65 87.
    std::memcpy(g.guid.Data4, tail, 8);
    g.trailing = 0x0A0B0C0Du;

    CollectingWriter writer;
    EXPECT_EQ(WriteGuid(writer, g), 20u);
    EXPECT_EQ(writer.writeCalls, 1);
    const std::string expected("\x21\x43\x65\x87\xBC\x9A\xF0\xDE\x11\x22\x33\x44\x55\x66\x77\x88"
                               "\x0D\x0C\x0B\x0A",
                               20);
    EXPECT_EQ(writer.bytes, expected);
}

TEST(GuidStreamTest, ReadsTheTwentyBytesBackAndKeepsWhatAShortReadMisses) {
    const std::string bytes("\x21\x43\x65\x87\xBC\x9A\xF0\xDE\x11\x22\x33\x44\x55\x66\x77\x88"
                            "\x0D\x0C\x0B\x0A",
                            20);
    CMemoryStreamReader whole(bytes.data(), 20);
    KYVE_GUID g{};
    EXPECT_EQ(ReadGuid(whole, g), 20u);
    EXPECT_EQ(g.guid.Data1, 0x87654321u);
    EXPECT_EQ(g.guid.Data2, 0x9ABC);
    EXPECT_EQ(g.guid.Data3, 0xDEF0);
    EXPECT_EQ(g.guid.Data4[0], 0x11);
    EXPECT_EQ(g.guid.Data4[7], 0x88);
    EXPECT_EQ(g.trailing, 0x0A0B0C0Du);

    // Six bytes: Data1 and Data2 change, Data3 onwards stay.
    CMemoryStreamReader cut(bytes.data(), 6);
    KYVE_GUID kept{};
    // Non-zero markers: a reader that cleared the fields it could not fill would turn 0x1234 and 7
    // into 0. The six bytes are four for Data1 and two for Data2.
    kept.guid.Data3 = 0x1234;
    kept.trailing = 7;
    EXPECT_EQ(ReadGuid(cut, kept), 6u);
    EXPECT_EQ(kept.guid.Data1, 0x87654321u);
    EXPECT_EQ(kept.guid.Data2, 0x9ABC);
    EXPECT_EQ(kept.guid.Data3, 0x1234);
    EXPECT_EQ(kept.trailing, 7u);
}

} // namespace
} // namespace Velto
