#pragma once
// CEffectInstance2D: one particle effect as every object that plays it shares it (a few header
// values and one emitter record per emitter), and the routines that drive one object's
// playback state through it: reset, pre-warm and the advance in sub-steps of at most 0.05 s.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/math_types.h"
#include "game/effects/emitter_data.h"
#include "game/effects/particle_states.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

class IStreamReader;

// The drawing record of one live particle, in the layout the graphics emitter copies.
using SParticleRenderData = SGfxParticle;

// The live particles of one emitter, in birth order: the two lists always have one length.
struct SEmitterParticles {
    // Fractional particles carried from step to step.
    float accumulator = 0.0f;
    std::vector<SParticleRenderData> render;
    CParticleStates states;
};

// One playing object's state of an effect.
struct SParticleEffectState {
    // No new particles while set.
    bool emittersStopped = false;
    // After each step: some emitter still has particles or an open emission window.
    bool alive = false;
    // Seconds of effect time since the last reset.
    float time = 0.0f;
    // The world translation at the last advance or reset.
    vec2 lastPosition;
    // The instance revision the containers were last sized for; 0 after a reset.
    std::int32_t revision = 0;
    // When the image is set, it and the size stand in for the instance's generation map.
    vec2 shapeSize;
    std::string shapeImage;
    // One per emitter record.
    std::vector<SEmitterParticles> containers;
};

class CEffectInstance2D {
public:
    float GetStartOffset() const { return startOffset_; }
    void SetStartOffset(float seconds) { startOffset_ = seconds; }
    const vec2& GetGenMapSize() const { return genMapSize_; }
    void SetGenMapSize(const vec2& size) { genMapSize_ = size; }
    const std::string& GetGenMapName() const { return genMapName_; }
    void SetGenMapName(std::string name) { genMapName_ = std::move(name); }

    // The emitter objects of a document read and write their own record in place.
    std::vector<SEmitterData>& GetEmitters() { return emitters_; }
    const std::vector<SEmitterData>& GetEmitters() const { return emitters_; }

    // The manager's key for the effect.
    const std::string& GetKey() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }

    // 1 on creation; every edit through the document raises it.
    std::int32_t GetRevision() const { return revision_; }
    void IncrementRevision() { ++revision_; }

    // The document's edits of the emitter list; each that changes the list raises the revision.
    void AppendEmitterRecord();
    void EraseEmitterRecord(std::int32_t index);
    void MoveEmitterRecord(std::int32_t from, std::int32_t to);

    // A compiled stream: the header, a 32-bit emitter count and the records, which take the
    // place of the ones held (new ones start from the defaults). A stream that ends early or
    // whose counts and lengths it cannot back is refused: the instance is then left without
    // emitters and its header as it was.
    bool ReadEffectStream(IStreamReader& reader);

    // Empty containers, one per emitter record; time and revision 0; the last position from the
    // world matrix's translation. The flags are the caller's.
    void ResetState(SParticleEffectState& state, const Matrix4& world) const;
    // Runs the effect up to its start offset.
    void PreWarm(SParticleEffectState& state, const Matrix4& world) const;
    // Sizes the containers to the emitter list when it changed, then steps the emitters by dt
    // in sub-steps of at most 0.05 s, all with the object's motion since the last advance in
    // its own frame. True when the emitter list changed since the state last saw it.
    bool Advance(SParticleEffectState& state, const Matrix4& world, float dt) const;

private:
    void SizeContainers(SParticleEffectState& state) const;

    float startOffset_ = 0.0f;
    vec2 genMapSize_;
    std::string genMapName_;
    std::vector<SEmitterData> emitters_;
    std::string key_;
    std::int32_t revision_ = 1;
};

} // namespace Velto
