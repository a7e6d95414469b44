#pragma once
// What the scripts ask of the visual effects and the 2D physics (classes of game/): particle
// effects, wavers, physics bodies, cloth, highlights and the sudden zoom. A highlight spot
// is reached through its registered properties alone ("Target", "Offset", "Radius").
#include "core/math_types.h"
#include "scripting/targets/script_target.h"

#include <cstdint>
#include <string>

namespace Velto {

inline const CNamedClass kParticleEffect2DClass("CParticleEffect2D");
inline const CNamedClass kWaverBaseClass("CWaverBase");
inline const CNamedClass kPhysicsObject2DClass("CPhysicsObject2D");
inline const CNamedClass kCloth2DClass("CCloth2D");
inline const CNamedClass kHighLightClass("CHighLight");
inline const CNamedClass kHighLightExClass("CHighLightEx");
inline const CNamedClass kHighLightSpotClass("CHighLightSpot");
inline const CNamedClass kSuddenZoomClass("CSuddenZoom");

class IParticleEffectTarget {
public:
    // Nothing while the effect plays; otherwise its particle system starts.
    virtual void Play() = 0;
    // Stops the system and its particles when playing.
    virtual void Stop() = 0;
    // No new particles; those out already live out their lifetime.
    virtual void StopEmitters() = 0;
    // The emitters run again, then Play.
    virtual void ResumeAndPlay() = 0;
    // The particles collapse towards the world point over the duration, with the lifetime.
    virtual void Collapse(const vec2& worldPoint, float duration, float particleLifetime) = 0;

protected:
    ~IParticleEffectTarget() = default;
};

// A pending change of a waver: frequency and amplitude are meaningful only under their bit.
struct SWaverChange {
    static constexpr std::uint32_t kFrequency = 1;
    static constexpr std::uint32_t kAmplitude = 2;

    float time = 0.0f;
    float frequency = 0.0f;
    float amplitude = 0.0f;
    std::uint32_t mask = 0;
};

class IWaverTarget {
public:
    virtual void SetActive(bool active) = 0;
    // Empties the queue of pending changes.
    virtual void ClearChanges() = 0;
    // Queues a change that begins after the delay.
    virtual void AddChange(SWaverChange change, float delay) = 0;

protected:
    ~IWaverTarget() = default;
};

class IPhysicsObjectTarget {
public:
    // Nothing without a body.
    virtual void ApplyImpulse(const vec2& impulse) = 0;

protected:
    ~IPhysicsObjectTarget() = default;
};

class IClothTarget {
public:
    // Stores the text as "Points DescriptionRelative" and rebuilds the cloth from it.
    virtual void SetPointsDescriptionRelative(const std::string& description) = 0;

protected:
    ~IClothTarget() = default;
};

// Both highlight classes: each opens and closes in its own way.
class IHighlightTarget {
public:
    // Opens the highlight unless it is open (or opening) already.
    virtual void Invoke() = 0;
    // Starts closing an open highlight; a label still being typed is completed instead.
    virtual void Close() = 0;

protected:
    ~IHighlightTarget() = default;
};

class ISuddenZoomTarget {
public:
    // False when the effect runs already or its target or scenario is missing.
    virtual bool Start() = 0;

protected:
    ~ISuddenZoomTarget() = default;
};

} // namespace Velto
