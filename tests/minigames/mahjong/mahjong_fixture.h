#pragma once
// The mahjong suites' kit: the minigame kit with an item list whose current instance has a
// settable number of items still to find, and a board of a given level description under a
// mahjong minigame, its pieces under a "Pieces" widget.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "game/zoom/hidden_object_service.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "reflection/field_property.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Positions and colours as text, so that a failure shows both.
inline std::string PointText(const vec2& point) {
    return std::to_string(point.x) + " " + std::to_string(point.y);
}
inline std::string ColorText(const color& value) {
    return std::to_string(value.r) + " " + std::to_string(value.g) + " " + std::to_string(value.b) + " " +
           std::to_string(value.a);
}

class CountingItemList final : public IHiddenObjectService, public IHOInventory {
public:
    CountingItemList() : previous_(GetHiddenObjectService()) { SetHiddenObjectService(this); }
    ~CountingItemList() override { SetHiddenObjectService(previous_); }
    CountingItemList(const CountingItemList&) = delete;
    CountingItemList& operator=(const CountingItemList&) = delete;

    IHOInventory* GetActiveHOInventory() override { return active ? this : nullptr; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    std::int32_t GetRemainingItemCount() override { return remaining; }
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override { return instance; }
    // The items in turn, each found once.
    std::shared_ptr<CHierarchyObject> FindRandomItem() override {
        if (!instance || toFind.empty())
            return nullptr;
        std::shared_ptr<CHierarchyObject> item = toFind.front();
        toFind.erase(toFind.begin());
        --remaining;
        return item;
    }

    bool active = true;
    std::int32_t remaining = 0;
    std::shared_ptr<CHierarchyObject> instance;
    std::vector<std::shared_ptr<CHierarchyObject>> toFind;

private:
    IHiddenObjectService* previous_;
};

class MahjongKit : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CMahjongMinigame::StaticClassInfo(), CMahjongPiece::StaticClassInfo(),
                                 CMahjongPieceType::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
    }

    // A minigame with the description; its pieces go under "Pieces".
    std::shared_ptr<CMahjongMinigame> NewBoard(const std::vector<std::string>& layers,
                                               const std::string& name = "Mahjong") {
        game = Make<CMahjongMinigame>(name);
        pieces = Make<CWidget>("Pieces", game);
        EXPECT_TRUE(game->FindProperty("Piece parent", "")->SetGuid(pieces->GetGuid()));
        game->SetLevelDescription(layers);
        return game;
    }
    std::shared_ptr<CMahjongPieceType> AddType(const std::string& name, const std::vector<std::string>& faces,
                                               bool hoItem = false, bool specialFinal = false) {
        auto type = Make<CMahjongPieceType>(name, game);
        type->SetTextures(faces);
        type->SetKind(hoItem, specialFinal);
        return type;
    }
    // The pieces under "Pieces", in child order.
    std::vector<std::shared_ptr<CMahjongPiece>> Pieces() const {
        std::vector<std::shared_ptr<CMahjongPiece>> out;
        for (CHierarchyObject* child : pieces->GetChildren())
            if (auto piece = DynamicCast<CMahjongPiece>(child->GetSelf()))
                out.push_back(piece);
        return out;
    }

    CountingItemList items;
    std::shared_ptr<CMahjongMinigame> game;
    std::shared_ptr<CWidget> pieces;
};

} // namespace Velto::Test
