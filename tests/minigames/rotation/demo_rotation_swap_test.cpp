// The Extras' starfish, snow-dome, adder and fish rings played by SDL mouse input. The
// snow-dome's swaps are found by a breadth-first search in the test over the neighbour swaps
// the path points allow, from the start the seeded shuffle left. Each starfish is
// clicked as often as its random start state, which brings it back to state 0, where every
// pair of notifiers shows one gem and the puzzle finishes. The adder's tiles are clicked
// as often as their states are short of their solutions; the row and the column then add up
// and the check-solution minigame finishes. The fish rings played by SDL mouse input: the seeded start turns each ring to a
// random step; the test reads the rings' angles, works out how many presses of each ring's
// button bring its fish back to the top, presses them, and checks the finish, the angles kept
// through a save and load, and a golden frame of the solved rings. A skip turns every ring on
// to its next whole turn and then finishes; the reset button gets the framework's answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/rotation/adder_connector.h"
#include "minigames/rotation/adder_element.h"
#include "minigames/rotation/fish_minigame.h"
#include "minigames/rotation/snowdome_minigame.h"
#include "minigames/rotation/starfish_minigame.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (160, 416) of the panel at (132, 60).
constexpr int kFishTileX = 132 + 160 + 48, kFishTileY = 60 + 416 + 36;
// The rings' centre and the buttons at (832, 200 + 80 k), 160 x 48.
constexpr int kCentreX = 512, kCentreY = 350;
constexpr int kButtonX = 832 + 80;
constexpr int ButtonY(std::size_t ring) { return 200 + 80 * static_cast<int>(ring) + 24; }
constexpr float kRingsTurn = CFishMinigame::kFullTurn;

// The comments the minigame asks the live "Minor" comment to show.
class FishComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class FishComments final : public ICommentService {
public:
    FishComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~FishComments() override { SetCommentService(previous_); }
    FishComments(const FishComments&) = delete;
    FishComments& operator=(const FishComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<FishComment> comment = std::make_shared<FishComment>();

private:
    ICommentService* previous_;
};

class FishRingsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_FishRings", kFishTileX, kFishTileY, "Scene.Fish rings", 5); }
    std::shared_ptr<CFishMinigame> Board() const { return DynamicCast<CFishMinigame>(Minigame()); }
    std::shared_ptr<CWidget> Ring(std::size_t k) const {
        const auto board = Board();
        return board ? board->Ring(k).widget.Lock() : nullptr;
    }
    // The whole steps the ring stands from its solved place, counted in its own direction.
    int StepsTaken(std::size_t k) const {
        const auto board = Board();
        const CFishMinigame::SRing& ring = board->Ring(k);
        const float step = kRingsTurn / static_cast<float>(ring.steps);
        const int taken = static_cast<int>(std::lround(Ring(k)->GetRotation() / step));
        return ring.clockwise ? taken : -taken;
    }
};

