/*
 * Finds where a beam meets a piece, and how a line lies, from points alone and with no kept state.
 * The quad test runs the segment test on four sides and keeps the nearest result. The points of
 * one call must share one coordinate frame.
 */
#include "minigames/beams/beam_geometry.h"

#include <cmath>

namespace Velto {

std::optional<vec2> IntersectSegments(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4) {
    // d is the cross product of the two directions; u and v are fractions along P1P2 and P3P4.
    // (0,0)-(10,0) and (4,-5)-(4,5) give d 100, u 0.4, v 0.5 and the crossing (4,0).
    const float d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (d == 0.0f)
        return std::nullopt;
    const float u = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    const float v = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / d;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
        return std::nullopt;
    return vec2{p1.x + u * (p2.x - p1.x), p1.y + u * (p2.y - p1.y)};
}

std::optional<vec2> IntersectSegmentWithQuad(const vec2& a, const vec2& b, const vec2& q0, const vec2& q1,
                                             const vec2& q2, const vec2& q3) {
    const vec2* const sides[4][2] = {{&q0, &q1}, {&q1, &q3}, {&q3, &q2}, {&q2, &q0}};
    std::optional<vec2> kept;
    float keptDistance = 0.0f;
    for (const auto& side : sides) {
        const std::optional<vec2> crossing = IntersectSegments(a, b, *side[0], *side[1]);
        if (!crossing)
            continue;
        const float distance = std::hypot(crossing->x - a.x, crossing->y - a.y);
        if (!kept || distance < keptDistance) {
            kept = crossing;
            keptDistance = distance;
        }
    }
    return kept;
}

bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& p) {
    constexpr float e = kPointOnSegmentTolerance;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // A flat axis gets the fraction -1, so no tiny length is divided by. A segment flat on both
    // axes holds no point, not even its ends.
    const bool flatX = !(std::fabs(dx) > e);
    const bool flatY = !(std::fabs(dy) > e);
    const float tx = flatX ? -1.0f : (p.x - a.x) / dx;
    const float ty = flatY ? -1.0f : (p.y - a.y) / dy;
    if (std::fabs(tx - ty) < e && tx >= 0.0f && tx <= 1.0f)
        return true;
    if (flatX && std::fabs(p.x - a.x) < e && ty >= 0.0f && ty <= 1.0f)
        return true;
    return flatY && std::fabs(p.y - a.y) < e && tx >= 0.0f && tx <= 1.0f;
}

float LineAngle(const vec2& p1, const vec2& p2) {
    const float dx = p1.x - p2.x;
    const float dy = p1.y - p2.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Where dx is negative, acos exceeds pi/2 and asin's sign is flipped. For (1,1),(0,0) both are
    // pi/4; swapped, they are 3pi/4 and -pi/4, and the result is pi/4 again.
    const float a = std::acos(dx / d);
    const float b = std::asin(dy / d);
    if (std::fabs(a - b) <= kAngleFoldTolerance || std::fabs(a + b) <= kAngleFoldTolerance)
        return b;
    return -b;
}

} // namespace Velto
