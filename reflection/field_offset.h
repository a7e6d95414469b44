#pragma once
// Where a member lies inside a reflected object, as the 16-bit offsets fields
// keep. Reflected classes are polymorphic (not standard-layout); offsetof is
// supported for them by the compilers we build with as long as no base is
// virtual, which the single-chain rule of reflected classes guarantees.
#include <cstddef>
#include <cstdint>

#define VELTO_FIELD_OFFSET(Class, member)                                                             \
    [] {                                                                                              \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")      \
        constexpr std::size_t velto_offset = offsetof(Class, member);                                 \
        _Pragma("GCC diagnostic pop")                                                                 \
        static_assert(velto_offset <= 0xFFFF, "fields keep 16-bit offsets");                          \
        return static_cast<std::uint16_t>(velto_offset);                                              \
    }()
