/*
 * Runs a puzzle of rotating panels in four groups, left and right of two colours, that turn by
 * eighths until they stand at their correct angles. RotateSide starts turns on the parts of one
 * side, and each part then advances its own turn from Update. When a turn ends, the part stores
 * its angle in whole degrees and asks the minigame above it to compare all groups. A colour counts
 * as solved once both its sides match, and its flag then stays set and blocks further turns. The
 * minigame finishes when both flags are set, or at once through Solve.
 */
#include "minigames/standalone/rotate_two_parts_minigame.h"

#include "core/random.h"
#include "core/saturating_cast.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CRotatingPart, CPanel, "CRotatingPart", 0);
VELTO_RTTI_CLASS(CRotateTwoPartsMinigame, CBaseMinigame, "CRotateTwoPartsMinigame", 0);

namespace {

constexpr float kTwoPartsPi = 3.1415927f;
// Completes any eighth of a turn in one step.
constexpr float kFinishStep = 1000.0f;

float DegreesToRadians(std::int64_t degrees) { return static_cast<float>(degrees) * kTwoPartsPi / 180.0f; }

} // namespace

// CRotatingPart

bool CRotatingPart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotatingPart;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateIntField("", "Current Angle", VELTO_FIELD_OFFSET(C, currentAngle))) != nullptr;
    // The call stands before "&& ok", so this field is registered even when the one before it
    // failed.
    ok = classInfo->AddField(CreateIntField("", "Correct Angle", VELTO_FIELD_OFFSET(C, correctAngle))) != nullptr && ok;
    return ok;
}

CRotatingPart::CRotatingPart() = default;
CRotatingPart::~CRotatingPart() = default;

// A turn counts as an animation of its own, beside whatever the panel itself is running.
bool CRotatingPart::IsAnimating() const { return remaining_ > 0.0f || CPanel::IsAnimating(); }

// Completes a turn in progress rather than dropping it, so the part comes to rest on its final
// angle. This goes through OnRotationFinished and can therefore solve the puzzle.
void CRotatingPart::StopAnimations() {
    CPanel::StopAnimations();
    Advance(kFinishStep);
}

void CRotatingPart::Update(float seconds) {
    // The end of a turn can run the minigame's event actions, which may release the last outside
    // reference to this part, so it holds itself until the update is over.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::Update(seconds);
    Advance(seconds);
}

// A request made during a turn is dropped, not queued. The direction thus can't change halfway,
// and each accepted request adds exactly one step of kEighthTurn.
void CRotatingPart::StartTurn(bool positive) {
    if (remaining_ > 0.0f)
        return;
    positive_ = positive;
    remaining_ = kEighthTurn;
}

// The step is in radians, and Update passes its seconds straight in, so a part turns at one radian
// per second.
void CRotatingPart::Advance(float step) {
    if (remaining_ <= 0.0f)
        return;
    // Clamping prevents overshoot: with 0.02 left and a step of 0.05, the part rotates by 0.02 and
    // the remainder becomes exactly zero, which ends the turn below.
    step = std::min(step, remaining_);
    remaining_ -= step;
    Rotate(positive_ ? step : -step);
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        OnRotationFinished();
    }
}

// Rounding to whole degrees removes the float error of many small steps, which would otherwise
// defeat the exact comparison in GroupRight. A rotation of -44.9999 degrees rounds to -45.
void CRotatingPart::OnRotationFinished() {
    const double degrees = static_cast<double>(GetRotation()) * 180.0 / kTwoPartsPi;
    // A stored turn past the int range saturates before it is reduced.
    const std::int32_t rounded = SaturatingFloatToInt(std::floor(degrees + 0.5));
    // The remainder of a negative number is negative in C++, hence the added 360: -45 becomes 315,
    // and 405 becomes 45.
    currentAngle = static_cast<std::int32_t>((rounded % 360 + 360) % 360);
    if (const std::shared_ptr<CRotateTwoPartsMinigame> minigame = GetMinigame())
        minigame->CheckSolved();
}

