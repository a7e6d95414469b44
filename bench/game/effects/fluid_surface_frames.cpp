// The water surface a frame at a time, on a graphics layer without a device: the default
// 24 x 24 mesh with its three built-in waves, and 64 x 64 with ten generators and five probes.
// Each against a plain loop, in the same run, computing the same height field, normals and
// sphere-map coordinates into flat arrays, whose heights and coordinates are checked against
// the surface's own after the run. Also the heap allocations per frame of the surface (0
// expected up to 65 x 65).
#include "game/effects/fluid_surface.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The same evaluation over flat arrays, with the surface's own matrices and waves.
struct PlainWater {
    int nx, ny;
    // The three position arrays hold one value per grid point, (nx + 1) * (ny + 1), while u and v
    // hold one per cell, nx * ny. A 24 x 24 mesh has 625 points and 576 cells.
    std::vector<float> x, y, z, u, v;

    // Members are initialised in the order of their declaration, so x must stay declared before y
    // and z, and u before v, for the sizes read here to be set already.
    PlainWater(int columns, int rows)
        : nx(columns), ny(rows), x(static_cast<std::size_t>((columns + 1) * (rows + 1))), y(x.size()), z(x.size()),
          u(static_cast<std::size_t>(columns * rows)), v(u.size()) {}

    // Two passes: every height first, then the cells, because a cell's normal reads heights to its
    // right and in the next row.
    void Frame(const CFluidSurface& surface, float t) {
        const std::vector<SFluidWave>& waves = surface.GetWaves();
        const Matrix4& view = surface.GetView();
        const Matrix3& normal = surface.GetNormalRotation();
        for (int j = 0; j <= ny; ++j) {
            // Dividing by one less than the cell count puts the last row and column past the edge:
            // with ny = 24, row 23 gives y = 4 and row 24 about 4.35. Both counts must therefore
            // be above 1.
            const float rv = static_cast<float>(j) / static_cast<float>(ny - 1);
            for (int i = 0; i <= nx; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * (nx + 1) + i);
                x[at] = -4.0f + 8.0f * static_cast<float>(i) / static_cast<float>(nx - 1);
                y[at] = -4.0f + 8.0f * rv;
                float h = 0.0f;
                for (const SFluidWave& w : waves) {
                    const float dx = x[at] - w.originX, dy = y[at] - w.originY;
                    // Each wave is circular around its origin. The phase falls with distance, so
                    // with positive omega and k the crests travel outward as t grows.
                    h += w.amplitude * std::sin(w.omega * t - w.k * std::sqrt(dx * dx + dy * dy));
                }
                z[at] = h;
            }
        }
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * (nx + 1) + i);
                // Forward differences to the next column and the next row. With nx = 24, point 0
                // is compared with points 1 and 25; the extra row and column of points keep this
                // in range for the last cell.
                const float dx = z[at + 1] - z[at], dy = z[at + static_cast<std::size_t>(nx) + 1] - z[at];
                // The cross product of the cell edges (1/nx, 0, dx) and (0, 1/ny, dy). The third
                // component is above zero even on flat water, so the length divided by next is not
                // zero.
                float n0 = -dx / static_cast<float>(ny), n1 = -dy / static_cast<float>(nx),
                      n2 = 1.0f / static_cast<float>(nx * ny);
                const float nl = 1.0f / std::sqrt(n0 * n0 + n1 * n1 + n2 * n2);
                n0 *= nl, n1 *= nl, n2 *= nl;
                const float m0 = n0 * normal.m[0] + n1 * normal.m[3] + n2 * normal.m[6];
                const float m1 = n0 * normal.m[1] + n1 * normal.m[4] + n2 * normal.m[7];
                const float m2 = n0 * normal.m[2] + n1 * normal.m[5] + n2 * normal.m[8];
                // The point is taken through the view matrix as a row vector, with the translation
                // in elements 12 to 14, then negated to point from the water to the eye at the
                // view's origin.
                float q0 = -(x[at] * view.m[0] + y[at] * view.m[4] + z[at] * view.m[8] + view.m[12]);
                float q1 = -(x[at] * view.m[1] + y[at] * view.m[5] + z[at] * view.m[9] + view.m[13]);
                float q2 = -(x[at] * view.m[2] + y[at] * view.m[6] + z[at] * view.m[10] + view.m[14]);
                const float ql = 1.0f / std::sqrt(q0 * q0 + q1 * q1 + q2 * q2);
                q0 *= ql, q1 *= ql, q2 *= ql;
                // Mirrors the eye direction about the normal, then maps the result to sphere-map
                // coordinates. A reflection of (0, 0, 1) gives m = 0.25 and lands in the middle, u
                // = v = 0.5.
                const float d = 2.0f * (q0 * m0 + q1 * m1 + q2 * m2);
                const float r0 = q0 - d * m0, r1 = q1 - d * m1, r2 = q2 - d * m2;
                const float m = 0.5f / std::sqrt(r0 * r0 + r1 * r1 + (r2 + 1.0f) * (r2 + 1.0f));
                const std::size_t out = static_cast<std::size_t>(j * nx + i);
                u[out] = r0 * m + 0.5f;
                v[out] = 1.0f - (r1 * m + 0.5f);
            }
        }
    }
};

