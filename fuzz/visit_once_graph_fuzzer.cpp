// The visit-once "Graph Connections" text as a project gives it: the first byte picks the slot
// count (0 to 64), the rest is the text. Every link must name two existing slots, and every
// message must end with a line feed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/visit_once/visit_once_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t slots = data[0] % 65;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const Velto::SVisitOnceGraph graph = Velto::ParseVisitOnceGraph(text, slots);
    for (const auto& [a, b] : graph.links)
        if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= slots || static_cast<std::size_t>(b) >= slots)
            std::abort();
    if (!graph.errors.empty() && graph.errors.back() != '\n')
        std::abort();
    return 0;
}
