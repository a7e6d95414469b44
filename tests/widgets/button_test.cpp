// Buttons: the state image chosen for each pointer state, the caption's placement, the
// pointer and touch handling with its sounds, cursor and cursor text, and the action groups.
#include "button_test_support.h"

#include <cmath>
#include <limits>

#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/test_support.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CToggleLog, CHierarchyObject, "CTestToggleLog", 0);

namespace {

using Log = std::vector<std::string>;

// Calls the widgets' handlers directly, with no window or input manager between, so each test
// decides exactly which enter, press, leave and gesture a button sees. Results are read from what
// the fixture's doubles record: the event log, the played sounds, the cursor requests and the
// captions as laid out. TakeLog() empties the log, so a test calls it to drop the events of its
// preparation; the sounds and cursor requests pile up until cleared. State changes are visible at
// once, while some layout and the touch press image wait for Update().
class ButtonTest : public ButtonFixture {};

// The steps a case takes before looking at the shown image.
enum class Step { Rest, Hover, PressOver, ScriptPressedAway, PressThenLeave };

// Brings a fresh button into the state a table row asks for. The steps do not undo earlier ones,
// so they must not be applied one after another to the same button.
void Apply(CButton& button, Step step) {
    switch (step) {
    case Step::Rest:
        break;
    case Step::Hover:
        button.MouseEnter(nullptr, {});
        break;
    case Step::PressOver:
        button.MouseEnter(nullptr, {});
        button.MouseButtonDown(1);
        break;
    case Step::ScriptPressedAway:
        // Sets the property with the pointer never having entered, which parts "pressed" from
        // "pressed with the pointer over it".
        ButtonFixture::SetProperty(button, "Pressed", true);
        break;
    case Step::PressThenLeave:
        button.MouseEnter(nullptr, {});
        button.MouseButtonDown(1);
        // Leaves without a release, so the button has seen a press but no matching
        // MouseButtonUp().
        button.MouseLeave(nullptr);
        break;
    }
}

// The down image needs both the press and the pointer over the button; pressed from a script or
// left after the press, it shows "up". A missing image falls back: over to up, down to over and
// then up. A down texture named button_down.png counts as missing, so PressOver shows "over", or
// "up" where there is no over image either. With only an over image, that one is shown even at
// rest.
TEST_F(ButtonTest, StateImageTable) {
    struct Case {
        const char* up;
        const char* down;
        const char* over;
        Step step;
        const char* shown;
    } const cases[] = {
        {"up.png", "", "", Step::Rest, "up"},
        {"up.png", "", "", Step::Hover, "up"},
        {"up.png", "", "", Step::PressOver, "up"},
        {"up.png", "down.png", "over.png", Step::Rest, "up"},
        {"up.png", "down.png", "over.png", Step::Hover, "over"},
        {"up.png", "down.png", "over.png", Step::PressOver, "down"},
        {"up.png", "down.png", "over.png", Step::ScriptPressedAway, "up"},
        {"up.png", "down.png", "over.png", Step::PressThenLeave, "up"},
        {"up.png", "button_down.png", "over.png", Step::PressOver, "over"},
        {"up.png", "button_down.png", "", Step::PressOver, "up"},
        {"up.png", "down.png", "", Step::Hover, "up"},
        {"up.png", "down.png", "", Step::PressOver, "down"},
        {"", "", "over.png", Step::Rest, "over"},
    };
    for (const Case& c : cases) {
        // Names the row by its textures and the step's number, as all rows share the same checks.
        SCOPED_TRACE(std::string(c.up) + "/" + c.down + "/" + c.over + " step " + std::to_string(int(c.step)));
        auto button = MakeButton("Button", c.up, c.down, c.over);
        ASSERT_TRUE(button);
        Apply(*button, c.step);
        EXPECT_EQ(Shown(*button), c.shown);
        // Removes the row's button, so the next one named "Button" starts without its state.
        button->Destroy();
    }
}

// A touch can begin and end before a frame is drawn, so the down image outlives the gesture. It is
// there right after the end and after the first update; the second update brings back "up", not
// "over", since a touch does not put the pointer over the button.
TEST_F(ButtonTest, TouchPressShowsTheDownImageForTwoUpdates) {
    auto button = MakeButton("Button", "up.png", "down.png", "over.png");
    Watch(button);
    SGestureEventInfo press = Press({12.0f, 7.0f});
    button->SimpleTouchStart(press);
    button->SimpleTouchEnd(press);
    EXPECT_EQ(Shown(*button), "down");
    button->Update(0.01f);
    EXPECT_EQ(Shown(*button), "down");
    button->Update(0.01f);
    EXPECT_EQ(Shown(*button), "up");
    EXPECT_FALSE(button->IsPressed());
    // The gesture logs a click at its own position, but no button down or up events.
    EXPECT_EQ(TakeLog(), (Log{"OnMouseClick", "OnMouseLeftClick", "OnClick(12:7)"}));
}

TEST_F(ButtonTest, ToggledToggleButtonShowsDownWhateverThePointerDoes) {
    auto button = MakeButton<CToggleButton>("Toggle", "up.png", "down.png", "over.png");
    // Silent or not, being toggled is enough for the down image; only after SetOffSilently() does
    // the pointer choose the image again.
    button->SetOnSilently();
    EXPECT_EQ(Shown(*button), "down");
    button->MouseEnter(nullptr, {});
    EXPECT_EQ(Shown(*button), "down");
    button->MouseLeave(nullptr);
    EXPECT_EQ(Shown(*button), "down");
    button->SetOffSilently();
    EXPECT_EQ(Shown(*button), "up");
    button->MouseEnter(nullptr, {});
    EXPECT_EQ(Shown(*button), "over");
}

TEST_F(ButtonTest, CaptionPlacementForEveryAlignPair) {
    // The caption is a dictionary key, so the text drawn differs from the text set.
    dictionary->texts["Play"] = "Play!";
    auto button = MakeButton("Button", "up.png");
    ASSERT_TRUE(SetProperty(*button, "Caption", std::string("Play")));
    auto* caption = dynamic_cast<LineDrawable*>(button->GetCaptionText().get());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "Play!");
    // The double's text height is 0, so the vertical free space is the whole 40.
    caption->fixedWidth = 31.0f;
    // Horizontal 0 is left, 1 right and the rest centred; vertical 1 is top, 3 bottom and the rest
    // centred, as the row {7, 0} shows. The button is 100 wide, so 31 of text leaves 69 free:
    // right gives 69, and centred gives 34.5 + 0.5, which truncates to 35.
    struct Case {
        std::int32_t horizontal;
        std::int32_t vertical;
        vec2 at;
    } const cases[] = {
        {0, 1, {0, 0}},   {0, 2, {0, 20}},  {0, 3, {0, 40}},  {1, 1, {69, 0}},  {1, 2, {69, 20}},
        {1, 3, {69, 40}}, {2, 1, {35, 0}},  {2, 2, {35, 20}}, {2, 3, {35, 40}}, {7, 0, {35, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "," + std::to_string(c.vertical));
        // Setting an align property lays the caption out at once; the position is read below
        // without an Update() between.
        ASSERT_TRUE(SetProperty(*button, "Horizontal Align", c.horizontal));
        ASSERT_TRUE(SetProperty(*button, "Vertical Align", c.vertical));
        EXPECT_EQ(caption->Position().x, c.at.x);
        EXPECT_EQ(caption->Position().y, c.at.y);
    }
    // The offset is added before rounding: 34.5 + 0.4 + 0.5 truncates to 35, 34.5 + 0.6 to 35.
    const std::shared_ptr<IProperty> offset = button->FindProperty("Caption offset", "");
    ASSERT_TRUE(offset);
    ASSERT_TRUE(offset->SetVec2({0.6f, -0.2f}));
    EXPECT_EQ(caption->Position().x, 35.0f);
    EXPECT_EQ(caption->Position().y, 20.0f);
    // Replaces the earlier offset instead of adding to it: 34.5 + 1 + 0.5 is 36.
    ASSERT_TRUE(offset->SetVec2({1.0f, 0.0f}));
    EXPECT_EQ(caption->Position().x, 36.0f);
}

// Found by fuzzing the puzzle scenes: a stored caption offset of 3e34 put the caption's place
// past the int range before it was rounded (the sanitized build stopped there, on every frame
// of a captioned button). The place saturates at the int range.
TEST_F(ButtonTest, ACaptionOffsetPastTheIntRangeSaturates) {
    // The scene is kept as a data file and loaded through XML, so the offset takes the same road
    // as a stored one and not that of a property set by a test.
    const std::string text = ReadFileBytes(DataFile("fuzz/puzzle_scene/button_caption_offset.kyvemap"));
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()), "button");
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(hierarchy->LoadFromXml(*node));
    const auto button = DynamicCast<CButton>(hierarchy->FindObjectByPath("Button"));
    ASSERT_TRUE(button);
    auto* caption = dynamic_cast<LineDrawable*>(button->GetCaptionText().get());
    ASSERT_TRUE(caption);
    // Laying out must also hold up in the per-frame update, not just when the offset is set.
    button->Update(0.0f);
    // The largest int, 2147483647, has no exact float; the nearest is 2147483648, which is why the
    // expected value looks one too large. The smallest int is exact.
    EXPECT_EQ(caption->Position().x, 2147483648.0f);
    EXPECT_EQ(caption->Position().y, -2147483648.0f);
    const std::shared_ptr<IProperty> offset = button->FindProperty("Caption offset", "");
    ASSERT_TRUE(offset);
    // Infinity saturates like any large number would, but NaN compares false with every bound, so
    // a plain range check lets it through. The test asks only for a finite place, not for a
    // particular one.
    for (const float wild : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        ASSERT_TRUE(offset->SetVec2({wild, -wild}));
        button->Update(0.0f);
        EXPECT_TRUE(std::isfinite(caption->Position().x));
        EXPECT_TRUE(std::isfinite(caption->Position().y));
    }
}

