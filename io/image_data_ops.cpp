/*
 * Loads pictures by extension and runs conversion, resize, crop and blend on decoded images. Each
 * pixel operation first checks that the record's sizes agree with its buffer, then hands a view of
 * it to the pixel routines. Operations with a new result allocate it through MakeImage, while the
 * blend writes into the destination's own buffer. Results are shared pointers, and a refused
 * resize or crop returns the very pointer it was given.
 */
#include "io/image_data_ops.h"

#include "core/path_utils.h"
#include "core/pixel_view.h"
#include "core/utf8.h"
#include "io/image_data.h"
#include "io/image_readers.h"

#include <limits>

namespace Velto {
namespace {

// A record whose buffer really holds width * height * pixelSize bytes.
bool HoldsPixels(const SImageData& image) {
    // Negative sides must be ruled out before the size is computed. A record with a pixelSize of
    // 24, as the BMP reader stores it, is refused here too, so conversions give an empty image and
    // resize or crop hand it back.
    if (image.width < 0 || image.height < 0 || (image.pixelSize != 3 && image.pixelSize != 4))
        return false;
    std::size_t needed = PixelBlockSize(image.width, image.height, image.pixelSize);
    // A zero-area image may have no buffer at all.
    return (image.data || needed == 0) && image.dataSize >= needed;
}

// The view borrows the buffer, so the image must outlive it.
PixelView ViewOf(const SImageData& image) {
    return PixelView{image.data.get(), image.width, image.height, image.pixelSize};
}

// Sizes, levels and format of a new image; the caller fills the pixels.
std::shared_ptr<SImageData> MakeImage(const SImageData& source, std::int32_t width, std::int32_t height,
                                      std::uint32_t bytesPerPixel, const char* format) {
    // Allocate does not check its arguments, so callers settle the dimensions first. Only the
    // level count comes from the source.
    auto image = std::make_shared<SImageData>();
    image->Allocate(width, height, bytesPerPixel);
    image->pixelSize = bytesPerPixel;
    image->formatName = format;
    image->mipLevelCount = source.mipLevelCount;
    return image;
}

std::shared_ptr<SImageData> Convert(const std::shared_ptr<SImageData>& image, std::uint32_t bytesPerPixel,
                                    const char* format) {
    // A null input stays null, whereas an unusable one gives an empty record, so callers can tell
    // the two apart.
    if (!image)
        return nullptr;
    // Readers cap each side, so a converted buffer always fits the 32-bit size.
    if (!HoldsPixels(*image) || PixelBlockSize(image->width, image->height, bytesPerPixel) >
                                    std::numeric_limits<std::uint32_t>::max())
        return std::make_shared<SImageData>();
    // A new image is made even when the source already has the wanted pixel size, so the result
    // never shares its buffer.
    auto converted = MakeImage(*image, image->width, image->height, bytesPerPixel, format);
    bool copied = bytesPerPixel == 3 ? CopyPixelsAsRGB(ViewOf(*image), converted->data.get())
                                     : CopyPixelsAsARGB(ViewOf(*image), converted->data.get());
    return copied ? converted : std::make_shared<SImageData>();
}

} // namespace

std::shared_ptr<SImageData> LoadImageFile(const std::string& path, const ImageFileOpener& open) {
    // Calling an empty std::function would throw, so it is tested first.
    if (path.empty() || !open)
        return nullptr;
    std::string extension = Utf8ToLower(GetExtension(path));
    // Compared without a dot and after lowering, so "A.JPG" passes but "a.jpeg" does not. The test
    // precedes the open call, so other files are never opened.
    if (extension != "jpg" && extension != "png")
        return nullptr;
    std::shared_ptr<IStreamReader> stream = open(path);
    if (!stream)
        return nullptr;
    return extension == "jpg" ? LoadJpegImage(stream) : LoadPngImage(stream);
}

std::shared_ptr<SImageData> ConvertToRGB(const std::shared_ptr<SImageData>& image) {
    return Convert(image, 3, "RGB");
}

std::shared_ptr<SImageData> ConvertToARGB(const std::shared_ptr<SImageData>& image) {
    return Convert(image, 4, "ARGB");
}

std::shared_ptr<SImageData> ResizeRGB(const std::shared_ptr<SImageData>& image, std::int32_t width,
                                      std::int32_t height) {
    // The order matters: the null test guards the dereference, and the size limit keeps the new
    // buffer at no more than 16384 * 16384 * 3 = 805306368 bytes. A null image is returned as
    // null.
    if (!image || !HoldsPixels(*image) || !IsSaneImageSize(width, height) || !CanResizeRGB(ViewOf(*image), width, height))
        return image;
    auto resized = MakeImage(*image, width, height, 3, "RGB");
    ResizePixelsRGB(ViewOf(*image), width, height, resized->data.get());
    return resized;
}

std::shared_ptr<SImageData> CropRGB(const std::shared_ptr<SImageData>& image, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height) {
    // The rectangle is tested before MakeImage, because its width and height become the allocation
    // size.
    if (!image || !HoldsPixels(*image) || !CanCropRGB(ViewOf(*image), x, y, width, height))
        return image;
    auto cropped = MakeImage(*image, width, height, 3, "RGB");
    CropPixelsRGB(ViewOf(*image), x, y, width, height, cropped->data.get());
    return cropped;
}

void BlendARGBOverRGB(const std::shared_ptr<SImageData>& destination, const std::shared_ptr<SImageData>& overlay,
                      std::int32_t x, std::int32_t y) {
    if (!destination || !overlay || !HoldsPixels(*destination) || !HoldsPixels(*overlay))
        return;
    // The destination goes in as a raw pointer because it is written, while the overlay is only
    // viewed. Everyone holding the destination sees the change.
    BlendPixelsARGBOverRGB(destination->data.get(), destination->width, destination->height, destination->pixelSize,
                           ViewOf(*overlay), x, y);
}

} // namespace Velto
