// What the gears do with the grab and drag gestures the widgets input manager hands them.
#include "minigames/gears_on_pins/gear_object.h"

#include "game/objects/game_services.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "minigames/gears_on_pins/gears_services.h"

namespace Velto {

namespace {

// The device word of a touch gesture.
constexpr std::int32_t kTouchSource = 8;
// The pointer words: the right button, and touch.
constexpr std::int32_t kRightPointer = 1;
constexpr std::int32_t kTouchPointer = 3;
// The engine key of the right mouse button.
constexpr std::int32_t kRightButtonKey = 2;

// The release words of a drop that goes back to the start rather than staying on the pointer.
bool SendsBack(const SGrabGestureEventInfo& info) { return info.endMarker >= 3 && info.endMarker <= 5; }

// A drop counts where the pointer plus the drag's offset lies: pointer (100, 80) with offset (0,
// -20) gives (100, 60).
vec2 DropPoint(const SDragGestureEventInfo& info) {
    return {info.position.x + info.offset.x, info.position.y + info.offset.y};
}

} // namespace

void CGear2Object::GrabStart(SGrabGestureEventInfo& info) {
    // A preset start serves one grab: the flag falls here, and the next grab records the gear's
    // own position again.
    if (returnPreset_)
        returnPreset_ = false;
    else
        startPosition_ = GetPosition();
    held_ = true;
    info.offset = {0.0f, 0.0f};
    if (const std::shared_ptr<CGears2Minigame> board = GetBoard()) {
        board->RebuildMeshing();
        // A touch grab alone registers the gear as the board's held one; DragStart asks for that
        // gear when another is dragged.
        if (info.source == kTouchSource) {
            PlaySelectionEffect();
            board->ShowSelection(SelfGear());
            board->SetHeldGear(SelfGear());
        }
    }
    // The pin hears the gear leave although "attached Pin" still names it. BackToStart answers
    // with "OnGearAttached", which keeps the two events paired when the gear returns.
    if (const std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->RunEventActions("OnGearDetached");
}

void CGear2Object::GrabUpdate(SGrabGestureEventInfo& info) {
    // Once the right button has laid the gear down, held_ is false, and late updates of the same
    // grab must not reach the panel.
    if (!held_)
        return;
    CPanel::GrabUpdate(info);
    if (info.endMarker == 3) {
        StopSelectionEffect();
        if (const std::shared_ptr<CGears2Minigame> board = GetBoard())
            board->HideSelection();
    }
}

// Undoes a lift. The pin reference was kept during the grab or drag, so no new attach is needed:
// the position, the meshing and the pin's event are enough.
void CGear2Object::BackToStart() {
    SetPosition(startPosition_);
    if (const std::shared_ptr<CGears2Minigame> board = GetBoard())
        board->RebuildMeshing();
    if (const std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->RunEventActions("OnGearAttached");
}

void CGear2Object::GrabEnd(SGrabGestureEventInfo& info) {
    if (!held_)
        return;
    // Event actions run from here, such as the pin's in BackToStart, may release the gear; this
    // reference holds it until the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    held_ = false;
    StopSelectionEffect();
    const std::shared_ptr<CGears2Minigame> board = GetBoard();
    if (board) {
        board->SetHeldGear(nullptr);
        board->HideSelection();
        const std::shared_ptr<CGear2Object> self = SelfGear();
        if (board->AttachGear(self, info.position, SendsBack(info) ? nullptr : &info))
            return;
        if (board->PutDownGear(self, info.position, false))
            return;
    }
    // Reached when neither a pin nor an area took the gear, or when there is no board.
    if (SendsBack(info)) {
        BackToStart();
    } else if (grabCancelled_) {
        grabCancelled_ = false;
        // With nowhere to lie the gear goes back rather than lie free still naming its pin.
        if (!board || !board->PutDownGear(SelfGear(), info.position, true))
            BackToStart();
    } else {
        // held_ was lowered for the attempt. It must rise again with keepGrabbing, or the
        // following GrabUpdate and GrabEnd would return at once.
        held_ = true;
        info.keepGrabbing = true;
    }
}

void CGear2Object::GrabCancel(SGrabGestureEventInfo& info) {
    // Set before GrabEnd, which reads it to lay the gear down or send it back where an ordinary
    // release would leave it on the pointer.
    grabCancelled_ = true;
    GrabEnd(info);
}

void CGear2Object::MouseButtonDown(std::int32_t key) {
    CPanel::MouseButtonDown(key);
    if (key != kRightButtonKey || !held_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    StopSelectionEffect();
    // The held gear's centre follows the pointer: it is where the button went down.
    const std::shared_ptr<CGears2Minigame> board = GetBoard();
    if (board && board->PutDownGear(SelfGear(), GetPositionAbsolute(), true))
        board->RebuildMeshing();
    else
        BackToStart();
    // The grab itself may still be running: with held_ down, its remaining updates and its end are
    // ignored.
    held_ = false;
}

void CGear2Object::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CGears2Minigame> board = GetBoard();
    if (board) {
        // A gear a touch grab left selected goes down where it stands first.
        if (const std::shared_ptr<CGear2Object> held = board->GetHeldGear(); held && held.get() != this) {
            const vec2 at = held->GetPositionAbsolute();
            // The same order as in a drop: a pin first, an area if no pin takes the gear.
            if (!board->AttachGear(held, at, nullptr))
                board->PutDownGear(held, at, true);
        }
    }
    startPosition_ = GetPosition();
    held_ = true;
    info.offset = GearsDragOffset();
    if (board)
        board->RebuildMeshing();
    if (const std::shared_ptr<CGear2Pin> pin = GetAttachedPin())
        pin->RunEventActions("OnGearDetached");
}

// A drag cannot stay on the pointer as a grab can: without a pin, an area or a board the gear goes
// back to its start.
void CGear2Object::DragEnd(SDragGestureEventInfo& info) {
    if (!held_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    held_ = false;
    const vec2 point = DropPoint(info);
    if (const std::shared_ptr<CGears2Minigame> board = GetBoard()) {
        const std::shared_ptr<CGear2Object> self = SelfGear();
        if (board->AttachGear(self, point, nullptr) || board->PutDownGear(self, point, false))
            return;
    }
    BackToStart();
}

// A cancelled drag counts as a drop where it was cancelled, so the gear may still land on a pin
// there.
void CGear2Object::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// The gear gave up its pin when it was taken, so the way back is found by place: the stored start
// is turned into world coordinates and offered to the board as an attach point. If that fails, the
// gear is laid down for the drop point. Without a board nothing moves.
void CGears3Object::ReturnToStart(const vec2& dropPoint) {
    const std::shared_ptr<CGears3Minigame> board = GetBoard();
    if (!board)
        return;
    const std::shared_ptr<CGears3Object> self = SelfGear();
    if (!board->AttachGear(self, board->LocalToWorld(startPosition_, false), false))
        board->PutDownGear(self, dropPoint, true);
}

// Expects the gear to stand at its goal already. A gear dropped at (300, 200) and returned to
// (100, 50) is attached or laid down there first, then flies from the first point to the second.
void CGears3Object::FlyBackFrom(const vec2& from) {
    const vec2 to = GetPosition();
    FlyTo(from, to, kFlyBackSeconds, false, 0);
}

void CGears3Object::FinishDrop(bool quietHud) {
    // Forgets the start, so that the next GrabStart records a new one.
    startPosition_ = {0.0f, 0.0f};
    if (quietHud) {
        if (IGameHud* hud = GetGameHud()) {
            hud->HideCursorText();
            hud->SetContextObject(nullptr);
        }
    }
    // The callers have just set the rest layer, so the flying layer must come after them. Meshing
    // waits for the landing, where OnFlightFinishedHook takes over.
    if (IsFlightActive())
        SetGfxParamInSubtree(kFlyingLayer);
    else if (const std::shared_ptr<CGears3Minigame> board = GetBoard())
        board->RebuildMeshing();
}

void CGears3Object::GrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    info.offset = {0.0f, 0.0f};
    info.renderGroup = -1;
    SetGfxParamInSubtree(kHeldLayer);
    held_ = true;
    // This clears "attached Pin", so from here on startPosition_ is what leads back. It also comes
    // before the rebuild, which then finds the gear off its pin.
    DetachFromPin(true);
    if (const std::shared_ptr<CGears3Minigame> board = GetBoard()) {
        // (0, 0) is no start; a displacement's start is kept.
        if (startPosition_.x == 0.0f && startPosition_.y == 0.0f)
            startPosition_ = board->WorldToLocal(info.position, false);
        board->RebuildMeshing();
    }
    if (info.button == kTouchPointer)
        PlaySelectionEffect();
    if (IGameHud* hud = GetGameHud()) {
        hud->HideCursorText();
        hud->SetContextObject(nullptr);
    }
}

void CGears3Object::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParamInSubtree(kRestLayer);
    held_ = false;
    if (const std::shared_ptr<CGears3Minigame> board = GetBoard()) {
        if (info.button == kRightPointer) {
            const vec2 from = GetPosition();
            ReturnToStart(info.position);
            FlyBackFrom(from);
        } else {
            // A mouse can go on carrying a gear that found no pin, so the input manager takes the
            // grab over; a lifted finger cannot, and the gear returns to its start.
            const bool handOver = info.button != kTouchPointer;
            if (!board->AttachGear(SelfGear(), info.position, handOver)) {
                if (!handOver) {
                    ReturnToStart(info.position);
                } else {
                    // The gear stays on the pointer.
                    SetPositionAbsolute(info.position);
                    if (const std::shared_ptr<IWidgetsInputManager> manager = GearsInputManager())
                        manager->TakeOverGrab(SelfGear());
                }
            }
        }
    }
    if (info.button == kTouchPointer)
        StopSelectionEffect();
    FinishDrop(false);
}

void CGears3Object::GrabCancel(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParamInSubtree(kRestLayer);
    held_ = false;
    // A cancel tries no pin at the pointer and starts no flight: the gear is put back directly.
    ReturnToStart(info.position);
    if (info.button == kTouchPointer)
        StopSelectionEffect();
    FinishDrop(false);
}

void CGears3Object::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    held_ = true;
    DetachFromPin(true);
    info.offset = GearsDragOffset();
    info.renderGroup = -1;
    SetGfxParamInSubtree(kHeldLayer);
    const std::shared_ptr<CGears3Minigame> board = GetBoard();
    if (board) {
        // A drag replaces whatever start was kept, where GrabStart keeps one that is not (0, 0).
        startPosition_ = board->WorldToLocal(info.position, false);
        board->RebuildMeshing();
    }
    if (IGameHud* hud = GetGameHud()) {
        hud->HideCursorText();
        // A finger does not hover, so the name that MouseEnter shows for a mouse is shown during
        // the drag. FinishDrop(true) takes it away again.
        if (info.source == kTouchSource && board) {
            hud->SetContextObject(SelfGear());
            hud->ShowCursorText(board->GetGearName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
        }
    }
}

void CGears3Object::DragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParamInSubtree(kRestLayer);
    held_ = false;
    const vec2 point = DropPoint(info);
    if (const std::shared_ptr<CGears3Minigame> board = GetBoard(); board && !board->AttachGear(SelfGear(), point, false)) {
        // Read before ReturnToStart moves the gear; afterwards the flight would start and end at
        // the same point.
        const vec2 from = GetPosition();
        ReturnToStart(point);
        FlyBackFrom(from);
    }
    FinishDrop(true);
}

void CGears3Object::DragCancel(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParamInSubtree(kRestLayer);
    held_ = false;
    // Unlike DragEnd, this offers the gear no pin at the drop point; the point matters just when
    // the start has no pin to take it.
    ReturnToStart(DropPoint(info));
    FinishDrop(true);
}

} // namespace Velto
