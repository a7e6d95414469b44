// The Extras' map, gears and dice played by SDL clicks. The map walks one wasted leg back to its
// start, then both legs to their flags; the gears turn both drums to their suns, the second by
// itself once the button has taken the first gear out; the dice are clicked until both plates
// light. Each solved board is a golden and a save keeps it; a reset sends the map's marker back
// to the start, and a skip turns the dice to their skip faces.
#include <gtest/gtest.h>

#include "minigames/pack_a/dice_minigame.h"
#include "minigames/pack_a/gears_and_story_minigame.h"
#include "minigames/pack_a/map_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"
#include "widgets/panel.h"

#include <array>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The Extras' second page at (132, 60): the map's tile at (544, 288), the gears' at
// (160, 416), the dice's at (288, 416).
constexpr int kMapTileX = 132 + 544 + 48, kMapTileY = 60 + 288 + 36;
constexpr int kGearsTileX = 132 + 160 + 48, kGearsTileY = 60 + 416 + 36;
constexpr int kDiceTileX = 132 + 288 + 48, kDiceTileY = 60 + 416 + 36;
// The map's fields are 100 units from (262, 184); the reset button's centre.
constexpr int FieldX(int x) { return 262 + 100 * x + 50; }
constexpr int FieldY(int y) { return 184 + 100 * y + 50; }
constexpr int kMapResetX = 880 + 48, kMapResetY = 680 + 24;

class MapPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Map", kMapTileX, kMapTileY, "Scene.Map", 2); }
    std::shared_ptr<CMapMinigame> Map() const { return DynamicCast<CMapMinigame>(Minigame()); }
    std::string Field() const {
        const auto map = Map();
        return std::to_string(static_cast<int>(map->GetCurPos().x)) + "," +
               std::to_string(static_cast<int>(map->GetCurPos().y));
    }
    void Walk(const std::vector<std::array<int, 2>>& fields) {
        for (const auto& [x, y] : fields) {
            Click(FieldX(x), FieldY(y));
            EXPECT_TRUE(FramesUntil([&] { return !Map()->IsMoving(); }, 120)) << x << "," << y;
        }
    }
};

TEST_F(MapPlayTest, AWastedLegWalksBackThenBothLegsReachTheirFlagsAndTheSavedGameKeepsTheTrail) {
    if (!Open())
        return;
    const auto map = Map();
    ASSERT_TRUE(map);
    EXPECT_EQ(Field(), "0,3");
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_EQ(map->GetFootprintImageCount(), CMapMinigame::kFootprintImages);
    Walk({{0, 2}, {0, 1}, {1, 1}});
    EXPECT_EQ(Field(), "0,3") << "the wasted leg walked back";
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_EQ(map->GetShownFootprintCount(), 0u);
    Walk({{1, 3}, {2, 3}, {2, 2}});
    EXPECT_TRUE(Shown("Scene.Shore flag")) << "the shore's OnReachedPoint ran its action";
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_EQ(map->GetShownFootprintCount(), 3u);
    EXPECT_FALSE(map->IsFinished());
    Walk({{3, 2}, {4, 2}, {4, 1}});
    EXPECT_TRUE(map->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_EQ(map->GetShownFootprintCount(), 6u);
    ExpectFrame("map_solved");
    // Worked out apart from the renderer: the marker's "#B03A2E" at the hill's field centre,
    // and the parchment's "#D9C7A0" on the untouched field (1, 0).
    ExpectColour(PixelAt(FieldX(4), FieldY(1)), 0xB03A2E);
    ExpectColour(PixelAt(FieldX(1) + 30, FieldY(0) + 30), 0xD9C7A0);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Map();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetGoodSteps().size(), 6u) << "the trail is stored";
    EXPECT_EQ(Field(), "4,1");
    EXPECT_TRUE(Log().empty());
    ExpectFrame("map_solved");
}

TEST_F(MapPlayTest, TheResetButtonSendsTheMarkerBackToTheStart) {
    if (!Open())
        return;
    const auto map = Map();
    ASSERT_TRUE(map);
    Walk({{1, 3}, {2, 3}});
    EXPECT_EQ(Field(), "2,3");
    Click(kMapResetX, kMapResetY);
    Frames(2);
    EXPECT_EQ(Field(), "0,3");
    EXPECT_EQ(map->GetStepsLeft(), 3);
    EXPECT_TRUE(map->GetLastSteps().empty());
    const auto marker = Find<CPanel>("Scene.Marker");
    ASSERT_TRUE(marker);
    EXPECT_NEAR(marker->GetPositionAbsolute().x, static_cast<float>(FieldX(0)), 0.01f);
}

class GearsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Gears", kGearsTileX, kGearsTileY, "Scene.Gears", 2); }
    std::shared_ptr<CGearsAndStoryMinigame> Gears() const { return DynamicCast<CGearsAndStoryMinigame>(Minigame()); }
    std::shared_ptr<CStoryPartGAS> Drum(int i) const { return Find<CStoryPartGAS>("Scene.Drum " + std::to_string(i)); }
    std::shared_ptr<CGearGAS> Gear(const char* name) const { return Find<CGearGAS>(std::string("Scene.Gear ") + name); }
    // A click on the gear's centre, then frames until every gear and drum rests.
    void Turn(int x, int y) {
        Click(x, y);
        EXPECT_TRUE(FramesUntil(
            [&] {
                return !Gear("A")->IsTurning() && !Gear("B")->IsTurning() && !Drum(1)->IsRolling() &&
                       !Drum(2)->IsRolling();
            },
            120));
    }
};

