// Per-frame vertex rebuilds over the null renderer, uploads included: a particle
// emitter handed 1,000 moving particles every frame, and a custom shape in update
// mode rewriting a rope of 1,000 vertices every frame. Each beside a plain C++
// loop writing the same vertices (24 and 32 bytes) into a vector.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/particle_emitter_2d.h"

namespace {

using namespace Velto;

// The labels in main spell out 1,000 as text, so a new count here has to be changed there as well.
constexpr int kParticles = 1000;
constexpr int kRopeVertices = 1000;

// The factory is set through a static call, so it stays in force after this returns. The
// benchmarks that call this put nullptr back once they have shut their renderer down.
std::shared_ptr<CGfxRenderer> MakeNullGfxRenderer() {
    CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    return CreateGfxRenderer(nullptr, nullptr, -1, false);
}

// Both particle benchmarks call this inside their timed loops, so its sines and cosines add the
// same cost to each side and pull the printed ratio towards 1. Particle 0 in frame 100 has t = 1,
// which puts it near (674.1, 552.3).
void MoveParticles(std::vector<SGfxParticle>& particles, int frame) {
    for (std::size_t i = 0; i < particles.size(); ++i) {
        SGfxParticle& particle = particles[i];
        const float t = static_cast<float>(i) + static_cast<float>(frame) * 0.01f;
        particle.x = 512.0f + 300.0f * std::cos(t);
        particle.y = 384.0f + 200.0f * std::sin(t);
        particle.angle = t;
        particle.width = particle.height = 8.0f;
        particle.alpha = 0.5f;
    }
}

void BM_SetParticles(benchmark::State& state) {
    std::shared_ptr<CGfxRenderer> renderer = MakeNullGfxRenderer();
    auto emitter = std::dynamic_pointer_cast<CGfxParticleEmitter2D>(renderer->CreateParticleEmitter2D());
    emitter->Activate();
    std::vector<SGfxParticle> particles(kParticles);
    int frame = 0;
    for (auto _ : state) {
        MoveParticles(particles, ++frame);
        emitter->SetParticles(particles);
        // Timed together with SetParticles, so work the emitter puts off until Prepare is counted
        // too.
        emitter->Prepare(renderer->GetRenderer());
    }
    // The local reference goes before Shutdown, so this function holds no emitter of a renderer
    // already shut down.
    emitter.reset();
    renderer->Shutdown();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}
BENCHMARK(BM_SetParticles)->Unit(benchmark::kMicrosecond);

// The emitter's four corners per particle, written straight into a vector.
void BM_PlainParticleVertices(benchmark::State& state) {
    std::vector<SGfxParticle> particles(kParticles);
    std::vector<SGfxVertex2D> vertices;
    int frame = 0;
    for (auto _ : state) {
        MoveParticles(particles, ++frame);
        // Clearing keeps the capacity, so once the first frame has grown the vector, the 4,000
        // push_backs of a later one need no allocation.
        vertices.clear();
        for (const SGfxParticle& particle : particles) {
            const float c = std::cos(particle.angle), s = std::sin(particle.angle);
            const float w2 = particle.width / 2, h2 = particle.height / 2;
            const std::uint32_t diffuse = PackVertexColor({particle.red, particle.green, particle.blue, particle.alpha});
            const float corners[4][4] = {{-w2, -h2, particle.uMin, particle.vMin},
                                         {w2, -h2, particle.uMax, particle.vMin},
                                         {-w2, h2, particle.uMin, particle.vMax},
                                         {w2, h2, particle.uMax, particle.vMax}};
            // Turns the offset about the particle's centre, then adds the centre. With width and
            // height 8 and a quarter turn (c = 0, s = 1), the corner (-4, -4) becomes (4, -4).
            for (const auto& corner : corners)
                vertices.push_back({particle.x + corner[0] * c - corner[1] * s,
                                    particle.y + corner[0] * s + corner[1] * c, 0.0f, diffuse, corner[2], corner[3]});
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PlainParticleVertices)->Unit(benchmark::kMicrosecond);

// The frame shifts only the phase of the wave: x stays put, from 100 at index 0 to 899.2 at index
// 999, while y swings between 260 and 340.
vec2 RopePoint(int index, int frame) {
    const float t = static_cast<float>(index) * 0.01f;
    return {100.0f + static_cast<float>(index) * 0.8f, 300.0f + 40.0f * std::sin(t + static_cast<float>(frame) * 0.05f)};
}

void BM_RopeUpdate(benchmark::State& state) {
    std::shared_ptr<CGfxRenderer> renderer = MakeNullGfxRenderer();
    auto rope = std::dynamic_pointer_cast<CGfxCustom2D>(renderer->CreateCustom2D());
    rope->Activate();
    rope->Resize(kGfxShapeLines, kRopeVertices, kRopeVertices - 1);
    rope->SetPrimitiveCount(kRopeVertices - 1);
    rope->BeginUpdate();
    // Two indices per line: i = 0 joins vertices 0 and 1, i = 998 joins 998 and 999, which gives
    // 999 lines and 1,998 indices. They are 16-bit, so a rope of more than 65,536 vertices would
    // wrap.
    for (int i = 0; i + 1 < kRopeVertices; ++i) {
        rope->AddIndex(static_cast<std::uint16_t>(i));
        rope->AddIndex(static_cast<std::uint16_t>(i + 1));
    }
    rope->EndUpdate();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The timed updates add vertices only; the indices were written once, before the loop.
        rope->BeginUpdate();
        for (int i = 0; i < kRopeVertices; ++i)
            rope->AddVertex(RopePoint(i, frame));
        rope->EndUpdate();
        rope->Prepare(renderer->GetRenderer());
    }
    rope.reset();
    renderer->Shutdown();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}
BENCHMARK(BM_RopeUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainRopeVertices(benchmark::State& state) {
    std::vector<SGfxVertex2T> vertices;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        vertices.clear();
        for (int i = 0; i < kRopeVertices; ++i) {
            const vec2 point = RopePoint(i, frame);
            // White, with both pairs of texture coordinates zero. The loop writes no indices, just
            // as the timed part of BM_RopeUpdate adds none.
            vertices.push_back({point.x, point.y, 0.0f, 0xFFFFFFFFu, 0, 0, 0, 0});
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PlainRopeVertices)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keyed by the full benchmark name, so a later run under the same name replaces the
        // earlier time. The time is per iteration in the unit of its benchmark; a ratio holds only
        // because both sides are registered in microseconds.
        for (const auto& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing when either benchmark did not run, for instance when a filter left it out, or
    // when the reference time is zero.
    void PrintRatio(const char* what, const char* ours, const char* reference) const {
        const auto a = seconds.find(ours), b = seconds.find(reference);
        if (a != seconds.end() && b != seconds.end() && b->second > 0)
            std::printf("%s takes %.2fx the time of the plain loop\n", what, a->second / b->second);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, and the lookup works only after the
    // run has filled the reporter's map.
    reporter.PrintRatio("SetParticles with 1,000 particles", "BM_SetParticles", "BM_PlainParticleVertices");
    reporter.PrintRatio("a 1,000-vertex rope in update mode", "BM_RopeUpdate", "BM_PlainRopeVertices");
    benchmark::Shutdown();
    return 0;
}
