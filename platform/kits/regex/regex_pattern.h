#pragma once
// The regular-expression kit: a pattern compiled once (no options: case-sensitive, bytes,
// Perl-style syntax), then searched, matched whole or substituted over UTF-8 text.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

class RegexPattern {
public:
    explicit RegexPattern(std::string_view pattern);
    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    // False when the pattern did not compile; every operation then finds nothing.
    bool IsValid() const;

    // The first match starting at or after `from`. With notEmptyAtStart an empty match exactly
    // at `from` is refused (the way a scan moves on after an empty match).
    bool Search(std::string_view text, std::size_t from, std::size_t& outStart, std::size_t& outEnd,
                bool notEmptyAtStart = false) const;
    // The whole text is one match.
    bool MatchWhole(std::string_view text) const;
    // Every match, left to right; each search starts at the end of the previous match, and an
    // empty match is never taken twice at one position.
    std::vector<std::string> FindAll(std::string_view text) const;
    // Every match replaced; "$1", "${name}" and "$$" in the replacement, a group that took no
    // part standing for nothing. The text unchanged when the pattern or the replacement is bad.
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

} // namespace Velto
