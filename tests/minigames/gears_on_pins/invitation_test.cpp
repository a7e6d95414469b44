// The invitation gear puzzle: the placement test between pins' gears, the solved test after a
// gear went in, the turning of the pins and the finish, the skip's flights (gears taken out of
// the bar and off the pointer first), and the pins' hit maps (1-bit BMPs made by ImageMagick).
#include "minigames/gears_on_pins/gears_kit.h"

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "minigames/gears_on_pins/invitation_minigame.h"
#include "minigames/gears_on_pins/invitation_pin.h"
#include "io/file_system_fixture.h"
#include "scene/hitmap_image.h"
#include "support/test_support.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// One full turn in radians, as a float; the rotation tests give their bounds as fractions of it.
constexpr float kTurn = 6.2831855f;

// Pins to be solved hang under the two group panels and the gears start in slots under the two
// container panels. The slots are CInvitationPin objects too, so one helper makes both and
// LoadAndStart walks all four panels alike. A test first builds its pins and gears, then calls
// LoadAndStart, then moves gears with Move.
class InvitationTest : public GearsKit {
protected:
    void SetUp() override {
        // Asked for before anything is made, so that a class without type info stops the set-up
        // here; googletest skips the test body after a fatal failure in SetUp.
        for (const auto& info : {CInvitationMinigame::StaticClassInfo(), CInvitationPin::StaticClassInfo(),
                                 CInvitationGear::StaticClassInfo()})
            ASSERT_TRUE(info);
        // Creates the scene that the board is made in, so it has to run before the Make call
        // below.
        GearsKit::SetUp();
        board = Make<CInvitationMinigame>("Invitation", scene);
        LogEvent(board, "OnFinished");
        leftGroup = Make<CPanel>("Left pins", board);
        rightGroup = Make<CPanel>("Right pins", board);
        leftSlots = Make<CPanel>("Left slots", board);
        rightSlots = Make<CPanel>("Right slots", board);
        // The board finds its panels through GUID references, so the panels must exist before
        // their GUIDs can be written as text. A test that adds no pins leaves all four panels
        // empty, which is itself a case tested below.
        SetGearsText(board, "Left pin Group", FormatGuid(leftGroup->GetGuid()));
        SetGearsText(board, "Right pin Group", FormatGuid(rightGroup->GetGuid()));
        SetGearsText(board, "Left container", FormatGuid(leftSlots->GetGuid()));
        SetGearsText(board, "Right container", FormatGuid(rightSlots->GetGuid()));
    }
    std::shared_ptr<CInvitationPin> AddPin(const std::shared_ptr<CHierarchyObject>& group, const std::string& name,
                                           vec2 at) {
        auto pin = Make<CInvitationPin>(name, group);
        pin->SetWidth(40.0f);
        pin->SetHeight(40.0f);
        pin->SetPosition(at);
        // The gears of these tests all have names that begin with this text; keep to it when
        // adding one.
        SetGearsText(pin, "Item Pattern Name", "Gear");
        return pin;
    }
    // A slot holding a gear of that width as its first child.
    std::shared_ptr<CInvitationGear> AddSlotGear(const std::shared_ptr<CHierarchyObject>& container,
                                                 const std::string& name, vec2 at, float width) {
        // The gear is made as a child of the slot, not inserted. The containers' slots are filled
        // with their child items when the board starts, so call this before LoadAndStart.
        auto slot = AddPin(container, name + " slot", at);
        auto gear = Make<CInvitationGear>(name, slot);
        gear->SetWidth(width);
        gear->SetHeight(width);
        return gear;
    }
    // Names the one gear that counts as right for this pin, by GUID. A pin still takes other gears
    // that fit; they just don't solve the board.
    static void Want(const std::shared_ptr<CInvitationPin>& pin, const std::shared_ptr<CItem>& gear) {
        SetGearsText(pin, "Valid gear", FormatGuid(gear->GetGuid()));
    }
    // As a load leaves the pieces, then the start.
    void LoadAndStart() {
        // The pieces get their OnLoaded before the board gets its own, and Activate comes last.
        // Children that are not pins are passed over by the cast.
        for (const auto& group : {leftGroup, rightGroup, leftSlots, rightSlots})
            for (CHierarchyObject* child : group->GetChildren())
                if (auto pin = DynamicCast<CInvitationPin>(child->GetSelf()))
                    pin->OnLoaded();
        board->OnLoaded();
        board->Activate();
        ASSERT_TRUE(board->IsActive());
    }
    // A gear out of its slot into the pin, as the player's use of it does.
    static bool Move(const std::shared_ptr<CItem>& gear, const std::shared_ptr<CInvitationPin>& pin) {
        // The gear must leave its holder first, because a pin refuses a gear that another pin
        // still holds. If the insertion is then refused, the gear is not put back and stays
        // without a holder.
        if (const auto holder = DynamicCast<CItemBox>(gear->GetOwnerSlot()))
            holder->ReleaseItem();
        return pin->InsertItem(gear);
    }
    // Takes the log, so a call reports only what was logged since the last take and discards the
    // other lines with it.
    bool Finished() {
        const GameKitLog lines = TakeLog();
        return std::find(lines.begin(), lines.end(), "OnFinished") != lines.end();
    }

