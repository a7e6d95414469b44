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

#include <algorithm>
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

    // The boards by their nodes, in the fifth page's order.
    std::vector<SBoard> Boards() {
    const auto fish = [this] { return DynamicCast<CFishMinigame>(Minigame()); };
    // The whole steps a ring stands from its solved place, in its own direction.
    const auto fishStepsLeft = [fish](std::size_t k) {
        const CFishMinigame::SRing& ring = fish()->Ring(k);
        const std::shared_ptr<CWidget> widget = ring.widget.Lock();
        const float step = CFishMinigame::kFullTurn / static_cast<float>(ring.steps);
        const int taken = static_cast<int>(std::lround(widget->GetRotation() / step)) * (ring.clockwise ? 1 : -1);
        return ((taken % ring.steps) + ring.steps) % ring.steps;
    };
    const auto star = [this](const SPoint& point) {
        return Find<CStarfishObject>(std::string("Scene.Starfish.") + point.name);
    };
    const auto ring = [this](const SPoint& point) { return Find<CLanternPart>(std::string("Scene.Lantern.") + point.name); };
    const auto tile = [this](const SPoint& point) { return Find<CAdderElement>(std::string("Scene.Adder.") + point.name); };
    std::vector<SBoard> boards = {
        {"PZ_FishRings", 132 + 160 + 48, 60 + 416 + 36, "Scene.Fish rings",
         [fish, fishStepsLeft](SMove& at) {
             for (std::size_t k = 0; k < 4; ++k)
                 if (fish() && fishStepsLeft(k) != 0) {
                     at = {kFishButtons[k].name, kFishButtons[k].x, kFishButtons[k].y};
                     return true;
                 }
             return false;
         },
         // A ring between two of its steps.
         [fish] {
             if (!fish())
                 return false;
             for (std::size_t k = 0; k < 4; ++k) {
                 const CFishMinigame::SRing& ring = fish()->Ring(k);
                 const float steps = ring.widget.Lock()->GetRotation() * static_cast<float>(ring.steps) /
                                     CFishMinigame::kFullTurn;
                 if (std::fabs(steps - std::round(steps)) > 1e-3f)
                     return true;
             }
             return false;
         }},
        {"PZ_Starfish", 132 + 288 + 48, 60 + 288 + 36, "Scene.Starfish",
         [star](SMove& at) {
             for (const SPoint& point : kStars)
                 if (const auto each = star(point); each && each->GetCurrentGem() != 0) {
                     at = {point.name, point.x, point.y};
                     return true;
                 }
             return false;
         },
         [star] {
             return std::any_of(std::begin(kStars), std::end(kStars), [&](const SPoint& point) {
                 const auto each = star(point);
                 return each && each->IsTurning();
             });
         }},
        {"PZ_Adder", 132 + 416 + 48, 60 + 288 + 36, "Scene.Adder",
         [tile](SMove& at) {
             for (const SPoint& point : kAdderTiles)
                 if (const auto each = tile(point); each && (each->GetSolution() - each->GetRotationState()) % 4 != 0) {
                     at = {point.name, point.x, point.y};
                     return true;
                 }
             return false;
         },
         [tile] {
             return std::any_of(std::begin(kAdderTiles), std::end(kAdderTiles), [&](const SPoint& point) {
                 const auto each = tile(point);
                 return each && each->IsTurning();
             });
         }},
        {"PZ_Lantern", 132 + 544 + 48, 60 + 416 + 36, "Scene.Lantern",
         [ring](SMove& at) {
             for (std::size_t k = 0; k < 3; ++k)
                 if (const auto each = ring(kLanternRings[k]); each && each->GetState() % kLanternSteps[k] != 0) {
                     at = {kLanternRings[k].name, kLanternRings[k].x, kLanternRings[k].y};
                     return true;
                 }
             return false;
         },
         [ring] {
             return std::any_of(std::begin(kLanternRings), std::end(kLanternRings), [&](const SPoint& point) {
                 const auto each = ring(point);
                 return each && each->IsTurning();
             });
         }},
    };
    return boards;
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
