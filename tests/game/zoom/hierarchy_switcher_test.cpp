// Hierarchy switchers: the click sequence with and without a transition scenario and the
// input block it holds, the project's collection of active switchers, touch taps and the
// highlight clone, the zoom on switch, hover and the context-text label.
#include "game/zoom/hierarchy_switcher.h"

#include "core/device_type_info_interface.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "hierarchy/hierarchy_io.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/condition.h"
#include "support/engine_doubles.h"
#include "support/game_kit.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Writes "entered <name>" into the kit's log when a switcher fires "AfterEnterTarget".
class CEnteredRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Puts the method under the name "Entered", because MakeSwitcher connects the
    // "AfterEnterTarget" trigger to it by that name and not by a C++ pointer.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("Entered", &CEnteredRecorder::Entered));
        return true;
    }
    // The text is fixed, so the log shows how often and in what order switchers fired, but not
    // which one did. With no active log the call does nothing.
    void Entered() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("entered target");
    }
};

VELTO_RTTI_CLASS(CEnteredRecorder, CHierarchyObject, "CTestEnteredRecorder", 0);

// A condition that refuses each check. ClickOutcomes creates it through its registered name
// "CTestFalseCondition", so SetUp touches its class info before the test needs it.
class CFalseCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return false; }
};

VELTO_RTTI_CLASS(CFalseCondition, CCondition, "CTestFalseCondition", 0);

// A switcher whose context text shows, as the location switchers' does.
class CTextSwitcher : public CHierarchySwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The hover and label tests use this class instead of the plain switcher, since both look for
    // the context text.
    bool ShowsContextText() const override { return true; }
};

VELTO_RTTI_CLASS(CTextSwitcher, CHierarchySwitcher, "CTestTextSwitcher", 0);

// An inventory whose answer a test sets by hand. It starts with an item selected, the state in
// which a click does not switch, so a test that wants a normal click has to set selected to false.
class SelectingInventory final : public InstalledService<IInventoryService, &GetInventoryService, &SetInventoryService> {
public:
    using InstalledService::InstalledService;
    void UseItemOnObject(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) override {}
    bool HasSelectedItem() override { return selected; }
    bool selected = true;
};

// A HUD that answers from two public fields and logs only the plain cursor text calls. Both fields
// are null until a test fills them: the touch tests set the parent and the template of the
// highlight, while the hover test leaves them null and reads only the log.
class HighlightHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string& text, const color&, const std::string&) override {
        log.push_back("cursor text " + text);
    }
    void HideCursorText() override { log.push_back("cursor text hidden"); }
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return hudObject; }
    std::shared_ptr<CHierarchyObject> GetTouchSwitcherScenario() override { return highlightTemplate; }

    std::shared_ptr<CHierarchyObject> hudObject;
    std::shared_ptr<CHierarchyObject> highlightTemplate;
};

// A platform index that is no desktop, for the touch cases.
constexpr std::int32_t kTouchPlatform = 2;
// Mouse events become touches.
constexpr std::int32_t kMouseToTouch = 0x12;

