// CCharcoalTarget::Rub on a running 640 x 360 target: the default 32 x 18 grid without and with
// a hit map, and a 128 x 72 grid. Every rub stamps the grid along its segment, sums the counted
// bytes and rewrites the reveal mesh (null low-level renderer) in its update mode. The
// reference, in the same run, is a plain loop doing the same work over flat arrays: the same
// segment-distance stamp, the sum of the bytes the hit map counts (the same mask, taken from
// the same hit map at start) and the rewrite of every vertex's position, colour and texture
// coordinate. Also counts the heap allocations per rub (0 expected).
#include "engine/kyve.h"
#include "game/charcoal/charcoal_target.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "io/data_file_source.h"
#include "io/memory_stream_reader.h"
#include "scene/hitmap_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

// RunRub sets up an engine core, a renderer, a hit map served from memory and one running target,
// then builds a PlainTarget with the same grid and mask. Each benchmark iteration clears both
// grids and draws one zig-zag stroke through the target, then the same points, radius and strength
// through the plain loop. The two are timed separately and their times are summed over the
// strokes. The core and the renderer are installed globally, so they are set before the objects
// are created and unset after these are cleared.
constexpr float kWidth = 640.0f;
constexpr float kHeight = 360.0f;
// Points per stroke, not rubs: the first point only begins the stroke, so 64 points make 63 rubs.
constexpr int kRubsPerStroke = 64;
constexpr const char* kHitmapName = "plate_face.bmp";

// A 1-bit BMP of w x h, white inside an inset ellipse (the hit map of a rounded plate face).
std::string EllipseHitmap(int w, int h) {
    // BMP rows are padded to whole 32-bit words: 64 pixels need (95 / 32) * 4 = 8 bytes, and 33
    // pixels also take 8.
    const int rowBytes = ((w + 31) / 32) * 4;
    const int dataSize = rowBytes * h;
    std::string bytes;
    // Appends the low size bytes of value, lowest byte first as BMP requires: put(40, 4) gives 28
    // 00 00 00 in hex.
    const auto put = [&](std::uint32_t value, int size) {
        for (int k = 0; k < size; ++k)
            bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xff));
    };
    bytes += "BM";
    // File size: 14 bytes of file header, 40 of info header, 8 for two palette entries, then the
    // pixels. For 64 x 36 that is 62 + 8 * 36 = 350.
    put(14 + 40 + 8 + dataSize, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(w), 4);
    // A positive height declares a bottom-up image, which is why the row loop below runs from h -
    // 1 down to 0.
    put(static_cast<std::uint32_t>(h), 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(dataSize), 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4);
    put(2, 4);
    // Palette entry 0 is black and entry 1 white, so a set bit in a row is a white pixel.
    put(0x00000000, 4);
    put(0x00ffffff, 4);
    // Rows bottom first.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        for (int x = 0; x < w; ++x) {
            // Measured from the pixel's centre, in units of the half axis, which is 45% of the
            // size. With w = 64 the half axis is 28.8, so x = 0 gives -31.5 / 28.8 = -1.09 and
            // lies outside in every row.
            const float dx = (static_cast<float>(x) + 0.5f - w / 2.0f) / (w * 0.45f);
            const float dy = (static_cast<float>(y) + 0.5f - h / 2.0f) / (h * 0.45f);
            // The leftmost pixel of a byte is its highest bit: x = 10 sets 0x20 in byte 1.
            if (dx * dx + dy * dy <= 1.0f)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
        bytes += row;
    }
    return bytes;
}

