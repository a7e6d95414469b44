/*
 * Turns rings by script functions or by Solve, and tests the puzzle after the turns have run out.
 * RotateRing and SolveRing work out an angle and hand it to StartTurn, which starts the animation,
 * extends remaining_ and clears tested_. Update counts remaining_ down, then settles solved rings
 * and tests; StopAnimations does the same at once by completing the turns held in turns_. A ring's
 * step is not stored: it is worked out from its widget's rotation when needed.
 */
#include "minigames/rotation/fish_minigame.h"

#include "core/random.h"
#include "core/saturating_cast.h"
#include "minigames/framework/forwarder.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <cmath>
#include <cstddef>

namespace Velto {

VELTO_RTTI_CLASS(CFishMinigame, CBaseMinigame, "CFishMinigame", 0);

namespace {

struct SRingNames {
    const char* group;
    const char* object;
    const char* description;
};
// The order must follow ERing, since the index into this table is also the index into rings_.
constexpr SRingNames kRingNames[4] = {
    {"Outmost Ring", "Outmost Ring", "Object which represents the outermost ring"},
    {"Outer Ring", "Outer Ring", "Object which represents almost outermost ring"},
    {"Inner Ring", "Inner Ring", "Object which represents almost innermost ring"},
    {"Inmost Ring", "Inmost Ring", "Object which represents the innermost ring"},
};

// Divides by steps, so callers first turn away rings of fewer than 2 steps.
float StepAngle(std::int32_t steps) { return CFishMinigame::kFullTurn / static_cast<float>(steps); }

} // namespace

bool CFishMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFishMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        // The field is added before ok is looked at, so one failure does not skip the rest.
        ok = SetFieldDescription(classInfo->AddField(std::move(field)), description) != nullptr && ok;
    };
    constexpr std::size_t kWidget = offsetof(SRing, widget);
    constexpr std::size_t kClockwise = offsetof(SRing, clockwise);
    constexpr std::size_t kSteps = offsetof(SRing, steps);
    for (std::size_t k = 0; k < 4; ++k) {
        // Ring k lies k * sizeof(SRing) bytes after the start of rings_, and a member's own offset
        // goes on top. The sum must fit in 16 bits, as the casts below cut it to that.
        const std::size_t ring = VELTO_FIELD_OFFSET(C, rings_) + k * sizeof(SRing);
        // The group is part of each name: the four rings' direction and steps stay apart in saves.
        const char* group = kRingNames[k].group;
        CClassTypeInfo::BeginGroup(group);
        add(CreateReferenceField<CWidget>(group, kRingNames[k].object, static_cast<std::uint16_t>(ring + kWidget)),
            kRingNames[k].description);
        add(CreateBoolField(group, "Rotates clockwise", static_cast<std::uint16_t>(ring + kClockwise)),
            "False, if ring should rotate counterclockwise");
        add(CreateIntField(group, "Possible steps", static_cast<std::uint16_t>(ring + kSteps)),
            "Number of steps possible for this ring");
    }
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Rotation speed", VELTO_FIELD_OFFSET(C, rotationSpeed_)),
        "How fast should rings rotate [rotations per second]");
    ok = classInfo->AddFunction(MakeFunctionDef("RotateOutmost", &C::RotateOutmost)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateOuter", &C::RotateOuter)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateInner", &C::RotateInner)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateInmost", &C::RotateInmost)) != nullptr && ok;
    return ok;
}

CFishMinigame::CFishMinigame() {
    rings_[kOutmost] = {{}, true, 8};
    rings_[kOuter] = {{}, false, 6};
    rings_[kInner] = {{}, true, 6};
    rings_[kInmost] = {{}, false, 4};
}

CFishMinigame::~CFishMinigame() = default;

// Keeps the divisor in StartTurn above zero. At the slowest speed a whole turn takes 100 seconds.
float CFishMinigame::GetRotationSpeed() const {
    return rotationSpeed_ > 0.0f ? rotationSpeed_ : kSlowestSpeed;
}

