// The comment voice through the real sound manager and audio device (SDL's dummy driver)
// over WAVs made by sox: the two voice switches, the same key going on, the two ways to end
// the current voice, and the voice that ends with its scene.
#include "audio/audio_device.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/host.h"
#include "game/effects/comment_voice.h"
#include "game/hud/comment.h"
#include "hierarchy/hierarchy.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace Velto::Test {
namespace {

// Plays comment voices from start to end against a small game folder built on disk. The fixture
// first writes the files, then fills in the core, opens the audio device and attaches the sound
// manager, because the comment functions find their sounds through that core. A test starts a
// voice by key, takes a strong pointer to the current instance, and then changes a switch, a key
// or the scene. Holding that pointer lets it question a voice that the comment code has already
// dropped. The tests move the manager on themselves with Update, while stops that must be
// immediate are checked with no update in between.
class VoiceWindowHost final : public IHost {
public:
    // Any non-null handle: the dummy device draws nothing.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

// The wave lasts five seconds, but an ending voice gets 0.05 s, so a requested end shows up within
// a few updates.
constexpr const char* kVoiceScript =
    R"(<CSoundInstance ForcedEndTime="0.05"><CSample><CSampleFile FileName="voice.wav" ForcedEndTime="0.05"/></CSample></CSoundInstance>)";

class CommentVoicePlaybackTest : public GameKit {
protected:
    void SetUp() override {
        // Putting a file there creates the Game directory, which sox needs before it can write
        // voice.wav.
        folder.Put("Game/placeholder.txt");
        const std::string game = folder.Program() + "Game/";
        // Long enough to outlast every step: only an end asked for stops it.
        ASSERT_EQ(RunTool("sox -n -r 22050 -c 1 -b 16 '" + game + "voice.wav' synth 5 sine 330 vol 0.3"), 0);
        // Both keys play the same wave, so the tests can tell the voices apart only by instance
        // and key.
        for (const char* key : {"HELLO", "BYE"})
            folder.Put(std::string("Game/") + key + ".snd", kVoiceScript);
        files = MakeFileSystem(Roots("Game"));
        core.host = &host;
        core.fileSystem = files;
        core.platformIndex = 0;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        GameKit::SetUp();
        // A failed ASSERT leaves SetUp here and gtest skips the test body, though TearDown still
        // runs.
        ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
        core.audio = GetAudioDevice();
        core.soundManager = manager;
        InstallCommentServices();
        // The current voice and the switches live outside the fixture. Later tests play without
        // setting the switches, so both must be on again after a test that left one off.
        ResetCommentVoice();
    }
    // The voice and its sounds go first, and both references to the manager are dropped before the
    // device is destroyed. Left to the fixture's destructor, the manager would outlive the device.
    void TearDown() override {
        ResetCommentVoice();
        manager->StopAllSounds();
        GameKit::TearDown();
        core.soundManager.reset();
        manager.reset();
        core.audio = nullptr;
        DestroyAudioDevice();
    }

