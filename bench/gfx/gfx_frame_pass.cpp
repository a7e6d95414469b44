// The graphics renderer's frame pass over the null back end with 2,000 and 10,000
// image drawables in one scene, recoloured every frame so each one rebuilds its
// vertices: ms per Update, its split into collect, sort, prepare and draw, and the
// allocations per frame once warm, beside a plain C++ loop that sorts the same keys,
// writes the same vertices and draws each object through the same null back end with its
// world matrix, texture and vertex buffer (the least any renderer of them calls). Each of our
// frames is followed by one of the plain loop's in the same run, and the ratio of the two
// sums is printed beside each run (ours_over_plain).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/draw_list.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"

#include "bench/allocation_count.h"

namespace {

using namespace Velto;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

color ColorOf(int index, int frame) {
    return {static_cast<float>((index + frame) % 256) / 255.0f, 0.5f, 0.25f, 1.0f};
}

struct SScene {
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CGfxScene2D> scene;
    std::vector<std::shared_ptr<CGfxImage2D>> images;

    explicit SScene(int count) {
        CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        renderer = CreateGfxRenderer(nullptr, nullptr, -1, false);
        scene = std::dynamic_pointer_cast<CGfxScene2D>(renderer->CreateScene2D());
        for (int i = 0; i < count; ++i) {
            auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer->CreateImage2D());
            image->SetImage("__NO_TEX__");
            // Keys out of order, so the sort has work.
            image->SetOrder(static_cast<std::uint32_t>((i * 7919) % count));
            image->Activate();
            scene->AddObject(image);
            images.push_back(image);
        }
    }
    ~SScene() {
        images.clear();
        scene.reset();
        renderer->Shutdown();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }
    void Recolour(int frame) {
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->SetColor(ColorOf(static_cast<int>(i), frame));
    }
};

// The reference: the same keys sorted, the same six vertices per object written, and each
// object drawn: its world matrix formed and set, its texture, its vertices and one draw call.
struct SPlainFrame {
    struct SObject {
        std::uint32_t key;
        color tint;
        bool dirty;
        SGfxVertex2D* vertices;
        int offset;
        Matrix4 matrix;
    };
    std::shared_ptr<IRenderer> renderer = std::make_shared<cNullRenderer>();
    std::shared_ptr<ITexture> texture;
    std::shared_ptr<IVertexBuffer> vertexBuffer;
    std::vector<SGfxVertex2D> buffer;
    std::vector<SObject> objects;
    std::vector<SObject*> list;
    int frame = 0;

    explicit SPlainFrame(int count) : buffer(static_cast<std::size_t>(count) * 6), objects(static_cast<std::size_t>(count)) {
        renderer->Init(nullptr, 1024, 768);
        const std::uint32_t white = 0xFFFFFFFFu;
        texture = renderer->CreateTextureFromPixels(1, 1, &white);
        vertexBuffer = renderer->CreateVertexBuffer(kGfxVertexType2D, count * 6);
        for (int i = 0; i < count; ++i)
            objects[i] = {0x70000000u | static_cast<std::uint32_t>((i * 7919) % count), {}, true, &buffer[i * 6], i * 6,
                          Matrix4::Identity()};
    }
    void Frame() {
        const int count = static_cast<int>(objects.size());
        for (int i = 0; i < count; ++i) {
            objects[i].tint = ColorOf(i, frame);
            objects[i].dirty = true;
        }
        ++frame;
        list.clear();
        for (SObject& object : objects)
            list.push_back(&object);
        std::sort(list.begin(), list.end(), [](const SObject* a, const SObject* b) { return a->key < b->key; });
        for (SObject* object : list) {
            if (!object->dirty)
                continue;
            const std::uint32_t diffuse = PackVertexColor(object->tint);
            const SGfxVertex2D quad[6] = {{0, 0, 0, diffuse, 0, 0}, {1, 0, 0, diffuse, 1, 0}, {0, 1, 0, diffuse, 0, 1},
                                          {1, 0, 0, diffuse, 1, 0}, {1, 1, 0, diffuse, 1, 1}, {0, 1, 0, diffuse, 0, 1}};
            std::copy(quad, quad + 6, object->vertices);
            object->dirty = false;
        }
        renderer->BeginScene();
        for (SObject* object : list) {
            const Matrix4 world = Matrix4::Multiply(Matrix4::MakeScale(1.0f, 1.0f, 1.0f), object->matrix);
            renderer->SetWorldTransform(ToMatrix4x4(world));
            renderer->SetTexture(0, texture);
            renderer->SetVertexBuffer(vertexBuffer);
            renderer->Render(PrimTriangleList, object->offset, 2);
        }
        renderer->EndScene();
        benchmark::DoNotOptimize(buffer.data());
    }
    // The reference did the work: the last frame's colour is in the first object's vertices.
    bool Checked() const {
        return frame > 0 && !objects.empty() && objects[0].vertices[5].diffuse == PackVertexColor(ColorOf(0, frame - 1));
    }
};

