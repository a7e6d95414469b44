// Damaged copies of every generated image: each reader answers an image of
// consistent size or nothing, never a crash or an overrun (the debug build
// runs this under AddressSanitizer).
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/png_decoder.h"

#include "image_test_files.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/sanitizer_build.h"

#ifdef VELTO_TEST_ASAN
// A lying header must never make a reader ask for a huge buffer: this program
// aborts on any allocation above 512 MiB instead of quietly granting it.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=512"; }
#endif

namespace Velto {
namespace {

using namespace Velto::Test;

// Wraps the bytes in a new stream on each call, so a reader always starts at the first byte. A
// kind other than png, bmp or dds goes to the JPEG reader.
std::shared_ptr<SImageData> Load(const std::string& kind, const std::string& bytes) {
    auto stream = MakeStringStream(bytes);
    if (kind == "png") return LoadPngImage(stream);
    if (kind == "bmp") return LoadBmpImage(stream);
    if (kind == "dds") return LoadDdsImage(stream);
    return LoadJpegImage(stream);
}

// The codes a damaged PNG may end with. CheckOne fails on a code outside this set, so a new
// decoder error that damaged data can reach has to be added here.
const std::set<unsigned> kPngErrors = {
    kPngDataEndsInsideCode, kPngCodeLeavesTree, kPngRepeatPastLengths, kPngZeroRunPastLengths,
    kPngLongZeroRunPastLengths, kPngCodeLengthSymbolTooBig, kPngDistanceSymbolTooBig, kPngBlockType3,
    kPngStoredLengthMismatch, kPngStoredBlockTooLong, kPngZlibHeaderCheck, kPngZlibMethod, kPngZlibPresetDictionary,
    kPngInputTooSmall, kPngBadSignature, kPngFirstChunkNotHeader, kPngChunkHeaderPastEnd, kPngBadColourType,
    kPngBadCompressionMethod, kPngBadFilterMethod, kPngBadInterlaceMethod, kPngChunkDataPastEnd, kPngBadFilterType,
    kPngBadBitDepth, kPngPaletteTooBig, kPngTooManyPaletteAlphas, kPngBadGreyKeySize, kPngBadRgbKeySize,
    kPngKeyForAlphaImage, kPngPaletteIndexTooBig8, kPngPaletteIndexTooBigPacked, kPngEmptyInput,
    kPngDynamicHeaderPastEnd, kPngRepeatBitsPastEnd, kPngLengthBitsPastEnd, kPngBlockHeaderPastEnd, kPngZlibTooShort,
    kPngRepeatWithoutPrevious, kPngCodesOversubscribed, kPngDistanceBeforeStart, kPngChunkLengthTooBig,
    kPngEndCodeMissing, kPngUnknownCriticalChunk, kPngBadImageSize, kPngImageDataTooShort};

// True when the reader gave an image.
bool CheckOne(const std::string& kind, const std::string& bytes, const std::string& what) {
    auto image = Load(kind, bytes);
    if (image) {
        EXPECT_TRUE(IsSaneImageSize(image->width, image->height)) << what;
        // PNG and DDS images come out with four bytes a pixel, BMP and JPEG with three. The size
        // is worked out from the kind, not from pixelSize, which counts bits for BMP.
        std::uint32_t bytesPerPixel = kind == "png" || kind == "dds" ? 4 : 3;
        // The product is widened to 64 bits first, so a wrapped 32-bit dataSize could not match it
        // by wrapping the same way.
        EXPECT_EQ(image->dataSize, std::uint64_t(image->width) * image->height * bytesPerPixel) << what;
        EXPECT_TRUE(image->data) << what;
    }
    if (kind == "png") {
        // The loader only tells image from no image, so the PNG is decoded again directly to see
        // the error code. Both paths must agree on whether the file is good.
        CPngDecoder decoder;
        std::vector<std::uint8_t> rgba;
        unsigned error = decoder.DecodePng(rgba, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (error == kPngOk) {
            EXPECT_EQ(rgba.size(), std::size_t(decoder.GetInfo().width) * decoder.GetInfo().height * 4) << what;
        } else {
            EXPECT_TRUE(kPngErrors.count(error)) << what << " gave " << error;
        }
        EXPECT_EQ(error == kPngOk, image != nullptr) << what;
    }
    return image != nullptr;
}

TEST(ImageFuzz, TruncatedAndFlippedFilesNeverCrash) {
    auto cases = GeneratedImages();
    ASSERT_GT(cases.size(), 50u) << "make_images.py failed";
    // A fixed seed makes the random rounds repeat, so a failing round can be run again.
    std::mt19937 random(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = GeneratedFile(c.file);
        ASSERT_FALSE(original.empty());
        // The undamaged file must load first; otherwise the refusals below would prove nothing
        // about the damage.
        ASSERT_TRUE(Load(c.kind, original));
        // Spreads roughly 120 positions over a file: 12000 bytes give a step of 100, and files
        // under 120 bytes are tried at each byte.
        const std::size_t step = std::max<std::size_t>(1, original.size() / 120);
        for (std::size_t length = 0; length < original.size(); length += step) {
            const bool loaded = CheckOne(c.kind, original.substr(0, length), "cut at " + std::to_string(length));
            // Only the last chunk (IEND, 12 bytes) of a PNG may be missing.
            if (c.kind == "png" && length + 12 < original.size()) {
                EXPECT_FALSE(loaded) << "cut at " << length;
            }
            // A DDS file may not lose a single byte. BMP and JPEG have no such rule here, and
            // their shortened copies are only checked for consistency.
            if (c.kind == "dds") {
                EXPECT_FALSE(loaded) << "cut at " << length;
            }
        }
        for (std::size_t pos = 0; pos < original.size(); pos += step) {
            // Each position is damaged twice, once with all bits inverted and once with a single
            // bit: at position 10 the second mask is 1 << 2, which is 4.
            for (int mask : {0xFF, 1 << (pos % 8)}) {
                std::string damaged = original;
                damaged[pos] = static_cast<char>(damaged[pos] ^ mask);
                // The result is ignored because a damaged file may still load, for instance when
                // only a colour changed.
                CheckOne(c.kind, damaged, "flip " + std::to_string(mask) + " at " + std::to_string(pos));
            }
        }
        for (int round = 0; round < 40; ++round) {
            std::string damaged = original;
            for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
            CheckOne(c.kind, damaged, "random round " + std::to_string(round));
        }
        // Stops at the first file with a failure. The checks in CheckOne do not end the test
        // themselves, so without this the output would grow with each further file.
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace Velto
