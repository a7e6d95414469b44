// The Extras' gear train and gear tray played by SDL mouse input through the widgets input
// manager. On the train a click picks a loose gear up, a click where nothing takes it keeps it
// on the pointer and a click over an empty pin puts it there; on the tray the gears are
// dragged, one dropped nowhere flies back into the tray. With both loose gears on the pins the
// chain turns the green gear and the board finishes; a save and load keeps the gears' pins.
// A skip puts every gear on its solution pin. On the invitation card clicks take gears out of
// the tray's slots and put them on the pins; one that would overlap a pin's gear is refused,
// and with every pin holding its gear the pins turn and the card finishes. Its skip flies the
// gears to their pins; its reset button gets the framework's answer.
#include <gtest/gtest.h>

#include "core/value_text.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "minigames/gears_on_pins/invitation_minigame.h"
#include "minigames/gears_on_pins/invitation_pin.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tiles at (32, 32) and (160, 32) of the panel at (132, 60).
constexpr int kTrainTileX = 132 + 32 + 48, kTrainTileY = 60 + 32 + 36;
constexpr int kTrayTileX = 132 + 160 + 48, kTrayTileY = 60 + 32 + 36;
// The invitation's tile at (288, 32); its pins on the line y = 320, its tray's slots at y = 620.
constexpr int kInvitationTileX = 132 + 288 + 48, kInvitationTileY = 60 + 32 + 36;
constexpr int kPinGoldX = 352, kPinRoseX = 432, kPinTealX = 592, kPinSilverX = 672, kCardPinY = 320;
constexpr int kSlot1X = 312, kSlot2X = 432, kSlot3X = 592, kSlot4X = 712, kSlotY = 620;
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
    // The hub's ring of a gear's picture between radius 4 and 9, whatever its rotation.
    void ExpectHubRing(int x, int y, int rgb) { ExpectColour(PixelAt(x + 6, y), rgb, 12); }
    // The first loose gear not on its pin, by the board's gear and pin finders: where it lies
    // and its pin's x; false when both are on.
    template <class GearOf, class PinOf>
    static bool NextLooseGear(GearOf gearOf, PinOf pinOf, SMove& move, int& pinX) {
        for (const auto& [gear, pin, x] : {std::tuple{"Gear 1", "Pin A", kPinAX}, std::tuple{"Gear 2", "Pin B", kPinBX}}) {
            const auto loose = gearOf(gear);
            if (!loose || !pinOf(pin) || loose->GetAttachedPin() == pinOf(pin))
                continue;
            const vec2 at = loose->GetPositionAbsolute();
            move = {gear, static_cast<int>(at.x), static_cast<int>(at.y)};
            pinX = x;
            return true;
        }
        return false;
    }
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

