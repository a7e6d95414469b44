#pragma once
// CPanel: the widget that shows one picture. It turns its "Texture Name" into an image of
// the graphics layer that follows the panel's size, visibility and blend mode, plays the
// image's animation ("Play", "Stop"), fires "OnStart", "OnLoop", "OnEnd" and "OnStop" and
// runs the action groups "OnPlay", "OnLoop" and "OnEnd", and keeps the animation's state in
// saved games. Most visible content of a game derives from it.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

// The texture rectangle: left, top, right, bottom in texture units.
struct SPanelUVRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

class CPanel : public CWidget {
public:
    static constexpr std::uint32_t kAutostartOnce = 0x40;
    static constexpr std::uint32_t kLooped = 0x80;
    static constexpr std::uint32_t kAutostart = 0x100;
    // The saved animation state word.
    static constexpr std::uint32_t kStatePlaying = 0x8000;
    static constexpr std::uint32_t kStatePaused = 0x4000;
    static constexpr std::uint32_t kStateLooping = 0x2000;
    // The frame bits below the state bits.
    static constexpr std::uint32_t kStateFrameMask = 0x1FFF;

    CPanel();
    ~CPanel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Stores the name and notifies "Texture Name" when it differs.
    virtual void SetTexture(const std::string& name);
    // From frame 0, looped when "Looped" is set; nothing without an image or while playing.
    virtual void Play();
    // No event.
    virtual void Stop();
    virtual bool IsPlaying() const;
    // Sets "Looped" and notifies it when it changed.
    virtual void ChangeLooped(bool looped);
    virtual void SetFrame(std::uint32_t frame);
    // False, the frame kept, when the time lies past the animation.
    virtual bool SetFrameAtTime(float seconds);
    virtual std::uint32_t GetFrameCount() const;
    virtual void ReservedPanelHook();
    // Height, then width, from the image's texture.
    virtual void FitSizeToTexture();
    // The hook, "OnEnd", "OnStop", the "OnEnd" actions.
    virtual void AnimationEnded();
    virtual void OnPlayStart();
    virtual void OnAnimationEnd();
    virtual void OnAnimationLoop();
    virtual SPanelUVRect GetUVRect() const;
    virtual bool GetTextureWrap() const;
    // For a new object whose class is exactly "CPanel": "No Input" on.
    virtual void ApplyDefaultProperties();
    virtual void ApplySizeToImage();

    // The hook, "OnStart", the "OnPlay" actions.
    void PlayStarted();
    // The hook, "OnLoop", the "OnLoop" actions.
    void AnimationLooped();
    void LoadTexture();
    // Without notification; answers the previous value.
    bool SetLooped(bool looped);
    void SetAlphaBlendMode(std::uint32_t mode);
    std::uint32_t GetAlphaBlendMode() const { return alphaBlendMode_; }
    const std::string& GetTextureName() const { return textureName_; }
    std::uint32_t GetPreviewFrame() const { return previewFrame_; }
    // Nothing without an image or with a texture 0 high.
    void SetHeightKeepAspect(float height);
    bool IsLooped() const { return (objectFlags_ & kLooped) != 0; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return image_; }
    std::uint32_t GetSavedAnimationState() const { return savedState_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnEnter() override;
    void Update(float seconds) override;
    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    // The flight and the fade end; an unlooped animation ends on its last frame.
    void StopAnimations() override;
    void FinishAnimations() { StopAnimations(); }
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void SetHighlight(bool pulse) override;
    void HighlighterEnded() override;
    bool WriteCustomBytes(IStreamWriter& writer) const override;
    bool ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) override;
    // The XML form carries the same word as the property "Animation State".
    void WriteXml(IXMLNode& schema) const override;
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;

protected:
    void OnFadeStarted() override;
    void OnFadeEnded() override;
    // The widget's update would do nothing, and the image has no wrap or end still to tell.
    bool HasNothingToUpdateAsPanel() const;

    // The name the image loads: a movie description's movie, else the name itself; empty
    // for a name that is not a safe relative path.
    std::string ResolveTexturePath() const;
    // The blend mode the image gets: a fade shows mode 0 as 1.
    std::int32_t GetEffectiveBlendMode() const;

private:
    // The notification's texture step: replace the texture, or create and set up the image.
    void ApplyTextureChange();
    void ReadBackPreviewFrame();
    // False when the image is at rest on frame 0 (or there is none): nothing to save.
    bool GetAnimationStateToSave(std::uint32_t& outWord) const;

    std::string textureName_;
    std::uint32_t alphaBlendMode_ = 0;
    std::uint32_t previewFrame_ = 0;
    std::uint32_t savedState_ = 0;
    std::shared_ptr<IGfxImage2D> image_;
};

// The "No Input" property set through the property interface, when the object's class is
// exactly the named one.
void ApplyNoInputDefault(CWidget& widget, const char* className);

} // namespace Velto
