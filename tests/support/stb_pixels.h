#pragma once
// A picture file's pixels as stb reads them: what the texture tests compare the loaders with.
#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {

// R, G, B, A rows top first; empty when stb refuses the bytes.
inline std::vector<std::uint8_t> StbRgba(const std::string& bytes, int& outWidth, int& outHeight) {
    int components = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &outWidth, &outHeight, &components, 4);
    if (!pixels)
        return {};
    std::vector<std::uint8_t> rgba(pixels, pixels + std::size_t(outWidth) * outHeight * 4);
    stbi_image_free(pixels);
    return rgba;
}

// Pixels of the rows rowAt(y) gives that differ from stb's, red and blue swapped when asked.
template <class RowAt>
int PixelsDifferingFromStb(const std::vector<std::uint8_t>& rgba, int width, int height, bool swapRedBlue,
                           RowAt rowAt) {
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rowAt(y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = rgba.data() + (std::size_t(y) * width + x) * 4;
            const std::uint8_t want[4] = {pixel[swapRedBlue ? 2 : 0], pixel[1], pixel[swapRedBlue ? 0 : 2], pixel[3]};
            differing += std::memcmp(row + x * 4, want, 4) != 0;
        }
    }
    return differing;
}

} // namespace Velto::Test
