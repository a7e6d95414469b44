// Particle effects in steady play and their two worst spots, each against a plain reference in
// the same run:
// - 50 effects of 3 emitters with 300 live particles each, advanced at 60 frames a second (one
//   sub-step a frame) with curves for size, colour and gravity, damping and births and deaths:
//   nanoseconds per particle per sub-step, against a loop over flat arrays doing the same
//   update (gravity through its curve, damping, size and colour curves, position), and the
//   heap allocations per frame (0 expected);
// - a burst death, 1,000 particles dying in one step (and every other of 2,000): the one
//   compaction pass against erasing them one at a time;
// - births from a 512 x 512 hit map, against the same births from a rectangle (what the map's
//   k-th-set-pixel look-up adds) and against picking from a pixel list made once.
#include "game/effects/effect_instance.h"
#include "game/effects/particle_simulation.h"
#include "hierarchy/matrix4.h"
#include "io/data_file_source.h"
#include "io/memory_stream_reader.h"
#include "scene/curve.h"
#include "scene/hitmap_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "core/random.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

// Together 50 * 3 * 300 = 45,000 particles a frame in steady play.
constexpr int kEffects = 50;
constexpr int kEmitters = 3;
constexpr int kLive = 300;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLife = 2.0f;
// Used both to bake the curves and to size the flat tables, so the two sides are given the same
// number of samples.
constexpr int kCurveSamples = 32;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The curve's input runs from 0 to 1, the fraction of a particle's life that has passed.
std::shared_ptr<ICurve> Line(float from, float to) {
    auto curve = std::make_shared<CCatmulRomSpline>("", "");
    curve->Bake(kCurveSamples);
    curve->AddPoint({0.0f, from});
    curve->AddPoint({1.0f, to});
    return curve;
}

// 150 a second living 2 s: 300 live in steady play.
SEmitterData SteadyEmitter(int k) {
    SEmitterData record;
    record.shape = kEmitterShapeCircle;
    record.emitOnEdge = false;
    record.duration = 0.0f;
    // Ten above the steady count, so that the maximum does not hold back births when the number
    // alive wavers around 300.
    record.maxParticles = kLive + 10;
    record.particleFrequency = static_cast<float>(kLive) / kLife;
    record.lifeTime = {kLife, kLife, kLife};
    record.initialSpeed = {20.0f, 10.0f, 30.0f, true, false};
    // The emitters differ only here: 40, 41 and 42 for k = 0, 1 and 2. The horizontal part is
    // zero, so only the vertical one is given a curve.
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

// The same update over flat arrays, one emitter's particles; the baked tables are plain
// vectors, a dead particle starts again in place.
struct FlatParticles {
    // Parallel arrays: index k is the same particle in each, so all must keep the same length.
    std::vector<float> x, y, vx, vy, gx, gy, dx, dy, age, life, width, height, alpha, birthWidth, birthHeight;
    std::vector<float> sizeTable, alphaTable, gravityTable;

    // Ages are spread evenly over the life, particle 150 starting at 1 s, so restarts come at
    // about 2.5 a frame instead of all 300 in one frame.
    FlatParticles() {
        for (int k = 0; k < kLive; ++k) {
            const float spread = static_cast<float>(k) / kLive;
            for (auto* v : {&x, &y, &width, &height, &alpha})
                v->push_back(spread);
            vx.push_back(10.0f * spread);
            vy.push_back(-20.0f * spread);
            gx.push_back(0.0f);
            gy.push_back(40.0f);
            dx.push_back(5.0f);
            dy.push_back(5.0f);
            age.push_back(kLife * spread);
            life.push_back(kLife);
            birthWidth.push_back(10.0f);
            birthHeight.push_back(10.0f);
        }
        for (int k = 0; k < kCurveSamples; ++k) {
            // Dividing by the sample count less one makes the first entry t = 0 and the last t =
            // 1, the same end values as the curves in SteadyEmitter: size 1 to 2, alpha 1 to 0,
            // gravity 1 to 0.5.
            const float t = static_cast<float>(k) / (kCurveSamples - 1);
            sizeTable.push_back(1.0f + t);
            alphaTable.push_back(1.0f - t);
            gravityTable.push_back(1.0f - 0.5f * t);
        }
    }

    // Linear interpolation between two neighbouring entries. With 32 entries, t = 0.5 gives at =
    // 15.5, so entries 15 and 16 are weighted equally. The table needs at least two entries, since
    // size() - 2 is unsigned.
    static float Lookup(const std::vector<float>& table, float t) {
        const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(table.size() - 1);
        // At t = 1 the position is 31; holding k at 30 makes f = 1, which yields the last entry
        // without reading past it.
        const auto k = std::min(static_cast<std::size_t>(at), table.size() - 2);
        const float f = at - static_cast<float>(k);
        return (1.0f - f) * table[k] + f * table[k + 1];
    }

    void Step(float dt) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            age[k] += dt;
            // Only the age starts again; position and velocity run on. The number of particles
            // never changes, which lets the reference's cost be divided by a fixed count after the
            // run.
            if (age[k] >= life[k])
                age[k] = 0.0f;
            const float t = age[k] / life[k];
            const float grow = Lookup(sizeTable, t);
            width[k] = birthWidth[k] * grow;
            height[k] = birthHeight[k] * grow;
            alpha[k] = std::clamp(Lookup(alphaTable, t), 0.0f, 1.0f);
            const float pull = Lookup(gravityTable, t);
            vx[k] += gx[k] * dt;
            vy[k] += gy[k] * pull * dt;
            // The damping taken off is limited to the speed itself, so it can stop a particle but
            // not turn it round. At 5 and 1/60 s the step is about 0.083: a speed of 3 drops to
            // 2.917, one of 0.05 to 0. copysign then applies it against the motion.
            const float ex = std::min(std::max(dx[k] * dt, 0.0f), std::fabs(vx[k]));
            const float ey = std::min(std::max(dy[k] * dt, 0.0f), std::fabs(vy[k]));
            vx[k] -= std::copysign(ex, vx[k]);
            vy[k] -= std::copysign(ey, vy[k]);
            // Position moves by the velocity already changed by gravity and damping in this step.
            x[k] += vx[k] * dt;
            y[k] += vy[k] * dt;
        }
    }
};

