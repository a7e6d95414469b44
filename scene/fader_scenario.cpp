/*
 * Puts a fader scenario on file with its hierarchy's owner on entering or loading, and takes it
 * off on destruction. All of it goes through the owner's IHierarchyOwner hooks; without such an
 * owner nothing is filed.
 */
#include "scene/fader_scenario.h"

#include "hierarchy/hierarchy_owner.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFaderScenario, CScenario, "CFaderScenario", 0);

bool CFaderScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = true;
    // AddField runs before ok is tested, so a failure on "Direction" does not keep "Type" from
    // being registered.
    for (const auto& [name, offset] : {std::pair{"Direction", VELTO_FIELD_OFFSET(CFaderScenario, direction)},
                                       std::pair{"Type", VELTO_FIELD_OFFSET(CFaderScenario, type)}})
        ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", name, offset)), kFieldFlag40) != nullptr && ok;
    return ok;
}

void CFaderScenario::RegisterWithOwner() {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
        hooks->RegisterFadeScenario(GetSelf());
}

void CFaderScenario::OnEnter() {
    CScenario::OnEnter();
    if (GetType() != 0)
        RegisterWithOwner();
}

void CFaderScenario::OnLoaded() {
    CScenario::OnLoaded();
    RegisterWithOwner();
}

void CFaderScenario::Destroy() {
    // Unregistering comes before the base tear-down, while the object still has its direction and
    // type to find its slot by.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
        hooks->UnregisterFadeScenario(*this);
    CScenario::Destroy();
}

} // namespace Velto
