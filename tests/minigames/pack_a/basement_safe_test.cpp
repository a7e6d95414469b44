// The basement safe on real symbol strips: the dial's angle and time for a turn, the strips
// sliding once it stops and the next digit revealed, refusals, undo, the one code check in
// either outcome, a turn of 0, a safe without strips, the skip, the reset and its guards,
// the two actions, and the state through the saved forms with an undo after the load.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/framework/forwarder.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/pack_a/basement_safe_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {


namespace {

constexpr float kStep = 6.2831855f / 12.0f;

void SetRefTo(const std::shared_ptr<CHierarchyObject>& object, const char* name,
              const std::shared_ptr<CHierarchyObject>& to) {
    ASSERT_TRUE(object->FindProperty(name, "")->SetGuid(to ? to->GetGuid() : KYVE_GUID{})) << name;
}

void SetText(const std::shared_ptr<CHierarchyObject>& object, const std::string& name, const std::string& text) {
    const auto found = object->FindProperty(name, "");
    ASSERT_TRUE(found) << name;
    ASSERT_TRUE(found->SetText(text)) << name;
}

// Three strips of ten symbols starting on 0, solution 3, 1 and 5: "Rotate3Right",
// "Rotate2Left", "Rotate4Right" open it.
class BasementSafeTest : public MinigameKit {
protected:
    void SetUp() override {
        CBasementSafeMinigame::StaticClassInfo();
        CCipherSlideField::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        safe = Make<CBasementSafeMinigame>("Safe");
        for (const char* event : {"OnGoodCode", "OnBadCode", "OnFinished"})
            LogEvent(safe, event);
        wheel = Make<CPanel>("Wheel", safe);
        cipher = Make<CPanel>("Cipher", safe);
        const int solutions[] = {3, 1, 5};
        for (int i = 0; i < 3; ++i) {
            // The second strip one level down: the walk goes through the whole subtree.
            const auto parent = i == 1 ? Make<CPanel>("Group", cipher) : cipher;
            auto strip = Make<CCipherSlideField>("Strip" + std::to_string(i), parent);
            SetText(strip, "Solution position", std::to_string(solutions[i]));
            SetText(strip, "Switch time", "0.25");
            strip->OnLoaded();
            strips.push_back(strip);
        }
        SetRefTo(safe, "Wheel", wheel);
        SetRefTo(safe, "Cipher parent", cipher);
    }
    void Start() {
        safe->OnLoaded();
        safe->Activate();
        RunFrames(1);
        TakeLog();
        sounds.played.clear();
    }
    bool Call(const char* name) {
        Function<bool()> function;
        EXPECT_TRUE(safe->BindFunction(name, function)) << name;
        return function(nullptr);
    }
    void Settle() {
        for (int frame = 0; frame < 2000 && safe->IsBusy(); ++frame)
            RunFrames(1);
        ASSERT_FALSE(safe->IsBusy());
        // The revealed or hidden strip's fade too.
        for (int frame = 0; frame < 2000 && Faded(); ++frame)
            RunFrames(1);
    }
    bool Faded() const {
        for (const auto& strip : strips)
            if (strip->IsFading())
                return true;
        return false;
    }
    std::string Symbols() const {
        std::string text;
        for (const auto& strip : strips)
            text += std::to_string(strip->GetCurrent());
        return text;
    }
    std::string Shown() const {
        std::string text;
        for (const auto& strip : strips)
            text += strip->IsVisible() ? 'v' : '.';
        return text;
    }
    GameKitLog Codes() {
        GameKitLog codes;
        for (const std::string& line : TakeLog())
            if (line == "OnGoodCode" || line == "OnBadCode" || line == "OnFinished")
                codes.push_back(line);
        return codes;
    }

