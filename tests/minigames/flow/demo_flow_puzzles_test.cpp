// The Extras' circuit and pipes played by SDL input from the fifth Puzzles page, with the
// demo's fixed rand() seed (the maps store the pieces' states, so no load draws). Each piece's
// state is read and the piece clicked round to the state that solves it; a half-solved board survives a save and reload with its states and
// powers, the last turn solves it, and the solved board is compared with its golden frame (the
// lamp lit, the pipes full of water). The pipes' "Start over" draws new states and the skip
// turns every piece back to its laid-out orientation, finishing two seconds later.
#include <gtest/gtest.h>

#include "minigames/flow/circuit_connector.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/flow/circuit_minigame.h"
#include "minigames/flow/pipes_element.h"
#include "minigames/flow/pipes_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tiles at (32, 288) and (160, 288) of the page at (132, 60).
constexpr int kCircuitTileX = 132 + 32 + 48, kCircuitTileY = 60 + 288 + 36;
constexpr int kPipesTileX = 132 + 160 + 48, kPipesTileY = 60 + 288 + 36;
constexpr float kQuarterTurn = 1.5707964f;
// Half a second of demo frames, and one more.
constexpr int kTurnFrames = 11;

int TurnsTo(int state, int wanted) { return ((wanted - state) % 4 + 4) % 4; }

// Clicks a piece at its centre, each click followed by the whole turn.
class FlowPuzzleGame : public PuzzleGame {
protected:
    void ClickPiece(const std::shared_ptr<CHierarchyObject2D>& piece, int clicks) {
        const vec2 at = piece->GetPositionAbsolute();
        for (int n = 0; n < clicks; ++n) {
            Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
            Frames(kTurnFrames);
        }
    }
};

class CircuitPlayTest : public FlowPuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Circuit", kCircuitTileX, kCircuitTileY, "Scene.Circuit", 5); }
    std::shared_ptr<CCircuitMinigame> Board() const { return DynamicCast<CCircuitMinigame>(Minigame()); }
    std::shared_ptr<CCircuitConnector> Switch(char name) const {
        return Find<CCircuitConnector>(std::string("Scene.Circuit.Switch ") + name);
    }
    std::shared_ptr<CCircuitFragment> Part(const std::string& name) const {
        return Find<CCircuitFragment>("Scene.Circuit." + name);
    }
    void Solve(char name) {
        const auto piece = Switch(name);
        ASSERT_TRUE(piece) << name;
        ClickPiece(piece, TurnsTo(piece->GetRotationState(), piece->GetRotationsToSolve()));
        EXPECT_EQ(piece->GetRotationState(), piece->GetRotationsToSolve()) << name;
    }
};

