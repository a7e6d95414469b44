#pragma once
// CGrabbedItemIcon: the place in the object tree under which the carried item is drawn. The
// inventory puts its dragged-item panel beside it, under the icon's parent; the icon itself
// shows nothing and takes no input outside the editor. The icon placed into a hierarchy last
// is the current one, for as long as it lives.
#include "widgets/widget.h"

#include <memory>

namespace Velto {

class CGrabbedItemIcon : public CWidget {
public:
    CGrabbedItemIcon();
    ~CGrabbedItemIcon() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Leaves out the widget's own load work.
    void OnLoaded() override;
};

// Empty when no icon exists.
std::shared_ptr<CGrabbedItemIcon> GetGrabbedItemIcon();

} // namespace Velto
