/*
 * Checks the global audio device and the sounds it hands out. The device tests go through
 * CreateAudioDevice, whose audio systems come from a replaceable maker; the fixture's maker
 * returns systems on a manual clock that read pattern files. The sound tests skip the device and
 * put a CAudio2Sound straight over one such system, so positions follow the frames the test
 * advances. The device, its core, the current audio system and the maker are global state, so a
 * fixture has to undo what it set before the next test runs.
 */
#include "audio/audio2_device.h"
#include "audio/audio2_sound.h"
#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/null_device.h"
#include "audio/sound_controler.h"
#include "core/host.h"

#include "io/file_system_fixture.h"
#include "support/audio_doubles.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto {
namespace {

using Velto::Test::GameFolder;
using Velto::Test::MakePatternFile;
using Velto::Test::ManualAudioSystem;
using Velto::Test::MemoryAudioFileSystem;
using Velto::Test::NullEngineCore;
using Velto::Test::PatternDecoder;
using Velto::Test::TestWindow;

// Hands the device a window of the test's choice; a null handle stands for a host that has no
// window.
class WindowHost final : public IHost {
public:
    explicit WindowHost(HWND window) : window_(window) {}
    HWND GetWindowHandle() override { return window_; }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }

private:
    HWND window_;
};

// 48 kHz, 16-bit stereo: 192000 bytes a second.
constexpr std::uint32_t kBytesPerSecond = 192000;
// A stereo 16-bit frame is 4 bytes, so 192000 bytes a second make 48000 frames.
constexpr DWORD kFramesPerSecond = 48000;

// The device table over a game folder; audio systems on the manual clock that read pattern files.
class AudioDeviceTest : public ::testing::Test {
protected:
    // The file holds kBytesPerSecond bytes, exactly one second of sound. The maker must be in
    // place before a test creates a device, and it records each system it makes, so a test can
    // count them and see when they are released.
    void SetUp() override {
        folder_.Put("Game/tone.pcm", MakePatternFile(2, 16, 48000, kBytesPerSecond));
        files_ = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
        core_.host = &host_;
        previousMaker_ = SetAudioSystemMaker([this](int) {
            auto system = ManualAudioSystem::Create();
            system->AddDecoder(std::make_shared<PatternDecoder>());
            systems_.push_back(system);
            return std::shared_ptr<IAudioSystem>(system);
        });
    }
    // The device goes first, while the core, host and files it was given still exist. The maker
    // captures this fixture, so it must not stay installed after the test.
    void TearDown() override {
        DestroyAudioDevice();
        SetAudioSystemMaker(previousMaker_);
    }

    GameFolder folder_;
    std::shared_ptr<IFileSystem> files_;
    WindowHost host_{TestWindow()};
    NullEngineCore core_;
    // Weak, because a strong pointer here would keep a system alive after its device is gone and
    // the check for release could not pass.
    std::vector<std::weak_ptr<ManualAudioSystem>> systems_;
    AudioSystemMaker previousMaker_;
};

TEST_F(AudioDeviceTest, CreationRefusesMissingArgumentsAndASecondDevice) {
    EXPECT_FALSE(CreateAudioDevice(nullptr, &core_, 0));
    EXPECT_FALSE(CreateAudioDevice(files_, nullptr, 0));
    EXPECT_FALSE(GetAudioDevice());
    EXPECT_TRUE(systems_.empty()) << "refused before any audio system is made";

    ASSERT_TRUE(CreateAudioDevice(files_, &core_, 0));
    std::shared_ptr<IAudioDevice> first = GetAudioDevice();
    ASSERT_TRUE(dynamic_cast<CAudio2Device*>(first.get()));
    EXPECT_EQ(GetAudioDeviceCore(), &core_);
    // With a device in place a second one is refused whatever its kind. The first device stays,
    // and the maker is not called again, so the count of systems remains 1.
    EXPECT_FALSE(CreateAudioDevice(files_, &core_, 0));
    EXPECT_FALSE(CreateAudioDevice(files_, &core_, 2));
    EXPECT_EQ(GetAudioDevice(), first);
    EXPECT_EQ(systems_.size(), 1u);
}