// The kit's hierarchy is scene A of a project of its own hierarchy: project > content >
// locations A and B, each entry holding its scene's hierarchy.
class HierarchySwitcherTest : public GameKit {
protected:
    // Builds the project around the kit's hierarchy. The ASSERT lines return from here at the
    // first failure, which leaves the later members null.
    void SetUp() override {
        GameKit::SetUp();
        // These calls come before InitAllTypes so that the test's own classes are known by the
        // time types are initialised and objects are made from them.
        CEnteredRecorder::StaticClassInfo();
        CTextSwitcher::StaticClassInfo();
        CFalseCondition::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        input = std::make_shared<CNewInput>();
        ASSERT_TRUE(input->Init(input));
        core.input = input;
        projectHierarchy = CreateHierarchy(false, false);
        project = DynamicCast<CProject>(
            projectHierarchy->NewObjectOfClass("project", CProject::StaticClassInfo(), nullptr));
        ASSERT_TRUE(project);
        content = DynamicCast<CProject_GameContent>(
            projectHierarchy->NewObjectOfClass("Main game", CProject_GameContent::StaticClassInfo(), project));
        ASSERT_TRUE(content);
        nodeA = MakeNode("A", "a.scene");
        nodeB = MakeNode("B", "b.scene");
        // Both nodes exist and carry their file names before the registry is prepared, and the
        // hierarchies are attached to their entries only after that.
        content->PrepareContentRegistry();
        sceneB = CreateHierarchy(false, false);
        // The kit's own hierarchy becomes the content of node A. A switcher made in it and aimed
        // at nodeA therefore points at the scene it already stands in, which the "own hierarchy"
        // case relies on.
        ASSERT_TRUE(content->SetEntryHierarchy(*nodeA, hierarchy));
        ASSERT_TRUE(content->SetEntryHierarchy(*nodeB, sceneB));
        hierarchy->SetOwner(project);
    }
    // Clears the hierarchies while the project and the input still exist, then drops the
    // references, and runs the kit's teardown last. The null checks matter because gtest calls
    // TearDown even when an ASSERT ended SetUp early.
    void TearDown() override {
        if (hierarchy)
            hierarchy->Clear();
        if (sceneB)
            sceneB->Clear();
        if (projectHierarchy)
            projectHierarchy->Clear();
        project.reset();
        content.reset();
        nodeA.reset();
        nodeB.reset();
        sceneB.reset();
        projectHierarchy.reset();
        core.input.reset();
        input.reset();
        GameKit::TearDown();
    }

    // Creates the node as a location but returns it as the more general hierarchy node. The file
    // name goes in through the reflected "Filename" property.
    std::shared_ptr<CProject_Hierarchy> MakeNode(const std::string& name, const std::string& file) {
        auto node = DynamicCast<CProject_Hierarchy>(
            projectHierarchy->NewObjectOfClass(name, CProject_Location::StaticClassInfo(), content));
        node->FindProperty("Filename", "")->SetString(file);
        return node;
    }

    // Makes a switcher of 100 by 50 aimed at scene B, with a recorder of its own listening for
    // "AfterEnterTarget". The recorder is made without the parent, so it does not become a child
    // of the switcher's scene. Its name is built from the switcher's, so two switchers with
    // different names get different recorders.
    std::shared_ptr<CHierarchySwitcher> MakeSwitcher(const std::string& name = "ToB",
                                                     const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto switcher = Make<CHierarchySwitcher>(name, parent);
        switcher->SetTarget(nodeB);
        switcher->SetWidth(100.0f);
        switcher->SetHeight(50.0f);
        auto recorder = Make<CEnteredRecorder>(name + "Recorder");
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(switcher->ConnectTrigger("AfterEnterTarget", std::static_pointer_cast<CRttiClass>(recorder),
                                             "Entered", false));
        return switcher;
    }

    // The forced time gives the scenario a length even when it has no tracks, so a test can wait
    // for its end without animating anything.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds) {
        auto scenario = Make<CScenario>(name);
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(seconds);
        return scenario;
    }

    // What the project's switch processing does with an active switcher.
    int CollectActiveSwitchers() {
        int collected = 0;
        // The search starts at the root of the kit's hierarchy, so only switchers in scene A are
        // found; scene B is not visited.
        const auto switchers = hierarchy->GetRoot()->CollectDescendantsOfClass(CHierarchySwitcher::StaticClassInfo());
        for (const auto& object : switchers->GetObjects()) {
            auto switcher = DynamicCast<CHierarchySwitcher>(object);
            const auto active = switcher->FindProperty("Active", "");
            if (!active->GetBoolValue())
                continue;
            // Active is cleared before the trigger fires, so whatever the trigger runs already
            // sees an inactive switcher, and a second call does not collect the same switch again.
            active->SetBool(false);
            switcher->FireTrigger("AfterEnterTarget");
            ++collected;
        }
        return collected;
    }

    // Asks only the input manager's filter. A widget that is invisible or has its own input
    // switched off is not reported as blocked for that reason.
    bool InputBlocked(const std::shared_ptr<CHierarchyObject>& widget) {
        return !input->GetWidgetsInputManager()->GetFilter().IsWidgetAllowed(widget.get());
    }

    // The same object is also held by core.input, so TearDown resets both.
    std::shared_ptr<CNewInput> input;
    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
    std::shared_ptr<CProject_Hierarchy> nodeA;
    std::shared_ptr<CProject_Hierarchy> nodeB;
    std::shared_ptr<CHierarchy> sceneB;
};