TEST_F(ButtonTest, MissingDictionaryKeyShowsTheKeyAndInputOnlyMarksTheLayout) {
    auto button = MakeButton("Button", "up.png");
    // No dictionary entry exists for this key, so the key itself is drawn.
    button->SetCaption("Unknown key");
    auto* caption = dynamic_cast<LineDrawable*>(button->GetCaptionText().get());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "Unknown key");
    EXPECT_EQ(button->GetCaption(), "Unknown key");
    // 110 wide on 100: -4.5 truncates toward zero.
    EXPECT_EQ(caption->Position().x, -4.0f);
    // Changes the double behind the button's back, so the place stays as computed for the old
    // width until something lays the caption out again.
    caption->fixedWidth = 50.0f;
    button->MouseEnter(nullptr, {});
    EXPECT_EQ(caption->Position().x, -4.0f) << "laid out only by the next update";
    // With 50 free on each side halved, 0.5 * (100 - 50) + 0.5 is 25.5 and truncates to 25.
    button->Update(0.0f);
    EXPECT_EQ(caption->Position().x, 25.0f);
}

// The two kinds of handler number the buttons differently: for MouseButtonDown() and
// MouseButtonUp() 1 is left and 2 right, while for MouseClick() 0 is left, 1 right and 3 a click
// made from a touch, which is ignored so that a touch counts once, through its gesture.
TEST_F(ButtonTest, PointerTable) {
    struct Case {
        const char* name;
        // A plain function pointer, so a row's lambda cannot capture; whatever it needs must come
        // from the button or from static helpers such as Press() and SetProperty().
        void (*act)(CButton&);
        // A watched action group logs its name with the object's, as in "OnMouseEnter:Button",
        // next to the plain line of the event. Only the enter and leave groups are watched here,
        // so the other events appear once.
        Log events;
        Log sounds;
        bool pressed;
    } const cases[] = {
        {"left press outside does not press",
         [](CButton& b) { b.MouseButtonDown(1); },
         {"OnMouseButtonDown", "OnMouseLeftButtonDown"},
         {},
         false},
        {"right press over does not press",
         [](CButton& b) {
             b.MouseEnter(nullptr, {});
             b.MouseButtonDown(2);
         },
         {"OnMouseEnter", "OnMouseEnter:Button", "OnMouseButtonDown", "OnMouseRightButtonDown"},
         {"Button_Over"},
         false},
        {"release outside clears Pressed",
         [](CButton& b) {
             // Puts the button in the pressed state without the pointer, so the release is the
             // only thing that can clear it.
             ButtonFixture::SetProperty(b, "Pressed", true);
             b.MouseButtonUp(1);
         },
         {"OnMouseButtonUp", "OnMouseLeftButtonUp"},
         {},
         false},
        {"press, leave, release gives no click",
         [](CButton& b) {
             b.MouseEnter(nullptr, {});
             b.MouseButtonDown(1);
             // Leaving already takes away the press; the release afterwards still logs its events.
             b.MouseLeave(nullptr);
             b.MouseButtonUp(1);
         },
         {"OnMouseEnter", "OnMouseEnter:Button", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseLeave",
          "OnMouseLeave:Button", "OnMouseButtonUp", "OnMouseLeftButtonUp"},
         {"Button_Over"},
         false},
        {"touch click gives nothing", [](CButton& b) { b.MouseClick(3, {5, 5}); }, {}, {}, false},
        {"left click plays the click",
         [](CButton& b) { b.MouseClick(0, {5, 5}); },
         {"OnMouseClick", "OnMouseLeftClick", "OnClick(5:5)"},
         {"Button_Click"},
         false},
        {"right click plays no sound",
         [](CButton& b) { b.MouseClick(1, {5, 5}); },
         {"OnMouseClick", "OnMouseRightClick"},
         {},
         false},
        {"press gesture ends in one left click",
         [](CButton& b) {
             SGestureEventInfo press = ButtonFixture::Press({3, 4});
             b.SimpleTouchStart(press);
             b.SimpleTouchEnd(press);
         },
         {"OnMouseClick", "OnMouseLeftClick", "OnClick(3:4)"},
         {"Button_Click"},
         false},
        {"a tap record is no press gesture",
         [](CButton& b) {
             SGestureEventInfo tap = ButtonFixture::Press({3, 4});
             // Turns the press record into a tap. The button expects both gestures, but these
             // handlers act on a press alone.
             tap.kind = kGestureTap;
             b.SimpleTouchStart(tap);
             b.SimpleTouchEnd(tap);
         },
         {},
         {},
         false},
        {"cancelled press gesture",
         [](CButton& b) {
             SGestureEventInfo press = ButtonFixture::Press({3, 4});
             b.SimpleTouchStart(press);
             // A cancel ends the gesture without the click that SimpleTouchEnd() would give.
             b.SimpleTouchCancel(press);
         },
         {},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = MakeButton("Button", "up.png", "down.png", "over.png");
        ASSERT_TRUE(SetProperty(*button, "Plays mechanics sounds", true));
        Watch(button, {"OnMouseEnter", "OnMouseLeave"});
        // The owner is shared by all rows and keeps its sounds, so they are cleared before the
        // action.
        owner->playedSounds.clear();
        c.act(*button);
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(owner->playedSounds, c.sounds);
        EXPECT_EQ(button->IsPressed(), c.pressed);
        button->Destroy();
    }
}

// Sounds are off unless "Plays mechanics sounds" is set; the enter and left click here would give
// Button_Over and Button_Click otherwise.
TEST_F(ButtonTest, QuietButtonPlaysNoSounds) {
    auto button = MakeButton("Button", "up.png");
    button->MouseEnter(nullptr, {});
    button->MouseClick(0, {});
    EXPECT_TRUE(owner->playedSounds.empty());
}

TEST_F(ButtonTest, CursorRequestedAtLayerThreeAndEighteenInsideADialog) {
    auto button = MakeButton("Button", "up.png");
    ASSERT_TRUE(SetProperty(*button, "Cursor", std::string("Hand")));
    button->OnLoaded();
    auto dialog = Make<CDialog>("Dialog");
    // Differs from the first button only in having a dialog as its parent, which is what raises
    // the layer.
    auto inDialog = MakeButton("InDialog", "up.png", "", "", dialog);
    ASSERT_TRUE(SetProperty(*inDialog, "Cursor", std::string("Hand")));
    inDialog->OnLoaded();
    auto plain = MakeButton("Plain", "up.png");
    plain->OnLoaded();
    for (const auto& each : {button, inDialog, plain}) {
        each->MouseEnter(nullptr, {});
        each->MouseLeave(nullptr);
    }
    // Entering asks for the cursor by name and leaving sends an empty name at the same layer, so a
    // request is taken back where it was made. The button without a cursor asks for nothing in
    // either direction.
    EXPECT_EQ(cursor->requests, (Log{"3:Hand", "3:", "18:Hand", "18:"}));
    EXPECT_EQ(inDialog->GetCursorLayer(), 18);
}

TEST_F(ButtonTest, CursorTextShownByTheHudWhileOver) {
    auto button = MakeButton("Button", "up.png");
    ASSERT_TRUE(SetProperty(*button, "Cursor Context Text", std::string("Hint_Play")));
    // Without a HUD nothing is asked.
    button->MouseEnter(nullptr, {});
    button->MouseLeave(nullptr);
    RecordingCursorTextHud hud;
    // Declared after the HUD, so it is destroyed before the HUD it points to.
    CursorTextHudInstallation installed(&hud);
    button->MouseEnter(nullptr, {});
    // The text is also offered as a property pair. The pair is searched for, not compared with the
    // whole list, as the button may collect others.
    std::vector<std::pair<std::string, std::string>> pairs;
    button->CollectPropertyPairs(pairs);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("Hint_Play"), std::string("Hint_Play"))),
              pairs.end());
    button->MouseLeave(nullptr);
    // One show and one hide: the enter and leave made before the HUD was installed left nothing to
    // catch up on.
    EXPECT_EQ(hud.log, (Log{"show Hint_Play 1.000000 ", "hide"}));
    auto silent = MakeButton("Silent", "up.png");
    silent->MouseEnter(nullptr, {});
    silent->MouseLeave(nullptr);
    // Still the two lines from the first button, so a button without a cursor text does not even
    // hide.
    EXPECT_EQ(hud.log.size(), 2u);
}