bool CFishMinigame::IsAnimating(float& remainingSeconds) const {
    // Here the answer is given without writing remainingSeconds; that is left to the base call.
    if (remaining_ > 0.0f)
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CFishMinigame::StartTurn(const std::shared_ptr<CWidget>& widget, float angle) {
    // One step of an 8-step ring is 0.125 of a turn; at 0.2 turns a second it takes 0.625 seconds.
    // The sign of the angle drops out.
    const float duration = std::fabs(angle / (GetRotationSpeed() * kFullTurn));
    if (std::shared_ptr<CRotator> turn = RotateObject(widget, angle, duration, 0.0f))
        turns_.push_back(std::move(turn));
    tested_ = false;
    // Rings turn side by side, so the wait is the longest of their times and not the sum.
    if (remaining_ < duration)
        remaining_ = duration;
}

void CFishMinigame::RotateRing(const SRing& ring) {
    const std::shared_ptr<CWidget> widget = ring.widget.Lock();
    if (!widget || ring.steps < 2)
        return;
    const float step = StepAngle(ring.steps);
    // Wide: a step on from a saturated index stays defined.
    std::int64_t index = SaturatingFloatToInt(widget->GetRotation() / step);
    // A clockwise ring standing at 2.4 steps has index 2, which becomes 3, so it turns the
    // remaining 0.6 of a step. A counterclockwise ring at -2 steps goes to -3.
    index += ring.clockwise ? 1 : -1;
    StartTurn(widget, step * static_cast<float>(index) - widget->GetRotation());
}

void CFishMinigame::SolveRing(const SRing& ring) {
    const std::shared_ptr<CWidget> widget = ring.widget.Lock();
    if (!widget)
        return;
    const float angle = widget->GetRotation();
    // Truncation keeps the sign. A clockwise ring at 1.25 turns has 1 whole turn and a rest of
    // 0.25, so it turns 0.75 and ends at 2 turns. A ring already on a whole turn makes one more.
    const float turns = std::trunc(angle / kFullTurn);
    const float rest = angle - turns * kFullTurn;
    const float end = ring.clockwise ? kFullTurn : -kFullTurn;
    StartTurn(widget, end - rest);
    solveEnds_.emplace_back(widget, turns * kFullTurn + end);
}

void CFishMinigame::SettleSolvedRings() {
    constexpr float kNear = 1e-4f;
    // Must run before the test. An 8-step ring left a hair below a whole turn would give index 7
    // and count as unsolved. A ring further off than kNear is left where it stands.
    for (const auto& [ring, end] : solveEnds_)
        if (const std::shared_ptr<CWidget> widget = ring.lock(); widget && std::fabs(widget->GetRotation() - end) < kNear)
            widget->SetRotation(end);
    solveEnds_.clear();
}

bool CFishMinigame::IsRingSolved(const SRing& ring) const {
    const std::shared_ptr<CWidget> widget = ring.widget.Lock();
    if (!widget || ring.steps < 2)
        return true;
    const std::int32_t index = SaturatingFloatToInt(widget->GetRotation() / StepAngle(ring.steps));
    // Whole turns leave no remainder in either direction: with 6 steps, 12 and -6 give 0, while -7
    // gives -1.
    return index % ring.steps == 0;
}

bool CFishMinigame::IsSolved() const {
    for (const SRing& ring : rings_)
        if (!IsRingSolved(ring))
            return false;
    return true;
}

void CFishMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // The frame in which the time runs out still returns here, so the test comes one update later.
    // remaining_ may end a little below zero, which is why it is compared with zero and not tested
    // for equality.
    if (remaining_ > 0.0f) {
        remaining_ -= seconds;
        return;
    }
    if (tested_)
        return;
    SettleSolvedRings();
    if (IsSolved())
        Finish();
    tested_ = true;
    turns_.clear();
}

void CFishMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (remaining_ <= 0.0f)
        return;
    // The turns must reach their ends before the rings are settled, and the rings must be settled
    // before the test reads their angles.
    for (const std::shared_ptr<CRotator>& turn : turns_)
        turn->Complete();
    turns_.clear();
    SettleSolvedRings();
    remaining_ = 0.0f;
    // The test is made right here, so the next Update must not make it again.
    tested_ = true;
    // Only rings that stand in place finish the puzzle, also when their turns are cut short.
    if (IsSolved())
        Finish();
}

void CFishMinigame::Finish() {
    CBaseMinigame::Finish();
    for (const SRing& ring : rings_)
        if (const std::shared_ptr<CWidget> widget = ring.widget.Lock())
            widget->SetNoInput(true);
}

void CFishMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    for (const SRing& ring : rings_) {
        const std::shared_ptr<CWidget> widget = ring.widget.Lock();
        // Fewer than 2 steps have no step other than the solved one to draw.
        if (!widget || ring.steps < 2)
            continue;
        // With 6 steps the remainder runs from 0 to 4 and k from 1 to 5, so 0, the solved step, is
        // not drawn. With 2 steps k is 1.
        const std::int32_t k = EngineRand() % (ring.steps - 1) + 1;
        const float angle = static_cast<float>(k) * StepAngle(ring.steps);
        // The sign follows the ring's direction, so k steps are already behind it and steps - k
        // remain. The rotation is set without StartTurn, so tested_ stays as it is and no test
        // follows from the shuffle.
        widget->SetRotation(ring.clockwise ? angle : -angle);
    }
}

// Finish is not called here; the turns clear tested_, and Update finishes after the longest of
// them.
void CFishMinigame::Solve() {
    for (const SRing& ring : rings_)
        SolveRing(ring);
}

} // namespace Velto
