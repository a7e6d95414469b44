#pragma once
// What the drawables ask of a movie or frame sequence. The video layer, above
// this one, makes them: it registers the factory; until it does, no element is
// made and such names draw as plain image names.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/math_types.h"

namespace Velto {

class CGfxImage;
class IPlaybackClock;
class IRenderer;

class CGfxAnimatedElement {
public:
    virtual ~CGfxAnimatedElement() = default;

    // Each acts only on a change of the open state.
    void Open() {
        if (!open_) {
            open_ = true;
            OnOpen();
        }
    }
    void Close() {
        if (open_) {
            open_ = false;
            OnClose();
        }
    }
    bool IsOpen() const { return open_; }

    virtual void Update(float seconds) = 0;
    virtual bool Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool SetLooping(bool loop) = 0;
    virtual bool SetCurrentFrame(std::uint32_t frame) = 0;
    virtual float GetFrameTime(std::uint32_t frame) = 0;
    virtual std::uint32_t GetFrameAtTime(float seconds) = 0;
    virtual void SetTextureRect(const rect& area) = 0;
    virtual void SetColor(const color& value) = 0;
    virtual bool Prepare(const std::shared_ptr<IRenderer>& renderer) = 0;
    virtual bool Draw(const std::shared_ptr<IRenderer>& renderer) = 0;
    virtual void ReleaseDeviceData() = 0;
    virtual void RestoreDeviceData() = 0;
    virtual bool SetTimeSource(const std::shared_ptr<IPlaybackClock>& clock) = 0;
    // The picture of the frame shown now: a frame sequence's image of that frame; a movie has none.
    virtual void GetCurrentFrameImage(std::shared_ptr<CGfxImage>& outImage) { outImage.reset(); }

    bool playing = false;
    bool paused = false;
    bool looping = false;
    bool wrapped = false;
    bool finished = false;
    bool frameChanged = false;
    std::uint32_t frameCount = 0;
    std::uint32_t currentFrame = 0;
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;
    bool suspended = false;

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    bool open_ = false;
};

using AnimatedElementFactory = std::function<std::shared_ptr<CGfxAnimatedElement>(const std::string& name)>;

// An empty factory removes the registration.
void SetAnimatedElementFactory(AnimatedElementFactory factory);
// Empty for names the factory does not take, or without a factory.
std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name);

} // namespace Velto
