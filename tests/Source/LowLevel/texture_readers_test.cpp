/*
 * Feeds picture and texture bytes to the streams, probes, readers, decoders and loaders, and
 * checks what comes out. Most cases take one path: bytes made in memory or read from a file are
 * wrapped in a CGfxStream, probed for their size, read or decoded, and the pixels compared with
 * values worked out by hand or with stb's. Damaged input runs through the same calls and must give
 * false or null. Three things outlast a single call and shape the order inside some tests: the
 * registered file access, the picture decode memo, and the pixel buffer kept for the next picture.
 */
#include "Source/LowLevel/texture_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/texture_decoders.h"
#include "support/gfx_file_access_double.h"
#include "support/stb_pixels.h"
#include "support/test_support.h"
#include "support/texture_fixtures.h"

namespace Velto {
namespace {

using Velto::Test::MakePkm;
using Velto::Test::MakePvr;
using Velto::Test::TextureFixtures;

TEST(GfxStream, MemorySeeksStopAtTheEnd) {
    const char bytes[] = "abcdef";
    CGfxStream stream(bytes, 6);
    // The size itself is a valid position, the end, and a read there gives 0 bytes rather than an
    // error.
    EXPECT_TRUE(stream.Seek(6));
    char out[4];
    EXPECT_EQ(stream.Read(out, 4), 0u);
    // One past the end is refused, and the refusal leaves the position where it was, at 6.
    EXPECT_FALSE(stream.Seek(7));
    EXPECT_EQ(stream.Tell(), 6u);
    EXPECT_TRUE(stream.Seek(4));
    // From 4 only "ef" is left, so asking for 4 bytes gives 2: a short read is reported by its
    // count.
    EXPECT_EQ(stream.Read(out, 4), 2u);
}

TEST(GfxStream, OpensThroughTheRegisteredFileAccess) {
    const auto& fixtures = TextureFixtures::Get();
    // With no file access registered, opening gives null, while GfxFileExists answers true
    // whatever is on disk. The two checks must stay above the ScopedFolderAccess, which changes
    // both answers.
    EXPECT_EQ(OpenGfxStream("gradient.png", true), nullptr);
    EXPECT_TRUE(GfxFileExists("anything"));
    Velto::Test::ScopedFolderAccess access(fixtures.Folder());
    auto stream = OpenGfxStream("gradient.png", true);
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(stream->GetMemory(), nullptr);
    EXPECT_EQ(stream->GetSize(), fixtures.Bytes("gradient.png").size());
    EXPECT_EQ(OpenGfxStream("missing.png", false), nullptr);
    EXPECT_FALSE(GfxFileExists("missing.png"));
    EXPECT_TRUE(GfxFileExists("hit.bmp"));
}

TEST(PvrReader, ProbeTable) {
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
        // The bytes ReadPVRStream must deliver without decoding; 0 means that the read must fail.
        // It is kept apart from accepted because the probe judges the header alone: 4 x 4 at 32
        // bits needs 64 bytes, so "short data" with 63 passes the probe and fails the read. PVRTC
        // at 2 bits gives 16 bytes for 8 x 8 by plain arithmetic, but its data is at least 2 x 2
        // blocks of 8 bytes, hence 32.
        std::size_t dataBytes;
    } cases[] = {
        {"52-byte RGBA8888", MakePvr(4, 4, 18, 32, 0xFF, 1, 64), true, 64},
        {"surfaces 0, six faces", MakePvr(4, 4, 18 | 0x1000, 32, 0, 0, 64), false, 0},
        {"surfaces 0, one face", MakePvr(4, 4, 18, 32, 0, 0, 64), true, 64},
        {"surfaces 1, six faces", MakePvr(4, 4, 18 | 0x1000, 32, 0, 1, 64), true, 64},
        {"surfaces 2", MakePvr(4, 4, 18, 32, 0, 2, 64), false, 0},
        {"twiddled RGBA8888", MakePvr(4, 4, 18 | 0x200, 32, 0, 1, 64), false, 0},
        {"twiddled PVRTC 2bpp", MakePvr(8, 8, 24 | 0x200, 2, 0, 1, 32), true, 32},
        {"twiddled PVRTC 4bpp", MakePvr(8, 8, 25 | 0x200, 4, 0, 1, 32), true, 32},
        {"pixel type 15", MakePvr(4, 4, 15, 32, 0, 1, 64), false, 0},
        {"pixel type 26", MakePvr(4, 4, 26, 32, 0, 1, 64), false, 0},
        {"44-byte header", MakePvr(2, 2, 16, 16, 0, 0, 8, 44), true, 8},
        {"header size 48", MakePvr(4, 4, 18, 32, 0, 1, 64, 48), false, 0},
        {"short header", MakePvr(4, 4, 18, 32, 0, 1, 0).substr(0, 40), false, 0},
        {"short data", MakePvr(4, 4, 18, 32, 0, 1, 63), true, 0},
        {"huge size", MakePvr(100000, 4, 18, 32, 0, 1, 64), true, 0},
        // The format gives the bits; the header's own count is not trusted.
        {"PVRTC 4bpp, bit count 0", MakePvr(8, 8, 25, 0, 0, 1, 32), true, 32},
        {"PVRTC 2bpp, bit count 0, no data", MakePvr(8, 8, 24, 0, 0, 1, 0), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGfxStream stream(c.bytes.data(), std::uint32_t(c.bytes.size()));
        int width = 0, height = 0;
        EXPECT_EQ(ProbePVR(stream, width, height), c.accepted);
        // The probe must put the position back whether it accepts or refuses, because the read
        // below starts from the same stream.
        EXPECT_EQ(stream.Tell(), 0u);
        STextureFileData data;
        // Decoding is off, so the pixels stay in their stored form and their size can be held
        // against the table's byte count.
        const bool read = ReadPVRStream(stream, data, false);
        EXPECT_EQ(read, c.dataBytes > 0);
        if (read) {
            EXPECT_EQ(data.pixels.size(), c.dataBytes);
        }
    }
}

TEST(PvrReader, PvrtcDecodesToRgba) {
    const std::string bytes = MakePvr(8, 8, 24 | 0x200, 2, 0xFF, 1, 32);
    CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
    STextureFileData data;
    // The same 32 bytes, now decoded: 8 x 8 pixels at 4 bytes make 256, and the code becomes that
    // of plain RGBA, so a caller need not know the picture was compressed.
    ASSERT_TRUE(ReadPVRStream(stream, data, true));
    EXPECT_EQ(data.code, PvrRGBA8888);
    EXPECT_EQ(data.pixels.size(), 8u * 8u * 4u);
    EXPECT_TRUE(data.hasAlpha);
    // Too few blocks for the picture: refused rather than read past the data.
    std::vector<std::uint8_t> out(16 * 16 * 4);
    // One byte short of the 32 that 8 x 8 needs. The output has 1024 bytes where 256 would do, so
    // only the block count can be the cause of the refusal.
    std::vector<std::uint8_t> blocks(31);
    EXPECT_FALSE(DecodePVRTC(out.data(), blocks.data(), blocks.size(), true, 8, 8, false));
}

// Found by fuzzing: a 16384 x 16384 PVRTC header with a bit count of 0 and no data passed the
// size check, and the decode made a 1 GiB buffer before the decoder refused.
TEST(PvrReader, ZeroBitCountWithoutDataIsRefusedBeforeAnyBuffer) {
    const std::string bytes = Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/texture_pvr/zero_bit_count.pvr"));
    // The file is a 52-byte header and nothing after it, so any data size above 0 has to fail the
    // check.
    ASSERT_EQ(bytes.size(), 52u);
    // Both paths are run, since the size check has to come before the buffer in the plain read as
    // well as in the decode.
    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode);
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        STextureFileData data;
        EXPECT_FALSE(ReadPVRStream(stream, data, decode));
        // A refused read leaves the result as it was made, with no pixels and no size that a
        // caller could take for a picture.
        EXPECT_TRUE(data.pixels.empty());
        EXPECT_EQ(data.width, 0);
    }
}

