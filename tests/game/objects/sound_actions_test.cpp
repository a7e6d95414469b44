// The sound actions through the real sound manager and audio device (SDL's dummy driver)
// over sounds made by sox: the started sound's volume, pitch and pan and the clamping of
// the properties, the runs that start nothing (a pending switch, the hierarchy finishing
// its animations, the project auto-playing), the fade-out when the action leaves its scene,
// the unique-sound groups, stopping with and without the fade, and the ambient volume.
#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/host.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "scripting/sound_actions.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace Velto::Test {
namespace {

// The fixture gives this to the core as its host before the audio device is created, so the device
// can ask for a window handle and a client size without a real window.
class DummyWindowHost final : public IHost {
public:
    // Any non-null handle: the dummy device draws nothing.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

class SoundActionsTest : public GameKit {
protected:
    // The order matters: the sounds are written before the file system is built over the folder,
    // and the core has its host, file system and XML loader before GameKit::SetUp and
    // CreateAudioDevice run.
    void SetUp() override {
        folder.Put("Game/placeholder.txt");
        const std::string game = folder.Program() + "Game/";
        // Every .snd below names this wave file, so the ASSERT ends the set-up when sox fails.
        ASSERT_EQ(RunTool("sox -n -r 22050 -c 1 -b 16 '" + game + "tone.wav' synth 1 sine 440 vol 0.3"), 0);
        // A short forced end; the tone itself lasts a second.
        folder.Put("Game/Tone.snd",
                   R"(<CSoundInstance ForcedEndTime="0.05"><CSample><CSampleFile FileName="tone.wav" ForcedEndTime="0.05"/></CSample></CSoundInstance>)");
        // The same sample as Tone.snd under a second name. A test that stops "Tone.snd" and finds
        // this one still playing shows that the match goes by the sound's name, not by the wave
        // file.
        folder.Put("Game/Other.snd",
                   R"(<CSoundInstance ForcedEndTime="0.05"><CSample><CSampleFile FileName="tone.wav" ForcedEndTime="0.05"/></CSample></CSoundInstance>)");
        folder.Put("Game/Ambient.snd",
                   R"(<CSoundInstance Looped="1" Ambient="1"><CSample><CSampleFile FileName="tone.wav" Looped="1"/></CSample></CSoundInstance>)");
        files = MakeFileSystem(Roots("Game"));
        core.host = &host;
        core.fileSystem = files;
        core.platformIndex = 0;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        GameKit::SetUp();
        ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
        core.audio = GetAudioDevice();
        core.soundManager = manager;
    }
    // Sounds stop while the device still exists, and the fixture's two references to the manager,
    // the core's and its own, go before DestroyAudioDevice. GoogleTest runs this even when SetUp
    // ended at an ASSERT; the manager is made with the fixture, so the first call has an object
    // then too.
    void TearDown() override {
        manager->StopAllSounds();
        GameKit::TearDown();
        core.soundManager.reset();
        manager.reset();
        core.audio = nullptr;
        DestroyAudioDevice();
    }

