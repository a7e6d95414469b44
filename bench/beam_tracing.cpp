// The light-beam puzzle's rebuild after a turn: ClearBeams then UpdateAndCheck on a frame of
// 1000 x 800 with 8 sources and 30 mirrors (four mirror walls round 26 planks), the chains
// bouncing until depth 11 unless a lamp or the target stops them first. Against a plain
// tracer in the same run over flat arrays of the same quads, with the same crossing, border
// and reflection rules, whose segments are checked against the board's first. Prints the
// ratio, the heap allocations per rebuild once warm and the hierarchy objects made after
// warm-up (0 expected); a second case gives every segment a particle effect, pre-run by 100 s
// at each placement.
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "minigames/beams/beam_geometry.h"
#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/beams/beams_classes.h"
#include "minigames/beams/beams_element.h"
#include "minigames/beams/beams_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "core/value_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"
#include "support/null_engine_core.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;

// The frame's size on the board and also the border used by CPlainTracer::Border, so both tracers
// end unobstructed beams at the same place.
constexpr float kWidth = 1000.0f;
constexpr float kHeight = 800.0f;
constexpr int kSources = 8;
constexpr int kPlanks = 26;
// The key under which the emitter is stored and which the Glow object's property names; the two
// must be equal.
constexpr const char* kEffectKey = "bench/beam";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A small steady glow: 40 particles a second living half a second.
SEmitterData GlowEmitter() {
    // At 40 particles a second living 0.5 s, about 20 are alive at once, under the cap of 32.
    SEmitterData record;
    record.shape = kEmitterShapeCircle;
    record.emitOnEdge = false;
    record.duration = 0.0f;
    record.maxParticles = 32;
    record.particleFrequency = 40.0f;
    record.lifeTime = {0.5f, 0.5f, 0.5f};
    record.initialSpeed = {10.0f, 5.0f, 15.0f, true, false};
    return record;
}

// The plain tracer: every piece a quad of scene corners with its four wall flags, the same
// rules as the board's, its segments in one flat array.
struct SQuad {
    // Corners run row by row, not round the quad: 0 and 1 are the ends of the top side, 2 and 3
    // those of the bottom side. Follow's table of sides depends on this.
    std::array<vec2, 4> q;
    // Top, right-hand (x = width, "Left"), bottom, left-hand (x = 0, "Right").
    std::array<bool, 4> walls;
    bool mirror;
};

// Depth 0 leaves a source, and each reflection adds one.
struct SSegment {
    vec2 start, end;
    std::uint32_t depth;
};

// SBeamsBoard fills the input arrays once from the live board, and Trace may then be called
// repeatedly. Segments come out chain by chain in source order, the order in which Agrees compares
// them with the board's beams.
class CPlainTracer {
public:
    std::vector<SQuad> quads;
    // The source quads' indices, their start points and directions.
    std::vector<int> sourceQuads;
    // Parallel to sourceQuads and angles: entry s of all three describes one source.
    std::vector<vec2> starts;
    std::vector<float> angles;
    std::vector<SSegment> segments;