    std::shared_ptr<CInvitationMinigame> board;
    std::shared_ptr<CPanel> leftGroup, rightGroup, leftSlots, rightSlots;
};

TEST_F(InvitationTest, TheThreeClassesRegisterTheirFieldsInOrderWithTheirDefaults) {
    // The order of the rows is part of the test: row i is compared with the class's own field i.
    const std::vector<std::pair<std::string, std::string>> boardFields = {
        {"Left pin Group", "A group containing all of pins on left side"},
        {"Right pin Group", "A group containing all of pins on right side"},
        {"Left container", "A left group containing slots to fill with their child items"},
        {"Right container", "A right group containing slots to fill with their child items"},
        {"Tolerance", "Distance tolerance, so gears could overlap"},
        {"Rotation time", "Time for gears to rotate after solved"},
        {"Rotation length", "How many times should gears rotate"},
        {"Skip flight time", "How long should it take for a gear to fly to correct place after skipping minigame"},
    };
    const std::vector<std::pair<std::string, std::string>> pinFields = {
        {"Valid gear", "Gear required to solve the puzzle"}, {"Rotation direction", "Should it rotate clockwise"}};
    for (const auto& [info, fields] :
         {std::pair{CInvitationMinigame::StaticClassInfo(), boardFields}, std::pair{CInvitationPin::StaticClassInfo(), pinFields},
          std::pair{CInvitationGear::StaticClassInfo(), std::vector<std::pair<std::string, std::string>>{}}}) {
        SCOPED_TRACE(info->GetName());
        // A class's own fields are indexed after those of its base, so the base's count is where
        // they begin.
        const std::size_t inherited = info->GetBaseClass()->GetFieldCount();
        // An assertion, not an expectation, because the loop below indexes by these counts. For
        // the gear class the list is empty, so this line alone proves that it adds no fields.
        ASSERT_EQ(info->GetFieldCount() - inherited, fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(info->GetField(inherited + i)->GetName(), fields[i].first);
            EXPECT_EQ(info->GetField(inherited + i)->GetDescription(), fields[i].second);
        }
    }
    EXPECT_EQ(CInvitationMinigame::StaticClassInfo()->GetBaseClass()->GetName(), "CBaseMinigame");
    EXPECT_EQ(CInvitationPin::StaticClassInfo()->GetBaseClass()->GetName(), "CItemBox");
    EXPECT_EQ(CInvitationGear::StaticClassInfo()->GetBaseClass()->GetName(), "CItem");
    // The set-up writes only the four panel references, so the board's other fields still hold
    // their defaults here.
    EXPECT_EQ(GearsText(board, "Rotation time"), "2");
    EXPECT_EQ(GearsText(board, "Skip flight time"), "1");
    EXPECT_EQ(GearsText(Make<CInvitationPin>("Fresh"), "Rotation direction"), "1");
}

