#pragma once
// The match-many board the benchmarks share: a grid of square tiles, one template a kind under
// "Gem templates" (its texture the kind's name), a "Garbage" widget when asked, each tile dealt
// the kind `pick` gives for its place in the tile list, and the board started and unpaused.
#include "hierarchy/hierarchy.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

struct SMatchManyBenchKind {
    const char* className;
    const char* name;
};

inline std::shared_ptr<CMatchManyMinigame> BuildMatchManyBenchBoard(
    CHierarchy& hierarchy, int columns, int rows, float tileSize, const std::vector<SMatchManyBenchKind>& kinds,
    bool withGarbage, const std::function<std::size_t(std::size_t)>& pick,
    std::vector<std::shared_ptr<CMMObject>>* dealt = nullptr) {
    const auto game =
        DynamicCast<CMatchManyMinigame>(hierarchy.NewObject("Board", "CMatchManyMinigame", hierarchy.GetRoot()));
    game->FindProperty("Columns count", "Tiles generation")->SetInt(columns);
    game->FindProperty("Rows count", "Tiles generation")->SetInt(rows);
    game->FindProperty("Tile size", "Tiles generation")->SetFloat(tileSize);
    game->GenerateTiles();
    const auto templates = hierarchy.NewObject("Gem templates", "CGroup", game);
    game->FindProperty("Gem templates", "")->SetGuid(templates->GetGuid());
    if (withGarbage) {
        const auto garbage = hierarchy.NewObject("Garbage", "CWidget", game);
        game->FindProperty("Garbage", "")->SetGuid(garbage->GetGuid());
    }
    std::vector<std::shared_ptr<CMMObject>> made;
    for (const SMatchManyBenchKind& kind : kinds) {
        const auto object = DynamicCast<CMMObject>(hierarchy.NewObject(kind.name, kind.className, templates));
        object->SetTextureStageField(0, std::string(kind.name) + ".png");
        object->OnLoaded();
        made.push_back(object);
    }
    std::size_t k = 0;
    for (CHierarchyObject* child : game->FindChild("Tiles")->GetChildren())
        if (const auto tile = DynamicCast<CMMTile>(child->GetSelf())) {
            tile->SetGemTemplate(made[pick(k) % made.size()]);
            tile->OnLoaded();
            if (dealt != nullptr)
                dealt->push_back(tile->GetCurrentGem());
            ++k;
        }
    game->OnLoaded();
    game->InitBoard();
    game->FindProperty("is_paused", "")->SetBool(false);
    return game;
}

} // namespace Velto
