#pragma once
// CGfxAnimatedElement: a texture source that changes over time (a movie or a
// stop-motion animation). The 2D images hold at most one and forward playing,
// position, rectangle, colour, update, preparation and drawing to it. Elements
// draw textured quads into the unit square; the holder places that square.
//
// The video layer, above this one, makes them: it registers the factory; until
// it does, no element is made and such names draw as plain image names.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/math_types.h"

namespace Velto {

class CGfxImage;
class IAVSyncTimer;
class IRenderer;

class CGfxAnimatedElement {
public:
    virtual ~CGfxAnimatedElement() = default;

    virtual bool SetSyncTimer(std::shared_ptr<IAVSyncTimer> timer) {
        timer.reset();
        return false;
    }
    virtual float PositionToSeconds(std::uint32_t) { return 0.0f; }
    virtual std::uint32_t SecondsToPosition(float) { return 0; }
    // The picture of the frame shown now: a stop-motion frame's image; a movie has none.
    virtual std::shared_ptr<CGfxImage> GetFrameTexture() { return nullptr; }
    // Left, top, right, bottom of the shown frame in its picture's coordinates.
    virtual const float* GetFrameRect();
    virtual bool Open(const std::string& name) = 0;
    virtual bool OnPlay() { return true; }
    virtual bool OnStop() { return true; }
    virtual bool OnPause() { return true; }
    virtual bool OnResume() { return true; }
    virtual bool Seek(std::uint32_t newPosition) {
        position = newPosition;
        return true;
    }
    virtual bool OnRectChanged(const rect&) { return true; }
    virtual bool OnColorChanged(const color&) { return true; }
    virtual bool CreateResources() { return true; }
    virtual bool ReleaseResources() { return true; }
    // The rendering device was lost / is back.
    virtual void ReleaseTexture() {}
    virtual void RestoreTexture() {}
    virtual bool Advance(float) { return true; }
    virtual bool Prepare(std::shared_ptr<IRenderer> renderer) {
        renderer.reset();
        return true;
    }
    virtual bool Draw(std::shared_ptr<IRenderer> renderer) {
        renderer.reset();
        return true;
    }

    bool Play(bool loop);
    bool Stop();
    bool Pause();
    bool Resume();
    bool SetLooping(bool loop) {
        looping = loop;
        return true;
    }
    bool SetPosition(std::uint32_t newPosition) { return Seek(newPosition); }
    bool SetRect(const rect& value) {
        area = value;
        return OnRectChanged(value);
    }
    bool SetColor(const color& value) {
        tint = value;
        return OnColorChanged(value);
    }
    // Each acts only on a change of the held state.
    void Acquire() {
        if (!resourcesHeld) {
            resourcesHeld = true;
            CreateResources();
        }
    }
    void Release() {
        if (resourcesHeld) {
            resourcesHeld = false;
            ReleaseResources();
        }
    }
    void Update(float seconds) {
        frameChanged = looped = finished = false;
        Advance(seconds);
    }
    bool PrepareDraw(const std::shared_ptr<IRenderer>& renderer) { return !suppressed && Prepare(renderer); }
    bool DrawTo(const std::shared_ptr<IRenderer>& renderer) { return !suppressed && Draw(renderer); }

    bool playing = false;
    bool paused = false;
    bool looping = false;
    // A wrap / the end happened in the last Update.
    bool looped = false;
    bool finished = false;
    bool frameChanged = false;
    // Set by holders only: while set nothing is prepared or drawn.
    bool suppressed = false;
    bool resourcesHeld = false;
    // Movies: all bits set (unknown); stop motion: the number of frames.
    std::uint32_t frameCount = 0;
    // Movies: hundredths of a second; stop motion: the frame index.
    std::uint32_t position = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    rect area{0, 0, 1, 1};
    color tint{1, 1, 1, 1};
};

using AnimatedElementFactory = std::function<std::shared_ptr<CGfxAnimatedElement>(const std::string& name)>;

// An empty factory removes the registration.
void SetAnimatedElementFactory(AnimatedElementFactory factory);
// Empty for names the factory does not take, or without a factory.
std::shared_ptr<CGfxAnimatedElement> RequestAnimatedElement(const std::string& name);

} // namespace Velto
