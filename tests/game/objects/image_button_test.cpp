// The image button's looks, its mouse and touch handling, its sounds and its editor sound
// names, and the no-input button's hover poll: driven through SDL events on the real input
// road where the pointer matters, so clicks reach what lies behind a no-input button.
#include "game/objects/image_button.h"
#include "game/objects/no_input_button.h"

#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/input_road.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Functions named after the widget's pointer triggers, each writing the trigger's name.
class CButtonTriggerLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CButtonTriggerLog;
        // The add stands before "&& ok", so each function is registered even when an earlier one
        // failed, and one failure still makes the result false.
        bool ok = classInfo->AddFunction(MakeFunctionDef("OnMouseEnter", &C::Enter)) != nullptr;
        ok = classInfo->AddFunction(MakeFunctionDef("OnMouseLeave", &C::Leave)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("OnMouseMoveOver", &C::MoveOver)) != nullptr && ok;
        return classInfo->AddFunction(MakeFunctionDef("OnMouseClick", &C::Click)) != nullptr && ok;
    }
    // Connects the object's four triggers to this log, its lines prefixed by `who`.
    bool Watch(const std::shared_ptr<CHierarchyObject>& object) {
        bool ok = true;
        for (const char* name : {"OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver", "OnMouseClick"})
            ok = object->ConnectTrigger(name, GetSelf(), name, false) && ok;
        return ok;
    }
    std::string who;

private:
    void Note(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(who + " " + line);
    }
    void Enter() { Note("enter"); }
    void Leave() { Note("leave"); }
    void MoveOver() { Note("move"); }
    void Click() { Note("click"); }
};

VELTO_RTTI_CLASS(CButtonTriggerLog, CHierarchyObject, "CTestButtonTriggerLog", 0);

namespace {

using Log = std::vector<std::string>;

class ImageButtonTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The log class has to be known before the types are initialised; Watch later connects its
        // functions by name.
        CButtonTriggerLog::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }
    // A 100 by 50 button at (100, 100) with the looks named.
    std::shared_ptr<CImageButton> Button(const std::vector<std::string>& looks, bool sounds) {
        const auto button = Make<CImageButton>("Button");
        button->SetPosition({100.0f, 100.0f});
        button->SetWidth(100.0f);
        button->SetHeight(50.0f);
        for (const std::string& name : looks)
            Make<CPanel>(name, button);
        button->FindProperty("Plays mechanics sounds", "")->SetText(sounds ? "1" : "0");
        // These two lines are logged without a prefix, unlike those of a watcher: "OnEnter" is the
        // button's own event, "button enter" the widget's trigger.
        LogEvent(button, "OnEnter");
        LogEvent(button, "OnLeave");
        // Comes last, when the looks are children and the sound setting is in place; the Out look
        // is the one shown right after it.
        button->OnLoaded();
        return button;
    }
    std::shared_ptr<CButtonTriggerLog> Watch(const std::shared_ptr<CHierarchyObject>& object, const std::string& who) {
        const auto watcher = Make<CButtonTriggerLog>("Log of " + who);
        watcher->who = who;
        EXPECT_TRUE(watcher->Watch(object));
        return watcher;
    }
    // The names of the looks shown.
    static std::string Shown(const CImageButton& button) {
        // Names are joined in child order, so a state look and an unrelated child give
        // "Out+Other"; nothing shown gives an empty string.
        std::string shown;
        for (std::size_t i = 0; i < button.GetChildCount(); ++i)
            if (const auto look = DynamicCast<CWidget>(button.GetChild(i)); look && look->IsVisibleLocal())
                shown += (shown.empty() ? "" : "+") + look->GetName();
        return shown;
    }
};

TEST_F(ImageButtonTest, MissingLooksFallBackToOutThenOver) {
    struct Case {
        std::vector<std::string> looks;
        const char* out;
        const char* over;
        const char* press;
    };
    // A missing Over falls back to Out, and a missing Press to Over first and then to Out: with
    // Out and Over given, Press shows Over. A child that is no state look, such as Other, stays
    // shown in every state.
    const Case cases[] = {
        {{"Out"}, "Out", "Out", "Out"},
        {{"Out", "Over"}, "Out", "Over", "Over"},
        {{"Out", "Press"}, "Out", "Out", "Press"},
        {{"Out", "Over", "Press", "Other"}, "Out+Other", "Over+Other", "Press+Other"},
    };
    for (const Case& c : cases) {
        const auto button = Button(c.looks, false);
        SCOPED_TRACE(c.looks.size());
        EXPECT_EQ(Shown(*button), c.out) << "after loading";
        button->SetState("Over");
        EXPECT_EQ(Shown(*button), c.over);
        button->SetState("Press");
        EXPECT_EQ(Shown(*button), c.press);
        // An unknown state gets no fallback: it matches no look and hides all three, leaving Other
        // in the four-look case and nothing in the rest.
        button->SetState("press");
        EXPECT_EQ(Shown(*button), c.looks.size() == 4 ? "Other" : "") << "names are case-sensitive";
        for (std::size_t i = 0; i < button->GetChildCount(); ++i)
            if (const auto look = DynamicCast<CWidget>(button->GetChild(i)))
                EXPECT_TRUE(look->IsNoInput()) << "every look is no input";
        hierarchy->DeleteObject(button);
    }
}