TEST_F(GearsPlayTest, TwoTurnsOfTheChainThenOneOfTheSecondGearShowBothSuns) {
    if (!Open())
        return;
    const auto gears = Gears();
    ASSERT_TRUE(gears);
    EXPECT_EQ(gears->GetStoryPartCount(), 2u);
    EXPECT_EQ(Drum(1)->GetPicture(), 2);
    EXPECT_EQ(Drum(2)->GetPicture(), 1);
    Turn(402, 440);
    Turn(402, 440);
    EXPECT_EQ(Drum(1)->GetPicture(), 0);
    EXPECT_EQ(Drum(2)->GetPicture(), 3);
    EXPECT_FALSE(gears->IsFinished());
    Click(362, 624);
    Frames(2);
    EXPECT_FALSE(Gear("A")->IsActiveGear()) << "the button took gear A out";
    EXPECT_TRUE(Gear("B")->IsActiveGear());
    Turn(512, 440);
    EXPECT_EQ(Drum(1)->GetPicture(), 0) << "the first drum stays";
    EXPECT_EQ(Drum(2)->GetPicture(), 0);
    EXPECT_TRUE(FramesUntil([&] { return gears->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("gears_solved");
    // Worked out apart from the renderer: the first drum's sun, "#F4D35E", at its centre, and
    // the second drum's "#E8E2D0" sun at its own.
    ExpectColour(PixelAt(322 + 80, 150 + 60), 0xF4D35E);
    ExpectColour(PixelAt(542 + 80, 150 + 60), 0xE8E2D0);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Gears();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Drum(1)->GetPicture(), 0);
    EXPECT_EQ(Drum(2)->GetPicture(), 0);
    EXPECT_FALSE(Gear("A")->IsActiveGear()) << "the gears' states are stored";
    EXPECT_TRUE(Log().empty());
    ExpectFrame("gears_solved");
}

class DicePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Dice", kDiceTileX, kDiceTileY, "Scene.Dice", 2); }
    std::shared_ptr<CDiceMinigame> Dice() const { return DynamicCast<CDiceMinigame>(Minigame()); }
    std::shared_ptr<CDiceObject> Die(int i) const { return Find<CDiceObject>("Scene.Die " + std::to_string(i)); }
    std::shared_ptr<CDiceLink> Plate(int i) const { return Find<CDiceLink>("Scene.Sum " + std::to_string(i)); }
    void Roll(int die, int times) {
        static constexpr int kX[] = {0, 302, 462, 622};
        for (int n = 0; n < times; ++n) {
            Click(kX[die] + 50, 310);
            Frames(2);
        }
    }
};

TEST_F(DicePlayTest, ClickedDiceLightBothPlatesAndTheSavedGameKeepsTheirFaces) {
    if (!Open())
        return;
    const auto dice = Dice();
    ASSERT_TRUE(dice);
    EXPECT_EQ(Plate(1)->GetTextureName(), "dice_bad.png");
    Roll(1, 3);
    Roll(2, 4);
    EXPECT_EQ(Plate(1)->GetTextureName(), "dice_good.png") << "3 and 4 make 7";
    EXPECT_EQ(Plate(2)->GetTextureName(), "dice_bad.png");
    EXPECT_FALSE(dice->IsFinished());
    Roll(3, 1);
    EXPECT_TRUE(dice->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Roll(3, 1);
    EXPECT_EQ(Die(3)->GetValue(), 1u) << "a finished board takes no clicks";
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("dice_solved");
    // Worked out apart from the renderer: the first plate's "#2E7D32" inside its frame, the
    // second die's face "#F4F1DE" beside its pips.
    ExpectColour(PixelAt(332 + 60, 420 + 24), 0x2E7D32);
    ExpectColour(PixelAt(462 + 50, 260 + 12), 0xF4F1DE);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Dice();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Die(1)->GetValue(), 3u);
    EXPECT_EQ(Die(2)->GetValue(), 4u);
    EXPECT_EQ(Die(3)->GetValue(), 1u);
    EXPECT_TRUE(Log().empty());
    ExpectFrame("dice_solved");
}

TEST_F(DicePlayTest, ASkipTurnsTheDiceToTheirSkipFacesAndFinishes) {
    if (!Open())
        return;
    const auto dice = Dice();
    ASSERT_TRUE(dice);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return dice->IsFinished(); }, 5));
    EXPECT_EQ(Die(1)->GetValue(), 3u);
    EXPECT_EQ(Die(2)->GetValue(), 4u);
    EXPECT_EQ(Die(3)->GetValue(), 1u);
    EXPECT_EQ(Plate(2)->GetTextureName(), "dice_good.png");
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

} // namespace
} // namespace Velto::Test
