// Whole frames of the demo game through the real program's road (tests/support/demo_game.h):
// the garden and then the hall, each with its HUD, in steady state after a settling run. Each
// frame is the project's update and its render through the Direct3D 9 back end over OpenGL on
// Mesa llvmpipe (headless), the present included. Prints the wall and CPU time per frame (the
// process's, llvmpipe's threads included, and the main thread's), the share of update, render
// and present in the wall time, and the heap allocations per frame (0 expected);
// VELTO_ALLOCATION_SITES=1 names their call stacks. No ratio: nothing else draws these frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/kyve_interface.h"
#include "gfx/frame_pixels.h"
#include "gfx/gfx_renderer.h"
#include "support/demo_game.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

// Fourteen seconds of game time: the settling run holds two glimmer periods of the hints
// (one every six seconds). The scene's first glimmer makes the effect's copy and grows the
// candidate list; the second replays the kept copy, whose move under its parent grows that
// parent's child list once. Both are behind it; later glimmers allocate nothing.
constexpr int kWarmFrames = 280;

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The test fixture's road, driven from here.
class DemoDriver final : public Test::DemoGame {
public:
    // Every picture is decoded as the game decodes it.
    DemoDriver() { pictureDecodeMemo_ = false; }
    void TestBody() override {}
    bool Open() {
        SetUp();
        if (testing::Test::HasFatalFailure() || !Start())
            return false;
        // The fixture draws the frames nobody reads without pixels; these are timed whole.
        SetWindowPixels(true);
        return true;
    }
    void Close() { TearDown(); }
    bool Garden() { return IntoTheGarden(); }
    bool OnToTheHall() {
        Click(512, 444);
        if (!FramesUntil([&] { return Current() == "Hall"; }))
            return false;
        Settle();
        return true;
    }
    void Run(int frames) { Frames(frames); }

    struct Timing {
        double wall = 0;
        double update = 0;
        double render = 0;
        double present = 0;
        double processCpu = 0;
        double threadCpu = 0;
        long long allocations = 0;
        long long frames = 0;
    };

    // DemoGame::Frame, timed in its parts.
    void TimedFrame(Timing& timing) {
        const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(GetEngineCore()->GetRenderer());
        if (renderer)
            renderer->TakePresentTicks();
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const long long allocated = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        Pump();
        clock_ += 50;
        SetMillisecondsOverride(clock_);
        const auto updateStart = std::chrono::steady_clock::now();
        project_->Update(0.05);
        const double update = Since(updateStart);
        const auto renderStart = std::chrono::steady_clock::now();
        project_->Render();
        const double render = Since(renderStart);
        timing.wall += Since(start);
        timing.allocations += AllocationCount() - allocated;
        timing.threadCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        timing.processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        const double present = renderer ? static_cast<double>(renderer->TakePresentTicks()) /
                                              static_cast<double>(GetPerformanceFrequency())
                                        : 0.0;
        timing.update += update;
        timing.render += render - present;
        timing.present += present;
        ++timing.frames;
    }
};

DemoDriver*& Driver() {
    static DemoDriver* driver = nullptr;
    return driver;
}

void Report(benchmark::State& state, const DemoDriver::Timing& timing) {
    const double frames = static_cast<double>(timing.frames);
    state.counters["wall_ms_per_frame"] = timing.wall * 1e3 / frames;
    state.counters["cpu_ms_per_frame"] = timing.processCpu * 1e3 / frames;
    state.counters["main_thread_cpu_ms_per_frame"] = timing.threadCpu * 1e3 / frames;
    state.counters["update_share"] = timing.update / timing.wall;
    state.counters["render_share"] = timing.render / timing.wall;
    state.counters["present_share"] = timing.present / timing.wall;
    state.counters["allocations_per_frame"] = static_cast<double>(timing.allocations) / frames;
}

void RunFrames(benchmark::State& state, const char* scene) {
    DemoDriver* driver = Driver();
    if (driver == nullptr) {
        state.SkipWithError("the demo did not start");
        return;
    }
    driver->Run(kWarmFrames);
    DemoDriver::Timing timing;
    const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
    if (sites)
        StartAllocationSites();
    for (auto _ : state)
        driver->TimedFrame(timing);
    if (sites)
        PrintAllocationSites(scene);
    Report(state, timing);
}

void BM_GardenFrames(benchmark::State& state) {
    if (Driver() == nullptr) {
        auto* driver = new DemoDriver();
        if (driver->Open() && driver->Garden())
            Driver() = driver;
        else
            delete driver;
    }
    RunFrames(state, "the garden");
}

void BM_HallFrames(benchmark::State& state) {
    if (Driver() == nullptr || !Driver()->OnToTheHall()) {
        state.SkipWithError("the hall was not reached");
        return;
    }
    RunFrames(state, "the hall");
    Driver()->Close();
    delete Driver();
    Driver() = nullptr;
}

BENCHMARK(BM_GardenFrames)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HallFrames)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
} // namespace Velto
