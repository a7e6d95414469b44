// The mahjong board: a 144-piece board of five layers read from its description, its pieces
// made under a headless hierarchy and dealt pair by pair over 36 kinds, against a plain deal of
// the same layout over flat arrays with the same free rule and draws; and the count of pairs
// free now on the dealt board, against the same count over flat arrays of its cells and faces.
// Prints the ratios.
#include "core/random.h"
#include "minigames/mahjong/mahjong_classes.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kColumns = 12, kRows = 6, kLayers = 5, kKinds = 36;

// Layer k covers the rectangle of its row: 72, 40, 20, 8 and 4 pieces.
constexpr std::array<std::array<int, 4>, kLayers> kRects = {{
    {0, 0, 12, 6}, {1, 1, 10, 4}, {1, 2, 10, 2}, {3, 2, 4, 2}, {4, 2, 2, 2}}};

std::vector<std::string> Description() {
    std::vector<std::string> layers;
    for (const auto& [x, y, w, h] : kRects) {
        std::string text;
        for (int r = 0; r < kRows; ++r) {
            if (r > 0)
                text += '\n';
            for (int c = 0; c < kColumns; ++c)
                text += (c >= x && c < x + w && r >= y && r < y + h) ? 'X' : '-';
        }
        layers.push_back(text);
    }
    return layers;
}

// The plain form: cells of piece indices, the rule over them.
struct Flat {
    std::vector<int> cells = std::vector<int>(kLayers * kRows * kColumns, -1);
    std::vector<std::array<int, 3>> where;
    std::vector<int> face;
    std::vector<char> gone;

    int At(int layer, int column, int row) const {
        if (layer < 0 || layer >= kLayers || column < 0 || column >= kColumns || row < 0 || row >= kRows)
            return -1;
        return cells[static_cast<std::size_t>((layer * kRows + row) * kColumns + column)];
    }
    bool Present(int piece) const { return piece >= 0 && gone[static_cast<std::size_t>(piece)] == 0; }
    bool Free(int piece) const {
        const auto [layer, column, row] = where[static_cast<std::size_t>(piece)];
        if (Present(At(layer + 1, column, row)))
            return false;
        if (column == 0 || column == kColumns - 1)
            return true;
        return !Present(At(layer, column - 1, row)) || !Present(At(layer, column + 1, row));
    }
    int CountPairs() const {
        std::vector<int> open(kKinds, 0);
        int pairs = 0;
        for (int layer = 0; layer < kLayers; ++layer)
            for (int column = 0; column < kColumns; ++column)
                for (int row = 0; row < kRows; ++row) {
                    const int piece = At(layer, column, row);
                    if (!Present(piece) || !Free(piece))
                        continue;
                    int& waiting = open[static_cast<std::size_t>(face[static_cast<std::size_t>(piece)])];
                    pairs += waiting;
                    waiting ^= 1;
                }
        return pairs;
    }
};

Flat LayoutFlat(const std::vector<std::string>& layers) {
    Flat flat;
    for (int layer = 0; layer < kLayers; ++layer)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row)
                if (layers[static_cast<std::size_t>(layer)][static_cast<std::size_t>((kColumns + 1) * row + column)] ==
                    'X') {
                    flat.cells[static_cast<std::size_t>((layer * kRows + row) * kColumns + column)] =
                        static_cast<int>(flat.where.size());
                    flat.where.push_back({layer, column, row});
                }
    flat.face.assign(flat.where.size(), -1);
    flat.gone.assign(flat.where.size(), 0);
    return flat;
}

std::size_t Pick(std::size_t count) {
    const auto index = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(count));
    return index < count ? index : count - 1;
}

