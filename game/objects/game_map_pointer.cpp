/*
 * Exposes one reference to a CGameMap as the reflected "Game Map" field and hands it out as a
 * shared pointer.
 */
#include "game/objects/game_map_pointer.h"

#include "game/hud/game_map.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CGameMapPointer, CHierarchyObject, "CGameMapPointer", 0);

bool CGameMapPointer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Registration counts as failed when AddField returns null.
    return classInfo->AddField(CreateReferenceField<CGameMap>(
               "", "Game Map", VELTO_FIELD_OFFSET(CGameMapPointer, gameMap))) != nullptr;
}

CGameMapPointer::CGameMapPointer() = default;

CGameMapPointer::~CGameMapPointer() = default;

// The caller shares ownership of the map for as long as it keeps the result.
std::shared_ptr<CGameMap> CGameMapPointer::GetGameMap() const { return gameMap.Lock(); }

} // namespace Velto
