#include "game/items2/widget_template.h"

#include "core/log.h"
#include "core/string_utils.h"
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
    // A copy put inside its own template becomes part of it, so every further copy holds all
    // the copies before it: a board dealt that way doubles with each piece.
    if (parent == widgetTemplate || parent->IsDescendantOf(widgetTemplate.get())) {
        LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: no copy of the template %s is made inside it",
                   parent->GetName().c_str(), Quoted(widgetTemplate->GetName()).c_str());
        return nullptr;
    }
    const std::shared_ptr<CHierarchyObject> copy = hierarchy->CloneObject(widgetTemplate, parent);
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(copy))
        return widget;
    // Not a widget: the copy must not stay behind.
    if (copy)
        hierarchy->DeleteObject(copy);
    return nullptr;
}

} // namespace Velto
