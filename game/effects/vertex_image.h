#pragma once
// CVertexImage: a textured quad mesh through a set of control points inside a W x H
// rectangle, on an animated custom shape. The texture is pinned to the points when the mesh
// is built (u = x/W, v = y/H), so moving the points later bends the picture with them. The
// cloth widgets draw with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math_types.h"

namespace Velto {

class IGfxAnimatedCustom2D;

struct SVertexImageVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // The control point it follows; kFiller for a vertex added to complete a row, the
    // number of control points for an added corner that is no control point.
    std::uint32_t index = 0;
};

class CVertexImage {
public:
    static constexpr std::uint32_t kFiller = 0xFFFFFFFFu;
    // Coordinates closer than this are one row or one column.
    static constexpr float kNear = 10.0f;

    explicit CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> shape);
    virtual ~CVertexImage();

    // Equal, or less than kNear apart when neither is a border (0 or the limit).
    static bool IsNear(float a, float b, float limit);
    // Rows top to bottom, each left to right. Not a strict weak order when y values chain
    // within kNear: SetPoints never sorts with it.
    static bool RowLess(const vec2& p, const vec2& q, float height);

    // The rows through the points and the rectangle's two corners (0, 0) and (W, H), every
    // row completed with fillers at the other rows' columns.
    void SetPoints(const std::vector<vec2>& points, float width, float height);
    // True when every row is as long as the one before it; otherwise drops the rows and the
    // shape. Also false past what the shape's 16-bit indices reach.
    bool Validate();
    void ComputeUVs(float width, float height);
    // Four vertices per cell, built or rewritten in place in the same order.
    void WriteMesh(bool build);
    bool Build(const std::vector<vec2>& points, float width, float height);
    // Each vertex that follows a control point below the count takes its new position.
    bool ApplyPositions(const std::vector<vec2>& positions);

    const std::vector<std::vector<SVertexImageVertex>>& GetRows() const { return rows_; }
    const std::shared_ptr<IGfxAnimatedCustom2D>& GetShape() const { return shape_; }

private:
    std::vector<std::vector<SVertexImageVertex>> rows_;
    std::shared_ptr<IGfxAnimatedCustom2D> shape_;
    // The working list of SetPoints, kept for the next rebuild.
    std::vector<vec2> sorted_;
    // The shape holds the texture coordinates and quads of these rows, as the last build
    // wrote them: a rewrite in place then moves only the vertices.
    bool shapeHoldsRows_ = false;
    // The vertices in the mesh's order, for the rewrite in one call.
    std::vector<vec2> meshPositions_;
};

} // namespace Velto
