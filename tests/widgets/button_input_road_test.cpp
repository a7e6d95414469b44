// Buttons, a check box and a radio group driven by SDL mouse events on SDL's offscreen driver,
// through the window procedure, the input service and the widgets input manager.
#include "button_test_support.h"

#include "support/input_road.h"
#include "support/input_script.h"

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Runs widgets on real mouse events: a test pushes events at window coordinates through Move() and
// Button(), then Frame() lets the road process them, steps the hierarchy once and hands back what
// was logged. Events pushed between two Frame() calls are therefore judged together, in the order
// they were pushed. TakeLog() and Frame() share one log, so a call made only for its effect also
// discards the lines up to that point.
class ButtonInputRoadTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The base SetUp() must run first, because the road is opened on the hierarchy it
        // provides.
        ASSERT_NO_FATAL_FAILURE(road.Open(nullptr, hierarchy));
    }
    void TearDown() override {
        // Closed while the hierarchy given to Open() is still there; the base fixture tears down
        // only afterwards.
        road.Close();
        ButtonFixture::TearDown();
    }
    // The log of one frame; the move-over events left out.
    Log Frame() {
        road.Process(hierarchy);
        hierarchy->Update(0.0f);
        Log kept;
        for (const std::string& line : TakeLog())
            if (line != "OnMouseMoveOver")
                kept.push_back(line);
        return kept;
    }
    void Move(int x, int y) { ASSERT_TRUE(road.Move(x, y)); }
    // Button 1 arrives at the widgets as the left button, as the expected events below show.
    void Button(bool down, int x, int y) { ASSERT_TRUE(PushMouseButtonEvent(road.window(), 1, down, 1, x, y)); }

    InputRoad road;
};

TEST_F(ButtonInputRoadTest, HoverPressAndReleaseClickOnceAndReleasingOutsideDoesNot) {
    auto play = MakeButton("Play", "up.png", "down.png", "over.png");
    play->SetPosition({100.0f, 100.0f});
    auto options = MakeButton("Options", "up.png", "down.png", "over.png");
    options->SetPosition({100.0f, 200.0f});
    for (const auto& button : {play, options}) {
        ASSERT_TRUE(SetProperty(*button, "Plays mechanics sounds", true));
        ASSERT_TRUE(SetProperty(*button, "Cursor", std::string("Hand")));
        Watch(button);
    }
    // Play spans 100 to 200 by 100 to 140, so this point is inside it and clear of Options, which
    // starts at y 200.
    Move(150, 120);
    EXPECT_EQ(Frame(), Log{"OnMouseEnter"});
    EXPECT_EQ(Shown(*play), "over");
    Button(true, 150, 120);
    EXPECT_EQ(Frame(), (Log{"OnMouseButtonDown", "OnMouseLeftButtonDown"}));
    EXPECT_EQ(Shown(*play), "down");
    Button(false, 150, 120);
    EXPECT_EQ(Frame(), (Log{"OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick",
                            "OnClick(150:120)"}));
    EXPECT_EQ(Shown(*play), "over");

    // A single move from one button to the other gives both events in one frame, the leave before
    // the enter.
    Move(150, 220);
    EXPECT_EQ(Frame(), (Log{"OnMouseLeave", "OnMouseEnter"}));
    Button(true, 150, 220);
    // Called for its effect: it delivers the press and drops its lines, so afterRelease holds only
    // what follows.
    Frame();
    EXPECT_TRUE(options->IsPressed());
    Move(400, 400);
    Button(false, 400, 400);
    const Log afterRelease = Frame();
    EXPECT_EQ(std::count(afterRelease.begin(), afterRelease.end(), "OnMouseClick"), 0);
    EXPECT_FALSE(options->IsPressed());
    EXPECT_EQ(Shown(*options), "up");
    // Two entries and one click: the press on Options that ended outside adds no second
    // Button_Click.
    EXPECT_EQ(owner->playedSounds, (Log{"Button_Over", "Button_Click", "Button_Over"}));
    EXPECT_EQ(cursor->requests, (Log{"3:Hand", "3:", "3:Hand", "3:"}));
}

TEST_F(ButtonInputRoadTest, CheckBoxAndRadioGroupAnswerClicks) {
    auto music = Make<CCheckbox>("Music");
    music->SetPosition({100.0f, 100.0f});
    music->SetWidth(20.0f);
    music->SetHeight(20.0f);
    auto group = Make<CRadioGroup>("Difficulty");
    group->SetPosition({300.0f, 100.0f});
    group->SetWidth(300.0f);
    group->SetHeight(50.0f);
    // The group's 300 x 50 area covers both buttons, so it is kept out of input itself.
    group->SetNoInput(true);
    auto easy = MakeButton<CToggleButton>("Easy", "up.png", "down.png", "", group);
    auto hard = MakeButton<CToggleButton>("Hard", "up.png", "down.png", "", group);
    hard->SetPosition({150.0f, 0.0f});
    easy->SetOnSilently();
    AddAction(group, "OnSelectionChanged");
    // Comes after both buttons are made, since loading is when the group collects its members.
    group->OnLoaded();
    Watch(music);
    for (const auto& each : {easy, hard})
        Watch(each, {"OnPressedIn", "OnPressedOut"});

    Move(110, 110);
    Button(true, 110, 110);
    Button(false, 110, 110);
    EXPECT_EQ(Frame(), (Log{"OnMouseEnter", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseButtonUp",
                            "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick", "OnClick(110:110)", "OnCheck",
                            "OnCheckboxToggled(1)"}));
    EXPECT_TRUE(music->IsChecked());

    // Hard sits at 150 inside a group at 300, so it starts at x 450 and 460 falls in it; Easy ends
    // at 400.
    Move(460, 110);
    Button(true, 460, 110);
    Button(false, 460, 110);
    const Log clicked = Frame();
    const Log expectedToggles{"OnButtonToggled", "OnCheckboxToggled(0)", "OnPressedOut:Easy", "OnButtonToggled",
                              "OnCheckboxToggled(1)", "OnPressedIn:Hard", "OnSelectionChanged:Difficulty"};
    Log toggles;
    for (const std::string& line : clicked)
        if (line.rfind("OnButton", 0) == 0 || line.rfind("OnCheckbox", 0) == 0 || line.rfind("OnPressed", 0) == 0 ||
            line.rfind("OnSelection", 0) == 0)
            toggles.push_back(line);
    EXPECT_EQ(toggles, expectedToggles);
    EXPECT_FALSE(easy->IsToggled());
    EXPECT_TRUE(hard->IsToggled());
}

} // namespace
} // namespace Velto::Test