TEST_F(ImageButtonTest, ATouchTapPressesForTwoFramesAndClicksOnce) {
    const auto button = Button({"Out", "Over", "Press"}, true);
    Watch(button, "button");
    // A touch record at a point inside the button, which covers 100 to 200 by 100 to 150. It is
    // handed straight to the button, without the input road, so the widget's enter and leave
    // triggers stay out of the log.
    SGestureEventInfo tap;
    tap.source = 8;
    tap.kind = kGesturePress;
    tap.position = {150.0f, 120.0f};
    button->SimpleTouchStart(tap);
    EXPECT_EQ(Shown(*button), "Press");
    // No frame has run between start and end. The press look is held over the first frame after
    // that and gives way to Out in the second.
    button->SimpleTouchEnd(tap);
    EXPECT_EQ(Shown(*button), "Press") << "a quick tap still shows the press";
    RunFrames(1);
    EXPECT_EQ(Shown(*button), "Press");
    RunFrames(1);
    EXPECT_EQ(Shown(*button), "Out");
    RunFrames(3);
    EXPECT_EQ(TakeLog(), (Log{"OnEnter", "OnLeave", "button click"}));
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Button_Over", "Button_Click"}));

    // Other records, a right press and a touch click do nothing.
    owner->playedSounds.clear();
    // Same kind and position as the tap; the source alone differs, and that is enough for the
    // button to ignore the pair.
    SGestureEventInfo mouse = tap;
    mouse.source = 1;
    button->SimpleTouchStart(mouse);
    button->SimpleTouchEnd(mouse);
    button->MouseButtonDown(2);
    button->MouseClick(3, tap.position);
    EXPECT_EQ(Shown(*button), "Out");
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(owner->playedSounds.empty());
}

class ImageButtonEditorTest : public GameKit {
protected:
    ImageButtonEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(ImageButtonEditorTest, AnEditorHierarchyLearnsTheTwoSoundNames) {
    // The names reach the owner through the creation of the button alone; no call to OnLoaded is
    // made here.
    Make<CImageButton>("Button");
    EXPECT_EQ(owner->registeredSounds, (std::vector<std::string>{"Button_Click", "Button_Over"}));
}

TEST_F(ImageButtonTest, APlayHierarchyLearnsNoSoundNames) {
    Make<CImageButton>("Button");
    EXPECT_TRUE(owner->registeredSounds.empty());
}

class ImageButtonRoadTest : public ImageButtonTest {
protected:
    void SetUp() override {
        ImageButtonTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close(hierarchy.get());
        ImageButtonTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // Hides the base fixture's Button that builds one, so a test here calls that as
    // ImageButtonTest::Button. Buttons are numbered as in SDL: 1 is left, 3 is right.
    void Button(int x, int y, bool down, int button = 1) {
        ASSERT_TRUE(down ? road.Press(x, y, button) : road.Release(x, y, button));
        Frame();
    }
    InputRoad road;
};

TEST_F(ImageButtonRoadTest, ThePointerSwitchesTheLooksAndPlaysTheSoundsOnlyWhenAsked) {
    for (const bool sounds : {true, false}) {
        SCOPED_TRACE(sounds ? "plays sounds" : "silent");
        const auto button = ImageButtonTest::Button({"Out", "Over", "Press"}, sounds);
        Watch(button, "button");
        owner->playedSounds.clear();
        Move(20, 20);
        Move(150, 120);
        EXPECT_EQ(Shown(*button), "Over");
        Button(150, 120, true);
        EXPECT_EQ(Shown(*button), "Press");
        Button(150, 120, false);
        EXPECT_EQ(Shown(*button), "Over");
        // The right button leaves the look and the sound alone, yet the widget's click trigger
        // still fires: that is the second "button click" in the log, against one Button_Click
        // sound.
        Button(150, 120, true, 3);
        Button(150, 120, false, 3);
        EXPECT_EQ(Shown(*button), "Over") << "a right press leaves the look";
        Move(20, 20);
        EXPECT_EQ(Shown(*button), "Out");
        Log log = TakeLog();
        // How many move lines there are depends on the frames spent over the button; they are
        // taken out so the order of the rest can be compared exactly.
        std::erase(log, "button move");
        EXPECT_EQ(log, (Log{"button enter", "OnEnter", "button click", "button click", "button leave", "OnLeave"}));
        EXPECT_EQ(owner->playedSounds,
                  (sounds ? std::vector<std::string>{"Button_Over", "Button_Click"} : std::vector<std::string>{}));
        hierarchy->DeleteObject(button);
    }
}

TEST_F(ImageButtonRoadTest, ANoInputButtonReportsTheHoverAndLetsClicksThrough) {
    // Behind and Parent cover the same 400 by 300 area. The parent takes no input, so the pointer
    // still reaches the widget behind it.
    const auto behind = Make<CWidget>("Behind");
    behind->SetWidth(400.0f);
    behind->SetHeight(300.0f);
    const auto parent = Make<CWidget>("Parent");
    parent->SetWidth(400.0f);
    parent->SetHeight(300.0f);
    parent->SetNoInput(true);
    const auto area = Make<CNoInputButton>("Area", parent);
    area->SetPosition({100.0f, 100.0f});
    area->SetWidth(100.0f);
    area->SetHeight(50.0f);
    Watch(area, "area");
    Watch(behind, "behind");
    Move(20, 20);
    EXPECT_EQ(TakeLog(), Log{"behind enter"});
    Move(150, 120);
    Move(160, 125);
    // Both frames carry two lines: the widget behind gets its move from the input, then the area's
    // own poll adds an enter in the first frame and a move in the second. The widget behind is not
    // left.
    EXPECT_EQ(TakeLog(), (Log{"behind move", "area enter", "behind move", "area move"}));
    // Pressing and releasing take one frame each, and the poll reports a move in both although the
    // pointer stands still: hence the count of 2 below.
    Button(160, 125, true);
    Button(160, 125, false);
    Log log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "behind click"), log.end()) << "the click passes through";
    EXPECT_EQ(std::find(log.begin(), log.end(), "area click"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "area move"), 2) << "one move-over a frame";

