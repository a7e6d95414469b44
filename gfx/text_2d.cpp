#include "gfx/text_2d.h"

#include <algorithm>
#include <cmath>

#include "Source/LowLevel/renderer.h"
#include "core/utf8.h"
#include "gfx/gfx_font.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

float SnapTextTranslation(float value) {
    // Floor-based, so negative positions round the same way as positive ones.
    const float whole = std::floor(value);
    return value - whole >= 0.6f ? whole + 1.0f : whole;
}

Matrix4 ComputeTextMatrix(const Matrix4& world, int size, int genSize, bool pixelSnap, const Matrix4& view) {
    Matrix4 m = world;
    if (size != genSize && genSize != 0) {
        const float s = static_cast<float>(size) / static_cast<float>(genSize);
        m = Matrix4::Multiply(Matrix4::MakeScale(s, s, 1.0f), world);
    }
    if (!pixelSnap)
        return m;
    const float g = static_cast<float>(genSize);
    const Matrix4 seen = Matrix4::Multiply(view, m);
    const float x = g * seen(0, 0) + g * seen(1, 0);
    const float y = g * seen(0, 1) + g * seen(1, 1);
    const float dx = g - std::fabs(x), dy = g - std::fabs(y);
    if (dx * dx + dy * dy > 0.25f)
        return m;
    Matrix4 snapped;
    snapped(3, 0) = SnapTextTranslation(m(3, 0));
    snapped(3, 1) = SnapTextTranslation(m(3, 1));
    snapped(3, 2) = 0.0f;
    if (x >= 0 && y >= 0) {
        snapped(0, 0) = 1, snapped(0, 1) = 0, snapped(1, 0) = 0, snapped(1, 1) = 1;
    } else if (x >= 0) {
        snapped(0, 0) = 0, snapped(0, 1) = -1, snapped(1, 0) = 1, snapped(1, 1) = 0;
    } else if (y >= 0) {
        snapped(0, 0) = 0, snapped(0, 1) = 1, snapped(1, 0) = -1, snapped(1, 1) = 0;
    } else {
        snapped(0, 0) = -1, snapped(0, 1) = 0, snapped(1, 0) = -0.0f, snapped(1, 1) = -1;
    }
    return snapped;
}

CGfxText2D::~CGfxText2D() {
    indices_.Release();
    vertices_.Release();
}

void CGfxText2D::MarkDirty() {
    vertices_.dirty = true;
    indices_.dirty = true;
}

std::shared_ptr<CGfxFont> CGfxText2D::FindFont() {
    if (font_)
        return font_;
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    return renderer ? std::dynamic_pointer_cast<CGfxFont>(renderer->GetFont(fontName_)) : nullptr;
}

std::shared_ptr<IGfxFont> CGfxText2D::DoGetFont() { return FindFont(); }

bool CGfxText2D::DoSetText(const std::string& text) {
    if (text == text_)
        return true;
    text_ = text;
    measureDirty_ = true;
    MarkDirty();
    return true;
}

bool CGfxText2D::DoSetFont(const std::string& name) {
    if (name == fontName_)
        return true;
    fontName_ = name;
    if (IsActive()) {
        // Taken before the old handle goes, so a font that stays is not unloaded in between.
        std::shared_ptr<CGfxFont> handle;
        if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
            handle = renderer->GetFontHandle(fontName_);
        font_ = std::move(handle);
        measureDirty_ = true;
        MarkDirty();
    }
    return true;
}

bool CGfxText2D::DoSetColor(const color& value) {
    const color* current = GetColor();
    if (current->r == value.r && current->g == value.g && current->b == value.b && current->a == value.a)
        return true;
    MarkDirty();
    return CGfxObject2D::DoSetColor(value);
}

void CGfxText2D::Measure() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    if (!font)
        return;
    width_ = font->MeasureString(text_, &textTop_, &textBottom_);
    measureDirty_ = false;
}

float CGfxText2D::DoGetWidth() {
    if (measureDirty_)
        Measure();
    return width_;
}

float CGfxText2D::DoGetTextTop() {
    if (measureDirty_)
        Measure();
    return textTop_;
}

float CGfxText2D::DoGetTextBottom() {
    if (measureDirty_)
        Measure();
    return textBottom_;
}

float CGfxText2D::DoGetTextHeight() {
    if (measureDirty_)
        Measure();
    return textTop_ - textBottom_;
}

float CGfxText2D::DoGetFontHeight() { return DoGetFullHeight(); }

float CGfxText2D::DoGetFullHeight() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    return font ? static_cast<float>(font->GetFullHeight()) : 0.0f;
}

