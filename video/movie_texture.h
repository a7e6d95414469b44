#pragma once
// IMovieTexture: what a movie decoder needs of the texture it fills.
// A renderer texture (ITexture) answers each call the same way: its format
// word, its 16-bit size, whether its bytes run B, G, R, A, and a lock of
// level 0 giving the pixels and the row pitch.
#include <cstdint>
#include <memory>

namespace Velto {

class IMovieTexture {
public:
    // Texture format words the decoders write.
    static constexpr int FormatArgb = 0;
    // Four bytes per pixel in the order Y, U, V, A.
    static constexpr int FormatYuva = 11;

    virtual ~IMovieTexture() = default;

    virtual int GetFormat() = 0;
    virtual std::uint16_t GetWidth() = 0;
    virtual std::uint16_t GetHeight() = 0;
    // True when the pixel bytes are ordered B, G, R, A.
    virtual bool IsARGB() = 0;
    // Null when the texture cannot be locked.
    virtual std::uint8_t* Lock(std::uint16_t& outPitch) = 0;
    virtual void Unlock() = 0;
};

class ITexture;

// A renderer texture as the decoders see it.
class CMovieTextureOfRenderer final : public IMovieTexture {
public:
    explicit CMovieTextureOfRenderer(std::shared_ptr<ITexture> texture) : texture_(std::move(texture)) {}

    int GetFormat() override;
    std::uint16_t GetWidth() override;
    std::uint16_t GetHeight() override;
    bool IsARGB() override;
    std::uint8_t* Lock(std::uint16_t& outPitch) override;
    void Unlock() override;

private:
    std::shared_ptr<ITexture> texture_;
};

} // namespace Velto
