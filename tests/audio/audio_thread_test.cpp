// The audio thread: its passes, its shut-down, and the main thread's calls racing it.
#include "audio/audio_system.h"
#include "audio/ds_audio_system.h"
#include "audio/sound_controler.h"

#include "support/audio_doubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Velto {
namespace {

using Velto::Test::ClockedAudioSystem;
using Velto::Test::MakePatternFile;
using Velto::Test::MemoryAudioFileSystem;
using Velto::Test::PatternDecoder;
using Velto::Test::TestWindow;

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class AudioThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSoundOutputRate(48000);
        system_ = ClockedAudioSystem::Create();
        ASSERT_TRUE(system_->Initialize(TestWindow()));
        files_ = std::make_shared<MemoryAudioFileSystem>();
        system_->SetFileSystem(files_);
        system_->AddDecoder(std::make_shared<PatternDecoder>());
    }
    // The audio thread may hold the last reference for the rest of its pass; the next test's
    // system can only become current once this one is gone.
    void TearDown() override {
        std::weak_ptr<ClockedAudioSystem> gone = system_;
        system_.reset();
        EXPECT_TRUE(WaitFor([&] { return gone.expired() && !GetCurrentAudioSystem(); }));
    }

    std::shared_ptr<ClockedAudioSystem> system_;
    std::shared_ptr<MemoryAudioFileSystem> files_;
};

TEST_F(AudioThreadTest, SoundsEndAndAreReleasedByThePasses) {
    // 50 ms each.
    files_->Add("short.pcm", MakePatternFile(2, 16, 48000, 9600));
    auto kept = system_->LoadSound("short.pcm", false);
    auto dropped = system_->LoadSound("short.pcm", false);
    ASSERT_TRUE(kept && dropped);
    ASSERT_TRUE(kept->Play());
    ASSERT_TRUE(dropped->Play());
    dropped.reset();
    EXPECT_TRUE(WaitFor([&] { return system_->GetPlayingCount() == 0 && system_->GetBufferCount() == 1; }));
    EXPECT_FALSE(kept->IsPlaying());
}

TEST_F(AudioThreadTest, MainThreadCallsRaceThePassesSafely) {
    // Streamed, looping: refills run on the audio thread while the main thread steers.
    files_->Add("long.pcm", MakePatternFile(2, 16, 48000, 0x60000));
    auto sound = system_->LoadSound("long.pcm", true);
    ASSERT_TRUE(sound);
    sound->SetLoop(true);
    ASSERT_TRUE(sound->Play());
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300); ++i) {
        sound->SetVolume((i % 10) / 10.0f);
        sound->SetPan((i % 3) - 1.0f);
        system_->SetVolume((i % 4) / 4.0f);
        if (i % 50 == 0)
            system_->FadeOut(0.1f);
        if (i % 50 == 25)
            system_->FadeIn(0.1f);
        auto copy = system_->DuplicateSound(sound);
        EXPECT_TRUE(copy);
        EXPECT_TRUE(sound->IsPlaying());
        sound->GetPosition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sound->Stop();
    EXPECT_TRUE(WaitFor([&] { return system_->GetPlayingCount() == 0 && system_->GetBufferCount() == 1; }));
}

TEST_F(AudioThreadTest, DestructionJoinsTheThreadOrLetsItEnd) {
    files_->Add("long.pcm", MakePatternFile(2, 16, 48000, 0x60000));
    auto sound = system_->LoadSound("long.pcm", true);
    ASSERT_TRUE(sound->Play());
    // Whichever thread drops the last reference, the system goes and the thread ends.
    std::weak_ptr<ClockedAudioSystem> first = system_;
    system_.reset();
    EXPECT_TRUE(WaitFor([&] { return first.expired(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(GetCurrentAudioSystem());
    EXPECT_FALSE(sound->IsPlaying());
    sound.reset();

    // The last reference goes while the audio thread is inside a refill: the
    // destructor runs there and must not wait for its own thread.
    auto system = ClockedAudioSystem::Create();
    ASSERT_TRUE(system->Initialize(TestWindow()));
    system->SetFileSystem(files_);
    system->AddDecoder(std::make_shared<PatternDecoder>());
    auto streamed = system->LoadSound("long.pcm", true);
    std::atomic<bool> inRefill{false};
    std::atomic<bool> release{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    PatternDecoder::readHook = [&] {
        if (std::this_thread::get_id() == mainThread)
            return;
        inRefill = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(streamed->Play());
    ASSERT_TRUE(WaitFor([&] { return inRefill.load(); }));
    std::weak_ptr<ClockedAudioSystem> watch = system;
    system.reset();
    release = true;
    EXPECT_TRUE(WaitFor([&] { return watch.expired(); }));
    // Nobody waits for the thread now; let it finish the destructor and end
    // before the process does.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(GetCurrentAudioSystem());
    EXPECT_FALSE(streamed->IsPlaying());
    streamed.reset();
    PatternDecoder::readHook = nullptr;
}

} // namespace
} // namespace Velto
