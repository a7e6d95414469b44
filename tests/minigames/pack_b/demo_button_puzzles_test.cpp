// The meter, the vending machine and the picklock in the demo, opened from the fourth Puzzles
// page and played by SDL clicks on the scene's buttons, locks and picklocks in an order worked
// out here from each puzzle's rule; their events, the saved state after a reload, the solved
// frames against goldens (the meter's window running over its strip's end shows the strip's
// start again), and on the meter the refused reset and the skip.
#include <gtest/gtest.h>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "input/cursor.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/meter_minigame.h"
#include "minigames/pack_b/picklock_minigame.h"
#include "minigames/pack_b/vending_machine_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"
#include "widgets/panel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

int ButtonFinishes(const std::vector<std::string>& log) {
    return static_cast<int>(std::count(log.begin(), log.end(), "trigger Minigame finished"));
}

// The fourth page's tiles at (544, 160), (32, 288) and (160, 288).
constexpr int kMeterTileX = 132 + 544 + 48, kMeterTileY = 60 + 160 + 36;
constexpr int kVendingTileX = 132 + 32 + 48, kVendingTileY = 60 + 288 + 36;
constexpr int kPicklockTileX = 132 + 160 + 48, kPicklockTileY = 60 + 288 + 36;

// The meter's buttons, 64 x 48 at x 262 (left) and 698 (right), y 376 (the five-step slider)
// and 496 (the one-step slider); the reset button 96 x 48 at (880, 680).
constexpr int kMeterLeftX = 294, kMeterRightX = 730, kCoarseY = 400, kFineY = 520;
constexpr int kMeterResetX = 928, kMeterResetY = 704;
// The window: 300 x 80 at (362, 200), three tenths of the strip wide, scrolled from 80
// hundredths of the strip on. The strip: sand left of its middle, sea green right of it, along
// the bottom; the gold mark of 10 at x 47..53.
constexpr int kWindowX = 362, kWindowY = 200;
constexpr int kStripSand = 0xE9D8A6, kStripSea = 0x94D2BD, kStripGold = 0xEE9B00;

// The comments the minigame asks the live "Minor" comment to show.
class MeterResetComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class MeterResetComments final : public ICommentService {
public:
    MeterResetComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~MeterResetComments() override { SetCommentService(previous_); }
    MeterResetComments(const MeterResetComments&) = delete;
    MeterResetComments& operator=(const MeterResetComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<MeterResetComment> comment = std::make_shared<MeterResetComment>();

private:
    ICommentService* previous_;
};

class MeterPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Meter", kMeterTileX, kMeterTileY, "Scene.Meter", 4); }
    std::shared_ptr<CMeterMinigame> Board() const { return DynamicCast<CMeterMinigame>(Minigame()); }
    std::shared_ptr<CMeter> Window() const { return Find<CMeter>("Scene.Window"); }
    std::shared_ptr<CMeterSlider> Knob(const char* name) const { return Find<CMeterSlider>(std::string("Scene.") + name); }
    bool Still() const {
        const auto window = Window();
        const auto coarse = Knob("Coarse knob"), fine = Knob("Fine knob");
        return window && coarse && fine && !window->IsScrolling() && !coarse->IsFlightActive() &&
               !fine->IsFlightActive();
    }
    // A button's click, then the one-second scroll and glide it starts.
    void Press(int x, int y) {
        Click(x, y);
        ASSERT_TRUE(FramesUntil([&] { return Still(); }, 40)) << x << "," << y;
    }
    // From the meter's step to the target: five-step moves while five or more remain, then
    // single steps, as each slider scrolls the meter by its own count.
    void SetTo(std::uint32_t target) {
        const auto window = Window();
        ASSERT_TRUE(window);
        for (int guard = 0; guard < 40 && window->GetCurrentStep() != target; ++guard) {
            const std::int64_t gap = static_cast<std::int64_t>(target) - window->GetCurrentStep();
            const int x = gap > 0 ? kMeterRightX : kMeterLeftX;
            Press(x, std::llabs(gap) >= 5 ? kCoarseY : kFineY);
        }
        ASSERT_EQ(window->GetCurrentStep(), target);
    }
    float LampScale(int lamp) const {
        const auto panel = Find<CPanel>("Scene.Lamp " + std::to_string(lamp));
        return panel ? panel->GetScale().x : -1.0f;
    }
};