// One instance holds the emitter records, and each of the 50 plays holds its own particles, so
// every Advance call pairs the shared records with one state and its world matrix. The fixed seed
// starts the random sequence at the same point each time this function is entered.
void BM_SteadyEffects(benchmark::State& state) {
    EngineSeedRand(1);
    CEffectInstance2D instance;
    for (int k = 0; k < kEmitters; ++k)
        instance.GetEmitters().push_back(SteadyEmitter(k));
    std::vector<SParticleEffectState> plays(kEffects);
    std::vector<Matrix4> worlds(kEffects);
    for (int k = 0; k < kEffects; ++k) {
        // Element 12 is the x translation: the effects stand 20 units apart, from 0 to 980.
        worlds[static_cast<std::size_t>(k)].m[12] = static_cast<float>(20 * k);
        instance.ResetState(plays[static_cast<std::size_t>(k)], worlds[static_cast<std::size_t>(k)]);
        // Set after the reset, so nothing the reset writes to the state can undo it.
        plays[static_cast<std::size_t>(k)].alive = true;
    }
    // Three seconds of play: every emitter at its steady count, every container at its room.
    for (int frame = 0; frame < 180; ++frame)
        for (int k = 0; k < kEffects; ++k)
            instance.Advance(plays[static_cast<std::size_t>(k)], worlds[static_cast<std::size_t>(k)], kFrame);
    std::vector<FlatParticles> flat(kEffects * kEmitters);
    // Sums every y of the reference into a double. Comparing the sum before and after the run
    // shows whether the loop's work took place.
    const auto flatHeight = [&flat] {
        double sum = 0.0;
        for (const FlatParticles& emitter : flat)
            for (const float y : emitter.y)
                sum += y;
        return sum;
    };
    const double flatStart = flatHeight();

    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    long long particles = 0;
    for (auto _ : state) {
        // The count is read outside the clocked stretch, and taken again before the reference
        // runs, so only allocations made around Advance are charged to it.
        const long long before = AllocationCount();
        auto start = Clock::now();
        for (int k = 0; k < kEffects; ++k)
            instance.Advance(plays[static_cast<std::size_t>(k)], worlds[static_cast<std::size_t>(k)], kFrame);
        ours += Seconds(start);
        allocated += AllocationCount() - before;
        // Counted between the two timed stretches, so the walk is in neither time. The real number
        // alive can vary from frame to frame, hence a running total instead of a constant.
        for (const SParticleEffectState& play : plays)
            for (const SEmitterParticles& container : play.containers)
                particles += static_cast<long long>(container.states.size());
        start = Clock::now();
        for (FlatParticles& emitter : flat)
            emitter.Step(kFrame);
        benchmark::DoNotOptimize(flat.front().x.data());
        theirs += Seconds(start);
        ++frames;
    }
    // The reference's particles fell: its work was done.
    const double flatEnd = flatHeight();
    if (!std::isfinite(flatEnd) || flatEnd == flatStart) {
        state.SkipWithError("the flat arrays did not move");
        return;
    }
    const double flatParticles = static_cast<double>(frames) * kEffects * kEmitters * kLive;
    state.counters["live_particles"] = static_cast<double>(particles) / static_cast<double>(frames);
    // Each side is divided by its own particle count, so the ratio below compares the cost of one
    // particle even when the two populations differ slightly.
    state.counters["ns_per_particle_step"] = ours / static_cast<double>(particles) * 1e9;
    state.counters["reference_ns_per_particle_step"] = theirs / flatParticles * 1e9;
    state.counters["ours_over_reference"] =
        (ours / static_cast<double>(particles)) / (theirs / flatParticles);
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyEffects)->Unit(benchmark::kMillisecond);

