#pragma once
// Reader of animated image descriptions (".kyveimage"): the frames of a
// stop-motion image, each a region of a source image, with the frame rate and
// two playback switches.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class IDataFileSource;

struct SImageFrame {
    // Index into the parser's sources.
    int source = 0;
    // Seconds: 1 / fps.
    float duration = 0.0f;
    // Region of the source image, normalized.
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    // Fractions of the animation's width and height.
    float width = 1.0f;
    float height = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

class IKyveImageParser {
public:
    virtual ~IKyveImageParser() = default;

    // True when the file was read completely.
    virtual bool ParseAnimatedImage(const std::string& path) = 0;
    virtual const std::vector<std::string>& GetSources() const = 0;
    virtual const std::vector<SImageFrame>& GetFrames() const = 0;
    virtual bool GetBlendFrames() const = 0;
    virtual bool GetRandomStart() const = 0;
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
    virtual float GetFps() const = 0;
};

class CKyveImageParser final : public IKyveImageParser {
public:
    // The file source must outlive the parser.
    explicit CKyveImageParser(IDataFileSource& files);

    bool ParseAnimatedImage(const std::string& path) override;
    const std::vector<std::string>& GetSources() const override { return sources_; }
    const std::vector<SImageFrame>& GetFrames() const override { return frames_; }
    bool GetBlendFrames() const override { return blendFrames_; }
    bool GetRandomStart() const override { return randomStart_; }
    int GetImageWidth() const override { return width_; }
    int GetImageHeight() const override { return height_; }
    float GetFps() const override { return fps_; }

private:
    IDataFileSource& files_;
    std::vector<std::string> sources_;
    std::vector<SImageFrame> frames_;
    bool blendFrames_ = false;
    bool randomStart_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    float fps_ = 0.0f;
};

} // namespace Velto
