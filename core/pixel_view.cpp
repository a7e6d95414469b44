#include "core/pixel_view.h"

#include <algorithm>
#include <cstring>

namespace Velto {

std::size_t PixelBlockSize(std::int32_t width, std::int32_t height, std::uint32_t bytesPerPixel) {
    if (width < 0 || height < 0)
        return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
}

bool CopyPixelsAsRGB(const PixelView& source, std::uint8_t* out) {
    std::size_t count = PixelBlockSize(source.width, source.height, 1);
    if (source.bytesPerPixel == 3) {
        if (count)
            std::memcpy(out, source.pixels, count * 3);
        return true;
    }
    if (source.bytesPerPixel != 4)
        return false;
    const std::uint8_t* in = source.pixels;
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 3) {
        out[0] = in[1];
        out[1] = in[2];
        out[2] = in[3];
    }
    return true;
}

bool CopyPixelsAsARGB(const PixelView& source, std::uint8_t* out) {
    std::size_t count = PixelBlockSize(source.width, source.height, 1);
    if (source.bytesPerPixel == 4) {
        if (count)
            std::memcpy(out, source.pixels, count * 4);
        return true;
    }
    if (source.bytesPerPixel != 3)
        return false;
    const std::uint8_t* in = source.pixels;
    for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
        out[0] = 255;
        out[1] = in[0];
        out[2] = in[1];
        out[3] = in[2];
    }
    return true;
}

bool CanResizeRGB(const PixelView& source, std::int32_t width, std::int32_t height) {
    if (source.bytesPerPixel != 3 || width < 1 || height < 1 || source.width < 2 || source.height < 2)
        return false;
    return width != source.width || height != source.height;
}

void ResizePixelsRGB(const PixelView& source, std::int32_t width, std::int32_t height, std::uint8_t* out) {
    // Single precision throughout: the cover scaling of wallpapers relies on its rounding.
    const float stepX = static_cast<float>(source.width - 1) / static_cast<float>(width);
    const float stepY = static_cast<float>(source.height - 1) / static_cast<float>(height);
    const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 3;
    for (std::int32_t j = 0; j < height; ++j) {
        const float sampleY = static_cast<float>(j) * stepY;
        // Never past the second-to-last row, whatever the float rounding.
        const std::int32_t y0 = std::min(static_cast<std::int32_t>(sampleY), source.height - 2);
        const float fy = sampleY - static_cast<float>(y0);
        const std::uint8_t* row0 = source.pixels + static_cast<std::size_t>(y0) * rowBytes;
        const std::uint8_t* row1 = row0 + rowBytes;
        for (std::int32_t i = 0; i < width; ++i, out += 3) {
            const float sampleX = static_cast<float>(i) * stepX;
            const std::int32_t x0 = std::min(static_cast<std::int32_t>(sampleX), source.width - 2);
            const float fx = sampleX - static_cast<float>(x0);
            const float w00 = (1.0f - fy) * (1.0f - fx);
            const float w10 = (1.0f - fy) * fx;
            const float w01 = fy * (1.0f - fx);
            const float w11 = fy * fx;
            const std::uint8_t* p00 = row0 + static_cast<std::size_t>(x0) * 3;
            const std::uint8_t* p01 = row1 + static_cast<std::size_t>(x0) * 3;
            for (int c = 0; c < 3; ++c) {
                float value = p00[c] * w00 + p00[c + 3] * w10 + p01[c] * w01 + p01[c + 3] * w11;
                out[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
}

bool CanCropRGB(const PixelView& source, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
    if (source.bytesPerPixel != 3 || x < 0 || y < 0 || width <= 0 || height <= 0)
        return false;
    if (x >= source.width || y >= source.height)
        return false;
    // 64-bit sums: x + width must not wrap.
    if (std::int64_t{x} + width > source.width || std::int64_t{y} + height > source.height)
        return false;
    return !(x == 0 && y == 0 && width == source.width && height == source.height);
}

void CropPixelsRGB(const PixelView& source, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, std::uint8_t* out) {
    const std::size_t sourceRow = static_cast<std::size_t>(source.width) * 3;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const std::uint8_t* in = source.pixels + static_cast<std::size_t>(y) * sourceRow + static_cast<std::size_t>(x) * 3;
    for (std::int32_t row = 0; row < height; ++row, in += sourceRow, out += rowBytes)
        std::memcpy(out, in, rowBytes);
}

bool BlendPixelsARGBOverRGB(std::uint8_t* destination, std::int32_t destinationWidth,
                            std::int32_t destinationHeight, std::uint32_t destinationBytesPerPixel,
                            const PixelView& overlay, std::int32_t x, std::int32_t y) {
    if (destinationBytesPerPixel != 3 || overlay.bytesPerPixel != 4)
        return false;
    if (x < 0 || y < 0 || x >= destinationWidth || y >= destinationHeight || overlay.height <= 0 ||
        overlay.width < 0)
        return false;
    if (std::int64_t{x} + overlay.width > destinationWidth || std::int64_t{y} + overlay.height > destinationHeight)
        return false;
    const std::size_t destinationRow = static_cast<std::size_t>(destinationWidth) * 3;
    const std::uint8_t* in = overlay.pixels;
    for (std::int32_t row = 0; row < overlay.height; ++row) {
        std::uint8_t* out = destination + static_cast<std::size_t>(y + row) * destinationRow + static_cast<std::size_t>(x) * 3;
        for (std::int32_t column = 0; column < overlay.width; ++column, in += 4, out += 3) {
            const std::uint8_t alpha = in[0];
            if (alpha == 255) {
                out[0] = in[1];
                out[1] = in[2];
                out[2] = in[3];
                continue;
            }
            const float a = static_cast<float>(alpha) / 255.0f;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(static_cast<float>(out[c]) * (1.0f - a) + static_cast<float>(in[c + 1]) * a);
        }
    }
    return true;
}

} // namespace Velto