// Closed with the first loose gear picked up on the pointer: on the reloaded game both loose
// gears are carried onto their pins by clicks, and the chain finishes the board.
TEST_F(GearTrainPlayTest, ABoardClosedWithAGearOnThePointerIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    bool picked = false;
    const auto next = [this, &picked](SMove& move) {
        int pinX = 0;
        if (!NextLooseGear([this](const char* name) { return Gear(name); }, [this](const char* name) { return Pin(name); },
                           move, pinX))
            return false;
        // The first only picked up, the game closed with it held; the others carried on.
        if (!picked) {
            picked = true;
            return true;
        }
        move.play = [this, x = move.x, y = move.y, pinX] {
            Click(x, y);
            MoveTo(pinX, kPinY);
            Click(pinX, kPinY);
        };
        return true;
    };
    SolveWithAReloadMidMove(next, [this] {
        return (Gear("Gear 1") && Gear("Gear 1")->IsHeld()) || (Gear("Gear 2") && Gear("Gear 2")->IsHeld());
    });
    EXPECT_EQ(Gear("Gear 1")->GetAttachedPin(), Pin("Pin A"));
    EXPECT_EQ(Gear("Gear 2")->GetAttachedPin(), Pin("Pin B"));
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
    IGameHud* hud = GetGameHud();
    ASSERT_NE(hud, nullptr) << "the game shows its HUD over the board";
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

// Closed in the middle of the first gear's drag, the gear held half-way to its pin: on the
// reloaded game both gears are dragged from where they lie onto their pins, and the chain
// finishes the board.
TEST_F(GearTrayPlayTest, ABoardClosedWithAGearInADragIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    bool pressed = false;
    const auto next = [this, &pressed](SMove& move) {
        int pinX = 0;
        if (!NextLooseGear([this](const char* name) { return Gear(name); }, [this](const char* name) { return Pin(name); },
                           move, pinX))
            return false;
        const int ax = move.x;
        const int ay = move.y;
        if (!pressed) {
            // Pressed and carried half-way; the game closes with the button still down.
            pressed = true;
            move.play = [this, ax, ay, pinX] {
                Button(ax, ay, true);
                for (int step = 1; step <= 15; ++step)
                    MoveTo(ax + (pinX - ax) * step / 30, ay + (kPinY - ay) * step / 30);
            };
            return true;
        }
        move.play = [this, ax, ay, pinX] { SlowDrag(ax, ay, pinX, kPinY); };
        return true;
    };
    SolveWithAReloadMidMove(next, [this] {
        for (const char* name : {"Gear 1", "Gear 2"})
            if (const auto gear = Gear(name); gear && (gear->IsHeld() || gear->IsFlightActive()))
                return true;
        return false;
    });
    EXPECT_EQ(Gear("Gear 1")->GetAttachedPin(), Pin("Pin A"));
    EXPECT_EQ(Gear("Gear 2")->GetAttachedPin(), Pin("Pin B"));
}

// The comments the minigame asks the live "Minor" comment to show.
class InvitationComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class InvitationComments final : public ICommentService {
public:
    InvitationComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~InvitationComments() override { SetCommentService(previous_); }
    InvitationComments(const InvitationComments&) = delete;
    InvitationComments& operator=(const InvitationComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<InvitationComment> comment = std::make_shared<InvitationComment>();

private:
    ICommentService* previous_;
};

class InvitationPlayTest : public GearBoardsGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Invitation", kInvitationTileX, kInvitationTileY, "Scene.Invitation", 5); }
    std::shared_ptr<CInvitationMinigame> Board() const { return DynamicCast<CInvitationMinigame>(Minigame()); }
    std::shared_ptr<CInvitationPin> Pin(const std::string& path) const {
        return Find<CInvitationPin>("Scene.Invitation." + path);
    }
    std::shared_ptr<CInvitationPin> CardPin(const std::string& colour) const {
        const bool left = colour == "gold" || colour == "rose";
        return Pin((left ? "Left pins.Pin " : "Right pins.Pin ") + colour);
    }
    std::shared_ptr<CItem> Carried() const {
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        return inventory ? inventory->GetSelectedItem() : nullptr;
    }
    // Every card pin and the gear it wants, as the map pairs them.
    std::vector<std::pair<std::shared_ptr<CInvitationPin>, std::shared_ptr<CItem>>> Pairs() const {
        std::vector<std::pair<std::shared_ptr<CInvitationPin>, std::shared_ptr<CItem>>> pairs;
        for (const char* colour : {"gold", "rose", "teal", "silver"})
            if (const auto pin = CardPin(colour))
                pairs.emplace_back(pin, pin->GetValidGear());
        return pairs;
    }
};

TEST_F(InvitationPlayTest, ClicksPutEveryGearOnItsPinAnOverlappingOneIsRefusedAndTheTurningPinsFinish) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetLeftPins().size(), 2u);
    ASSERT_EQ(board->GetRightPins().size(), 2u);
    EXPECT_FLOAT_EQ(board->GetLargestGearWidth(), 96.0f);
    const auto gold = CardPin("gold")->GetValidGear();
    const auto rose = CardPin("rose")->GetValidGear();
    const auto teal = CardPin("teal")->GetValidGear();
    const auto silver = CardPin("silver")->GetValidGear();
    ASSERT_TRUE(gold && rose && teal && silver);
    // The tray holds them mixed up: each slot took its child gear when the board was built.
    EXPECT_EQ(Pin("Left slots.Slot 1")->GetInsertedItem(), silver);
    EXPECT_EQ(Pin("Left slots.Slot 2")->GetInsertedItem(), rose);
    EXPECT_EQ(Pin("Right slots.Slot 3")->GetInsertedItem(), gold);
    EXPECT_EQ(Pin("Right slots.Slot 4")->GetInsertedItem(), teal);

    Click(kSlot3X, kSlotY);
    ASSERT_EQ(Carried(), gold);
    Click(kPinGoldX, kCardPinY);
    EXPECT_EQ(CardPin("gold")->GetInsertedItem(), gold);
    EXPECT_EQ(Pin("Right slots.Slot 3")->GetInsertedItem(), nullptr);
    EXPECT_EQ(Carried(), nullptr);

    // The silver gear's half width, 48, reaches past 80 - 48 from the gold gear: refused.
    Click(kSlot1X, kSlotY);
    ASSERT_EQ(Carried(), silver);
    Click(kPinRoseX, kCardPinY);
    EXPECT_EQ(CardPin("rose")->GetInsertedItem(), nullptr);
    EXPECT_FALSE(board->IsSolved());
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(Pin("Left slots.Slot 1")->GetInsertedItem(), silver) << "back in its slot";
    // It flies back before it can be taken again.
    EXPECT_TRUE(FramesUntil([&] { return !silver->IsFlying(); }, 40));
    Click(kSlot1X, kSlotY);
    ASSERT_EQ(Carried(), silver);
    Click(kPinSilverX, kCardPinY);
    EXPECT_EQ(CardPin("silver")->GetInsertedItem(), silver);

    // The rose gear's 32 just touches the gold one's rim at 80 - 48.
    Click(kSlot2X, kSlotY);
    ASSERT_EQ(Carried(), rose);
    Click(kPinRoseX, kCardPinY);
    EXPECT_EQ(CardPin("rose")->GetInsertedItem(), rose);
    Frames(3);
    EXPECT_FALSE(board->IsSolved()) << "the teal pin still waits";
    EXPECT_TRUE(Log().empty());

    Click(kSlot4X, kSlotY);
    ASSERT_EQ(Carried(), teal);
    Click(kPinTealX, kCardPinY);
    EXPECT_EQ(CardPin("teal")->GetInsertedItem(), teal);
    EXPECT_TRUE(board->IsSolved() || board->IsFinished());
    // Two seconds of turning at 0.05 s a frame.
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 60));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved")) << "its OnFinished shows the label";
    for (const auto& [pin, gear] : Pairs()) {
        SCOPED_TRACE(pin->GetName());
        EXPECT_TRUE(pin->IsNoInput()) << "a turning pin takes no input";
        EXPECT_NE(pin->GetRotation(), 0.0f);
    }
    // The big gears turn a full turn, the small ones two thirds as far; the rose and silver
    // pins turn backwards.
    EXPECT_NEAR(CardPin("gold")->GetRotation(), CInvitationPin::kFullTurn, 0.05f);
    EXPECT_NEAR(CardPin("rose")->GetRotation(), -CInvitationPin::kFullTurn * 64.0f / 96.0f, 0.05f);
    EXPECT_NEAR(CardPin("teal")->GetRotation(), CInvitationPin::kFullTurn * 64.0f / 96.0f, 0.05f);
    EXPECT_NEAR(CardPin("silver")->GetRotation(), -CInvitationPin::kFullTurn, 0.05f);
    Frames(2);
    ExpectFrame("invitation_solved");
    // From the picture script: each gear's hub ring in its edge colour, and the card's cream.
    ExpectHubRing(kPinGoldX, kCardPinY, 0x6B5413);
    ExpectHubRing(kPinRoseX, kCardPinY, 0x6D2E46);
    ExpectHubRing(kPinTealX, kCardPinY, 0x1D5C55);
    ExpectHubRing(kPinSilverX, kCardPinY, 0x495057);
    ExpectColour(PixelAt(260, 200), 0xFFF8E7);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Minigame(), "Finished"), "1");
    for (const auto& [pin, gear] : Pairs()) {
        SCOPED_TRACE(pin->GetName());
        EXPECT_EQ(Text(pin, "Inserted item"), GuidText(gear));
        EXPECT_EQ(Text(gear, "Owner Slot"), GuidText(pin));
        EXPECT_EQ(pin->GetInsertedItem(), gear);
    }
    EXPECT_EQ(Pin("Left slots.Slot 1")->GetInsertedItem(), nullptr) << "the tray stays empty";
    EXPECT_TRUE(Log().empty());
}

