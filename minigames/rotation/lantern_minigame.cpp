/*
 * Keeps two records for a part, its drawn angle and its state number, and brings them together
 * whenever the part comes to rest. A click fills currentRotate_; the part's Update uses it up
 * frame by frame and moves the state on at the end. A drag moves the angle alone, and DragEnd then
 * sets the state and starts a short snap. The minigame lists its parts in OnLoaded, which must
 * come before InitMinigame gives them random states, and its Update finishes once the listed
 * states are solved. It holds parts by shared pointers, and they hold it by a weak one.
 */
#include "minigames/rotation/lantern_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/rotation/rotation_input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CLanternPart, CPanel, "CLanternPart", 0);
VELTO_RTTI_CLASS(CLanternMinigame, CBaseMinigame, "CLanternMinigame", 0);

namespace {

constexpr float kLanternTurn = 6.2831855f;
constexpr float kLanternPi = 3.1415927f;

// Null when there is no core, so callers test the result.
std::shared_ptr<ICursor> PartCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

} // namespace

// The part.

bool CLanternPart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLanternPart;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description, std::uint32_t flags = 0) {
        std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        // ok records only whether the field was added. Flags and description follow, and only for
        // a field that exists.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        if (added && description != nullptr)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "States count", VELTO_FIELD_OFFSET(C, statesCount_)), "Rotation states");
    add(CreateFloatField("", "Rotate speed", VELTO_FIELD_OFFSET(C, rotateSpeed_)),
        "Rotation speed expressed in degrees per second");
    add(CreateIntField("", "Current position", VELTO_FIELD_OFFSET(C, position_)), nullptr, kFieldFlagReported);
    add(CreateFloatField("", "Current rotate", VELTO_FIELD_OFFSET(C, currentRotate_)), nullptr, kFieldFlagReported);
    add(CreateFloatField("", "Initial Pos", VELTO_FIELD_OFFSET(C, initialPos_)), nullptr, kFieldFlagReported);
    add(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)), nullptr, kFieldFlag40);
    return ok;
}

CLanternPart::CLanternPart() = default;
CLanternPart::~CLanternPart() = default;

float CLanternPart::StepAngle() const {
    // A count of 0 or less is read as 1, which keeps the division defined; the step is then a
    // whole turn.
    return kLanternTurn / static_cast<float>(std::max(statesCount_, 1));
}

std::shared_ptr<CLanternMinigame> CLanternPart::GetMinigame() {
    if (std::shared_ptr<CLanternMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CLanternMinigame> found =
        DynamicCast<CLanternMinigame>(FindAncestorOfClass(CLanternMinigame::StaticClassInfo().get()));
    minigame_ = found;
    return found;
}

// The click and the drag steps ask this first. A true answer also means that GetMinigame has found
// the minigame, so they use it without a null test.
bool CLanternPart::TakesInput() {
    if (!IsTurnable())
        return false;
    const std::shared_ptr<CLanternMinigame> minigame = GetMinigame();
    return minigame && minigame->IsInteractive();
}

void CLanternPart::Update(float seconds) {
    if (!(currentRotate_ > 0.0f))
        return;
    // Degrees become radians here: at 180 degrees a second, one 60 degree step of a 6-state part
    // takes a third of a second.
    float step = rotateSpeed_ * kLanternPi / 180.0f * seconds;
    // The last piece is cut to what is left, so the pieces add up to the turn asked for and a long
    // frame does not overshoot.
    step = std::min(step, currentRotate_);
    currentRotate_ -= step;
    if (currentRotate_ <= 0.0f) {
        currentRotate_ = 0.0f;
        // The state moves on once per turn, however long the turn was; Solve relies on this. The
        // test also keeps a count of 0 out of the remainder.
        if (IsTurnable())
            position_ = (position_ + 1) % statesCount_;
    }
    Rotate(step);
}

void CLanternPart::FinishTurn() {
    if (!(currentRotate_ > 0.0f))
        return;
    if (IsTurnable())
        position_ = (position_ + 1) % statesCount_;
    // The rest must be turned before currentRotate_ is cleared, or the angle would fall behind the
    // state.
    Rotate(currentRotate_);
    currentRotate_ = 0.0f;
}

void CLanternPart::MouseClick(std::int32_t button, const vec2& position) {
    // Holds the part until the method returns, in case the base click lets go of the last other
    // reference.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (!TakesInput())
        return;
    // A click waits for a running snap, while a new drag completes it.
    if (const std::shared_ptr<CRotator> snap = snap_.lock(); snap && !snap->IsDone())
        return;
    if (!IsPressButton(button) || currentRotate_ > 0.0f)
        return;
    // Only the amount to turn is set; position_ keeps the old state until Update has used it up.
    currentRotate_ = StepAngle();
    const std::shared_ptr<CLanternMinigame> minigame = GetMinigame();
    if (minigame->PlaysSoundOnClick())
        minigame->PlayRotationSound();
}

void CLanternPart::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!TakesInput())
        return;
    if (const std::shared_ptr<CRotator> snap = snap_.lock(); snap && !snap->IsDone())
        snap->Complete();
    // Brings angle and state to rest together, so that DragEnd counts its steps from the state the
    // drag began in.
    FinishTurn();
    const float rotation = GetRotation();
    // Brings the angle into one turn from 0 up: -90 degrees gives floor(-0.25) = -1 and so 270.
    dragStartAngle_ = rotation - std::floor(rotation / kLanternTurn) * kLanternTurn;
    dragStartPoint_ = info.position;
    GetMinigame()->PlayRotationSound();
}