TEST(PkmReader, WidthMustEqualTheExtendedWidth) {
    // MakePkm takes the extended size first, then the picture's own. An 8 x 8 picture is 4 blocks
    // of 8 bytes after a 16-byte header, 48 in all; cut to 40, the file keeps three blocks.
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"8x8", MakePkm(8, 8, 8, 8), true},
        {"width 6 in 8", MakePkm(8, 8, 6, 8), false},
        {"height 5 in 8", MakePkm(8, 8, 8, 5), false},
        {"short blocks", MakePkm(8, 8, 8, 8).substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGfxStream stream(c.bytes.data(), std::uint32_t(c.bytes.size()));
        int width = 0, height = 0;
        // The probe looks at the header only, so the file with a missing block still passes here
        // and is refused by the read below. The two size mismatches show in the header and fail
        // both.
        EXPECT_EQ(ProbePKM(stream, width, height), c.accepted || std::string(c.name) == "short blocks");
        EXPECT_EQ(stream.Tell(), 0u);
        STextureFileData data;
        EXPECT_EQ(ReadPKMStream(stream, data, true), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(data.code, PkmDecodedRGBA);
            EXPECT_EQ(data.pixels.size(), 8u * 8u * 4u);
        }
    }
}

TEST(Etc1Decoder, HandComputedBlock) {
    // Individual mode, base 0x88 in both halves, table 0: index 0 adds 2, index 2 takes 2 away.
    // Pixel (0, 0) has its high index bit set (bit 16 of the low word).
    const std::uint8_t block[8] = {0x88, 0x88, 0x88, 0x00, 0x00, 0x01, 0x00, 0x00};
    std::uint8_t out[4 * 4 * 4];
    ASSERT_TRUE(DecodeETC1(block, 8, out, 4, 4));
    // The nibble 8 doubled is 0x88, or 136. Index 2 takes 2 away, giving 134 in this pixel; the
    // others have index 0 and get 138.
    EXPECT_EQ(out[0], 134);
    // ETC1 stores no alpha, so the decoder has to fill it in as opaque.
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[4], 138);
    // The last pixel's third byte, which shows that the second half and the other channels were
    // decoded too.
    EXPECT_EQ(out[15 * 4 + 2], 138);
    // Differential mode: red 5 bits 0x10 with delta -1 in the right half.
    const std::uint8_t diff[8] = {0x87, 0x80, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00};
    ASSERT_TRUE(DecodeETC1(diff, 8, out, 4, 4));
    // Five bits widen to eight by repeating their top bits: 0x10 gives 128 + 4 = 132, plus 2 from
    // table 0 is 134.
    EXPECT_EQ(out[0], ((0x10 << 3) | (0x10 >> 2)) + 2);
    // Column 3 lies in the right half, where the delta makes the base 0x0F: 120 + 3 = 123, plus 2
    // is 125.
    EXPECT_EQ(out[3 * 4], ((0x0F << 3) | (0x0F >> 2)) + 2);
    // A block is 8 bytes, so 7 must be refused before anything is decoded.
    EXPECT_FALSE(DecodeETC1(block, 7, out, 4, 4));
}

