#pragma once
// The gears of the gears-on-pins boards: round panels that sit on pins, mesh with the gears
// they overlap and turn when the rotation of a driving gear spreads to them. TGearObject holds
// what both variants share (the registered surface, the hit test, the size-to-radius rule, the
// hover and gesture offers, the selection effect, attach, detach and laying down, and the
// gear's steps of the spread); CGear2Object and CGears3Object are the registered classes.
#include "minigames/gears_on_pins/gears_variant.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Velto {

template <class V>
class TGearObject : public CPanel {
public:
    using Gear = typename V::Gear;
    using Pin = typename V::Pin;
    using Area = typename V::Area;
    using Board = typename V::Board;

    static constexpr std::int32_t kRestLayer = 7;
    static constexpr std::int32_t kFlyingLayer = 12;
    static constexpr std::int32_t kHeldLayer = 13;
    static constexpr std::int32_t kCursorLayer = 8;
    static constexpr std::int32_t kHandCursor = 2;
    static constexpr const char* kSelectionEffectName = "SelectedGearFx";
    // Within this the step the spread brings to a gear it reached before agrees with it.
    static constexpr float kStepAgreement = 0.01f;
    // A driving gear the spread reaches agrees when the step it brings is its own within this
    // share of it: float rounding along a chain stays far below, real disagreements far above.
    static constexpr float kDriverAgreement = 1e-4f;

    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    // "Radius" follows a change of "Width" or "Height": half the smaller of the two.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The hit test: the circle in the first variant, the widget's own in the second.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void OnFlightFinishedHook() override;

    // Strictly inside the circle of "Radius" about the absolute position.
    bool HitsCircle(float x, float y) const;
    // Onto the pin (empty clears "attached Pin"), with its "OnGearAttached" when asked.
    void AttachToPin(const std::shared_ptr<Pin>& pin, bool runEvents);
    // The second variant's: off the pin, with its "OnGearDetached" when asked. "attached Pin"
    // is cleared in any case.
    void DetachFromPin(bool runEvents);
    // Free of its pin, no pin event; moved to the point when there is an area.
    void PutDown(const std::shared_ptr<Area>& area, const vec2& point);
    // "attached Pin" when it names a live pin of this variant.
    std::shared_ptr<Pin> GetAttachedPin() const { return attachedPin_.Lock(); }
    std::shared_ptr<Pin> GetSkipAttachPin() const { return skipAttachPin_.Lock(); }
    // The gear's "SelectedGearFx" effects, all of them.
    void PlaySelectionEffect();
    void StopSelectionEffect();

    // The spread (one frame's state: the angle step in degrees, the group's key, whether the
    // spread reached the gear).
    // Marks everything reachable through the meshed-gear lists; nothing for key 0 or a gear
    // marked already.
    void MarkSpreadGroup(std::int32_t key);
    // A locked gear with a speed turns by dt times it and hands the step on; false on a jam.
    bool DriveSpread(float dt);
    // The step arriving from a meshed gear of that radius; false when it contradicts the step
    // this gear has or insists on. dt is the frame's, for a driving gear's own step.
    bool TakeSpread(float arrivingStep, float arrivingRadius, float dt);
    // Appended as it is, duplicates too.
    void AddMeshedGear(const std::shared_ptr<Gear>& gear) {
        meshed_.push_back(gear);
        liveMeshedEpoch_ = 0;
    }
    void ClearMeshedGears() {
        meshed_.clear();
        liveMeshedEpoch_ = 0;
    }
    const std::vector<std::weak_ptr<Gear>>& GetMeshedGears() const { return meshed_; }
    void ClearSpread() {
        angleStep_ = 0.0f;
        spreadGroup_ = 0;
        reached_ = false;
    }
    float GetAngleStep() const { return angleStep_; }
    std::int32_t GetSpreadGroup() const { return spreadGroup_; }
    // The deepest TakeSpread nesting since the last reset; main thread only.
    static std::uint32_t GetDeepestSpread() { return deepestSpread_; }
    static void ResetDeepestSpread() { deepestSpread_ = 0; }

