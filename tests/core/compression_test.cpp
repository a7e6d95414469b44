/*
 * Tests the LZ4 block functions and the deflate helper in two ways: against themselves, and
 * against Python's lz4 and zlib modules run as a separate process. Sample data comes from a seeded
 * generator, so a failing case can be repeated. Exchange with Python goes through files in a
 * temporary directory, written before the tool runs and read back after it. The damage test alters
 * valid blocks and checks how the decoder ends, for which it needs to know the bytes of a block
 * that are literals.
 */
#include "core/compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

std::string Python() { return "/usr/bin/python3"; }

// Random bytes mixed with runs, so LZ4 finds matches but also literals.
std::string SampleBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        if (rng() % 3 == 0) {
            // A run is 1 to 40 copies of one of four letters, cut to the space left so that the
            // result has exactly the requested size.
            bytes.append(std::min<std::size_t>(size - bytes.size(), 1 + rng() % 40), static_cast<char>('a' + rng() % 4));
        } else {
            bytes.push_back(static_cast<char>(rng() & 0xFF));
        }
    }
    return bytes;
}

std::string Compress(const std::string& input) {
    std::string block(Lz4CompressBound(static_cast<int>(input.size())), '\0');
    const int size = Lz4Compress(input.data(), block.data(), static_cast<int>(input.size()));
    EXPECT_GT(size, 0);
    // A failed compression gives an empty block; a negative size passed to resize would turn into
    // a huge unsigned one.
    block.resize(size > 0 ? size : 0);
    return block;
}

struct SizeCase {
    const char* name;
    std::size_t size;
};
// 300000 bytes exceed the 64 KiB that an LZ4 match offset can reach back.
const SizeCase kSizes[] = {{"one byte", 1}, {"short", 17}, {"text page", 4096}, {"large", 300000}};

TEST(Lz4Test, BoundIsTheDocumentedFormula) {
    EXPECT_EQ(Lz4CompressBound(0), 16);
    // 255 + 255 / 255 + 16 = 272.
    EXPECT_EQ(Lz4CompressBound(255), 272);
    EXPECT_EQ(Lz4CompressBound(0x40000), 0x40000 + 0x40000 / 255 + 16);
}

TEST(Lz4Test, RoundTripsAndRefusesHugeSizes) {
    for (const auto& c : kSizes) {
        SCOPED_TRACE(c.name);
        const std::string input = SampleBytes(c.size, 7);
        const std::string block = Compress(input);
        std::string output(input.size(), '\0');
        // The result is the number of block bytes consumed, not the number of bytes written; the
        // output size has to be known beforehand.
        EXPECT_EQ(Lz4Decompress(block.data(), static_cast<int>(block.size()), output.data(), static_cast<int>(output.size())),
                  static_cast<int>(block.size()));
        EXPECT_EQ(output, input);
    }
    char byte = 0;
    EXPECT_EQ(Lz4Compress(&byte, &byte, kLz4MaxInputSize), -1);
    // The source is never looked at for a refused size.
    EXPECT_EQ(Lz4Decompress(nullptr, 10, &byte, kLz4MaxInputSize), -1);
}

TEST(Lz4Test, BlocksOfAnotherEncoderDecodeAndOursDecodeThere) {
    Tools::TempDir dir;
    for (const auto& c : kSizes) {
        SCOPED_TRACE(c.name);
        const std::string input = SampleBytes(c.size, 11);
        Tools::WriteFileBytes(dir.File("in.bin"), input);
        Tools::WriteFileBytes(dir.File("ours.lz4"), Compress(input));
        // Both sides exchange bare blocks: store_size=False leaves out the length prefix that
        // Python's module otherwise adds, and the plain size is handed to its decoder separately.
        const std::string script =
            "import lz4.block,sys\n"
            "d=sys.argv[1]\n"
            "src=open(d+'/in.bin','rb').read()\n"
            "open(d+'/theirs.lz4','wb').write(lz4.block.compress(src,store_size=False))\n"
            "out=lz4.block.decompress(open(d+'/ours.lz4','rb').read(),uncompressed_size=len(src))\n"
            "open(d+'/ours_decoded.bin','wb').write(out)\n";
        Tools::WriteFileBytes(dir.File("make_blocks.py"), script);
        ASSERT_EQ(Tools::RunTool(Python() + " " + dir.File("make_blocks.py") + " " + dir.Path().string()), 0);

        EXPECT_EQ(Tools::ReadFileBytes(dir.File("ours_decoded.bin")), input);
        const std::string theirs = Tools::ReadFileBytes(dir.File("theirs.lz4"));
        std::string output(input.size(), '\0');
        EXPECT_EQ(Lz4Decompress(theirs.data(), static_cast<int>(theirs.size()), output.data(), static_cast<int>(output.size())),
                  static_cast<int>(theirs.size()));
        EXPECT_EQ(output, input);
    }
}