TEST(PixelConverters, Rgba4444AndA8) {
    // Read as a little-endian word this is 0xF00F: red in the top four bits, then green, blue, and
    // alpha in the lowest.
    const std::uint8_t red4444[2] = {0x0F, 0xF0};
    std::uint8_t out[4];
    ConvertRGBA4444(1, 1, red4444, out);
    // Memory order B, G, R, A.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[3], 255);
    // The word 0x3C58 has four different nibbles: red 3, green 12, blue 5, alpha 8. The red pixel
    // above holds only 0 and 15, so a mix-up of green with blue, or of red with alpha, would pass
    // there and fail here.
    const std::uint8_t mixed[2] = {0x58, 0x3C};
    ConvertRGBA4444(1, 1, mixed, out);
    // Times 17 repeats the nibble in both halves of the byte, so 0x3 becomes 0x33 (51) and 0xF
    // becomes 255, the full range.
    EXPECT_EQ(out[2], 0x3 * 17);
    EXPECT_EQ(out[1], 0xC * 17);
    EXPECT_EQ(out[0], 0x5 * 17);
    EXPECT_EQ(out[3], 0x8 * 17);
    const std::uint8_t alpha = 128;
    ConvertA8(1, 1, &alpha, out);
    std::uint32_t word;
    std::memcpy(&word, out, 4);
    // An alpha-only pixel becomes white with the byte as its alpha: 128 gives 0x80FFFFFF.
    EXPECT_EQ(word, 0x00FFFFFFu + 128u * 0x1000000u);
    const std::uint8_t rgba[4] = {1, 2, 3, 4};
    ConvertRGBA8888(1, 1, rgba, out);
    // Bytes 1, 2, 3, 4 come out as 3, 2, 1, 4: red and blue change places, green and alpha stay.
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 4);
}

