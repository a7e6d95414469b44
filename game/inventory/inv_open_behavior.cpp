/*
 * Applies the bar's open progress to each kind of effect and, for the move, recovers a progress
 * from a pointer position. Each override computes an absolute state from its registered fields and
 * the given progress, so repeated calls do not accumulate. ApplyProgress and ProgressFromPoint of
 * the move must stay exact inverses on the path: a change to the ease in one needs the matching
 * change in the other, or a dragged bar jumps away from the pointer.
 */
#include "game/inventory/inv_open_behavior.h"

#include "game/inventory/inventory.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CInvOpenBehavior, CHierarchyObject, "CInvOpenBehavior", CInvOpenBehavior::kClassFlagAbstract);
VELTO_RTTI_CLASS(CInvOpenBehaviorScenario, CInvOpenBehavior, "CInvOpenBehaviorScenario", 0);
VELTO_RTTI_CLASS(CInvOpenBehaviorColor, CInvOpenBehavior, "CInvOpenBehaviorColor", 0);
VELTO_RTTI_CLASS(CInvOpenBehaviorMove, CInvOpenBehavior, "CInvOpenBehaviorMove", 0);
VELTO_RTTI_CLASS(CInvOpenBehaviorItemsBlock, CInvOpenBehavior, "CInvOpenBehaviorItemsBlock", 0);

namespace {

// The ease and its inverse use these float constants, so a round trip lands where the bar was.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

float Clamp01(float progress) { return std::clamp(progress, 0.0f, 1.0f); }

// The raw pointer is borrowed and lives only as long as the caller's shared pointer. An empty
// target and an object that is not 2D both give null, so callers need one check.
CHierarchyObject2D* As2D(const std::shared_ptr<CHierarchyObject>& target) {
    return dynamic_cast<CHierarchyObject2D*>(target.get());
}

} // namespace

bool CInvOpenBehavior::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(CInvOpenBehavior, active))) != nullptr;
}

void CInvOpenBehavior::ApplyProgress(float, const std::shared_ptr<CHierarchyObject>&) {}

bool CInvOpenBehaviorScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(
               CreateScenarioRefField("", "Scenario", VELTO_FIELD_OFFSET(CInvOpenBehaviorScenario, scenario))) !=
           nullptr;
}

float CInvOpenBehaviorScenario::GetDuration() const {
    // Resolved on each call and never cached; the local shared pointer holds the scenario while it
    // is in use.
    const std::shared_ptr<CScenario> resolved = ResolveScenarioRef(scenario);
    return resolved ? resolved->GetDuration() : 0.0f;
}

void CInvOpenBehaviorScenario::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>&) {
    const std::shared_ptr<CScenario> resolved = ResolveScenarioRef(scenario);
    if (!resolved)
        return;
    // A scenario of 2 seconds at progress 0.25 is put at 0.5 seconds. Both calls below get this
    // same time, so the scenario's position and its applied tracks agree.
    const float time = resolved->GetDuration() * Clamp01(progress);
    resolved->Seek(time);
    resolved->ApplyTracksAt(time);
}

bool CInvOpenBehaviorColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvOpenBehaviorColor;
    bool ok = classInfo->AddField(CreateFloatField("", "Time", VELTO_FIELD_OFFSET(C, time))) != nullptr;
    // The AddField call stands left of "&& ok" so that it still runs after an earlier failure; the
    // result is true only if all fields were added.
    ok = classInfo->AddField(CreateColorField("", "Start", VELTO_FIELD_OFFSET(C, start))) != nullptr && ok;
    ok = classInfo->AddField(CreateColorField("", "End", VELTO_FIELD_OFFSET(C, end))) != nullptr && ok;
    return ok;
}

void CInvOpenBehaviorColor::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) {
    CHierarchyObject2D* object = As2D(target);
    if (object == nullptr)
        return;
    const float p = Clamp01(progress);
    // With start.r 1, end.r 0.5 and p 0.5 the red component is 1 + (0.5 - 1) * 0.5 = 0.75. Alpha
    // is blended the same way.
    object->SetColor({start.r + (end.r - start.r) * p, start.g + (end.g - start.g) * p,
                      start.b + (end.b - start.b) * p, start.a + (end.a - start.a) * p});
}

