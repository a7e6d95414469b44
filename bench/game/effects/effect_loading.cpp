// Loading a particle effect, as pre-loading a scene's effects does, both forms in one run: an
// effect of 10 emitters with every curve as a compiled stream (the reference) and the same
// effect as a document through the effect manager's fallback (XML parse, hierarchy load, the
// records filled by the document's objects, the curve block, the document dropped). Both are
// written by the demo's effects script. Prints microseconds per load and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/game_classes_setup.h"
#include "engine/effect_documents.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "io/memory_stream_reader.h"
#include "scene/curve_manager.h"
#include "io/data_file_source.h"
#include "support/null_engine_core.h"

namespace Velto {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kEmitters = 10;

// One file, or none, for the manager's look-up of compiled streams.
class OneFile final : public IDataFileSource {
public:
    OneFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    bool Exists(const std::string& name) override { return !name_.empty() && name == name_; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool) override {
        if (!Exists(name))
            return nullptr;
        return std::make_shared<CMemoryStreamReader>(bytes_.data(), static_cast<std::uint32_t>(bytes_.size()),
                                                     name.c_str());
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::string GetLanguage() override { return std::string(); }

private:
    std::string name_;
    std::string bytes_;
};

// Both forms of one effect of ten emitters whose parameter sets use curves in every group.
struct SEffectFiles {
    std::string compiled;
    std::string document;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SEffectFiles WriteEffects() {
    // A folder of this run's own, so two runs at once do not meet.
    const fs::path dir = fs::temp_directory_path() /
                         ("velto_effect_loading_" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    const fs::path script = dir / "write.py";
    const fs::path demo = VELTO_DEMO_DIR;
    std::ofstream(script) <<
                         "import sys\n"
                         "sys.path.insert(0, sys.argv[1])\n"
                         "import make_effects as fx\n"
                         "def c(n): return [fx.spline([(0, 1), (0.5, 0.5 + k), (1, 0.2)]) for k in range(n)]\n"
                         "records = [fx.emitter(max_particles=50 + i, texture='fx/p%d.png' % i, shape=i % 6,\n"
                         "    size=fx.curve_param((10.0, 10.0), use_curve=True, curves=c(2)),\n"
                         "    gravity=fx.curve_param((0.0, 9.0), use_curve=True, curves=c(2)),\n"
                         "    damping=fx.curve_param((1.0, 1.0), use_curve=True, curves=c(2)),\n"
                         "    rotation_speed=fx.curve_param((0.5,), use_curve=True, curves=c(1)),\n"
                         "    color=fx.curve_param((1.0, 1.0, 1.0, 1.0), use_curve=True, curves=c(4)))\n"
                         "    for i in range(10)]\n"
                         "open(sys.argv[2], 'wb').write(fx.effect(records))\n"
                         "open(sys.argv[3], 'wb').write(fx.document('effect', [('e%d' % i, r) for i, r in "
                         "enumerate(records)]))\n";
    const fs::path compiled = dir / "effect.veltoeffect";
    const fs::path document = dir / "effect.kyve_effect";
    const int status = std::system(("/usr/bin/python3 '" + script.string() + "' '" + demo.string() + "' '" +
                                    compiled.string() + "' '" + document.string() + "'")
                                       .c_str());
    SEffectFiles files;
    if (status == 0) {
        files.compiled = ReadBytes(compiled);
        files.document = ReadBytes(document);
    }
    fs::remove_all(dir);
    return files;
}

void BM_EffectLoading(benchmark::State& state) {
    const SEffectFiles files = WriteEffects();
    if (files.compiled.empty() || files.document.empty()) {
        state.SkipWithError("the effects script did not run");
        return;
    }
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    CCurveManager curves;
    core.loadEffectDocument = [&](const std::string& fileName) {
        CMemoryStreamReader reader(files.document.data(), static_cast<std::uint32_t>(files.document.size()),
                                   fileName.c_str());
        return LoadEffectDocument(reader, 0, false, &curves);
    };
    const auto compiledFiles = std::make_shared<OneFile>("fx/effect.veltoeffect", files.compiled);
    const auto noFiles = std::make_shared<OneFile>("", "");

    double compiledTime = 0.0;
    double documentTime = 0.0;
    std::int64_t loads = 0;
    bool whole = true;
    for (auto _ : state) {
        // A fresh cache each time: a cached effect is not loaded again.
        const auto compiledManager = std::make_shared<CEffectManager>();
        compiledManager->SetFileSource(compiledFiles);
        Clock::time_point start = Clock::now();
        const std::shared_ptr<CEffectInstance2D> fromStream = compiledManager->GetEffect("fx/effect.veltoeffect", true);
        compiledTime += std::chrono::duration<double>(Clock::now() - start).count();

        const auto documentManager = std::make_shared<CEffectManager>();
        documentManager->SetFileSource(noFiles);
        core.effectManager = documentManager;
        start = Clock::now();
        const std::shared_ptr<CEffectInstance2D> fromDocument =
            documentManager->GetEffect("fx/effect.kyve_effect", true);
        documentTime += std::chrono::duration<double>(Clock::now() - start).count();
        core.effectManager.reset();
        whole = whole && fromStream->GetEmitters().size() == kEmitters &&
                fromDocument->GetEmitters().size() == kEmitters &&
                fromDocument->GetEmitters()[9].color.curves[3] != nullptr;
        ++loads;
        benchmark::DoNotOptimize(fromDocument.get());
    }
    SetEngineCore(nullptr);
    if (!whole)
        state.SkipWithError("an effect loaded without its emitters");
    state.counters["stream_us_per_load"] = compiledTime / static_cast<double>(loads) * 1e6;
    state.counters["document_us_per_load"] = documentTime / static_cast<double>(loads) * 1e6;
    state.counters["document_over_stream"] = documentTime / compiledTime;
}
BENCHMARK(BM_EffectLoading)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