    // Null once the comment code has let the voice go or the sound no longer exists.
    std::shared_ptr<CSoundInstance> Current() const { return GetCurrentCommentVoiceSound().lock(); }
    // Frames of the manager until the sound has ended; the limit only guards against a hang.
    bool Ends(const std::shared_ptr<CSoundInstance>& sound) {
        const auto started = std::chrono::steady_clock::now();
        // Each pass advances the manager by 0.02 s but waits only 5 ms of real time; the limit
        // counts real time.
        while (sound->IsPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            manager->Update(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !sound->IsPlaying();
    }

    GameFolder folder;
    std::shared_ptr<IFileSystem> files;
    VoiceWindowHost host;
    std::shared_ptr<CSoundManager> manager = std::make_shared<CSoundManager>();
};

TEST_F(CommentVoicePlaybackTest, EitherSwitchOffStopsAndForgetsTheVoice) {
    struct Case {
        const char* label;
        bool allowed;
        bool voiceOvers;
    };
    const Case cases[] = {
        {"comment voices forbidden", false, true},
        {"voice-overs off", true, false},
        {"allowed again while voice-overs are off", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous row left a switch off, so both are turned on before the voice starts.
        SetCommentVoiceAllowed(true);
        SetVoiceOversEnabled(true);
        PlayCommentVoiceOver("HELLO", false);
        const std::shared_ptr<CSoundInstance> voice = Current();
        ASSERT_TRUE(voice);
        EXPECT_TRUE(voice->IsPlaying());
        // Voice-overs are set first, so in the rows that turn them off, allowing comment voices
        // afterwards must not bring the voice back.
        SetVoiceOversEnabled(c.voiceOvers);
        SetCommentVoiceAllowed(c.allowed);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_FALSE(Current());
        EXPECT_EQ(GetCurrentCommentVoiceKey(), "");
        PlayCommentVoiceOver("BYE", false);
        EXPECT_FALSE(Current()) << "no voice plays while a switch is off";
    }
}

TEST_F(CommentVoicePlaybackTest, TheSameKeyGoesOnAndAnotherReplacesIt) {
    PlayCommentVoiceOver("HELLO", false);
    const std::shared_ptr<CSoundInstance> hello = Current();
    ASSERT_TRUE(hello);
    PlayCommentVoiceOver("HELLO", false);
    EXPECT_EQ(Current(), hello) << "not restarted";
    EXPECT_TRUE(hello->IsPlaying());
    PlayCommentVoiceOver("BYE", false);
    ASSERT_TRUE(Current());
    // The test still holds the first instance, so the new one cannot reuse its address and compare
    // equal by chance.
    EXPECT_NE(Current(), hello);
    EXPECT_FALSE(hello->IsPlaying());
}

TEST_F(CommentVoicePlaybackTest, EndingLetsTheVoiceFinishOrStopsItAtOnce) {
    PlayCommentVoiceOver("HELLO", false);
    const std::shared_ptr<CSoundInstance> hello = Current();
    ASSERT_TRUE(hello);
    manager->Update(0.02f);
    EndCommentVoice(true, true);
    // With both arguments true the voice drops to half volume and plays on until its forced end.
    EXPECT_FLOAT_EQ(hello->GetVolume(), 0.5f);
    EXPECT_TRUE(Ends(hello)) << "ends over its forced-end time";

    PlayCommentVoiceOver("BYE", false);
    const std::shared_ptr<CSoundInstance> bye = Current();
    ASSERT_TRUE(bye);
    manager->Update(0.02f);
    EndCommentVoice(false, false);
    EXPECT_FALSE(bye->IsPlaying()) << "stopped at once";
    EXPECT_FLOAT_EQ(bye->GetVolume(), 1.0f);
    // With no voice playing, nothing happens.
    EndCommentVoice(true, true);
    // A call that still reached the last voice would have left 0.5 here.
    EXPECT_FLOAT_EQ(bye->GetVolume(), 1.0f);
}

TEST_F(CommentVoicePlaybackTest, AVoiceMeantToEndWithItsSceneEndsWhenItIsLeft) {
    hierarchy->Enter();
    PlayCommentVoiceOver("HELLO", false);
    const std::shared_ptr<CSoundInstance> stays = Current();
    ASSERT_TRUE(stays);
    hierarchy->Leave();
    // This is twice the 0.05 s ending time, so a voice told to end would already be silent.
    manager->Update(0.1f);
    EXPECT_TRUE(stays->IsPlaying()) << "not meant to end with the scene";

    hierarchy->Enter();
    // The second argument ties the voice to the scene, and leaving the scene then starts its
    // ending.
    PlayCommentVoiceOver("BYE", true);
    const std::shared_ptr<CSoundInstance> ends = Current();
    ASSERT_TRUE(ends);
    hierarchy->Leave();
    EXPECT_TRUE(Ends(ends));
}

} // namespace
} // namespace Velto::Test
