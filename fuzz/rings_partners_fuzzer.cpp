// The rings' partner reader over arbitrary text for 0 to 8 rings (the first byte): every
// entry it gives names two different rings of the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/pack_b/rings_minigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096)
        return 0;
    const std::int32_t rings = data[0] % 9;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const Velto::SRingPartner& entry : Velto::ParseRingPartners(text, rings))
        if (entry.ring < 0 || entry.ring >= rings || entry.partner < 0 || entry.partner >= rings ||
            entry.ring == entry.partner)
            std::abort();
    return 0;
}
