// The Extras' pair matching: the sixth page's tile opens a hidden-object scene whose game, as
// it starts, starts the card game; the board is built and dealt with the seeded generator, the
// covered cards show their grey backs, and the dealt table is compared with a golden frame.
#include <gtest/gtest.h>

#include "game/hidden_objects/ho_instance.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The sixth page's tile at (544, 32) of the panel at (132, 60).
constexpr int kTileX = 132 + 544 + 48, kTileY = 60 + 32 + 36;
constexpr const char* kMinigame = "Scene.Table.Pair matching";
// The table the cards are thrown on, and a card's size.
constexpr float kTableX = 112.0f, kTableY = 48.0f, kTableW = 800.0f, kTableH = 576.0f;
constexpr float kCardW = 72.0f;
// The backs as make_puzzles.sh fills them: blue and red, each with its grey while covered.
constexpr int kBlue = 0x2B59C3, kBlueOff = 0x8E7F9C, kRed = 0xB23A48, kRedOff = 0x9C8588;

class PairMatchingPlayTest : public PuzzleGame {
protected:
    bool Open() {
        if (!OpenHoPuzzle("PZ_PairMatching", kTileX, kTileY, kMinigame, 6))
            return false;
        board = DynamicCast<CPairMatchingMinigame>(HoMinigame());
        EXPECT_TRUE(board);
        return board != nullptr;
    }
    // A point of the card's back, in screen pixels, that no later card lies over: inside the
    // inner frame, clear of its lines. Empty when every such point is covered.
    bool VisibleBackPoint(std::size_t index, int& outX, int& outY) const {
        const std::vector<std::shared_ptr<CPairMatchingMGElement>>& cards = board->GetBoard();
        for (const vec2 local : {vec2{36, 20}, vec2{36, 76}, vec2{20, 48}, vec2{52, 48}}) {
            const vec2 world = cards[index]->LocalToWorld(local, true);
            bool covered = false;
            // Covered also by a card's rim: half a pixel of filtering and the card's outline.
            for (std::size_t later = index + 1; later < cards.size() && !covered; ++later)
                for (const vec2 near : {vec2{0, 0}, vec2{3, 0}, vec2{-3, 0}, vec2{0, 3}, vec2{0, -3}})
                    covered = covered || (cards[later]->IsVisible() &&
                                          cards[later]->ContainsPoint(vec2{world.x + near.x, world.y + near.y}));
            if (!covered) {
                outX = static_cast<int>(world.x);
                outY = static_cast<int>(world.y);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<CPairMatchingMinigame> board;
};

TEST_F(PairMatchingPlayTest, EnteringTheSceneDealsTheBoardAndCoveredCardsShowTheirGreyBacks) {
    if (!Open())
        return;
    const auto game = Find<CHOInstance>("Scene.Pairs game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetRealItemsToFound(), 3) << "the game lists its three items";
    EXPECT_TRUE(board->IsMinigameActive());
    ASSERT_TRUE(FramesUntil([&] { return !board->IsDealing(); }, 30)) << "the blocking pass after the deal";
    EXPECT_FALSE(game->GetShowItemEffects()) << "the card game plays its own effect";

    // Fifteen pairs whatever the items, the starred cards spread by the three items.
    const std::vector<std::shared_ptr<CPairMatchingMGElement>>& cards = board->GetBoard();
    ASSERT_EQ(cards.size(), 30u);
    std::vector<std::string> starred;
    std::size_t blocked = 0;
    for (const auto& card : cards) {
        if (card->IsHO())
            starred.push_back(card->GetName());
        const vec2 at = card->GetPosition();
        EXPECT_GE(at.x, 0.75f * kCardW);
        EXPECT_LE(at.x, kTableW - 0.75f * kCardW);
        EXPECT_GE(at.y, 0.75f * kCardW);
        EXPECT_LE(at.y, kTableH - 0.75f * kCardW);
        EXPECT_FALSE(card->IsMoving());
        const bool red = card->GetTemplateId() == 1;
        if (card->IsFree()) {
            EXPECT_EQ(card->GetTextureName(), red ? "pair_back_red.png" : "pair_back_blue.png");
        } else {
            ++blocked;
            EXPECT_EQ(card->GetTextureName(), red ? "pair_back_red_off.png" : "pair_back_blue_off.png");
            EXPECT_FALSE(card->IsEnabled());
        }
    }
    EXPECT_EQ(starred, (std::vector<std::string>{"Tile_1", "Tile_11", "Tile_21"}));
    EXPECT_GT(blocked, 0u) << "a pile of thirty cards covers some";
    EXPECT_LT(blocked, cards.size());
    EXPECT_GT(board->CountAvailablePairs(), 0) << "a board without a free pair is dealt again";
    EXPECT_FLOAT_EQ(board->GetWidth(), kTableW) << "the board takes the table's size";

    ExpectFrame("pair_matching_dealt");

    // One covered card and one free card, by the colour of their backs where no card lies on them.
    bool checkedBlocked = false, checkedFree = false;
    for (std::size_t index = 0; index < cards.size() && !(checkedBlocked && checkedFree); ++index) {
        const bool free = cards[index]->IsFree();
        if ((free && checkedFree) || (!free && checkedBlocked))
            continue;
        int x = 0, y = 0;
        if (!VisibleBackPoint(index, x, y))
            continue;
        EXPECT_GE(x, kTableX);
        EXPECT_LE(x, kTableX + kTableW);
        EXPECT_GE(y, kTableY);
        EXPECT_LE(y, kTableY + kTableH);
        const bool red = cards[index]->GetTemplateId() == 1;
        SCOPED_TRACE(cards[index]->GetName() + " at " + std::to_string(x) + ", " + std::to_string(y));
        ExpectColour(PixelAt(x, y), free ? (red ? kRed : kBlue) : (red ? kRedOff : kBlueOff), 12);
        (free ? checkedFree : checkedBlocked) = true;
    }
    EXPECT_TRUE(checkedBlocked) << "no covered card shows a point of its back";
    EXPECT_TRUE(checkedFree);
}

} // namespace
} // namespace Velto::Test