TEST_F(FishRingsPlayTest, TheButtonsTurnEachRingAStepUntilEveryFishIsAtTheTopAndThePuzzleFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const int steps[4] = {8, 6, 6, 4};
    std::array<int, 4> presses{};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Ring(k)) << "the map's qualified ring names resolve";
        EXPECT_EQ(board->Ring(k).steps, steps[k]);
        const int taken = StepsTaken(k);
        EXPECT_GE(taken, 1) << "the start is never the solved step";
        EXPECT_LT(taken, steps[k]);
        presses[k] = steps[k] - taken;
    }
    EXPECT_FALSE(board->IsSolved());
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (int press = 0; press < presses[k]; ++press) {
            const int before = StepsTaken(k);
            Click(kButtonX, ButtonY(k));
            // A step takes a quarter second at most at one turn a second.
            ASSERT_TRUE(FramesUntil([&] { return StepsTaken(k) == before + 1 && !board->IsAnimating(); }, 20));
            if (k < 3 || press + 1 < presses[k])
                EXPECT_FALSE(board->IsFinished());
        }
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    std::array<float, 4> angles{};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        angles[k] = Ring(k)->GetRotation();
        const float whole = std::round(angles[k] / kRingsTurn) * kRingsTurn;
        EXPECT_NEAR(angles[k], whole, 1e-4f) << "a whole number of turns";
        EXPECT_NE(whole, 0.0f) << "turned on in its own direction, not back";
        EXPECT_EQ(std::signbit(whole), !board->Ring(k).clockwise);
        EXPECT_TRUE(Ring(k)->IsNoInput());
    }
    Frames(2);
    ExpectFrame("fish_rings_solved");
    // From the picture script: the four fish one above the other at twelve o'clock, orange on
    // their rings, and the outmost ring's blue band below the centre.
    for (const int fishY : {kCentreY - 280 + 32, kCentreY - 216 + 30, kCentreY - 156 + 28, kCentreY - 100 + 50})
        ExpectColour(PixelAt(kCentreX + 4, fishY), 0xF4A259, 12);
    ExpectColour(PixelAt(kCentreX, kCentreY + 250), 0x1D6FA3, 12);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Board()->IsFinished(), true);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(Ring(k)->GetRotation(), angles[k], 1e-4f) << "ring " << k << " kept its angle";
    EXPECT_TRUE(Log().empty());
}

TEST_F(FishRingsPlayTest, ASkipTurnsEveryRingOnToItsNextWholeTurnAndFinishesAfterTheTurns) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Click(kButtonX, ButtonY(CFishMinigame::kOuter));
    Frames(kSkipWaitFrames);
    std::array<float, 4> ends{};
    for (std::size_t k = 0; k < 4; ++k) {
        const float angle = Ring(k)->GetRotation();
        const float turns = std::trunc(angle / kRingsTurn);
        ends[k] = turns * kRingsTurn + (board->Ring(k).clockwise ? kRingsTurn : -kRingsTurn);
    }
    ASSERT_TRUE(Skip());
    EXPECT_FALSE(board->IsFinished()) << "the finish waits for the turns";
    // The longest turn is under a turn and a quarter at one turn a second.
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 40));
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(Ring(k)->GetRotation(), ends[k], 1e-4f) << "ring " << k;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(FishRingsPlayTest, TheResetButtonGetsTheFrameworksAnswerAndLeavesTheRingsWhereTheyAre) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    FishComments comments;
    std::array<float, 4> angles{};
    for (std::size_t k = 0; k < 4; ++k)
        angles[k] = Ring(k)->GetRotation();
    // The button's centre, 880:680 and 96 x 48 in the map.
    Reset(880 + 48, 680 + 24);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(Ring(k)->GetRotation(), angles[k]) << "ring " << k;
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
}

// The fifth page's tile at (288, 288); the starfish's centres in the map.
constexpr int kStarfishTileX = 132 + 288 + 48, kStarfishTileY = 60 + 288 + 36;

class StarfishPlayTest : public PuzzleGame {
protected:
    struct SStar {
        const char* name;
        int x;
        int y;
    };
    static constexpr SStar kStars[3] = {{"Left", 330, 470}, {"Right", 694, 470}, {"Top", 512, 250}};
    bool Open() { return OpenPuzzle("PZ_Starfish", kStarfishTileX, kStarfishTileY, "Scene.Starfish", 5); }
    std::shared_ptr<CStarfishObject> Star(const SStar& star) const {
        return Find<CStarfishObject>(std::string("Scene.Starfish.") + star.name);
    }
    std::shared_ptr<CStarfishNotifier> Notifier(const char* pair) const {
        return Find<CStarfishNotifier>(std::string("Scene.Notifier ") + pair);
    }
};