TEST_F(MeterPlayTest, TheSlidersSetTheRulerOnItsMarksInTurnAndTheWindowWrapsPastTheStripsEnd) {
    if (!Open())
        return;
    const auto board = Board();
    const auto window = Window();
    ASSERT_TRUE(board && window);
    ASSERT_EQ(board->GetMeter(), window);
    EXPECT_EQ(window->GetCurrentStep(), 0u);
    // Past its end the strip starts again: the window's right part shows the sand start.
    ExpectColour(PixelAt(kWindowX + 280, kWindowY + 70), kStripSand, 16);
    const std::vector<std::int32_t> marks = window->GetProperStepsValues();
    ASSERT_EQ(marks, (std::vector<std::int32_t>{10, 12}));
    // 12 first, by way of 2 and 7, then back: a scroll ending on a later mark counts for nothing.
    Press(kMeterRightX, kFineY);
    Press(kMeterRightX, kFineY);
    SetTo(12);
    EXPECT_EQ(window->GetToLastProperStep(), -1);
    SetTo(static_cast<std::uint32_t>(marks[0]));
    EXPECT_EQ(window->GetToLastProperStep(), 0);
    ASSERT_TRUE(FramesUntil([&] { return LampScale(1) == 1.0f; }, 20));
    EXPECT_EQ(LampScale(2), 0.0f);
    EXPECT_FALSE(board->IsFinished());
    SetTo(static_cast<std::uint32_t>(marks[1]));
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_TRUE(window->IsComplete());
    EXPECT_EQ(ButtonFinishes(Log()), 1);
    EXPECT_EQ(Knob("Coarse knob")->GetCurrentStep(), 2u);
    EXPECT_EQ(Knob("Fine knob")->GetCurrentStep(), 2u);
    EXPECT_FLOAT_EQ(Knob("Coarse knob")->GetPosition().x, 347.0f + 2 * 15.0f);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    EXPECT_EQ(LampScale(2), 1.0f);
    ExpectFrame("meter_solved");
    // Worked out apart from the renderer: on 12 the window shows the strip from 0.92 to 1.22,
    // a thousandth of the strip a pixel. Near its left end the sea green before the strip's end
    // (u 0.96), further on the start again (u 1.17 shows 0.17, sand) where a clamped strip
    // would repeat its last column, and the gold mark of 10 (u 1.05) 130 pixels in.
    ExpectColour(PixelAt(kWindowX + 40, kWindowY + 70), kStripSea, 16);
    ExpectColour(PixelAt(kWindowX + 250, kWindowY + 70), kStripSand, 16);
    ExpectColour(PixelAt(kWindowX + 130, kWindowY + 12), kStripGold, 24);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    ASSERT_TRUE(Window());
    EXPECT_EQ(Window()->GetCurrentStep(), 12u);
    EXPECT_NEAR(Window()->GetScrollPosition(), 92.0f, 1e-3f);
    EXPECT_TRUE(Window()->IsComplete());
    EXPECT_EQ(Knob("Fine knob")->GetCurrentStep(), 2u);
    EXPECT_EQ(ButtonFinishes(Log()), 0);
}

TEST_F(MeterPlayTest, AResetIsRefusedWithTheBaseCommentAndTheSkipPlaysTheRemainingScenariosThenFinishes) {
    if (!Open())
        return;
    MeterResetComments comments;
    const auto board = Board();
    const auto window = Window();
    ASSERT_TRUE(board && window);
    SetTo(10);
    ASSERT_EQ(window->GetToLastProperStep(), 0);
    Reset(kMeterResetX, kMeterResetY);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(window->GetCurrentStep(), 10u);
    EXPECT_NEAR(window->GetScrollPosition(), 90.0f, 1e-3f);
    EXPECT_EQ(window->GetToLastProperStep(), 0);
    EXPECT_EQ(Knob("Coarse knob")->GetCurrentStep(), 2u);
    Frames(kSkipWaitFrames);
    const auto second = Find<CScenario>("Scene.Light 2");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsPlaying());
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    // The second lamp grows; the meter does not scroll.
    EXPECT_TRUE(second->IsPlaying() || LampScale(2) > 0.0f);
    EXPECT_EQ(window->GetCurrentStep(), 10u);
    EXPECT_FALSE(window->IsScrolling());
    ASSERT_TRUE(FramesUntil([&] { return LampScale(2) == 1.0f; }, 20));
    ASSERT_TRUE(SaveAndReload()) << Current();
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsFinished());
}

