// The Extras' rings, untangle and trap door played by SDL input, on the third page of tiles.
// Rings: the seeded start is read back and each ring swept home around the centre (the
// innermost, the widest, then the middle one its coupling moved), a held ring following the
// pointer clockwise; the reset spins the widest and innermost rings, the skip snaps them all.
// Untangle: the one knot off its solution dragged there frees the threads; the skip glides.
// Trap door: each grip swept until its sickle docks. Each solved board is a golden and
// survives a save.
#include <gtest/gtest.h>

#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_angles.h"
#include "minigames/pack_b/rings_minigame.h"
#include "minigames/pack_b/trap_door_minigame.h"
#include "minigames/pack_b/untangle_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velto::Test {
namespace {

// The third page's tiles at (416, 288), (544, 288) and (160, 416).
constexpr int kRingsTileX = 132 + 416 + 48, kRingsTileY = 60 + 288 + 36;
constexpr int kUntangleTileX = 132 + 544 + 48, kUntangleTileY = 60 + 288 + 36;
constexpr int kTrapTileX = 132 + 160 + 48, kTrapTileY = 60 + 416 + 36;
constexpr float kRingsCentreX = 512.0f, kRingsCentreY = 384.0f;
constexpr float kDragDegree = kPackPi / 180.0f;
constexpr int kRingsResetX = 928, kRingsResetY = 704;

int DragPixel(float value) { return static_cast<int>(std::lround(value)); }

class RingsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Rings", kRingsTileX, kRingsTileY, "Scene.Rings", 3); }
    std::shared_ptr<CRingsMinigame> Board() const { return DynamicCast<CRingsMinigame>(Minigame()); }
    // Holds the ring under the point at the radius and the screen angle (clockwise from the
    // right, y down), sweeps the pointer around the centre by the turn in steps of at most
    // ten degrees, a frame each, and lets go.
    void Sweep(float radius, float fromDegrees, float turnDegrees) {
        const auto at = [&](float degrees) {
            return std::array<int, 2>{DragPixel(kRingsCentreX + radius * std::cos(degrees * kDragDegree)),
                                      DragPixel(kRingsCentreY + radius * std::sin(degrees * kDragDegree))};
        };
        const auto start = at(fromDegrees);
        MoveTo(start[0], start[1]);
        Frame();
        Button(start[0], start[1], true);
        Frame();
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(turnDegrees) / 10.0f)));
        for (int step = 1; step <= steps; ++step) {
            const auto p = at(fromDegrees + turnDegrees * static_cast<float>(step) / static_cast<float>(steps));
            MoveTo(p[0], p[1]);
            Frame();
        }
        const auto end = at(fromDegrees + turnDegrees);
        Button(end[0], end[1], false);
        Frames(2);
    }
    // The ring's rotation brought into (-180, 180] degrees.
    float Degrees(std::size_t ring) const { return WrapPackAngle(Board()->GetRing(ring)->GetRotation()) / kDragDegree; }
};

// Radii that only the ring meant lies under, whatever the rings' turns: inside each ring's
// square and outside the next narrower one's turned square.
constexpr float kRingsOuterRadius = 175.0f, kRingsMiddleRadius = 104.0f, kRingsInnerRadius = 38.0f;

