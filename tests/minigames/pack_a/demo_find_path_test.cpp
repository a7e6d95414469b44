// The Extras' find path played by SDL input: the pointer dragged in small steps from the start
// over the meadow to the ford, released there (the ford's flag keeps the trail), and dragged
// on from the ford over the crossroads, the bend, the bridge, the foothill and the pass to the
// cross. The drawn trail is a golden rendered through the custom shapes, and the saved game,
// finished, shows the whole trail again. Straying shakes "Lost the trail"; the skip draws the
// solution.
#include <gtest/gtest.h>

#include "minigames/pack_a/find_path_minigame.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"
#include "support/puzzle_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The third tile of the Extras' first page's third row: the page at (132, 60).
constexpr int kFindPathTileX = 132 + 288 + 48, kFindPathTileY = 60 + 288 + 36;

using MapPoint = std::array<int, 2>;
constexpr MapPoint kStart{200, 600}, kMeadow{300, 520}, kFord{420, 540}, kCrossroads{500, 440}, kBend{420, 340},
    kBridge{520, 260}, kFoothill{640, 300}, kPass{740, 220}, kTreasure{820, 140};

class FindPathPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_FindPath", kFindPathTileX, kFindPathTileY, "Scene.Find path"); }
    std::shared_ptr<CFindPathMinigame> Map() const { return DynamicCast<CFindPathMinigame>(Minigame()); }
    std::string Current() const {
        const auto game = Map();
        const auto point = game ? game->GetCurrentPoint() : nullptr;
        return point ? point->GetName() : "-";
    }
    // The button down on the first point, the pointer along the way in steps of at most 6
    // pixels, and up on the last unless the drag is to go on.
    void Trace(const std::vector<MapPoint>& way, bool release = true) {
        Button(way[0][0], way[0][1], true);
        for (std::size_t leg = 1; leg < way.size(); ++leg) {
            const MapPoint& from = way[leg - 1];
            const MapPoint& to = way[leg];
            const int steps = std::max(1, std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1])) / 6);
            for (int step = 1; step <= steps; ++step)
                MoveTo(from[0] + (to[0] - from[0]) * step / steps, from[1] + (to[1] - from[1]) * step / steps);
        }
        if (release)
            Button(way.back()[0], way.back()[1], false);
        Frames(2);
    }
};

TEST_F(FindPathPlayTest, TracingTheTrailWithAReleaseAtTheFordFindsTheCrossAndTheSavedGameShowsTheTrail) {
    if (!Open())
        return;
    const auto game = Map();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(game->GetStartPoint()->GetName(), "Start");
    Trace({kStart, kMeadow, kFord});
    EXPECT_EQ(game->GetReachedCheckpointCount(), 1u) << "the ford";
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(game->GetCommittedSegments().size(), 2u) << "kept by the ford's flag";
    Trace({kFord, kCrossroads, kBend, kBridge, kFoothill, kPass, kTreasure}, false);
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 10)) << Current();
    Button(kTreasure[0], kTreasure[1], false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_EQ(game->GetReachedCheckpointCount(), 2u);
    const std::uint32_t stamps = game->GetStampCount();
    EXPECT_GT(stamps, 50u);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("find_path_trail");
    // Worked out apart from the renderer: the first footprint is centred on the start, its
    // sole "#6B4226" at (8, 6) of the stamp; the ford's flag, anchored at (4, 32), has its
    // "#C0392B" cloth at (10, 9).
    ExpectColour(PixelAt(kStart[0], kStart[1] - 2), 0x6B4226);
    ExpectColour(PixelAt(kFord[0] - 4 + 10, kFord[1] - 32 + 9), 0xC0392B);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Map();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetStampCount(), stamps) << "the whole trail, drawn from the special points";
    EXPECT_EQ(reloaded->GetReachedCheckpointCount(), 2u);
    EXPECT_TRUE(Log().empty()) << "a finished map is not started again";
}

