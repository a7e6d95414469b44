#pragma once
// How the resources tree files its texture resources: the state a node's place gives it and
// the factor its downscale index stands for.
#include <cstdint>

namespace Velto {

class CHierarchyObject;

// 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 8, 4 -> 0.5, 5 -> 0.25, 6 -> 0.125, anything else 1.
float AtlasDownscaleFromIndex(std::int32_t index);
// The ETextureState named by the nearest texture-resources ancestor ("missing", "used",
// "unused"); missing for any other name or none.
int TextureStateOfPlace(const CHierarchyObject& node);

} // namespace Velto