// Particles that die in the next step: all of them, or every other one.
SEmitterParticles Burst(int count, bool everyOther) {
    SEmitterParticles container;
    for (int k = 0; k < count; ++k) {
        SParticleRenderData drawn;
        drawn.x = static_cast<float>(k);
        SParticleState particle;
        // A life of 0.01 s ends within the 0.05 s step that BM_BurstDeath uses, and 10 s outlasts
        // it. With everyOther the odd particles survive: 1,000 of 2,000.
        particle.lifeTime = everyOther && k % 2 == 1 ? 10.0f : 0.01f;
        // Both lists grow together, since index k must mean the same particle in each.
        container.render.push_back(drawn);
        container.states.push_back(particle);
    }
    return container;
}

// The literal removal over two lists of records: each dead particle erased from both where it
// stands.
struct RecordLists {
    std::vector<SParticleRenderData> render;
    std::vector<SParticleState> states;

    void Assign(const SEmitterParticles& source) {
        render.assign(source.render.begin(), source.render.end());
        // clear and assign keep the capacity, so once the lists have grown, refilling them for
        // another round need not allocate.
        states.clear();
        for (const SParticleState& particle : source.states)
            states.push_back(particle);
    }
};

// Each erase moves everything behind it down by one. When all of 1,000 die, that is 999 + 998 +
// ... = 499,500 moves in each list.
void EraseOneAtATime(RecordLists& container, float dt) {
    for (std::size_t k = 0; k < container.states.size();) {
        container.states[k].age += dt;
        if (container.states[k].age >= container.states[k].lifeTime) {
            container.states.erase(container.states.begin() + static_cast<std::ptrdiff_t>(k));
            container.render.erase(container.render.begin() + static_cast<std::ptrdiff_t>(k));
            // k stays put because the next particle has just moved into this place; advancing
            // would skip it.
            continue;
        }
        container.render[k].x += container.states[k].velocity.x * dt;
        ++k;
    }
}

