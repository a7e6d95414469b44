/*
 * Checks one-bit hit maps from several sides: decoding and writing BMP files, point and n-th pixel
 * queries, building a map from an image's alpha, the file name rule and the shared cache.
 * FromBytes decodes byte strings, MapOf builds a map from a set of pixels, and SolidPixels turns a
 * map back into coordinates for comparison. An external image tool, run through RunTool, supplies
 * bitmaps and a second reading of them, so those tests need it on the machine. The cache is shared
 * between tests, so each test that gives it a file source ends with DestroyHitmapCache.
 */
#include "scene/hitmap_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "io/image_data.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The tests dereference the result without a null check: a failed decode is expected to show in
// IsValid and the error text, not as a null pointer.
std::shared_ptr<CHitmapImage> FromBytes(const std::string& bytes, std::string* error = nullptr) {
    ByteStringReader reader(bytes);
    return CHitmapImage::CreateFromStream(reader, error);
}

// Reads the packed bits directly, not through TestPoint or GetNthSolid, so it can serve as a
// reference. The highest bit of a byte is the leftmost pixel: x = 9 is byte 1, shift 6. The row
// step is GetRowBytes, which includes padding, so it must not be replaced by width / 8.
Pixels SolidPixels(const CHitmapImage& image) {
    Pixels solid;
    const auto rowBytes = image.GetRowBytes();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if ((image.GetBits()[y * rowBytes + x / 8] >> (7 - x % 8)) & 1)
                solid.insert({x, y});
    return solid;
}

// The white pixels as the image tool lists them.
Pixels ToolWhitePixels(const TempDir& dir, const std::string& bmp) {
    const std::string listing = dir.File("pixels.txt");
    EXPECT_EQ(RunTool("convert " + bmp + " txt:" + listing), 0);
    std::istringstream lines(ReadFileBytes(listing));
    Pixels white;
    for (std::string line; std::getline(lines, line);) {
        int x = 0;
        int y = 0;
        // Skips the listing's leading comment line and any line that does not start with "x,y:".
        // The sscanf call also fills x and y, which are used only when both were parsed.
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2)
            continue;
        if (line.find("#FFFFFF") != std::string::npos)
            white.insert({x, y});
    }
    return white;
}

// A plain-text bitmap (1 = black) of width x height with a fixed scatter of white pixels.
std::string MakePbm(int width, int height, unsigned seed) {
    std::string text = "P1\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so a given seed produces the same picture on
            // each run.
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the value is taken
            // from bit 16 upwards. About one pixel in three becomes white, written as 0 in this
            // format.
            text += ((seed >> 16) % 3 == 0) ? "0 " : "1 ";
        }
        text += "\n";
    }
    return text;
}

// Entry 0 and entry 1 swapped and every pixel byte complemented, padding included.
std::string SwapPalette(std::string bmp) {
    // The palette entries are four bytes each, at 54 and 58, and the pixels start at 62.
    // Exchanging the colours and inverting the bits cancel out, so the picture is unchanged while
    // the padding bits are now inverted too. This holds only for a file with a 40-byte info header
    // and a two-entry palette.
    for (int k = 0; k < 4; ++k)
        std::swap(bmp[54 + k], bmp[58 + k]);
    for (std::size_t k = 62; k < bmp.size(); ++k)
        bmp[k] = static_cast<char>(~bmp[k]);
    return bmp;
}

