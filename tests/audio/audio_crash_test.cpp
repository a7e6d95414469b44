/*
 * Makes the audio thread fault in a child process and checks, from the parent, the report left on
 * disk. The child enters a temporary folder, plays a streamed sound and raises SIGSEGV from the
 * decoder's read hook. The folder belongs to the parent, so the report outlasts the child.
 */
#include "audio/ds_audio_system.h"
#include "audio/sound_controler.h"

#include "support/audio_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace Velto {
namespace {

using Velto::Test::ClockedAudioSystem;
using Velto::Test::MakePatternFile;
using Velto::Test::MemoryAudioFileSystem;
using Velto::Test::PatternDecoder;

TEST(AudioCrashDeathTest, FaultOnTheAudioThreadWritesTheNextReport) {
    Velto::Test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "Out");
    // Numbers 000 to 002 are taken, so the next report must be 003.
    for (const char* name : {"AudioCrash000.txt", "AudioCrash001.txt", "AudioCrash002.txt"})
        Velto::Test::WriteFileBytes((dir.Path() / "Out" / name).string(), "earlier");
    EXPECT_DEATH(
        {
            if (chdir(dir.Path().c_str()) != 0)
                return;
            auto system = ClockedAudioSystem::Create();
            system->Initialize(Velto::Test::TestWindow());
            auto files = std::make_shared<MemoryAudioFileSystem>();
            files->Add("long.pcm", MakePatternFile(2, 16, 48000, 0x60000));
            system->SetFileSystem(files);
            system->AddDecoder(std::make_shared<PatternDecoder>());
            auto sound = system->LoadSound("long.pcm", true);
            // The first refill, on the audio thread, faults.
            const std::thread::id mainThread = std::this_thread::get_id();
            PatternDecoder::readHook = [mainThread] {
                // Reads made on the test's own thread pass; the sleep below gives the audio thread
                // time to reach its refill.
                if (std::this_thread::get_id() != mainThread)
                    std::raise(SIGSEGV);
            };
            sound->Play();
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        "");
    std::string report = Velto::Test::ReadFileBytes((dir.Path() / "Out" / "AudioCrash003.txt").string());
    // The report opens with two line breaks and must hold text beyond them, over 10 bytes in all.
    EXPECT_EQ(report.substr(0, 2), "\n\n");
    EXPECT_GT(report.size(), 10u);
    EXPECT_EQ(Velto::Test::ReadFileBytes((dir.Path() / "Out" / "AudioCrash002.txt").string()), "earlier");
}

} // namespace
} // namespace Velto
