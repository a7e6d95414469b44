#pragma once
// CGameMapPointer: holds a reference to the game map. The map is typed as a plain
// hierarchy object until the game map class exists.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CGameMapPointer : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CGameMapPointer();
    ~CGameMapPointer() override;

    reference_ptr<CHierarchyObject> gameMap;
};

} // namespace Velto