// The copy into a texture trades red and blue, two pixels at a time and one for an odd last.
TEST(PixelConverters, CopySwappingRedBlueAtEveryCount) {
    // 0 to 5 covers no pixels, one alone, whole pairs, and pairs with one left over.
    for (std::size_t count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        // The target has room for one more pixel, filled with 0xEE as a guard. The source bytes
        // run from 1 to at most 20, all different, so neither a stray write nor a wrong channel
        // can match by chance.
        std::vector<std::uint8_t> from(count * 4), to(count * 4 + 4, 0xEE);
        for (std::size_t i = 0; i < from.size(); ++i)
            from[i] = static_cast<std::uint8_t>(i + 1);
        CopySwappingRedBlue(from.data(), to.data(), count);
        for (std::size_t p = 0; p < count; ++p) {
            EXPECT_EQ(to[p * 4], from[p * 4 + 2]);
            EXPECT_EQ(to[p * 4 + 1], from[p * 4 + 1]);
            EXPECT_EQ(to[p * 4 + 2], from[p * 4]);
            EXPECT_EQ(to[p * 4 + 3], from[p * 4 + 3]);
        }
        EXPECT_EQ(to[count * 4], 0xEE) << "written past the last pixel";
        // In place, as SwapRedBlue runs it.
        std::vector<std::uint8_t> same = from;
        // With source and target the same, both pixels of a pair must be read before either is
        // written. The result is held against the copy already checked above; the range ends at
        // the last pixel, so the guard is left out.
        CopySwappingRedBlue(same.data(), same.data(), count);
        EXPECT_TRUE(std::equal(same.begin(), same.end(), to.begin()));
    }
}

// ImageMagick's hit map: 20 x 10, rows 0-4 black, rows 5-9 white, palette (black, white), bottom-up.
std::string HitmapVariant(const std::string& original, bool swapPalette, bool dropPalette, bool topDown) {
    std::string bytes = original;
    // 20 pixels at one bit are 2.5 bytes, and BMP rows are padded to a multiple of four.
    const std::uint32_t rowBytes = 4;
    const int height = 10;
    // The pixel rows begin at 62: 14 bytes of file header, 40 of info header and 8 of palette, two
    // colours of 4 bytes.
    std::string rows = bytes.substr(62);
    std::string palette = bytes.substr(54, 8);
    if (swapPalette) {
        palette = palette.substr(4) + palette.substr(0, 4);
        // Same picture: invert every bit.
        for (char& c : rows)
            c = static_cast<char>(~c);
    }
    if (topDown) {
        std::string flipped;
        for (int r = height - 1; r >= 0; --r)
            flipped += rows.substr(r * rowBytes, rowBytes);
        rows = flipped;
        // A negative height is how a BMP says that its first row is the top one. Reversing the
        // rows as well keeps the picture itself the same.
        Velto::Test::PutLittle32(bytes, 22, static_cast<std::uint32_t>(-height));
    }
    // Taken after the height was changed, so that the new sign goes into the result. The rows and
    // palette were copied out earlier and are put back from their own strings.
    std::string head = bytes.substr(0, 54);
    std::string result = dropPalette ? head + rows : head + palette + rows;
    // The data offset must follow the palette: 54 when the rows come straight after the headers,
    // 62 when the 8 palette bytes lie between.
    Velto::Test::PutLittle32(result, 10, dropPalette ? 54 : 62);
    Velto::Test::PutLittle32(result, 2, std::uint32_t(result.size()));
    return result;
}

