/*
 * Tests the BMP, DDS, JPEG and PNG readers on files built byte by byte and on generated files with
 * a reference picture. The builders write a header and append a body, which lets a test set one
 * field wrong or cut the file at an exact byte. The bytes then go through MakeStringStream into a
 * reader, and the image is checked for size, names and pixels, or for being null. Output order
 * differs by format: BMP and JPEG give R, G, B, while DDS and PNG give A, R, G, B. The generated
 * files come from make_images.py, and some tests run the convert tool themselves.
 */
#include "io/image_readers.h"

#include "io/image_data.h"
#include "image_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Velto {
namespace image_readers {
namespace {

using namespace Velto::Test;

// Appends value lowest byte first, so 40 in 4 bytes becomes 28 00 00 00. Bytes past the eighth are
// written as zero, because shifting a 64-bit value by 64 or more is undefined; this lets a zero
// value fill header gaps of 12, 20 or 44 bytes.
void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(i < 8 ? value >> (8 * i) : 0));
}

// Copies dataSize bytes with an explicit length, so zero bytes inside the pixels do not end the
// string.
std::string Pixels(const SImageData& image) {
    return std::string(reinterpret_cast<const char*>(image.data.get()), image.dataSize);
}

// ---- BMP --------------------------------------------------------------------

std::string BmpFile(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression,
                    const std::string& body) {
    // Builds a 54-byte header: 2 for the magic, 12 skipped and 40 for the info part. The body
    // follows at once, so for 8-bit images it must start with the palette. Width and height are
    // signed, which lets tests write negative sides.
    std::string file = "BM";
    PutLittle(file, 0, 12); // size, reserved, offset: not read
    PutLittle(file, 40, 4);
    PutLittle(file, static_cast<std::uint32_t>(width), 4);
    PutLittle(file, static_cast<std::uint32_t>(height), 4);
    PutLittle(file, 1, 2);
    PutLittle(file, bits, 2);
    PutLittle(file, compression, 4);
    PutLittle(file, 0, 20);
    return file + body;
}

// 3x2, 24-bit: bottom row first, each row 9 bytes of B, G, R and 3 of padding.
std::string ThreeByTwoBody() {
    return std::string("\3\2\1\6\5\4\x09\x08\x07---\x0c\x0b\x0a\x0f\x0e\x0d\x12\x11\x10---", 24);
}

TEST(BmpReader, Reads24BitRowsTopFirstAsRgb) {
    auto image = LoadBmpImage(MakeStringStream(BmpFile(3, 2, 24, 0, ThreeByTwoBody())));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The BMP reader stores bits per pixel here, where the other readers store bytes. The buffer
    // still holds 3 * 2 * 3 = 18 bytes, without the row padding.
    EXPECT_EQ(image->pixelSize, 24u);
    EXPECT_EQ(image->dataSize, 18u);
    EXPECT_EQ(image->mipLevelCount, 1);
    EXPECT_EQ(image->formatName, "RGB");
    // The file's second row comes first and each pixel is reversed: 0c 0b 0a in the file becomes
    // 0a 0b 0c.
    EXPECT_EQ(Pixels(*image), std::string("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\1\2\3\4\5\6\x07\x08\x09", 18));
}

TEST(BmpReader, NamesTheCompressionAndStillReadsRawRows) {
    const std::pair<std::uint32_t, const char*> names[] = {
        {0, "RGB"}, {1, "RLE8"}, {2, "RLE4"}, {3, "BITFIELDS"}, {4, "JPEG"}, {5, "PNG"}, {6, "Unknown"}, {7, "Unknown"}};
    auto plain = LoadBmpImage(MakeStringStream(BmpFile(3, 2, 24, 0, ThreeByTwoBody())));
    ASSERT_TRUE(plain);
    // The compression field only picks the format name. The pixels are read as plain rows whatever
    // it says, so each image must equal the uncompressed one. Values 6 and 7 check that numbers
    // past the known names give Unknown.
    for (const auto& [compression, name] : names) {
        EXPECT_STREQ(BmpCompressionName(compression), name);
        auto image = LoadBmpImage(MakeStringStream(BmpFile(3, 2, 24, compression, ThreeByTwoBody())));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->formatName, name);
        EXPECT_EQ(Pixels(*image), Pixels(*plain)) << name;
    }
}

