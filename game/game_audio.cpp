/*
 * Fetches the sound and music managers from the engine core on each call, so nothing is cached
 * here, and starts a sound through the manager call that fits its name's ending.
 */
#include "game/game_audio.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve.h"

namespace Velto {
namespace {

// Compares the last four characters and lowers only A to Z, so "Door.SND" matches. Shorter names
// leave first, since size() - 4 would wrap around for them.
bool IsSoundScriptName(const std::string& name) {
    constexpr const char* kExtension = ".snd";
    if (name.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = name[name.size() - 4 + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<CSoundManager> GetGameSoundManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetSoundManager() : nullptr;
}

std::shared_ptr<CMusicManager> GetGameMusicManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetMusicManager() : nullptr;
}

std::shared_ptr<CSoundInstance> PlaySoundByName(CSoundManager& manager, const std::string& name) {
    if (name.empty())
        return nullptr;
    return IsSoundScriptName(name) ? manager.PlaySound(name) : manager.PlaySoundFile(name);
}

} // namespace Velto