float CGfxText2D::DoGetFontTop() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    return font ? static_cast<float>(font->GetTop()) : 0.0f;
}

float CGfxText2D::DoGetFontBottom() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    return font ? static_cast<float>(font->GetBottom()) : 0.0f;
}

float CGfxText2D::DoGetLineHeight() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    return font ? static_cast<float>(font->GetLineHeight()) : 0.0f;
}

int CGfxText2D::GetQuadCount() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    const auto characters = static_cast<int>(Utf8CountRange(text_.data(), text_.data() + text_.size()));
    return font && font->HasShadow() ? 2 * characters : characters;
}

int CGfxText2D::GetQuadCapacity() {
    const int blocks = (GetQuadCount() + kTextQuadBlock - 1) / kTextQuadBlock * kTextQuadBlock;
    // The last block is cut to what one buffer's 16-bit indices reach.
    return std::min(blocks, kMaxVerticesPerBuffer / 4);
}

bool CGfxText2D::OnActivated() {
    if (!font_)
        if (const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance())
            font_ = renderer->GetFontHandle(fontName_);
    MarkDirty();
    measureDirty_ = true;
    return true;
}

bool CGfxText2D::OnDeactivated() {
    indices_.Release();
    vertices_.Release();
    return true;
}

void CGfxText2D::ReleaseDeviceData() {
    vertices_.Release();
    vertices_.dirty = true;
    indices_.Release();
    indices_.dirty = true;
}

void CGfxText2D::RestoreDeviceData() {
    if (!IsActive())
        return;
    BuildVertices();
    BuildIndices();
}

bool CGfxText2D::RefreshDeviceData() {
    OnDeactivated();
    OnActivated();
    return true;
}

bool CGfxText2D::Prepare(const std::shared_ptr<IRenderer>&) {
    if (text_.empty())
        return true;
    if (vertices_.dirty)
        BuildVertices();
    if (indices_.dirty)
        BuildIndices();
    return true;
}

bool CGfxText2D::BuildVertices() {
    const std::shared_ptr<CGfxFont> font = FindFont();
    if (!font)
        return false;
    // Past 16-bit indices the quads cannot be addressed: nothing is built, nothing drawn.
    if (GetQuadCount() > kMaxTextQuads) {
        vertices_.Release();
        return false;
    }
    const int needed = GetQuadCapacity() * 4;
    const int current = vertices_.IsValid() ? vertices_.count : 0;
    if (current != needed) {
        vertices_.Release();
        vertices_.Allocate(kGfxVertexType2D, needed);
    }
    if (!vertices_.IsValid())
        return false;

    const std::uint32_t mainColor = PackVertexColor(*GetColor());
    const std::uint32_t shadowColor = font->GetShadowColorPacked(*GetColor());
    const vec2& shadowOffset = font->GetShadowOffset();
    const bool shadow = font->HasShadow();
    const int baseline = font->GetUnscaledAscender() - font->GetBaselineOffset();
    vertexScratch_.clear();
    int pen = 0;
    const char* cursor = text_.data();
    const char* const end = cursor + text_.size();
    while (cursor < end) {
        const SGlyphInfo& g = font->GetGlyph(Utf8DecodeNext(cursor, end));
        const float x0 = static_cast<float>(pen + g.left), x1 = x0 + static_cast<float>(g.width);
        const float y0 = static_cast<float>(baseline - g.top), y1 = y0 + static_cast<float>(g.height);
        auto quad = [&](float dx, float dy, std::uint32_t diffuse) {
            vertexScratch_.push_back({x0 + dx, y0 + dy, 0, diffuse, g.uMin, g.vMin});
            vertexScratch_.push_back({x1 + dx, y0 + dy, 0, diffuse, g.uMax, g.vMin});
            vertexScratch_.push_back({x0 + dx, y1 + dy, 0, diffuse, g.uMin, g.vMax});
            vertexScratch_.push_back({x1 + dx, y1 + dy, 0, diffuse, g.uMax, g.vMax});
        };
        if (shadow)
            quad(shadowOffset.x, shadowOffset.y, shadowColor);
        quad(0, 0, mainColor);
        pen += g.advance;
    }
    if (!vertices_.Write(0, static_cast<int>(vertexScratch_.size()), vertexScratch_.data()))
        return false;
    vertices_.dirty = false;
    return true;
}

