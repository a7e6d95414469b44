#pragma once
// The 20-byte identifier of hierarchy objects: a system GUID followed by a word
// the owning hierarchy sets (0 when created or parsed).
#include <cstdint>
#include <cstring>

#include "platform/com/com.h"

namespace Velto {

struct KYVE_GUID {
    GUID guid;
    std::uint32_t trailing;
};
static_assert(sizeof(KYVE_GUID) == 20);

// All 20 bytes take part, the trailing word too. Inline: the dense tables call it
// on every probe, against their empty and erased markers too.
inline bool GuidEquals(const KYVE_GUID& a, const KYVE_GUID& b) {
    static_assert(sizeof(GUID) == 16);
    // Two words and the trailing word: a memcmp call per probe was a tenth of a creation.
    std::uint64_t left[2];
    std::uint64_t right[2];
    std::memcpy(left, &a.guid, sizeof(left));
    std::memcpy(right, &b.guid, sizeof(right));
    return ((left[0] ^ right[0]) | (left[1] ^ right[1]) | (a.trailing ^ b.trailing)) == 0;
}
inline bool operator==(const KYVE_GUID& a, const KYVE_GUID& b) { return GuidEquals(a, b); }

bool IsNullGuid(const KYVE_GUID& g);

// Data1 ^ (Data2 << 16 | Data3) ^ (Data4[2] << 24 | Data4[7]); the trailing word is left out,
// so identifiers that differ only there hash alike.
std::uint32_t HashGuid(const KYVE_GUID& g);

// While a save written before a GUID's first word of 2^31 and above was read whole loads on
// this thread (the reader held every such word to 2147483647), each GUID read, in the binary
// forms and in text, takes the word the game's data has there in place of 2147483647. A word of
// 0 changes nothing; scopes nest.
class CSavedFirstWordScope {
public:
    explicit CSavedFirstWordScope(std::uint32_t word);
    ~CSavedFirstWordScope();
    CSavedFirstWordScope(const CSavedFirstWordScope&) = delete;
    CSavedFirstWordScope& operator=(const CSavedFirstWordScope&) = delete;

private:
    std::uint32_t previous_;
};
// The GUID as the innermost scope of this thread reads it.
KYVE_GUID WithSavedFirstWord(KYVE_GUID guid);

// A fresh identifier from the system generator, never all zeros nor all 0xFF; trailing word 0.
KYVE_GUID CreateGuid();
// The same, as the hierarchy's GUID registry asks for it.
KYVE_GUID CreateGuidRecord();

} // namespace Velto
