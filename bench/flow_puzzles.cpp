// The circuit's power pass and the pipes' flow check, each on a board of its designed upper
// size, and the skip frame of each that completes every turn at once (one pass or check per
// piece). The circuit: 60 fragments, two of them sources, joined by 50 tee connectors along a
// chain whose side arms meet eight shared fragments, so the spread runs into loops; the pipes:
// a 10 x 10 grid of pieces along one winding clean path from the origin to the outflow. The
// reference, in the same run and on the same boards, is a plain breadth-first flood over flat
// arrays of side masks and neighbour indices; its result is checked against the board's.
// Prints the ratios and the allocations per pass or check.
#include "minigames/flow/circuit_connector.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/flow/circuit_minigame.h"
#include "minigames/flow/flow_classes.h"
#include "minigames/flow/pipes_element.h"
#include "minigames/flow/pipes_minigame.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kFragments = 60;
constexpr int kConnectors = 50;
constexpr int kSideFragments = 8;
constexpr int kGridSide = 10;

std::shared_ptr<CBaseScene2D> MakeScene(CHierarchy& hierarchy) {
    const auto scene = DynamicCast<CBaseScene2D>(hierarchy.NewObject("Scene", "CBaseScene2D", hierarchy.GetRoot()));
    scene->SetCameraPosition({0.0f, 0.0f});
    scene->SetCameraSize(scene->GetReferenceSize());
    return scene;
}

void LoadTree(CHierarchyObject& object) {
    object.OnLoaded();
    for (CHierarchyObject* child : object.GetChildren())
        LoadTree(*child);
}

// The circuit: chain fragments 0..50 (sources 0 and 30), connector i between fragment i above
// and i + 1 below with its right arm on side fragment 51 + i % 8, and fragment 59 alone, the
// target, so that the finish test never succeeds.
struct SCircuitBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CCircuitMinigame> circuit;
    std::vector<std::shared_ptr<CCircuitFragment>> fragments;
    std::vector<std::shared_ptr<CCircuitConnector>> connectors;
};

SCircuitBoard BuildCircuit() {
    SCircuitBoard made;
    made.hierarchy = CreateHierarchy(false, false);
    const auto scene = MakeScene(*made.hierarchy);
    made.circuit = DynamicCast<CCircuitMinigame>(made.hierarchy->NewObject("Circuit", "CCircuitMinigame", scene));
    for (int i = 0; i < kFragments; ++i) {
        const auto fragment = DynamicCast<CCircuitFragment>(
            made.hierarchy->NewObject("Fragment " + std::to_string(i), "CCircuitFragment", made.circuit));
        fragment->SetPowerSource(i == 0 || i == 30);
        made.fragments.push_back(fragment);
    }
    for (int i = 0; i < kConnectors; ++i) {
        const auto connector = DynamicCast<CCircuitConnector>(
            made.hierarchy->NewObject("Connector " + std::to_string(i), "CCircuitConnector", made.circuit));
        FlowOpenings tee{};
        tee[kFlowUp] = tee[kFlowRight] = tee[kFlowDown] = true;
        connector->SetOpenings(tee);
        connector->SetSideReference(kFlowUp, made.fragments[static_cast<std::size_t>(i)]);
        connector->SetSideReference(kFlowDown, made.fragments[static_cast<std::size_t>(i + 1)]);
        connector->SetSideReference(kFlowRight, made.fragments[static_cast<std::size_t>(51 + i % kSideFragments)]);
        made.connectors.push_back(connector);
    }
    made.circuit->Targets().push_back(made.fragments.back());
    LoadTree(*made.circuit);
    made.circuit->InitMinigame();
    return made;
}

// The reference's circuit: per connector its open sides' fragments, per fragment its connectors.
struct SFlatCircuit {
    std::vector<std::array<std::int32_t, 4>> sides;  // -1 where closed or empty
    std::vector<std::int32_t> first;                 // offsets into attached, per fragment
    std::vector<std::int32_t> attached;
    std::vector<std::int32_t> sources;
    std::vector<std::uint8_t> powered;
    std::vector<std::uint8_t> connectorPower;
    std::vector<std::int32_t> queue;
};