// The hit map's one file, from memory.
class HitmapFile final : public IDataFileSource {
public:
    explicit HitmapFile(std::string bytes) : bytes_(std::move(bytes)) {}
    bool Exists(const std::string& name) override { return name == kHitmapName; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool) override {
        if (name != kHitmapName)
            return nullptr;
        // The reader gets a pointer into bytes_, which no method changes after construction, so
        // the pointer stays valid as long as this object lives.
        return std::make_shared<CMemoryStreamReader>(bytes_.data(), static_cast<std::uint32_t>(bytes_.size()),
                                                     kHitmapName);
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::string GetLanguage() override { return "en"; }

private:
    std::string bytes_;
};

// The stroke's i-th point: a zig-zag across the target, in world coordinates.
vec2 StrokePoint(int stroke, int i) {
    const float t = static_cast<float>(i) / static_cast<float>(kRubsPerStroke - 1);
    // Climbs from 0 to the full height over eight points and starts again: i = 7 gives 360, i = 8
    // gives 0, so the segment between them crosses the whole height. Odd strokes are mirrored
    // vertically.
    const float y = (static_cast<float>(i % 8) / 7.0f) * kHeight;
    return {t * kWidth, (stroke % 2 == 0) ? y : kHeight - y};
}

// The plain stamp: the same segment distance, falloff, truncation and clamping, and the sum.
float PlainSegmentDistance(float vx, float vy, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    // Position of the vertex's projection along the segment, 0 at the start and 1 at the end. The
    // two points must differ, or this divides by zero; PlainTarget::Rub returns early for equal
    // points. For the segment (0,0)-(10,0), vertex (13,4) gives t = 1.3 and the distance to the
    // end point, 5.
    const float t = ((vx - x0) * dx + (vy - y0) * dy) / lengthSquared;
    if (t < 0.0f)
        return std::hypot(vx - x0, vy - y0);
    if (t > 1.0f)
        return std::hypot(vx - x1, vy - y1);
    const float length = std::sqrt(lengthSquared);
    // Between the ends the distance is taken along the unit normal: vertex (4,3) against
    // (0,0)-(10,0) has normal (0,-1) and distance 3.
    const float nx = dy / length;
    const float ny = -dx / length;
    return std::fabs(nx * vx + ny * vy - (nx * x1 + ny * y1));
}

// The reveal mesh's vertex as the plain loop writes it.
struct PlainVertex {
    float x, y;
    float r, g, b, a;
    float u, v;
};

struct PlainTarget {
    // Coverage bytes, one per grid vertex, row by row; counted and mesh use the same index.
    std::vector<std::uint8_t> grid;
    std::vector<std::uint8_t> counted;
    std::vector<PlainVertex> mesh;
    int w = 0;
    int h = 0;

    PlainTarget(int gridW, int gridH, const CHitMap* hitMap) : w(gridW), h(gridH) {
        // Vertices, not cells: a 32 x 18 grid has 33 * 19 = 627 of them.
        const std::size_t vertices = static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1);
        grid.assign(vertices, 0);
        counted.assign(vertices, 1);
        mesh.resize(vertices);
        // Without a hit map every vertex stays counted.
        if (hitMap == nullptr)
            return;
        std::size_t index = 0;
        for (int i = 0; i <= h; ++i)
            for (int j = 0; j <= w; ++j, ++index)
                counted[index] = hitMap->TestHitmapAt(static_cast<float>(j) / static_cast<float>(w),
                                                      static_cast<float>(i) / static_cast<float>(h))
                                     ? 1
                                     : 0;
    }

    // Stamps the segment p0-q, then rewrites the whole mesh, and returns the sum of the counted
    // bytes. The largest grid used here has 9,417 vertices, so the sum stays below 2.5 million and
    // fits easily.
    std::uint32_t Rub(vec2 p0, vec2 q, float radius, float amount) {
        if (p0.x == q.x && p0.y == q.y)
            return 0;
        const float cw = kWidth / static_cast<float>(w);
        const float ch = kHeight / static_cast<float>(h);
        std::uint32_t total = 0;
        std::size_t index = 0;
        for (int i = 0; i <= h; ++i) {
            for (int j = 0; j <= w; ++j, ++index) {
                // Clamping to the radius makes the falloff f exactly 0 at and beyond the brush's
                // edge and 1 on the segment itself.
                const float d = std::clamp(PlainSegmentDistance(static_cast<float>(j) * cw, static_cast<float>(i) * ch,
                                                                p0.x, p0.y, q.x, q.y),
                                           0.0f, radius);
                const float f = (radius - d) / radius;
                if (f > 0.0f) {
                    // The fraction is dropped before adding: radius 40, distance 10 and amount
                    // 25.5 give 0.75 * 25.5 = 19.125, so 19 is added. Near the edge, where the
                    // product is below 1, the byte does not change.
                    const float stamped = static_cast<float>(grid[index]) + std::trunc(f * amount);
                    grid[index] = static_cast<std::uint8_t>(std::clamp(stamped, 0.0f, 255.0f));
                }
                // Uncounted vertices are still stamped and drawn; they are only left out of the
                // sum, which uses the byte after stamping.
                if (counted[index] != 0)
                    total += grid[index];
            }
        }
        const float du = 1.0f / static_cast<float>(w);
        const float dv = 1.0f / static_cast<float>(h);
        index = 0;
        for (int i = 0; i <= h; ++i)
            for (int j = 0; j <= w; ++j, ++index)
                mesh[index] = {static_cast<float>(j) * cw, static_cast<float>(i) * ch, 1.0f, 1.0f, 1.0f,
                               static_cast<float>(grid[index]) / 255.0f, static_cast<float>(j) * du,
                               static_cast<float>(i) * dv};
        return total;
    }
};

