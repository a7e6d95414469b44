// The basement safe on real symbol strips: the dial's angle and time for a turn, the strips
// sliding once it stops and the next digit revealed, refusals, undo, the one code check in
// either outcome, a turn of 0, a safe without strips, the skip, the reset and its guards,
// the two actions, the state through the saved forms with an undo after the load, a design
// hierarchy that checks no code, and the turn sounds through the real sound manager.
#include "minigames/framework/minigame_fixture.h"

#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/host.h"
#include "core/value_text.h"
#include "hierarchy/sound_hook.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"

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
#include <functional>
#include <string>
#include <utility>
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
    bool Call(const char* name) { return Call(*safe, name); }
    static bool Call(CBasementSafeMinigame& target, const char* name) {
        Function<bool()> function;
        EXPECT_TRUE(target.BindFunction(name, function)) << name;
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
    // Each copy's references name the objects of its own hierarchy, not the original's (the
    // kit's core finds no object by GUID, so the round trip above cannot tell).
    for (const std::shared_ptr<CHierarchy>& copy : copies) {
        const auto loaded = copy->FindObjectByPath("Safe");
        ASSERT_TRUE(loaded);
        for (const auto& [property, path] :
             {std::pair{"Wheel", "Safe.Wheel"}, std::pair{"Cipher parent", "Safe.Cipher"}}) {
            KYVE_GUID guid{};
            ASSERT_TRUE(loaded->FindProperty(property, "")->GetGuid(guid)) << property;
            ASSERT_TRUE(copy->FindObjectByPath(path)) << path;
            EXPECT_EQ(FormatGuid(guid), FormatGuid(copy->FindObjectByPath(path)->GetGuid())) << property;
        }
    }
    // Each form plays on: the binary one as a saved game holds it, the XML one as a scene's file.
    for (std::size_t form = 0; form < copies.size(); ++form) {
        const bool xml = form == 1;
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        const std::shared_ptr<CHierarchy> copy = copies[form];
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
        EXPECT_EQ(loaded->GetAmounts(), (std::vector<std::uint32_t>{3, 2}));
        const auto dial = DynamicCast<CWidget>(copy->FindObjectByPath("Safe.Wheel"));
        ASSERT_TRUE(dial);
        // Both forms keep the directions, so an undo after either load reverses the last turn.
        EXPECT_EQ(loaded->GetRotations(), (std::vector<std::uint8_t>{0, 1}));
        EXPECT_EQ(loaded->FindProperty("Rotations", "")->GetText(), "0|1");
        loaded->Undo();
        ASSERT_TRUE(loaded->GetPendingRotation()) << "the copy's own dial turns";
        for (int frame = 0; frame < 600 && loaded->IsBusy(); ++frame)
            copy->Update(kFrameTime);
        EXPECT_NEAR(dial->GetRotationAbsolute(), 3.0f * kStep, 1e-4f);
        EXPECT_NEAR(wheel->GetRotationAbsolute(), 1.0f * kStep, 1e-4f) << "the original's stays";
        EXPECT_EQ(loaded->GetCurrentDigitIndex(), 1u);
        EXPECT_EQ(loaded->GetStrips()[1]->GetCurrent(), 3);
        EXPECT_EQ(loaded->GetStrips()[2]->GetCurrent(), 3);
        EXPECT_EQ(loaded->GetAmounts(), (std::vector<std::uint32_t>{3}));
        EXPECT_EQ(loaded->GetRotations(), (std::vector<std::uint8_t>{0}));
    }
}

template <class T>
std::shared_ptr<T> MakeIn(CHierarchy& target, const std::string& name,
                          const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
    return DynamicCast<T>(target.NewObjectOfClass(name, ClassInfoOf<T>(), parent));
}

// The same two safes in a play and in a design hierarchy: one without strips, whose code is
// complete at once, and one turned by two letters over a strip whose solution that is.
TEST_F(BasementSafeTest, InADesignHierarchyTheDialTurnsButNoStripSlidesAndNoCodeIsChecked) {
    // The kit's safe too is updated with the play hierarchy: started, it waits for its strips.
    Start();
    const std::shared_ptr<CHierarchy> design = CreateHierarchy(true, false);
    ASSERT_TRUE(design);
    // A hierarchy keeps itself alive until it is cleared, also when a check stops the test.
    struct ClearAtEnd {
        CHierarchy& hierarchy;
        ~ClearAtEnd() { hierarchy.Clear(); }
    } clearAtEnd{*design};
    design->SetOwner(host);
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "design" : "play");
        CHierarchy& target = editor ? *design : *hierarchy;
        const auto empty = MakeIn<CBasementSafeMinigame>(target, "Empty");
        for (const char* event : {"OnGoodCode", "OnBadCode"})
            MakeIn<CGameKitEventAction>(target, std::string(event) + "_log", empty)->label = event;
        const auto dial = MakeIn<CPanel>(target, "Dial");
        const auto digits = MakeIn<CPanel>(target, "Digits");
        const auto strip = MakeIn<CCipherSlideField>(target, "Strip", digits);
        SetText(strip, "Solution position", "2");
        SetText(strip, "Switch time", "0.25");
        strip->OnLoaded();
        const auto turning = MakeIn<CBasementSafeMinigame>(target, "Turning");
        SetRefTo(turning, "Wheel", dial);
        SetRefTo(turning, "Cipher parent", digits);
        for (const auto& safe : {empty, turning}) {
            safe->OnLoaded();
            safe->Activate();
        }
        TakeLog();
        ASSERT_TRUE(turning->RequestRotation(2, true, false));
        // Two letters at 90 degrees a second and a slide of two symbols: 1.2 s, well inside 2.
        for (int frame = 0; frame < 128; ++frame)
            target.Update(kFrameTime);
        EXPECT_NEAR(dial->GetRotationAbsolute(), 2.0f * kStep, 1e-4f) << "the base update turns the dial in either";
        EXPECT_EQ(Codes(), editor ? GameKitLog{} : GameKitLog{"OnGoodCode"});
        EXPECT_EQ(empty->IsCodeChecked(), !editor);
        EXPECT_EQ(turning->GetCurrentDigitIndex(), editor ? 0u : 1u);
        EXPECT_EQ(strip->GetCurrent(), editor ? 0 : 2);
        EXPECT_EQ(turning->IsCodeChecked(), !editor);
    }
}

