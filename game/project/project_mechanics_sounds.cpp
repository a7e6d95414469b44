// The project answers its hierarchies' named sounds through the mechanics-sound table.
#include "game/project/mechanics_sound.h"
#include "game/project/project.h"

namespace Velto {

bool CProject::PlayMechanicsSound(const std::string& name) { return Velto::PlayMechanicsSound(name); }

void CProject::RegisterMechanicsSound(const std::string& name) { Velto::RegisterMechanicsSound(name); }

} // namespace Velto
