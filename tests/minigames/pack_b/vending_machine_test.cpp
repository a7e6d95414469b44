// The vending machine without the demo: the shelves' set-up, moves and their neighbours'
// shifts as one table, the win on the move that spells the sequence, the commands after the
// finish, the skip, the 0.75 s cross-fades with the pointer, and texts the shelves do not know.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/pack_b/vending_machine_minigame.h"
#include "reflection/field_property.h"
#include "widgets/widget.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Builds small vending machines in code and checks how they answer text commands. A test makes a
// machine, adds shelves under it, sets any fields it needs, then calls Load and Start in that
// order, because shelves look for their slots on loading and take moves only once the machine has
// started. Commands go to a shelf or to the machine as plain text. The results are read back from
// the shelves' current slots, the fade state of their looks, and the event lines the machine
// writes to the log.
void SetVendingField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with the field unchanged.
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

constexpr float kSlotSpacing = 40.0f;

class VendingMachineTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CVendingMachineMinigame::StaticClassInfo(), CVendingMachineShelf::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        Build("Machine");
    }
    // Starts a fresh board, so one test can run several. The shelf list is emptied and shelf names
    // start again from Shelf0, but the log is not cleared here: a test that counts events on a
    // later board has to call TakeLog first.
    void Build(const std::string& name) {
        machine = Make<CVendingMachineMinigame>(name);
        LogEvent(machine, "OnFinished");
        LogEvent(machine, "On Slide");
        shelves.clear();
    }
    // Slot i's looks stand at x = 40 i in the shelf; the pointer starts at (-5, 60).
    std::shared_ptr<CVendingMachineShelf> AddShelf(int slots, bool pointer = true) {
        // The name takes the list's size before the shelf is added, so names and list indexes
        // agree: the first is Shelf0 at index 0.
        auto shelf = Make<CVendingMachineShelf>("Shelf" + std::to_string(shelves.size()), machine);
        for (int i = 0; i < slots; ++i) {
            auto slot = Make<CWidget>("Slot" + std::to_string(i), shelf);
            // Both looks of a slot share one position, and the pointer is later expected at that
            // x: slot 2 puts it at 80.
            Make<CWidget>("Normal", slot)->SetPosition({kSlotSpacing * static_cast<float>(i), 0.0f});
            Make<CWidget>("Selected", slot)->SetPosition({kSlotSpacing * static_cast<float>(i), 0.0f});
        }
        if (pointer)
            Make<CWidget>("Pointer", shelf)->SetPosition({-5.0f, 60.0f});
        shelves.push_back(shelf);
        return shelf;
    }
    // The shelves register in load order.
    void Load() {
        // Called by hand once all children exist, since slots added after this would not be found.
        // List order becomes shelf order, which decides who is whose neighbour and the order of
        // the digits.
        for (const auto& shelf : shelves)
            shelf->OnLoaded();
    }
    std::vector<std::int32_t> Slots() const {
        std::vector<std::int32_t> slots;
        for (const auto& shelf : shelves)
            slots.push_back(shelf->GetCurrentSlot());
        return slots;
    }
    // Counts whole lines only; a line that merely contains the text does not match.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    static std::shared_ptr<CWidget> Look(const std::shared_ptr<CVendingMachineShelf>& shelf, int slot, bool selected) {
        // The slot must be a valid index of a loaded shelf, as the list stays empty until Load.
        const auto& looks = shelf->GetSlots()[static_cast<std::size_t>(slot)];
        return selected ? looks.selectedLook : looks.normalLook;
    }

    std::shared_ptr<CVendingMachineMinigame> machine;
    std::vector<std::shared_ptr<CVendingMachineShelf>> shelves;
};

TEST_F(VendingMachineTest, EachShelfStartsOnItsMiddleSlotWithThePointerOverIt) {
    struct Row {
        int slots;
        std::int32_t start;
    };
    // The start is half the slot count, rounded down: 5 gives 2, 4 gives 2, 1 gives 0. An empty
    // shelf reports slot 0 too.
    const Row rows[] = {{5, 2}, {4, 2}, {1, 0}, {0, 0}};
    for (const Row& row : rows)
        AddShelf(row.slots);
    // A slot child with one look only is no slot.
    auto partial = AddShelf(2);
    Make<CWidget>("Normal", Make<CWidget>("Slot9", partial));
    Load();
    ASSERT_EQ(machine->GetShelfCount(), shelves.size());
    // Covers the table's four shelves only; the fifth, with the incomplete slot, is checked after
    // the loop.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& shelf = shelves[i];
        EXPECT_EQ(shelf->GetSlots().size(), static_cast<std::size_t>(rows[i].slots)) << i;
        EXPECT_EQ(shelf->GetCurrentSlot(), rows[i].start) << i;
        EXPECT_EQ(shelf->GetOwner(), machine);
        // With no slot to stand over, the pointer keeps the x it was made with.
        const float x = rows[i].slots > 0 ? kSlotSpacing * static_cast<float>(rows[i].start) : -5.0f;
        EXPECT_FLOAT_EQ(shelf->GetPointer()->GetPosition().x, x) << i;
        EXPECT_FLOAT_EQ(shelf->GetPointer()->GetPosition().y, 60.0f) << i;
    }
    EXPECT_EQ(partial->GetSlots().size(), 2u);
    EXPECT_EQ(partial->GetCurrentSlot(), 1);
    // The looks wait for "launch".
    EXPECT_FALSE(Look(shelves[0], 0, true)->IsFading());
}

