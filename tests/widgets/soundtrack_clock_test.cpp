// The soundtrack and voice clocks through the real audio layer: sox- and espeak-made
// files decoded and mixed on the manual output clock, which the test advances, so the
// play cursors move exactly as far as the test says, with no sound card.
#include "movie_sound_fixture.h"

#include "audio/audio2_device.h"
#include "audio/audio_device.h"
#include "core/host.h"
#include "support/audio_doubles.h"
#include "widgets/av_sync_timer2.h"
#include "widgets/lipsync.h"

#include <cctype>
#include <cmath>

namespace Velto::Test {
namespace {

class WindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return TestWindow(); }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

// 10 ms of the 48 kHz output per pass.
constexpr DWORD kPassFrames = 480;
// Has to stay kPassFrames / 48000 (480 / 48000 = 0.01): the tests add it to `played` and compare
// that sum with cursors moved by kPassFrames, so a change to one without the other makes them
// drift apart.
constexpr float kPassSeconds = 0.01f;

// A test that needs the real device writes its files into `folder`, calls StartDevice, then moves
// time with Pass. The maker set in SetUp runs when a device is created, so `system_` stays empty
// in a test that puts its own device in `core.audio`.
class SoundtrackClockTest : public MovieSoundFixture {
protected:
    void SetUp() override {
        MovieSoundFixture::SetUp();
        // The fixture keeps just a weak reference, so it does not prolong the system's life past
        // DestroyAudioDevice. The lambda captures `this`, which is why TearDown has to put the
        // previous maker back.
        previousMaker_ = SetAudioSystemMaker([this](int) {
            auto system = ManualAudioSystem::Create();
            system_ = system;
            return std::shared_ptr<IAudioSystem>(system);
        });
        core.host = &host_;
    }
    // Order matters: the sounds stop while the device still exists, and `core.audio` lets go of it
    // before it is destroyed.
    void TearDown() override {
        sounds->StopAllSounds();
        core.audio = nullptr;
        DestroyAudioDevice();
        SetAudioSystemMaker(previousMaker_);
        MovieSoundFixture::TearDown();
    }
    // The real device over the files now in the folder.
    bool StartDevice() {
        // The tests add files after SetUp, so the mapping is refreshed before the device is
        // created over `files`.
        Remap();
        if (!CreateAudioDevice(files, &core, 0))
            return false;
        core.audio = GetAudioDevice();
        return core.audio != nullptr;
    }
    // One frame: the output clock, then the sound manager, as the game loop runs them.
    void Pass() {
        // Advancing the output first lets the sound manager see this pass's cursors, not those of
        // the pass before. Without a manual system just the manager is updated.
        if (const auto system = system_.lock())
            system->AdvanceAndUpdate(kPassFrames);
        sounds->Update(kPassSeconds);
    }
    std::string ToolOutput(const std::string& command) {
        TempDir dir;
        const std::string out = dir.File("out");
        EXPECT_EQ(RunTool(command + " > '" + out + "'"), 0) << command;
        return ReadFileBytes(out);
    }

    WindowHost host_;
    std::weak_ptr<ManualAudioSystem> system_;
    AudioSystemMaker previousMaker_;
};

TEST_F(SoundtrackClockTest, TheTimerReadsTheSoundtrackLessItsOffsetAndNeverStepsBack) {
    ASSERT_EQ(RunTool("sox -n -r 44100 -c 2 '" + folder.Program() + "Game/st.ogg' synth 10 sine 440"), 0);
    ASSERT_TRUE(StartDevice());
    std::shared_ptr<CSoundInstance> sound = sounds->PlaySound("Soundtrack.snd");
    ASSERT_TRUE(sound);
    CAVSyncTimer2 timer(-0.5f, sound);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetTime(), 0.0f);
    float played = 0.0f;
    float previous = 0.0f;
    // About 300 passes. At 2.0 s played, for example, the timer has to read between 1.47 and 1.53.
    while (played < 3.0f) {
        Pass();
        played += kPassSeconds;
        const float time = timer.GetTime();
        EXPECT_GE(time, previous) << played;
        previous = time;
        // Between 0.45 and 0.55 s the clock leaves zero, and the exact pass is left open; there
        // just the no-step-back check applies.
        if (played < 0.45f) {
            EXPECT_EQ(time, 0.0f) << played;
        } else if (played > 0.55f) {
            EXPECT_NEAR(time, played - 0.5f, 0.03f) << played;
        }
    }
    // The voice stopped under the sound: the clock holds where it was.
    std::vector<std::shared_ptr<ISoundLow>> voices;
    sound->CollectSounds(voices);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices.front()->GetDuration(), 10.0f, 0.01f);
    const float held = timer.GetTime();
    // Stops the low-level voice directly, so the CSoundInstance is still alive while its cursor no
    // longer moves.
    voices.front()->Stop();
    Pass();
    EXPECT_EQ(timer.GetTime(), held);
    // The sound gone: still held, and no longer running.
    sounds->StopSound("Soundtrack.snd", false);
    // The test's own shared references would keep the sound and its voice alive after StopSound,
    // so both are dropped before the timer is asked again.
    sound.reset();
    voices.clear();
    EXPECT_EQ(timer.GetTime(), held);
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(SoundtrackClockTest, AnInterruptedDeviceStopsTheTimer) {
    auto paused = std::make_shared<RecordingSoundDevice>();
    core.audio = paused;
    std::shared_ptr<CSoundInstance> sound = sounds->PlaySound("Soundtrack.snd");
    ASSERT_TRUE(sound);
    CAVSyncTimer2 timer(0.0f, sound);
    EXPECT_TRUE(timer.IsRunning());
    // The flag changes after the timer was built, so IsRunning has to ask the device on each call
    // and not remember an earlier answer.
    paused->paused = true;
    EXPECT_FALSE(timer.IsRunning());
    paused->paused = false;
    core.audio = nullptr;
    EXPECT_TRUE(timer.IsRunning()) << "without a device only the sound counts";
}

