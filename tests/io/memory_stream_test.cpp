/*
 * Tests the in-memory stream reader and writer and the resizable byte buffer behind small, exact
 * byte sequences. Reads and writes return the number of bytes they moved, and a read near the end
 * gives what is left instead of failing. A reader over a vector follows that vector as it changes,
 * while one built from another stream holds the bytes that were delivered. ShortStream plays a
 * source that gives less than its size promises.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "io/dynamic_buffer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

namespace Velto {
namespace memory_stream {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

TEST(MemoryStreamReaderTest, EdgeReadsAndSeeks) {
    const std::vector<std::uint8_t> empty;
    CMemoryStreamReader none(empty);
    std::uint32_t word = 7;
    std::string text = "held";
    // With nothing to read the count is 0 and the target keeps its value, so callers have to check
    // the count.
    EXPECT_TRUE(none.IsEof());
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(none.ReadU32(word), 0u);
    EXPECT_EQ(word, 7u);
    EXPECT_EQ(none.ReadString(text), 0u);

    const auto six = Bytes({1, 2, 3, 4, 5, 6});
    // Positions stop at the size, here 6. In the last entry 2 - 3 is -1, which as an unsigned
    // position is 0xFFFFFFFF, far beyond the end, so the reader lands at 6 and not at 0.
    const struct {
        const char* name;
        std::uint32_t start;
        std::int32_t relative;  // applied after Seek(start)
        std::uint32_t position;
    } seeks[] = {
        {"seek inside", 2, 0, 2},
        {"seek past the end stops at the size", 100, 0, 6},
        {"relative forward", 1, 3, 4},
        {"relative past the end", 1, 30, 6},
        {"relative back", 5, -2, 3},
        {"relative back past the start wraps to the end", 2, -3, 6},
    };
    for (const auto& s : seeks) {
        CMemoryStreamReader reader(six);
        reader.Seek(s.start);
        // A step of 0 stands for an entry that tests Seek alone.
        if (s.relative != 0)
            reader.SeekRelative(s.relative);
        EXPECT_EQ(reader.Tell(), s.position) << s.name;
        EXPECT_EQ(reader.IsEof(), s.position == 6u) << s.name;
    }

    CMemoryStreamReader reader(six, "blob");
    EXPECT_STREQ(reader.GetName(), "blob");
    reader.Seek(4);
    word = 0xAAAAAAAA;
    // Two bytes are left at position 4, so 5 and 6 fill the low half of the word on a
    // little-endian machine and the high half keeps its 0xAAAA.
    EXPECT_EQ(reader.ReadU32(word), 2u);
    EXPECT_EQ(word, 0xAAAA0605u);
    EXPECT_EQ(reader.Tell(), 6u);
    EXPECT_TRUE(reader.IsEof());
    EXPECT_EQ(reader.Read(&word, 4), 0u);
}

TEST(MemoryStreamReaderTest, SeesTheCallersVectorAsItIsNow) {
    std::vector<std::uint8_t> bytes = Bytes({1, 2, 3, 4});
    CMemoryStreamReader reader(bytes);
    reader.Seek(4);
    EXPECT_TRUE(reader.IsEof());
    // Growing may move the vector's storage, so the reader must go through the vector and not keep
    // an address. It stood at the old end, 4, and now finds one more byte there.
    bytes.push_back(5);
    EXPECT_EQ(reader.GetSize(), 5u);
    std::uint8_t byte = 0;
    EXPECT_EQ(reader.ReadU8(byte), 1u);
    EXPECT_EQ(byte, 5);
    bytes.resize(2);
    // The position was 5 and the vector now has 2 bytes; the read gives nothing and pulls the
    // position back to 2.
    EXPECT_EQ(reader.ReadU8(byte), 0u);
    EXPECT_EQ(reader.Tell(), 2u);

    const char raw[] = "copy";
    CMemoryStreamReader copy(raw, 4);
    EXPECT_EQ(copy.GetSize(), 4u);
    EXPECT_STREQ(copy.GetName(), "");
}

TEST(MemoryStreamReaderTest, ReadStringEmptiesOnZeroAndCutsToWhatRemains) {
    // A string is a four-byte length, low byte first, and then its characters, and the result
    // counts both: 4 + 2 = 6 for "hi". A length of 9 with two bytes left is cut to 2, so the
    // result is again 6. When the length itself is cut short, its two bytes are what is counted.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t result;
        std::string text;
    } cases[] = {
        {"zero length empties", Bytes({0, 0, 0, 0}), 4, ""},
        {"whole string", Bytes({2, 0, 0, 0, 'h', 'i'}), 6, "hi"},
        {"cut to what remains", Bytes({9, 0, 0, 0, 'h', 'i'}), 6, "hi"},
        {"nothing remains", Bytes({9, 0, 0, 0}), 4, ""},
        {"short length of zero bytes empties", Bytes({0, 0}), 2, ""},
    };
    for (const auto& c : cases) {
        CMemoryStreamReader reader(c.bytes);
        std::string text = "held before";
        EXPECT_EQ(reader.ReadString(text), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Delivers at most `limit` bytes per Read, whatever its size says.
class ShortStream final : public IStreamReader {
public:
    ShortStream(std::uint32_t size, std::uint32_t limit) : size_(size), limit_(limit) {}
    std::uint32_t ReadU32(std::uint32_t&) override { return 0; }
    std::uint32_t ReadU16(std::uint16_t&) override { return 0; }
    std::uint32_t ReadU8(std::uint8_t&) override { return 0; }
    std::uint32_t ReadU8(std::int8_t&) override { return 0; }
    std::uint32_t ReadString(std::string&) override { return 0; }
    std::uint32_t Read64(double&) override { return 0; }
    std::uint32_t Read32(std::int32_t&) override { return 0; }
    std::uint32_t Read32(float&) override { return 0; }
    std::uint32_t ReadBool(bool&) override { return 0; }
    std::uint32_t Read(void* buffer, std::uint32_t count) override {
        // The count is noted before it is limited, so a test can see what the reader asked for.
        requested = count;
        const std::uint32_t n = std::min(count, limit_);
        std::memset(buffer, 'z', n);
        return n;
    }
    void SeekRelative(std::int32_t) override {}
    void Seek(std::uint32_t) override {}
    std::uint32_t Tell() override { return 0; }
    bool IsEof() override { return false; }
    std::uint32_t GetSize() override { return size_; }
    const char* GetName() override { return "short"; }
    std::uint32_t requested = 0;

private:
    std::uint32_t size_;
    std::uint32_t limit_;
};

TEST(MemoryStreamReaderTest, FromAStreamHoldsWhatWasDelivered) {
    auto shortStream = std::make_shared<ShortStream>(100, 30);
    CMemoryStreamReader reader(shortStream, 100, "entry.png");
    EXPECT_EQ(reader.GetSize(), 30u);
    EXPECT_STREQ(reader.GetName(), "entry.png");

    // A count beyond the stream's size is cut before anything is allocated.
    auto small = std::make_shared<ShortStream>(10, 1000);
    // The count is close to 4 GiB while the stream has 10 bytes. The limit of 1000 plays no part,
    // so the 10 seen in the request comes from the reader's own cut. A null name is accepted.
    CMemoryStreamReader cut(small, 0xFFFFFFF0u, nullptr);
    EXPECT_EQ(small->requested, 10u);
    EXPECT_EQ(cut.GetSize(), 10u);
}

TEST(MemoryStreamWriterTest, AppendsAndPatches) {
    // The target already holds 10 bytes, so writing starts behind them: 10 + 4 + 6 + 0 + 1 + 2 + 1
    // = 24.
    std::vector<std::uint8_t> target(10, 0xEE);
    CMemoryStreamWriter writer(target);
    EXPECT_EQ(writer.Tell(), 10u);
    EXPECT_EQ(writer.WriteString(""), 4u);
    EXPECT_EQ(writer.WriteString("ab"), 6u);
    EXPECT_EQ(writer.WriteCString(nullptr), 0u);
    EXPECT_EQ(writer.WriteCString("c"), 1u);
    EXPECT_EQ(writer.Write16(std::uint16_t{0x0102}), 2u);
    EXPECT_EQ(writer.Append("d", 1), 1u);
    EXPECT_EQ(writer.Tell(), 24u);
    EXPECT_EQ(writer.WriteAt("XY", 2, 0), 2u);
    // Two bytes at 23 would end at 25, one past the size, so the patch is refused whole and the
    // final 'd' survives.
    EXPECT_EQ(writer.WriteAt("XY", 2, 23), 0u) << "a patch never grows the target";
    const auto expected = Bytes({'X', 'Y', 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0, 0, 0, 0, 2, 0, 0, 0,
                                 'a', 'b', 'c', 2, 1, 'd'});
    EXPECT_EQ(target, expected);

    CMemoryStreamWriter own;
    own.Write32(std::uint32_t{0x11223344});
    own.Write64(1.0);
    own.Write8(false);
    // The count is 4 + 8 + 1 bytes, with no padding between the values.
    EXPECT_EQ(own.GetBytes().size(), 13u);
    EXPECT_EQ(own.GetBytes()[0], 0x44);

    CMemoryStreamReader reader(own.GetBytes());
    std::uint32_t word = 0;
    double d = 0;
    // It starts as true so that the false read back below proves that the read took place.
    bool b = true;
    reader.ReadU32(word);
    reader.Read64(d);
    reader.ReadBool(b);
    EXPECT_EQ(word, 0x11223344u);
    EXPECT_EQ(d, 1.0);
    EXPECT_FALSE(b);
}

TEST(DynamicBufferTest, ResizeKeepsThePrefixOrDrops) {
    CDynamicBuffer buffer(10);
    for (std::uint8_t i = 0; i < 10; ++i)
        buffer.GetData()[i] = i;
    buffer.Resize(4, true);
    EXPECT_EQ(buffer.GetSize(), 4u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "\0\1\2\3", 4), 0);
    // Growing again keeps the first four bytes; nothing is expected of the six new ones.
    buffer.Resize(10, true);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "\0\1\2\3", 4), 0);
    // Size zero means no storage at all, so the data pointer is null after a resize as well as
    // after construction.
    buffer.Resize(0, true);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(CDynamicBuffer(0).GetData(), nullptr);
}

} // namespace
} // namespace memory_stream
} // namespace Velto
