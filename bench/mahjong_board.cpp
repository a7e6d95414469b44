// The mahjong board: a 144-piece board of five layers read from its description, its pieces
// made under a headless hierarchy and dealt pair by pair over 36 kinds, against a plain deal of
// the same layout over flat arrays with the same free rule and draws; and the count of pairs
// free now on the dealt board, against the same count over flat arrays of its cells and faces;
// the reshuffle of the board as it stands against the same deal of its pairs over flat arrays
// with the same draws, and the draw order sorted again, both checked against ours; and a
// whole game taken by hints, the hint pair and the pair count after each collection, against the
// same search over flat arrays drawing the same numbers. Prints the ratios and our allocations
// per call.
#include "core/random.h"
#include "minigames/mahjong/mahjong_classes.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// The board is a box of 12 by 6 by 5, 360 cells, of which 144 hold a piece. A cell's place in a
// flat array is (layer * kRows + row) * kColumns + column. These sizes, kRects and the 144 checked
// in MakeBoard have to change together.
constexpr int kColumns = 12, kRows = 6, kLayers = 5, kKinds = 36;

// Layer k covers the rectangle of its row: 72, 40, 20, 8 and 4 pieces.
constexpr std::array<std::array<int, 4>, kLayers> kRects = {{
    {0, 0, 12, 6}, {1, 1, 10, 4}, {1, 2, 10, 2}, {3, 2, 4, 2}, {4, 2, 2, 2}}};

// Gives one text per layer: six rows of twelve characters with a line break between rows and none
// after the last, 77 characters in all. LayoutFlat indexes this text directly, so the row width
// and the single separator are part of the contract.
std::vector<std::string> Description() {
    std::vector<std::string> layers;
    for (const auto& [x, y, w, h] : kRects) {
        std::string text;
        for (int r = 0; r < kRows; ++r) {
            if (r > 0)
                text += '\n';
            // Layer 1 has the rectangle {1, 1, 10, 4}, so its rows 1 to 4 read -XXXXXXXXXX- and
            // its rows 0 and 5 are dashes alone.
            for (int c = 0; c < kColumns; ++c)
                text += (c >= x && c < x + w && r >= y && r < y + h) ? 'X' : '-';
        }
        layers.push_back(text);
    }
    return layers;
}

// The plain form: cells of piece indices, the rule over them.
struct Flat {
    // Piece number per cell, -1 where the layout has no piece. Once laid out it stays as it is:
    // taking a piece sets gone and leaves its number here.
    std::vector<int> cells = std::vector<int>(kLayers * kRows * kColumns, -1);
    // The way back from a piece number to its {layer, column, row}.
    std::vector<std::array<int, 3>> where;
    // Kind of each piece, 0 to 35, or -1 until a deal or a copy from the game fills it.
    // CountPairs, ReshuffleFlat and HintFlat use it as an array index, so they need it filled
    // first.
    std::vector<int> face;
    // Nonzero for a piece out of play. DealFlat borrows it to mark cells already dealt and clears
    // it again at the end.
    std::vector<char> gone;

