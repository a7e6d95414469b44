#pragma once
// CMMPowerExplosion: a bar beside the match-many board that charges as objects made from its
// template are destroyed. Full, it can be grabbed (dragged on touch devices) and dropped onto
// the board: near enough to an object it blows up the cells around that object and shakes the
// board, now or after its delay; too far, it goes home still full.
#include "reflection/reference_ptr.h"
#include "widgets/progress_bar.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMatchManyMinigame;
class CMMObject;
class CParticleEffect2D;
class CScenario;

class CMMPowerExplosion : public CProgressBar {
public:
    // A drop at least this far from the nearest object misses.
    static constexpr float kUseDistance = 50.0f;
    // The input filter's entry and the cursor layer of a carried power-up; its render layer.
    static constexpr std::int32_t kFilterKey = 5;
    static constexpr std::int32_t kCursorLayer = 8;
    static constexpr std::int32_t kDragLayer = 60000;

    CMMPowerExplosion();
    ~CMMPowerExplosion() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnEnter() override;
    void OnLeave() override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo&) override { OnDragBegin(); }
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo&) override { CancelDrag(); }
    void GrabStart(SGrabGestureEventInfo&) override { OnDragBegin(); }
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    // End kind 1 cancels; a miss keeps the grab going. The end of a drag already cancelled
    // drops nothing.
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo&) override { CancelDrag(); }
    // Only when full and the hint screen is not up: Grab on a desktop, Drag on a mobile device.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // The object's template is this one's "Object template": one more towards full; "OnFull
    // scenario" and "OnPowerUpFull" as it becomes full. The charge never passes full.
    // True when the object is of this one's template, so it counted.
    bool ChargeFrom(const std::shared_ptr<CMMObject>& object);
    bool IsChargedBy(const std::shared_ptr<CMMObject>& object) const;
    void ResetCharge();
    // The drop: a miss leaves the dragging flag set.
    void UseAt(const vec2& point);
    void Detonate();
    void CancelDrag();
    // A dialog opening in the scene ends a drag.
    void OnOpenDialog();
    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;

    std::int32_t GetCharge() const { return charge_; }
    void SetCharge(std::int32_t charge) { charge_ = charge; }
    std::int32_t GetActivationCount() const { return activationCount_; }
    bool IsDragging() const { return dragging_; }
    const vec2& GetHomePosition() const { return homePosition_; }
    const vec2& GetUsePoint() const { return usePoint_; }
    float GetDelayTimer() const { return delayTimer_; }

private:
    void OnDragBegin();
    void SetDragInputFilter();
    void ClearPowerUpInputFilter();
    void ShowCharge();
    // The use scenario's targets and vec2 keys on the nearest object's row (or column).
    void AlignUseScenario(bool alongX);
    void Subscribe(bool on);

    std::int32_t activationCount_ = 50;
    std::int32_t charge_ = 0;
    reference_ptr<CMMObject> objectTemplate_;
    float shakePower_ = 15000.0f;
    std::int32_t shakeCount_ = 1;
    float shakeInterval_ = 0.1f;
    std::int32_t explosionType_ = 0;
    std::int32_t explosionSize_ = 3;
    std::int32_t explosionMaxOffset_ = 3;
    reference_ptr<CParticleEffect2D> particleEffect_;
    bool centreParticleEffect_ = true;
    reference_ptr<CScenario> onFullScenario_;
    reference_ptr<CScenario> onUseScenario_;
    reference_ptr<CScenario> progressScenario_;
    bool alignToMouseY_ = false;
    bool alignToMouseX_ = false;
    float delayToExplosion_ = 0.0f;

    bool dragging_ = false;
    vec2 homePosition_{0.0f, 0.0f};
    mutable std::weak_ptr<CMatchManyMinigame> minigame_;
    float shakeTimer_ = 0.0f;
    std::int32_t shakesRemaining_ = 0;
    vec2 usePoint_{0.0f, 0.0f};
    float delayTimer_ = -1.0f;
    bool subscribed_ = false;
    bool subscribeOnFirstUpdate_ = true;
};

} // namespace Velto
