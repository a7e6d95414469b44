// Outputs that pull the mix on threads of their own: the null output's clock and SDL's.
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Velto {
namespace {

constexpr DWORD kRate = 48000;

// Frames here are 16-bit stereo, 4 bytes each, so the byte size is frames * 4. The caller owns the
// returned reference and has to Release it; a failed creation shows up as a failed expectation.
IDirectSoundBuffer* MakeBuffer(IDirectSound* device, DWORD frames) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kRate;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kRate * 4;
    format.wBitsPerSample = 16;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = frames * 4;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    return buffer;
}

// The status starts at 0, so a GetStatus that writes nothing reads as not playing.
bool Playing(IDirectSoundBuffer* buffer) {
    DWORD status = 0;
    buffer->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

// Waits up to limit for the buffer to stop on its own.
bool StopsWithin(IDirectSoundBuffer* buffer, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Playing(buffer))
            return true;
        // Sleeping between polls leaves processor time to the thread that pulls the mix, on which
        // the stop depends.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Needs a device whose output runs its own clock: nothing here advances it, so on a manually
// clocked one the wait would run out.
void CheckCursorsFollowTheClock(IDirectSound* device) {
    SetSoundOutputRate(kRate);
    // 100 ms of sound ends, and not at once. The bound only stops a hang: a loaded machine
    // under a thread sanitizer can starve the output thread for seconds.
    IDirectSoundBuffer* shortSound = MakeBuffer(device, kRate / 10);
    // Looping keeps this one playing however long the wait for the short sound takes, so its state
    // and cursor can still be read afterwards.
    IDirectSoundBuffer* longSound = MakeBuffer(device, kRate * 10);
    auto started = std::chrono::steady_clock::now();
    shortSound->Play(0, 0, 0);
    longSound->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_TRUE(StopsWithin(shortSound, std::chrono::milliseconds(60000)));
    // The sound is 4800 frames, 100 ms at 48000 Hz. The lower bound sits 40 ms under that, leaving
    // room for an output that takes frames somewhat ahead of the clock.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(60));
    DWORD play = 0;
    longSound->GetCurrentPosition(&play, nullptr);
    EXPECT_GT(play, 0u);
    EXPECT_TRUE(Playing(longSound));
    shortSound->Release();
    longSound->Release();
}

TEST(NullOutputTest, CursorsAdvanceWithTheClock) {
    IDirectSound* device = nullptr;
    ASSERT_EQ(CreateDirectSoundOn(SoundOutputKind::Null, &device), DS_OK);
    EXPECT_EQ(device->GetOutputKind(), SoundOutputKind::Null);
    // An output that keeps its own time refuses to be advanced by hand.
    EXPECT_FALSE(device->AdvanceClock(10, nullptr));
    CheckCursorsFollowTheClock(device);
    device->Release();
}

TEST(NullOutputTest, RefillWhilePlayingIsSafe) {
    IDirectSound* device = nullptr;
    ASSERT_EQ(CreateDirectSoundOn(SoundOutputKind::Null, &device), DS_OK);
    // 4800 frames are 19200 bytes, treated below as two halves of 9600 bytes, 50 ms each.
    IDirectSoundBuffer* buffer = MakeBuffer(device, 4800);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    for (int round = 0; round < 200; ++round) {
        DWORD play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        // Picks the half the play cursor is not in: a cursor at 3000 gives offset 9600, one at
        // 12000 gives 0. Either half ends at or before the buffer's end, so the lock needs only
        // one region.
        DWORD other = play < 9600 ? 9600 : 0;
        void* pointer = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(buffer->Lock(other, 9600, &pointer, &bytes, nullptr, nullptr, 0), DS_OK);
        std::memset(pointer, round, bytes);
        ASSERT_EQ(buffer->Unlock(pointer, bytes, nullptr, 0), DS_OK);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    buffer->Release();
    device->Release();
}

TEST(SdlOutputTest, DummyDriverCountsAsADevice) {
    // SDL reads this variable when its audio starts, so it has to be set before the device is
    // created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IDirectSound* device = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    EXPECT_EQ(device->GetOutputKind(), SoundOutputKind::Device);
    // The handle only has to be non-null here; no window stands behind it.
    EXPECT_EQ(device->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
    // The dummy driver's pacing is not real time, so only check that the buffer ends.
    IDirectSoundBuffer* buffer = MakeBuffer(device, kRate / 20);
    buffer->Play(0, 0, 0);
    EXPECT_TRUE(StopsWithin(buffer, std::chrono::milliseconds(5000)));
    buffer->Release();
    device->Release();
}

TEST(SdlOutputTest, FallsBackToTheNullOutputWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    IDirectSound* device = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    // Creation still reports DS_OK when no driver opens, so the output kind is what tells the two
    // outcomes apart.
    EXPECT_EQ(device->GetOutputKind(), SoundOutputKind::Null);
    CheckCursorsFollowTheClock(device);
    device->Release();
    // The environment outlives the test, so the dummy driver is put back for whatever runs next in
    // this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The pointer still holds the address of the device released above, so finding it null
    // afterwards shows that the refused call cleared it.
    GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(DirectSoundCreate(&other, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

} // namespace
} // namespace Velto
