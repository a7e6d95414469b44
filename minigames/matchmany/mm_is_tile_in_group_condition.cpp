/*
 * Answers a script's question whether the gem on a chosen tile stands in a group of at least three
 * gems. Check goes from the tile to its gem and from the gem to its board, then lets the board
 * collect the group and counts the gems in it.
 */
#include "minigames/matchmany/mm_is_tile_in_group_condition.h"

#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CMMIsTileInGroupCondition, CCondition, "CMMIsTileInGroupCondition", 0);

bool CMMIsTileInGroupCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CMMTile>(
               "", "Target tile", VELTO_FIELD_OFFSET(CMMIsTileInGroupCondition, targetTile_))) != nullptr;
}

CMMIsTileInGroupCondition::CMMIsTileInGroupCondition() = default;
CMMIsTileInGroupCondition::~CMMIsTileInGroupCondition() = default;

bool CMMIsTileInGroupCondition::Check() {
    const std::shared_ptr<CMMTile> tile = targetTile_.Lock();
    const std::shared_ptr<CMMGem> gem = tile ? DynamicCast<CMMGem>(tile->GetCurrentGem()) : nullptr;
    const std::shared_ptr<CMatchManyMinigame> minigame = gem ? gem->GetMinigame() : nullptr;
    // An unset tile, an empty tile, an object that is no gem and a gem outside a board all end
    // here as false.
    if (!minigame)
        return false;
    std::vector<std::shared_ptr<CMMObject>> group;
    minigame->CollectGroupOf(gem, group);
    // Members of other classes may be in the group but do not count: two gems and a pick item are
    // three members, yet only two gems, so the answer is false.
    return std::count_if(group.begin(), group.end(),
                         [](const std::shared_ptr<CMMObject>& member) { return member->GetClassName() == "CMMGem"; }) >
           2;
}

} // namespace Velto
