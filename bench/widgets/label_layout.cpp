// Labels: laying out 100-, 2,000- and 10,000-character texts, Latin and Chinese, in DejaVu
// Sans through the graphics layer's fonts (labels per second), beside the same work done
// directly (libunibreak's break classes and FreeType advances summed in a plain loop); and
// one frame of five typing effects over 2,000-code-point, 30-line comments.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <linebreak.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "core/utf8.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_reader.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "tests/support/null_engine_core.h"
#include "widgets/comment_label.h"
#include "widgets/label.h"
#include "widgets/widgets_classes.h"

namespace {

using namespace Velto;

using Bench::FaceBytes;
using Bench::kFace;
using Bench::MemoryFaceAccess;

const char kLatin[] = "The quick brown fox jumps over the lazy dog, \xC3\xA9t\xC3\xA9 na\xC3\xAFve. ";
// Common ideographs and punctuation. DejaVu Sans has none of them: the cache keeps them as
// missing glyphs of no advance (the fallback box comes with the page textures, which the null
// back end never builds), so the Chinese text measures its break classes and look-ups, and
// stays one line.
const char kChinese[] = "\xE6\x88\x91\xE4\xBB\xAC\xE6\x98\xAF\xE6\x9C\x8B\xE5\x8F\x8B\xEF\xBC\x8C"
                        "\xE4\xBB\x8A\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD\xE3\x80\x82";

std::string Repeat(const char* sample, std::size_t codePoints) {
    std::string text;
    const char* cursor = sample;
    for (std::size_t count = 0; count < codePoints; ++count) {
        if (*cursor == '\0')
            cursor = sample;
        Utf8AppendCodePoint(text, Utf8DecodeNext(cursor));
    }
    return text;
}

// The graphics renderer over the null back end, one game hierarchy and DejaVu Sans 24.
struct SLabelWorld {
    SLabelWorld() {
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        for (const char* sample : {kLatin, kChinese}) {
            for (const char* cursor = sample; *cursor != '\0';)
                core.fontCharacters.push_back(Utf8DecodeNext(cursor));
        }
        SFontDefinition body;
        body.source = kFace;
        body.size = body.gensize = 24;
        body.dynamic = true;
        // The manager asks by the lower-case name; the engine core matches ignoring case, this one does not.
        core.fontDefinitions["default"] = body;
        core.language = "en";
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
    }
    ~SLabelWorld() {
        if (hierarchy)
            hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    template <class T>
    std::shared_ptr<T> Make(const char* name) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), nullptr));
    }
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
};

const char* SampleOf(std::int64_t script) { return script == 0 ? kLatin : kChinese; }

void BM_LabelLayout(benchmark::State& state) {
    SLabelWorld world;
    const auto label = world.Make<CLabel>("Label");
    if (!label) {
        state.SkipWithError("no label");
        return;
    }
    if (!label->FindFont()) {
        state.SkipWithError(world.renderer->GetFont("Default") ? "no font through the hooks" : "no font");
        return;
    }
    label->SetWidth(600.0f);
    label->SetVerticalAlign(1);
    world.core.language = state.range(1) == 0 ? "en" : "zh";
    const std::string text = Repeat(SampleOf(state.range(1)), static_cast<std::size_t>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        label->SetPlainText(text);
        label->LayoutText();
        label->AlignLines();
        lines = label->GetLineObjects().size();
    }
    state.counters["labels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetLabel(state.range(1) == 0 ? "Latin" : "Chinese");
}
BENCHMARK(BM_LabelLayout)->ArgsProduct({{100, 2000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The reference: the break classes and the summed FreeType advances (unhinted, read from the
// face's metrics) of the same text, without lines, drawables or placement.
void BM_DirectBreaksAndAdvances(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const std::string& bytes = FaceBytes();
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()),
                           0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, 24 * 64, 96, 96) != 0) {
        state.SkipWithError("FreeType failed");
        return;
    }
    init_linebreak();
    const char* language = state.range(1) == 0 ? "en" : "zh";
    const std::string text = Repeat(SampleOf(state.range(1)), static_cast<std::size_t>(state.range(0)));
    std::vector<char> breaks(text.size());
    for (auto _ : state) {
        set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), language, breaks.data());
        FT_Fixed width = 0;
        for (const char* cursor = text.c_str(); *cursor != '\0';) {
            FT_Fixed advance = 0;
            FT_Get_Advance(face, FT_Get_Char_Index(face, Utf8DecodeNext(cursor)), FT_LOAD_NO_HINTING, &advance);
            width += advance;
        }
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(breaks.data());
    }
    state.counters["labels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(1) == 0 ? "Latin" : "Chinese");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_DirectBreaksAndAdvances)->ArgsProduct({{100, 2000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Five comments of 2,000 code points in 30 lines, typing about one code point a frame at 60
// frames a second; a comment that has finished starts again outside the timing.
void BM_TypingEffectFrame(benchmark::State& state) {
    SLabelWorld world;
    std::string comment;
    for (int line = 0; line < 30; ++line) {
        if (line > 0)
            comment += '\n';
        comment += Repeat(kLatin, line < 20 ? 67 : 66);
    }
    constexpr float kTypingSeconds = 2000.0f / 60.0f;
    std::vector<std::shared_ptr<CCommentLabel>> labels;
    for (int i = 0; i < 5; ++i) {
        auto label = world.Make<CCommentLabel>("Comment");
        label->SetWidth(100000.0f);
        label->SetVerticalAlign(1);
        label->StartTypingEffect(comment, kTypingSeconds, 0.0f);
        // Spread over the text, so the five type different lines.
        label->Update(kTypingSeconds * static_cast<float>(i) / 5.0f);
        labels.push_back(label);
    }
    if (labels.front()->GetLineCount() != 30) {
        state.SkipWithError("the comment is not 30 lines");
        return;
    }
    for (auto _ : state) {
        for (const auto& label : labels) {
            if (label->GetEffect() == nullptr) {
                state.PauseTiming();
                label->StartTypingEffect(comment, kTypingSeconds, 0.0f);
                state.ResumeTiming();
            }
            label->Update(1.0f / 60.0f);
        }
    }
    state.SetLabel("5 effects, 2,000 code points, 30 lines");
}
BENCHMARK(BM_TypingEffectFrame)->Unit(benchmark::kMicrosecond);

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
    for (const char* size : {"100", "2000", "10000"}) {
        for (const auto& [script, name] : {std::pair{"0", "Latin"}, std::pair{"1", "Chinese"}}) {
            const std::string suffix = std::string("/") + size + "/" + script;
            const auto ours = reporter.seconds.find("BM_LabelLayout" + suffix);
            const auto reference = reporter.seconds.find("BM_DirectBreaksAndAdvances" + suffix);
            if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && reference->second > 0)
                std::printf("label layout of %s %s characters takes %.2fx the time of breaks plus FreeType advances\n",
                            size, name, ours->second / reference->second);
        }
    }
    // Times are in the benchmark's unit, microseconds.
    const auto typing = reporter.seconds.find("BM_TypingEffectFrame");
    if (typing != reporter.seconds.end())
        std::printf("five typing effects take %.4fx of a 60 Hz frame\n", typing->second / (1.0e6 / 60.0));
    benchmark::Shutdown();
    return 0;
}
