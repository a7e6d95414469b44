#pragma once
// The scrollable strips' "Game description": one "a;b;n" line per gearing, strip a turning
// strip b by n times its own scroll. Lines may be separated by newlines or by backslash-n.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

struct SScrollConnectionIndex {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::int32_t factor = 0;
};

// Lines of other than three fields, and strip numbers at or above stripCount, are skipped.
std::vector<SScrollConnectionIndex> ParseScrollConnections(const std::string& text, std::size_t stripCount);

} // namespace Velto
