#pragma once
// The water surface's geometry: its grid mesh over a custom 2D shape (and, in the editor, a
// flat outline grid), the fast vector normalisation of its wave code, and its camera's
// matrices. The surface widget calls these when it rebuilds its mesh and its view.
#include "core/math_types.h"
#include "hierarchy/matrix4.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject2D;
class IGfxCustom2D;

// What the mesh is built from: the surface's properties.
struct SFluidMeshSettings {
    // Vertices per row and rows.
    std::int32_t segmentsX = 0;
    std::int32_t segmentsY = 0;
    std::int32_t alphaMode = 0;
    std::string sphereMap;
    std::string detailTexture;
    std::int32_t detailAlphaOp = 0;
    std::int32_t detailColorOp = 0;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

// What the surface keeps of its mesh.
struct SFluidMesh {
    std::shared_ptr<IGfxCustom2D> surface;
    // Only in editor hierarchies.
    std::shared_ptr<IGfxCustom2D> grid;
    bool built = false;
};

// The most vertices 16-bit indices reach.
inline constexpr std::int64_t kFluidMeshMaxVertices = 65536;

// Counts below 0 become 0, then ny is lowered until nx x ny fits 16-bit indices; an nx
// above the limit leaves ny 0.
void ClampFluidMeshSize(std::int32_t& nx, std::int32_t& ny);

// Writes the surface (a triangle list) and, when given, the grid (a line list) anew.
void BuildFluidMesh(const SFluidMeshSettings& settings, IGfxCustom2D& surface, IGfxCustom2D* grid);

// Drops the widget's old objects, makes new ones (the grid only in an editor hierarchy) and
// builds them.
void RebuildFluidMesh(CHierarchyObject2D& widget, const SFluidMeshSettings& settings, SFluidMesh& mesh);

// Scales v by the fast inverse square root of its squared length: of length 1 to about 0.2 %.
// A zero vector comes back unchanged. Inline: the surface calls it twice a cell.
inline vec3 FastNormalize(const vec3& v) {
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    if (q == 0.0f)
        return v;
    const float half = 0.5f * q;
    float y = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<std::uint32_t>(q) >> 1));
    y = y * (1.5f - half * y * y);
    return {v.x * y, v.y * y, v.z * y};
}

struct SFluidCameraMatrices {
    // Translation by the position, then the rotation.
    Matrix4 camera;
    Matrix4 rotation;
};

// rotation.x turns about X and rotation.y about Y, in radians; rotation.z is not used.
SFluidCameraMatrices ComputeFluidCameraMatrices(const vec3& position, const vec3& rotation);

} // namespace Velto
