#pragma once
// Inside the win32 layer only: how folder listings order and match entry names.
#include <string>

namespace Velto {

unsigned char FoldAscii(unsigned char c);
// Case-folded first, then plain bytes, so names differing only in case still have a fixed order.
bool ListingLess(const std::string& a, const std::string& b);
// '*' any run, '?' one character; letters match ignoring ASCII case.
bool MatchesWildcard(const char* pattern, const char* name);

} // namespace Velto
