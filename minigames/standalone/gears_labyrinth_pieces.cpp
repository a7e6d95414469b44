/*
 * Links path points into a two-way graph, turns gears in timed steps and notes when a handle is
 * dragged. The blocked flags of the path points tie the parts together: gears set and clear them.
 * When a handle crosses a gear, CheckPassage blocks two of the gear's points, records which pair
 * to free later and starts a quarter turn. Update advances that turn frame by frame, then
 * OnRotationFinished fires the angle event and frees the recorded pair. StopAnimations reaches the
 * same end at once.
 */
#include "minigames/standalone/gears_labyrinth_pieces.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <type_traits>

namespace Velto {

VELTO_RTTI_CLASS(CGLPathpoint, CPanel, "CGLPathpoint", 0);
VELTO_RTTI_CLASS(CGearsLabyrinthGear, CPanel, "CGearsLabyrinthGear", 0);
VELTO_RTTI_CLASS(CGearsLabyrinthHandle, CMinigameObject, "CGearsLabyrinthHandle", 0);

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kGLMarkerSize = 10.0f;

// A gear's point references may be unset or no longer resolve, so callers can pass the result of
// Lock unchecked.
void SetBlockedIf(const std::shared_ptr<CGLPathpoint>& point, bool blocked) {
    if (point)
        point->SetBlocked(blocked);
}

} // namespace

// CGLPathpoint

bool CGLPathpoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGLPathpoint;
    bool ok = true;
    // The add stands left of &&, so a failed field clears ok yet the later fields are still
    // registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    // OnNotification compares a field's name with this text, so the two must change together.
    add(CreateReferenceVectorField<CGLPathpoint>("", "Next pathpoints", VELTO_FIELD_OFFSET(C, nextPathpoints_)));
    add(CreateBoolField("", "Start pathpoint", VELTO_FIELD_OFFSET(C, start_)));
    add(CreateBoolField("", "End pathpoint", VELTO_FIELD_OFFSET(C, end_)));
    add(CreateBoolField("", "Special pathpoint", VELTO_FIELD_OFFSET(C, special_)));
    add(CreateBoolField("", "Checkpoint pathpoint", VELTO_FIELD_OFFSET(C, checkpoint_)));
    add(CreateBoolField("", "Blocked", VELTO_FIELD_OFFSET(C, blocked_)));
    add(CreateFloatField("", "Progress", VELTO_FIELD_OFFSET(C, progress_)));
    ok = classInfo->AddFunction(MakeFunctionDef("Block", &C::Block)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Unblock", &C::Unblock)) != nullptr && ok;
    for (const char* event : {"OnPathpointPassed", "OnPathpointPassedForward", "OnPathpointPassedBackward"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CGLPathpoint::CGLPathpoint() = default;
CGLPathpoint::~CGLPathpoint() = default;

bool CGLPathpoint::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CGLPathpoint::ShowAsMarker() {
    SetTexture("_whitetex.png");
    SetWidth(kGLMarkerSize);
    SetHeight(kGLMarkerSize);
    SetPivotInCenter(true);
}

std::shared_ptr<CGLPathpoint> CGLPathpoint::GetNeighbour(std::int32_t index) const {
    // A negative index has to be refused before the cast below, where it would become a huge
    // std::size_t.
    if (index < 0 || index >= GetNeighbourCount())
        return nullptr;
    return neighbours_[static_cast<std::size_t>(index)].Lock();
}

void CGLPathpoint::AddNeighbour(const std::shared_ptr<CGLPathpoint>& point) {
    if (!point)
        return;
    // Compares resolved objects. An entry that no longer resolves gives null and never equals the
    // point, but it stays in the list and still counts in GetNeighbourCount.
    for (const reference_ptr<CGLPathpoint>& entry : neighbours_)
        if (entry.Lock() == point)
            return;
    reference_ptr<CGLPathpoint> entry;
    entry = point;
    neighbours_.push_back(entry);
}

void CGLPathpoint::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    ShowAsMarker();
}

// Makes a forward link known at both ends: if A lists B, A takes B as a neighbour and B receives A
// through AddNeighbour. A target may get its back link before its own OnLoaded runs, so
// neighbours_ must not be cleared here.
void CGLPathpoint::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CGLPathpoint> self = DynamicCast<CGLPathpoint>(GetSelf());
    for (const reference_ptr<CGLPathpoint>& entry : nextPathpoints_)
        if (const std::shared_ptr<CGLPathpoint> target = entry.Lock()) {
            neighbours_.push_back(entry);
            target->AddNeighbour(self);
        }
    if (IsInEditor())
        ShowAsMarker();
    else
        SetVisible(false);
}

void CGLPathpoint::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field || field->GetName() != "Next pathpoints")
        return;
    neighbours_.clear();
    for (const reference_ptr<CGLPathpoint>& entry : nextPathpoints_)
        if (entry.Lock())
            neighbours_.push_back(entry);
}

