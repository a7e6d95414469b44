/*
 * Answers yes-or-no questions about the current state of widgets and tutorial steps. Each Check
 * resolves its reference anew, keeps the object alive in a local, and asks it one question, so
 * nothing is cached between checks. Widgets are referenced by their own type and only need
 * locking, whereas a tutorial step is referenced as a plain hierarchy object and has to pass a
 * class name test first.
 */
#include "scripting/interface_conditions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/checkbox.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

namespace Velto {

VELTO_RTTI_CLASS(CIsTutorialActiveCondition, CCondition, "CIsTutorialActiveCondition", 0);
VELTO_RTTI_CLASS(CIsTutorialFinishedCondition, CCondition, "CIsTutorialFinishedCondition", 0);
VELTO_RTTI_CLASS(CIsToggledCondition, CCondition, "CIsToggledCondition", 0);
VELTO_RTTI_CLASS(CIsCheckboxCheckedCondition, CCondition, "CIsCheckboxCheckedCondition", 0);
VELTO_RTTI_CLASS(CSliderPositionCondition, CCondition, "CSliderPositionCondition", 0);

namespace {

// Gives the step's interface, or null when the reference does not lead to a tutorial object. The
// returned pointer owns nothing: the caller must keep outHeld alive for as long as it uses the
// result.
const ITutorialObjectTarget* ResolveTutorial(const reference_ptr<CHierarchyObject>& reference,
                                             std::shared_ptr<CHierarchyObject>& outHeld) {
    outHeld = ResolveNamedClass(reference, kTutorialObjectClass);
    return AsScriptTarget<ITutorialObjectTarget>(outHeld, kTutorialObjectClass);
}

} // namespace

bool CIsTutorialActiveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kTutorialName, VELTO_FIELD_OFFSET(CIsTutorialActiveCondition, tutorial))) != nullptr;
}

bool CIsTutorialActiveCondition::Check() {
    std::shared_ptr<CHierarchyObject> held;
    const ITutorialObjectTarget* step = ResolveTutorial(tutorial, held);
    // The null test comes first, so a missing step gives false and is never called.
    return step != nullptr && step->IsTutorialShown();
}

bool CIsTutorialFinishedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kTutorialName, VELTO_FIELD_OFFSET(CIsTutorialFinishedCondition, tutorial))) != nullptr;
}

bool CIsTutorialFinishedCondition::Check() {
    std::shared_ptr<CHierarchyObject> held;
    const ITutorialObjectTarget* step = ResolveTutorial(tutorial, held);
    // Differs from the active check only in the question asked; whether the step is still visible
    // is not looked at here.
    return step != nullptr && step->IsTutorialFinished();
}

bool CIsToggledCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CToggleButton>(
                                   "", kToggleButtonName, VELTO_FIELD_OFFSET(CIsToggledCondition, toggleButton))),
                               "A ToggleButton object to be checked by this condition.") != nullptr;
}

bool CIsToggledCondition::Check() {
    const std::shared_ptr<CToggleButton> button = toggleButton.Lock();
    // An expired or unset reference locks to an empty pointer, which ends the test with false
    // before the call.
    return button && button->IsToggled();
}

bool CIsCheckboxCheckedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CCheckbox>(
               "", kCheckboxName, VELTO_FIELD_OFFSET(CIsCheckboxCheckedCondition, checkbox))) != nullptr;
}

bool CIsCheckboxCheckedCondition::Check() {
    const std::shared_ptr<CCheckbox> box = checkbox.Lock();
    return box && box->IsChecked();
}

bool CSliderPositionCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSliderPositionCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateReferenceField<CSlider>("", kSliderName, VELTO_FIELD_OFFSET(C, slider))) != nullptr;
    // Registered even when the slider field failed, because the call is evaluated before ok; the
    // result is true only if both succeeded.
    ok = classInfo->AddField(CreateIntField("", kSliderValueName, VELTO_FIELD_OFFSET(C, sliderValue))) != nullptr && ok;
    return ok;
}

bool CSliderPositionCondition::Check() {
    const std::shared_ptr<CSlider> knob = slider.Lock();
    // The match is exact, not a threshold: with sliderValue 2 the condition holds at state 2 and
    // fails at 1 and 3. An untouched sliderValue of 0 holds for a slider at state 0, but a missing
    // slider still gives false.
    return knob && knob->GetCurrentState() == sliderValue;
}

} // namespace Velto
