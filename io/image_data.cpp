#include "io/image_data.h"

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

} // namespace Velto
