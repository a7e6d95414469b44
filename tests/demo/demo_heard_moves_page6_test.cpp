// The boards of the Extras' page 6, each heard on a move of its own (support/heard_moves.h).
// Three of them are dealt anew as their hidden-object scene starts, so their moves read the
// live board to find a piece a player could take.
#include "support/heard_moves.h"

#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/match_many_clicks.h"

#include <cmath>
#include <vector>

namespace Velto::Test {
namespace {
// Named so that its rows do not meet another page's in a unity batch.
namespace heard_page6 {

class DemoHeardMovesPageSixTest : public HeardMovesTest {
public:
    // A free tile of the live mahjong board clicked: it is taken up.
    static void TakeAMahjongTile(MoveInput& in) {
        const auto board = live_->Find<CMahjongMinigame>("Scene.Board.Mahjong");
        EXPECT_TRUE(board) << "no mahjong board";
        if (!board)
            return;
        std::vector<std::shared_ptr<CMahjongPiece>> pieces;
        board->CollectPieces(pieces);
        for (const auto& piece : pieces)
            if (!piece->IsCollected() && board->IsPieceFree(piece.get())) {
                const vec2 at = piece->GetPositionAbsolute();
                in.Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
                return;
            }
        ADD_FAILURE() << "no free mahjong tile";
    }
    // The topmost free card of the live table clicked on its middle: it turns up.
    static void TurnAPairCard(MoveInput& in) {
        const auto board = live_->Find<CPairMatchingMinigame>("Scene.Table.Pair matching");
        EXPECT_TRUE(board) << "no table of cards";
        if (!board)
            return;
        const auto& cards = board->GetBoard();
        for (std::size_t index = cards.size(); index-- > 0;) {
            const auto& card = cards[index];
            if (!card->IsFree() || !card->IsVisible() || card->IsNoInput())
                continue;
            const vec2 middle = card->LocalToWorld(vec2{36, 48}, true);
            bool covered = false;
            for (std::size_t later = index + 1; later < cards.size(); ++later)
                covered = covered || (cards[later]->IsVisible() && cards[later]->ContainsPoint(middle));
            if (covered)
                continue;
            in.Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
            return;
        }
        ADD_FAILURE() << "no free card on top";
    }
    // Once the board rests, a stone of a group of three or more clicked (one that takes a chest
    // when there is one): the group bursts.
    static void ClickAGroupOfStones(MoveInput& in) {
        const auto board = live_->Find<CMatchManyMinigame>("Scene.Board area.Board");
        EXPECT_TRUE(board) << "no board of stones";
        if (!board)
            return;
        EXPECT_TRUE(live_->FramesUntil([&] { return MatchManyClicks::IsStill(*board); }, 300));
        const auto click = MatchManyClicks::NextClick(*board);
        EXPECT_TRUE(click) << "no group to take";
        if (click)
            in.Click(MatchManyClicks::CellX(click->first), MatchManyClicks::CellY(click->second));
    }

protected:
    void SetUp() override {
        HeardMovesTest::SetUp();
        live_ = this;
    }
    void TearDown() override {
        live_ = nullptr;
        HeardMovesTest::TearDown();
    }

private:
    static inline DemoHeardMovesPageSixTest* live_ = nullptr;
};

// The tilt labyrinth's rings, round (512, 384), pressed on their dark rim, taken inward along
// the radius until the drag is taken, then turned a little round the centre.
void TurnTheRings(MoveInput& in) { in.DragRound(512.0f, 384.0f, 228.0f, 216.0f, 2.8707964f, -0.6f); }

const std::vector<BoardMove> kMoves = {
    // The handle carried from the start along the gold corridor, which turns the gear.
    {"PZ_SpokeGears", [](MoveInput& in) { in.Drag(152, 600, 512, 600); }},
    // The first field's button turns it.
    {"PZ_SideBySide", [](MoveInput& in) { in.Click(712, 356); }},
    // The keeper steps right.
    {"PZ_SokobanTrap", [](MoveInput& in) { in.Click(352, 424); }},
    {"PZ_PairMatching", &DemoHeardMovesPageSixTest::TurnAPairCard, 60},
    {"PZ_TiltLabyrinth", TurnTheRings},
    {"PZ_Mahjong", &DemoHeardMovesPageSixTest::TakeAMahjongTile, 60},
    {"PZ_MatchMany", &DemoHeardMovesPageSixTest::ClickAGroupOfStones, 60},
};

TEST_F(DemoHeardMovesPageSixTest, EveryBoardIsHeardOnAMove) { HearEveryBoardOfThePage(6, kMoves); }

}  // namespace heard_page6
}  // namespace
}  // namespace Velto::Test
