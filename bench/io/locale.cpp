// The locale system on a generated 10,000-row dictionary: loading it, looking up every key
// on first use (expansion included) and again, and building the character set. References
// are the same look-ups in a std::unordered_map and python3's ElementTree reading the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/data_file_source.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

namespace {

using namespace Velto;

constexpr int kRows = 10000;

std::string Key(int i) { return "TEXT_KEY_" + std::to_string(i); }

// Every tenth text refers to two others; some carry non-ASCII letters and entities.
const LocaleTextMap& Texts() {
    static const LocaleTextMap texts = [] {
        LocaleTextMap map;
        for (int i = 0; i < kRows; ++i) {
            std::string text = "Text number " + std::to_string(i) + " for the player, Caf\xC3\xA9 & more";
            if (i % 10 == 0) text += " $(" + Key((i + 1) % kRows) + ") and $(" + Key((i + 7) % kRows) + ")";
            if (i % 3 == 0) text += " \xE6\x97\xA5\xE6\x9C\xAC <b>";
            map[Key(i)] = text;
        }
        return map;
    }();
    return texts;
}

const std::vector<std::uint8_t>& DictionaryBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        CMemoryStreamWriter writer(out);
        WriteWorkbook(writer, Texts());
        return out;
    }();
    return bytes;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const auto& [key, text] : Texts()) list.push_back(key);
        return list;
    }();
    return keys;
}

class MemoryFiles final : public IDataFileSource {
public:
    bool Exists(const std::string& name) override { return name == "dict.xml"; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool) override {
        if (!Exists(name)) return nullptr;
        return std::make_shared<CMemoryStreamReader>(DictionaryBytes(), "dict.xml");
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::string GetLanguage() override { return "en"; }
};

MemoryFiles g_files;

std::shared_ptr<CLocaleSystem> LoadedSystem() {
    SLocaleServices services;
    services.files = &g_files;
    auto system = CreateLocaleSystem(services);
    system->LoadTexts({"dict.xml"});
    return system;
}

double g_loadSeconds = 0;
double g_warmNsPerText = 0;
double g_referenceNsPerLookup = 0;

void BM_LoadDictionary(benchmark::State& state) {
    SLocaleServices services;
    services.files = &g_files;
    auto system = CreateLocaleSystem(services);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        system->LoadTexts({"dict.xml"});
        benchmark::DoNotOptimize(system->TextExists(Key(0)));
    }
    g_loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
    if (!system->TextExists(Key(kRows - 1))) state.SkipWithError("dictionary did not load");
    state.SetBytesProcessed(static_cast<std::int64_t>(DictionaryBytes().size()) * state.iterations());
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

// Each round looks every key up once on a freshly loaded table, so every look-up expands.
void BM_GetTextFirstUse(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        auto system = LoadedSystem();
        state.ResumeTiming();
        for (const std::string& key : Keys()) system->GetText(key.c_str(), out);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        system.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_GetText"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetTextFirstUse)->Unit(benchmark::kMillisecond);

void BM_GetTextWarm(benchmark::State& state) {
    auto system = LoadedSystem();
    std::string out;
    for (const std::string& key : Keys()) system->GetText(key.c_str(), out);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const std::string& key : Keys()) system->GetText(key.c_str(), out);
        benchmark::DoNotOptimize(out.data());
    }
    g_warmNsPerText = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      (static_cast<double>(state.iterations()) * kRows);
    state.counters["ns_per_GetText"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetTextWarm)->Unit(benchmark::kMillisecond);

// The floor for a look-up that copies its text out: a hash map of the expanded texts.
void BM_UnorderedMapReference(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    {
        LocaleTextMap expanded;
        LoadedSystem()->GetLocaleEditor()->GetAllTexts(expanded);
        map.insert(expanded.begin(), expanded.end());
    }
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const std::string& key : Keys()) {
            auto it = map.find(key);
            if (it != map.end()) out = it->second;
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double referenceNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (static_cast<double>(state.iterations()) * kRows);
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    g_referenceNsPerLookup = referenceNs;
    if (g_warmNsPerText > 0) state.counters["GetText_vs_unordered_map"] = g_warmNsPerText / referenceNs;
}
BENCHMARK(BM_UnorderedMapReference)->Unit(benchmark::kMillisecond);

void BM_CharacterSet(benchmark::State& state) {
    auto system = LoadedSystem();
    for (auto _ : state) {
        state.PauseTiming();
        system->GetLocaleEditor()->SetText(Key(0), "stale again");
        state.ResumeTiming();
        benchmark::DoNotOptimize(system->GetCharacterSet().size());
    }
}
BENCHMARK(BM_CharacterSet)->Unit(benchmark::kMillisecond);

// python3's ElementTree reading the same workbook, timed as a whole process (start-up
// included); "load_vs_python" is how many times faster the engine's load is.
void BM_PythonElementTreeReference(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "velto_locale_bench.xml").string();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(DictionaryBytes().data()),
                   static_cast<std::streamsize>(DictionaryBytes().size()));
    }
    const std::string command =
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])\" '" + path + "'";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("python3 failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double pythonSeconds = total / static_cast<double>(state.iterations());
    if (g_loadSeconds > 0) {
        state.counters["load_vs_python"] = pythonSeconds / g_loadSeconds;
        std::printf("Load of %d rows: engine %.2f ms, python3 ElementTree %.2f ms, ratio %.2f\n", kRows,
                    g_loadSeconds * 1e3, pythonSeconds * 1e3, pythonSeconds / g_loadSeconds);
    }
    if (g_warmNsPerText > 0 && g_referenceNsPerLookup > 0)
        std::printf("Look-up: GetText %.1f ns, std::unordered_map %.1f ns, ratio %.2f\n", g_warmNsPerText,
                    g_referenceNsPerLookup, g_warmNsPerText / g_referenceNsPerLookup);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PythonElementTreeReference)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
