#pragma once
// CEvidence: one card of evidence on the evidence board. Authored hidden inside the deduction
// it belongs to, at its final place; once collected it is shown on the board and the player
// picks it up, carries it (the mouse) or drags it (touch) and puts it down: on the deduction
// that lists it the piece is set and returns to its authored place, on a wrong deduction it
// flies back, on free space it stays. It grows while hovered, fades its pins out while it is
// handled, and fires events that scripts bind to.
//
// CIsEvidencePicked: true while its piece is carried and until the piece's next update after
// it was put down.
#include "game/objects/logic_object.h"
#include "reflection/function.h"
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class CDeduction;
class CZoomContent;
class CZoomSwitcher;

// A straight flight at constant speed towards a target.
struct EvidenceFlight {
    std::weak_ptr<CHierarchyObject2D> object;
    vec2 target{};
    float speed = 300.0f;
    bool absolute = true;
    bool running = false;
    // Bound by name to the flown object's registered function; unbound: none.
    Function<void()> endCallback;

    void Start(const std::shared_ptr<CHierarchyObject2D>& flown, const vec2& point, float unitsPerSecond);
    // True when the object moved this step. A step of dt <= 0 does nothing; the flight ends
    // on the target once the distance left is within one step (or nearly zero).
    bool Step(float dt);
    // Puts the object on the target and calls the end callback; nothing when not running.
    void Finish();
};

class CEvidence : public CLogicObject {
public:
    static constexpr std::int32_t kHoverCursorLayer = 10;
    static constexpr std::int32_t kCarryCursorLayer = 15;
    static constexpr std::int32_t kDragGfxParam = 13;
    static constexpr float kFlightSpeed = 500.0f;
    static constexpr float kFirstAppearGrowth = 2.25f;
    static constexpr float kFirstAppearSeconds = 1.5f;

    CEvidence();
    ~CEvidence() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Overrides.
    bool IsAnimating() const override;
    using CLogicObject::IsAnimating;
    // Ends hover, carry, flight, scaling and the close-up at once.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;

    // Use without an item; fromDrag is the start of a touch drag.
    void UseEvidence(bool fromDrag);
    void EnableDragEvidence() { dragEnabled_ = true; }
    void DisableDragEvidence() { dragEnabled_ = false; }
    void FireWrongMatch();
    void FireRightMatch();
    bool IsBlocked() const { return blocked_; }
    bool IsSet() const { return set_; }
    bool IsOptional() const { return optional_; }
    // On the board (shown there, whether or not the board is open now), carried, or its
    // close-up open.
    bool IsCollected() const;
    // Its own "Visible": a piece found while its board is closed is on the board all the same.
    bool IsOnBoard() const { return IsVisibleLocal(); }
    bool IsPicked() const { return carried_ || putDown_; }
    bool IsCarried() const { return carried_; }
    bool IsHovered() const { return hovered_; }
    bool IsScaling() const { return scaling_; }
    bool IsFlying() const { return flight_.running; }
    bool IsInitialized() const { return initialized_; }
    const vec2& GetPreferedShowPos() const { return preferedShowPos_; }
    const vec2& GetSavedStartPos() const { return savedStartPos_; }
    const vec2& GetBaseScale() const { return baseScale_; }
    const vec2& GetPickUpPoint() const { return pickUpPoint_; }
    std::shared_ptr<CHierarchyObject> GetSavedParent() const { return savedParent_.Lock(); }
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    void StartMagnify();
    void StartShrink();
    void ShowPins();
    void HidePins();
    void FlyTo(const vec2& point);
    void Appear();
    void FireFirstEnterOnce();
    void PlayFirstAppearEffect();
    void SaveParent();
    void RestoreParent();
    void OnFlightEnd();
    void FireDeductionWrong();
    void PickUp();
    void Release(bool putDownHere);
    void FinishCarry(bool dropped);
    void BeginDragFilter();
    void EndDragFilter();
    // Opens "Evidence zoom" from the piece, hiding the piece; a held item is put aside with
    // the mouse and back into the bar under touch logic. Nothing without the zoom.
    void OpenCloseUp();
    // The close-up's "OnHide": the piece shows again and a put-aside item returns. A second
    // call does nothing.
    void OnZoomClosed();
    bool IsCloseUpOpen() const { return closeUpOpen_; }
    // The rotation is the piece's, and the close-up shrinks back into it.
    void AdjustZoomParameters(SZoomTransition& transition) override;
    // "FakeZoomSwitcher", 0 x 0 at the piece's origin, aimed at the close-up: made once and
    // kept (and saved) as "Zoom switcher".
    void EnsureZoomSwitcher();
    std::shared_ptr<CZoomSwitcher> GetZoomSwitcher() const;
    void UpdateCursor();

    bool UsesTouchLogic() const;
    // The nearest CDeduction ancestor; empty when none.
    std::shared_ptr<CDeduction> GetDeduction() const;
    void PlaceOnBoard();
    // The end of the running scale animation, else the current scale.
    vec2 GetTargetScale() const;

    // Written by the board only.
    bool IsRegisteredWithMosaic() const { return registeredWithMosaic_; }
    void SetRegisteredWithMosaic(bool registered) { registeredWithMosaic_ = registered; }

    std::int32_t cursor = 2;
    std::int32_t insertedCursor = 10;

private:
    void ApplyScaleStep(float seconds);
    void MoveToEnd();

    EvidenceFlight flight_;
    bool carried_ = false;
    bool putDown_ = false;
    bool closeUpOpen_ = false;
    bool justPickedUp_ = false;
    bool registeredWithMosaic_ = false;
    bool scaling_ = false;
    bool set_ = false;
    bool blocked_ = false;
    bool optional_ = false;
    bool initialized_ = false;
    vec2 pickUpPoint_{};
    float scaleMax_ = 1.5f;
    vec2 scaleFrom_{1.0f, 1.0f};
    vec2 scaleTo_{1.0f, 1.0f};
    float remaining_ = 0.0f;
    float scaleTime_ = 0.5f;
    float duration_ = 1.5f;
    vec2 baseScale_{1.0f, 1.0f};
    reference_ptr<CZoomContent> evidenceZoom_;
    std::string disabledTexture_;
    bool firstEnterEvent_ = false;
    bool doFirstAppearEffect_ = false;
    bool callOnAppear_ = false;
    bool hovered_ = false;
    bool dragEnabled_ = true;
    reference_ptr<CHierarchyObject> savedParent_;
    vec2 savedStartPos_{};
    vec2 preferedShowPos_{};
    reference_ptr<CZoomSwitcher> zoomSwitcher_;
};

class CIsEvidencePicked : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False, whatever the negation, when the piece does not resolve.
    bool Check() override;

    reference_ptr<CEvidence> evidence;
};

} // namespace Velto
