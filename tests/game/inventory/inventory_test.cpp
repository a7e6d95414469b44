/*
 * Drives an inventory bar through loading, opening, closing, dragging, freezing and hiding, and
 * checks its progress, its appearance and its sounds. A test first adds behaviour children, then
 * calls OnLoaded, which gathers them and derives the opening speed from their durations, and then
 * advances time in frames of 1/64 s. Progress runs from 0, closed, to 1, open, and the behaviours
 * turn it into colour and position. Sounds pile up in the owner until they are taken, so each
 * sound check covers the time since the last one. Other tests cover the names scripts use, loading
 * under older property names and the editor hierarchy.
 */
#include "game/inventory/inventory.h"

#include "game/inventory/inv_open_behavior.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_property.h"
#include "reflection/guid_replacer.h"
#include "scene/scenario.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <algorithm>
#include <functional>

namespace Velto::Test {

// Runs its call while the hierarchy finishes every animation at once.
class CInventoryFinishProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Claims to be animating with no time left until it is stopped, which gives the hierarchy
    // something to finish.
    bool IsAnimating(float& remainingSeconds) const override {
        remainingSeconds = 0.0f;
        return pending;
    }
    using CHierarchyObject::IsAnimating;
    // The flag falls before the call runs, so the probe already counts as finished if the call
    // looks at animations again. A false flag afterwards also shows that this method was reached.
    void StopAnimations() override {
        pending = false;
        if (call)
            call();
    }

    bool pending = true;
    std::function<void()> call;
};

VELTO_RTTI_CLASS(CInventoryFinishProbe, CHierarchyObject, "CInventoryFinishProbe", 0);

namespace {

// The helpers add their behaviours to the current bar, so a test that needs several bars assigns a
// new one to this member before calling them.
class InventoryBarTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        ASSERT_TRUE(bar);
    }

    // The name must start with "Open Behavior_" for loading to find the child. White fading from
    // alpha 0 to 1 makes the bar's alpha equal to its progress, held within 0 and 1.
    std::shared_ptr<CInvOpenBehaviorColor> AddColour(float seconds, const std::string& name = "Open Behavior_Colour") {
        auto colour = Make<CInvOpenBehaviorColor>(name, bar);
        colour->time = seconds;
        colour->start = {1.0f, 1.0f, 1.0f, 0.0f};
        colour->end = {1.0f, 1.0f, 1.0f, 1.0f};
        return colour;
    }

    // The bar rises by 100 units along a straight path.
    std::shared_ptr<CInvOpenBehaviorMove> AddMove(float seconds, bool linear, const std::string& name = "Open Behavior_Move") {
        auto move = Make<CInvOpenBehaviorMove>(name, bar);
        move->time = seconds;
        // The height is therefore 600 - 100 * progress: 600 closed, 550 halfway, 500 open.
        move->start = {0.0f, 600.0f};
        move->end = {0.0f, 500.0f};
        move->linear = linear;
        return move;
    }

    // Returns the sounds and empties the record in one step, so no sound is checked twice.
    std::vector<std::string> TakeSounds() { return std::exchange(owner->playedSounds, {}); }

    // Frames until the motion stops, at most the limit; the count of frames run.
    int RunUntilAtRest(int limit = 1000) {
        // Callers compare the count with an exact number of frames. A bar that never stops returns
        // the limit and so fails that comparison.
        int frames = 0;
        while (bar->IsOpenAnimating() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    void OpenFully() {
        bar->Open();
        RunUntilAtRest();
        // A motion can end a little past 1 when the last frame overshoots. A failed assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_GE(bar->GetOpenProgress(), 1.0f);
        // Drops the opening sound so that the test sees only what follows.
        TakeSounds();
    }

    std::shared_ptr<CInventory> bar;
};

using Sounds = std::vector<std::string>;

TEST_F(InventoryBarTest, OpeningTakesTheLargestBehaviourDuration) {
    const auto colour = AddColour(0.5f);
    AddMove(2.0f, false);
    bar->OnLoaded();
    // The largest duration is 2 s, so progress grows by 1 / 2 per second. The half-second colour
    // does not make the bar faster.
    EXPECT_FLOAT_EQ(bar->GetOpenSpeed(), 0.5f);
    bar->Open();
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_up"});
    RunFrames(64);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.5f) << "the short behaviour stretches over the whole opening";
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 550.0f);
    // Frame 127 must still be moving and frame 128 must end it: 128 / 64 s * 0.5 = 1.
    RunFrames(63);
    EXPECT_TRUE(bar->IsOpenAnimating());
    RunFrames(1);
    EXPECT_FALSE(bar->IsOpenAnimating());
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 500.0f);
    bar->Open();
    EXPECT_TRUE(TakeSounds().empty()) << "an open bar does not open again";
}

