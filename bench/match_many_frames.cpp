// The match-many board's frames: one Update(1/60) of a full 30 x 15 board at rest, and one of
// its 450 gems each falling one tile (state 4, from a tile height above). The reference, in the
// same run, is a plain loop over a flat array doing the same Euler steps and arrival tests (at
// rest: the speed cleared and the idle delay counted down), whose positions are checked against
// the board's. Prints the ratios, the mean and worst milliseconds per frame and the
// allocations per frame. A whole fall with a gem hovered, whose group is searched again after
// the frame's landings, counts its frames' allocations.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/matchmany_classes.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/group.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/match_many_board.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kColumns = 30, kRows = 15;
constexpr float kTile = 25.0f;
constexpr float kStep = 1.0f / 60.0f;

struct FlatObject {
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f, idle = 0.5f;
    int state = 0;
};

// The object's fall and rest over the flat array, as the board's objects step.
void StepFlat(std::vector<FlatObject>& objects, float dt) {
    for (FlatObject& o : objects) {
        if (o.state == 4) {
            o.y += o.vy * dt;
            o.vy += 400.0f * dt;
            o.x += o.vx * dt;
            int arrivals = 0;
            if (o.y > 0.0f) {
                o.y = 0.0f;
                ++arrivals;
            }
            if ((o.vx >= 0.0f && o.x >= 0.0f) || (o.vx < 0.0f && o.x < 0.0f)) {
                o.x = 0.0f;
                ++arrivals;
            }
            if (arrivals == 2)
                o.state = 0;
        } else if (o.state == 0) {
            o.vx = o.vy = 0.0f;
            if (o.idle > 0.0f)
                o.idle -= dt;
        }
    }
}

struct Board {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CMatchManyMinigame> game;
    std::vector<std::shared_ptr<CMMObject>> gems;

    Board() {
        hierarchy = CreateHierarchy(false, false);
        game = BuildMatchManyBenchBoard(
            *hierarchy, kColumns, kRows, kTile, {{"CMMGem", "Red"}, {"CMMGem", "Green"}, {"CMMGem", "Blue"}, {"CMMGem", "Yellow"}},
            false, [](std::size_t k) { return k * 7 + k / kColumns; }, &gems);
        // Every gem's first rest, so the frames measured are steady ones.
        hierarchy->Update(kStep);
    }
    ~Board() { hierarchy->Clear(); }
    // Every gem one tile above its own, from rest.
    void LiftAll() {
        for (const auto& gem : gems)
            gem->StopAnimations();
        hierarchy->Update(kStep);
        for (const auto& gem : gems) {
            gem->SetState(CMMObject::kResting);
            gem->SetPosition({0.0f, -kTile});
            gem->SetState(CMMObject::kMovingIn);
        }
    }
};

void Run(benchmark::State& state, bool falling) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddMatchManyClassRows);
    {
        Board board;
        if (board.gems.size() != static_cast<std::size_t>(kColumns * kRows) ||
            std::any_of(board.gems.begin(), board.gems.end(), [](const auto& gem) { return !gem; })) {
            state.SkipWithError("the board did not clone a gem onto every tile");
            return;
        }
        std::vector<FlatObject> flat(board.gems.size());
        double oursSeconds = 0.0, theirsSeconds = 0.0, worst = 0.0;
        long long allocations = 0;
        bool same = true;
        for (auto _ : state) {
            state.PauseTiming();
            if (falling) {
                board.LiftAll();
                for (FlatObject& o : flat)
                    o = FlatObject{0.0f, -kTile, -200.0f, 0.0f, 0.5f, 4};
            }
            state.ResumeTiming();
            const long long before = AllocationCount();
            const auto begin = std::chrono::steady_clock::now();
            board.hierarchy->Update(kStep);
            const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - before;
            const auto flatBegin = std::chrono::steady_clock::now();
            StepFlat(flat, kStep);
            benchmark::DoNotOptimize(flat.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - flatBegin).count();
            oursSeconds += ours;
            worst = std::max(worst, ours);
            state.PauseTiming();
            for (std::size_t k = 0; k < flat.size() && same; ++k)
                same = std::fabs(board.gems[k]->GetPosition().y - flat[k].y) < 1e-4f &&
                       board.gems[k]->GetState() == flat[k].state;
            state.ResumeTiming();
        }
        if (!same)
            state.SkipWithError("the board's gems did not step as the flat reference");
        const double frames = static_cast<double>(state.iterations());
        state.counters["mean_ms_per_frame"] = oursSeconds / frames * 1e3;
        state.counters["worst_ms_per_frame"] = worst * 1e3;
        state.counters["reference_ms_per_frame"] = theirsSeconds / frames * 1e3;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    }
    SetEngineCore(nullptr);
}

