/*
 * Turns named font definitions into fonts that can be measured and drawn. The costly part, a
 * CGfxFontInstance with its glyphs, is kept by the manager under a key and shared by the
 * definitions that give this key, while each CGfxFont adds its own size and shadow. LoadResource
 * looks for the instance in the map, then among those a background task has prepared, and builds
 * it on the spot if neither has it. The task and the main thread share only SPreparedFonts, under
 * its lock. Glyph measures are kept at the generated size and scaled when read.
 */
#include "gfx/gfx_font.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "Source/LowLevel/renderer.h"
#include "core/async_task.h"
#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

// Description files are never used while this flag is on.
constexpr std::uint32_t kGfxFlagNoFontDescriptions = 0x8000;

// The definition in out may be used only when this returns true; without a renderer there is none
// to read.
bool ReadDefinition(const std::string& name, SFontDefinition& out) {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    return renderer && renderer->GetFontDefinition(name, out);
}

// Clamping keeps a channel within its byte, so it cannot spill into its neighbour once shifted.
// The cast cuts the fraction: 0.5 gives 127.
std::uint32_t ChannelByte(float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

} // namespace

std::size_t Utf8CountRange(const char* begin, const char* end) { return Utf8CountCodePoints(begin, end); }

// The instance must not be null, and it is set before the definition is applied because the
// metrics are scaled from it. No pages are taken yet: they come with Load, once the font is in
// use.
std::shared_ptr<CGfxFont> CGfxFont::Create(const std::string& name, const std::shared_ptr<CGfxFontInstance>& instance,
                                           const SFontDefinition& definition) {
    auto font = std::make_shared<CGfxFont>();
    font->SetSelf(font);
    font->name_ = name;
    font->instance_ = instance;
    font->ApplyDefinition(definition);
    return font;
}

// From generated to wanted size: glyphs made at 24 for a font of 18 are scaled by 0.75. A
// generated size of zero would divide by zero, so it counts as no scaling.
float CGfxFont::Scale() const {
    return metrics_.genSize > 0 ? static_cast<float>(metrics_.size) / static_cast<float>(metrics_.genSize) : 1.0f;
}

// Takes over size metrics and shadow only. A new source or generated size needs another instance,
// which is Reload's work.
void CGfxFont::ApplyDefinition(const SFontDefinition& definition) {
    metrics_ = ScaleFontMetrics(definition, instance_->GetMetrics());
    hasShadow_ = definition.hasShadow;
    shadowOffset_ = definition.shadowoffset;
    shadowColor_ = definition.shadowcolor;
}

// When the definition can no longer be read, the font keeps the values it has.
void CGfxFont::ApplyDefinition() {
    SFontDefinition definition;
    if (ReadDefinition(name_, definition))
        ApplyDefinition(definition);
}

// metrics_ holds scaled values, so the new definition is scaled in the same way before comparing.
// Exact comparison works because the same calculation on the same input gives the same numbers. A
// missing definition counts as unchanged, which leaves the font as it is.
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

// Replaces the font's instance while this object stays the same, so those who hold it need not
// look it up again. It reports true even if the old instance had to be kept.
bool CGfxFont::Reload() {
    textures_.reset();
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    CGfxFontManager* manager = renderer ? renderer->GetFontManager() : nullptr;
    if (manager != nullptr) {
        // Released before loading: if this was the last counted use, the entry leaves the map and
        // LoadResource has to build a new one. instance_ still keeps the old one alive should that
        // fail.
        manager->ReleaseFontInstance(instance_->GetKey());
        const std::shared_ptr<CGfxFont> fresh = manager->LoadResource(name_);
        // Only the instance is taken from the new font; the font object itself is dropped.
        if (fresh && fresh->instance_)
            instance_ = fresh->instance_;
    }
    // Without a fresh cache the font goes on drawing from the one it has; pages only while in use.
    if (HasLiveHandle())
        textures_ = instance_->AcquireTextures();
    // Comes last because the metrics must be scaled from the instance just taken.
    ApplyDefinition();
    return true;
}

// Packs alpha into the top byte, then red, green and blue. Only the tint's alpha counts, so a
// shadow fades with its text but keeps its own colour: 0.5 times 0.5 gives 63.
std::uint32_t CGfxFont::GetShadowColorPacked(const color& tint) const {
    return (ChannelByte(shadowColor_.a * tint.a) << 24) | (ChannelByte(shadowColor_.r) << 16) |
           (ChannelByte(shadowColor_.g) << 8) | ChannelByte(shadowColor_.b);
}

// The count is in code points, not bytes, and each array given needs room for that many. Raw
// advances 10 and 12 at scale 0.5 give offsets 0 and 5 and advances 5 and 6. A text that ends
// early leaves the remaining entries untouched.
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

