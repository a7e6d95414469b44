/*
 * Tests loading an image by file extension and the operations that convert, resize, crop and blend
 * pixel buffers. The load test makes real files with the convert tool, so that tool must be on the
 * machine; the other tests build small images in memory through MakeImage and compare raw bytes
 * through PixelsOf. Results are also compared as shared pointers, because whether an operation
 * hands back its source or a new image is part of what is checked.
 */
#include "io/image_data_ops.h"

#include "io/file_stream_reader.h"
#include "io/image_data.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Velto {
namespace {

namespace Support = ::Velto::Test;

// Copies pixels without a bound check, so the caller must pass no more than width * height *
// bytesPerPixel bytes. The mip count of 3 is a marker that the tests look for again in converted,
// resized and cropped images.
std::shared_ptr<SImageData> MakeImage(int width, int height, std::uint32_t bytesPerPixel,
                                      const std::vector<std::uint8_t>& pixels, const char* format = "PNG") {
    auto image = std::make_shared<SImageData>();
    image->Allocate(width, height, bytesPerPixel);
    image->pixelSize = bytesPerPixel;
    image->formatName = format;
    image->mipLevelCount = 3;
    std::copy(pixels.begin(), pixels.end(), image->data.get());
    return image;
}

std::vector<std::uint8_t> PixelsOf(const SImageData& image) {
    return std::vector<std::uint8_t>(image.data.get(), image.data.get() + image.dataSize);
}

// Opens disk files by path and counts the calls.
struct DiskOpener {
    int calls = 0;
    // The returned function holds a pointer to this object, so the DiskOpener must outlive it. The
    // count goes up before the file is opened, so a failed open is counted too.
    ImageFileOpener Get() {
        return [this](const std::string& path) -> std::shared_ptr<IStreamReader> {
            ++calls;
            auto reader = std::make_shared<CStreamReader>(path);
            return reader->Open() ? reader : nullptr;
        };
    }
};

TEST(ImageDataOpsTest, LoadPicksTheReaderByExtension) {
    Support::TempDir dir;
    ASSERT_EQ(Support::RunTool("convert -size 6x4 xc:'rgb(10,20,30)' '" + dir.File("pic.png") + "'"), 0);
    ASSERT_EQ(Support::RunTool("convert -size 5x3 xc:'rgb(200,100,50)' -quality 95 '" + dir.File("pic.jpg") + "'"), 0);
    // These four hold the same JPEG bytes and differ only in name, so a different outcome can only
    // come from the extension. PIC.JPG loads; .jpeg, .bmp and a name without extension do not,
    // although the content would decode.
    for (const char* copy : {"PIC.JPG", "pic.jpeg", "jpg.bmp", "noext"})
        std::filesystem::copy_file(dir.File("pic.jpg"), dir.File(copy));
    std::filesystem::copy_file(dir.File("pic.png"), dir.File("Mixed.PnG"));

    struct Case {
        const char* name;
        const char* format; // null: nothing loads
        int width;
        std::uint32_t bytesPerPixel;
        // Whether the opener is expected to be called. missing.png has a known extension, so it is
        // tried once and fails there; an unknown extension is turned down before anything is
        // opened.
        bool opens;
    } cases[] = {
        {"pic.png", "PNG", 6, 4, true},   {"Mixed.PnG", "PNG", 6, 4, true}, {"pic.jpg", "JPEG", 5, 3, true},
        {"PIC.JPG", "JPEG", 5, 3, true},  {"pic.jpeg", nullptr, 0, 0, false}, {"jpg.bmp", nullptr, 0, 0, false},
        {"noext", nullptr, 0, 0, false},  {"missing.png", nullptr, 0, 0, true},
    };
    for (const auto& c : cases) {
        DiskOpener opener;
        auto image = LoadImageFile(dir.File(c.name), opener.Get());
        EXPECT_EQ(opener.calls, c.opens ? 1 : 0) << c.name;
        if (!c.format) {
            EXPECT_FALSE(image) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->formatName, c.format) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->pixelSize, c.bytesPerPixel) << c.name;
    }
    DiskOpener opener;
    // An empty path and a null opener both give no image, and neither reaches the disk.
    EXPECT_FALSE(LoadImageFile("", opener.Get()));
    EXPECT_FALSE(LoadImageFile(dir.File("pic.png"), nullptr));
    EXPECT_EQ(opener.calls, 0);
}

