#pragma once
// COggDecoder: Ogg movies with Theora video, and an optional alpha companion
// (itself Ogg Theora) decoded in step with them. The file is read strictly
// forward in 4096-byte chunks; other logical streams (a soundtrack) are
// recognised as not video and ignored.
#include <cstdint>
#include <memory>
#include <string>

#include "video/movie_decoder.h"

namespace Velto {

class CFrameBands;
class IMovieFileSource;

class COggDecoder final : public CMovieDecoder {
public:
    explicit COggDecoder(std::shared_ptr<IMovieFileSource> files);
    ~COggDecoder() override;
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    bool Initialize() override;
    bool Close() override;
    // The picture size; false while no video stream was found.
    bool GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;

    // Remembers the names and prepares the page readers; files open in Initialize.
    bool Open(const std::string& name) override;
    bool Update(float time, bool absolute) override;
    bool CopyToTexture(std::shared_ptr<IMovieTexture> texture) override;
    // Re-reads the headers from byte 0.
    bool Rewind() override;
    // The coded frame size (multiples of 16); false while no video stream was found.
    bool GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;
    // End time of the last decoded frame.
    float GetTime() override;

    // One movie file: its page reader, logical streams and chosen video stream.
    struct SFile;

private:
    std::shared_ptr<IMovieFileSource> files_;
    std::unique_ptr<SFile> main_;
    std::unique_ptr<SFile> companion_;
    // Made at the first copy: the threads that share the colour conversion.
    std::unique_ptr<CFrameBands> bands_;
    bool alpha_ = false;
    float clock_ = 0.0f;
};

} // namespace Velto
