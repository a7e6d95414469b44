#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "io/file_system_fixture.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

std::string Filled(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + seed * 101 + i / 97) & 0xFF);
    return bytes;
}

// Reads the whole entry in uneven steps, jumping back now and then, and says whether
// every byte was the entry's own.
bool ReadsItsOwnBytes(IFileSystem& fileSystem, const std::string& name, const std::string& expected) {
    auto stream = fileSystem.OpenForRead(name);
    if (!stream)
        return false;
    std::string got(expected.size(), '\0');
    std::uint32_t done = 0;
    for (std::uint32_t step = 1; done < got.size(); step = step % 700 + 37) {
        if (done > 64 && step % 5 == 0) {
            // Step back and read the same bytes again.
            stream->SeekRelative(-64);
            done -= 64;
        }
        const std::uint32_t want = std::min<std::uint32_t>(step, static_cast<std::uint32_t>(got.size()) - done);
        const std::uint32_t read = stream->Read(got.data() + done, want);
        if (read != want)
            return false;
        done += read;
    }
    return got == expected;
}

TEST(PackageThreadsTest, TwoThreadsReadingTwoEntriesSeeTheirOwnBytes) {
    Tools::PackageFormScope form(false);
    Tools::GameFolder game;
    const std::string first = Filled(96 * 1024 + 5, 1);
    const std::string second = Filled(80 * 1024 + 11, 2);
    game.PutPackage("Game", {{"first.bin", first}, {"second.bin", second}});
    game.Put("Game/loose.txt", "loose");
    auto fileSystem = Tools::MakeFileSystem(Tools::Roots("Game"));

    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    const auto reader = [&](const std::string& name, const std::string& bytes) {
        for (int round = 0; round < 6; ++round)
            if (!ReadsItsOwnBytes(*fileSystem, name, bytes))
                ++failures;
    };
    std::thread a(reader, "first.bin", first);
    std::thread b(reader, "second.bin", second);
    // Meanwhile the owning thread rebuilds the map, which releases the loaders the
    // readers' streams still hold.
    std::thread looker([&] {
        while (!stop.load())
            fileSystem->Exists("loose.txt");
    });
    for (int i = 0; i < 20; ++i)
        fileSystem->Refresh(nullptr);
    a.join();
    b.join();
    stop = true;
    looker.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
} // namespace Velto