TEST(HitmapBitmapTest, ToolMadeBitmapsGiveTheToolsWhitePixels) {
    TempDir dir;
    // The widths cover the padding cases of rows rounded up to 32 bits: 33 needs two words and
    // leaves 31 padding bits, 70 needs three and leaves 26, and 32 fills its word exactly.
    for (const auto& [width, height] : {std::pair{33, 2}, std::pair{70, 5}, std::pair{32, 3}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        WriteFileBytes(dir.File("in.pbm"), MakePbm(width, height, static_cast<unsigned>(width * 7 + height)));
        const std::string bmp = dir.File("h.bmp");
        // The BMP3 prefix asks for the 40-byte info header, which puts the palette at the offsets
        // SwapPalette works on.
        ASSERT_EQ(RunTool("convert " + dir.File("in.pbm") + " -monochrome -type bilevel BMP3:" + bmp), 0);
        // The expected pixels come from the finished bitmap, not from the text input, so the tool
        // and the decoder are compared on the same file.
        const Pixels expected = ToolWhitePixels(dir, bmp);
        const std::string bytes = ReadFileBytes(bmp);

        std::string error;
        auto image = FromBytes(bytes, &error);
        ASSERT_TRUE(image->IsValid()) << error;
        EXPECT_EQ(image->GetWidth(), width);
        EXPECT_EQ(image->GetHeight(), height);
        EXPECT_EQ(SolidPixels(*image), expected);
        EXPECT_EQ(image->GetSolidCount(), static_cast<int>(expected.size()));

        // The same picture with its palette reversed must decode to identical bits. Comparing
        // whole rows also covers the padding, which SwapPalette has inverted and the decoder has
        // to clear.
        auto swapped = FromBytes(SwapPalette(bytes));
        ASSERT_TRUE(swapped->IsValid());
        EXPECT_EQ(swapped->GetBits(), image->GetBits()) << "padding bits stay clear";
    }
}

// A 40-byte-header, 1-bit, bottom-up 8 x 1 bitmap; the tests break one field at a time.
std::string GoodHeader() {
    // The fields land at the offsets the tests patch: type 0, pixel offset 10, info size 14, width
    // 18, height 22, planes 26, bits per pixel 28, compression 30. The palette follows at 54 and
    // the single four-byte row at 62, 66 bytes in all.
    std::string bytes = "BM" + LeU32(70) + std::string(4, '\0') + LeU32(62) + LeU32(40) + LeU32(8) + LeU32(1);
    // The explicit lengths are needed because these literals contain zero bytes, at which a string
    // built from a plain char pointer would end.
    bytes += std::string("\x01\x00\x01\x00", 4) + LeU32(0) + LeU32(4) + LeU32(2835) + LeU32(2835) + LeU32(0) +
             LeU32(0);
    bytes += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) + std::string("\xA5\0\0\0", 4);
    return bytes;
}

// Overwrites as many bytes as the field has, so the length and the other offsets stay as they
// were. The string is taken by value, which leaves the caller's copy intact.
std::string With(std::string bytes, std::size_t at, const std::string& field) {
    bytes.replace(at, field.size(), field);
    return bytes;
}

TEST(HitmapBitmapTest, BadHeadersNameTheirFault) {
    // Each case departs from the good header in one place, either a patched field or a cut, so the
    // message can be tied to one check. The cuts fall inside a part: 9 of 14 file header bytes, 2
    // of the 4 info size bytes, 2 of the 4 row bytes. 0xFFFFFFF0 is -16 as a signed width, and
    // 0x80000000 is the one 32-bit height that cannot be negated.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"short file header", GoodHeader().substr(0, 9), "Failed to read bitmap header"},
        {"type", With(GoodHeader(), 0, "XM"), "Unrecognized bitmap file format"},
        {"no info size", GoodHeader().substr(0, 16), "Failed to read bitmap info size"},
        {"info size 12", With(GoodHeader(), 14, LeU32(12)), "OS/2 bitmaps are not supported"},
        {"info size 64", With(GoodHeader(), 14, LeU32(64)), "OS/2 bitmaps are not supported"},
        {"short info header", GoodHeader().substr(0, 40), "Failed to read bitmap info header"},
        {"compression", With(GoodHeader(), 30, LeU32(1)), "Only raw RGB bitmaps are supported"},
        {"planes", With(GoodHeader(), 26, std::string("\x02\x00", 2)), "Only one color plane is supported"},
        {"8 bits", With(GoodHeader(), 28, std::string("\x08\x00", 2)),
         "Only bit fields are supported (1 bit per pixel)"},
        {"offset 58", With(GoodHeader(), 10, LeU32(58)), "Unknown palette type"},
        {"zero width", With(GoodHeader(), 18, LeU32(0)), "Hitmap with zero size"},
        {"zero height", With(GoodHeader(), 22, LeU32(0)), "Hitmap with zero size"},
        {"negative width", With(GoodHeader(), 18, LeU32(0xFFFFFFF0u)), "Unsupported bitmap size"},
        {"lowest height", With(GoodHeader(), 22, LeU32(0x80000000u)), "Unsupported bitmap size"},
        {"rows beyond the file", With(GoodHeader(), 22, LeU32(0x7FFFFFFF)), "Failed to read bitmap data"},
        {"short rows", GoodHeader().substr(0, 64), "Failed to read bitmap data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto image = FromBytes(c.bytes, &error);
        EXPECT_FALSE(image->IsValid());
        EXPECT_EQ(error, c.error);
        // A map that failed to load must still answer queries, with no solid pixels and no hits.
        EXPECT_EQ(image->GetSolidCount(), 0);
        EXPECT_FALSE(image->TestPoint(0.5f, 0.5f));
    }
    std::string error;
    // The unpatched header has to load, otherwise the failures above would prove nothing about the
    // patched fields. 0xA5 is 10100101, so pixels 0, 2, 5 and 7 are solid.
    auto good = FromBytes(GoodHeader(), &error);
    ASSERT_TRUE(good->IsValid()) << error;
    EXPECT_EQ(good->GetBits(), (std::vector<std::uint8_t>{0xA5, 0, 0, 0}));
    // Without a palette the stored bits count as they are.
    auto raw = FromBytes(With(GoodHeader(), 10, LeU32(54)).substr(0, 54) + std::string("\x0F\0\0\0", 4));
    // A pixel offset of 54 puts the row straight after the headers, leaving no room for a palette.
    // 62 leaves room for two entries, and the 58 tried above is refused.
    ASSERT_TRUE(raw->IsValid());
    EXPECT_EQ(raw->GetBits()[0], 0x0F);
}