TEST(HitmapLoader, PaletteAndRowOrderRules) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    const std::string original = fixtures.Bytes("hit.bmp");
    // HitmapVariant cuts at 54 and 62 without looking, so the fixture must have its rows at
    // exactly 62.
    ASSERT_EQ(Velto::Test::GetLittle32(original, 10), 62u);
    struct Case {
        const char* name;
        bool swapPalette, dropPalette, topDown;
        // The colours expected in the upper and lower five rows. Apart from the last case each
        // variant stores the same picture in another way, so these stay black over white.
        std::uint32_t top, bottom;
    } cases[] = {
        {"as written (black, white)", false, false, false, 0xFF000000u, 0xFFFFFFFFu},
        {"top-down rows", false, false, true, 0xFF000000u, 0xFFFFFFFFu},
        {"palette (white, black)", true, false, false, 0xFF000000u, 0xFFFFFFFFu},
        {"palette (white, black), top-down", true, false, true, 0xFF000000u, 0xFFFFFFFFu},
        // Without a palette set bits are white: the inverted bits now read inverted.
        {"no palette", true, true, false, 0xFFFFFFFFu, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = HitmapVariant(original, c.swapPalette, c.dropPalette, c.topDown);
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        int width = 0, height = 0;
        ASSERT_TRUE(ProbeHitmapBMP(stream, width, height));
        EXPECT_EQ(width, 20);
        // 10 for the top-down cases too, although their header holds -10: the probe gives the size
        // without the sign.
        EXPECT_EQ(height, 10);
        Image32BitHitmapLoader loader;
        ASSERT_TRUE(loader.Load(stream, false));
        // Row 0 is the top row here, whatever order the file stores them in.
        auto pixel = [&](int x, int y) {
            std::uint32_t value;
            std::memcpy(&value, loader.GetRow(y) + x * 4, 4);
            return value;
        };
        EXPECT_EQ(pixel(0, 0), c.top);
        // Rows 4 and 5 are the two sides of the colour change, so rows shifted by one fail as
        // surely as rows upside down. Column 19 is the last pixel and lies in the third byte of
        // its row, only half of which is used.
        EXPECT_EQ(pixel(19, 4), c.top);
        EXPECT_EQ(pixel(0, 5), c.bottom);
        EXPECT_EQ(pixel(19, 9), c.bottom);
    }
}

TEST(HitmapLoader, RefusesWhatIsNotASaneOneBitBmp) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    const std::string original = fixtures.Bytes("hit.bmp");
    // Each case spoils one thing in an otherwise good file. Offset 58 falls inside the palette,
    // which runs from 54 to 61. A height of 11 needs 44 bytes of rows where 40 are there. The
    // minimum height has no positive counterpart in 32 bits, so it cannot simply be negated as a
    // top-down height.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"negative width", [](std::string& b) { Velto::Test::PutLittle32(b, 18, std::uint32_t(-20)); }},
        {"huge width", [](std::string& b) { Velto::Test::PutLittle32(b, 18, 0x7FFFFFFF); }},
        {"minimum height", [](std::string& b) { Velto::Test::PutLittle32(b, 22, 0x80000000u); }},
        {"zero height", [](std::string& b) { Velto::Test::PutLittle32(b, 22, 0); }},
        {"8 bits a pixel", [](std::string& b) { b[28] = 8; }},
        {"compressed", [](std::string& b) { b[30] = 1; }},
        {"info size 64", [](std::string& b) { Velto::Test::PutLittle32(b, 14, 64); }},
        {"data offset 58", [](std::string& b) { Velto::Test::PutLittle32(b, 10, 58); }},
        {"rows cut short", [](std::string& b) { b.resize(b.size() - 3); }},
        {"taller than the data", [](std::string& b) { Velto::Test::PutLittle32(b, 22, 11); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy each time, so that one case's damage does not carry over into the next.
        std::string bytes = original;
        c.damage(bytes);
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        Image32BitHitmapLoader loader;
        EXPECT_FALSE(loader.Load(stream, false));
    }
}

