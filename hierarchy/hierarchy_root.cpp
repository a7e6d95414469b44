/*
 * Fires the enter and leave triggers of a tree's root and keeps two flag bits that tell the first
 * entry from later ones. The constructor sets the first bit, and OnEnter moves the word on from
 * there. Both bits are registered as fields over the same word, so they can be reached by name.
 */
#include "hierarchy/hierarchy_root.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

// Class flag 16 as the root's registration gives it.
VELTO_RTTI_CLASS(CHierarchyRoot, CHierarchyObject, "CHierarchyRoot", 16);

CHierarchyRoot::CHierarchyRoot() {
    objectFlags_ = kFirstEnter;
    MarkNameAnsweredElsewhere();
}

bool CHierarchyRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    const std::uint16_t flags = VELTO_FIELD_OFFSET(CHierarchyRoot, objectFlags_);
    classInfo->AddField(CreateFlagField("", "FirstEnter", flags, kFirstEnter));
    classInfo->AddField(CreateFlagField("", "FirstEnterPassed", flags, kFirstEnterPassed));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnLeaveLocation"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnEnterLocation"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnFirstEnterLocation"));
    return true;
}

void CHierarchyRoot::OnEnter() {
    FireTrigger("OnEnterLocation");
    // The flags word runs 1 when built, 3 after the first entry, 2 from the second on. The passed
    // bit is set after the first-entry trigger has been fired.
    if (IsFirstEnterPassed()) {
        objectFlags_ &= ~kFirstEnter;
        return;
    }
    FireTrigger("OnFirstEnterLocation");
    objectFlags_ |= kFirstEnterPassed;
}

void CHierarchyRoot::OnLeave() { FireTrigger("OnLeaveLocation"); }

std::string CHierarchyRoot::GetName() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && !hierarchy->GetName().empty())
        return hierarchy->GetName();
    return CHierarchyObject::GetName();
}

} // namespace Velto
