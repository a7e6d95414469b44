// The switchable mosaic's frame at rest, in µs per frame: the base update with the pieces' move
// steps, every board piece put on its cell, the idle ghosts hidden and the solved tests. Once at
// the defaults (45 pieces, no required cells) and once on a 15 x 15 grid with a 5 x 5 main part
// and 20 required cells that never match. The reference, in the same run, places the same
// number of pieces from a table of cell positions in a flat array and makes the required test
// by cell index. Each reference piece gets what the board gives its own: its cell's position,
// the size of a main or a side cell and its picture's name, each compared before it is
// written, the pictures kept in the same names as the board's. Prints the ratio and the
// allocations per frame, which should be 0.
#include "core/random.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/switchable_mosaic_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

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

constexpr float kMosaicFrame = 1.0f / 60.0f;

struct SFlatPiece {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::int32_t cell = 0;
    std::int32_t type = 0;
    std::string texture;
};

void SetMosaicText(const std::shared_ptr<CSwitchableMosaicMinigame>& game, const char* field, const std::string& text) {
    if (const auto property = game->FindProperty(field, ""))
        property->SetText(text);
}

void BM_MosaicUpdate(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CSwitchableMosaicMinigame>(
            hierarchy->NewObject("Mosaic", "CSwitchableMosaicMinigame", hierarchy->GetRoot()));
        SetMosaicText(game, "One Type", "0");
        std::string required;
        if (large) {
            SetMosaicText(game, "Pieces in row", "15");
            SetMosaicText(game, "Pieces in column", "15");
            SetMosaicText(game, "Rows", "5");
            SetMosaicText(game, "Columns", "5");
            SetMosaicText(game, "First active cell", "5:5");
            // Twenty cells of the main rows, each asking for a picture no piece shows.
            for (int k = 0; k < 20; ++k)
                required += (k == 0 ? "" : "|") + std::to_string(k % 15) + ":" + std::to_string(5 + k / 15) + ":99";
            SetMosaicText(game, "Required Positions", required);
            game->ParseRequiredPositions();
        }
        std::string textures;
        for (int k = 0; k < 9; ++k)
            textures += (k == 0 ? "" : "|") + std::string("piece_") + std::to_string(k) + ".png";
        EngineSeedRand(5);
        SetMosaicText(game, "Piece Textures", textures);
        game->Activate();
        game->Update(kMosaicFrame);

        // The flat board: a position table by cell index and the required types by cell.
        const std::int32_t pr = game->GetPiecesInRow();
        const std::int32_t pc = game->GetPiecesInColumn();
        std::vector<float> cellX(static_cast<std::size_t>(pr * pc));
        std::vector<float> cellY(cellX.size());
        std::vector<bool> cellMain(cellX.size());
        std::vector<std::int32_t> wanted(cellX.size(), -1);
        std::vector<SFlatPiece> flat;
        for (std::int32_t y = 0; y < pc; ++y)
            for (std::int32_t x = 0; x < pr; ++x) {
                const vec2 at = game->GetCellPosition(x, y);
                cellX[static_cast<std::size_t>(y * pr + x)] = at.x;
                cellY[static_cast<std::size_t>(y * pr + x)] = at.y;
                cellMain[static_cast<std::size_t>(y * pr + x)] = game->IsMainCell(x, y);
            }
        for (const SMosaicRequired& entry : game->GetRequiredPositions())
            wanted[static_cast<std::size_t>(entry.y * pr + entry.x)] = entry.type;
        std::vector<std::string> pictures;
        for (int k = 0; k < 9; ++k)
            pictures.push_back(game->GetPieceTexture(k, true));
        for (const auto& piece : game->GetBoardPieces())
            flat.push_back({0.0f, 0.0f, 0.0f, 0.0f, piece->GetGridY() * pr + piece->GetGridX(), piece->GetType(),
                            pictures[static_cast<std::size_t>(piece->GetType())]});
        const vec2 bigSize = game->GetBigSize();
        const vec2 smallSize = game->GetSmallSize();

        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(kMosaicFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (SFlatPiece& piece : flat) {
                const auto cell = static_cast<std::size_t>(piece.cell);
                if (piece.x != cellX[cell] || piece.y != cellY[cell]) {
                    piece.x = cellX[cell];
                    piece.y = cellY[cell];
                }
                const vec2& size = cellMain[cell] ? bigSize : smallSize;
                if (piece.w != size.x)
                    piece.w = size.x;
                if (piece.h != size.y)
                    piece.h = size.y;
                if (const std::string& picture = pictures[static_cast<std::size_t>(piece.type)]; piece.texture != picture)
                    piece.texture = picture;
            }
            bool solved = !game->GetRequiredPositions().empty();
            for (const SFlatPiece& piece : flat)
                if (wanted[static_cast<std::size_t>(piece.cell)] >= 0)
                    solved = solved && wanted[static_cast<std::size_t>(piece.cell)] == piece.type;
            benchmark::DoNotOptimize(solved);
            benchmark::DoNotOptimize(flat.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["pieces"] = static_cast<double>(game->GetBoardPieces().size());
        state.counters["finished"] = game->IsFinished() ? 1.0 : 0.0;
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_MosaicUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
