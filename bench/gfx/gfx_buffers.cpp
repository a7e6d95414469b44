// Churn of the shared vertex buffers: 10,000 mixed allocations and releases of
// ranges (6 to 600 vertices, about half of the live ranges released each round),
// the time and the final count of free ranges, beside a best-fit free list kept
// in a std::multimap doing the same sequence.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"

namespace {

using namespace Velto;

constexpr int kCycles = 10000;

// One step of the sequence: allocate a range of that many vertices, or release live range (index).
struct SStep {
    bool allocate;
    // A vertex count when allocating. When releasing, an index into the list of live ranges as it
    // stands at that step, so it has a meaning only if the steps are replayed in order.
    int value;
};

// Built ahead of the timing and from a fixed seed, so both benchmarks replay exactly the same
// steps. The raw generator output is reduced with a modulus, and mt19937 is fully specified, so
// the sequence does not vary between standard libraries.
std::vector<SStep> MakeSequence() {
    std::mt19937 random(12345);
    std::vector<SStep> steps;
    int live = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // With nothing live the step has to be an allocation, which also keeps the modulus below
        // from dividing by zero.
        if (live > 0 && random() % 2 == 0) {
            steps.push_back({false, static_cast<int>(random() % static_cast<unsigned>(live))});
            --live;
        } else {
            // 6 plus 0 to 594 gives 6 to 600 vertices.
            steps.push_back({true, 6 + static_cast<int>(random() % 595)});
            ++live;
        }
    }
    return steps;
}

void BM_VertexBufferManagerChurn(benchmark::State& state) {
    CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, -1, false);
    const std::vector<SStep> steps = MakeSequence();
    std::size_t freeRanges = 0;
    for (auto _ : state) {
        std::vector<SGfxVertexRange> live;
        for (const SStep& step : steps) {
            if (step.allocate) {
                live.emplace_back();
                live.back().Allocate(kGfxVertexType2D, step.value);
            } else {
                // Released first, then erased so that later entries move down by one. The stored
                // indices assume this: with three live ranges, releasing index 1 makes the third
                // one the new index 1.
                live[static_cast<std::size_t>(step.value)].Release();
                live.erase(live.begin() + step.value);
            }
        }
        // Counting and cleaning up are kept out of the measured time.
        state.PauseTiming();
        // Counted while the surviving ranges are still held, since that is the fragmentation the
        // churn leaves behind. They are released afterwards so that the next iteration does not
        // start with them in place.
        freeRanges = 0;
        for (const SGfxVertexSlot& slot : CGfxVertexBufferManager::GetInstance()->GetSlots())
            freeRanges += slot.freeList.ranges.size();
        for (SGfxVertexRange& range : live)
            range.Release();
        state.ResumeTiming();
    }
    state.counters["free ranges"] = static_cast<double>(freeRanges);
    renderer->Shutdown();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}
BENCHMARK(BM_VertexBufferManagerChurn)->Unit(benchmark::kMillisecond);