// Durations of 0 or below would stall or run the opening away from 1: they count as 1 s.
TEST_F(InventoryBarTest, NonPositiveLargestDurationCountsAsOneSecond) {
    // The frames are 64 times the duration that counts. In the last row the largest is 0.25 s,
    // which gives 16 frames; the negative one beside it has no effect.
    const struct {
        const char* name;
        std::vector<float> durations;
        int frames;
    } rows[] = {
        {"half and two seconds", {0.5f, 2.0f}, 128},
        {"all zero", {0.0f, 0.0f}, 64},
        {"all negative", {-1.0f, -3.0f}, 64},
        {"a quarter beside a negative one", {-2.0f, 0.25f}, 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // AddColour attaches to the member, so the new bar must be in place before the behaviours
        // are made.
        bar = Make<CInventory>(std::string("Bar ") + row.name);
        for (std::size_t i = 0; i < row.durations.size(); ++i)
            AddColour(row.durations[i], "Open Behavior_" + std::to_string(i));
        bar->OnLoaded();
        bar->Open();
        EXPECT_EQ(RunUntilAtRest(), row.frames);
        EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
        bar->Destroy();
    }
}

TEST_F(InventoryBarTest, TimedOpenClosesAfterTheAutoHideDelay) {
    AddColour(1.0f);
    bar->OnLoaded();
    bar->TimedOpen();
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_up"});
    EXPECT_EQ(RunUntilAtRest(), 64);
    EXPECT_TRUE(bar->IsCountdownRunning());
    // The countdown starts when the bar is fully open, not at the call, so a whole second of 64
    // frames follows the opening.
    RunFrames(63);
    EXPECT_FALSE(bar->IsOpenAnimating());
    RunFrames(1);
    EXPECT_TRUE(bar->IsOpenAnimating()) << "the countdown ran out after one second";
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
    // The frame that ends the countdown already moves the bar.
    EXPECT_EQ(RunUntilAtRest(), 63);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
}

TEST_F(InventoryBarTest, TimedOpenOnAnOpenBarOnlyRestartsARunningCountdown) {
    AddColour(1.0f);
    bar->OnLoaded();
    // Opened for good: no countdown, so it stays open.
    OpenFully();
    bar->TimedOpen();
    EXPECT_FALSE(bar->IsCountdownRunning());
    // Ten seconds, far beyond the hide delay, show that no hidden countdown is running.
    RunFrames(640);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_TRUE(TakeSounds().empty());

    // Opened for a while: each call pushes the closing time out again.
    bar->Close();
    RunUntilAtRest();
    bar->TimedOpen();
    RunUntilAtRest();
    RunFrames(48);
    // 48 frames are 0.75 s of the one-second delay.
    EXPECT_FLOAT_EQ(bar->GetTimeToHide(), 0.25f);
    bar->TimedOpen();
    EXPECT_FLOAT_EQ(bar->GetTimeToHide(), 1.0f);
    // Without the restart the bar would have closed after 16 of these frames.
    RunFrames(63);
    EXPECT_FALSE(bar->IsOpenAnimating());
    RunFrames(1);
    EXPECT_TRUE(bar->IsOpenAnimating());
    // A negative velocity tells closing from opening; the moving flag alone would not.
    EXPECT_LT(bar->GetVelocity(), 0.0f);
}

TEST_F(InventoryBarTest, CloseWithThePointerOverDefersUntilThePointerLeaves) {
    AddColour(1.0f);
    bar->OnLoaded();
    // The enter call does two things: it opens the bar and marks the pointer as over it, which
    // later holds back Close.
    bar->NotifyOnMouseEnter();
    RunUntilAtRest();
    TakeSounds();
    bar->Close();
    EXPECT_FALSE(bar->IsOpenAnimating());
    EXPECT_TRUE(bar->IsCountdownRunning());
    EXPECT_FLOAT_EQ(bar->GetTimeToHide(), bar->GetAutoHideDelay());
    // More than three seconds against a delay of one. The countdown was set by Close but does not
    // run down.
    RunFrames(200);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f) << "the countdown stands while the pointer is over";
    EXPECT_TRUE(TakeSounds().empty());
    // Leaving closes the bar right away, without waiting out the second that is still on the
    // countdown.
    bar->NotifyOnMouseLeave();
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
    EXPECT_EQ(RunUntilAtRest(), 64);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
}