// Follows one switch through its stages: the click fires "OnMove" and blocks input, the end of the
// scenario makes the switcher active and lifts the block, and the collection clears it and fires
// "AfterEnterTarget".
TEST_F(HierarchySwitcherTest, TransitionBlocksInputUntilItsEndThenTheProjectCollects) {
    auto switcher = MakeSwitcher();
    auto other = Make<CPanel>("Other");
    switcher->SetSwitchScenario(MakeScenario("Transition", 0.25f));
    LogEvent(switcher, "OnMove");
    ASSERT_EQ(switcher->FindTargetContent(), sceneB);

    switcher->MouseClick(0, vec2{10.0f, 10.0f});
    EXPECT_FALSE(switcher->IsActiveSwitcher()) << "waits for the transition";
    EXPECT_TRUE(InputBlocked(other));
    EXPECT_TRUE(InputBlocked(switcher));
    EXPECT_EQ(TakeLog(), GameKitLog{"OnMove"});
    switcher->MarkSwitchAllowedOnSave();
    EXPECT_FALSE(switcher->IsSwitchAllowedOnSave()) << "only an active switcher is marked";

    // The two runs bracket the end of the 0.25 s transition: after 8 frames it must still be
    // waiting, after 18 it must be over. The exact frame is left open.
    RunFrames(8);
    EXPECT_FALSE(switcher->IsActiveSwitcher());
    RunFrames(10);
    EXPECT_TRUE(switcher->IsActiveSwitcher());
    EXPECT_FALSE(InputBlocked(other));

    switcher->MarkSwitchAllowedOnSave();
    EXPECT_TRUE(switcher->IsSwitchAllowedOnSave());
    EXPECT_EQ(CollectActiveSwitchers(), 1);
    EXPECT_FALSE(switcher->IsActiveSwitcher());
    EXPECT_FALSE(switcher->IsSwitchAllowedOnSave()) << "clearing Active clears the mark";
    // "OnMove" was taken from the log earlier, so the single entry left here also shows that the
    // move event did not fire a second time.
    EXPECT_EQ(TakeLog(), GameKitLog{"entered target"});

    // The scenario's end is no longer connected: replaying it switches nothing.
    DynamicCast<CScenario>(hierarchy->GetRoot()->FindChild("Transition"))->Play();
    // 20 frames outlast the replay, as the first run was over within 18.
    RunFrames(20);
    EXPECT_FALSE(switcher->IsActiveSwitcher());
}