TEST(Image32Loader, StbTakesCommonFilesAndTheHitmapProbeRefusesThem) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    Velto::Test::ScopedFolderAccess access(fixtures.Folder());
    const std::string bmp = fixtures.Bytes("rgb24.bmp");
    CGfxStream probe(bmp.data(), std::uint32_t(bmp.size()));
    int width = 0, height = 0;
    // A BMP in name and header but not one bit a pixel, so the probe leaves it for stb.
    EXPECT_FALSE(ProbeHitmapBMP(probe, width, height));
    auto fromBmp = LoadImage32Bit("rgb24.bmp", false);
    ASSERT_NE(fromBmp, nullptr);
    EXPECT_EQ(fromBmp->GetWidth(), 24);

    auto png = LoadImage32Bit("gradient.png", false);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetWidth(), 300);
    EXPECT_EQ(png->GetHeight(), 200);
    // gradient:red-blue starts pure red at the top.
    const std::uint8_t* top = png->GetRow(0);
    // Without the swap the bytes are red, green, blue, alpha; with it, as checked below, red moves
    // to byte 2.
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[3], 255);
    auto swapped = LoadImage32Bit("gradient.png", true);
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->GetRow(0)[2], 255);
    EXPECT_EQ(LoadImage32Bit("missing.png", false), nullptr);
    // PKM belongs to ReadPKMStream; this loader answers null for it, just as for a missing file.
    EXPECT_EQ(LoadImage32Bit("etc_8.pkm", false), nullptr);
}

// With the memo on, a file decoded before gives its pixels again, and only a file of equal
// bytes does: two pictures of one colour each, made by ImageMagick, have files of one size.
TEST(Image32Loader, TheDecodeMemoAnswersOnlyAFileOfEqualBytes) {
    Velto::Test::TempDir dir;
    for (const char* colour : {"red", "blue"})
        ASSERT_EQ(Velto::Test::RunTool(std::string("convert -size 16x16 xc:") + colour + " -strip '" +
                                       dir.File(std::string(colour) + ".png") + "'"),
                  0);
    const std::string red = Velto::Test::ReadFileBytes(dir.File("red.png"));
    const std::string blue = Velto::Test::ReadFileBytes(dir.File("blue.png"));
    ASSERT_FALSE(red.empty());
    // With equal sizes, a memo that compared only lengths would answer blue with the red picture.
    ASSERT_EQ(red.size(), blue.size()) << "the case needs two files of one size";
    ASSERT_NE(red, blue);
    // The memo is a setting that outlives the test. The destructor turns it off on every way out,
    // including an ASSERT that returns early.
    struct SMemoOff {
        ~SMemoOff() { SetPictureDecodeMemo(false); }
    } off;
    SetPictureDecodeMemo(true);
    // Gives three bytes from the start of the last row, or an empty vector when the load fails or
    // the size is wrong, which then fails the comparison instead of reading a missing picture.
    const auto firstPixel = [](const std::string& bytes, bool swap) {
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        const auto image = LoadImage32Bit(stream, swap);
        return image && image->GetWidth() == 16 && image->GetHeight() == 16
                   ? std::vector<int>{image->GetRow(15)[0], image->GetRow(15)[1], image->GetRow(15)[2]}
                   : std::vector<int>{};
    };
    // Twice each, so that the second of each is the memo's answer.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // On the second pass this follows a swapped ask for the same file, so a swap made in the
        // kept pixels themselves could show here as blue.
        EXPECT_EQ(firstPixel(red, false), (std::vector<int>{255, 0, 0}));
        EXPECT_EQ(firstPixel(blue, false), (std::vector<int>{0, 0, 255}));
        EXPECT_EQ(firstPixel(red, true), (std::vector<int>{0, 0, 255})) << "swapped after the memo";
    }
}