    bool IsGearLocked() const { return gearLocked_; }
    // Directly, without a notification.
    void SetGearLocked(bool locked) { gearLocked_ = locked; }
    float GetRotationSpeed() const { return rotationSpeed_; }
    void SetRotationSpeed(float degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }
    // Locked with a speed: it insists on its own step.
    bool HasOwnSay() const { return gearLocked_ && rotationSpeed_ != 0.0f; }
    float GetRadius() const { return radius_; }
    std::int32_t GetGearBitMask() const { return gearBitMask_; }
    bool IsHeld() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    const vec2& GetStartPosition() const { return startPosition_; }
    void SetStartPosition(const vec2& position) { startPosition_ = position; }
    std::shared_ptr<Board> GetBoard() const { return board_.lock(); }
    void SetBoard(const std::shared_ptr<Board>& board) { board_ = board; }

protected:
    TGearObject();
    ~TGearObject() override;

    bool IsBoardInteractive() const;
    std::shared_ptr<Gear> SelfGear();
    bool TakeSpreadAt(float arrivingStep, float arrivingRadius, float dt, std::uint32_t depth);
    // The meshed gears as plain pointers, null where expired: no gear dies without moving the
    // link epoch, so the list taken under it needs no lock while it stays and the list is not
    // edited (an edit sets the epoch kept to 0, which the link epoch never is).
    const std::vector<Gear*>& LiveMeshedGears();
    void HighlightSelection(bool on);

    // What a frame's spread reads and writes of each gear, together in one line.
    bool gearLocked_ = false;
    bool reached_ = false;
    float rotationSpeed_ = 0.0f;
    float radius_ = 50.0f;
    float angleStep_ = 0.0f;
    std::int32_t spreadGroup_ = 0;
    std::vector<Gear*> liveMeshed_;
    std::uint64_t liveMeshedEpoch_ = 0;

    std::int32_t gearBitMask_ = 1;
    reference_ptr<Pin> skipAttachPin_;
    reference_ptr<Pin> attachedPin_;
    bool held_ = false;
    vec2 startPosition_{};
    std::vector<std::weak_ptr<Gear>> meshed_;
    std::weak_ptr<Board> board_;

    static inline std::uint32_t deepestSpread_ = 0;
};

class CGear2Object : public TGearObject<SGears2Variant> {
public:
    CGear2Object();
    ~CGear2Object() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The way back of a displaced gear, set from outside: the start position and the pin,
    // kept for the next grab. Nothing moves, no event runs.
    void PresetReturn(const vec2& startPosition, const std::shared_ptr<CGear2Pin>& pin);
    bool IsReturnPreset() const { return returnPreset_; }

    // The grab lifts the gear, keeping "attached Pin" until the drop; a drop that finds no
    // place keeps the gear on the pointer, unless the release word sends it back to its start.
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    // The right button lays a held gear into the nearest put-down area.
    void MouseButtonDown(std::int32_t key) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;

private:
    void BackToStart();

    bool returnPreset_ = false;
    bool grabCancelled_ = false;
};

class CGears3Object : public TGearObject<SGears3Variant> {
public:
    CGears3Object();
    ~CGears3Object() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The gear leaves its pin when taken; a drop that finds no place sends it back to its start
    // (in the board's coordinates, (0, 0) meaning none), flying where the drop was a drag.
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;

    static constexpr float kFlyBackSeconds = 0.25f;

private:
    void ReturnToStart(const vec2& dropPoint);
    void FlyBackFrom(const vec2& from);
    void FinishDrop(bool quietHud);
};

extern template class TGearObject<SGears2Variant>;
extern template class TGearObject<SGears3Variant>;

} // namespace Velto
