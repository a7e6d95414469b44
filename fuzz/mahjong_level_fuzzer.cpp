// Any bytes as a mahjong level description: split at '|' into layer texts (as the property
// reads a list), parsed, and on success built on a small headless tree with two kinds. The
// parse must report a board whose cells hold its counted pieces, each piece in a cell of the
// board and every dealt pair of two different pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "puzzle_world.h"
#include "reflection/field_property.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Boards past this many cells only cost time.
constexpr std::size_t kMaxBytes = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Velto;
    if (size > kMaxBytes)
        return 0;
    std::vector<std::string> layers(1);
    for (std::size_t k = 0; k < size; ++k) {
        const char c = static_cast<char>(data[k]);
        if (c == '|')
            layers.emplace_back();
        else
            layers.back() += c;
    }
    Fuzz::PuzzleWorld();
    Fuzz::PlayerHierarchy scene;
    const auto game = DynamicCast<CMahjongMinigame>(scene->NewObject("Mahjong", "CMahjongMinigame", nullptr));
    const auto parent = scene->NewObject("Pieces", "CWidget", game);
    const auto dots = DynamicCast<CMahjongPieceType>(scene->NewObject("Dots", "CMahjongPieceType", game));
    const auto winds = DynamicCast<CMahjongPieceType>(scene->NewObject("Winds", "CMahjongPieceType", game));
    Check(game && parent && dots && winds);
    dots->SetTextures({"dot.png"});
    winds->SetTextures({"n.png", "e.png", "s.png", "w.png"});
    game->FindProperty("Piece parent", "")->SetGuid(parent->GetGuid());
    game->SetLevelDescription(layers);
    game->CollectPieceTypes();
    if (!game->ParseLevelDescription())
        return 0;
    Check(game->GetPieceCount() % 2 == 0);
    Check(static_cast<std::size_t>(game->GetPieceCount()) <=
          static_cast<std::size_t>(game->GetLayers()) * static_cast<std::size_t>(game->GetRows()) *
              static_cast<std::size_t>(game->GetColumns()));
    game->BuildPieces();
    Check(parent->GetChildCount() == static_cast<std::size_t>(game->GetPieceCount()));
    int inGrid = 0;
    for (std::int32_t layer = 0; layer < game->GetLayers(); ++layer)
        for (std::int32_t column = 0; column < game->GetColumns(); ++column)
            for (std::int32_t row = 0; row < game->GetRows(); ++row)
                if (const auto piece = game->PieceAt(layer, column, row)) {
                    Check(piece->GetLayer() == layer && piece->GetColumn() == column && piece->GetRow() == row);
                    ++inGrid;
                }
    Check(inGrid == game->GetPieceCount());
    std::set<const CMahjongPiece*> dealt;
    for (const auto& [a, b] : game->GetDealtPairs()) {
        const auto first = a.lock();
        const auto second = b.lock();
        Check(first && second && first != second);
        Check(dealt.insert(first.get()).second && dealt.insert(second.get()).second);
    }
    Check(dealt.size() == static_cast<std::size_t>(game->GetPieceCount()));
    game->RestoreBoard();
    game->RebuildGrid();
    game->RefreshBoard();
    (void)game->CountAvailablePairs();
    return 0;
}