bool CGfxText2D::BuildIndices() {
    batches_.clear();
    const std::shared_ptr<CGfxFont> font = FindFont();
    if (!font)
        return false;
    if (GetQuadCount() > kMaxTextQuads) {
        indices_.Release();
        return false;
    }
    const int needed = GetQuadCapacity() * 6;
    const int current = indices_.IsValid() ? indices_.count : 0;
    if (current != needed) {
        indices_.Release();
        indices_.Allocate(needed, false);
    }
    const int base = vertices_.IsValid() ? vertices_.offset : 0;
    if (!indices_.IsValid())
        return false;

    const int pageCount = std::max(font->GetPageCount(), 0);
    pageScratch_.resize(static_cast<std::size_t>(pageCount) + 1);
    for (std::vector<int>& positions : pageScratch_)
        positions.clear();
    const char* cursor = text_.data();
    const char* const end = cursor + text_.size();
    for (int i = 0; cursor < end; ++i) {
        int page = font->GetGlyph(Utf8DecodeNext(cursor, end)).page;
        // A page index no page has (a stored description) draws with the default texture, as the box does.
        if (page < 0 || page > pageCount)
            page = pageCount;
        pageScratch_[static_cast<std::size_t>(page)].push_back(i);
    }
    const bool shadow = font->HasShadow();
    const int stride = shadow ? 8 : 4;
    indexScratch_.clear();
    for (int page = 0; page <= pageCount; ++page) {
        const std::vector<int>& positions = pageScratch_[static_cast<std::size_t>(page)];
        if (positions.empty())
            continue;
        const int primitives = 2 * static_cast<int>(positions.size()) * (shadow ? 2 : 1);
        batches_.push_back({static_cast<std::uint16_t>(page), static_cast<std::int32_t>(indexScratch_.size()),
                            primitives});
        for (const int i : positions) {
            for (int quad = 0; quad < (shadow ? 2 : 1); ++quad) {
                const auto q = static_cast<std::uint16_t>(base + stride * i + 4 * quad);
                const std::uint16_t six[6] = {q,
                                              static_cast<std::uint16_t>(q + 1),
                                              static_cast<std::uint16_t>(q + 2),
                                              static_cast<std::uint16_t>(q + 1),
                                              static_cast<std::uint16_t>(q + 3),
                                              static_cast<std::uint16_t>(q + 2)};
                indexScratch_.insert(indexScratch_.end(), six, six + 6);
            }
        }
    }
    if (!indices_.Write(0, static_cast<int>(indexScratch_.size()), indexScratch_.data()))
        return false;
    indices_.dirty = false;
    return true;
}

bool CGfxText2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    if (text_.empty())
        return true;
    if (!renderer || !vertices_.IsValid() || !font_ || !indices_.IsValid())
        return false;
    const int colorArg = renderer->GetColorArg(0, 0);
    const color constColor = renderer->GetStageConstColor(0);
    const int colorOp = renderer->GetColorOp(0);
    const bool alphaTest = renderer->IsAlphaTestEnabled();
    const bool alphaBlend = renderer->IsAlphaBlendEnabled();
    const int srcBlend = renderer->GetSrcBlend();
    const int dstBlend = renderer->GetDstBlend();

    renderer->EnableAlphaTest(false);
    renderer->EnableAlphaBlend(true);
    renderer->SetSrcBlend(BlendSrcAlpha);
    renderer->SetDstBlend(BlendInvSrcAlpha);
    Matrix4 view;
    const Matrix4x4 lowView = renderer->GetViewTransform();
    std::copy(std::begin(lowView.m), std::end(lowView.m), std::begin(view.m));
    renderer->SetWorldTransform(ToMatrix4x4(
        ComputeTextMatrix(GetWorldMatrix(), font_->GetSize(), font_->GetGenSize(), pixelSnap_, view)));
    renderer->SetIndexBuffer(indices_.GetBuffer());
    renderer->SetVertexBuffer(vertices_.GetBuffer());
    for (const SGlyphBatch& batch : batches_) {
        renderer->SetTexture(0, font_->GetPageTexture(batch.page));
        renderer->RenderIndexed(PrimTriangleList, vertices_.offset, vertices_.count,
                                indices_.offset + batch.firstIndex, batch.primitiveCount);
    }

    renderer->EnableAlphaTest(alphaTest);
    renderer->EnableAlphaBlend(alphaBlend);
    renderer->SetSrcBlend(srcBlend);
    renderer->SetDstBlend(dstBlend);
    renderer->SetColorArg(0, 0, colorArg);
    renderer->SetStageConstColor(0, constColor);
    renderer->SetColorOp(0, colorOp);
    return true;
}

} // namespace Velto
