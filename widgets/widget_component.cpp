/*
 * Finds a component's widget by looking up at most two levels, testing each object by its runtime
 * type.
 */
#include "widgets/widget_component.h"

#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

namespace Velto {

// Class flag 4: components are hidden from the class drop-downs.
VELTO_RTTI_CLASS(CWidgetComponent, CHierarchyObject, "CWidgetComponent", 4);

std::shared_ptr<CWidget> CWidgetComponent::GetWidget() const {
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    if (!parent)
        return nullptr;
    // The nearer one wins, even when the parent's parent is a widget too.
    if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(parent))
        return widget;
    return DynamicCast<CWidget>(parent->GetParent());
}

} // namespace Velto
