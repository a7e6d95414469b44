/*
 * Lets the player turn sickles by dragging their handles round, and docks each one once it has
 * been turned far enough. Handle, image and final angle belong together by index, which comes from
 * the child order under the two parents. SicklePressed records the angles at the grab, Update
 * turns the held image and tests the threshold, and ReleaseCursorObject turns it back if it is let
 * go too early. The pointer held_ ties these together: one handle at a time, null when nothing is
 * grabbed. Update finishes the game when IsSolved sees the images at their angles.
 */
#include "minigames/pack_b/trap_door_minigame.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_angles.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CTrapDoorMinigame, CBaseMinigame, "CTrapDoorMinigame", 0);

namespace {

constexpr const char* kFinalAngleNames[CTrapDoorMinigame::kSickleCount] = {
    "Sickle Final Angle 1", "Sickle Final Angle 2", "Sickle Final Angle 3",
    "Sickle Final Angle 4", "Sickle Final Angle 5", "Sickle Final Angle 6"};


// Children of another class are skipped and take no index, so only the order among the minigame
// objects matters. A parent that does not resolve gives an empty list.
std::vector<std::shared_ptr<CMinigameObject>> PiecesUnder(const reference_ptr<CHierarchyObject>& parentReference) {
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    const std::shared_ptr<CHierarchyObject> parent = parentReference.Lock();
    for (std::size_t i = 0; parent && i < parent->GetChildCount(); ++i)
        if (std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(parent->GetChild(i)))
            pieces.push_back(std::move(piece));
    return pieces;
}

// Whether a turn c made since the grab counts as an insertion for the threshold.
bool ReachesThreshold(float turn, float threshold) {
    // Size alone is not enough, the direction has to match: for a threshold of -1.2 a turn of -1.3
    // counts, while 1.3 and -1.0 do not.
    return std::fabs(turn) >= std::fabs(threshold) && SignOf(turn) == SignOf(threshold);
}

} // namespace

// Brings an angle into the range from -π to π by taking off whole turns: 7.0 becomes about 0.72,
// and -10.0 needs two turns and becomes about 2.57.
float TrapDoorWrap(float radians) {
    // Infinity and NaN come back unchanged, since no number of turns would bring them into range.
    if (!std::isfinite(radians))
        return radians;
    // Counted from the half turn, so that more than one whole turn also lands within it.
    if (radians > kPackPi)
        return radians - std::ceil((radians - kPackPi) / kPackTwoPi) * kPackTwoPi;
    if (radians < -kPackPi)
        return radians + std::ceil((-radians - kPackPi) / kPackTwoPi) * kPackTwoPi;
    return radians;
}

float TrapDoorPointerAngle(const vec2& pointer, const vec2& centre) {
    vec2 v{pointer.x - centre.x, pointer.y - centre.y};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A pointer exactly on the centre has no direction; skipping the division avoids a NaN and the
    // angle comes out as 0.
    if (length > 0.0f)
        v = {v.x / length, v.y / length};
    // Screen y grows downwards, so it is negated to count angles anticlockwise: a pointer straight
    // above the centre gives π/2, and one straight below gives 3π/2 after the shift.
    float angle = std::atan2(-v.y, v.x);
    if (angle < 0.0f)
        angle += kPackTwoPi;
    return angle;
}

