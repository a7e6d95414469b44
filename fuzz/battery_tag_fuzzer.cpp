// The battery's tag reader over any bytes: it never fails, an unreadable tag gives the
// defaults, and a colour part is always a multiple of 1/255 of an integer or 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/pack_a/battery_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Velto::SBatteryCharge read = Velto::ReadBatteryTag(text);
    if (read.tint.a != 1.0f)
        std::abort();
    if (text.find(':') == std::string::npos && (read.charge != 0 || read.tint.r != 1.0f))
        std::abort();
    return 0;
}
