/*
 * Turns control points into a curve of Catmull-Rom segments and keeps a table of samples of it for
 * quick reading. Evaluate works on the points themselves, Bake calls it at even steps between
 * minX_ and maxX_ to fill the table, and EvaluateFast reads only the table. Sorting, bounds and
 * baking must follow in that order, since the bounds take their x range from the end points and
 * the bake spans the bounds. Load instead takes the bounds from the record.
 */
#include "scene/curve.h"

#include <algorithm>
#include <cmath>

#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/value.h"
#include "scene/scene_math.h"

namespace Velto {

namespace {

const vec2& ZeroPoint() {
    static const vec2 zero;
    return zero;
}

} // namespace

// The ten zeros set the table size that the first edit of a spline bakes at.
CCurve::CCurve(std::string name, std::string packName)
    : name_(std::move(name)), packName_(std::move(packName)), samples_(10, 0.0f) {}

float CCurve::EvaluateFast(float x) { return ReadBakedSamples(samples_, GetMinX(), GetMaxX(), x); }

// A count below 2 leaves the table empty, and EvaluateFast then gives 0. For a range of 0 to 1 and
// a count of 5 the step is 0.25.
void CCurve::Bake(int count) {
    samples_.clear();
    if (count < 2)
        return;
    samples_.reserve(static_cast<std::size_t>(count));
    const float step = (maxX_ - minX_) / static_cast<float>(count - 1);
    for (int k = 0; k < count - 1; ++k)
        samples_.push_back(Evaluate(minX_ + static_cast<float>(k) * step));
    // Taken at maxX_ itself, so rounding in the step cannot shift the last sample off the end.
    samples_.push_back(Evaluate(maxX_));
}

const vec2& CCurve::GetPoint(int) { return ZeroPoint(); }

float CCatmulRomSpline::Evaluate(float x) {
    const std::size_t n = points_.size();
    if (n == 0)
        return 0.0f;
    std::size_t i = 0;
    // The negated test also steps past every point for a NaN x, which therefore gets the last
    // point's y.
    while (i < n && !(points_[i].x >= x))
        ++i;
    if (i == 0)
        return points_[0].y;
    if (i == n)
        return points_[n - 1].y;
    // The end points stand in for missing neighbours: with i = 1, a and b are both points_[0].
    const vec2& a = points_[i < 2 ? 0 : i - 2];
    const vec2& b = points_[i - 1];
    const vec2& c = points_[i];
    const vec2& d = points_[i + 1 >= n ? n - 1 : i + 1];
    // The search stopped with b.x below x and c.x at or above it, so the divisor is not zero even
    // where points share an x.
    const float t = (x - b.x) / (c.x - b.x);
    return CatmullRomVec2(a, b, c, d, t).y;
}

// A false return can leave the name and bounds already overwritten, but the points and table are
// still the old ones.
bool CCatmulRomSpline::Load(IStreamReader& reader) {
    ScopedLock guard(lock_);
    std::int32_t samples = 0;
    std::int32_t count = 0;
    if (reader.ReadString(name_) == 0 || reader.Read32(samples) != 4 || samples < 0 || samples > kMaxCurveSamples)
        return false;
    if (reader.Read32(minX_) != 4 || reader.Read32(maxX_) != 4 || reader.Read32(minY_) != 4 ||
        reader.Read32(maxY_) != 4 || reader.Read32(count) != 4)
        return false;
    // The table is looked up by the position between the bounds: they must be numbers.
    if (!std::isfinite(minX_) || !std::isfinite(maxX_) || !std::isfinite(minY_) || !std::isfinite(maxY_))
        return false;
    // The points must be in the stream before they are allocated.
    if (count < 0 || static_cast<std::uint64_t>(count) * 8 > BytesLeft(reader))
        return false;
    // The table only resolves the points: a record may not ask for more of it than its points
    // can use, so its memory stays in proportion to the bytes it takes.
    samples = static_cast<std::int32_t>(std::min<std::int64_t>(samples, std::int64_t{count} * kMaxCurveSamplesPerPoint));
    // With 3 points, a request for 1000 samples has been cut to 768 here.
    samples_.assign(static_cast<std::size_t>(samples), 0.0f);
    points_.assign(static_cast<std::size_t>(count), vec2{});
    for (vec2& point : points_) {
        reader.Read32(point.x);
        reader.Read32(point.y);
    }
    if (count >= 1)
        Bake(samples);
    return true;
}

// Only the number of samples is stored, not their values; Load bakes them again from the points.
void CCatmulRomSpline::Save(IStreamWriter& writer) {
    const auto count = static_cast<std::int32_t>(points_.size());
    writer.Write32(std::int32_t{1});
    writer.Write32(std::int32_t{8 * count + 52});
    writer.WriteString(name_);
    writer.Write32(static_cast<std::int32_t>(samples_.size()));
    writer.Write32(minX_);
    writer.Write32(maxX_);
    writer.Write32(minY_);
    writer.Write32(maxY_);
    writer.Write32(count);
    for (const vec2& point : points_) {
        writer.Write32(point.x);
        writer.Write32(point.y);
    }
}

void CCatmulRomSpline::UpdateBounds() {
    // AddPoint, RemovePoint and a resorting SetPoint already hold lock_ here, so it must let the
    // same thread enter twice.
    ScopedLock guard(lock_);
    if (points_.empty()) {
        minX_ = maxX_ = minY_ = maxY_ = 0.0f;
        return;
    }
    minX_ = points_.front().x;
    maxX_ = points_.back().x;
    minY_ = 3.4028235e38f;
    maxY_ = -3.4028235e38f;
    for (const vec2& point : points_) {
        minY_ = std::min(minY_, point.y);
        maxY_ = std::max(maxY_, point.y);
    }
}

void CCatmulRomSpline::SortPoints() {
    std::sort(points_.begin(), points_.end(), [](const vec2& a, const vec2& b) { return a.x < b.x; });
}

// Reuses the current table size, so an emptied table stays empty through later edits.
void CCatmulRomSpline::Refresh() {
    UpdateBounds();
    Bake(static_cast<int>(samples_.size()));
}

void CCatmulRomSpline::AddPoint(const vec2& point) {
    ScopedLock guard(lock_);
    points_.push_back(point);
    SortPoints();
    Refresh();
}

// Without resort, Evaluate sees the new point at once, while the bounds and table keep their old
// values. An index past the end grows the row: setting index 4 of 2 points adds default points at
// 2 and 3.
void CCatmulRomSpline::SetPoint(int index, const vec2& point, bool resort) {
    if (index < 0)
        return;
    ScopedLock guard(lock_);
    if (static_cast<std::size_t>(index) >= points_.size())
        points_.resize(static_cast<std::size_t>(index) + 1);
    points_[static_cast<std::size_t>(index)] = point;
    if (resort) {
        SortPoints();
        Refresh();
    }
}

void CCatmulRomSpline::RemovePoint(int index) {
    ScopedLock guard(lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size())
        return;
    points_.erase(points_.begin() + index);
    Refresh();
}

// The reference points into points_, so adding or removing points can invalidate it.
const vec2& CCatmulRomSpline::GetPoint(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size())
        return CCurve::GetPoint(index);
    return points_[static_cast<std::size_t>(index)];
}

void CCatmulRomSpline::Refine(bool adaptive) {
    SortPoints();
    UpdateBounds();
    // A plain refine bakes once at the present size; an adaptive one starts at initialSamples_ and
    // adds one sample per pass, with maxSamples_ ending the loop.
    int n = adaptive ? initialSamples_ : static_cast<int>(samples_.size());
    for (;;) {
        samples_.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
        Bake(n);
        if (!adaptive || n >= maxSamples_)
            return;
        bool passes = true;
        for (std::size_t j = 0; j < points_.size() && passes; ++j) {
            const vec2& p = points_[j];
            if (std::fabs(p.y - Evaluate(p.x)) > tolerance_) {
                passes = false;
            } else if (j + 1 < points_.size()) {
                const vec2& q = points_[j + 1];
                passes = !(std::fabs((p.y + q.y) * 0.5f - Evaluate((p.x + q.x) * 0.5f)) > tolerance_);
            }
        }
        if (passes)
            return;
        ++n;
    }
}

} // namespace Velto
