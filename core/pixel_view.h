#pragma once
// Pixel operations on borrowed blocks of rows (top row first, no padding). Three-byte
// pixels are R, G, B; four-byte pixels are A, R, G, B. Every operation assumes the block
// holds width * height * bytesPerPixel bytes; callers check that against their buffers.
#include <cstddef>
#include <cstdint>

namespace Velto {

struct PixelView {
    const std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bytesPerPixel = 0;
};

// width * height * bytesPerPixel; 0 for a negative side.
std::size_t PixelBlockSize(std::int32_t width, std::int32_t height, std::uint32_t bytesPerPixel);

// out receives width * height * 3 (or 4) bytes. False, with nothing written, unless the
// source has 3 or 4 bytes per pixel. Alpha is dropped, or added as 255.
bool CopyPixelsAsRGB(const PixelView& source, std::uint8_t* out);
bool CopyPixelsAsARGB(const PixelView& source, std::uint8_t* out);

// Whether a bilinear resize has work: three-byte pixels, a source of at least 2 x 2, a
// target of at least 1 x 1 that differs from the source size.
bool CanResizeRGB(const PixelView& source, std::int32_t width, std::int32_t height);
// out receives width * height * 3 bytes; channels are truncated, not rounded.
void ResizePixelsRGB(const PixelView& source, std::int32_t width, std::int32_t height, std::uint8_t* out);

// Whether the rectangle lies inside a three-byte source and is not all of it.
bool CanCropRGB(const PixelView& source, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height);
// out receives width * height * 3 bytes.
void CropPixelsRGB(const PixelView& source, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, std::uint8_t* out);

// Blends a four-byte overlay onto three-byte destination pixels with its top-left corner at
// (x, y). Nothing happens, and the answer is false, unless the overlay fits entirely.
bool BlendPixelsARGBOverRGB(std::uint8_t* destination, std::int32_t destinationWidth,
                            std::int32_t destinationHeight, std::uint32_t destinationBytesPerPixel,
                            const PixelView& overlay, std::int32_t x, std::int32_t y);

} // namespace Velto
