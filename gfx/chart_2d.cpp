/*
 * Draws integer series as coloured strips over translucent white bands. The samples form a ring of
 * rows with one value per series: SetValue writes the row at head_, which is drawn leftmost until
 * Advance moves the head on and that row becomes the rightmost. Prepare builds the vertices and
 * then the indices, and Draw issues both in one indexed call. That order matters, because the
 * indices contain the place of the vertex range in its shared buffer.
 */
#include "gfx/chart_2d.h"

#include <algorithm>

#include "Source/LowLevel/renderer.h"

namespace Velto {

namespace {

// Shared by every chart; main thread only.
std::vector<SGfxColorVertex>& VertexScratch() {
    static std::vector<SGfxColorVertex> scratch;
    return scratch;
}

std::vector<std::uint16_t>& IndexScratch() {
    static std::vector<std::uint16_t> scratch;
    return scratch;
}

} // namespace

CGfxChart2D::~CGfxChart2D() {
    vertices_.Release();
    indices_.Release();
}

// Each sample of each series has a top and a base vertex, and each band has four. With 3 samples,
// 2 series and 4 bands that is (6 + 8) * 2 = 28.
int CGfxChart2D::VertexCount() const {
    return static_cast<int>((sampleCount_ * seriesCount_ + 2u * static_cast<std::uint32_t>(Bands())) * 2u);
}

// Six indices, or two triangles, for each band and for each series between neighbouring samples.
// With 3 samples, 2 series and 4 bands that is (4 + 4) * 6 = 48.
int CGfxChart2D::IndexCount() const {
    const std::uint32_t segments = sampleCount_ > 1 ? sampleCount_ - 1 : 0;
    return static_cast<int>((segments * seriesCount_ + static_cast<std::uint32_t>(Bands())) * 6u);
}

int CGfxChart2D::GetPrimitiveCount() const { return IndexCount() / 3; }

bool CGfxChart2D::SetSize(std::uint32_t seriesCount, std::uint32_t sampleCount) {
    // x divides by N - 1, and N - 1 segments are drawn: fewer than two samples draw nothing sound.
    if (sampleCount < 2)
        return false;
    // A refused size leaves the chart as it was. An accepted one zeroes the samples and turns the
    // series white, so colours have to be set afterwards.
    seriesCount_ = seriesCount;
    sampleCount_ = sampleCount;
    seriesColors_.assign(seriesCount, color{1, 1, 1, 1});
    samples_.assign(static_cast<std::size_t>(seriesCount) * sampleCount, 0);
    head_ = 0;
    vertices_.dirty = true;
    indices_.dirty = true;
    return true;
}

bool CGfxChart2D::SetValue(std::uint32_t series, std::int32_t value) {
    if (series >= seriesCount_)
        return false;
    samples_[static_cast<std::size_t>(head_) * seriesCount_ + series] = value;
    vertices_.dirty = true;
    return true;
}

// Rows passed over take the head row's values, so a jump shows as a level stretch. With 5 samples,
// head 3 and count 3, rows 4 and 0 become copies of row 3 and the head moves to 1.
bool CGfxChart2D::Advance(std::uint32_t count) {
    if (sampleCount_ == 0)
        return true;
    const std::size_t stride = seriesCount_;
    const std::int32_t* headRow = samples_.data() + head_ * stride;
    for (std::uint32_t k = 1; k < count; ++k) {
        const std::uint32_t row = (head_ + k) % sampleCount_;
        // A count above the number of samples comes round to the head row, and std::copy must not
        // be given a destination inside its own source.
        if (row == head_)
            continue;
        std::copy(headRow, headRow + stride, samples_.data() + row * stride);
    }
    // Added in 64 bits so that a huge count cannot wrap before the remainder is taken.
    head_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(head_) + count) % sampleCount_);
    vertices_.dirty = true;
    return true;
}

color CGfxChart2D::GetSeriesColor(std::uint32_t series) {
    return series < seriesCount_ ? seriesColors_[series] : color{1, 1, 1, 1};
}

bool CGfxChart2D::SetSeriesColor(std::uint32_t series, const color& value) {
    if (series >= seriesCount_)
        return false;
    seriesColors_[series] = value;
    vertices_.dirty = true;
    return true;
}

bool CGfxChart2D::OnActivated() {
    vertices_.dirty = true;
    indices_.dirty = true;
    return true;
}

bool CGfxChart2D::OnDeactivated() {
    vertices_.Release();
    indices_.Release();
    return true;
}

void CGfxChart2D::ReleaseDeviceData() {
    vertices_.Release();
    indices_.Release();
    vertices_.dirty = true;
    indices_.dirty = true;
}

void CGfxChart2D::RestoreDeviceData() {
    if (!IsActive())
        return;
    // The vertices go first because the index builder reads their new offset.
    BuildChartVertices();
    BuildChartIndices();
}

bool CGfxChart2D::RefreshDeviceData() {
    // The index range is kept; Prepare rewrites it if the new vertex range lies at another offset.
    vertices_.Release();
    vertices_.dirty = true;
    return true;
}

bool CGfxChart2D::Prepare(const std::shared_ptr<IRenderer>&) {
    if (vertices_.dirty)
        BuildChartVertices();
    // The indices name absolute vertices, so a moved vertex range needs them again.
    if (indices_.dirty || (vertices_.IsValid() && vertices_.offset != indexedBase_))
        BuildChartIndices();
    // A failed build is not reported here; Draw returns false when either range is invalid.
    return true;
}

