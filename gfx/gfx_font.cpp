#include "gfx/gfx_font.h"

#include <algorithm>

#include "Source/LowLevel/renderer.h"
#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

// Description files are never used while this flag is on.
constexpr std::uint32_t kGfxFlagNoFontDescriptions = 0x8000;

bool ReadDefinition(const std::string& name, SFontDefinition& out) {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    return renderer && renderer->GetFontDefinition(name, out);
}

std::uint32_t ChannelByte(float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

} // namespace

std::size_t Utf8CountRange(const char* begin, const char* end) { return Utf8CountCodePoints(begin, end); }

std::shared_ptr<CGfxFont> CGfxFont::Create(const std::string& name, const std::shared_ptr<CGfxFontInstance>& instance,
                                           const SFontDefinition& definition) {
    auto font = std::make_shared<CGfxFont>();
    font->SetSelf(font);
    font->name_ = name;
    font->instance_ = instance;
    font->ApplyDefinition(definition);
    return font;
}

float CGfxFont::Scale() const {
    return metrics_.genSize > 0 ? static_cast<float>(metrics_.size) / static_cast<float>(metrics_.genSize) : 1.0f;
}

void CGfxFont::ApplyDefinition(const SFontDefinition& definition) {
    metrics_ = ScaleFontMetrics(definition, instance_->GetMetrics());
    hasShadow_ = definition.hasShadow;
    shadowOffset_ = definition.shadowoffset;
    shadowColor_ = definition.shadowcolor;
}

void CGfxFont::ApplyDefinition() {
    SFontDefinition definition;
    if (ReadDefinition(name_, definition))
        ApplyDefinition(definition);
}

bool CGfxFont::DefinitionChanged() {
    SFontDefinition definition;
    if (!ReadDefinition(name_, definition))
        return false;
    const SFontMetrics wanted = ScaleFontMetrics(definition, instance_->GetMetrics());
    return definition.gensize != metrics_.genSize || definition.size != metrics_.size ||
           definition.hasShadow != hasShadow_ || definition.source != instance_->GetSourceName() ||
           definition.shadowcolor.r != shadowColor_.r || definition.shadowcolor.g != shadowColor_.g ||
           definition.shadowcolor.b != shadowColor_.b || definition.shadowcolor.a != shadowColor_.a ||
           definition.shadowoffset.x != shadowOffset_.x || definition.shadowoffset.y != shadowOffset_.y ||
           wanted.baseline != metrics_.baseline || wanted.ascender != metrics_.ascender ||
           wanted.descender != metrics_.descender || wanted.lineHeight != metrics_.lineHeight;
}

void CGfxFont::Load() {
    // A renderer change reloads every font; only those in use take their pages back.
    if (HasLiveHandle())
        textures_ = instance_->AcquireTextures();
}

void CGfxFont::Unload() { textures_.reset(); }

void CGfxFont::Refresh() {
    if (DefinitionChanged())
        Reload();
}

bool CGfxFont::Reload() {
    textures_.reset();
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    CGfxFontManager* manager = renderer ? renderer->GetFontManager() : nullptr;
    if (manager != nullptr) {
        manager->ReleaseFontInstance(instance_->GetKey());
        const std::shared_ptr<CGfxFont> fresh = manager->LoadResource(name_);
        if (fresh && fresh->instance_)
            instance_ = fresh->instance_;
    }
    // Without a fresh cache the font goes on drawing from the one it has; pages only while in use.
    if (HasLiveHandle())
        textures_ = instance_->AcquireTextures();
    ApplyDefinition();
    return true;
}

std::uint32_t CGfxFont::GetShadowColorPacked(const color& tint) const {
    return (ChannelByte(shadowColor_.a * tint.a) << 24) | (ChannelByte(shadowColor_.r) << 16) |
           (ChannelByte(shadowColor_.g) << 8) | ChannelByte(shadowColor_.b);
}

void CGfxFont::GetAdvances(const char* text, int count, float* outOffsets, float* outAdvances) {
    if (text == nullptr)
        return;
    const float scale = Scale();
    const char* cursor = text;
    float pen = 0.0f;
    for (int i = 0; i < count && *cursor != '\0'; ++i) {
        const float advance = static_cast<float>(GetGlyph(Utf8DecodeNext(cursor)).advance) * scale;
        if (outOffsets != nullptr)
            outOffsets[i] = pen;
        if (outAdvances != nullptr)
            outAdvances[i] = advance;
        pen += advance;
    }
}

float CGfxFont::MeasureText(int count, const char* text, float* outTop, float* outBottom) {
    int width = 0, top = 0, bottom = 0;
    const char* cursor = text;
    for (int i = 0; text != nullptr && i < count && *cursor != '\0'; ++i) {
        const SGlyphInfo& glyph = GetGlyph(Utf8DecodeNext(cursor));
        width += glyph.advance;
        top = std::max<int>(top, glyph.top);
        bottom = std::min<int>(bottom, glyph.top - glyph.height);
    }
    const float scale = Scale();
    if (outTop != nullptr)
        *outTop = static_cast<float>(top) * scale;
    if (outBottom != nullptr)
        *outBottom = static_cast<float>(bottom) * scale;
    return static_cast<float>(width) * scale;
}

float CGfxFont::MeasureString(const std::string& text, float* outTop, float* outBottom) {
    const int count = static_cast<int>(Utf8CountRange(text.data(), text.data() + text.size()));
    return MeasureText(count, text.c_str(), outTop, outBottom);
}

std::string CGfxFontManager::MakeFontKey(const SFontDefinition& definition) { return GetFontKey(definition); }

void CGfxFontManager::ReleaseFontInstance(const std::string& key) {
    const auto found = instances_.find(key);
    if (found == instances_.end() || found->second->UseCount() <= 0)
        return;
    if (--found->second->UseCount() == 0)
        instances_.erase(found);
}

std::shared_ptr<CGfxFont> CGfxFontManager::LoadResource(const std::string& name) {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    SFontDefinition definition;
    if (!renderer || !renderer->GetFontDefinition(name, definition))
        return nullptr;
    const std::string key = MakeFontKey(definition);
    auto found = instances_.find(key);
    if (found == instances_.end()) {
        IKyve* core = renderer->GetCore();
        FontCharacterSet characterSet = MakeFontCharacterSet();
        if (core != nullptr)
            core->GetFontCharacterSet(definition.source, definition.gensize, characterSet);
        auto instance = std::make_shared<CGfxFontInstance>();
        const std::shared_ptr<IRenderer>& lowLevel = renderer->GetRenderer();
        const bool nonPowerOfTwo = lowLevel && lowLevel->IsNPOTSupported();
        const bool useDescriptions =
            (core == nullptr || !core->HasEditorModeListeners()) && !renderer->IsFlagSet(kGfxFlagNoFontDescriptions);
        if (useDescriptions) {
            if (!instance->LoadDescription(key) && definition.dynamic)
                instance->BuildGlyphs(definition, characterSet, nonPowerOfTwo);
        } else {
            instance->BuildGlyphs(definition, characterSet, nonPowerOfTwo);
        }
        ++instance->UseCount();
        instance->SetKey(key);
        found = instances_.emplace(key, std::move(instance)).first;
    }
    if (!found->second->IsReady())
        return nullptr;
    return CGfxFont::Create(name, found->second, definition);
}

} // namespace Velto
