#pragma once
// CHierarchyPointer: plain data naming one scene node of the project ("Target"). Other
// objects read it; it does nothing itself.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CProject_Hierarchy;

class CHierarchyPointer : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CHierarchyPointer();
    ~CHierarchyPointer() override;

    // Empty when the node is not loaded.
    std::shared_ptr<CProject_Hierarchy> GetTarget() const;
    void SetTarget(const std::shared_ptr<CProject_Hierarchy>& node) { target = node; }

    reference_ptr<CProject_Hierarchy> target;
};

// The scene the owner of `asker`'s hierarchy holds for `node`; empty when there is none.
std::shared_ptr<CHierarchy> SceneOfNode(const CHierarchyObject& asker, const std::shared_ptr<CHierarchyObject>& node);
// `object` lives in `scene`, compared by the hierarchies' identifiers.
bool LivesInScene(const CHierarchyObject& object, const std::shared_ptr<CHierarchy>& scene);

} // namespace Velto
