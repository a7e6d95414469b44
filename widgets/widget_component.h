#pragma once
// CWidgetComponent: the base of objects attached to a widget (listed in its
// "WidgetComponents") that add behaviour to it. It has nothing of its own.
#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CWidget;

class CWidgetComponent : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The parent when it is a widget, else the parent's parent (the component may sit in the
    // widget's "WidgetComponents" group object); empty when neither is one.
    std::shared_ptr<CWidget> GetWidget() const;
};

} // namespace Velto
