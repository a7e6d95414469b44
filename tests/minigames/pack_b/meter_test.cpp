// The meter without the demo: a slide's glide and one-second scroll with the texture rectangle
// it shows, the refused slides as a table, the proper steps with their sound and scenarios,
// the finish and the skip, a save in the middle of a scroll and after the last proper step,
// and meters whose step size is negative, zero or not a number.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/meter_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

void SetMeterField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

// Public: the table rows' preparations reach the board through the fixture.
class MeterTest : public MinigameKit {
public:
    void SetUp() override {
        for (const auto& info : {CMeterMinigame::StaticClassInfo(), CMeter::StaticClassInfo(),
                                 CMeterSlider::StaticClassInfo(), CScenario::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.renderer = renderer;
        installed_ = std::make_unique<RendererInstallation>(renderer);
        renderer->textures["strip.png"] = {400.0f, 40.0f};
        Build("Meter");
    }
    // A minigame of that name with its meter "Window" and a slider "Knob" of three steps,
    // five meter steps each; the table cases build one board per row.
    void Build(const std::string& name) {
        game = Make<CMeterMinigame>(name);
        LogEvent(game, "OnFinished");
        meter = Make<CMeter>("Window", game);
        meter->SetWidth(200.0f);
        meter->SetHeight(40.0f);
        meter->SetTexture("strip.png");
        slider = AddSlider("Knob", 3, 5);
    }
    std::shared_ptr<CMeterSlider> AddSlider(const std::string& name, int steps, int meterSteps) {
        auto knob = Make<CMeterSlider>(name, game);
        knob->SetPosition({100.0f, 300.0f});
        SetMeterField(knob, "Number of Steps", std::to_string(steps));
        SetMeterField(knob, "Connected Meter Steps", std::to_string(meterSteps));
        SetMeterField(knob, "Connected Meter", FormatGuid(meter->GetGuid()));
        return knob;
    }
    // The step size and the complete flag come from the load's handling.
    void Load() { meter->OnLoaded(); }
    std::shared_ptr<CScenario> AddScenario(const std::string& name) {
        auto scenario = Make<CScenario>(name, game);
        scenario->SetForwardFlag(true);
        LogEvent(scenario, "OnPlay")->label = "play " + name;
        meter->ProperStepsScenarios().emplace_back(scenario);
        return scenario;
    }
    LoggingImage* Image() const { return Logged(meter->GetImage()); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // One second of frames: a glide and a scroll both end.
    void Second() { RunFrames(64); }
    void Frames(int count) { RunFrames(count); }

    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
    RecordingSoundHook sounds;
    std::shared_ptr<CMeterMinigame> game;
    std::shared_ptr<CMeter> meter;
    std::shared_ptr<CMeterSlider> slider;
};

TEST_F(MeterTest, ASlideRightGlidesTwentyPixelsAndScrollsFiveStepsInOneSecond) {
    Load();
    ASSERT_TRUE(Image());
    EXPECT_FLOAT_EQ(meter->GetStepSize(), 1.0f);
    slider->SlideRight();
    EXPECT_FLOAT_EQ(meter->GetToScroll(), 5.0f);
    EXPECT_EQ(meter->GetNextStep(), 5u);
    EXPECT_EQ(meter->GetCurrentStep(), 0u) << "the step changes when the scroll ends";
    EXPECT_EQ(slider->GetCurrentStep(), 1u);
    EXPECT_TRUE(slider->IsFlightActive());
    RunFrames(32);
    EXPECT_FLOAT_EQ(meter->GetScrollPosition(), 2.5f);
    EXPECT_NEAR(slider->GetPosition().x, 110.0f, 1e-3f);
    RunFrames(32);
    EXPECT_FLOAT_EQ(meter->GetScrollPosition(), 5.0f);
    EXPECT_EQ(meter->GetCurrentStep(), 5u);
    EXPECT_FALSE(meter->IsScrolling());
    EXPECT_FLOAT_EQ(Image()->uv.left, 0.05f);
    EXPECT_FLOAT_EQ(Image()->uv.right, 1.05f);
    EXPECT_FLOAT_EQ(Image()->uv.top, 0.0f);
    EXPECT_FLOAT_EQ(Image()->uv.bottom, 1.0f);
    RunFrames(1);
    EXPECT_FALSE(slider->IsFlightActive());
    EXPECT_FLOAT_EQ(slider->GetPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(slider->GetPosition().y, 300.0f);
    // The coordinates of the panel shift with it.
    SetMeterField(meter, "Coords (Right)", "0.5");
    EXPECT_FLOAT_EQ(Image()->uv.right, 0.55f);
}

TEST_F(MeterTest, RefusedSlidesChangeNothing) {
    struct Row {
        const char* what;
        // Prepares the meter and the slider, then the slide that must be refused.
        void (*prepare)(MeterTest&);
        bool left;
    };
    const Row rows[] = {
        // The meter let go of its scroll: only the glide refuses.
        {"while gliding",
         [](MeterTest& t) {
             t.slider->SlideRight();
             SetMeterField(t.meter, "To Scroll", "0");
         },
         false},
        {"while the meter scrolls for another slider",
         [](MeterTest& t) { t.AddSlider("Other", 3, 1)->SlideRight(); }, false},
        {"left at step 0", [](MeterTest&) {}, true},
        {"right at the last step",
         [](MeterTest& t) {
             for (int i = 0; i < 3; ++i) {
                 t.slider->SlideRight();
                 t.Second();
                 t.Frames(1);
             }
         },
         false},
        {"a slider of no steps", [](MeterTest& t) { SetMeterField(t.slider, "Number of Steps", "0"); }, false},
        {"a slider of no steps, left", [](MeterTest& t) { SetMeterField(t.slider, "Number of Steps", "0"); }, true},
        {"the meter would go below 0",
         [](MeterTest& t) {
             // The slider at step 1 and the meter at step 3: 3 - 5 < 0.
             t.AddSlider("Fine", 3, 3)->SlideRight();
             t.Second();
             SetMeterField(t.slider, "Current Step", "1");
         },
         true},
        {"the meter would pass its last step",
         [](MeterTest& t) { SetMeterField(t.meter, "Number of Steps", "4"); t.meter->OnLoaded(); }, false},
    };
    int board = 0;
    for (const Row& row : rows) {
        Build("Board" + std::to_string(++board));
        Load();
        row.prepare(*this);
        const std::uint32_t sliderStep = slider->GetCurrentStep();
        const vec2 target = slider->GetPosition();
        const std::uint32_t meterStep = meter->GetCurrentStep(), next = meter->GetNextStep();
        const float toScroll = meter->GetToScroll(), position = meter->GetScrollPosition();
        const bool flying = slider->IsFlightActive();
        if (row.left)
            slider->SlideLeft();
        else
            slider->SlideRight();
        EXPECT_EQ(slider->GetCurrentStep(), sliderStep) << row.what;
        EXPECT_EQ(slider->IsFlightActive(), flying) << row.what;
        EXPECT_EQ(slider->GetPosition().x, target.x) << row.what;
        EXPECT_EQ(meter->GetCurrentStep(), meterStep) << row.what;
        EXPECT_EQ(meter->GetNextStep(), next) << row.what;
        EXPECT_EQ(meter->GetToScroll(), toScroll) << row.what;
        EXPECT_EQ(meter->GetScrollPosition(), position) << row.what;
    }
}

class MeterProperStepsTest : public MeterTest {
protected:
    void SetUp() override {
        MeterTest::SetUp();
        meter->ProperStepsValues() = {10, 20};
        SetMeterField(meter, "Proper Step Sound", "chime.wav");
        AddScenario("First");
        AddScenario("Second");
        Load();
        // Meter steps of 5, 10 and 20 per slide.
        slider = AddSlider("Fives", 8, 5);
        tens = AddSlider("Tens", 8, 10);
        twenties = AddSlider("Twenties", 8, 20);
        // Mid-track, so that each can go either way.
        for (const auto& knob : {slider, tens, twenties})
            SetMeterField(knob, "Current Step", "4");
        game->Start();
        ASSERT_TRUE(game->IsActive());
        ASSERT_EQ(game->GetMeter(), meter);
        TakeLog();
    }
    void Slide(const std::shared_ptr<CMeterSlider>& which, bool left = false) {
        if (left)
            which->SlideLeft();
        else
            which->SlideRight();
        Second();
        RunFrames(1);
    }
    std::shared_ptr<CMeterSlider> tens;
    std::shared_ptr<CMeterSlider> twenties;
};

TEST_F(MeterProperStepsTest, OnlyScrollsEndingOnTheNextProperValueCountAndTheLastFinishes) {
    // Over 10 on to 20 first: passing a value counts nothing, and 20 is not the next one.
    Slide(twenties);
    ASSERT_EQ(meter->GetCurrentStep(), 20u);
    EXPECT_EQ(meter->GetToLastProperStep(), -1);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(Count("play First"), 0);
    Slide(tens, true);
    ASSERT_EQ(meter->GetCurrentStep(), 10u);
    EXPECT_EQ(meter->GetToLastProperStep(), 0);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"chime.wav"}));
    EXPECT_EQ(Count("play First"), 1);
    // Back over 10 and on it again: the first value counts once.
    Slide(slider, true);
    Slide(slider);
    EXPECT_EQ(meter->GetToLastProperStep(), 0);
    EXPECT_EQ(Count("play First"), 1);
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_FALSE(meter->IsComplete());
    // The sliders work while the minigame takes no input: the meter completes on 20 then,
    // and the minigame finishes in its next frame that takes input.
    game->Deactivate();
    Slide(slider);
    ASSERT_EQ(meter->GetCurrentStep(), 15u);
    slider->SlideRight();
    RunFrames(63);
    EXPECT_FALSE(meter->IsComplete());
    RunFrames(1);
    EXPECT_TRUE(meter->IsComplete());
    EXPECT_EQ(Count("play Second"), 1);
    EXPECT_EQ(sounds.played.size(), 2u);
    RunFrames(2);
    EXPECT_FALSE(game->IsFinished());
    game->Start();
    ASSERT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsFinished());
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
    RunFrames(3);
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(MeterProperStepsTest, TheSkipPlaysTheRemainingScenariosThenFinishesWithoutScrolling) {
    Slide(tens);
    ASSERT_EQ(meter->GetToLastProperStep(), 0);
    TakeLog();
    sounds.played.clear();
    game->Skip();
    const auto second = std::find(log.begin(), log.end(), "play Second");
    const auto finished = std::find(log.begin(), log.end(), "OnFinished");
    ASSERT_NE(second, log.end());
    ASSERT_NE(finished, log.end());
    EXPECT_LT(second, finished);
    EXPECT_EQ(Count("play First"), 0);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(meter->GetCurrentStep(), 10u);
    EXPECT_EQ(slider->GetCurrentStep(), 4u);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MeterProperStepsTest, AScrollSavedHalfWayResumesAndACompletedMeterFinishesAfterTheLoad) {
    Slide(tens);
    tens->SlideRight();
    RunFrames(32);
    ASSERT_FLOAT_EQ(meter->GetToScroll(), 5.0f);

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CMeter>(copy->FindObjectByPath("Meter.Window"));
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->GetToScroll(), 5.0f);
    EXPECT_FLOAT_EQ(loaded->GetScrollPosition(), 15.0f);
    EXPECT_EQ(loaded->GetNextStep(), 20u);
    ASSERT_TRUE(Logged(loaded->GetImage()));
    EXPECT_FLOAT_EQ(Logged(loaded->GetImage())->uv.left, 0.15f);
    for (int frame = 0; frame < 33; ++frame)
        copy->Update(kFrameTime);
    EXPECT_FLOAT_EQ(loaded->GetScrollPosition(), 20.0f);
    EXPECT_EQ(loaded->GetCurrentStep(), 20u);
    EXPECT_TRUE(loaded->IsComplete());

