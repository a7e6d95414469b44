#include "widgets/widget_lookup.h"

#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

namespace Velto {

std::shared_ptr<CWidget> FindChildWidget(const CHierarchyObject& object, const std::string& name) {
    // The count is asked again at every step: it is the object's virtual count.
    for (std::size_t index = 0; index < object.GetChildCount(); ++index) {
        const std::shared_ptr<CHierarchyObject> child = object.GetChild(index);
        if (child && child->GetName() == name)
            return DynamicCast<CWidget>(child);
    }
    return nullptr;
}

} // namespace Velto