TEST_F(InventoryBarTest, HiddenOrBlockedBarClosesAtOnceAndRefusesToOpen) {
    // Both states must behave alike, so one body runs for each with its own bar.
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked ? "blocked" : "hidden");
        bar = Make<CInventory>(blocked ? "BlockedBar" : "HiddenBar");
        AddColour(1.0f);
        bar->OnLoaded();
        // With the pointer over, Close would normally be deferred. That makes the immediate
        // closing below the work of the hidden or blocked state.
        bar->NotifyOnMouseEnter();
        RunUntilAtRest();
        TakeSounds();
        const auto blocker = Make<CHierarchyObject>("Blocker");
        if (blocked) {
            // The same blocker is added twice on purpose: the single removal below must be enough
            // to free the bar.
            bar->AddBlocker(blocker);
            bar->AddBlocker(blocker);
        } else {
            ASSERT_TRUE(bar->FindProperty("Inventory Hidden", "")->SetBool(true));
        }
        EXPECT_TRUE(bar->IsHiddenOrBlocked());
        bar->Close();
        EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"}) << "closes even with the pointer over";
        RunUntilAtRest();
        bar->Open();
        bar->TimedOpen();
        // A refused call returns the progress the bar already has, here 0, not the value asked
        // for.
        EXPECT_EQ(bar->SetOpenProgress(0.7f), 0.0f);
        EXPECT_FALSE(bar->IsOpenAnimating());
        if (blocked) {
            bar->RemoveBlocker(blocker);
            EXPECT_FALSE(bar->IsHiddenOrBlocked()) << "a blocker counts once";
        }
        bar->Destroy();
    }
}

TEST_F(InventoryBarTest, BarThatCannotBeClosedOpensAndStaysOpen) {
    AddColour(1.0f);
    bar->OnLoaded();
    // Forbidding the closing starts the opening by itself, with no call to Open.
    bar->SetCanBeClosed(false);
    EXPECT_TRUE(bar->IsOpenAnimating());
    EXPECT_EQ(RunUntilAtRest(), 64);
    // Each way of closing gets 100 frames, longer than a full closing takes, so even a slow start
    // of one would show in the progress.
    for (const auto& close : std::vector<std::function<void()>>{
             [&] { bar->Close(); }, [&] { bar->NotifyOnMouseLeave(); }, [&] { bar->FullHide(); },
             [&] { bar->Freeze(true, false); }, [&] { bar->SetOpenProgress(0.0f); }}) {
        close();
        RunFrames(100);
        EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    }
    // Nothing was taken from the record before, so this also shows that the opening caused by
    // SetCanBeClosed made no sound.
    EXPECT_TRUE(TakeSounds().empty());
    bar->SetCanBeClosed(true);
    bar->Close();
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
}

