// Compiled particle effects over arbitrary bytes; an effect that reads with a modest particle
// count also plays a second, so the simulation meets the values it holds.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/effects/effect_instance.h"
#include "hierarchy/matrix4.h"

namespace {

bool Playable(const Velto::CEffectInstance2D& effect) {
    for (const Velto::SEmitterData& record : effect.GetEmitters())
        if (record.maxParticles > 500 || !(std::fabs(record.particleFrequency) < 1e4f))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    Velto::CEffectInstance2D effect;
    if (!effect.ReadEffectStream(*stream) || !Playable(effect))
        return 0;
    Velto::SParticleEffectState state;
    Velto::Matrix4 world = Velto::Matrix4::MakeScale(2.0f, 1.5f, 1.0f);
    effect.ResetState(state, world);
    state.alive = true;
    for (int frame = 0; frame < 60; ++frame) {
        world.m[12] += 3.0f;
        effect.Advance(state, world, 1.0f / 60.0f);
    }
    return 0;
}