void BM_MatchManyBoardAtRest(benchmark::State& state) { Run(state, false); }
void BM_MatchManyBoardFalling(benchmark::State& state) { Run(state, true); }

// Every gem falling from a tile above until all rest again, with one gem hovered: the frame
// its gems land in searches the hovered gem's group again. The frames from the lift to the
// rest, their mean and worst milliseconds and their allocations, and the median over the falls
// of each fall's worst frame (the landing frame), which a loaded machine's stalls of single
// frames leave as it is.
void BM_MatchManyLandingsWhileHovered(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddMatchManyClassRows);
    {
        Board board;
        // The board's kinds never meet side by side, so the hovered gem's group is itself
        // alone: each landing still searches it and its neighbours.
        const auto hovered = DynamicCast<CMMGem>(board.gems[static_cast<std::size_t>(kColumns * kRows / 2)]);
        if (hovered)
            hovered->HighlightGroup();
        if (!hovered || !hovered->IsHovered()) {
            state.SkipWithError("no gem hovered");
            return;
        }
        const auto resting = [&] {
            return std::all_of(board.gems.begin(), board.gems.end(),
                               [](const auto& gem) { return gem->GetState() == CMMObject::kResting; });
        };
        double seconds = 0.0, worst = 0.0, frames = 0.0;
        std::vector<double> fallWorst;
        long long allocations = 0;
        bool landed = true;
        for (auto _ : state) {
            state.PauseTiming();
            board.LiftAll();
            state.ResumeTiming();
            double worstOfFall = 0.0;
            int frame = 0;
            for (; frame < 600; ++frame) {
                const long long before = AllocationCount();
                const auto begin = std::chrono::steady_clock::now();
                board.hierarchy->Update(kStep);
                const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                allocations += AllocationCount() - before;
                seconds += taken;
                worst = std::max(worst, taken);
                worstOfFall = std::max(worstOfFall, taken);
                state.PauseTiming();
                const bool still = resting();
                state.ResumeTiming();
                if (still)
                    break;
            }
            state.PauseTiming();
            fallWorst.push_back(worstOfFall);
            state.ResumeTiming();
            frames += frame + 1;
            landed = landed && frame > 0 && frame < 600 && hovered->IsHovered();
        }
        if (!landed)
            state.SkipWithError("the gems did not land while one was hovered");
        state.counters["mean_ms_per_frame"] = frames > 0.0 ? seconds / frames * 1e3 : 0.0;
        state.counters["worst_ms_per_frame"] = worst * 1e3;
        if (!fallWorst.empty()) {
            const auto middle = fallWorst.begin() + static_cast<std::ptrdiff_t>(fallWorst.size() / 2);
            std::nth_element(fallWorst.begin(), middle, fallWorst.end());
            state.counters["median_fall_worst_ms"] = *middle * 1e3;
        }
        state.counters["frames_per_fall"] = frames / static_cast<double>(state.iterations());
        state.counters["allocations_per_frame"] = frames > 0.0 ? static_cast<double>(allocations) / frames : 0.0;
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_MatchManyBoardAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchManyBoardFalling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchManyLandingsWhileHovered)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
