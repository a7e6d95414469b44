/*
 * Carries out small, immediate changes on a single referenced object. RegisterMembers publishes
 * each action's fields, and Execute locks the reference, makes the change and reports whether
 * there was a target to work on. The toggle action differs, as it reports success in every case.
 * No state is kept between runs, so repeating an action works from whatever state the object has
 * by then.
 */
#include "scripting/object_state_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"
#include "widgets/checkbox.h"
#include "widgets/toggle_button.h"

namespace Velto {

VELTO_RTTI_CLASS(CToggleButtonAction, CActionLogic, "CToggleButtonAction", 0);
VELTO_RTTI_CLASS(CResetRadioGroupAction, CActionLogic, "CResetRadioGroupAction", 0);
VELTO_RTTI_CLASS(CMoveObjectAction, CActionLogic, "CMoveObjectAction", 0);
VELTO_RTTI_CLASS(CToggleGlimmeringAction, CActionLogic, "CToggleGlimmeringAction", 0);
VELTO_RTTI_CLASS(CHighlightObjectAction, CActionLogic, "CHighlightObjectAction", 0);
VELTO_RTTI_CLASS(CDestroyKyveObjectAction, CActionLogic, "CDestroyKyveObjectAction", 0);

// Toggle.

bool CToggleButtonAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CToggleButtonAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CWidget>("", "Button", VELTO_FIELD_OFFSET(C, button))) != nullptr;
    // Chosen from a list in the editor; no list provider is registered.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Operation type", VELTO_FIELD_OFFSET(C, operation))),
                         kFieldFlag40) != nullptr &&
         ok;
    return ok;
}

bool CToggleButtonAction::Execute() {
    const std::shared_ptr<CWidget> widget = button.Lock();
    // The reference is typed as a plain widget because two unrelated controls are accepted. The
    // toggle button is tried first, then the check box; any other widget, or none, passes both
    // casts by and nothing changes.
    if (const std::shared_ptr<CToggleButton> toggle = DynamicCast<CToggleButton>(widget)) {
        switch (operation) {
        case kToggle:
            toggle->SetToggled(!toggle->IsToggled());
            break;
        case kSwitchOn:
            toggle->SetToggled(true);
            break;
        case kSwitchOff:
            toggle->SetToggled(false);
            break;
        // operation is a plain integer field, so it can hold a value outside the enum; such a
        // value changes nothing and the action still answers true.
        default:
            break;
        }
    } else if (const std::shared_ptr<CCheckbox> checkbox = DynamicCast<CCheckbox>(widget)) {
        switch (operation) {
        case kToggle:
            // Toggling a check box goes through its click operation, while the other two cases set
            // the state directly.
            checkbox->ClickToggle();
            break;
        case kSwitchOn:
            checkbox->Check();
            break;
        case kSwitchOff:
            checkbox->Uncheck();
            break;
        default:
            break;
        }
    }
    return true;
}

// Radio group.

bool CResetRadioGroupAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CRadioGroup>(
               "", "RadioGroup", VELTO_FIELD_OFFSET(CResetRadioGroupAction, radioGroup))) != nullptr;
}

bool CResetRadioGroupAction::Execute() {
    const std::shared_ptr<CRadioGroup> group = radioGroup.Lock();
    // Only a missing group is reported as failure; Reset() gives no result to pass on.
    if (!group)
        return false;
    group->Reset();
    return true;
}

// Move.

bool CMoveObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveObjectAction;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target))) !=
        nullptr;
    ok = classInfo->AddField(CreateIntField("", "Moves Count", VELTO_FIELD_OFFSET(C, movesCount))) != nullptr && ok;
    return ok;
}

bool CMoveObjectAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    // The moves happen in the loop condition, so the body is empty. The count is tested before the
    // move, so a count of 0 moves nothing, and the sign lets at most one of the two loops run.
    // With movesCount 3 and two siblings behind the object, two moves succeed, the third fails and
    // ends the loop, and the action still answers true.
    for (std::int32_t n = movesCount; n > 0 && object->MoveForward(); --n) {
    }
    for (std::int32_t n = movesCount; n < 0 && object->MoveBackward(); ++n) {
    }
    return true;
}

// Glimmer.

bool CToggleGlimmeringAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CToggleGlimmeringAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateBoolField("", "Enable Glimmering", VELTO_FIELD_OFFSET(C, enableGlimmering))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Target Object",
                                                                    VELTO_FIELD_OFFSET(C, targetObject))) != nullptr &&
         ok;
    return ok;
}

bool CToggleGlimmeringAction::Execute() {
    // Keeps the object alive while gameObject, a borrowed pointer, is used. An object of another
    // class gives nothing here and the action answers false.
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(targetObject, kGameObjectClass);
    auto* gameObject = AsScriptTarget<IGameObjectTarget>(object, kGameObjectClass);
    if (gameObject == nullptr)
        return false;
    // Sets the given value instead of flipping the present one, so running the action twice has
    // the same effect as running it once.
    gameObject->SetGlimmerEnabled(enableGlimmering);
    return true;
}

// Highlight.

bool CHighlightObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHighlightObjectAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CWidget>("", "Target", VELTO_FIELD_OFFSET(C, target))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", "Enable", VELTO_FIELD_OFFSET(C, enable))) != nullptr && ok;
    return ok;
}

bool CHighlightObjectAction::Execute() {
    const std::shared_ptr<CWidget> widget = target.Lock();
    if (!widget)
        return false;
    // Starting and ending are separate widget operations, so enable selects the call instead of
    // being passed to SetHighlight.
    if (enable)
        widget->SetHighlight(true);
    else
        widget->StopHighlighter(false);
    return true;
}

// Destroy.

bool CDestroyKyveObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The field is registered although running the action does not use it, so "Target" remains a
    // known property of the class.
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kTargetName, VELTO_FIELD_OFFSET(CDestroyKyveObjectAction, target))) != nullptr;
}

} // namespace Velto
