// The scrollable strips' "Game description": the first byte picks the number of strips (0 to
// 8), the rest is the text. Every connection read must name two strips that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/scrollable/scroll_connections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t strips = data[0] % 9;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const Velto::SScrollConnectionIndex& connection : Velto::ParseScrollConnections(text, strips))
        if (connection.first >= strips || connection.second >= strips)
            std::abort();
    return 0;
}