// Kind 2 needs no audio system at all, so the maker is not called. The null device starts at
// volume 0 but remembers the volume it is given.
TEST_F(AudioDeviceTest, KindTwoGivesTheNullDevice) {
    ASSERT_TRUE(CreateAudioDevice(files_, &core_, 2));
    std::shared_ptr<IAudioDevice> device = GetAudioDevice();
    ASSERT_TRUE(dynamic_cast<CNullDevice*>(device.get()));
    EXPECT_TRUE(systems_.empty());
    EXPECT_EQ(device->GetVolume(), 0.0f);
    device->SetVolume(0.25f);
    EXPECT_EQ(device->GetVolume(), 0.25f);
    std::shared_ptr<ISoundLow> sound = device->CreateSound();
    std::shared_ptr<IMusicLow> music = device->CreateMusic();
    ASSERT_TRUE(sound && music);
    EXPECT_TRUE(dynamic_cast<CNullSound*>(sound.get()));
    EXPECT_FALSE(device->IsPaused());
}

// The window comes from the core's host, so a host with a null handle and a core with no host fail
// alike. A failed creation must also leave no core and no current audio system behind, or later
// callers would find half a device.
TEST_F(AudioDeviceTest, AHostWithoutAWindowGivesNoDevice) {
    // The real audio system: without a window it cannot start, whatever the output.
    SetAudioSystemMaker(nullptr);
    WindowHost headless(nullptr);
    core_.host = &headless;
    EXPECT_FALSE(CreateAudioDevice(files_, &core_, 0));
    EXPECT_FALSE(GetAudioDevice());
    EXPECT_EQ(GetAudioDeviceCore(), nullptr);
    core_.host = nullptr;
    EXPECT_FALSE(CreateAudioDevice(files_, &core_, 0));
    EXPECT_FALSE(GetAudioDevice());
    EXPECT_FALSE(GetCurrentAudioSystem());
}

TEST_F(AudioDeviceTest, SoundsReadThroughTheEngineFileSystem) {
    ASSERT_TRUE(CreateAudioDevice(files_, &core_, 0));
    std::shared_ptr<IAudioDevice> device = GetAudioDevice();
    std::shared_ptr<ISoundLow> sound = device->CreateSound();
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsLoaded());
    ASSERT_TRUE(sound->Load("tone.pcm"));
    // 192000 bytes at 192000 bytes a second last 1.0 s.
    EXPECT_FLOAT_EQ(sound->GetDuration(), 1.0f);
    // A failed load does not keep the earlier sound: after it nothing is loaded.
    EXPECT_FALSE(sound->Load("missing.pcm"));
    EXPECT_FALSE(sound->IsLoaded());

    std::shared_ptr<IMusicLow> music = device->CreateMusic();
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->Load("tone.pcm"));
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(music->IsPlaying());

    device->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(device->GetVolume(), 0.5f);
}

TEST_F(AudioDeviceTest, DestroyDeinitialisesAndReleasesTheDevice) {
    ASSERT_TRUE(CreateAudioDevice(files_, &core_, 0));
    // Held weakly, so that DestroyAudioDevice drops the last owner and both the device and its
    // system can be seen to expire.
    std::weak_ptr<IAudioDevice> device = GetAudioDevice();
    ASSERT_EQ(systems_.size(), 1u);
    EXPECT_TRUE(GetCurrentAudioSystem());
    DestroyAudioDevice();
    EXPECT_TRUE(device.expired());
    EXPECT_TRUE(systems_[0].expired());
    EXPECT_FALSE(GetCurrentAudioSystem());
    EXPECT_FALSE(GetAudioDevice());
    EXPECT_EQ(GetAudioDeviceCore(), nullptr);
    // Destroying with no device present is allowed and does nothing that stops a later creation.
    DestroyAudioDevice();
    // A new device may follow.
    EXPECT_TRUE(CreateAudioDevice(files_, &core_, 0));
}