// Sums whole units at the generated size and scales once at the end. Top and bottom start at the
// baseline, so top is never negative and bottom never positive: one glyph with top 14 and height
// 18 gives 14 and -4, or 7 and -2 at scale 0.5. A null text measures zero.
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

// What a font's cache is built from, taken on the main thread for the worker.
struct CGfxFontManager::SFontToPrepare {
    std::string key;
    SFontDefinition definition;
    // Stays at this default set when there is no core to ask in DescribeBuild.
    FontCharacterSet characterSet = MakeFontCharacterSet();
    bool nonPowerOfTwo = false;
    bool useDescriptions = true;
    // Set by the build: the definition's dynamic flag then decided nothing.
    bool descriptionLoaded = false;
};

// Shared by the manager and its worker: the keys still to be built, in order, the one being
// built and the caches built and not yet taken.
struct CGfxFontManager::SPreparedFonts {
    // Guards waiting, building and ready once the task has started.
    std::mutex lock;
    std::condition_variable built;
    std::vector<SFontToPrepare> waiting;
    // Empty while no font is being built; TakePrepared waits on it.
    std::string building;
    // Each instance is stored with the description it was built from, so TakePrepared can tell
    // whether it still fits.
    std::map<std::string, std::pair<SFontToPrepare, std::shared_ptr<CGfxFontInstance>>> ready;
};

namespace {

bool UsesDescriptions(CGfxRenderer& renderer, IKyve* core) {
    return (core == nullptr || !core->HasEditorModeListeners()) && !renderer.IsFlagSet(kGfxFlagNoFontDescriptions);
}

// The elements of a set are unique, so with equal sizes it is enough that each one of a is found
// in b.
bool SameCharacters(const FontCharacterSet& a, const FontCharacterSet& b) {
    if (a.size() != b.size())
        return false;
    for (const std::uint32_t codePoint : a)
        if (b.find(codePoint) == b.end())
            return false;
    return true;
}

} // namespace

// Runs on the worker as well as on the main thread, so it reads only what the font carries. With
// descriptions in use, glyphs are built only for a dynamic font whose description did not load; a
// font that is not dynamic is then left without either, and callers must test IsReady.
std::shared_ptr<CGfxFontInstance> CGfxFontManager::BuildInstance(SFontToPrepare& font) {
    auto instance = std::make_shared<CGfxFontInstance>();
    if (font.useDescriptions) {
        font.descriptionLoaded = instance->LoadDescription(font.key);
        if (!font.descriptionLoaded && font.definition.dynamic)
            instance->BuildGlyphs(font.definition, font.characterSet, font.nonPowerOfTwo);
    } else {
        instance->BuildGlyphs(font.definition, font.characterSet, font.nonPowerOfTwo);
    }
    return instance;
}

// Copies all that depends on the core and the renderer into the font, so that the build itself
// need not ask them from another thread.
void CGfxFontManager::DescribeBuild(CGfxRenderer& renderer, SFontToPrepare& font) {
    IKyve* core = renderer.GetCore();
    if (core != nullptr)
        core->GetFontCharacterSet(font.definition.source, font.definition.gensize, font.characterSet);
    const std::shared_ptr<IRenderer>& lowLevel = renderer.GetRenderer();
    font.nonPowerOfTwo = lowLevel && lowLevel->IsNPOTSupported();
    font.useDescriptions = UsesDescriptions(renderer, core);
}

// Waits for the task, which ends only once its queue is empty, so no build outlives the manager.
CGfxFontManager::~CGfxFontManager() { WaitForPreparedFonts(); }

void CGfxFontManager::WaitForPreparedFonts() {
    if (preparing_)
        preparing_->WaitUntilFinished();
}

