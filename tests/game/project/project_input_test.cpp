// The project's input hooks: taps that show tap indicators and count the misses that make
// the location switchers glow, touches that tell the scene's switchers, the tester
// gesture, the cursor object of a scene and the cursor at the edge of the game area.
#include "game/project/project_dialogs_fixture.h"

#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_settings.h"
#include "input/cursor_object.h"
#include "input/gesture_event_info.h"
#include "input/low_level_input_source.h"
#include "input/new_input.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/tap_indicator.h"

#include <tuple>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Records what the input service hands it; answers nothing else.
class FlagRecordingSource final : public ILowLevelInputSource {
public:
    // The listener is dropped and the other queries give fixed answers, so nothing the input
    // service asks for here changes what a test sees.
    void SetListener(const std::shared_ptr<ILowLevelInput>&) override {}
    std::uint32_t GetCapabilities() override { return kCapabilityMouse; }
    void UpdatePointerInside() override {}
    void SetPointerPosition(const vec2&) override {}
    vec2 GetPointerPosition() override { return {}; }
    bool ShowVirtualKeyboard(std::int32_t) override { return false; }
    void HideVirtualKeyboard() override {}
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsPointerOverWindow() override { return true; }
    vec2 GetWindowSize() override { return {800.0f, 600.0f}; }
    float GetDpi() override { return 96.0f; }
    // Appends one entry for every call, so a test can check both how often the flag was handed
    // over and with which value.
    bool SetFlag(bool flag) override {
        flags.push_back(flag);
        return true;
    }
    std::vector<bool> flags;
};

class ProjectInputTest : public ProjectDialogsFixture {
protected:
    // The project, the scene and the mini engine come from the base fixture, so its SetUp has to
    // run before anything here touches them.
    void SetUp() override {
        ProjectDialogsFixture::SetUp();
        settings = project->GetTapSettings();
        ASSERT_TRUE(settings);
        templates = Make();
        for (const char* name : {"OnTap", "OnTap_CE", "OnMissTap"})
            Add(templates, name, "CTapIndicator");
        // Child 1 is "OnTap_CE", the second template added by the loop. Its child "ce" marks it: a
        // copy with that child came from "OnTap_CE", a copy without children from one of the
        // others.
        Add(templates, "ce", "CHierarchyObject", templates->GetRoot()->GetChild(1));
        project->SetTemplatesHierarchy(templates);
    }

    // The location switchers "L1" and "L2", the derived "Derived" and the plain "Door",
    // collected as the project's switchers. The first two are the game's own: their glow
    // shows in the log as the comments it hides.
    void AddSwitchers() {
        // The tests address the switchers by this order: 0 is "L1", 1 is "L2", 2 is "Derived" and
        // 3 is "Door".
        for (const auto& [name, className] :
             {std::pair{"L1", "CLocationSwitcher"}, std::pair{"L2", "CLocationSwitcher"},
              std::pair{"Derived", "CTestDerivedLocationSwitcher"}, std::pair{"Door", "CTestTouchSwitcher"}})
            switchers.push_back(Add<CHierarchySwitcher>(scene, name, className, scene2D));
        project->CollectHierarchySwitchers();
    }
    // Looks at the direct children of the 2D scene and keeps their order, so the newest copy is
    // expected at the end of the result.
    std::vector<std::shared_ptr<CHierarchyObject>> Indicators() const {
        std::vector<std::shared_ptr<CHierarchyObject>> found;
        for (std::size_t index = 0; index < scene2D->GetChildCount(); ++index)
            if (DynamicCast<CTapIndicator>(scene2D->GetChild(index)))
                found.push_back(scene2D->GetChild(index));
        return found;
    }

    std::shared_ptr<CProject_TapSettings> settings;
    std::shared_ptr<CHierarchy> templates;
    std::vector<std::shared_ptr<CHierarchySwitcher>> switchers;
    LoggingCommentService comments;
};