bool CGfxChart2D::BuildChartVertices() {
    const int count = VertexCount();
    if (!vertices_.IsValid() || vertices_.count != count) {
        vertices_.Release();
        vertices_.dirty = true;
        if (!vertices_.Allocate(kGfxVertexTypeColor, count)) {
            vertices_.dirty = true;
            return false;
        }
        vertices_.dirty = true;
    }
    std::vector<SGfxColorVertex>& out = VertexScratch();
    out.clear();
    out.reserve(static_cast<std::size_t>(count));
    const int bands = Bands();
    const std::uint32_t bandColor = PackVertexColor(color{1, 1, 1, 0.6f});
    // Bands precede the samples in the vertex order, and BuildChartIndices counts on that.
    for (int b = 0; b < bands; ++b) {
        const float y0 = height_ * static_cast<float>(b) / static_cast<float>(bands);
        // The extra unit makes each band overlap the next: at height 100 with 4 bands, the second
        // runs from 25 to 51.
        const float y1 = height_ * static_cast<float>(b + 1) / static_cast<float>(bands) + 1.0f;
        out.push_back({0.0f, y0, 0.0f, bandColor});
        out.push_back({width_, y0, 0.0f, bandColor});
        out.push_back({0.0f, y1, 0.0f, bandColor});
        out.push_back({width_, y1, 0.0f, bandColor});
    }
    // Equal bounds count as a range of 1 rather than dividing by zero.
    const std::int32_t span = maximum_ != minimum_ ? maximum_ - minimum_ : 1;
    const float scale = height_ / static_cast<float>(span);
    std::vector<std::uint32_t> packed(seriesCount_);
    for (std::uint32_t j = 0; j < seriesCount_; ++j)
        packed[j] = PackVertexColor(seriesColors_[j]);
    for (std::uint32_t i = 0; i < sampleCount_; ++i) {
        // The first sample lies at 0 and the last at the full width: 5 samples over 100 units fall
        // at 0, 25, 50, 75 and 100.
        const float x = width_ * static_cast<float>(i) / static_cast<float>(sampleCount_ - 1);
        const std::int32_t* row = samples_.data() + static_cast<std::size_t>((i + head_) % sampleCount_) * seriesCount_;
        float base = height_;
        for (std::uint32_t j = 0; j < seriesCount_; ++j) {
            // With height 100 and bounds 0 and 50 the scale is 2, so a value of 10 spans 100 up to
            // 80. When stacked, a following 5 starts at 80 and reaches 70.
            const float top = base - scale * static_cast<float>(row[j]);
            out.push_back({x, top, 0.0f, packed[j]});
            out.push_back({x, base, 0.0f, packed[j]});
            if (stacked_)
                base = top;
        }
    }
    return vertices_.Write(0, count, out.data());
}

bool CGfxChart2D::BuildChartIndices() {
    const int count = IndexCount();
    if (!indices_.IsValid() || indices_.count != count) {
        indices_.Release();
        if (!indices_.Allocate(count, false)) {
            indices_.dirty = true;
            return false;
        }
        indices_.dirty = true;
    }
    // Numbered from the buffer's first vertex: the draw starts at base vertex 0.
    const std::uint32_t base = vertices_.IsValid() ? static_cast<std::uint32_t>(vertices_.offset) : 0u;
    std::vector<std::uint16_t>& out = IndexScratch();
    out.clear();
    out.reserve(static_cast<std::size_t>(count));
    // The cast loses nothing while the vertex buffer keeps to kMaxVerticesPerBuffer, as the
    // highest index is then 65535.
    auto add = [&](std::uint32_t index) { out.push_back(static_cast<std::uint16_t>(base + index)); };
    const std::uint32_t bands = static_cast<std::uint32_t>(Bands());
    for (std::uint32_t b = 0; b < bands; ++b) {
        const std::uint32_t q = 4 * b;
        for (std::uint32_t k : {q, q + 1, q + 2, q + 2, q + 1, q + 3})
            add(k);
    }
    const std::uint32_t S = seriesCount_;
    for (std::uint32_t i = 0; i + 1 < sampleCount_; ++i)
        for (std::uint32_t j = 0; j < S; ++j) {
            // Here f is the top vertex of series j at sample i and f + 1 its base; g is the same
            // series one sample later. With 4 bands, 2 series, i = 1 and j = 0, f is 20 and g is
            // 24.
            const std::uint32_t f = 4 * bands + 2 * (i * S + j);
            const std::uint32_t g = f + 2 * S;
            for (std::uint32_t k : {f + 1, g + 1, f, f, g + 1, g})
                add(k);
        }
    if (!indices_.Write(0, count, out.data()))
        return false;
    // Stored only after a successful write, for Prepare to compare with the current offset; -1
    // stands for no valid vertex range.
    indexedBase_ = vertices_.IsValid() ? vertices_.offset : -1;
    return true;
}

bool CGfxChart2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (!renderer || !vertices_.IsValid() || !indices_.IsValid())
        return false;
    IRenderer& device = *renderer;
    // The depth setting is remembered and put back, so the chart's change does not reach later
    // draws.
    const bool zBuffer = device.IsZBufferEnabled();
    device.SetWorldTransform(ToMatrix4x4(GetWorldMatrix()));
    device.EnableZBuffer(false);
    device.SetTexture(0, nullptr);
    device.SetVertexBuffer(vertices_.GetBuffer());
    device.SetIndexBuffer(indices_.GetBuffer());
    device.RenderIndexed(PrimTriangleList, vertices_.offset, vertices_.count, indices_.offset, GetPrimitiveCount());
    device.EnableZBuffer(zBuffer);
    return true;
}

} // namespace Velto
