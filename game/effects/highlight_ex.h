#pragma once
// CHighLightEx: a full-screen shade with any number of square holes, one for each
// CHighLightSpot below it. It fades in, stays until stopped (or its show time runs out) and
// fades out; every click fires "OnStepForward", so a script can walk through several steps
// while the same overlay stays up.
#include "core/math_types.h"
#include "game/objects/logic_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHighLightSpot;
class IGfxCustom2D;

class CHighLightEx : public CLogicObject, public IHighlightTarget {
public:
    CHighLightEx();
    ~CHighLightEx() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Invoke() override { StartHighlight(); }
    void Close() override { StopHighlight(); }

    // Nothing while fading in or active.
    virtual void StartHighlight();
    // Starts the fade-out of an active overlay that is not fading out already.
    virtual void StopHighlight();

    // The screen outside the spot squares in horizontal bands, local (left, top, right,
    // bottom). Sorts the spot list by left edge.
    std::vector<rect> ComputeDarkRects();
    // The same into a list kept by the caller, which allocates nothing once it has grown.
    void ComputeDarkRects(std::vector<rect>& rects);
    // The spots, then the dark rectangles: four vertices and one quad each.
    void BuildSpotsMesh();

    bool IsActive() const override { return active_; }
    bool IsFadingIn() const { return fadingIn_; }
    bool IsFadingOut() const { return fadingOut_; }
    float GetFadeAlpha() const { return alpha_; }
    float GetFullAlpha() const { return static_cast<float>(maxAlpha) / 255.0f; }
    float GetShowTimeLeft() const { return showLeft_; }
    const std::vector<std::shared_ptr<CHighLightSpot>>& GetSpots() const { return spots_; }
    const std::shared_ptr<IGfxCustom2D>& GetShade() const { return shade_; }

    void Update(float seconds) override;
    void Render() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    // Every removal of a child comes through here.
    void RemoveChildAt(std::size_t index) override;
    bool IsAnimating(float& remainingSeconds) const override;
    using CLogicObject::IsAnimating;
    void StopAnimations() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;

    // Registered properties.
    std::string spotTexture = "spot.png";
    float showTime = 0.0f;
    std::int32_t maxAlpha = 200;
    bool hideOnClick = false;
    float fadeTime = 0.3f;
    reference_ptr<CHierarchyObject> parentObject;

private:
    void PrepareSpots();
    void StepSpots(float seconds);
    void UpdateColors();
    void FinishSpots();
    void CreateSpotsShade();
    void CollectSpots();
    bool IsInEditor() const;

    float alpha_ = 0.0f;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    bool active_ = false;
    bool locking_ = false;
    float showLeft_ = 0.0f;
    std::vector<std::shared_ptr<CHighLightSpot>> spots_;
    std::vector<rect> rects_;
    std::vector<float> ys_;
    std::shared_ptr<IGfxCustom2D> shade_;
};

} // namespace Velto
