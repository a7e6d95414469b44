// Move tokens with "Use Dynamic depth": one drag update of a token crossing the others, 50
// tokens among 100 siblings, against a plain stable sort of the same sibling array by y in the
// same run. Prints the ratio and the allocations per drag update, which should be 0.
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/move_tokens_minigame.h"
#include "minigames/standalone/standalone_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Builds a board of alternating tokens and panels, starts one drag on the first token, and then
// feeds that same gesture a new position per iteration. Each iteration times the token's
// DragUpdate and then a sort of a flat array, in separate totals that become the counters after
// the loop. The engine core is a local that must outlast the hierarchy, so the objects live in an
// inner scope that closes before the core is unset.
constexpr int kSiblings = 100;
constexpr float kTrack = 1000.0f;

// The sort compares y alone; index records the starting place and travels with the element when it
// moves.
struct SSibling {
    float y = 0.0f;
    int index = 0;
};

void BM_MoveTokensDragDepth(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddStandaloneClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto game = DynamicCast<CMoveTokensMinigame>(hierarchy->NewObject("Tokens", "CMoveTokensMinigame", root));
        // Set before OnLoaded and Activate, so the option is in force through loading and the
        // whole drag.
        game->FindProperty("Use Dynamic depth", "")->SetText("1");
        const auto from = DynamicCast<CMoveTokensMGSlot>(hierarchy->NewObject("From", "CMoveTokensMGSlot", game));
        const auto to = DynamicCast<CMoveTokensMGSlot>(hierarchy->NewObject("To", "CMoveTokensMGSlot", game));
        to->SetPosition({0.0f, kTrack});
        reference_ptr<CMoveTokensMGSlot> link;
        link = to;
        // The only link runs from the start slot to a slot 1000 units down, the same span the drag
        // positions cover.
        from->GetLinks().push_back(link);
        const auto board = hierarchy->NewObject("Board", "CWidget", game);
        std::shared_ptr<CMoveTokensMGToken> dragged;
        // Tokens and plain panels alternate, the tokens spread over the track.
        for (int i = 0; i < kSiblings; ++i) {
            if (i % 2 == 0) {
                const auto token =
                    DynamicCast<CMoveTokensMGToken>(hierarchy->NewObject("Token", "CMoveTokensMGToken", board));
                // Multiplying before dividing keeps this in floats. Tokens stand at 0.5, 20.5 and
                // so on to 980.5; the half unit keeps these heights off the drag values, as step
                // 32 asks for 500 while token 50 stands at 500.5.
                token->SetPositionAbsolute({50.0f, kTrack * static_cast<float>(i) / kSiblings + 0.5f});
                // Keeps the first token made, the one for i = 0 at the top of the track.
                if (!dragged)
                    dragged = token;
            } else {
                hierarchy->NewObject("Panel", "CPanel", board);
            }
        }
        // The slot and the token are each told about the other, before the game is loaded and
        // activated.
        from->SetToken(dragged);
        dragged->SetCurrentSlot(from);
        game->OnLoaded();
        game->Activate();
        SDragGestureEventInfo info;
        // There is one DragStart for the whole run, so the warm-up and the timed updates belong to
        // a single gesture.
        dragged->DragStart(info);
        std::vector<SSibling> siblings(kSiblings);
        for (int i = 0; i < kSiblings; ++i)
            siblings[static_cast<std::size_t>(i)] = {kTrack * static_cast<float>(i) / kSiblings, i};
        // The first updates make what later ones reuse.
        info.position = {0.0f, kTrack};
        dragged->DragUpdate(info);
        info.position = {0.0f, 0.0f};
        dragged->DragUpdate(info);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long updates = 0;
        long long ourAllocations = 0;
        for (auto _ : state) {
            // Down and back up the track in 64 steps, crossing every other token.
            const long long step = updates % 128;
            // Step 16 gives 250, step 64 the full 1000 and step 96 comes back to 500. Step 127
            // gives 15.625 and the next step 0, so the wrap makes no jump. Apart from the first
            // timed update, which repeats the warm-up's 0, each one moves by 15.625.
            const float y = kTrack * static_cast<float>(step < 64 ? step : 128 - step) / 64.0f;
            info.position = {0.0f, y};
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            dragged->DragUpdate(info);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Taken before the reference runs, because std::stable_sort may allocate a temporary
            // buffer that must not count as ours.
            ourAllocations += AllocationCount() - before;
            siblings.front().y = y;
            start = std::chrono::steady_clock::now();
            std::stable_sort(siblings.begin(), siblings.end(),
                             [](const SSibling& a, const SSibling& b) { return a.y < b.y; });
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(siblings.data());
            ++updates;
        }
        state.counters["us_per_update"] = oursSeconds / static_cast<double>(updates) * 1e6;
        state.counters["reference_us_per_update"] = theirsSeconds / static_cast<double>(updates) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_update"] = static_cast<double>(ourAllocations) / static_cast<double>(updates);
        // The local pointers still hold objects after this call; they let go at the closing brace,
        // while the core is still set.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_MoveTokensDragDepth)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
