/*
 * Turns the gearing text into index triples, checked against the strip count so that the caller
 * can index its list with them directly. Escapes are resolved before the split, so a written
 * backslash-n separates lines too.
 */
#include "minigames/scrollable/scroll_connections.h"

#include "core/string_utils.h"
#include "core/value_text.h"

namespace Velto {

std::vector<SScrollConnectionIndex> ParseScrollConnections(const std::string& text, std::size_t stripCount) {
    std::string unescaped = text;
    UnescapeText(unescaped);
    std::vector<std::string> lines;
    SplitString(unescaped, lines, "\n", false);
    std::vector<SScrollConnectionIndex> connections;
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        SplitString(line, fields, ";", false);
        if (fields.size() != 3)
            continue;
        // Taken as unsigned, a negative strip number is out of range too.
        const auto a = static_cast<std::uint32_t>(StringToInt(fields[0]));
        const auto b = static_cast<std::uint32_t>(StringToInt(fields[1]));
        // With 3 strips, "0;2;-1" is kept, while "5;1;2" is dropped because 5 is not below 3.
        if (a >= stripCount || b >= stripCount)
            continue;
        connections.push_back({a, b, StringToInt(fields[2])});
    }
    return connections;
}

} // namespace Velto