TEST(HitmapBitmapTest, TruncatedAndFlippedFilesAreRefusedOrReadSafely) {
    TempDir dir;
    WriteFileBytes(dir.File("in.pbm"), MakePbm(37, 4, 5));
    ASSERT_EQ(RunTool("convert " + dir.File("in.pbm") + " -monochrome -type bilevel BMP3:" + dir.File("h.bmp")), 0);
    const std::string bytes = ReadFileBytes(dir.File("h.bmp"));
    // Every proper prefix must be refused, including the empty one and the one lacking only the
    // last byte.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(FromBytes(bytes.substr(0, size))->IsValid()) << size;
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            // Damage is applied to a fresh copy, so exactly one byte differs from the good file. A
            // flip in the pixels can still give a valid map, so validity is not asserted, only
            // that the queries run to their end.
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            auto image = FromBytes(damaged);
            if (image->IsValid()) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                image->TestPoint(0.99f, 0.99f);
                // With no solid pixels this asks for index -1, which GetNthSolid has to reject.
                // Otherwise it asks for the last pixel, which makes the lookup go through the
                // whole map.
                image->GetNthSolid(image->GetSolidCount() - 1, x, y);
            }
        }
}

// Byte 0 of each four-byte pixel is the one read as alpha. Pixels not in the set depend on
// Allocate leaving them zero. Factor 1 keeps the size, and a last argument of 1 selects the
// threshold path, so the map holds exactly the given pixels.
std::shared_ptr<CHitmapImage> MapOf(int width, int height, const Pixels& solid) {
    // Written through the threshold path: an opaque pixel is solid.
    SImageData data;
    data.Allocate(width, height, 4);
    data.pixelSize = 4;
    for (const auto& [x, y] : solid)
        data.data[(static_cast<std::size_t>(y) * width + x) * 4] = 255;
    return CHitmapImage::CreateFromImage(data, 1, 1);
}

TEST(HitmapBitmapTest, WrittenFileIsTheToolsAndReadsBackThroughTheCache) {
    const Pixels solid = {{0, 0}, {5, 0}, {31, 0}, {32, 0}, {32, 1}, {7, 1}};
    auto image = MapOf(33, 2, solid);
    ASSERT_TRUE(image->IsValid());
    auto writer = std::make_shared<ByteStringWriter>();
    image->Save(writer);
    const std::string& bytes = writer->Bytes();
    // A row of 33 bits takes 5 bytes, padded to 8, so two rows are 16 and the file is 62 + 16 =
    // 78. The fixed offsets read below depend on this length, hence the assertion.
    ASSERT_EQ(bytes.size(), 78u);
    std::uint32_t field = 0;
    std::memcpy(&field, bytes.data() + 2, 4);
    EXPECT_EQ(field, 78u);
    std::memcpy(&field, bytes.data() + 34, 4);
    EXPECT_EQ(field, 16u);
    std::int32_t height = 0;
    std::memcpy(&height, bytes.data() + 22, 4);
    // A negative height marks rows stored from the top down, while GoodHeader uses the bottom-up
    // form, so both row orders are covered.
    EXPECT_EQ(height, -2);
    EXPECT_EQ(bytes.substr(54, 8), std::string("\0\0\0\xFF\xFF\xFF\xFF\xFF", 8));

    TempDir dir;
    const std::string path = dir.File("out.bmp");
    WriteFileBytes(path, bytes);
    EXPECT_EQ(RunTool("identify " + path + " > " + dir.File("identify.txt")), 0);
    EXPECT_EQ(ToolWhitePixels(dir, path), solid);

    auto files = std::make_shared<FakeDataFiles>();
    files->Add("out.bmp", bytes);
    // Reading the file back through the cache must give the same bits, padding included, as the
    // map that was saved.
    GetHitmapCache().SetFileSource(files);
    auto map = GetHitmapCache().Get("out.bmp");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetImage()->GetBits(), image->GetBits());
    DestroyHitmapCache();

    // Rows are padded to four bytes even for a single pixel, and the 33rd pixel adds another four.
    for (const auto& [width, rowBytes] : {std::pair{32, 4u}, std::pair{1, 4u}, std::pair{33, 8u}}) {
        auto small = MapOf(width, 1, {{0, 0}});
        auto out = std::make_shared<ByteStringWriter>();
        small->Save(out);
        EXPECT_EQ(out->Bytes().size(), 62u + rowBytes) << width;
    }
}

