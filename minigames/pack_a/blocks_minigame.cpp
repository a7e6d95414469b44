/*
 * Lets the player drag blocks along pathpoints and turn them on rotators until the solution check
 * passes. A drag moves a block only where it overlaps no other, and its release snaps it to its
 * pathpoint and asks for the check. A click on a rotator starts a turn and hands angle, centre,
 * next stop and direction to the blocks on its stops; block and rotator then turn separately, at
 * the same speed, in their own Update. InitMinigame must run first, because it gathers the pieces
 * and gives them the link to the minigame that drags and clicks need.
 */
#include "minigames/pack_a/blocks_minigame.h"

#include "core/kyve_interface.h"
#include "core/saturating_cast.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/grid_helpers.h"
#include "minigames/path_points/block_routines.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CBlock, CPanel, "CBlock", 0);
VELTO_RTTI_CLASS(CBlocksRotator, CPanel, "CBlocksRotator", 0);
VELTO_RTTI_CLASS(CBlocksMinigame, CBaseMinigame, "CBlocksMinigame", 0);

namespace {

constexpr float kBlocksPi = 3.1415927f;
constexpr const char* kBlockSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

float Radians(std::int32_t degrees) { return static_cast<float>(degrees) * kBlocksPi / 180.0f; }

float SquaredDistance(const vec2& a, const vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float Distance(const vec2& a, const vec2& b) { return std::sqrt(SquaredDistance(a, b)); }

// Whole degrees rounded half up, before any reduction; a stored turn past the int range saturates.
std::int32_t RoundedDegrees(float radians) {
    // Adding 0.5 and taking the floor absorbs the small error of a turn added up in steps: 89.99
    // degrees gives 90, and -90.01 gives -90.
    return SaturatingFloatToInt(std::floor(radians * 180.0f / kBlocksPi + 0.5f));
}

std::shared_ptr<ICursor> BlocksCursor() {
    // Without a core or a cursor the helpers below do nothing.
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

void ShowCursorKind(std::int32_t kind) {
    if (const std::shared_ptr<ICursor> cursor = BlocksCursor())
        cursor->SetCursorType(CBlock::kCursorLayer, kind);
}

void ClearCursorLayer() {
    if (const std::shared_ptr<ICursor> cursor = BlocksCursor())
        cursor->SetCursor(CBlock::kCursorLayer, "");
}

// Every object of the class in the object's whole hierarchy, in tree order.
template <class T>
std::vector<std::weak_ptr<T>> CollectBlocksPieces(const CHierarchyObject& object) {
    // The list is weak, so it does not keep a deleted piece alive. An object outside any hierarchy
    // gives an empty list.
    std::vector<std::weak_ptr<T>> found;
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return found;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                found.push_back(typed);
    return found;
}

template <class T>
std::vector<std::shared_ptr<T>> LiveBlocksPieces(const std::vector<std::weak_ptr<T>>& list) {
    // Pieces that are gone are left out, so callers need no null test. The shared pointers keep
    // the rest alive while the caller walks the list, even if an event it triggers deletes one.
    std::vector<std::shared_ptr<T>> alive;
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

template <class T>
void SetReference(reference_ptr<T>& reference, const std::shared_ptr<T>& object) {
    // A null object becomes an empty reference, which clears whatever the reference named before.
    if (object)
        reference = object;
    else
        reference = reference_ptr<T>();
}

} // namespace

// The corners may come in any order, which matters for turned blocks, whose first corner need not
// be the upper left one.
SBlockRect BlockRectFromCorners(const vec2& a, const vec2& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Touching is not overlapping: rectangles from 0 to 50 and from 50 to 100 share a width of 0.
// Separate ones give a negative width or height. Blocks can therefore slide along each other edge
// to edge.
bool BlockRectsOverlap(const SBlockRect& a, const SBlockRect& b) {
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0.0f && height > 0.0f;
}

// CBlock

bool CBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlock;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        // The field is added before ok is tested, so a failure does not stop the fields after it.
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CPathpoint>("", "Start pathpoint", VELTO_FIELD_OFFSET(C, startPathpoint_)),
        "Connected Pathpoint that should be used as a start point for this Block.", 0);
    add(CreateReferenceField<CPathpoint>("", "Correct pathpoint", VELTO_FIELD_OFFSET(C, correctPathpoint_)),
        "Pathpoint to which player must move the block to finish the game.", 0);
    add(CreateIntField("", "Correct rotation", VELTO_FIELD_OFFSET(C, correctRotation_)),
        "Rotation angle in degrees that must be set for this block to finish the game. Note: you should use one of "
        "these values: 0, 90, 180, 270",
        0);
    add(CreateReferenceField<CPathpoint>("", "Next pathpoint", VELTO_FIELD_OFFSET(C, nextPathpoint_)), nullptr,
        kFieldFlagReported);
    add(CreateFloatField("", "Angle to rotate", VELTO_FIELD_OFFSET(C, angleToRotate_)), nullptr, kFieldFlagReported);
    add(CreateReferenceField<CPathpoint>("", "Current pathpoint", VELTO_FIELD_OFFSET(C, currentPathpoint_)), nullptr,
        kFieldFlagReported);
    add(CreateIntField("", "Start rotation", VELTO_FIELD_OFFSET(C, startRotation_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), nullptr, kFieldFlag40);
    for (const char* event : {kCorrectPathpointSet, kCorrectPathpointLeft})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CBlock::CBlock() = default;
CBlock::~CBlock() = default;

// The Velto:: prefix is needed here and in the calls like it below: a plain name would find the
// member itself and recurse.
std::int32_t CBlock::GetRotationDegrees(float radians) { return Velto::GetRotationDegrees(radians); }

bool CBlock::IsInPlace() const { return Velto::IsInPlace(*this); }

void CBlock::TakeStart() {
    // A block without a start pathpoint keeps the current one it has. The start rotation is the
    // angle at which the block was placed, and MoveToStart goes back to it.
    if (const std::shared_ptr<CPathpoint> start = startPathpoint_.Lock())
        currentPathpoint_ = start;
    startRotation_ = GetRotationDegrees();
}

void CBlock::Update(float seconds) {
    // The panel's own update is not run: a block has no animation of its own.
    if (angleToRotate_ > 0.0f) {
        // The speed is π radians, or 180 degrees, per second, so a quarter turn takes half a
        // second. The last step is cut to what is left, so the angle reaches exactly 0 and the
        // turn does not overshoot.
        const float step = std::min(kBlocksPi * seconds, angleToRotate_);
        angleToRotate_ -= step;
        Rotate(counterclockwise_ ? -step : step);
        if (angleToRotate_ <= 0.0f)
            EndTurn();
    }
    // The timer runs only during a drag and spaces out the move sounds in DragUpdate.
    if (dragging_)
        moveSoundTimer_ += seconds;
}

void CBlock::EndTurn() {
    // Takes back the shift of the pivot made by StartTurn. From here on the position means the
    // block's centre again, as a drag or a snap to a pathpoint needs.
    SetPivotInCenter(true);
    const std::shared_ptr<CPathpoint> previous = currentPathpoint_.Lock();
    currentPathpoint_ = nextPathpoint_;
    CheckCorrectPathpoint(previous, GetRotationDegrees());
}

void CBlock::OnLoaded() {
    CPanel::OnLoaded();
    // A block in the middle of a turn is on its way between two pathpoints and must stay there.
    // Any other is put on its pathpoint, which also settles one that was between points in a drag.
    if (IsTurning())
        return;
    if (const std::shared_ptr<CPathpoint> current = currentPathpoint_.Lock())
        SetPosition(current->GetPosition());
}

void CBlock::StartTurn(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next, bool counterclockwise) {
    angleToRotate_ = angle;
    SetPivotInCenter(false);
    // The pivot moves onto the rotator's centre; the position follows it there, so the
    // block stays where it is drawn and turns round that centre.
    const float a = -GetRotation();
    // The way to the centre is measured in the parent's axes but the pivot in the block's own, so
    // it is turned back by the block's rotation. For a block at 90 degrees, a centre 10 to the
    // right in the parent moves the pivot by (0, -10).
    const vec2 d{centre.x - GetPosition().x, centre.y - GetPosition().y};
    const vec2 pivot = GetPivot();
    SetPivot({pivot.x + d.x * std::cos(a) - d.y * std::sin(a), pivot.y + d.x * std::sin(a) + d.y * std::cos(a)});
    SetReference(nextPathpoint_, next);
    counterclockwise_ = counterclockwise;
}

// Does the rest of a turn in one jump. The old rotation is read first, because Rotate changes it
// and the check is given the earlier value.
void CBlock::CompleteTurn() {
    const std::int32_t before = GetRotationDegrees();
    Rotate(counterclockwise_ ? -angleToRotate_ : angleToRotate_);
    angleToRotate_ = 0.0f;
    SetPivotInCenter(true);
    const std::shared_ptr<CPathpoint> previous = currentPathpoint_.Lock();
    currentPathpoint_ = nextPathpoint_;
    CheckCorrectPathpoint(previous, before);
}

void CBlock::CheckCorrectPathpoint(const std::shared_ptr<CPathpoint>& previous, std::int32_t rotationDegrees) {
    Velto::CheckCorrectPathpoint(*this, previous, rotationDegrees);
}

void CBlock::PlaceOn(const std::shared_ptr<CPathpoint>& point, std::int32_t rotationDegrees) {
    const std::int32_t before = GetRotationDegrees();
    // A running turn is ended first: it puts the pivot back in the centre, without which the
    // position set below would place the block off its pathpoint. The point must not be null; both
    // callers test it.
    if (IsTurning())
        CompleteTurn();
    const std::shared_ptr<CPathpoint> previous = currentPathpoint_.Lock();
    currentPathpoint_ = point;
    SetPosition(point->GetPosition());
    SetRotation(Radians(rotationDegrees));
    CheckCorrectPathpoint(previous, before);
}

void CBlock::MoveToSolution() {
    // A block with no correct pathpoint stays where it is.
    if (const std::shared_ptr<CPathpoint> correct = correctPathpoint_.Lock())
        PlaceOn(correct, correctRotation_);
}

void CBlock::MoveToStart() {
    if (const std::shared_ptr<CPathpoint> start = startPathpoint_.Lock())
        PlaceOn(start, startRotation_);
}

std::shared_ptr<CPathpoint> CBlock::FindNearestReachablePathpoint(const vec2& p) const {
    return Velto::FindNearestReachablePathpoint<SLoadedNeighbours>(*this, p);
}

vec2 CBlock::ProjectOntoPath(const vec2& p) const {
    return Velto::ProjectOntoPath<SLoadedNeighbours>(*this, p, GetPosition());
}

void CBlock::DragStart(SDragGestureEventInfo&) {
    const std::shared_ptr<CBlocksMinigame> minigame = minigame_.lock();
    // No drag starts while a rotator turns, since a carried block would be pulled away from the
    // centre it turns round. A block that InitMinigame has not linked to a minigame cannot be
    // dragged either.
    if (minigame && !minigame->IsAnyRotatorTurning())
        dragging_ = true;
}

void CBlock::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    const std::shared_ptr<CPathpoint> current = currentPathpoint_.Lock();
    const std::shared_ptr<CBlocksMinigame> minigame = minigame_.lock();
    if (!current || !minigame)
        return;
    // The pathpoint check may run event actions that let go of this block, so it is held until the
    // method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The pointer is given in world coordinates, but positions of blocks are compared in the
    // parent's.
    const vec2 p = WorldToParent(info.position, false);
    const std::shared_ptr<CPathpoint> nearest = FindNearestReachablePathpoint(p);
    if (!nearest)
        return;
    const vec2 target = ProjectOntoPath(p);
    // The block follows only while the pointer is near the path and the step is short, so it
    // cannot jump to a distant stretch. Written as a negation, the test also refuses a distance
    // that is not a number.
    if (!(Distance(target, p) < kMaxDragDistance && Distance(target, GetPosition()) < kMaxDragDistance))
        return;
    const vec2 old = GetPosition();
    // The block is moved on trial, because OverlapsAnotherBlock reads its corners from where it
    // stands. If it overlaps another, or another block holds the nearest pathpoint, it goes back
    // and the pathpoint stays the same.
    SetPosition(target);
    const CBlock* other = minigame->FindBlockStandingOn(nearest.get());
    if (minigame->OverlapsAnotherBlock(*this) || (other != nullptr && other != this)) {
        SetPosition(old);
        return;
    }
    // The sound is played again only after its set duration has passed, and tiny moves stay
    // silent.
    if (Distance(old, target) > kSilentMove && minigame->GetSoundDuration() <= moveSoundTimer_) {
        minigame->PlayMoveSound();
        moveSoundTimer_ = 0.0f;
    }
    const std::shared_ptr<CPathpoint> previous = current;
    // The block belongs to the new pathpoint as soon as that is the nearest one, even while it is
    // still drawn between two.
    currentPathpoint_ = nearest;
    CheckCorrectPathpoint(previous, GetRotationDegrees());
}

void CBlock::DragEnd(SDragGestureEventInfo&) {
    if (!dragging_)
        return;
    const std::shared_ptr<CPathpoint> current = currentPathpoint_.Lock();
    if (!current)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Snaps to the last pathpoint that DragUpdate accepted, so a released block does not rest
    // between points.
    SetPosition(current->GetPosition());
    // One second is credited in advance, so the next drag can sound at its first move if the
    // sound's duration is no more than 1.
    moveSoundTimer_ = 1.0f;
    dragging_ = false;
    if (const std::shared_ptr<CBlocksMinigame> minigame = minigame_.lock())
        minigame->CheckSolved();
}

// A cancelled drag is not taken back: the block snaps to its latest pathpoint and the solution is
// checked as after a release.
void CBlock::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CBlock::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    ShowCursorKind(cursor_);
}

void CBlock::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    ClearCursorLayer();
}

void CBlock::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

// CBlocksRotator

bool CBlocksRotator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlocksRotator;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    const auto stop = [&](const char* name, std::uint16_t offset, const char* where) {
        add(CreateReferenceField<CPathpoint>("", name, offset),
            (std::string("Connected Pathpoint lying ") + where +
             " of the Rotator. Note: leave this field empty if you don't want the rotator to stop in this position.")
                .c_str(),
            0);
    };
    CClassTypeInfo::BeginGroup("");
    stop("Top Connected Pathpoint", VELTO_FIELD_OFFSET(C, top_), "in the upper part");
    stop("Bottom Connected Pathpoint", VELTO_FIELD_OFFSET(C, bottom_), "in the lower part");
    stop("Left Connected Pathpoint", VELTO_FIELD_OFFSET(C, left_), "on the left side");
    stop("Right Connected Pathpoint", VELTO_FIELD_OFFSET(C, right_), "on the right side");
    add(CreateBoolField("", "Counterclockwise Rotation", VELTO_FIELD_OFFSET(C, counterclockwise_)),
        "Select this option if object should rotate counterclockwise. Default is clockwise.", 0);
    add(CreateUIntField("", "Steps To Change Rotation", VELTO_FIELD_OFFSET(C, stepsToChangeRotation_)),
        "Number of rotations after which the direction of rotation is changed. Note: if default 0 value is set then "
        "the direction of rotation will not be changed.",
        0);
    add(CreateIntField("", "Rotator Start Angle", VELTO_FIELD_OFFSET(C, startAngle_)),
        "Rotator start angle in degrees. Note: you should use one of these values: 0, 90, 180, 270", 0);
    add(CreateFloatField("", "Angle to rotate", VELTO_FIELD_OFFSET(C, angleToRotate_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Rotator Angle", VELTO_FIELD_OFFSET(C, rotatorAngle_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), nullptr, kFieldFlag40);
    return ok;
}

CBlocksRotator::CBlocksRotator() = default;
CBlocksRotator::~CBlocksRotator() = default;

std::array<std::shared_ptr<CPathpoint>, 4> CBlocksRotator::ConnectedPathpoints() const {
    // The stops are listed clockwise from the top; a side without a pathpoint gives a null entry,
    // which callers have to skip.
    return {top_.Lock(), right_.Lock(), bottom_.Lock(), left_.Lock()};
}

std::shared_ptr<CPathpoint> CBlocksRotator::GetStopAt(std::int32_t angle) const {
    // Brings any angle into 0 to 359, negative ones too, because % keeps the sign: -90 becomes 270
    // and 450 becomes 90. An angle that is no multiple of 90 has no stop.
    const std::int32_t reduced = ((angle % 360) + 360) % 360;
    if (reduced % 90 != 0)
        return nullptr;
    switch (reduced / 90) {
    case kTop:
        return top_.Lock();
    case kRight:
        return right_.Lock();
    case kBottom:
        return bottom_.Lock();
    default:
        return left_.Lock();
    }
}

// Walks in quarter turns in the current direction until a stop is set. From 0 with stops only at 0
// and 180, the first quarter finds none and the second does, so the result is 180. The fourth
// quarter is the starting place, so a single stop gives a full turn, as does a rotator with no
// stops.
std::int32_t CBlocksRotator::GetAngleToNextStop(std::int32_t angle) const {
    std::int32_t walk = angle + 360;
    for (std::int32_t count = 1; count <= 4; ++count) {
        walk += counterclockwise_ ? -90 : 90;
        if (GetStopAt(walk))
            return count * 90;
    }
    return 360;
}

// Must walk exactly as GetAngleToNextStop does: one gives the angle of the turn, the other the
// pathpoint on which a carried block ends, and the two have to agree.
std::shared_ptr<CPathpoint> CBlocksRotator::FindNextStop(std::int32_t angle) const {
    std::int32_t walk = angle + 360;
    for (std::int32_t count = 1; count <= 4; ++count) {
        walk += counterclockwise_ ? -90 : 90;
        if (std::shared_ptr<CPathpoint> stop = GetStopAt(walk))
            return stop;
    }
    return nullptr;
}

void CBlocksRotator::UpdateStopInput() {
    // All stops are shut first and the active one is opened last, so a pathpoint used for two
    // sides stays open if either is active.
    for (const std::shared_ptr<CPathpoint>& point : ConnectedPathpoints())
        if (point)
            point->SetNoInput(true);
    if (const std::shared_ptr<CPathpoint> active = GetStopAt(rotatorAngle_))
        active->SetNoInput(false);
}

void CBlocksRotator::TakeStart() {
    remainingTurns_ = static_cast<std::int32_t>(stepsToChangeRotation_);
    rotatorAngle_ = startAngle_;
}

void CBlocksRotator::ResetToStart() {
    // A running turn is completed first because its end rewrites the angle and may count down;
    // both are set to their start values afterwards.
    if (IsTurning())
        CompleteTurn();
    rotatorAngle_ = startAngle_;
    SetRotation(Radians(startAngle_));
    // Reads rotatorAngle_, so it has to come after the angle is set.
    UpdateStopInput();
    remainingTurns_ = static_cast<std::int32_t>(stepsToChangeRotation_);
}

void CBlocksRotator::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CBlocksMinigame> minigame = minigame_.lock();
    // Clicks during a turn are ignored, so an angle in progress is not overwritten.
    if (!minigame || angleToRotate_ > 0.0f)
        return;
    angleToRotate_ = Radians(GetAngleToNextStop(rotatorAngle_));
    const std::shared_ptr<CPathpoint> next = FindNextStop(rotatorAngle_);
    // Zero means that the count ran out at the last flip, or that no flip is wanted, in which case
    // it is loaded with 0 again. With 2 steps the direction changes after every second turn.
    if (remainingTurns_ == 0)
        remainingTurns_ = static_cast<std::int32_t>(stepsToChangeRotation_);
    for (const std::shared_ptr<CPathpoint>& point : ConnectedPathpoints()) {
        if (!point)
            continue;
        // The block gets the same angle, centre and direction as the rotator and turns itself in
        // its own Update.
        if (const std::shared_ptr<CBlock> block = FindObjectOnPathpoint(minigame->GetBlockList(), point.get()).lock())
            block->StartTurn(angleToRotate_, GetPosition(), next, counterclockwise_);
    }
}

void CBlocksRotator::Update(float seconds) {
    // The panel's own update is not run: a rotator has no animation of its own.
    if (angleToRotate_ <= 0.0f)
        return;
    // The same speed as in CBlock::Update. If one is changed the other must follow, or carried
    // blocks drift away from the rotator.
    const float step = std::min(kBlocksPi * seconds, angleToRotate_);
    angleToRotate_ -= step;
    Rotate(counterclockwise_ ? -step : step);
    if (angleToRotate_ <= 0.0f)
        EndTurn();
}

// Ends the rotator's own turn only. Blocks it carries finish theirs through PlaceOn, which Solve
// and Reset reach afterwards.
void CBlocksRotator::CompleteTurn() {
    Rotate(counterclockwise_ ? -angleToRotate_ : angleToRotate_);
    angleToRotate_ = 0.0f;
    EndTurn();
}

void CBlocksRotator::EndTurn() {
    // Made non-negative only: the rotation may grow past a full turn, and the stops are
    // read modulo 360.
    rotatorAngle_ = RoundedDegrees(GetRotation());
    // A counterclockwise quarter turn from 0 ends at -90, which is stored as 270.
    while (rotatorAngle_ < 0)
        rotatorAngle_ += 360;
    // A turn saved half way ends after a load with no count taken at its click; it then
    // counts nothing, and the next click loads the count.
    if (stepsToChangeRotation_ != 0 && remainingTurns_ > 0) {
        --remainingTurns_;
        // The flip comes at the end of the turn, so a running turn keeps its direction and the
        // next click already uses the new one.
        if (remainingTurns_ == 0)
            counterclockwise_ = !counterclockwise_;
    }
    UpdateStopInput();
}

void CBlocksRotator::OnLoaded() {
    CPanel::OnLoaded();
    // GetStopAt finds no stop at an angle that is not a multiple of 90, so such a rotator would
    // leave all its stops without input. It is set back to 0 instead, start angle included.
    if (rotatorAngle_ % 90 == 0)
        return;
    rotatorAngle_ = 0;
    startAngle_ = 0;
    SetRotation(0.0f);
}

void CBlocksRotator::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    ShowCursorKind(cursor_);
}

void CBlocksRotator::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    ClearCursorLayer();
}

