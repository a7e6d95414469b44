#include "gfx/shape_geometry.h"

#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

bool ShapeRendererReady() { return CGfxRenderer::GetInstance() && CGfxRenderer::GetLowLevelRenderer(); }

std::shared_ptr<CGfxImage> TakeShapeImage(const std::string& name) {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetImageHandle(name) : nullptr;
}

std::vector<std::uint16_t>& ShapeIndexScratch() {
    static std::vector<std::uint16_t> scratch;
    return scratch;
}

bool SGfxShapeGeometry::BeginBuild(std::int32_t newType) {
    if (building || updating)
        return false;
    if (newType == 1 || newType == 2)
        type = newType;
    ClearArrays();
    building = true;
    return true;
}

bool SGfxShapeGeometry::BeginUpdate() {
    if (building || updating)
        return false;
    vertexWrite = indexWrite = colorWrite = texCoordWrite[0] = texCoordWrite[1] = 0;
    updating = true;
    return true;
}

bool SGfxShapeGeometry::EndBuild(bool& mismatch) {
    mismatch = false;
    if (!building || updating)
        return false;
    if (!colors.empty() && colors.size() != positions.size()) {
        mismatch = true;
        return false;
    }
    building = false;
    dirty = true;
    return true;
}

bool SGfxShapeGeometry::EndUpdate(bool hasRenderer) {
    if (building || !updating || !hasRenderer)
        return false;
    updating = false;
    dirty = true;
    return true;
}

void SGfxShapeGeometry::ClearArrays() {
    positions.clear();
    colors.clear();
    indices.clear();
    texCoords[0].clear();
    texCoords[1].clear();
    primitiveCount = 0;
}

void SGfxShapeGeometry::Resize(std::int32_t newType, std::uint32_t vertexCount, std::uint32_t newPrimitives) {
    type = newType;
    if (positions.size() < vertexCount)
        positions.resize(vertexCount, vec3{0, 0, 0});
    if (colors.size() < vertexCount)
        colors.resize(vertexCount, color{1, 1, 1, 1});
    for (int set = 0; set < sets; ++set)
        if (texCoords[set].size() < 2u * vertexCount)
            texCoords[set].resize(2u * vertexCount, 0.0f);
    const std::size_t indexCount = static_cast<std::size_t>(newPrimitives) * IndicesPerPrimitive();
    if (indices.size() < indexCount)
        indices.resize(indexCount, 0);
}

void SGfxShapeGeometry::AddVertices(const vec2* points, std::size_t count) {
    if (building) {
        for (std::size_t k = 0; k < count; ++k)
            positions.push_back({points[k].x, points[k].y, 0.0f});
    } else if (updating) {
        const std::size_t room = positions.size() - vertexWrite;
        const std::size_t written = count < room ? count : room;
        vec3* out = positions.data() + vertexWrite;
        for (std::size_t k = 0; k < written; ++k)
            out[k] = {points[k].x, points[k].y, 0.0f};
        vertexWrite += static_cast<std::uint32_t>(written);
    }
}

void SGfxShapeGeometry::AddIndex(std::uint16_t index) {
    if (building) {
        indices.push_back(index);
        primitiveCount = static_cast<std::uint32_t>(indices.size()) / IndicesPerPrimitive();
    } else if (updating && indexWrite < indices.size()) {
        indices[indexWrite++] = index;
    }
}

void SGfxShapeGeometry::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    if (building) {
        indices.insert(indices.end(), {a, b, c});
        primitiveCount = static_cast<std::uint32_t>(indices.size()) / IndicesPerPrimitive();
    } else if (updating && indexWrite + 2 < indices.size()) {
        indices[indexWrite] = a;
        indices[indexWrite + 1] = b;
        indices[indexWrite + 2] = c;
        indexWrite += 3;
    }
}

bool SGfxShapeGeometry::Complete() {
    const std::size_t count = positions.size();
    if (colors.empty())
        colors.assign(count, color{1, 1, 1, 1});
    for (int set = 0; set < sets; ++set)
        if (texCoords[set].empty())
            texCoords[set].assign(2 * count, 0.0f);
    if (colors.size() != count)
        return false;
    for (int set = 0; set < sets; ++set)
        if (texCoords[set].size() != 2 * count)
            return false;
    return true;
}

bool OffsetShapeIndices(const std::vector<std::uint16_t>& indices, std::int32_t firstVertex,
                        std::vector<std::uint16_t>& outIndices) {
    outIndices.resize(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::int32_t absolute = firstVertex + indices[i];
        if (absolute > 0xFFFF)
            return false;
        outIndices[i] = static_cast<std::uint16_t>(absolute);
    }
    return true;
}

} // namespace Velto
