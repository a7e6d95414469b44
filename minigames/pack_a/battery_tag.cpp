/*
 * Splits an item's tag at its colons and turns the parts into a charge and a tint.
 */
#include "minigames/pack_a/battery_tag.h"

#include "core/string_utils.h"
#include "core/value_text.h"

#include <vector>

namespace Velto {

namespace {

// An empty part would read as 0; it keeps the default instead.
bool ReadTagPart(const std::string& part, std::int32_t& out) {
    return !part.empty() && TryParseInt(part.c_str(), part.size(), out);
}

} // namespace

SBatteryCharge ReadBatteryTag(const std::string& tag) {
    SBatteryCharge result;
    std::vector<std::string> parts;
    SplitByChar(parts, ':', tag);
    if (parts.size() < 4)
        return result;
    // "5:255:0:51" gives charge 5 and the tint 1, 0, 0.2; alpha stays 1, since no part sets it.
    ReadTagPart(parts[0], result.charge);
    float* components[3] = {&result.tint.r, &result.tint.g, &result.tint.b};
    for (int i = 0; i < 3; ++i) {
        std::int32_t value = 0;
        if (ReadTagPart(parts[static_cast<std::size_t>(i) + 1], value))
            *components[i] = static_cast<float>(value) * (1.0f / 255.0f);
    }
    return result;
}

} // namespace Velto