// Each damaged copy lives in a buffer of exactly its own size, so ASan catches any read past it.
TEST(Lz4Test, DamagedBlocksAreRefusedOrDecodeWithinBounds) {
    const std::string input = SampleBytes(5000, 3);
    const std::string block = Compress(input);
    std::vector<char> output(input.size());

    // Each proper prefix has to fail, from the empty one up to the block less its last byte.
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        std::vector<char> truncated(block.begin(), block.begin() + cut);
        EXPECT_LT(Lz4Decompress(truncated.data(), static_cast<int>(cut), output.data(), static_cast<int>(output.size())), 0)
            << "cut at " << cut;
    }
    // Asking for a size other than the stored one is refused too.
    EXPECT_LT(Lz4Decompress(block.data(), static_cast<int>(block.size()), output.data(), static_cast<int>(output.size()) - 1), 0);
    std::vector<char> larger(input.size() + 1);
    EXPECT_LT(Lz4Decompress(block.data(), static_cast<int>(block.size()), larger.data(), static_cast<int>(larger.size())), 0);

    // Marks the block bytes that are plain literals. Changing one alters content but not
    // structure, so the two kinds need different expectations below.
    const std::vector<bool> literal =
        Tools::Lz4LiteralBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    for (std::size_t at = 0; at < block.size(); ++at) {
        // Bits 0, 3 and 6 sample each byte instead of trying all eight.
        for (int bit = 0; bit < 8; bit += 3) {
            std::vector<char> flipped(block.begin(), block.end());
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            // Wiped so that output of the previous round cannot be taken for output of this one.
            std::fill(output.begin(), output.end(), '\0');
            const int result = Lz4Decompress(flipped.data(), static_cast<int>(flipped.size()), output.data(),
                                             static_cast<int>(output.size()));
            if (literal[at]) {
                // A flipped literal decodes whole, to other bytes (later matches may copy it).
                ASSERT_EQ(result, static_cast<int>(block.size())) << "literal at " << at;
                std::size_t changed = 0;
                for (std::size_t k = 0; k < input.size(); ++k)
                    changed += output[k] != input[k] ? 1 : 0;
                EXPECT_GE(changed, 1u) << "literal at " << at;
            } else {
                // Tokens, lengths and offsets: refused, or a whole block that fits the output.
                EXPECT_TRUE(result < 0 || result == static_cast<int>(block.size())) << "byte " << at;
            }
        }
    }
}

TEST(DeflateTest, InflatesBackWithZlib) {
    Tools::TempDir dir;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "The quick brown fox jumps over the lazy dog. ";
    const struct {
        const char* name;
        std::string input;
    } cases[] = {{"one byte", "x"}, {"text", text}, {"1 MiB random", SampleBytes(1 << 20, 5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, because the old contents must be replaced and not appended to.
        std::vector<std::uint8_t> out{1, 2, 3};
        DeflateToBuffer(c.input.data(), static_cast<std::uint32_t>(c.input.size()), out);
        ASSERT_GE(out.size(), 2u);
        // The usual first byte of a zlib stream: deflate with a 32 KiB window.
        EXPECT_EQ(out[0], 0x78);
        Tools::WriteFileBytes(dir.File("z.bin"), std::string(out.begin(), out.end()));
        const std::string command = Python() + " -c \"import zlib,sys;d=sys.argv[1];"
                                               "open(d+'/plain.bin','wb').write(zlib.decompress(open(d+'/z.bin','rb').read()))\" " +
                                    dir.Path().string();
        ASSERT_EQ(Tools::RunTool(command), 0);
        EXPECT_EQ(Tools::ReadFileBytes(dir.File("plain.bin")), c.input);
    }
    std::vector<std::uint8_t> out{1, 2, 3};
    // No input gives no output at all, not even a zlib header.
    DeflateToBuffer("", 0, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace Velto