    RecordingSoundHook sounds;
    std::shared_ptr<CBasementSafeMinigame> safe;
    std::shared_ptr<CPanel> wheel, cipher;
    std::vector<std::shared_ptr<CCipherSlideField>> strips;
};

TEST_F(BasementSafeTest, SevenLeftTurnsTheDialThenSlidesTheStripsAndRevealsTheFirstDigit) {
    Start();
    ASSERT_EQ(safe->GetStrips().size(), 3u);
    EXPECT_EQ(safe->GetStrips()[1], strips[1]);
    EXPECT_EQ(Shown(), "...") << "every digit starts hidden";
    ASSERT_TRUE(Call("Rotate7Left"));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"minigame_BasementSafe_RotateWheel_7.snd"}));
    const std::shared_ptr<CRotator> turn = safe->GetPendingRotation();
    ASSERT_TRUE(turn);
    EXPECT_FLOAT_EQ(turn->GetEndAngle(), -7.0f * kStep);
    // 7 x 30 degrees at 90 degrees a second: 7/3 s, 149.3 frames.
    EXPECT_NEAR(std::fabs(turn->GetSpeed()), 90.0f * 3.1415927f / 180.0f, 1e-4f);
    EXPECT_FALSE(Call("Rotate2Right")) << "busy while the dial turns";
    RunFrames(149);
    EXPECT_TRUE(safe->GetPendingRotation());
    EXPECT_EQ(Symbols(), "000") << "the strips wait for the dial";
    RunFrames(2);
    EXPECT_FALSE(safe->GetPendingRotation());
    EXPECT_NEAR(wheel->GetRotationAbsolute(), -7.0f * kStep, 1e-4f);
    EXPECT_TRUE(strips[0]->IsSliding());
    Settle();
    EXPECT_EQ(Symbols(), "333") << "seven down from 0 on ten symbols";
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 1u);
    EXPECT_EQ(Shown(), "v..");
    EXPECT_EQ(safe->GetRotations(), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{7}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(BasementSafeTest, TheRightCodeFiresOnGoodCodeOnceAndAForwardTurnIsThenRefused) {
    Start();
    for (const char* turn : {"Rotate3Right", "Rotate2Left", "Rotate4Right"}) {
        ASSERT_TRUE(Call(turn)) << turn;
        Settle();
    }
    EXPECT_EQ(Symbols(), "315");
    EXPECT_EQ(Shown(), "vvv");
    EXPECT_TRUE(safe->IsCodeChecked());
    EXPECT_EQ(Codes(), (GameKitLog{"OnGoodCode"})) << "the safe never finishes itself";
    RunFrames(30);
    EXPECT_TRUE(Codes().empty()) << "checked once";
    EXPECT_FALSE(Call("Rotate2Right"));
    EXPECT_EQ(safe->GetAmounts().size(), 3u);

    // An undo reverses exactly the last turn and hides its strip again.
    safe->Undo();
    Settle();
    EXPECT_EQ(Symbols(), "311");
    EXPECT_EQ(Shown(), "vv.");
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 2u);
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{3, 2}));
    EXPECT_EQ(safe->GetRotations(), (std::vector<std::uint8_t>{0, 1}));
    // A wrong last digit now: one "OnBadCode".
    ASSERT_TRUE(Call("Rotate3Left"));
    Settle();
    EXPECT_EQ(Symbols(), "318");
    EXPECT_EQ(Codes(), (GameKitLog{"OnBadCode"}));
    for (int i = 0; i < 3; ++i) {
        safe->Undo();
        Settle();
    }
    EXPECT_EQ(Symbols(), "000");
    EXPECT_EQ(Shown(), "...");
    EXPECT_TRUE(safe->GetAmounts().empty());
    sounds.played.clear();
    safe->Undo();
    RunFrames(5);
    EXPECT_TRUE(sounds.played.empty()) << "an empty history does nothing";
    EXPECT_FALSE(safe->IsBusy());
}

TEST_F(BasementSafeTest, AnUndoDuringATurnCompletesItFirst) {
    Start();
    ASSERT_TRUE(Call("Rotate2Right"));
    RunFrames(10);
    safe->Undo();
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 1u) << "the first turn was applied before the undo's";
    Settle();
    EXPECT_EQ(Symbols(), "000");
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 0u);
    EXPECT_NEAR(wheel->GetRotationAbsolute(), 0.0f, 1e-4f);
}

TEST_F(BasementSafeTest, TheActionsNeedTheirMinigameAndATurnOfNothingFixesNoDigit) {
    Start();
    auto rotate = Make<CBasementSafeMGRotateAction>("Rotate");
    auto undo = Make<CBasementSafeMGUndoAction>("Undo");
    EXPECT_FALSE(rotate->Execute());
    EXPECT_FALSE(undo->Execute());
    SetRefTo(rotate, "Minigame", safe);
    SetRefTo(undo, "Minigame", safe);
    SetText(rotate, "Rotation Amount", "0");
    ASSERT_TRUE(rotate->Execute());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"minigame_BasementSafe_RotateWheel_0.snd"}));
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(safe->GetRotations(), (std::vector<std::uint8_t>{0}));
    Settle();
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 0u);
    EXPECT_EQ(Symbols(), "000");
    EXPECT_EQ(Shown(), "...");
    // Refused while the dial turns, and still a success.
    SetText(rotate, "Rotation Amount", "3");
    SetText(rotate, "Rotate Right", "0");
    ASSERT_TRUE(Call("Rotate4Right"));
    EXPECT_TRUE(rotate->Execute());
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{0, 4}));
    EXPECT_TRUE(undo->Execute());
    Settle();
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{0}));
}

TEST_F(BasementSafeTest, ASafeWithoutStripsFiresOnGoodCodeAtItsFirstUpdate) {
    SetRefTo(safe, "Cipher parent", nullptr);
    safe->OnLoaded();
    safe->Activate();
    TakeLog();
    RunFrames(1);
    EXPECT_EQ(Codes(), (GameKitLog{"OnGoodCode"}));
}

