// The renderer's debug overlay: text lines on a translucent panel, coloured line
// segments, the low-level renderer's statistics, the FPS chart of the last 200
// frames and the grey-scale strip. All of it is ordinary drawables in the
// default scene, refreshed once per frame pass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Source/LowLevel/renderer.h"
#include "core/clock.h"
#include "gfx/chart_2d.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/marker_image.h"
#include "gfx/text_2d.h"

namespace Velto {

namespace {

constexpr color kWhite{1, 1, 1, 1};

Matrix4 Translation(float x, float y) { return Matrix4::MakeTranslation({x, y, 0.0f}); }

// An unlisted type gives an empty name, so the statistics line then ends after its label.
const char* RendererName(int type) {
    switch (type) {
    case 0:
        return "DirectX 9";
    case 1:
        return "Open Gl";
    case 5:
        return "Open Gl Shader";
    case 6:
        return "DirectX 10";
    case 7:
        return "DirectX 11";
    default:
        return "";
    }
}

} // namespace

std::shared_ptr<IGfxChart2D> CGfxRenderer::CreateChart2D() { return std::make_shared<CGfxChart2D>(); }

// The array reference lets only arrays of exactly 200 samples compile, which the copy relies on.
void CGfxRenderer::SetFrameTimes(const float (&samples)[200], int writeIndex) {
    std::copy(samples, samples + 200, frameTimes_);
    // Brings any index into 0 to 199, negative ones too, as % keeps the sign: -1 gives 199, 200
    // gives 0 and 203 gives 3. The chart starts reading here, so this should be the slot of the
    // oldest sample.
    frameTimeIndex_ = ((writeIndex % 200) + 200) % 200;
}

// Prefers the target now set and falls back on the default one; 0 means there is no renderer or no
// target.
int CGfxRenderer::CurrentTargetWidth() {
    if (!renderer_)
        return 0;
    std::shared_ptr<IRenderTarget> target = renderer_->GetRenderTarget();
    if (!target)
        target = renderer_->GetDefaultRenderTarget();
    return target ? target->GetWidth() : 0;
}

// Hands out the next line of a pool that is kept between frames. debugTextCount_ counts the lines
// used in this frame, so a text object is created only when a frame needs more than any before it.
// Returns null at the limit, without a default scene or when creation fails, and callers then drop
// their text. Use the pointer before taking another line, because that may grow the list.
CGfxRenderer::SDebugText* CGfxRenderer::TakeDebugText() {
    if (debugTextCount_ >= kMaxDebugTexts || !defaultScene_)
        return nullptr;
    if (debugTextCount_ == static_cast<int>(debugTexts_.size())) {
        auto text = std::dynamic_pointer_cast<CGfxText2D>(CreateText2D());
        if (!text)
            return nullptr;
        debugTexts_.push_back({kAutoPlaced, kAutoPlaced, text});
        defaultScene_->AddObject(text);
        text->SetOrder(65100);
        text->SetGroup(15);
        text->Activate();
    }
    // The count goes up only here, after success, so a failed creation uses up no line.
    return &debugTexts_[static_cast<std::size_t>(debugTextCount_++)];
}

void CGfxRenderer::AddDebugTextAt(const std::string& text, const color& value, std::uint16_t x, std::uint16_t y) {
    SDebugText* line = TakeDebugText();
    if (!line)
        return;
    // A pooled line still carries its colour, text and visibility from an earlier frame, so all
    // three are set anew.
    line->text->SetColor(value);
    line->text->SetText(text);
    line->text->SetVisible(true);
    line->x = x;
    line->y = y;
    // One coordinate other than kAutoPlaced is enough to place the line here. With both at
    // kAutoPlaced, LayOutDebugTexts positions it later.
    if (x != kAutoPlaced || y != kAutoPlaced)
        line->text->SetMatrix(Translation(x, y));
}

void CGfxRenderer::AddDebugTextCentered(const vec2& position, const std::string& text, const color& value) {
    SDebugText* line = TakeDebugText();
    if (!line)
        return;
    line->text->SetColor(value);
    line->text->SetText(text);
    // Measured after SetText, since a reused line would otherwise give the size of its former
    // text. A text 80 wide and 20 high centred on 400, 480 is moved to 360, 470.
    const float width = line->text->GetWidth();
    const float height = line->text->GetLineHeight();
    line->text->SetVisible(true);
    // Marks the line as placed, so that neither the panel's size nor the automatic layout takes it
    // into account.
    line->x = 0;
    line->y = 0;
    line->text->SetMatrix(Translation(position.x - width / 2.0f, position.y - height / 2.0f));
}

void CGfxRenderer::MakeFpsChart() {
    if (!defaultScene_)
        return;
    fpsChart_ = std::dynamic_pointer_cast<CGfxCustom2D>(CreateCustom2D());
    fpsChart_->SetOrder(65000);
    fpsChart_->Activate();
    // White is the neutral tint: it leaves the vertex colours as they are when they are
    // multiplied.
    fpsChart_->SetColor(kWhite);
    defaultScene_->AddObject(fpsChart_);
}

void CGfxRenderer::DropDebugOverlay() {
    debugTexts_.clear();
    debugTextCount_ = 0;
    debugSegments_.clear();
    debugLines_.reset();
    debugPanel_.reset();
    greyStrip_.reset();
    // The scene needs the pointer to find the chart, so removal comes before the reset.
    // UpdateFpsChart does nothing without a chart, so MakeFpsChart has to run again to bring it
    // back, whereas the panel, lines and strip are created on demand.
    if (fpsChart_ && defaultScene_)
        defaultScene_->RemoveObject(fpsChart_);
    fpsChart_.reset();
}

// Rebuilds the whole chart for each call in which it is shown. It adds its average as a debug
// text, so it must run before LayOutDebugTexts, which closes the frame's list of lines.
void CGfxRenderer::UpdateFpsChart() {
    if (!fpsChart_)
        return;
    const bool shown = IsFlagSet(GfxFlagStatistics) && IsFlagSet(GfxFlagFpsChart);
    fpsChart_->SetVisible(shown);
    if (!shown)
        return;
    const int W = CurrentTargetWidth();
    // The plot is 400 wide and ends 50 short of the right edge: on a target 1280 wide it runs from
    // 830 to 1230.
    const float x0 = static_cast<float>(W - 450);
    CGfxCustom2D& chart = *fpsChart_;
    chart.BeginBuild(kGfxShapeLines);
    chart.AddVertex(x0, 300.0f);
    chart.AddVertex(x0, 450.0f);
    chart.AddVertex(x0 + 400.0f, 450.0f);
    chart.AddVertex(x0 + 400.0f, 300.0f);
    // Three lines frame the plot on the left, at the bottom and on the right; the top at 300 stays
    // open.
    chart.AddIndex(0);
    chart.AddIndex(1);
    chart.AddIndex(1);
    chart.AddIndex(2);
    chart.AddIndex(3);
    chart.AddIndex(2);
    chart.SetBlendMode(GfxBlendOpaque);
    chart.SetTextured(false);
    float sum = 0.0f;
    for (int k = 0; k < 200; ++k) {
        // Starts at the stored index and wraps, so the samples run left to right in ring order:
        // with index 150, k = 50 reads slot 0.
        const float sample = frameTimes_[(frameTimeIndex_ + k) % 200];
        // Samples are in microseconds. An empty slot counts as 0.02 s, or 50 frames per second,
        // which also avoids dividing by zero.
        const float seconds = sample != 0.0f ? sample * 0.000001f : 0.02f;
        const float fps = 1.0f / seconds;
        sum += fps;
        // 100 frames per second reach the top: a sample of 10000 gives y 300, one of 20000 gives
        // 50 frames and y 375. Nothing is clamped, so faster frames rise above the frame lines.
        chart.AddVertex(x0 + 2.0f * static_cast<float>(k), 450.0f - fps / 100.0f * 150.0f);
        if (k > 0) {
            // The four frame vertices come first, so sample k is vertex 4 + k. The first segment,
            // at k = 1, joins 4 and 5, and the last joins 202 and 203.
            chart.AddIndex(static_cast<std::uint16_t>(4 + k - 1));
            chart.AddIndex(static_cast<std::uint16_t>(4 + k));
        }
    }
    chart.EndBuild();
    char text[48];
    // The mean of the 200 rates, not the rate of the mean time; the cast cuts off the fraction, so
    // 59.9 shows as 59.
    std::snprintf(text, sizeof text, "Avg Fps %d", static_cast<int>(sum / 200.0f));
    AddDebugTextCentered({static_cast<float>(W - 400), 480.0f}, text, kWhite);
}

// Fits the panel to this frame's automatically placed lines: the widest gives the width, the sum
// of the font heights the height. It must run before LayOutDebugTexts, which sets the count it
// reads back to zero.
void CGfxRenderer::UpdateDebugPanel() {
    if (!defaultScene_)
        return;
    float width = 0.0f, height = 0.0f;
    for (int index = 0; index < debugTextCount_; ++index) {
        const SDebugText& line = debugTexts_[static_cast<std::size_t>(index)];
        if (line.x != kAutoPlaced || line.y != kAutoPlaced)
            continue;
        width = std::max(width, line.text->GetWidth());
        height += line.text->GetFontHeight();
    }
    width += 10.0f;
    height += 10.0f;
    if (!debugPanel_) {
        debugPanel_ = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
        if (!debugPanel_)
            return;
        defaultScene_->AddObject(debugPanel_);
        debugPanel_->SetOrder(65000);
        debugPanel_->SetGroup(15);
        debugPanel_->Activate();
        debugPanel_->SetColor({0.0f, 0.0f, 0.0f, 0.75f});
        debugPanel_->SetBlendMode(GfxBlendNormal);
    }
    debugPanel_->SetMatrix(Translation(5.0f, 5.0f));
    debugPanel_->SetSize(width, height);
    debugPanel_->SetVisible(debugTextCount_ != 0);
}

void CGfxRenderer::LayOutDebugTexts() {
    float y = 10.0f;
    for (std::size_t index = 0; index < debugTexts_.size(); ++index) {
        SDebugText& line = debugTexts_[index];
        // Lines left over from a busier frame stay in the pool and are hidden, or their old text
        // would remain on screen.
        if (static_cast<int>(index) >= debugTextCount_) {
            line.text->SetVisible(false);
            continue;
        }
        // Placed lines take up no room in the column, matching the panel's height, which leaves
        // them out as well.
        if (line.x != kAutoPlaced || line.y != kAutoPlaced)
            continue;
        line.text->SetMatrix(Translation(10.0f, y));
        y += line.text->GetFontHeight();
    }
    // Every line is added again for each frame.
    debugTextCount_ = 0;
}

void CGfxRenderer::RebuildDebugLines() {
    // Segments last for one rebuild, so with none added since the last one the old geometry is
    // hidden but the object is kept for reuse.
    if (debugSegments_.empty()) {
        if (debugLines_)
            debugLines_->SetVisible(false);
        return;
    }
    if (!debugLines_) {
        debugLines_ = std::dynamic_pointer_cast<CGfxCustom2D>(CreateCustom2D());
        if (!debugLines_)
            return;
        debugLines_->SetOrder(100);
        debugLines_->SetBlendMode(GfxBlendNormal);
        debugLines_->Activate();
        debugLines_->SetTextured(false);
        if (defaultScene_)
            defaultScene_->AddObject(debugLines_);
    }
    CGfxCustom2D& lines = *debugLines_;
    lines.SetVisible(true);
    lines.BeginBuild(kGfxShapeLines);
    std::uint16_t next = 0;
    for (const SDebugSegment& segment : debugSegments_) {
        lines.AddVertex(segment.from);
        lines.AddVertex(segment.to);
        lines.AddColor(segment.tint);
        lines.AddColor(segment.tint);
        // Segments share no vertices, because each has its own tint: segment 2 owns vertices 4 and
        // 5.
        lines.AddIndex(next);
        lines.AddIndex(static_cast<std::uint16_t>(next + 1));
        next = static_cast<std::uint16_t>(next + 2);
    }
    lines.EndBuild();
    // Cleared only after they went into the shape; an early return on failed creation keeps them
    // for the next call.
    debugSegments_.clear();
}

void CGfxRenderer::AddStatisticsText() {
    if (!IsFlagSet(GfxFlagStatistics) || !renderer_)
        return;
    // The block starts 280 from the right edge: on a target 1280 wide, headings stand at 1000 and
    // indented lines at 1040.
    const auto x = static_cast<std::uint16_t>(CurrentTargetWidth() - 280);
    const auto indent = static_cast<std::uint16_t>(x + 40);
    const SRendererStatistics& stats = renderer_->GetStatistics();
    // Whole kilobytes, rounded down: 1536 bytes show as 1.
    auto kb = [](std::uint32_t bytes) { return std::to_string(bytes >> 10); };
    auto number = [](std::uint32_t value) { return std::to_string(value); };
    // Cached textures are part of the live totals, so they are subtracted there and shown
    // separately in brackets. Both values are unsigned, so the cache must not exceed the total.
    const std::uint32_t stackBytes = stats.cacheBytes;
    const std::uint32_t stackCount = stats.cacheCount;
    const struct {
        bool indented;
        std::string text;
    } lines[] = {
        {false, std::string("Renderer : ") + RendererName(renderer_->GetRendererType())},
        {false, "Texture usage stats :"},
        {true, "Memory : " + kb(stats.textureBytesUsed) + " KB"},
        {true, "Count  : " + number(stats.texturesUsed)},
        {false, "Texture total stats :"},
        {true, "Memory : " + kb(stats.liveTextureBytes - stackBytes) + " KB (+ " + kb(stackBytes) + " KB on stack)"},
        {true, "Count  : " + number(stats.liveTextures - stackCount) + " (+ " + number(stackCount) + " on stack)"},
        {false, "Vertex buffer usage stats :"},
        {true, "Memory : " + kb(stats.vertexBufferBytesUsed) + " KB"},
        {true, "Count  : " + number(stats.vertexBuffersUsed)},
        {false, "Vertex buffer total stats :"},
        {true, "Memory : " + kb(stats.liveVertexBufferBytes) + " KB"},
        {true, "Count  : " + number(stats.liveVertexBuffers)},
        {false, "Index buffer usage stats :"},
        {true, "Memory : " + kb(stats.indexBufferBytesUsed) + " KB"},
        {true, "Count  : " + number(stats.indexBuffersUsed)},
        {false, "Index buffer total stats :"},
        {true, "Memory : " + kb(stats.liveIndexBufferBytes) + " KB"},
        {true, "Count  : " + number(stats.liveIndexBuffers)},
    };
    std::uint16_t y = 0;
    for (const auto& line : lines) {
        // An explicit position keeps these lines out of the panel. The 19 rows, 15 apart, end with
        // one at y 270, above the FPS chart's frame, and each uses up a line of the shared pool.
        AddDebugTextAt(line.text, kWhite, line.indented ? indent : x, y);
        y = static_cast<std::uint16_t>(y + 15);
    }
}

void CGfxRenderer::UpdateGreyScaleStrip() {
    if (!IsFlagSet(GfxFlagGreyScale)) {
        if (greyStrip_)
            greyStrip_->SetVisible(false);
        return;
    }
    // The strip never changes, so it is built once, the first time the flag is found set, and
    // afterwards only shown or hidden.
    if (!greyStrip_) {
        greyStrip_ = std::dynamic_pointer_cast<CGfxCustom2D>(CreateCustom2D());
        CGfxCustom2D& strip = *greyStrip_;
        strip.BeginBuild(kGfxShapeTriangles);
        for (int k = 0; k < 15; ++k) {
            // Each patch has 0.87 times the brightness of the one before: 1, 0.87, about 0.757,
            // down to about 0.14 for the fifteenth.
            const auto grey = static_cast<float>(std::pow(0.87, k));
            const float x = 50.0f * static_cast<float>(k);
            const color tint{grey, grey, grey, 1.0f};
            strip.AddVertex(x, 0.0f);
            strip.AddVertex(x + 50.0f, 0.0f);
            strip.AddVertex(x, 15.0f);
            strip.AddVertex(x + 50.0f, 15.0f);
            for (int corner = 0; corner < 4; ++corner)
                strip.AddColor(tint);
            const auto q = static_cast<std::uint16_t>(4 * k);
            // The corners were added row by row, not round the outline, so AddQuad with q to q + 3
            // would not cover the patch. Patch 2 has vertices 8 to 11 and the triangles 8 9 10 and
            // 10 9 11.
            strip.AddTriangle(q, static_cast<std::uint16_t>(q + 1), static_cast<std::uint16_t>(q + 2));
            strip.AddTriangle(static_cast<std::uint16_t>(q + 2), static_cast<std::uint16_t>(q + 1),
                              static_cast<std::uint16_t>(q + 3));
        }
        strip.EndBuild();
        strip.SetColor(kWhite);
        strip.SetBlendMode(GfxBlendOpaque);
        strip.Activate();
        strip.SetTextured(false);
        strip.SetVisible(false);
        if (defaultScene_)
            defaultScene_->AddObject(greyStrip_);
    }
    greyStrip_->SetVisible(true);
}

} // namespace Velto

