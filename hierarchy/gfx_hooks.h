#pragma once
// What the 2D objects and the hierarchy's render ask of the graphics layer,
// which lies above the hierarchy: the renderer's creators of 2D graphics
// objects, its draw-order counter and frame pass, and the graphics objects
// and scenes. The graphics layer implements these and installs its renderer.
#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CHierarchyObject;

class IGfxObject2D {
public:
    virtual ~IGfxObject2D() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // Kept as a weak link.
    virtual void SetOwner(const std::shared_ptr<CHierarchyObject>& owner) = 0;
    // The low 28 bits of the sort key; the draw group stays.
    virtual void SetLayer(std::int32_t layer) = 0;
    // The draw group: the upper 4 bits of the sort key.
    virtual void SetGfxParam(std::int32_t param) = 0;
    virtual void SetColor(const color& value) = 0;
    // Frame time in seconds; only animated kinds advance.
    virtual void Update(float seconds) = 0;
};

// Holds its graphics objects without owning them; an object added here
// leaves any other scene first, and leaves this one when it is destroyed.
class IGfxScene2D {
public:
    virtual ~IGfxScene2D() = default;
    virtual void AddObject(const std::shared_ptr<IGfxObject2D>& object) = 0;
    virtual void RemoveObject(const std::shared_ptr<IGfxObject2D>& object) = 0;
};

class IGfxRenderer {
public:
    virtual ~IGfxRenderer() = default;
    // Each answers a new graphics object of its kind, never empty.
    virtual std::shared_ptr<IGfxObject2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() = 0;
    // The draw-order counter, then increments it.
    virtual std::int32_t NextId() = 0;
    virtual void SetNextId(std::int32_t value) = 0;
    // Begin, clear, draw each scene, end and present, over every render target.
    virtual void RenderFrame() = 0;
    // The frames counted since the last call; the count restarts at 0.
    virtual std::int32_t TakeFrameCount() = 0;
};

// What a 2D scene ("CBaseScene2D", a higher layer) gives its 2D objects:
// the scene class implements this beside its hierarchy-object base.
class IGfxSceneSource {
public:
    virtual ~IGfxSceneSource() = default;
    // Possibly empty.
    virtual std::shared_ptr<IGfxScene2D> GetGfxScene() const = 0;
};

// The graphics layer installs its renderer once the engine core has made
// it; empty removes it.
void SetGfxRenderer(const std::shared_ptr<IGfxRenderer>& renderer);
// Empty without an engine core or without an installed renderer.
std::shared_ptr<IGfxRenderer> GetGfxRenderer();
// The same without taking a reference, for the per-object steps of a render
// pass, which holds the renderer for the pass.
IGfxRenderer* GetGfxRendererPointer();

} // namespace Velto
