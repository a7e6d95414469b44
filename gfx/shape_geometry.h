#pragma once
// The arrays and modes the two custom shapes share: build mode appends, update
// mode overwrites in place through write positions and never changes a size.
// PackShape turns the arrays into ranges of the shared vertex and index buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "Source/LowLevel/renderer_resources.h"
#include "gfx/buffer_managers.h"

namespace Velto {

class CGfxImage;

// A graphics renderer with a low-level renderer exists to draw and upload shapes.
bool ShapeRendererReady();
// The renderer's handle of the named image; empty without a renderer.
std::shared_ptr<CGfxImage> TakeShapeImage(const std::string& name);
// Packing buffers, grown and never shrunk, shared by every shape of a vertex kind
// (the indices by every shape); main thread only.
std::vector<std::uint16_t>& ShapeIndexScratch();
template <class Vertex>
std::vector<Vertex>& ShapeVertexScratch() {
    static std::vector<Vertex> scratch;
    return scratch;
}

struct SGfxShapeGeometry {
    // 1 for the custom shape's single set, 2 with its second set.
    explicit SGfxShapeGeometry(int texCoordSets) : sets(texCoordSets) {}

    bool BeginBuild(std::int32_t type);
    bool BeginUpdate();
    // Empties every array; the primitive count becomes 0. Modes stay.
    void ClearArrays();
    // Ends a build: false when none runs, or when its colours do not match its positions
    // (then mismatch is set and the shape must be cleared).
    bool EndBuild(bool& mismatch);
    // Ends an update; an update without a renderer to draw it stays open.
    bool EndUpdate(bool hasRenderer);
    void Resize(std::int32_t type, std::uint32_t vertexCount, std::uint32_t primitiveCount);
    void AddVertex(const vec3& position);
    // AddVertex of each, at z 0.
    void AddVertices(const vec2* points, std::size_t count);
    void AddColor(const color& value);
    void AddTexCoord(int set, float u, float v);
    void AddIndex(std::uint16_t index);
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    bool IsAdding() const { return building || updating; }
    std::uint32_t IndicesPerPrimitive() const { return type == 1 ? 3u : 2u; }
    // Empty colour and texture-coordinate arrays get white and (0, 0) for every vertex;
    // false when an array then does not cover every vertex.
    bool Complete();

    int sets;
    std::int32_t type = 0;
    std::vector<vec3> positions;
    std::vector<color> colors;
    std::vector<std::uint16_t> indices;
    std::vector<float> texCoords[2];
    bool updating = false;
    bool building = false;
    bool dirty = false;
    std::uint32_t vertexWrite = 0, indexWrite = 0, colorWrite = 0, texCoordWrite[2] = {0, 0};
    std::uint32_t primitiveCount = 0;
};

// Inline: a shape's user hands its vertices one call each, a water mesh some thousands a frame.
inline void SGfxShapeGeometry::AddVertex(const vec3& position) {
    if (building) {
        positions.push_back(position);
    } else if (updating && vertexWrite < positions.size()) {
        positions[vertexWrite++] = position;
    }
}

inline void SGfxShapeGeometry::AddColor(const color& value) {
    if (building) {
        colors.push_back(value);
    } else if (updating && colorWrite < colors.size()) {
        colors[colorWrite++] = value;
    }
}

inline void SGfxShapeGeometry::AddTexCoord(int set, float u, float v) {
    std::vector<float>& coords = texCoords[set];
    if (building) {
        coords.push_back(u);
        coords.push_back(v);
    } else if (updating && texCoordWrite[set] + 1 < coords.size()) {
        coords[texCoordWrite[set]] = u;
        coords[texCoordWrite[set] + 1] = v;
        texCoordWrite[set] += 2;
    }
}

// Why packing stopped, when it did.
enum class EShapePack { Packed, Mismatch, NoRenderer, OutOfRange, NoRanges, UploadFailed };

// The indices with the vertex range's first vertex added into `outIndices`; false,
// instead of wrapping, when one would pass the 16-bit limit.
bool OffsetShapeIndices(const std::vector<std::uint16_t>& indices, std::int32_t firstVertex,
                        std::vector<std::uint16_t>& outIndices);

// Keeps or re-makes both ranges for the geometry, packs every vertex through
// `pack(index, vertexPointer)` into `scratch` and uploads vertices and indices.
template <class Vertex, class Pack>
EShapePack PackShape(SGfxShapeGeometry& geometry, SGfxVertexRange& vertices, SGfxIndexRange& indices,
                     int vertexType, std::vector<Vertex>& scratch, std::vector<std::uint16_t>& indexScratch,
                     bool hasRenderer, const Pack& pack) {
    if (!geometry.Complete())
        return EShapePack::Mismatch;
    if (!hasRenderer)
        return EShapePack::NoRenderer;
    const int count = static_cast<int>(geometry.positions.size());
    const std::shared_ptr<IVertexDef> layout = vertices.GetVertexDef();
    if (!vertices.IsValid() || vertices.count != count || !layout || layout->GetVertexType() != vertexType)
        vertices.Allocate(vertexType, count);
    const int indexCount = static_cast<int>(geometry.indices.size());
    if (!indices.IsValid() || indices.count != indexCount)
        indices.Allocate(indexCount, false);
    if (!vertices.IsValid() || !indices.IsValid())
        return EShapePack::NoRanges;
    if (!OffsetShapeIndices(geometry.indices, vertices.offset, indexScratch)) {
        indices.Release();
        return EShapePack::OutOfRange;
    }
    // Grown, never shrunk: one buffer serves every shape of the kind.
    if (scratch.size() < static_cast<std::size_t>(count))
        scratch.resize(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        pack(static_cast<std::size_t>(index), scratch[static_cast<std::size_t>(index)]);
    const bool vertexWritten = vertices.Write(0, count, scratch.data());
    const bool indexWritten = indices.Write(0, indexCount, indexScratch.data());
    return vertexWritten && indexWritten ? EShapePack::Packed : EShapePack::UploadFailed;
}

} // namespace Velto
