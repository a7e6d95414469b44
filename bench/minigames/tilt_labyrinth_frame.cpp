// The tilt labyrinth's frame: a drag move that turns the rings (each ball asked whether a
// wall carries it), then the rings' and the balls' updates, with 8 balls, 64 walls and 32
// gaps over four rings, at 60 and at 240 updates a second. The reference, in the same run, is
// a plain loop doing the same angle sweeps over flat arrays of the walls' and gaps' angles,
// without the hierarchy's transforms. Prints the ratio, the microseconds per frame and the
// heap allocations per frame.
#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/labyrinths/labyrinths_classes.h"
#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// One benchmark builds the same board twice, once as hierarchy objects and once as flat arrays,
// and plays the same kind of frame on both in each iteration. The objects get a drag update, the
// rings' update and the balls' updates; the arrays go through FlatFrame, which leans on FlatSweep
// for its wall and gap tests. Both start from the same rings, angles and ball places, and both go
// back to them at the same iteration. Checks after the loop turn a run in which nothing moved or
// met into an error instead of a figure.
constexpr int kBalls = 8;
constexpr int kWalls = 64;
constexpr int kGaps = 32;
constexpr std::uint32_t kRings = 4;
// The labyrinth's fields get these sizes again as text further down, so the two sets have to
// change together.
constexpr float kInner = 60.0f, kCorridor = 40.0f, kBallRadius = 12.0f;
// The drag's step round the centre per frame.
constexpr float kTurnStep = 0.01f;
// The balls go back to their starts this often (outside the timing), so that falls keep
// happening.
constexpr int kFramesPerRound = 240;

// Serves for walls and gaps alike. The angle is in radians, measured from the +y axis toward +x.
struct SFlatPiece {
    std::uint32_t ring = 0;
    float angle = 0.0f;
};

// The place is relative to the rings' centre, not to the scene, and omega is in radians per
// second.
struct SFlatBall {
    std::uint32_t ring = 0;
    float x = 0.0f, y = 0.0f;
    float omega = 0.0f;
};

// The labyrinth's arc test over a flat list: the first piece of the ring in the arc from a
// to b, widened by half at the end the sweep moves toward; -1 when none.
int FlatSweep(const std::vector<SFlatPiece>& pieces, float a, float b, std::uint32_t ring, float half) {
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    float d = GetSignedAngleDifference(a, b);
    const bool backward = d < 0.0f;
    // The ends are swapped so that the arc runs in the positive direction from a to b, which
    // leaves one form of the test below.
    if (backward) {
        std::swap(a, b);
        d = -d;
    }
    // The swap has moved the sweep's leading end to a when it ran backward. From 0.5 to 0.2 with
    // half 0.1, the arc becomes 0.1 to 0.5 with d = 0.4: a piece at 0.15 is met and one at 0.55 is
    // not.
    if (backward)
        a -= half;
    else
        b += half;
    d += half;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].ring != ring)
            continue;
        // The piece has to lie at or after a and at or before b, with neither distance longer than
        // the widened arc. Both ends count as inside.
        const float e1 = GetSignedAngleDifference(a, pieces[i].angle);
        const float e2 = GetSignedAngleDifference(pieces[i].angle, b);
        if (e1 >= 0.0f && e2 >= 0.0f && e1 <= d && e2 <= d)
            return static_cast<int>(i);
    }
    return -1;
}

// The middle of the corridor: 80 for ring 0, then 120, 160 and 200 for ring 3.
float Radius(std::uint32_t ring) { return kInner + kCorridor * static_cast<float>(ring) + kCorridor / 2.0f; }