TEST_F(VendingMachineTest, MovesShiftTheShelfAndItsNeighboursCyclically) {
    // The counts and start lists need one entry per shelf. The slides figure is per command, not
    // per shelf moved, so a move that shifts three shelves still expects 1.
    struct Row {
        const char* what;
        std::vector<int> counts;
        std::vector<std::int32_t> start;
        std::size_t shelf;
        const char* text;
        std::vector<std::int32_t> expected;
        int slides;
    };
    // "right" moves its shelf by +1, the one before by -1 and the one after by +2; "left" reverses
    // the signs. Each result wraps by that shelf's own size. For sizes 3, 7, 2 from 0, 6, 1: 0 - 1
    // wraps to 2, 6 + 1 wraps to 0, and 1 + 2 = 3 wraps to 1.
    const Row rows[] = {
        {"left from the first slot wraps", {4}, {0}, 0, "left", {3}, 1},
        {"right from the last slot wraps", {4}, {3}, 0, "right", {0}, 1},
        {"the middle shelf right", {5, 5, 5}, {2, 2, 2}, 1, "right", {1, 3, 4}, 1},
        {"the first shelf left: only the one after it moves", {5, 5, 5}, {2, 2, 2}, 0, "left", {1, 0, 2}, 1},
        {"the last shelf right: only the one before it moves", {5, 5, 5}, {2, 2, 2}, 2, "right", {2, 1, 3}, 1},
        {"neighbours of other sizes", {3, 7, 2}, {0, 6, 1}, 1, "right", {2, 0, 1}, 1},
        // Unrecognised commands move nothing and run nothing.
        {"a capital Left", {5, 5, 5}, {2, 2, 2}, 1, "Left", {2, 2, 2}, 0},
        {"a command for the machine", {5, 5, 5}, {2, 2, 2}, 1, "reset", {2, 2, 2}, 0},
        {"an empty text", {5, 5, 5}, {2, 2, 2}, 1, "", {2, 2, 2}, 0},
    };
    int board = 0;
    for (const Row& row : rows) {
        Build("Machine" + std::to_string(++board));
        // No row can spell this: with at most three shelves of fewer than ten slots, the digits
        // never reach four characters, so no move ends the game.
        SetVendingField(machine, "Sequence", "9999");
        for (const int count : row.counts)
            AddShelf(count);
        Load();
        machine->Start();
        ASSERT_TRUE(machine->IsActive()) << row.what;
        // Must follow Load, which puts each shelf on its middle slot and would overwrite these
        // starts.
        for (std::size_t i = 0; i < shelves.size(); ++i)
            shelves[i]->SelectSlot(row.start[i]);
        // Drops what the set-up and earlier rows logged, so the counts below belong to this one
        // command.
        TakeLog();
        shelves[row.shelf]->ReceiveCustomValue(row.text);
        EXPECT_EQ(Slots(), row.expected) << row.what;
        EXPECT_EQ(Count("On Slide"), row.slides) << row.what;
        EXPECT_EQ(Count("OnFinished"), 0) << row.what;
        machine->Deactivate();
    }
}

