// The sokoban board's play on open boards of 10 x 10, 30 x 30 and 60 x 60 squares, with 0 and
// 8 traps: FindWalkPath per click against a plain search over a flat grid (breadth first
// without traps, a binary-heap Dijkstra with them, both pricing a threatened square as the
// board does), whose costs are checked against the board's walks first; and the cost of a walk
// frame (the player carried along a row by UpdateWalk) against a plain frame that computes the
// same curve point and moves a marker over a flat occupancy grid, with the allocations a frame
// makes.
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_classes.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>
#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// One sixty-fourth of a second is exact in binary, so the plain frames' step of 10 * kFrame =
// 0.15625 adds up without rounding error.
constexpr float kFrame = 1.0f / 64.0f;

struct SBenchBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CSokobanBoard> board;
    std::shared_ptr<CSokobanPlayer> player;
    int size = 0;
};

// The found property is used unchecked, so the name has to be one that the object's class really
// has. Coordinates and flags go in as text too, as in "0" for a trap's Is Movable.
void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* property, const std::string& text) {
    object->FindProperty(property, "")->SetText(text);
}

// An open board with the player in the top-left corner and traps (the default plus-shaped
// field) on squares of their own away from the top row.
SBenchBoard MakeBoard(int size, int traps) {
    // The size has to be at least 4, because the trap rows are drawn modulo size - 3. The board
    // measures 10 units per square, a scale that BM_SokobanWalkFrame relies on when it divides a
    // point by 10 to find its square.
    SBenchBoard made;
    made.size = size;
    made.hierarchy = CreateHierarchy(false, false);
    made.board = DynamicCast<CSokobanBoard>(made.hierarchy->NewObject("Board", "CSokobanBoard", nullptr));
    made.board->SetWidth(10.0f * static_cast<float>(size));
    made.board->SetHeight(10.0f * static_cast<float>(size));
    const std::string wall(static_cast<std::size_t>(size) + 2, '#');
    std::string text = wall;
    for (int row = 0; row < size; ++row)
        text += "\\n#" + std::string(static_cast<std::size_t>(size), ' ') + "#";
    // A goal no block reaches keeps the board unsolved, so every walk counts.
    text.replace(text.size() - 2, 1, ".");
    // The goal has just replaced the last inner square: the text ends in the border's '#', so
    // size() - 2 is the character before it, square (9, 9) on a 10 x 10 board. The closing wall is
    // added after that, since it would shift the position.
    SetText(made.board, "Board Layout", text + "\\n" + wall);
    made.player = DynamicCast<CSokobanPlayer>(made.hierarchy->NewObject("Player", "CSokobanPlayer", made.board));
    SetText(made.player, "Initial coordinate (X)", "0");
    SetText(made.player, "Initial coordinate (Y)", "0");
    // The seed depends only on size and traps, so a given pair gets the same board in each run and
    // its timings can be compared.
    std::mt19937 random(static_cast<unsigned>(size * 31 + traps));
    for (int k = 0; k < traps; ++k) {
        auto trap = made.hierarchy->NewObject("Trap " + std::to_string(k), "CSokobanTrap", made.board);
        SetText(trap, "Is Movable", "0");
        // For size 10 the column is 1 + 0..7, so 1 to 8, and the row below is 2 + 0..6, so 2 to 8.
        // Row 0, where the player starts and the timed walk runs, never receives a trap.
        SetText(trap, "Initial coordinate (X)", std::to_string(1 + static_cast<int>(random() % (size - 2))));
        SetText(trap, "Initial coordinate (Y)", std::to_string(2 + static_cast<int>(random() % (size - 3))));
    }
    // The layout, the player and the traps are all set before this first update, which parses the
    // text into cells. Callers can use GetCellAt as soon as MakeBoard returns.
    made.board->Update(0.0f);
    return made;
}

// The flat grid the reference searches: passable squares and threatened ones.
struct SFlatGrid {
    int size = 0;
    std::vector<char> passable;
    std::vector<char> threatened;
};

