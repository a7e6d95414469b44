// The flick listener: the direction table, "OnFlick" by direction, registration deferred to the
// next update and made once, the dialog block, "Input Active" and the editor hierarchy.
#include "game/objects/flick_listener.h"

#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "support/fake_input.h"
#include "support/game_kit.h"

namespace Velto::Test {

// A widget that takes flicks itself.
class CFlickTakingWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Nothing is registered, as the class has no fields of its own; its registered type and the
    // gesture override below are all that set it apart from a plain CWidget.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Adds to the set and leaves what is already there. RunsOnFlickForItsDirection relies on this
    // answer: with such a widget as the target the listener must stay silent.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override { kinds.insert(kGestureFlick); }
};

VELTO_RTTI_CLASS(CFlickTakingWidget, CWidget, "CTestFlickTakingWidget", 0);

namespace {

// The position is where the flick started, and the listener is expected to judge by it whether the
// flick is its own.
SFlickGestureEventInfo FlickAt(vec2 start, vec2 velocity) {
    SFlickGestureEventInfo flick;
    flick.kind = kGestureFlick;
    flick.state = kGestureRecognized;
    flick.position = start;
    flick.velocity = velocity;
    return flick;
}

// The parameter is the hierarchy kind, so each test runs in a play and in an editor hierarchy;
// IsEditor() picks the expected count where the two differ.
class FlickListenerTest : public GameKitByKind {
protected:
    void SetUp() override {
        GameKitByKind::SetUp();
        // The fake input goes in after the base SetUp and before the listener is made, so the
        // listener meets this input and the tests can count registrations on its manager.
        core.input = input;
        manager = std::static_pointer_cast<CWidgetsInputManager>(input->manager);
        listener = Make<CFlickListener>("Swipe");
        ASSERT_TRUE(listener);
        // With a size of 200 by 100, the start at 50, 50 used by Flick lies on the listener, while
        // 250, 50 is past its right edge.
        listener->SetWidth(200.0f);
        listener->SetHeight(100.0f);
        // "No Input" is on from the start, and flicks are still expected: the flag counts only
        // once inputActive is set.
        listener->SetNoInput(true);
        LogEvent(listener, "OnFlick");
    }
    void TearDown() override {
        core.input.reset();
        GameKitByKind::TearDown();
    }

