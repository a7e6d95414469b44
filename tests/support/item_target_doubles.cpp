#include "support/item_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CNewObjectPanelDouble, CPanel, "CNewObjectPanel", 0);

bool CNewObjectPanelDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The field is bound by its offset within the double, and a null result from AddField makes
    // the registration report failure.
    return classInfo->AddField(CreateReferenceField<CBaseLabel>(
               "", "Item name label", VELTO_FIELD_OFFSET(CNewObjectPanelDouble, itemNameLabel))) != nullptr;
}

void RegisterItemTargetDoubles() {
    CNewObjectPanelDouble::StaticClassInfo();
}

} // namespace Velto::Test
