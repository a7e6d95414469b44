/*
 * Checks the PNG decoder and its inflate step against pictures and streams whose right result is
 * known beforehand. The inputs are generated images with ImageMagick references, files put
 * together byte by byte from the chunk and deflate helpers, and the output of Python scripts run
 * in a temporary folder. Most tests go through Decode into a vector; others have DecodePngRows
 * write into rows with a pitch of their own, or call the inflate functions directly.
 * MalformedFiles builds one table that is run through both ways of decoding, so both must report
 * the same error number. The tests share no state, but where one decoder serves several calls in a
 * test, each call must give its result regardless of the one before.
 */
#include "io/png_decoder.h"

#include "image_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace Velto {
namespace {

using namespace Velto::Test;

// The caller supplies the decoder so that it can still ask for GetInfo and GetError after the
// call, including after a failed one.
unsigned Decode(const std::string& file, std::vector<std::uint8_t>& rgba, CPngDecoder& decoder) {
    return decoder.DecodePng(rgba, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

unsigned DecodeError(const std::string& file) {
    // A fresh decoder for each file keeps one file's error or size from reaching the next.
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    return Decode(file, rgba, decoder);
}

// 16-bit RGBA from ImageMagick, reduced to the high bytes the decoder keeps.
std::vector<std::uint8_t> HighBytes(const std::string& rgba16) {
    std::vector<std::uint8_t> out;
    // Each sample is two bytes with the high one first, so the even offsets are kept: 12 34 AB CD
    // gives 12 AB. The bound i + 1 leaves out an odd last byte, and an empty reference gives an
    // empty result.
    for (std::size_t i = 0; i + 1 < rgba16.size(); i += 2) out.push_back(static_cast<std::uint8_t>(rgba16[i]));
    return out;
}

TEST(PngDecoder, DecodesEveryKindLikeImageMagick) {
    auto cases = GeneratedImages("png");
    // Without this lower bound an empty list would skip the loop and the test would pass having
    // decoded nothing.
    ASSERT_GT(cases.size(), 40u) << "make_images.py failed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CPngDecoder decoder;
        std::vector<std::uint8_t> rgba;
        ASSERT_EQ(Decode(GeneratedFile(c.file), rgba, decoder), kPngOk);
        std::vector<std::uint8_t> expected = HighBytes(GeneratedFile(c.reference));
        // Compares the reference with the size in the header, so a wrong picture size shows up as
        // such and not just as differing pixels.
        EXPECT_EQ(expected.size(), std::size_t(decoder.GetInfo().width) * decoder.GetInfo().height * 4);
        EXPECT_EQ(rgba, expected);
    }
}

// Straight into rows of the caller's, as a texture level takes them: every kind gives the
// reference's pixels, red and blue swapped when asked, and the bytes past each row stay.
TEST(PngDecoder, DecodesEveryKindIntoTheCallersRowsLeavingTheirMarginAlone) {
    auto cases = GeneratedImages("png");
    ASSERT_GT(cases.size(), 40u) << "make_images.py failed";
    constexpr std::uint8_t kMargin = 0xCD;
    for (const auto& c : cases) {
        for (const bool swap : {false, true}) {
            SCOPED_TRACE(c.file + (swap ? " swapped" : ""));
            const std::string file = GeneratedFile(c.file);
            const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
            // DecodePngRows has to be told the picture's exact width and height, so a first decode
            // into a vector finds them out.
            CPngDecoder probe;
            std::vector<std::uint8_t> ignored;
            ASSERT_EQ(probe.DecodePng(ignored, data, file.size()), kPngOk);
            const std::uint32_t width = probe.GetInfo().width, height = probe.GetInfo().height;
            // Each row gets 12 bytes more than its pixels need. They hold kMargin beforehand, so a
            // write past the row's end can be seen.
            const std::size_t row = std::size_t(width) * 4, pitch = row + 12;
            std::vector<std::uint8_t> rows(pitch * height, kMargin);
            CPngDecoder decoder;
            ASSERT_EQ(decoder.DecodePngRows(rows.data(), width, height, pitch, swap, data, file.size()), kPngOk);
            std::vector<std::uint8_t> expected = HighBytes(GeneratedFile(c.reference));
            ASSERT_EQ(expected.size(), row * height);
            // The swap is made on the reference instead of the output: bytes 0 and 2 of each pixel
            // change places, while green and alpha stay.
            if (swap)
                for (std::size_t i = 0; i < expected.size(); i += 4) std::swap(expected[i], expected[i + 2]);
            // Differences are counted and checked once, so a wrong decode gives one failure and
            // not one for every byte.
            std::size_t differing = 0, marginTouched = 0;
            for (std::size_t y = 0; y < height; ++y) {
                for (std::size_t x = 0; x < row; ++x) differing += rows[y * pitch + x] != expected[y * row + x];
                for (std::size_t x = row; x < pitch; ++x) marginTouched += rows[y * pitch + x] != kMargin;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_EQ(marginTouched, 0u);
        }
    }
    // Rows of another size than the picture's are not written.
    const std::string file = GeneratedFile(cases.front().file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    CPngDecoder decoder;
    std::vector<std::uint8_t> ignored;
    ASSERT_EQ(decoder.DecodePng(ignored, data, file.size()), kPngOk);
    const std::uint32_t width = decoder.GetInfo().width, height = decoder.GetInfo().height;
    // Three shapes that must be refused: one pixel too wide, one row too few, and the right size
    // with a pitch one byte shorter than a row. The file itself decodes, as asserted just before,
    // so only the shape can be the cause.
    for (const auto& [rowsWidth, rowsHeight, pitch] :
         {std::tuple{width + 1, height, std::size_t(width + 1) * 4}, std::tuple{width, height - 1, std::size_t(width) * 4},
          std::tuple{width, height, std::size_t(width) * 4 - 1}}) {
        // Sized for the widest of the three shapes at full height, so the buffer is large enough
        // for each of them.
        std::vector<std::uint8_t> rows(std::size_t(width + 1) * 4 * height, kMargin);
        EXPECT_EQ(decoder.DecodePngRows(rows.data(), rowsWidth, rowsHeight, pitch, false, data, file.size()),
                  kPngRowsSizeMismatch);
        // Every byte must still hold kMargin, which shows that the refusal comes before the first
        // write.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), kMargin), std::ptrdiff_t(rows.size()));
    }
}

TEST(PngDecoder, InterlacedEqualsItsTwin) {
    auto cases = GeneratedImages("png");
    int pairs = 0;
    for (const auto& c : cases) {
        auto at = c.file.find("_i1.png");
        // Takes the files whose names begin with "c" and contain "_i1.png". The part before that
        // suffix, followed by "_i0.png", names the twin.
        if (at == std::string::npos || c.file.rfind("c", 0) != 0) continue;
        SCOPED_TRACE(c.file);
        CPngDecoder decoder;
        std::vector<std::uint8_t> interlaced, plain;
        ASSERT_EQ(Decode(GeneratedFile(c.file), interlaced, decoder), kPngOk);
        ASSERT_EQ(Decode(GeneratedFile(c.file.substr(0, at) + "_i0.png"), plain, decoder), kPngOk);
        EXPECT_EQ(interlaced, plain);
        ++pairs;
    }
    // An exact count, because a change in the generated names would otherwise leave the loop with
    // nothing to compare and the test would still pass.
    EXPECT_EQ(pairs, 15);
}

TEST(PngDecoder, ColourKeysCompareFullSamples) {
    struct Case {
        const char* name;
        std::string header;
        // Raw scanlines before compression: each row starts with its filter type, here 0.
        std::string rows;
        // The tRNS data: two bytes per sample, high byte first, whatever the bit depth. The 2-bit
        // key 1 is therefore 00 01, and the RGB key takes six bytes.
        std::string key;
        // The expected alpha of each pixel from left to right: 0 where the pixel equals the key,
        // 255 elsewhere.
        std::vector<std::uint8_t> alphas;
    };
    // Strings that contain a zero byte are given their length, since building from a plain literal
    // would stop at the first zero. In the grey16 case all three samples share the high byte 0x12,
    // so comparing only the kept high bytes would wrongly make the middle pixel transparent too.
    const Case cases[] = {
        // 2-bit grey 0, 1, 2, 3 with key 1.
        {"grey2", PngHeader(4, 1, 2, 0), std::string("\0\x1b", 2), std::string("\0\1", 2), {255, 0, 255, 255}},
        // 16-bit grey 0x1234, 0x1235, 0x1234: only the exact sample is transparent.
        {"grey16", PngHeader(3, 1, 16, 0), std::string("\0\x12\x34\x12\x35\x12\x34", 7), "\x12\x34", {0, 255, 0}},
        {"rgb8", PngHeader(2, 1, 8, 2), std::string("\0\1\2\3\1\2\4", 7), std::string("\0\1\0\2\0\3", 6), {0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPngDecoder decoder;
        std::vector<std::uint8_t> rgba;
        ASSERT_EQ(Decode(PngFile(c.header, ZlibStored(c.rows), PngChunk("tRNS", c.key)), rgba, decoder), kPngOk);
        ASSERT_EQ(rgba.size(), c.alphas.size() * 4);
        for (std::size_t i = 0; i < c.alphas.size(); ++i) EXPECT_EQ(rgba[4 * i + 3], c.alphas[i]) << i;
    }
}

TEST(PngDecoder, ShortPaletteAlphaLeavesTheRestOpaque) {
    // Three entries, red, green and blue, but only one alpha, 0x40. Entry 0 takes it, and entries
    // 1 and 2 have none and must come out as 255.
    std::string palette("\xff\0\0\0\xff\0\0\0\xff", 9);
    std::string file = PngFile(PngHeader(3, 1, 8, 3), ZlibStored(std::string("\0\0\1\2", 4)),
                               PngChunk("PLTE", palette) + PngChunk("tRNS", "\x40"));
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    ASSERT_EQ(Decode(file, rgba, decoder), kPngOk);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{255, 0, 0, 0x40, 0, 255, 0, 255, 0, 0, 255, 255}));
}

TEST(PngDecoder, DamagedChecksumsStillDecode) {
    const std::string good = GeneratedFile("zlib_dynamic.png");
    ASSERT_FALSE(good.empty());
    CPngDecoder decoder;
    std::vector<std::uint8_t> expected;
    ASSERT_EQ(Decode(good, expected, decoder), kPngOk);

    std::string badCrc = good;
    // Offset 29 is the 8-byte signature, 4 bytes of length, 4 of type and 13 of header data; the
    // four CRC bytes start there.
    badCrc[29] ^= 0x55; // IHDR's CRC
    std::string badAdler = good;
    std::size_t idat = good.find("IDAT");
    // Reads the low two of the four length bytes in front of the type, which is enough while the
    // chunk is below 65536 bytes. The casts to unsigned keep a byte above 0x7F from being widened
    // as a negative number.
    std::size_t idatLength = std::size_t(std::uint8_t(good[idat - 2])) << 8 | std::uint8_t(good[idat - 1]);
    // The last byte of the chunk's data. Where this chunk holds the whole stream, that is the end
    // of the Adler-32 sum that closes it. The chunk's CRC no longer matches either, as it covers
    // the data.
    badAdler[idat + 4 + idatLength - 1] ^= 0x55;
    badCrc[idat + 4 + idatLength] ^= 0x55; // IDAT's CRC too
    for (const std::string* damaged : {&badCrc, &badAdler}) {
        std::vector<std::uint8_t> rgba;
        EXPECT_EQ(Decode(*damaged, rgba, decoder), kPngOk);
        EXPECT_EQ(rgba, expected);
    }
}

TEST(PngDecoder, ReportsSizeEvenWhenALaterStepFails) {
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    // The capital first letter of ABCD marks the chunk as critical, so a decoder that doesn't know
    // it may not skip it. The size has been read from the header by then and must survive the
    // failure.
    EXPECT_EQ(Decode(PngFile(PngHeader(7, 5, 8, 6), ZlibStored("x"), PngChunk("ABCD", "")), rgba, decoder),
              kPngUnknownCriticalChunk);
    EXPECT_EQ(decoder.GetInfo().width, 7u);
    EXPECT_EQ(decoder.GetInfo().height, 5u);
    EXPECT_EQ(decoder.GetError(), kPngUnknownCriticalChunk);
}

// Raw scanlines of a 2x2 8-bit RGBA image with filter type 0.
std::string TwoByTwoRows() { return std::string("\0ABCDEFGH\0IJKLMNOP", 18); }

// The header is fixed at 2x2 8-bit RGBA, so complete image data inflates to 18 bytes: two rows of
// one filter byte and eight pixel bytes.
std::string WithIdat(const std::string& zlibData) { return PngFile(PngHeader(2, 2, 8, 6), zlibData); }

// Dynamic block header with HLIT 257, HDIST 1 and code-length codes given for 16, 17, 18 and 0.
DeflateBits DynamicStart(unsigned len16, unsigned len17, unsigned len18, unsigned len0) {
    DeflateBits bits;
    // The last-block flag, block type 2, then three counts stored as offsets: 257 + 0 literal
    // codes, 1 + 0 distance codes and 4 + 0 code-length codes. The block must therefore go on to
    // give 257 + 1 = 258 code lengths, the total that the overrun cases go past.
    bits.Put(1, 1).Put(2, 2).Put(0, 5).Put(0, 5).Put(0, 4);
    // Deflate sends these lengths in a fixed order that starts 16, 17, 18, 0, hence the order of
    // the parameters. The header ends at bit 29: 17 bits above and 12 here.
    bits.Put(len16, 3).Put(len17, 3).Put(len18, 3).Put(len0, 3);
    return bits;
}
// With all four code-length codes of 2 bits: 0 -> 00, 16 -> 01, 17 -> 10, 18 -> 11.
DeflateBits& Zeros(DeflateBits& bits, unsigned count) {
    // Symbol 18 stands for 11 to 138 zeros, with the run less 11 in seven extra bits. A rest below
    // 11 is not written, so count must split into runs that symbol 18 can express: 255 becomes 138
    // + 117 and 258 becomes 138 + 120.
    while (count >= 11) {
        unsigned run = std::min(count, 138u);
        bits.Code(3, 2).Put(run - 11, 7);
        count -= run;
    }
    return bits;
}

// The "up" filter adds the row above, sixteen bytes at a time with a byte loop for the rest:
// grey rows of every length from 1 to 40 bytes, the second row filtered up, against the sums
// worked out here.
TEST(PngDecoder, UpFilteredRowsAddTheRowAboveAtEveryLength) {
    // Lengths from 1 to 40 cover rows shorter than one step of sixteen, exact multiples at 16 and
    // 32, and rests of each size after a full step.
    for (std::uint32_t width = 1; width <= 40; ++width) {
        SCOPED_TRACE(width);
        std::string first, second;
        for (std::uint32_t x = 0; x < width; ++x) {
            // The values are chosen to wrap at 256. At x = 0 the sum is 200 + 90 = 290, which must
            // come out as 34, and the first row itself passes 255 at x = 8.
            first += static_cast<char>(200 + 7 * x);
            second += static_cast<char>(90 + 13 * x);
        }
        const std::string rows = std::string(1, '\0') + first + std::string(1, '\2') + second;
        CPngDecoder decoder;
        std::vector<std::uint8_t> rgba;
        ASSERT_EQ(Decode(PngFile(PngHeader(width, 2, 8, 0), ZlibStored(rows)), rgba, decoder), kPngOk);
        ASSERT_EQ(rgba.size(), std::size_t(width) * 8);
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto sum = static_cast<std::uint8_t>(static_cast<std::uint8_t>(first[x]) + static_cast<std::uint8_t>(second[x]));
            // Pixels lie row after row, so width + x is pixel x of the second row. A grey value
            // fills red, green and blue alike, and alpha is 255.
            const std::uint8_t* pixel = &rgba[(width + x) * 4];
            EXPECT_EQ(pixel[0], sum) << "x " << x;
            EXPECT_EQ(pixel[1], sum);
            EXPECT_EQ(pixel[2], sum);
            EXPECT_EQ(pixel[3], 255);
        }
    }
}

// One row of the table of bad files: a name for the failure message, the bytes of the file, and
// the error number they must give.
struct SMalformedFile {
    const char* name;
    std::string file;
    unsigned error;
};

// Each file must pass the checks that come before the one it is meant to fail, or another number
// would be reported. The zlib headers show this: 0x7709, 0x881C and 0x7820 are multiples of 31, so
// they get past the header check and fail on method, window and dictionary, while 0x7802 leaves a
// remainder of 1 and fails the check itself.
std::vector<SMalformedFile> MalformedFiles() {
    const std::string valid = WithIdat(ZlibStored(TwoByTwoRows()));
    const std::string header = PngHeader(2, 2, 8, 6);
    std::string wrongSignature = valid;
    wrongSignature[1] = 'Q';
    std::string endFirst = valid;
    // Offset 12 is the type of the first chunk, after the 8-byte signature and the 4-byte length.
    endFirst.replace(12, 4, "IEND");
    std::string lengthTooBig = header + "\x80\0\0\0IDAT" + std::string(8, '\0');
    // The chunk claims 0x20 = 32 bytes of data, but only 8 follow.
    std::string lengthPastEnd = header + std::string("\0\0\0\x20IDAT", 8) + std::string(8, '\0');

    // Three codes of one bit each, where one bit can tell only two apart.
    DeflateBits oversubscribed = DynamicStart(1, 1, 1, 0);
    // Only symbol 0 has a code, the single bit 0. The 1 sent next matches no code, and the 16 zero
    // bits after it make sure the data doesn't run out first.
    DeflateBits leavesTree = DynamicStart(0, 0, 0, 1);
    leavesTree.Put(1, 1).Put(0, 16);
    DeflateBits repeatFirst = DynamicStart(2, 2, 2, 2);
    // Symbol 16 repeats the previous length, and as the first symbol it has none to repeat.
    repeatFirst.Code(1, 2).Put(0, 2).Put(0, 16);
    DeflateBits repeatPast = DynamicStart(2, 2, 2, 2);
    Zeros(repeatPast.Code(0, 2), 255).Code(1, 2).Put(0, 2).Put(0, 16); // 256 lengths, then 3 more of 258
    DeflateBits zerosPast = DynamicStart(2, 2, 2, 2);
    // Symbol 17 writes 3 zeros plus its three extra bits: 3 + 1 = 4, which takes the total to 259.
    Zeros(zerosPast, 255).Code(2, 2).Put(1, 3).Put(0, 16); // 255 + 4 of 258
    DeflateBits longZerosPast = DynamicStart(2, 2, 2, 2);
    // Symbol 18 with all seven extra bits set is 11 + 127 = 138 zeros, so the second run reaches
    // 276.
    longZerosPast.Code(3, 2).Put(127, 7).Code(3, 2).Put(127, 7).Put(0, 16); // 138 + 138 of 258
    DeflateBits noEndCode = DynamicStart(2, 2, 2, 2);
    // Exactly 258 zero lengths fill the tables without an overrun, but symbol 256, which ends a
    // block, is left without a code.
    Zeros(noEndCode, 258).Put(0, 16);
    DeflateBits repeatBitsCut = DynamicStart(2, 2, 2, 2);
    repeatBitsCut.Code(3, 2); // 31 bits: the 7 extra bits would run past the 4th byte

    DeflateBits literalCut;
    // Lowest bit first, 0x0C goes out as 0, 0, 1, 1, 0, the start of the fixed code 00110000. With
    // the three header bits that fills exactly one byte, so the other three bits of the code are
    // missing.
    literalCut.Put(1, 1).Put(1, 2).Put(0x0C, 5); // 5 bits of an 8-bit literal code
    DeflateBits farDistance;
    // Symbol 257 is a match of length 3 and distance code 0 means one byte back, but nothing has
    // been output yet.
    farDistance.Put(1, 1).Put(1, 2).FixedLiteral(257).Code(0, 5).Put(0, 16);
    DeflateBits distance30;
    // Deflate gives distance symbols 30 and 31 no meaning. The literal 'A' comes first so that
    // there is some output to refer back to.
    distance30.Put(1, 1).Put(1, 2).FixedLiteral('A').FixedLiteral(257).Code(30, 5).Put(0, 16);
    DeflateBits lengthBitsCut;
    lengthBitsCut.Put(1, 1).Put(1, 2);
    // Literals from 144 up take 9 bits in the fixed code and symbol 265 takes 7, so 3 + 6 * 9 + 7
    // = 64 bits. The data fills eight whole bytes, with no padding bit that could pass for the
    // extra one.
    for (int i = 0; i < 6; ++i) lengthBitsCut.FixedLiteral(200);
    lengthBitsCut.FixedLiteral(265); // ends at bit 64, before its extra bit

    return {
        {"empty input", "", kPngEmptyInput},
        {"28 bytes", valid.substr(0, 28), kPngInputTooSmall},
        {"wrong signature", wrongSignature, kPngBadSignature},
        {"first chunk IEND", endFirst, kPngFirstChunkNotHeader},
        {"ends after the header", header, kPngChunkHeaderPastEnd},
        {"no IEND", valid.substr(0, valid.size() - 12), kPngChunkHeaderPastEnd},
        {"colour type 5", WithIdat("") .replace(25, 1, "\5"), kPngBadColourType},
        {"compression method 1", PngFile(PngHeader(2, 2, 8, 6, 0, 1), ""), kPngBadCompressionMethod},
        {"filter method 1", PngFile(PngHeader(2, 2, 8, 6, 0, 0, 1), ""), kPngBadFilterMethod},
        {"interlace method 2", PngFile(PngHeader(2, 2, 8, 6, 2), ""), kPngBadInterlaceMethod},
        {"RGB of 4 bits", PngFile(PngHeader(2, 2, 4, 2), ""), kPngBadBitDepth},
        {"palette of 16 bits", PngFile(PngHeader(2, 2, 16, 3), ""), kPngBadBitDepth},
        {"chunk length above 2^31-1", lengthTooBig, kPngChunkLengthTooBig},
        {"chunk data past the end", lengthPastEnd, kPngChunkDataPastEnd},
        {"257 palette entries", PngFile(PngHeader(2, 2, 8, 3), "", PngChunk("PLTE", std::string(771, 'p'))), kPngPaletteTooBig},
        {"more alphas than entries", PngFile(PngHeader(2, 2, 8, 3), "", PngChunk("PLTE", "abc") + PngChunk("tRNS", "xy")),
         kPngTooManyPaletteAlphas},
        {"grey key of 3 bytes", PngFile(PngHeader(2, 2, 8, 0), "", PngChunk("tRNS", "abc")), kPngBadGreyKeySize},
        {"RGB key of 2 bytes", PngFile(PngHeader(2, 2, 8, 2), "", PngChunk("tRNS", "ab")), kPngBadRgbKeySize},
        {"key on RGBA", PngFile(header, "", PngChunk("tRNS", "ab")), kPngKeyForAlphaImage},
        {"unknown critical chunk", PngFile(header, ZlibStored(TwoByTwoRows()), PngChunk("CRIT", "")), kPngUnknownCriticalChunk},
        {"no image data", header + PngChunk("IEND", ""), kPngZlibTooShort},
        {"zlib check", WithIdat("\x78\x02"), kPngZlibHeaderCheck},
        {"zlib method 7", WithIdat("\x77\x09"), kPngZlibMethod},
        {"zlib window 8", WithIdat("\x88\x1c"), kPngZlibMethod},
        {"zlib dictionary", WithIdat("\x78\x20"), kPngZlibPresetDictionary},
        {"no blocks", WithIdat("\x78\x01"), kPngBlockHeaderPastEnd},
        {"stored header cut", WithIdat(std::string("\x78\x01\x01\x12\0\xed", 6)), kPngBlockHeaderPastEnd},
        {"block type 3", WithIdat("\x78\x01\x07\0\0"), kPngBlockType3},
        {"stored NLEN wrong", WithIdat(std::string("\x78\x01\x01\x12\0\xed\xfe", 7) + TwoByTwoRows()), kPngStoredLengthMismatch},
        {"stored past the data", WithIdat(std::string("\x78\x01\x01\x13\0\xec\xff", 7) + TwoByTwoRows()), kPngStoredBlockTooLong},
        {"dynamic header at the end", WithIdat(DeflateBits().Put(1, 1).Put(2, 2).Put(0, 13).Zlib()), kPngDynamicHeaderPastEnd},
        {"code lengths over-subscribed", WithIdat(oversubscribed.Put(0, 16).Zlib()), kPngCodesOversubscribed},
        {"code leaves the tree", WithIdat(leavesTree.Zlib()), kPngCodeLeavesTree},
        {"repeat as first length", WithIdat(repeatFirst.Zlib()), kPngRepeatWithoutPrevious},
        {"repeat past the lengths", WithIdat(repeatPast.Zlib()), kPngRepeatPastLengths},
        {"zero run past the lengths", WithIdat(zerosPast.Zlib()), kPngZeroRunPastLengths},
        {"long zero run past the lengths", WithIdat(longZerosPast.Zlib()), kPngLongZeroRunPastLengths},
        {"end code of length 0", WithIdat(noEndCode.Zlib()), kPngEndCodeMissing},
        {"repeat bits past the end", WithIdat(repeatBitsCut.Zlib()), kPngRepeatBitsPastEnd},
        {"data ends inside a code", WithIdat(literalCut.Zlib()), kPngDataEndsInsideCode},
        {"distance before the output", WithIdat(farDistance.Zlib()), kPngDistanceBeforeStart},
        {"distance symbol 30", WithIdat(distance30.Zlib()), kPngDistanceSymbolTooBig},
        {"length bits past the end", WithIdat(lengthBitsCut.Zlib()), kPngLengthBitsPastEnd},
        {"filter type 5", WithIdat(ZlibStored(std::string("\5ABCDEFGH\0IJKLMNOP", 18))), kPngBadFilterType},
        {"rows missing", WithIdat(ZlibStored(TwoByTwoRows().substr(0, 17))), kPngImageDataTooShort},
        {"8-bit index past the palette",
         PngFile(PngHeader(2, 1, 8, 3), ZlibStored(std::string("\0\0\2", 3)), PngChunk("PLTE", "abcdef")), kPngPaletteIndexTooBig8},
        {"2-bit index past the palette",
         PngFile(PngHeader(2, 1, 2, 3), ZlibStored(std::string("\0\x20", 2)), PngChunk("PLTE", "abcdef")), kPngPaletteIndexTooBigPacked},
        {"no palette", PngFile(PngHeader(2, 1, 8, 3), ZlibStored(std::string("\0\0\0", 3))), kPngPaletteIndexTooBig8},
        {"width 0", PngFile(PngHeader(0, 2, 8, 6), ZlibStored("\0")), kPngBadImageSize},
        {"width beyond the limit", PngFile(PngHeader(100000, 100000, 8, 6), ZlibStored("\0")), kPngBadImageSize},
        // The largest allowed image whose data is a few bytes: refused before 1 GiB is reserved.
        {"lying header", PngFile(PngHeader(16384, 16384, 8, 6), ZlibStored(std::string(100, '\0'))), kPngImageDataTooShort},
    };
}

TEST(PngDecoder, MalformedFilesGiveTheirErrorNumbers) {
    // The undamaged picture must decode, so the errors below come from what was done to each file
    // and not from the helpers.
    ASSERT_EQ(DecodeError(WithIdat(ZlibStored(TwoByTwoRows()))), kPngOk);
    for (const auto& c : MalformedFiles()) EXPECT_EQ(DecodeError(c.file), c.error) << c.name;
}

// Decoded straight into rows of the size its header gives, each gives the same error number.
TEST(PngDecoder, MalformedFilesGiveTheirErrorNumbersDecodedIntoRows) {
    int intoRows = 0;
    for (const auto& c : MalformedFiles()) {
        CPngDecoder probe;
        std::vector<std::uint8_t> ignored;
        // The result is ignored, as the files are meant to fail; the call is made for the size
        // that GetInfo reports afterwards.
        Decode(c.file, ignored, probe);
        // A width or height of 0 is raised to 1 so that there are rows to pass. The file's own
        // error is expected even then, not a size mismatch.
        const std::uint32_t width = std::max(probe.GetInfo().width, 1u), height = std::max(probe.GetInfo().height, 1u);
        // Multiplied in 64 bits, since 100000 x 100000 is 10^10 and would wrap in 32.
        if (std::uint64_t(width) * height > (1u << 20)) {
            // The lying header: rows of its size are not made; smaller ones are refused as before.
            continue;
        }
        std::vector<std::uint8_t> rows(std::size_t(width) * height * 4);
        CPngDecoder decoder;
        EXPECT_EQ(decoder.DecodePngRows(rows.data(), width, height, std::size_t(width) * 4, false,
                                        reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size()),
                  c.error)
            << c.name;
        ++intoRows;
    }
    // Keeps the size limit above from quietly skipping more than a few of the cases.
    EXPECT_GT(intoRows, 45);
}

TEST(PngDecoder, SkipsAncillaryChunksAndIgnoresChunkOrder) {
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    std::string rows = TwoByTwoRows();
    // The compressed stream is cut after 9 bytes, so neither IDAT chunk can be inflated alone; the
    // decoder has to join their data across the text chunk.
    std::string split = ZlibStored(rows);
    // IDAT pieces around a text chunk; IEND's CRC cut short.
    std::string file = PngHeader(2, 2, 8, 6) + PngChunk("IDAT", split.substr(0, 9)) + PngChunk("tEXt", "a\0b") +
                       PngChunk("IDAT", split.substr(9)) + PngChunk("IEND", "").substr(0, 9);
    ASSERT_EQ(Decode(file, rgba, decoder), kPngOk);
    // The 18 raw bytes lose one filter byte per row, which leaves the 16 pixel bytes.
    EXPECT_EQ(std::string(rgba.begin(), rgba.end()), "ABCDEFGHIJKLMNOP");
}

TEST(PngDecoder, BadPaletteIndexKeepsEarlierPixelsUnlessAFilterTypeIsBad) {
    const std::string palette = PngChunk("PLTE", "abcdef");
    // Two rows of two 8-bit indices; index 5 is past the two-entry palette.
    const std::string badIndex = std::string("\0\1\5\0\0\0", 6);
    std::vector<std::uint8_t> rgba;
    CPngDecoder decoder;
    ASSERT_EQ(Decode(PngFile(PngHeader(2, 2, 8, 3), ZlibStored(badIndex), palette), rgba, decoder),
              kPngPaletteIndexTooBig8);
    // Index 1 is the second palette entry, "def", with alpha 255. Index 5 stops the conversion, so
    // the rest stays zero, including the second row, whose indices are valid.
    const std::vector<std::uint8_t> expected = {'d', 'e', 'f', 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(rgba, expected);

    // A bad filter type in a later row is the error reported, with no pixels.
    const std::string laterBadFilter = std::string("\0\1\5\7\0\0", 6);
    // The second row has filter type 7. Its error must win although the bad index sits in the row
    // before, so the filter types of all rows count before the palette error is reported.
    EXPECT_EQ(Decode(PngFile(PngHeader(2, 2, 8, 3), ZlibStored(laterBadFilter), palette), rgba, decoder),
              kPngBadFilterType);
    // The vector still held 16 bytes from the decode above, so being empty shows that the failed
    // call cleared it.
    EXPECT_TRUE(rgba.empty());
}

// Runs of every short period, which the inflate copies as overlapping matches, as
// another tool compresses them.
TEST(PngInflate, OverlappingMatchesRepeatTheirPeriod) {
    // For each period p from 1 to 39 the script writes p bytes, repeated 3000 // p times. A match
    // longer than its distance reads bytes it has just written, so copying in blocks goes wrong at
    // short periods unless it allows for them. The 256-byte pattern at the end adds matches that
    // reach further back.
    TempDir dir;
    const std::string script =
        "import sys, zlib\n"
        "plain = b''.join(bytes((p * 7 + i) % 251 for i in range(p)) * (3000 // p) for p in range(1, 40))\n"
        "plain += bytes(range(256)) * 50\n"
        "open(sys.argv[1], 'wb').write(plain)\n"
        "open(sys.argv[2], 'wb').write(zlib.compress(plain, 9))\n";
    WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.File("plain") + "' '" +
                      dir.File("packed") + "'"),
              0);
    const std::string plain = ReadFileBytes(dir.File("plain"));
    const std::string packed = ReadFileBytes(dir.File("packed"));
    ASSERT_FALSE(plain.empty());
    std::vector<std::uint8_t> out;
    ASSERT_EQ(InflateZlib(out, reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), plain.size()),
              kPngOk);
    EXPECT_EQ(std::string(out.begin(), out.end()), plain);
}

// The same bytes streamed through a small window, the sink taking an odd share each time,
// as whole; and pictures of many windows' scanlines, every filter, matches reaching back across
// the window's moves, made by another tool, into rows as a texture level takes them.
TEST(PngInflate, StreamedThroughAWindowGivesTheSameBytes) {
    // The script copies from up to 32768 bytes back, the furthest deflate can reach, and in runs
    // of up to 600 bytes, longer than a single match of 258. The fixed seed repeats the same data
    // on each run. Level 0 stores the bytes uncompressed, so stored blocks go through the window
    // as well.
    TempDir dir;
    const std::string script =
        "import sys, zlib, random\n"
        "random.seed(7)\n"
        "plain = bytearray()\n"
        "while len(plain) < 900000:\n"
        "    if plain and random.random() < 0.6:\n"
        "        back = random.randint(1, min(len(plain), 32768)); n = random.randint(3, 600)\n"
        "        for i in range(n): plain.append(plain[-back])\n"
        "    else:\n"
        "        plain += bytes(random.randrange(256) for _ in range(random.randint(1, 300)))\n"
        "open(sys.argv[1], 'wb').write(plain)\n"
        "open(sys.argv[2], 'wb').write(zlib.compress(bytes(plain), 9))\n"
        "open(sys.argv[3], 'wb').write(zlib.compress(bytes(plain), 0))\n";
    WriteFileBytes(dir.File("make.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.File("plain") + "' '" +
                      dir.File("packed") + "' '" + dir.File("stored") + "'"),
              0);
    const std::string plain = ReadFileBytes(dir.File("plain"));
    ASSERT_GT(plain.size(), 800000u);
    struct Sink final : IInflateSink {
        std::string got;
        std::size_t calls = 0;
        // Returns how many of the offered bytes it has used, always a multiple of 1001. Of 70000
        // bytes it takes 69069 and leaves 931; of 500 it takes none. What it leaves must be
        // offered again ahead of newer bytes, or the collected text would have gaps or repeats.
        std::size_t Take(const std::uint8_t* bytes, std::size_t count) override {
            const std::size_t taken = count - count % 1001;
            got.append(reinterpret_cast<const char*>(bytes), taken);
            ++calls;
            return taken;
        }
    };
    for (const char* form : {"packed", "stored"}) {
        SCOPED_TRACE(form);
        const std::string packed = ReadFileBytes(dir.File(form));
        // The second limit ends 5000 bytes before the stream does, and stopping there must count
        // as success.
        for (const std::size_t limit : {plain.size(), plain.size() - 5000}) {
            Sink sink;
            std::vector<std::uint8_t> window;
            ASSERT_EQ(InflateZlibStreamed(window, reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(),
                                          limit, 70000, sink),
                      kPngOk);
            // Many calls and a window far below the 900000 or so bytes of output show that the
            // data really was passed on in pieces.
            EXPECT_GT(sink.calls, 10u);
            EXPECT_LT(window.size(), 200000u) << "a window, not the whole";
            // What the sink left at the end is less than its share.
            EXPECT_EQ(sink.got, plain.substr(0, limit - limit % 1001));
        }
    }
    // A cut stream gives its error, as whole.
    const std::string packed = ReadFileBytes(dir.File("packed"));
    Sink sink;
    std::vector<std::uint8_t> window, whole;
    const auto* cut = reinterpret_cast<const std::uint8_t*>(packed.data());
    // Which error it is doesn't matter here, only that both ways of inflating give the same one
    // for the same cut data.
    EXPECT_EQ(InflateZlibStreamed(window, cut, packed.size() / 2, plain.size(), 70000, sink),
              InflateZlib(whole, cut, packed.size() / 2, plain.size()));
}

TEST(PngDecoder, PicturesOfManyWindowsDecodeIntoRowsAsWhole) {
    // Unfiltered, the scanlines come to 400 * 2049 = 819600 bytes for RGBA and 400 * 513 = 205200
    // for the palette picture, many times the 32768 bytes that deflate can look back. Row y uses
    // filter type y % 5, so each filter also has to work on a previous row that was decoded
    // earlier.
    TempDir dir;
    // A picture per kind: 8-bit RGBA and 8-bit palette, 512 x 400, each row filtered by the next
    // type in turn, its pixels repeating earlier rows' at several distances; the reference is
    // the RGBA the script meant.
    const std::string script =
        "import sys, zlib, struct, random\n"
        "random.seed(11)\n"
        "w, h = 512, 400\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "def paeth(a, b, c):\n"
        "    p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)\n"
        "    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)\n"
        "def filtered(rows, bpp):\n"
        "    out = bytearray(); prev = bytes(len(rows[0]))\n"
        "    for y, row in enumerate(rows):\n"
        "        t = y % 5; out.append(t)\n"
        "        for i, v in enumerate(row):\n"
        "            a = row[i - bpp] if i >= bpp else 0; b = prev[i]; c = prev[i - bpp] if i >= bpp else 0\n"
        "            out.append((v - (0, a, b, (a + b) // 2, paeth(a, b, c))[t]) % 256)\n"
        "        prev = row\n"
        "    return bytes(out)\n"
        "def picture(bpp):\n"
        "    rows = []\n"
        "    for y in range(h):\n"
        "        if y > 8 and random.random() < 0.5:\n"
        "            src = rows[y - random.choice((1, 2, 7))]; k = random.randrange(len(src))\n"
        "            rows.append(src[k:] + src[:k])\n"
        "        else:\n"
        "            rows.append(bytes(random.randrange(256 if bpp == 4 else 6) for _ in range(w * bpp)))\n"
        "    return rows\n"
        "palette = b''.join(bytes(p) for p in [(40 * i, 255 - 30 * i, 7 * i) for i in range(6)])\n"
        "for name, ctype, bpp in (('rgba', 6, 4), ('palette', 3, 1)):\n"
        "    rows = picture(bpp)\n"
        "    head = struct.pack('>IIBBBBB', w, h, 8, ctype, 0, 0, 0)\n"
        "    extra = chunk(b'PLTE', palette) if ctype == 3 else b''\n"
        "    data = zlib.compress(filtered(rows, bpp), 9)\n"
        "    open(sys.argv[1] + name + '.png', 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', head) + extra +\n"
        "        chunk(b'IDAT', data[:len(data) // 2]) + chunk(b'IDAT', data[len(data) // 2:]) + chunk(b'IEND', b''))\n"
        "    rgba = b''.join(row if ctype == 6 else b''.join(palette[3 * v:3 * v + 3] + b'\\xff' for v in row) for row in rows)\n"
        "    open(sys.argv[1] + name + '.rgba', 'wb').write(rgba)\n";
    WriteFileBytes(dir.File("make.py"), script);
    // The second argument is a prefix: the script appends names such as "rgba.png" to it directly.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.File("") + "'"), 0);
    for (const char* name : {"rgba", "palette"}) {
        SCOPED_TRACE(name);
        const std::string file = ReadFileBytes(dir.File(std::string(name) + ".png"));
        const std::string reference = ReadFileBytes(dir.File(std::string(name) + ".rgba"));
        // Checked first because the loop below indexes the reference without looking at its
        // length.
        ASSERT_EQ(reference.size(), 512u * 400u * 4u);
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
        for (const bool swap : {false, true}) {
            const std::size_t pitch = 512 * 4 + 8;
            std::vector<std::uint8_t> rows(pitch * 400, 0xCD);
            CPngDecoder decoder;
            ASSERT_EQ(decoder.DecodePngRows(rows.data(), 512, 400, pitch, swap, data, file.size()), kPngOk);
            std::size_t differing = 0;
            for (std::size_t y = 0; y < 400; ++y)
                for (std::size_t x = 0; x < 512 * 4; ++x) {
                    const std::size_t channel = x % 4;
                    // Finds the reference byte that belongs at x. When swapped, byte 0 is compared
                    // with byte 2 of the same pixel and byte 2 with byte 0; green and alpha keep
                    // their places.
                    const std::size_t from = !swap ? x : channel == 0 ? x + 2 : channel == 2 ? x - 2 : x;
                    // The reference is made of char, which may be signed, so without the cast 0xFF
                    // would compare as -1 against 255 and count as different.
                    differing += rows[y * pitch + x] != static_cast<std::uint8_t>(reference[y * 512 * 4 + from]);
                }
            EXPECT_EQ(differing, 0u) << (swap ? "swapped" : "as stored");
        }
    }
}

} // namespace
} // namespace Velto
