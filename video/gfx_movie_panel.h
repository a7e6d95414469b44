#pragma once
// CGfxMoviePanel: the animated element that plays a movie through its decoder
// into one texture, optionally following a soundtrack's sync timer.
#include <memory>

#include "gfx/animated_element.h"
#include "gfx/buffer_managers.h"

namespace Velto {

class CMovieDecoder;
class IMovieTexture;
class ITexture;

// The movie time s after a step dt, following the sound's time: within 0.1 s of
// the sound (which leads the picture by 0.1 s) the own clock is kept; further
// behind it jumps forward; up to 0.5 s ahead it holds the picture; beyond, back.
float FollowSyncTime(float synced, float step, float audioTime);

class CGfxMoviePanel : public CGfxAnimatedElement {
public:
    // The element never changes its decoder; an empty one plays nothing.
    explicit CGfxMoviePanel(std::shared_ptr<CMovieDecoder> decoder);
    ~CGfxMoviePanel() override;

    bool SetSyncTimer(std::shared_ptr<IAVSyncTimer> timer) override;
    float PositionToSeconds(std::uint32_t position) override;
    std::uint32_t SecondsToPosition(float seconds) override;
    bool Open(const std::string& name) override;
    bool OnStop() override;
    bool Seek(std::uint32_t newPosition) override;
    bool OnColorChanged(const color& value) override;
    bool CreateResources() override;
    bool ReleaseResources() override;
    void ReleaseTexture() override;
    void RestoreTexture() override;
    bool Advance(float seconds) override;
    bool Prepare(std::shared_ptr<IRenderer> renderer) override;
    bool Draw(std::shared_ptr<IRenderer> renderer) override;

    // DirectShow movies draw with clamped addressing.
    void SetClampAddressing(bool on) { clamp_ = on; }
    bool GetClampAddressing() const { return clamp_; }
    const std::shared_ptr<CMovieDecoder>& GetDecoder() const { return decoder_; }
    const std::shared_ptr<ITexture>& GetTexture() const { return texture_; }
    const std::shared_ptr<IAVSyncTimer>& GetSyncTimer() const { return timer_; }
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    float GetSyncedTime() const { return synced_; }
    void SetSyncedTime(float seconds) { synced_ = seconds; }

private:
    void ReadSizes();
    void MakeTexture();
    void CopyFrame();
    void TakeTimeAsPosition();
    void BuildQuad();

    std::shared_ptr<CMovieDecoder> decoder_;
    bool quadDirty_ = true;
    bool framePending_ = true;
    bool clamp_ = false;
    SGfxVertexRange vertices_;
    std::shared_ptr<ITexture> texture_;
    std::shared_ptr<IMovieTexture> movieTexture_;
    std::shared_ptr<IAVSyncTimer> timer_;
    float synced_ = 0.0f;
    std::uint32_t textureHeight_ = 0;
    std::uint32_t textureWidth_ = 0;
    bool firstFrameDecoded_ = false;
    bool uploadedOnce_ = false;
    bool sized_ = false;
};

} // namespace Velto