TEST_F(InvitationTest, AGearFitsWhenItsHalfWidthStaysClearOfTheOtherPinsGearsLessTheTolerance) {
    struct SRow {
        float apart;
        float tolerance;
        bool fits;
    };
    // The half widths are 50 for the held gear and 30 for the small one, so they need 80 between
    // centres. At 80 they just touch, which is allowed; 79 is too near. With a tolerance of 5, 76
    // + 5 = 81 is enough and 74 + 5 = 79 is not.
    const SRow rows[] = {
        {80.0f, 0.0f, true}, {79.0f, 0.0f, false}, {76.0f, 5.0f, true}, {74.0f, 5.0f, false},
    };
    auto held = AddPin(leftGroup, "Held", {0, 0});
    auto candidate = AddPin(rightGroup, "Candidate", {80, 0});
    // Far enough from every candidate position in the table to have no say in those rows.
    auto empty = AddPin(rightGroup, "Empty", {0, 200});
    auto wide = AddSlotGear(leftSlots, "Gear wide", {0, 500}, 100);
    auto small = AddSlotGear(leftSlots, "Gear small", {200, 500}, 60);
    LoadAndStart();
    ASSERT_TRUE(Move(wide, held));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.apart);
        SetGearsText(board, "Tolerance", std::to_string(row.tolerance));
        candidate->SetPosition({row.apart, 0});
        EXPECT_EQ(board->CanPlaceGear(*candidate, *small), row.fits);
        // The pin's own test must give the board's answer, since this is the one an insertion goes
        // by.
        EXPECT_EQ(candidate->AcceptsItem(small), row.fits);
    }
    // An empty pin refuses only a gear whose half width reaches its centre.
    candidate->SetPosition({200, 0});
    // The candidate is at 200, so this pin is 29 away and the small gear's half width is 30. The
    // tolerance is still 5 from the last row, yet the gear is refused: the tolerance does not
    // apply to empty pins. At 30 apart the gear fits.
    empty->SetPosition({229, 0});
    EXPECT_FALSE(board->CanPlaceGear(*candidate, *small));
    empty->SetPosition({230, 0});
    EXPECT_TRUE(board->CanPlaceGear(*candidate, *small));
    // A container slot knows no board and takes what its own test admits.
    const auto slot = DynamicCast<CInvitationPin>(small->GetOwnerSlot());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetMinigame(), nullptr);
    // The wide gear has moved from its slot to a pin by now, and the width found at the start
    // still stands.
    EXPECT_EQ(board->GetLargestGearWidth(), 100.0f);
}

TEST_F(InvitationTest, OnlyEveryPinHoldingItsValidGearSolvesAndAnEmptyGroupCountsAsSatisfied) {
    auto first = AddPin(leftGroup, "First", {0, 0});
    // The pins are 300 apart and two gears of width 100 need only 100, so the placement test never
    // interferes with what is checked here.
    auto second = AddPin(leftGroup, "Second", {300, 0});
    auto a = AddSlotGear(leftSlots, "Gear A", {0, 500}, 100);
    auto b = AddSlotGear(leftSlots, "Gear B", {200, 500}, 100);
    auto c = AddSlotGear(leftSlots, "Gear C", {400, 500}, 100);
    Want(first, a);
    Want(second, b);
    LoadAndStart();
    ASSERT_TRUE(Move(a, first));
    // Asking whether a pin would take a gear solves nothing.
    EXPECT_TRUE(second->AcceptsItem(b));
    EXPECT_FALSE(board->IsSolved());
    // A wrong last gear does not solve.
    ASSERT_TRUE(Move(c, second));
    EXPECT_FALSE(board->IsSolved());
    // A refused insertion does not either: the first pin holds A, and the second accepts it.
    second->ReleaseItem();
    EXPECT_TRUE(second->AcceptsItem(a));
    // Called directly, because Move would first take A off the first pin and the insertion would
    // then succeed.
    EXPECT_FALSE(second->InsertItem(a));
    EXPECT_FALSE(board->IsSolved());
    ASSERT_TRUE(Move(b, second));
    EXPECT_TRUE(board->IsSolved()) << "the right group is empty";
}