TEST_F(StarfishPlayTest, EachStarfishClickedBackToItsFirstStateMatchesEveryPairAndFinishes) {
    if (!Open())
        return;
    const auto board = DynamicCast<CStarfishMinigame>(Minigame());
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetStarfish().size(), 3u);
    std::array<int, 3> clicks{};
    int total = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto star = Star(kStars[k]);
        ASSERT_TRUE(star) << kStars[k].name;
        clicks[k] = star->GetCurrentGem();
        EXPECT_GE(clicks[k], 1) << "a drawn start is 1 to 3";
        EXPECT_LE(clicks[k], 3);
        EXPECT_EQ(star->GetTargetGem(), star->GetCurrentGem());
        total += clicks[k];
    }
    int done = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(kStars[k].name);
        const auto star = Star(kStars[k]);
        for (int click = 0; click < clicks[k]; ++click) {
            const std::int32_t before = star->GetCurrentGem();
            Click(kStars[k].x, kStars[k].y);
            EXPECT_EQ(star->GetTargetGem(), before - 1);
            // Half a second of turning at 0.05 s a frame, and the notifiers' fade with it.
            ASSERT_TRUE(FramesUntil([&] { return !star->IsTurning(); }, 20));
            Frames(2);
            if (++done < total)
                EXPECT_FALSE(board->IsFinished()) << "after " << done << " clicks";
        }
        EXPECT_EQ(star->GetCurrentGem(), 0);
        EXPECT_NEAR(star->GetRotationAbsolute(), star->GetBaseRotation(), 1e-4f);
    }
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    const char* pairs[3][2] = {{"1a", "1b"}, {"2a", "2b"}, {"3a", "3b"}};
    const char* gems[3] = {"star_gem_red.png", "star_gem_green.png", "star_gem_violet.png"};
    for (std::size_t pair = 0; pair < 3; ++pair) {
        for (const char* side : pairs[pair]) {
            const auto notifier = Notifier(side);
            ASSERT_TRUE(notifier) << side;
            EXPECT_EQ(notifier->GetTextureName(), gems[pair]) << side;
            EXPECT_TRUE(notifier->IsMatched()) << side;
            EXPECT_FALSE(notifier->IsFading()) << side;
        }
    }
    Frames(2);
    ExpectFrame("starfish_solved");
    // From the picture script: every starfish's pale centre, whatever its turn, and the red
    // gem of the first pair's notifiers at their centres.
    for (const SStar& star : kStars)
        ExpectColour(PixelAt(star.x, star.y), 0xFFD6A5, 12);
    ExpectColour(PixelAt(452 + 20, 450 + 20), 0xD62828, 12);
    ExpectColour(PixelAt(532 + 20, 450 + 20), 0xD62828, 12);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_TRUE(Minigame()->IsFinished());
    for (const SStar& star : kStars) {
        EXPECT_EQ(Star(star)->GetCurrentGem(), 0) << star.name;
        EXPECT_NEAR(Star(star)->GetRotationAbsolute(), Star(star)->GetBaseRotation(), 1e-4f) << star.name;
    }
    EXPECT_EQ(Notifier("3b")->GetTextureName(), "star_gem_violet.png");
    EXPECT_TRUE(Log().empty());
}

// The fifth page's tile at (544, 288); the cubes' centres in the map.
constexpr int kDomeTileX = 132 + 544 + 48, kDomeTileY = 60 + 288 + 36;

class SnowdomePlayTest : public PuzzleGame {
protected:
    struct SFace {
        const char* name;
        int x;
        int y;
    };
    // Top, left and right faces of the cubes centred at (352, 420) and (672, 420), each clicked
    // where no other face's rectangle reaches.
    static constexpr SFace kFaces[6] = {{"Top 1", 352, 345}, {"Left 1", 309, 460}, {"Right 1", 395, 460},
                                        {"Top 2", 672, 345}, {"Left 2", 629, 460}, {"Right 2", 715, 460}};
    bool Open() { return OpenPuzzle("PZ_Snowdome", kDomeTileX, kDomeTileY, "Scene.Snow-dome", 5); }
    std::shared_ptr<CSnowdomeElement> Face(std::size_t k) const {
        return Find<CSnowdomeElement>(std::string("Scene.Snow-dome.") + kFaces[k].name);
    }
    // 0 sky, 1 hedge, 2 wall; -1 for a picture of none.
    static int PieceOf(const std::string& texture) {
        for (const auto& [word, piece] : std::vector<std::pair<std::string, int>>{{"sky", 0}, {"hedge", 1}, {"wall", 2}})
            if (texture.find(word) != std::string::npos)
                return piece;
        return -1;
    }
    static int PieceFor(std::int32_t type) { return type == kSnowdomeTop ? 0 : type == kSnowdomeLeft ? 1 : 2; }
};

