/*
 * Registers the reference to a project's scene node, and offers two free helpers: one finds the
 * scene held for such a node, the other tells whether an object belongs to a scene. SceneOfNode's
 * result can go straight into LivesInScene, which answers false for an empty one.
 */
#include "game/hud/hierarchy_pointer.h"

#include "core/kyve_guid.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/project_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CHierarchyPointer, CHierarchyObject, "CHierarchyPointer", 0);

bool CHierarchyPointer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CProject_Hierarchy>(
               "", "Target", VELTO_FIELD_OFFSET(CHierarchyPointer, target))) != nullptr;
}

CHierarchyPointer::CHierarchyPointer() = default;

CHierarchyPointer::~CHierarchyPointer() = default;

std::shared_ptr<CProject_Hierarchy> CHierarchyPointer::GetTarget() const { return target.Lock(); }

std::shared_ptr<CHierarchy> SceneOfNode(const CHierarchyObject& asker, const std::shared_ptr<CHierarchyObject>& node) {
    if (!node)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> owner = asker.GetHierarchyOwner();
    // Casting a null owner gives null, so a missing owner and one that is no project target both
    // end in the empty result.
    const IProjectTarget* project = dynamic_cast<const IProjectTarget*>(owner.get());
    return project != nullptr ? project->GetHierarchyOfNode(node) : nullptr;
}

bool LivesInScene(const CHierarchyObject& object, const std::shared_ptr<CHierarchy>& scene) {
    const std::shared_ptr<IHierarchy> own = object.GetHierarchy();
    // Pointers are not compared: two hierarchy objects with equal identifiers count as one scene.
    return own && scene && GuidEquals(own->GetGuid(), scene->GetGuid());
}

} // namespace Velto