// CBlocksMinigame

bool CBlocksMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBlocksMinigame;
    CClassTypeInfo::BeginGroup("");
    // The lists of blocks, rotators and pathpoints are not registered; InitMinigame finds them
    // again in the hierarchy.
    bool ok = ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(
                                  CreateStringField("", "Sound on block move", VELTO_FIELD_OFFSET(C, moveSound_)),
                                  kBlockSoundFilter)),
                              kFieldFlagFileName) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Duration of sound", VELTO_FIELD_OFFSET(C, soundDuration_))) != nullptr &&
         ok;
    return ok;
}

CBlocksMinigame::CBlocksMinigame() = default;
CBlocksMinigame::~CBlocksMinigame() = default;

std::vector<std::shared_ptr<CBlock>> CBlocksMinigame::GetBlocks() const { return LiveBlocksPieces(blocks_); }
std::vector<std::shared_ptr<CBlocksRotator>> CBlocksMinigame::GetRotators() const { return LiveBlocksPieces(rotators_); }
std::vector<std::shared_ptr<CPathpoint>> CBlocksMinigame::GetPathpoints() const { return LiveBlocksPieces(pathpoints_); }

void CBlocksMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CBlocksMinigame> self = DynamicCast<CBlocksMinigame>(GetSelf());
    const bool first = IsFirstTimeInitialized();
    pathpoints_ = CollectBlocksPieces<CPathpoint>(*this);
    // All pathpoints are opened before the rotators are handled, since UpdateStopInput then shuts
    // the inactive stops. The other way round would open those again.
    for (const std::shared_ptr<CPathpoint>& point : GetPathpoints())
        point->SetNoInput(false);
    blocks_ = CollectBlocksPieces<CBlock>(*this);
    // The cached entries belong to the old block list and must not be used with the new one.
    liveBuilt_ = false;
    // Room for every block, so that no drag update's rebuild allocates.
    liveBlocks_.reserve(blocks_.size());
    for (const std::shared_ptr<CBlock>& block : GetBlocks()) {
        block->SetMinigame(self);
        // Start values are taken only the first time; on a restored game they would be replaced by
        // wherever the block stands now.
        if (first)
            block->TakeStart();
    }
    rotators_ = CollectBlocksPieces<CBlocksRotator>(*this);
    for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators()) {
        rotator->SetMinigame(self);
        // The start angle is taken first, so the stop that takes input is the one the
        // rotator starts at.
        if (first)
            rotator->TakeStart();
        rotator->UpdateStopInput();
    }
    // A block saved half way through a turn goes on in its rotator's direction, which is
    // not flipped before that turn ends.
    for (const std::shared_ptr<CBlock>& block : GetBlocks()) {
        if (!block->IsTurning())
            continue;
        const std::shared_ptr<CPathpoint> next = block->GetNextPathpoint();
        for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators()) {
            if (!rotator->IsTurning())
                continue;
            // The carrying rotator is the turning one that has the block's next pathpoint among
            // its four stops. A block without a next pathpoint is given to the first turning
            // rotator.
            bool carries = !next;
            for (std::int32_t angle = 0; angle < 360 && !carries; angle += 90)
                carries = rotator->GetStopAt(angle) == next;
            if (carries) {
                // Starts the turn again with just the angle that is left, which works out the
                // pivot afresh from the block's present place.
                block->StartTurn(block->GetAngleToRotate(), rotator->GetPosition(), next, rotator->IsCounterclockwise());
                break;
            }
        }
    }
}