TEST_F(SnowdomePlayTest, SwapsFoundByABreadthFirstSearchPutEveryPieceOnItsFacesAndFinish) {
    if (!Open())
        return;
    const auto board = DynamicCast<CSnowdomeMinigame>(Minigame());
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetFaceCount(), 6u);
    std::vector<int> start;
    std::vector<int> goal;
    std::vector<std::vector<std::size_t>> neighbours(6);
    for (std::size_t k = 0; k < 6; ++k) {
        const auto face = Face(k);
        ASSERT_TRUE(face) << kFaces[k].name;
        start.push_back(PieceOf(face->GetTextureName()));
        goal.push_back(PieceFor(face->GetPartType()));
        for (const auto& next : board->CollectNeighbours(*face))
            for (std::size_t j = 0; j < 6; ++j)
                if (next == Face(j) && j != k)
                    neighbours[k].push_back(j);
    }
    EXPECT_EQ(neighbours[0], (std::vector<std::size_t>{1, 2, 3})) << "the top's own cube and the other top";
    EXPECT_NE(start, goal) << "the seeded shuffle mixed the pieces";
    // The shortest list of swaps from the start to the goal.
    std::map<std::vector<int>, std::pair<std::vector<int>, std::pair<std::size_t, std::size_t>>> from;
    std::queue<std::vector<int>> open;
    from[start] = {start, {0, 0}};
    open.push(start);
    while (!open.empty() && !from.count(goal)) {
        const std::vector<int> state = open.front();
        open.pop();
        for (std::size_t i = 0; i < 6; ++i)
            for (const std::size_t j : neighbours[i]) {
                std::vector<int> next = state;
                std::swap(next[i], next[j]);
                if (from.emplace(next, std::make_pair(state, std::make_pair(i, j))).second)
                    open.push(next);
            }
    }
    ASSERT_TRUE(from.count(goal));
    std::vector<std::pair<std::size_t, std::size_t>> swaps;
    for (std::vector<int> at = goal; at != start; at = from[at].first)
        swaps.insert(swaps.begin(), from[at].second);
    ASSERT_FALSE(swaps.empty());

    std::vector<int> state = start;
    for (std::size_t n = 0; n < swaps.size(); ++n) {
        const auto [i, j] = swaps[n];
        SCOPED_TRACE(std::string(kFaces[i].name) + " with " + kFaces[j].name);
        Click(kFaces[i].x, kFaces[i].y);
        Frames(1);
        ASSERT_EQ(board->GetSelected(), Face(i));
        EXPECT_TRUE(Face(j)->IsNeighbourMarked());
        Click(kFaces[j].x, kFaces[j].y);
        Frames(1);
        EXPECT_FALSE(board->GetSelected());
        std::swap(state[i], state[j]);
        EXPECT_EQ(PieceOf(Face(i)->GetTextureName()), state[i]);
        EXPECT_EQ(PieceOf(Face(j)->GetTextureName()), state[j]);
        EXPECT_EQ(board->IsFinished(), n + 1 == swaps.size());
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    std::vector<std::string> textures;
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(Face(k)->IsInPlace()) << kFaces[k].name;
        textures.push_back(Face(k)->GetTextureName());
    }
    // Away from the faces: the last one clicked loses its hover grey.
    MoveTo(120, 400);
    Frames(2);
    ExpectFrame("snowdome_solved");
    // From the picture script: the sky's pale disc on the tops, the hedge's dark door on the
    // left faces and the wall's dark triangle on the right ones.
    for (const int cx : {352, 672}) {
        ExpectColour(PixelAt(cx, 370), 0xF1FAEE, 12);
        ExpectColour(PixelAt(cx - 44, 445), 0x1B4332, 12);
        ExpectColour(PixelAt(cx + 43, 445), 0x6A040F, 12);
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_TRUE(Minigame()->IsFinished());
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(Face(k)->GetTextureName(), textures[k]) << kFaces[k].name;
    EXPECT_TRUE(Log().empty());
}

