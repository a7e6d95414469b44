// Linked sliders without the demo: the start hook against a loaded game, drags mapped onto
// the track, pushing linked and reverse-linked sliders one level deep, the tolerance and its
// events, one slider held at a time, finishing only at a drop, the skip, a drop while the
// minigame was deactivated, and the editor's crosses.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/linked_sliders_minigame.h"
#include "reflection/field_property.h"
#include "io/xml_node_ex.h"
#include "reflection/function.h"
#include "support/object_round_trip.h"
#include "support/gfx_doubles.h"

#include <cmath>

namespace Velto::Test {
namespace {

using Slider = std::shared_ptr<CLinkedSlider>;

class LinkedSlidersTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CLinkedSlidersMinigame::StaticClassInfo());
        ASSERT_TRUE(CLinkedSlider::StaticClassInfo());
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CLinkedSlidersMinigame>("Sliders");
        LogEvent(game, "OnFinished");
    }
    // A vertical track from (x, 0) to (x, length), starting at the fraction, correct at another.
    Slider AddSlider(const std::string& name, float x, float length, float start, float correct,
                     const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        Slider slider = Make<CLinkedSlider>(name, parent ? parent : game);
        slider->FindProperty("Top Position", "")->SetText(std::to_string(x) + ":0");
        slider->FindProperty("Bottom Position", "")->SetText(std::to_string(x) + ":" + std::to_string(length));
        slider->FindProperty("Start Percentage", "")->SetText(std::to_string(start));
        slider->FindProperty("Correct Percentage", "")->SetText(std::to_string(correct));
        slider->FindProperty("Tolerance in pixels", "")->SetText("5");
        for (const char* event : {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp", "OnSliderDropped"})
            LogEvent(slider, event);
        return slider;
    }
    static void Link(const Slider& from, const char* list, const Slider& to) {
        reference_ptr<CLinkedSlider> entry;
        entry = to;
        (std::string(list) == "Linked Sliders" ? from->GetLinkedSliders() : from->GetReverseLinkedSliders()).push_back(entry);
    }
    // A drag of the slider from its place by dy, in steps.
    void DragBy(const Slider& slider, float dy, bool drop = true) {
        SDragGestureEventInfo info;
        info.position = slider->GetPositionAbsolute();
        slider->DragStart(info);
        slider->DragUpdate(info);
        info.position.y += dy;
        slider->DragUpdate(info);
        if (drop)
            slider->DragEnd(info);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }

    std::shared_ptr<CLinkedSlidersMinigame> game;
};

TEST_F(LinkedSlidersTest, TheStartHookPlacesTheSlidersOnceAndALoadedGameKeepsThem) {
    const Slider s = AddSlider("S", 0.0f, 100.0f, 0.25f, 1.0f);
    s->SetPosition({0.0f, 90.0f});
    game->Activate();
    EXPECT_EQ(s->GetPosition().y, 25.0f);
    EXPECT_TRUE(game->IsLoadedFromSave());

    const auto saved = Make<CLinkedSlidersMinigame>("Saved");
    saved->FindProperty("loadedfromsave", "")->SetText("1");
    const Slider kept = AddSlider("Kept", 0.0f, 100.0f, 0.25f, 1.0f, saved);
    kept->SetPosition({0.0f, 70.0f});
    saved->Activate();
    EXPECT_EQ(kept->GetPosition().y, 70.0f);

    // The flag and the positions go through both object forms.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Sliders", {"loadedfromsave"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CLinkedSlider>(copy->FindObjectByPath("Sliders.S"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetPosition().y, 25.0f);
        const auto loadedGame = DynamicCast<CLinkedSlidersMinigame>(copy->FindObjectByPath("Sliders"));
        EXPECT_TRUE(loadedGame->IsLoadedFromSave());
    }
}

TEST_F(LinkedSlidersTest, ADragFollowsThePointersTravelAndStopsAtTheTracksEnds) {
    const Slider s = AddSlider("S", 10.0f, 100.0f, 0.5f, 0.25f);
    game->Activate();
    struct Case {
        float dy;
        float y;
    };
    for (const Case& c : {Case{20.0f, 70.0f}, Case{100.0f, 100.0f}, Case{-300.0f, 0.0f}}) {
        s->MoveToStart();
        SDragGestureEventInfo info;
        // Picked up beside the track: the pointer's projection onto it.
        info.position = {40.0f, 50.0f};
        s->DragStart(info);
        s->DragUpdate(info);
        EXPECT_EQ(s->GetPosition().y, 50.0f) << "the first update moves nothing";
        info.position.y += c.dy;
        info.position.x += 30.0f;
        s->DragUpdate(info);
        EXPECT_EQ(s->GetPosition().x, 10.0f);
        EXPECT_NEAR(s->GetPosition().y, c.y, 1e-4f) << c.dy;
        s->DragEnd(info);
    }
}