TEST_F(InventoryBarTest, DragReleasedPastTheMiddleOpensElseCloses) {
    // Exactly half does not count as open: 550 gives (600 - 550) / 100 = 0.5 and closes, while 549
    // gives 0.51 and opens.
    const struct {
        float releaseY;
        float progressAtRelease;
        bool opens;
    } rows[] = {{550.0f, 0.5f, false}, {549.0f, 0.51f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.releaseY);
        bar = Make<CInventory>("DraggedBar");
        AddMove(1.0f, true);
        bar->OnLoaded();
        ASSERT_FLOAT_EQ(bar->GetPosition().y, 600.0f);
        SDragGestureEventInfo drag;
        drag.position = {0.0f, 600.0f};
        bar->RemoteDragStart(&drag, nullptr);
        // The first update takes the grab offset again, where the pointer is now.
        drag.position = {0.0f, 602.0f};
        bar->RemoteDragUpdate(&drag, nullptr);
        drag.position = {0.0f, 572.0f};
        bar->RemoteDragUpdate(&drag, nullptr);
        // The offset taken at the first update is 602 - 600 = 2, so a pointer at 572 puts the bar
        // at 570. With the offset from the start of the drag, which was 0, it would be at 572.
        EXPECT_NEAR(bar->GetPosition().y, 570.0f, 1e-3f);
        drag.position = {0.0f, row.releaseY + 2.0f};
        bar->RemoteDragUpdate(&drag, nullptr);
        EXPECT_NEAR(bar->GetPosition().y, row.releaseY, 1e-3f) << "the bar keeps its grab offset";
        bar->RemoteDragEnd(&drag, nullptr);
        EXPECT_NEAR(bar->GetOpenProgress(), row.progressAtRelease, 1e-5f);
        RunUntilAtRest();
        if (row.opens) {
            // From 0.51 the steps of 1/64 do not land on 1, so the progress may end above it. The
            // position is still exactly 500 because the move behaviour clamps.
            EXPECT_GE(bar->GetOpenProgress(), 1.0f);
            EXPECT_FLOAT_EQ(bar->GetPosition().y, 500.0f);
            // Opening by a drag counts as a timed opening and starts the hide countdown; falling
            // back to closed does not.
            EXPECT_TRUE(bar->IsCountdownRunning());
            RunFrames(64);
            RunUntilAtRest();
            EXPECT_FLOAT_EQ(bar->GetPosition().y, 600.0f) << "and later closes by itself";
        } else {
            EXPECT_LE(bar->GetOpenProgress(), 0.0f);
            EXPECT_FLOAT_EQ(bar->GetPosition().y, 600.0f);
            EXPECT_FALSE(bar->IsCountdownRunning());
        }
        bar->Destroy();
    }
    // Without a move behaviour the bar does not drag.
    bar = Make<CInventory>("StillBar");
    // A colour behaviour alone is not enough: start and end of the drag must both pass without
    // setting the bar in motion.
    AddColour(1.0f);
    bar->OnLoaded();
    SDragGestureEventInfo drag;
    drag.position = {0.0f, 100.0f};
    bar->RemoteDragStart(&drag, nullptr);
    bar->RemoteDragEnd(&drag, nullptr);
    EXPECT_FALSE(bar->IsOpenAnimating());
}

TEST_F(InventoryBarTest, SetOpenProgressSoundsDependOnWhereTheLastMotionEnded) {
    AddColour(1.0f);
    bar->OnLoaded();
    // From exactly 0: no sound.
    EXPECT_FLOAT_EQ(bar->SetOpenProgress(0.5f), 0.5f);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.5f);
    // Rising from 0.5 to 1 is silent too, because the bar was at neither end before the call.
    EXPECT_EQ(bar->SetOpenProgress(3.0f), 1.0f) << "clamped";
    EXPECT_TRUE(TakeSounds().empty());
    // From 1: "Inventory_down".
    EXPECT_FLOAT_EQ(bar->SetOpenProgress(0.25f), 0.25f);
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
    // A closing motion that overshoots to -0.02.
    OpenFully();
    bar->Close();
    TakeSounds();
    // One long step instead of frames: from 1 at a speed of 1 per second, 1.02 s ends at -0.02.
    // Frames of 1/64 s would land exactly on 0 and never reach this case.
    hierarchy->Update(1.02f);
    EXPECT_FALSE(bar->IsOpenAnimating());
    EXPECT_NEAR(bar->GetOpenProgress(), -0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.0f) << "the behaviours clamp";
    // Below 0 the call sounds like an opening, unlike the start from exactly 0 above, which was
    // silent.
    bar->SetOpenProgress(0.5f);
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_up"});
}