bool CBlocksMinigame::IsAnyRotatorTurning() const {
    for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators())
        if (rotator->IsTurning())
            return true;
    return false;
}

void CBlocksMinigame::CheckSolved() { CheckBlocksSolved(*this, blocks_); }

// Serves as a cache for the tests made during a drag. The raw block pointers in it hold for one
// link epoch, so the list is built again when the epoch changes or liveBuilt_ is cleared; callers
// should not keep it or its entries.
std::vector<CBlocksMinigame::SLiveBlock>& CBlocksMinigame::LiveBlocks() const {
    const std::uint64_t epoch = GetLinkEpoch();
    if (liveBuilt_ && epoch == liveEpoch_)
        return liveBlocks_;
    // Clearing keeps the room reserved in InitMinigame.
    liveBlocks_.clear();
    for (const std::weak_ptr<CBlock>& entry : blocks_)
        if (const std::shared_ptr<CBlock> block = entry.lock()) {
            liveBlocks_.push_back(SLiveBlock{block.get(), {}});
            // The reference is resolved now, because FindBlockStandingOn later asks for the known
            // target.
            liveBlocks_.back().on.Get(block->GetPathpointReference());
        }
    liveEpoch_ = epoch;
    liveBuilt_ = true;
    return liveBlocks_;
}