bool CTrapDoorMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTrapDoorMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Sickle MG objects", VELTO_FIELD_OFFSET(C, handleParent_)));
    add(CreateReferenceField<CHierarchyObject>("", "Sickle images", VELTO_FIELD_OFFSET(C, imageParent_)));
    add(CreateFloatField("", "Minimum Angle factor", VELTO_FIELD_OFFSET(C, insertionFactor_)));
    add(CreateFloatField("", "Dock sickle time", VELTO_FIELD_OFFSET(C, dockTime_)));
    add(MarkSoundNameField(CreateStringField("", "Sound on rotate", VELTO_FIELD_OFFSET(C, rotateSound_))));
    add(CreateFloatField("", "Time to fire sound", VELTO_FIELD_OFFSET(C, soundInterval_)));
    for (std::size_t i = 0; i < kSickleCount; ++i)
        add(CreateFloatField("", kFinalAngleNames[i],
                             static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, finalAngles_) + i * sizeof(float))));
    add(AddActionGroupField(classInfo, "Events", kSickleDrop));
    add(AddActionGroupField(classInfo, "Events", kSickleInserted));
    CClassTypeInfo::BeginGroup("");
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // InitMinigame connects the drag triggers to these three names as text, so the strings in both
    // places must match.
    function(MakeFunctionDef("SicklePressed", &C::SicklePressed));
    function(MakeFunctionDef("SickleCheckFocus", &C::SickleCheckFocus));
    function(MakeFunctionDef("SickleLostFocus", &C::SickleLostFocus));
    return ok;
}

CTrapDoorMinigame::CTrapDoorMinigame() = default;
CTrapDoorMinigame::~CTrapDoorMinigame() = default;

float CTrapDoorMinigame::GetFinalAngle(std::size_t index) const {
    return index < kSickleCount ? PackDegreesToRadians(finalAngles_[index]) : 0.0f;
}

// Gives -1 for null and for a piece that is not a handle, so callers must check before using it as
// an index.
std::int32_t CTrapDoorMinigame::IndexOfSickle(const std::shared_ptr<CMinigameObject>& piece) const {
    const auto found = std::find(handles_.begin(), handles_.end(), piece);
    return found == handles_.end() || !piece ? -1 : static_cast<std::int32_t>(found - handles_.begin());
}

// There may be fewer images than handles; a handle without a partner gives null.
std::shared_ptr<CMinigameObject> CTrapDoorMinigame::GetSickleImage(const std::shared_ptr<CMinigameObject>& handle) const {
    const std::int32_t index = IndexOfSickle(handle);
    if (index < 0 || static_cast<std::size_t>(index) >= images_.size())
        return nullptr;
    return images_[static_cast<std::size_t>(index)];
}

float CTrapDoorMinigame::GetPointerAngle(const std::shared_ptr<CMinigameObject>& handle) const {
    const std::shared_ptr<CMinigameObject> image = GetSickleImage(handle);
    if (!image)
        return 0.0f;
    return TrapDoorPointerAngle(handle->GetDragPosition(), image->GetPositionAbsolute());
}

// The turn still to be made from rotation to finalAngle. A turn below -π is replaced by the
// equivalent positive one, so -4 becomes about 2.28, while a positive turn keeps its direction and
// only loses whole turns.
float CTrapDoorMinigame::DockTurn(float finalAngle, float rotation) {
    float turn = finalAngle - rotation;
    if (turn < -kPackPi)
        turn += std::ceil(-turn / kPackTwoPi) * kPackTwoPi;
    return std::fmod(turn, kPackTwoPi);
}

// Collects the pieces on every start, but sets up the handles and their triggers only the first
// time.
void CTrapDoorMinigame::InitMinigame() {
    handles_ = PiecesUnder(handleParent_);
    images_ = PiecesUnder(imageParent_);
    held_.reset();
    inserted_.assign(handles_.size(), false);
    if (!IsFirstTimeInitialized()) {
        // A loaded game: a handle that no longer expects the drag was inserted before the save.
        for (std::size_t i = 0; i < handles_.size(); ++i)
            inserted_[i] = !handles_[i]->GetExpectDrag();
        return;
    }
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CMinigameObject>& handle : handles_) {
        handle->SetExpectDrag(true);
        // The handle stays in place during the drag; Update turns the paired image instead.
        handle->SetMoveWithDrag(false);
        // Input stays off until BuildBoard enables it, so nothing can be grabbed before the board
        // is ready.
        handle->DisableInput();
        if (self) {
            handle->ConnectTriggerOnce("OnDragStart", self, "SicklePressed", false);
            handle->ConnectTriggerOnce("OnDragUpdate", self, "SickleCheckFocus", false);
            handle->ConnectTriggerOnce("OnDragEnd", self, "SickleLostFocus", false);
        }
    }
}

