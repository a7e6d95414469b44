#pragma once
// CGroup: an empty object that serves as a folder in the tree. The
// hierarchy's clean-up pass deletes a hidden one without children.
#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CGroup : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The walk of its children, as a plain object's; a group whose children are all idle is
    // idle itself, so that the walks pass by a folder of resting objects.
    void Update(float seconds) override;
};

} // namespace Velto