TEST(HitmapBitmapTest, NothingIsWrittenWithoutAWriterOrAValidImage) {
    auto invalid = FromBytes("BM");
    auto writer = std::make_shared<ByteStringWriter>();
    invalid->Save(writer);
    EXPECT_TRUE(writer->Bytes().empty());
    // There is nothing to compare here: the check is that a null writer is tolerated.
    MapOf(4, 4, {{1, 1}})->Save(nullptr);
}

TEST(HitmapQueryTest, PointTestsClampToTheMap) {
    // Column 0 and the last column differ in row 0.
    auto image = MapOf(10, 2, {{9, 0}});
    CHitMap map(image);
    // The map is 10 wide, so 1.0 gives column 10, which is clamped to 9. -0.5 gives -5, which also
    // ends at the last column and not at column 0, whereas -0.0001 truncates to 0. Only column 9
    // of row 0 is solid, which tells these cases apart.
    EXPECT_TRUE(map.TestHitmapAt(1.0f, 0.0f));
    EXPECT_TRUE(map.TestHitmapAt(-0.5f, 0.0f));
    EXPECT_FALSE(map.TestHitmapAt(-0.0001f, 0.0f));
    EXPECT_TRUE(map.TestHitmapAt(0.95f, -0.0001f));
    EXPECT_FALSE(map.TestHitmapAt(0.95f, 1.0f));
    EXPECT_TRUE(map.TestHitmapAt(1e30f, 0.0f));

    // A map without an image and one whose image failed to load must behave alike.
    CHitMap empty;
    CHitMap failed(FromBytes("BM"));
    for (const CHitMap* none : {&empty, &failed}) {
        EXPECT_FALSE(none->TestHitmapAt(0.5f, 0.5f));
        EXPECT_EQ(none->GetWidth(), 0);
        EXPECT_EQ(none->GetHeight(), 0);
        EXPECT_EQ(none->GetSolidCount(), 0);
        std::int32_t x = -1;
        std::int32_t y = -1;
        EXPECT_FALSE(none->GetNthSolid(0, x, y));
    }
    EXPECT_EQ(map.GetWidth(), 10);
    EXPECT_EQ(map.GetHeight(), 2);
}

TEST(HitmapQueryTest, NthSolidWalksWordsRightToLeftThenRowsDown) {
    CHitMap map(MapOf(40, 3, {{0, 0}, {3, 0}, {9, 0}, {35, 0}, {2, 1}, {39, 2}}));
    // Words are 32 pixels wide. In row 0 the first word gives 9, 3, 0 from its right end, then the
    // second word gives 35, and the next rows follow.
    const std::pair<int, int> expected[] = {{9, 0}, {3, 0}, {0, 0}, {35, 0}, {2, 1}, {39, 2}};
    ASSERT_EQ(map.GetSolidCount(), 6);
    for (int n = 0; n < 6; ++n) {
        std::int32_t x = -1;
        std::int32_t y = -1;
        ASSERT_TRUE(map.GetNthSolid(n, x, y)) << n;
        EXPECT_EQ(std::pair(x, y), expected[n]) << n;
    }
    std::int32_t x = -1;
    std::int32_t y = -1;
    EXPECT_FALSE(map.GetNthSolid(6, x, y));
    EXPECT_FALSE(map.GetNthSolid(-1, x, y));
}