void RunRub(benchmark::State& state, int gridW, int gridH, bool withHitmap) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    {
        // The inner block makes the local pointers to the renderer, hierarchy and target go away
        // before the engine core is unset and destroyed.
        const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, &core, 1, false);
        SetGfxRenderer(renderer);
        // Installed before the target is loaded and before the cache is asked for the image below,
        // since this source is where the file's bytes come from.
        GetHitmapCache().SetFileSource(std::make_shared<HitmapFile>(EllipseHitmap(64, 36)));
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto target =
            DynamicCast<CCharcoalTarget>(hierarchy->NewObject("Plate", "CCharcoalTarget", hierarchy->GetRoot()));
        target->SetWidth(kWidth);
        target->SetHeight(kHeight);
        target->FindProperty("Grid Width", "")->SetText(std::to_string(gridW));
        target->FindProperty("Grid Height", "")->SetText(std::to_string(gridH));
        target->FindProperty("Required Percentage", "")->SetText("1");
        if (withHitmap)
            target->hitmapTexture = kHitmapName;
        target->OnLoaded();
        target->Start();
        // The raw pointer is used only inside the constructor, while the pointer returned by Get
        // is still held by this expression.
        PlainTarget plain(gridW, gridH, withHitmap ? GetHitmapCache().Get(kHitmapName).get() : nullptr);
        // Radius and strength are read from the target, so both sides stamp with the same brush;
        // strength is scaled to byte units, 0.1 becoming 25.5.
        const float radius = target->brushRadius;
        const float amount = target->brushStrength * 255.0f;
        double ours = 0.0;
        double theirs = 0.0;
        long long rubs = 0;
        long long allocated = 0;
        std::uint32_t plainTotal = 0;
        int stroke = 0;
        for (auto _ : state) {
            // Each stroke starts on a clear grid, so the target keeps running.
            target->ClearCoverage();
            std::fill(plain.grid.begin(), plain.grid.end(), std::uint8_t{0});
            target->BeginRub(StrokePoint(stroke, 0));
            // Counting and timing begin after the clear and BeginRub, so neither enters the
            // figures per rub.
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (int i = 1; i < kRubsPerStroke; ++i)
                target->Rub(StrokePoint(stroke, i));
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            // The plain loop keeps no last point, so it is given both ends of each segment.
            for (int i = 1; i < kRubsPerStroke; ++i)
                plainTotal += plain.Rub(StrokePoint(stroke, i - 1), StrokePoint(stroke, i), radius, amount);
            theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The running total is unsigned and may wrap over many strokes; it is kept only so
            // that the sums must be computed.
            benchmark::DoNotOptimize(plainTotal);
            benchmark::DoNotOptimize(plain.mesh.data());
            rubs += kRubsPerStroke - 1;
            ++stroke;
            // A finished target would no longer do the work being compared, so the run is reported
            // as an error instead of giving figures.
            if (!target->IsRunning()) {
                state.SkipWithError("the target finished during a stroke");
                break;
            }
        }
        benchmark::DoNotOptimize(target->GetRevealedShare());
        state.counters["rubs_per_second"] = static_cast<double>(rubs) / ours;
        state.counters["reference_rubs_per_second"] = static_cast<double>(rubs) / theirs;
        state.counters["ours_over_reference"] = ours / theirs;
        state.counters["allocations_per_rub"] = static_cast<double>(allocated) / static_cast<double>(rubs);
        // The objects and the hit map cache go first, while the renderer is still running; it is
        // unset and shut down last.
        hierarchy->Clear();
        DestroyHitmapCache();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
    }
    SetEngineCore(nullptr);
}

void BM_CharcoalRub32x18(benchmark::State& state) { RunRub(state, 32, 18, false); }
void BM_CharcoalRub32x18HitMap(benchmark::State& state) { RunRub(state, 32, 18, true); }
// Four times finer each way: cells of 5 x 5 units instead of 20 x 20, and about 15 times as many
// vertices per rub.
void BM_CharcoalRub128x72(benchmark::State& state) { RunRub(state, 128, 72, false); }

BENCHMARK(BM_CharcoalRub32x18)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharcoalRub32x18HitMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharcoalRub128x72)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
