#include "io/image_data.h"

#include <climits>

#include <stb_image.h>

namespace Velto {

void SImageData::Allocate(std::int32_t imageWidth, std::int32_t imageHeight, std::uint32_t bytesPerPixel) {
    width = imageWidth;
    height = imageHeight;
    dataSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(imageWidth) * imageHeight * bytesPerPixel);
    data = std::make_unique<std::uint8_t[]>(dataSize);
}

bool IsSaneImageSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool IsSixteenBitPnm(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2 || size > INT_MAX || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return false;
    return stbi_is_16_bit_from_memory(bytes, static_cast<int>(size)) != 0;
}

} // namespace Velto