bool CInvOpenBehaviorMove::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvOpenBehaviorMove;
    // The editor lists "Linear" last although the member comes first.
    bool ok = classInfo->AddField(CreateFloatField("", "Time", VELTO_FIELD_OFFSET(C, time))) != nullptr;
    ok = classInfo->AddField(CreateVec2Field("", "Start", VELTO_FIELD_OFFSET(C, start))) != nullptr && ok;
    ok = classInfo->AddField(CreateVec2Field("", "End", VELTO_FIELD_OFFSET(C, end))) != nullptr && ok;
    ok = classInfo->AddField(CreateBoolField("", "Linear", VELTO_FIELD_OFFSET(C, linear))) != nullptr && ok;
    return ok;
}

void CInvOpenBehaviorMove::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) {
    CHierarchyObject2D* object = As2D(target);
    if (object == nullptr)
        return;
    float p = Clamp01(progress);
    // Half a sine wave, shifted to run from 0 to 1: p 0 gives 0, 0.25 gives about 0.146, 0.5 gives
    // 0.5 and 1 gives 1. The ends stay exact enough to rest on start and end, with the speed
    // falling to zero there.
    if (!linear)
        p = (std::sin(kPi * p - kHalfPi) + 1.0f) * 0.5f;
    object->SetPosition({start.x + (end.x - start.x) * p, start.y + (end.y - start.y) * p});
}

float CInvOpenBehaviorMove::ProgressFromPoint(const vec2& point, const std::shared_ptr<CHierarchyObject>& target) const {
    if (!target)
        return 0.0f;
    vec2 direction{end.x - start.x, end.y - start.y};
    const float rawLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Never below 0.001, so a path of zero length does not divide by zero.
    const float length = std::clamp(rawLength, 0.001f, std::numeric_limits<float>::max());
    // On a path of zero length the direction stays (0, 0), so the projection below is 0 and the
    // answer is progress 0 in both modes.
    if (rawLength > 0.0f)
        direction = {direction.x / rawLength, direction.y / rawLength};
    vec2 local = point;
    const std::shared_ptr<CHierarchyObject> parent = target->GetParent();
    // ApplyProgress sets positions in the parent's space, so the point must be brought there
    // before it is compared with start and end. Without a 2D parent it is used as it stands.
    if (const CHierarchyObject2D* parent2D = As2D(parent))
        local = parent2D->WorldToLocal(point, false);
    // The dot product keeps only the distance along the path. From (0, 100) to (0, 300), the point
    // (50, 150) gives 50 / 200 = 0.25; the 50 sideways has no effect, and points beyond either end
    // clamp to it.
    const float t =
        Clamp01(((local.x - start.x) * direction.x + (local.y - start.y) * direction.y) / length);
    if (linear)
        return t;
    // Solves the ease for p: t 0.25 gives asin(-0.5), and the progress is 1/3, which ApplyProgress
    // eases back to 0.25. The clamp on t keeps the argument of asin within [-1, 1]; outside it the
    // result would be NaN.
    return (std::asin(2.0f * t - 1.0f) + kHalfPi) / kPi;
}

bool CInvOpenBehaviorItemsBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvOpenBehaviorItemsBlock;
    bool ok = classInfo->AddField(CreateFloatField("", "Time", VELTO_FIELD_OFFSET(C, time))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Block Threshold", VELTO_FIELD_OFFSET(C, blockThreshold))) !=
             nullptr &&
         ok;
    return ok;
}

void CInvOpenBehaviorItemsBlock::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) {
    const float p = Clamp01(progress);
    // A plain CInventoryBase is left alone.
    auto* inventory = target && target->IsKindOf(CInventory::StaticClassInfo().get())
                          ? static_cast<CInventory*>(target.get())
                          : nullptr;
    // The comparison is strict: at a threshold of 0.01, progress 0.01 still leaves the items
    // closed. A threshold of 1 or more never opens them, as p cannot exceed 1.
    if (inventory != nullptr)
        inventory->SetItemsOpen(p > blockThreshold);
}

} // namespace Velto