// One frame of the same work: the carry test of the turn, then each ball's roll, its wall
// sweep and its gap sweep, and its new place. Returns the walls met.
int FlatFrame(std::vector<SFlatPiece>& walls, std::vector<SFlatPiece>& gaps, std::vector<SFlatBall>& balls, float dt) {
    // Counts the walls and gaps met while rolling, at most one per ball; hits of the carry test
    // are left out.
    int met = 0;
    for (SFlatBall& ball : balls) {
        // With x as the first argument the angle is 0 on the +y axis and a quarter turn on +x,
        // which is the inverse of the sin and cos pairs that place the balls.
        const float theta = std::atan2(ball.x, ball.y);
        // In ring 0, mu is atan(20 / 60), about 0.322, and half is atan(12 / 60), about 0.197.
        // Both shrink in the outer rings.
        const float mu = std::atan((kCorridor / 2.0f) / (kInner + kCorridor * static_cast<float>(ball.ring)));
        const float half = std::atan(kBallRadius / (kInner + kCorridor * static_cast<float>(ball.ring)));
        // The rings turn toward larger angles, so the wall that can push a ball comes from behind
        // and the sweep looks backward. In ring 0 it reaches about 0.01 + 0.322 + 0.197 = 0.529
        // behind the ball.
        if (FlatSweep(walls, theta, theta - kTurnStep - mu, ball.ring, half) >= 0) {
            const float to = theta + kTurnStep;
            ball.x = Radius(ball.ring) * std::sin(to);
            ball.y = Radius(ball.ring) * std::cos(to);
        }
    }
    // The walls turn after the carry test, which has to see them where they stood before the step,
    // and before the roll, which meets them in their new places.
    for (SFlatPiece& wall : walls)
        wall.angle = NormalizeAngle(wall.angle + kTurnStep);
    for (SFlatPiece& gap : gaps)
        gap.angle = NormalizeAngle(gap.angle + kTurnStep);
    for (SFlatBall& ball : balls) {
        const float theta = std::atan2(ball.x, ball.y);
        // The pull is strongest at a quarter turn and fades to nothing at angle 0 and at the half
        // turn. The sign chosen by x drives the ball toward angle 0: at a quarter turn on the +x
        // side and 60 updates a second, omega falls by 10 / 60, about 0.167.
        const float g = 10.0f * std::sin(std::fabs(theta));
        ball.omega = ball.x <= 0.0f ? ball.omega + g * dt : ball.omega - g * dt;
        // The new angle uses the speed before the damping, which takes 1% per call whatever dt is.
        const float theta1 = theta + ball.omega * dt;
        ball.omega *= 0.99f;
        const float half = std::atan(kBallRadius / (kInner + kCorridor * static_cast<float>(ball.ring)));
        if (FlatSweep(walls, theta, theta1, ball.ring, half) >= 0) {
            ++met;
            // A blocked ball loses its speed, keeps its place and skips the gap sweep.
            ball.omega = 0.0f;
            continue;
        }
        // Two thirds of the corridor's half angle, about 0.214 in ring 0. The sweep looks toward
        // angle 0, the way the ball is pulled, and is not widened by the ball's radius.
        const float delta = (2.0f / 3.0f) * std::atan((kCorridor / 2.0f) /
                                                      (kInner + kCorridor * static_cast<float>(ball.ring)));
        // A gap met is counted only; the flat ball stays in its ring and rolls on.
        met += FlatSweep(gaps, theta, ball.x < 0.0f ? theta + delta : theta - delta, ball.ring, 0.0f) >= 0 ? 1 : 0;
        ball.x = Radius(ball.ring) * std::sin(theta1);
        ball.y = Radius(ball.ring) * std::cos(theta1);
    }
    return met;
}

