// Boards of the Extras' fifth page closed in the middle of a move: each is solved by SDL clicks
// worked out from the live board, and the game is closed on the frame of the first move's click
// (while a ring, a starfish or a tile still turns), started again and reopened on the same
// profile; the solve goes on by clicks on the reloaded board, from where it stands,
// and must finish it. One reload a board.
#include <gtest/gtest.h>

#include "minigames/rotation/adder_element.h"
#include "minigames/rotation/fish_minigame.h"
#include "minigames/rotation/lantern_minigame.h"
#include "minigames/rotation/starfish_minigame.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

struct SPoint {
    const char* name;
    int x;
    int y;
};

// The fish rings' buttons at (832, 200 + 80 k), 160 x 48.
constexpr SPoint kFishButtons[4] = {{"0", 912, 224}, {"1", 912, 304}, {"2", 912, 384}, {"3", 912, 464}};
constexpr SPoint kStars[3] = {{"Left", 330, 470}, {"Right", 694, 470}, {"Top", 512, 250}};
// A point of each lantern ring's band outside the smaller rings' boxes, and its steps.
constexpr SPoint kLanternRings[3] = {{"Ring 4", 312, 360}, {"Ring 6", 408, 420}, {"Ring 8", 512, 410}};
constexpr int kLanternSteps[3] = {4, 6, 8};
constexpr SPoint kAdderTiles[4] = {{"Left", 352, 300}, {"Middle", 512, 300}, {"Right", 672, 300}, {"Bottom", 512, 460}};

class PuzzlesMidMoveSavePlayTest : public PuzzleGame {
protected:
    struct SBoard {
        const char* node;
        // The tile's centre on the fifth page, its panel at (132, 60).
        int tileX;
        int tileY;
        const char* minigame;
        // The solve's next click on the live board; false when it holds none.
        std::function<bool(SMove&)> next;
        std::function<bool()> moving;
    };

    // The next move: the first of the points whose piece still wants a click.
    template <std::size_t N, class Wants>
    static std::function<bool(SMove&)> FirstOf(const SPoint (&points)[N], Wants wants) {
        return [&points, wants](SMove& at) {
            for (std::size_t k = 0; k < N; ++k)
                if (wants(k)) {
                    at = {points[k].name, points[k].x, points[k].y};
                    return true;
                }
            return false;
        };
    }
    // Moving while any of the points' pieces does.
    template <std::size_t N, class Moves>
    static std::function<bool()> AnyOf(const SPoint (&)[N], Moves moves) {
        return [moves] {
            for (std::size_t k = 0; k < N; ++k)
                if (moves(k))
                    return true;
            return false;
        };
    }

    // The boards by their nodes, in the fifth page's order.
    std::vector<SBoard> Boards() {
        const auto fish = [this] { return DynamicCast<CFishMinigame>(Minigame()); };
        // How far ring k stands from its fish at the top, in its own steps and direction; -1
        // between two steps.
        const auto fishSteps = [fish](std::size_t k) {
            const CFishMinigame::SRing& ring = fish()->Ring(k);
            const float steps = ring.widget.Lock()->GetRotation() * static_cast<float>(ring.steps) /
                                CFishMinigame::kFullTurn * (ring.clockwise ? 1.0f : -1.0f);
            if (std::fabs(steps - std::round(steps)) > 1e-3f)
                return -1;
            return ((static_cast<int>(std::lround(steps)) % ring.steps) + ring.steps) % ring.steps;
        };
        const auto star = [this](std::size_t k) {
            return Find<CStarfishObject>(std::string("Scene.Starfish.") + kStars[k].name);
        };
        const auto tile = [this](std::size_t k) {
            return Find<CAdderElement>(std::string("Scene.Adder.") + kAdderTiles[k].name);
        };
        const auto ring = [this](std::size_t k) {
            return Find<CLanternPart>(std::string("Scene.Lantern.") + kLanternRings[k].name);
        };
        return {
            {"PZ_FishRings", 132 + 160 + 48, 60 + 416 + 36, "Scene.Fish rings",
             FirstOf(kFishButtons, [fish, fishSteps](std::size_t k) { return fish() && fishSteps(k) != 0; }),
             AnyOf(kFishButtons, [fish, fishSteps](std::size_t k) { return fish() && fishSteps(k) < 0; })},
            {"PZ_Starfish", 132 + 288 + 48, 60 + 288 + 36, "Scene.Starfish",
             FirstOf(kStars, [star](std::size_t k) { return star(k) && star(k)->GetCurrentGem() != 0; }),
             AnyOf(kStars, [star](std::size_t k) { return star(k) && star(k)->IsTurning(); })},
            {"PZ_Adder", 132 + 416 + 48, 60 + 288 + 36, "Scene.Adder",
             FirstOf(kAdderTiles,
                     [tile](std::size_t k) {
                         return tile(k) && (tile(k)->GetSolution() - tile(k)->GetRotationState()) % 4 != 0;
                     }),
             AnyOf(kAdderTiles, [tile](std::size_t k) { return tile(k) && tile(k)->IsTurning(); })},
            {"PZ_Lantern", 132 + 544 + 48, 60 + 416 + 36, "Scene.Lantern",
             FirstOf(kLanternRings,
                     [ring](std::size_t k) { return ring(k) && ring(k)->GetState() % kLanternSteps[k] != 0; }),
             AnyOf(kLanternRings, [ring](std::size_t k) { return ring(k) && ring(k)->IsTurning(); })},
        };
    }
    void Solve(const std::string& node) {
        for (const SBoard& board : Boards())
            if (node == board.node) {
                SCOPED_TRACE(node);
                if (OpenPuzzle(board.node, board.tileX, board.tileY, board.minigame, 5))
                    SolveWithAReloadMidMove(board.next, board.moving);
                return;
            }
        FAIL() << "no board " << node;
    }
};

// Each a game of its own: the Extras' road opens one board a game start.
TEST_F(PuzzlesMidMoveSavePlayTest, FishRingsClosedMidTurnAreSolvedOnTheReloadedGame) { Solve("PZ_FishRings"); }
TEST_F(PuzzlesMidMoveSavePlayTest, StarfishClosedMidTurnIsSolvedOnTheReloadedGame) { Solve("PZ_Starfish"); }
TEST_F(PuzzlesMidMoveSavePlayTest, AdderClosedMidTurnIsSolvedOnTheReloadedGame) { Solve("PZ_Adder"); }
TEST_F(PuzzlesMidMoveSavePlayTest, LanternClosedMidTurnIsSolvedOnTheReloadedGame) { Solve("PZ_Lantern"); }

} // namespace
} // namespace Velto::Test
