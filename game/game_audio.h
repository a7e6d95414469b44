#pragma once
// The sound and music managers as the game objects reach them: through the engine core,
// which holds the process's managers. Empty without a core or before a manager exists.
#include <memory>
#include <string>

namespace Velto {

class CMusicManager;
class CSoundInstance;
class CSoundManager;

std::shared_ptr<CSoundManager> GetGameSoundManager();
std::shared_ptr<CMusicManager> GetGameMusicManager();

// A sound named by the designer: a sound script (".snd", any case) plays as a definition,
// any other name as a plain audio file. Empty for an empty name or when nothing plays.
std::shared_ptr<CSoundInstance> PlaySoundByName(CSoundManager& manager, const std::string& name);

} // namespace Velto
