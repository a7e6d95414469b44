/*
 * Both lookups ask the engine core at each call and store nothing, so a manager created later is
 * found by the next call.
 */
#include "game/objects/game_audio.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"

namespace Velto {

std::shared_ptr<CSoundManager> GetGameSoundManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetSoundManager() : nullptr;
}

std::shared_ptr<CMusicManager> GetGameMusicManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetMusicManager() : nullptr;
}

} // namespace Velto