SFlatCircuit FlattenCircuit(const SCircuitBoard& made) {
    SFlatCircuit flat;
    const auto indexOf = [&made](const std::shared_ptr<CCircuitFragment>& fragment) {
        for (std::size_t i = 0; i < made.fragments.size(); ++i)
            if (made.fragments[i] == fragment)
                return static_cast<std::int32_t>(i);
        return -1;
    };
    for (const auto& connector : made.connectors) {
        std::array<std::int32_t, 4> sides{-1, -1, -1, -1};
        for (const FlowSide side : {kFlowUp, kFlowRight, kFlowDown, kFlowLeft})
            if (const auto fragment = connector->GetSide(side); fragment && connector->ConnectsTo(*fragment))
                sides[side] = indexOf(fragment);
        flat.sides.push_back(sides);
    }
    flat.first.push_back(0);
    for (std::size_t f = 0; f < made.fragments.size(); ++f) {
        for (std::size_t c = 0; c < flat.sides.size(); ++c)
            for (const std::int32_t side : flat.sides[c])
                if (side == static_cast<std::int32_t>(f)) {
                    flat.attached.push_back(static_cast<std::int32_t>(c));
                    break;
                }
        flat.first.push_back(static_cast<std::int32_t>(flat.attached.size()));
        if (made.fragments[f]->IsPowerSource())
            flat.sources.push_back(static_cast<std::int32_t>(f));
    }
    flat.powered.assign(made.fragments.size(), 0);
    flat.connectorPower.assign(made.connectors.size(), 0);
    flat.queue.reserve(made.fragments.size());
    return flat;
}

// Fragments reached from the sources through connectors; a connector carries power when a
// reached fragment touches it and it links two different fragments.
void ReferencePowerPass(SFlatCircuit& flat) {
    std::fill(flat.powered.begin(), flat.powered.end(), 0);
    flat.queue.clear();
    for (const std::int32_t source : flat.sources) {
        flat.powered[static_cast<std::size_t>(source)] = 1;
        flat.queue.push_back(source);
    }
    for (std::size_t head = 0; head < flat.queue.size(); ++head) {
        const auto f = static_cast<std::size_t>(flat.queue[head]);
        for (std::int32_t e = flat.first[f]; e < flat.first[f + 1]; ++e)
            for (const std::int32_t next : flat.sides[static_cast<std::size_t>(flat.attached[static_cast<std::size_t>(e)])])
                if (next >= 0 && flat.powered[static_cast<std::size_t>(next)] == 0) {
                    flat.powered[static_cast<std::size_t>(next)] = 1;
                    flat.queue.push_back(next);
                }
    }
    for (std::size_t c = 0; c < flat.sides.size(); ++c) {
        std::int32_t one = -1;
        bool two = false;
        bool touched = false;
        for (const std::int32_t side : flat.sides[c]) {
            if (side < 0)
                continue;
            touched = touched || flat.powered[static_cast<std::size_t>(side)] != 0;
            if (one < 0)
                one = side;
            else if (side != one)
                two = true;
        }
        flat.connectorPower[c] = touched && two ? 1 : 0;
    }
}

bool CircuitAgrees(const SCircuitBoard& made, const SFlatCircuit& flat) {
    for (std::size_t f = 0; f < made.fragments.size(); ++f)
        if (made.fragments[f]->IsPowered() != (flat.powered[f] != 0))
            return false;
    for (std::size_t c = 0; c < made.connectors.size(); ++c)
        if (made.connectors[c]->HasPower() != (flat.connectorPower[c] != 0))
            return false;
    return true;
}

template <class Ours, class Theirs>
void TimeBoth(benchmark::State& state, Ours ours, Theirs theirs, const char* perName, double perIteration) {
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        ours();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += AllocationCount() - before;
        begin = std::chrono::steady_clock::now();
        theirs();
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["us_ours"] = oursSeconds / runs * 1e6;
    state.counters["us_reference"] = theirsSeconds / runs * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
    state.counters[perName] = static_cast<double>(allocations) / runs / perIteration;
}

