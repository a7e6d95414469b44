#pragma once
// CHierarchyPointer: a hierarchy object whose only content is a reference to one of the
// project's hierarchy entries, for classes that must name a scene of the project.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CProject_Hierarchy;

class CHierarchyPointer : public CHierarchyObject {
public:
    CHierarchyPointer();
    ~CHierarchyPointer() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty for an empty or dangling reference.
    std::shared_ptr<CProject_Hierarchy> GetTarget() const;
    void SetTarget(const std::shared_ptr<CProject_Hierarchy>& target);

private:
    reference_ptr<CProject_Hierarchy> target_;
};

} // namespace Velto
