#pragma once
// CGfxFontInstance: the glyph cache of one source file at one generation size,
// shared by every font definition with that pair. Records and metrics stay for its
// whole life; page textures exist only while a page-textures handle lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/font_definition.h"
#include "gfx/glyph_cache.h"

namespace Velto {

class IRenderer;
class ITexture;
struct SGlyphBitmaps;

struct SGlyphPage {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::shared_ptr<ITexture> texture;
};

class CGfxFontInstance {
public:
    CGfxFontInstance() = default;
    virtual ~CGfxFontInstance() = default;
    CGfxFontInstance(const CGfxFontInstance&) = delete;
    CGfxFontInstance& operator=(const CGfxFontInstance&) = delete;

    bool BuildGlyphs(const SFontDefinition& definition, const FontCharacterSet& characterSet, bool nonPowerOfTwo);
    // The description file named by the key followed by ".desc".
    bool LoadDescription(const std::string& key);
    // Renders the pages' pixels now, on any thread, for the next BuildTextures to take: a
    // font prepared ahead leaves only the textures' upload to its first use.
    bool PreparePages();
    bool BuildTextures(IRenderer* renderer);
    void ReleaseTextures();
    // The live handle, or textures built anew with the current low-level renderer.
    std::shared_ptr<CGfxFontInstance> AcquireTextures();

    const SGlyphInfo& GetGlyph(std::uint32_t codePoint) const { return FindGlyph(glyphs_, codePoint, defaultGlyph_); }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    // Beyond the last page: the renderer's default texture (the default glyph's box).
    std::shared_ptr<ITexture> GetPageTexture(int index) const;
    const std::vector<SGlyphPage>& GetPages() const { return pages_; }
    const GlyphMap& GetGlyphs() const { return glyphs_; }

    const SCacheMetrics& GetMetrics() const { return metrics_; }
    int GetGenSize() const { return genSize_; }
    const std::string& GetSourceName() const { return sourceName_; }
    bool IsReady() const { return ready_; }
    bool IsPrerendered() const { return prerendered_; }
    const std::string& GetKey() const { return key_; }
    void SetKey(const std::string& key) { key_ = key; }
    int& UseCount() { return useCount_; }

private:
    bool RenderPages(std::vector<std::vector<std::uint32_t>>& outPixels);

    std::vector<SGlyphPage> pages_;
    // PreparePages' pixels until BuildTextures takes them.
    std::vector<std::vector<std::uint32_t>> preparedPixels_;
    bool pagesPrepared_ = false;
    // The glyphs' bitmaps from BuildGlyphs until the pages are first drawn from them.
    std::shared_ptr<const SGlyphBitmaps> bitmaps_;
    GlyphMap glyphs_;
    std::string sourceName_;
    SCacheMetrics metrics_;
    int genSize_ = 0;
    int useCount_ = 0;
    SGlyphInfo defaultGlyph_;
    bool prerendered_ = false;
    bool ready_ = false;
    std::weak_ptr<CGfxFontInstance> textureLink_;
    std::string key_;
};

} // namespace Velto
