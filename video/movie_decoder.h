#pragma once
// The movie decoder contract: a decoder reads a movie file, keeps its current
// frame and copies it into a texture when asked. Times are seconds.
//
// Calling order: Open once; Initialize when the element makes its resources;
// per frame Update and, after a new frame, CopyToTexture; Rewind on stop, on
// a loop wrap and before any backward move; Close when resources go.
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IMovieTexture;
class IRenderer;

class IMovieDecoder {
public:
    virtual ~IMovieDecoder() = default;

    // After a successful Open: parses the container, picks the video track and
    // sets up the codecs. Leaves the decoder at time 0 with no frame decoded.
    virtual bool Initialize() = 0;
    // Releases the codec state; the decoder may be initialised again. Callers
    // ignore the answer.
    virtual bool Close() = 0;
    // The visible picture size.
    virtual bool GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) = 0;
};

class CMovieDecoder : public IMovieDecoder {
public:
    virtual bool IsValid() { return true; }
    // Remembers or opens the movie file and looks for its alpha companion.
    virtual bool Open(const std::string& name) = 0;
    // Moves the clock (to `time` when absolute, else by it) and decodes up to
    // it; a backward move rewinds first. False when the movie has no frame at
    // or after the new time.
    virtual bool Update(float time, bool absolute) = 0;
    virtual bool CopyToTexture(std::shared_ptr<IMovieTexture> texture) = 0;
    // Back to time 0 with nothing decoded.
    virtual bool Rewind() = 0;
    // The size of texture to create for the movie.
    virtual bool GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) = 0;
    virtual bool GetFrameCount(std::int32_t& outCount) {
        outCount = -1;
        return true;
    }
    virtual float GetTime() = 0;
    // Lets a decoder draw by itself; none does, so the element draws its quad.
    virtual bool Render(std::shared_ptr<IRenderer> renderer) {
        renderer.reset();
        return false;
    }
};

// The companion holding a movie's alpha: "_alpha" before the last '.', or
// appended when the name has none ("intro.webm" -> "intro_alpha.webm").
std::string MakeAlphaCompanionName(const std::string& name);

// 256 entries: 0 below luma 16, floor((i - 16) * 255 / 218) up to 233, 255 from 234.
const std::uint8_t* AlphaFromLuma();

// Largest picture side the decoders accept: the texture pitch is 16-bit.
constexpr std::uint32_t kMaxMovieSide = 16383;

} // namespace Velto