TEST(BmpReader, MapsPaletteIndicesToEntries) {
    // The palette has 256 entries of four bytes: B, G, R and one unused. Entry 7 therefore starts
    // at byte 28 and 30 20 10 reads as colour 10 20 30. Entry 255 is the last one and would be
    // missed if an index were taken as a signed byte.
    std::string palette(1024, '\0');
    palette.replace(4 * 7, 4, std::string("\x30\x20\x10\0", 4));
    palette.replace(4 * 255, 4, std::string("\xcc\xbb\xaa\0", 4));
    // 2x1: indices 255 and 7, padded to 4 bytes.
    auto image = LoadBmpImage(MakeStringStream(BmpFile(2, 1, 8, 0, palette + std::string("\xff\x07\0\0", 4))));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), "\xaa\xbb\xcc\x10\x20\x30");
}

TEST(BmpReader, MatchesTheSourcePpmOfImageMagickFiles) {
    auto cases = GeneratedImages("bmp");
    ASSERT_EQ(cases.size(), 6u) << "make_images.py failed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int width = 0, height = 0;
        std::string rgb;
        // The reference PPM holds top-first RGB rows without padding, the same layout the reader
        // produces, so the bytes can be compared directly.
        ASSERT_TRUE(ReadPpm(GeneratedFile(c.reference), width, height, rgb));
        auto image = LoadBmpImage(MakeStringStream(GeneratedFile(c.file)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        EXPECT_EQ(Pixels(*image), rgb);
    }
}

TEST(BmpReader, RefusesWhatItCannotRead) {
    std::string wrongMagic = BmpFile(3, 2, 24, 0, ThreeByTwoBody());
    wrongMagic[1] = 'N';
    // The cuts sit close to the limits. A 3-pixel row takes 12 bytes with padding, so 20 bytes
    // leave the last row with 8 of its 9 colour bytes, and 1000 bytes are short of the 1024-byte
    // palette. The 16000-row image has an allowed size, but its rows would need about 192000 bytes
    // and only 24 follow.
    const std::pair<const char*, std::string> cases[] = {
        {"wrong magic", wrongMagic},
        {"4 bits per pixel", BmpFile(3, 2, 4, 0, ThreeByTwoBody())},
        {"top row first", BmpFile(3, -2, 24, 0, ThreeByTwoBody())},
        {"negative width", BmpFile(-3, 2, 24, 0, ThreeByTwoBody())},
        {"width 0", BmpFile(0, 2, 24, 0, ThreeByTwoBody())},
        {"12 bits per pixel", BmpFile(3, 2, 12, 0, ThreeByTwoBody())},
        {"sides beyond the limit", BmpFile(100000, 100000, 24, 0, ThreeByTwoBody())},
        {"huge height, few bytes", BmpFile(3, 16000, 24, 0, ThreeByTwoBody())},
        {"last row cut", BmpFile(3, 2, 24, 0, ThreeByTwoBody().substr(0, 20))},
        {"palette cut", BmpFile(2, 1, 8, 0, std::string(1000, '\0'))},
        {"header cut", BmpFile(3, 2, 24, 0, "").substr(0, 40)},
    };
    for (const auto& [name, file] : cases) EXPECT_FALSE(LoadBmpImage(MakeStringStream(file))) << name;
    // Only the last row's padding may be missing.
    EXPECT_TRUE(LoadBmpImage(MakeStringStream(BmpFile(3, 2, 24, 0, ThreeByTwoBody().substr(0, 21)))));
}

// ---- DDS --------------------------------------------------------------------

std::string DdsFile(std::int32_t width, std::int32_t height, std::uint32_t pitchOrLinearSize, const std::string& fourCc,
                    const std::string& body, std::uint32_t mipMapCount = 0) {
    // Builds the 124-byte header that follows the magic, so the body starts at byte 128. Height is
    // written before width. The pixel format part takes 32 bytes in both branches below, which
    // keeps the later fields in place.
    std::string header;
    PutLittle(header, 124, 4);
    PutLittle(header, 0x1007, 4);
    PutLittle(header, static_cast<std::uint32_t>(height), 4);
    PutLittle(header, static_cast<std::uint32_t>(width), 4);
    PutLittle(header, pitchOrLinearSize, 4);
    PutLittle(header, 0, 4);
    PutLittle(header, mipMapCount, 4);
    PutLittle(header, 0, 44);
    PutLittle(header, 32, 4);
    // An empty code means uncompressed 32-bit pixels. The four masks put blue in the lowest byte
    // and alpha in the highest, so the file order is B, G, R, A.
    if (fourCc.empty()) {
        PutLittle(header, 0x41, 4);
        PutLittle(header, 0, 4);
        PutLittle(header, 32, 4);
        PutLittle(header, 0x00FF0000, 4);
        PutLittle(header, 0x0000FF00, 4);
        PutLittle(header, 0x000000FF, 4);
        PutLittle(header, 0xFF000000, 4);
    } else {
        PutLittle(header, 4, 4);
        // The code must be exactly four characters; another length would shift the rest of the
        // header and the body.
        header += fourCc;
        PutLittle(header, 0, 20);
    }
    PutLittle(header, 0, 20);
    return "DDS " + header + body;
}

struct Argb {
    int a, r, g, b;
};

// Expects four bytes a pixel, alpha first, and rows without padding. The coordinates are not
// checked, so x and y must lie inside the image.
Argb PixelAt(const SImageData& image, int x, int y) {
    const std::uint8_t* p = image.data.get() + (y * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Colours 0xF800 (red) and 0x001F (blue) expand to 248 and 248 without low bits.
std::string ColourBlock(std::uint16_t c0, std::uint16_t c1, std::uint32_t indices) {
    // Eight bytes: two 5:6:5 end colours, then sixteen 2-bit indices. The lowest two bits belong
    // to the top left pixel, and the order goes along each row.
    std::string block;
    PutLittle(block, c0, 2);
    PutLittle(block, c1, 2);
    PutLittle(block, indices, 4);
    return block;
}

// Compares the first row of small images against colours worked out by hand. The index byte E4 is
// 11 10 01 00 in binary; read from the low end it gives 0, 1, 2, 3 for the four pixels of a row.
TEST(DdsReader, DecodesHandMadeBlocks) {
    // Pixel i of a block takes index i % 4, so row 0 shows colours 0, 1, 2, 3.
    const std::uint32_t indices0123 = 0xE4E4E4E4;
    struct Expect {
        const char* name;
        std::string file;
        std::vector<Argb> firstRow;
    };
    std::string dxt3Alpha;
    // Two 4-bit alphas a byte, the low half first, so pixel n gets alpha n. The first byte is 0x10
    // and the last 0xFE. A 4-bit alpha n expands to 17 * n, which gives 0, 17, 34, 51 in the first
    // row.
    for (int i = 0; i < 8; ++i) dxt3Alpha.push_back(static_cast<char>((2 * i + 1) << 4 | (2 * i)));
    // The first end above the second selects eight alphas, six of them in between: index 2 is (6 *
    // 255 + 0) / 7 = 218 and index 3 is 5 * 255 / 7 = 182, both cut down. The length is given
    // because the second byte is zero.
    std::string dxt5Eight("\xff\x00", 2);
    // The 3-bit indices run from the lowest bit upwards across three bytes. 88 c6 fa makes the
    // 24-bit number FAC688, whose groups from the low end are 0 to 7.
    dxt5Eight += std::string("\x88\xc6\xfa\x88\xc6\xfa", 6); // pixels 0..7 take indices 0..7, twice
    // The first end not above the second selects six alphas, with four in between: index 2 is 255
    // / 5 = 51 and index 3 is 102. Indices 6 and 7 then mean 0 and 255.
    std::string dxt5Six("\x00\xff", 2);
    dxt5Six += std::string("\x88\xc6\xfa\x88\xc6\xfa", 6);
    // For DXT1 the order of the end colours picks the mode. With c0 above c1, index 2 is two
    // thirds of c0 and one third of c1, so red 248 gives 165 and then 82. Otherwise index 2 is the
    // average, 124, and index 3 is transparent black. DXT3 uses the four-colour mode whatever the
    // order, which its case shows with c0 below c1.
    const Expect cases[] = {
        {"DXT1 four colours", DdsFile(4, 4, 8, "DXT1", ColourBlock(0xF800, 0x001F, indices0123)),
         {{255, 248, 0, 0}, {255, 0, 0, 248}, {255, 165, 0, 82}, {255, 82, 0, 165}}},
        {"DXT1 c0 == c1", DdsFile(4, 4, 8, "DXT1", ColourBlock(0x07E0, 0x07E0, indices0123)),
         {{255, 0, 252, 0}, {255, 0, 252, 0}, {255, 0, 252, 0}, {0, 0, 0, 0}}},
        {"DXT1 c0 < c1", DdsFile(4, 4, 8, "DXT1", ColourBlock(0x001F, 0xF800, indices0123)),
         {{255, 0, 0, 248}, {255, 248, 0, 0}, {255, 124, 0, 124}, {0, 0, 0, 0}}},
        {"DXT3", DdsFile(4, 4, 16, "DXT3", dxt3Alpha + ColourBlock(0x001F, 0xF800, indices0123)),
         {{0, 0, 0, 248}, {17, 248, 0, 0}, {34, 82, 0, 165}, {51, 165, 0, 82}}},
        {"DXT5 eight alphas", DdsFile(4, 4, 16, "DXT5", dxt5Eight + ColourBlock(0xF800, 0xF800, 0)),
         {{255, 248, 0, 0}, {0, 248, 0, 0}, {218, 248, 0, 0}, {182, 248, 0, 0}}},
        {"DXT5 six alphas", DdsFile(4, 4, 16, "DXT5", dxt5Six + ColourBlock(0xF800, 0xF800, 0)),
         {{0, 248, 0, 0}, {255, 248, 0, 0}, {51, 248, 0, 0}, {102, 248, 0, 0}}},
        {"A8R8G8B8", DdsFile(4, 1, 16, "", std::string("\1\2\3\4\5\6\7\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16)),
         {{4, 3, 2, 1}, {8, 7, 6, 5}, {12, 11, 10, 9}, {16, 15, 14, 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = LoadDdsImage(MakeStringStream(c.file));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelSize, 4u);
        EXPECT_EQ(image->dataSize, std::uint32_t(image->width * image->height * 4));
        EXPECT_EQ(image->mipLevelCount, 1);
        for (int x = 0; x < 4; ++x) {
            Argb got = PixelAt(*image, x, 0);
            const Argb& want = c.firstRow[x];
            EXPECT_TRUE(got.a == want.a && got.r == want.r && got.g == want.g && got.b == want.b)
                << "pixel " << x << ": " << got.a << "," << got.r << "," << got.g << "," << got.b;
        }
    }
}

TEST(DdsReader, DxtAlphaTablesCoverEveryIndex) {
    std::string dxt3Alpha;
    // The same alpha bytes as above, now checked for all sixteen pixels: 17 * n runs from 0 to
    // 255.
    for (int i = 0; i < 8; ++i) dxt3Alpha.push_back(static_cast<char>((2 * i + 1) << 4 | (2 * i)));
    auto dxt3 = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 16, "DXT3", dxt3Alpha + ColourBlock(0, 0, 0))));
    ASSERT_TRUE(dxt3);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(PixelAt(*dxt3, i % 4, i / 4).a, 17 * i) << i;

    const std::string indices("\x88\xc6\xfa\x88\xc6\xfa", 6);
    // Each table lists the two ends and then the derived alphas. For 200 and 16, index 2 is (6 *
    // 200 + 16) / 7 = 173 and index 7 is (200 + 6 * 16) / 7 = 42. The second pair is in ascending
    // order and so takes the six-alpha form.
    const std::pair<std::string, std::vector<int>> tables[] = {
        {std::string("\xc8\x10", 2), {200, 16, 173, 147, 121, 94, 68, 42}},
        {std::string("\x00\xff", 2), {0, 255, 51, 102, 153, 204, 0, 255}},
    };
    for (const auto& [ends, alphas] : tables) {
        auto dxt5 = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 16, "DXT5", ends + indices + ColourBlock(0, 0, 0))));
        ASSERT_TRUE(dxt5);
        // The six index bytes run through 0 to 7 twice, so pixels 8 to 15 repeat the alphas of the
        // first eight.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(PixelAt(*dxt5, i % 4, i / 4).a, alphas[i % 8]) << i;
    }
}

TEST(DdsReader, HeaderDetails) {
    auto noMips = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 8, "DXT1", ColourBlock(0, 0, 0), 0)));
    // The image's level count is one above the header's count: 0 gives 1 and 2 gives 3. The
    // sixteen bytes after the first block do not disturb the load.
    auto threeMips = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 8, "DXT1", ColourBlock(0, 0, 0) + std::string(16, 'x'), 2)));
    ASSERT_TRUE(noMips && threeMips);
    EXPECT_EQ(noMips->mipLevelCount, 1);
    EXPECT_EQ(threeMips->mipLevelCount, 3);
    EXPECT_EQ(noMips->formatName, "DXT1");

    // 5x5 takes 2x2 blocks; texels past the edges are dropped.
    std::string blocks;
    // Equal end colours with index 0 make each block one solid colour: red, green, blue and white,
    // in row order.
    for (std::uint16_t colour : {0xF800, 0x07E0, 0x001F, 0xFFFF}) blocks += ColourBlock(colour, colour, 0);
    auto partial = LoadDdsImage(MakeStringStream(DdsFile(5, 5, 32, "DXT1", blocks)));
    ASSERT_TRUE(partial);
    // Pixel (3, 3) is the last one of the red block. Column 4 falls in the green block, row 4 in
    // the blue one, and (4, 4) in the white one, so a wrong block position shows up as a wrong
    // colour.
    EXPECT_EQ(PixelAt(*partial, 3, 3).r, 248);
    EXPECT_EQ(PixelAt(*partial, 4, 0).g, 252);
    EXPECT_EQ(PixelAt(*partial, 0, 4).b, 248);
    EXPECT_EQ(PixelAt(*partial, 4, 4).r, 248);
    EXPECT_EQ(PixelAt(*partial, 4, 4).g, 252);

    // A pitch wider than a row: rows are taken at the pitch.
    std::string rows("\1\2\3\4PADD\5\6\7\x08PADD", 16);
    auto pitched = LoadDdsImage(MakeStringStream(DdsFile(1, 2, 8, "", rows)));
    ASSERT_TRUE(pitched);
    EXPECT_EQ(Pixels(*pitched), std::string("\4\3\2\1\x08\7\6\5", 8));

    // Another code gives an image without pixels read and no format name.
    auto other = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 16, "ATI2", std::string(16, '\xff'))));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->formatName, "");
    // The body is all 0xff, so any byte of it copied into the image would show. The buffer is 4 *
    // 4 * 4 = 64 zero bytes.
    EXPECT_EQ(Pixels(*other), std::string(64, '\0'));
}