TEST_F(InvitationTest, TheSolvedPinsTurnForTheRotationTimeThenTheBoardFinishes) {
    auto wideLeft = AddPin(leftGroup, "Wide", {0, 0});
    auto narrowRight = AddPin(rightGroup, "Narrow", {300, 0});
    // Zero makes this pin turn the other way, which shows below as a negative angle.
    SetGearsText(narrowRight, "Rotation direction", "0");
    auto wide = AddSlotGear(leftSlots, "Gear wide", {0, 500}, 100);
    // A pin turns in proportion to its gear's width over the widest gear's: 50 / 100 gives half
    // the angle of the wide one.
    auto narrow = AddSlotGear(rightSlots, "Gear narrow", {300, 500}, 50);
    Want(wideLeft, wide);
    Want(narrowRight, narrow);
    LoadAndStart();
    ASSERT_TRUE(Move(wide, wideLeft));
    ASSERT_TRUE(Move(narrow, narrowRight));
    ASSERT_TRUE(board->IsSolved());
    float previous = 0.0f;
    // Two seconds of frames of 1/64 s: every frame turns the pins, none finishes.
    for (int frame = 0; frame < 128; ++frame) {
        RunFrames(1);
        // The first frame starts the rotation after the pins' own update.
        if (frame > 0) {
            // Strictly greater on every frame, so a pause or a step back anywhere in the rotation
            // fails with its frame number.
            ASSERT_GT(wideLeft->GetRotation(), previous) << frame;
        }
        previous = wideLeft->GetRotation();
    }
    // This also empties the log, so the check after the next frame can only see an event from that
    // frame.
    EXPECT_FALSE(Finished());
    float busy = 0.0f;
    EXPECT_TRUE(board->IsAnimating(busy));
    RunFrames(1);
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_LT(wideLeft->GetRotation(), kTurn);
    // The turn ends slightly short of a full circle: 127 of 128 equal steps make about 0.992 of a
    // turn, which lies between the two bounds.
    EXPECT_GT(wideLeft->GetRotation(), 0.98f * kTurn);
    EXPECT_NEAR(narrowRight->GetRotation(), -0.5f * wideLeft->GetRotation(), 1e-5f) << "half as wide, half as far";
    EXPECT_TRUE(wideLeft->IsNoInput());
}

TEST_F(InvitationTest, AFrameTimeNotBelowTheRotationTimeTurnsNothing) {
    auto pin = AddPin(leftGroup, "Pin", {0, 0});
    auto gear = AddSlotGear(leftSlots, "Gear", {0, 500}, 100);
    Want(pin, gear);
    // Exactly 1/64 s, the length of one test frame, so this is the equal case, the edge of "not
    // below".
    SetGearsText(board, "Rotation time", "0.015625");
    LoadAndStart();
    ASSERT_TRUE(Move(gear, pin));
    RunFrames(1);
    EXPECT_EQ(pin->GetRotation(), 0.0f);
    // One frame starts the rotation and the next ends it, the same one extra frame as in the
    // two-second test.
    RunFrames(1);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(pin->GetRotation(), 0.0f);
}

TEST_F(InvitationTest, WithoutAGearInTheSlotsAtTheStartEveryGearTurnsAsTheWidest) {
    auto pin = AddPin(leftGroup, "Pin", {0, 0});
    // A child of the board, not of a slot, so the start finds no gear to measure and the widest
    // width stays 0.
    auto gear = Make<CInvitationGear>("Gear loose", board);
    gear->SetWidth(60);
    Want(pin, gear);
    LoadAndStart();
    EXPECT_EQ(board->GetLargestGearWidth(), 0.0f);
    // No Move is needed, as no slot holds this gear.
    ASSERT_TRUE(pin->InsertItem(gear));
    RunFrames(64);
    // Dividing the gear's 60 by a widest width of 0 would give infinity; this guards against that
    // reaching the pin's angle.
    EXPECT_TRUE(std::isfinite(pin->GetRotation()));
    // 64 frames are one second of the default two, so a gear that counts as the widest has made
    // about half a turn.
    EXPECT_GT(pin->GetRotation(), 0.4f * kTurn);
    EXPECT_LT(pin->GetRotation(), 0.6f * kTurn);
}

