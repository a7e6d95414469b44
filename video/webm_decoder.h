#pragma once
// CWebmDecoder: WebM movies with one VP8 video track, and an optional alpha
// companion (itself WebM) decoded in step with them. Runs inside the calls
// of the movie element; no queue of its own, and threads of its own only to
// share a large frame's colour conversion within a copy.
#include <cstdint>
#include <memory>
#include <string>

#include "video/movie_decoder.h"

namespace Velto {

class CFrameBands;
class IMovieFileSource;

class CWebmDecoder final : public CMovieDecoder {
public:
    explicit CWebmDecoder(std::shared_ptr<IMovieFileSource> files);
    ~CWebmDecoder() override;
    CWebmDecoder(const CWebmDecoder&) = delete;
    CWebmDecoder& operator=(const CWebmDecoder&) = delete;

    bool Initialize() override;
    bool Close() override;
    bool GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;

    // Opens the movie (and its companion, when one exists) and checks their EBML headers.
    bool Open(const std::string& name) override;
    bool Update(float time, bool absolute) override;
    bool CopyToTexture(std::shared_ptr<IMovieTexture> texture) override;
    bool Rewind() override;
    bool GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override;
    float GetTime() override { return clock_; }

    // One movie file: its stream, frame index and codec.
    struct STrack;

private:
    std::shared_ptr<IMovieFileSource> files_;
    std::unique_ptr<STrack> main_;
    std::unique_ptr<STrack> companion_;
    // Made at the first copy: the threads that share the colour conversion.
    std::unique_ptr<CFrameBands> bands_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool alpha_ = false;
    float clock_ = 0.0f;
};

} // namespace Velto