    // Clearing keeps the vector's capacity, so repeated traces of the same board need no new
    // memory.
    void Trace() {
        segments.clear();
        for (std::size_t s = 0; s < starts.size(); ++s)
            Follow(starts[s], angles[s], sourceQuads[s], 0);
    }

private:
    // Follows one chain in a loop: find the nearest crossing, store the segment, then reflect and
    // go round again or return. The emitter is the index of the quad the current segment leaves.
    void Follow(vec2 start, float angle, int emitter, std::uint32_t depth) {
        for (;;) {
            // The border point is the first candidate, so a beam that meets no quad ends there
            // with hit still -1.
            const vec2 end = Border(start, angle);
            vec2 best = end;
            float bestDistance = Squared(start, end);
            int hit = -1;
            for (std::size_t i = 0; i < quads.size(); ++i) {
                // The segment starts on or in its emitter, whose own crossing could otherwise win
                // as the nearest and end the beam at once.
                if (static_cast<int>(i) == emitter)
                    continue;
                const std::array<vec2, 4>& q = quads[i].q;
                const std::optional<vec2> crossing = IntersectSegmentWithQuad(start, end, q[0], q[1], q[2], q[3]);
                // The comparison is strict, so of two quads crossed at the same distance the
                // earlier one in the array wins.
                if (crossing && Squared(start, *crossing) < bestDistance) {
                    best = *crossing;
                    bestDistance = Squared(start, *crossing);
                    hit = static_cast<int>(i);
                }
            }
            segments.push_back({start, best, depth});
            // Tested after the segment is stored, so a segment of depth 11 is kept but not
            // reflected. A chain has at most 12 segments, and the 8 sources at most 96.
            if (hit < 0 || !quads[static_cast<std::size_t>(hit)].mirror || depth > 10)
                return;
            const SQuad& m = quads[static_cast<std::size_t>(hit)];
            // In the same order as the wall flags: top, right-hand, bottom, left-hand. The index
            // found here is used directly in walls.
            const vec2* const sides[4][2] = {{&m.q[0], &m.q[1]}, {&m.q[1], &m.q[3]}, {&m.q[3], &m.q[2]}, {&m.q[2], &m.q[0]}};
            int side = 0;
            // A hit on a corner lies on two sides, and the first in the table is taken.
            while (side < 4 && !IsPointOnSegment(*sides[side][0], *sides[side][1], best))
                ++side;
            // A side without a wall flag does not reflect, so the chain ends on it.
            if (side == 4 || !m.walls[static_cast<std::size_t>(side)])
                return;
            // Reflection about a line at angle a turns a direction d into 2a - d. For a side at
            // angle 0 and a beam at 0.5 this gives -0.5, and the steps below add a full turn to
            // bring it back into range.
            float psi = 2.0f * LineAngle(*sides[side][0], *sides[side][1]) - angle;
            if (psi > CBeamsMGMirror::kFullTurn)
                psi -= CBeamsMGMirror::kFullTurn;
            if (psi < 0.0f)
                psi += CBeamsMGMirror::kFullTurn;
            // The reflected beam starts at the hit point, and the mirror becomes the emitter to be
            // ignored on the next pass.
            start = best;
            angle = psi;
            emitter = hit;
            ++depth;
        }
    }
    // Distances are only compared with each other, so the square root is left out.
    static float Squared(const vec2& a, const vec2& b) { return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y); }
    // The frame at the scene's origin, unrotated: the border rules in scene coordinates.
    static vec2 Border(const vec2& s, float angle) {
        const float c = std::cos(angle), sn = std::sin(angle);
        // A beam exactly along an axis is answered directly, because the general case below would
        // divide by zero.
        if (sn == 0.0f)
            return {c > 0.0f ? kWidth : 0.0f, s.y};
        if (c == 0.0f)
            return {s.x, sn > 0.0f ? kHeight : 0.0f};
        // Distances along the beam to the four border lines, negative when the line lies behind
        // the start. From (200, 300) with c = 0.6 and sn = 0.8 they are about -333, -375, 1333 and
        // 625, so the bottom is chosen and the end is (575, 800).
        const float tL = -s.x / c, tT = -s.y / sn, tR = (kWidth - s.x) / c, tB = (kHeight - s.y) / sn;
        float t;
        // Picks the smallest positive distance. For a start inside the frame tT and tB have
        // opposite signs, so the top test need not look at the bottom, and a nearer left border
        // has already been taken.
        if (tL > 0.0f && (tT > tL || tT < 0.0f) && (tB > tL || tB < 0.0f))
            t = tL;
        else if (tT > 0.0f && (tT < tR || tR < 0.0f))
            t = tT;
        else if (tR > 0.0f && (tR < tB || tB < 0.0f))
            t = tR;
        else
            t = tB;
        return {s.x + t * c, s.y + t * sn};
    }
};

// Holds the real board and its flat copy side by side. The core is declared first and so destroyed
// last, after the objects set up with it.
struct SBeamsBoard {
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CBeamsMinigame> minigame;
    std::shared_ptr<CBeamsMGBoundingBox> frame;
    CPlainTracer plain;