TEST(ImageDataOpsTest, ConversionsMakeNewImagesAndKeepTheSource) {
    auto argb = MakeImage(2, 1, 4, {128, 10, 20, 30, 0, 1, 2, 3});
    auto rgb = ConvertToRGB(argb);
    ASSERT_TRUE(rgb);
    EXPECT_NE(rgb, argb);
    EXPECT_EQ(rgb->formatName, "RGB");
    EXPECT_EQ(rgb->pixelSize, 3u);
    EXPECT_EQ(rgb->dataSize, 6u);
    EXPECT_EQ(rgb->width, 2);
    EXPECT_EQ(rgb->height, 1);
    EXPECT_EQ(rgb->mipLevelCount, 3);
    // Alpha is the first byte of each pixel and is dropped without scaling the colours: 128, 10,
    // 20, 30 becomes 10, 20, 30, and the pixel with alpha 0 keeps its colours as well.
    EXPECT_EQ(PixelsOf(*rgb), (std::vector<std::uint8_t>{10, 20, 30, 1, 2, 3}));
    EXPECT_EQ(PixelsOf(*argb), (std::vector<std::uint8_t>{128, 10, 20, 30, 0, 1, 2, 3}));

    auto back = ConvertToARGB(rgb);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->formatName, "ARGB");
    EXPECT_EQ(back->dataSize, 8u);
    // The way back fills in alpha 255. The old values 128 and 0 are lost, so only the colours
    // survive a round trip.
    EXPECT_EQ(PixelsOf(*back), (std::vector<std::uint8_t>{255, 10, 20, 30, 255, 1, 2, 3}));
    EXPECT_EQ(PixelsOf(*ConvertToRGB(back)), PixelsOf(*rgb));

    // The source already has three bytes a pixel, yet the result is still a separate image,
    // renamed from JPEG to RGB.
    auto jpeg = MakeImage(1, 1, 3, {7, 8, 9}, "JPEG");
    auto copy = ConvertToRGB(jpeg);
    EXPECT_NE(copy, jpeg);
    EXPECT_EQ(copy->formatName, "RGB");
    EXPECT_EQ(PixelsOf(*copy), PixelsOf(*jpeg));
}

TEST(ImageDataOpsTest, ConversionsOfUnusableImages) {
    EXPECT_FALSE(ConvertToRGB(nullptr));
    EXPECT_FALSE(ConvertToARGB(nullptr));
    auto bits = MakeImage(2, 2, 3, std::vector<std::uint8_t>(12, 1), "RGB");
    // Each of the three images breaks one precondition: a pixel size that is not 3 or 4 bytes, a
    // 12-byte buffer where 2x3 pixels need 18, and a missing buffer with dataSize still set.
    bits->pixelSize = 24; // the BMP reader's bit count
    auto shortBuffer = MakeImage(2, 2, 3, std::vector<std::uint8_t>(12, 1));
    shortBuffer->height = 3;
    auto noBuffer = MakeImage(2, 2, 4, std::vector<std::uint8_t>(16, 1));
    noBuffer->data.reset();
    for (const auto& image : {bits, shortBuffer, noBuffer})
        for (auto convert : {&ConvertToRGB, &ConvertToARGB}) {
            // Null input gives null, but an unusable image gives a non-null, empty one, so callers
            // must look at the size or data as well as the pointer.
            auto result = convert(image);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->width, 0);
            EXPECT_EQ(result->height, 0);
            EXPECT_EQ(result->dataSize, 0u);
            EXPECT_FALSE(result->data);
        }
}