TEST_F(AudioDeviceTest, ADeinitialisedDeviceHandsOutNothing) {
    ASSERT_TRUE(CreateAudioDevice(files_, &core_, 0));
    std::shared_ptr<IAudioDevice> device = GetAudioDevice();
    std::shared_ptr<ISoundLow> sound = device->CreateSound();
    ASSERT_TRUE(sound->Load("tone.pcm"));
    // Deinitialised through a held pointer, the device object lives on without its audio system.
    // It then gives null sounds and music, answers volume 1, and its fade must return without
    // touching a system.
    EXPECT_TRUE(device->Deinitialize());
    EXPECT_FALSE(device->CreateSound());
    EXPECT_FALSE(device->CreateMusic());
    EXPECT_EQ(device->GetVolume(), 1.0f);
    device->FadeOut(1.0f);
    // The sound outlives its audio system: it loads and copies nothing.
    EXPECT_FALSE(sound->Load("tone.pcm"));
    EXPECT_FALSE(sound->Duplicate());
}

// A sound over one manual-clock audio system, with exact positions.
class Audio2SoundTest : public ::testing::Test {
protected:
    // Loading needs all three parts: an initialised system, a file system and a decoder that knows
    // the pattern format. The sound itself starts with nothing loaded.
    void SetUp() override {
        system_ = ManualAudioSystem::Create();
        ASSERT_TRUE(system_->Initialize(TestWindow()));
        files_ = std::make_shared<MemoryAudioFileSystem>();
        system_->SetFileSystem(files_);
        system_->AddDecoder(std::make_shared<PatternDecoder>());
        // Two seconds.
        files_->Add("tone.pcm", MakePatternFile(2, 16, 48000, 2 * kBytesPerSecond));
        sound_ = std::make_shared<CAudio2Sound>(system_);
    }
    // The sound goes before the system it plays through.
    void TearDown() override {
        sound_.reset();
        system_.reset();
    }
    // Turns seconds into whole frames, dropping any fraction: 0.25 s is 12000 frames. The update
    // in the same call lets the system act on the new time.
    void Advance(float seconds) { system_->AdvanceAndUpdate(static_cast<DWORD>(seconds * kFramesPerSecond)); }

    std::shared_ptr<ManualAudioSystem> system_;
    std::shared_ptr<MemoryAudioFileSystem> files_;
    std::shared_ptr<CAudio2Sound> sound_;
};

TEST_F(Audio2SoundTest, SettersClampAndTheDurationFollowsThePitch) {
    struct Case {
        const char* name;
        void (CAudio2Sound::*set)(float);
        float (CAudio2Sound::*get)();
        float given;
        float stored;
    };
    // The order matters for the check after the loop: the pitch cases end with 5.0 clamped to 2.0,
    // and that pitch is still set when the duration is read.
    const Case cases[] = {
        {"volume above", &CAudio2Sound::SetVolume, &CAudio2Sound::GetVolume, 3.0f, 1.0f},
        {"volume below", &CAudio2Sound::SetVolume, &CAudio2Sound::GetVolume, -1.0f, 0.0f},
        {"pitch below", &CAudio2Sound::SetPitch, &CAudio2Sound::GetPitch, 0.1f, 0.5f},
        {"pitch above", &CAudio2Sound::SetPitch, &CAudio2Sound::GetPitch, 5.0f, 2.0f},
        {"pan left", &CAudio2Sound::SetPan, &CAudio2Sound::GetPan, -2.0f, -1.0f},
        {"pan right", &CAudio2Sound::SetPan, &CAudio2Sound::GetPan, 2.0f, 1.0f},
        {"pan inside", &CAudio2Sound::SetPan, &CAudio2Sound::GetPan, 0.25f, 0.25f},
    };
    ASSERT_TRUE(sound_->Load("tone.pcm"));
    for (const Case& c : cases) {
        (sound_.get()->*c.set)(c.given);
        EXPECT_EQ((sound_.get()->*c.get)(), c.stored) << c.name;
    }
    EXPECT_FLOAT_EQ(sound_->GetDuration(), 2.0f / 2.0f) << "pitch 2 plays twice as fast";
    // With a loaded sound the pitch takes effect at once, without Play: 2 s of data at pitch 0.5
    // last 4 s.
    sound_->SetPitch(0.5f);
    EXPECT_FLOAT_EQ(sound_->GetDuration(), 4.0f);
    sound_->SetPitch(1.0f);
    EXPECT_FLOAT_EQ(sound_->GetDuration(), 2.0f);
}

