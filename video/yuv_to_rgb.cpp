#include "video/yuv_to_rgb.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Velto {

namespace {

constexpr std::uint32_t kFlagBits = 0x40080100u;
constexpr std::uint32_t kGreenBias = 0x80000000u;
constexpr std::uint32_t kBlueBias = 0x00000200u;
constexpr std::uint32_t kRedBias = 0x00100000u;

std::uint32_t Pack(long blue, long red, long greenHalves) {
    return static_cast<std::uint32_t>(blue) + (static_cast<std::uint32_t>(red) << 11) +
           (static_cast<std::uint32_t>(greenHalves) << 21);
}

std::array<std::uint32_t, 768> BuildTable() {
    std::array<std::uint32_t, 768> table{};
    for (int i = 0; i < 256; ++i) {
        const int clampedY = i > 240 ? 240 : i;
        const double c = 1.164 * (clampedY - 16);
        if (i < 16)
            table[i] = kGreenBias + Pack(std::lround(c), 0, 0);
        else
            table[i] = kGreenBias + Pack(std::lround(c), std::lround(c), std::lround(2.0 * c));
        const int d = i - 128;
        table[256 + i] = kBlueBias + Pack(std::lround(1.973 * d), 0, std::lround(2.0 * -0.383 * d));
        table[512 + i] = kRedBias + Pack(0, std::lround(1.596 * d), std::lround(2.0 * -0.813 * d));
    }
    return table;
}

const std::array<std::uint32_t, 768> kTable = BuildTable();

inline std::uint32_t Saturate(std::uint32_t s) {
    if (s & kFlagBits) {
        std::uint32_t f = s & kFlagBits;
        f -= static_cast<std::uint32_t>(static_cast<std::int32_t>(f) >> 8);
        s |= f;
        const std::uint32_t g = kFlagBits & ~(s >> 1);
        s += g >> 8;
    }
    return s;
}

enum class Order { Bgra, Rgba };

template <Order order>
inline void Store(std::uint8_t* out, std::uint32_t s) {
    s = Saturate(s);
    const std::uint8_t blue = static_cast<std::uint8_t>(s);
    const std::uint8_t green = static_cast<std::uint8_t>(s >> 22);
    const std::uint8_t red = static_cast<std::uint8_t>(s >> 11);
    if constexpr (order == Order::Bgra) {
        out[0] = blue; out[1] = green; out[2] = red;
    } else {
        out[0] = red; out[1] = green; out[2] = blue;
    }
    out[3] = 255;
}

// chromaStep is 1 for separate planes and 2 for an interleaved one.
template <Order order, int chromaStep>
void Convert(std::uint8_t* dst, const std::uint8_t* yPlane, const std::uint8_t* uPlane, const std::uint8_t* vPlane,
             int width, int height, int yStride, int uvStride, int dstStride, const std::uint32_t* table,
             bool wider, bool taller) {
    if (width <= 0 || height <= 0)
        return;
    const std::uint32_t* yTable = table;
    const std::uint32_t* uTable = table + 256;
    const std::uint32_t* vTable = table + 512;
    int row = 0;
    for (; row + 1 < height; row += 2) {
        const std::uint8_t* y0 = yPlane + static_cast<std::ptrdiff_t>(row) * yStride;
        const std::uint8_t* y1 = y0 + yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row / 2) * uvStride;
        const std::uint8_t* u = uPlane + chromaRow;
        const std::uint8_t* v = vPlane + chromaRow;
        std::uint8_t* d0 = dst + static_cast<std::ptrdiff_t>(row) * dstStride;
        std::uint8_t* d1 = d0 + dstStride;
        int x = 0;
        for (; x + 1 < width; x += 2) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
            Store<order>(d0 + x * 4 + 4, yTable[y0[x + 1]] + chroma);
            Store<order>(d1 + x * 4, yTable[y1[x]] + chroma);
            Store<order>(d1 + x * 4 + 4, yTable[y1[x + 1]] + chroma);
        }
        if (x < width) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
            Store<order>(d1 + x * 4, yTable[y1[x]] + chroma);
        }
        if (wider) {
            std::memcpy(d0 + width * 4, d0 + (width - 1) * 4, 4);
            std::memcpy(d1 + width * 4, d1 + (width - 1) * 4, 4);
        }
    }
    if (row < height) {
        const std::uint8_t* y0 = yPlane + static_cast<std::ptrdiff_t>(row) * yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(row / 2) * uvStride;
        const std::uint8_t* u = uPlane + chromaRow;
        const std::uint8_t* v = vPlane + chromaRow;
        std::uint8_t* d0 = dst + static_cast<std::ptrdiff_t>(row) * dstStride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t chroma = uTable[u[(x / 2) * chromaStep]] + vTable[v[(x / 2) * chromaStep]];
            Store<order>(d0 + x * 4, yTable[y0[x]] + chroma);
        }
        if (taller)
            std::memcpy(d0 + dstStride, d0, static_cast<std::size_t>(width) * 4);
    }
}

} // namespace

const std::uint32_t* const YuvToRgbTable = kTable.data();

void ConvertYuv420ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller) {
    Convert<Order::Bgra, 1>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller);
}

void ConvertYuv420ToRgba(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         int width, int height, int yStride, int uvStride, int dstStride,
                         const std::uint32_t* table, bool wider, bool taller) {
    Convert<Order::Rgba, 1>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller);
}

void ConvertNv12ToBgra(std::uint8_t* dst, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                       int width, int height, int yStride, int uvStride, int dstStride,
                       const std::uint32_t* table, bool wider, bool taller) {
    Convert<Order::Bgra, 2>(dst, y, u, v, width, height, yStride, uvStride, dstStride, table, wider, taller);
}

} // namespace Velto
