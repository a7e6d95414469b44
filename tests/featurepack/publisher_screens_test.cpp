// The publisher's screens: how they lie over their scene's working rectangle, when they open
// and close, what the project's dialogs do to them, and the more-games action that drives
// them or the more-games service.
#include "featurepack/widgets/publisher_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/kyve_guid.h"
#include "featurepack/featurepack_library.h"
#include "featurepack/scripting/feature_pack_link_actions.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/gesture_event_info.h"
#include "platform/win32/win32_window.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"
#include "scene/scene_classes.h"
#include "scene/wide_scene_2d.h"
#include "scripting/scripting_classes.h"
#include "support/null_engine_core.h"
#include "widgets/widgets_classes.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

// A scene whose working rectangle a test sets.
class RectScene final : public CBaseScene2D {
public:
    // Reads the area afresh on each call, so a test can change it between two layouts of the same
    // screen.
    rect GetSceneRect() const override { return area; }
    rect area{0.0f, 0.0f, 1024.0f, 768.0f};
};

// Keeps the show and hide requests, then does what the screen does.
class RecordingMoreGames final : public CFPK4MoreGames {
public:
    explicit RecordingMoreGames(Calls& log) : calls(log) {}
    // Logs before handing on to the real screen, so "show" or "hide" comes ahead of anything the
    // group members log because of it.
    void ShowOrHide(bool show) override {
        calls.push_back(show ? "show" : "hide");
        CFPK4MoreGames::ShowOrHide(show);
    }
    // Held by reference: the fixture's log must outlive the screen.
    Calls& calls;
};

// A member of an event group: it logs its runs.
class LoggingGroupAction final : public CActionLogic {
public:
    explicit LoggingGroupAction(Calls& log) : calls(log) {}
    // Logs its own name, which tells the tests which group was run: "OnOpen_log" or "OnClose_log".
    bool Execute() override {
        calls.push_back(GetName());
        return true;
    }
    Calls& calls;
};

class RecordingMoreGamesService final : public IMoreGamesService {
public:
    explicit RecordingMoreGamesService(Calls& log) : calls(log) {}
    void ShowMoreGames() override { calls.push_back("more games service"); }
    Calls& calls;
};

// Replaces the more-games service alone; the other look-ups keep the answers of IFeaturePack.
class MoreGamesHub final : public IFeaturePack {
public:
    explicit MoreGamesHub(Calls& log) : service(std::make_shared<RecordingMoreGamesService>(log)) {}
    std::shared_ptr<IMoreGamesService> GetMoreGamesService() override { return service; }
    std::shared_ptr<RecordingMoreGamesService> service;
};

// Runs what is waiting in this thread's message queue and returns how many messages that was,
// without blocking when the queue is empty. Messages posted by a handler during the loop are
// handled in the same call. The count covers any window of the thread, not just the screens' own
// messages.
int PumpScreenMessages() {
    int dispatched = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        ++dispatched;
    }
    return dispatched;
}

// Makes an object that can be a connection's target: it must know its own shared pointer and GUID
// before it is registered under that GUID. The registration does not keep it alive, as the freed
// screen in a later test shows, so the caller has to hold the result.
template <class T, class... Args>
std::shared_ptr<T> MakeScreenPart(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->AttachSelf(object, CreateGuid());
    // Connections reach their targets by GUID.
    RegisterObjectGuid(object);
    return object;
}

// Both directions are set by hand: the parent's list leads down to the child, and the child's
// parent link is what a screen follows up to its scene.
void AdoptScreenPart(const std::shared_ptr<CHierarchyObject>& parent, const std::shared_ptr<CHierarchyObject>& child) {
    parent->AddChild(child);
    child->SetParent(parent);
}

// Left, top, right and bottom.
std::vector<float> Edges(const rect& r) { return {r.left, r.top, r.right, r.bottom}; }

