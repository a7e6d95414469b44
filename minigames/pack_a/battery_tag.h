#pragma once
// An item's charge and colour from its "Tag": "charge:red:green:blue", each an integer in
// decimal or "0x" hexadecimal, the colour parts out of 255.
#include "core/math_types.h"

#include <cstdint>
#include <string>

namespace Velto {

struct SBatteryCharge {
    std::int32_t charge = 0;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

// Fewer than four parts give charge 0 and white; an empty or unreadable part keeps its
// default (charge 0, component 1); parts after the fourth are ignored; nothing is clamped.
SBatteryCharge ReadBatteryTag(const std::string& tag);

} // namespace Velto