TEST(DdsReader, MatchesImageMagickWithinTheExpansionError) {
    auto cases = GeneratedImages("dds");
    ASSERT_EQ(cases.size(), 3u) << "make_images.py failed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto image = LoadDdsImage(MakeStringStream(GeneratedFile(c.file)));
        ASSERT_TRUE(image);
        std::string reference = GeneratedFile(c.reference);
        ASSERT_EQ(reference.size(), image->dataSize);
        // 5:6:5 expands without copying the high bits down: up to 7 below the reference,
        // and interpolated colours and alphas may round one further.
        const bool exact = image->formatName == "A8R8G8B8";
        for (std::uint32_t i = 0; i < image->dataSize; i += 4) {
            const std::uint8_t* argb = image->data.get() + i;
            // The reference stores R, G, B, A, and the image A, R, G, B. Alpha, byte 0 of the
            // image, is therefore looked up at offset 3.
            const int order[4] = {3, 0, 1, 2};
            for (int k = 0; k < 4; ++k) {
                int difference = std::abs(argb[k] - static_cast<std::uint8_t>(reference[i + order[k]]));
                // Uncompressed pixels must match exactly. Alpha may be off by one from rounding;
                // colours by 8, which is 7 for the missing low bits plus one for rounding.
                int tolerance = exact ? 0 : (k == 0 ? 1 : 8);
                ASSERT_LE(difference, tolerance) << "byte " << i + k;
            }
        }
    }
}

