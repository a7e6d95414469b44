#pragma once
// The minigame framework's classes and one puzzle family's rows, registered after the classes
// up to the game's as the program registers them, for the benches that build puzzles.
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/rtti_system.h"

namespace Velto {

inline void RegisterMinigameFamily(void (*addFamilyRows)()) {
    RegisterMinigameFrameworkClasses();
    addFamilyRows();
    RegisterMinigameClasses();
    InitAllTypes();
}

} // namespace Velto
