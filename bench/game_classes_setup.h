#pragma once
// The classes of every layer up to the game's, registered and set up as the program
// does before it loads a project, for the benches that build game objects.
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "widgets/widgets_classes.h"

namespace Velto {

inline void RegisterClassesUpToGame() {
    RegisterHierarchyClasses();
    RegisterSceneClasses();
    RegisterWidgetsClasses();
    RegisterScriptingClasses();
    RegisterGameClasses();
    InitAllTypes();
}

} // namespace Velto