TEST(ImageDataOpsTest, ResizeAndCropReturnTheSourceWhenTheyCannotWork) {
    auto rgb = MakeImage(4, 4, 3, std::vector<std::uint8_t>(48, 5), "RGB");
    auto argb = MakeImage(4, 4, 4, std::vector<std::uint8_t>(64, 5), "ARGB");
    auto column = MakeImage(1, 5, 3, std::vector<std::uint8_t>(15, 5), "RGB");
    // These compare pointers, not pixels: the very same image must come back for an unchanged
    // size, a one-pixel-wide source, four bytes a pixel, or a target side of 0 or above
    // kMaxImageSide.
    EXPECT_EQ(ResizeRGB(rgb, 4, 4), rgb);
    EXPECT_EQ(ResizeRGB(column, 8, 8), column);
    EXPECT_EQ(ResizeRGB(argb, 8, 8), argb);
    EXPECT_EQ(ResizeRGB(rgb, 0, 8), rgb);
    EXPECT_EQ(ResizeRGB(rgb, kMaxImageSide + 1, 8), rgb);
    EXPECT_FALSE(ResizeRGB(nullptr, 8, 8));
    EXPECT_EQ(CropRGB(rgb, 0, 0, 4, 4), rgb);
    // Columns 3 and 4 are asked for, but a width of 4 ends at column 3. The crop is not clipped;
    // the source comes back whole.
    EXPECT_EQ(CropRGB(rgb, 3, 0, 2, 1), rgb);
    EXPECT_EQ(CropRGB(argb, 0, 0, 2, 2), argb);

    auto bigger = ResizeRGB(rgb, 7, 5);
    ASSERT_NE(bigger, rgb);
    EXPECT_EQ(bigger->width, 7);
    EXPECT_EQ(bigger->height, 5);
    EXPECT_EQ(bigger->dataSize, 105u);
    EXPECT_EQ(bigger->formatName, "RGB");
    EXPECT_EQ(bigger->mipLevelCount, 3);
    // The float weights of a flat area can sum just under one, and truncation then gives 4.
    for (std::uint8_t value : PixelsOf(*bigger))
        ASSERT_TRUE(value == 5 || value == 4) << int(value);

    std::vector<std::uint8_t> numbered(48);
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i] = static_cast<std::uint8_t>(i);
    auto source = MakeImage(4, 4, 3, numbered, "JPEG");
    auto cropped = CropRGB(source, 1, 2, 2, 2);
    ASSERT_NE(cropped, source);
    EXPECT_EQ(cropped->formatName, "RGB");
    EXPECT_EQ(cropped->mipLevelCount, 3);
    // Each byte holds its own offset, so the expected values follow from the position: pixel (1,
    // 2) starts at (2 * 4 + 1) * 3 = 27 and the next row at (3 * 4 + 1) * 3 = 39.
    EXPECT_EQ(PixelsOf(*cropped), (std::vector<std::uint8_t>{27, 28, 29, 30, 31, 32, 39, 40, 41, 42, 43, 44}));
    EXPECT_EQ(PixelsOf(*source), numbered);
}

TEST(ImageDataOpsTest, BlendChangesOnlyAFittingDestination) {
    auto destination = MakeImage(2, 2, 3, std::vector<std::uint8_t>(12, 100), "RGB");
    auto overlay = MakeImage(1, 1, 4, {255, 1, 2, 3}, "ARGB");
    BlendARGBOverRGB(destination, overlay, 1, 1);
    // Pixel (1, 1) starts at byte (1 * 2 + 1) * 3 = 9. With alpha 255 the overlay's colours
    // replace the old ones exactly.
    EXPECT_EQ(PixelsOf(*destination), (std::vector<std::uint8_t>{100, 100, 100, 100, 100, 100, 100, 100, 100, 1, 2, 3}));

    auto before = PixelsOf(*destination);
    // Three pixels wide over a destination of two: an overlay that does not fit is skipped
    // entirely rather than clipped, so even the columns that would fit stay unchanged.
    auto large = MakeImage(3, 1, 4, std::vector<std::uint8_t>(12, 255), "ARGB");
    BlendARGBOverRGB(destination, large, 0, 0);
    BlendARGBOverRGB(destination, overlay, 2, 0);
    BlendARGBOverRGB(destination, nullptr, 0, 0);
    BlendARGBOverRGB(nullptr, overlay, 0, 0);
    auto broken = MakeImage(1, 1, 4, {255, 9, 9, 9}, "ARGB");
    broken->data.reset();
    BlendARGBOverRGB(destination, broken, 0, 0);
    EXPECT_EQ(PixelsOf(*destination), before);
}

} // namespace
} // namespace Velto
