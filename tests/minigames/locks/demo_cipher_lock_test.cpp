// The Extras' cipher lock: two sliding strips, a scrolling strip and a wheel under one cipher
// root in a plain minigame. Clicks below and above the sliding strips' middles turn them on
// and back, clicks after the scrolling strip's middle move it a symbol at a time and clicks
// turn the wheel; when the last window comes right the root's "OnSolve" finishes the lock.
// A save and load keeps every window's symbol. On a touch screen a finger drags the scrolling
// strip, which snaps to the nearest symbol after a slow lift, and a flick carries it on to the
// next. A skip solves every field through the root; the reset button gets the framework's
// answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/locks/cipher_rotate_field.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "minigames/locks/cipher_slide_root.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "platform/win32/window_hooks.h"
#include "support/puzzle_game.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (544, 160) of the panel at (132, 60).
constexpr int kLockTileX = 132 + 544 + 48, kLockTileY = 60 + 160 + 36;
// The windows' middles along x; the middle symbols lie between y 332 and 380.
constexpr int kLeftX = 342, kSecondX = 442, kScrollX = 542, kWheelX = 662;
constexpr int kBelowY = 404, kAboveY = 308, kMiddleY = 356;

std::string CipherText(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

// The comments the framework asks the live "Minor" comment to show.
class CipherLockComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class CipherLockComments final : public ICommentService {
public:
    CipherLockComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~CipherLockComments() override { SetCommentService(previous_); }
    CipherLockComments(const CipherLockComments&) = delete;
    CipherLockComments& operator=(const CipherLockComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<CipherLockComment> comment = std::make_shared<CipherLockComment>();

private:
    ICommentService* previous_;
};

class CipherLockPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_CipherLock", kLockTileX, kLockTileY, "Scene.Lock", 5); }
    template <class T>
    std::shared_ptr<T> Field(const std::string& name) const {
        return Find<T>("Scene.Lock.Cipher." + name);
    }
    std::shared_ptr<CCipherSlideRoot> Root() const { return Find<CCipherSlideRoot>("Scene.Lock.Cipher"); }
    std::shared_ptr<CCipherSlideField> Left() const { return Field<CCipherSlideField>("Left strip"); }
    std::shared_ptr<CCipherSlideField> Second() const { return Field<CCipherSlideField>("Second strip"); }
    std::shared_ptr<CCipherSlideField2> Scroll() const { return Field<CCipherSlideField2>("Scrolling strip"); }
    std::shared_ptr<CCipherRotateField> Wheel() const { return Field<CCipherRotateField>("Wheel"); }
    bool ScrollAtRest() {
        return FramesUntil([&] { return Scroll()->GetSpeed() == 0.0f && !Scroll()->IsAutoSliding(); }, 60);
    }
};

TEST_F(CipherLockPlayTest, ClicksTurnEveryWindowToTheCodeAndTheRootFinishesTheLock) {
    if (!Open())
        return;
    const auto root = Root();
    const auto left = Left();
    const auto second = Second();
    const auto scroll = Scroll();
    const auto wheel = Wheel();
    ASSERT_TRUE(root && left && second && scroll && wheel);
    EXPECT_EQ(root->GetSlideFieldCount(), 2u);
    EXPECT_EQ(root->GetSlideField2Count(), 1u);
    EXPECT_EQ(root->GetRotateFieldCount(), 1u);
    // The renderer knows the tiles' size (64 x 48, as the picture script makes them).
    EXPECT_FLOAT_EQ(scroll->CellSize().x, 64.0f);
    EXPECT_FLOAT_EQ(scroll->CellSize().y, 48.0f);
    EXPECT_FLOAT_EQ(scroll->StripLength(), 8 * 48.0f);
    EXPECT_EQ(left->GetCurrent(), 2);
    EXPECT_EQ(second->GetCurrent(), 5);
    EXPECT_EQ(scroll->GetCurrentPosition(), 0);
    EXPECT_EQ(wheel->GetCurrent(), 0);

    Click(kLeftX, kBelowY);
    EXPECT_TRUE(FramesUntil([&] { return !left->IsSliding(); }, 30));
    EXPECT_EQ(left->GetCurrent(), 3);
    Click(kSecondX, kAboveY);
    EXPECT_TRUE(FramesUntil([&] { return !second->IsSliding(); }, 30));
    EXPECT_EQ(second->GetCurrent(), 4);
    // The middle of the scrolling strip does nothing; after it, one symbol on per click.
    Click(kScrollX, kMiddleY);
    EXPECT_FLOAT_EQ(scroll->GetSpeed(), 0.0f);
    for (const int symbol : {1, 2}) {
        Click(kScrollX, kBelowY);
        EXPECT_TRUE(ScrollAtRest());
        EXPECT_EQ(scroll->GetCurrentPosition(), symbol);
    }
    EXPECT_TRUE(scroll->IsSolved());
    EXPECT_FALSE(root->IsSolved()) << "the wheel still shows the sun";
    EXPECT_TRUE(Log().empty());

    Click(kWheelX, kMiddleY);
    EXPECT_TRUE(FramesUntil([&] { return !wheel->IsTurning(); }, 30));
    EXPECT_EQ(wheel->GetCurrent(), 1);
    EXPECT_FALSE(Minigame()->IsFinished());
    Click(kWheelX, kMiddleY);
    EXPECT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 30));
    EXPECT_EQ(wheel->GetCurrent(), 2);
    EXPECT_TRUE(root->IsSolved());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved")) << "its OnFinished shows the label";
    Frames(2);
    ExpectFrame("cipher_lock_solved");
    // From the picture script: the brass plate, the digits' dark tile and the signs' tile.
    ExpectColour(PixelAt(280, 250), 0x8C6A2F);
    ExpectColour(PixelAt(kLeftX - 28, 336), 0x2B2118);
    ExpectColour(PixelAt(kScrollX - 28, 336), 0x2B2118);
    ExpectColour(PixelAt(kWheelX - 28, 338), 0x1F2A33);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(CipherText(Minigame(), "Finished"), "1");
    EXPECT_EQ(CipherText(Left(), "current"), "3");
    EXPECT_EQ(CipherText(Second(), "current"), "4");
    EXPECT_EQ(CipherText(Scroll(), "Current Position"), "2");
    EXPECT_EQ(CipherText(Wheel(), "current"), "2");
    ASSERT_TRUE(Root());
    EXPECT_TRUE(Root()->IsSolved());
    EXPECT_TRUE(Log().empty());
}