// Each row ends in one of three ways: active at once, waiting behind an input block, or neither
// because the click was refused. A looping transition has no end to wait for, so it counts like
// having no scenario.
TEST_F(HierarchySwitcherTest, ClickOutcomes) {
    const struct {
        const char* name;
        bool scenario;
        bool loop;
        bool itemSelected;
        bool conditionFails;
        bool ownHierarchy;
        bool activeAtOnce;
        bool blocked;
    } cases[] = {
        {"no scenario", false, false, false, false, false, true, false},
        {"looping transition", true, true, false, false, false, true, false},
        {"item selected", false, false, true, false, false, false, false},
        {"condition fails", false, false, false, true, false, false, false},
        {"own hierarchy", false, false, false, false, true, false, false},
        {"plain transition", true, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one tree, so the row's name is added to each object's name to keep the
        // rows apart.
        auto switcher = MakeSwitcher(std::string("S") + c.name);
        auto other = Make<CPanel>(std::string("P") + c.name);
        if (c.scenario) {
            auto scenario = MakeScenario(std::string("T") + c.name, 0.25f);
            scenario->SetAutoLoop(c.loop);
            switcher->SetSwitchScenario(scenario);
        }
        // A new inventory for each row, living until the end of the loop body. It has to be there
        // before the click, and its default of a selected item is overwritten by the row's value.
        SelectingInventory inventory(log);
        inventory.selected = c.itemSelected;
        if (c.conditionFails) {
            // The condition is placed below a plain child named "Conditions" of the switcher, and
            // that is enough for the click to be refused.
            auto conditions = hierarchy->NewObject("Conditions", "CHierarchyObject", switcher);
            ASSERT_TRUE(hierarchy->NewObject("Never", "CTestFalseCondition", conditions));
        }
        if (c.ownHierarchy)
            switcher->SetTarget(nodeA);
        switcher->MouseClick(0, vec2{});
        EXPECT_EQ(switcher->IsActiveSwitcher(), c.activeAtOnce);
        EXPECT_EQ(InputBlocked(other), c.blocked);
        // The transition is not played to its end here, so its block would stay in the filter and
        // spoil the result of a row added after it.
        input->GetWidgetsInputManager()->GetFilter().RemoveAllEntries();
    }
}

// Walks through what a first tap needs in order to highlight instead of switch: touch input, a
// platform that is no desktop, touch highlighting on the switcher, no one-tap flag, and touch
// effects left on in the project. Each is shown to matter by changing it.
TEST_F(HierarchySwitcherTest, TouchNeedsTwoTapsUnlessOneTapSwitch) {
    auto templ = MakeScenario("Highlight template", 1.0f);
    auto glow = Make<CPanel>("Glow");
    auto track = Make<CTrack>("Track", templ);
    // The panel lies outside the template, and the clone's track still drives it. That is why the
    // hint image and the position are checked on glow, not on a copy.
    track->SetTargetObject(glow);
    auto hudObject = Make<CPanel>("HUD");
    HighlightHud hud(log);
    hud.hudObject = hudObject;
    hud.highlightTemplate = templ;

    auto switcher = MakeSwitcher();
    switcher->SetTouchHighlight(true);
    switcher->SetHintImageName("hint.png");
    switcher->SetPosition({300.0f, 200.0f});
    EXPECT_FALSE(switcher->NeedsSecondTap()) << "no touch input";
    // With the platform index at 0 while touch is on, the desktop check alone has to give the
    // refusal. The index changes only afterwards, so each expectation differs from the one before
    // it by one condition.
    core.platformIndex = 0;
    input->SetSimulationMode(kMouseToTouch);
    ASSERT_TRUE(input->HasTouch());
    EXPECT_FALSE(switcher->NeedsSecondTap()) << "platform index 0 is a desktop";
    core.platformIndex = kTouchPlatform;
    ASSERT_FALSE(IsDesktopPlatform(kTouchPlatform));
    EXPECT_TRUE(switcher->NeedsSecondTap());

    switcher->MouseClick(3, vec2{});
    EXPECT_FALSE(switcher->IsActiveSwitcher());
    ASSERT_TRUE(switcher->IsHighlighted());
    const auto clone = switcher->GetHighlightClone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetParent(), hudObject);
    EXPECT_TRUE(clone->IsAutoLoop());
    EXPECT_TRUE(clone->IsPlaying());
    EXPECT_EQ(glow->GetTextureName(), "hint.png");
    EXPECT_EQ(glow->GetPositionAbsolute().x, switcher->GetPositionAbsolute().x);

    switcher->MouseClick(3, vec2{});
    EXPECT_TRUE(switcher->IsActiveSwitcher()) << "the second tap switches";
    EXPECT_FALSE(switcher->IsHighlighted());
    // The removal of the clone is checked after one frame, not directly after the tap.
    RunFrames(1);
    EXPECT_EQ(hudObject->GetChildCount(), 0u) << "the stopped clone is deleted";

    // The touch platform and the simulated touch are still in force, so the one-tap flag is the
    // only reason why this switcher needs no second tap.
    auto oneTap = MakeSwitcher("OneTap");
    oneTap->SetTouchHighlight(true);
    oneTap->SetOneTapSwitch(true);
    EXPECT_FALSE(oneTap->NeedsSecondTap());
    oneTap->MouseClick(3, vec2{});
    EXPECT_TRUE(oneTap->IsActiveSwitcher());
    EXPECT_FALSE(oneTap->IsHighlighted());

    // The settings apply to the whole project, so they are registered last; earlier they would
    // have turned off the highlight the first switcher is tested for.
    auto settings = DynamicCast<CProject_TapSettings>(
        projectHierarchy->NewObjectOfClass("Tap settings", CProject_TapSettings::StaticClassInfo(), project));
    settings->enableTouchEffectsOnSwitchers = false;
    project->RegisterTapSettings(settings);
    auto plain = MakeSwitcher("NoEffects");
    plain->SetTouchHighlight(true);
    EXPECT_FALSE(plain->NeedsSecondTap());
    plain->MouseClick(3, vec2{});
    EXPECT_TRUE(plain->IsActiveSwitcher());
}