TEST_F(LinkedSlidersTest, PushingMovesLinkedAndReverseLinkedSlidersOneLevelDeep) {
    const Slider a = AddSlider("A", 0.0f, 100.0f, 0.5f, 0.0f);
    const Slider same = AddSlider("Same", 50.0f, 100.0f, 0.5f, 0.0f);
    const Slider other = AddSlider("Other", 100.0f, 100.0f, 0.5f, 0.0f);
    const Slider half = AddSlider("Half", 150.0f, 50.0f, 0.5f, 0.0f);
    const Slider deep = AddSlider("Deep", 200.0f, 100.0f, 0.5f, 0.0f);
    const Slider flat = AddSlider("Flat", 250.0f, 0.0f, 0.0f, 0.0f);
    Link(a, "Linked Sliders", same);
    Link(a, "Reverse Linked Sliders", other);
    Link(a, "Linked Sliders", half);
    Link(a, "Linked Sliders", flat);
    Link(same, "Linked Sliders", deep);
    game->Activate();
    DragBy(a, -30.0f);
    EXPECT_NEAR(a->GetPosition().y, 20.0f, 1e-4f);
    EXPECT_NEAR(same->GetPosition().y, 20.0f, 1e-4f) << "30 towards its top";
    EXPECT_NEAR(other->GetPosition().y, 80.0f, 1e-4f) << "30 towards its bottom";
    EXPECT_NEAR(half->GetPosition().y, 0.0f, 1e-4f) << "twice the fraction: 0.5 - 0.6, stopped at the top";
    EXPECT_EQ(deep->GetPosition().y, 50.0f) << "one level deep";
    EXPECT_EQ(flat->GetPosition().y, 0.0f);
    // Back down by 30: the stopped slider comes back the full distance, so the placement changed.
    DragBy(a, 30.0f);
    EXPECT_NEAR(half->GetPosition().y, 30.0f, 1e-4f);
    EXPECT_NEAR(same->GetPosition().y, 50.0f, 1e-4f);
    // A zero-length track goes to its top when dragged.
    flat->SetPosition({260.0f, 5.0f});
    DragBy(flat, 20.0f);
    EXPECT_EQ(flat->GetPosition().x, 250.0f);
    EXPECT_EQ(flat->GetPosition().y, 0.0f);
    // A slider listed twice is pushed twice.
    Link(a, "Linked Sliders", same);
    DragBy(a, -10.0f);
    EXPECT_NEAR(same->GetPosition().y, 30.0f, 1e-4f);
}

TEST_F(LinkedSlidersTest, TheToleranceLimitCountsAndThePositionEventsFireOncePerChange) {
    const Slider s = AddSlider("S", 0.0f, 100.0f, 0.0f, 0.5f);
    game->Activate();
    Events();
    struct Case {
        float y;
        bool correct;
        std::vector<std::string> events;
    };
    const Case cases[] = {{45.0f, true, {"OnCorrectPosition"}},
                          {50.0f, true, {}},
                          {55.0f, true, {}},
                          {55.5f, false, {"OnIncorrectPosition"}},
                          {90.0f, false, {}}};
    for (const Case& c : cases) {
        s->SetPosition({0.0f, c.y});
        EXPECT_EQ(s->IsInCorrectPosition(), c.correct) << c.y;
        s->UpdatePositionState();
        EXPECT_EQ(Events(), c.events) << c.y;
    }
}

TEST_F(LinkedSlidersTest, OneSliderIsHeldAtATimeAndTheGameFinishesOnlyAtADrop) {
    const Slider a = AddSlider("A", 0.0f, 100.0f, 0.0f, 0.5f);
    const Slider b = AddSlider("B", 50.0f, 100.0f, 0.0f, 0.5f);
    Link(a, "Linked Sliders", b);
    game->Activate();
    Events();
    DragBy(a, 50.0f, false);
    EXPECT_TRUE(a->IsInCorrectPosition() && b->IsInCorrectPosition());
    EXPECT_FALSE(game->IsFinished()) << "not during the drag";
    SDragGestureEventInfo second;
    second.renderGroup = 3;
    b->DragStart(second);
    EXPECT_EQ(second.renderGroup, 7) << "even when refused";
    EXPECT_FALSE(b->IsDragging());
    SDragGestureEventInfo end;
    a->DragEnd(end);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnSliderPickedUp", "OnCorrectPosition", "OnCorrectPosition",
                                                   "OnFinished", "OnSliderDropped"}));
}

