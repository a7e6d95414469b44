#include "game/objects/no_input_button.h"

#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"

namespace Velto {

VELTO_RTTI_CLASS(CNoInputButton, CWidget, "CNoInputButton", 0);

CNoInputButton::CNoInputButton() { objectFlags_ |= kNoInput; }

CNoInputButton::~CNoInputButton() = default;

bool CNoInputButton::IsShownAndEnabled() const {
    if (!IsVisibleLocal() || !IsEnabled())
        return false;
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent()) {
        const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(parent);
        if (!widget)
            break;
        if (!widget->IsVisibleLocal() || !widget->IsEnabled())
            return false;
    }
    return true;
}

} // namespace Velto