    // Completed before the minigame runs, saved, loaded: the start binds it and it finishes.
    CMemoryStreamWriter again;
    copy->SaveRaw(again, *copy->GetRoot());
    const std::shared_ptr<CHierarchy> third = MakeSecondHierarchy();
    CMemoryStreamReader second(again.GetBytes());
    ASSERT_TRUE(third->LoadRaw(second));
    const auto reloaded = DynamicCast<CMeter>(third->FindObjectByPath("Meter.Window"));
    const auto minigame = DynamicCast<CMeterMinigame>(third->FindObjectByPath("Meter"));
    ASSERT_TRUE(reloaded && minigame);
    EXPECT_EQ(reloaded->GetToLastProperStep(), 1);
    EXPECT_TRUE(reloaded->IsComplete());
    host->current = third;
    third->Enter();
    minigame->Start();
    ASSERT_EQ(minigame->GetMeter(), reloaded);
    third->Update(kFrameTime);
    EXPECT_TRUE(minigame->IsFinished());
}

TEST_F(MeterTest, NegativeZeroAndUndefinedStepSizesStillEndEveryScroll) {
    struct Row {
        const char* what;
        const char* start;
        const char* end;
        const char* steps;
        float stepSize;
        // The scroll position after one slide to the right and its second.
        float position;
        // The meter steps a slide moves.
        const char* meterSteps;
        std::uint32_t currentStep;
    };
    const Row rows[] = {
        {"authored right to left", "100", "0", "100", -1.0f, -5.0f, "5", 5},
        {"start and end equal", "40", "40", "100", 0.0f, 0.0f, "5", 5},
        {"no meter steps", "0", "100", "0", 0.0f, 0.0f, "0", 0},
        {"an end that is no number", "0", "nan", "100", 0.0f, 0.0f, "5", 5},
    };
    int board = 0;
    for (const Row& row : rows) {
        Build("Board" + std::to_string(++board));
        meter->ProperStepsValues() = {static_cast<std::int32_t>(row.currentStep)};
        SetMeterField(meter, "Start Scroll Position", row.start);
        SetMeterField(meter, "End Scroll Position", row.end);
        SetMeterField(meter, "Number of Steps", row.steps);
        SetMeterField(slider, "Connected Meter Steps", row.meterSteps);
        Load();
        EXPECT_FLOAT_EQ(meter->GetStepSize(), row.stepSize) << row.what;
        slider->SlideRight();
        EXPECT_EQ(slider->GetCurrentStep(), 1u) << row.what;
        if (row.stepSize == 0.0f) {
            EXPECT_FALSE(meter->IsScrolling()) << row.what << ": ends at once";
            EXPECT_EQ(meter->GetCurrentStep(), row.currentStep) << row.what;
        }
        Second();
        EXPECT_FALSE(meter->IsScrolling()) << row.what;
        EXPECT_FLOAT_EQ(meter->GetScrollPosition(), row.position) << row.what;
        EXPECT_EQ(meter->GetCurrentStep(), row.currentStep) << row.what;
        EXPECT_TRUE(meter->IsComplete()) << row.what;
        EXPECT_TRUE(std::isfinite(meter->GetToScroll())) << row.what;
    }
}

TEST_F(MeterTest, AMinigameWithoutAMeterNeverFinishesAndItsSkipDoesNothing) {
    hierarchy->DeleteObject(meter);
    const auto empty = Make<CMeterMinigame>("Empty");
    LogEvent(empty, "OnFinished")->label = "empty finished";
    empty->Start();
    ASSERT_TRUE(empty->IsActive());
    EXPECT_FALSE(empty->GetMeter());
    RunFrames(2);
    empty->Solve();
    EXPECT_FALSE(empty->IsFinished());
    EXPECT_EQ(Count("empty finished"), 0);
}

} // namespace
} // namespace Velto::Test
