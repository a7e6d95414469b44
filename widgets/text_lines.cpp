#include "widgets/text_lines.h"

#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "hierarchy/gfx_interfaces.h"

#include <linebreak.h>

#include <cmath>
#include <cstdint>
#include <mutex>

namespace Velto {
namespace {

// An overflow smaller than this is rounding, not a wider line.
constexpr float kOverflowTolerance = 0.0002f;

void EnsureLineBreakingReady() {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
}

std::string CurrentLanguage() {
    IKyve* core = GetEngineCore();
    return core ? core->GetCurrentLanguage() : std::string();
}

// The byte where each code point starts, as the engine's decoder walks the text, and the
// text's size after the last.
void FindCharacterStarts(const std::string& text, std::vector<std::size_t>& outStarts) {
    outStarts.clear();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* cursor = begin; cursor < end;) {
        outStarts.push_back(static_cast<std::size_t>(cursor - begin));
        Utf8DecodeNext(cursor, end);
    }
    outStarts.push_back(text.size());
}

// libunibreak ends its walk where its decoder gives U+FFFF, its end-of-text mark, and then
// fails an assertion. The decoder takes a sequence's length from the lead byte and the low
// six bits of each byte after it, so malformed bytes can give that value too. Such a
// sequence is handed over with its last bit cleared, as U+FFFE: another code point without
// a character, which breaks the same way. Empty when the text needs no change.
std::string WithoutEndOfTextMarks(const std::string& text) {
    std::string mapped;
    const std::size_t size = text.size();
    for (std::size_t at = 0; at < size;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0xC2 || lead > 0xF4 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The library stops at a sequence cut by the end, without a fault.
        if (length > size - at)
            break;
        const auto bits = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]) & 0x3Fu; };
        std::uint32_t code = 0;
        if (length == 3)
            code = ((lead & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
        else if (length == 4)
            code = ((lead & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        if (code == 0xFFFF) {
            if (mapped.empty())
                mapped = text;
            mapped[at + length - 1] = static_cast<char>(mapped[at + length - 1] & ~1);
        }
        at += length;
    }
    return mapped;
}

void DropTrailingLineFeeds(std::vector<std::string>& lines) {
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
    }
}

} // namespace

void ComputeLineBreaks(const std::string& text, const std::string& language, std::vector<char>& outBreaks) {
    EnsureLineBreakingReady();
    outBreaks.assign(text.size(), LINEBREAK_NOBREAK);
    if (text.empty())
        return;
    const std::string mapped = WithoutEndOfTextMarks(text);
    const std::string& searched = mapped.empty() ? text : mapped;
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(searched.data()), searched.size(),
                        language.empty() ? nullptr : language.c_str(), outBreaks.data());
}

void WrapTextLines(const std::string& text, float width, IGfxFont& font, const std::string& language,
                   std::vector<std::string>& lines) {
    EnsureLineBreakingReady();
    lines.clear();
    if (text.empty())
        return;
    std::vector<std::size_t> starts;
    FindCharacterStarts(text, starts);
    const std::size_t count = starts.size() - 1;
    if (count == 0)
        return;
    std::vector<char> breaks;
    ComputeLineBreaks(text, language, breaks);
    // Zeroed: the font stops at an embedded terminator.
    std::vector<float> positions(count, 0.0f);
    std::vector<float> advances(count, 0.0f);
    font.GetAdvances(text.c_str(), static_cast<int>(count), positions.data(), advances.data());

    const auto rightEdge = [&](std::size_t i) { return positions[i] + advances[i]; };
    const auto cut = [&](std::size_t first, std::size_t last) {
        lines.push_back(text.substr(starts[first], starts[last + 1] - starts[first]));
    };
    float lineStart = positions[0];
    std::size_t first = 0;
    std::size_t lastBreak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char breakClass = breaks[starts[i + 1] - 1];
        const float used = rightEdge(i) - lineStart;
        const bool overflows = width < used && std::fabs(used - width) >= kOverflowTolerance && i > 0;
        if (overflows && lastBreak > first) {
            cut(first, lastBreak);
            lineStart = rightEdge(lastBreak);
            first = lastBreak + 1;
        }
        if (breakClass == LINEBREAK_MUSTBREAK && first <= i) {
            cut(first, i);
            lineStart = rightEdge(i);
            first = i + 1;
            lastBreak = i;
        } else if (breakClass == LINEBREAK_ALLOWBREAK) {
            lastBreak = i;
        }
    }
    if (first < count)
        cut(first, count - 1);
    if (text.back() == '\n')
        lines.emplace_back();
    DropTrailingLineFeeds(lines);
}

void WrapTextLines(const std::string& text, float width, const std::shared_ptr<IGfxFont>& font,
                   std::vector<std::string>& lines) {
    EnsureLineBreakingReady();
    lines.clear();
    if (!font || text.empty())
        return;
    WrapTextLines(text, width, *font, CurrentLanguage(), lines);
}

void SplitTextLines(const std::string& text, std::vector<std::string>& lines) {
    EnsureLineBreakingReady();
    lines.clear();
    if (text.empty())
        return;
    std::vector<std::size_t> starts;
    FindCharacterStarts(text, starts);
    const std::size_t count = starts.size() - 1;
    std::vector<char> breaks;
    ComputeLineBreaks(text, CurrentLanguage(), breaks);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (breaks[starts[i + 1] - 1] != LINEBREAK_MUSTBREAK)
            continue;
        lines.push_back(text.substr(starts[lineStart], starts[i + 1] - starts[lineStart]));
        lineStart = i + 1;
    }
    if (lineStart < count)
        lines.push_back(text.substr(starts[lineStart]));
    DropTrailingLineFeeds(lines);
}

} // namespace Velto
