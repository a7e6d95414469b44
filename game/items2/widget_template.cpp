#include "game/items2/widget_template.h"

#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

namespace Velto {

std::shared_ptr<CWidget> CloneWidgetTemplate(const std::shared_ptr<CHierarchyObject>& widgetTemplate,
                                             const std::shared_ptr<CHierarchyObject>& parent) {
    if (!widgetTemplate || !parent)
        return nullptr;
    CHierarchy* hierarchy = widgetTemplate->GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> copy = hierarchy->CloneObject(widgetTemplate, parent);
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(copy))
        return widget;
    // Not a widget: the copy must not stay behind.
    if (copy)
        hierarchy->DeleteObject(copy);
    return nullptr;
}

} // namespace Velto
