// A 20 x 20 slider board with 40 blocks of one to six pieces, dragged one after the other three
// cells right and back along a row: the board's DragUpdate (with its ComputeSlideRange and the
// cover rewrite) per pointer report, and MouseMoveOver across the board. The reference, in the
// same run, does the same drags as a plain range scan over a flat occupancy grid; its ranges
// are checked against the board's before timing. Prints the ratios and the allocations per
// drag update and per hover (0 expected).
#include "input/gesture_event_info.h"
#include "minigames/slider/slider_block.h"
#include "minigames/slider/slider_board.h"
#include "minigames/slider/slider_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/hierarchy_doubles.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSide = 20;
constexpr int kBlocks = 40;
constexpr float kCell = 10.0f;
// Pointer reports a drag: three cells right in steps of a third of a cell, and back.
constexpr int kStepsOut = 9;

struct SShape {
    const char* text;
    SliderPieces pieces;
};

const std::vector<SShape>& Shapes() {
    static const std::vector<SShape> shapes = {
        {"O", {{0, 0}}},
        {"OX", {{0, 0}, {1, 0}}},
        {"O\\nX", {{0, 0}, {0, 1}}},
        {"O\\nX\\nXX", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        {"OX\\nXX", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"OXX\\nXXX", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    };
    return shapes;
}

std::string OpenBoard() {
    std::string text(kSide + 2, 'X');
    for (int row = 0; row < kSide; ++row)
        text += "\\nX" + std::string(kSide, ' ') + "X";
    return text + "\\n" + std::string(kSide + 2, 'X');
}

// The reference: block numbers in a flat grid (-1 empty), and each block's pieces and pivot.
struct SFlatBoard {
    std::vector<std::int32_t> owner = std::vector<std::int32_t>(kSide * kSide, -1);
    std::vector<SliderPieces> pieces;
    std::vector<std::pair<std::int32_t, std::int32_t>> pivot;

    bool Free(std::int32_t x, std::int32_t y, std::int32_t block) const {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide)
            return false;
        const std::int32_t at = owner[static_cast<std::size_t>(x + y * kSide)];
        return at < 0 || at == block;
    }
    // Cells the block may slide by in the direction, the least over its pieces.
    std::int32_t Range(std::int32_t block, std::int32_t dx, std::int32_t dy) const {
        std::int32_t least = kSide;
        for (const auto& [px, py] : pieces[static_cast<std::size_t>(block)]) {
            std::int32_t x = pivot[static_cast<std::size_t>(block)].first + px;
            std::int32_t y = pivot[static_cast<std::size_t>(block)].second + py;
            std::int32_t steps = 0;
            while (Free(x + dx, y + dy, block)) {
                x += dx;
                y += dy;
                ++steps;
            }
            least = std::min(least, steps);
        }
        return least;
    }
    void Cover(std::int32_t block, std::int32_t value) {
        for (const auto& [px, py] : pieces[static_cast<std::size_t>(block)])
            owner[static_cast<std::size_t>(pivot[static_cast<std::size_t>(block)].first + px +
                                           (pivot[static_cast<std::size_t>(block)].second + py) * kSide)] = value;
    }
    // One pointer report of a horizontal drag: the pivot follows the pointer's column within
    // the free run, and the cover follows the pivot.
    void Update(std::int32_t block, float pointerX) {
        const auto [x, y] = pivot[static_cast<std::size_t>(block)];
        const std::int32_t left = Range(block, -1, 0);
        const std::int32_t right = Range(block, 1, 0);
        const float low = (static_cast<float>(x - left) + 0.5f) * kCell;
        const float high = (static_cast<float>(x + right) + 0.5f) * kCell;
        const float target = std::max(std::min(pointerX, high), low);
        const auto column = static_cast<std::int32_t>(target / kCell);
        if (column == x)
            return;
        Cover(block, -1);
        pivot[static_cast<std::size_t>(block)].first = column;
        Cover(block, block);
    }
};

struct SSliderWorld {
    // Deletes what a stop or a finished timer hands it, as the game's project does.
    std::shared_ptr<Test::FakeHierarchyOwner> owner;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CSliderBoard> board;
    std::vector<std::shared_ptr<CSliderBlock>> blocks;
    SFlatBoard flat;
};

SSliderWorld Build() {
    SSliderWorld made;
    made.hierarchy = CreateHierarchy(false, false);
    made.owner = Test::MakeFakeOwner();
    made.hierarchy->SetOwner(made.owner);
    made.board = DynamicCast<CSliderBoard>(made.hierarchy->NewObject("Board", "CSliderBoard", made.hierarchy->GetRoot()));
    made.board->FindProperty("Board Layout", "")->SetText(OpenBoard());
    made.board->SetWidth(kSide * kCell);
    made.board->SetHeight(kSide * kCell);
    // Greedy placement, row by row, leaving a free cell after each block in its row.
    std::int32_t x = 0, y = 0, rowHeight = 0;
    for (int k = 0; k < kBlocks; ++k) {
        const SShape& shape = Shapes()[static_cast<std::size_t>(k) % Shapes().size()];
        std::int32_t width = 0, height = 0;
        for (const auto& [px, py] : shape.pieces) {
            width = std::max(width, px + 1);
            height = std::max(height, py + 1);
        }
        if (x + width > kSide) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Every block must land inside the board: the flat reference has no room outside it.
        if (y + height > kSide)
            std::abort();
        const auto block = DynamicCast<CSliderBlock>(
            made.hierarchy->NewObject("Block " + std::to_string(k), "CSliderBlock", made.board));
        block->FindProperty("Block Layout", "")->SetText(shape.text);
        block->FindProperty("Initial grid position (X)", "")->SetText(std::to_string(x));
        block->FindProperty("Initial grid position (Y)", "")->SetText(std::to_string(y));
        // A goal the drags never reach: a solved board would take no more drags.
        if (k == 0) {
            block->FindProperty("Target grid position (X)", "")->SetText(std::to_string(kSide - 1));
            block->FindProperty("Target grid position (Y)", "")->SetText(std::to_string(kSide - 1));
        }
        made.blocks.push_back(block);
        made.flat.pieces.push_back(shape.pieces);
        made.flat.pivot.emplace_back(x, y);
        made.flat.Cover(k, k);
        x += width + 1;
        rowHeight = std::max(rowHeight, height);
    }
    return made;
}

SDragGestureEventInfo Report(float x, float y, float dx) {
    SDragGestureEventInfo info;
    info.kind = kGestureDrag;
    info.position = {x, y};
    info.translation = {dx, 0.0f};
    return info;
}

void BM_SliderDrag(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddSliderClassRows);
    {
        SSliderWorld made = Build();
        // The board's ranges are the reference's, for every block and both directions.
        for (int k = 0; k < kBlocks; ++k) {
            const CSliderBoard::SSlideRange range = made.board->ComputeSlideRange(*made.blocks[static_cast<std::size_t>(k)]);
            const auto [x, y] = made.flat.pivot[static_cast<std::size_t>(k)];
            const float low = (static_cast<float>(x - made.flat.Range(k, -1, 0)) + 0.5f) * kCell;
            const float high = (static_cast<float>(x + made.flat.Range(k, 1, 0)) + 0.5f) * kCell;
            if (range.minimum.x != low || range.maximum.x != high || made.blocks[static_cast<std::size_t>(k)]->GetCurrentY() != y) {
                state.SkipWithError("the board and the reference disagree on a range");
                break;
            }
        }
        double oursSeconds = 0.0, theirsSeconds = 0.0, hoverSeconds = 0.0;
        long long updates = 0, hovers = 0, updateAllocations = 0, hoverAllocations = 0;
        bool agreed = true;
        int next = 0;
        // VELTO_ALLOCATION_SITES=1 names the call stacks of the drag updates' allocations.
        const bool sites = std::getenv("VELTO_ALLOCATION_SITES") != nullptr;
        if (sites) {
            StartAllocationSites();
            PauseAllocationSites();
        }
        for (auto _ : state) {
            const int k = next;
            next = (next + 1) % kBlocks;
            const auto& block = made.blocks[static_cast<std::size_t>(k)];
            const vec2 start = block->GetLogicalPosition();
            SDragGestureEventInfo begin = Report(start.x, start.y, 0.0f);
            made.board->DragStart(begin);
            // The first report fires "OnSlideBegin"; it is not timed.
            SDragGestureEventInfo first = Report(start.x, start.y, 0.0f);
            made.board->DragUpdate(first);
            for (int step = 1; step <= 2 * kStepsOut; ++step) {
                const int out = step <= kStepsOut ? step : 2 * kStepsOut - step;
                const float pointerX = start.x + static_cast<float>(out) * kCell / 3.0f;
                SDragGestureEventInfo update = Report(pointerX, start.y, step <= kStepsOut ? 1.0f : -1.0f);
                if (sites)
                    ResumeAllocationSites();
                const long long before = AllocationCount();
                auto at = std::chrono::steady_clock::now();
                made.board->DragUpdate(update);
                oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
                updateAllocations += AllocationCount() - before;
                if (sites)
                    PauseAllocationSites();
                at = std::chrono::steady_clock::now();
                made.flat.Update(k, pointerX);
                theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
                ++updates;
                const auto column = static_cast<std::int32_t>(block->GetLogicalPosition().x / kCell);
                agreed = agreed && column == made.flat.pivot[static_cast<std::size_t>(k)].first;
            }
            SDragGestureEventInfo end = Report(start.x, start.y, 0.0f);
            made.board->DragCancel(end);
            // The highlighter's ending timers run out before the next drag, as in a game.
            std::vector<std::shared_ptr<CHierarchyObject>> timers;
            for (const auto& each : made.blocks)
                for (CHierarchyObject* child : each->GetChildren())
                    if (child->GetName().rfind("Timers_", 0) == 0)
                        timers.push_back(child->GetSelf());
            for (const std::shared_ptr<CHierarchyObject>& timer : timers)
                timer->Update(1.0f);
            for (const std::weak_ptr<CHierarchyObject>& handed : made.owner->registrationList)
                if (const std::shared_ptr<CHierarchyObject> object = handed.lock())
                    made.hierarchy->DeleteObject(object);
            made.owner->registrationList.clear();
            // Hovering across the block's row.
            for (int column = 0; column < kSide; ++column) {
                const long long before = AllocationCount();
                const auto at = std::chrono::steady_clock::now();
                made.board->MouseMoveOver({(static_cast<float>(column) + 0.5f) * kCell, start.y});
                hoverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
                hoverAllocations += AllocationCount() - before;
                ++hovers;
            }
        }
        if (sites)
            PrintAllocationSites("the drag updates");
        if (!agreed)
            state.SkipWithError("a drag ended in another column than the reference's");
        state.counters["us_per_drag_update"] = oursSeconds / static_cast<double>(updates) * 1e6;
        state.counters["reference_us_per_update"] = theirsSeconds / static_cast<double>(updates) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["us_per_hover"] = hoverSeconds / static_cast<double>(hovers) * 1e6;
        state.counters["allocations_per_drag_update"] = static_cast<double>(updateAllocations) / static_cast<double>(updates);
        state.counters["allocations_per_hover"] = static_cast<double>(hoverAllocations) / static_cast<double>(hovers);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_SliderDrag)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