    // A place off the board reads as -1, the same as an empty cell, so Free can ask for the layer
    // above the top one or a column past the edge without checks of its own.
    int At(int layer, int column, int row) const {
        if (layer < 0 || layer >= kLayers || column < 0 || column >= kColumns || row < 0 || row >= kRows)
            return -1;
        return cells[static_cast<std::size_t>((layer * kRows + row) * kColumns + column)];
    }
    bool Present(int piece) const { return piece >= 0 && gone[static_cast<std::size_t>(piece)] == 0; }
    // A piece is free when nothing lies on the same cell one layer up and its left or right
    // neighbour is missing. On the full board the piece at layer 0, column 5, row 0 is uncovered
    // but has both neighbours, so it is held; the one at column 0 of that row is free. The piece's
    // own gone flag is not looked at, so callers test Present or keep their own list.
    bool Free(int piece) const {
        const auto [layer, column, row] = where[static_cast<std::size_t>(piece)];
        if (Present(At(layer + 1, column, row)))
            return false;
        // An edge column has no neighbour on one side. The lookups below would give the same
        // answer; this saves them.
        if (column == 0 || column == kColumns - 1)
            return true;
        return !Present(At(layer, column - 1, row)) || !Present(At(layer, column + 1, row));
    }
    int CountPairs() const {
        // One flag per kind: 1 while a free piece of that kind waits for a partner. Adding the
        // flag before flipping it counts a pair at every second piece, so five free pieces of a
        // kind add 0, 1, 0, 1, 0 and make two pairs.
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

// Numbers the pieces in the order layer, then column, then row, which is the grid order the
// searches below walk. In the full bottom layer, column 0 gets pieces 0 to 5 and column 1 starts
// at 6. A text row takes kColumns + 1 characters because of its line break, so row 2, column 3 is
// character 29.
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

// Takes one random number and turns it into an index below count. The last line catches a product
// that comes out equal to count. The count must be at least 1, since 0 would wrap to a huge index.
// One draw per call matters where a reference has to stay in step with the game's own draws.
std::size_t Pick(std::size_t count) {
    const auto index = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(count));
    return index < count ? index : count - 1;
}

// The plain deal: a bag of kinds, then pairs of free cells (placed ones count as gone).
int DealFlat(Flat& flat) {
    // One entry per pair, 72 for 144 pieces, drawn with repetition: a kind may come up several
    // times or not at all, but it ends up on an even number of pieces.
    std::vector<int> bag;
    for (std::size_t k = 0; k < flat.where.size() / 2; ++k)
        bag.push_back(static_cast<int>(Pick(kKinds)));
    std::vector<int> remaining(flat.where.size());
    for (std::size_t k = 0; k < remaining.size(); ++k)
        remaining[k] = static_cast<int>(k);
    // Dealt cells are marked as gone, so each pair goes onto cells that are free once the earlier
    // pairs are away. As long as two free cells are found each time, collecting the pairs in the
    // order they were dealt clears the board.
    std::fill(flat.gone.begin(), flat.gone.end(), 0);
    std::vector<int> candidates;
    int pairs = 0;
    while (remaining.size() >= 2) {
        candidates.clear();
        for (const int piece : remaining)
            if (flat.Free(piece))
                candidates.push_back(piece);
        // The fallback when fewer than two cells are free: the first two left are taken whatever
        // lies around them, so each round uses up two cells and the loop ends.
        int a = remaining[0], b = remaining[1];
        if (candidates.size() >= 2) {
            const std::size_t first = Pick(candidates.size());
            // Draws from one fewer and steps over the first choice, so the two differ without a
            // second try. With five candidates and first = 2, a draw of 0 or 1 stays, while 2
            // becomes 3 and 3 becomes 4.
            std::size_t second = Pick(candidates.size() - 1);
            second += second >= first ? 1 : 0;
            a = candidates[first];
            b = candidates[second];
        }
        const std::size_t entry = Pick(bag.size());
        flat.face[static_cast<std::size_t>(a)] = flat.face[static_cast<std::size_t>(b)] = bag[entry];
        // The bag starts with one entry per pair and loses one per pair, so it is never empty when
        // the next entry is drawn.
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(entry));
        flat.gone[static_cast<std::size_t>(a)] = flat.gone[static_cast<std::size_t>(b)] = 1;
        std::erase(remaining, a);
        std::erase(remaining, b);
        ++pairs;
    }
    // Puts the pieces back in play: the marks meant dealt, not collected.
    std::fill(flat.gone.begin(), flat.gone.end(), 0);
    return pairs;
}

// Sets up a game with its piece parent, 36 kinds and the parsed layout, but makes no pieces; each
// benchmark seeds the generator and calls BuildPieces itself. A setup that fails or does not come
// to 144 pieces aborts, as no figure from it would mean anything.
std::shared_ptr<CMahjongMinigame> MakeBoard(SGameBenchWorld& world) {
    RegisterMinigameFamily(&AddMahjongClassRows);
    const auto game = DynamicCast<CMahjongMinigame>(
        world.hierarchy->NewObject("Mahjong", "CMahjongMinigame", world.hierarchy->GetRoot()));
    if (!game)
        std::abort();
    // ClearPieces and SameReshuffle find this object again by the name "Pieces".
    const auto pieces = world.hierarchy->NewObject("Pieces", "CWidget", game);
    game->FindProperty("Piece parent", "")->SetGuid(pieces->GetGuid());
    for (int k = 0; k < kKinds; ++k) {
        const auto type =
            DynamicCast<CMahjongPieceType>(world.hierarchy->NewObject("Kind" + std::to_string(k), "CMahjongPieceType", game));
        // The kind number is part of the texture name so that it can be read back: "face17.png"
        // from its fifth character on is "17.png", which atoi turns into 17. Changing the prefix
        // means changing the offset of 4 in the readers.
        type->SetTextures({"face" + std::to_string(k) + ".png"});
    }
    game->SetLevelDescription(Description());
    game->CollectPieceTypes();
    if (!game->ParseLevelDescription() || game->GetPieceCount() != 144)
        std::abort();
    return game;
}