// Best fit by length through a multimap of free ranges, with neighbours merged through a map by offset.
void BM_MultimapBestFitChurn(benchmark::State& state) {
    const std::vector<SStep> steps = MakeSequence();
    std::size_t freeRanges = 0;
    for (auto _ : state) {
        struct SBuffer {
            // The same free ranges are held twice: length to offset for finding a fit, offset to
            // length for finding neighbours. Every change has to reach both maps.
            std::multimap<int, int> byLength;
            std::map<int, int> byOffset;
        };
        std::vector<SBuffer> buffers;
        struct SLive {
            std::size_t buffer;
            int offset, count;
        };
        std::vector<SLive> live;
        // Several free ranges can share a length, so the one to drop is picked by its offset. The
        // loop stops right after the erase, which invalidates its iterator.
        auto removeFree = [](SBuffer& buffer, int offset, int length) {
            auto range = buffer.byLength.equal_range(length);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second == offset) {
                    buffer.byLength.erase(it);
                    break;
                }
            buffer.byOffset.erase(offset);
        };
        for (const SStep& step : steps) {
            if (step.allocate) {
                bool placed = false;
                // Buffers are tried in order of creation and the first with room wins, so the fit
                // is the best within one buffer and not across all of them.
                for (std::size_t index = 0; index < buffers.size() && !placed; ++index) {
                    SBuffer& buffer = buffers[index];
                    // The shortest free range that is long enough; a request for 30 among lengths
                    // 20, 35 and 50 takes 35.
                    auto fit = buffer.byLength.lower_bound(step.value);
                    if (fit == buffer.byLength.end())
                        continue;
                    const int length = fit->first, offset = fit->second;
                    buffer.byLength.erase(fit);
                    buffer.byOffset.erase(offset);
                    // The request takes the front and the rest stays free: 30 out of 50 at offset
                    // 100 leaves 20 at offset 130. An exact fit leaves nothing, so no empty range
                    // is stored.
                    if (length > step.value) {
                        buffer.byLength.emplace(length - step.value, offset + step.value);
                        buffer.byOffset.emplace(offset + step.value, length - step.value);
                    }
                    live.push_back({index, offset, step.value});
                    placed = true;
                }
                if (!placed) {
                    buffers.emplace_back();
                    // Requests stop at 600, so a new buffer holds 32767 here and always has a
                    // remainder to store as free.
                    const int capacity = std::max(32767, step.value);
                    buffers.back().byLength.emplace(capacity - step.value, step.value);
                    buffers.back().byOffset.emplace(step.value, capacity - step.value);
                    live.push_back({buffers.size() - 1, 0, step.value});
                }
            } else {
                // Copied, because the erase on the next line would leave a reference pointing at
                // another entry or past the end.
                const SLive range = live[static_cast<std::size_t>(step.value)];
                live.erase(live.begin() + step.value);
                SBuffer& buffer = buffers[range.buffer];
                int offset = range.offset, length = range.count;
                // A free range that starts exactly where this one ends is joined to it. Releasing
                // 20 at offset 30, with 10 free at offset 50, gives 30 at offset 30.
                auto next = buffer.byOffset.find(offset + length);
                if (next != buffer.byOffset.end()) {
                    const int nextLength = next->second;
                    removeFree(buffer, next->first, nextLength);
                    length += nextLength;
                }
                // The entry before the lower bound is the nearest free range below. It is joined
                // only if it ends at this offset: 20 free at offset 10 turns the example above
                // into 50 at offset 10.
                auto previous = buffer.byOffset.lower_bound(offset);
                if (previous != buffer.byOffset.begin()) {
                    --previous;
                    if (previous->first + previous->second == offset) {
                        // Both values are copied out before removeFree erases the entry they come
                        // from.
                        const int previousOffset = previous->first, previousLength = previous->second;
                        removeFree(buffer, previousOffset, previousLength);
                        offset = previousOffset;
                        length += previousLength;
                    }
                }
                // Stored after both joins, so no two free ranges in a buffer ever touch and the
                // final count is not inflated.
                buffer.byLength.emplace(length, offset);
                buffer.byOffset.emplace(offset, length);
            }
        }
        freeRanges = 0;
        for (const SBuffer& buffer : buffers)
            freeRanges += buffer.byLength.size();
        benchmark::DoNotOptimize(freeRanges);
    }
    state.counters["free ranges"] = static_cast<double>(freeRanges);
}
BENCHMARK(BM_MultimapBestFitChurn)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Neither benchmark has arguments or timing options that extend its name, so the bare function
    // names are the keys.
    auto ours = reporter.seconds.find("BM_VertexBufferManagerChurn");
    auto reference = reporter.seconds.find("BM_MultimapBestFitChurn");
    if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && reference->second > 0)
        std::printf("buffer churn takes %.2fx the time of the multimap best fit\n", ours->second / reference->second);
    benchmark::Shutdown();
    return 0;
}