// The fifth page's tile at (416, 288); the tiles' centres in the map.
constexpr int kAdderTileX = 132 + 416 + 48, kAdderTileY = 60 + 288 + 36;

class AdderPlayTest : public PuzzleGame {
protected:
    struct STile {
        const char* name;
        int x;
        int y;
    };
    static constexpr STile kTiles[4] = {{"Left", 352, 300}, {"Middle", 512, 300}, {"Right", 672, 300}, {"Bottom", 512, 460}};
    bool Open() { return OpenPuzzle("PZ_Adder", kAdderTileX, kAdderTileY, "Scene.Adder", 5); }
    std::shared_ptr<CAdderElement> Tile(const STile& tile) const {
        return Find<CAdderElement>(std::string("Scene.Adder.") + tile.name);
    }
};

TEST_F(AdderPlayTest, ClicksTurnEveryTileToItsSolutionAndTheRowAndColumnSumsFinishThePuzzle) {
    if (!Open())
        return;
    const auto board = DynamicCast<CCheckSolutionMinigame>(Minigame());
    ASSERT_TRUE(board);
    const auto row = Find<CAdderConnector>("Scene.Adder.Row");
    const auto column = Find<CAdderConnector>("Scene.Adder.Column");
    ASSERT_TRUE(row && column);
    ASSERT_EQ(row->Elements().size(), 3u);
    ASSERT_EQ(column->Elements().size(), 2u);
    EXPECT_EQ(column->Elements()[0].Lock(), Tile(kTiles[1])) << "the middle tile counts in both";
    EXPECT_NEAR(Tile(kTiles[3])->GetRotation(), CAdderElement::kQuarterTurn, 1e-5f) << "authored in state 1";
    EXPECT_FALSE(row->IsCombinationSet());
    std::array<int, 4> clicks{};
    int total = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto tile = Tile(kTiles[k]);
        ASSERT_TRUE(tile) << kTiles[k].name;
        clicks[k] = ((tile->GetSolution() - tile->GetRotationState()) % 4 + 4) % 4;
        total += clicks[k];
    }
    EXPECT_EQ(total, 1 + 2 + 3 + 3);
    int done = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(kTiles[k].name);
        const auto tile = Tile(kTiles[k]);
        for (int click = 0; click < clicks[k]; ++click) {
            const std::int32_t before = tile->GetRotationState();
            Click(kTiles[k].x, kTiles[k].y);
            EXPECT_EQ(tile->GetRotationState(), (before + 1) % 4);
            // Half a second at 0.05 s a frame; no check reports while the tile turns.
            ASSERT_TRUE(FramesUntil([&] { return !tile->IsTurning(); }, 20));
            Frames(1);
            if (++done < total)
                EXPECT_FALSE(board->IsFinished()) << "after " << done << " clicks";
        }
        EXPECT_NEAR(std::remainder(tile->GetRotation(), CFishMinigame::kFullTurn),
                    std::remainder(static_cast<float>(tile->GetSolution()) * CAdderElement::kQuarterTurn,
                                   CFishMinigame::kFullTurn),
                    1e-4f);
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_TRUE(row->IsCombinationSet());
    EXPECT_TRUE(column->IsCombinationSet());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    Frames(2);
    ExpectFrame("adder_solved");
    // From the picture script: each tile's red centre, whatever its turn, and its cream face.
    for (const STile& tile : kTiles) {
        ExpectColour(PixelAt(tile.x, tile.y), 0xB23A48, 12);
        ExpectColour(PixelAt(tile.x + 45, tile.y + 45), 0xF4F1DE, 12);
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_TRUE(Minigame()->IsFinished());
    for (const STile& tile : kTiles)
        EXPECT_EQ(Tile(tile)->GetRotationState(), Tile(tile)->GetSolution()) << tile.name;
    EXPECT_TRUE(Find<CAdderConnector>("Scene.Adder.Row")->IsCombinationSet());
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