// Deletes from the last child backwards and reads the count again each time, so the loop depends
// on DeleteObject taking the child out of its parent at once.
void ClearPieces(SGameBenchWorld& world, CMahjongMinigame& game) {
    const auto parent = game.FindChild("Pieces");
    while (parent->GetChildCount() > 0)
        world.hierarchy->DeleteObject(parent->GetChild(parent->GetChildCount() - 1));
}

// Each iteration runs both sides, so the time the library reports is their sum; the separate
// figures are in the counters. Clearing the old pieces and seeding are kept out of both.
void BM_MahjongBuildAndDeal(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    Flat flat = LayoutFlat(Description());
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int referencePairs = 0;
    unsigned seed = 1;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearPieces(world, *game);
        EngineSeedRand(seed++);
        state.ResumeTiming();
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        game->BuildPieces();
        // The difference is taken before the reference runs, so the allocations of DealFlat are
        // not in it.
        allocations += AllocationCount() - before;
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        // The generator is not seeded again here, so this deal draws on from where BuildPieces
        // stopped. The check below therefore compares the number of pairs and not the faces.
        referencePairs = DealFlat(flat);
        benchmark::DoNotOptimize(flat.face.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (game->GetDealtPairs().size() != 72u || referencePairs != 72)
        state.SkipWithError("a deal did not give 72 pairs");
    // Looks at the deal of the last iteration: both pieces of a pair must still exist and show the
    // same, non-empty texture.
    for (const auto& [a, b] : game->GetDealtPairs())
        if (!a.lock() || !b.lock() || a.lock()->GetTextureName().empty() ||
            a.lock()->GetTextureName() != b.lock()->GetTextureName()) {
            state.SkipWithError("a dealt pair has no face or two");
            break;
        }
    const double deals = static_cast<double>(state.iterations());
    state.counters["us_per_deal"] = oursSeconds / deals * 1e6;
    state.counters["allocations_per_deal"] = static_cast<double>(allocations) / deals;
    state.counters["reference_us_per_deal"] = theirsSeconds / deals * 1e6;
    // Below 1 the game's code is the faster one, above 1 the reference. The other benchmarks here
    // use the same sense.
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongBuildAndDeal)->Unit(benchmark::kMillisecond);

// The board is built once and counting leaves it as it is, so each iteration repeats the same
// count and comparing the last two results is enough.
void BM_MahjongCountAvailablePairs(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    EngineSeedRand(7);
    game->BuildPieces();
    Flat flat = LayoutFlat(Description());
    for (std::size_t k = 0; k < flat.where.size(); ++k) {
        const auto [layer, column, row] = flat.where[k];
        const std::string& face = game->PieceAt(layer, column, row)->GetTextureName();
        // Copies the game's faces, so that both sides count the same board.
        flat.face[k] = std::atoi(face.c_str() + 4);
    }
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int ours = 0;
    int theirs = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        ours = game->CountAvailablePairs();
        benchmark::DoNotOptimize(ours);
        allocations += AllocationCount() - before;
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        begin = std::chrono::steady_clock::now();
        theirs = flat.CountPairs();
        benchmark::DoNotOptimize(theirs);
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // Zero is refused too: two counts that both found nothing would agree without showing
    // anything.
    if (ours != theirs || ours <= 0)
        state.SkipWithError("the pair counts differ from the reference");
    const double counts = static_cast<double>(state.iterations());
    state.counters["pairs"] = ours;
    state.counters["us_per_count"] = oursSeconds / counts * 1e6;
    state.counters["allocations_per_count"] = static_cast<double>(allocations) / counts;
    state.counters["reference_us_per_count"] = theirsSeconds / counts * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongCountAvailablePairs)->Unit(benchmark::kMicrosecond);

// The flat form of the reshuffle: the present pieces grouped into pairs of equal faces in grid
// order, each pair dealt onto two cells free once the cells dealt before are taken, and the draw
// order sorted again by the new cells, lower layers first, then rows, then columns, as the board
// keeps its pieces' child order.
int ReshuffleFlat(Flat& flat, std::vector<std::array<int, 3>>& target, std::vector<int>& drawOrder) {
    // The present pieces in grid order. From here on a piece number stands for two things, the
    // piece and the cell it stood on before the reshuffle. The caller must have sized target to
    // one entry per piece.
    std::vector<int> list;
    for (int layer = 0; layer < kLayers; ++layer)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row)
                if (const int piece = flat.At(layer, column, row); flat.Present(piece))
                    list.push_back(piece);
    std::vector<std::array<int, 2>> pairs;
    // Holds the index of the unfinished pair of each kind, or -1. Three pieces of one kind give a
    // full pair and a second one whose partner stays -1.
    std::vector<int> open(kKinds, -1);
    for (const int piece : list) {
        int& waiting = open[static_cast<std::size_t>(flat.face[static_cast<std::size_t>(piece)])];
        if (waiting < 0) {
            waiting = static_cast<int>(pairs.size());
            pairs.push_back({piece, -1});
        } else {
            pairs[static_cast<std::size_t>(waiting)][1] = piece;
            waiting = -1;
        }
    }
    // Cells already dealt are kept apart from gone, so the flat board itself is not changed by the
    // reshuffle.
    std::vector<char> placed(flat.where.size(), 0);
    // The rule of Flat::Free with one addition: a cell that has been dealt counts as empty.
    const auto freeForDeal = [&](int piece) {
        const auto present = [&](int other) { return flat.Present(other) && placed[static_cast<std::size_t>(other)] == 0; };
        const auto [layer, column, row] = flat.where[static_cast<std::size_t>(piece)];
        if (present(flat.At(layer + 1, column, row)))
            return false;
        if (column == 0 || column == kColumns - 1)
            return true;
        return !present(flat.At(layer, column - 1, row)) || !present(flat.At(layer, column + 1, row));
    };
    std::vector<int> remaining = list;
    std::vector<int> candidates;
    int dealt = 0;
    // A piece without a partner keeps its cell.
    for (const int piece : list)
        target[static_cast<std::size_t>(piece)] = flat.where[static_cast<std::size_t>(piece)];
    for (const auto& [first, second] : pairs) {
        if (second < 0 || remaining.size() < 2)
            continue;
        candidates.clear();
        for (const int piece : remaining)
            if (freeForDeal(piece))
                candidates.push_back(piece);
        // The fallback here takes the last two cells left, where DealFlat takes the first two.
        int a = remaining[remaining.size() - 1], b = remaining[remaining.size() - 2];
        if (candidates.size() >= 2) {
            const std::size_t x = Pick(candidates.size());
            std::size_t y = Pick(candidates.size() - 1);
            y += y >= x ? 1 : 0;
            a = candidates[x];
            b = candidates[y];
        }
        // The pieces first and second move to the cells where a and b stood; a and b themselves
        // get their targets when their own pairs come up.
        target[static_cast<std::size_t>(first)] = flat.where[static_cast<std::size_t>(a)];
        target[static_cast<std::size_t>(second)] = flat.where[static_cast<std::size_t>(b)];
        placed[static_cast<std::size_t>(a)] = placed[static_cast<std::size_t>(b)] = 1;
        std::erase(remaining, a);
        std::erase(remaining, b);
        ++dealt;
    }
    // The cell's index in the flat array: layer 1, row 3, column 2 gives (1 * 6 + 3) * 12 + 2 =
    // 110. Rows weigh more than columns here, while the list above runs down each column first, so
    // the order has to be sorted anew.
    const auto drawKey = [&](int piece) {
        const auto [layer, column, row] = target[static_cast<std::size_t>(piece)];
        return (layer * kRows + row) * kColumns + column;
    };
    drawOrder.assign(list.begin(), list.end());
    // Different cells have different keys, so the order is settled even though std::sort does not
    // keep equal elements in place.
    std::sort(drawOrder.begin(), drawOrder.end(), [&](int a, int b) { return drawKey(a) < drawKey(b); });
    return dealt;
}

