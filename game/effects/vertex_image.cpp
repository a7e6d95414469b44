/*
 * Builds a textured grid mesh from loose points and later moves its vertices without building it
 * again. Build sorts the points into rows, fills the rows up to common columns, checks them, works
 * out UVs and writes one quad a cell; ApplyPositions then overwrites positions through the index
 * kept in each vertex and writes the mesh again. UVs stay those of the build, so moved points
 * stretch the picture. shapeHoldsRows_ tells whether the shape already has the quads and UVs of
 * rows_, so that positions alone will do.
 */
#include "game/effects/vertex_image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hierarchy/gfx_interfaces.h"

namespace Velto {
namespace {

constexpr std::int32_t kTriangles = 1;
// Indices of the shape are 16-bit.
constexpr std::size_t kMaxVertices = 65536;

} // namespace

CVertexImage::CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> shape) : shape_(std::move(shape)) {}

CVertexImage::~CVertexImage() = default;

bool CVertexImage::IsNear(float a, float b, float limit) {
    if (a == b)
        return true;
    // A value exactly on the border is near to nothing but itself, so border rows and columns stay
    // separate: 0.0001 does not merge with 0.
    if (a == 0.0f || b == 0.0f || a == limit || b == limit)
        return false;
    return std::fabs(a - b) < kNear;
}

bool CVertexImage::RowLess(const vec2& p, const vec2& q, float height) {
    if (IsNear(q.y, p.y, height))
        return p.x < q.x;
    return p.y < q.y;
}

void CVertexImage::SetPoints(const std::vector<vec2>& points, float width, float height) {
    shapeHoldsRows_ = false;
    rows_.clear();
    if (points.empty())
        return;
    // A point that is not a number belongs to no row, and would break the sort's order.
    sorted_.clear();
    for (const vec2& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            sorted_.push_back(p);
    // The picture's two corners join the points, so that the grid spans all of it.
    sorted_.push_back({0.0f, 0.0f});
    sorted_.push_back({width, height});
    // Takes back the corner just added; (0, 0) remains, so sorted_ is not empty below.
    if (!std::isfinite(width) || !std::isfinite(height))
        sorted_.pop_back();
    // Rows by y, split where the next y is not near the one before it, each row then by x.
    // A strict order throughout: points whose y values chain within kNear stay one row.
    const auto byY = [](const vec2& p, const vec2& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); };
    std::sort(sorted_.begin(), sorted_.end(), byY);
    std::size_t rowStart = 0;
    const auto closeRow = [&](std::size_t end) {
        std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(rowStart),
                  sorted_.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const vec2& p, const vec2& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
        rows_.emplace_back();
        std::vector<SVertexImageVertex>& row = rows_.back();
        for (std::size_t k = rowStart; k < end; ++k) {
            const vec2& p = sorted_[k];
            if (!row.empty() && row.back().x == p.x && row.back().y == p.y)
                continue;
            // The vertex gets the index of the first equal point. A corner that is not among the
            // points gets points.size(), which a position list of the same length does not reach,
            // so it stays put.
            const auto found = std::find_if(points.begin(), points.end(),
                                            [&](const vec2& c) { return c.x == p.x && c.y == p.y; });
            row.push_back({p.x, p.y, 0.0f, 0.0f, static_cast<std::uint32_t>(found - points.begin())});
        }
        rowStart = end;
    };
    for (std::size_t k = 1; k < sorted_.size(); ++k)
        if (!IsNear(sorted_[k].y, sorted_[k - 1].y, height))
            closeRow(k);
    closeRow(sorted_.size());

    // Every column of every row reaches every other row, fillers included as they come.
    for (std::size_t b = 0; b < rows_.size(); ++b) {
        for (std::size_t v = 0; v < rows_[b].size(); ++v) {
            const float column = rows_[b][v].x;
            for (std::size_t k = 0; k < rows_.size(); ++k) {
                if (k == b)
                    continue;
                // Gives this row the column unless it has one near it; the filler takes the y of
                // the vertex to its right, or of the last one. Rows with x of {0, 50} and {0, 100}
                // both end as {0, 50, 100}, given a kNear well below 50.
                std::vector<SVertexImageVertex>& other = rows_[k];
                for (std::size_t at = 0; at < other.size(); ++at) {
                    const SVertexImageVertex& there = other[at];
                    if (IsNear(there.x, column, width))
                        break;
                    if (there.x - column > kNear) {
                        const float y = there.y;
                        other.insert(other.begin() + static_cast<std::ptrdiff_t>(at),
                                     {column, y, 0.0f, 0.0f, kFiller});
                        break;
                    }
                    if (at + 1 == other.size()) {
                        other.push_back({column, there.y, 0.0f, 0.0f, kFiller});
                        break;
                    }
                }
            }
        }
    }
}

