#pragma once
// Checks of a rendered frame worked out apart from the renderer, beside each golden: pictures
// as ImageMagick decodes them, placed where their widget's layout puts them and blended by the
// blend rule, and the ink of text from FreeType alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto::Test {

struct SPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// ImageMagick's decode of the file as 8-bit RGBA; empty when it cannot read it.
inline SPicture ReadPicture(const std::string& path, const std::string& scratch) {
    SPicture picture;
    const std::string size = scratch + ".size";
    if (RunTool("identify -format '%w %h' '" + path + "' > '" + size + "'") != 0 ||
        RunTool("convert '" + path + "' -depth 8 rgba:'" + scratch + "'") != 0)
        return picture;
    const std::string dimensions = ReadFileBytes(size);
    if (std::sscanf(dimensions.c_str(), "%d %d", &picture.width, &picture.height) != 2)
        return SPicture{};
    const std::string bytes = ReadFileBytes(scratch);
    if (bytes.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return SPicture{};
    picture.rgba.assign(bytes.begin(), bytes.end());
    return picture;
}

inline const std::uint8_t* PixelOf(const SFrame& frame, int x, int y) {
    return frame.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4;
}

// The share of the picture's opaque pixels, of its crop (the whole picture when the crop is
// empty), that the frame shows one to one with the picture's corner at (left, top), each
// channel within 8 of the picture's times dim (a shade of black over it).
inline float OpaqueShareShown(const SFrame& frame, const SPicture& picture, int left, int top, float dim = 1.0f,
                              SBox crop = {}) {
    if (crop.right <= crop.left || crop.bottom <= crop.top)
        crop = {0, 0, picture.width, picture.height};
    int opaque = 0;
    int shown = 0;
    for (int y = crop.top; y < crop.bottom && y < picture.height; ++y)
        for (int x = crop.left; x < crop.right && x < picture.width; ++x) {
            const std::uint8_t* texel = picture.At(x, y);
            if (texel[3] != 255)
                continue;
            ++opaque;
            const int fx = left + x;
            const int fy = top + y;
            if (fx < 0 || fy < 0 || fx >= frame.width || fy >= frame.height)
                continue;
            const std::uint8_t* pixel = PixelOf(frame, fx, fy);
            bool close = true;
            for (int c = 0; c < 3 && close; ++c)
                close = std::fabs(pixel[c] - texel[c] * dim) <= 8.0f;
            shown += close ? 1 : 0;
        }
    return opaque > 0 ? static_cast<float>(shown) / static_cast<float>(opaque) : 0.0f;
}

// The colour a texel gives over the pixel below it.
using BlendRule = std::function<std::array<int, 3>(const std::uint8_t* texel, const std::uint8_t* below)>;

// Texel times the vertex colour (each a byte, as the 2D drawables store it), then the blend:
// source alpha and one minus it (normal), one and zero (opaque), source alpha and one (additive).
enum class EBlend { Normal, Opaque, Additive };
inline BlendRule Blended(EBlend mode, std::array<int, 4> vertexColour = {255, 255, 255, 255}) {
    return [mode, vertexColour](const std::uint8_t* texel, const std::uint8_t* below) {
        std::array<int, 3> out{};
        const double alpha = texel[3] / 255.0 * vertexColour[3] / 255.0;
        for (int c = 0; c < 3; ++c) {
            const double source = texel[c] * vertexColour[static_cast<std::size_t>(c)] / 255.0;
            double value = source;
            if (mode == EBlend::Normal)
                value = source * alpha + below[c] * (1.0 - alpha);
            else if (mode == EBlend::Additive)
                value = std::min(255.0, below[c] + source * alpha);
            out[static_cast<std::size_t>(c)] = static_cast<int>(std::lround(value));
        }
        return out;
    };
}

// Where a picture is drawn: texture coordinates (u0, v0)-(u1, v1) span the window rectangle
// (left, top)-(right, bottom) in window pixels; only pixels inside the clip box are looked at.
struct SPicturePlacement {
    double left = 0, top = 0, right = 0, bottom = 0;
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SBox clip{0, 0, 1 << 20, 1 << 20};
};

// Every window pixel wholly inside the placement whose texels, over the pixel's footprint and
// one beyond, are all one colour: the frame holds that texel blended over the background
// frame's pixel. Answers the number of pixels checked; the first few differences fail.
inline int ExpectPictureBlended(const SFrame& frame, const SFrame& background, const SPicture& picture,
                                const SPicturePlacement& at, const BlendRule& blend, int tolerance,
                                const std::string& what) {
    int checked = 0;
    int failures = 0;
    const double texelsPerPixelX = std::fabs(at.u1 - at.u0) * picture.width / (at.right - at.left);
    const double texelsPerPixelY = std::fabs(at.v1 - at.v0) * picture.height / (at.bottom - at.top);
    const int reachX = static_cast<int>(std::ceil(texelsPerPixelX / 2)) + 1;
    const int reachY = static_cast<int>(std::ceil(texelsPerPixelY / 2)) + 1;
    for (int y = static_cast<int>(std::ceil(at.top)); y + 1 <= at.bottom && y < frame.height; ++y) {
        for (int x = static_cast<int>(std::ceil(at.left)); x + 1 <= at.right && x < frame.width; ++x) {
            if (x < 0 || y < 0 || !at.clip.Holds(x, y))
                continue;
            const double u = at.u0 + (x + 0.5 - at.left) / (at.right - at.left) * (at.u1 - at.u0);
            const double v = at.v0 + (y + 0.5 - at.top) / (at.bottom - at.top) * (at.v1 - at.v0);
            const int tx = static_cast<int>(std::floor(u * picture.width));
            const int ty = static_cast<int>(std::floor(v * picture.height));
            const std::uint8_t* texel = picture.At(tx, ty);
            bool uniform = true;
            for (int dy = -reachY; dy <= reachY && uniform; ++dy)
                for (int dx = -reachX; dx <= reachX && uniform; ++dx)
                    uniform = std::equal(texel, texel + 4, picture.At(tx + dx, ty + dy));
            if (!uniform)
                continue;
            const std::array<int, 3> expected = blend(texel, PixelOf(background, x, y));
            const std::uint8_t* seen = PixelOf(frame, x, y);
            ++checked;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(seen[c] - expected[static_cast<std::size_t>(c)]) <= tolerance)
                    continue;
                if (++failures <= 5)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is "
                                  << int{seen[c]} << ", the blend rule gives " << expected[static_cast<std::size_t>(c)];
                break;
            }
        }
    }
    return checked;
}

// The columns where the frame differs from the background, for each run of rows that differ.
struct SInkBand {
    int top = 0, bottom = 0;  // rows, bottom exclusive
    int left = 0, right = 0;  // columns, right exclusive
};
inline std::vector<SInkBand> InkBands(const SFrame& frame, const SFrame& background, int threshold) {
    std::vector<SInkBand> bands;
    bool open = false;
    for (int y = 0; y < frame.height; ++y) {
        int left = frame.width, right = 0;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* a = PixelOf(frame, x, y);
            const std::uint8_t* b = PixelOf(background, x, y);
            if (std::abs(a[0] - b[0]) > threshold || std::abs(a[1] - b[1]) > threshold ||
                std::abs(a[2] - b[2]) > threshold) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        if (left >= right) {
            open = false;
            continue;
        }
        if (!open)
            bands.push_back({y, y, left, right});
        open = true;
        SInkBand& band = bands.back();
        band.bottom = y + 1;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    return bands;
}

} // namespace Velto::Test