namespace Velto {

void CGfxRenderer::AddStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) {
    if (!chart)
        return;
    // A chart already listed is left alone, so it gets one set of values per update and is not
    // added to the scene again.
    for (const std::weak_ptr<IGfxChart2D>& listed : statisticsCharts_)
        if (listed.lock() == chart)
            return;
    // Only a weak pointer is stored, so being listed does not keep a chart alive; expired entries
    // are swept out on update and on removal.
    statisticsCharts_.push_back(chart);
    chart->Activate();
    if (defaultScene_)
        defaultScene_->AddObject(chart);
}

void CGfxRenderer::RemoveStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) {
    std::erase_if(statisticsCharts_, [&](const std::weak_ptr<IGfxChart2D>& listed) {
        const std::shared_ptr<IGfxChart2D> live = listed.lock();
        // Entries that have expired go too, so a call with null still tidies the list.
        return !live || live == chart;
    });
    if (chart && defaultScene_)
        defaultScene_->RemoveObject(chart);
}

void CGfxRenderer::UpdateStatisticsCharts() {
    if (statisticsCharts_.empty())
        return;
    std::erase_if(statisticsCharts_, [](const std::weak_ptr<IGfxChart2D>& listed) { return listed.expired(); });
    for (const std::weak_ptr<IGfxChart2D>& listed : statisticsCharts_) {
        const std::shared_ptr<IGfxChart2D> chart = listed.lock();
        // Each phase is one series of the chart. All of them are written before Advance moves on
        // by one sample, so the times of one frame share a row.
        for (std::size_t phase = 0; phase < kStatisticsPhases; ++phase)
            chart->SetValue(static_cast<std::uint32_t>(phase), phaseTimes_[phase]);
        chart->Advance(1);
    }
}

// Returns the whole milliseconds since mark and moves mark to now, so calls in a row with the same
// mark time successive phases. A mark of 0 means not started: the first call returns 0 and starts
// the clock.
std::int32_t CGfxRenderer::TakePhaseTime(std::int64_t& mark) const {
    const std::int64_t now = GetPerformanceCounter();
    const std::int64_t frequency = GetPerformanceFrequency();
    // Multiplying before dividing keeps short phases from becoming 0 too early: 25000 ticks at
    // 10000000 per second give 2 ms, with the half cut off.
    const std::int64_t elapsed = mark != 0 && frequency != 0 ? (now - mark) * 1000 / frequency : 0;
    mark = now;
    return static_cast<std::int32_t>(elapsed);
}

} // namespace Velto
