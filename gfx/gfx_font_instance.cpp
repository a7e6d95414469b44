/*
 * Fills a glyph cache either by rasterising a source font (BuildGlyphs) or by reading a
 * description whose glyphs are already drawn in a picture (LoadDescription). Either one leaves
 * records, metrics and page sizes but no textures. PreparePages may render the pixels early;
 * BuildTextures takes those, renders them itself, or loads the picture. AcquireTextures runs that
 * last step and shares one handle among its callers, and the end of the handle drops the textures
 * while the records stay.
 */
#include "gfx/gfx_font_instance.h"

#include <algorithm>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/renderer.h"
#include "Source/LowLevel/renderer_resources.h"
#include "gfx/gfx_renderer.h"
#include "gfx/glyph_rasterizer.h"

namespace Velto {

bool CGfxFontInstance::BuildGlyphs(const SFontDefinition& definition, const FontCharacterSet& characterSet,
                                   bool nonPowerOfTwo) {
    // Sorting makes the rasteriser's input independent of the order in which the set is iterated.
    std::vector<std::uint32_t> codePoints(characterSet.begin(), characterSet.end());
    std::sort(codePoints.begin(), codePoints.end());
    sourceName_ = definition.source;
    SRasterizedFont font;
    if (!RasterizeGlyphs(definition.source, definition.gensize, codePoints, nonPowerOfTwo, font)) return false;
    genSize_ = font.genSize;
    metrics_ = font.metrics;
    glyphs_ = std::move(font.glyphs);
    bitmaps_ = std::move(font.bitmaps);
    // Settled here, before the font is shared: a loader thread may lay text out with these
    // records while the main thread builds the textures, so they are never written again.
    SubstituteMissingGlyphs(glyphs_);
    pages_.clear();
    for (const SGlyphPageSize& size : font.pages) pages_.push_back({size.width, size.height, nullptr});
    // The default glyph gets the page index one past the last, which GetPageTexture answers with
    // the renderer's default texture. So pages_ has to be complete before this call.
    defaultGlyph_ = MakeDefaultGlyph(metrics_.ascender, metrics_.descender, GetPageCount());
    ready_ = true;
    return true;
}

bool CGfxFontInstance::LoadDescription(const std::string& key) {
    const std::string name = key + ".desc";
    if (!GfxFileExists(name)) return false;
    auto stream = OpenGfxStream(name, true);
    if (!stream || !stream->IsOpen() || stream->GetMemory() == nullptr) return false;
    SGlyphDescription description;
    if (!ParseGlyphDescription(stream->GetMemory(), stream->GetSize(), description)) return false;
    genSize_ = description.genSize;
    metrics_ = description.metrics;
    glyphs_ = std::move(description.glyphs);
    // A description has exactly one page, its size 0 by 0 until BuildTextures has loaded the
    // picture and can ask it.
    pages_.assign(1, SGlyphPage{});
    sourceName_ = description.textureName;
    defaultGlyph_ = MakeDefaultGlyph(metrics_.ascender, metrics_.descender, GetPageCount());
    prerendered_ = true;
    ready_ = true;
    return true;
}

bool CGfxFontInstance::BuildTextures(IRenderer* renderer) {
    if (prerendered_) {
        if (renderer == nullptr || pages_.empty()) return false;
        pages_[0].texture = renderer->LoadTexture(sourceName_);
        // A picture decoding on a worker is known to fail only when its decode ends.
        if (pages_[0].texture && pages_[0].texture->LoadFailed()) pages_[0].texture.reset();
        if (!pages_[0].texture) return false;
        pages_[0].width = static_cast<std::int16_t>(pages_[0].texture->GetWidth());
        pages_[0].height = static_cast<std::int16_t>(pages_[0].texture->GetHeight());
        return true;
    }
    // Checked before the prepared pixels are taken, so a call without a renderer leaves them for a
    // later one.
    if (renderer == nullptr) return false;
    // Pixels prepared ahead serve once; textures built again after a release render anew.
    std::vector<std::vector<std::uint32_t>> pixels;
    if (pagesPrepared_) {
        pixels = std::move(preparedPixels_);
        preparedPixels_.clear();
        pagesPrepared_ = false;
    } else if (!RenderPages(pixels)) {
        return false;
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // A page without pixels keeps a null texture and does not fail the build.
        if (pixels[i].empty()) continue;
        pages_[i].texture = renderer->CreateTexture(pages_[i].width, pages_[i].height, pixels[i].data(), 0);
    }
    return true;
}

bool CGfxFontInstance::PreparePages() {
    if (prerendered_ || !ready_) return false;
    pagesPrepared_ = RenderPages(preparedPixels_);
    return pagesPrepared_;
}

bool CGfxFontInstance::RenderPages(std::vector<std::vector<std::uint32_t>>& outPixels) {
    SRasterizedFont font;
    font.genSize = genSize_;
    font.metrics = metrics_;
    // The renderer works on a copy, so the records that other threads may be reading stay
    // untouched.
    font.glyphs = glyphs_;
    // The first pages are drawn from what measuring rendered; later ones render anew.
    font.bitmaps = std::move(bitmaps_);
    for (const SGlyphPage& page : pages_) font.pages.push_back({page.width, page.height});
    if (RenderGlyphPages(sourceName_, font, outPixels)) return true;
    outPixels.clear();
    return false;
}

void CGfxFontInstance::ReleaseTextures() {
    for (SGlyphPage& page : pages_) page.texture.reset();
}

std::shared_ptr<CGfxFontInstance> CGfxFontInstance::AcquireTextures() {
    // The weak link makes later callers share the live handle; once the last copy is gone the lock
    // fails and the textures are built again.
    if (auto live = textureLink_.lock()) return live;
    BuildTextures(CGfxRenderer::GetLowLevelRenderer().get());
    // The deleter releases the textures and does not delete the instance. The handle therefore
    // does not keep the cache alive, and whoever holds one must also hold the cache and let go of
    // the handle first.
    std::shared_ptr<CGfxFontInstance> handle(this, [](CGfxFontInstance* instance) { instance->ReleaseTextures(); });
    textureLink_ = handle;
    return handle;
}

std::shared_ptr<ITexture> CGfxFontInstance::GetPageTexture(int index) const {
    // An index in range gives that page's texture as it stands, null while it is not built; the
    // default texture is only for indices out of range.
    if (index >= 0 && index < GetPageCount()) return pages_[static_cast<std::size_t>(index)].texture;
    auto renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetDefaultTexture() : nullptr;
}

} // namespace Velto