const CBlock* CBlocksMinigame::FindBlockStandingOn(const CPathpoint* point) const {
    // Without this test a block that stands on no pathpoint could pass for a match.
    if (point == nullptr)
        return nullptr;
    // Every entry was resolved at this epoch: an edited reference is resolved again.
    for (SLiveBlock& live : LiveBlocks())
        if (live.on.GetKnownLive(live.block->GetPathpointReference()) == point)
            return live.block;
    return nullptr;
}

bool CBlocksMinigame::OverlapsAnotherBlock(const CBlock& block) const {
    const auto rectOf = [](const CBlock& each) {
        const std::array<vec2, 4> corners = each.GetWorldCorners();
        // Corners 0 and 3 are taken as opposite ones and span the rectangle, which fits blocks at
        // multiples of 90 degrees. Each block is measured in its parent's coordinates, so the
        // blocks compared have to share that space.
        return BlockRectFromCorners(each.WorldToParent(corners[0], false), each.WorldToParent(corners[3], false));
    };
    const SBlockRect mine = rectOf(block);
    for (const SLiveBlock& live : LiveBlocks())
        if (live.block != &block && BlockRectsOverlap(mine, rectOf(*live.block)))
            return true;
    return false;
}

void CBlocksMinigame::PlayMoveSound() {
    if (!moveSound_.empty())
        PlaySound(moveSound_);
}

