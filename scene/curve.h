#pragma once
// Named one-dimensional functions y = f(x) over a row of control points, evaluated exactly or
// through a baked lookup table (what the particle system calls per particle and frame).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "core/thread.h"

namespace Velto {

class IStreamReader;
class IStreamWriter;

class ICurve {
public:
    virtual ~ICurve() = default;

    virtual const std::string& GetName() = 0;
    virtual std::string GetPackName() = 0;
    virtual int GetType() = 0;
    virtual float GetMinX() = 0;
    virtual float GetMaxX() = 0;
    virtual float GetMinY() = 0;
    virtual float GetMaxY() = 0;
    virtual float Evaluate(float x) = 0;
    // Linear interpolation in the table; 0 without samples, the sample itself with one.
    virtual float EvaluateFast(float x) = 0;
    virtual void Bake(int count) = 0;
    // The record from the name on (type and size are the caller's). False when the record
    // cannot be what it claims: its counts do not fit the bytes left.
    virtual bool Load(IStreamReader& reader) = 0;
    // The whole record, type and size included.
    virtual void Save(IStreamWriter& writer) = 0;
    virtual void AddPoint(const vec2& point) = 0;
    virtual void SetPoint(int index, const vec2& point, bool resort) = 0;
    virtual void RemovePoint(int index) = 0;
    // The shared zero point when there is no such point.
    virtual const vec2& GetPoint(int index) = 0;
    virtual int GetPointCount() = 0;
    virtual void Refine(bool adaptive) = 0;
};

// EvaluateFast's reading of a table baked over [minX, maxX]; inline, so that a loop over many
// values reads a table without a call for each.
inline float ReadBakedSamples(const std::vector<float>& samples, float minX, float maxX, float x) {
    const std::size_t count = samples.size();
    if (count == 0)
        return 0.0f;
    // Written so that a NaN age reads the first sample.
    if (!(x > minX + 0.001f))
        return samples[0];
    if (maxX - 0.001f <= x || count == 1)
        return samples[count - 1];
    const float offset = x - minX;
    const float pos = static_cast<float>(count - 1) * offset / (maxX - minX);
    // A stored range that is not finite, runs backwards or is too wide for its span to be a
    // float gives no place in the table: such a position reads the nearer end.
    if (!(pos >= 0.0f && pos <= static_cast<float>(count - 1)))
        return pos > 0.0f ? samples[count - 1] : samples[0];
    const std::size_t k = pos < static_cast<float>(count - 2) ? static_cast<std::size_t>(pos) : count - 2;
    const float f = pos - static_cast<float>(k);
    return (1.0f - f) * samples[k] + f * samples[k + 1];
}

class CCurve : public ICurve {
public:
    CCurve(std::string name, std::string packName);

    const std::string& GetName() override { return name_; }
    std::string GetPackName() override { return packName_; }
    int GetType() override { return 0; }
    float GetMinX() override { return minX_; }
    float GetMaxX() override { return maxX_; }
    float GetMinY() override { return minY_; }
    float GetMaxY() override { return maxY_; }
    float Evaluate(float) override { return 0.0f; }
    float EvaluateFast(float x) override;
    void Bake(int count) override;
    bool Load(IStreamReader&) override { return true; }
    void Save(IStreamWriter&) override {}
    void AddPoint(const vec2&) override {}
    void SetPoint(int, const vec2&, bool) override {}
    void RemovePoint(int) override {}
    const vec2& GetPoint(int index) override;
    int GetPointCount() override { return 0; }
    void Refine(bool) override {}

    const std::vector<float>& GetSamples() const { return samples_; }

protected:
    std::string name_;
    std::string packName_;
    float minX_ = 0.0f;
    float maxX_ = 1.0f;
    float minY_ = 0.0f;
    float maxY_ = 1.0f;
    std::vector<float> samples_;
    CriticalSection lock_;
    float tolerance_ = 0.05f;
    int maxSamples_ = 150;
    int initialSamples_ = 10;
};

// Control points sorted by x by every editing operation (a loaded record keeps its order).
class CCatmulRomSpline final : public CCurve {
public:
    CCatmulRomSpline(std::string name, std::string packName) : CCurve(std::move(name), std::move(packName)) {}

    int GetType() override { return 1; }
    // The end values outside the points; 0 without points.
    float Evaluate(float x) override;
    bool Load(IStreamReader& reader) override;
    void Save(IStreamWriter& writer) override;
    void AddPoint(const vec2& point) override;
    void SetPoint(int index, const vec2& point, bool resort) override;
    void RemovePoint(int index) override;
    const vec2& GetPoint(int index) override;
    int GetPointCount() override { return static_cast<int>(points_.size()); }
    void Refine(bool adaptive) override;

private:
    void UpdateBounds();
    void SortPoints();
    void Refresh();

    std::vector<vec2> points_;
};

// The largest table a stored record may ask for.
inline constexpr std::int32_t kMaxCurveSamples = 65536;
// A stored record's table holds at most this many samples per control point.
inline constexpr std::int32_t kMaxCurveSamplesPerPoint = 256;

} // namespace Velto