// Values set before the load are only stored. The duration stays 2 s and looping stays off until
// Play passes them on; then pitch 2 halves the duration to 1 s.
TEST_F(Audio2SoundTest, PlaySendsTheStoredValuesToTheControler) {
    sound_->SetVolume(0.5f);
    sound_->SetPan(-0.5f);
    sound_->SetPitch(2.0f);
    sound_->SetLoop(true);
    ASSERT_TRUE(sound_->Load("tone.pcm"));
    EXPECT_FLOAT_EQ(sound_->GetDuration(), 2.0f) << "the load sends nothing";
    EXPECT_FALSE(sound_->IsLooping());
    ASSERT_TRUE(sound_->Play());
    EXPECT_TRUE(sound_->IsLooping());
    EXPECT_FLOAT_EQ(sound_->GetDuration(), 1.0f);
    Advance(0.25f);
    // Position counts playing time, not time in the data: 12000 frames at pitch 2 use up half a
    // second of data, yet the position is 0.25 s, in step with the halved duration.
    EXPECT_NEAR(sound_->GetPosition(), 0.25f, 1e-4f);
}

TEST_F(Audio2SoundTest, PauseResumesWhereItStoppedAndStopForgetsIt) {
    ASSERT_TRUE(sound_->Load("tone.pcm"));
    sound_->Pause();
    EXPECT_FALSE(sound_->IsPaused()) << "a sound that does not play does not pause";

    ASSERT_TRUE(sound_->Play());
    Advance(0.5f);
    sound_->Pause();
    EXPECT_TRUE(sound_->IsPaused());
    EXPECT_FALSE(sound_->IsPlaying());
    // The clock runs on for half a second while the sound is paused; the position must still be
    // 0.5 s when it resumes.
    Advance(0.5f);
    ASSERT_TRUE(sound_->Play());
    EXPECT_FALSE(sound_->IsPaused());
    EXPECT_NEAR(sound_->GetPosition(), 0.5f, 1e-4f);
    Advance(0.25f);
    EXPECT_NEAR(sound_->GetPosition(), 0.75f, 1e-4f);

    // Stop after Pause clears both the paused state and the kept position, so the next Play starts
    // at 0 and not at 0.75 s.
    sound_->Pause();
    sound_->Stop();
    EXPECT_FALSE(sound_->IsPaused());
    ASSERT_TRUE(sound_->Play());
    EXPECT_NEAR(sound_->GetPosition(), 0.0f, 1e-4f);

    // The sound is already playing here, so PlayFrom moves it rather than being ignored.
    ASSERT_TRUE(sound_->PlayFrom(1.5f));
    EXPECT_NEAR(sound_->GetPosition(), 1.5f, 1e-4f);
}

// Nothing has been loaded, so there is no controler to ask: actions return false or do nothing,
// and queries answer false or 0.
TEST_F(Audio2SoundTest, WithoutAControlerEveryOperationIsEmpty) {
    EXPECT_FALSE(sound_->Play());
    EXPECT_FALSE(sound_->PlayFrom(1.0f));
    sound_->Stop();
    sound_->Pause();
    EXPECT_FALSE(sound_->IsPlaying());
    EXPECT_FALSE(sound_->IsLoaded());
    EXPECT_FALSE(sound_->IsLooping());
    EXPECT_EQ(sound_->GetPosition(), 0.0f);
    EXPECT_EQ(sound_->GetDuration(), 0.0f);
    EXPECT_FALSE(sound_->Duplicate());
    EXPECT_FALSE(sound_->Load("missing.pcm"));
}