// Each cell has four vertices of its own, so 129 rows of 129 columns make 128 * 128 * 4 = 65536
// and just fit. On failure the shape is let go as well, so later calls of Build and ApplyPositions
// return false.
bool CVertexImage::Validate() {
    bool equal = true;
    std::size_t cells = 0;
    for (std::size_t r = 1; r < rows_.size(); ++r) {
        equal = equal && rows_[r].size() == rows_[r - 1].size();
        cells += rows_[r - 1].size() > 0 ? rows_[r - 1].size() - 1 : 0;
    }
    if (equal && 4 * cells <= kMaxVertices)
        return true;
    rows_.clear();
    shape_.reset();
    return false;
}

// Has to run while the vertices are still at their built places, before ApplyPositions moves them.
void CVertexImage::ComputeUVs(float width, float height) {
    shapeHoldsRows_ = false;
    for (std::vector<SVertexImageVertex>& row : rows_) {
        for (SVertexImageVertex& vertex : row) {
            vertex.u = vertex.x / width;
            vertex.v = vertex.y / height;
        }
    }
}

void CVertexImage::WriteMesh(bool build) {
    if (!shape_)
        return;
    if (build)
        shape_->BeginBuild(kTriangles);
    else
        shape_->BeginUpdate();
    // Positions must go out in the same cell and corner order as in the full write below, as the
    // shape's quads and UVs are kept from the build.
    if (!build && shapeHoldsRows_) {
        meshPositions_.clear();
        for (std::size_t r = 0; r + 1 < rows_.size(); ++r) {
            const std::vector<SVertexImageVertex>& top = rows_[r];
            const std::vector<SVertexImageVertex>& bottom = rows_[r + 1];
            for (std::size_t k = 0; k + 1 < top.size() && k + 1 < bottom.size(); ++k) {
                meshPositions_.push_back({top[k].x, top[k].y});
                meshPositions_.push_back({top[k + 1].x, top[k + 1].y});
                meshPositions_.push_back({bottom[k + 1].x, bottom[k + 1].y});
                meshPositions_.push_back({bottom[k].x, bottom[k].y});
            }
        }
        shape_->AddVertices(meshPositions_.data(), meshPositions_.size());
        shape_->EndUpdate();
        return;
    }
    std::uint32_t base = 0;
    for (std::size_t r = 0; r + 1 < rows_.size(); ++r) {
        const std::vector<SVertexImageVertex>& top = rows_[r];
        const std::vector<SVertexImageVertex>& bottom = rows_[r + 1];
        for (std::size_t k = 0; k + 1 < top.size() && k + 1 < bottom.size(); ++k) {
            for (const SVertexImageVertex* vertex : {&top[k], &top[k + 1], &bottom[k + 1], &bottom[k]}) {
                shape_->AddVertex(vertex->x, vertex->y);
                shape_->AddTexCoord(vertex->u, vertex->v);
            }
            // The cast cannot wrap, because Validate has limited the vertices to what 16 bits can
            // index.
            const auto b = static_cast<std::uint16_t>(base);
            shape_->AddQuad(b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                            static_cast<std::uint16_t>(b + 3));
            base += 4;
        }
    }
    // If EndBuild returns false, later updates write UVs and quads again too.
    if (build)
        shapeHoldsRows_ = shape_->EndBuild();
    else
        shape_->EndUpdate();
}

bool CVertexImage::Build(const std::vector<vec2>& points, float width, float height) {
    if (!shape_ || points.empty())
        return false;
    SetPoints(points, width, height);
    if (!Validate())
        return false;
    ComputeUVs(width, height);
    WriteMesh(true);
    return true;
}

// Positions are matched by index, so they must come in the order of the points given to Build. A
// shorter list leaves the vertices beyond it where they are.
bool CVertexImage::ApplyPositions(const std::vector<vec2>& positions) {
    if (!shape_)
        return false;
    for (std::vector<SVertexImageVertex>& row : rows_) {
        for (SVertexImageVertex& vertex : row) {
            if (vertex.index < positions.size()) {
                vertex.x = positions[vertex.index].x;
                vertex.y = positions[vertex.index].y;
            }
        }
    }
    WriteMesh(false);
    return true;
}

} // namespace Velto
