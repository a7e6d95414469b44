/*
 * Records each offer and redefinition in calls before deciding on it, so refused requests show up
 * in the log too.
 */
#include "support/item_v2_owner_double.h"

#include "reflection/class_registration.h"
#include "support/stand_in_class.h"

namespace Velto::Test {

VELTO_TEST_STAND_IN(CItemV2OwnerDouble, CWidget, "CItemV2Owner", 4);

bool CItemV2OwnerDouble::TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) {
    calls.push_back("take " + (instance ? instance->GetName() : std::string("(none)")) + (fly ? " flying" : ""));
    if (!accepts || !instance)
        return false;
    // Held weakly: the double does not keep the instance alive, and Redefine answers false once it
    // has gone.
    held = instance;
    return true;
}

bool CItemV2OwnerDouble::Redefine(const std::shared_ptr<CHierarchyObject>& definition) {
    calls.push_back("redefine " + (definition ? definition->GetName() : std::string("(none)")));
    return definition && !held.expired();
}

void RegisterItemV2OwnerDouble() { CItemV2OwnerDouble::StaticClassInfo(); }

} // namespace Velto::Test