TEST_F(InvitationTest, TheSkipFliesMisplacedGearsHomeThenTheBoardTurnsAndFinishes) {
    auto first = AddPin(leftGroup, "First", {0, 0});
    auto second = AddPin(leftGroup, "Second", {300, 0});
    auto a = AddSlotGear(leftSlots, "Gear A", {0, 500}, 100);
    auto b = AddSlotGear(leftSlots, "Gear B", {200, 500}, 100);
    Want(first, a);
    Want(second, b);
    LoadAndStart();
    // B on the first pin, A still in its slot.
    ASSERT_TRUE(Move(b, first));
    board->Skip();
    EXPECT_TRUE(board->IsNoInput());
    EXPECT_FALSE(board->IsSolved()) << "the gears are in flight";
    EXPECT_EQ(first->GetInsertedItem(), nullptr) << "the wrong gear left its pin";
    // Half of the default flight time of one second, which is 64 frames.
    RunFrames(32);
    EXPECT_FALSE(board->IsSolved());
    // 72 frames in all: past the flight's 64, but well before the rotation's further 128 are over.
    RunFrames(40);
    EXPECT_TRUE(board->IsSolved() || board->IsFinished());
    EXPECT_EQ(first->GetInsertedItem(), a);
    EXPECT_EQ(second->GetInsertedItem(), b) << "B flew to the second pin, which the rotation filled";
    EXPECT_FALSE(a->IsVisible()) << "the pin's display shows it";
    // Brings the total to 212 frames, more than the 64 of the flight and about 129 of the rotation
    // together.
    RunFrames(140);
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(InvitationTest, FinishingTheAnimationsDuringTheSkipsFlightsFinishesAtOnce) {
    auto first = AddPin(leftGroup, "First", {0, 0});
    auto a = AddSlotGear(leftSlots, "Gear A", {0, 500}, 100);
    Want(first, a);
    LoadAndStart();
    board->Skip();
    ASSERT_FALSE(board->IsSolved());
    // Called without running a frame, so it has to complete the flight and the rotation after it
    // in one go.
    board->StopAnimations();
    EXPECT_TRUE(board->IsFinished());
    // Only y is compared because slot and pin share the same x; the flight runs from y 500 to y 0.
    EXPECT_FLOAT_EQ(a->GetPositionAbsolute().y, first->GetPositionAbsolute().y);
}

TEST_F(InvitationTest, ASkipWithNothingToFlySolvesAtOnceAndFinishes) {
    // No pins: no flight starts, and the skip must not leave the board stuck.
    LoadAndStart();
    board->Skip();
    EXPECT_TRUE(board->IsSolved());
    RunFrames(140);
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(InvitationTest, TheSkipTakesGearsOutOfTheBarAndOffThePointerBeforeTheyFly) {
    auto first = AddPin(leftGroup, "First", {0, 0});
    auto second = AddPin(leftGroup, "Second", {300, 0});
    auto a = AddSlotGear(leftSlots, "Gear A", {0, 500}, 100);
    auto b = AddSlotGear(leftSlots, "Gear B", {200, 500}, 100);
    Want(first, a);
    Want(second, b);
    LoadAndStart();
    // The player took both out of their slots: A lies in the bar, B rides the pointer.
    const auto bar = Make<CInventory>("Inventory");
    // The new inventory has to be the current instance for code that looks the bar up through
    // GetInstance.
    ASSERT_EQ(CInventory::GetInstance(), bar);
    std::vector<std::shared_ptr<CInventorySlot>> slots;
    // The order matters: the slot at index 0 is for A and the one at index 1 for B, and the check
    // after the skip relies on it.
    for (const auto& gear : {a, b}) {
        DynamicCast<CItemBox>(gear->GetOwnerSlot())->ReleaseItem();
        slots.push_back(Make<CInventorySlot>(gear->GetName() + " in the bar", bar));
        ASSERT_TRUE(slots.back()->PutItem(gear));
    }
    bar->SelectItem(b);
    ASSERT_EQ(bar->GetSelectedItem(), b);
    board->Skip();
    EXPECT_EQ(bar->GetSelectedItem(), nullptr) << "the carried gear left the pointer";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->GetItem(), nullptr) << i;
        EXPECT_NE((i == 0 ? a : b)->GetObjectState(), CItem::kInBar) << i;
    }
    RunFrames(72);
    EXPECT_EQ(first->GetInsertedItem(), a);
    EXPECT_EQ(second->GetInsertedItem(), b);
    RunFrames(140);
    EXPECT_TRUE(board->IsFinished());
    // Nothing the bar does not hold is put down.
    bar->PutDownItem(a);
    EXPECT_EQ(first->GetInsertedItem(), a);
}