TEST_F(InventoryBarTest, FullHideNeedsItsEffectScenarioToHide) {
    AddColour(1.0f);
    bar->OnLoaded();
    OpenFully();
    // No effect scenario is set yet, so the call only closes the bar and leaves it not hidden.
    bar->FullHide();
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
    EXPECT_FALSE(bar->IsInventoryHidden());
    RunUntilAtRest();

    const auto hideEffect = Make<CScenario>("HideEffect");
    const auto revertEffect = Make<CScenario>("RevertEffect");
    // The scenarios are linked by GUID through the properties, so they must exist before this
    // point.
    ASSERT_TRUE(bar->FindProperty("Full Hide effect scenario", "")->SetGuid(hideEffect->GetGuid()));
    ASSERT_TRUE(bar->FindProperty("Revert Full Hide effect scenario", "")->SetGuid(revertEffect->GetGuid()));
    bar->FullHide();
    EXPECT_TRUE(bar->IsInventoryHidden());
    EXPECT_TRUE(hideEffect->IsPlaying());
    bar->Open();
    EXPECT_FALSE(bar->IsOpenAnimating()) << "a hidden bar does not open";
    bar->RevertFullHide();
    EXPECT_FALSE(bar->IsInventoryHidden());
    // The hide effect has to end when the revert effect starts, or both would play on the bar
    // together.
    EXPECT_FALSE(hideEffect->IsPlaying()) << "the effect started last is stopped";
    EXPECT_TRUE(revertEffect->IsPlaying());
    bar->Open();
    EXPECT_TRUE(bar->IsOpenAnimating());
}

TEST_F(InventoryBarTest, FreezeAsSlidInKeepsTheBarOpenUntilUnfrozen) {
    AddColour(1.0f);
    bar->OnLoaded();
    // The second argument asks for the open state: the bar opens with its sound and is then held
    // there.
    bar->Freeze(true, true);
    EXPECT_TRUE(bar->IsFrozen());
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_up"});
    RunFrames(640);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f) << "the countdown stands while frozen";
    // Neither call may have an effect or make a sound while the bar is frozen.
    bar->Close();
    bar->Open();
    RunFrames(10);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_TRUE(TakeSounds().empty());
    // Releasing the freeze closes the bar at once; it does not wait for the hide delay.
    bar->Freeze(false, true);
    EXPECT_FALSE(bar->IsFrozen());
    EXPECT_EQ(TakeSounds(), Sounds{"Inventory_down"});
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
    // Freezing without "As Slided in" closes first and then holds.
    bar->Freeze(true, false);
    // The bar is closed and held, so opening is refused just as closing was in the other frozen
    // state.
    bar->Open();
    EXPECT_FALSE(bar->IsOpenAnimating());
}