    parent->SetVisible(false);
    Frame();
    EXPECT_EQ(TakeLog(), Log{"area leave"}) << "a hidden parent ends the hover";
    Frame();
    EXPECT_EQ(TakeLog(), Log{});
    parent->SetVisible(true);
    // Visible again but disabled: the hover stays off until the parent is both visible and
    // enabled.
    parent->SetEnabled(false);
    Frame();
    EXPECT_EQ(TakeLog(), Log{}) << "a disabled parent never reports an enter";
    parent->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeLog(), Log{"area enter"});

    // Whatever clears the flag, the next poll sets it again, before the next frame's input.
    area->SetNoInput(false);
    area->Update(kFrameTime);
    EXPECT_TRUE(area->IsNoInput());
}

// A hidden or disabled widget anywhere above keeps the hover off, up to the first ancestor that
// is no widget: what lies above that one does not count.
TEST_F(ImageButtonTest, ANoInputButtonAsksItsWidgetAncestorsUpToTheFirstOtherObject) {
    // The fake input takes the place of the road, and the test sets the pointer itself: (50, 25)
    // is the middle of the 100 by 50 area.
    const auto input = std::make_shared<FakeInput>();
    core.input = input;
    input->pointer = {50.0f, 25.0f};
    input->transformer.inside = true;
    const auto top = Make<CWidget>("Top");
    const auto plain = Make<CHierarchyObject>("Plain", top);
    const auto middle = Make<CWidget>("Middle", plain);
    const auto area = Make<CNoInputButton>("Area", middle);
    area->SetWidth(100.0f);
    area->SetHeight(50.0f);
    Watch(area, "area");
    RunFrames(2);
    EXPECT_EQ(TakeLog(), (Log{"area enter", "area move"}));
    // Hidden and disabled at once, and the hover goes on: the search upward from the area passes
    // Middle and ends at Plain, before it gets to Top.
    top->SetVisible(false);
    top->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{"area move"}) << "above the plain object: not asked";
    // Middle lies below Plain and is asked, so disabling it ends the hover.
    middle->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{"area leave"}) << "a disabled widget between";
    middle->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{"area enter"});
    core.input.reset();
}

TEST_F(ImageButtonTest, ALetterboxBarIsNeverOverANoInputButton) {
    const auto input = std::make_shared<FakeInput>();
    core.input = input;
    const auto area = Make<CNoInputButton>("Area");
    area->SetWidth(100.0f);
    area->SetHeight(50.0f);
    Watch(area, "area");
    // The pointer stays on the area for the whole test; what changes is the answer whether it lies
    // inside the game area, so that answer alone decides the hover.
    input->pointer = {50.0f, 25.0f};
    input->transformer.inside = false;
    RunFrames(2);
    EXPECT_EQ(TakeLog(), Log{}) << "the last position lay outside the game area";
    input->transformer.inside = true;
    RunFrames(2);
    EXPECT_EQ(TakeLog(), (Log{"area enter", "area move"}));
    input->transformer.inside = false;
    RunFrames(1);
    EXPECT_EQ(TakeLog(), Log{"area leave"});
    core.input.reset();
}

} // namespace
} // namespace Velto::Test