// The memo keeps a picture in the order first asked for; each later ask, into rows a pitch
// apart or through the loader, either order, gets stb's pixels and leaves the rows' padding.
TEST(Image32Loader, TheDecodeMemoGivesEachOrderAfterEitherFirst) {
    Velto::Test::TempDir dir;
    // intoRows picks DecodePngInto, which writes into the caller's rows; otherwise LoadImage32Bit
    // makes the image.
    struct SStep {
        bool intoRows;
        bool swap;
    };
    const struct {
        const char* name;
        // The size also names the file. Two sizes give two files with different bytes, so the
        // second case's first step cannot be answered from the first case's picture. Both widths
        // are odd, which leaves a single pixel after the pairs.
        const char* size;
        std::vector<SStep> steps;
    } cases[] = {
        {"first into rows as a texture", "13x7", {{true, true}, {true, true}, {true, false}, {false, false}, {false, true}}},
        {"first through the loader", "11x5", {{false, false}, {true, true}, {true, false}, {false, true}, {true, true}}},
    };
    struct SMemoOff {
        ~SMemoOff() { SetPictureDecodeMemo(false); }
    } off;
    SetPictureDecodeMemo(true);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string file = dir.File(std::string(test.size) + ".png");
        ASSERT_EQ(Velto::Test::RunTool(std::string("convert -size ") + test.size +
                                       " gradient:red-blue -alpha set -channel A -evaluate set 60% +channel -strip '" +
                                       file + "'"),
                  0);
        const std::string bytes = Velto::Test::ReadFileBytes(file);
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = Velto::Test::StbRgba(bytes, width, height);
        ASSERT_FALSE(expected.empty());
        for (std::size_t step = 0; step < test.steps.size(); ++step) {
            SCOPED_TRACE(step);
            const SStep& ask = test.steps[step];
            CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
            if (ask.intoRows) {
                // Rows lie 8 bytes further apart than their pixels need: at width 13 that is 52 +
                // 8 = 60. The filler 0xA5 makes any write into the gap visible.
                const std::size_t pitch = std::size_t(width) * 4 + 8;
                std::vector<std::uint8_t> rows(pitch * std::size_t(height), 0xA5);
                ASSERT_TRUE(DecodePngInto(stream, rows.data(), width, height, pitch, ask.swap));
                EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, ask.swap,
                                                              [&](int y) { return rows.data() + pitch * y; }),
                          0);
                for (int y = 0; y < height; ++y)
                    EXPECT_EQ(std::count(rows.begin() + pitch * y + width * 4, rows.begin() + pitch * (y + 1), 0xA5), 8)
                        << "row " << y << "'s padding";
            } else {
                const auto image = LoadImage32Bit(stream, ask.swap);
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, ask.swap,
                                                              [&](int y) { return image->GetRow(y); }),
                          0);
            }
        }
    }
}

// The decoded picture's buffer is kept for the next on the thread: a large picture after a
// smaller one decodes into the room the first large one left, not into fresh pages.
TEST(Image32Loader, ALargePictureAfterASmallerOneReusesTheKeptBuffer) {
    const std::string large = Velto::Test::ReadFileBytes(Velto::Test::DataFile("scene/nested_256x192.png"));
    const std::string small = Velto::Test::ReadFileBytes(Velto::Test::DataFile("widgets/edit_box_caret_256x64.png"));
    ASSERT_FALSE(large.empty());
    ASSERT_FALSE(small.empty());
    // The stream ends with the lambda, so the image it returns has to stand without it.
    auto load = [](const std::string& bytes) {
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        return LoadImage32Bit(stream, false);
    };
    // Kept only to compare addresses; it is not read through, since its image is gone by then.
    const std::uint8_t* first = nullptr;
    {
        // The braces matter: the image must be destroyed before the next load, or its buffer would
        // still be in use and the next picture would need another.
        const auto image = load(large);
        ASSERT_NE(image, nullptr);
        first = image->GetPixels();
    }
    {
        const auto image = load(small);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetPixels(), first) << "the smaller picture takes the kept buffer too";
    }
    const auto again = load(large);
    ASSERT_NE(again, nullptr);
    // The small picture must not have shrunk or replaced the buffer, or the large one would no
    // longer fit where it was.
    EXPECT_EQ(again->GetPixels(), first);
    EXPECT_EQ(again->GetWidth(), 256);
    EXPECT_EQ(again->GetHeight(), 192);
}

// Each kind of PNG the pictures use, through the loader as a texture takes it (red and blue
// swapped too): the pixels stb decodes from the same bytes.
TEST(Image32Loader, PngPicturesGiveStbsPixels) {
    const char* const files[] = {"dialogs/fully_shown_256x192.png", "lowlevel_d3d9/opaque.png",
                                 "scene/nested_256x192.png", "widgets/edit_box_caret_256x64.png",
                                 "widgets/button_caption_256x192.png"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = Velto::Test::ReadFileBytes(Velto::Test::DataFile(file));
        ASSERT_FALSE(bytes.empty());
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = Velto::Test::StbRgba(bytes, width, height);
        ASSERT_FALSE(expected.empty());
        for (const bool swap : {false, true}) {
            CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
            const auto image = LoadImage32Bit(stream, swap);
            ASSERT_NE(image, nullptr);
            // The sizes must agree before the pixels are compared, because GetRow is then called
            // for rows counted by stb's height.
            ASSERT_EQ(image->GetWidth(), width);
            ASSERT_EQ(image->GetHeight(), height);
            EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, swap,
                                                          [&](int y) { return image->GetRow(y); }),
                      0)
                << (swap ? "swapped" : "as stored");
        }
    }
}

