#pragma once
// CGfxFont: one font definition over a shared glyph cache, its metrics scaled to the
// definition's display size. CGfxFontManager keeps fonts by definition name and the
// caches by font key; a cache is shared by every definition with its source and
// generation size.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/font_definition.h"
#include "gfx/gfx_font_instance.h"
#include "gfx/gfx_resource.h"

namespace Velto {

class CGfxRenderer;
class IAsyncTask;
class ITexture;

// Characters of a UTF-8 byte range: a lead byte of a 2-, 3- or 4-byte sequence counts
// one for its sequence, every other byte one for itself.
std::size_t Utf8CountRange(const char* begin, const char* end);

class CGfxFont final : public CGfxResource, public IGfxFont {
public:
    // Textures of the cache are held between Load and Unload.
    void Load() override;
    void Unload() override;
    void Refresh() override;
    // Recomputes the metrics from the definition of the font's name; nothing without one.
    void ApplyDefinition();
    bool DefinitionChanged();

    int GetSize() override { return metrics_.size; }
    int GetGenSize() override { return metrics_.genSize; }
    int GetTop() override { return metrics_.ascender - metrics_.baseline; }
    int GetBottom() override { return metrics_.baseline + metrics_.descender; }
    int GetBaselineOffset() override { return metrics_.baseline; }
    int GetLineHeight() override { return metrics_.lineHeight; }
    int GetFullHeight() override { return metrics_.ascender - metrics_.descender; }
    int GetInkTop() override { return metrics_.maxTop - metrics_.baseline; }
    int GetInkBottom() override { return metrics_.minBottom + metrics_.baseline; }
    int GetInkHeight() override { return metrics_.maxTop - metrics_.minBottom; }
    bool HasShadow() override { return hasShadow_; }
    const vec2& GetShadowOffset() override { return shadowOffset_; }
    const color& GetShadowColor() override { return shadowColor_; }
    void GetAdvances(const char* text, int count, float* outOffsets, float* outAdvances) override;
    float MeasureString(const std::string& text, float* outTop, float* outBottom) override;
    float MeasureText(int count, const char* text, float* outTop, float* outBottom) override;
    bool Reload() override;

    const SGlyphInfo& GetGlyph(std::uint32_t codePoint) const { return instance_->GetGlyph(codePoint); }
    int GetPageCount() const { return instance_->GetPageCount(); }
    std::shared_ptr<ITexture> GetPageTexture(int index) const { return instance_->GetPageTexture(index); }
    int GetUnscaledAscender() const { return instance_->GetMetrics().ascender; }
    // ARGB, the shadow's alpha times the given colour's alpha.
    std::uint32_t GetShadowColorPacked(const color& tint) const;

    const std::string& GetName() const { return name_; }
    const std::shared_ptr<CGfxFontInstance>& GetInstance() const { return instance_; }
    bool HoldsTextures() const { return textures_ != nullptr; }

    static std::shared_ptr<CGfxFont> Create(const std::string& name, const std::shared_ptr<CGfxFontInstance>& instance,
                                            const SFontDefinition& definition);

private:
    void ApplyDefinition(const SFontDefinition& definition);
    float Scale() const;

    std::shared_ptr<CGfxFontInstance> instance_;
    // Released before the cache it points into.
    std::shared_ptr<CGfxFontInstance> textures_;
    SFontMetrics metrics_;
    bool hasShadow_ = false;
    vec2 shadowOffset_;
    color shadowColor_{0, 0, 0, 1};
    std::string name_;
};

class CGfxFontManager final : public CResourceManager<CGfxFont> {
public:
    ~CGfxFontManager() override;

    // A new font for the definition of that name, its cache built or found by key; none
    // without a definition or when the cache could not be filled. A cache prepared ahead
    // is taken (waited for while a worker builds it).
    std::shared_ptr<CGfxFont> LoadResource(const std::string& name) override;
    // Main thread, once a manager: builds on a worker the caches (records and page pixels)
    // of every font the core defines that none has yet, so that a scene's first frame
    // finds them built. Nothing while background work runs inline: fonts are then built at
    // first use, as without it.
    void PrepareFonts();
    // Until the worker PrepareFonts started has ended.
    void WaitForPreparedFonts();
    // One use of the cache less; at none it leaves the map (fonts holding it keep it).
    void ReleaseFontInstance(const std::string& key);
    static std::string MakeFontKey(const SFontDefinition& definition);

    const std::map<std::string, std::shared_ptr<CGfxFontInstance>>& GetInstances() const { return instances_; }

private:
    struct SFontToPrepare;
    struct SPreparedFonts;
    // The cache prepared for that key, waited for while it is being built; empty when there
    // is none, or when it was built for other characters or settings (a key still waiting its
    // turn is then left to the caller).
    std::shared_ptr<CGfxFontInstance> TakePrepared(const SFontToPrepare& wanted);
    // What the cache of the font's key and definition is built from besides: its characters
    // and the renderer's settings.
    static void DescribeBuild(CGfxRenderer& renderer, SFontToPrepare& font);
    // The cache LoadResource builds for a definition; on any thread.
    static std::shared_ptr<CGfxFontInstance> BuildInstance(SFontToPrepare& font);

    std::map<std::string, std::shared_ptr<CGfxFontInstance>> instances_;
    std::shared_ptr<SPreparedFonts> prepared_;
    std::shared_ptr<IAsyncTask> preparing_;
};

} // namespace Velto
