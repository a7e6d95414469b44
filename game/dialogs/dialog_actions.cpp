/*
 * Carries out the script actions that open and close dialogs. The show and hide actions take their
 * dialog from a registered reference field, while the menu action asks its hierarchy owner for
 * one. Each Execute resolves a strong pointer first, returns false when there is none, and
 * otherwise hands the request to the dialog's Show or Hide and returns true.
 */
#include "game/dialogs/dialog_actions.h"

#include "game/dialogs/dialog.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CShowDialogAction, CActionLogic, "CShowDialogAction", 0);
VELTO_RTTI_CLASS(CHideDialogAction, CActionLogic, "CHideDialogAction", 0);
VELTO_RTTI_CLASS(CShowInGameMenuAction, CActionLogic, "CShowInGameMenuAction", 0);

namespace {

// Show takes a shared pointer, but an action knows its hierarchy only by raw pointer, so the
// hierarchy hands out its own. An action in no hierarchy gives null, and the show request is still
// made with it.
std::shared_ptr<CHierarchy> HierarchyOf(const CHierarchyObject& object) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetSelfPointer() : nullptr;
}

} // namespace

bool CShowDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateReferenceField<CDialog>("", "Dialog", VELTO_FIELD_OFFSET(CShowDialogAction, dialog)));
    return true;
}

bool CShowDialogAction::Execute() {
    const std::shared_ptr<CDialog> shown = DynamicCast<CDialog>(dialog.Lock());
    if (!shown)
        return false;
    shown->Show(HierarchyOf(*this), CDialog::kFadeSeconds);
    return true;
}

bool CHideDialogAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHideDialogAction;
    classInfo->AddField(CreateReferenceField<CDialog>("", "Dialog", VELTO_FIELD_OFFSET(C, dialog)));
    classInfo->AddField(CreateBoolField("", "Is Cancel", VELTO_FIELD_OFFSET(C, isCancel)));
    return true;
}

bool CHideDialogAction::Execute() {
    const std::shared_ptr<CDialog> hidden = DynamicCast<CDialog>(dialog.Lock());
    if (!hidden)
        return false;
    hidden->Hide(isCancel, CDialog::kFadeSeconds);
    return true;
}

bool CShowInGameMenuAction::Execute() {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // A null owner and an owner that is not a CProject both give a null project, which leaves the
    // menu null and the result false.
    const auto* project = dynamic_cast<const CProject*>(owner.get());
    const std::shared_ptr<CDialog> menu = project != nullptr ? DynamicCast<CDialog>(project->FindInGameMenuDialog()) : nullptr;
    if (!menu)
        return false;
    menu->Show(HierarchyOf(*this), CDialog::kFadeSeconds);
    return true;
}

} // namespace Velto
