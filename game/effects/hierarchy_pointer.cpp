/*
 * Registers the class with the reflection system, exposes its single reference as the "Target"
 * field, and locks that reference each time the target is asked for.
 */
#include "game/effects/hierarchy_pointer.h"

#include "game/project/project_nodes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CHierarchyPointer, CHierarchyObject, "CHierarchyPointer", 0);

bool CHierarchyPointer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // AddField gives back null when the field is not added, which makes the whole registration
    // report failure.
    return classInfo->AddField(CreateReferenceField<CProject_Hierarchy>(
               "", "Target", VELTO_FIELD_OFFSET(CHierarchyPointer, target_))) != nullptr;
}

CHierarchyPointer::CHierarchyPointer() = default;

CHierarchyPointer::~CHierarchyPointer() = default;

std::shared_ptr<CProject_Hierarchy> CHierarchyPointer::GetTarget() const { return target_.Lock(); }

void CHierarchyPointer::SetTarget(const std::shared_ptr<CProject_Hierarchy>& target) { target_ = target; }

} // namespace Velto