void CBlocksMinigame::Finish() {
    // Input is taken from all pieces before the base class finishes, so nothing can be moved after
    // the game is won.
    for (const std::shared_ptr<CBlock>& block : GetBlocks())
        block->SetNoInput(true);
    for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators())
        rotator->SetNoInput(true);
    CBaseMinigame::Finish();
}

void CBlocksMinigame::Solve() {
    // Placing blocks can run event actions, so the minigame is kept alive until the last step.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Rotators are brought to rest before the blocks are placed, so none is still turning when its
    // block has already left.
    for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators())
        if (rotator->IsTurning())
            rotator->CompleteTurn();
    for (const std::shared_ptr<CBlock>& block : GetBlocks())
        block->MoveToSolution();
    CBaseMinigame::Solve();
}

void CBlocksMinigame::Reset() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The rotators go first here too: their stops are back at the start angle by the time the
    // blocks return to their start pathpoints.
    for (const std::shared_ptr<CBlocksRotator>& rotator : GetRotators())
        rotator->ResetToStart();
    for (const std::shared_ptr<CBlock>& block : GetBlocks())
        block->MoveToStart();
}

void CBlocksMinigame::Destroy() {
    pathpoints_.clear();
    blocks_.clear();
    // liveBlocks_ still holds raw pointers to blocks that may now go away; clearing the flag keeps
    // them from being used.
    liveBuilt_ = false;
    rotators_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