TEST_F(MeterPlayTest, PastTheStripsEndTheWindowShowsItsStartAndAClampedStripItsLastColumn) {
    if (!Open())
        return;
    const auto window = Window();
    ASSERT_TRUE(window);
    const auto clamp = window->FindProperty("No Texture Clamp", "");
    ASSERT_TRUE(clamp);
    // On 0 the window shows the strip from 0.80 to 1.10: 40 pixels in, u 0.84 (sea green); 280
    // in, u 1.08, which wraps round to 0.08 (sand), or with the clamp keeps the last column.
    const struct {
        bool wrap;
        int farColour;
    } rows[] = {{true, kStripSand}, {false, kStripSea}, {true, kStripSand}};
    for (const auto& row : rows) {
        ASSERT_TRUE(clamp->SetBool(row.wrap));
        Frames(2);
        ExpectColour(PixelAt(kWindowX + 40, kWindowY + 70), kStripSea, 16);
        ExpectColour(PixelAt(kWindowX + 280, kWindowY + 70), row.farColour, 16);
    }
}

// The vending machine's arrows: 64 x 48 at x 176 (left) and 788 (right), 26 below each shelf's
// top (150, 330, 510). Each shelf's cans stand at x 272 + 120 i, 80 x 100.
constexpr int kVendingLeftX = 208, kVendingRightX = 820;
constexpr int ShelfY(int shelf) { return 150 + 180 * shelf; }
constexpr int CanX(int slot) { return 272 + 120 * slot; }
constexpr int kCanDark = 0x4A4E69, kCanLit = 0xF28482, kPointerGold = 0xF6BD60;

using ShelfSlots = std::array<int, 3>;

class VendingMachinePlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_VendingMachine", kVendingTileX, kVendingTileY, "Scene.Machine", 4); }
    std::shared_ptr<CVendingMachineMinigame> Board() const { return DynamicCast<CVendingMachineMinigame>(Minigame()); }
    std::shared_ptr<CVendingMachineShelf> Shelf(int shelf) const {
        return Find<CVendingMachineShelf>("Scene.Machine.Shelf " + std::to_string(shelf + 1));
    }
    ShelfSlots Slots() const {
        ShelfSlots slots{};
        for (int shelf = 0; shelf < 3; ++shelf)
            slots[static_cast<std::size_t>(shelf)] = Shelf(shelf) ? Shelf(shelf)->GetCurrentSlot() : -1;
        return slots;
    }
    // The lit cans as the saved looks show them: the slot whose selected look is visible.
    ShelfSlots LitCans() const {
        ShelfSlots lit{-1, -1, -1};
        for (int shelf = 0; shelf < 3; ++shelf)
            for (int slot = 0; slot < 4; ++slot) {
                const auto look = Find<CPanel>("Scene.Machine.Shelf " + std::to_string(shelf + 1) + ".Slot" +
                                               std::to_string(slot + 1) + ".Selected");
                if (look && look->IsVisible())
                    lit[static_cast<std::size_t>(shelf)] = slot;
            }
        return lit;
    }
    // No can's look is fading.
    bool Calm() const {
        for (int shelf = 0; shelf < 3; ++shelf)
            for (int slot = 0; slot < 4; ++slot)
                for (const char* look : {".Normal", ".Selected"}) {
                    const auto panel = Find<CPanel>("Scene.Machine.Shelf " + std::to_string(shelf + 1) + ".Slot" +
                                                    std::to_string(slot + 1) + look);
                    if (!panel || panel->IsFading())
                        return false;
                }
        return true;
    }
    int Field(const char* name) const {
        const auto property = Board()->FindProperty(name, "");
        std::int32_t value = 0;
        return property && property->GetInt(value) ? value : 0;
    }
    void Arrow(int shelf, bool right) {
        Click(right ? kVendingRightX : kVendingLeftX, ShelfY(shelf) + 50);
        Frames(2);
    }
    // The machine's rule: a move of the shelf by d moves the one above by "Up Shift" d and the
    // one below by "Low Shift" d, each round its four cans. The shortest row of moves from the
    // slots to the sequence, found breadth first over the 64 boards.
    std::vector<std::pair<int, bool>> Solution(const ShelfSlots& from, const std::string& sequence) {
        const int up = Field("Up Shift"), low = Field("Low Shift");
        const auto key = [](const ShelfSlots& s) { return s[0] * 16 + s[1] * 4 + s[2]; };
        std::map<int, std::pair<int, std::pair<int, bool>>> came;
        std::deque<ShelfSlots> open{from};
        came[key(from)] = {-1, {0, false}};
        const ShelfSlots goal{sequence[0] - '0', sequence[1] - '0', sequence[2] - '0'};
        while (!open.empty() && !came.count(key(goal))) {
            const ShelfSlots board = open.front();
            open.pop_front();
            for (int shelf = 0; shelf < 3; ++shelf)
                for (const bool right : {false, true}) {
                    const int d = right ? 1 : -1;
                    ShelfSlots next = board;
                    const auto move = [&](int which, int by) {
                        if (which >= 0 && which < 3)
                            next[static_cast<std::size_t>(which)] = ((next[static_cast<std::size_t>(which)] + by) % 4 + 4) % 4;
                    };
                    move(shelf, d);
                    move(shelf - 1, up * d);
                    move(shelf + 1, low * d);
                    if (came.emplace(key(next), std::make_pair(key(board), std::make_pair(shelf, right))).second)
                        open.push_back(next);
                }
        }
        std::vector<std::pair<int, bool>> moves;
        for (int at = key(goal); came.count(at) && came[at].first >= 0; at = came[at].first)
            moves.insert(moves.begin(), came[at].second);
        return moves;
    }
};

