// The positions minigame's drag update: a bead on a wire of 20 Bezier slots, dragged back and
// forth over the middle segments so that it changes slot now and then. The reference, in the
// same run, is the same work in plain C++ over the same points: two chord projections, two
// move paths with their tangents and two Bezier points per update. Prints the ratio and the
// allocations per update.
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/positions_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Builds one wire of slots and one looped pointer path, then times the bead's DragUpdate and a
// hand-written equivalent over that same path inside each benchmark iteration. In the equivalent,
// PlainProject turns the pointer into a fraction along a chord and PlainBezier turns that fraction
// into a point on the curve, once towards the previous slot and once towards the next; the nearer
// point wins. The current slot carries over from one update to the next on both sides, so the
// points must be fed in order and both sides start at slot 8.
constexpr int kSlots = 20;
constexpr int kPointerSteps = 64;

struct P {
    float x, y;
};

// Neighbouring slots are 40 apart in x, so no chord has zero length or is vertical.
std::vector<vec2> WireSlots() {
    std::vector<vec2> slots;
    for (int k = 0; k < kSlots; ++k)
        slots.push_back({40.0f * static_cast<float>(k), 200.0f + 60.0f * std::sin(0.5f * static_cast<float>(k))});
    return slots;
}

// The pointer runs from slot 8 to slot 12 and back along the chords.
std::vector<vec2> PointerPath(const std::vector<vec2>& slots) {
    std::vector<vec2> points;
    for (int k = 0; k < kPointerSteps; ++k) {
        // u climbs from 0 towards 2 and the fold at 1 turns the pointer back: step 16 gives 10,
        // step 32 gives 12, step 63 gives 8.125. Each step is an eighth of a slot, and the path
        // ends one step short of its start, so repeated laps join without a jump.
        const float u = static_cast<float>(k) / kPointerSteps * 2.0f;
        const float along = 8.0f + 4.0f * (u < 1.0f ? u : 2.0f - u);
        // Keeps i + 1 a valid index even if the path is moved to the wire's end.
        const int i = std::min(static_cast<int>(along), kSlots - 2);
        const float f = along - static_cast<float>(i);
        points.push_back({slots[i].x + (slots[i + 1].x - slots[i].x) * f, slots[i].y + (slots[i + 1].y - slots[i].y) * f});
    }
    return points;
}

P Sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A zero vector comes back unchanged, which avoids dividing by zero.
P Unit(P a) {
    const float l = Len(a);
    return l > 0.0f ? P{a.x / l, a.y / l} : a;
}

// Returns how far along the chord the pointer lies, 0 at from and 1 at to, or -1 when a slot index
// is out of range or the pointer is beside the chord on neither axis.
float PlainProject(const std::vector<P>& s, int from, int to, P p) {
    const int n = static_cast<int>(s.size());
    if (from < 0 || to < 0 || from >= n || to >= n)
        return -1.0f;
    const P a = s[from], b = s[to], d = Sub(b, a);
    // Both candidates start at the mirror image of b behind a, whose ratio is -1, so an axis that
    // doesn't match loses to one that does. The strict max > min tests below also keep a flat or
    // upright chord from dividing by zero.
    P cx{2 * a.x - b.x, 2 * a.y - b.y}, cy = cx;
    if (std::max(a.y, b.y) > std::min(a.y, b.y) && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y))
        cy = {a.x + d.x * (p.y - a.y) / d.y, p.y};
    if (std::max(a.x, b.x) > std::min(a.x, b.x) && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x))
        cx = {p.x, a.y + d.y * (p.x - a.x) / d.x};
    const float l = Len(d);
    const P u = Unit(d);
    const auto ratio = [&](P c) {
        float t = std::clamp((c.x - a.x) * u.x + (c.y - a.y) * u.y, -l, l);
        return l > 0.0f ? t / l : t;
    };
    const float rx = ratio(cx), ry = ratio(cy);
    // With both candidates valid, the chord's longer axis decides. For a chord from (0, 0) to (40,
    // 30) and a pointer at (20, 30), rx is 0.5 and ry is 1; the chord is wider than tall, so the
    // result is 0.5.
    if (rx > 0 && ry > 0)
        return std::fabs(d.y) <= std::fabs(d.x) ? rx : ry;
    return std::max(rx, ry);
}