TEST_F(InvitationTest, AGearTakenOffAPinGivesThePinItsOwnHitMapBack) {
    // A square map for the pin, a round one for the gear, both 1-bit BMPs.
    GameFolder game;
    // The rectangle fills the whole 40 x 40 map, while the circle has its centre at 20,20 and
    // passes through 20,2, so its radius is 18. The corners therefore belong to the pin's map
    // alone.
    for (const auto& [file, shape] : {std::pair{std::string("pin_map.bmp"), std::string("rectangle 0,0 39,39")},
                                      std::pair{std::string("gear_map.bmp"), std::string("circle 20,20 20,2")}}) {
        const std::string path = game.Program() + "Game/" + file;
        std::filesystem::create_directories(game.Program() + "Game");
        const std::string command = "convert -size 40x40 xc:black -fill white -draw '" + shape +
                                    "' -monochrome -type bilevel BMP3:'" + path + "' 2>/dev/null";
        // The test needs ImageMagick's convert command on the path; without it the test fails
        // here.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    // Drops maps cached earlier, so that the two names are read from this test's folder.
    DestroyHitmapCache();
    core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
    auto gear = AddSlotGear(leftSlots, "Gear", {0, 500}, 100);
    gear->SetHitmapFile("gear_map.bmp");
    const auto slot = DynamicCast<CInvitationPin>(gear->GetParent());
    ASSERT_TRUE(slot);
    // Both maps are set before the start, because it is the start that saves the pin's own map and
    // puts the gear's in its place.
    slot->SetHitmapFile("pin_map.bmp");
    LoadAndStart();
    EXPECT_EQ(slot->GetSavedHitmapFile(), "pin_map.bmp");
    EXPECT_EQ(slot->GetHitmapFile(), "gear_map.bmp") << "the board building gave the slot its gear's shape";
    // Just inside the slot's corner: in the pin's square map, outside the gear's round one.
    const auto corners = slot->GetWorldCorners();
    // Five hundredths of the way in along both axes. On a 40 x 40 map that is about 2,2, some 25
    // from the centre and so beyond the circle's radius of 18.
    const vec2 corner{corners[0].x + 0.05f * (corners[3].x - corners[0].x),
                      corners[0].y + 0.05f * (corners[3].y - corners[0].y)};
    const vec2 centre{(corners[0].x + corners[3].x) / 2.0f, (corners[0].y + corners[3].y) / 2.0f};
    EXPECT_TRUE(slot->ContainsPoint(centre));
    EXPECT_FALSE(slot->ContainsPoint(corner));
    SGrabGestureEventInfo grab;
    grab.state = kGestureBegan;
    // The grab is at the centre because that point lies in the gear's map, which is the one in
    // force when the grab begins.
    grab.position = centre;
    slot->GrabStart(grab);
    EXPECT_EQ(slot->GetHitmapFile(), "pin_map.bmp");
    EXPECT_TRUE(slot->ContainsPoint(corner));
    // The file system and the cached maps both go before the game folder's object ends with the
    // test, so later tests do not meet them.
    core.fileSystem.reset();
    DestroyHitmapCache();
}

} // namespace
} // namespace Velto::Test