void CGLPathpoint::Update(float seconds) {
    CPanel::Update(seconds);
    if (!IsInEditor())
        return;
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    // Draws the forward links rather than neighbours_, so a link listed at one end shows as one
    // line.
    for (const reference_ptr<CGLPathpoint>& entry : nextPathpoints_)
        if (const std::shared_ptr<CGLPathpoint> target = entry.Lock())
            renderer->AddDebugLine(GetPositionAbsolute(), target->GetPositionAbsolute(), color{1.0f, 1.0f, 1.0f, 1.0f});
}

// CGearsLabyrinthGear

bool CGearsLabyrinthGear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthGear;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CGLPathpoint>("", "Pathpoint to block", VELTO_FIELD_OFFSET(C, pathpointToBlock_)), 0);
    add(CreateIntField("", "gear_current_setting", VELTO_FIELD_OFFSET(C, setting_)), 0);
    add(CreateReferenceField<CGLPathpoint>("", "Pathpoint 1", VELTO_FIELD_OFFSET(C, pathpoint1_)), 0);
    add(CreateReferenceField<CGLPathpoint>("", "Pathpoint 2", VELTO_FIELD_OFFSET(C, pathpoint2_)), 0);
    add(CreateReferenceField<CGLPathpoint>("", "Pathpoint 3", VELTO_FIELD_OFFSET(C, pathpoint3_)), 0);
    add(CreateBoolField("", "Unblock Automatically", VELTO_FIELD_OFFSET(C, unblockAutomatically_)), 0);
    ok = classInfo->AddFunction(MakeFunctionDef("RotateLeft90", &C::RotateLeft90)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateRight90", &C::RotateRight90)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateLeft45", &C::RotateLeft45)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateRight45", &C::RotateRight45)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ChangeDirectionOfNextRotation", &C::ChangeDirectionOfNextRotation)) !=
             nullptr &&
         ok;
    // Turn and OnRotationFinished pass these same strings to RunEventActions, so a name changed
    // here must change there too.
    for (const char* event : {"On Angle 0", "On Angle 90", "On Angle 180", "On Angle 270", "On Angle 45 135 225 315",
                              "On RotateLeft90 Start", "On RotateRight90 Start", "On RotateLeft45 Start",
                              "On RotateRight45 Start"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "unblock 1 after rotation", VELTO_FIELD_OFFSET(C, unblock1_)), kFieldFlagReported);
    add(CreateBoolField("", "unblock 3 after rotation", VELTO_FIELD_OFFSET(C, unblock3_)), kFieldFlagReported);
    add(CreateBoolField("", "change rotation direction", VELTO_FIELD_OFFSET(C, changeDirection_)), kFieldFlagReported);
    add(CreateBoolField("", "Set skip rotation", VELTO_FIELD_OFFSET(C, setSkipRotation_)), 0);
    add(CreateIntField("", "Skip rotation", VELTO_FIELD_OFFSET(C, skipRotation_)), 0);
    return ok;
}

CGearsLabyrinthGear::CGearsLabyrinthGear() = default;
CGearsLabyrinthGear::~CGearsLabyrinthGear() = default;

void CGearsLabyrinthGear::RotateLeft90() { Turn(ETurn::Left90); }
void CGearsLabyrinthGear::RotateRight90() { Turn(ETurn::Right90); }
void CGearsLabyrinthGear::RotateLeft45() { Turn(ETurn::Left45); }
void CGearsLabyrinthGear::RotateRight45() { Turn(ETurn::Right45); }

