/*
 * Encodes small RGB images to JPEG and has ImageMagick's command-line tools judge the result, so
 * the encoder is not checked against a decoder of its own. One test reads sampling and quality
 * back from files, one decodes an image made in memory and compares its pixels, and one checks
 * that refused input leaves no output. The identify and convert tools have to be installed for the
 * first two.
 */
#include "platform/kits/jpeg/jpeg_encoder.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto {
namespace {

namespace Support = ::Velto::Test;

// Rows from the top, three bytes a pixel with no padding. Red rises with x, green with y and blue
// along the diagonal.
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(x * 255 / width));
            pixels.push_back(static_cast<std::uint8_t>(y * 255 / height));
            pixels.push_back(static_cast<std::uint8_t>((x + y) & 0xff));
        }
    return pixels;
}

// ImageMagick's reading of the file: "width height sampling quality".
std::string Identify(const Support::TempDir& dir, const std::string& file) {
    std::string report = dir.File("identify.txt");
    // The quotes are needed because the file names are made from case names with spaces in them.
    // Errors go to the report as well, so a failed run shows its reason in the message.
    int status = Support::RunTool("identify -format '%w %h %[jpeg:sampling-factor] %Q' '" + file + "' > '" + report +
                                  "' 2>&1");
    EXPECT_EQ(status, 0) << Support::ReadFileBytes(report);
    return Support::ReadFileBytes(report);
}

TEST(JpegEncoderTest, FilesCarryTheRequestedSamplingAndQuality) {
    Support::TempDir dir;
    std::vector<std::uint8_t> pixels = Gradient(64, 48);
    struct Case {
        const char* name;
        JpegEncoderParams params;
        // The sampling is written per component: 2x2,1x1,1x1 means one chroma sample for each two
        // by two luma samples, and 1x1 throughout means chroma at full resolution.
        const char* expected;
    } cases[] = {
        {"defaults", JpegEncoderParams{}, "64 48 2x2,1x1,1x1 85"},
        {"full chroma", JpegEncoderParams{85, JpegSubsampling::H1V1, true, false}, "64 48 1x1,1x1,1x1 85"},
        {"quality 60, two passes", JpegEncoderParams{60, JpegSubsampling::H2V2, true, true}, "64 48 2x2,1x1,1x1 60"},
    };
    for (const auto& c : cases) {
        std::string file = dir.File(std::string(c.name) + ".jpg");
        ASSERT_TRUE(CompressImageToJpegFile(file.c_str(), 64, 48, 3, pixels.data(), c.params)) << c.name;
        EXPECT_EQ(Identify(dir, file), c.expected) << c.name;
    }
}

TEST(JpegEncoderTest, DecodedPixelsStayCloseToTheSource) {
    Support::TempDir dir;
    const int width = 32, height = 16;
    std::vector<std::uint8_t> pixels(width * height * 3);
    // With one flat colour, chroma subsampling loses nothing, so the tolerance of 3 below only has
    // to cover rounding and quantization.
    for (int i = 0; i < width * height; ++i) {
        pixels[i * 3] = 200;
        pixels[i * 3 + 1] = 40;
        pixels[i * 3 + 2] = 90;
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(CompressImageToJpegMemory(width, height, 3, pixels.data(), JpegEncoderParams{}, bytes));
    ASSERT_GT(bytes.size(), 4u);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    std::string file = dir.File("flat.jpg");
    Support::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
    std::string raw = dir.File("flat.rgb");
    // The rgb: output is bare samples without a header, so its size has to be exactly 32 * 16 * 3
    // = 1536 bytes.
    ASSERT_EQ(Support::RunTool("convert '" + file + "' -depth 8 'rgb:" + raw + "'"), 0);
    std::string decoded = Support::ReadFileBytes(raw);
    ASSERT_EQ(decoded.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_NEAR(static_cast<std::uint8_t>(decoded[i]), pixels[i], 3) << i;
}

TEST(JpegEncoderTest, RefusesInputItCannotEncode) {
    Support::TempDir dir;
    std::vector<std::uint8_t> pixels = Gradient(8, 8);
    // Grown from 192 to 256 bytes, so the pointer covers a whole 8 by 8 image even in the
    // four-channel case.
    pixels.resize(8 * 8 * 4);
    struct Case {
        const char* name;
        int width, height, channels, quality;
        const std::uint8_t* pixels;
    } cases[] = {
        {"four channels", 8, 8, 4, 85, pixels.data()},
        {"one channel", 8, 8, 1, 85, pixels.data()},
        {"zero width", 0, 8, 3, 85, pixels.data()},
        {"negative height", 8, -1, 3, 85, pixels.data()},
        {"no pixels", 8, 8, 3, 85, nullptr},
        {"quality 0", 8, 8, 3, 0, pixels.data()},
        {"quality 101", 8, 8, 3, 101, pixels.data()},
    };
    for (const auto& c : cases) {
        JpegEncoderParams params;
        params.quality = c.quality;
        // Starts with one byte in it, so finding it empty shows that a refusal clears earlier
        // content.
        std::vector<std::uint8_t> out = {1};
        EXPECT_FALSE(CompressImageToJpegMemory(c.width, c.height, c.channels, c.pixels, params, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        std::string file = dir.File("refused.jpg");
        EXPECT_FALSE(CompressImageToJpegFile(file.c_str(), c.width, c.height, c.channels, c.pixels, params)) << c.name;
    }
    EXPECT_FALSE(CompressImageToJpegFile(dir.File("no/such/folder.jpg").c_str(), 8, 8, 3, pixels.data(),
                                         JpegEncoderParams{}));
    // After all the refusals the folder must still be empty: no partial file, and no folder
    // created for the path that did not exist.
    EXPECT_EQ(Support::RunTool("test -z \"$(ls -A '" + dir.Path().string() + "')\""), 0);
}

} // namespace
} // namespace Velto