// Too wide to pack into the pixel list: the rows answer, in the same order.
TEST(HitmapQueryTest, MapsTooWideForThePixelListAnswerTheSame) {
    const int width = 0x10000 + 8000;
    CHitMap map(MapOf(width, 2, {{5, 0}, {66000, 0}, {70000, 1}, {3, 1}, {0, 1}}));
    // Columns 66000 and 70000 do not fit in 16 bits; cut to that size they would come back as 464
    // and 4464. In row 1 the first word yields 3 before 0, and 70000 lies in a later word.
    const std::pair<int, int> expected[] = {{5, 0}, {66000, 0}, {3, 1}, {0, 1}, {70000, 1}};
    ASSERT_EQ(map.GetSolidCount(), 5);
    for (int n = 0; n < 5; ++n) {
        std::int32_t x = -1;
        std::int32_t y = -1;
        ASSERT_TRUE(map.GetNthSolid(n, x, y)) << n;
        EXPECT_EQ(std::pair(x, y), expected[n]) << n;
    }
    std::int32_t x = -1;
    std::int32_t y = -1;
    EXPECT_FALSE(map.GetNthSolid(5, x, y));
}

TEST(HitmapQueryTest, LargeSolidMapsCountEveryPixel) {
    SImageData data;
    data.Allocate(300, 300, 4);
    data.pixelSize = 4;
    for (std::size_t k = 0; k < 300u * 300u; ++k)
        data.data[k * 4] = 255;
    CHitMap map(CHitmapImage::CreateFromImage(data, 1, 1));
    // 90000 exceeds 65535, so a count kept in 16 bits would show up as 24464.
    EXPECT_EQ(map.GetSolidCount(), 90000);
    std::int32_t x = -1;
    std::int32_t y = -1;
    ASSERT_TRUE(map.GetNthSolid(89999, x, y));
    EXPECT_EQ(y, 299);
    EXPECT_EQ(x, 288);  // the last word holds pixels 288..299, counted from its right end
    ASSERT_TRUE(map.GetNthSolid(70000, x, y));
    // Each row holds 300 solid pixels, so row 233 covers indices 69900 to 70199.
    EXPECT_EQ(y, 233);
}

// The values fill the pixels in row order and must not outnumber them. A shorter or empty list
// leaves the rest as Allocate made them, which is enough where only the size or the arguments
// matter.
SImageData Alphas(int width, int height, const std::vector<std::uint8_t>& alphas) {
    SImageData data;
    data.Allocate(width, height, 4);
    data.pixelSize = 4;
    for (std::size_t k = 0; k < alphas.size(); ++k)
        data.data[k * 4] = alphas[k];
    return data;
}

TEST(HitmapFromImageTest, ThresholdAveragesEachBlock) {
    // Two 2 x 2 blocks side by side: 255, 255, 0, 0 averages 127; 255, 255, 255, 0 averages 191.
    auto image = CHitmapImage::CreateFromImage(Alphas(4, 2, {255, 255, 255, 255, 0, 0, 255, 0}), 2, 1);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 1);
    // The list is in row order, so each block takes two values from either row. The average of 127
    // stays empty and 191 becomes solid.
    EXPECT_EQ(SolidPixels(*image), (Pixels{{1, 0}}));
    EXPECT_EQ(image->GetHeader()->formatName, "BMP");
    EXPECT_EQ(image->GetHeader()->pixelSize, 1u);

    // Refused inputs: a pixel size other than 4, a last argument of 2, and a 1 x 1 image that a
    // factor of 2 would shrink to nothing.
    SImageData threeBytes = Alphas(4, 2, {});
    threeBytes.pixelSize = 3;
    EXPECT_FALSE(CHitmapImage::CreateFromImage(threeBytes, 1, 1)->IsValid());
    EXPECT_FALSE(CHitmapImage::CreateFromImage(Alphas(4, 2, {}), 1, 2)->IsValid());
    EXPECT_FALSE(CHitmapImage::CreateFromImage(Alphas(1, 1, {255}), 2, 1)->IsValid());
}

int RowsSolidInColumn(const CHitmapImage& image, int x) {
    int rows = 0;
    for (const auto& pixel : SolidPixels(image))
        rows += pixel.first == x ? 1 : 0;
    return rows;
}

