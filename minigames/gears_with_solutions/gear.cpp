#include "minigames/gears_with_solutions/gear.h"

#include "core/saturating_cast.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CGear, CPanel, "CGear", 0);

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kDegree = 3.1415927f / 180.0f;
constexpr std::int32_t kFullTurn = 360;

} // namespace

bool CGear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGear;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Solution 1", VELTO_FIELD_OFFSET(C, solution1_)));
    add(CreateIntField("", "Solution 2", VELTO_FIELD_OFFSET(C, solution2_)));
    add(CreateReferenceField<CPathpoint>("", "Pathpoint to block", VELTO_FIELD_OFFSET(C, pathpointToBlock_)));
    add(CreateIntField("", "gear_current_setting", VELTO_FIELD_OFFSET(C, setting_)));
    ok = classInfo->AddFunction(MakeFunctionDef("RotateLeft45", &C::RotateLeft45)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateLeft90", &C::RotateLeft90)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateRight90", &C::RotateRight90)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RotateRight45", &C::RotateRight45)) != nullptr && ok;
    for (const char* event : {"On solved", "On not solved"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CGear::CGear() = default;
CGear::~CGear() = default;

void CGear::OnLoaded() {
    CPanel::OnLoaded();
    // A saved setting is brought into 0..359, where the turns keep it: a damaged one near the
    // int range would overflow the next turn or the snap.
    setting_ = WrapIntoRange(setting_, kFullTurn);
}

std::shared_ptr<CPathpoint> CGear::GetPathpointToBlock() const { return pathpointToBlock_.Lock(); }

void CGear::RotateLeft90() { StartTurn(90, -kHalfPi); }
void CGear::RotateLeft45() { StartTurn(45, -kQuarterPi); }
void CGear::RotateRight90() { StartTurn(-90, kHalfPi); }
void CGear::RotateRight45() { StartTurn(-45, kQuarterPi); }

void CGear::StartTurn(std::int32_t settingChange, float rotationChange) {
    if (turning_)
        return;
    // One correction only: a setting authored outside 0..359 comes back in range over turns.
    setting_ += settingChange;
    if (settingChange > 0 && setting_ >= kFullTurn)
        setting_ -= kFullTurn;
    else if (settingChange < 0 && setting_ < 0)
        setting_ += kFullTurn;
    delta_ = rotationChange;
    elapsed_ = 0.0f;
    turning_ = true;
    startAngle_ = GetRotation();
    RunEventActions("On not solved");
    if (const std::shared_ptr<CPathpoint> point = pathpointToBlock_.Lock())
        point->Block();
}

void CGear::Update(float seconds) {
    CPanel::Update(seconds);
    if (!turning_)
        return;
    elapsed_ += seconds;
    if (elapsed_ > duration_) {
        elapsed_ = duration_;
        turning_ = false;
        if (const std::shared_ptr<CPathpoint> point = pathpointToBlock_.Lock())
            point->Unblock();
        CheckSolved();
    }
    SetRotation(startAngle_ + delta_ * elapsed_ / duration_);
}

void CGear::CompleteTurn() {
    elapsed_ = 0.0f;
    turning_ = false;
    SetRotation(startAngle_ + delta_);
    if (const std::shared_ptr<CPathpoint> point = pathpointToBlock_.Lock())
        point->Unblock();
}

void CGear::StopAnimations() {
    CPanel::StopAnimations();
    if (!turning_)
        return;
    // The path point is freed before the check, as at a turn's end in the update: an action
    // of the check that blocks it again keeps it blocked.
    CompleteTurn();
    CheckSolved();
}

bool CGear::IsAnimating() const { return turning_ || CPanel::IsAnimating(); }

void CGear::CheckSolved() {
    RunEventActions(setting_ == solution1_ || setting_ == solution2_ ? "On solved" : "On not solved");
}

void CGear::SnapToSolution() {
    // A turn left running would go on from its own start angle and overwrite the snapped
    // picture; its end check is left out, the snap runs "On solved" itself.
    if (turning_)
        CompleteTurn();
    // Wide: a stored solution may lie anywhere in the int range; whole turns change no picture.
    const std::int64_t degrees = (std::int64_t{solution1_} - setting_) % kFullTurn;
    SetRotation(GetRotation() - static_cast<float>(degrees) * kDegree);
    setting_ = solution1_;
    RunEventActions("On solved");
}

} // namespace Velto