TEST_F(LinkedSlidersTest, AnEmptyListNeverFinishesByPlayAndTheSkipPutsEverySliderRight) {
    game->Activate();
    game->CheckSolution();
    EXPECT_FALSE(game->IsFinished());
    game->Skip();
    EXPECT_TRUE(game->IsFinished());

    const auto other = Make<CLinkedSlidersMinigame>("Other");
    const Slider s = AddSlider("S", 0.0f, 100.0f, 0.0f, 0.75f, other);
    other->Activate();
    other->Skip();
    EXPECT_EQ(s->GetPosition().y, 75.0f);
    EXPECT_TRUE(other->IsFinished());
}

TEST_F(LinkedSlidersTest, ADropWhileDeactivatedGivesTheHoldBackForTheNextActivation) {
    const Slider a = AddSlider("A", 0.0f, 100.0f, 0.0f, 1.0f);
    game->Activate();
    DragBy(a, 20.0f, false);
    ASSERT_TRUE(a->IsDragging());
    game->Deactivate();
    SDragGestureEventInfo end;
    a->DragEnd(end);
    EXPECT_FALSE(a->IsDragging());
    game->Activate();
    DragBy(a, 20.0f, false);
    EXPECT_TRUE(a->IsDragging()) << "picked up again";
    EXPECT_NEAR(a->GetPosition().y, 40.0f, 1e-4f);
}

TEST_F(LinkedSlidersTest, TheCursorShowsByNameOnLayerEightUnlessTheSliderTakesNoInput) {
    const Slider s = AddSlider("S", 0.0f, 100.0f, 0.0f, 1.0f);
    s->FindProperty("Cursor", "")->SetText("2");
    s->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->NameOnLayer(8), "Hand");
    s->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(8), "");
    s->SetNoInput(true);
    s->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->NameOnLayer(8), "");
    s->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(8), "") << "leaving clears the layer even without input";
}

TEST_F(LinkedSlidersTest, ResetSlidersByNamePutsTheStartBackWhileInteractive) {
    const Slider s = AddSlider("S", 0.0f, 100.0f, 0.2f, 1.0f);
    Function<void()> reset;
    ASSERT_TRUE(game->BindFunction("ResetSliders", reset));
    game->Activate();
    s->SetPosition({0.0f, 80.0f});
    reset(nullptr);
    EXPECT_NEAR(s->GetPosition().y, 20.0f, 1e-4f);
    game->Deactivate();
    s->SetPosition({0.0f, 80.0f});
    reset(nullptr);
    EXPECT_EQ(s->GetPosition().y, 80.0f);
}

TEST_F(LinkedSlidersTest, TheCrossesAndTheBandAreDrawnInAnEditorHierarchyOnly) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    const auto library = CreateMinigamesLibrary(&core);
    SetMinigamesLibrary(library);
    const Slider play = AddSlider("S", 0.0f, 100.0f, 0.2f, 0.5f);
    play->Render();
    EXPECT_TRUE(renderer->debugLines.empty());

    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(owner);
    const auto slider = DynamicCast<CLinkedSlider>(editor->NewObject("E", "CLinkedSlider", nullptr));
    slider->FindProperty("Bottom Position", "")->SetText("0:100");
    slider->FindProperty("Correct Percentage", "")->SetText("0.5");
    slider->FindProperty("Tolerance in pixels", "")->SetText("10");
    slider->Render();
    // Four crosses of two lines, then the band's two lines.
    ASSERT_EQ(renderer->debugLines.size(), 10u);
    const color expected[] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                              {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(renderer->debugLines[i].colour.r, expected[i].r) << i;
        EXPECT_EQ(renderer->debugLines[i].colour.b, expected[i].b) << i;
    }
    const vec2 origin = slider->ParentToWorld({0.0f, 0.0f}, false);
    EXPECT_NEAR(renderer->debugLines[0].from.x - origin.x, 5.0f, 1e-4f);
    EXPECT_NEAR(renderer->debugLines[0].from.y - origin.y, 5.0f, 1e-4f);
    EXPECT_NEAR(renderer->debugLines[8].from.y - origin.y, 60.0f, 1e-4f) << "the band: 0.5 + 10/100";
    EXPECT_NEAR(renderer->debugLines[9].from.y - origin.y, 40.0f, 1e-4f);
    editor->Clear();
    SetMinigamesLibrary(nullptr);
}

} // namespace
} // namespace Velto::Test
