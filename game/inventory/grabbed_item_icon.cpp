/*
 * Keeps a weak reference to the icon whose SetHierarchy ran last, which GetGrabbedItemIcon hands
 * out, and hides the icon on load outside the editor. The getter returns null before the first
 * SetHierarchy, after the icon is destroyed and after the shutdown callback has emptied the slot.
 */
#include "game/inventory/grabbed_item_icon.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CGrabbedItemIcon, CWidget, "CGrabbedItemIcon", 0);

namespace {

// Main thread only.
std::weak_ptr<CGrabbedItemIcon>& CurrentIcon() {
    static std::weak_ptr<CGrabbedItemIcon> icon;
    return icon;
}

} // namespace

bool CGrabbedItemIcon::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = true;
    // For projects to bind to; the engine fires neither.
    for (const char* event : {"OnShowIcon", "OnHideIcon"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    RegisterShutdownCallback([] { CurrentIcon().reset(); });
    return ok;
}

CGrabbedItemIcon::CGrabbedItemIcon() = default;

CGrabbedItemIcon::~CGrabbedItemIcon() = default;

std::shared_ptr<CGrabbedItemIcon> GetGrabbedItemIcon() { return CurrentIcon().lock(); }

void CGrabbedItemIcon::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CWidget::SetHierarchy(hierarchy);
    // The latest call wins, even over a live icon or with a null hierarchy.
    CurrentIcon() = std::static_pointer_cast<CGrabbedItemIcon>(GetSelf());
}

void CGrabbedItemIcon::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    // Editors see and pick the icon.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // Set apart from visibility, so showing the icon later does not by itself make it take input.
    SetNoInput(true);
    SetVisible(false);
}

} // namespace Velto