TEST(HitmapFromImageTest, SmoothingThickensLinesAndKeepsFilledShapes) {
    // A one-pixel line, far from the borders: A grows by 8 rows each way, B ends 9 rows thick.
    std::vector<std::uint8_t> line(60 * 60, 0);
    for (int x = 10; x < 50; ++x)
        line[30 * 60 + x] = 51;
    auto thick = CHitmapImage::CreateFromImage(Alphas(60, 60, line), 1, 0);
    ASSERT_TRUE(thick->IsValid());
    // The line lies in row 30, so 8 more rows each way give rows 22 to 38, which is 17. Column 30
    // is far enough from the line's ends at 10 and 49 to show the full thickness. The points below
    // use pixel centres so that rounding cannot move them into a neighbouring row.
    EXPECT_EQ(RowsSolidInColumn(*thick, 30), 17);
    EXPECT_TRUE(thick->TestPoint(30.5f / 60, 22.5f / 60));
    EXPECT_FALSE(thick->TestPoint(30.5f / 60, 21.5f / 60));

    // Alpha 50 is not enough.
    std::vector<std::uint8_t> faint(line.size(), 0);
    // The line above used 51, so the two values pin the limit from both sides.
    faint[30 * 60 + 30] = 50;
    EXPECT_EQ(CHitmapImage::CreateFromImage(Alphas(60, 60, faint), 1, 0)->GetSolidCount(), 0);

    std::vector<std::uint8_t> square(40 * 40, 0);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            square[y * 40 + x] = 255;
    // Smoothing may spread a shape outwards but must not eat into it or leave holes. With factor 2
    // the square at 10 to 29 becomes 5 to 14 in a 20 x 20 map.
    for (const int factor : {1, 2}) {
        auto filled = CHitmapImage::CreateFromImage(Alphas(40, 40, square), factor, 0);
        ASSERT_TRUE(filled->IsValid());
        const Pixels solid = SolidPixels(*filled);
        for (int y = 10 / factor; y < 30 / factor; ++y)
            for (int x = 10 / factor; x < 30 / factor; ++x)
                EXPECT_TRUE(solid.count({x, y})) << factor << ": " << x << "," << y;
        EXPECT_FALSE(solid.count({0, 0}));
    }
}

TEST(HitmapCacheTest, OpensMissingFilesEachTimeAndGoodAndDamagedOnesOnce) {
    auto files = std::make_shared<FakeDataFiles>();
    files->Add("good.bmp", GoodHeader());
    files->Add("bad.bmp", "BM");
    GetHitmapCache().SetFileSource(files);
    // A missing file is looked up again on each request, so one that appears later can still be
    // found.
    EXPECT_FALSE(GetHitmapCache().Get("missing.bmp"));
    EXPECT_FALSE(GetHitmapCache().Get("missing.bmp"));
    EXPECT_FALSE(GetHitmapCache().Get("bad.bmp"));
    EXPECT_FALSE(GetHitmapCache().Get("bad.bmp"));
    auto first = GetHitmapCache().Get("good.bmp");
    ASSERT_TRUE(first);
    EXPECT_EQ(GetHitmapCache().Get("good.bmp"), first);
    // Names are matched with their case, so this is a separate request that reaches the file
    // source.
    EXPECT_FALSE(GetHitmapCache().Get("GOOD.bmp"));
    // A damaged file is not decoded again at every step of whatever asks for it.
    EXPECT_EQ(files->opened, (std::vector<std::string>{"missing.bmp", "missing.bmp", "bad.bmp", "good.bmp",
                                                       "GOOD.bmp"}));

    DestroyHitmapCache();
    // Destroying the cache a second time must be harmless.
    DestroyHitmapCache();
    EXPECT_TRUE(first->TestHitmapAt(0.0f, 0.0f)) << "a holder keeps its map";
    GetHitmapCache().SetFileSource(files);
    auto again = GetHitmapCache().Get("good.bmp");
    ASSERT_TRUE(again);
    // The first map is still held here, so the new one cannot have been given its address, and
    // differing pointers do prove a second decode.
    EXPECT_NE(again, first);
    EXPECT_EQ(files->opened.back(), "good.bmp");
    EXPECT_EQ(files->opened.size(), 6u);
    DestroyHitmapCache();
}

TEST(HitmapFileNameTest, ImageExtensionsBecomeTheHitmapSuffix) {
    // The extension is matched in any case and the rest of the name keeps its own. In "a.png.dds"
    // the .png is replaced where it stands and the .dds stays behind it. A name with neither
    // extension gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"menu/Button.png", "menu/Button_hitmap.bmp"},
        {"MENU/BUTTON.PNG", "MENU/BUTTON_hitmap.bmp"},
        {"art/piece.Dds", "art/piece_hitmap.bmp"},
        {"a.png.dds", "a_hitmap.bmp.dds"},
        {"photo.jpg", ""},
        {"button", ""},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(MakeHitmapFileName(name), expected) << name;
}

} // namespace
} // namespace Velto::Test