TEST_F(ButtonTest, ExpectsTapAndPressGestures) {
    auto button = MakeButton("Button", "up.png");
    std::set<std::int32_t> kinds;
    button->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGesturePress}));
}

// An empty name removes the image object itself, and the choice of image falls back as if it had
// never been set.
TEST_F(ButtonTest, EmptyTextureNameRemovesTheImage) {
    auto button = MakeButton("Button", "up.png", "", "over.png");
    ASSERT_TRUE(button->GetOverImage());
    ASSERT_TRUE(SetProperty(*button, "Texture Name (over)", std::string()));
    EXPECT_FALSE(button->GetOverImage());
    button->MouseEnter(nullptr, {});
    // The pointer is over the button, but with the over image gone "up" is what remains.
    EXPECT_EQ(Shown(*button), "up");
    ASSERT_TRUE(SetProperty(*button, "Texture Name (up)", std::string("other.png")));
    auto* up = dynamic_cast<RecordingGfxObject*>(button->GetUpImage().get());
    ASSERT_TRUE(up);
    EXPECT_EQ(up->imageName, "other.png");
    ASSERT_TRUE(SetProperty(*button, "Texture Name (up)", std::string()));
    // The last image is gone too, so nothing is shown.
    EXPECT_EQ(Shown(*button), "none");
}