void CLanternPart::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!TakesInput())
        return;
    const vec2 centre = GetPositionAbsolute();
    const vec2 from{dragStartPoint_.x - centre.x, dragStartPoint_.y - centre.y};
    const vec2 to{info.position.x - centre.x, info.position.y - centre.y};
    // The angle is measured from the drag's first point and not from the last update, so rounding
    // does not build up over a long drag. position_ is left alone until the release.
    SetRotation(dragStartAngle_ + from.SignedAngleTo(to));
    GetMinigame()->PlayRotationSound();
}

void CLanternPart::DragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!TakesInput())
        return;
    const std::shared_ptr<CLanternMinigame> minigame = GetMinigame();
    const vec2 centre = GetPositionAbsolute();
    const vec2 from{dragStartPoint_.x - centre.x, dragStartPoint_.y - centre.y};
    const vec2 to{info.position.x - centre.x, info.position.y - centre.y};
    const float h = from.SignedAngleTo(to);
    const std::int32_t m = statesCount_;
    const float step = kLanternTurn / static_cast<float>(m);
    // Adding half a step before the floor rounds to the nearest state. With 6 states, 100 degrees
    // gives floor(130 / 60) = 2, and -40 degrees gives floor(-10 / 60) = -1.
    const auto k = static_cast<std::int32_t>(std::floor((h + kLanternTurn / static_cast<float>(2 * m)) / step));
    // The remainder keeps its sign, so dragging back from state 0 can store -1, which stands for
    // the same orientation as 5. One step on from -1 is 0 again.
    position_ = (position_ + k) % m;
    const float target = static_cast<float>(position_) * step;
    float r = GetRotation();
    // Brings r between 0 and a whole turn, so that it can be compared with target: 400 degrees
    // becomes 40, and -40 becomes 320.
    if (r > kLanternTurn)
        r -= std::floor(r / kLanternTurn) * kLanternTurn;
    else if (r < 0.0f)
        r += std::ceil(-r / kLanternTurn) * kLanternTurn;
    SetRotation(r);
    float change = target - r;
    // Takes the short way over the zero point. With target 0 and r at 350 degrees the change is
    // -350, and a whole turn more makes it 10.
    if (std::fabs(change) > kLanternPi)
        change += kLanternTurn;
    // position_ already holds the new state, so the minigame may finish while the snap is still
    // running.
    snap_ = minigame->RotateObject(DynamicCast<CHierarchyObject2D>(GetSelf()), change, CLanternMinigame::kSnapSeconds,
                                   0.0f);
    dragStartAngle_ = 0.0f;
    dragStartPoint_ = {};
    minigame->PlayRotationSound();
}

void CLanternPart::DragCancel(SDragGestureEventInfo&) {
    // DragUpdate did not touch position_, so putting the angle back is enough to undo the drag.
    SetRotation(dragStartAngle_);
    dragStartAngle_ = 0.0f;
    dragStartPoint_ = {};
}

void CLanternPart::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    // 0 means that the part sets no cursor. MouseLeave makes the same test, so such a part does
    // not clear the layer either.
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = PartCursor())
        cursor->SetCursorType(kOverCursorLayer, overCursor_);
}

void CLanternPart::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = PartCursor())
        cursor->SetCursor(kOverCursorLayer, "");
}

void CLanternPart::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(1);
    kinds.insert(0);
}

// The minigame.

