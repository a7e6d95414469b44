#include "core/kyve_guid.h"

#include <cstdint>
#include <cstring>

namespace Velto {
namespace {

// Two words, not sixteen bytes: every lock of a null reference asks.
bool AllBytesAre(const GUID& g, unsigned char value) {
    static_assert(sizeof(GUID) == 2 * sizeof(std::uint64_t));
    std::uint64_t words[2];
    std::memcpy(words, &g, sizeof words);
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    return words[0] == pattern && words[1] == pattern;
}

thread_local std::uint32_t savedFirstWord = 0;

// The largest word the reader of those saves gave a first number.
constexpr std::uint32_t kHeldFirstWord = 0x7FFFFFFFu;

} // namespace

CSavedFirstWordScope::CSavedFirstWordScope(std::uint32_t word) : previous_(savedFirstWord) {
    if (word != 0)
        savedFirstWord = word;
}

CSavedFirstWordScope::~CSavedFirstWordScope() { savedFirstWord = previous_; }

KYVE_GUID WithSavedFirstWord(KYVE_GUID guid) {
    if (savedFirstWord != 0 && guid.guid.Data1 == kHeldFirstWord)
        guid.guid.Data1 = savedFirstWord;
    return guid;
}

bool IsNullGuid(const KYVE_GUID& g) {
    return AllBytesAre(g.guid, 0) && g.trailing == 0;
}

std::uint32_t HashGuid(const KYVE_GUID& g) {
    const GUID& id = g.guid;
    return id.Data1 ^ ((static_cast<std::uint32_t>(id.Data2) << 16) | id.Data3) ^
           ((static_cast<std::uint32_t>(id.Data4[2]) << 24) | id.Data4[7]);
}

KYVE_GUID CreateGuid() {
    KYVE_GUID result{};
    // Both values are reserved keys of the GUID table.
    do {
        if (CoCreateGuid(&result.guid) != S_OK)
            std::memset(&result.guid, 0, sizeof(GUID));
    } while (AllBytesAre(result.guid, 0) || AllBytesAre(result.guid, 0xFF));
    result.trailing = 0;
    return result;
}

KYVE_GUID CreateGuidRecord() {
    return CreateGuid();
}

} // namespace Velto
