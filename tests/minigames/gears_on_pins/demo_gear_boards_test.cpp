// The Extras' gear train and gear tray played by SDL mouse input through the widgets input
// manager. On the train a click picks a loose gear up, a click where nothing takes it keeps it
// on the pointer and a click over an empty pin puts it there; on the tray the gears are
// dragged, one dropped nowhere flies back into the tray. With both loose gears on the pins the
// chain turns the green gear and the board finishes; a save and load keeps the gears' pins.
// A skip puts every gear on its solution pin.
#include <gtest/gtest.h>

#include "core/value_text.h"
#include "game/objects/game_services.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// The fifth page's tiles at (32, 32) and (160, 32) of the panel at (132, 60).
constexpr int kTrainTileX = 132 + 32 + 48, kTrainTileY = 60 + 32 + 36;
constexpr int kTrayTileX = 132 + 160 + 48, kTrayTileY = 60 + 32 + 36;
// The two empty pins on the line y = 384, and where the loose gears lie at the start.
constexpr int kPinAX = 404, kPinBX = 488, kPinY = 384;
constexpr int kTrainGear1X = 380, kTrainGear2X = 500, kTrainLooseY = 600;
constexpr int kTrayGear1X = 380, kTrayGear2X = 500, kTrayLooseY = 630;

std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

std::string GuidText(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? FormatGuid(object->GetGuid()) : std::string("none");
}

class GearBoardsGame : public PuzzleGame {
protected:
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name) const {
        return Find<T>("Scene.Gears." + name);
    }
    // Pressed on the point, carried in thirty moves (a quick short drag is the input's fast
    // grab), released at the target.
    void SlowDrag(int ax, int ay, int bx, int by) {
        Button(ax, ay, true);
        for (int step = 1; step <= 30; ++step)
            MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
        Button(bx, by, false);
        Frames(2);
    }
    // The hub's ring of a gear's picture between radius 4 and 9, whatever its rotation.
    void ExpectHubRing(int x, int y, int rgb) { ExpectColour(PixelAt(x + 6, y), rgb, 12); }
};

class GearTrainPlayTest : public GearBoardsGame {
protected:
    bool Open() { return OpenPuzzle("PZ_GearTrain", kTrainTileX, kTrainTileY, "Scene.Gears", 5); }
    std::shared_ptr<CGear2Object> Gear(const std::string& name) const { return Piece<CGear2Object>(name); }
    std::shared_ptr<CGear2Pin> Pin(const std::string& name) const { return Piece<CGear2Pin>(name); }
};