// Each frame of ours is followed by one of the reference in the same run, so the ratio both
// read under the same machine state (the separate run below is only shown).
void ReportAgainstPlain(benchmark::State& state, Clock::duration ours, Clock::duration plain, const SPlainFrame& reference) {
    if (!reference.Checked())
        state.SkipWithError("the reference did not write its vertices");
    state.counters["ours_over_plain"] = Milliseconds(ours) / std::max(Milliseconds(plain), 1e-9);
}

void BM_FramePassUpdate(benchmark::State& state) {
    SScene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm) {
        scene.Recolour(frame++);
        scene.renderer->AddScene(nullptr, nullptr, scene.scene);
        scene.renderer->Update();
    }
    SPlainFrame plain(static_cast<int>(state.range(0)));
    plain.Frame();
    Clock::duration ours{}, reference{};
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        const auto t0 = Clock::now();
        scene.Recolour(frame++);
        scene.renderer->AddScene(nullptr, nullptr, scene.scene);
        scene.renderer->Update();
        const auto t1 = Clock::now();
        allocations += AllocationCount() - before;
        plain.Frame();
        reference += Clock::now() - t1;
        ours += t1 - t0;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    ReportAgainstPlain(state, ours, reference, plain);
}
BENCHMARK(BM_FramePassUpdate)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same steps by hand: ms of each, per frame.
void BM_FramePassSplit(benchmark::State& state) {
    SScene scene(static_cast<int>(state.range(0)));
    const std::shared_ptr<IRenderer> lowLevel = scene.renderer->GetRenderer();
    CGfxDrawList list;
    Clock::duration recolour{}, collect{}, sort{}, prepare{}, draw{}, reference{};
    SPlainFrame plain(static_cast<int>(state.range(0)));
    int frame = 0;
    // Two frames before the count, as the update's run warms up: the list's storage grows once.
    for (int warm = 0; warm < 2; ++warm) {
        scene.Recolour(frame++);
        list.Init(0);
        scene.scene->CollectObjects(list);
        list.Sort();
        list.PrepareAll(lowLevel);
        lowLevel->BeginScene();
        list.DrawAll(lowLevel);
        lowLevel->EndScene();
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        const auto start = Clock::now();
        scene.Recolour(frame++);
        const auto t0 = Clock::now();
        list.Init(0);
        scene.scene->CollectObjects(list);
        const auto t1 = Clock::now();
        list.Sort();
        const auto t2 = Clock::now();
        list.PrepareAll(lowLevel);
        const auto t3 = Clock::now();
        lowLevel->BeginScene();
        list.DrawAll(lowLevel);
        lowLevel->EndScene();
        const auto t4 = Clock::now();
        allocations += AllocationCount() - before;
        plain.Frame();
        reference += Clock::now() - t4;
        recolour += t0 - start;
        collect += t1 - t0;
        sort += t2 - t1;
        prepare += t3 - t2;
        draw += t4 - t3;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["collect ms"] = Milliseconds(collect) / frames;
    state.counters["sort ms"] = Milliseconds(sort) / frames;
    state.counters["prepare ms"] = Milliseconds(prepare) / frames;
    state.counters["draw ms"] = Milliseconds(draw) / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    ReportAgainstPlain(state, recolour + collect + sort + prepare + draw, reference, plain);
}
BENCHMARK(BM_FramePassSplit)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
    SPlainFrame plain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        plain.Frame();
    if (!plain.Checked())
        state.SkipWithError("the reference did not write its vertices");
}
BENCHMARK(BM_PlainLoop)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuSeconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    // On a loaded machine the wall time counts the waits for a core too.
    std::map<std::string, double> cpuSeconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* count : {"2000", "10000"}) {
        auto ours = reporter.seconds.find(std::string("BM_FramePassUpdate/") + count);
        auto reference = reporter.seconds.find(std::string("BM_PlainLoop/") + count);
        if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && reference->second > 0)
            std::printf("%s drawables, separate runs: Update takes %.2fx the time of the plain loop (%.2fx its CPU time)\n", count,
                        ours->second / reference->second,
                        reporter.cpuSeconds[ours->first] / reporter.cpuSeconds[reference->first]);
    }
    benchmark::Shutdown();
    return 0;
}