void CTrapDoorMinigame::BuildBoard() { SetPiecesInputEnabled(handles_, true); }

void CTrapDoorMinigame::SicklePressed(const SEventCallInfo& info) {
    if (!IsActive())
        return;
    const std::shared_ptr<CMinigameObject> handle = DynamicCast<CMinigameObject>(info.sender);
    // A second handle is ignored while one is held, since there is only one set of grab angles.
    if (!handle || held_)
        return;
    held_ = handle;
    // Update computes the image's rotation from this value and the pointer angle below, and a
    // failed attempt returns the image to it.
    if (const std::shared_ptr<CMinigameObject> image = GetSickleImage(handle))
        grabRotation_ = image->GetRotationAbsolute();
    grabPointerAngle_ = GetPointerAngle(handle);
}

void CTrapDoorMinigame::SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* gesture) {
    if (!IsActive() || !held_ || DynamicCast<CMinigameObject>(info.sender) != held_)
        return;
    // Dragging off the handle counts as letting go. Without gesture data this test is skipped.
    if (gesture != nullptr && !held_->HitTest(gesture->position.x, gesture->position.y)) {
        SickleLostFocus(info);
        return;
    }
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CMinigameObject> under =
        DynamicCast<CMinigameObject>(hierarchy->HitTest(held_->GetDragPosition(), false));
    if (!under || under == held_)
        return;
    // With sickle 1 held and sickle 3 not yet inserted under the pointer, the held one is dropped;
    // an inserted sickle, or one with a lower index, does not stop it.
    const std::int32_t h = IndexOfSickle(held_);
    const std::int32_t g = IndexOfSickle(under);
    // A later sickle still out blocks the way of an earlier one.
    if (g >= 0 && !IsInserted(static_cast<std::size_t>(g)) && h < g)
        SickleLostFocus(info);
}

// Ends reported by other handles are ignored. After docking held_ is already null, so the late end
// of that drag changes nothing.
void CTrapDoorMinigame::SickleLostFocus(const SEventCallInfo& info) {
    if (IsActive() && held_ && DynamicCast<CMinigameObject>(info.sender) == held_)
        ReleaseCursorObject();
}

void CTrapDoorMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    if (held_)
        if (const std::shared_ptr<CMinigameObject> image = GetSickleImage(held_)) {
            // The difference to the grab rotation is what remains to be undone. It has to be taken
            // before grabRotation_ is cleared below.
            RotateObject(image, grabRotation_ - image->GetRotationAbsolute(), kReturnSeconds, 0.0f);
            RunEventActions(kSickleDrop);
            grabRotation_ = 0.0f;
        }
    held_.reset();
}

// Plays at most once per interval, and only in a frame where the sickle has turned. The timer
// keeps falling during a pause, so the next movement after a long one sounds at once.
void CTrapDoorMinigame::PlaySickleSound(float seconds, bool changed) {
    if (!held_)
        return;
    soundTimer_ -= seconds;
    if (soundTimer_ <= 0.0f && changed) {
        soundTimer_ = soundInterval_;
        if (!rotateSound_.empty())
            PlaySound(rotateSound_);
    }
}

void CTrapDoorMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsActive() || IsInEditHierarchy() || IsFinished())
        return;
    // Tested against the actual rotations, so the game finishes when the docking turn has arrived
    // and not when it starts.
    if (IsSolved()) {
        SetPiecesInputEnabled(handles_, false);
        Finish();
    }
    bool changed = false;
    const std::shared_ptr<CMinigameObject> image = held_ ? GetSickleImage(held_) : nullptr;
    if (!image) {
        // With nothing held the timer goes to zero, so the first turn of the next grab is heard
        // immediately.
        soundTimer_ = 0.0f;
        return;
    }
    const float pointer = GetPointerAngle(held_);
    // The difference can jump where the angle passes from 2π to 0. From a grab at 0.1 to a pointer
    // at 6.2 it is 6.1, which the correction below turns into about -0.18.
    float d = pointer - grabPointerAngle_;
    // Both angles lie in [0, 2π), so one step of each kind is enough.
    if (d > kPackPi)
        d -= kPackTwoPi;
    else if (d < -kPackPi)
        d += kPackTwoPi;
    // The pointer angle counts anticlockwise and the image's rotation the other way, hence the
    // sign.
    float turn = -d;
    const std::int32_t index = IndexOfSickle(held_);
    if (index >= 0 && static_cast<std::size_t>(index) < kSickleCount) {
        const std::size_t i = static_cast<std::size_t>(index);
        const float finalAngle = GetFinalAngle(i);
        // A turn away from the final angle is refused. Moving the grab angle along with the
        // pointer means that turning the right way takes effect at once, without first undoing the
        // wrong movement.
        if (SignOf(turn) != SignOf(finalAngle)) {
            turn = 0.0f;
            grabPointerAngle_ = pointer;
        }
        // Set from the grab rotation each frame, so small errors do not build up over a long drag.
        image->SetRotationAbsolute(grabRotation_ + turn);
        // Both turns are counted from the grab. If 1.5 is needed and the factor is 0.8, the sickle
        // docks once 1.2 has been made.
        const float needed = TrapDoorWrap(finalAngle - grabRotation_);
        const float made = TrapDoorWrap(image->GetRotationAbsolute() - grabRotation_);
        const float threshold = insertionFactor_ * needed;
        if (made != lastTurn_)
            changed = true;
        lastTurn_ = made;
        if (ReachesThreshold(made, threshold)) {
            inserted_[i] = true;
            held_->SetNoInput(true);
            // This flag also serves as the record of insertion: InitMinigame reads it in a loaded
            // game to rebuild inserted_.
            held_->SetExpectDrag(false);
            RotateObject(image, DockTurn(finalAngle, image->GetRotationAbsolute()), dockTime_, 0.0f);
            // Cleared before the event's actions run, so a release that follows cannot turn the
            // docked sickle back.
            held_.reset();
            RunEventActions(kSickleInserted);
        }
    }
    PlaySickleSound(seconds, changed);
}

// Compares sizes without signs, so an image turned past its angle still counts. More images than
// there are final angles can never be solved.
bool CTrapDoorMinigame::IsSolved() const {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        if (i >= kSickleCount)
            return false;
        if (std::fabs(images_[i]->GetRotationAbsolute()) < std::fabs(GetFinalAngle(i)))
            return false;
    }
    return true;
}

void CTrapDoorMinigame::Solve() {
    SetPiecesInputEnabled(handles_, false);
    // Lets go without ReleaseCursorObject, which would start a turn back and run the drop event.
    held_.reset();
    for (std::size_t i = 0; i < images_.size() && i < kSickleCount; ++i) {
        const std::shared_ptr<CMinigameObject>& image = images_[i];
        const float finalAngle = GetFinalAngle(i);
        const float needed = TrapDoorWrap(finalAngle - grabRotation_);
        const float made = TrapDoorWrap(image->GetRotationAbsolute() - grabRotation_);
        if (ReachesThreshold(made, insertionFactor_ * needed))
            continue;
        // Skips the images that already count as inserted and turns the others home, by the same
        // rule as a normal docking.
        RotateObject(image, DockTurn(finalAngle, image->GetRotationAbsolute()), kSolveSeconds, 0.0f);
    }
}

void CTrapDoorMinigame::Destroy() {
    // The lists hold shared pointers, so they are emptied here to stop keeping the pieces alive.
    handles_.clear();
    images_.clear();
    held_.reset();
    CBaseMinigame::Destroy();
}

} // namespace Velto