void RunWater(benchmark::State& state, int segments, int generators, int probes) {
    SGameBenchWorld world;
    const auto root = world.hierarchy->GetRoot();
    const auto water = DynamicCast<CFluidSurface>(world.hierarchy->NewObject("Water", "CFluidSurface", root));
    // The chain stops at the first failure, and the mesh is asked for last, after both sizes and
    // both segment counts are set.
    if (!water || !water->FindProperty("Width", "")->SetFloat(800.0f) ||
        !water->FindProperty("Height", "")->SetFloat(600.0f) ||
        !water->FindProperty("Mesh Segments X", "")->SetInt(segments) ||
        !water->FindProperty("Mesh Segments Y", "")->SetInt(segments) || !water->GetWaterMesh()) {
        state.SkipWithError("no water mesh");
        return;
    }
    // Origins fill rows of four: generator 9 gets column 1 and row 2, so its origin is (-1, 1).
    for (int g = 0; g < generators; ++g) {
        const auto generator = DynamicCast<CFluidWaveGenerator>(
            world.hierarchy->NewObject("Generators_" + std::to_string(g), "CFluidWaveGenerator", water));
        if (generator)
            generator->origin = {static_cast<float>(g % 4) - 2.0f, static_cast<float>(g / 4) - 1.0f};
    }
    for (int p = 0; p < probes; ++p) {
        const auto leaf = DynamicCast<CWidget>(world.hierarchy->NewObject("Leaf" + std::to_string(p), "CWidget", root));
        const auto probe = DynamicCast<CFluidSurfaceProbe>(
            world.hierarchy->NewObject("Probes_" + std::to_string(p), "CFluidSurfaceProbe", water));
        if (probe && leaf) {
            probe->target = leaf;
            probe->x = 0.15f * static_cast<float>(p + 1);
            probe->y = 0.5f;
        }
    }
    PlainWater plain(segments, segments);
    float t = 0.0f;
    // Warm: the kept buffers take their sizes.
    for (int frame = 0; frame < 3; ++frame, t += kFrame)
        water->Update(kFrame);

    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = Clock::now();
        water->Update(kFrame);
        ours += Seconds(start);
        allocated += AllocationCount() - before;
        start = Clock::now();
        // Runs after the surface's update so that it reads the time, waves and matrices of the
        // frame just made; the comparison after the loop depends on both sides holding the same
        // last frame.
        plain.Frame(*water, water->GetTime());
        benchmark::DoNotOptimize(plain.u.data());
        theirs += Seconds(start);
        ++frames;
    }
    // The plain side did the surface's work: its heights are the field's, its coordinates the
    // water mesh's, cell for cell (the float chains differ in order, not in what they compute).
    const std::vector<CFluidSurface::SPoint>& field = water->GetHeightField();
    const auto* mesh = dynamic_cast<const CGfxCustom2D*>(water->GetWaterMesh().get());
    if (field.size() != plain.z.size() || mesh == nullptr) {
        state.SkipWithError("the surface's field or mesh is not the plain side's shape");
        return;
    }
    float heightApart = 0.0f, heightRange = 0.0f;
    for (std::size_t at = 0; at < field.size(); ++at) {
        // The largest difference is kept, along with how far the heights stray from the first one:
        // two flat fields would agree without proving anything.
        heightApart = std::max(heightApart, std::fabs(field[at].z - plain.z[at]));
        heightRange = std::max(heightRange, std::fabs(plain.z[at] - plain.z[0]));
    }
    const std::vector<float>& coords = mesh->GetGeometry().texCoords[0];
    // Too few coordinates start the difference at 1, which skips the loop, and so its reads past
    // the end, and then fails the check below.
    float coordApart = coords.size() < 2 * plain.u.size() ? 1.0f : 0.0f;
    for (std::size_t cell = 0; coordApart < 1.0f && cell < plain.u.size(); ++cell) {
        coordApart = std::max({coordApart, std::fabs(coords[2 * cell] - plain.u[cell]),
                               std::fabs(coords[2 * cell + 1] - plain.v[cell])});
    }
    if (!(heightApart < 1e-4f) || !(heightRange > 1e-4f) || !(coordApart < 1e-3f)) {
        state.SkipWithError("the plain water computed another surface");
        return;
    }
    const auto perFrame = static_cast<double>(frames);
    state.counters["waves"] = static_cast<double>(water->GetWaves().size());
    state.counters["us_per_frame"] = ours / perFrame * 1e6;
    state.counters["plain_us_per_frame"] = theirs / perFrame * 1e6;
    state.counters["ours_over_plain"] = ours / theirs;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / perFrame;
}

void BM_DefaultWater(benchmark::State& state) { RunWater(state, 24, 0, 0); }
BENCHMARK(BM_DefaultWater)->Unit(benchmark::kMicrosecond);

void BM_LargeWaterWithGeneratorsAndProbes(benchmark::State& state) { RunWater(state, 64, 10, 5); }
BENCHMARK(BM_LargeWaterWithGeneratorsAndProbes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