void BM_BurstDeath(benchmark::State& state) {
    // The first argument is the number of particles, the second whether every other one survives.
    const auto count = static_cast<int>(state.range(0));
    const bool everyOther = state.range(1) != 0;
    const SEmitterParticles source = Burst(count, everyOther);
    const SEmitterData record;
    SEmitterParticles ours = source;
    RecordLists theirs;
    theirs.states.reserve(source.states.size());
    double oursTime = 0.0;
    double theirsTime = 0.0;
    long long steps = 0;
    for (auto _ : state) {
        // Both sides are refilled before the clock starts. Without this, the second iteration
        // would find the dead already gone and time almost nothing.
        ours.render.assign(source.render.begin(), source.render.end());
        ours.states = source.states;
        theirs.Assign(source);
        auto start = Clock::now();
        UpdateParticles(record, ours, 0.05f);
        oursTime += Seconds(start);
        start = Clock::now();
        EraseOneAtATime(theirs, 0.05f);
        theirsTime += Seconds(start);
        benchmark::DoNotOptimize(ours.render.data());
        benchmark::DoNotOptimize(theirs.render.data());
        ++steps;
    }
    // Taken from the last step, as every iteration starts from the same source. Both argument
    // pairs are built for 1,000 deaths; the second also leaves 1,000 survivors to be moved
    // together.
    state.counters["died"] = static_cast<double>(count - static_cast<int>(ours.states.size()));
    state.counters["us_per_step"] = oursTime / static_cast<double>(steps) * 1e6;
    state.counters["erase_each_us_per_step"] = theirsTime / static_cast<double>(steps) * 1e6;
    state.counters["ours_over_erase_each"] = oursTime / theirsTime;
}
BENCHMARK(BM_BurstDeath)->Args({1000, 0})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

constexpr const char* kMapName = "genmap.bmp";
// A multiple of 32, so a row at one bit a pixel is 64 bytes, already on the four-byte boundary
// that BMP rows need, and no padding is written.
constexpr int kMapSize = 512;

