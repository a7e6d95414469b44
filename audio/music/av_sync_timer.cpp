/*
 * Derives movie time from the current song's position and its running state from the audio device,
 * afresh on each call.
 */
#include "audio/music/av_sync_timer.h"

#include "audio/audio_device.h"
#include "audio/music/music_manager.h"
#include "core/kyve_interface.h"

namespace Velto {

float CAVSyncTimer::GetTime() {
    const std::shared_ptr<CMusicManager> manager = CMusicManager::GetInstance();
    if (!manager)
        return 0.0f;
    // Position 1.5 with offset -2 gives -0.5, which is returned as 0.
    const float time = manager->GetSongPosition() + offset_;
    return time > 0.0f ? time : 0.0f;
}

bool CAVSyncTimer::IsRunning() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IAudioDevice> device = core ? core->GetAudioDevice() : nullptr;
    return device && !device->IsPaused();
}

} // namespace Velto