// The plain deal: a bag of kinds, then pairs of free cells (placed ones count as gone).
int DealFlat(Flat& flat) {
    std::vector<int> bag;
    for (std::size_t k = 0; k < flat.where.size() / 2; ++k)
        bag.push_back(static_cast<int>(Pick(kKinds)));
    std::vector<int> remaining(flat.where.size());
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = static_cast<int>(k);
    std::fill(flat.gone.begin(), flat.gone.end(), 0);
    std::vector<int> candidates;
    int pairs = 0;
    while (remaining.size() >= 2) {
        candidates.clear();
        for (const int piece : remaining)
            if (flat.Free(piece))
                candidates.push_back(piece);
        int a = remaining[0], b = remaining[1];
        if (candidates.size() >= 2) {
            const std::size_t first = Pick(candidates.size());
            std::size_t second = Pick(candidates.size() - 1);
            second += second >= first ? 1 : 0;
            a = candidates[first];
            b = candidates[second];
        }
        const std::size_t entry = Pick(bag.size());
        flat.face[static_cast<std::size_t>(a)] = flat.face[static_cast<std::size_t>(b)] = bag[entry];
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(entry));
        flat.gone[static_cast<std::size_t>(a)] = flat.gone[static_cast<std::size_t>(b)] = 1;
        std::erase(remaining, a);
        std::erase(remaining, b);
        ++pairs;
    }
    std::fill(flat.gone.begin(), flat.gone.end(), 0);
    return pairs;
}

std::shared_ptr<CMahjongMinigame> MakeBoard(SGameBenchWorld& world) {
    RegisterMinigameFamily(&AddMahjongClassRows);
    const auto game = DynamicCast<CMahjongMinigame>(
        world.hierarchy->NewObject("Mahjong", "CMahjongMinigame", world.hierarchy->GetRoot()));
    if (!game)
        std::abort();
    const auto pieces = world.hierarchy->NewObject("Pieces", "CWidget", game);
    game->FindProperty("Piece parent", "")->SetGuid(pieces->GetGuid());
    for (int k = 0; k < kKinds; ++k) {
        const auto type =
            DynamicCast<CMahjongPieceType>(world.hierarchy->NewObject("Kind" + std::to_string(k), "CMahjongPieceType", game));
        type->SetTextures({"face" + std::to_string(k) + ".png"});
    }
    game->SetLevelDescription(Description());
    game->CollectPieceTypes();
    if (!game->ParseLevelDescription() || game->GetPieceCount() != 144)
        std::abort();
    return game;
}

void ClearPieces(SGameBenchWorld& world, CMahjongMinigame& game) {
    const auto parent = game.FindChild("Pieces");
    while (parent->GetChildCount() > 0)
        world.hierarchy->DeleteObject(parent->GetChild(parent->GetChildCount() - 1));
}

void BM_MahjongBuildAndDeal(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    Flat flat = LayoutFlat(Description());
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int referencePairs = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ClearPieces(world, *game);
        EngineSeedRand(seed++);
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        game->BuildPieces();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        referencePairs = DealFlat(flat);
        benchmark::DoNotOptimize(flat.face.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (game->GetDealtPairs().size() != 72u || referencePairs != 72)
        state.SkipWithError("a deal did not give 72 pairs");
    for (const auto& [a, b] : game->GetDealtPairs())
        if (!a.lock() || !b.lock() || a.lock()->GetTextureName().empty() ||
            a.lock()->GetTextureName() != b.lock()->GetTextureName()) {
            state.SkipWithError("a dealt pair has no face or two");
            break;
        }
    const double deals = static_cast<double>(state.iterations());
    state.counters["us_per_deal"] = oursSeconds / deals * 1e6;
    state.counters["reference_us_per_deal"] = theirsSeconds / deals * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongBuildAndDeal)->Unit(benchmark::kMillisecond);

void BM_MahjongCountAvailablePairs(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    EngineSeedRand(7);
    game->BuildPieces();
    Flat flat = LayoutFlat(Description());
    for (std::size_t k = 0; k < flat.where.size(); ++k) {
        const auto [layer, column, row] = flat.where[k];
        const std::string& face = game->PieceAt(layer, column, row)->GetTextureName();
        flat.face[k] = std::atoi(face.c_str() + 4);
    }
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int ours = 0;
    int theirs = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        ours = game->CountAvailablePairs();
        benchmark::DoNotOptimize(ours);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        theirs = flat.CountPairs();
        benchmark::DoNotOptimize(theirs);
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (ours != theirs || ours <= 0)
        state.SkipWithError("the pair counts differ from the reference");
    const double counts = static_cast<double>(state.iterations());
    state.counters["pairs"] = ours;
    state.counters["us_per_count"] = oursSeconds / counts * 1e6;
    state.counters["reference_us_per_count"] = theirsSeconds / counts * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongCountAvailablePairs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
