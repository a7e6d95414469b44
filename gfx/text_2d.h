#pragma once
// CGfxText2D: one line of UTF-8 text in one font. Every code point becomes a quad
// (two with the font's shadow) in a range of the shared vertex buffer, in text order;
// the indices are grouped by glyph page so each page is one draw call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"

namespace Velto {

class CGfxFont;

struct SGlyphBatch {
    std::uint16_t page = 0;
    // Wider than an index: a long text's batches start past 65535 indices into the range.
    std::int32_t firstIndex = 0;
    std::int32_t primitiveCount = 0;
};

// Ranges come in blocks of this many quads.
inline constexpr int kTextQuadBlock = 20;
// More quads than this would need vertices past 16-bit indices: such a text draws nothing.
inline constexpr int kMaxTextQuads = 16383;

// Whole pixels for a snapped translation: down unless the fraction is at least 0.6.
float SnapTextTranslation(float value);
// The world matrix scaled by size / gensize, snapped to whole pixels when it draws one
// generation pixel per screen pixel turned by a multiple of a quarter turn.
Matrix4 ComputeTextMatrix(const Matrix4& world, int size, int genSize, bool pixelSnap, const Matrix4& view);

class CGfxText2D : public CGfxObject2D, public IGfxText2D {
public:
    CGfxText2D() = default;
    ~CGfxText2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    const std::string& GetText() final { return DoGetText(); }
    bool SetText(const std::string& text) final { return DoSetText(text); }
    const std::string& GetFontName() final { return DoGetFontName(); }
    bool SetFont(const std::string& name) final { return DoSetFont(name); }
    float GetWidth() final { return DoGetWidth(); }
    float GetFontHeight() final { return DoGetFontHeight(); }
    bool SetPixelSnap(bool on) final { return DoSetPixelSnap(on); }
    bool GetPixelSnap() final { return DoGetPixelSnap(); }
    std::shared_ptr<IGfxFont> GetFont() final { return DoGetFont(); }
    float GetFontTop() final { return DoGetFontTop(); }
    float GetFontBottom() final { return DoGetFontBottom(); }
    float GetFullHeight() final { return DoGetFullHeight(); }
    float GetLineHeight() final { return DoGetLineHeight(); }
    float GetTextTop() final { return DoGetTextTop(); }
    float GetTextBottom() final { return DoGetTextBottom(); }
    float GetTextHeight() final { return DoGetTextHeight(); }

    // The quads the ranges are sized for: code points, doubled with a shadow, in blocks.
    int GetQuadCapacity();
    int GetQuadCount();
    // For tests and the benchmarks.
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }
    const SGfxIndexRange& GetIndexRange() const { return indices_; }
    const std::vector<SGlyphBatch>& GetBatches() const { return batches_; }
    const std::shared_ptr<CGfxFont>& GetFontHandle() const { return font_; }
    bool IsMeasureDirty() const { return measureDirty_; }
    bool BuildVertices();
    bool BuildIndices();
    // The vertices and indices the builds upload, kept from build to build.
    const std::vector<SGfxVertex2D>& GetBuiltVertices() const { return vertexScratch_; }
    const std::vector<std::uint16_t>& GetBuiltIndices() const { return indexScratch_; }

protected:
    bool DoSetColor(const color& value) override;

    virtual bool DoSetText(const std::string& text);
    virtual const std::string& DoGetText() { return text_; }
    virtual bool DoSetFont(const std::string& name);
    virtual const std::string& DoGetFontName() { return fontName_; }
    virtual float DoGetFontHeight();
    virtual float DoGetWidth();
    virtual bool DoSetPixelSnap(bool on) {
        pixelSnap_ = on;
        return true;
    }
    virtual bool DoGetPixelSnap() { return pixelSnap_; }
    virtual std::shared_ptr<IGfxFont> DoGetFont();
    virtual float DoGetFontTop();
    virtual float DoGetFontBottom();
    virtual float DoGetFullHeight();
    virtual float DoGetLineHeight();
    virtual float DoGetTextTop();
    virtual float DoGetTextBottom();
    virtual float DoGetTextHeight();

private:
    void Measure();
    void MarkDirty();
    // The font as the builds see it: the held one, or the manager's without textures.
    std::shared_ptr<CGfxFont> FindFont();

    std::string text_;
    std::string fontName_ = "Default";
    float width_ = 0.0f;
    float textTop_ = 0.0f;
    float textBottom_ = 0.0f;
    bool measureDirty_ = false;
    bool pixelSnap_ = true;
    std::vector<SGlyphBatch> batches_;
    SGfxVertexRange vertices_;
    SGfxIndexRange indices_;
    std::shared_ptr<CGfxFont> font_;
    std::vector<SGfxVertex2D> vertexScratch_;
    std::vector<std::uint16_t> indexScratch_;
    std::vector<std::vector<int>> pageScratch_;
};

} // namespace Velto