// Moves setting_ to its end value at once, while Update brings the picture there over
// kRotationSeconds. A request during a running turn is dropped, not queued.
void CGearsLabyrinthGear::Turn(ETurn turn) {
    if (changeDirection_) {
        // Cleared before the opposite call, which comes back into Turn: with the flag still set
        // the two would call each other without end. The flag is used up even if a running turn
        // then drops the opposite request.
        changeDirection_ = false;
        switch (turn) {
        case ETurn::Left90: RotateRight90(); break;
        case ETurn::Right90: RotateLeft90(); break;
        case ETurn::Left45: RotateRight45(); break;
        case ETurn::Right45: RotateLeft45(); break;
        }
        return;
    }
    if (rotating_)
        return;
    const char* event = "";
    switch (turn) {
    case ETurn::Left90:
        setting_ -= 90;
        step_ = -kHalfPi;
        event = "On RotateLeft90 Start";
        break;
    case ETurn::Right90:
        setting_ += 90;
        step_ = kHalfPi;
        event = "On RotateRight90 Start";
        break;
    case ETurn::Left45:
        setting_ -= 45;
        step_ = -kQuarterPi;
        event = "On RotateLeft45 Start";
        break;
    case ETurn::Right45:
        setting_ += 45;
        step_ = kQuarterPi;
        event = "On RotateRight45 Start";
        break;
    }
    // One correction is enough while setting_ starts within 0 to 359: a left turn from 0 gives -90
    // and then 270, a right turn from 270 gives 360 and then 0.
    if (setting_ < 0)
        setting_ += 360;
    if (setting_ > 359)
        setting_ -= 360;
    elapsed_ = 0.0f;
    // Set before the start event runs, so a turn requested from inside its actions meets the check
    // above and is dropped.
    rotating_ = true;
    // The turn is relative to the panel's present angle, which need not agree with setting_.
    startAngle_ = GetRotation();
    RunEventActions(event);
    SetBlockedIf(pathpointToBlock_.Lock(), true);
}

bool CGearsLabyrinthGear::IsAnimating() const { return rotating_ || CPanel::IsAnimating(); }

void CGearsLabyrinthGear::Update(float seconds) {
    CPanel::Update(seconds);
    if (!rotating_)
        return;
    elapsed_ += seconds;
    // The clamp makes a full step come out whatever the frame length: 0.48 s plus a frame of 0.05
    // s gives 0.53, cut to 0.5. At exactly 0.5 s the turn is still running and ends on a later
    // frame.
    if (elapsed_ > kRotationSeconds) {
        elapsed_ = kRotationSeconds;
        // Has to be false before OnRotationFinished, which frees the gear's points only while no
        // turn is running.
        rotating_ = false;
        SetBlockedIf(pathpointToBlock_.Lock(), false);
        OnRotationFinished();
    }
    // Linear in time: a right quarter turn from 0 stands at about 0.785 after 0.25 s.
    SetRotation(startAngle_ + step_ * elapsed_ / kRotationSeconds);
}

// Sets the full step directly instead of going through elapsed_, which is reset. With no turn
// running, just the panel's own animations stop and no angle event fires.
void CGearsLabyrinthGear::StopAnimations() {
    CPanel::StopAnimations();
    if (!rotating_)
        return;
    elapsed_ = 0.0f;
    rotating_ = false;
    OnRotationFinished();
    SetRotation(startAngle_ + step_);
    SetBlockedIf(pathpointToBlock_.Lock(), false);
}

void CGearsLabyrinthGear::UnblockPair(const std::shared_ptr<CGLPathpoint>& a, const std::shared_ptr<CGLPathpoint>& b) {
    SetBlockedIf(a, false);
    SetBlockedIf(b, false);
}

// Picks the event by setting_, which Turn has already moved to the end angle, so a left quarter
// turn from 0 fires "On Angle 270". A setting that is not a multiple of 45 fires none.
void CGearsLabyrinthGear::OnRotationFinished() {
    switch (setting_) {
    case 0: RunEventActions("On Angle 0"); break;
    case 90: RunEventActions("On Angle 90"); break;
    case 180: RunEventActions("On Angle 180"); break;
    case 270: RunEventActions("On Angle 270"); break;
    case 45:
    case 135:
    case 225:
    case 315: RunEventActions("On Angle 45 135 225 315"); break;
    default: break;
    }
    const std::shared_ptr<CGLPathpoint> p1 = pathpoint1_.Lock();
    const std::shared_ptr<CGLPathpoint> p2 = pathpoint2_.Lock();
    const std::shared_ptr<CGLPathpoint> p3 = pathpoint3_.Lock();
    // rotating_ is tested after the event because its actions may have started another turn;
    // freeing then waits for that one. The flags are not cleared here, so they act again when a
    // later turn ends.
    if (unblock1_ && !rotating_ && p1 && unblockAutomatically_)
        UnblockPair(p1, p2);
    if (unblock3_ && !rotating_ && p3 && unblockAutomatically_)
        UnblockPair(p3, p2);
}

