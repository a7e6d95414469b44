// The pair-matching board: 60 cards dealt onto one place, so that every card covers every
// earlier one and every pair of cards gets the full overlap test, then the blocking pass and
// the ten re-deals in a row that follow a deal without a free pair, in µs per round; and a
// settled board of 60 cards whose free pairs are counted once a frame for their label, in µs
// per frame and per count. The references, in the same run, are plain loops over flat arrays of positions,
// angles and symbols with the same coverage formula and the same count; their results are
// checked against the board's. Prints both ratios and the allocations per frame (the frame and
// the count), which should be 0.
#include "game/hidden_objects/ho_instance.h"
#include "minigames/pairmatching/pair_matching_mg_config.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"
#include "widgets/label.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kPairs = 30;
constexpr int kCards = 2 * kPairs;
constexpr int kSymbols = 10;
constexpr float kCardSize = 100.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRedeals = CPairMatchingMinigame::kMaxRedealsInARow;

// The seeded generator both sides draw their angles from.
struct SDraws {
    unsigned state = 12345u;
    int operator()() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

struct SBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CWidget> table;
    std::shared_ptr<CPairMatchingMinigame> minigame;
};

// A board of 60 cards on a table of the given size, built and settled.
SBoard MakeBoard(float width, float height, SDraws& draws) {
    SBoard board;
    board.hierarchy = CreateHierarchy(false, false);
    const std::shared_ptr<CHierarchyObject> root = board.hierarchy->GetRoot();
    board.table = DynamicCast<CWidget>(board.hierarchy->NewObject("Table", "CWidget", root));
    board.table->SetWidth(width);
    board.table->SetHeight(height);
    const auto game = DynamicCast<CHOInstance>(board.hierarchy->NewObject("Game", "CHOInstance", root));
    game->SetRealItemsToFound(10);
    const auto config = DynamicCast<CPairMatchingMGConfig>(board.hierarchy->NewObject("Settings", "CPairMatchingMGConfig", root));
    const auto card = DynamicCast<CWidget>(board.hierarchy->NewObject("Card", "CWidget", root));
    card->SetWidth(kCardSize);
    card->SetHeight(kCardSize);
    card->SetPivot({kCardSize / 2.0f, kCardSize / 2.0f});
    reference_ptr<CWidget> entry;
    entry = card;
    config->pieceTemplates.push_back(entry);
    for (int symbol = 0; symbol < kSymbols; ++symbol)
        config->pieceTextures.push_back("symbol_" + std::to_string(symbol) + ".png");
    const auto label = DynamicCast<CLabel>(board.hierarchy->NewObject("Pairs", "CLabel", root));
    config->availablePairsLabel = label;
    board.minigame = DynamicCast<CPairMatchingMinigame>(board.hierarchy->NewObject("Pairs", "CPairMatchingMinigame", board.table));
    board.minigame->SetRandomSource([&draws] { return draws(); });
    board.minigame->FindProperty("HO Instance", "")->SetGuid(game->GetGuid());
    // The configuration always asks for 15 pairs: the lists are copied once, and the board's
    // own number of pairs builds it.
    board.minigame->FindProperty("Config Object", "")->SetGuid(config->GetGuid());
    board.minigame->ApplyConfig();
    board.minigame->FindProperty("Config Object", "")->SetGuid(game->GetGuid());
    board.minigame->FindProperty("Number of pairs", "")->SetInt(kPairs);
    board.minigame->CanActivate();
    for (int frame = 0; frame < 2 * kRedeals && board.minigame->IsDealing(); ++frame)
        board.minigame->Update(kFrame);
    return board;
}

// The reference's card: its centre, angle and width, and its corners as the board makes them.
struct SFlatCard {
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    std::array<float, 8> corners{};
    void MakeCorners() {
        const float c = std::cos(angle), s = std::sin(angle);
        const float local[4][2] = {{-50, -50}, {50, -50}, {-50, 50}, {50, 50}};
        for (int k = 0; k < 4; ++k) {
            corners[2 * k] = x + local[k][0] * c - local[k][1] * s;
            corners[2 * k + 1] = y + local[k][0] * s + local[k][1] * c;
        }
    }
};

float FlatCoverage(const SFlatCard& a, const SFlatCard& b) {
    if (kCardSize * 1.4142135f < std::hypot(a.x - b.x, a.y - b.y))
        return 0.0f;
    const float edges[4][2] = {{a.corners[2] - a.corners[0], a.corners[3] - a.corners[1]},
                               {a.corners[4] - a.corners[0], a.corners[5] - a.corners[1]},
                               {b.corners[2] - b.corners[0], b.corners[3] - b.corners[1]},
                               {b.corners[4] - b.corners[0], b.corners[5] - b.corners[1]}};
    float smallest = 100000.0f, second = 100000.0f;
    for (const auto& edge : edges) {
        const float length = std::hypot(edge[0], edge[1]);
        const float ax = length > 0.0f ? -edge[1] / length : 0.0f, ay = length > 0.0f ? edge[0] / length : 0.0f;
        float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
        for (int k = 0; k < 4; ++k) {
            const float pa = a.corners[2 * k] * ax + a.corners[2 * k + 1] * ay;
            const float pb = b.corners[2 * k] * ax + b.corners[2 * k + 1] * ay;
            minA = std::fmin(minA, pa), maxA = std::fmax(maxA, pa);
            minB = std::fmin(minB, pb), maxB = std::fmax(maxB, pb);
        }
        if (!(maxA >= minB && minA <= maxB))
            return 0.0f;
        const float overlap = std::fmin(maxA, maxB) - std::fmax(minA, minB);
        if (smallest >= overlap) {
            second = smallest;
            smallest = overlap;
        } else if (second >= overlap) {
            second = overlap;
        }
    }
    return static_cast<float>(static_cast<double>(smallest) * 75.0 * second / (kCardSize * kCardSize));
}