class PublisherScreensTest : public testing::Test {
protected:
    void SetUp() override {
        // All classes are registered before InitAllTypes, and the types are ready before the
        // library starts.
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterFeaturePackClasses();
        ASSERT_TRUE(InitAllTypes());
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
    }
    void TearDown() override {
        // Closes still waiting in the queue are run while the tree and the library stand, so none
        // is left over for the next test.
        PumpScreenMessages();
        if (hierarchy)
            hierarchy->Clear();
        // A second library cannot start while one lives, so this one has to go before the next
        // test's SetUp.
        library.reset();
    }
    // A screen in a scene of the project's current hierarchy, with logging "OnOpen" and
    // "OnClose" members.
    std::shared_ptr<RecordingMoreGames> PlaceScreen() {
        hierarchy = CreateHierarchy(false, false);
        // The project is made both the owner of the tree and the holder of it as its current scene
        // hierarchy. The screen finds its dialogs through the first, and the dialog test changes
        // the second to make the screen ignore them.
        hierarchy->SetOwner(project);
        project->SetSceneHierarchy(hierarchy);
        scene = MakeScreenPart<RectScene>();
        scene->SetHierarchy(hierarchy);
        AdoptScreenPart(hierarchy->GetRoot(), scene);
        auto screen = MakeScreenPart<RecordingMoreGames>(calls);
        screen->SetHierarchy(hierarchy);
        AdoptScreenPart(scene, screen);
        held.push_back(screen);
        for (const char* group : {"OnOpen", "OnClose"}) {
            const auto member = MakeScreenPart<LoggingGroupAction>(calls);
            // The part before the underscore names the event group the member belongs to, so
            // opening the screen runs "OnOpen_log" and closing it "OnClose_log".
            member->SetName(std::string(group) + "_log");
            member->SetHierarchy(hierarchy);
            AdoptScreenPart(screen, member);
            held.push_back(member);
        }
        // Comes last, because it lays the screen over its scene and connects it to the project's
        // dialogs; both need the links made above.
        screen->OnCreated(false);
        return screen;
    }

    NullEngineCore core;
    ScopedEngineCore scoped{&core};
    std::shared_ptr<FeaturePackObjectsLibrary> library;
    // Member initializers run before SetUp, so the project is made before the classes are
    // registered.
    std::shared_ptr<CProject> project = MakeScreenPart<CProject>();
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<RectScene> scene;
    Calls calls;
    // Children are listed, not owned, by their parents.
    std::vector<std::shared_ptr<CHierarchyObject>> held;
};

TEST_F(PublisherScreensTest, TheScreenLiesOverItsScenesWorkingRectangle) {
    struct Case {
        const char* name;
        rect area;
        vec2 scale;
    };
    // The size is the rectangle's own, and the scale is that size over its whole part. The offset
    // corner is 1195 - (-171) = 1366 wide, scale 1, and 780.25 - 12 = 768.25 high, scale 768.25 /
    // 768. A width of 0.5 has the whole part 0, so its scale stays 1.
    const Case cases[] = {
        {"whole sizes", {0.0f, 0.0f, 1024.0f, 768.0f}, {1.0f, 1.0f}},
        {"a fractional width", {0.0f, 0.0f, 1365.5f, 768.0f}, {1365.5f / 1365.0f, 1.0f}},
        {"an offset corner", {-171.0f, 12.0f, 1195.0f, 780.25f}, {1.0f, 768.25f / 768.0f}},
        // Under one unit the division would be by zero.
        {"narrower than a unit", {10.0f, 0.0f, 10.5f, 768.0f}, {1.0f, 1.0f}},
        {"without height", {0.0f, 5.0f, 1024.0f, 5.0f}, {1.0f, 1.0f}},
    };
    const auto screen = PlaceScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->area = c.area;
        // Rotation, input and scale are spoiled before each layout, so the checks below prove that
        // it resets them and does not merely leave the defaults.
        screen->SetRotation(0.7f);
        screen->SetNoInput(true);
        screen->SetScale({3.0f, 3.0f});
        screen->OnCreated(false);
        EXPECT_EQ(screen->GetPosition().x, c.area.left);
        EXPECT_EQ(screen->GetPosition().y, c.area.top);
        EXPECT_FLOAT_EQ(screen->GetWidth(), c.area.right - c.area.left);
        EXPECT_FLOAT_EQ(screen->GetHeight(), c.area.bottom - c.area.top);
        EXPECT_EQ(screen->GetRotation(), 0.0f);
        EXPECT_FLOAT_EQ(screen->GetScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(screen->GetScale().y, c.scale.y);
        EXPECT_FALSE(screen->IsNoInput());
    }

    // A screen made by a load waits for the load's end; OnLoaded lays it out.
    scene->area = {0.0f, 0.0f, 800.0f, 600.0f};
    // The width stays 1024, left by the last case above, although the scene is now 800 wide.
    screen->OnCreated(true);
    EXPECT_FLOAT_EQ(screen->GetWidth(), 1024.0f);
    screen->OnLoaded();
    EXPECT_FLOAT_EQ(screen->GetWidth(), 800.0f);

    // Outside a scene nothing moves.
    const auto loose = MakeScreenPart<CFPK4UI>();
    loose->SetPosition({5.0f, 6.0f});
    loose->SetWidth(40.0f);
    // There is no parent scene to measure, so the position and width set just before must survive.
    loose->FitToScene();
    EXPECT_EQ(loose->GetPosition().x, 5.0f);
    EXPECT_EQ(loose->GetWidth(), 40.0f);
}

