#pragma once
// The 20-byte object identifier of reflected objects: a GUID and the tag word
// that the hierarchy writes into it while loading.
#include "platform/com/com.h"

#include <cstdint>

namespace Velto {

struct KYVE_GUID {
    GUID guid;
    std::uint32_t word;
};
static_assert(sizeof(KYVE_GUID) == 20);

} // namespace Velto