SFlatGrid Flatten(const SBenchBoard& made) {
    SFlatGrid grid;
    grid.size = made.size;
    const auto count = static_cast<std::size_t>(made.size * made.size);
    grid.passable.assign(count, 0);
    grid.threatened.assign(count, 0);
    for (int row = 0; row < made.size; ++row)
        for (int column = 0; column < made.size; ++column) {
            const auto cell = made.board->GetCellAt(column, row);
            const auto at = static_cast<std::size_t>(row * made.size + column);
            // The player's own square comes out impassable because it is occupied. That does no
            // harm to a search from it: ReferenceCost never tests the start, and its cost of 0
            // keeps it from being entered again.
            grid.passable[at] = cell->IsWalkable() && !cell->GetOccupant() ? 1 : 0;
            grid.threatened[at] = made.board->IsCellThreatened(cell) ? 1 : 0;
        }
    return grid;
}

// Breadth first when nothing is threatened, else a binary-heap Dijkstra; the target's cost.
float ReferenceCost(const SFlatGrid& grid, int from, int to, bool withTraps) {
    const int n = grid.size;
    // A path that visits no square twice has fewer than n * n steps, so one threatened square
    // outweighs any detour: on 10 x 10 it costs 101 against at most 99 plain steps. The sums are
    // whole numbers, and even 3600 squares at 3601 each stay below 2^24, so floats hold them
    // exactly and the costs can be compared with ==.
    const float threatenedStep = static_cast<float>(n) * static_cast<float>(n) + 1.0f;
    std::vector<float> cost(static_cast<std::size_t>(n * n), 3.4028235e38f);
    cost[static_cast<std::size_t>(from)] = 0.0f;
    // Squares are numbered row * n + column, and the edge tests stop a step from wrapping into the
    // next row. With n = 10, square 23 is column 3, row 2, and visits 22, 24, 13 and 33.
    const auto neighbours = [&](int at, const std::function<void(int)>& visit) {
        const int column = at % n, row = at / n;
        if (column > 0)
            visit(at - 1);
        if (column + 1 < n)
            visit(at + 1);
        if (row > 0)
            visit(at - n);
        if (row + 1 < n)
            visit(at + n);
    };
    // Each step costs 1 in this branch and threatened squares are not looked at, so it gives the
    // right answer only on a board without traps. Callers pass traps > 0 to choose.
    if (!withTraps) {
        std::deque<int> open{from};
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            if (at == to)
                return cost[static_cast<std::size_t>(at)];
            neighbours(at, [&](int next) {
                // A cost above 3e38 means the square has not been reached yet. It is set when the
                // square is queued, not when it is taken out, so a square enters the queue only
                // once and its first cost is the shortest.
                if (grid.passable[static_cast<std::size_t>(next)] && cost[static_cast<std::size_t>(next)] > 3e38f) {
                    cost[static_cast<std::size_t>(next)] = cost[static_cast<std::size_t>(at)] + 1.0f;
                    open.push_back(next);
                }
            });
        }
        // No walk can cost -1, so an unreachable target never matches a cost from WalkCost.
        return -1.0f;
    }
    using Entry = std::pair<float, int>;
    // std::greater turns the queue into a min-heap, which puts the cheapest entry on top; equal
    // costs are ordered by square number.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({0.0f, from});
    while (!open.empty()) {
        // The entry is copied out because pop() destroys the one that top() refers to.
        const auto [best, at] = open.top();
        open.pop();
        // A square that gets cheaper is pushed again and its older entry stays in the heap. When
        // that entry surfaces, its cost is above the recorded one and it is dropped.
        if (best > cost[static_cast<std::size_t>(at)])
            continue;
        if (at == to)
            return best;
        neighbours(at, [&](int next) {
            if (!grid.passable[static_cast<std::size_t>(next)])
                return;
            const float sum = best + (grid.threatened[static_cast<std::size_t>(next)] ? threatenedStep : 1.0f);
            if (sum < cost[static_cast<std::size_t>(next)]) {
                cost[static_cast<std::size_t>(next)] = sum;
                open.push({sum, next});
            }
        });
    }
    return -1.0f;
}

