#pragma once
// Stored shuffle counts drive loops that move pieces and post field notifications: a damaged
// scene or save must not hold a puzzle for hours. Random swaps mix a board of n pieces well
// long before 100 n of them, so counts are cut there, and at 10000 in all.
#include <cstddef>
#include <cstdint>

namespace Velto {

inline constexpr std::uint32_t kShuffleStepsPerPiece = 100;
inline constexpr std::uint32_t kMaxShuffleSteps = 10000;

// The editor's description of every stored shuffle count.
inline constexpr const char* kShuffleStepsDescription =
    "Random swaps made when the board is laid out; at most 100 for each piece and 10000 in all.";

// The stored count, 0 below zero, and at most what a board of that many pieces can use.
std::uint32_t BoundShuffleSteps(std::int64_t stored, std::size_t pieces);

} // namespace Velto