TEST_F(RingsPlayTest, SweepsTurnEachRingWithThePointerHomeAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetRingCount(), 3u);
    EXPECT_EQ(board->GetRing(0)->GetName(), "Outer");
    EXPECT_EQ(board->GetPartners().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return board->GetRandomizationTimeout() <= 0.0f; }, 20));
    EXPECT_FALSE(board->IsSolved(10.0f)) << "the seeded spin left the board tangled";
    // The innermost ring first, a quarter turn clockwise on the screen: it turns the same way.
    const float inner = Degrees(2);
    Sweep(kRingsInnerRadius, -90.0f, 90.0f);
    EXPECT_NEAR(WrapPackAngle((Degrees(2) - inner) * kDragDegree) / kDragDegree, 90.0f, 2.0f) << "the ring follows the pointer";
    Frames(2);
    ExpectFrame("rings_turned");
    // Worked out apart from the renderer: the inner disc's dark notch points along the ring's
    // rotation, clockwise from the top, 30 pixels out; the disc's fill lies opposite it.
    const float r = board->GetRing(2)->GetRotation();
    ExpectColour(PixelAt(DragPixel(kRingsCentreX + 30.0f * std::sin(r)), DragPixel(kRingsCentreY - 30.0f * std::cos(r))), 0x1B263B, 12);
    ExpectColour(PixelAt(DragPixel(kRingsCentreX - 30.0f * std::sin(r)), DragPixel(kRingsCentreY + 30.0f * std::cos(r))), 0xE9C46A, 12);
    // Home: the innermost, the widest (which turns the middle one back), then the middle. The
    // pointer's whole pixels leave each sweep a little off, and rings all within half a degree
    // finish where they stand: the last sweep stops three degrees short, within the tolerance,
    // so the snap turns every ring home whatever the deal and the rounding left.
    Sweep(kRingsInnerRadius, -90.0f, -Degrees(2));
    Sweep(kRingsOuterRadius, -90.0f, -Degrees(0));
    EXPECT_FALSE(board->IsFinished());
    constexpr float kShortOfHome = 3.0f;
    Sweep(kRingsMiddleRadius, -90.0f, kShortOfHome - Degrees(1));
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(board->IsSnapping());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 90));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Degrees(i), 0.0f, 0.5f) << i;
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("rings_solved");
    // The widest ring's light notch stands at the top, over the backdrop's dark disc.
    ExpectColour(PixelAt(512, DragPixel(kRingsCentreY - 150.0f)), 0xF4F1DE, 12);
    const char* const names[] = {"Outer", "Middle", "Inner"};
    std::array<float, 3> solved{};
    for (std::size_t i = 0; i < 3; ++i)
        solved[i] = board->GetRing(i)->GetRotation();

    // A finished minigame starts no more, so the saved rings are read from the scene: each as
    // its last snap leaves it, home exactly, whatever of the snap was still to run.
    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    const float turn = 2.0f * std::acos(-1.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto ring = Find<CMinigameObject>(std::string("Scene.Rings.") + names[i]);
        ASSERT_TRUE(ring) << names[i];
        EXPECT_NEAR(ring->GetRotation(), solved[i], 0.01f) << names[i];
        EXPECT_NEAR(std::remainder(ring->GetRotation(), turn), 0.0f, 1e-5f) << names[i];
    }
}

TEST_F(RingsPlayTest, TheResetSpinsTheWidestAndInnermostRingsAndTheSkipSnapsEveryRing) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(FramesUntil([&] { return board->GetRandomizationTimeout() <= 0.0f; }, 20));
    std::array<float, 3> before{};
    for (std::size_t i = 0; i < 3; ++i)
        before[i] = board->GetRing(i)->GetRotation();
    Reset(kRingsResetX, kRingsResetY);
    const auto spins = board->GetReshuffleSpins();
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[0].first, 0u);
    EXPECT_EQ(spins[1].first, 2u);
    EXPECT_GT(board->GetCurrentReshuffle(), 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return board->GetCurrentReshuffle() <= 0.0f; }, 150));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(board->GetRing(i)->GetRotation(), before[i]) << i << ": spun or turned by its partner";
    EXPECT_FALSE(board->IsFinished());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 90));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Degrees(i), 0.0f, 0.5f) << i;
}

class UntanglePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Untangle", kUntangleTileX, kUntangleTileY, "Scene.Untangle", 3); }
    std::shared_ptr<CUntangleMinigame> Board() const { return DynamicCast<CUntangleMinigame>(Minigame()); }
    std::string Crossings() const {
        std::string text;
        for (const auto& thread : Board()->GetThreads())
            text += thread->IsCrossing() ? 'X' : '-';
        return text;
    }
    // Pressed on the knot, carried slowly in thirty moves, released on its solution.
    void DragHome(const std::shared_ptr<CUntangledKnot>& knot) {
        const vec2 from = knot->GetPositionAbsolute();
        const vec2 offset{from.x - knot->GetPosition().x, from.y - knot->GetPosition().y};
        const int ax = DragPixel(from.x), ay = DragPixel(from.y);
        const int bx = DragPixel(knot->GetSolution().x + offset.x), by = DragPixel(knot->GetSolution().y + offset.y);
        MoveTo(ax, ay);
        Frame();
        Button(ax, ay, true);
        for (int step = 1; step <= 30; ++step) {
            MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
            Frame();
        }
        Button(bx, by, false);
        Frames(2);
    }
};

TEST_F(UntanglePlayTest, DraggingTheStrayKnotHomeFreesEveryThreadAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetKnots().size(), 5u);
    ASSERT_EQ(board->GetThreads().size(), 5u);
    EXPECT_EQ(Crossings(), "-X-XX") << "the second thread crosses the fourth and the fifth";
    for (const auto& knot : board->GetKnots()) {
        const vec2 at = knot->GetPosition();
        if (at.x != knot->GetSolution().x || at.y != knot->GetSolution().y)
            DragHome(knot);
    }
    EXPECT_EQ(Crossings(), "-----");
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    for (const auto& knot : board->GetKnots()) {
        EXPECT_NEAR(knot->GetPosition().x, knot->GetSolution().x, 1.0f) << knot->GetName();
        EXPECT_NEAR(knot->GetPosition().y, knot->GetSolution().y, 1.0f) << knot->GetName();
        EXPECT_TRUE(knot->IsNoInput());
    }
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("untangle_solved");
    // Worked out apart from the renderer: the first thread runs from the first knot
    // (112 + 400, 84 + 80) to the second (112 + 609, 84 + 232), free and pale "#F1FAEE" at its
    // middle.
    ExpectColour(PixelAt((512 + 721) / 2, (164 + 316) / 2), 0xF1FAEE, 16);
    std::vector<vec2> placed;
    for (const auto& knot : board->GetKnots())
        placed.push_back(knot->GetPosition());

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto knot = Find<CUntangledKnot>("Scene.Untangle.Knot " + std::to_string(i));
        ASSERT_TRUE(knot) << i;
        EXPECT_EQ(knot->GetPosition().x, placed[i].x) << i;
        EXPECT_EQ(knot->GetPosition().y, placed[i].y) << i;
    }
}

TEST_F(UntanglePlayTest, AThreadWithoutTexturesOfItsOwnShowsTheDefaultBlackAndWhite) {
    if (!Open()) return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto thread = board->GetThreads().front();
    ASSERT_FALSE(thread->IsCrossing());
    const auto a = thread->GetKnotA();
    const auto b = thread->GetKnotB();
    ASSERT_TRUE(a && b);
    const int x = static_cast<int>((a->GetPositionAbsolute().x + b->GetPositionAbsolute().x) / 2.0f);
    const int y = static_cast<int>((a->GetPositionAbsolute().y + b->GetPositionAbsolute().y) / 2.0f);
    // The names a thread starts with, for a crossing and for a free thread: files the game ships.
    for (const auto& [texture, rgb] : {std::pair{"_blacktex.png", 0x000000}, std::pair{"_whitetex.png", 0xFFFFFF}}) {
        SCOPED_TRACE(texture);
        thread->SetTexture(texture);
        Frames(1);
        ExpectColour(PixelAt(x, y), rgb, 16);
    }
}

TEST_F(UntanglePlayTest, TheSkipGlidesTheKnotsOntoTheirSolutions) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto stray = board->GetKnots().back();
    const vec2 start = stray->GetPosition();
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(board->IsSolving() || board->IsFinished());
    if (board->IsSolving()) {
        // Somewhere on the straight line from its start to its solution.
        const vec2 at = stray->GetPosition();
        const vec2 end = stray->GetSolution();
        const float cross = (at.x - start.x) * (end.y - start.y) - (at.y - start.y) * (end.x - start.x);
        EXPECT_NEAR(cross / std::hypot(end.x - start.x, end.y - start.y), 0.0f, 0.5f);
    }
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 90));
    EXPECT_EQ(stray->GetPosition().x, stray->GetSolution().x);
    EXPECT_EQ(stray->GetPosition().y, stray->GetSolution().y);
    EXPECT_EQ(Crossings(), "-----");
}

class TrapDoorPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_TrapDoor", kTrapTileX, kTrapTileY, "Scene.Trap door", 3); }
    std::shared_ptr<CTrapDoorMinigame> Board() const { return DynamicCast<CTrapDoorMinigame>(Minigame()); }
    // Sweeps the pointer about the sickle's foot at a radius of 120, its angle measured
    // clockwise from straight up, in steps of five degrees.
    void Sweep(std::size_t sickle, float fromDegrees, float toDegrees) {
        const vec2 foot = Board()->GetImages()[sickle]->GetPositionAbsolute();
        const auto at = [&](float degrees) {
            return std::array<int, 2>{DragPixel(foot.x + 120.0f * std::sin(degrees * kDragDegree)),
                                      DragPixel(foot.y - 120.0f * std::cos(degrees * kDragDegree))};
        };
        const auto start = at(fromDegrees);
        MoveTo(start[0], start[1]);
        Frame();
        Button(start[0], start[1], true);
        const int steps = static_cast<int>(std::ceil(std::fabs(toDegrees - fromDegrees) / 5.0f));
        for (int step = 1; step <= steps; ++step) {
            const auto p = at(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(step) / static_cast<float>(steps));
            MoveTo(p[0], p[1]);
            Frame();
        }
        const auto end = at(toDegrees);
        Button(end[0], end[1], false);
        Frames(2);
    }
    float Degrees(std::size_t sickle) const { return Board()->GetImages()[sickle]->GetRotationAbsolute() / kDragDegree; }
};

TEST_F(TrapDoorPlayTest, SweepsDockBothSicklesAndTheSavedGameKeepsThemHome) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetHandles().size(), 2u);
    ASSERT_EQ(board->GetImages().size(), 2u);
    // The left sickle clockwise past four fifths of its quarter turn.
    Sweep(0, 5.0f, 80.0f);
    EXPECT_TRUE(board->IsInserted(0));
    EXPECT_TRUE(FramesUntil([&] { return std::fabs(Degrees(0) - 90.0f) < 1e-3f; }, 30));
    EXPECT_FALSE(board->IsFinished());
    // The right one anticlockwise; a first sweep the wrong way leaves it where it was.
    Sweep(1, 5.0f, 30.0f);
    EXPECT_NEAR(Degrees(1), 0.0f, 1e-3f);
    Sweep(1, -5.0f, -55.0f);
    EXPECT_TRUE(board->IsInserted(1));
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 30));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
    EXPECT_NEAR(Degrees(0), 90.0f, 1e-3f);
    EXPECT_NEAR(Degrees(1), -60.0f, 1e-3f);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("trap_door_solved");
    // Worked out apart from the renderer: the left sickle lies flat to the right of its foot
    // (362, 420), its grey blade "#C0C7CF" 60 pixels out along the line 2 pixels above it.
    ExpectColour(PixelAt(362 + 60, 420 - 2), 0xC0C7CF, 16);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    const float finals[] = {90.0f, -60.0f};
    for (int i = 1; i <= 2; ++i) {
        const auto grip = Find<CMinigameObject>("Scene.Trap door.Grips.Grip " + std::to_string(i));
        const auto sickle = Find<CMinigameObject>("Scene.Trap door.Sickles.Sickle " + std::to_string(i));
        ASSERT_TRUE(grip && sickle) << i;
        EXPECT_FALSE(grip->GetExpectDrag()) << "grip " << i << " takes no drag";
        EXPECT_NEAR(sickle->GetRotationAbsolute() / kDragDegree, finals[i - 1], 1e-3f) << i;
    }
}

} // namespace
} // namespace Velto::Test