// Three gears put on their pins by clicks, the game is closed on the frame the last one starts
// the pins turning: the reloaded card ends its turn and finishes, with every gear on its pin.
TEST_F(InvitationPlayTest, ACardClosedWhileItsPinsTurnFinishesOnTheReloadedGame) {
    if (!Open())
        return;
    // The next pin, in the order gold, silver, rose, teal, whose gear is not on it: its gear
    // taken from the slot that holds it, or from the pointer, and put on.
    const auto next = [this](SMove& move) {
        const std::pair<const char*, int> order[4] = {
            {"gold", kPinGoldX}, {"silver", kPinSilverX}, {"rose", kPinRoseX}, {"teal", kPinTealX}};
        const std::pair<const char*, int> slots[4] = {{"Left slots.Slot 1", kSlot1X},
                                                      {"Left slots.Slot 2", kSlot2X},
                                                      {"Right slots.Slot 3", kSlot3X},
                                                      {"Right slots.Slot 4", kSlot4X}};
        for (const auto& [colour, x] : order) {
            const auto pin = CardPin(colour);
            const auto gear = pin ? pin->GetValidGear() : nullptr;
            if (!gear || pin->GetInsertedItem() == gear)
                continue;
            int from = -1;
            for (const auto& [slot, slotX] : slots)
                if (Pin(slot) && Pin(slot)->GetInsertedItem() == gear)
                    from = slotX;
            move = {std::string("the ") + colour + " gear", x, kCardPinY};
            move.play = [this, from, pinX = x] {
                if (from >= 0)
                    Click(from, kSlotY);
                Click(pinX, kCardPinY);
            };
            return true;
        }
        return false;
    };
    const auto turning = [this] { return Board() && Board()->IsSolved() && !Board()->IsFinished(); };
    for (int placed = 0; placed < 3; ++placed) {
        SMove move;
        ASSERT_TRUE(next(move));
        move.play();
        ASSERT_TRUE(FramesUntil([&] { return Carried() == nullptr; }, 10)) << move.what;
    }
    ASSERT_FALSE(turning());
    SolveWithAReloadMidMove(next, turning, 60);
    for (const auto& [pin, gear] : Pairs()) {
        SCOPED_TRACE(pin->GetName());
        EXPECT_EQ(pin->GetInsertedItem(), gear);
    }
    // Turned from where they started, each as far as its gear's width gives.
    EXPECT_FLOAT_EQ(Board()->GetLargestGearWidth(), 96.0f);
    EXPECT_NEAR(CardPin("gold")->GetRotation(), CInvitationPin::kFullTurn, 0.05f);
    EXPECT_NEAR(CardPin("rose")->GetRotation(), -CInvitationPin::kFullTurn * 64.0f / 96.0f, 0.05f);
    EXPECT_NEAR(CardPin("teal")->GetRotation(), CInvitationPin::kFullTurn * 64.0f / 96.0f, 0.05f);
    EXPECT_NEAR(CardPin("silver")->GetRotation(), -CInvitationPin::kFullTurn, 0.05f);
}

