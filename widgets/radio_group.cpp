/*
 * Enforces a single choice among a widget's direct children. OnLoaded gathers the toggle buttons
 * and check boxes once, hands each a pointer to this group and leaves at most one toggle button
 * on; afterwards SelectToggle and UncheckOthers change the choice. Toggling can run events that
 * alter or release the group, so the loops that toggle walk copies of the lists.
 */
#include "widgets/radio_group.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/checkbox.h"
#include "widgets/toggle_button.h"

namespace Velto {

VELTO_RTTI_CLASS(CRadioGroup, CWidget, "CRadioGroup", 0);

bool CRadioGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SetFieldThirdText(
        SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", "OnSelectionChanged")),
                                      kFieldFlagEditorKind1),
                      FindClassListProvider("CActionLogic")),
        "Logic");
    return true;
}

CRadioGroup::CRadioGroup() = default;
CRadioGroup::~CRadioGroup() = default;

void CRadioGroup::OnLoaded() {
    CWidget::OnLoaded();
    // Holds the group alive to the end of the method, since the members' events could drop its
    // last reference.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const auto self = std::static_pointer_cast<CHierarchyObject>(keepAlive);
    members_.clear();
    checkboxes_.clear();
    // Direct children only: a group nested inside keeps its own members.
    std::vector<std::shared_ptr<CCheckbox>> boxes;
    for (CHierarchyObject* child : GetChildren()) {
        if (child == nullptr)
            continue;
        if (auto button = DynamicCast<CToggleButton>(child->GetSelf()))
            members_.push_back(std::move(button));
        else if (auto box = DynamicCast<CCheckbox>(child->GetSelf()))
            boxes.push_back(std::move(box));
    }
    // With members A, B, C and B and C toggled, B is kept: A and C go off first, then B is
    // switched on.
    std::shared_ptr<CToggleButton> kept;
    for (const auto& member : members_) {
        member->SetRadioGroup(self);
        if (!kept && member->IsToggled())
            kept = member;
    }
    // Copied: a member's events may change the group.
    const std::vector<std::shared_ptr<CToggleButton>> members = members_;
    for (const auto& member : members) {
        if (member != kept)
            member->ToggleOff();
    }
    if (kept)
        kept->ToggleOn();
    for (const auto& box : boxes) {
        box->SetRadioGroup(self);
        checkboxes_.push_back(box);
    }
}

void CRadioGroup::SelectToggle(const std::shared_ptr<CToggleButton>& chosen) {
    if (!chosen)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::vector<std::shared_ptr<CToggleButton>> members = members_;
    for (const auto& member : members) {
        // Compared by GUID, so a chosen button outside the group turns every member off, and the
        // actions still run.
        if (member->GetGuid() == chosen->GetGuid())
            member->ToggleOn();
        else
            member->ToggleOff();
    }
    RunEventActions("OnSelectionChanged");
}

// Check boxes are held weakly, so one destroyed since loading is passed over; a null argument
// unchecks every box that is left.
void CRadioGroup::UncheckOthers(const std::shared_ptr<CCheckbox>& checked) {
    const std::vector<std::weak_ptr<CCheckbox>> boxes = checkboxes_;
    for (const auto& weak : boxes) {
        const std::shared_ptr<CCheckbox> box = weak.lock();
        if (box && box != checked)
            box->Uncheck();
    }
}

void CRadioGroup::Reset() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::vector<std::shared_ptr<CToggleButton>> members = members_;
    for (const auto& member : members)
        member->ToggleOff();
}

void CRadioGroup::Destroy() {
    CWidget::Destroy();
    // The members are held strongly, so the list is emptied to let them go.
    members_.clear();
}

} // namespace Velto