TEST_F(InventoryBarTest, GateRefusesWhileADialogIsOpenOrAnimationsFinish) {
    AddMove(1.0f, true);
    bar->OnLoaded();
    SDragGestureEventInfo drag;
    drag.position = {0.0f, 550.0f};
    // Each entry point that could move the bar is called twice, once with a dialog open and once
    // from within the finishing of animations. Neither may change progress, start a motion or make
    // a sound.
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"Open", [&] { bar->Open(); }},
        {"TimedOpen", [&] { bar->TimedOpen(); }},
        {"SetOpenProgress", [&] { bar->SetOpenProgress(0.5f); }},
        {"RemoteDragStart", [&] { bar->RemoteDragStart(&drag, nullptr); }},
        {"RemoteDragUpdate", [&] { bar->RemoteDragUpdate(&drag, nullptr); }},
        {"RemoteDragEnd", [&] { bar->RemoteDragEnd(&drag, nullptr); }},
        {"NotifyOnMouseEnter", [&] { bar->NotifyOnMouseEnter(); }},
    };
    for (const auto& each : calls) {
        SCOPED_TRACE(each.name);
        owner->dialogOpen = true;
        each.call();
        owner->dialogOpen = false;
        const auto probe = Make<CInventoryFinishProbe>("Probe");
        probe->call = each.call;
        // Finishing stops the probe, and the probe then runs the call, so the call meets the
        // hierarchy in the middle of this work.
        hierarchy->FinishAllAnimations(nullptr);
        // Without this check a probe that was never stopped would let the row pass with its call
        // not made.
        EXPECT_FALSE(probe->pending);
        // The probe goes before the next row, which makes its own with another call.
        probe->Destroy();
        EXPECT_FALSE(bar->IsOpenAnimating());
        EXPECT_EQ(bar->GetOpenProgress(), 0.0f);
        EXPECT_TRUE(TakeSounds().empty());
    }
    // An open bar is not closed through the gate either.
    bar->NotifyOnMouseLeave();
    bar->SetOpenProgress(1.0f);
    owner->dialogOpen = true;
    bar->Close();
    EXPECT_FALSE(bar->IsOpenAnimating());
    owner->dialogOpen = false;
    // The same call now works, so the dialog alone was the reason for the refusal above.
    bar->Close();
    EXPECT_TRUE(bar->IsOpenAnimating());
}

TEST_F(InventoryBarTest, FirstAttachedInventoryIsTheInventory) {
    EXPECT_EQ(CInventory::GetInstance(), bar);
    // A later inventory does not take the place of the first one while that still exists.
    const auto second = Make<CInventory>("SecondInventory");
    EXPECT_EQ(CInventory::GetInstance(), bar);
    EXPECT_FALSE(Make<CInventoryBase>("PlainBar") == nullptr);
    EXPECT_EQ(CInventory::GetInstance(), bar) << "a plain bar is no inventory";
}

TEST_F(InventoryBarTest, LoadCollectsActiveBehavioursInGroupOrder) {
    // The group: the children of the child "Open Behavior", then the own children "Open Behavior_*".
    const auto holder = Make<CHierarchyObject>("Open Behavior", bar);
    const auto firstMove = Make<CInvOpenBehaviorMove>("FirstMove", holder);
    const auto inactive = Make<CInvOpenBehaviorColor>("Inactive", holder);
    // Its 9 s would be the largest duration and slow the opening to 1/9 per second, so the speed
    // check below also shows that inactive behaviours are left out.
    inactive->active = false;
    inactive->time = 9.0f;
    LogEvent(holder, "NotABehaviour");
    const auto colour = AddColour(1.5f);
    const auto lastMove = AddMove(0.5f, false);
    bar->OnLoaded();
    const std::vector<std::shared_ptr<CInvOpenBehavior>> expected{firstMove, colour, lastMove};
    EXPECT_EQ(bar->GetOpenBehaviors(), expected);
    // There are two moves in the group; the one that comes last is used for dragging.
    EXPECT_EQ(bar->GetDragBehavior(), lastMove);
    EXPECT_FLOAT_EQ(bar->GetOpenSpeed(), 1.0f / 1.5f);
    // The bar is at rest here, yet its velocity already points towards closing.
    EXPECT_LT(bar->GetVelocity(), 0.0f);
    // The start appearance, once, at progress 0.
    EXPECT_EQ(bar->GetOpenProgress(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 600.0f);
}

TEST_F(InventoryBarTest, LoadAppliesTheOpenAppearanceToABarThatCannotBeClosed) {
    AddColour(1.0f);
    AddMove(1.0f, false);
    // Set before loading, so the load itself puts the bar at progress 1. The later frames show
    // that no opening motion is left to run.
    ASSERT_TRUE(bar->FindProperty("Can Be Closed", "")->SetBool(false));
    bar->OnLoaded();
    EXPECT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 500.0f);
    RunFrames(10);
    EXPECT_FALSE(bar->IsOpenAnimating());
}