TEST(DdsReader, RefusesWhatItCannotRead) {
    // The short bodies miss their sizes by little: 8x8 takes four blocks, 32 bytes, and gets 24;
    // 4x4 rows take 64 bytes and get 60. The 16384x16384 DXT1 file states its true block size of
    // 4096 * 4096 * 8 bytes but holds one block. The last case would need a 1 GiB buffer, and it
    // is refused even though this code has no pixels read.
    const std::pair<const char*, std::string> cases[] = {
        {"wrong magic", "DDS_" + DdsFile(4, 4, 8, "DXT1", ColourBlock(0, 0, 0)).substr(4)},
        {"header cut", DdsFile(4, 4, 8, "DXT1", "").substr(0, 100)},
        {"blocks cut", DdsFile(8, 8, 32, "DXT1", std::string(24, '\0'))},
        {"rows cut", DdsFile(4, 4, 16, "", std::string(60, '\0'))},
        {"pitch beyond the file", DdsFile(4, 4, 0x40000000, "", std::string(64, '\0'))},
        {"negative width", DdsFile(-4, 4, 8, "DXT1", ColourBlock(0, 0, 0))},
        {"height 0", DdsFile(4, 0, 8, "DXT1", ColourBlock(0, 0, 0))},
        {"sides beyond the limit", DdsFile(65536, 65536, 8, "DXT1", ColourBlock(0, 0, 0))},
        {"16384x16384 blocks, 8 bytes", DdsFile(16384, 16384, 0x8000000, "DXT1", ColourBlock(0, 0, 0))},
        {"16384x16384 of another code", DdsFile(16384, 16384, 0, "ATI2", std::string(4096, '\0'))},
    };
    for (const auto& [name, file] : cases) EXPECT_FALSE(LoadDdsImage(MakeStringStream(file))) << name;

    // A linear size beyond the image's blocks reads only the blocks there are.
    auto capped = LoadDdsImage(MakeStringStream(DdsFile(4, 4, 0x7fffffff, "DXT1", ColourBlock(0xF800, 0xF800, 0))));
    // The stated size is capped at the one block that a 4x4 image takes, and the last pixel shows
    // that the block was still decoded in full.
    ASSERT_TRUE(capped);
    EXPECT_EQ(PixelAt(*capped, 3, 3).r, 248);
}