void BM_TiltLabyrinthFrame(benchmark::State& state) {
    const float dt = 1.0f / static_cast<float>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&RegisterLabyrinthClasses);
    {
        // The objects live in a block of their own, so the pointers to them are gone before the
        // core is withdrawn at the end of the function.
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto game = DynamicCast<CTreeReliefMinigame>(hierarchy->NewObject("Tilt", "CTreeReliefMinigame", root));
        const auto rings =
            DynamicCast<CTreeReliefMGLabyrinth>(hierarchy->NewObject("Rings", "CTreeReliefMGLabyrinth", game));
        if (!game || !rings) {
            state.SkipWithError("the tilt labyrinth's classes are not registered");
            return;
        }
        rings->SetWidth(480.0f);
        rings->SetHeight(480.0f);
        // The pivot is the middle of the 480 by 480 square, which puts the rings' centre at (512,
        // 384), the point that the balls and the pointer are placed around. The outermost wall
        // radius, 60 + 4 * 40 = 220, fits in the half width of 240.
        rings->SetPivot({240.0f, 240.0f});
        rings->SetPosition({512.0f, 384.0f});
        const auto set = [](CHierarchyObject& object, const char* name, const std::string& text) {
            object.FindProperty(name, "")->SetText(text);
        };
        set(*rings, "Inner Circle Radius", "60");
        set(*rings, "Corridor Width", "40");
        set(*rings, "Ball Radius", "12");
        set(*rings, "Number of Circles", "4");
        set(*rings, "Number of walls", std::to_string(kWalls));
        set(*rings, "Number of gaps", std::to_string(kGaps));
        std::vector<SFlatPiece> walls, gaps;
        // The count fields have to be set before this, as the walls are fetched by index. Taking i
        // modulo 4 puts 16 walls in each ring.
        for (int i = 0; i < kWalls; ++i) {
            const auto& wall = rings->GetWalls()[static_cast<std::size_t>(i)];
            set(*wall, "Ring", std::to_string(static_cast<std::uint32_t>(i) % kRings));
            set(*wall, "Angle", std::to_string(static_cast<float>(i) * 23.7f));
            // The field takes degrees and the flat copy keeps radians of the opposite sign: wall 1
            // has 23.7 in the field and about -0.414 here.
            walls.push_back({static_cast<std::uint32_t>(i) % kRings,
                             NormalizeAngle(-static_cast<float>(i) * 23.7f * 3.1415927f / 180.0f)});
        }
        // The gaps go to rings 0 to 2, leaving the last ring without one.
        for (int i = 0; i < kGaps; ++i) {
            const auto& gap = rings->GetGaps()[static_cast<std::size_t>(i)];
            set(*gap, "Ring", std::to_string(static_cast<std::uint32_t>(i) % (kRings - 1)));
            set(*gap, "Angle", std::to_string(static_cast<float>(i) * 41.3f + 7.0f));
            gaps.push_back({static_cast<std::uint32_t>(i) % (kRings - 1),
                            NormalizeAngle(-(static_cast<float>(i) * 41.3f + 7.0f) * 3.1415927f / 180.0f)});
        }
        std::string list;
        std::vector<SFlatBall> flat;
        for (int i = 0; i < kBalls; ++i) {
            const auto ball = DynamicCast<CTreeReliefMGBall>(
                hierarchy->NewObject("Ball" + std::to_string(i), "CTreeReliefMGBall", game));
            const std::uint32_t ring = static_cast<std::uint32_t>(i) % kRings;
            // Balls i and i + 4 share a ring but start 4 * 0.77 = 3.08 radians apart, nearly on
            // opposite sides.
            const float angle = 0.4f + 0.77f * static_cast<float>(i);
            ball->SetPositionAbsolute(
                {512.0f + Radius(ring) * std::sin(angle), 384.0f + Radius(ring) * std::cos(angle)});
            flat.push_back({ring, Radius(ring) * std::sin(angle), Radius(ring) * std::cos(angle), 0.0f});
            list += (list.empty() ? "" : "|") + FormatGuid(ball->GetGuid());
        }
        set(*game, "Balls", list);
        set(*game, "Labyrinth", FormatGuid(rings->GetGuid()));
        // The balls and the labyrinth are linked by GUID before this, so the game starts with its
        // whole board known.
        game->Activate();
        if (!game->IsInteractive()) {
            state.SkipWithError("the minigame did not start");
            return;
        }
        const std::vector<SFlatBall> flatStart = flat;
        const std::vector<SFlatPiece> wallsStart = walls, gapsStart = gaps;
        std::vector<std::shared_ptr<CTreeReliefMGBall>> balls;
        for (std::size_t i = 0; i < game->GetBallCount(); ++i)
            balls.push_back(game->GetBall(i));
        SDragGestureEventInfo drag;
        float pointer = 0.0f;
        // Straight along +y from the centre, which matches the pointer's starting angle of 0.
        drag.position = {512.0f, 384.0f + 200.0f};
        rings->DragStart(drag);
        double oursSeconds = 0.0, theirsSeconds = 0.0;
        long long frames = 0, allocations = 0, met = 0;
        int round = 0;
        for (auto _ : state) {
            // The counter is raised before the test, so the resets fall at the start of iterations
            // 240, 480 and so on, ahead of the clock. Both boards go back together, or they would
            // drift into different work.
            if (++round == kFramesPerRound) {
                round = 0;
                game->Reset();
                flat = flatStart;
                walls = wallsStart;
                gaps = gapsStart;
            }
            // The pointer's next place round the centre (the seam straight above skipped).
            pointer += kTurnStep;
            if (pointer > 3.0f)
                pointer = -3.0f;
            drag.position = {512.0f + 200.0f * std::sin(pointer), 384.0f + 200.0f * std::cos(pointer)};
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            rings->DragUpdate(drag);
            rings->Update(dt);
            for (const auto& ball : balls)
                ball->Update(dt);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            // Summing the result also keeps the compiler from dropping the reference's work, since
            // met is tested after the loop.
            met += FlatFrame(walls, gaps, flat, dt);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // The reference's sweeps must have met walls and gaps, or it measured nothing.
        if (frames > kFramesPerRound && met == 0)
            state.SkipWithError("the reference's sweeps met nothing");
        for (const SFlatBall& ball : flat)
            if (!std::isfinite(ball.x) || !std::isfinite(ball.y))
                state.SkipWithError("the reference's balls left the plane");
        bool moved = false;
        for (const auto& ball : balls) {
            if (!std::isfinite(ball->GetPositionAbsolute().x))
                state.SkipWithError("a ball left the plane");
            const vec2 at = ball->GetPositionAbsolute(), from = ball->GetStartPosition();
            moved = moved || std::fabs(at.x - from.x) > 0.01f || std::fabs(at.y - from.y) > 0.01f;
        }
        // The library tries short runs first to choose an iteration count, and in those little may
        // have moved yet, so the test waits for more than one round.
        if (frames > kFramesPerRound && (!moved || rings->GetRotation() == 0.0f))
            state.SkipWithError("the rings or the balls never moved");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        // Clears the objects while the core is still set.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_TiltLabyrinthFrame)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
