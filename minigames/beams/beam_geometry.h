#pragma once
// The light-beam puzzle's plane geometry: segment crossings, the nearest crossing with a
// piece's four sides, a point on a segment within a small tolerance, and the orientation of
// the line through two points. Pure functions over scene points.
#include "core/math_types.h"

#include <optional>

namespace Velto {

// Within this distance a point counts as lying on a segment.
inline constexpr float kPointOnSegmentTolerance = 0.001f;
// LineAngle folds a line's angle only when acos and asin agree within this.
inline constexpr float kAngleFoldTolerance = 0.01f;

// Where P1P2 crosses P3P4, both ends of each included; parallel and collinear segments never
// cross.
std::optional<vec2> IntersectSegments(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4);
// The crossing of AB with the sides Q0Q1 (top), Q1Q3 (right), Q3Q2 (bottom), Q2Q0 (left)
// nearest to A; of two equally near, the side tested first.
std::optional<vec2> IntersectSegmentWithQuad(const vec2& a, const vec2& b, const vec2& q0, const vec2& q1,
                                             const vec2& q2, const vec2& q3);
bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& p);
// The direction of P2 towards P1 folded into [-pi/2, pi/2]: the same line gives the same
// angle in either order of its points, but for lines within about 0.01 of vertical. The two
// points must differ.
float LineAngle(const vec2& p1, const vec2& p2);

} // namespace Velto
