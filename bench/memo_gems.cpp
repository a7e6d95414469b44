// The memo gate's gems in flight: 32 gems thrown from random places at random speeds fall,
// bounce off the four sides of the gate's boundary and come to rest, one physics step of each
// per frame at 60 frames a second. The reference, in the same run, is a plain loop over flat
// arrays doing the same gravity, mirror, speed and rest rules; its positions are checked
// against the gems' after every frame. Every 240 frames both throw their gems again from the
// same places. Prints the ratio and the allocations per frame (0 expected).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"
#include "minigames/pack_b/memo_gem.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

namespace Velto {
namespace {

// One benchmark drives two simulations of the same gems: CMemoGem objects in a hierarchy, and
// SFlatGems, which holds one float array per coordinate. Both start from a single SThrow list, so
// ThrowGems and SFlatGems::Throw have to be called as a pair, or Agree finds them apart. Two
// untimed throws are compared frame by frame first. In the timed loop the two sides then run one
// after the other, each under its own clock, and are compared at the end of a throw.
constexpr int kGems = 32;
constexpr int kFramesPerThrow = 240;
constexpr float kFrame = 1.0f / 60.0f;

struct SThrow {
    vec2 position;
    vec2 velocity;
};

// The gate's boundary without a widget: its four corners, clockwise on screen.
constexpr std::array<vec2, 4> kQuad{vec2{128.0f, 128.0f}, vec2{896.0f, 128.0f}, vec2{896.0f, 640.0f},
                                    vec2{128.0f, 640.0f}};

// Index g in these arrays is the gem at index g of the benchmark's vector. A point's signed
// distance to side i is nx*px + ny*py + c, negative inside the gate and zero or more on the side
// or beyond it.
struct SFlatGems {
    std::vector<float> x, y, vx, vy;
    // Per side: outward normal, offset, the side's start and its unit direction.
    std::array<float, 4> nx{}, ny{}, c{}, ax{}, ay{}, ux{}, uy{};