// Prices a walk by the same rule as ReferenceCost. Counting begins at the second square, as the
// start is free: five squares on a 10 x 10 board, one of the last four threatened, cost 3 + 101 =
// 104. An empty walk costs 0.
float WalkCost(const SokobanPath& walk, const SFlatGrid& grid) {
    const float threatenedStep = static_cast<float>(grid.size) * static_cast<float>(grid.size) + 1.0f;
    float cost = 0.0f;
    for (std::size_t k = 1; k < walk.size(); ++k)
        cost += grid.threatened[static_cast<std::size_t>(walk[k]->GetRow() * grid.size + walk[k]->GetColumn())]
                    ? threatenedStep
                    : 1.0f;
    return cost;
}

// The core belongs to the caller and is only pointed to here, so the caller must call
// SetEngineCore(nullptr) before it goes out of scope. It is installed before the classes are
// registered.
void SetUpClasses(Test::NullEngineCore& core) {
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddSokobanClassRows);
}

void BM_SokobanPlanPerClick(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int traps = static_cast<int>(state.range(1));
    Test::NullEngineCore core;
    SetUpClasses(core);
    {
        // The inner block makes the board, cells and paths go away while the engine core is still
        // installed.
        SBenchBoard made = MakeBoard(size, traps);
        const SFlatGrid grid = Flatten(made);
        const auto start = made.board->GetCellAt(0, 0);
        // Targets over the board, free ones only.
        std::vector<std::shared_ptr<CSokobanCell>> targets;
        std::mt19937 random(7);
        // The fixed seed gives the same 16 targets each time; a square may be drawn twice. The
        // loop ends only if the board has a free square besides the start.
        while (targets.size() < 16) {
            const auto cell = made.board->GetCellAt(static_cast<int>(random() % size), static_cast<int>(random() % size));
            if (cell != start && cell->IsFree())
                targets.push_back(cell);
        }
        for (const auto& target : targets) {
            SokobanPath walk;
            const bool found = FindWalkPath(*made.board, start, target, walk, true);
            const float expected =
                ReferenceCost(grid, 0, target->GetRow() * size + target->GetColumn(), traps > 0);
            // Costs are compared, not squares, because several different walks can be equally
            // cheap.
            if (!found || WalkCost(walk, grid) != expected) {
                state.SkipWithError("the board's walk and the reference search disagree");
                break;
            }
        }
        double ours = 0.0, reference = 0.0;
        std::size_t next = 0;
        for (auto _ : state) {
            // Clicks take the targets in turn, so the mean covers near and far ones once there are
            // at least 16 iterations.
            const auto& target = targets[next++ % targets.size()];
            auto begin = std::chrono::steady_clock::now();
            // The path is created inside the timed stretch, so filling it counts towards the
            // board. It is destroyed at the end of the iteration, after both measurements.
            SokobanPath walk;
            benchmark::DoNotOptimize(FindWalkPath(*made.board, start, target, walk, true));
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(
                ReferenceCost(grid, 0, target->GetRow() * size + target->GetColumn(), traps > 0));
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const double runs = static_cast<double>(state.iterations());
        state.counters["us_per_click"] = ours / runs * 1e6;
        state.counters["reference_us_per_click"] = reference / runs * 1e6;
        state.counters["ours_over_reference"] = ours / reference;
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_SokobanWalkFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int traps = static_cast<int>(state.range(1));
    Test::NullEngineCore core;
    SetUpClasses(core);
    {
        SBenchBoard made = MakeBoard(size, traps);
        const auto end = made.board->GetCellAt(size - 1, 0);
        double ours = 0.0, reference = 0.0;
        long long frames = 0, allocations = 0;
        std::vector<char> occupancy(static_cast<std::size_t>(size * size), 0);
        for (auto _ : state) {
            state.PauseTiming();
            made.board->ResetBoard();
            made.board->MouseClick(0, made.board->SquareCentre(size - 1, 0));
            if (!made.board->IsWalking()) {
                state.SkipWithError("the walk along the top row was not planned");
                break;
            }
            // This is a copy, since the plain frames below still need the squares after the board
            // has finished its own walk.
            const SokobanPath path = made.board->GetWalkPath();
            state.ResumeTiming();
            // The board's frames.
            long long walkFrames = 0;
            // The counter is read outside the clock's stretch, and the difference covers only the
            // UpdateWalk loop.
            const long long allocationsBefore = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            while (made.board->IsWalking()) {
                made.board->UpdateWalk(kFrame);
                ++walkFrames;
            }
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - allocationsBefore;
            frames += walkFrames;
            // The plain frames: the same curve's point, a marker moved over the flat grid.
            begin = std::chrono::steady_clock::now();
            float progress = 0.0f;
            std::size_t index = 0;
            int marker = 0;
            vec2 point{0.0f, 0.0f};
            for (long long frame = 0; frame < walkFrames && index + 1 < path.size(); ++frame) {
                progress += 10.0f * kFrame;
                // Whole squares are carried over and the remainder kept: the seventh frame reaches
                // 1.09375, which moves the index on by one and leaves 0.09375.
                while (progress >= 1.0f && index + 1 < path.size()) {
                    progress -= 1.0f;
                    ++index;
                }
                const vec2 a = path[index]->GetRestingPosition();
                // On the frame that reaches the last square there is no next one, so b becomes a.
                // All four curve points then coincide and the marker lands on the resting position
                // whatever progress is left.
                const vec2 b = path[std::min(index + 1, path.size() - 1)]->GetRestingPosition();
                // Control points at one and two thirds make the cubic curve a straight line at
                // even speed: from x = 5 to x = 15 they lie at 8.33 and 11.67.
                point = BezierPoint(a, vec2{a.x + (b.x - a.x) / 3.0f, a.y + (b.y - a.y) / 3.0f},
                                    vec2{b.x - (b.x - a.x) / 3.0f, b.y - (b.y - a.y) / 3.0f}, b, progress);
                // Truncation gives the square: point (95, 5) with size 10 is 0 * 10 + 9 = 9. The
                // clamp below keeps the index inside the occupancy grid.
                const int square = static_cast<int>(point.y / 10.0f) * size + static_cast<int>(point.x / 10.0f);
                occupancy[static_cast<std::size_t>(marker)] = 0;
                marker = std::clamp(square, 0, size * size - 1);
                occupancy[static_cast<std::size_t>(marker)] = 1;
            }
            benchmark::DoNotOptimize(occupancy.data());
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.PauseTiming();
            if (made.player->GetColumn() != end->GetColumn() || made.player->GetRow() != 0 ||
                marker != std::clamp(static_cast<int>(point.y / 10.0f) * size + static_cast<int>(point.x / 10.0f), 0,
                                     size * size - 1)) {
                state.SkipWithError("the walk did not end on the last square");
                break;
            }
            state.ResumeTiming();
        }
        // Stands in 1 when no frame ran, so a skipped run does not divide by zero.
        const double counted = static_cast<double>(frames > 0 ? frames : 1);
        state.counters["us_per_frame"] = ours / counted * 1e6;
        state.counters["reference_us_per_frame"] = reference / counted * 1e6;
        state.counters["ours_over_reference"] = reference > 0.0 ? ours / reference : 0.0;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / counted;
        state.counters["cells"] = static_cast<double>(size) * size;
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_SokobanPlanPerClick)
    ->ArgsProduct({{10, 30, 60}, {0, 8}})
    ->ArgNames({"size", "traps"})
    ->Unit(benchmark::kMicrosecond);
// The millisecond time shown is for a whole iteration, the board's walk and the plain one
// together; the cost of a frame is in the counters.
BENCHMARK(BM_SokobanWalkFrame)
    ->ArgsProduct({{10, 30, 60}, {0, 8}})
    ->ArgNames({"size", "traps"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