TEST_F(Audio2SoundTest, ADuplicateSharesTheDataAndStartsAtTheDefaults) {
    ASSERT_TRUE(sound_->Load("tone.pcm"));
    sound_->SetVolume(0.25f);
    sound_->SetPitch(2.0f);
    sound_->SetPan(0.5f);
    sound_->SetLoop(true);
    // Taken after the first load, so an equal count later proves that the copy shares the data
    // already read.
    const int opens = files_->Opens();
    std::shared_ptr<ISoundLow> copy = sound_->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(files_->Opens(), opens) << "the copy reads no file";
    EXPECT_TRUE(copy->IsLoaded());
    EXPECT_EQ(copy->GetVolume(), 1.0f);
    EXPECT_EQ(copy->GetPitch(), 1.0f);
    EXPECT_EQ(copy->GetPan(), 0.0f);
    EXPECT_FALSE(copy->IsLooping());
    EXPECT_FALSE(copy->IsPaused());
    // The copy reports pitch 1, yet its duration equals the original's, which is 1 s at pitch 2:
    // the stored defaults have not yet been sent to its controler.
    EXPECT_FLOAT_EQ(copy->GetDuration(), sound_->GetDuration());

    ASSERT_TRUE(copy->Play());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FALSE(sound_->IsPlaying()) << "the copy plays on its own";
}

// A CAudio2Sound stops what it plays when it lets go of it, looping or not. A bare controler
// differs: in audio_system_test.cpp a one-shot plays out after its last handle is gone.
TEST_F(Audio2SoundTest, DroppingAPlayingSoundStopsIt) {
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<CAudio2Sound>&)> drop;
    };
    const Case cases[] = {
        {"unload", [](auto& sound) { sound->Unload(); }},
        {"destroy", [](auto& sound) { sound.reset(); }},
        {"load again", [](auto& sound) { ASSERT_TRUE(sound->Load("tone.pcm")); }},
    };
    for (const Case& c : cases) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(loop ? "looping" : "one-shot");
            auto sound = std::make_shared<CAudio2Sound>(system_);
            ASSERT_TRUE(sound->Load("tone.pcm"));
            sound->SetLoop(loop);
            ASSERT_TRUE(sound->Play());
            Advance(0.1f);
            ASSERT_EQ(system_->GetPlayingCount(), 1u) << c.name;
            c.drop(sound);
            // The playing count is read after another update, which is when stopped sounds have
            // left the list.
            Advance(0.1f);
            EXPECT_EQ(system_->GetPlayingCount(), 0u) << c.name;
            // Destroying leaves a null pointer, so that is tested first. After a second load the
            // sound can play again, and a count of 2 would mean the earlier playback had survived.
            if (sound && sound->IsLoaded()) {
                ASSERT_TRUE(sound->Play());
                Advance(0.1f);
                EXPECT_EQ(system_->GetPlayingCount(), 1u) << c.name << ": one copy plays, not two";
                // All cases share one system, so the list must be empty again before the next case
                // expects a count of 1.
                sound->Stop();
                Advance(0.1f);
            }
        }
    }
}

// The null sound accepts each call but stores nothing: after SetVolume(0.5) and SetPitch(2) it
// still answers volume 1 and pitch 0. Load and Play report success, so game code carries on, while
// IsPlaying stays false and Duplicate gives null.
TEST(NullSoundTest, AnswersLoadedAndSilent) {
    CNullSound sound;
    EXPECT_TRUE(sound.Load("anything"));
    EXPECT_TRUE(sound.Play());
    EXPECT_TRUE(sound.PlayFrom(1.0f));
    sound.SetVolume(0.5f);
    sound.SetPitch(2.0f);
    sound.SetPan(1.0f);
    sound.SetLoop(true);
    EXPECT_TRUE(sound.IsLoaded());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FALSE(sound.IsPaused());
    EXPECT_FALSE(sound.IsLooping());
    EXPECT_EQ(sound.GetVolume(), 1.0f);
    EXPECT_EQ(sound.GetDuration(), 0.0f);
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    EXPECT_EQ(sound.GetPitch(), 0.0f);
    EXPECT_EQ(sound.GetPan(), 0.0f);
    EXPECT_FALSE(sound.Duplicate());
}

} // namespace
} // namespace Velto