void BM_CircuitPowerPass(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddFlowClassRows);
    {
        SCircuitBoard made = BuildCircuit();
        SFlatCircuit flat = FlattenCircuit(made);
        made.circuit->RecomputePower();
        ReferencePowerPass(flat);
        if (!CircuitAgrees(made, flat))
            state.SkipWithError("the circuit and the reference disagree");
        TimeBoth(
            state, [&] { made.circuit->RecomputePower(); },
            [&] {
                ReferencePowerPass(flat);
                benchmark::DoNotOptimize(flat.powered.data());
            },
            "allocations_per_pass", 1.0);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// A skip whose solution is the current state: every connector's turn completes in one frame
// and runs a pass of its own; the reference floods once per connector as well.
void BM_CircuitSkipFrame(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddFlowClassRows);
    {
        SCircuitBoard made = BuildCircuit();
        SFlatCircuit flat = FlattenCircuit(made);
        made.circuit->RecomputePower();
        const auto frame = [&] {
            for (const auto& connector : made.connectors)
                connector->Update(CCircuitConnector::kRotationDuration);
        };
        made.circuit->Solve();
        frame();
        ReferencePowerPass(flat);
        if (!CircuitAgrees(made, flat) || made.connectors.front()->IsTurning())
            state.SkipWithError("the skip frame and the reference disagree");
        TimeBoth(
            state,
            [&] {
                made.circuit->Solve();
                frame();
            },
            [&] {
                for (int c = 0; c < kConnectors; ++c)
                    ReferencePowerPass(flat);
                benchmark::DoNotOptimize(flat.powered.data());
            },
            "allocations_per_pass", kConnectors);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// The pipes: one path through every cell, row by row and back, from the origin at the top left.
struct SPipesBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CPipesMinigame> pipes;
    std::vector<std::shared_ptr<CPipesElement>> pieces;  // row by row
};

std::array<int, 2> PathCell(int step) {
    const int row = step / kGridSide;
    const int offset = step % kGridSide;
    return {row % 2 == 0 ? offset : kGridSide - 1 - offset, row};
}

FlowSide Towards(const std::array<int, 2>& from, const std::array<int, 2>& to) {
    if (to[0] > from[0])
        return kFlowRight;
    if (to[0] < from[0])
        return kFlowLeft;
    return to[1] > from[1] ? kFlowDown : kFlowUp;
}

SPipesBoard BuildPipes() {
    SPipesBoard made;
    made.hierarchy = CreateHierarchy(false, false);
    const auto scene = MakeScene(*made.hierarchy);
    made.pipes = DynamicCast<CPipesMinigame>(made.hierarchy->NewObject("Pipes", "CPipesMinigame", scene));
    made.pipes->SetKeepColors(true);
    made.pieces.resize(kGridSide * kGridSide);
    const int last = kGridSide * kGridSide - 1;
    for (int step = 0; step <= last; ++step) {
        const std::array<int, 2> cell = PathCell(step);
        FlowOpenings open{};
        if (step > 0)
            open[Towards(cell, PathCell(step - 1))] = true;
        if (step < last)
            open[Towards(cell, PathCell(step + 1))] = true;
        else
            open[Towards(cell, PathCell(step - 1))] = true;
        const auto piece = DynamicCast<CPipesElement>(
            made.hierarchy->NewObject("Pipe " + std::to_string(step), "CPipesElement", made.pipes));
        piece->SetPosition({100.0f * static_cast<float>(cell[0]), 100.0f * static_cast<float>(cell[1])});
        piece->SetOpenings(open);
        piece->SetRoles(step == 0, step == last, false);
        made.pieces[static_cast<std::size_t>(cell[1] * kGridSide + cell[0])] = piece;
    }
    made.pipes->OnLoaded();
    made.pipes->Activate();
    return made;
}

// The reference's grid: per cell its open sides as a mask and its four neighbours' cells.
struct SFlatPipes {
    std::vector<std::uint8_t> open;
    std::vector<std::array<std::int32_t, 4>> next;
    std::vector<std::uint8_t> filled;
    std::vector<std::uint8_t> leaking;
    std::vector<std::int32_t> queue;
    std::int32_t origin = 0;
    std::int32_t outflow = 0;
};

SFlatPipes FlattenPipes(const SPipesBoard& made) {
    SFlatPipes flat;
    for (int row = 0; row < kGridSide; ++row)
        for (int column = 0; column < kGridSide; ++column) {
            const auto& piece = made.pieces[static_cast<std::size_t>(row * kGridSide + column)];
            std::uint8_t mask = 0;
            for (const FlowSide side : {kFlowUp, kFlowRight, kFlowDown, kFlowLeft})
                mask = static_cast<std::uint8_t>(mask | (piece->IsOpen(side) ? 1u << side : 0u));
            flat.open.push_back(mask);
            const auto at = [](int c, int r) { return c < 0 || r < 0 || c >= kGridSide || r >= kGridSide ? -1 : r * kGridSide + c; };
            flat.next.push_back({at(column, row - 1), at(column + 1, row), at(column, row + 1), at(column - 1, row)});
            if (piece->IsOrigin())
                flat.origin = row * kGridSide + column;
            if (piece->IsOutflow())
                flat.outflow = row * kGridSide + column;
        }
    flat.filled.assign(flat.open.size(), 0);
    flat.leaking.assign(flat.open.size(), 0);
    flat.queue.reserve(flat.open.size());
    return flat;
}

// Breadth first from the origin; a piece with an opening that meets no opening back leaks and
// passes nothing on. Solved when the outflow is reached and nothing leaks.
bool ReferenceFlood(SFlatPipes& flat) {
    std::fill(flat.filled.begin(), flat.filled.end(), 0);
    std::fill(flat.leaking.begin(), flat.leaking.end(), 0);
    flat.queue.clear();
    flat.queue.push_back(flat.origin);
    flat.filled[static_cast<std::size_t>(flat.origin)] = 1;
    bool clean = true;
    for (std::size_t head = 0; head < flat.queue.size(); ++head) {
        const auto u = static_cast<std::size_t>(flat.queue[head]);
        bool leaks = false;
        for (std::size_t side = 0; side < 4; ++side) {
            if ((flat.open[u] & (1u << side)) == 0)
                continue;
            const std::int32_t v = flat.next[u][side];
            leaks = leaks || v < 0 || (flat.open[static_cast<std::size_t>(v)] & (1u << ((side + 2) % 4))) == 0;
        }
        if (leaks) {
            flat.leaking[u] = 1;
            clean = false;
            continue;
        }
        for (std::size_t side = 0; side < 4; ++side)
            if ((flat.open[u] & (1u << side)) != 0) {
                const auto v = static_cast<std::size_t>(flat.next[u][side]);
                if (flat.filled[v] == 0) {
                    flat.filled[v] = 1;
                    flat.queue.push_back(static_cast<std::int32_t>(v));
                }
            }
    }
    return clean && flat.filled[static_cast<std::size_t>(flat.outflow)] != 0;
}

bool PipesAgree(const SPipesBoard& made, const SFlatPipes& flat) {
    for (std::size_t i = 0; i < made.pieces.size(); ++i)
        if (made.pieces[i]->filled != (flat.filled[i] != 0) || made.pieces[i]->leaking != (flat.leaking[i] != 0))
            return false;
    return made.pipes->IsSolvedPending();
}

void BM_PipesCheckFlow(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddFlowClassRows);
    {
        SPipesBoard made = BuildPipes();
        SFlatPipes flat = FlattenPipes(made);
        made.pipes->CheckFlow();
        if (!ReferenceFlood(flat) || !PipesAgree(made, flat))
            state.SkipWithError("the pipes and the reference disagree");
        bool solved = false;
        TimeBoth(
            state, [&] { made.pipes->CheckFlow(); },
            [&] {
                solved = ReferenceFlood(flat);
                benchmark::DoNotOptimize(solved);
            },
            "allocations_per_check", 1.0);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// The skip: every piece turns back to state 0 (where it stands already) and ends its turn in
// one frame, each end a flow check of its own; the reference floods once per piece as well.
void BM_PipesSkipFrame(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddFlowClassRows);
    {
        SPipesBoard made = BuildPipes();
        SFlatPipes flat = FlattenPipes(made);
        const auto frame = [&] {
            for (const auto& piece : made.pieces)
                piece->Update(made.pipes->GetRotationTime());
        };
        made.pipes->Solve();
        frame();
        if (!ReferenceFlood(flat) || !PipesAgree(made, flat) || made.pieces.front()->IsTurning())
            state.SkipWithError("the skip frame and the reference disagree");
        bool solved = false;
        TimeBoth(
            state,
            [&] {
                made.pipes->Solve();
                frame();
            },
            [&] {
                for (int i = 0; i < kGridSide * kGridSide; ++i)
                    solved = ReferenceFlood(flat);
                benchmark::DoNotOptimize(solved);
            },
            "allocations_per_check", kGridSide * kGridSide);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_CircuitPowerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircuitSkipFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipesCheckFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipesSkipFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
