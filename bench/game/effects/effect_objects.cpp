// A scene of 50 playing particle effect objects, each of 3 emitters with 300 live particles,
// updated at 60 frames a second: the frame cost of their updates (the effect's advance and the
// copy of every emitter's records into its graphics emitter, on a graphics layer without a
// device), against the bare simulation advancing copies of the same states in the same run.
// Also the heap allocations per frame of the objects' updates (0 expected in steady play).
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/curve.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "core/random.h"
#include "support/null_engine_core.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEffects = 50;
constexpr int kEmitters = 3;
constexpr int kLive = 300;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLife = 2.0f;
constexpr const char* kEffectKey = "bench/steady";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::shared_ptr<ICurve> Line(float from, float to) {
    auto curve = std::make_shared<CCatmulRomSpline>("", "");
    curve->Bake(32);
    curve->AddPoint({0.0f, from});
    curve->AddPoint({1.0f, to});
    return curve;
}

// 150 a second living 2 s: 300 live in steady play, with size, colour and gravity curves.
SEmitterData SteadyEmitter(int k) {
    SEmitterData record;
    record.shape = kEmitterShapeCircle;
    record.emitOnEdge = false;
    record.duration = 0.0f;
    record.maxParticles = kLive + 10;
    record.particleFrequency = static_cast<float>(kLive) / kLife;
    record.lifeTime = {kLife, kLife, kLife};
    record.initialSpeed = {20.0f, 10.0f, 30.0f, true, false};
    record.gravity.value = {0.0f, 40.0f + static_cast<float>(k)};
    record.gravity.useCurve = true;
    record.gravity.curves[1] = Line(1.0f, 0.5f);
    record.dumpForce.value = {5.0f, 5.0f};
    record.size.useCurve = true;
    record.size.curves[0] = Line(1.0f, 2.0f);
    record.size.curves[1] = Line(1.0f, 2.0f);
    record.color.useCurve = true;
    record.color.curves[3] = Line(1.0f, 0.0f);
    return record;
}

void BM_PlayingEffectObjects(benchmark::State& state) {
    Test::NullEngineCore core;
    core.effectManager = CreateEffectManager();
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    {
        const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, &core, 1, false);
        SetGfxRenderer(renderer);
        core.renderer = renderer;
        const std::shared_ptr<CEffectInstance2D> instance = core.effectManager->GetEffect(kEffectKey, false);
        for (int k = 0; k < kEmitters; ++k)
            instance->GetEmitters().push_back(SteadyEmitter(k));

        EngineSeedRand(1);
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        std::vector<std::shared_ptr<CParticleEffect2D>> effects;
        for (int k = 0; k < kEffects; ++k) {
            const auto effect = DynamicCast<CParticleEffect2D>(
                hierarchy->NewObject("Effect " + std::to_string(k), "CParticleEffect2D", hierarchy->GetRoot()));
            if (!effect || !effect->FindProperty("Effect File", "")->SetString(kEffectKey)) {
                state.SkipWithError("no effect object");
                return;
            }
            effect->SetPosition({static_cast<float>(20 * k), 300.0f});
            effect->Play();
            effects.push_back(effect);
        }
        // Three seconds of play: every emitter at its steady count.
        for (int frame = 0; frame < 180; ++frame)
            for (const auto& effect : effects)
                effect->Update(kFrame);
        // The reference advances copies of the same states at the same world matrices.
        std::vector<SParticleEffectState> plays;
        std::vector<Matrix4> worlds;
        for (const auto& effect : effects) {
            plays.push_back(effect->GetState());
            worlds.push_back(effect->GetWorldMatrix());
        }

        double ours = 0.0;
        double theirs = 0.0;
        long long frames = 0;
        long long allocated = 0;
        long long particles = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = Clock::now();
            for (const auto& effect : effects)
                effect->Update(kFrame);
            ours += Seconds(start);
            allocated += AllocationCount() - before;
            start = Clock::now();
            for (std::size_t k = 0; k < plays.size(); ++k)
                instance->Advance(plays[k], worlds[k], kFrame);
            theirs += Seconds(start);
            benchmark::DoNotOptimize(plays.front().containers.front().render.data());
            for (const auto& effect : effects)
                for (const SEmitterParticles& container : effect->GetState().containers)
                    particles += static_cast<long long>(container.render.size());
            ++frames;
        }
        const auto perFrame = static_cast<double>(frames);
        state.counters["live_particles"] = static_cast<double>(particles) / perFrame;
        state.counters["us_per_frame"] = ours / perFrame * 1e6;
        state.counters["simulation_us_per_frame"] = theirs / perFrame * 1e6;
        state.counters["objects_over_simulation"] = ours / theirs;
        state.counters["allocations_per_frame"] = static_cast<double>(allocated) / perFrame;

        effects.clear();
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        core.renderer.reset();
        renderer->Shutdown();
    }
    SetEngineCore(nullptr);
}
BENCHMARK(BM_PlayingEffectObjects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
