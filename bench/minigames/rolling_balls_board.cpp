// The rolling balls' board generator: a change of "Board description" to a 40 x 40 text
// (about 1,600 objects), end to end with the deletion of the previous board, against making
// the same objects with CreateChild and setting the same properties without a text, in the
// same run. Prints the ratio, and the allocations of both.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/rolling_balls_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kSide = 40;

// Walls round the edge, a ball, a finish point and a free cell in turn inside.
std::string BoardText() {
    std::string text;
    for (int y = 0; y < kSide; ++y) {
        if (y > 0)
            text += "\\n";
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            text += edge ? '#' : "@_#."[(x + y) % 4];
        }
    }
    return text;
}

// The same objects the generator makes, by hand.
void MakeByHand(const std::shared_ptr<CHierarchyObject>& parent, const std::string& text) {
    const RollingBallsBoard board = ParseRollingBallsBoard(text);
    const std::shared_ptr<CHierarchyObject> groups[] = {
        parent->CreateChild("CGroup", "Obstacles"), parent->CreateChild("CGroup", "FinishPoints"),
        parent->CreateChild("CGroup", "Balls"), parent->CreateChild("CGroup", "MoveButtons")};
    for (int k = 0; k < 4; ++k) {
        const auto button = DynamicCast<CRBMoveButton>(groups[3]->CreateChild("CRBMoveButton", "MoveButton"));
        button->SetButtonType(k);
        button->SetWidth(30.0f);
        button->SetHeight(30.0f);
        button->SetVisible(false);
    }
    for (const RollingBallsCell& cell : board.cells) {
        const int group = cell.kind == '#' ? 0 : cell.kind == '_' ? 1 : 2;
        const char* className = group == 0 ? "CRBObstacle" : group == 1 ? "CRBFinishPoint" : "CRBBall";
        const auto object = DynamicCast<CRBObject>(groups[group]->CreateChild(className, "Piece" + std::to_string(cell.number)));
        object->SetWidth(30.0f);
        object->SetHeight(30.0f);
        object->SetPosition({30.0f * static_cast<float>(cell.x), 30.0f * static_cast<float>(cell.y)});
        object->SetBoardCell(cell.x, cell.y);
        object->SetTexture("");
    }
}

void BM_RollingBallsBoardText(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto game =
            DynamicCast<CRollingBallsMinigame>(hierarchy->NewObject("Balls", "CRollingBallsMinigame", root));
        const auto hand = hierarchy->NewObject("Hand", "CWidget", root);
        const std::shared_ptr<IProperty> description = game->FindProperty("Board description", "");
        // Two texts in turn, so every change is a change.
        const std::string texts[] = {BoardText(), BoardText() + "."};
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long changes = 0;
        long long oursAllocations = 0;
        long long theirAllocations = 0;
        for (auto _ : state) {
            long long allocationsBefore = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            description->SetText(texts[changes % 2]);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            oursAllocations += AllocationCount() - allocationsBefore;
            allocationsBefore = AllocationCount();
            start = std::chrono::steady_clock::now();
            while (!hand->GetChildren().empty())
                hierarchy->DeleteObject(hand->GetChildren().front()->GetSelf());
            MakeByHand(hand, texts[changes % 2]);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            theirAllocations += AllocationCount() - allocationsBefore;
            ++changes;
        }
        state.counters["allocations_per_change"] = static_cast<double>(oursAllocations) / static_cast<double>(changes);
        state.counters["reference_allocations_per_change"] =
            static_cast<double>(theirAllocations) / static_cast<double>(changes);
        // Every object made allocates as the object model does: the generator's own share is
        // what it makes beyond the same objects by hand.
        state.counters["allocations_against_hand"] =
            theirAllocations > 0 ? static_cast<double>(oursAllocations) / static_cast<double>(theirAllocations) : 0.0;
        state.counters["ms_per_change"] = oursSeconds / static_cast<double>(changes) * 1e3;
        state.counters["reference_ms_per_change"] = theirsSeconds / static_cast<double>(changes) * 1e3;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["objects"] = static_cast<double>(game->GetObstacles().size() + game->GetBalls().size() +
                                                        game->GetFinishPoints().size());
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_RollingBallsBoardText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