// Whether a picture that is there can be drawn is the loader's verdict on its pixels, not on its
// first and last bytes: PNGs written by python's zlib, whole, with bytes after IEND (readers
// ignore them and tools append there), damaged inside their image data with the chunk's CRC
// made right or left wrong by one flipped bit, whose rows decode short, and cut short.
TEST(Image32Loader, APictureIsUnreadableExactlyWhenTheLoaderGetsNoPixels) {
    Velto::Test::TempDir dir;
    // Each row is a filter byte and 24 x 3 colour bytes, 73 in all, so 16 rows make 1168 and
    // rows_short holds 8 of them. The zlib header takes 2 bytes, so data[2] starts the first
    // block, with its type in bits 1 and 2. In one_bit_flipped the index is 8 + 2 because the
    // chunk's length and type come first; type 2 or 1 becomes 3 by one bit. cut_short loses IEND
    // (12 bytes), the CRC (4) and 14 bytes of data.
    const std::string script =
        "import struct, sys, zlib\n"
        "w, h = 24, 16\n"
        "chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "rows = b''.join(b'\\x00' + bytes((x * 7 + y * 13 + c * 61) % 256 for x in range(w) for c in range(3))"
        " for y in range(h))\n"
        "data = zlib.compress(rows, 9)\n"
        "head = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))\n"
        "end = chunk(b'IEND', b'')\n"
        "png = lambda idat: head + idat + end\n"
        "def write(name, b):\n"
        "    open(sys.argv[1] + '/' + name + '.png', 'wb').write(b)\n"
        "write('whole', png(chunk(b'IDAT', data)))\n"
        "write('padded', png(chunk(b'IDAT', data)) + b'\\x00' * 16)\n"
        // The first block's type made the reserved 3, so no inflater reads past it.
        "broken = bytearray(data); broken[2] |= 0x06\n"
        "write('damaged_crc_right', png(chunk(b'IDAT', bytes(broken))))\n"
        "flipped = bytearray(chunk(b'IDAT', data)); kind = (data[2] >> 1) & 3\n"
        "flipped[8 + 2] ^= 0x02 if kind == 2 else 0x04\n"
        "write('one_bit_flipped', png(bytes(flipped)))\n"
        "write('rows_short', png(chunk(b'IDAT', zlib.compress(rows[:len(rows) // 2], 9))))\n"
        "whole = png(chunk(b'IDAT', data))\n"
        "write('cut_short', whole[:len(whole) - 30])\n";
    Velto::Test::WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(Velto::Test::RunTool("python3 '" + dir.File("make.py") + "' '" + dir.Path().string() + "'"), 0);
    struct Case {
        const char* name;
        bool readable;
    };
    const Case cases[] = {{"whole", true},           {"padded", true},     {"damaged_crc_right", false},
                          {"one_bit_flipped", false}, {"rows_short", false}, {"cut_short", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Velto::Test::ReadFileBytes(dir.File(std::string(c.name) + ".png"));
        ASSERT_FALSE(bytes.empty());
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        int width = 0, height = 0;
        const std::string problem = PictureReadProblem(stream, width, height);
        // An empty text means readable; otherwise the text itself is printed when the check fails.
        EXPECT_EQ(problem.empty(), c.readable) << problem;
        // The header reads in each, so the size is there to name.
        EXPECT_EQ(width, 24);
        EXPECT_EQ(height, 16);
        // A new stream, so that the loader starts at the first byte whatever the check above has
        // consumed.
        CGfxStream again(bytes.data(), std::uint32_t(bytes.size()));
        EXPECT_EQ(LoadImage32Bit(again, false) != nullptr, c.readable) << "the loader agrees";
    }
}

} // namespace
} // namespace Velto