// ---- JPEG -------------------------------------------------------------------

TEST(JpegReader, MatchesDjpegWithinTwo) {
    auto cases = GeneratedImages("jpeg");
    ASSERT_EQ(cases.size(), 2u) << "make_images.py failed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int width = 0, height = 0;
        std::string rgb;
        ASSERT_TRUE(ReadPpm(GeneratedFile(c.reference), width, height, rgb));
        auto image = LoadJpegImage(MakeStringStream(GeneratedFile(c.file)));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->formatName, "JPEG");
        EXPECT_EQ(image->pixelSize, 3u);
        EXPECT_EQ(image->mipLevelCount, 1);
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        ASSERT_EQ(image->dataSize, rgb.size());
        // Decoders may round the inverse transform and the colour conversion differently, so the
        // largest difference over all bytes is judged instead of equality.
        int worst = 0;
        for (std::size_t i = 0; i < rgb.size(); ++i)
            worst = std::max(worst, std::abs(image->data[i] - static_cast<std::uint8_t>(rgb[i])));
        EXPECT_LE(worst, 2);
    }
}

TEST(JpegReader, RefusesWhatItCannotRead) {
    std::string jpeg = GeneratedFile("colour.jpg");
    ASSERT_FALSE(jpeg.empty());
    // Start-of-frame sides set to 60000x60000: refused before the library allocates.
    std::string huge = jpeg;
    // FF C0 marks a baseline frame. After it come two length bytes and one precision byte, so
    // height and width, two bytes each with the high one first, start at offset 5.
    std::size_t frame = huge.find("\xff\xc0");
    // A frame that was not found would make the offset below meaningless, so the test ends here.
    ASSERT_NE(frame, std::string::npos);
    // EA 60 is 60000. Four bytes replace four, so the rest of the file keeps its place.
    huge.replace(frame + 5, 4, "\xea\x60\xea\x60");
    std::string large = jpeg;
    // 3E 80 is 16000, a size that passes the side limit; the refusal has to come from comparing it
    // with the small file.
    large.replace(frame + 5, 4, "\x3e\x80\x3e\x80"); // 16000x16000 in a file of a few KB
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""}, {"not a JPEG", "hello, world"}, {"sides beyond the limit", huge}, {"16000x16000 in a small file", large},
        {"cut after the header", jpeg.substr(0, 200)}};
    for (const auto& [name, file] : cases) EXPECT_FALSE(LoadJpegImage(MakeStringStream(file))) << name;

    // A grey PNM of 16 bits a sample, which the library hands on to the 8-bit reader and then
    // reads past its buffer while making the three channels asked for.
    Velto::Test::TempDir dir;
    ASSERT_EQ(RunTool("convert -size 1024x1024 gradient: -depth 16 pgm:'" + dir.File("grey.pgm") + "'"), 0);
    EXPECT_FALSE(LoadJpegImage(MakeStringStream(ReadFileBytes(dir.File("grey.pgm")))));
}

