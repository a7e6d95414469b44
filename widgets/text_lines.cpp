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
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(),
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
