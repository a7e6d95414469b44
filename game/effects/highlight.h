#pragma once
// CHighLight: a full-screen shade with one square hole. It fades in over a target widget (or,
// as a flashlight, over a point that follows the pointer at a limited speed), types its label's
// text in, waits and fades out again. The shade is one custom shape of eight vertices and five
// quads: four bands of the spot texture's border around the hole and the hole itself.
#include "core/math_types.h"
#include "game/objects/logic_object.h"
#include "reflection/reference_ptr.h"
#include "scene/pointer_follower.h"
#include "scripting/targets/effects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CLabel;
class CWidget;
class CHierarchyObject2D;
class IGfxCustom2D;

// The next point a running flashlight heads for, absolute; the next update of any running
// highlight takes it. The hint system gives it the hinted object's position.
void SetPendingFlashlightPoint(const vec2& point);

struct SHighlightBackgroundRect {
    float ua = 0.0f;
    float va = 0.0f;
    float ub = 1.0f;
    float vb = 1.0f;
};

class CHighLight : public CLogicObject, public IHighlightTarget, public IPointerFollower {
public:
    // Where the spot of a target-mode highlight without a target sits, before "Offset".
    static constexpr vec2 kUntargetedPoint{512.0f, 384.0f};

    CHighLight();
    ~CHighLight() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Invoke() override { InvokeHighlight(); }
    void Close() override { CloseHighlight(); }

    // Nothing while fading in; otherwise starts over with "Delay time".
    void InvokeHighlight();
    // A still-typing text is completed first; the next close fades out.
    void CloseHighlight();
    // The registered "OnAnyItemSelected": a running flashlight fires "DoFlashlightDrop".
    void OnAnyItemSelected();
    virtual bool GetFollowTheCursor() const { return followTheCursor_; }
    bool IsFollowingCursor() const override { return hlActive_ && followTheCursor_; }
    bool IsActive() const override { return hlActive_; }

    // True while the text still has something to type (or its enter delay runs).
    bool AdvanceTextTyping(float seconds);
    // Absolute: the target's position (or the flashlight spot's) less "Offset".
    vec2 GetFollowPoint() const;
    vec2 GetFlashlightGoal() const;
    const vec2& GetFlashlightPoint() const { return flashlightPoint_; }
    float GetFadeAlpha() const { return alpha_; }
    // 1 with a background texture, else "Max alpha" / 255.
    float GetFullAlpha() const;
    bool IsDelaying() const { return delaying_; }
    bool IsFadingIn() const { return fadingIn_; }
    bool IsFadingOut() const { return fadingOut_; }
    float GetShowTimeLeft() const { return showLeft_; }
    // ua, va, ub, vb: the part of the background texture spread over the overlay.
    const SHighlightBackgroundRect& GetBackgroundRect() const { return backgroundRect_; }
    const std::shared_ptr<IGfxCustom2D>& GetShade() const { return shade_; }
    std::shared_ptr<CLabel> GetLabel() const;

    // The fade-out step.
    void FadeOut(float seconds) override;
    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    bool IsAnimating(float& remainingSeconds) const override;
    using CLogicObject::IsAnimating;
    void StopAnimations() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    bool KeyDown(std::int32_t key) override;
    void OnPointerMove(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                       std::uint32_t modifiers) override;
    void OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;
    void RefreshTexts() override;
    // The label settings of older files: "Text", "HL font", "Line spacing", "Text position"
    // and "Text width".
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;

    // Registered properties.
    reference_ptr<CWidget> target;
    vec2 offset{};
    float radius = 100.0f;
    float showSpeed = 50.0f;
    float textEnterDelay = 0.0f;
    float showTime = 7.0f;
    std::int32_t maxAlpha = 200;
    float delayTime = 0.0f;
    reference_ptr<CLabel> label;
    std::string backgroundTexture;
    std::string spotTexture = "spot.png";
    float fadeTime = 0.3f;
    bool followTheCursor_ = false;
    bool moveToHud = true;
    reference_ptr<CHierarchyObject2D> flashlightSpot;
    bool catchInput = true;
    float followSpeed = 1100.0f;
    bool hlActive_ = false;
    reference_ptr<CHierarchyObject> parentObject;

private:
    void BeginShow();
    void UpdateHighlight(float seconds);
    void FadeInStep(float seconds);
    void BeginFadeOut();
    void ApplyFadeAlpha();
    void UpdateShadeAlpha();
    // False while the project shows another scene than the one the highlight came from
    // (moved under the HUD, it travels with the HUD into the next scene).
    bool IsOwnSceneShown() const;
    void FinishHighlight(bool fireEvent);
    void MoveFlashlightSpot(const vec2& point);
    void CheckReached(const vec2& point);
    void CreateShadeShape();
    void ApplyShadeSettings();
    void BuildShadeMesh(bool restart);
    void PrepareLayout();
    void PlaceFullScreen();
    void ConvertLegacyLabel();
    void StartListening();
    void StopListening();
    void SetFlashlightFromPointer();
    bool IsInEditor() const;
    vec2 PointerPosition() const;
    vec2 DragOffset() const;

    float alpha_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool delaying_ = false;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
    float showLeft_ = 0.0f;
    float typingTime_ = 0.0f;
    float enterDelayLeft_ = 0.0f;
    std::string fullText_;
    bool reached_ = false;
    bool following_ = false;
    bool pointerMoved_ = false;
    // Its scene is not the one shown: the darkness is not drawn over another scene's board.
    bool offScene_ = false;
    bool moving_ = false;
    bool listening_ = false;
    bool locking_ = false;
    vec2 goalPoint_{};
    vec2 flashlightPoint_{};
    vec2 dragOffset_{};
    float unitScale_ = 100.0f;
    std::shared_ptr<IGfxCustom2D> shade_;
    std::string legacyText_;
    std::string legacyFont_;
    float legacyTextWidth_ = 450.0f;
    float legacyLineSpacing_ = 0.0f;
    vec2 legacyTextPosition_{341.0f, 231.0f};
    SHighlightBackgroundRect backgroundRect_;
};

} // namespace Velto
