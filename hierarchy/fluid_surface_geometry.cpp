/*
 * Turns the surface's settings into vertices and indices, and its camera's position and angles
 * into matrices. A rebuild removes the old shapes from the widget, asks it for new ones and fills
 * them; the vertex counts are clamped before anything is written. Surface and grid are filled in
 * the same loops, so one set of indices fits both.
 */
#include "hierarchy/fluid_surface_geometry.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"

#include <bit>
#include <cstdint>

namespace Velto {

void ClampFluidMeshSize(std::int32_t& nx, std::int32_t& ny) {
    if (nx < 0)
        nx = 0;
    if (ny < 0)
        ny = 0;
    // No row fits, so nx keeps its value and ny 0 alone leaves the mesh empty.
    if (nx > kFluidMeshMaxVertices) {
        ny = 0;
        return;
    }
    // The product is taken in 64 bits because two large counts would overflow 32. For 300 x 300,
    // ny becomes 65536 / 300 = 218, giving 65400 vertices.
    if (nx > 0 && static_cast<std::int64_t>(nx) * ny > kFluidMeshMaxVertices)
        ny = static_cast<std::int32_t>(kFluidMeshMaxVertices / nx);
}

void BuildFluidMesh(const SFluidMeshSettings& settings, IGfxCustom2D& surface, IGfxCustom2D* grid) {
    std::int32_t nx = settings.segmentsX;
    std::int32_t ny = settings.segmentsY;
    ClampFluidMeshSize(nx, ny);
    const float fx = static_cast<float>(nx);
    const float fy = static_cast<float>(ny);
    // Positions step by 1/n and second texture coordinates by 1/(n - 1). With nx 5, row 0 runs
    // from x -0.5 to 0.3 while the coordinate runs the full 0 to 1. The tests avoid dividing by
    // zero.
    const float invX = nx != 0 ? 1.0f / fx : 0.0f;
    const float invY = ny != 0 ? 1.0f / fy : 0.0f;
    const float invX1 = nx > 1 ? 1.0f / (fx - 1.0f) : 0.0f;
    const float invY1 = ny > 1 ? 1.0f / (fy - 1.0f) : 0.0f;

    surface.SetBlendMode(settings.alphaMode);
    surface.SetImage(settings.sphereMap);
    surface.SetSecondImage(settings.detailTexture);
    surface.SetSecondTextureEnabled(!settings.detailTexture.empty());
    surface.SetSecondAlphaOp(settings.detailAlphaOp);
    surface.SetSecondColorOp(settings.detailColorOp);
    if (grid != nullptr)
        grid->SetBlendMode(0);

    surface.BeginBuild(kGfxShapeTriangles);
    if (grid != nullptr)
        grid->BeginBuild(kGfxShapeLines);
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    for (std::int32_t j = 0; j < ny; ++j) {
        const float row = static_cast<float>(j);
        // Rows widen about x = 0 and spread by a tenth: row 10 is twice as wide as row 0, and with
        // ny 10 the last row lies at y 0.49 instead of 0.4.
        const float widen = 1.0f + 0.1f * row;
        const float y = (row * invY - 0.5f) + 0.1f * row * invY;
        for (std::int32_t k = 0; k < nx; ++k) {
            const float column = static_cast<float>(k);
            surface.AddVertex((column * invX - 0.5f) * widen, y);
            surface.AddColor(settings.tint);
            surface.AddTexCoord(0.0f, 0.0f);
            surface.AddSecondTexCoord(column * invX1, row * invY1);
            if (grid != nullptr) {
                grid->AddVertex(column * invX - 0.5f, row * invY - 0.5f);
                grid->AddColor(green);
            }
        }
    }
    for (std::int32_t j = 0; j + 1 < ny; ++j) {
        for (std::int32_t k = 0; k + 1 < nx; ++k) {
            // The clamp keeps every index below 65536.
            const auto i = static_cast<std::uint16_t>(j * nx + k);
            const auto r = static_cast<std::uint16_t>(i + nx);
            const auto i1 = static_cast<std::uint16_t>(i + 1);
            const auto r1 = static_cast<std::uint16_t>(r + 1);
            // The diagonal flips from cell to cell like a chessboard, so the folds don't all run
            // one way. Both splits keep the same winding; keep it when changing the index order.
            if ((k + j) % 2 == 0) {
                surface.AddTriangle(i, i1, r1);
                surface.AddTriangle(i, r1, r);
            } else {
                surface.AddTriangle(i, i1, r);
                surface.AddTriangle(r, i1, r1);
            }
            if (grid != nullptr) {
                // Four edges as index pairs, since the grid is a line list.
                for (const std::uint16_t index : {i, i1, i1, r1, r1, r, r, i})
                    grid->AddIndex(index);
            }
        }
    }
    surface.EndBuild();
    if (grid != nullptr)
        grid->EndBuild();
}

void RebuildFluidMesh(CHierarchyObject2D& widget, const SFluidMeshSettings& settings, SFluidMesh& mesh) {
    if (mesh.surface) {
        widget.RemoveGfxObject(std::dynamic_pointer_cast<IGfxObject2D>(mesh.surface));
        mesh.surface.reset();
    }
    // Cleared before the creation that can fail, so the early return leaves it false.
    mesh.built = false;
    mesh.surface = std::dynamic_pointer_cast<IGfxCustom2D>(widget.CreateCustom2D());
    if (!mesh.surface)
        return;
    if (mesh.grid) {
        widget.RemoveGfxObject(std::dynamic_pointer_cast<IGfxObject2D>(mesh.grid));
        mesh.grid.reset();
    }
    const CHierarchy* hierarchy = widget.GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        mesh.grid = std::dynamic_pointer_cast<IGfxCustom2D>(widget.CreateCustom2D());
    BuildFluidMesh(settings, *mesh.surface, mesh.grid.get());
    mesh.built = true;
}

SFluidCameraMatrices ComputeFluidCameraMatrices(const vec3& position, const vec3& rotation) {
    SFluidCameraMatrices out;
    out.rotation = Matrix4::Multiply(Matrix4::MakeRotationY(rotation.y), Matrix4::MakeRotationX(rotation.x));
    Matrix4 translation;
    translation.m[12] = position.x;
    translation.m[13] = position.y;
    translation.m[14] = position.z;
    // Reuses the finished rotation, so both matrices turn alike.
    out.camera = Matrix4::Multiply(translation, out.rotation);
    return out;
}

} // namespace Velto