TEST_F(VendingMachinePlayTest, TheArrowsMoveAShelfAndItsNeighboursUntilTheCansSpellTheSequence) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetShelfCount(), 3u);
    EXPECT_EQ(Slots(), (ShelfSlots{2, 2, 2}));
    ASSERT_TRUE(FramesUntil([&] { return LitCans() == ShelfSlots{2, 2, 2}; }, 20)) << "launched at the start";
    // The top shelf left: only the shelf below it moves, two cans back.
    Arrow(0, false);
    EXPECT_EQ(Slots(), (ShelfSlots{1, 0, 2}));
    // The bottom shelf right: the middle one moves a can back.
    Arrow(2, true);
    EXPECT_EQ(Slots(), (ShelfSlots{1, 3, 3}));
    EXPECT_FALSE(board->IsFinished());
    const auto moves = Solution(Slots(), board->GetSequence());
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_FALSE(board->IsFinished()) << i;
        Arrow(moves[i].first, moves[i].second);
    }
    EXPECT_EQ(Slots(), (ShelfSlots{1, 3, 0}));
    ASSERT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 5));
    EXPECT_EQ(ButtonFinishes(Log()), 1);
    // A finished machine takes no more moves.
    Arrow(1, true);
    EXPECT_EQ(Slots(), (ShelfSlots{1, 3, 0}));
    // Each pointer stands over its shelf's chosen can.
    for (int shelf = 0; shelf < 3; ++shelf)
        EXPECT_FLOAT_EQ(Shelf(shelf)->GetPointer()->GetPosition().x,
                        120.0f * static_cast<float>(Slots()[static_cast<std::size_t>(shelf)]))
            << shelf;
    ASSERT_TRUE(FramesUntil([&] { return LitCans() == ShelfSlots{1, 3, 0} && Calm(); }, 30));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("vending_machine_solved");
    // Worked out apart from the renderer: a chosen can's red above its band, a dark can beside
    // it, and the gold pointer's triangle over the chosen can.
    for (int shelf = 0; shelf < 3; ++shelf) {
        const int chosen = Slots()[static_cast<std::size_t>(shelf)];
        ExpectColour(PixelAt(CanX(chosen) + 40, ShelfY(shelf) + 20), kCanLit, 16);
        ExpectColour(PixelAt(CanX((chosen + 1) % 4) + 40, ShelfY(shelf) + 20), kCanDark, 16);
        ExpectColour(PixelAt(CanX(chosen) + 40, ShelfY(shelf) - 24), kPointerGold, 16);
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    // The cans' looks are saved; the choice itself is not, and each shelf starts on its middle
    // can at a load.
    EXPECT_EQ(LitCans(), (ShelfSlots{1, 3, 0}));
    EXPECT_EQ(Slots(), (ShelfSlots{2, 2, 2}));
    EXPECT_EQ(ButtonFinishes(Log()), 0);
}