// Free pairs among the free symbols, with a counter table kept by the caller.
int FlatPairs(const std::vector<int>& freeSymbols, std::vector<int>& counters) {
    std::fill(counters.begin(), counters.end(), 0);
    int pairs = 0;
    for (const int s : freeSymbols) {
        ++counters[static_cast<std::size_t>(s)];
        const std::size_t k = static_cast<std::size_t>(s / 2) * 2;
        if (k + 1 < counters.size() && counters[k] > 0 && counters[k + 1] > 0) {
            --counters[k];
            --counters[k + 1];
            ++pairs;
        }
    }
    return pairs;
}

void BM_PairMatchingBlockingAndRedeals(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    {
        SDraws draws;
        // A table no larger than a card: every card lands on the one place.
        const SBoard board = MakeBoard(kCardSize, kCardSize, draws);
        SDraws flatDraws;
        std::vector<SFlatCard> flat(kCards);
        std::vector<int> blockers(kCards);
        std::vector<int> freeSymbols;
        freeSymbols.reserve(kCards);
        std::vector<int> counters(kSymbols);
        double oursSeconds = 0.0, theirsSeconds = 0.0;
        long long rounds = 0, ourFree = 0, theirFree = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            board.minigame->Reshuffle(true);
            for (int pass = 0; pass <= kRedeals; ++pass)
                board.minigame->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourFree += static_cast<long long>(board.minigame->GetFreeCards().size());
            start = std::chrono::steady_clock::now();
            for (int pass = 0; pass <= kRedeals; ++pass) {
                // The deal's 25 tries a card to keep apart from the last four places, each
                // failing on a table that has one place.
                std::array<float, 8> recent{-100, -100, -100, -100, -100, -100, -100, -100};
                std::size_t oldest = 0;
                for (SFlatCard& card : flat) {
                    float angle = 0.0f;
                    for (int attempt = 0; attempt < 25; ++attempt) {
                        card.x = static_cast<float>(flatDraws() % 1) + 75.0f;
                        card.y = static_cast<float>(flatDraws() % 1) + 75.0f;
                        angle = static_cast<float>(flatDraws() % 360) * 6.2831855f / 360.0f - 3.1415927f;
                        bool apart = true;
                        for (std::size_t age = 0; age < 4 && apart; ++age) {
                            const std::size_t at = (oldest + age) % 4;
                            apart = std::hypot(card.x - recent[2 * at], card.y - recent[2 * at + 1]) >=
                                    kCardSize * (age < 2 ? 1.0f : static_cast<float>(age) / 2.0f + 0.5f);
                        }
                        if (apart)
                            break;
                    }
                    recent[2 * oldest] = card.x;
                    recent[2 * oldest + 1] = card.y;
                    oldest = (oldest + 1) % 4;
                    card.angle += angle;
                    card.MakeCorners();
                }
                std::fill(blockers.begin(), blockers.end(), 0);
                for (int upper = 0; upper < kCards; ++upper)
                    for (int lower = 0; lower < upper; ++lower)
                        if (FlatCoverage(flat[static_cast<std::size_t>(lower)], flat[static_cast<std::size_t>(upper)]) > 10.0f)
                            ++blockers[static_cast<std::size_t>(lower)];
                freeSymbols.clear();
                for (int index = 0; index < kCards; ++index)
                    if (blockers[static_cast<std::size_t>(index)] == 0)
                        freeSymbols.push_back(index % 8);
                if (FlatPairs(freeSymbols, counters) > 0)
                    break;
            }
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            theirFree += static_cast<long long>(freeSymbols.size());
            ++rounds;
        }
        if (ourFree != rounds || theirFree != rounds || board.minigame->IsDealing())
            state.SkipWithError("both piles should leave one free card a round and stop dealing");
        state.counters["us_per_round"] = oursSeconds / static_cast<double>(rounds) * 1e6;
        state.counters["reference_us_per_round"] = theirsSeconds / static_cast<double>(rounds) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        board.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_PairMatchingFreePairsPerFrame(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    {
        SDraws draws;
        const SBoard board = MakeBoard(1024.0f, 768.0f, draws);
        std::vector<int> freeSymbols;
        for (const auto& card : board.minigame->GetFreeCards())
            freeSymbols.push_back(card->GetSymbol());
        std::vector<int> counters(kSymbols);
        const int expected = board.minigame->CountAvailablePairs();
        double frameSeconds = 0.0, oursSeconds = 0.0, theirsSeconds = 0.0;
        long long frames = 0, allocations = 0, mismatches = 0;
        int sink = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            // The whole frame: the cards' updates and the label's count.
            board.minigame->Update(kFrame);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            const int ours = board.minigame->CountAvailablePairs();
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            const int theirs = FlatPairs(freeSymbols, counters);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            mismatches += ours != theirs || ours != expected ? 1 : 0;
            sink += theirs;
            ++frames;
        }
        benchmark::DoNotOptimize(sink);
        if (mismatches != 0)
            state.SkipWithError("the board's count and the reference's differ");
        state.counters["frame_us"] = frameSeconds / static_cast<double>(frames) * 1e6;
        state.counters["count_us"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_count_us"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["count_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["free_pairs"] = expected;
        board.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_PairMatchingBlockingAndRedeals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairMatchingFreePairsPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