TEST_F(InvitationPlayTest, ASkipFliesEveryGearToItsPinEvenOneOnAWrongPinAndThenTheCardFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto gold = CardPin("gold")->GetValidGear();
    ASSERT_TRUE(gold);
    // The gold gear on the silver pin by hand: it fits there, but it is not that pin's gear.
    Click(kSlot3X, kSlotY);
    ASSERT_EQ(Carried(), gold);
    Click(kPinSilverX, kCardPinY);
    ASSERT_EQ(CardPin("silver")->GetInsertedItem(), gold);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_EQ(CardPin("silver")->GetInsertedItem(), nullptr) << "the wrong gear left the pin";
    EXPECT_TRUE(gold->IsVisible()) << "flying";
    EXPECT_TRUE(board->IsNoInput());
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(FramesUntil([&] { return board->IsSolved(); }, 20)) << "half a second of flights";
    for (const auto& [pin, gear] : Pairs()) {
        SCOPED_TRACE(pin->GetName());
        EXPECT_NEAR(gear->GetPositionAbsolute().x, pin->GetPositionAbsolute().x, 0.5f);
        EXPECT_NEAR(gear->GetPositionAbsolute().y, pin->GetPositionAbsolute().y, 0.5f);
    }
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 60));
    for (const auto& [pin, gear] : Pairs()) {
        SCOPED_TRACE(pin->GetName());
        EXPECT_EQ(pin->GetInsertedItem(), gear);
        EXPECT_FALSE(gear->IsVisible()) << "the pin's own picture shows it";
    }
    for (const char* slot : {"Left slots.Slot 1", "Left slots.Slot 2", "Right slots.Slot 3", "Right slots.Slot 4"})
        EXPECT_EQ(Pin(slot)->GetInsertedItem(), nullptr) << slot;
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(InvitationPlayTest, TheResetButtonGetsTheFrameworksAnswerAndLeavesTheGearsWhereTheyAre) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    InvitationComments comments;
    const auto gold = CardPin("gold")->GetValidGear();
    Click(kSlot3X, kSlotY);
    Click(kPinGoldX, kCardPinY);
    ASSERT_EQ(CardPin("gold")->GetInsertedItem(), gold);
    // The button's centre, 880:680 and 96 x 48 in the map.
    Reset(880 + 48, 680 + 24);
    Frames(2);
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(CardPin("gold")->GetInsertedItem(), gold);
    EXPECT_EQ(Pin("Right slots.Slot 3")->GetInsertedItem(), nullptr);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
