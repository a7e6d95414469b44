#include "hierarchy/hierarchy_root.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"

namespace Velto {

// Class flag 16 as the root's registration gives it.
VELTO_RTTI_CLASS(CHierarchyRoot, CHierarchyObject, "CHierarchyRoot", 16);

CHierarchyRoot::CHierarchyRoot() { objectFlags_ = kFirstEnter; }

bool CHierarchyRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

std::string CHierarchyRoot::GetName() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && !hierarchy->GetName().empty())
        return hierarchy->GetName();
    return CHierarchyObject::GetName();
}

} // namespace Velto