TEST_F(GearTrainPlayTest, ClicksCarryTheLooseGearsOntoThePinsAndTheChainFinishesTheBoard) {
    if (!Open())
        return;
    const auto board = DynamicCast<CGears2Minigame>(Minigame());
    ASSERT_TRUE(board);
    const auto gear1 = Gear("Gear 1");
    const auto gear2 = Gear("Gear 2");
    ASSERT_TRUE(gear1 && gear2);
    EXPECT_EQ(Gear("Driver")->GetAttachedPin(), Pin("Driver pin"));
    EXPECT_EQ(Gear("Finish gear")->GetAttachedPin(), Pin("Finish pin"));
    EXPECT_EQ(gear1->GetAttachedPin(), nullptr);
    Frames(5);
    EXPECT_FALSE(board->IsFinished()) << "the green gear is not reached yet";

    // Picked up by a click; a click over empty space keeps it on the pointer.
    Click(kTrainGear1X, kTrainLooseY);
    ASSERT_TRUE(gear1->IsHeld());
    MoveTo(760, 200);
    EXPECT_FLOAT_EQ(gear1->GetPositionAbsolute().x, 760.0f) << "its centre follows the pointer";
    Click(760, 200);
    EXPECT_TRUE(gear1->IsHeld()) << "nothing takes it there";
    MoveTo(kPinAX + 3, kPinY - 2);
    Click(kPinAX + 3, kPinY - 2);
    EXPECT_FALSE(gear1->IsHeld());
    EXPECT_EQ(gear1->GetAttachedPin(), Pin("Pin A"));
    EXPECT_FLOAT_EQ(gear1->GetPositionAbsolute().x, static_cast<float>(kPinAX));
    Frames(3);
    EXPECT_FALSE(board->IsFinished());

    Click(kTrainGear2X, kTrainLooseY);
    ASSERT_TRUE(gear2->IsHeld());
    MoveTo(kPinBX, kPinY);
    Click(kPinBX, kPinY);
    EXPECT_EQ(gear2->GetAttachedPin(), Pin("Pin B"));
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    Frames(10);
    EXPECT_NE(gear2->GetRotation(), 0.0f) << "the chain turns";
    ExpectFrame("gear_train_solved");
    // From the gear pictures: the brass gears' hub ring "#6B5413", the green gear's "#1B5E20".
    ExpectHubRing(kPinAX, kPinY, 0x6B5413);
    ExpectHubRing(kPinBX, kPinY, 0x6B5413);
    ExpectHubRing(560, kPinY, 0x1B5E20);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Minigame(), "Finished"), "1");
    EXPECT_EQ(Text(Gear("Gear 1"), "attached Pin"), GuidText(Pin("Pin A")));
    EXPECT_EQ(Text(Gear("Gear 2"), "attached Pin"), GuidText(Pin("Pin B")));
    EXPECT_EQ(Gear("Gear 2")->GetAttachedPin(), Pin("Pin B"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GearTrainPlayTest, ASkipPutsTheLooseGearsOnTheirPinsAndFinishes) {
    if (!Open())
        return;
    const auto board = Minigame();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 10));
    EXPECT_EQ(Gear("Gear 1")->GetAttachedPin(), Pin("Pin A"));
    EXPECT_EQ(Gear("Gear 2")->GetAttachedPin(), Pin("Pin B"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
}

class GearTrayPlayTest : public GearBoardsGame {
protected:
    bool Open() { return OpenPuzzle("PZ_GearTray", kTrayTileX, kTrayTileY, "Scene.Gears", 5); }
    std::shared_ptr<CGears3Object> Gear(const std::string& name) const { return Piece<CGears3Object>(name); }
    std::shared_ptr<CGears3Pin> Pin(const std::string& name) const { return Piece<CGears3Pin>(name); }
};

TEST_F(GearTrayPlayTest, DragsCarryTheGearsFromTheTrayOntoThePinsAndOneDroppedNowhereFliesBack) {
    if (!Open())
        return;
    const auto board = DynamicCast<CGears3Minigame>(Minigame());
    ASSERT_TRUE(board);
    const auto gear1 = Gear("Gear 1");
    const auto gear2 = Gear("Gear 2");
    ASSERT_TRUE(gear1 && gear2);
    ASSERT_EQ(board->GetPutDownAreas().size(), 1u);
    EXPECT_EQ(gear1->GetAttachedPin(), nullptr);

    // Over a gear the HUD names it.
    MoveTo(kTrayGear1X, kTrayLooseY);
    if (IGameHud* hud = GetGameHud())
        EXPECT_EQ(hud->GetCursorContextText(), "Brass gear");

    // Dropped where neither pin nor tray takes it, the gear flies back into the tray.
    SlowDrag(kTrayGear1X, kTrayLooseY, 800, 200);
    EXPECT_EQ(gear1->GetAttachedPin(), nullptr);
    ASSERT_TRUE(gear1->IsFlightActive());
    EXPECT_EQ(gear1->GetGfxParam(), 12);
    EXPECT_TRUE(FramesUntil([&] { return !gear1->IsFlightActive(); }, 20));
    EXPECT_EQ(gear1->GetGfxParam(), 7);
    EXPECT_NEAR(gear1->GetPositionAbsolute().x, kTrayGear1X, 12.0f);
    EXPECT_NEAR(gear1->GetPositionAbsolute().y, kTrayLooseY, 12.0f);

    SlowDrag(static_cast<int>(gear1->GetPositionAbsolute().x), static_cast<int>(gear1->GetPositionAbsolute().y),
             kPinAX, kPinY);
    EXPECT_EQ(gear1->GetAttachedPin(), Pin("Pin A"));
    EXPECT_EQ(Pin("Pin A")->GetGear(), gear1);
    Frames(2);
    EXPECT_FALSE(board->IsFinished());
    SlowDrag(kTrayGear2X, kTrayLooseY, kPinBX - 4, kPinY + 3);
    EXPECT_EQ(gear2->GetAttachedPin(), Pin("Pin B"));
    EXPECT_FLOAT_EQ(gear2->GetPositionAbsolute().x, static_cast<float>(kPinBX));
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_TRUE(gear1->IsNoInput()) << "the finish takes the gears' input";
    Frames(10);
    ExpectFrame("gear_tray_solved");
    // From the gear pictures: the steel gears' hub ring "#495057", the green gear's "#1B5E20".
    ExpectHubRing(kPinAX, kPinY, 0x495057);
    ExpectHubRing(kPinBX, kPinY, 0x495057);
    ExpectHubRing(560, kPinY, 0x1B5E20);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Minigame(), "Finished"), "1");
    EXPECT_EQ(Text(Gear("Gear 1"), "attached Pin"), GuidText(Pin("Pin A")));
    EXPECT_EQ(Text(Gear("Gear 2"), "attached Pin"), GuidText(Pin("Pin B")));
    EXPECT_EQ(Pin("Pin B")->GetGear(), Gear("Gear 2"));
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