// A release counts as elsewhere when the widget passed in is not the switcher. A release on the
// switcher keeps the highlight, without which a second tap would find nothing to confirm.
TEST_F(HierarchySwitcherTest, ReleasingElsewhereRemovesTheHighlight) {
    auto templ = MakeScenario("Highlight template", 1.0f);
    auto glow = Make<CPanel>("Glow");
    Make<CTrack>("Track", templ)->SetTargetObject(glow);
    auto hudObject = Make<CPanel>("HUD");
    HighlightHud hud(log);
    hud.hudObject = hudObject;
    hud.highlightTemplate = templ;
    input->SetSimulationMode(kMouseToTouch);
    auto switcher = MakeSwitcher();
    // Highlights without a tap. The hint flag is a second state beside the highlight, and both
    // must be gone at the end.
    switcher->HighlightForHint(true);
    ASSERT_TRUE(switcher->IsHighlighted());
    EXPECT_TRUE(switcher->IsHighlightForHint());
    switcher->OnPointerUp(switcher, vec2{}, 0);
    EXPECT_TRUE(switcher->IsHighlighted()) << "released on the switcher itself";
    switcher->OnPointerUp(glow, vec2{}, 0);
    EXPECT_FALSE(switcher->IsHighlighted());
    EXPECT_FALSE(switcher->IsHighlightForHint());
}

