#include "game/deduction/placing_footprint.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

using SShape = CHierarchyObject2D::SWorldShape;
using SSpan = SShape::SSpan;

enum class EGap { kApart, kNear, kUnsure };

// A rectangle's extent on one axis from its two coordinates there, with the size of the larger
// (at least 1), as a shape's spans hold them.
SSpan SpanOf(float a, float b) {
    return {std::min(a, b), std::max(a, b), std::max({1.0f, std::fabs(a), std::fabs(b)})};
}

// IntersectsAnyShape calls two spans apart beyond a share of the larger magnitude. Beyond twice
// that share it surely does, within half of it it surely does not; between the two, rounding
// of the corners could tip it. NaNs land between.
inline EGap Gap(const SSpan& ours, const SSpan& theirs) {
    const float magnitude = std::max(ours.magnitude, theirs.magnitude);
    const float gap = std::max(theirs.low - ours.high, ours.low - theirs.high);
    if (gap > magnitude * (2.0f * SShape::kApartShare))
        return EGap::kApart;
    if (gap <= magnitude * (0.5f * SShape::kApartShare))
        return EGap::kNear;
    return EGap::kUnsure;
}

// The spans are near on both axes.
PlacingFootprint::EAnswer Meet(const std::array<vec2, 4>& ours, const SShape& other) {
    if (other.Holds(ours[0]))
        return PlacingFootprint::EAnswer::kTaken;
    static constexpr int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& edge : kEdges) {
        for (const auto& otherEdge : kEdges) {
            if (SegmentsIntersect(ours[edge[0]], ours[edge[1]], other.corners[otherEdge[0]], other.corners[otherEdge[1]]))
                return PlacingFootprint::EAnswer::kTaken;
        }
    }
    // The last question, whether the object holds the other's corner, reads its own inverse.
    return PlacingFootprint::EAnswer::kUnsure;
}

} // namespace

bool PlacingFootprint::Read(const CHierarchyObject2D& object, const SShape* shapes, std::size_t count,
                            const vec2& areaLow, const vec2& areaHigh) {
    near_.clear();
    const std::array<vec2, 4> corners = object.GetWorldCorners();
    const vec2 pivot = object.GetPositionAbsolute();
    known_ = corners[0].y == corners[1].y && corners[2].y == corners[3].y && corners[0].x == corners[2].x &&
             corners[1].x == corners[3].x;
    for (std::size_t index = 0; index < corners.size(); ++index) {
        offsets_[index] = {corners[index].x - pivot.x, corners[index].y - pivot.y};
        known_ = known_ && std::isfinite(offsets_[index].x) && std::isfinite(offsets_[index].y);
    }
    if (!known_)
        return false;
    // Every place's corners lie within these spans, whose magnitudes are at least theirs: a
    // shape apart from them is apart from every place.
    const SSpan x = SpanOf(areaLow.x + std::min(offsets_[0].x, offsets_[3].x),
                           areaHigh.x + std::max(offsets_[0].x, offsets_[3].x));
    const SSpan y = SpanOf(areaLow.y + std::min(offsets_[0].y, offsets_[3].y),
                           areaHigh.y + std::max(offsets_[0].y, offsets_[3].y));
    for (std::size_t index = 0; index < count; ++index) {
        const SShape& shape = shapes[index];
        if (!std::isnan(shape.x.magnitude) && !std::isnan(shape.y.magnitude) &&
            (Gap(x, shape.x) == EGap::kApart || Gap(y, shape.y) == EGap::kApart))
            continue;
        near_.push_back({&shape, index});
    }
    return true;
}

PlacingFootprint::EAnswer PlacingFootprint::Test(const vec2& target, std::size_t count) const {
    if (!known_)
        return EAnswer::kUnsure;
    std::array<vec2, 4> ours;
    for (std::size_t index = 0; index < ours.size(); ++index)
        ours[index] = {target.x + offsets_[index].x, target.y + offsets_[index].y};
    // Corners 0 and 3 are opposite: they hold both coordinates of each axis.
    if (!std::isfinite(ours[0].x) || !std::isfinite(ours[0].y) || !std::isfinite(ours[3].x) || !std::isfinite(ours[3].y))
        return EAnswer::kUnsure;
    const SSpan x = SpanOf(ours[0].x, ours[3].x);
    const SSpan y = SpanOf(ours[0].y, ours[3].y);
    EAnswer answer = EAnswer::kFree;
    for (const SNear& entry : near_) {
        if (entry.index >= count)
            break;
        const SShape& shape = *entry.shape;
        // A shape with a NaN coordinate is never apart, and its spans say nothing more.
        if (std::isnan(shape.x.magnitude) || std::isnan(shape.y.magnitude)) {
            answer = EAnswer::kUnsure;
            continue;
        }
        const EGap gapX = Gap(x, shape.x);
        if (gapX == EGap::kApart)
            continue;
        const EGap gapY = Gap(y, shape.y);
        if (gapY == EGap::kApart)
            continue;
        const EAnswer met = gapX == EGap::kNear && gapY == EGap::kNear ? Meet(ours, shape) : EAnswer::kUnsure;
        if (met == EAnswer::kTaken)
            return met;
        answer = met;
    }
    return answer;
}

} // namespace Velto