bool CLanternMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLanternMinigame;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    std::shared_ptr<CClassField> sound =
        classInfo->AddField(CreateStringField("", "Rotation sound", VELTO_FIELD_OFFSET(C, rotationSound_)));
    ok = sound != nullptr;
    if (sound) {
        sound = ApplyFieldFlags(sound, kFieldFlagFileName);
        SetFieldDescription(sound, "Sound played when object is rotated");
        SetFieldSecondText(sound, "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    }
    ok = classInfo->AddField(CreateFloatField("", "Sound length", VELTO_FIELD_OFFSET(C, soundLength_))) != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Play sound on click", VELTO_FIELD_OFFSET(C, playOnClick_))),
             "Sound is always played when LanternPart is dragged. If this field is set to tru it will also be played "
             "when part is clicked.Tjis is added as commpatibility option as old games have this sound connected as "
             "action in Designer") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Is loaded", VELTO_FIELD_OFFSET(C, isLoaded_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CLanternMinigame::CLanternMinigame() = default;
CLanternMinigame::~CLanternMinigame() = default;

bool CLanternMinigame::IsAnimating(float& remainingSeconds) const {
    // Covers click turns and the turns Solve starts, which the parts run themselves; a snap made
    // by RotateObject does not count as turning here.
    return IsAnyPartTurning() || CBaseMinigame::IsAnimating(remainingSeconds);
}

void CLanternMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    for (const std::shared_ptr<CLanternPart>& part : parts_)
        part->FinishTurn();
}

void CLanternMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    soundTimer_ += seconds;
    // With no parts IsSolved is true, so without the second test an empty minigame would finish by
    // itself. Clearing the list also makes this branch run once per load.
    if (IsSolved() && !parts_.empty()) {
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        parts_.clear();
        Finish();
    }
}

// Looks at the object itself and then at its children, at any depth, so a part nested in another
// part is listed too.
void CLanternMinigame::CollectParts(CHierarchyObject& object) {
    if (std::shared_ptr<CLanternPart> part = DynamicCast<CLanternPart>(object.GetSelf()))
        parts_.push_back(std::move(part));
    for (CHierarchyObject* child : object.GetChildren())
        CollectParts(*child);
}

void CLanternMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // Without this a second load would list the parts twice.
    parts_.clear();
    CollectParts(*this);
}

void CLanternMinigame::Finish() {
    // From Solve the list is still full; Update has emptied it by the time it gets here, and the
    // loop then has nothing to do.
    for (const std::shared_ptr<CLanternPart>& part : parts_)
        part->SetNoInput(true);
    CBaseMinigame::Finish();
}

void CLanternMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // A later start keeps the parts as they stand.
    if (isLoaded_)
        return;
    for (const std::shared_ptr<CLanternPart>& part : parts_) {
        // A part of fewer than 2 states stays as authored: it has no state but the solved one.
        if (!part->IsTurnable())
            continue;
        const float f = static_cast<float>(EngineRand() % 10000) / 10000.0f;
        const std::int32_t n = part->GetStatesCount();
        // f stays below 1, so 6 states give 1 to 5: f = 0.5 gives floor(2.5) + 1 = 3, drawn at 180
        // degrees, and f = 0.9999 gives floor(4.9995) + 1 = 5.
        part->SetState(static_cast<std::int32_t>(std::floor(static_cast<float>(n - 1) * f)) + 1);
        const float angle = static_cast<float>(part->GetState()) * part->StepAngle();
        part->SetInitialPos(angle);
        part->SetRotation(angle);
    }
    isLoaded_ = true;
}

void CLanternMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Click turns must end first, since the loop below reckons from states that match their
    // angles.
    for (const std::shared_ptr<CLanternPart>& part : parts_)
        part->FinishTurn();
    for (const std::shared_ptr<CLanternPart>& part : parts_) {
        const std::int32_t p = part->GetState();
        if (p == 0 || !part->IsTurnable())
            continue;
        const std::int32_t n = part->GetStatesCount();
        // Update adds one state when the long turn ends, so n - 1 leads to 0. A part of 6 states
        // in state 2 turns 4 steps, 240 degrees, and goes from 5 to 0.
        part->SetState(n - 1);
        // Wide: a saved state may lie anywhere in the int range.
        part->SetCurrentRotate(static_cast<float>(std::int64_t{n} - p) * part->StepAngle());
    }
    Finish();
}

bool CLanternMinigame::IsSolved() const {
    return std::all_of(parts_.begin(), parts_.end(),
                       [](const std::shared_ptr<CLanternPart>& part) { return part->IsPartSolved(); });
}

bool CLanternMinigame::IsAnyPartTurning() const {
    return std::any_of(parts_.begin(), parts_.end(),
                       [](const std::shared_ptr<CLanternPart>& part) { return part->IsTurning(); });
}

void CLanternMinigame::PlayRotationSound() {
    // A drag asks for the sound at each update; it starts again only after more than soundLength_
    // seconds, counted by the minigame's Update, have passed since the last start.
    if (rotationSound_.empty() || !(soundLength_ < soundTimer_))
        return;
    PlaySound(rotationSound_);
    soundTimer_ = 0.0f;
}

} // namespace Velto