// Queues every defined font for one background task. The existence of prepared_ marks this as
// done, even when nothing was queued or the task could not start, so it happens once per manager.
void CGfxFontManager::PrepareFonts() {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    IKyve* core = renderer ? renderer->GetCore() : nullptr;
    if (prepared_ || !core || IsBackgroundWorkInline())
        return;
    prepared_ = std::make_shared<SPreparedFonts>();
    std::vector<std::string> names;
    core->GetFontNames(names);
    for (const std::string& name : names) {
        SFontToPrepare font;
        if (!renderer->GetFontDefinition(name, font.definition))
            continue;
        font.key = MakeFontKey(font.definition);
        // Names whose definitions give the same key share one build; the first definition met is
        // the one used.
        const bool listed = std::any_of(prepared_->waiting.begin(), prepared_->waiting.end(),
                                        [&](const SFontToPrepare& other) { return other.key == font.key; });
        if (listed || instances_.count(font.key) != 0)
            continue;
        DescribeBuild(*renderer, font);
        prepared_->waiting.push_back(std::move(font));
    }
    if (prepared_->waiting.empty())
        return;
    const std::shared_ptr<SPreparedFonts> fonts = prepared_;
    // The job holds its own reference to the shared state. The lock is taken only to move a font
    // from one place to the next, never during a build, so the main thread is not held up by fonts
    // it did not ask for.
    const auto job = [fonts] {
        for (;;) {
            SFontToPrepare font;
            {
                std::lock_guard<std::mutex> guard(fonts->lock);
                if (fonts->waiting.empty())
                    return;
                font = std::move(fonts->waiting.front());
                fonts->waiting.erase(fonts->waiting.begin());
                // Set under the same lock that removed the font from the queue. A key is therefore
                // always seen as waiting, being built or ready, and TakePrepared cannot look in
                // between.
                fonts->building = font.key;
            }
            std::shared_ptr<CGfxFontInstance> instance = BuildInstance(font);
            if (instance->IsReady())
                instance->PreparePages();
            {
                std::lock_guard<std::mutex> guard(fonts->lock);
                fonts->building.clear();
                // Copied first, because the font that holds the key is moved away in the next
                // statement.
                const std::string key = font.key;
                fonts->ready[key] = {std::move(font), std::move(instance)};
            }
            fonts->built.notify_all();
        }
    };
    preparing_ = CreateAsyncTask();
    preparing_->SetJob([job](const std::shared_ptr<IAsyncTask>&) { job(); }, false);
    // A task that cannot start leaves every font to its first use.
    if (!preparing_->Start(0)) {
        preparing_.reset();
        prepared_->waiting.clear();
    }
}

// Hands over a prepared instance, or null when the caller has to build it. It may block, but only
// while this very key is being built.
std::shared_ptr<CGfxFontInstance> CGfxFontManager::TakePrepared(const SFontToPrepare& wanted) {
    const std::string& key = wanted.key;
    if (!prepared_)
        return nullptr;
    std::unique_lock<std::mutex> guard(prepared_->lock);
    // Not begun yet: the caller builds it now rather than wait behind the others.
    auto& waiting = prepared_->waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&](const SFontToPrepare& font) { return font.key == key; }),
                  waiting.end());
    // The condition is checked before sleeping and after each wake-up, so a build that has already
    // finished costs no wait, and the end of another font's build just leads to more waiting.
    prepared_->built.wait(guard, [&] { return prepared_->building != key; });
    const auto found = prepared_->ready.find(key);
    if (found == prepared_->ready.end())
        return nullptr;
    std::shared_ptr<CGfxFontInstance> instance = std::move(found->second.second);
    // Built for what has changed since (a language's characters, the editor, the renderer), or
    // from another definition of the key whose dynamic flag decided otherwise than the one asked
    // first: the cache is built anew, as at first use.
    const SFontToPrepare& built = found->second.first;
    // The dynamic flag matters in one case only: descriptions were in use and none loaded. With a
    // loaded description, or with descriptions off, BuildInstance never looked at it.
    const bool current = SameCharacters(built.characterSet, wanted.characterSet) &&
                         built.nonPowerOfTwo == wanted.nonPowerOfTwo && built.useDescriptions == wanted.useDescriptions &&
                         (built.descriptionLoaded || !built.useDescriptions ||
                          built.definition.dynamic == wanted.definition.dynamic);
    // Removed whether it fits or not, so an outdated instance is not offered again.
    prepared_->ready.erase(found);
    return current ? instance : nullptr;
}

std::string CGfxFontManager::MakeFontKey(const SFontDefinition& definition) { return GetFontKey(definition); }

// An unknown key or a count already at zero is ignored, so the count never goes negative. Erasing
// gives up only the map's share: fonts still holding the instance go on using it.
void CGfxFontManager::ReleaseFontInstance(const std::string& key) {
    const auto found = instances_.find(key);
    if (found == instances_.end() || found->second->UseCount() <= 0)
        return;
    if (--found->second->UseCount() == 0)
        instances_.erase(found);
}

// Returns a new font at each call, or null when the name has no definition or its instance is not
// ready.
std::shared_ptr<CGfxFont> CGfxFontManager::LoadResource(const std::string& name) {
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    SFontDefinition definition;
    if (!renderer || !renderer->GetFontDefinition(name, definition))
        return nullptr;
    const std::string key = MakeFontKey(definition);
    auto found = instances_.find(key);
    if (found == instances_.end()) {
        SFontToPrepare font;
        font.key = key;
        font.definition = definition;
        DescribeBuild(*renderer, font);
        std::shared_ptr<CGfxFontInstance> instance = TakePrepared(font);
        if (!instance)
            instance = BuildInstance(font);
        ++instance->UseCount();
        instance->SetKey(key);
        found = instances_.emplace(key, std::move(instance)).first;
    }
    // An instance that is not ready stays in the map, so a later load of its key tests the same
    // one instead of building again.
    if (!found->second->IsReady())
        return nullptr;
    return CGfxFont::Create(name, found->second, definition);
}

} // namespace Velto