    explicit SBeamsBoard(bool effects) {
        core.effectManager = CreateEffectManager();
        SetEngineCore(&core);
        RegisterClassesUpToGame();
        RegisterMinigameFamily(&AddBeamsClassRows);
        renderer = CreateGfxRenderer(nullptr, &core, 1, false);
        SetGfxRenderer(renderer);
        core.renderer = renderer;
        hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        minigame = DynamicCast<CBeamsMinigame>(hierarchy->NewObject("Beams", "CBeamsMinigame", root));
        frame = DynamicCast<CBeamsMGBoundingBox>(hierarchy->NewObject("Frame", "CBeamsMGBoundingBox", root));
        frame->SetWidth(kWidth);
        frame->SetHeight(kHeight);
        minigame->SetBoundingBox(frame);
        // The emitter is stored under the key before the Glow object is pointed at it. The
        // template beam carries the glow as a child, and the frame learns of the template through
        // its GUID as text.
        if (effects) {
            core.effectManager->GetEffect(kEffectKey, false)->GetEmitters().push_back(GlowEmitter());
            const auto beamTemplate = DynamicCast<CBeamsMGBeam>(hierarchy->NewObject("Template", "CBeamsMGBeam", frame));
            beamTemplate->SetHeight(5.0f);
            const auto glow = DynamicCast<CParticleEffect2D>(hierarchy->NewObject("Glow", "CParticleEffect2D", beamTemplate));
            glow->FindProperty("Effect File", "")->SetString(kEffectKey);
            glow->Play();
            frame->FindProperty("Beam Template", "")->SetText(FormatGuid(beamTemplate->GetGuid()));
        }
        // With the pivot in the centre, the position is the middle of the piece and the rotation
        // turns it about that middle.
        const auto piece = [&](const char* className, const std::string& name, vec2 centre, vec2 size, float rotation) {
            const auto made = DynamicCast<CBeamsMGElement>(hierarchy->NewObject(name, className, frame));
            made->SetWidth(size.x);
            made->SetHeight(size.y);
            made->SetPivotInCenter(true);
            made->SetPosition(centre);
            made->SetRotation(rotation);
            return made;
        };
        // A fixed seed, so that runs of one build lay out the same board and their timings can be
        // compared.
        std::uint32_t seed = 239u;
        const auto next = [&](float from, float to) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and give a fraction from 0 up to but not
            // including 1. A fraction of one half makes next(250, 850) return 550.
            return from + (to - from) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        // The four walls overlap at the corners and enclose x from 70 to 930 and y from 40 to 760.
        // The sources and the planks' centres lie inside.
        piece("CBeamsMGMirror", "West wall", {60, 400}, {20, 760}, 0.0f);
        piece("CBeamsMGMirror", "East wall", {940, 400}, {20, 760}, 0.0f);
        piece("CBeamsMGMirror", "North wall", {500, 30}, {900, 20}, 0.0f);
        piece("CBeamsMGMirror", "South wall", {500, 770}, {900, 20}, 0.0f);
        for (int m = 0; m < kPlanks; ++m)
            piece("CBeamsMGMirror", "Plank " + std::to_string(m), {next(250, 850), next(60, 740)}, {40, 6},
                  next(0.0f, 3.14159f));
        // Sources stand at x = 120 with y from 80 to 710 and directions from -0.5 to 0.48, fanning
        // out to the right. Plank centres start at x = 250 and planks are 40 long, so none covers
        // a source.
        for (int s = 0; s < kSources; ++s)
            piece("CBeamsMGSource", "Source " + std::to_string(s), {120, 80.0f + 90.0f * static_cast<float>(s)}, {10, 10},
                  -0.5f + 0.14f * static_cast<float>(s));
        // Black is never a beam's colour: the board never finishes.
        piece("CBeamsMGTarget", "Target", {500, 400}, {10, 10}, 0.0f);
        const auto target = DynamicCast<CBeamsMGTarget>(frame->FindChild("Target"));
        target->RequiredColors() = {color{0, 0, 0, 1}};
        minigame->Activate();
        // Corners, walls and directions are copied once. A piece moved or turned later would leave
        // the plain tracer with stale data and make Agrees fail.
        for (const std::shared_ptr<CBeamsMGElement>& element : frame->GetElements()) {
            // Here the element's left wall goes second and its right wall fourth, the order
            // Follow's sides expect.
            plain.quads.push_back({element->GetWorldCorners(),
                                   {element->GetTopWall(), element->GetLeftWall(), element->GetBottomWall(), element->GetRightWall()},
                                   element->GetClassName() == "CBeamsMGMirror"});
            // The source's quad has just been appended, so the last index is its own; Follow needs
            // it to skip the emitter.
            if (element->GetClassName() == "CBeamsMGSource") {
                plain.sourceQuads.push_back(static_cast<int>(plain.quads.size() - 1));
                plain.starts.push_back(element->GetPositionAbsolute());
                plain.angles.push_back(element->GetRotation());
            }
        }
    }
    // The held objects are released and the hierarchy cleared while the renderer and core are
    // still set. The renderer is shut down only after it is no longer the global one, and the core
    // is unset last.
    ~SBeamsBoard() {
        minigame.reset();
        frame.reset();
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        core.renderer.reset();
        renderer->Shutdown();
        SetEngineCore(nullptr);
    }