// Works out the expected camera rectangle from the scene's own functions and compares it with
// where the camera stops. The divisor is the scale over 100 with a floor of 1: 50 gives 1, 200
// gives 2.
TEST_F(HierarchySwitcherTest, ZoomOnSwitch) {
    const struct {
        const char* name;
        float scale;
        bool customOffset;
        float divisor;
    } cases[] = {
        {"scale 100 keeps the camera size", 100.0f, false, 1.0f},
        {"scale below 100 as 100", 50.0f, false, 1.0f},
        {"scale 200 to the custom offset", 200.0f, true, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene for each row, so that the zoomed camera of one row is not the starting point of
        // the next.
        auto scene = Make<CBaseScene2D>(std::string("Scene ") + c.name);
        const SceneZoomOptions options = scene->GetDefaultZoomOptions();
        const float visible = std::hypot(RectWidth(options.visible), RectHeight(options.visible));
        const vec2 camera = scene->GetCameraSize();
        // The zoom is the visible diagonal over the wanted one. With both diagonals at 1280 and a
        // divisor of 2 it is 1280 / 640 = 2. The lower limit of 1 keeps the division valid for a
        // tiny or empty camera.
        const float zoom = visible / std::max(std::hypot(camera.x, camera.y) / c.divisor, 1.0f);
        auto switcher = MakeSwitcher(std::string("Z") + c.name, scene);
        switcher->SetPosition({200.0f, 100.0f});
        switcher->SetPivot({10.0f, 20.0f});
        switcher->SetZoomOnSwitch(true, c.scale);
        switcher->SetCustomOffset(c.customOffset, vec2{0.0f, 0.0f});
        // The custom offset replaces the pivot as the point to zoom at, so (0, 0) is used there
        // and (10, 20) in the other rows.
        const vec2 local = c.customOffset ? vec2{0.0f, 0.0f} : switcher->GetPivot();
        rect expected{};
        // Computed before SwitchToTarget, because from then on the camera is moving.
        scene->ComputeZoomRect(scene->ScreenToLocal(switcher->LocalToWorld(local, true)), vec2{zoom, zoom}, false,
                               expected);
        switcher->SwitchToTarget();
        EXPECT_TRUE(switcher->IsActiveSwitcher());
        // No fade filed with the project: half a second.
        RunFrames(29);
        // Only the row that really changes the camera size is required to be still moving; for the
        // other rows the camera's state at this point is left open.
        if (c.divisor > 1.0f) {
            EXPECT_TRUE(scene->IsCameraAnimating());
        }
        RunFrames(6);
        EXPECT_FALSE(scene->IsCameraAnimating());
        const rect reached = scene->GetCameraRect();
        EXPECT_NEAR(reached.left, expected.left, 1e-2f);
        EXPECT_NEAR(reached.top, expected.top, 1e-2f);
        EXPECT_NEAR(RectWidth(reached), RectWidth(expected), 1e-2f);
        // A second check that does not use ComputeZoomRect. For scale 200, visible / zoom is half
        // the camera's diagonal, so the factor is 0.5 and a camera 1024 wide must end about 512
        // wide. In the other rows the width stays as it was.
        EXPECT_NEAR(RectWidth(reached), camera.x * (c.divisor > 1.0f ? visible / zoom / std::hypot(camera.x, camera.y) : 1.0f),
                    1.0f);
    }
}

// Entering and leaving must act on one running scenario: leaving turns its direction and keeps its
// time, so the highlight fades back from where it had got to.
TEST_F(HierarchySwitcherTest, HoverSetsTheCursorAndReversesTheHighlightScenario) {
    HighlightHud hud(log);
    auto switcher = Make<CTextSwitcher>("Door");
    switcher->SetCursorContextText("Door_Text");
    auto glow = MakeScenario("Glow", 1.0f);
    switcher->SetHighlightScenario(glow);
    switcher->SetCursorName("Go");
    switcher->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(CHierarchySwitcher::kCursorLayer), "Go");
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(glow->GetForwardDirectionProperty());
    // 16 frames leave the one-second scenario partway, so a restart or a jump to the end would
    // show up in the time compared below.
    RunFrames(16);
    const float reached = glow->GetTime();
    switcher->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(CHierarchySwitcher::kCursorLayer), "");
    EXPECT_TRUE(glow->IsPlaying()) << "reversed, not restarted";
    EXPECT_FALSE(glow->GetForwardDirectionProperty());
    EXPECT_FLOAT_EQ(glow->GetTime(), reached);
    EXPECT_EQ(TakeLog(), (GameKitLog{"cursor text Door_Text", "cursor text hidden"}));

    // The name "Go" is still set, so the result shows that the custom cursor wins over the named
    // one.
    switcher->SetCustomCursor("own.png");
    switcher->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(CHierarchySwitcher::kCursorLayer), "own.png");
    EXPECT_TRUE(glow->GetForwardDirectionProperty());
}

