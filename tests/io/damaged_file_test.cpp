// Small damaged files whose headers claim far more than they hold: each must be
// refused (or read as far as it goes) without a buffer of the claimed size. The
// io suite aborts on any allocation above 512 MiB, so a reader that trusted the
// claim fails here loudly rather than quietly granting it.
#include "io/bounded_stream_reader.h"
#include "io/compressed_stream_reader.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/memory_stream_reader.h"
#include "io/stream_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
    const std::string bytes = Test::ReadFileBytes(Test::DataFile("fuzz/" + name));
    EXPECT_FALSE(bytes.empty()) << name;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(DamagedFileTest, CompressedStreamStringLongerThanItsBlocksIsRefused) {
    const std::vector<std::uint8_t> bytes = Fixture("compressed_stream/claimed_total.bin");
    // Straight from the compressed reader, and through a bounded view of it as the
    // object streams read.
    for (const bool bounded : {false, true}) {
        auto source = std::make_shared<CMemoryStreamReader>(bytes);
        CCompressedStreamReader reader(source);
        ASSERT_EQ(reader.GetSize(), 0xFFFFFF00u) << "the header's claim is still what it says";
        CBoundedStreamReader view(reader, reader.GetSize());
        IStreamReader& stream = bounded ? static_cast<IStreamReader&>(view) : reader;
        std::string text;
        const std::uint32_t got = stream.ReadString(text);
        EXPECT_LT(got, 4u + 0x656C6850u) << bounded;
        EXPECT_LE(text.size(), 13u) << bounded;
        EXPECT_TRUE(reader.HasError()) << bounded;
    }
}

TEST(DamagedFileTest, ReadUpToGrowsOnlyAsFarAsTheBytesGo) {
    const std::vector<std::uint8_t> bytes(200000, 7);
    struct Case {
        std::uint32_t wanted;
        std::uint32_t expected;
    } cases[] = {{0, 0}, {1, 1}, {65536, 65536}, {65537, 65537}, {200000, 200000}, {0xFFFFFFF0u, 200000}};
    for (const Case& c : cases) {
        CMemoryStreamReader reader(bytes);
        std::vector<std::uint8_t> out(3, 1);
        EXPECT_EQ(ReadUpTo(reader, c.wanted, out), c.expected) << c.wanted;
        EXPECT_EQ(out.size(), c.expected) << c.wanted;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 7; })) << c.wanted;
    }
}

TEST(DamagedFileTest, DdsImagesWhoseBlocksAreMissingAreRefused) {
    struct Case {
        const char* file;
        bool loads;
        std::int32_t width;
    } cases[] = {
        // 16384 x 16384 DXT1 with one block: not a gigabyte of black pixels.
        {"dds/huge_dxt1.dds", false, 0},
        // 1x1 with a mip count of 0xFFFFFFFF: its one block is there.
        {"dds/mip_count.dds", true, 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Fixture(c.file);
        auto stream = std::make_shared<CMemoryStreamReader>(bytes);
        const std::shared_ptr<SImageData> image = LoadDdsImage(stream);
        EXPECT_EQ(image != nullptr, c.loads) << c.file;
        if (image) {
            EXPECT_EQ(image->width, c.width) << c.file;
        }
    }
}

} // namespace
} // namespace Velto
