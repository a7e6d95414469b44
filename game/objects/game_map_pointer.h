#pragma once
// CGameMapPointer: names the game map that belongs to the scene carrying it; FindGameMap
// looks for it before any map.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CGameMap;

class CGameMapPointer : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CGameMapPointer();
    ~CGameMapPointer() override;

    std::shared_ptr<CGameMap> GetGameMap() const;

    reference_ptr<CGameMap> gameMap;
};

} // namespace Velto