TEST_F(CircuitPlayTest, TilesTurnedByClicksCarryTheBatterysPowerToTheLampAndTheSaveKeepsIt) {
    if (!Open())
        return;
    ASSERT_TRUE(Board() && Part("Lamp") && Part("Battery"));
    EXPECT_EQ(Board()->GetConnectors().size(), 4u);
    EXPECT_EQ(Board()->GetFragments().size(), 5u);
    EXPECT_TRUE(Part("Battery")->IsPowered());
    EXPECT_FALSE(Part("Lamp")->IsPowered());
    // The map's states: A one turn short of 2, B two short, C and D two short of 3.
    EXPECT_EQ(TurnsTo(Switch('A')->GetRotationState(), Switch('A')->GetRotationsToSolve()), 1);
    EXPECT_EQ(TurnsTo(Switch('B')->GetRotationState(), Switch('B')->GetRotationsToSolve()), 2);

    Solve('A');
    Solve('B');
    EXPECT_TRUE(Switch('A')->HasPower() && Switch('B')->HasPower());
    EXPECT_TRUE(Part("Wire 2")->IsPowered());
    EXPECT_FALSE(Switch('C')->HasPower());
    EXPECT_FLOAT_EQ(Switch('B')->GetRotation(), 2.0f * kQuarterTurn);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_FALSE(Board()->IsFinished());
    EXPECT_EQ(Switch('A')->GetRotationState(), 2);
    EXPECT_EQ(Switch('B')->GetRotationState(), 2);
    EXPECT_TRUE(Switch('B')->HasPower()) << "\"Has Power\" comes back from the save";
    EXPECT_TRUE(Part("Wire 2")->IsPowered());
    EXPECT_FLOAT_EQ(Switch('B')->GetRotation(), 2.0f * kQuarterTurn);

    Solve('C');
    EXPECT_FALSE(Part("Lamp")->IsPowered());
    Solve('D');
    EXPECT_TRUE(Part("Lamp")->IsPowered());
    EXPECT_TRUE(Shown("Scene.Lamp lit"));
    // Finished a second after the lamp lit; no tile turns meanwhile.
    EXPECT_TRUE(Board()->IsFinishing());
    ClickPiece(Switch('A'), 1);
    EXPECT_EQ(Switch('A')->GetRotationState(), 2);
    Frames(12);
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    Frames(10);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("circuit_solved");
    // Worked out from the pictures: the lit lamp's glass (#FFE066) about its tile's point
    // (48, 38), the tile centred at (752, 432); the copper track of A, turned half a turn,
    // still runs across its tile's middle row at y = 336.
    ExpectColour(PixelAt(752, 422), 0xFFE066, 8);
    ExpectColour(PixelAt(368 + 30, 336), 0xD08C34, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_TRUE(Part("Lamp")->IsPowered());
    for (char name : {'A', 'B', 'C', 'D'})
        EXPECT_EQ(Switch(name)->GetRotationState(), Switch(name)->GetRotationsToSolve()) << name;
}

// Closed on the frame of a click's quarter turn: the reloaded circuit is turned on by clicks
// until the lamp lights and the board finishes.
TEST_F(CircuitPlayTest, ACircuitClosedMidTurnIsSolvedByClicksOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        for (const char name : {'A', 'B', 'C', 'D'})
            if (const auto piece = Switch(name);
                piece && TurnsTo(piece->GetRotationState(), piece->GetRotationsToSolve()) != 0) {
                const vec2 at = piece->GetPositionAbsolute();
                move = {std::string("switch ") + name, static_cast<int>(std::lround(at.x)),
                        static_cast<int>(std::lround(at.y))};
                return true;
            }
        return false;
    };
    const auto moving = [this] {
        for (const char name : {'A', 'B', 'C', 'D'})
            if (const auto piece = Switch(name); piece && piece->IsTurning())
                return true;
        return false;
    };
    SolveWithAReloadMidMove(next, moving);
    EXPECT_TRUE(Part("Lamp")->IsPowered());
}

class PipesPlayTest : public FlowPuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Pipes", kPipesTileX, kPipesTileY, "Scene.Pipes", 5); }
    std::shared_ptr<CPipesMinigame> Board() const { return DynamicCast<CPipesMinigame>(Minigame()); }
    std::shared_ptr<CPipesElement> Pipe(const std::string& name) const {
        return Find<CPipesElement>("Scene.Pipes." + name);
    }
    std::vector<std::shared_ptr<CPipesElement>> Pipes() const {
        std::vector<std::shared_ptr<CPipesElement>> pipes;
        for (const char* name : {"Tank", "Bend in", "Corner top", "Side left", "Riser", "Tee right", "Straight low",
                                 "Bend out", "Drain"})
            pipes.push_back(Pipe(name));
        return pipes;
    }
    std::vector<int> States() const {
        std::vector<int> states;
        for (const auto& pipe : Pipes())
            states.push_back(pipe ? pipe->GetRotationState() : -1);
        return states;
    }
    // The water's path: every piece on it rests only in its laid-out orientation, state 0.
    void Solve(const std::string& name) {
        const auto pipe = Pipe(name);
        ASSERT_TRUE(pipe) << name;
        ClickPiece(pipe, TurnsTo(pipe->GetRotationState(), 0));
        EXPECT_EQ(pipe->GetRotationState(), 0) << name;
    }
    static bool Tinted(const std::shared_ptr<CPipesElement>& pipe, const color& tint) {
        const color& c = pipe->GetColor();
        return c.r == tint.r && c.g == tint.g && c.b == tint.b;
    }
};