    std::shared_ptr<CPlaySoundAction> MakeSound(const std::string& sound,
                                                const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto action = Make<CPlaySoundAction>("Sound", parent);
        action->sound = sound;
        return action;
    }
    std::shared_ptr<CPlayUniqueSoundAction> MakeUnique(std::int32_t group, const std::string& sound = "Tone.snd") {
        auto action = Make<CPlayUniqueSoundAction>("Unique");
        action->sound = sound;
        action->groupId = group;
        return action;
    }
    // Frames of the manager until the sound has ended; the limit only guards against a hang.
    bool Ends(const std::shared_ptr<CSoundInstance>& sound) {
        const auto started = std::chrono::steady_clock::now();
        // Each pass gives the manager 0.02 s but sleeps only 2 ms, so a fade counted in manager
        // time can run ahead of the clock, while real time passes for the device as well. A true
        // answer says that the sound is over, not what ended it.
        while (sound->IsPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            manager->Update(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !sound->IsPlaying();
    }

    GameFolder folder;
    std::shared_ptr<IFileSystem> files;
    DummyWindowHost host;
    std::shared_ptr<CSoundManager> manager = std::make_shared<CSoundManager>();
};

TEST_F(SoundActionsTest, ChangedPropertiesAreClampedIntoTheirRanges) {
    struct Case {
        const char* property;
        float set;
        float stored;
    };
    // Each property gets a value below, above and inside its range: volume 0 to 1, pitch 0.5 to 2,
    // pan -1 to 1. A pitch of 0.1 is stored as 0.5 and a pitch of 5 as 2, while 1.5 stays.
    const Case cases[] = {
        {"Volume", 3.0f, 1.0f}, {"Volume", -1.0f, 0.0f}, {"Volume", 0.4f, 0.4f}, {"Pitch", 0.1f, 0.5f},
        {"Pitch", 5.0f, 2.0f},  {"Pitch", 1.5f, 1.5f},   {"Pan", -2.0f, -1.0f},  {"Pan", 2.0f, 1.0f},
        {"Pan", 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.set));
        const auto action = MakeSound("Tone.snd");
        const std::shared_ptr<IProperty> property = action->FindProperty(c.property, "");
        ASSERT_TRUE(property);
        // A value out of range is clamped, not refused: SetFloat has to answer true for it as
        // well.
        ASSERT_TRUE(property->SetFloat(c.set));
        // Outside all three ranges, so a GetFloat that wrote nothing could not pass for a stored
        // value.
        float stored = -9.0f;
        ASSERT_TRUE(property->GetFloat(stored));
        EXPECT_FLOAT_EQ(stored, c.stored);
    }
    // The defaults, and the unique action's added group.
    const auto unique = MakeUnique(0);
    EXPECT_EQ(unique->pan, 0.0f);
    EXPECT_EQ(unique->pitch, 1.0f);
    EXPECT_EQ(unique->volume, 1.0f);
    EXPECT_EQ(unique->groupId, 0);
    EXPECT_TRUE(unique->FindProperty("Group ID", ""));
}

TEST_F(SoundActionsTest, ARunPlaysTheSoundWithItsOwnVolumePitchAndPan) {
    for (const std::string name : {"Tone.snd", "tone.wav"}) {
        SCOPED_TRACE(name);
        const auto action = MakeSound(name);
        action->volume = 0.5f;
        action->pitch = 1.5f;
        action->pan = -0.25f;
        EXPECT_TRUE(action->Run());
        const std::shared_ptr<CSoundInstance> sound = action->GetLastSound();
        ASSERT_TRUE(sound);
        EXPECT_TRUE(sound->IsPlaying());
        EXPECT_EQ(sound->GetVolume(), 0.5f);
        EXPECT_EQ(sound->GetPitch(), 1.5f);
        EXPECT_EQ(sound->GetPan(), -0.25f);
    }
    // A name the manager does not know starts nothing and still succeeds.
    const auto unknown = MakeSound("Missing.snd");
    EXPECT_TRUE(unknown->Run());
    EXPECT_FALSE(unknown->GetLastSound());
    // Without a sound manager the action fails.
    core.soundManager.reset();
    // Only the core's reference was dropped; the fixture's own keeps the manager alive for
    // StopAllSounds in TearDown.
    EXPECT_FALSE(MakeSound("Tone.snd")->Run());
    EXPECT_FALSE(Make<CStopSoundAction>("Stop")->Run());
    EXPECT_FALSE(Make<CSetAmbientVolumeAction>("Ambient")->Run());
}

TEST_F(SoundActionsTest, NoSoundStartsWhileASwitchIsPendingTheProjectAutoPlaysOrAnimationsFinish) {
    enum class Cause { SwitchPending, AutoPlay, FinishingAnimations };
    // Each pass first plays a sound freely, then repeats the run under one hold and compares the
    // playing count and the action's last sound with what they were, then lifts the hold and runs
    // once more.
    for (const Cause cause : {Cause::SwitchPending, Cause::AutoPlay, Cause::FinishingAnimations}) {
        SCOPED_TRACE(static_cast<int>(cause));
        const auto scenario = Make<CScenario>("Scenario");
        const auto action = MakeSound("Tone.snd", scenario);
        action->SetName("OnEnd_Sound");
        ASSERT_TRUE(action->Run());
        const std::shared_ptr<CSoundInstance> previous = action->GetLastSound();
        ASSERT_TRUE(previous);
        const int playing = manager->GetPlayingCount();
        switch (cause) {
        case Cause::SwitchPending:
            owner->switchPending = true;
            // A run that is held back still answers true, so the result alone does not tell that a
            // sound started.
            EXPECT_TRUE(action->Run());
            break;
        case Cause::AutoPlay:
            owner->autoPlaying = true;
            EXPECT_TRUE(action->Run());
            break;
        case Cause::FinishingAnimations:
            // The scenario's end runs the action while the hierarchy finishes everything at once.
            scenario->Play();
            hierarchy->FinishAllAnimations(nullptr);
            EXPECT_FALSE(scenario->IsPlaying());
            break;
        }
        EXPECT_EQ(manager->GetPlayingCount(), playing);
        EXPECT_EQ(action->GetLastSound(), previous);
        // Both flags are cleared whatever the cause was: the owner serves all three passes, and a
        // flag left set would hold back the next pass's first run.
        owner->switchPending = false;
        owner->autoPlaying = false;
        EXPECT_TRUE(action->Run());
        EXPECT_NE(action->GetLastSound(), previous) << "plays again once nothing holds it back";
        manager->StopAllSounds();
        hierarchy->DeleteObjectByGuid(scenario->GetGuid());
    }
}

TEST_F(SoundActionsTest, LeavingTheSceneOrDestroyingTheActionFadesItsSoundOut) {
    const auto action = MakeSound("Tone.snd");
    ASSERT_TRUE(action->Run());
    // The test keeps its own pointer, because OnLeave makes the action forget the sound and its
    // end could not be watched through the action any more.
    const std::shared_ptr<CSoundInstance> sound = action->GetLastSound();
    ASSERT_TRUE(sound);
    action->OnLeave();
    EXPECT_FALSE(action->GetLastSound());
    EXPECT_TRUE(Ends(sound));
    // Its sound already over, a leave only forgets it.
    ASSERT_TRUE(action->Run());
    const std::shared_ptr<CSoundInstance> second = action->GetLastSound();
    second->Stop();
    action->OnLeave();
    EXPECT_FALSE(action->GetLastSound());

    ASSERT_TRUE(action->Run());
    const std::shared_ptr<CSoundInstance> third = action->GetLastSound();
    ASSERT_TRUE(third);
    // The test's pointer keeps the action object alive, so this step follows its removal from the
    // hierarchy, without an OnLeave call from the test.
    hierarchy->DeleteObjectByGuid(action->GetGuid());
    EXPECT_TRUE(Ends(third));
}

TEST_F(SoundActionsTest, OnlyTheLastSoundOfAUniqueGroupKeepsPlaying) {
    const auto first = MakeUnique(7);
    const auto second = MakeUnique(7, "Other.snd");
    const auto other = MakeUnique(8);
    ASSERT_TRUE(first->Run());
    const std::shared_ptr<CSoundInstance> a = first->GetLastSound();
    ASSERT_TRUE(a && a->IsPlaying());
    ASSERT_TRUE(second->Run());
    const std::shared_ptr<CSoundInstance> b = second->GetLastSound();
    // The test makes no manager update between the two runs, so the first sound has to end within
    // second->Run itself. The two actions name different sounds; the shared group number is what
    // links them.
    EXPECT_FALSE(a->IsPlaying()) << "stopped at once";
    ASSERT_TRUE(b && b->IsPlaying());
    ASSERT_TRUE(other->Run());
    EXPECT_TRUE(b->IsPlaying()) << "another group leaves it alone";
    ASSERT_TRUE(other->GetLastSound() && other->GetLastSound()->IsPlaying());

    // Suppressed by a pending switch, the run still stops the group's last sound.
    owner->switchPending = true;
    // Stopping the group's sound and starting a new one are separate steps, and the hold blocks
    // only the second. So b ends, while first still reports a, which ended when second took over
    // the group.
    EXPECT_TRUE(first->Run());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(first->GetLastSound(), a) << "nothing new: it keeps its own earlier sound";
    EXPECT_FALSE(a->IsPlaying());
    owner->switchPending = false;

    // A group whose last sound has ended just plays.
    ASSERT_TRUE(second->Run());
    const std::shared_ptr<CSoundInstance> c = second->GetLastSound();
    c->Stop();
    ASSERT_TRUE(first->Run());
    EXPECT_TRUE(first->GetLastSound() && first->GetLastSound()->IsPlaying());
}

TEST_F(SoundActionsTest, StopEndsEveryInstanceAtOnceOrThroughItsFade) {
    for (const bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "with the fade" : "at once");
        const auto play = MakeSound("Tone.snd");
        ASSERT_TRUE(play->Run());
        // Fetched before the second run, because GetLastSound then answers with b. A plain play
        // action leaves its earlier sound alone, so a and b play together.
        const std::shared_ptr<CSoundInstance> a = play->GetLastSound();
        ASSERT_TRUE(play->Run());
        const std::shared_ptr<CSoundInstance> b = play->GetLastSound();
        const auto keep = MakeSound("Other.snd");
        ASSERT_TRUE(keep->Run());
        const auto stop = Make<CStopSoundAction>("Stop");
        stop->sound = "Tone.snd";
        stop->useFade = fade;
        EXPECT_TRUE(stop->Run());
        // Asked before any update: without the fade both are already over, with it both still play
        // and end in the Ends calls below.
        EXPECT_EQ(a->IsPlaying(), fade);
        EXPECT_EQ(b->IsPlaying(), fade);
        const std::shared_ptr<CSoundInstance> kept = keep->GetLastSound();
        EXPECT_TRUE(kept && kept->IsPlaying()) << "another sound plays on";
        EXPECT_TRUE(Ends(a));
        EXPECT_TRUE(Ends(b));
        manager->StopAllSounds();
    }
}

TEST_F(SoundActionsTest, TheAmbientVolumeRampsOverItsFadeTimeOrIsSetAtOnce) {
    const auto ambient = MakeSound("Ambient.snd");
    ASSERT_TRUE(ambient->Run());
    const std::shared_ptr<CSoundInstance> sound = ambient->GetLastSound();
    ASSERT_TRUE(sound);
    EXPECT_FLOAT_EQ(sound->GetMasterFactor(), 1.0f);
    const auto action = Make<CSetAmbientVolumeAction>("Ambient volume");
    EXPECT_EQ(action->volume, 1.0f);
    EXPECT_EQ(action->fadeTime, 0.0f);
    action->volume = 0.0f;
    action->fadeTime = 2.0f;
    EXPECT_TRUE(action->Run());
    // Run only starts the ramp; the factor moves in Update. From 1 to 0 over 2 s, the first second
    // gives 0.5 and the next one 0.
    EXPECT_FLOAT_EQ(sound->GetMasterFactor(), 1.0f);
    manager->Update(1.0f);
    EXPECT_NEAR(sound->GetMasterFactor(), 0.5f, 1e-5f);
    manager->Update(1.0f);
    EXPECT_NEAR(sound->GetMasterFactor(), 0.0f, 1e-5f);
    action->volume = 0.8f;
    action->fadeTime = 0.0f;
    EXPECT_TRUE(action->Run());
    EXPECT_FLOAT_EQ(sound->GetMasterFactor(), 0.8f);
}

} // namespace
} // namespace Velto::Test