    void Rebuild() {
        frame->ClearBeams();
        frame->UpdateAndCheck();
    }
    // Compares count, order, depth and end point, with 0.01 of a scene unit allowed for rounding.
    // Starts are not compared.
    bool Agrees() const {
        const auto& beams = frame->GetActiveBeams();
        if (beams.size() != plain.segments.size())
            return false;
        for (std::size_t i = 0; i < beams.size(); ++i) {
            const SSegment& s = plain.segments[i];
            if (beams[i]->GetDepth() != s.depth || std::fabs(beams[i]->GetEnd().x - s.end.x) > 1e-2f ||
                std::fabs(beams[i]->GetEnd().y - s.end.y) > 1e-2f)
                return false;
        }
        return true;
    }
    // Counts the beam root's children, or 0 while there is no root. The difference over the timed
    // loop shows how many objects were added.
    std::size_t Objects() const { return frame->GetBeamRoot() ? frame->GetBeamRoot()->GetChildCount() : 0u; }
};

void RunRebuilds(benchmark::State& state, bool effects) {
    SBeamsBoard board(effects);
    if (!board.minigame->IsInteractive()) {
        state.SkipWithError("the board finished or never started");
        return;
    }
    // Warm: the pool holds every segment a rebuild needs.
    for (int warm = 0; warm < 3; ++warm)
        board.Rebuild();
    // Checked before timing, so that a speed is reported only when both tracers solve the same
    // board. This trace also gives the plain tracer's vector its size.
    board.plain.Trace();
    if (!board.Agrees()) {
        state.SkipWithError("the board and the plain tracer disagree");
        return;
    }
    std::uint32_t deepest = 0;
    for (const SSegment& s : board.plain.segments)
        deepest = std::max(deepest, s.depth);
    // Follow never goes beyond 11, so this demands that at least one chain runs to the limit. A
    // changed layout that shortens all chains is rejected here.
    if (deepest != 11) {
        state.SkipWithError("no chain reached depth 11");
        return;
    }
    const std::size_t objects = board.Objects();
    // The two tracers are timed separately, because the library's own time for an iteration covers
    // both.
    double ours = 0.0, theirs = 0.0;
    long long rebuilds = 0, allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = Clock::now();
        board.Rebuild();
        ours += Seconds(start);
        // Read before the plain trace, so only the board's allocations are counted.
        allocated += AllocationCount() - before;
        start = Clock::now();
        board.plain.Trace();
        theirs += Seconds(start);
        benchmark::DoNotOptimize(board.plain.segments.data());
        ++rebuilds;
    }
    if (!board.Agrees())
        state.SkipWithError("the last rebuild disagrees with the plain tracer");
    const auto n = static_cast<double>(rebuilds);
    state.counters["segments"] = static_cast<double>(board.plain.segments.size());
    state.counters["deepest"] = deepest;
    state.counters["us_per_rebuild"] = ours / n * 1e6;
    state.counters["plain_us"] = theirs / n * 1e6;
    state.counters["ours_over_plain"] = ours / theirs;
    state.counters["allocations_per_rebuild"] = static_cast<double>(allocated) / n;
    state.counters["objects_made_after_warmup"] = static_cast<double>(board.Objects() - objects);
}

void BM_RebuildAgainstPlainTracer(benchmark::State& state) { RunRebuilds(state, false); }
BENCHMARK(BM_RebuildAgainstPlainTracer)->Unit(benchmark::kMicrosecond);

// Shown in milliseconds, as each placement of a segment also pre-runs its particle effect.
void BM_RebuildWithParticleEffects(benchmark::State& state) { RunRebuilds(state, true); }
BENCHMARK(BM_RebuildWithParticleEffects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