// Whether our reshuffle sent each piece to the cell the flat one gave the piece of its cell, and
// ordered the pieces as the flat draw order: `standing` holds our piece of each flat cell before.
bool SameReshuffle(const CMahjongMinigame& game, const std::vector<const CMahjongPiece*>& standing,
                   const std::vector<std::array<int, 3>>& target, const std::vector<int>& drawOrder) {
    // The pointers in standing were taken before the reshuffle, so this also relies on the game
    // moving its pieces and not making new ones.
    for (std::size_t k = 0; k < standing.size(); ++k) {
        const auto [layer, column, row] = target[k];
        if (standing[k]->GetLayer() != layer || standing[k]->GetColumn() != column || standing[k]->GetRow() != row)
            return false;
    }
    // The parent must hold exactly the pieces in the draw order; one child more or fewer counts as
    // a difference.
    const std::vector<CHierarchyObject*>& children = game.FindChild("Pieces")->GetChildren();
    if (children.size() != drawOrder.size())
        return false;
    for (std::size_t k = 0; k < children.size(); ++k)
        if (children[k] != standing[static_cast<std::size_t>(drawOrder[k])])
            return false;
    return true;
}

// The board's faces as kind numbers in the flat form's piece order.
Flat FlatOf(const CMahjongMinigame& game) {
    // Needs a full board: a piece is read from every cell of the layout without a test for null.
    // The callers use it right after BuildPieces or after a reshuffle with nothing collected.
    Flat flat = LayoutFlat(Description());
    for (std::size_t k = 0; k < flat.where.size(); ++k) {
        const auto [layer, column, row] = flat.where[k];
        flat.face[k] = std::atoi(game.PieceAt(layer, column, row)->GetTextureName().c_str() + 4);
    }
    return flat;
}