TEST_F(VendingMachineTest, TheMoveThatSpellsTheSequenceFinishesAndFiveShelvesNeverDo) {
    // Without neighbour shifts each shelf moves alone: four "left"s reach 0000.
    SetVendingField(machine, "Up Shift", "0");
    SetVendingField(machine, "Low Shift", "0");
    for (int i = 0; i < 4; ++i)
        AddShelf(3);
    Load();
    // Before the start the shelves take no moves.
    shelves[0]->ReceiveCustomValue("left");
    EXPECT_EQ(Slots(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    machine->Start();
    // Three-slot shelves start on 1, so one "left" each gives 0. After three moves the digits read
    // 0001, one short of the win.
    for (int i = 0; i < 3; ++i) {
        shelves[static_cast<std::size_t>(i)]->ReceiveCustomValue("left");
        EXPECT_FALSE(machine->IsFinished()) << i;
    }
    EXPECT_EQ(machine->GetSlotDigits(), "0001");
    shelves[3]->ReceiveCustomValue("left");
    EXPECT_TRUE(machine->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
    // The refused "left" before the start is not counted, while the winning move is.
    EXPECT_EQ(Count("On Slide"), 4);

    // Finished: "left" moves nothing; "reset" and "launch" still work.
    shelves[0]->ReceiveCustomValue("right");
    EXPECT_EQ(Slots(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    machine->ReceiveCustomValue("reset");
    EXPECT_EQ(Slots(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_TRUE(Look(shelves[2], 1, true)->IsFading());
    // 64 frames last a full second, longer than the fade, so the fade seen after "launch" cannot
    // be left over from "reset".
    RunFrames(64);
    EXPECT_FALSE(Look(shelves[2], 1, true)->IsFading());
    machine->ReceiveCustomValue("launch");
    EXPECT_TRUE(Look(shelves[2], 1, false)->IsFading());
    machine->ReceiveCustomValue("Reset");
    EXPECT_EQ(Count("OnFinished"), 1);

    Build("Five");
    SetVendingField(machine, "Up Shift", "0");
    SetVendingField(machine, "Low Shift", "0");
    for (int i = 0; i < 5; ++i)
        AddShelf(3);
    Load();
    machine->Start();
    for (const auto& shelf : shelves)
        shelf->ReceiveCustomValue("left");
    // The digits begin with the winning 0000 but are one character too long, and only the whole
    // text counts.
    EXPECT_EQ(machine->GetSlotDigits(), "00000");
    EXPECT_FALSE(machine->IsFinished());
}

TEST_F(VendingMachineTest, TheSkipReadsOneCharacterPerShelfAndRunsNoSlide) {
    // Shelves start on 1, 1, 6 and 1, so each of the first three has to change to reach 2, 0 and
    // 1.
    SetVendingField(machine, "Sequence", "2x1");
    AddShelf(3);
    AddShelf(3);
    AddShelf(12);
    AddShelf(3);
    Load();
    machine->Start();
    TakeLog();
    machine->Skip();
    // "x" reads 0; the fourth shelf has no character and keeps its slot.
    EXPECT_EQ(Slots(), (std::vector<std::int32_t>{2, 0, 1, 1}));
    // The skip finishes without a match: the shelves now read 2011, not the sequence's text.
    EXPECT_TRUE(machine->IsFinished());
    EXPECT_EQ(Count("On Slide"), 0);
    EXPECT_EQ(Count("OnFinished"), 1);

    // A shelf on slot 11 gives two digits to the win text, while the skip reads one.
    Build("Wide");
    SetVendingField(machine, "Sequence", "11");
    AddShelf(12);
    Load();
    machine->Start();
    // Selects directly, since the twelve-slot shelf starts on 6 and would need five moves to get
    // here.
    shelves[0]->SelectSlot(11);
    EXPECT_EQ(machine->GetSlotDigits(), "11");
    machine->Skip();
    EXPECT_EQ(Slots(), (std::vector<std::int32_t>{1}));
}

TEST_F(VendingMachineTest, ASelectionCrossFadesForThreeQuartersOfASecondAndMovesThePointer) {
    auto shelf = AddShelf(4);
    auto bare = AddShelf(3, false);
    Load();
    machine->Start();
    machine->ReceiveCustomValue("launch");
    // Lets the fades begun by "launch" run out, so the looks are settled before the move under
    // test.
    RunFrames(64);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Look(shelf, i, true)->IsVisible(), i == 2) << i;
        EXPECT_EQ(Look(shelf, i, false)->IsVisible(), i != 2) << i;
    }
    shelf->ReceiveCustomValue("right");
    EXPECT_FLOAT_EQ(shelf->GetPointer()->GetPosition().x, 3 * kSlotSpacing) << "the pointer jumps";
    EXPECT_FLOAT_EQ(shelf->GetPointer()->GetPosition().y, 60.0f);
    // Both looks of the slot left and both of the slot entered fade together; the other slots take
    // no part.
    for (const auto& look : {Look(shelf, 2, true), Look(shelf, 2, false), Look(shelf, 3, true), Look(shelf, 3, false)})
        EXPECT_TRUE(look->IsFading());
    // 0.75 s is 48 frames of 1/64 s.
    RunFrames(47);
    EXPECT_TRUE(Look(shelf, 3, true)->IsFading());
    // Frame 49 is one past the fade's end, which leaves a frame of margin for rounding.
    RunFrames(2);
    EXPECT_FALSE(Look(shelf, 3, true)->IsFading());
    EXPECT_TRUE(Look(shelf, 3, true)->IsVisible());
    EXPECT_FALSE(Look(shelf, 3, false)->IsVisible());
    EXPECT_FALSE(Look(shelf, 2, true)->IsVisible());
    EXPECT_TRUE(Look(shelf, 2, false)->IsVisible());
    // A shelf without a pointer still moves (by the low shift of 2 from the first).
    EXPECT_EQ(bare->GetCurrentSlot(), 0);
    EXPECT_FALSE(bare->GetPointer());
}

} // namespace
} // namespace Velto::Test
