#pragma once
// The scene layer's registration list; it also installs the scene's answers
// to the hierarchy's content optimisation.
namespace Velto {

class IOptimizeHooks;

void RegisterSceneClasses();
// The hooks RegisterSceneClasses installs.
IOptimizeHooks& GetSceneOptimizeHooks();

} // namespace Velto
