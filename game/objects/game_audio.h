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

} // namespace Velto