// An image's tint is the image colour times the button's colour, channel by channel: red 0.5 * 1,
// blue 1 * 0.5, alpha 1 * 0.8. The caption does the same with the text colour, so its green is
// 0.25 * 1.
TEST_F(ButtonTest, ImagesAndCaptionTakeTheirColoursAndTheCaptionIsDrawnAbove) {
    auto button = MakeButton("Button", "up.png", "down.png", "over.png");
    ASSERT_TRUE(button->FindProperty("Image Color", "")->SetColor({0.5f, 1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(button->FindProperty("Text Color", "")->SetColor({1.0f, 0.25f, 1.0f, 1.0f}));
    button->SetColor({1.0f, 1.0f, 0.5f, 0.8f});
    // Carries the colours over to the drawables, whose tints are read next.
    button->UpdateGfxObjects();
    auto* up = dynamic_cast<RecordingGfxObject*>(button->GetUpImage().get());
    auto* caption = dynamic_cast<LineDrawable*>(button->GetCaptionText().get());
    ASSERT_TRUE(up && caption);
    EXPECT_FLOAT_EQ(up->tint.r, 0.5f);
    EXPECT_FLOAT_EQ(up->tint.b, 0.5f);
    EXPECT_FLOAT_EQ(up->tint.a, 0.8f);
    EXPECT_FLOAT_EQ(caption->tint.g, 0.25f);
    EXPECT_FLOAT_EQ(caption->tint.b, 0.5f);
    // The orders are compared after a render; a greater order is drawn later, on top.
    button->Render();
    for (const auto& image : {button->GetUpImage(), button->GetDownImage(), button->GetOverImage()})
        EXPECT_GT(caption->order, image->GetOrder());
}

// Toggle buttons.
TEST_F(ButtonTest, FreeToggleButtonTogglesOnEachLeftPress) {
    auto button = MakeButton<CToggleButton>("Toggle", "up.png", "down.png");
    Watch(button, {"OnPressedIn", "OnPressedOut"});
    // The pointer has to be over the button for a press to count; the enter's own lines are
    // dropped next.
    button->MouseEnter(nullptr, {});
    TakeLog();
    // The toggle happens on the press and not on the click, so holding the button down already
    // shows the new state.
    button->MouseButtonDown(1);
    EXPECT_TRUE(button->IsToggled());
    EXPECT_EQ(TakeLog(), (Log{"OnMouseButtonDown", "OnMouseLeftButtonDown", "OnButtonToggled", "OnCheckboxToggled(1)",
                              "OnPressedIn:Toggle"}));
    button->MouseButtonUp(1);
    button->MouseClick(0, {1, 1});
    EXPECT_TRUE(button->IsToggled()) << "the click does not toggle";
    TakeLog();
    button->MouseButtonDown(1);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_EQ(TakeLog(), (Log{"OnMouseButtonDown", "OnMouseLeftButtonDown", "OnButtonToggled", "OnCheckboxToggled(0)",
                              "OnPressedOut:Toggle"}));
    // Button 2 is the right one and leaves the state alone.
    button->MouseButtonDown(2);
    EXPECT_FALSE(button->IsToggled());
    // A press gesture gives the click and the toggle.
    SGestureEventInfo press = Press({2, 2});
    TakeLog();
    button->SimpleTouchStart(press);
    button->SimpleTouchEnd(press);
    EXPECT_TRUE(button->IsToggled());
    // Touch has no press event to toggle on, so the toggle comes with the gesture's end, after the
    // click's events.
    EXPECT_EQ(TakeLog(), (Log{"OnMouseClick", "OnMouseLeftClick", "OnClick(2:2)", "OnButtonToggled",
                              "OnCheckboxToggled(1)", "OnPressedIn:Toggle"}));
}

TEST_F(ButtonTest, SilentTogglesFireNothing) {
    auto button = MakeButton<CToggleButton>("Toggle", "up.png", "down.png");
    Watch(button, {"OnPressedIn", "OnPressedOut"});
    button->SetToggledSilently(true);
    EXPECT_TRUE(button->IsToggled());
    // The silent setter moves Pressed along with the toggle, so the two agree without any event.
    EXPECT_TRUE(button->IsPressed());
    button->ToggleSilently();
    EXPECT_FALSE(button->IsToggled());
    button->SetOnSilently();
    // A second SetOnSilently() leaves the button on; unlike ToggleSilently(), it sets a state and
    // does not flip it.
    button->SetOnSilently();
    EXPECT_TRUE(button->IsToggled());
    button->SetOffSilently();
    EXPECT_EQ(TakeLog(), Log{});
    button->SetToggled(true);
    // Already on, so this fires nothing: the log below holds one set of events for going on and
    // one for Toggle() going off.
    button->SetToggled(true);
    button->Toggle();
    EXPECT_EQ(TakeLog(), (Log{"OnButtonToggled", "OnCheckboxToggled(1)", "OnPressedIn:Toggle", "OnButtonToggled",
                              "OnCheckboxToggled(0)", "OnPressedOut:Toggle"}));
}

// Writing the "Toggled" property in an editor hierarchy also marks the button pressed and under
// the pointer, so that the down image can be chosen there without a mouse. In a game hierarchy the
// same write leaves Pressed alone.
TEST_F(ButtonTest, ToggledFollowsIntoPressedOnlyInTheEditor) {
    auto editor = MakeEditorHierarchy();
    auto edited = Make<CToggleButton>("Edited", nullptr, editor.get());
    auto game = Make<CToggleButton>("Game");
    for (const auto& each : {edited, game})
        ASSERT_TRUE(SetProperty(*each, "Toggled", true));
    EXPECT_TRUE(edited->IsPressed());
    EXPECT_TRUE(edited->IsPointerOver());
    EXPECT_FALSE(game->IsPressed());
}

// Radio groups.
class RadioGroupTest : public ButtonFixture {
protected:
    // A group with three members A, B, C (each toggled as given) and a panel holding a
    // toggle button of its own, which the group does not collect.
    void MakeGroup(bool a, bool b, bool c) {
        group = Make<CRadioGroup>("Group");
        for (const auto& [name, toggled] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}}) {
            auto member = MakeButton<CToggleButton>(name, "up.png", "down.png", "", group);
            ASSERT_TRUE(member);
            if (toggled)
                member->SetOnSilently();
            // Watched only after the initial state is set, so what the log holds afterwards comes
            // from loading the group.
            Watch(member, {"OnPressedIn", "OnPressedOut"});
            members.push_back(member);
        }
        auto panel = Make<CPanel>("Nested", group);
        nested = MakeButton<CToggleButton>("Deep", "up.png", "", "", panel);
        AddAction(group, "OnSelectionChanged");
        // Must come last: loading collects the toggle buttons that are children by then, and
        // settles the case of several being on.
        group->OnLoaded();
    }
    // In the order the members were made, so index 0 is A, 1 is B and 2 is C.
    std::vector<bool> Toggled() const {
        std::vector<bool> states;
        for (const auto& member : members)
            states.push_back(member->IsToggled());
        return states;
    }

    std::shared_ptr<CRadioGroup> group;
    std::vector<std::shared_ptr<CToggleButton>> members;
    std::shared_ptr<CToggleButton> nested;
};

TEST_F(RadioGroupTest, LoadingKeepsTheFirstToggledMember) {
    MakeGroup(false, true, true);
    EXPECT_EQ(Toggled(), (std::vector<bool>{false, true, false}));
    // Only C, the surplus one, is switched off, and with its events; B keeps its state silently,
    // and no OnSelectionChanged is fired.
    EXPECT_EQ(TakeLog(), (Log{"OnButtonToggled", "OnCheckboxToggled(0)", "OnPressedOut:C"}));
    EXPECT_EQ(group->GetMembers().size(), 3u) << "direct children only";
    // Deep is a child of the panel, not of the group, so it stays free of the group's rule.
    EXPECT_FALSE(nested->GetRadioGroup());
    EXPECT_EQ(members[0]->GetRadioGroup(), group);
}

TEST_F(RadioGroupTest, LoadingWithNoneToggledLeavesAllOff) {
    MakeGroup(false, false, false);
    EXPECT_EQ(Toggled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(RadioGroupTest, SelectingAnotherMemberSwitchesTheOldOneOffFirst) {
    MakeGroup(false, false, true);
    TakeLog();
    members[0]->MouseEnter(nullptr, {});
    TakeLog();
    // The press alone selects the member; no release or click is needed.
    members[0]->MouseButtonDown(1);
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(TakeLog(), (Log{"OnMouseButtonDown", "OnMouseLeftButtonDown", "OnButtonToggled", "OnCheckboxToggled(1)",
                              "OnPressedIn:A", "OnButtonToggled", "OnCheckboxToggled(0)", "OnPressedOut:C",
                              "OnSelectionChanged:Group"}));
}

// In a group a press cannot switch the toggled member off, which keeps the selection from becoming
// empty. The pointer events are still logged, but neither toggle nor selection events follow.
TEST_F(RadioGroupTest, ClickingTheToggledMemberChangesNothing) {
    MakeGroup(true, false, false);
    TakeLog();
    members[0]->MouseEnter(nullptr, {});
    members[0]->MouseButtonDown(1);
    members[0]->MouseButtonUp(1);
    members[0]->MouseClick(0, {1, 1});
    EXPECT_EQ(Toggled(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(TakeLog(), (Log{"OnMouseEnter", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseButtonUp",
                              "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick", "OnClick(1:1)"}));
}

TEST_F(RadioGroupTest, ResetSwitchesAllOffWithoutSelectionChanged) {
    MakeGroup(false, true, false);
    TakeLog();
    // Reset() is the way to an empty selection. The member that was on reports its change, while
    // the group's own OnSelectionChanged stays out of the log although it is watched.
    group->Reset();
    EXPECT_EQ(Toggled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(TakeLog(), (Log{"OnButtonToggled", "OnCheckboxToggled(0)", "OnPressedOut:B"}));
}

TEST_F(RadioGroupTest, MemberOfAGoneGroupTogglesFreely) {
    auto member = MakeButton<CToggleButton>("Free", "up.png");
    // Any hierarchy object can be passed, but one that is not a radio group leaves the member
    // without a group.
    member->SetRadioGroup(Make<CPanel>("NotAGroup"));
    EXPECT_FALSE(member->GetRadioGroup());
    {
        // Kept in a scope of its own, so the test's pointer to the group is gone before the member
        // is used again.
        auto transient = Make<CRadioGroup>("Transient");
        member->SetRadioGroup(transient);
        EXPECT_EQ(member->GetRadioGroup(), transient);
        transient->Destroy();
    }
    hierarchy->Update(0.0f);
    member->MouseButtonDown(1);
    member->MouseButtonDown(1);
    EXPECT_FALSE(member->IsToggled());
}

// Check boxes.
class CheckboxTest : public ButtonFixture {
protected:
    // Makes a 20 x 20 box with all five images, named after their properties, and loads it once
    // they are set. Returns null if the box could not be made.
    std::shared_ptr<CCheckbox> MakeBox(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto box = Make<CCheckbox>(name, parent);
        if (!box)
            return nullptr;
        box->SetWidth(20.0f);
        box->SetHeight(20.0f);
        for (const char* texture : {"Bkg Disabled Texture", "Bkg Enabled Texture", "Over Or Press Texture",
                                    "Mark Disabled Texture", "Mark Enabled Texture"})
            SetProperty(*box, texture, std::string(texture) + ".png");
        box->OnLoaded();
        return box;
    }
    // The visible images, as letters in drawing order: b (background disabled), B
    // (background enabled), h (highlight), m (mark disabled), M (mark enabled).
    static std::string Visible(const CCheckbox& box) {
        std::string shown;
        // Indexed by the Image enumeration, so the letters must stay in its order, and a further
        // image needs a letter here.
        const char letters[] = "bBhmM";
        for (int index = 0; index < CCheckbox::kImageCount; ++index) {
            const auto& image = box.GetImage(static_cast<CCheckbox::Image>(index));
            if (image && image->IsVisible())
                shown += letters[index];
        }
        return shown;
    }
};

// The enabled flag chooses the background and the mark, the check shows the mark and the hover the
// highlight. A disabled box shows no highlight even under the pointer, and an invisible one shows
// nothing.
TEST_F(CheckboxTest, ImageTable) {
    struct Case {
        bool visible;
        bool enabled;
        bool checked;
        bool hover;
        const char* shown;
    } const cases[] = {
        {true, true, false, false, "B"},   {true, true, true, false, "BM"},  {true, true, false, true, "Bh"},
        {true, true, true, true, "BhM"},   {true, false, false, false, "b"}, {true, false, true, false, "bm"},
        {true, false, true, true, "bm"},   {false, true, true, true, ""},    {false, false, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible) + std::to_string(c.enabled) + std::to_string(c.checked) +
                     std::to_string(c.hover));
        auto box = MakeBox("Box");
        ASSERT_TRUE(box);
        box->SetChecked(c.checked);
        // The hover comes before the box is disabled, as disabling is what has to take the
        // highlight away.
        if (c.hover)
            box->MouseEnter(nullptr, {});
        ASSERT_TRUE(SetProperty(*box, "Enabled", c.enabled));
        ASSERT_TRUE(SetProperty(*box, "Visible", c.visible));
        EXPECT_EQ(Visible(*box), c.shown);
        box->Destroy();
    }
}

TEST_F(CheckboxTest, ClickTogglesWithEventsAndSound) {
    auto box = MakeBox("Music");
    ASSERT_TRUE(SetProperty(*box, "Plays mechanics sounds", true));
    Watch(box, {"OnCheck", "OnUncheck"});
    box->MouseEnter(nullptr, {});
    // Unlike a toggle button, a box toggles on the click and not on the press.
    box->MouseClick(0, {1, 1});
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(TakeLog(), (Log{"OnMouseEnter", "OnMouseClick", "OnMouseLeftClick", "OnClick(1:1)", "OnCheck:Music",
                              "OnCheck", "OnCheckboxToggled(1)"}));
    // Button 1 is the right one for a click; it neither toggles nor adds a Checkbox_Click to the
    // sounds below.
    box->MouseClick(1, {1, 1});
    EXPECT_TRUE(box->IsChecked()) << "only the left button toggles";
    TakeLog();
    box->MouseClick(0, {1, 1});
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(TakeLog(), (Log{"OnMouseClick", "OnMouseLeftClick", "OnClick(1:1)", "OnUncheck:Music", "OnUncheck",
                              "OnCheckboxToggled(0)"}));
    EXPECT_EQ(owner->playedSounds, (Log{"Checkbox_Over", "Checkbox_Click", "Checkbox_Click"}));
}

TEST_F(CheckboxTest, TouchPressTogglesWithoutSound) {
    auto box = MakeBox("Box");
    ASSERT_TRUE(SetProperty(*box, "Plays mechanics sounds", true));
    Watch(box);
    SGestureEventInfo press = Press();
    box->SimpleTouchStart(press);
    // A touch start marks the box pressed, and that is enough for the highlight without a hover.
    EXPECT_TRUE(box->IsPressedDown());
    EXPECT_EQ(Visible(*box), "Bh");
    box->SimpleTouchEnd(press);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(Visible(*box), "BM");
    // A box's press gesture toggles directly, with no click events, unlike a button's; the click
    // sound is missing for that reason, although sounds are switched on.
    EXPECT_EQ(TakeLog(), (Log{"OnCheck", "OnCheckboxToggled(1)"}));
    EXPECT_TRUE(owner->playedSounds.empty());
    std::set<std::int32_t> kinds;
    box->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, std::set<std::int32_t>{kGesturePress});
}

TEST_F(CheckboxTest, BoxesOfAGroupActAsRadioButtons) {
    auto group = Make<CRadioGroup>("Group");
    auto first = MakeBox("First", group);
    auto second = MakeBox("Second", group);
    // Both boxes must exist by now, as the group takes its members when it loads.
    group->OnLoaded();
    ASSERT_EQ(first->GetRadioGroup(), group);
    for (const auto& box : {first, second})
        Watch(box, {"OnCheck", "OnUncheck"});
    first->MouseClick(0, {});
    TakeLog();
    first->MouseClick(0, {});
    EXPECT_TRUE(first->IsChecked()) << "a checked box of a group stays checked";
    TakeLog();
    second->MouseClick(0, {});
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    // First is unchecked, with its events, before Second is checked, so no listener sees two boxes
    // checked at once.
    EXPECT_EQ(TakeLog(), (Log{"OnMouseClick", "OnMouseLeftClick", "OnClick(0:0)", "OnUncheck:First", "OnUncheck",
                              "OnCheckboxToggled(0)", "OnCheck:Second", "OnCheck", "OnCheckboxToggled(1)"}));
    // Second is checked already, and setting the same state again fires nothing.
    second->SetCheckedWithEvents(true);
    EXPECT_EQ(TakeLog(), Log{});
}

// SetChecked() is the silent setter and SetCheckedWithEvents() the one that reports; both
// directions are tried on the silent one.
TEST_F(CheckboxTest, SetCheckedFiresNothingAndDisablingDropsTheHover) {
    auto box = MakeBox("Box");
    Watch(box);
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(TakeLog(), Log{});
    box->SetCheckedWithEvents(true);
    EXPECT_EQ(TakeLog(), (Log{"OnCheck", "OnCheckboxToggled(1)"}));
    // A right press marks the box pressed as well, even though only a left click toggles it.
    box->MouseButtonDown(2);
    EXPECT_TRUE(box->IsPressedDown());
    ASSERT_TRUE(SetProperty(*box, "Enabled", false));
    EXPECT_FALSE(box->IsPressedDown());
    // Enabling again does not bring the press back: the result is the plain "BM", with the check
    // kept and no highlight.
    ASSERT_TRUE(SetProperty(*box, "Enabled", true));
    EXPECT_EQ(Visible(*box), "BM");
}

} // namespace
} // namespace Velto::Test
