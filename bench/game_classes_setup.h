#pragma once
// The classes of every layer up to the game's, registered and set up as the program
// does before it loads a project, for the benches that build game objects.
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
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

// An engine core with the classes up to the game's, a graphics renderer without a device and
// one play hierarchy, for the benches that build game objects; all gone at the end of scope.
struct SGameBenchWorld {
    CKyve core{nullptr, false};
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;

    SGameBenchWorld() {
        SetEngineCore(&core);
        RegisterClassesUpToGame();
        renderer = CreateGfxRenderer(nullptr, &core, 1, false);
        SetGfxRenderer(renderer);
        hierarchy = CreateHierarchy(false, false);
    }
    ~SGameBenchWorld() {
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
    }
    SGameBenchWorld(const SGameBenchWorld&) = delete;
    SGameBenchWorld& operator=(const SGameBenchWorld&) = delete;
};

} // namespace Velto
