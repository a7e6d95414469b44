/*
 * Keeps a movie in step with its sound by remembering the last position read from the soundtrack's
 * first voice, and answers from that memory whenever a call cannot read a new one.
 */
#include "widgets/av_sync_timer2.h"

#include "audio/audio_device.h"
#include "audio/sound/sound_tree.h"
#include "audio/sound_low.h"
#include "core/kyve_interface.h"

#include <utility>
#include <vector>

namespace Velto {

CAVSyncTimer2::CAVSyncTimer2(float offset, std::weak_ptr<CSoundInstance> soundtrack)
    : offset_(offset), soundtrack_(std::move(soundtrack)) {}

float CAVSyncTimer2::GetTime() {
    if (const std::shared_ptr<CSoundInstance> sound = soundtrack_.lock(); sound && sound->IsPlaying()) {
        std::vector<std::shared_ptr<ISoundLow>> voices;
        sound->CollectSounds(voices);
        const std::shared_ptr<ISoundLow> voice = voices.empty() ? nullptr : voices.front();
        if (voice && (voice->IsPlaying() || voice->IsPaused())) {
            // A stopped voice reads 0: keeping the last position holds the clock instead.
            const float position = voice->GetPosition();
            if (position > 0.0f)
                lastTime_ = position;
        }
    }
    // An offset of -0.5 gives 0 at position 0.2 and 0.25 at position 0.75.
    const float time = offset_ + lastTime_;
    return time > 0.0f ? time : 0.0f;
}

bool CAVSyncTimer2::IsRunning() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IAudioDevice> device = core ? core->GetAudioDevice() : nullptr;
    if (device && device->IsPaused())
        return false;
    // Stays true for a sound that has stopped but still exists, while GetTime holds its last
    // value.
    return !soundtrack_.expired();
}

} // namespace Velto