void SettlePieces(CMahjongMinigame& game) {
    for (int layer = 0; layer < kLayers; ++layer)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row)
                if (const auto piece = game.PieceAt(layer, column, row); piece && !piece->IsCollected())
                    piece->StopAnimations();
}

// Each iteration reshuffles the board the last one left, so the flat copy and the list of standing
// pieces are made again every time, with the timer paused.
void BM_MahjongReshuffle(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    EngineSeedRand(11);
    game->BuildPieces();
    Flat flat = FlatOf(*game);
    std::vector<std::array<int, 3>> target(flat.where.size());
    std::vector<int> drawOrder;
    std::vector<const CMahjongPiece*> standing;
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int theirs = 0;
    bool ran = true;
    bool same = true;
    unsigned seed = 1;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SettlePieces(*game);
        // Both start from the board as it stands and draw the same numbers.
        flat = FlatOf(*game);
        standing.clear();
        for (const auto& [layer, column, row] : flat.where)
            standing.push_back(game->PieceAt(layer, column, row).get());
        EngineSeedRand(seed);
        state.ResumeTiming();
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        // The call stands before ran on purpose: the other way round, one failure would stop the
        // later iterations from reshuffling at all.
        ran = game->Reshuffle(true) && ran;
        allocations += AllocationCount() - before;
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Sets the same seed the game just had, then moves on to the next one for the following
        // iteration.
        EngineSeedRand(seed++);
        begin = std::chrono::steady_clock::now();
        theirs = ReshuffleFlat(flat, target, drawOrder);
        benchmark::DoNotOptimize(target.data());
        benchmark::DoNotOptimize(drawOrder.data());
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        // One mismatch sticks for the whole run. The comparison changes nothing, so it may be left
        // out after that.
        same = same && SameReshuffle(*game, standing, target, drawOrder);
        state.ResumeTiming();
    }
    if (!ran || game->GetDealtPairs().size() != 72u || theirs != 72)
        state.SkipWithError("a reshuffle did not deal 72 pairs");
    else if (!same)
        state.SkipWithError("a reshuffle dealt other cells or drew in another order than the reference");
    const double shuffles = static_cast<double>(state.iterations());
    state.counters["us_per_reshuffle"] = oursSeconds / shuffles * 1e6;
    state.counters["allocations_per_reshuffle"] = static_cast<double>(allocations) / shuffles;
    state.counters["reference_us_per_reshuffle"] = theirsSeconds / shuffles * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongReshuffle)->Unit(benchmark::kMillisecond);

