// The Extras' intersecting circles played by SDL input. The first start scrambles the rings
// with the fixture's seed; the test reads the arrangement into a model of its own (ten places,
// the two crossings owned by one ring at a time), finds the shortest sequence of clicks by a
// breadth-first search, and plays it, one step as a drag; the solved rings are a golden and
// the saved game keeps the arrangement. "Start over" during a turn leaves both rings on their
// grid; a skip gives every piece its ring's type.
#include <gtest/gtest.h>

#include "minigames/pack_a/intersecting_circles_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The third tile of the Extras' first page's last row: the page at (132, 60).
constexpr int kCirclesTileX = 132 + 288 + 48, kCirclesTileY = 60 + 416 + 36;
constexpr int kCirclesStartOverX = 928, kCirclesStartOverY = 704;
constexpr float kCirclesStep = 3.14159265f / 3.0f;

// Places 0-5 are the left ring's world positions (60 degrees apart, clockwise from the top),
// 6-9 the right ring's positions 0-3; the right ring's 4 and 5 are the left's 2 and 1.
int RightPlace(int q) { return q < 4 ? 6 + q : (q == 4 ? 2 : 1); }
int Wrap(int v) { return ((v % 6) + 6) % 6; }

struct RingsModel {
    std::string types = std::string(10, '?');
    int left = 0;
    int right = 0;
    // Who holds the pieces at places 1 and 2: 'L' or 'R'.
    char owner1 = 'L';
    char owner2 = 'L';

    char& Owner(int place) { return place == 1 ? owner1 : owner2; }
    char Owner(int place) const { return place == 1 ? owner1 : owner2; }
    // The right ring's crossing slots stay with it unless excluded: authored 4 and 5.
    static bool RightExcluded(int slot, int steps) { return Wrap(slot - steps) >= 4; }

    RingsModel Turned(char ring) const {
        RingsModel next = *this;
        if (ring == 'L') {
            for (int p = 0; p < 6; ++p)
                next.types[static_cast<std::size_t>(Wrap(p + 1))] = types[static_cast<std::size_t>(p)];
            next.left = Wrap(left + 1);
            next.owner1 = next.owner2 = 'L';
        } else {
            for (int q = 0; q < 6; ++q)
                next.types[static_cast<std::size_t>(RightPlace(Wrap(q + 1)))] = types[static_cast<std::size_t>(RightPlace(q))];
            next.right = Wrap(right + 1);
            // The turning ring keeps the crossings but hands over what stands on its excluded slots.
            for (const int q : {4, 5})
                next.Owner(RightPlace(q)) = RightExcluded(Wrap(q - next.right), next.right) ? 'L' : 'R';
        }
        return next;
    }
    bool Solved() const {
        for (int p = 0; p < 6; ++p) {
            if ((p == 1 || p == 2) && Owner(p) == 'R')
                return false;
            if (types[static_cast<std::size_t>(p)] != '0')
                return false;
        }
        for (int slot = 0; slot < 6; ++slot) {
            if (RightExcluded(slot, right))
                continue;
            const int q = Wrap(slot + right);
            const int place = RightPlace(q);
            if (q >= 4 && Owner(place) == 'L')
                return false;
            if (types[static_cast<std::size_t>(place)] != '1')
                return false;
        }
        return true;
    }
    std::string Key() const { return types + char('0' + left) + char('0' + right) + owner1 + owner2; }
    // The shortest sequence of turns ('L', 'R') after which the rings are solved.
    std::optional<std::string> Solve() const {
        std::map<std::string, std::string> seen{{Key(), ""}};
        std::deque<RingsModel> queue{*this};
        while (!queue.empty()) {
            const RingsModel current = queue.front();
            queue.pop_front();
            const std::string path = seen[current.Key()];
            if (current.Solved())
                return path;
            for (const char ring : {'L', 'R'}) {
                const RingsModel next = current.Turned(ring);
                if (seen.emplace(next.Key(), path + ring).second)
                    queue.push_back(next);
            }
        }
        return std::nullopt;
    }
};

class CirclesPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Circles", kCirclesTileX, kCirclesTileY, "Scene.Circles"); }
    std::shared_ptr<CIntersectingCirclesMinigame> Board() const { return DynamicCast<CIntersectingCirclesMinigame>(Minigame()); }
    std::shared_ptr<CCirclesMinigameElement> Ring(char ring) const {
        return Find<CCirclesMinigameElement>(ring == 'L' ? "Scene.Circles.Circle Left" : "Scene.Circles.Circle Right");
    }
    RingsModel Read() const {
        RingsModel model;
        const auto left = Ring('L');
        const auto right = Ring('R');
        model.left = Wrap(left->GetNumSteps());
        model.right = Wrap(right->GetNumSteps());
        model.owner1 = model.owner2 = '?';
        for (int slot = 0; slot < 6; ++slot) {
            if (const CirclesPiecePtr piece = left->GetPiece(slot)) {
                const int place = Wrap(slot + model.left);
                model.types[static_cast<std::size_t>(place)] = static_cast<char>('0' + piece->GetType());
                if (place == 1 || place == 2)
                    model.Owner(place) = 'L';
            }
            if (const CirclesPiecePtr piece = right->GetPiece(slot)) {
                const int q = Wrap(slot + model.right);
                model.types[static_cast<std::size_t>(RightPlace(q))] = static_cast<char>('0' + piece->GetType());
                if (q >= 4)
                    model.Owner(RightPlace(q)) = 'R';
            }
        }
        return model;
    }
    // The ring's outer rim point, away from the other ring's band.
    std::array<int, 2> RimPoint(char ring) const {
        const vec2 centre = Ring(ring)->GetPositionAbsolute();
        const float side = ring == 'L' ? -100.0f : 100.0f;
        return {static_cast<int>(std::lround(centre.x + side)), static_cast<int>(std::lround(centre.y))};
    }
    void Rest() {
        const auto board = Board();
        EXPECT_TRUE(FramesUntil([&] { return board->AllIdle(); }, 120));
        Frames(1);
    }
    void ClickRing(char ring) {
        const auto [x, y] = RimPoint(ring);
        Click(x, y);
        Rest();
    }
    // From the ring's top, a sixth of a turn clockwise along the rim.
    void DragRingOneStep(char ring) {
        const vec2 centre = Ring(ring)->GetPositionAbsolute();
        const auto at = [&](float a) {
            return std::array<int, 2>{static_cast<int>(std::lround(centre.x + 100.0f * std::sin(a))),
                                      static_cast<int>(std::lround(centre.y - 100.0f * std::cos(a)))};
        };
        Button(at(0.0f)[0], at(0.0f)[1], true);
        for (int part = 1; part <= 12; ++part) {
            const auto p = at(kCirclesStep * static_cast<float>(part) / 12.0f);
            MoveTo(p[0], p[1]);
        }
        const auto end = at(kCirclesStep);
        Button(end[0], end[1], false);
        Rest();
    }
    struct Saved {
        std::int32_t steps;
        std::vector<std::int32_t> types;
        std::vector<float> rotations;
    };
    std::vector<Saved> State() const {
        std::vector<Saved> state;
        for (const char ring : {'L', 'R'}) {
            const auto circle = Ring(ring);
            state.push_back({circle->GetNumSteps(), circle->GetTypes(), circle->GetRotations()});
        }
        return state;
    }
    static void ExpectRgb(const std::array<int, 3>& pixel, int rgb, const char* what) {
        EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, 8) << what;
        EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, 8) << what;
        EXPECT_NEAR(pixel[2], rgb & 0xFF, 8) << what;
    }
};

