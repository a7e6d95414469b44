#pragma once
// CGfxChart2D: a diagnostic area chart. Series of integer samples kept in a ring
// of rows, drawn untextured with vertex colours over horizontal bands, in one
// indexed call. Once activated it rebuilds both ranges at every Prepare, since
// its values change every frame.
#include <cstdint>
#include <vector>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"

namespace Velto {

// The 16-byte vertex of the chart: position and packed colour.
struct SGfxColorVertex {
    float x, y, z;
    std::uint32_t diffuse;
};
static_assert(sizeof(SGfxColorVertex) == 16);
inline constexpr int kGfxVertexTypeColor = VertexPosition | VertexDiffuse;

class CGfxChart2D final : public CGfxObject2D, public IGfxChart2D {
public:
    CGfxChart2D() = default;
    ~CGfxChart2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    // Active and visible: the object's colour plays no part.
    bool IsDrawn() override { return CGfxObject::IsDrawn(); }
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    bool SetSize(std::uint32_t seriesCount, std::uint32_t sampleCount) override;
    bool SetValue(std::uint32_t series, std::int32_t value) override;
    bool Advance(std::uint32_t count) override;
    bool IsStacked() override { return stacked_; }
    bool SetStacked(bool stacked) override { return Store(stacked_, stacked); }
    color GetSeriesColor(std::uint32_t series) override;
    bool SetSeriesColor(std::uint32_t series, const color& value) override;
    std::int32_t GetMinimum() override { return minimum_; }
    bool SetMinimum(std::int32_t value) override { return Store(minimum_, value); }
    std::int32_t GetMaximum() override { return maximum_; }
    bool SetMaximum(std::int32_t value) override { return Store(maximum_, value); }
    std::int32_t GetBandCount() override { return bandCount_; }
    bool SetBandCount(std::int32_t count) override { return Store(bandCount_, count); }
    float GetWidth() override { return width_; }
    bool SetWidth(float width) override { return Store(width_, width); }
    float GetHeight() override { return height_; }
    bool SetHeight(float height) override { return Store(height_, height); }

    bool BuildChartVertices();
    bool BuildChartIndices();

    // For tests.
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const SGfxIndexRange& GetIndexRange() const { return indices_; }
    std::uint32_t GetHeadRow() const { return head_; }
    std::int32_t GetSample(std::uint32_t row, std::uint32_t series) const {
        return samples_[static_cast<std::size_t>(row) * seriesCount_ + series];
    }
    int GetPrimitiveCount() const;

private:
    template <class T>
    bool Store(T& field, T value) {
        field = value;
        vertices_.dirty = true;
        return true;
    }
    int Bands() const { return bandCount_ > 0 ? bandCount_ : 0; }
    int VertexCount() const;
    int IndexCount() const;

    SGfxVertexRange vertices_;
    SGfxIndexRange indices_;
    bool stacked_ = true;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 60;
    std::int32_t bandCount_ = 6;
    std::uint32_t sampleCount_ = 0;
    std::uint32_t seriesCount_ = 0;
    std::uint32_t head_ = 0;
    float width_ = 300.0f;
    float height_ = 200.0f;
    std::vector<color> seriesColors_;
    std::vector<std::int32_t> samples_;
    // The vertex range's first vertex the indices were built for; they are rebuilt when it moves.
    std::int32_t indexedBase_ = -1;
};

} // namespace Velto