TEST_F(PublisherScreensTest, TheSceneClassesWorkingRectangleIsTheirWholeSize) {
    const auto fixed = MakeScreenPart<CNonWideScene2D>();
    EXPECT_EQ(Edges(fixed->GetSceneRect()), (std::vector<float>{0.0f, 0.0f, 1024.0f, 768.0f}));
    // Without a project a scene is the default size.
    const auto wide = MakeScreenPart<CWideScene2D>();
    EXPECT_EQ(Edges(wide->GetSceneRect()), (std::vector<float>{0.0f, 0.0f, 1024.0f, 768.0f}));
}

TEST_F(PublisherScreensTest, TheScreenIsNeverUnderThePointerAndTakesOnlySimpleTouches) {
    const auto screen = PlaceScreen();
    EXPECT_FALSE(screen->ContainsPoint({512.0f, 384.0f}));
    screen->SetNoInput(true);
    EXPECT_FALSE(screen->ContainsPoint({512.0f, 384.0f})) << "a pass-through widget would answer true";
    std::set<std::int32_t> kinds;
    // The sets are compared whole, so any further gesture kind the screen asked for would fail
    // here.
    screen->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureSimpleTouch}));
}

// OnEnter only marks the screen as pending. The next Update runs the open group and posts the
// close, and the close group runs when the message loop gets to it. The log is checked between
// these steps, so the order is pinned as well as the outcome.
TEST_F(PublisherScreensTest, EachEntryOpensOnTheNextUpdateAndClosesAfterTheNextDispatch) {
    const auto screen = PlaceScreen();
    screen->Update(0.016f);
    EXPECT_TRUE(calls.empty()) << "nothing opens before an entry";

    // A second round shows that an entry after a close arms the screen again.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        calls.clear();
        screen->OnEnter();
        EXPECT_TRUE(screen->IsOpenPending());
        EXPECT_TRUE(calls.empty());
        screen->Update(0.016f);
        EXPECT_FALSE(screen->IsOpenPending());
        EXPECT_EQ(calls, (Calls{"OnOpen_log"}));
        screen->Update(0.016f);
        EXPECT_EQ(calls, (Calls{"OnOpen_log"})) << "opened once per entry; the close waits for the loop";
        // At least one, not exactly one, since other messages of the thread are counted too.
        EXPECT_GE(PumpScreenMessages(), 1);
        EXPECT_EQ(calls, (Calls{"OnOpen_log", "OnClose_log"}));
        // Draining the queue and updating once more must bring neither a second close nor a new
        // open; the log keeps its two entries.
        PumpScreenMessages();
        screen->Update(0.016f);
        EXPECT_EQ(calls.size(), 2u);
    }

    // The base screen opens to nothing.
    const auto plain = MakeScreenPart<CFPK4UI>();
    // The entry is still used up by the Update, but no close is posted, hence the count of 0
    // below.
    plain->OnEnter();
    plain->Update(0.016f);
    EXPECT_FALSE(plain->IsOpenPending());
    EXPECT_EQ(PumpScreenMessages(), 0);
}

