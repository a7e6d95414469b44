#include "core/hash.h"

namespace Velto {
namespace {

constexpr std::uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr std::uint32_t kFnvPrime = 16777619u;

constexpr std::uint32_t kNameSeed1 = 0x3F857D4Au;
constexpr std::uint32_t kNameSeed2 = 0xEEEEEEEEu;

struct NameHashState {
    std::uint32_t h1 = kNameSeed1;
    std::uint32_t h2 = kNameSeed2;

    void Add(std::uint32_t c) {
        h1 = (h1 + h2) ^ (c - 0x21A4EC00u);
        h2 = c + 33u * h2 + h1 + 3u;
    }
};

// The default-locale toupper: only ASCII letters change.
std::uint32_t AsciiUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint32_t>(c - 'a' + 'A') : c;
}

} // namespace

std::uint32_t HashFnv1a(const char* text) {
    std::uint32_t hash = kFnvOffsetBasis;
    for (const char* p = text; *p != '\0'; ++p) {
        hash ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint32_t HashFnv1aBytes(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t hash = kFnvOffsetBasis;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= p[i];
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint32_t HashName(const char* text, bool caseSensitive) {
    NameHashState state;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        state.Add(caseSensitive ? c : AsciiUpper(c));
    }
    return state.h1;
}

std::uint32_t HashNameBytes(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    NameHashState state;
    for (std::size_t i = 0; i < length; ++i)
        state.Add(p[i]);
    return state.h1;
}

} // namespace Velto