// A miss below the limit touches the ordinary switchers, the miss that reaches it lights the two
// location switchers instead, and later ones do neither. Each case plays a row of hits and misses
// and compares the log and the final count.
TEST_F(ProjectInputTest, MissedTapsLightTheLocationSwitchersOnceAtTheLimit) {
    AddSwitchers();
    // The hit goes to "Door", the target of the tap, so "Door touched" is absent from the log of a
    // hit while "Derived touched" stays.
    const auto hit = switchers[3];
    // With both indicator settings off, the taps leave no indicator copies in the scene and the
    // cases are about the counting alone.
    settings->tapInGame = settings->missTapInGame = false;
    struct Case {
        const char* what;
        int limit;
        std::vector<bool> hits;
        Lines expected;
        int count;
    };
    const Lines touchedAll = {"Derived touched", "Door touched"};
    const Lines touchedButDoor = {"Derived touched"};
    // One line for "L1" and one for "L2"; a single line would mean that one of them stayed dark.
    const Lines lit = {"comments hidden", "comments hidden"};
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Traced for the second case with a limit of 3: two misses bring the count to 2, the hit sets
    // it back to 0, two more misses touch both switchers again, and the third reaches 3 and
    // lights. In the last case a hit sets the count to 0, which equals the limit, so it lights at
    // once, while the two misses move past 0 and log nothing.
    const Case cases[] = {
        {"the third miss of three lights, the fourth does nothing", 3, {false, false, false, false},
         join({touchedAll, touchedAll, lit}), 4},
        {"a hit resets the count", 3, {false, false, true, false, false, false},
         join({touchedAll, touchedAll, touchedButDoor, touchedAll, touchedAll, lit}), 3},
        {"with a limit of 0 every hit lights, misses do nothing", 0, {true, false, false, true},
         join({lit, lit}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->missTapCountInGame = c.limit;
        // A hit first starts every case at a count of 0.
        project->OnTapped(hit, {});
        // Throws away what the resetting hit logged. With a limit of 0 that hit already lights the
        // switchers and would otherwise show up in the case's lines.
        TakeLog();
        for (bool onObject : c.hits)
            project->OnTapped(onObject ? hit : nullptr, {5.0f, 5.0f});
        EXPECT_EQ(TakeLog(), c.expected);
        EXPECT_EQ(project->GetMissedTapCount(), c.count);
    }

    // Outside the contents nothing glows.
    settings->missTapCountInGame = 1;
    // With a limit of 1 a single miss inside a content would light the switchers. In the menu the
    // miss logs nothing, so the one expected line is that of the hit.
    Enter("Main menu");
    project->OnTapped(hit, {});
    project->OnTapped(nullptr, {});
    EXPECT_EQ(TakeLog(), touchedButDoor);

    // A touch tap on nothing reaches the project as one of the manager's listeners.
    Enter("Main game.A");
    settings->missTapCountInGame = 3;
    // Sets the count back to 0, so that the 1 checked at the end can come from nothing but the
    // gesture tap.
    project->OnTapped(hit, {});
    project->ListenToInput();
    // The sequence is tracked with a null target, which makes the tap that follows a miss.
    Manager()->TrackSequence(CWidgetsInputManager::kTouchSequence, nullptr);
    Manager()->OnGestureTap(CWidgetsInputManager::kTouchSequence, {5.0f, 5.0f});
    EXPECT_EQ(project->GetMissedTapCount(), 1);
}

TEST_F(ProjectInputTest, InAHiddenObjectGameTheSwitchersHearTheTapAndTheCountStays) {
    AddSwitchers();
    const auto ho = mini.GetHierarchy()->NewObject("HO", "CProject_HOGame", mainGame);
    ASSERT_TRUE(ho);
    project->SetCurrentNode(ho);
    // A limit of 1 is the sharpest setting: if either of the two misses were counted, the location
    // switchers would light and the log would differ.
    settings->missTapCountInGame = 1;
    // Both indicators are asked for here, so the empty result at the end is due to the hidden
    // object game and not to the settings.
    settings->tapInGame = settings->missTapInGame = true;
    project->OnTapped(nullptr, {5.0f, 5.0f});
    project->OnTapped(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(TakeLog(), (Lines{"Derived touched", "Door touched", "Derived touched", "Door touched"}));
    EXPECT_EQ(project->GetMissedTapCount(), 0);
    EXPECT_TRUE(Indicators().empty());
}

TEST_F(ProjectInputTest, TapIndicatorsAreCopiedForTheContentAndShownOnlyWithoutADialog) {
    // The limit is far above the number of taps made here, so the glow stays out of this test.
    settings->missTapCountInGame = 100;
    settings->tapInGame = settings->missTapInGame = true;
    // The 2D scene itself counts as a tapped object, so this is a hit and takes the "OnTap"
    // template.
    project->OnTapped(scene2D, {40.0f, 30.0f});
    auto shown = Indicators();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetName(), "TapIndicator");
    // No children means that the plain "OnTap" was copied and not "OnTap_CE", which carries "ce".
    EXPECT_EQ(shown[0]->GetChildCount(), 0u);
    const vec2 placed = DynamicCast<CTapIndicator>(shown[0])->GetPositionAbsolute();
    EXPECT_FLOAT_EQ(placed.x, 40.0f);
    EXPECT_FLOAT_EQ(placed.y, 30.0f);

    // In content 1 the "_CE" template is copied.
    const auto collectors = DynamicCast<CProject_GameContent>(
        mini.GetHierarchy()->NewObject("Collector's part", "CProject_GameContent", mini.GetHierarchy()->GetRoot()));
    ASSERT_TRUE(collectors && collectors->FindProperty("Content Type", "")->SetInt(1));
    project->SetCurrentGameContent(collectors);
    EXPECT_TRUE(project->ShowTapIndicator("OnTap", {7.0f, 8.0f}));
    // Earlier copies stay in the scene while the test runs no updates, so the count grows by one
    // with every indicator shown and the new one is at index 1.
    shown = Indicators();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(shown[1]->GetChildCount(), 1u);
    EXPECT_EQ(shown[1]->GetChild(0)->GetName(), "ce");

    // A miss shows its own; a missing template or an open dialog shows nothing.
    project->SetCurrentGameContent(mainGame);
    // Back in the main game, a tap on nothing adds the third copy by way of "OnMissTap".
    project->OnTapped(nullptr, {1.0f, 1.0f});
    EXPECT_EQ(Indicators().size(), 3u);
    EXPECT_FALSE(project->ShowTapIndicator("OnNoSuchTap", {1.0f, 1.0f}));
    project->SetDialogOpen(true);
    EXPECT_FALSE(project->ShowTapIndicator("OnTap", {1.0f, 1.0f}));
    project->SetDialogOpen(false);
    // Without a 2D scene there is nowhere to put it.
    const auto plain = Make();
    Add(plain, "Plain", "CHierarchyObject");
    project->SetSceneHierarchy(plain);
    EXPECT_FALSE(project->ShowTapIndicator("OnTap", {1.0f, 1.0f}));
    // Tap settings that ask for nothing show nothing.
    project->SetSceneHierarchy(scene);
    settings->tapInGame = false;
    project->OnTapped(scene2D, {1.0f, 1.0f});
    // Still three: the missing template, the open dialog, the scene without a 2D part and the hit
    // with its setting off have added nothing to the 2D scene.
    EXPECT_EQ(Indicators().size(), 3u);
}

TEST_F(ProjectInputTest, GesturesTellTheLiveActiveSwitchersButTheTarget) {
    AddSwitchers();
    // "L1" is hidden, so not active; "L2" is gone.
    ASSERT_TRUE(switchers[0]->FindProperty("Visible", "")->SetBool(false));
    scene->DeleteObject(switchers[1]);
    // Drops the test's own reference as well; while it was held, the deleted switcher would still
    // be alive.
    switchers[1].reset();
    SGestureEventInfo drag;
    drag.kind = kGestureDrag;
    // "Derived" is the target and is left out, which leaves "Door" as the one live, active
    // switcher to be told.
    project->OnGestureBegan(switchers[2], drag);
    EXPECT_EQ(TakeLog(), Lines{"Door touched"});
    // Without a target there is nobody to leave out, so both remaining switchers hear the gesture.
    project->OnGestureRecognized(nullptr, drag);
    EXPECT_EQ(TakeLog(), (Lines{"Derived touched", "Door touched"}));
}

TEST_F(ProjectInputTest, TheTesterGestureFlipsTheSourceFlagOnlyForACheatProfile) {
    const auto input = std::dynamic_pointer_cast<CNewInput>(mini.Core().GetInput());
    ASSERT_TRUE(input);
    const auto source = std::make_shared<FlagRecordingSource>();
    input->SetSource(source);
    const auto profiles = std::make_shared<CProfileManager>();
    SGestureEventInfo gesture;
    // The rows vary the profile name and the gesture: the right gesture with an ordinary name and
    // the right name with another gesture leave the source alone. The last row has both and gives
    // a single call with false.
    for (const auto& [name, kind, expected] :
         {std::tuple{"Ann", kGestureOneTwoThree, std::vector<bool>{}},
          std::tuple{"r8vdnw", kGestureFlick, std::vector<bool>{}},
          std::tuple{"r8vdnw", kGestureOneTwoThree, std::vector<bool>{false}}}) {
        const auto profile = CreateProfileObject(profiles);
        profile->SetName(name);
        profiles->SetActiveProfile(profile);
        gesture.kind = kind;
        // The same source serves all rows, so its record is emptied to leave just the calls of the
        // row at hand.
        source->flags.clear();
        project->OnGestureRecognized(nullptr, gesture);
        EXPECT_EQ(source->flags, expected) << name << " " << kind;
    }
    // A fresh profile replaces the one with the cheat name, and the flag has to be off again
    // before the test ends.
    profiles->SetActiveProfile(CreateProfileObject(profiles));
    ASSERT_FALSE(IsCheatFlagSet());
    input->SetSource(nullptr);
}

TEST_F(ProjectInputTest, EveryShownSceneGetsOneCursorObject) {
    project->AttachCursorObject(scene);
    const auto first = project->GetCursorObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetParentObject(), scene2D.get());
    // Attaching to the same scene again must keep the object; the loop below also counts the
    // children, in case a second cursor was added beside the first.
    project->AttachCursorObject(scene);
    EXPECT_EQ(project->GetCursorObject(), first);
    std::size_t cursors = 0;
    for (std::size_t index = 0; index < scene2D->GetChildCount(); ++index)
        cursors += DynamicCast<CCursorObject>(scene2D->GetChild(index)) ? 1 : 0;
    EXPECT_EQ(cursors, 1u);

    // The topmost 2D scene takes it; without one there is none.
    const auto top = Add(scene, "Top", "CBaseScene2D");
    // "Last" comes after "Top" but is no 2D scene, so the search has to pass over it and settle on
    // "Top".
    Add(scene, "Last", "CHierarchyObject");
    project->AttachCursorObject(scene);
    ASSERT_TRUE(project->GetCursorObject());
    EXPECT_EQ(project->GetCursorObject()->GetParentObject(), top.get());
    EXPECT_EQ(CProject::FindTopmostScene(scene), top);
    const auto bare = Make();
    Add(bare, "Plain", "CHierarchyObject");
    // A scene without a 2D part also takes the earlier cursor object away from the project, rather
    // than leaving the one under "Top" in place.
    project->AttachCursorObject(bare);
    EXPECT_FALSE(project->GetCursorObject());
    EXPECT_FALSE(CProject::FindTopmostScene(bare));
    EXPECT_FALSE(CProject::FindTopmostScene(nullptr));
}

TEST_F(ProjectInputTest, LeavingTheGameAreaInFullScreenShowsTheDefaultCursor) {
    IInputPositionsTransformer* transformer = mini.Core().GetInput()->GetPositionsTransformer();
    ASSERT_NE(transformer, nullptr);
    // Scale 1 and offset 0 leave positions unchanged, and the wide clamp range keeps 150 and 160
    // from being pulled back to the edge. With the active area from 0 to 100, x = 50 is inside and
    // those two are outside.
    transformer->SetScale({1.0f, 1.0f});
    transformer->SetOffset({0.0f, 0.0f});
    transformer->SetClampRange({-1000.0f, -1000.0f}, {1000.0f, 1000.0f});
    transformer->SetActiveRect({0.0f, 0.0f}, {100.0f, 100.0f});
    // Moves the pointer along the middle height, lets the project compare the new position with
    // the area, and answers what cursor type 18 shows afterwards.
    const auto at = [&](float x) {
        transformer->Transform({x, 50.0f});
        project->UpdateCursorArea();
        return CursorLayer(18);
    };
    // Windowed: leaving changes nothing; coming back gives type 18 its default.
    EXPECT_EQ(at(50.0f), "none");
    // "Marker" is a probe: if it survives an update, the update has not written to type 18.
    cursor->SetCursor(18, "Marker");
    EXPECT_EQ(at(150.0f), "Marker");
    EXPECT_EQ(at(50.0f), "none");
    // Full screen; nothing changes while the answer stays the same.
    project->CommitFullscreenSwitch(true);
    ASSERT_TRUE(project->IsFullscreen());
    EXPECT_EQ(at(150.0f), "Default");
    cursor->SetCursor(18, "Marker");
    // 160 is outside just as 150 was. The project acts on the change from inside to outside, so
    // the marker set in between stays.
    EXPECT_EQ(at(160.0f), "Marker");
    EXPECT_EQ(at(50.0f), "none");
}

} // namespace
} // namespace Velto::Test
