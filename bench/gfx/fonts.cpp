// Fonts: building a 500-glyph cache of DejaVu Sans (BuildGlyphs and BuildTextures) at
// generation sizes 24 and 48, with its page count, beside a plain FreeType loop rendering
// the same glyphs without packing; MeasureText per character; and the text drawable's
// vertex build per 100 characters, with and without the font's shadow.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "core/utf8.h"
#include "gfx/gfx_font.h"
#include "gfx/gfx_font_instance.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_2d.h"
#include "io/memory_stream_reader.h"
#include "tests/support/null_engine_core.h"

namespace {

using namespace Velto;

using Bench::FaceBytes;
using Bench::kFace;
using Bench::MemoryFaceAccess;

// Printable ASCII, then Latin-1 and Latin Extended-A and -B: 500 code points DejaVu Sans has.
std::vector<std::uint32_t> GlyphSet() {
    std::vector<std::uint32_t> codes;
    // 0x20 to 0x7E gives 95 codes. The second loop starts at 0xA0, past the control codes, and
    // adds 405 more, ending at 0x234.
    for (std::uint32_t c = 0x20; c < 0x7F; ++c)
        codes.push_back(c);
    for (std::uint32_t c = 0xA0; codes.size() < 500; ++c)
        codes.push_back(c);
    return codes;
}

// A graphics renderer over the null back end with an engine core that knows the bench fonts.
struct SFontWorld {
    // The file access, the factory and the core's font tables are all filled in before the
    // renderer is created, since it is given the core at that point.
    SFontWorld() {
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        for (std::uint32_t c : GlyphSet())
            core.fontCharacters.push_back(c);
        SFontDefinition plain;
        plain.source = kFace;
        plain.size = plain.gensize = 24;
        plain.dynamic = true;
        core.fontDefinitions["plain"] = plain;
        // A copy of the plain font that differs only in its shadow, so the gap between the two
        // text benchmarks is the cost of the shadow.
        SFontDefinition shadowed = plain;
        shadowed.hasShadow = true;
        shadowed.shadowoffset = {2, 2};
        core.fontDefinitions["shadowed"] = shadowed;
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
    }
    // The renderer shuts down while the core, the factory and the file access are still in place;
    // then the two global hooks are cleared so that the next benchmark can install its own.
    ~SFontWorld() {
        if (renderer)
            renderer->Shutdown();
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    // Declared before the renderer, which gets a pointer to it: members are destroyed in reverse
    // order, so the core outlives it.
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
};

// The accented letters are two UTF-8 bytes each. A hex escape takes in every hex digit that
// follows, so the character after one must not be 0 to 9 or A to F in either case.
const char kSample[] = "The quick brown fox jumps over the lazy dog: \xC3\xA9t\xC3\xA9, na\xC3\xAFve, 0123456789!";

// Counts code points, not bytes. The sample has 68, so the text is the whole sample plus its first
// 32 characters: 103 bytes for 100 characters.
std::string HundredCharacters() {
    std::string text;
    const char* cursor = kSample;
    for (int count = 0; count < 100; ++count) {
        // The wrap is checked before decoding, so the terminator is never taken as a character.
        if (*cursor == '\0')
            cursor = kSample;
        Utf8AppendCodePoint(text, Utf8DecodeNext(cursor));
    }
    return text;
}

void BM_BuildGlyphCache(benchmark::State& state) {
    SFontWorld world;
    const std::vector<std::uint32_t> codes = GlyphSet();
    FontCharacterSet set = MakeFontCharacterSet();
    for (std::uint32_t c : codes)
        set.insert(c);
    SFontDefinition definition;
    definition.source = kFace;
    definition.gensize = static_cast<int>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        // A new instance per iteration, so each one builds the whole cache. The world around it is
        // set up once, outside the timing.
        CGfxFontInstance instance;
        if (!instance.BuildGlyphs(definition, set, true) || !instance.BuildTextures(world.renderer->GetRenderer().get()))
            state.SkipWithError("the cache was not built");
        pages = instance.GetPageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BuildGlyphCache)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// The reference: FreeType alone, rendering every glyph once, no measuring pass, no packing.
void BM_FreeTypeRenderLoop(benchmark::State& state) {
    const std::vector<std::uint32_t> codes = GlyphSet();
    // FreeType does not copy a memory face's data, so these bytes have to stay alive until
    // FT_Done_Face.
    const std::string& bytes = FaceBytes();
    for (auto _ : state) {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        // Sizes are in 26.6 fixed point, hence the factor 64: 24 becomes 1536, which at 96 dpi is
        // 32 pixels. A width of 0 means the same as the height.
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face) != 0 ||
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(state.range(0) * 64), 96, 96) != 0) {
            state.SkipWithError("FreeType failed");
            break;
        }
        for (std::uint32_t c : codes) {
            // Loading with FT_LOAD_RENDER draws into the face's single glyph slot, which the next
            // character overwrites, so no bitmap is kept.
            FT_Load_Char(face, c, FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}
BENCHMARK(BM_FreeTypeRenderLoop)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_MeasureText(benchmark::State& state) {
    SFontWorld world;
    // The cast gives null both for a missing font and for one of another class; either way the
    // case is skipped.
    const auto font = std::dynamic_pointer_cast<CGfxFont>(world.renderer->GetFont("plain"));
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const std::string text = HundredCharacters();
    float top = 0, bottom = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(font->MeasureText(100, text.c_str(), &top, &bottom));
    state.SetItemsProcessed(state.iterations() * 100);
    // Rate and invert together turn characters per second into seconds per character: 100,000
    // characters in 1 ms come out as 10 ns.
    state.counters["ns per character"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureText);

void BM_TextVertexBuild(benchmark::State& state) {
    SFontWorld world;
    auto text = std::dynamic_pointer_cast<CGfxText2D>(world.renderer->CreateText2D());
    text->SetFont(state.range(0) ? "shadowed" : "plain");
    text->SetText(HundredCharacters());
    text->Activate();
    // The first build checks that the text can be built and keeps any first-time work out of the
    // measured loop.
    if (!text->BuildVertices()) {
        state.SkipWithError("the vertices were not built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(text->BuildVertices());
    state.SetLabel(state.range(0) ? "100 characters, shadow" : "100 characters");
    // The text is deactivated here and, being declared after the world, is also destroyed before
    // the world shuts its renderer down.
    text->Deactivate();
}
BENCHMARK(BM_TextVertexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"24", "48"}) {
        // An argument becomes part of the benchmark's name, as in BM_BuildGlyphCache/24, so the
        // sizes listed here have to match the registered ones.
        const auto ours = reporter.seconds.find(std::string("BM_BuildGlyphCache/") + size);
        const auto reference = reporter.seconds.find(std::string("BM_FreeTypeRenderLoop/") + size);
        if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && reference->second > 0)
            std::printf("glyph cache at gensize %s takes %.2fx the time of the plain FreeType loop\n", size,
                        ours->second / reference->second);
    }
    benchmark::Shutdown();
    return 0;
}