TEST_F(FindPathPlayTest, AGameSavedAtTheFordKeepsTheTrailSoFarAndTheNextDragStartsThere) {
    if (!Open()) return;
    const auto game = Map();
    ASSERT_TRUE(game);
    Trace({kStart, kMeadow, kFord});
    ASSERT_EQ(game->GetReachedCheckpointCount(), 1u);
    ASSERT_EQ(game->GetCommittedSegments().size(), 2u);
    const std::uint32_t stamps = game->GetStampCount();
    ASSERT_GT(stamps, 0u);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Map();
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetCommittedSegments().size(), 2u) << "the trail to the ford";
    EXPECT_EQ(reloaded->GetReachedCheckpointCount(), 1u);
    ASSERT_TRUE(reloaded->GetLastCheckpoint());
    EXPECT_EQ(reloaded->GetLastCheckpoint()->GetName(), "Ford");
    EXPECT_EQ(reloaded->GetStampCount(), stamps) << "drawn again";
    // The ford's flag, anchored at (4, 32), shows its "#C0392B" cloth at (10, 9).
    Frames(1);
    ExpectColour(PixelAt(kFord[0] - 4 + 10, kFord[1] - 32 + 9), 0xC0392B);
    // A drag from the start is refused; from the ford it goes on to the cross.
    Trace({kStart, kMeadow});
    EXPECT_EQ(reloaded->GetCommittedSegments().size(), 2u);
    Trace({kFord, kCrossroads, kBend, kBridge, kFoothill, kPass, kTreasure}, false);
    EXPECT_TRUE(FramesUntil([&] { return reloaded->IsFinished(); }, 10)) << Current();
    Button(kTreasure[0], kTreasure[1], false);
    EXPECT_EQ(reloaded->GetReachedCheckpointCount(), 2u);
}

TEST_F(FindPathPlayTest, ATrailOfTwentyThousandStampsOverTwoDrawablesPaintsOnlyAlongTheRoute) {
    if (!Open()) return;
    const auto game = Map();
    ASSERT_TRUE(game);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 20));
    Settle();
    const auto footprint = Find<CPanel>("Scene.Footprint");
    ASSERT_TRUE(footprint);
    const float half = footprint->GetHeight() / 2.0f;
    // The frame without the trail, then with it laid in slivers a twentieth of a pixel apart:
    // about a thousand pixels of route, so the stamps need a second drawable.
    for (const auto& drawable : game->GetPathDrawables())
        std::dynamic_pointer_cast<IGfxObject>(drawable)->SetVisible(false);
    const SFrame bare = ReadBack();
    ASSERT_TRUE(footprint->FindProperty("Width", "")->SetText("0.5"));
    ASSERT_TRUE(game->FindProperty("Path density", "")->SetText("10"));
    game->RebuildPathGeometry(true);
    ASSERT_GT(game->GetStampCount(), 19000u);
    ASSERT_EQ(game->GetPathDrawables().size(), 2u);
    for (const auto& drawable : game->GetPathDrawables())
        std::dynamic_pointer_cast<IGfxObject>(drawable)->SetVisible(true);
    const SFrame trail = ReadBack();
    ASSERT_EQ(trail.rgba.size(), bare.rgba.size());
    ASSERT_GT(trail.width, 0);
    // Every changed pixel lies within a stamp's half height (and a pixel) of a link of the route.
    std::vector<std::array<vec2, 2>> links;
    for (const auto& segment : game->GetTentativeSegments()) {
        const auto a = segment->first.lock();
        const auto b = segment->second.lock();
        ASSERT_TRUE(a && b);
        links.push_back({a->GetPositionAbsolute(), b->GetPositionAbsolute()});
    }
    ASSERT_EQ(links.size(), 8u);
    int painted = 0, stray = 0;
    for (int y = 0; y < trail.height; ++y)
        for (int x = 0; x < trail.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * trail.width + x) * 4;
            int change = 0;
            for (int c = 0; c < 3; ++c)
                change = std::max(change, std::abs(trail.rgba[at + c] - bare.rgba[at + c]));
            if (change <= 8)
                continue;
            ++painted;
            const vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float nearest = 1e9f;
            for (const auto& [a, b] : links)
                nearest = std::min(nearest, static_cast<float>(DistanceToSegment(p, a, b)));
            stray += nearest > half + 2.0f ? 1 : 0;
        }
    EXPECT_GT(painted, 500) << "the trail shows";
    EXPECT_EQ(stray, 0) << "no triangle strays off the route";
}

TEST_F(FindPathPlayTest, StrayingShakesTheCaptionAndTheSkipDrawsTheSolution) {
    if (!Open())
        return;
    const auto game = Map();
    ASSERT_TRUE(game);
    Trace({kStart, {200, 560}, {200, 520}}, false);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_TRUE(FramesUntil([&] { return Shown("Scene.Lost"); }, 5));
    Button(200, 520, false);
    EXPECT_TRUE(FramesUntil([&] { return !Shown("Scene.Lost"); }, 60)) << "half a second";
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return game->IsFinished(); }, 20));
    EXPECT_EQ(game->GetReachedCheckpointCount(), 2u);
    EXPECT_EQ(game->GetTentativeSegments().size(), 8u) << "each link of the trail once, none to the thicket";
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
