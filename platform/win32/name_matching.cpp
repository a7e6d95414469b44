/*
 * Orders and matches names byte by byte with ASCII letters folded to lower case. Bytes outside A
 * to Z keep their value, so UTF-8 sequences are neither folded nor decoded.
 */
#include "platform/win32/name_matching.h"

#include <algorithm>

namespace Velto {

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool ListingLess(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char fa = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char fb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (fa != fb)
            return fa < fb;
    }
    // When one name is the start of the other, the shorter comes first: "ab" sorts before "ABC".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool MatchesWildcard(const char* pattern, const char* name) {
    // Iterative '*' matching with one back-track point.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' ||
                   (*pattern && FoldAscii(static_cast<unsigned char>(*pattern)) ==
                                    FoldAscii(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // Lets the last '*' take one more byte and retries. With "*ab" against "aab", the 'b'
            // fails on the second 'a', and the retry from there matches.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace Velto