    SFlatGems() {
        for (std::size_t i = 0; i < 4; ++i) {
            const vec2 a = kQuad[i], b = kQuad[(i + 1) % 4];
            // Turns the side's direction a quarter turn, which points outward for the corner order
            // of kQuad. The bottom side runs from (896, 640) to (128, 640), so its normal is (0,
            // 768), scaled to (0, 1), with c = -640. A point at y 650 then has distance 10, one at
            // y 600 has -40.
            const float normalX = b.y - a.y, normalY = a.x - b.x;
            const float normalLength = std::sqrt(normalX * normalX + normalY * normalY);
            nx[i] = normalX * (1.0f / normalLength);
            ny[i] = normalY * (1.0f / normalLength);
            c[i] = -(nx[i] * b.x + ny[i] * b.y);
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            ux[i] = dx * (1.0f / length);
            uy[i] = dy * (1.0f / length);
            ax[i] = a.x;
            ay[i] = a.y;
        }
    }
    void Throw(const std::vector<SThrow>& throws) {
        // Clearing keeps the vectors' capacity, so throwing the same number of gems again needs no
        // new memory.
        x.clear(), y.clear(), vx.clear(), vy.clear();
        for (const SThrow& t : throws) {
            x.push_back(t.position.x), y.push_back(t.position.y);
            vx.push_back(t.velocity.x), vy.push_back(t.velocity.y);
        }
    }
    void Step(float dt) {
        const float gx = 0.0f * dt, gy = 2000.0f * dt;
        for (std::size_t g = 0; g < x.size(); ++g) {
            // Gravity goes into the velocity first and the new velocity moves the gem. At 60
            // frames a second that adds about 33.3 to the downward speed per frame.
            float velocityX = vx[g] + gx, velocityY = vy[g] + gy;
            float px = x[g] + velocityX * dt, py = y[g] + velocityY * dt;
            int side = 0, hits = 0;
            // Ends once four sides in a row are passed without a hit, or when kMaxEdgeTests tests
            // are used up. The cap also ends the loop for a position that is NaN, which counts as
            // a hit on each test.
            for (int tests = 0; tests < CMemoGem::kMaxEdgeTests && side < 4; ++tests) {
                const auto s = static_cast<std::size_t>(side);
                const float d = nx[s] * px + ny[s] * py + c[s];
                if (d >= 0.0f || std::isnan(d)) {
                    // Taken before the velocity is mirrored: the gem leaves with three quarters of
                    // the speed it arrived with.
                    const float speed = 0.75f * std::sqrt(velocityX * velocityX + velocityY * velocityY);
                    // Projects the point onto the side's line and mirrors it through the foot q.
                    // On the bottom side y 650 has its foot at 640 and lands at 630.
                    const float along = (px - ax[s]) * ux[s] + (py - ay[s]) * uy[s];
                    const float qx = ax[s] + ux[s] * along, qy = ay[s] + uy[s] * along;
                    px = qx * 2.0f - px;
                    py = qy * 2.0f - py;
                    if (nx[s] * px + ny[s] * py + c[s] < CMemoGem::kMirrorNudge) {
                        px -= nx[s] * CMemoGem::kMirrorNudge;
                        py -= ny[s] * CMemoGem::kMirrorNudge;
                    }
                    // Keeps the part of the velocity along the side and reverses the part across
                    // it. On the bottom side, with direction (-1, 0), (300, 400) gives dot -600
                    // and becomes (300, -400). Scaled from length 500 to 375 it ends as (225,
                    // -300).
                    const float dot = 2.0f * (velocityX * ux[s] + velocityY * uy[s]);
                    velocityX = ux[s] * dot - velocityX;
                    velocityY = uy[s] * dot - velocityY;
                    const float length = std::sqrt(velocityX * velocityX + velocityY * velocityY);
                    // Guards the division: a velocity of zero has no direction to scale.
                    if (length > 0.0f) {
                        velocityX = velocityX * (1.0f / length) * speed;
                        velocityY = velocityY * (1.0f / length) * speed;
                    } else {
                        velocityX *= speed;
                        velocityY *= speed;
                    }
                    ++hits;
                    // A bounce can carry the gem across a side that was already passed, as near a
                    // corner, so testing starts over from the first side.
                    side = 0;
                } else {
                    ++side;
                }
            }
            // Rest is considered only in a frame with a bounce. The gem stops if its velocity
            // after one more step of gravity would be shorter than kRestShare of that step.
            if (hits > 0) {
                const float stepLength = std::sqrt(gx * gx + gy * gy);
                const float nextX = velocityX + gx, nextY = velocityY + gy;
                if (CMemoGem::kRestShare * stepLength > std::sqrt(nextX * nextX + nextY * nextY)) {
                    // x[g] and y[g] still hold the position from before this frame, as they are
                    // written at the end of the pass. The gem is put back there only if that place
                    // lies strictly inside the four sides.
                    bool inside = true;
                    for (std::size_t s = 0; s < 4; ++s)
                        inside = inside && nx[s] * x[g] + ny[s] * y[g] + c[s] < 0.0f;
                    if (inside) {
                        velocityX = velocityY = 0.0f;
                        px = x[g];
                        py = y[g];
                    }
                }
            }
            x[g] = px, y[g] = py, vx[g] = velocityX, vy[g] = velocityY;
        }
    }
};

void ThrowGems(const std::vector<std::shared_ptr<CMemoGem>>& gems, const std::vector<SThrow>& throws) {
    for (std::size_t g = 0; g < gems.size(); ++g) {
        gems[g]->SetPositionAbsolute(throws[g].position);
        gems[g]->SetVelocity(throws[g].velocity);
    }
}

// Compares positions alone, to a thousandth of a unit per axis. A difference in velocity shows up
// in the positions of later frames.
bool Agree(const std::vector<std::shared_ptr<CMemoGem>>& gems, const SFlatGems& flat) {
    for (std::size_t g = 0; g < gems.size(); ++g) {
        const vec2 at = gems[g]->GetPositionAbsolute();
        if (std::fabs(at.x - flat.x[g]) > 1e-3f || std::fabs(at.y - flat.y[g]) > 1e-3f)
            return false;
    }
    return true;
}

void BM_MemoGemsFrame(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        std::mt19937 random(20261230u);
        // The ranges keep each start at least 12 units inside the left, right and top sides and
        // 240 above the bottom one.
        std::uniform_real_distribution<float> across(140.0f, 884.0f), down(140.0f, 400.0f), speed(-900.0f, 900.0f);
        std::vector<SThrow> throws;
        std::vector<std::shared_ptr<CMemoGem>> gems;
        for (int g = 0; g < kGems; ++g) {
            throws.push_back({{across(random), down(random)}, {speed(random), speed(random)}});
            const auto gem = DynamicCast<CMemoGem>(hierarchy->NewObject("Gem " + std::to_string(g), "CMemoGem", hierarchy->GetRoot()));
            gem->SetUseSimplePhysics(true);
            gems.push_back(gem);
        }
        SFlatGems flat;
        ThrowGems(gems, throws);
        flat.Throw(throws);
        // Two throws played out frame by frame on both before timing.
        for (int frame = 0; frame < 2 * kFramesPerThrow; ++frame) {
            // The second throw shows that nothing left over from the first changes the gems'
            // course.
            if (frame == kFramesPerThrow) {
                ThrowGems(gems, throws);
                flat.Throw(throws);
            }
            for (const auto& gem : gems)
                gem->UpdatePhysics(kFrame);
            flat.Step(kFrame);
            if (!Agree(gems, flat)) {
                state.SkipWithError("the gems and the reference went apart");
                hierarchy->Clear();
                SetEngineCore(nullptr);
                return;
            }
        }
        ThrowGems(gems, throws);
        flat.Throw(throws);
        double oursSeconds = 0.0, theirsSeconds = 0.0;
        long long frames = 0, allocations = 0;
        bool agreed = true;
        for (auto _ : state) {
            // The first throw was made before the loop. Throwing again happens outside both clocks
            // and the allocation count.
            if (frames % kFramesPerThrow == 0 && frames > 0) {
                ThrowGems(gems, throws);
                flat.Throw(throws);
            }
            const long long before = AllocationCount();
            auto at = std::chrono::steady_clock::now();
            for (const auto& gem : gems)
                gem->UpdatePhysics(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
            allocations += AllocationCount() - before;
            at = std::chrono::steady_clock::now();
            flat.Step(kFrame);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
            ++frames;
            // frames is already advanced here, so this compares the last frame of a throw, such as
            // 240 or 480, before the next pass throws again.
            if (frames % kFramesPerThrow == 0)
                agreed = agreed && Agree(gems, flat);
        }
        if (!agreed)
            state.SkipWithError("the gems and the reference went apart");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// The time the library reports covers both simulations and the bookkeeping between them; the
// separate costs are in the counters.
BENCHMARK(BM_MemoGemsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
