#pragma once
// Where the hierarchy finds the graphics layer, which lies above it: the
// installed graphics renderer and the graphics scene of a 2D scene. The
// interfaces themselves are in hierarchy/gfx_interfaces.h.
#include "core/engine_core_access.h"
#include "hierarchy/gfx_interfaces.h"

#include <atomic>
#include <memory>

namespace Velto {

// What a 2D scene ("CBaseScene2D", a higher layer) gives its 2D objects:
// the scene class implements this beside its hierarchy-object base.
class IGfxSceneSource {
public:
    virtual ~IGfxSceneSource() = default;
    // Possibly empty.
    virtual std::shared_ptr<IGfxScene2D> GetGfxScene() const = 0;
};

namespace GfxHookDetail {
// Mirrors the installed renderer.
extern std::atomic<IGfxRenderer*> rendererPointer;
} // namespace GfxHookDetail

// The graphics layer installs its renderer once the engine core has made
// it; empty removes it.
void SetGfxRenderer(const std::shared_ptr<IGfxRenderer>& renderer);
// Empty without an engine core or without an installed renderer.
std::shared_ptr<IGfxRenderer> GetGfxRenderer();
// The same without taking a reference, for the per-object steps of a render
// pass, which holds the renderer for the pass.
inline IGfxRenderer* GetGfxRendererPointer() {
    if (GetEngineCore() == nullptr)
        return nullptr;
    return GfxHookDetail::rendererPointer.load(std::memory_order_acquire);
}

} // namespace Velto
