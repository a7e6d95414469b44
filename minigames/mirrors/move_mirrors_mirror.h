#pragma once
// CMoveMirrorsMGMirror: the piece the player moves from box to box, by a drag, a mouse grab
// (a grab let go where it cannot land stays on the pointer) or a touch grab. Its four sides
// reflect or not; a carried mirror, or one just handed to the pointer by a swap, is invisible
// to the lasers. Every completed, returned or cancelled move re-traces the lasers.
#include "minigames/framework/minigame_object.h"
#include "minigames/mirrors/laser_direction.h"

#include <memory>

namespace Velto {

class CMoveMirrorsMGBox;
class CMoveMirrorsMinigame;

class CMoveMirrorsMGMirror : public CMinigameObject {
public:
    static constexpr float kReturnSeconds = 0.25f;

    CMoveMirrorsMGMirror();
    ~CMoveMirrorsMGMirror() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;

    // The side a laser of that direction enters through reflects.
    bool CanReflectFrom(LaserDirection direction) const;
    // The first reflecting side other than the entry side, in the order top, bottom, left,
    // right; None when there is none.
    LaserDirection GetExitDirection(LaserDirection direction) const;

    void SetSides(bool top, bool bottom, bool left, bool right) {
        top_ = top;
        bottom_ = bottom;
        left_ = left;
        right_ = right;
    }
    bool IsCarried() const { return carried_; }
    bool IsPendingCarry() const { return pendingCarry_; }
    void SetPendingCarry(bool on) { pendingCarry_ = on; }
    // In a box and neither carried nor pending.
    bool BlocksLasers() const { return !carried_ && !pendingCarry_; }
    const vec2& GetReturnPosition() const { return returnPosition_; }

    std::shared_ptr<CMoveMirrorsMinigame> GetOwner() const;

private:
    bool IsOwnerInteractive() const;
    void FlyBack();
    void CarryOn();
    void EndMove();
    std::shared_ptr<CMoveMirrorsMGMirror> Self();

    bool top_ = false;
    bool bottom_ = false;
    bool left_ = false;
    bool right_ = false;

    vec2 returnPosition_{};
    bool carried_ = false;
    bool pendingCarry_ = false;
};

} // namespace Velto