TEST_F(InventoryBarTest, OnlyInactiveBehavioursLeaveTheBarAsItWas) {
    const auto colour = AddColour(3.0f);
    // A duration of 3 s that must not count: the speed below is 1 and not 1/3.
    colour->active = false;
    const auto move = AddMove(1.0f, true);
    move->active = false;
    bar->SetPosition({7.0f, 8.0f});
    bar->OnLoaded();
    EXPECT_TRUE(bar->GetOpenBehaviors().empty());
    EXPECT_FALSE(bar->GetDragBehavior());
    EXPECT_FLOAT_EQ(bar->GetOpenSpeed(), 1.0f);
    // With no active behaviour nothing writes to the bar, so loading keeps the position set above
    // and the colour it was made with.
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 8.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 1.0f);
    // Its progress still moves, at one per second.
    bar->Open();
    EXPECT_EQ(RunUntilAtRest(), 64);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 8.0f);
}

TEST_F(InventoryBarTest, ScriptNamesReachTheBar) {
    AddColour(1.0f);
    bar->OnLoaded();
    const auto& classInfo = bar->GetClassTypeInfo();
    // Scripts reach these by name at run time, so a renamed function would break them without any
    // compile error. The lookup is on class information and calls nothing.
    for (const char* name : {"SlideForward", "SlideBackward", "Open", "Close", "TimedOpen", "NotifyOnMouseEnter",
                             "NotifyOnMouseLeave", "GetOpenProgress", "RemoteDragStart", "RemoteDragUpdate",
                             "RemoteDragEnd", "DropSelected", "OnDropAnimEnded"})
        EXPECT_TRUE(classInfo->FindFunction(name, nullptr)) << name;
    for (const char* event : {"Events.OnCollected", "Events.OnItemPickFromInv", "Events.OnItemDropToInv",
                              "Events.OnHint", "Open Behavior"})
        EXPECT_TRUE(classInfo->FindField(event)) << event;
    bar->OnDropAnimEnded();
    EXPECT_EQ(TakeSounds(), Sounds{"Item_Putting_in_Inventory"});

    // The editor offers the concrete behaviour classes for the group, never the abstract base.
    const ClassListBuilder builder = classInfo->FindField("Open Behavior")->GetClassListBuilder();
    ASSERT_NE(builder, nullptr);
    const std::shared_ptr<CDropDownList> list = builder();
    ASSERT_TRUE(list);
    std::vector<std::string> captions;
    // Behaviour doubles of other suites in this program are left out.
    for (std::int32_t i = 0; i < list->GetEntryCount(); ++i)
        if (list->GetCaption(i).rfind("CTest", 0) != 0)
            captions.push_back(list->GetCaption(i));
    // Sorting makes the comparison independent of the order in which the classes were registered.
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"...", "CInvOpenBehaviorColor", "CInvOpenBehaviorItemsBlock",
                                                  "CInvOpenBehaviorMove", "CInvOpenBehaviorScenario"}));
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Files of older versions name the snap references "Resize Hook A" and "Resize Hook B".
TEST_F(InventoryBarTest, LegacyResizeHooksLoadIntoTheSnapReferences) {
    // Two different targets, so that a load which swaps left and right fails the checks at the
    // end.
    const auto left = Make<CPanel>("LeftEdge");
    const auto right = Make<CPanel>("RightEdge");
    bar->snapLeft = left;
    bar->snapRight = right;
    // The tree around the schema is built by hand: a HIERARCHY root, one OBJECT, and the SCHEMA
    // element that the bar writes its properties into. The load below looks for the same nesting.
    const std::shared_ptr<IXMLNode> root = CreateXMLNode();
    root->SetName("HIERARCHY");
    const std::shared_ptr<IXMLNode> element = root->CreateChild();
    element->SetName("OBJECT");
    element->SetAttribute("CLASSNAME", bar->GetClassName());
    element->SetAttribute("NAME", "Inventory");
    const std::shared_ptr<IXMLNode> schema = element->CreateChild();
    schema->SetName("SCHEMA");
    bar->WriteXml(*schema);
    CMemoryStreamWriter writer;
    root->WriteXML(&writer);

    TempDir dir;
    const std::string current = dir.File("current.xml");
    const std::string legacy = dir.File("legacy.xml");
    WriteFileBytes(current, std::string(writer.GetBytes().begin(), writer.GetBytes().end()));
    const std::string script = dir.File("legacy.py");
    // Renames the two properties in a real saved file, so the rest of it keeps the current form.
    // The exit code is 0 only after exactly two renames; if the saved names ever change, the test
    // stops here instead of passing on an unaltered file.
    WriteFileBytes(script, "import sys, xml.etree.ElementTree as E\n"
                           "t = E.parse(sys.argv[1])\n"
                           "old = {'Snap To Object Left': 'Resize Hook A', 'Snap To Object Right': 'Resize Hook B'}\n"
                           "n = 0\n"
                           "for p in t.iter('PROPERTY'):\n"
                           "    if p.get('NAME') in old:\n"
                           "        p.set('NAME', old[p.get('NAME')]); n += 1\n"
                           "t.write(sys.argv[2], encoding='utf-8', xml_declaration=True)\n"
                           "sys.exit(0 if n == 2 else 1)\n");
    // Needs a Python 3 interpreter at this fixed path. The quotes keep paths with spaces in one
    // piece.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + current + "' '" + legacy + "'"), 0);

    const std::string bytes = ReadFileBytes(legacy);
    // With no current name left in the file, the references can only arrive through the old ones.
    ASSERT_EQ(bytes.find("Snap To Object"), std::string::npos);
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::shared_ptr<IXMLNode> loaded = LoadXML(&reader);
    ASSERT_TRUE(loaded);
    const std::shared_ptr<IXMLNode> object = loaded->FindChild("OBJECT");
    ASSERT_TRUE(object);
    const std::shared_ptr<IXMLNode> loadedSchema = object->FindChild("SCHEMA");
    ASSERT_TRUE(loadedSchema);
    // A fresh bar has neither reference set, so what is found in it afterwards came from the file.
    const auto copy = Make<CInventory>("Copy");
    copy->ReadXml(*loadedSchema, CGuidReplacer());
    EXPECT_EQ(copy->snapLeft.Lock(), left);
    EXPECT_EQ(copy->snapRight.Lock(), right);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// Uses the same kit but with an editor hierarchy, which is chosen when the fixture is constructed
// and so is in place before SetUp runs.
class InventoryEditorTest : public GameKit {
protected:
    InventoryEditorTest() : GameKit(HierarchyKind::Editor) {}
};

// In the editor the bar keeps its place: its update ends after the panel's part.
TEST_F(InventoryEditorTest, EditorHierarchyDoesNotMoveTheBar) {
    const auto bar = Make<CInventory>("Inventory");
    auto colour = Make<CInvOpenBehaviorColor>("Open Behavior_Colour", bar);
    colour->start = {1.0f, 1.0f, 1.0f, 0.0f};
    bar->OnLoaded();
    bar->Open();
    // Open is accepted and the bar counts as moving. What the editor leaves out is the step in the
    // update that advances the progress.
    ASSERT_TRUE(bar->IsOpenAnimating());
    RunFrames(100);
    // Exactly 0 after 100 frames: the progress has not moved at all, and the alpha keeps the start
    // value that loading applied.
    EXPECT_EQ(bar->GetOpenProgress(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.0f);
}

} // namespace
} // namespace Velto::Test
