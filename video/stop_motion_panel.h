#pragma once
// CGfxStopMotionPanel: the animated element that plays an animated image's
// frames, each a rectangle of one of its images shown for its own duration,
// optionally cross-faded into the next and placed anywhere in the element's
// rectangle (what falls outside is cut away).
#include <memory>
#include <string>
#include <vector>

#include "gfx/animated_element.h"
#include "gfx/buffer_managers.h"
#include "io/kyve_image_parser.h"

namespace Velto {

struct SGfxVertex2D;

class CGfxStopMotionPanel : public CGfxAnimatedElement {
public:
    ~CGfxStopMotionPanel() override;

    float PositionToSeconds(std::uint32_t index) override;
    std::uint32_t SecondsToPosition(float seconds) override;
    std::shared_ptr<CGfxImage> GetFrameTexture() override;
    const float* GetFrameRect() override;
    bool Open(const std::string& name) override;
    bool Seek(std::uint32_t index) override;
    bool OnRectChanged(const rect& value) override;
    bool OnColorChanged(const color& value) override;
    bool CreateResources() override;
    bool ReleaseResources() override;
    bool Advance(float seconds) override;
    bool Prepare(std::shared_ptr<IRenderer> renderer) override;
    bool Draw(std::shared_ptr<IRenderer> renderer) override;

    const std::vector<SImageFrame>& GetFrames() const { return frames_; }
    // In play order; the frame count follows.
    void SetFrames(std::vector<SImageFrame> frames) {
        frames_ = std::move(frames);
        frameCount = static_cast<std::uint32_t>(frames_.size());
    }
    const std::vector<std::string>& GetImageNames() const { return imageNames_; }
    bool GetBlendFrames() const { return blendFrames_; }
    float GetTimeInFrame() const { return timeInFrame_; }
    float GetBlendFactor() const { return blendFactor_; }
    bool IsBlendPass() const { return blendPass_; }
    bool IsClippedAway() const { return clippedAway_; }
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }

private:
    std::shared_ptr<CGfxImage> ImageOf(std::uint32_t index) const;
    // Fills six vertices; false when the quad lies wholly outside.
    bool BuildFrameQuad(std::uint32_t index, float alphaScale, SGfxVertex2D* out);
    void BuildQuads();
    void DrawFrame(IRenderer& renderer, std::uint32_t index, int firstVertex);

    std::vector<std::string> imageNames_;
    std::vector<SImageFrame> frames_;
    bool blendFrames_ = false;
    bool quadDirty_ = true;
    bool blendPass_ = false;
    float timeInFrame_ = 0.0f;
    float blendFactor_ = 0.0f;
    bool clippedAway_ = false;
    SGfxVertexRange vertices_;
    std::vector<std::shared_ptr<CGfxImage>> images_;
    float frameRect_[4] = {0, 0, 1, 1};
};

} // namespace Velto