// Closed on the frame of the first strip's slide: the reloaded lock is clicked on, window by
// window, to the code, and the root finishes it.
TEST_F(CipherLockPlayTest, ALockClosedMidSlideIsSolvedByClicksOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        if (Left() && Left()->GetCurrent() != 3)
            move = {"the left strip", kLeftX, kBelowY};
        else if (Second() && Second()->GetCurrent() != 4)
            move = {"the second strip", kSecondX, kAboveY};
        else if (Scroll() && Scroll()->GetCurrentPosition() != 2)
            move = {"the scrolling strip", kScrollX, kBelowY};
        else if (Wheel() && Wheel()->GetCurrent() != 2)
            move = {"the wheel", kWheelX, kMiddleY};
        else
            return false;
        return true;
    };
    const auto moving = [this] {
        return (Left() && Left()->IsSliding()) || (Second() && Second()->IsSliding()) ||
               (Scroll() && (Scroll()->GetSpeed() != 0.0f || Scroll()->IsAutoSliding())) ||
               (Wheel() && Wheel()->IsTurning());
    };
    SolveWithAReloadMidMove(next, moving);
    ASSERT_TRUE(Root());
    EXPECT_TRUE(Root()->IsSolved());
}

TEST_F(CipherLockPlayTest, ASkipSolvesEveryWindowThroughTheRoot) {
    if (!Open())
        return;
    const auto scroll = Scroll();
    ASSERT_TRUE(scroll && Left() && Second() && Wheel());
    // One window set by hand first, the wheel turned off its start.
    Click(kWheelX, kMiddleY);
    EXPECT_TRUE(FramesUntil([&] { return !Wheel()->IsTurning(); }, 30));
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_EQ(Left()->GetCurrent(), 3);
    EXPECT_EQ(Second()->GetCurrent(), 4);
    EXPECT_EQ(Wheel()->GetCurrent(), 2);
    EXPECT_TRUE(Minigame()->IsFinished());
    // The scrolling strip runs there by itself, the shorter way.
    EXPECT_TRUE(ScrollAtRest());
    EXPECT_EQ(scroll->GetCurrentPosition(), 2);
    EXPECT_TRUE(Root()->IsSolved());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(CipherLockPlayTest, TheResetButtonGetsTheFrameworksAnswerAndLeavesTheWindowsAsTheyAre) {
    if (!Open())
        return;
    ASSERT_TRUE(Left());
    CipherLockComments comments;
    Click(kLeftX, kBelowY);
    EXPECT_TRUE(FramesUntil([&] { return !Left()->IsSliding(); }, 30));
    // The button's centre, 880:680 and 96 x 48 in the map.
    Reset(880 + 48, 680 + 24);
    Frames(2);
    EXPECT_EQ(comments.comment->shown,
              (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Left()->GetCurrent(), 3);
    EXPECT_FALSE(Minigame()->IsFinished());
    EXPECT_TRUE(Log().empty());
}

// The same lock on a machine with a touch screen: SDL finger events through the window's
// touch messages, the input service and the gesture recognizers.
class CipherLockTouchPlayTest : public CipherLockPlayTest {
protected:
    CipherLockTouchPlayTest() { SetTouchDeviceOverride(true); }
    ~CipherLockTouchPlayTest() override { SetTouchDeviceOverride(false); }
    void Finger(FingerEventKind kind, int x, int y) {
        ASSERT_TRUE(PushFingerEvent(host_.window, kind, kFingerId, static_cast<float>(x) / 1024.0f,
                                    static_cast<float>(y) / 768.0f));
        Frame();
    }
    static constexpr long long kFingerId = 7;
};

TEST_F(CipherLockTouchPlayTest, AFingerDragsTheScrollingStripAndAFlingCarriesItOnToTheNextSymbol) {
    if (!Open())
        return;
    const auto scroll = Scroll();
    ASSERT_TRUE(scroll);
    // Up by 30 in steps of 6, held still, lifted: the strip followed and snaps to the nearest.
    Finger(FingerEventKind::Down, kScrollX, kMiddleY);
    for (int step = 1; step <= 5; ++step)
        Finger(FingerEventKind::Move, kScrollX, kMiddleY - 6 * step);
    EXPECT_TRUE(scroll->IsTouching());
    EXPECT_NEAR(scroll->GetOffset(), 30.0f, 0.01f) << "the strip follows the finger";
    EXPECT_EQ(scroll->GetCurrentPosition(), 0) << "the position waits for the release";
    Frames(3);
    Finger(FingerEventKind::Up, kScrollX, kMiddleY - 30);
    EXPECT_FALSE(scroll->IsTouching());
    EXPECT_TRUE(ScrollAtRest());
    EXPECT_EQ(scroll->GetCurrentPosition(), 1);
    EXPECT_FLOAT_EQ(scroll->GetOffset(), 48.0f);
    // A quick flick lifted while still moving: on past the nearest symbol to the next.
    Finger(FingerEventKind::Down, kScrollX, kMiddleY);
    Finger(FingerEventKind::Move, kScrollX, kMiddleY - 10);
    Finger(FingerEventKind::Up, kScrollX, kMiddleY - 25);
    EXPECT_TRUE(ScrollAtRest());
    EXPECT_EQ(scroll->GetCurrentPosition(), 2);
    EXPECT_FLOAT_EQ(scroll->GetOffset(), 96.0f);
    EXPECT_TRUE(scroll->IsSolved());
    EXPECT_FALSE(Root()->IsSolved()) << "the other windows are still wrong";
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