// Treats pathpoint 2 as the middle of the gear, with 1 and 3 as its sides. Entering the middle
// from a side turns the gear and returns the opposite side. Leaving the middle returns null and
// marks the side left behind as free to open.
std::shared_ptr<CGLPathpoint> CGearsLabyrinthGear::CheckPassage(const std::shared_ptr<CGLPathpoint>& previous,
                                                                const std::shared_ptr<CGLPathpoint>& current) {
    if (!previous || !current)
        return nullptr;
    const std::shared_ptr<CGLPathpoint> r1 = pathpoint1_.Lock();
    const std::shared_ptr<CGLPathpoint> r2 = pathpoint2_.Lock();
    const std::shared_ptr<CGLPathpoint> r3 = pathpoint3_.Lock();
    const auto is = [](const std::shared_ptr<CGLPathpoint>& point, const std::shared_ptr<CGLPathpoint>& gearPoint) {
        return gearPoint && point == gearPoint;
    };
    std::shared_ptr<CGLPathpoint> result;
    if (is(previous, r1) && is(current, r2)) {
        // The flags are set before the turn starts, ready for its end: that frees 3 and 2, while
        // 1, where the handle came from, stays blocked.
        unblock1_ = false;
        unblock3_ = true;
        SetBlockedIf(r1, true);
        SetBlockedIf(r2, true);
        result = r3;
        RotateRight90();
    } else if (is(previous, r3) && is(current, r2)) {
        // The mirror case: the gear turns left, and its end frees 1 and 2 but not 3.
        unblock1_ = true;
        unblock3_ = false;
        SetBlockedIf(r3, true);
        SetBlockedIf(r2, true);
        result = r1;
        RotateLeft90();
    } else if (is(previous, r2) && is(current, r3)) {
        // The handle has moved on to 3, so side 1 may open as well; unblock3_ keeps its value.
        unblock1_ = true;
    } else if (is(previous, r2) && is(current, r1)) {
        unblock3_ = true;
    }
    // A turn started above has set rotating_, which leaves the freeing to OnRotationFinished. With
    // the gear at rest, the marked pairs are freed in this same call.
    if (unblock1_ && !rotating_ && r1 && unblockAutomatically_)
        UnblockPair(r1, r2);
    if (unblock3_ && !rotating_ && r3 && unblockAutomatically_)
        UnblockPair(r3, r2);
    return result;
}

// CGearsLabyrinthHandle

bool CGearsLabyrinthHandle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearsLabyrinthHandle;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CGLPathpoint>("", "Skip pathpoint", VELTO_FIELD_OFFSET(C, skipPathpoint_))) !=
           nullptr;
}

CGearsLabyrinthHandle::CGearsLabyrinthHandle() {
    // The minigame moves the handle every frame; a piece's notification reacts to its size only.
    static_assert(std::is_same_v<decltype(&CGearsLabyrinthHandle::OnNotification),
                                 void (CMinigameObject::*)(const std::shared_ptr<CClassField>&)>,
                  "a handle hears fields as a minigame piece does");
    // The assertion above holds because the address of an inherited method has the type of the
    // class declaring it. Overriding OnNotification in the handle would break the build, a sign
    // that this call needs rethinking.
    MarkPositionUnheard<CGearsLabyrinthHandle>();
    SetMoveWithDrag(false);
}
CGearsLabyrinthHandle::~CGearsLabyrinthHandle() = default;

void CGearsLabyrinthHandle::DragStart(SDragGestureEventInfo& info) {
    CMinigameObject::DragStart(info);
    dragging_ = true;
    // Not cleared in this class: WasDragged stays true after the first drag, while IsDragging
    // follows the current one.
    draggedOnce_ = true;
}

void CGearsLabyrinthHandle::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    dragging_ = false;
}

void CGearsLabyrinthHandle::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    // A cancelled drag has its own call, so without this line IsDragging would stay true after the
    // gesture is gone.
    dragging_ = false;
}

void CGearsLabyrinthHandle::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
    // Asked before every drag, so a saved "move with drag" never lets the handle follow the
    // pointer: the minigame moves it along the path.
    const_cast<CGearsLabyrinthHandle*>(this)->SetMoveWithDrag(false);
}

// Changes the position alone; without a resolved skip point the handle stays where it is.
void CGearsLabyrinthHandle::MoveToSkipPathpoint() {
    if (const std::shared_ptr<CGLPathpoint> point = skipPathpoint_.Lock())
        SetPositionAbsolute(point->GetPositionAbsolute());
}

} // namespace Velto