P PlainBezier(const std::vector<P>& s, int from, int to, float t) {
    const int n = static_cast<int>(s.size());
    if (from < 0 || to < 0 || from >= n || to >= n)
        return {0, 0};
    const int d = to - from;
    const P a = s[from], e = s[to];
    // d is the step's sign as well as its size, so going from 8 to 7 takes slot 9 as before and
    // slot 6 as after. At an end of the wire the segment's own end point stands in for the absent
    // neighbour.
    const P before = from - d >= 0 && from - d < n ? s[from - d] : a;
    const P after = to + d >= 0 && to + d < n ? s[to + d] : e;
    // The inner control points sit 0.4 of the chord length from their ends, each along the line
    // joining the slots on either side of that end, so adjoining segments share a tangent
    // direction at their common slot.
    const float l = Len(Sub(e, a)) * 0.4f;
    const P t1 = Unit(Sub(e, before)), t2 = Unit(Sub(a, after));
    const P c1{a.x + t1.x * l, a.y + t1.y * l}, c2{e.x + t2.x * l, e.y + t2.y * l};
    const float v = 1 - t;
    const float w0 = v * v * v, w1 = 3 * t * v * v, w2 = 3 * t * t * v, w3 = t * t * t;
    return {w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * e.x, w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * e.y};
}

void BM_PositionsDragUpdate(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        // The hierarchy and bead live in this inner block so that they are released before the
        // engine core is unset.
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CPositionsMinigame>(
            hierarchy->NewObject("Positions", "CPositionsMinigame", hierarchy->GetRoot()));
        const auto bead = DynamicCast<CPositionsMinigameElement>(
            hierarchy->NewObject("Bead", "CPositionsMinigameElement", game));
        // Interactive without an activation.
        game->FindProperty("StartOnEnter", "")->SetText("1");
        const std::vector<vec2> slots = WireSlots();
        bead->Slots() = slots;
        bead->SetBezierPath(true);
        bead->SetCurrentSlot(8);
        reference_ptr<CPositionsMinigameElement> entry;
        entry = bead;
        game->Elements().push_back(entry);
        game->ConnectElements();
        const std::vector<vec2> pointer = PointerPath(slots);
        std::vector<P> plain;
        for (const vec2& s : slots)
            plain.push_back({s.x, s.y});
        SDragGestureEventInfo info;
        // Warm: the bead's path lists reach their size.
        for (const vec2& at : pointer) {
            info.position = at;
            bead->DragUpdate(info);
        }
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long allocations = 0;
        long long updates = 0;
        // Same starting slot as the bead's, and the slot where the pointer path begins.
        int plainSlot = 8;
        P plainAt{slots[8].x, slots[8].y};
        for (auto _ : state) {
            const long long allocationsBefore = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            // A whole lap is timed at once, which spreads the cost of reading the clock over 64
            // updates.
            for (const vec2& at : pointer) {
                info.position = at;
                bead->DragUpdate(info);
            }
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - allocationsBefore;
            updates += kPointerSteps;
            begin = std::chrono::steady_clock::now();
            for (const vec2& at : pointer) {
                const P p{at.x, at.y};
                const float tp = PlainProject(plain, plainSlot, plainSlot - 1, p);
                const float tn = PlainProject(plain, plainSlot, plainSlot + 1, p);
                const P qp = PlainBezier(plain, plainSlot, plainSlot - 1, tp);
                const P qn = PlainBezier(plain, plainSlot, plainSlot + 1, tn);
                // A negative fraction rules a direction out, and a tie goes to the previous slot.
                // If neither branch applies, the point and slot stay as they were.
                if (Len(Sub(qn, p)) < Len(Sub(qp, p)) && tn >= 0.0f) {
                    plainAt = qn;
                    // Switching at 0.55 rather than 0.5 stops flicker around the middle: after
                    // moving from 8 to 9 at 0.55, the same pointer measures 0.45 back from 9, too
                    // little to return.
                    plainSlot += tn >= 0.55f ? 1 : 0;
                } else if (tp >= 0.0f) {
                    plainAt = qp;
                    plainSlot -= tp >= 0.55f ? 1 : 0;
                }
            }
            benchmark::DoNotOptimize(plainAt);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        // Divides by single updates, not iterations; the benchmark's own time column covers a full
        // lap of both sides.
        const double count = static_cast<double>(updates);
        state.counters["ns_per_update"] = oursSeconds / count * 1e9;
        state.counters["reference_ns_per_update"] = theirsSeconds / count * 1e9;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_update"] = static_cast<double>(allocations) / count;
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_PositionsDragUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