TEST_F(CirclesPlayTest, ASearchedSequenceWithOneDragSolvesTheScrambledRingsAndTheSavedGameKeepsThem) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->GetRandomizeOnStart()) << "scrambled once";
    const RingsModel start = Read();
    ASSERT_EQ(start.types.find('?'), std::string::npos) << start.Key();
    ASSERT_NE(start.owner1, '?');
    ASSERT_NE(start.owner2, '?');
    ASSERT_FALSE(start.Solved()) << "the seed leaves a solved board: " << start.Key();
    const std::optional<std::string> plan = start.Solve();
    ASSERT_TRUE(plan) << start.Key();
    ASSERT_FALSE(plan->empty());
    RingsModel model = start;
    for (std::size_t move = 0; move < plan->size(); ++move) {
        const char ring = (*plan)[move];
        EXPECT_FALSE(board->IsFinished()) << move;
        if (move == 0)
            DragRingOneStep(ring);
        else
            ClickRing(ring);
        model = model.Turned(ring);
        if (!board->IsFinished())
            EXPECT_EQ(Read().Key(), model.Key()) << "after move " << move << " of " << *plan;
    }
    EXPECT_TRUE(board->IsFinished()) << *plan;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    for (const char ring : {'L', 'R'})
        EXPECT_TRUE(Ring(ring)->IsNoInput()) << ring;
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("circles_solved");
    // A red piece at the left ring's top and a blue one at the right ring's upper right, from
    // the pictures' "#D62828" and "#277DA1" at the slots worked out by hand.
    ExpectRgb(PixelAt(420, 284), 0xD62828, "red at the left ring's top");
    ExpectRgb(PixelAt(593 + 87, 384 - 50), 0x277DA1, "blue on the right ring");
    const std::vector<Saved> solved = State();

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    const std::vector<Saved> restored = State();
    ASSERT_EQ(restored.size(), solved.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_EQ(restored[i].steps, solved[i].steps) << i;
        EXPECT_EQ(restored[i].types, solved[i].types) << i;
        ASSERT_EQ(restored[i].rotations.size(), solved[i].rotations.size()) << i;
        for (std::size_t j = 0; j < solved[i].rotations.size(); ++j)
            EXPECT_NEAR(restored[i].rotations[j], solved[i].rotations[j], 1e-4f) << i << "/" << j;
    }
    EXPECT_TRUE(Read().Solved()) << Read().Key();
    EXPECT_TRUE(Log().empty());
    ExpectFrame("circles_solved");
}

TEST_F(CirclesPlayTest, StartOverDuringATurnLeavesBothRingsOnTheirGrid) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto [x, y] = RimPoint('R');
    Click(x, y);
    const auto right = Ring('R');
    ASSERT_TRUE(right->IsTurning()) << "a turn takes a third of a second";
    Click(kCirclesStartOverX, kCirclesStartOverY);
    Frames(30);
    for (const char ring : {'L', 'R'}) {
        const auto circle = Ring(ring);
        EXPECT_FALSE(circle->IsTurning()) << ring;
        EXPECT_EQ(circle->GetNumSteps(), 0) << ring;
        EXPECT_NEAR(circle->GetRotation(), circle->GetBaseRotation(), 1e-4f) << ring;
    }
    std::size_t pieces = 0;
    for (const char ring : {'L', 'R'})
        for (const CirclesPiecePtr& piece : Ring(ring)->GetSlots())
            pieces += piece != nullptr;
    EXPECT_EQ(pieces, 10u);
    EXPECT_FALSE(board->IsFinished());
}

TEST_F(CirclesPlayTest, ASkipFinishesAndEveryPieceTakesItsRingsType) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    for (const char ring : {'L', 'R'}) {
        const auto circle = Ring(ring);
        for (const CirclesPiecePtr& piece : circle->GetSlots())
            if (piece)
                EXPECT_EQ(piece->GetType(), circle->GetTargetType()) << ring;
        for (const std::int32_t type : circle->GetTypes())
            EXPECT_TRUE(type == -1 || type == circle->GetTargetType()) << ring;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
