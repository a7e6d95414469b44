#pragma once
// Recording stand-ins, registered under the real class names, for the classes of the classic
// item system that the scripts reach through scripting/targets/inventory_targets.h and that are not
// built yet: the inventory's new-object panel. Registered by
// RegisterItemTargetDoubles; a stand-in gives way when its real class lands.
#include "reflection/reference_ptr.h"
#include "scripting/targets/inventory_targets.h"
#include "widgets/base_label.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// "CNewObjectPanel": only its "Item name label".
class CNewObjectPanelDouble : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    reference_ptr<CBaseLabel> itemNameLabel;
};

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterItemTargetDoubles();

} // namespace Velto::Test
