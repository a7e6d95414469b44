#include "support/item_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CItemBoxDouble, CGameObject, "CItemBox", 0);
VELTO_RTTI_CLASS(CNewObjectPanelDouble, CPanel, "CNewObjectPanel", 0);

bool CItemBoxDouble::InsertItemIntoBox(const std::shared_ptr<CHierarchyObject>& item) {
    calls.push_back("insert " + (item ? item->GetName() : std::string("(none)")) + (accepts ? "" : " (refused)"));
    if (!accepts)
        return false;
    if (const SScriptInventory inventory = FindScriptInventory()) {
        if (inventory->GetCarriedItem() == item)
            inventory->DropCarriedItem();
        inventory->RemoveItemFromInventory(item);
    }
    inserted = item;
    return true;
}

bool CItemBoxDouble::HoldsFittingItem() const {
    const std::shared_ptr<CHierarchyObject> item = inserted.lock();
    return item && ItemNameFitsPattern(item->GetName(), goodItemPattern);
}

bool CNewObjectPanelDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CBaseLabel>(
               "", "Item name label", VELTO_FIELD_OFFSET(CNewObjectPanelDouble, itemNameLabel))) != nullptr;
}

void RegisterItemTargetDoubles() {
    CItemBoxDouble::StaticClassInfo();
    CNewObjectPanelDouble::StaticClassInfo();
}

} // namespace Velto::Test
