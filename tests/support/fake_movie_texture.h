/*
 * Backs a movie texture with a byte vector that a test can read back, and counts locks and unlocks
 * so the two can be compared. Size, format and pitch are fixed at construction, while lockable may
 * be flipped at any time to make the next Lock fail.
 */
#pragma once
// A movie texture over a byte vector, standing in for a renderer texture.
#include <cstdint>
#include <vector>

#include "video/movie_texture.h"

namespace Velto::Test {

class FakeMovieTexture final : public IMovieTexture {
public:
    // Pitch 0 means width × 4. Every byte starts at `fill` so untouched bytes show.
    FakeMovieTexture(int format, std::uint16_t width, std::uint16_t height, bool argb = true,
                     std::uint16_t pitch = 0, std::uint8_t fill = 0xCD)
        : format_(format), width_(width), height_(height), argb_(argb),
          pitch_(pitch ? pitch : static_cast<std::uint16_t>(width * 4)),
          pixels(static_cast<std::size_t>(pitch_) * height, fill) {}

    int GetFormat() override { return format_; }
    std::uint16_t GetWidth() override { return width_; }
    std::uint16_t GetHeight() override { return height_; }
    bool IsARGB() override { return argb_; }
    // A refused lock returns null, leaves outPitch untouched and is not counted.
    std::uint8_t* Lock(std::uint16_t& outPitch) override {
        if (!lockable)
            return nullptr;
        ++locks;
        outPitch = pitch_;
        return pixels.data();
    }
    void Unlock() override { ++unlocks; }

    std::uint16_t Pitch() const { return pitch_; }
    // Rows are pitch_ bytes apart and pixels four: with a pitch of 40, Pixel(2, 1) is byte 48.
    const std::uint8_t* Pixel(int x, int y) const { return &pixels[static_cast<std::size_t>(y) * pitch_ + x * 4]; }

    bool lockable = true;
    int locks = 0;
    int unlocks = 0;

private:
    int format_;
    std::uint16_t width_;
    std::uint16_t height_;
    bool argb_;
    std::uint16_t pitch_;

public:
    // Must stay declared below pitch_: members are initialised in declaration order, and the
    // buffer's size is computed from pitch_.
    std::vector<std::uint8_t> pixels;
};

} // namespace Velto::Test