    // Hands the gesture straight to the listener, so neither a registration nor a frame is needed.
    // The log is emptied by taking it, so each call returns just what its own flick caused.
    GameKitLog Flick(vec2 velocity, const std::shared_ptr<CHierarchyObject>& target = nullptr) {
        listener->OnGestureRecognized(target, FlickAt({50.0f, 50.0f}, velocity));
        return TakeLog();
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CWidgetsInputManager> manager;
    std::shared_ptr<CFlickListener> listener;
};

// The axis with the larger magnitude decides and its sign gives the side, with negative y pointing
// up: -300, 100 has 300 over 100 and a negative x, so left. Equal magnitudes, zero included, give
// kAny. No minimum speed applies: 0, -1 is already up.
TEST_P(FlickListenerTest, DirectionOfAVelocity) {
    const struct {
        vec2 velocity;
        std::int32_t direction;
    } rows[] = {
        {{-300.0f, 100.0f}, CFlickListener::kLeft},   {{300.0f, 100.0f}, CFlickListener::kRight},
        {{100.0f, -300.0f}, CFlickListener::kUp},     {{100.0f, 300.0f}, CFlickListener::kDown},
        {{300.0f, 300.0f}, CFlickListener::kAny},     {{-300.0f, -300.0f}, CFlickListener::kAny},
        {{300.0f, -300.0f}, CFlickListener::kAny},    {{-300.0f, 300.0f}, CFlickListener::kAny},
        {{0.0f, 0.0f}, CFlickListener::kAny},         {{0.0f, -1.0f}, CFlickListener::kUp},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CFlickListener::DirectionOf(row.velocity), row.direction)
            << row.velocity.x << ", " << row.velocity.y;
}

TEST_P(FlickListenerTest, RunsOnFlickForItsDirection) {
    // A listener set to one side refuses a diagonal as well: 300, 300 comes out as kAny, which is
    // not kRight. Set to kAny, the listener takes every direction, even that of a flick with no
    // velocity.
    listener->direction = CFlickListener::kRight;
    EXPECT_EQ(Flick({300.0f, 100.0f}), GameKitLog{"OnFlick"});
    EXPECT_TRUE(Flick({100.0f, 300.0f}).empty());
    EXPECT_TRUE(Flick({300.0f, 300.0f}).empty());
    listener->direction = CFlickListener::kAny;
    EXPECT_EQ(Flick({0.0f, 0.0f}), GameKitLog{"OnFlick"});
    const auto flickable = Make<CFlickTakingWidget>("Flickable");
    EXPECT_TRUE(Flick({300.0f, 0.0f}, flickable).empty()) << "a widget under the pointer that expects flicks took it";
    const auto plain = Make<CWidget>("Background");
    EXPECT_EQ(Flick({300.0f, 0.0f}, plain), GameKitLog{"OnFlick"}) << "a plain widget under the pointer";
    // Calls the listener directly because Flick has a fixed start; the target is null and the
    // direction is still kAny, so the position alone can turn this flick down.
    listener->OnGestureRecognized(nullptr, FlickAt({250.0f, 50.0f}, {300.0f, 0.0f}));
    EXPECT_TRUE(TakeLog().empty()) << "started off the listener";
    // The tap lies on the listener and kAny is still set, which leaves the gesture's kind as the
    // reason for the silence.
    SGestureEventInfo tap;
    tap.kind = kGestureTap;
    tap.position = {50.0f, 50.0f};
    listener->OnGestureRecognized(nullptr, tap);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_P(FlickListenerTest, InputActiveHonoursNoInputAndDialogsBlock) {
    // "No Input" is still set by SetUp, so turning inputActive on is enough to silence the
    // listener; clearing the flag brings the event back.
    listener->inputActive = true;
    EXPECT_TRUE(Flick({300.0f, 0.0f}).empty());
    listener->SetNoInput(false);
    EXPECT_EQ(Flick({300.0f, 0.0f}), GameKitLog{"OnFlick"});

    const auto dialog = Make<CWidget>("Dialog");
    hierarchy->OpenDialog(dialog, 0.0f);
    EXPECT_EQ(Flick({300.0f, 0.0f}), GameKitLog{"OnFlick"}) << "not blocked by dialogs";
    // The dialog is already open when the flag changes, and no frame runs before the next flick:
    // the block is looked up when the flick arrives. The same holds for closing the dialog below.
    listener->blockedByDialogs = true;
    EXPECT_TRUE(Flick({300.0f, 0.0f}).empty());
    hierarchy->RemoveOpenDialog(dialog);
    EXPECT_EQ(Flick({300.0f, 0.0f}), GameKitLog{"OnFlick"});
    listener->Hide();
    EXPECT_TRUE(Flick({300.0f, 0.0f}).empty()) << "hidden";
}

TEST_P(FlickListenerTest, RegistersOnceAtTheNextUpdate) {
    // Hidden first, so that the frame that follows has nothing to register and the count starts
    // from a known zero.
    listener->Hide();
    RunFrames(1);
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    // Two showings with a hiding between them fall into one update. They must add up to a single
    // registration, and none before the update runs.
    listener->Show(SEventCallInfo{});
    listener->Hide();
    listener->Show(SEventCallInfo{});
    EXPECT_EQ(manager->GetListenerCount(), 0u) << "deferred";
    // The second frame would show a wish that outlived its registration, as the count would then
    // rise to 2.
    RunFrames(2);
    EXPECT_EQ(manager->GetListenerCount(), IsEditor() ? 0u : 1u);
    EXPECT_EQ(listener->IsListening(), !IsEditor());
    listener->OnEnter();
    RunFrames(1);
    EXPECT_EQ(manager->GetListenerCount(), IsEditor() ? 0u : 1u) << "never twice";
    // Leaving takes the listener out at once; no frame runs before the count is read.
    listener->OnLeave();
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    // With false the registration is made within the call, where Show and OnEnter leave it to the
    // next update.
    listener->RequestListening(false);
    EXPECT_EQ(manager->GetListenerCount(), IsEditor() ? 0u : 1u);
    listener->Destroy();
    EXPECT_EQ(manager->GetListenerCount(), 0u);
}

TEST_P(FlickListenerTest, HidingLetsGoAndShowingAgainListensFromTheNextUpdate) {
    listener->OnEnter();
    RunFrames(1);
    ASSERT_EQ(manager->GetListenerCount(), IsEditor() ? 0u : 1u);
    listener->Hide();
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    EXPECT_FALSE(listener->IsListening());
    // Had the wish survived the hiding, this frame would register the hidden listener again.
    RunFrames(1);
    EXPECT_EQ(manager->GetListenerCount(), 0u) << "a hidden listener wishes for nothing";
    listener->Show(SEventCallInfo{});
    EXPECT_EQ(manager->GetListenerCount(), 0u);
    RunFrames(1);
    EXPECT_EQ(manager->GetListenerCount(), IsEditor() ? 0u : 1u);
}

// Entering the scene records the wish for flicks only for a listener shown with all its
// ancestors; the next update registers what was wished.
TEST_P(FlickListenerTest, EnteringWishesForFlicksOnlyWhenShown) {
    enum class Hidden { Nothing, Itself, Ancestor };
    for (const Hidden hidden : {Hidden::Nothing, Hidden::Itself, Hidden::Ancestor}) {
        SCOPED_TRACE(static_cast<int>(hidden));
        // A fresh pair for each round, so that no visibility or wish carries over from the round
        // before.
        const auto parent = Make<CWidget>("Parent");
        const auto entering = Make<CFlickListener>("Entering", parent);
        ASSERT_TRUE(parent && entering);
        if (hidden == Hidden::Itself)
            entering->SetVisible(false);
        if (hidden == Hidden::Ancestor)
            parent->SetVisible(false);
        // The visibility has to be settled before this call, since entering is when the wish is
        // recorded.
        entering->OnEnter();
        RunFrames(1);
        // Asks the listener itself, not the manager's count, so the fixture's own listener cannot
        // affect the result.
        EXPECT_EQ(entering->IsListening(), hidden == Hidden::Nothing && !IsEditor());
        entering->OnLeave();
        hierarchy->DeleteObject(parent);
    }
}

INSTANTIATE_TEST_SUITE_P(Hierarchies, FlickListenerTest,
                         ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor), HierarchyKindName);

} // namespace
} // namespace Velto::Test