// With a screen width W, the label is W + 300 wide and the panel's centre lies at W + 100. The
// label's left edge x would be W + 100 - 20 - (W + 300) = -220 and its right edge W + 80, so it
// crosses both sides whatever W is.
TEST_F(HierarchySwitcherTest, ContextLabelMovesLeftWhenItWouldLeaveBothEdges) {
    // Off the desktop the game resolution is the host's client size.
    HeadlessHost host;
    core.host = &host;
    // The host is set before the project's loading step, and the resolution is read after it, so
    // the sizes below follow from that host.
    project->OnLoaded();
    const SIntSize screen = CProject::GetGameResolution();
    const float width = static_cast<float>(screen.width);
    auto clone = MakeScenario("Clone", 1.0f);
    auto label = Make<CLabel>("Text", clone);
    label->SetWidth(width + 300.0f);
    label->SetHeight(20.0f);
    // Hidden at first, so that its visibility at the end can only come from the call under test.
    label->SetVisible(false);
    auto panel = Make<CPanel>("Glow");
    panel->SetPivotInCenter(true);
    panel->SetWidth(40.0f);
    panel->SetHeight(40.0f);
    panel->SetPositionAbsolute({width + 100.0f, 100.0f});
    auto switcher = Make<CTextSwitcher>("Door");
    switcher->SetCursorContextText("Door_Text");
    switcher->ShowContextTextOnHighlight(clone, panel);
    // Read back from the label after the call, so the formula uses the width the label really has
    // at that point.
    const float s = label->GetWidth();
    const float q = 40.0f;
    const float x = panel->GetPositionAbsolute().x - q / 2.0f - s;
    // Past both edges: the right-edge rule is tested first and moves it further left.
    ASSERT_LT(x, 0.0f);
    ASSERT_GT(x + s, width);
    // The shift is a gap of 10 plus the label's and the panel's widths. If the label keeps its set
    // width on a screen 1024 wide, x = -220 becomes -220 - 10 - (1324 + 40) = -1594.
    EXPECT_NEAR(label->GetPositionAbsolute().x, x - 10.0f - (s + q), 1e-3f);
    // Lines up the label's bottom with the panel's: the centre at 100, plus half of 40, minus the
    // label's height of 20 gives 100.
    EXPECT_NEAR(label->GetPositionAbsolute().y, panel->GetPositionAbsolute().y + q / 2.0f - label->GetHeight(), 1e-3f);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(label->IsNoInput());
    EXPECT_EQ(label->GetText(), "Door_Text");
    core.host = nullptr;
}

// OnEnter and OnLeave must balance: the pointer listener that one adds the other removes, and a
// zoom begun in between is undone without waiting for frames.
TEST_F(HierarchySwitcherTest, EnteringListensForPointersAndLeavingUndoesTheSwitch) {
    auto manager = std::dynamic_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    ASSERT_TRUE(manager);
    auto scene = Make<CBaseScene2D>("Scene");
    auto switcher = MakeSwitcher("ToB", scene);
    EXPECT_TRUE(switcher->FindProperty("FixedSwitcher", "")->GetBoolValue()) << "made outside loading";
    // Counts are compared with this starting value, so listeners that are there already do not
    // matter.
    const std::size_t before = manager->GetListenerCount();
    switcher->OnEnter();
    EXPECT_EQ(manager->GetListenerCount(), before + 1);
    switcher->SetZoomOnSwitch(true, 300.0f);
    switcher->SwitchToTarget();
    // No frame runs between the switch and this call, so the camera is still at the start of its
    // zoom when the switcher is left.
    switcher->OnLeave();
    EXPECT_EQ(manager->GetListenerCount(), before);
    EXPECT_FALSE(scene->IsCameraAnimating()) << "unzoomed at once";
    EXPECT_EQ(scene->GetCameraSize().x, RectWidth(scene->GetZoomOptions().visible));

    const struct {
        std::int32_t edition;
        const char* key;
    } keys[] = {{0, "CursorContext_SE"}, {1, "CursorContext_CE"}, {2, "CursorContext_Extras"}, {5, "CursorContext"}};
    // Editions 0, 1 and 2 have keys of their own; 5 stands for a value outside them and gets the
    // plain key. The vector is new in each pass, so each comparison sees only what that one call
    // added.
    for (const auto& k : keys) {
        std::vector<std::string> values;
        EXPECT_TRUE(switcher->CollectPropertyValues("Cursor Context Text", k.edition, values, ""));
        EXPECT_EQ(values, std::vector<std::string>{k.key});
    }
}

} // namespace
} // namespace Velto::Test
