/*
 * Turns a progress value into a pose of the target scenario: ApplyProgress multiplies the value by
 * the scenario's duration and applies the tracks at that time. It runs after loading, on a
 * notification for the target property and from UpdateProgress.
 */
#include "widgets/progress_scenario.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

namespace Velto {

VELTO_RTTI_CLASS(CProgressScenario, CBaseProgressBar, "CProgressScenario", 0);

namespace {

CFieldHandle targetField;

} // namespace

bool CProgressScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProgressScenario;
    CClassTypeInfo::BeginGroup("");
    targetField.Assign(classInfo->AddField(
        CreateReferenceField<CScenario>("", "Target Scenario", VELTO_FIELD_OFFSET(C, targetScenario_))));
    return true;
}

void CProgressScenario::SetTargetScenario(const std::shared_ptr<CScenario>& scenario) {
    targetScenario_ = scenario;
    // The field handle is empty until RegisterMembers has run; until then the target changes
    // without a notification.
    if (const std::shared_ptr<CClassField> field = targetField.Get())
        PostNotification(field);
}

std::shared_ptr<CScenario> CProgressScenario::GetTargetScenario() const { return targetScenario_.Lock(); }

void CProgressScenario::ApplyProgress() {
    const std::shared_ptr<CScenario> scenario = targetScenario_.Lock();
    if (!scenario)
        return;
    // A value of 0.25 on a scenario of duration 8 poses it at time 2.
    scenario->ApplyTracksAt(GetValue() * scenario->ComputeDuration());
}

void CProgressScenario::OnLoaded() {
    CBaseProgressBar::OnLoaded();
    ApplyProgress();
}

void CProgressScenario::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseProgressBar::OnNotification(field);
    if (targetField.Matches(field))
        ApplyProgress();
}

} // namespace Velto
