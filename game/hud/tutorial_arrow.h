#pragma once
// CTutorialArrow: a textured arrow from one widget to another that follows both. The texture
// splits lengthwise into a fixed head, a stretched middle and a fixed tail, so the ends keep
// their shape; an oscillator can make it bob, pulse, sway or fade.
#include "game/effects/waver.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxAnimatedCustom2D;

class CTutorialArrow : public CWidget {
public:
    // Bits of the flags word.
    static constexpr std::uint32_t kWaverActive = 0x2000;
    // "Affect" bits, the wavers' own.
    enum : std::uint32_t {
        kAffectX = kWaverAffectX,
        kAffectY = kWaverAffectY,
        kAffectRotation = kWaverAffectRotation,
        kAffectWidth = kWaverAffectWidth,
        kAffectHeight = kWaverAffectHeight,
        kAffectScaleX = kWaverAffectScaleX,
        kAffectScaleY = kWaverAffectScaleY,
        kAffectAlpha = kWaverAffectAlpha,
    };

    // What the oscillator adds, all 0 at rest.
    struct SWaverOutput {
        vec2 offset{0.0f, 0.0f};
        float lengthAdd = 0.0f;
        float heightAdd = 0.0f;
        vec2 scaleAdd{0.0f, 0.0f};
        float rotationAdd = 0.0f;
        float alphaAdd = 0.0f;
    };

    CTutorialArrow();
    ~CTutorialArrow() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void AddWaverTransition(float remaining, float newFrequency, float newAmplitude, std::uint32_t mask,
                                    float delay);
    virtual void UpdateWaverTransitions(float seconds);
    virtual float WaverValue(float t, float amplitude) const;
    // True when the outputs changed.
    virtual bool StepWaver(float seconds);

    void OnLoaded() override;
    void OnCreated(bool) override {}
    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void RebuildArrow();

    const std::shared_ptr<IGfxAnimatedCustom2D>& GetDrawable() const { return drawable_; }
    const SWaverOutput& GetWaverOutput() const { return output_; }
    const std::vector<SWaverTransition>& GetTransitions() const { return transitions_; }
    std::uint32_t GetRebuildCount() const { return rebuilds_; }
    // The random phases drawn at load.
    void SetRandomPhases(float first, float second) {
        rho1_ = first;
        rho2_ = second;
    }

    reference_ptr<CWidget> anchor;
    reference_ptr<CWidget> target;
    float anchorOffset = 0.0f;
    float targetOffset = 0.0f;
    std::string texture;
    float startUV = 0.0f;
    float endUV = 0.0f;
    float amplitude = 0.0f;
    float randomize = 0.0f;
    float frequency = 0.0f;
    float phaseShift = 0.0f;
    float autoChangeTime = 0.0f;
    float newFrequency = 0.0f;
    float newAmplitude = 0.0f;
    float amplitudeOffset = 0.0f;
    std::uint32_t affect = 0;
    float amplMultiplier = 0.0f;
    float originalAlpha = 1.0f;
    vec2 originalScale{1.0f, 1.0f};
    bool originalSaved = false;

private:
    bool TextureSize(float& outWidth, float& outHeight);
    void RecomputeMultiplier();
    bool IsEditorHierarchy() const;

    vec2 lastAnchor_{0.0f, 0.0f};
    vec2 lastTarget_{0.0f, 0.0f};
    bool positionsKnown_ = false;
    std::shared_ptr<IGfxAnimatedCustom2D> drawable_;
    // The size of the texture named last, looked up once per name.
    std::string sizedTexture_;
    float textureWidth_ = 0.0f;
    float textureHeight_ = 0.0f;
    bool textureSized_ = false;
    float currentAmplitude_ = 0.0f;
    float previousOutput_ = 0.0f;
    float blend_ = 0.0f;
    float phase_ = 0.0f;
    float rho1_ = 0.0f;
    float rho2_ = 0.0f;
    bool started_ = false;
    SWaverOutput output_;
    std::vector<SWaverTransition> transitions_;
    std::uint32_t rebuilds_ = 0;
};

} // namespace Velto