// The four turn sounds through the real sound manager on SDL's dummy audio device: each step
// count's script names a WAV that sox makes here. The safe plays them as its hierarchy plays
// any sound, through the hook the manager installs.
class BasementSafeSoundTest : public BasementSafeTest {
protected:
    static constexpr int kSteps[] = {2, 3, 4, 7};

    void SetUp() override {
        BasementSafeTest::SetUp();
        folder.Put("Game/placeholder.txt");
        const std::string game = folder.Program() + "Game/";
        for (const int steps : kSteps) {
            const std::string wav = "turn_" + std::to_string(steps) + ".wav";
            // 16-bit PCM, a second long: still playing when the test looks.
            ASSERT_EQ(RunTool("sox -n -r 11025 -c 1 -b 16 '" + game + wav + "' synth 1 sine " +
                              std::to_string(200 + 100 * steps) + " vol 0.3"),
                      0);
            folder.Put("Game/" + CBasementSafeMinigame::RotateSoundName(steps),
                       "<CSoundInstance><CSample><CSampleFile FileName=\"" + wav + "\"/></CSample></CSoundInstance>");
        }
        files = MakeFileSystem(Roots("Game"));
        core.host = &window;
        core.fileSystem = files;
        core.platformIndex = 0;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
        core.audio = GetAudioDevice();
        CSoundManager::CreateInstance();
        manager = CSoundManager::GetInstance();
        ASSERT_TRUE(manager);
        core.soundManager = manager;
        ASSERT_NE(GetSoundHook(), &sounds) << "the manager's hook, not the recorder";
    }
    void TearDown() override {
        if (manager)
            manager->StopAllSounds();
        BasementSafeTest::TearDown();
        core.soundManager.reset();
        manager.reset();
        CSoundManager::DestroyInstance();
        core.audio = nullptr;
        DestroyAudioDevice();
    }
    // The copies of the script the manager holds, and how many of them play.
    int Copies(const std::string& name, bool playingOnly) const {
        int count = 0;
        for (const auto& copy : manager->GetPlaying())
            if (copy->GetName() == name && (!playingOnly || copy->IsPlaying()))
                ++count;
        return count;
    }
    // The call started one more copy of the script for that many steps, and it plays.
    void ExpectStarts(int steps, const std::function<void()>& call) {
        const std::string name = CBasementSafeMinigame::RotateSoundName(steps);
        SCOPED_TRACE(name);
        const int before = Copies(name, false);
        call();
        EXPECT_EQ(Copies(name, false), before + 1);
        EXPECT_GE(Copies(name, true), 1);
        EXPECT_TRUE(manager->FindSound(name)) << "loaded as a definition";
    }

    struct Window final : IHost {
        // Any non-null handle: the dummy device draws nothing.
        HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
        int GetClientWidth() override { return 800; }
        int GetClientHeight() override { return 600; }
    };

    GameFolder folder;
    std::shared_ptr<IFileSystem> files;
    Window window;
    std::shared_ptr<CSoundManager> manager;
};

TEST_F(BasementSafeSoundTest, EachTurnAndTheResetPlayTheScriptOfTheirStepCount) {
    Start();
    const std::pair<int, const char*> turns[] = {{2, "Rotate2Right"}, {3, "Rotate3Left"}, {4, "Rotate4Right"}};
    for (const auto& [steps, turn] : turns) {
        ExpectStarts(steps, [&, turn = turn] { ASSERT_TRUE(Call(turn)) << turn; });
        Settle();
    }
    // An undo turns back by the last turn's steps, with its sound.
    ExpectStarts(4, [&] { safe->Undo(); });
    Settle();
    ExpectStarts(7, [&] { ASSERT_TRUE(Call("Rotate7Left")); });
    Settle();
    ExpectStarts(4, [&] { safe->Reset(); });
    Settle();
    EXPECT_EQ(Symbols(), "000");
    EXPECT_TRUE(sounds.played.empty()) << "nothing reached the recorder";
    // A turn of nothing asks for a script that is not there: the turn stands, nothing plays.
    const auto rotate = Make<CBasementSafeMGRotateAction>("Rotate");
    SetRefTo(rotate, "Minigame", safe);
    SetText(rotate, "Rotation Amount", "0");
    const std::size_t playing = manager->GetPlaying().size();
    ASSERT_TRUE(rotate->Execute());
    EXPECT_EQ(safe->GetAmounts(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(manager->GetPlaying().size(), playing);
    EXPECT_EQ(Copies(CBasementSafeMinigame::RotateSoundName(0), false), 0);
}

} // namespace
} // namespace Velto::Test