TEST_F(PublisherScreensTest, AClosePendingForAGoneOrDestroyedScreenRunsNothing) {
    auto screen = PlaceScreen();
    screen->OnEnter();
    screen->Update(0.016f);
    ASSERT_EQ(calls, (Calls{"OnOpen_log"}));
    // Destroyed but still held: its members are gone with it.
    screen->Destroy();
    EXPECT_TRUE(screen->GetChildren().empty());
    PumpScreenMessages();
    EXPECT_EQ(calls, (Calls{"OnOpen_log"}));

    // Freed before the loop runs the close.
    calls.clear();
    auto freed = MakeScreenPart<CFPK4MoreGames>();
    const auto member = MakeScreenPart<LoggingGroupAction>(calls);
    member->SetName("OnClose_log");
    AdoptScreenPart(freed, member);
    freed->OnEnter();
    freed->Update(0.016f);
    // A weak pointer watches the screen without holding it. If something else still held it, the
    // test would not cover a freed screen, so it stops at the assertion below.
    std::weak_ptr<CFPK4MoreGames> watch = freed;
    freed.reset();
    ASSERT_TRUE(watch.expired());
    // The member is still held here, so the empty log does not come from the member having gone
    // with the screen.
    PumpScreenMessages();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PublisherScreensTest, ADialogOverTheScreensSceneAsksItToHideAndADestroyedScreenHearsNone) {
    const auto screen = PlaceScreen();
    // The screen was connected by OnCreated inside PlaceScreen.
    project->FireTrigger("OnShowDialog");
    EXPECT_EQ(calls, (Calls{"hide"}));

    // A dialog over another scene is none of its business.
    calls.clear();
    const std::shared_ptr<CHierarchy> other = CreateHierarchy(false, false);
    // The screen stays connected and in its tree; what changes is that its tree is no longer the
    // project's current one.
    project->SetSceneHierarchy(other);
    project->FireTrigger("OnShowDialog");
    EXPECT_TRUE(calls.empty());
    project->SetSceneHierarchy(hierarchy);
    other->Clear();

    // Loaded as well as made: each path connects once, each connection hears each dialog.
    screen->OnLoaded();
    project->FireTrigger("OnShowDialog");
    EXPECT_EQ(calls, (Calls{"hide", "hide"}));

    calls.clear();
    screen->Destroy();
    // The trigger itself is gone once its last connection is removed, not merely left without
    // listeners.
    EXPECT_FALSE(project->FindTrigger("OnShowDialog")) << "both connections went with the screen";
    project->FireTrigger("OnShowDialog");
    EXPECT_TRUE(calls.empty()) << "the destroyed screen is still held here, yet no dialog reaches it";

    // Without a project there is nothing to connect to, and nothing to hear.
    const auto alone = MakeScreenPart<RecordingMoreGames>(calls);
    alone->OnCreated(false);
    // Calls the handler directly, since no project is there to fire the trigger.
    alone->DoShowDialogNotify();
    EXPECT_TRUE(calls.empty());
}

// With a more-games screen as target, action 0 shows it and the other values tried hide it.
// Without one, or with a screen of another class, the action turns to the service, and Execute
// answers whether there was one to call.
TEST_F(PublisherScreensTest, TheMoreGamesActionDrivesAScreenOrElseTheService) {
    const auto screen = PlaceScreen();
    const auto action = MakeScreenPart<CFPShowMoreGamesAction>();
    struct Case {
        const char* name;
        std::int32_t action;
        // Typed as the general object so that a screen of the wrong class can be given too.
        std::shared_ptr<CHierarchyObject2D> target;
        bool withPlatformHub;
        bool withRecordingHub;
        Calls calls;
    };
    const auto otherClass = MakeScreenPart<CFPK4UI>();
    const Case cases[] = {
        {"show the screen", 0, screen, true, true, {"show"}},
        {"action 5 hides it", 5, screen, true, true, {"hide"}},
        {"action -1 hides it", -1, screen, true, true, {"hide"}},
        {"no screen", 0, nullptr, false, true, {"more games service"}},
        {"a screen of another class", 1, otherClass, false, true, {"more games service"}},
    };
    // The platform's hub comes first because the recording hub replaces it in the core and is not
    // taken out again.
    for (const bool recording : {false, true}) {
        if (recording)
            core.featurePack = std::make_shared<MoreGamesHub>(calls);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (recording ? " (recording hub)" : " (this platform's hub)"));
            calls.clear();
            action->action = c.action;
            action->screen = c.target;
            EXPECT_EQ(action->Execute(), recording ? c.withRecordingHub : c.withPlatformHub);
            // The table names the service call for both rounds. This platform's hub has no such
            // service, so in the first round the expected log is empty and Execute answers false.
            const bool serviceCall = !c.calls.empty() && c.calls[0] == "more games service";
            EXPECT_EQ(calls, serviceCall && !recording ? Calls{} : c.calls);
        }
    }
    // A reference whose object is gone falls back to the service.
    calls.clear();
    auto gone = MakeScreenPart<CFPK4MoreGames>();
    action->screen = gone;
    // The action does not keep its screen alive, so this frees it and leaves the reference
    // pointing at nothing.
    gone.reset();
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(calls, (Calls{"more games service"}));
    // Without the library there is no service.
    library.reset();
    // The recording hub was found through the library until now; with the library gone the look-up
    // fails and the action reports false.
    EXPECT_FALSE(action->Execute());
}

} // namespace
} // namespace Velto::Test
