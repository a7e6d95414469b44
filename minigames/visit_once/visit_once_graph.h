#pragma once
// The visit-once graph as the designer types it: one entry per line, "first,other,..." linking
// the first node id with each of the others; blank lines and lines starting with ";" are
// skipped, and backslash-n stands for a line break. The reader only needs the slot count and
// gives the links and the error messages, each ending with a line feed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

struct SVisitOnceGraph {
    // In entry order, first id first; repeats are left for the slots' own check.
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
    std::string errors;
};

// A trimmed line that is empty or a ";" comment.
bool IsSkippedGraphLine(const std::string& line);
// The integer when the text is its canonical decimal form ("07", "+7", "7a", "" are not).
bool ReadGraphNodeId(const std::string& text, std::int32_t& outId);
SVisitOnceGraph ParseVisitOnceGraph(const std::string& text, std::size_t slotCount);

} // namespace Velto
