// Whole games on boards of every pairing kind, each compared with a record of the same game
// made by the earlier code, which paired pieces by comparing their faces and types one pair
// at a time and dealt over counted copies of the pieces: the deal's faces, every count and
// hint, each collection by clicks and each reshuffle, with the pieces' cells, targets and
// child order, must come out the same.
#include "mahjong_fixture.h"

#include <cstdint>

namespace Velto::Test {

namespace {

using Piece = std::shared_ptr<CMahjongPiece>;

// Boils a long trace down to one 64-bit number. Each byte is mixed in by xor before the multiply,
// so the order of the text counts as well as its content; the unsigned product wraps modulo 2^64,
// which the hash relies on.
std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Where char is signed, a byte of 0x80 or above would otherwise sign-extend into the upper
        // bits and give another hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct RecordedGame {
    const char* name;
    std::vector<std::string> layers;
    std::vector<std::vector<std::string>> ordinary;
    // Chooses whether Play adds the "Items" and "Final" types and starts items.remaining at 3
    // instead of 0.
    bool itemsAndFinal;
    // Hash of the traces for seeds 1, 2 and 3 joined in that order, so even a changed space in the
    // trace text breaks it.
    std::uint64_t record;
};

class MahjongRecordedPlayTest : public MahjongKit {
protected:
    void AddBoard(std::string& trace) const {
        // Pieces are written in the order Pieces() gives them, unsorted, so a changed order shows
        // up as a difference.
        for (const Piece& piece : Pieces())
            trace += piece->GetName() + "@" + std::to_string(piece->GetLayer()) + std::to_string(piece->GetColumn()) +
                     std::to_string(piece->GetRow()) + ">" + std::to_string(piece->GetTargetLayer()) +
                     std::to_string(piece->GetTargetColumn()) + std::to_string(piece->GetTargetRow()) + ":" +
                     piece->GetTextureName() + (piece->IsLocked() ? "L" : "") + (piece->IsCollected() ? "C" : "") +
                     (piece->IsPlaced() ? "P" : "") + " ";
        trace += game->DealFellBack() ? "fell back;" : ";";
        for (const auto& [first, second] : game->GetDealtPairs())
            trace += first.lock()->GetName() + "+" + second.lock()->GetName() + " ";
        trace += "\n";
    }
    // Moves end at once; collected pieces stay collected.
    void Settle() const {
        for (const Piece& piece : Pieces())
            if (!piece->IsCollected())
                piece->StopAnimations();
    }
    std::string Play(const RecordedGame& recorded, unsigned seed) {
        items.remaining = recorded.itemsAndFinal ? 3 : 0;
        NewBoard(recorded.layers, std::string(recorded.name) + std::to_string(seed));
        for (std::size_t k = 0; k < recorded.ordinary.size(); ++k)
            AddType("Type" + std::to_string(k), recorded.ordinary[k]);
        if (recorded.itemsAndFinal) {
            AddType("Items", {"key.png", "coin.png"}, true);
            AddType("Final", {"gold.png", "gold_lock.png"}, false, true);
        }
        // Seeded after the board and its types are set up and right before OnLoaded, so random
        // draws made during the setup can't shift the deal.
        EngineSeedRand(seed);
        game->OnLoaded();
        std::string trace;
        AddBoard(trace);
        // The cap of 200 steps ends a game that never clears its board.
        for (int step = 0; step < 200 && game->CountRemainingPieces() > 0; ++step) {
            trace += "count " + std::to_string(game->CountAvailablePairs()) + " ";
            // Steps 3, 7, 11 and so on reshuffle; the three between them play a hint.
            if (step % 4 == 3) {
                Settle();
                trace += game->Reshuffle(true) ? "reshuffled\n" : "refused\n";
                // Written before the second Settle, so the trace holds the cells and targets as
                // the reshuffle left them, not as StopAnimations does.
                AddBoard(trace);
                Settle();
                continue;
            }
            const CMahjongMinigame::PiecePair hint = game->FindHintPair();
            if (!hint.first) {
                trace += "no hint\n";
                Settle();
                // The result goes unrecorded here; the board written next shows what the reshuffle
                // did.
                game->Reshuffle(true);
                AddBoard(trace);
                Settle();
                continue;
            }
            trace += "hint " + hint.first->GetName() + "+" + hint.second->GetName() + "\n";
            game->OnPieceClicked(hint.first);
            game->OnPieceClicked(hint.second);
            // Counted straight after the second click, before Settle ends the moves.
            trace += "left " + std::to_string(game->CountRemainingPieces()) + "\n";
            Settle();
        }
        AddBoard(trace);
        return trace;
    }
};

TEST_F(MahjongRecordedPlayTest, GamesOfEveryPairingKindGoAsRecorded) {
    const std::vector<RecordedGame> games = {
        {"one face a type", {"XXXX\nXXXX\nXXXX", "-XX-\n-XX-\n-XX-", "----\n-X--\n-X--"},
         {{"a.png"}, {"b.png"}, {"c.png"}}, false, 0x1d2c9715f118e750ull},
        {"types of two and four faces, items and a final pair",
         {"XXXXXX\nXXXXXX\nXXXXXX", "XXXXXX\nXXXXXX\nXXXXXX"},
         {{"bamboo.png"}, {"n.png", "e.png", "s.png", "w.png"}, {"plum.png", "orchid.png"}},
         true,
         0xb2961e5f91f223bbull},
        {"a face in two types", {"XXXXXX\nXXXXXX\nXXXXXX", "-XXXX-\n-XXXX-\n-XXXX-"},
         {{"n.png", "e.png"}, {"e.png", "s.png"}, {"plum.png"}}, false, 0x465bc8b13a6e61c7ull},
        {"stacks", {"XX\nXX", "XX\nXX", "X-\nX-"}, {{"a.png"}, {"b.png", "c.png"}}, true, 0x416bfc3f6ec22784ull},
    };
    for (const RecordedGame& recorded : games) {
        SCOPED_TRACE(recorded.name);
        std::string trace;
        for (unsigned seed = 1; seed <= 3; ++seed)
            trace += Play(recorded, seed);
        // An expectation, not an assertion, so the remaining boards still run; the trace is
        // printed because a hash alone can't show where two games part.
        EXPECT_EQ(Fnv1a64(trace), recorded.record) << trace;
    }
}

} // namespace
} // namespace Velto::Test