TEST_F(SoundtrackClockTest, ASpokenLineEndsWhenItsVoiceEnds) {
    if (RunTool("command -v espeak-ng >/dev/null") != 0)
        GTEST_SKIP() << "espeak-ng is installed by scripts/setup.sh";
    const std::string wav = folder.Program() + "Game/line.wav";
    ASSERT_EQ(RunTool("espeak-ng -w '" + wav + "' 'hello there'"), 0);
    const float duration = std::stof(ToolOutput("sox --i -D '" + wav + "'"));
    ASSERT_GT(duration, 0.3f);
    // espeak-ng's own phoneme listing, spread evenly over the line.
    std::string phonemes;
    // Keeping letters and '@' drops stress marks and spaces, and leaves nothing that needs
    // escaping in the XML. The cast is needed because isalpha is undefined for negative char
    // values.
    for (const char c : ToolOutput("espeak-ng -q -x 'hello there'"))
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '@')
            phonemes += c;
    ASSERT_FALSE(phonemes.empty());
    std::string xml = "<lipsync>";
    const int total = static_cast<int>(std::lround(duration * 1000.0f));
    const int count = static_cast<int>(phonemes.size());
    // Multiplying before dividing makes each phoneme end exactly where the next begins and the
    // last end at `total`. With 1000 ms and 3 phonemes the spans are 0-333, 333-666 and 666-1000.
    // The timeline check further down relies on that last value.
    for (int i = 0; i < count; ++i) {
        xml += "<phn msStart=\"" + std::to_string(total * i / count) + "\" msSEnd=\"" +
               std::to_string(total * (i + 1) / count) + "\">" + std::string(1, phonemes[i]) + "</phn>";
    }
    xml += "</lipsync>";
    folder.Put("Game/line.liptext", xml);
    folder.Put("Game/mouth.lipchar", "#bitmaps\nx 1 x.png 0\n");
    // Comes after the wav, liptext and lipchar files are written, since StartDevice maps what is
    // in the folder at that moment.
    ASSERT_TRUE(StartDevice());

    const auto mouth = Make<CLipsync>("Mouth");
    SetField(*mouth, "Character File", std::string("mouth.lipchar"));
    mouth->OnLoaded();
    std::shared_ptr<CSoundInstance> voice = sounds->PlaySound("Voice.snd");
    ASSERT_TRUE(voice);
    mouth->Start("line", voice);
    // From here the test no longer keeps the voice alive, so the end of the line cannot be delayed
    // by its reference.
    voice.reset();
    ASSERT_TRUE(mouth->IsPlaying());
    ASSERT_EQ(mouth->GetTimeline().rbegin()->first, total);
    float played = 0.0f;
    // The extra two seconds bound the loop: if the line never ends, the loop still does, and the
    // IsPlaying check after it fails.
    while (mouth->IsPlaying() && played < duration + 2.0f) {
        Pass();
        played += kPassSeconds;
        mouth->Update(kPassSeconds);
    }
    EXPECT_FALSE(mouth->IsPlaying());
    EXPECT_NEAR(played, duration, 0.05f) << "the line ends with its voice";
}

} // namespace
} // namespace Velto::Test