// The picklock's "Take picklock" button, 160 x 48 at (432, 600); the locks, 160 x 160 from
// (212, 260) every 220 pixels, clicked low on their left, clear of shutter and picklock.
constexpr int kTakeX = 512, kTakeY = 624;
constexpr int LockClickX(int lock) { return 212 + 220 * lock + 30; }
constexpr int kLockClickY = 400;
constexpr int kShackleSteel = 0xCED4DA, kPickSteel = 0xE9ECEF, kLockBody = 0x8D99AE;

class PicklockPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Picklock", kPicklockTileX, kPicklockTileY, "Scene.Picklock", 4); }
    std::shared_ptr<CPicklockMinigame> Board() const { return DynamicCast<CPicklockMinigame>(Minigame()); }
    static std::string Hung() {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
        return cursor ? cursor->GetCursor(CPicklockMinigame::kCursorLayer).name : std::string("(no cursor)");
    }
    void ClickLock(int lock) {
        Click(LockClickX(lock), kLockClickY);
        Frames(2);
    }
    void Take() {
        Click(kTakeX, kTakeY);
        Frames(2);
    }
};

TEST_F(PicklockPlayTest, EachPicklockGoesIntoItsOwnLockInTurnAndTheLastLockFinishes) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetPicklockState(), CPicklockMinigame::kNoPicklock);
    EXPECT_FALSE(Shown("Scene.Pick 1"));
    EXPECT_TRUE(Shown("Scene.Mask 1"));
    // Before a picklock is taken a lock does nothing.
    ClickLock(0);
    EXPECT_EQ(board->GetPicklockState(), CPicklockMinigame::kNoPicklock);
    // The first picklock on the second lock: the scene's knock, and it leaves the hand.
    Take();
    EXPECT_EQ(board->GetPicklockState(), CPicklockMinigame::kInHand);
    EXPECT_EQ(Hung(), "picklock_pick.png");
    ClickLock(1);
    EXPECT_EQ(board->GetPicklockState(), CPicklockMinigame::kTriedWrongLock);
    EXPECT_EQ(board->GetPicklockIndex(), 0);
    // The order the rule gives: the locks from the first, each taken, put in and tried.
    for (int lock = 0; lock < 3; ++lock) {
        Take();
        ASSERT_EQ(board->GetPicklockState(), CPicklockMinigame::kInHand) << lock;
        ClickLock(lock);
        ASSERT_EQ(board->GetPicklockState(), CPicklockMinigame::kInserted) << lock;
        EXPECT_EQ(Hung(), "") << lock;
        EXPECT_TRUE(Shown("Scene.Pick " + std::to_string(lock + 1))) << lock;
        ClickLock(lock);
        EXPECT_TRUE(Playing("Picklock_Unlock.snd")) << lock;
        EXPECT_EQ(board->GetPicklockState(), CPicklockMinigame::kNoPicklock) << lock;
        EXPECT_EQ(board->GetPicklockIndex(), std::min(lock + 1, 2)) << lock;
        EXPECT_FALSE(Shown("Scene.Shackle " + std::to_string(lock + 1))) << lock;
        EXPECT_TRUE(Shown("Scene.Open " + std::to_string(lock + 1))) << lock;
        EXPECT_EQ(board->IsFinished(), lock == 2) << lock;
    }
    EXPECT_EQ(ButtonFinishes(Log()), 1);
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("picklock_solved");
    // Worked out apart from the renderer: each lifted shackle's steel at the top of its arc
    // (the arc's middle line 14 below the top of its picture, lifted to 150), each picklock's
    // steel shaft in its keyhole, and the lock's grey where its brass shutter was.
    for (int lock = 0; lock < 3; ++lock) {
        const int left = 212 + 220 * lock;
        ExpectColour(PixelAt(left + 80, 150 + 14), kShackleSteel, 24);
        ExpectColour(PixelAt(left + 80, 270 + 60), kPickSteel, 24);
        ExpectColour(PixelAt(left + 56, 300), kLockBody, 16);
    }

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(reloaded->GetPicklockIndex(), 2);
    EXPECT_EQ(reloaded->GetPicklockState(), CPicklockMinigame::kNoPicklock);
    EXPECT_TRUE(Shown("Scene.Open 3"));
    EXPECT_EQ(ButtonFinishes(Log()), 0);
}

} // namespace
} // namespace Velto::Test
