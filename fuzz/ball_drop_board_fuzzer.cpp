// The ball drop's board reader over any bytes: a board it accepts stays within the limits,
// and every ball it lists stands on an empty cell of its row, in reading order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/pack_a/ball_drop_board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Velto::BallDropBoard board;
    if (!Velto::ReadBallDropBoard(text, board)) {
        if (!board.rows.empty() || !board.balls.empty())
            std::abort();
        return 0;
    }
    if (board.rows.size() > Velto::kBallDropMaxRows)
        std::abort();
    for (const auto& row : board.rows)
        if (row.size() > Velto::kBallDropMaxCells)
            std::abort();
    std::int64_t previous = -1;
    for (const Velto::BallDropBall& ball : board.balls) {
        if (ball.row < 0 || static_cast<std::size_t>(ball.row) >= board.rows.size())
            std::abort();
        const auto& row = board.rows[static_cast<std::size_t>(ball.row)];
        if (ball.cell < 0 || static_cast<std::size_t>(ball.cell) >= row.size() ||
            row[static_cast<std::size_t>(ball.cell)] != 0)
            std::abort();
        const std::int64_t order = static_cast<std::int64_t>(ball.row) * 1000 + ball.cell;
        if (order <= previous)
            std::abort();
        previous = order;
    }
    return 0;
}
