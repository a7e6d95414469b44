#pragma once
// The widgets library's registration list, called from the engine's.

namespace Velto {

class IOptimizeHooks;

// Also installs the widgets' optimisation hooks.
void RegisterWidgetsClasses();
// The scene's answers for tracks and lip-sync actions, the panels' texture names.
IOptimizeHooks& GetWidgetsOptimizeHooks();

} // namespace Velto