TEST_F(BasementSafeTest, SolveSlidesEveryStripToItsSolutionAndTheCheckWaitsForThem) {
    Start();
    ASSERT_TRUE(Call("Rotate7Right"));
    RunFrames(20);
    safe->Skip();
    EXPECT_FALSE(safe->IsFinished()) << "the finish is left to \"OnGoodCode\"";
    EXPECT_TRUE(safe->IsBusy()) << "the strips slide to their solutions";
    RunFrames(1);
    EXPECT_TRUE(Codes().empty());
    Settle();
    EXPECT_EQ(Symbols(), "315");
    EXPECT_EQ(Shown(), "vvv");
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 3u);
    EXPECT_TRUE(safe->GetAmounts().empty());
    EXPECT_TRUE(safe->GetRotations().empty());
    EXPECT_EQ(Codes(), (GameKitLog{"OnGoodCode"}));
}

TEST_F(BasementSafeTest, ResetTurnsTheDialBackTheShortWayAndHidesTheStrips) {
    Start();
    for (const char* turn : {"Rotate7Right", "Rotate3Right"}) {
        ASSERT_TRUE(Call(turn));
        Settle();
    }
    // Ten steps right: 300 degrees, which is 60 degrees short of a whole turn.
    EXPECT_NEAR(wheel->GetRotationAbsolute(), 10.0f * kStep, 1e-4f);
    sounds.played.clear();
    safe->Reset();
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"minigame_BasementSafe_RotateWheel_4.snd"}));
    ASSERT_TRUE(safe->GetPendingRotation());
    EXPECT_NEAR(safe->GetPendingRotation()->GetEndAngle(), 12.0f * kStep, 1e-4f) << "60 degrees on";
    Settle();
    EXPECT_EQ(Symbols(), "000");
    EXPECT_EQ(Shown(), "...");
    EXPECT_EQ(safe->GetCurrentDigitIndex(), 0u);
    EXPECT_TRUE(safe->GetAmounts().empty());
    EXPECT_TRUE(safe->GetRotations().empty());
    EXPECT_NEAR(std::remainder(wheel->GetRotationAbsolute(), 6.2831855f), 0.0f, 1e-4f);
}

TEST_F(BasementSafeTest, NoDialNoLettersOrNoSpeedNeitherCrashNorHang) {
    Start();
    ASSERT_TRUE(Call("Rotate2Right"));
    Settle();
    for (const char* setting : {"Wheel", "Letter count", "Wheel Speed"}) {
        SCOPED_TRACE(setting);
        if (std::string(setting) == "Wheel")
            SetRefTo(safe, "Wheel", nullptr);
        else
            SetText(safe, setting, "0");
        EXPECT_FALSE(Call("Rotate3Right")) << "refused";
        safe->Reset();
        Settle();
        EXPECT_EQ(safe->GetCurrentDigitIndex(), 0u);
        EXPECT_EQ(Symbols(), "000");
        SetRefTo(safe, "Wheel", wheel);
        SetText(safe, "Letter count", "12");
        SetText(safe, "Wheel Speed", "90");
        ASSERT_TRUE(Call("Rotate2Right"));
        Settle();
    }
    // With no speed the dial is put back at once.
    SetText(safe, "Wheel Speed", "0");
    safe->Reset();
    EXPECT_NEAR(std::remainder(wheel->GetRotationAbsolute(), 6.2831855f), 0.0f, 1e-4f);
    EXPECT_FALSE(safe->GetPendingRotation());
}

TEST_F(BasementSafeTest, TheStateRoundTripsAndAnUndoAfterTheLoadReversesTheLastTurn) {
    Start();
    for (const char* turn : {"Rotate3Right", "Rotate2Left"}) {
        ASSERT_TRUE(Call(turn));
        Settle();
    }
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Safe",
                               {"Current digit index", "Last digit check", "Rotations", "Amounts", "Active"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    // The binary form, as a saved game holds it.
    const std::shared_ptr<CHierarchy> copy = copies[0];
    const auto loaded = DynamicCast<CBasementSafeMinigame>(copy->FindObjectByPath("Safe"));
    ASSERT_TRUE(loaded);
    loaded->OnEnter();
    for (int frame = 0; frame < 5; ++frame)
        copy->Update(kFrameTime);
    ASSERT_EQ(loaded->GetStrips().size(), 3u);
    EXPECT_EQ(loaded->GetStrips()[1]->GetCurrent(), 1);
    EXPECT_EQ(loaded->GetStrips()[2]->GetCurrent(), 1);
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_FALSE(loaded->IsBusy());
    EXPECT_TRUE(loaded->GetPendingRotation() == nullptr);
    EXPECT_EQ(loaded->FindProperty("Finished", "")->GetText(), "0");
    loaded->Undo();
    for (int frame = 0; frame < 600 && loaded->IsBusy(); ++frame)
        copy->Update(kFrameTime);
    EXPECT_EQ(loaded->GetCurrentDigitIndex(), 1u);
    EXPECT_EQ(loaded->GetStrips()[1]->GetCurrent(), 3);
    EXPECT_EQ(loaded->GetStrips()[2]->GetCurrent(), 3);
    EXPECT_EQ(loaded->GetAmounts(), (std::vector<std::uint32_t>{3}));
}

} // namespace
} // namespace Velto::Test
