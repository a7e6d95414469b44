#pragma once
// SScreenMapping: a 2D scene's camera and the screen size its conversions between scene and
// reference-size (screen) units read, taken once: a caller that converts many points while the
// camera stands asks the project for its screen size once.
#include "core/math_types.h"

namespace Velto {

struct SScreenMapping {
    vec2 camera;
    vec2 size;
    vec2 reference;
    vec2 ToScreen(const vec2& p) const {
        return {(p.x - camera.x) / size.x * reference.x, (p.y - camera.y) / size.y * reference.y};
    }
    vec2 ToLocal(const vec2& p) const {
        return {camera.x + size.x * (p.x / reference.x), camera.y + size.y * (p.y / reference.y)};
    }
};

} // namespace Velto