// The flat hint: the free pieces in grid order, paired by face, one pair drawn as the game does.
bool HintFlat(const Flat& flat, int& a, int& b) {
    // The same walk as CountPairs, but it keeps the piece numbers, since one of the pairs has to
    // be returned.
    std::vector<std::array<int, 2>> pairs;
    std::vector<int> open(kKinds, -1);
    for (int layer = 0; layer < kLayers; ++layer)
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row) {
                const int piece = flat.At(layer, column, row);
                if (!flat.Present(piece) || !flat.Free(piece))
                    continue;
                int& waiting = open[static_cast<std::size_t>(flat.face[static_cast<std::size_t>(piece)])];
                if (waiting < 0) {
                    waiting = static_cast<int>(pairs.size());
                    pairs.push_back({piece, -1});
                } else {
                    pairs[static_cast<std::size_t>(waiting)][1] = piece;
                    waiting = -1;
                }
            }
    // Kinds with a single free piece go before the draw. The order of the others stays, so the
    // drawn index picks the same pair as in a search that lists its pairs in this order.
    std::erase_if(pairs, [](const std::array<int, 2>& pair) { return pair[1] < 0; });
    // With no pair left no random number is drawn, and a and b keep their values.
    if (pairs.empty())
        return false;
    const auto& chosen = pairs[Pick(pairs.size())];
    a = chosen[0];
    b = chosen[1];
    return true;
}

// Plays a game until no hint is left, first in the engine and then over the flat arrays. The pair
// counts after each collection are compared as whole lists, so a differing choice can show up in
// any later count.
void BM_MahjongHintsThroughAGame(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = MakeBoard(world);
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    bool same = true;
    unsigned seed = 1;
    std::vector<int> ours;
    // Room for every collection of a game: the pushes below count no allocation of ours.
    ours.reserve(kLayers * kRows * kColumns);
    std::vector<int> theirs;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearPieces(world, *game);
        EngineSeedRand(seed);
        game->BuildPieces();
        Flat flat = FlatOf(*game);
        ours.clear();
        theirs.clear();
        // Seeded again after the build, so the hints do not depend on how many numbers BuildPieces
        // used. The reference gets the same seed before its game. The product may wrap, which is
        // well defined for unsigned values.
        EngineSeedRand(seed * 7919u);
        state.ResumeTiming();
        const long long before = AllocationCount();
        auto begin = std::chrono::steady_clock::now();
        for (;;) {
            const CMahjongMinigame::PiecePair pair = game->FindHintPair();
            // An empty first piece means no pair is free. That can come before the board is
            // cleared, when the free pieces left all differ.
            if (!pair.first)
                break;
            // The next count and the next hint depend on both pieces being out of play as soon as
            // StartCollect returns, as the reference marks its pair gone at once.
            pair.first->StartCollect(nullptr, nullptr);
            pair.second->StartCollect(nullptr, nullptr);
            ours.push_back(game->CountAvailablePairs());
        }
        allocations += AllocationCount() - before;
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EngineSeedRand(seed * 7919u);
        begin = std::chrono::steady_clock::now();
        int a = -1, b = -1;
        while (HintFlat(flat, a, b)) {
            flat.gone[static_cast<std::size_t>(a)] = flat.gone[static_cast<std::size_t>(b)] = 1;
            // This list may grow while it is filled; the allocation count was closed before the
            // reference began.
            theirs.push_back(flat.CountPairs());
        }
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Two empty lists would be equal as well, so a game without a single collection counts as
        // a failure.
        same = same && ours == theirs && !ours.empty();
        ++seed;
    }
    if (!same)
        state.SkipWithError("the game by hints went another way than the reference");
    const double games = static_cast<double>(state.iterations());
    // The collections of the last game alone, at most 72, while the figures below are means over
    // the games played.
    state.counters["collections"] = static_cast<double>(ours.size());
    state.counters["us_per_game"] = oursSeconds / games * 1e6;
    state.counters["allocations_per_game"] = static_cast<double>(allocations) / games;
    state.counters["reference_us_per_game"] = theirsSeconds / games * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
}

BENCHMARK(BM_MahjongHintsThroughAGame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