// A 1-bit BMP, set inside a ring and on a chequer of 8-pixel squares in its middle.
std::string MapBitmap() {
    const int rowBytes = kMapSize / 8;
    std::string bytes;
    // Writes the low byte first, as BMP stores its numbers: 40 in four bytes becomes 40, 0, 0, 0.
    const auto put = [&](std::uint32_t value, int size) {
        for (int k = 0; k < size; ++k)
            bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xff));
    };
    bytes += "BM";
    // File size, then the pixel offset: 14 bytes of file header, 40 of info header and 8 for two
    // palette entries put the pixels at byte 62, and 32,768 bytes of rows make 32,830 in all.
    put(14 + 40 + 8 + rowBytes * kMapSize, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(kMapSize, 4);
    put(kMapSize, 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(rowBytes * kMapSize), 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4);
    put(2, 4);
    // Palette entry 0 is black and entry 1 white, so a set bit is a white pixel.
    put(0x00000000, 4);
    put(0x00ffffff, 4);
    // A positive height in the header means the rows are stored from the bottom up, so the last
    // one is written first.
    for (int y = kMapSize - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        for (int x = 0; x < kMapSize; ++x) {
            const float dx = static_cast<float>(x - kMapSize / 2);
            const float dy = static_cast<float>(y - kMapSize / 2);
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ring = r > 200.0f && r < 250.0f;
            // Squares alternate by the sum of their column and row: pixel (256, 256) has 32 + 32,
            // even, and is set; (264, 256) has 33 + 32 and is clear. Radii from 150 to 200 stay
            // empty.
            const bool chequer = r < 150.0f && ((x / 8 + y / 8) % 2 == 0);
            // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with mask
            // 0x80 >> 2 = 0x20.
            if (ring || chequer)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
        bytes += row;
    }
    return bytes;
}

class MapFile final : public IDataFileSource {
public:
    explicit MapFile(std::string bytes) : bytes_(std::move(bytes)) {}
    bool Exists(const std::string& name) override { return name == kMapName; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool) override {
        if (name != kMapName)
            return nullptr;
        return std::make_shared<CMemoryStreamReader>(bytes_.data(), static_cast<std::uint32_t>(bytes_.size()),
                                                     kMapName);
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::string GetLanguage() override { return "en"; }

private:
    std::string bytes_;
};

void BM_HitMapBirths(benchmark::State& state) {
    constexpr int kBirths = 1000;
    // The source has to be in place before Get, since the map exists only in memory under this
    // name.
    GetHitmapCache().SetFileSource(std::make_shared<MapFile>(MapBitmap()));
    const std::shared_ptr<CHitMap> map = GetHitmapCache().Get(kMapName);
    if (!map) {
        state.SkipWithError("the hit map did not load");
        return;
    }
    // The reference's pixel list, made once.
    std::vector<std::pair<std::int32_t, std::int32_t>> pixels;
    // The list follows the map's own numbering, so entry k is the pixel that GetNthSolid returns
    // for k.
    for (std::int32_t k = 0; k < map->GetSolidCount(); ++k) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        map->GetNthSolid(k, x, y);
        pixels.emplace_back(x, y);
    }
    SEmitterData record;
    record.shape = kEmitterShapeHitMap;
    // Copied from the hit map's record, so the two differ only in shape and emitOnEdge and the gap
    // in time is down to the shape.
    SEmitterData rectangle = record;
    rectangle.shape = kEmitterShapeRectangle;
    rectangle.emitOnEdge = false;
    // Holds a plain pointer to the map, so the shared pointer above must outlive every use of this
    // source.
    const SGenMapSource source{{512.0f, 512.0f}, map.get()};
    SEmitterParticles ours;
    // Room for all births is made beforehand, and clear keeps it, so the allocation count does not
    // include growth of these two lists.
    ours.render.reserve(kBirths);
    ours.states.reserve(kBirths);
    std::vector<float> theirs(2 * kBirths);
    double oursTime = 0.0;
    double rectangleTime = 0.0;
    double theirsTime = 0.0;
    long long rounds = 0;
    long long allocated = 0;
    const float scale = 512.0f / static_cast<float>(kMapSize);
    for (auto _ : state) {
        ours.render.clear();
        ours.states.clear();
        const long long before = AllocationCount();
        auto start = Clock::now();
        SpawnParticles(record, ours, kBirths, {}, Matrix4::Identity(), source);
        oursTime += Seconds(start);
        allocated += AllocationCount() - before;
        // The same births from a rectangle: what the map's look-up adds.
        ours.render.clear();
        ours.states.clear();
        start = Clock::now();
        SpawnParticles(rectangle, ours, kBirths, {}, Matrix4::Identity(), source);
        rectangleTime += Seconds(start);
        // The pixel of each birth from the list.
        start = Clock::now();
        for (int k = 0; k < kBirths; ++k) {
            // Scales a random fraction in steps of 1/10000 to the list's length: a draw of 2500
            // picks the entry a quarter of the way in.
            const auto index = static_cast<std::size_t>(
                static_cast<float>(pixels.size()) * static_cast<float>(EngineRand() % 10000) / 10000.0f);
            // Limits the index to the last entry in case float rounding brings the product up to
            // the list's size.
            const auto& pixel = pixels[std::min(index, pixels.size() - 1)];
            theirs[2 * static_cast<std::size_t>(k)] = (static_cast<float>(pixel.first) / kMapSize - 0.5f) * scale;
            theirs[2 * static_cast<std::size_t>(k) + 1] =
                (static_cast<float>(pixel.second) / kMapSize - 0.5f) * scale;
        }
        benchmark::DoNotOptimize(theirs.data());
        theirsTime += Seconds(start);
        ++rounds;
    }
    state.counters["set_pixels"] = static_cast<double>(pixels.size());
    state.counters["ns_per_birth"] = oursTime / static_cast<double>(rounds * kBirths) * 1e9;
    state.counters["pixel_list_ns_per_birth"] = theirsTime / static_cast<double>(rounds * kBirths) * 1e9;
    state.counters["rectangle_ns_per_birth"] = rectangleTime / static_cast<double>(rounds * kBirths) * 1e9;
    state.counters["ours_over_rectangle"] = oursTime / rectangleTime;
    // Subtracting the rectangle's time leaves what the map adds to a birth, and that is compared
    // with the list. Being a difference of two measurements, it can even come out negative when
    // they are close.
    state.counters["lookup_over_pixel_list"] = (oursTime - rectangleTime) / theirsTime;
    state.counters["allocations_per_round"] = static_cast<double>(allocated) / static_cast<double>(rounds);
    // The cache is reached through a global accessor, so it is torn down here instead of staying
    // behind with this benchmark's file source.
    DestroyHitmapCache();
}
BENCHMARK(BM_HitMapBirths)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
