/*
 * Applies a progress value to a scenario, an object's colour or a pair of scene switchers. The
 * owner asks a controller for its duration and calls ApplyProgress with the current value; each
 * subclass computes its effect from that value alone, so progress may jump or run backwards.
 * References are locked on each call, and a missing scenario, switcher or 2D target makes the call
 * do nothing.
 */
#include "game/project/progress_controller.h"

#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CProgressControler, CHierarchyObject, "CProgressControler", 4);
VELTO_RTTI_CLASS(CScenarioProgressControler, CProgressControler, "CScenarioProgressControler", 0);
VELTO_RTTI_CLASS(CColorProgressControler, CProgressControler, "CColorProgressControler", 0);
VELTO_RTTI_CLASS(CHierarchySwitchController, CProgressControler, "CHierarchySwitchController", 0);

bool CProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(CProgressControler, active))) != nullptr;
}

CProgressControler::CProgressControler() = default;

CProgressControler::~CProgressControler() = default;

// The base runs for one second and has no effect; a subclass overrides what it needs.
float CProgressControler::GetDuration() { return 1.0f; }

void CProgressControler::ApplyProgress(float, std::shared_ptr<CHierarchyObject>) {}

// Scenario.

bool CScenarioProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CScenario>(
               "", "Scenario", VELTO_FIELD_OFFSET(CScenarioProgressControler, scenario))) != nullptr;
}

float CScenarioProgressControler::GetDuration() {
    const std::shared_ptr<CScenario> resolved = scenario.Lock();
    if (!resolved)
        return 0.0f;
    const float duration = resolved->GetDuration();
    // Only a stored duration of exactly 0 triggers the computation; any other value is returned as
    // it is.
    return duration == 0.0f ? resolved->ComputeDuration() : duration;
}

// The target is ignored, since the scenario's own tracks decide what changes. With a duration of 8
// seconds, progress 0.25 gives time 2, and progress 1.5 is clamped to 1 and gives 8. While the
// stored duration is 0, each progress lands on time 0.
void CScenarioProgressControler::ApplyProgress(float progress, std::shared_ptr<CHierarchyObject>) {
    const std::shared_ptr<CScenario> resolved = scenario.Lock();
    if (!resolved)
        return;
    // Scrubbed, not played: the current duration, never recomputed here.
    const float t = resolved->GetDuration() * std::clamp(progress, 0.0f, 1.0f);
    // The scenario's clock and its tracks get the same time, so what is shown matches the time it
    // reports.
    resolved->SetTime(t);
    resolved->ApplyTracksAt(t);
}

// Colour.

bool CColorProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CColorProgressControler;
    bool ok = classInfo->AddField(CreateFloatField("", "Time", VELTO_FIELD_OFFSET(C, time))) != nullptr;
    // "&& ok" comes last in each line, so one failed field does not keep the following ones from
    // being registered.
    ok = classInfo->AddField(CreateColorField("", "Start", VELTO_FIELD_OFFSET(C, start))) != nullptr && ok;
    ok = classInfo->AddField(CreateColorField("", "End", VELTO_FIELD_OFFSET(C, end))) != nullptr && ok;
    return ok;
}

void CColorProgressControler::ApplyProgress(float progress, std::shared_ptr<CHierarchyObject> target) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const std::shared_ptr<CHierarchyObject2D> object = DynamicCast<CHierarchyObject2D>(target);
    if (!object)
        return;
    // Linear per channel, alpha included: from 1.0 to 0.2 at p = 0.25 gives 1.0 - 0.8 * 0.25 =
    // 0.8. The clamp above keeps the result between the two colours.
    const auto blend = [p](float from, float to) { return from + (to - from) * p; };
    object->SetColor(
        color{blend(start.r, end.r), blend(start.g, end.g), blend(start.b, end.b), blend(start.a, end.a)});
}

// Scene switch.

bool CHierarchySwitchController::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHierarchySwitchController;
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchySwitcher>("", "Back Switcher",
                                                                           VELTO_FIELD_OFFSET(C, backSwitcher))) !=
              nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchySwitcher>("", "Map Switcher",
                                                                      VELTO_FIELD_OFFSET(C, mapSwitcher))) != nullptr &&
         ok;
    return ok;
}

// Progress is compared unclamped, so overshooting values such as -0.1 or 1.2 still count as the
// ends, while 0.5 does nothing. No earlier call is remembered: each call at an end asks for the
// switch again, so the caller decides how often that happens.
void CHierarchySwitchController::ApplyProgress(float progress, std::shared_ptr<CHierarchyObject>) {
    std::shared_ptr<CHierarchySwitcher> switcher;
    if (progress <= 0.0f)
        switcher = backSwitcher.Lock();
    else if (progress >= 1.0f)
        switcher = mapSwitcher.Lock();
    if (switcher)
        switcher->SwitchToTarget();
}

} // namespace Velto
