/*
 * Registers the project class by asking for its class info.
 */
#include "game/game_classes.h"

#include "game/project.h"

namespace Velto {

void RegisterGameClasses() { CProject::StaticClassInfo(); }

} // namespace Velto