TEST_F(PipesPlayTest, PipesTurnedByClicksLeadTheWaterIntoTheDrainAndTheSaveKeepsTheirStates) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    for (const auto& pipe : Pipes()) {
        ASSERT_TRUE(pipe);
        EXPECT_TRUE(pipe->IsLoadedFromSave()) << pipe->GetName();
    }
    ASSERT_EQ(Board()->GetGrid().size(), 3u);
    EXPECT_EQ(FindObjectCellInGrid(Pipe("Drain"), Board()->GetGrid()).x, 2.0f);
    EXPECT_EQ(Board()->GetOrigin(), Pipe("Tank"));
    EXPECT_EQ(Board()->GetOutflow(), Pipe("Drain"));
    EXPECT_FALSE(Board()->IsSolvedPending()) << "the map's states leave the board unsolved";
    EXPECT_EQ(Pipe("Riser")->GetRotationState(), 0) << "the fixed riser is not turned";
    // The riser cannot be turned.
    ClickPiece(Pipe("Riser"), 1);
    EXPECT_EQ(Pipe("Riser")->GetRotationState(), 0);

    Solve("Tank");
    Solve("Bend in");
    EXPECT_TRUE(Pipe("Bend in")->filled);
    EXPECT_TRUE(Tinted(Pipe("Tank"), Board()->GetGoodColor()));
    const std::vector<int> halfway = States();

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_EQ(States(), halfway) << "a saved board is not drawn again";
    for (const auto& pipe : Pipes())
        EXPECT_TRUE(pipe->IsLoadedFromSave()) << pipe->GetName();
    EXPECT_TRUE(Pipe("Bend in")->filled) << "the load checked the flow again";
    EXPECT_FLOAT_EQ(Pipe("Bend in")->GetRotation(), Pipe("Bend in")->GetInitialRotation());

    Solve("Bend out");
    Solve("Drain");
    EXPECT_TRUE(Board()->IsSolvedPending());
    EXPECT_EQ(Pipe("Riser")->GetTextureName(), "pipe_straight_water.png");
    EXPECT_EQ(Pipe("Corner top")->GetTextureName(), "pipe_corner.png") << "off the path, dry";
    EXPECT_TRUE(Tinted(Pipe("Tank"), color{1, 1, 1, 1})) << "the tints go once solved";
    EXPECT_FALSE(Board()->IsFinished());
    Frames(41);
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("pipes_solved");
    // Worked out from the pictures: the riser's water (#3FA7D6) runs down its tile's middle
    // column at x = 512, and the bend beside the tank carries it down from its middle at
    // (512, 256) to the riser.
    ExpectColour(PixelAt(512, 384 + 40), 0x3FA7D6, 8);
    ExpectColour(PixelAt(512, 256 + 50), 0x3FA7D6, 8);

    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
    for (const char* name : {"Tank", "Bend in", "Riser", "Bend out", "Drain"})
        EXPECT_EQ(Pipe(name)->GetRotationState(), 0) << name;
}

// Closed on the frame of a click's quarter turn: the reloaded pipes on the water's way are
// turned on by clicks until it runs into the drain and the board finishes.
TEST_F(PipesPlayTest, PipesClosedMidTurnAreSolvedByClicksOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        for (const char* name : {"Tank", "Bend in", "Bend out", "Drain"})
            if (const auto pipe = Pipe(name); pipe && pipe->GetRotationState() != 0) {
                const vec2 at = pipe->GetPositionAbsolute();
                move = {name, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
                return true;
            }
        return false;
    };
    const auto moving = [this] {
        const std::vector<std::shared_ptr<CPipesElement>> pipes = Pipes();
        return std::any_of(pipes.begin(), pipes.end(), [](const auto& pipe) { return pipe && pipe->IsTurning(); });
    };
    SolveWithAReloadMidMove(next, moving);
    EXPECT_EQ(Pipe("Riser")->GetTextureName(), "pipe_straight_water.png") << "the water runs";
}

TEST_F(PipesPlayTest, StartOverDrawsNewStatesAndTheSkipTurnsEveryPipeBackThenFinishesTwoSecondsLater) {
    if (!Open())
        return;
    ASSERT_TRUE(Board());
    const std::vector<int> drawn = States();
    // The button's centre, 856:680 and 128 x 44 in the map.
    Reset(856 + 64, 680 + 22);
    Frames(2);
    EXPECT_NE(States(), drawn);
    for (const auto& pipe : Pipes()) {
        EXPECT_FALSE(pipe->IsTurning()) << pipe->GetName();
        EXPECT_NEAR(pipe->GetRotation(),
                    pipe->GetInitialRotation() + static_cast<float>(pipe->GetRotationState()) * kQuarterTurn, 1e-5f)
            << pipe->GetName();
    }
    EXPECT_EQ(Pipe("Riser")->GetRotationState(), 0);
    ASSERT_FALSE(Board()->IsSolvedPending());

    ASSERT_TRUE(Skip());
    for (const auto& pipe : Pipes())
        EXPECT_EQ(pipe->GetRotationState(), 0) << pipe->GetName();
    Frames(kTurnFrames);
    for (const auto& pipe : Pipes()) {
        EXPECT_FALSE(pipe->IsTurning()) << pipe->GetName();
        EXPECT_NEAR(pipe->GetRotation(), pipe->GetInitialRotation(), 1e-5f) << pipe->GetName();
    }
    EXPECT_TRUE(Board()->IsSolvedPending());
    EXPECT_FALSE(Board()->IsFinished());
    Frames(41);
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
