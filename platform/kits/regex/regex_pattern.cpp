#include "platform/kits/regex/regex_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace Velto {

struct RegexPattern::Compiled {
    pcre2_code* code = nullptr;
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

PCRE2_SPTR Units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

// One match attempt; false on no match and on every matcher error (a match limit hit included).
bool RunMatch(pcre2_code* code, std::string_view text, std::size_t from, std::uint32_t options,
              std::size_t& outStart, std::size_t& outEnd) {
    if (!code || from > text.size())
        return false;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!data)
        return false;
    int result = pcre2_match(code, Units(text), text.size(), from, options, data, nullptr);
    bool found = result >= 0;
    if (found) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        outStart = ovector[0];
        outEnd = ovector[1];
        // \K in a lookahead can put the start after the end; such a match counts as empty.
        if (outEnd < outStart)
            outEnd = outStart;
    }
    pcre2_match_data_free(data);
    return found;
}

} // namespace

RegexPattern::RegexPattern(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled_->code = pcre2_compile(Units(pattern), pattern.size(), 0, &errorCode, &errorOffset, nullptr);
}

RegexPattern::~RegexPattern() = default;

bool RegexPattern::IsValid() const { return compiled_->code != nullptr; }

bool RegexPattern::Search(std::string_view text, std::size_t from, std::size_t& outStart, std::size_t& outEnd,
                          bool notEmptyAtStart) const {
    return RunMatch(compiled_->code, text, from, notEmptyAtStart ? PCRE2_NOTEMPTY_ATSTART : 0, outStart, outEnd);
}

bool RegexPattern::MatchWhole(std::string_view text) const {
    std::size_t start = 0;
    std::size_t end = 0;
    return RunMatch(compiled_->code, text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, start, end);
}

std::vector<std::string> RegexPattern::FindAll(std::string_view text) const {
    std::vector<std::string> matches;
    std::size_t position = 0;
    bool afterEmpty = false;
    std::size_t start = 0;
    std::size_t end = 0;
    // An unanchored search that refuses an empty match at its start tries a longer match there
    // and then moves on by itself, so every round advances or ends.
    while (Search(text, position, start, end, afterEmpty)) {
        matches.emplace_back(text.substr(start, end - start));
        afterEmpty = start == end;
        position = end;
    }
    return matches;
}

std::string RegexPattern::ReplaceAll(std::string_view text, std::string_view replacement) const {
    if (!IsValid())
        return std::string(text);
    const std::uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    std::string output(text.size() + replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = output.size();
        int result = pcre2_substitute(compiled_->code, Units(text), text.size(), 0, options, nullptr, nullptr,
                                      Units(replacement), replacement.size(),
                                      reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (result >= 0) {
            output.resize(length);
            return output;
        }
        if (result != PCRE2_ERROR_NOMEMORY)
            break;
        // The length asked for counts the terminating zero.
        output.assign(length, '\0');
    }
    return std::string(text);
}

} // namespace Velto