// Finds the nearest minigame among the ancestors and remembers it. The search is repeated only
// when the remembered one is gone or none was found; a part moved under another minigame keeps the
// old one while that lives.
std::shared_ptr<CRotateTwoPartsMinigame> CRotatingPart::GetMinigame() {
    if (std::shared_ptr<CRotateTwoPartsMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CRotateTwoPartsMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CRotateTwoPartsMinigame>(up);
    minigame_ = found;
    return found;
}

// CRotateTwoPartsMinigame

bool CRotateTwoPartsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotateTwoPartsMinigame;
    bool ok = true;
    // Calls AddField before looking at ok, so one failure doesn't stop the later fields from being
    // registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CRotatingPart>("", "Left Yellow Parts", VELTO_FIELD_OFFSET(C, leftYellow)));
    add(CreateReferenceVectorField<CRotatingPart>("", "Right Yellow Parts", VELTO_FIELD_OFFSET(C, rightYellow)));
    add(CreateReferenceVectorField<CRotatingPart>("", "Left Blue Parts", VELTO_FIELD_OFFSET(C, leftBlue)));
    add(CreateReferenceVectorField<CRotatingPart>("", "Right Blue Parts", VELTO_FIELD_OFFSET(C, rightBlue)));
    add(CreateUIntField("", "Left Yellow Correct Rotation", VELTO_FIELD_OFFSET(C, leftYellowCorrect)));
    add(CreateUIntField("", "Right Yellow Correct Rotation", VELTO_FIELD_OFFSET(C, rightYellowCorrect)));
    add(CreateUIntField("", "Left Blue Correct Rotation", VELTO_FIELD_OFFSET(C, leftBlueCorrect)));
    add(CreateUIntField("", "Right Blue Correct Rotation", VELTO_FIELD_OFFSET(C, rightBlueCorrect)));
    add(CreateBoolField("", "Rotate Left Clockwise", VELTO_FIELD_OFFSET(C, rotateLeftClockwise)));
    add(CreateBoolField("", "Rotate Right Clockwise", VELTO_FIELD_OFFSET(C, rotateRightClockwise)));
    add(CreateBoolField("", "Yellow Correct", VELTO_FIELD_OFFSET(C, yellowCorrect)));
    add(CreateBoolField("", "Blue Correct", VELTO_FIELD_OFFSET(C, blueCorrect)));
    add(CreateIntField("", "Current State", VELTO_FIELD_OFFSET(C, currentState)));
    add(CreateBoolField("", "Loaded", VELTO_FIELD_OFFSET(C, loaded)));
    ok = classInfo->AddFunction(MakeFunctionDef("RotateLeftPart", &C::RotateLeftPart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateRightPart", &C::RotateRightPart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetStateYellow", &C::SetStateYellow)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetStateBlue", &C::SetStateBlue)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetStateBoth", &C::SetStateBoth)) != nullptr && ok;
    // These names must match the strings that CheckSolved passes to RunEventActions.
    for (const char* event : {"OnBlueSolved", "OnYellowSolved"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CRotateTwoPartsMinigame::CRotateTwoPartsMinigame() = default;
CRotateTwoPartsMinigame::~CRotateTwoPartsMinigame() = default;

void CRotateTwoPartsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // The scatter happens once; with the flag already set, the parts keep their present angles.
    if (loaded)
        return;
    const struct {
        std::vector<reference_ptr<CRotatingPart>>* parts;
        std::uint32_t correct;
    } groups[] = {{&rightYellow, rightYellowCorrect},
                  {&leftYellow, leftYellowCorrect},
                  {&rightBlue, rightBlueCorrect},
                  {&leftBlue, leftBlueCorrect}};
    // Every part of a group gets the same drawn angle, so the group stays aligned, and the correct
    // one is redrawn. With 90 as the correct rotation, a draw of 2 gives 90 and is repeated, while
    // 3 gives 135 and is kept.
    for (const auto& group : groups) {
        std::int32_t angle = 0;
        // A correct rotation off the eighths can never be drawn, so the loop ends.
        do
            angle = (EngineRand() % 8) * 45;
        while (static_cast<std::uint32_t>(angle) == group.correct);
        for (const reference_ptr<CRotatingPart>& entry : *group.parts) {
            if (const std::shared_ptr<CRotatingPart> part = entry.Lock()) {
                part->currentAngle = angle;
                // The group's value replaces whatever correct angle the part had of its own.
                part->correctAngle = static_cast<std::int32_t>(group.correct);
                part->SetRotation(DegreesToRadians(angle));
            }
        }
    }
    loaded = true;
}

void CRotateTwoPartsMinigame::SetState(std::int32_t state) {
    if (!IsActive())
        return;
    currentState = state;
    ApplyState();
}

// Changes visibility only, so hidden parts keep their angles. A state that is none of the three
// constants hides all four groups.
void CRotateTwoPartsMinigame::ApplyState() {
    const bool yellow = currentState == kYellow || currentState == kBoth;
    const bool blue = currentState == kBlue || currentState == kBoth;
    for (const auto* parts : {&leftYellow, &rightYellow})
        for (const reference_ptr<CRotatingPart>& entry : *parts)
            if (const std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->SetVisible(yellow);
    for (const auto* parts : {&leftBlue, &rightBlue})
        for (const reference_ptr<CRotatingPart>& entry : *parts)
            if (const std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->SetVisible(blue);
}

void CRotateTwoPartsMinigame::RotateSide(bool left) {
    if (!IsActive())
        return;
    const bool positive = left ? rotateLeftClockwise : rotateRightClockwise;
    const auto turn = [positive](const std::vector<reference_ptr<CRotatingPart>>& parts) {
        for (const reference_ptr<CRotatingPart>& entry : parts)
            if (const std::shared_ptr<CRotatingPart> part = entry.Lock())
                part->StartTurn(positive);
    };
    // A solved colour no longer turns, which keeps its parts at the angles that solved it. With
    // both colours shown and yellow solved, a left turn moves only the left blue parts.
    if (!yellowCorrect && (currentState == kYellow || currentState == kBoth))
        turn(left ? leftYellow : rightYellow);
    if (!blueCorrect && (currentState == kBlue || currentState == kBoth))
        turn(left ? leftBlue : rightBlue);
}

// An empty group counts as right, while an entry that no longer resolves makes its group wrong.
// The stored angle changes at the end of a turn, not during it.
bool CRotateTwoPartsMinigame::GroupRight(const std::vector<reference_ptr<CRotatingPart>>& parts) {
    for (const reference_ptr<CRotatingPart>& entry : parts) {
        const std::shared_ptr<CRotatingPart> part = entry.Lock();
        if (!part || part->currentAngle != part->correctAngle)
            return false;
    }
    return true;
}

void CRotateTwoPartsMinigame::CheckSolved() {
    // Event actions run below may release this minigame, and its flags are still read afterwards.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Both verdicts are taken before any action runs, so what the blue actions do to the parts
    // can't alter the yellow result of this call.
    const bool yellow = GroupRight(rightYellow) && GroupRight(leftYellow);
    const bool blue = GroupRight(rightBlue) && GroupRight(leftBlue);
    if (!blueCorrect && blue) {
        // The flag is set ahead of the actions, so an action that leads back here doesn't run the
        // same event again.
        blueCorrect = true;
        RunEventActions("OnBlueSolved");
    }
    if (!yellowCorrect && yellow) {
        yellowCorrect = true;
        RunEventActions("OnYellowSolved");
    }
    // Tests the lasting flags rather than this call's verdicts, since the colours may be solved at
    // different times.
    if (blueCorrect && yellowCorrect)
        CBaseMinigame::Finish();
}

// Puts every part that resolves straight to its correct angle and sets both flags directly,
// without running the two solved events from here.
void CRotateTwoPartsMinigame::Solve() {
    for (const auto* parts : {&rightYellow, &leftYellow, &rightBlue, &leftBlue}) {
        for (const reference_ptr<CRotatingPart>& entry : *parts) {
            if (const std::shared_ptr<CRotatingPart> part = entry.Lock()) {
                part->currentAngle = part->correctAngle;
                part->SetRotation(DegreesToRadians(part->correctAngle));
                part->StopTurn();
            }
        }
    }
    yellowCorrect = true;
    blueCorrect = true;
    // An inactive minigame keeps its current state and visibility, but its parts are still placed
    // and it still finishes.
    if (IsActive()) {
        currentState = kBoth;
        ApplyState();
    }
    CBaseMinigame::Finish();
}

} // namespace Velto
