/*
 * Starts an engine core with a host that reports a window, checks its audio device against the
 * process-wide accessors, then destroys the core and checks what is left of both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/audio2_device.h"
#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"

namespace Velto {
namespace audio_device_slot {
namespace {

class WindowHost final : public IHost {
public:
    // Merely non-null: no real window stands behind this value, so nothing may draw to it or query
    // it.
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1); }
    int GetClientWidth() override { return 1024; }
    int GetClientHeight() override { return 768; }
};

class AudioDeviceSlotTest : public Velto::Test::EngineCoreFixture {};

// The core's device is the process-wide one, made over the core's file system, and goes with
// the core.
TEST_F(AudioDeviceSlotTest, AHostWithAWindowHasTheDeviceUntilShutDown) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    std::filesystem::create_directories(dir_.Path() / "Game");
    WindowHost host;
    startup_.host = &host;
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    // This reference keeps the device object alive past the core, so the last check can still call
    // it.
    std::shared_ptr<IAudioDevice> device = core->GetAudioDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(device, GetAudioDevice());
    EXPECT_TRUE(dynamic_cast<CAudio2Device*>(device.get()));
    EXPECT_EQ(GetAudioDeviceCore(), core);
    EXPECT_TRUE(GetCurrentAudioSystem());
    EXPECT_TRUE(device->CreateSound());

    // No result is checked here; the fades only have to run while the device is up.
    core->FadeOutAudio(0.5f);
    core->FadeInAudio(0.5f);
    DestroyEngineCore();
    // Empty although the test still holds the device, so the slot itself was cleared.
    EXPECT_FALSE(GetAudioDevice());
    EXPECT_FALSE(GetCurrentAudioSystem());
    EXPECT_FALSE(device->CreateSound()) << "deinitialised";
}

} // namespace
} // namespace audio_device_slot
} // namespace Velto
