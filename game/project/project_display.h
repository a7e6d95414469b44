#pragma once
// The arithmetic behind the project's display state: the design resolutions, the sizes
// chosen when a project is loaded on a desktop display, and the mapping of window
// pixels to game coordinates. Pure functions, so the rows are tested without a window.
#include "core/math_types.h"

#include <cstdint>
#include <string>

namespace Velto {

class IInputPositionsTransformer;

struct SIntSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const SIntSize&) const = default;
};

// The design resolution of a "Native Resolution" index. An index past the table reads
// row 1, the default, with a warning: the property is unsigned and comes from the file.
vec2 DesignResolutionOf(std::uint32_t index);

// Wider than 4:3.
bool IsWideAspect(std::int32_t width, std::int32_t height);

// 1080 for "windows_1080p" and "macosx_1080p", 900 for "windows_900p" and "macosx_900p",
// 0 for every other device-type name.
std::int32_t HighDefinitionHeightOf(const std::string& deviceTypeName);

struct SDesktopDisplayInputs {
    SIntSize display;
    vec2 design{1280.0f, 768.0f};
    bool widescreenProject = false;
    bool wideDevice = false;
    bool highDefinition = false;
    std::int32_t profileHeight = 0;
};

struct SDisplaySizes {
    SIntSize screen;
    SIntSize window;
    SIntSize game;
};

// The sizes a loaded project runs at on a desktop platform.
SDisplaySizes ComputeDesktopDisplaySizes(const SDesktopDisplayInputs& in);

struct SInputMapping {
    vec2 clampMin;
    vec2 clampMax;
    vec2 areaMin;
    vec2 areaMax;
    vec2 offset;
    vec2 scale{1.0f, 1.0f};
};

// Client size W x H showing screen resolution sw x sh.
SInputMapping ComputeInputMapping(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t screenWidth,
                                  std::int32_t screenHeight, bool aspectCorrection);

// Clamp rectangle, game area, offset, scale: in that order.
void ApplyInputMappingTo(IInputPositionsTransformer& transformer, const SInputMapping& mapping);

} // namespace Velto
