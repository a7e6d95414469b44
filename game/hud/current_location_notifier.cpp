/*
 * Watches the parent's visibility and, when it turns on, shows or hides the button by comparing
 * its scene with that of the referenced node.
 */
#include "game/hud/current_location_notifier.h"

#include "game/hud/hierarchy_pointer.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCurrentLocationNotifier, CButton, "CCurrentLocationNotifier", 0);

bool CCurrentLocationNotifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CProject_Hierarchy>(
                                   "", "Hierarchy", VELTO_FIELD_OFFSET(CCurrentLocationNotifier, hierarchy))),
                               "Select a Hierarchy object.") != nullptr;
}

CCurrentLocationNotifier::CCurrentLocationNotifier() = default;

CCurrentLocationNotifier::~CCurrentLocationNotifier() = default;

void CCurrentLocationNotifier::Update(float seconds) {
    CButton::Update(seconds);
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    const bool parentVisible = parent && parent->IsVisible();
    // Only the change from hidden to visible counts, so a script's SetVisible holds until the
    // parent is hidden and shown again. The flag starts false, so the first Update under a visible
    // parent refreshes too; having no parent counts as hidden.
    if (!parentWasVisible_ && parentVisible)
        Refresh();
    parentWasVisible_ = parentVisible;
}

void CCurrentLocationNotifier::Refresh() {
    const std::shared_ptr<CProject_Hierarchy> node = hierarchy.Lock();
    if (!node)
        return;
    // The node's owner is the project that holds its scene.
    const std::shared_ptr<CHierarchy> scene = SceneOfNode(*node, node);
    // Without a scene there is nothing to compare, so the button keeps its present visibility.
    if (!scene)
        return;
    SetVisible(LivesInScene(*this, scene));
}

} // namespace Velto
