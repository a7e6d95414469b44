/*
 * Turns the typed graph text into index pairs and error messages without touching any slot.
 * ParseVisitOnceGraph unescapes and splits the text, drops skipped lines and passes every element
 * through ReadGraphNodeId and a range check. Bad elements add a message and parsing goes on, so
 * one pass reports all of them.
 */
#include "minigames/visit_once/visit_once_graph.h"

#include "core/string_utils.h"

#include <limits>

namespace Velto {

bool IsSkippedGraphLine(const std::string& line) {
    const std::string trimmed = TrimString(line);
    return trimmed.empty() || trimmed.front() == ';';
}

bool ReadGraphNodeId(const std::string& text, std::int32_t& outId) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        at = 1;
    if (at >= text.size())
        return false;
    // Canonical: no leading zero except "0" itself, and no "-0".
    if (text[at] == '0' && (text.size() != at + 1 || negative))
        return false;
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is. The
    // extra 1 admits -2147483648.
    std::int64_t value = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Beyond the int range the text cannot be written back the same.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0))
            return false;
    }
    outId = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

SVisitOnceGraph ParseVisitOnceGraph(const std::string& text, std::size_t slotCount) {
    SVisitOnceGraph graph;
    std::string unescaped = text;
    UnescapeText(unescaped);
    std::vector<std::string> lines;
    SplitString(TrimString(unescaped), lines, "\n", true);
    std::int32_t lineNo = 1;
    for (const std::string& line : lines) {
        if (IsSkippedGraphLine(line))
            continue;
        std::vector<std::string> elements;
        SplitString(line, elements, ",", true);
        if (elements.size() < 2) {
            graph.errors += "Line " + std::to_string(lineNo) + " incorrect number of elements \n";
            continue;
        }
        // If the first id is bad the line gives no links, but its other elements are still
        // checked. With 4 slots, 0,2,9 gives the link 0 to 2 and an error for 9.
        bool haveFirst = false;
        std::int32_t first = 0;
        for (std::size_t k = 0; k < elements.size(); ++k) {
            std::int32_t id = 0;
            if (!ReadGraphNodeId(elements[k], id)) {
                graph.errors += "Incorrect symbol " + elements[k] + " in line " + std::to_string(lineNo) + "\n";
                continue;
            }
            // Negative ids are valid integers to the reader and are refused here, before the cast
            // could turn them into huge indexes.
            if (id < 0 || static_cast<std::size_t>(id) >= slotCount) {
                graph.errors += "Incorrect node id: " + std::to_string(id) + " in line " + std::to_string(lineNo) + "\n";
                continue;
            }
            if (k == 0) {
                first = id;
                haveFirst = true;
            } else if (haveFirst) {
                graph.links.emplace_back(first, id);
            }
        }
        ++lineNo;
    }
    return graph;
}

} // namespace Velto
