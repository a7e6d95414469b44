#pragma once
// CGfxImage2D: one textured rectangle of a named image, or a movie or frame
// sequence when its name says so. It takes its texture and its range of the
// shared vertex buffer when activated and gives them back when deactivated.
#include <memory>
#include <string>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"

namespace Velto {

class CGfxAnimatedElement;
class CGfxImage;

// For a picture the game's files hold that the device cannot draw (unreadable, or with a side
// over the device's limit): the warning at the place, with the reason, and true; false for a
// picture that draws or is not there.
bool WarnIfPictureUndrawable(const std::string& place, const std::string& name);

class CGfxImage2D : public CGfxObject2D, public IGfxImage2D {
public:
    CGfxImage2D() = default;
    ~CGfxImage2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    const std::string& GetImageName() final { return DoGetImageName(); }
    bool SetImage(const std::string& name) final { return DoSetImage(name); }
    bool SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                          const vec2& bottomRight) final {
        return DoSetTextureCoords(topLeft, topRight, bottomLeft, bottomRight);
    }
    bool SetTextureRect(const rect& area) final { return DoSetTextureRect(area); }
    bool GetWrap() final { return DoGetWrap(); }
    bool SetWrap(bool wrap) final { return DoSetWrap(wrap); }
    float GetImageWidth() final { return DoGetImageWidth(); }
    float GetImageHeight() final { return DoGetImageHeight(); }
    float GetWidth() final { return DoGetWidth(); }
    float GetHeight() final { return DoGetHeight(); }
    bool SetSize(float width, float height) final { return DoSetSize(width, height); }
    bool HasContent() final { return DoHasContent(); }
    void GetImage(std::shared_ptr<IGfxImage>& outImage) final { DoGetImage(outImage); }
    bool Play(bool loop) final { return DoPlay(loop); }
    bool Stop() final { return DoStop(); }
    bool Pause() final { return DoPause(); }
    bool Resume() final { return DoResume(); }
    bool IsPlaying() final { return DoIsPlaying(); }
    bool IsPaused() final { return DoIsPaused(); }
    bool IsLooping() final { return DoIsLooping(); }
    bool SetLooping(bool loop) final { return DoSetLooping(loop); }
    std::uint32_t GetFrameCount() final { return DoGetFrameCount(); }
    std::uint32_t GetCurrentFrame() final { return DoGetCurrentFrame(); }
    bool SetCurrentFrame(std::uint32_t frame) final { return DoSetCurrentFrame(frame); }
    bool HasWrapped() final { return DoHasWrapped(); }
    bool HasFinished() final { return DoHasFinished(); }
    float GetFrameTime(std::uint32_t frame) final { return DoGetFrameTime(frame); }
    std::uint32_t GetFrameAtTime(float seconds) final { return DoGetFrameAtTime(seconds); }

    // For tests and the frame pass's mirror.
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const std::shared_ptr<CGfxImage>& GetImageHandle() const { return handle_; }
    const std::shared_ptr<CGfxAnimatedElement>& GetAnimatedElement() const { return element_; }

protected:
    bool DoSetTimeSource(const std::shared_ptr<IAVSyncTimer>& clock) override;
    bool DoSetColor(const color& value) override;
    void DoUpdate(float seconds) override;
    // Only an animation or movie advances.
    bool DoIsUpdateIdle() override { return element_ == nullptr; }

    virtual bool DoSetImage(const std::string& name);
    void WarnIfNoPicture(const std::string& name);
    // The last name found missing, so a name set again is told once.
    std::string warnedName_;
    virtual const std::string& DoGetImageName() { return name_; }
    virtual bool DoSetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                    const vec2& bottomRight);
    virtual bool DoSetTextureRect(const rect& area);
    virtual bool DoSetWrap(bool wrap) {
        wrap_ = wrap;
        return true;
    }
    virtual bool DoGetWrap() { return wrap_; }
    virtual bool DoPlay(bool loop);
    virtual bool DoStop();
    virtual bool DoPause();
    virtual bool DoResume();
    virtual bool DoIsPlaying();
    virtual bool DoIsPaused();
    virtual bool DoHasWrapped();
    virtual bool DoHasFinished();
    virtual bool DoIsLooping();
    virtual bool DoSetLooping(bool loop);
    virtual std::uint32_t DoGetFrameCount();
    virtual std::uint32_t DoGetCurrentFrame();
    virtual bool DoSetCurrentFrame(std::uint32_t frame);
    virtual bool DoHasContent();
    virtual bool DoSetSize(float width, float height) {
        width_ = width;
        height_ = height;
        return true;
    }
    virtual float DoGetWidth() { return width_; }
    virtual float DoGetHeight() { return height_; }
    virtual float DoGetImageWidth();
    virtual float DoGetImageHeight();
    virtual void DoGetImage(std::shared_ptr<IGfxImage>& outImage);
    virtual float DoGetFrameTime(std::uint32_t frame);
    virtual std::uint32_t DoGetFrameAtTime(float seconds);

private:
    void Refresh();
    bool RebuildVertices();
    rect ElementRect() const;

    std::string name_;
    // Top-left, top-right, bottom-left, bottom-right.
    vec2 corners_[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    float width_ = 100.0f;
    float height_ = 100.0f;
    std::shared_ptr<CGfxImage> handle_;
    SGfxVertexRange vertices_;
    std::shared_ptr<CGfxAnimatedElement> element_;
    bool wrap_ = false;
};

} // namespace Velto
