#include "scene/scene_guard_hook.h"

namespace Velto {
namespace {

// Main thread only, like the scenes that ask.
ISceneGuardHook* g_guardHook = nullptr;

} // namespace

void SetSceneGuardHook(ISceneGuardHook* hook) { g_guardHook = hook; }
ISceneGuardHook* GetSceneGuardHook() { return g_guardHook; }

} // namespace Velto