// Found by fuzzing: a scan whose AC table no segment defined made the picture library decode
// with uninitialised table memory and stop the program on its own assertion. Refused first; a
// whole file still loads, and one whose tables are gone is refused.
TEST(JpegReader, RefusesAScanThatUsesAnUndefinedHuffmanTable) {
    const std::string damaged = ReadFileBytes(DataFile("fuzz/image_jpeg/undefined_huffman_table.jpg"));
    // Pins the stored sample: if the file were missing or replaced, the checks below would be
    // testing something else.
    ASSERT_EQ(damaged.size(), 151u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(damaged.data());
    // The check is called on its own first, then through the loader, to show both that it finds
    // the table missing and that the loader refuses the file.
    EXPECT_TRUE(UsesUndefinedHuffmanTable(bytes, damaged.size()));
    EXPECT_FALSE(LoadJpegImage(MakeStringStream(damaged)));
    const auto cases = GeneratedImages("jpeg");
    ASSERT_EQ(cases.size(), 2u) << "make_images.py failed";
    for (const auto& c : cases) {
        const std::string whole = GeneratedFile(c.file);
        // The opposite direction: a whole file must not be reported, or good pictures would stop
        // loading.
        EXPECT_FALSE(UsesUndefinedHuffmanTable(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size())) << c.file;
        EXPECT_TRUE(LoadJpegImage(MakeStringStream(whole))) << c.file;
    }
    // Progressive scans define their AC tables as they go, and refinement scans use none.
    Velto::Test::TempDir dir;
    ASSERT_EQ(RunTool("convert -size 40x24 gradient:green-yellow -interlace JPEG -sampling-factor 2x1 '" +
                      dir.File("progressive.jpg") + "'"),
              0);
    const std::string progressive = ReadFileBytes(dir.File("progressive.jpg"));
    // FF C2 marks a progressive frame. Without this, a convert that wrote a baseline file would
    // leave the progressive case untested and the test still passing.
    ASSERT_NE(progressive.find("\xff\xc2"), std::string::npos);
    EXPECT_FALSE(UsesUndefinedHuffmanTable(reinterpret_cast<const std::uint8_t*>(progressive.data()), progressive.size()));
    EXPECT_TRUE(LoadJpegImage(MakeStringStream(progressive)));
    // The scan's tables dropped from a whole file: each DHT segment blanked to a comment.
    std::string stripped = GeneratedFile("colour.jpg");
    ASSERT_FALSE(stripped.empty());
    // FF C4 starts a table segment and FF FE a comment. Only the second marker byte changes, so
    // the segment length stays valid and a parser steps over the tables instead of losing its
    // place.
    for (std::size_t at = stripped.find("\xff\xc4"); at != std::string::npos; at = stripped.find("\xff\xc4", at + 2))
        stripped[at + 1] = '\xfe';
    EXPECT_TRUE(UsesUndefinedHuffmanTable(reinterpret_cast<const std::uint8_t*>(stripped.data()), stripped.size()));
    EXPECT_FALSE(LoadJpegImage(MakeStringStream(stripped)));
}

// ---- PNG --------------------------------------------------------------------

TEST(PngReader, GivesArgbRows) {
    // One row: the filter byte 0, then two pixels as R, G, B, A. The length is passed because the
    // leading zero would otherwise end the string at once.
    std::string rows("\0\x10\x20\x30\x40\x50\x60\x70\x80", 9);
    auto image = LoadPngImage(MakeStringStream(PngFile(PngHeader(2, 1, 8, 6), ZlibStored(rows))));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->formatName, "PNG");
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixelSize, 4u);
    EXPECT_EQ(image->mipLevelCount, 1);
    // Alpha moves from the last byte to the first: 10 20 30 40 becomes 40 10 20 30.
    EXPECT_EQ(Pixels(*image), std::string("\x40\x10\x20\x30\x80\x50\x60\x70", 8));
}

TEST(PngReader, FailedDecodeGivesNoImage) {
    // The file is complete apart from its first byte: nine zero bytes are the filter byte and two
    // pixels. The refusal can therefore only come from the signature.
    std::string wrongSignature = PngFile(PngHeader(2, 1, 8, 6), ZlibStored(std::string(9, '\0')));
    wrongSignature[0] = 'x';
    EXPECT_FALSE(LoadPngImage(MakeStringStream(wrongSignature)));
    EXPECT_FALSE(LoadPngImage(MakeStringStream("")));
    // A null stream gives null, the same answer as an empty file.
    EXPECT_FALSE(LoadPngImage(nullptr));
}

} // namespace
} // namespace image_readers
} // namespace Velto
