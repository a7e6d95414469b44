/*
 * Turns the board text into rows of wall flags and a list of balls in a single pass over the
 * characters. The board is emptied at the start and again on a refusal, so the caller gets either
 * the whole board or none of it.
 */
#include "minigames/pack_a/ball_drop_board.h"

#include "core/string_utils.h"

namespace Velto {

bool ReadBallDropBoard(const std::string& text, BallDropBoard& board) {
    board = BallDropBoard{};
    std::string unescaped = text;
    UnescapeText(unescaped);
    if (!unescaped.empty() && unescaped.back() == '\n')
        unescaped.pop_back();
    if (unescaped.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        if (board.rows.size() == kBallDropMaxRows) {
            board = BallDropBoard{};
            return false;
        }
        const std::size_t end = unescaped.find('\n', start);
        const std::size_t stop = end == std::string::npos ? unescaped.size() : end;
        const auto r = static_cast<std::int32_t>(board.rows.size());
        std::vector<std::int32_t>& cells = board.rows.emplace_back();
        for (std::size_t i = start; i < stop; ++i) {
            const char c = unescaped[i];
            if (c != '#' && c != '_' && c != '@')
                continue;
            if (cells.size() == kBallDropMaxCells) {
                board = BallDropBoard{};
                return false;
            }
            // The ball's cell is the number of cells read so far in the row, so it is taken before
            // the ball's own cell is added: in "#_@#" the ball gets cell 2.
            if (c == '@')
                board.balls.push_back({r, static_cast<std::int32_t>(cells.size())});
            cells.push_back(c == '#' ? 1 : 0);
        }
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace Velto
