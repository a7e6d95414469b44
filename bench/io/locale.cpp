// The locale system on a generated 10,000-row dictionary: loading it, looking up every key
// on first use (expansion included) and again, and building the character set. References
// are the same look-ups in a std::unordered_map, and for the load, pugixml parsing the same
// bytes in this process and filling an std::unordered_map with every row's key and text.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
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
    // Row 10 refers to rows 11 and 17. Rows ending in 1 or 7 hold no references themselves, so
    // expansion goes one level deep and can't run in a circle.
    static const LocaleTextMap texts = [] {
        LocaleTextMap map;
        for (int i = 0; i < kRows; ++i) {
            // The ampersand here and the angle brackets below have to be escaped in XML, so
            // loading must decode entities as well as UTF-8 of two and three bytes.
            std::string text = "Text number " + std::to_string(i) + " for the player, Caf\xC3\xA9 & more";
            if (i % 10 == 0) text += " $(" + Key((i + 1) % kRows) + ") and $(" + Key((i + 7) % kRows) + ")";
            if (i % 3 == 0) text += " \xE6\x97\xA5\xE6\x9C\xAC <b>";
            map[Key(i)] = text;
        }
        return map;
    }();
    return texts;
}

// The workbook is written once and kept, so the engine and pugixml parse the same bytes and no
// benchmark writes it inside its loop after the first call.
const std::vector<std::uint8_t>& DictionaryBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        CMemoryStreamWriter writer(out);
        WriteWorkbook(writer, Texts());
        return out;
    }();
    return bytes;
}

// Keys are collected beforehand so that the timed loops don't build strings. They come in the
// order in which the text map iterates.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const auto& [key, text] : Texts()) list.push_back(key);
        return list;
    }();
    return keys;
}

// Serves the one dictionary from memory, so loads are measured without disk access. Other names
// give null, and so does opening for writing.
class MemoryFiles final : public IDataFileSource {
public:
    bool Exists(const std::string& name) override { return name == "dict.xml"; }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool) override {
        if (!Exists(name)) return nullptr;
        // Every open gets a reader of its own, so a repeated load begins at the first byte again.
        return std::make_shared<CMemoryStreamReader>(DictionaryBytes(), "dict.xml");
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::string GetLanguage() override { return "en"; }
};

// The services hold a plain pointer to this object, so it has to outlive the systems made from
// them; at namespace scope it does.
MemoryFiles g_files;

// Returns a new system each time, with no text looked up yet. The first-use benchmark depends on
// that.
std::shared_ptr<CLocaleSystem> LoadedSystem() {
    SLocaleServices services;
    services.files = &g_files;
    auto system = CreateLocaleSystem(services);
    system->LoadTexts({"dict.xml"});
    return system;
}

// Passed from BM_GetTextWarm to BM_UnorderedMapReference, so the warm benchmark must be registered
// and run first. It stays 0 if a filter leaves that one out, and the comparison is then not
// reported.
double g_warmNsPerText = 0;

void BM_LoadDictionary(benchmark::State& state) {
    SLocaleServices services;
    services.files = &g_files;
    auto system = CreateLocaleSystem(services);
    for (auto _ : state) {
        system->LoadTexts({"dict.xml"});
        // The query is inside the timed loop, so work that a load might put off until the first
        // look-up would be counted as well.
        benchmark::DoNotOptimize(system->TextExists(Key(0)));
    }
    // Checking the last row catches a load that stopped part of the way.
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
        // Destroyed while the clock is paused. Otherwise the system would be freed at the end of
        // the iteration, with the clock running.
        system.reset();
        state.ResumeTiming();
    }
    // A rate inverted gives time per text: 2 ms for one round of 10,000 keys is 200 ns each. The
    // counter's value is in seconds, and the console adds the unit prefix.
    state.counters["ns_per_GetText"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetTextFirstUse)->Unit(benchmark::kMillisecond);

void BM_GetTextWarm(benchmark::State& state) {
    auto system = LoadedSystem();
    std::string out;
    // An untimed round first, so that the loop below measures only repeated look-ups.
    for (const std::string& key : Keys()) system->GetText(key.c_str(), out);
    // Timed by hand as well, because the ratio in the reference benchmark needs a plain number of
    // nanoseconds.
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
        // The temporary system lives until the end of this statement, which is long enough because
        // the texts are put into a map owned here.
        LoadedSystem()->GetLocaleEditor()->GetAllTexts(expanded);
        map.insert(expanded.begin(), expanded.end());
    }
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const std::string& key : Keys()) {
            auto it = map.find(key);
            // The text is copied out, since GetText also fills a string of the caller's.
            if (it != map.end()) out = it->second;
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double referenceNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (static_cast<double>(state.iterations()) * kRows);
    state.counters["ns_per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (g_warmNsPerText > 0) state.counters["GetText_vs_unordered_map"] = g_warmNsPerText / referenceNs;
}
BENCHMARK(BM_UnorderedMapReference)->Unit(benchmark::kMillisecond);

void BM_CharacterSet(benchmark::State& state) {
    auto system = LoadedSystem();
    for (auto _ : state) {
        state.PauseTiming();
        // Changing a text between rounds makes each GetCharacterSet follow an edit. Without it, a
        // set kept from the round before could be returned and the loop would measure almost
        // nothing.
        system->GetLocaleEditor()->SetText(Key(0), "stale again");
        state.ResumeTiming();
        benchmark::DoNotOptimize(system->GetCharacterSet().size());
    }
}
BENCHMARK(BM_CharacterSet)->Unit(benchmark::kMillisecond);

// The load beside its reference in the same run: the same bytes parsed by pugixml and every
// row's two cells put into a hash map; "load_vs_pugixml" is how many times longer the
// engine's load takes.
void BM_LoadAgainstPugixml(benchmark::State& state) {
    SLocaleServices services;
    services.files = &g_files;
    auto system = CreateLocaleSystem(services);
    const std::vector<std::uint8_t>& bytes = DictionaryBytes();
    std::unordered_map<std::string, std::string> table;
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        system->LoadTexts({"dict.xml"});
        benchmark::DoNotOptimize(system->TextExists(Key(0)));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        // Emptying the table counts towards pugixml's time, but freeing the document doesn't, as
        // that happens at the end of the iteration after the clock has been read.
        table.clear();
        pugi::xml_document document;
        document.load_buffer(bytes.data(), bytes.size());
        // In pugixml a missing element gives an empty node, not an error, so an unexpected layout
        // yields no rows here and is caught by the size check after the loop.
        for (const pugi::xml_node row : document.child("Workbook").child("Worksheet").child("Table").children("Row")) {
            const pugi::xml_node key = row.child("Cell");
            const pugi::xml_node text = key.next_sibling("Cell");
            table.emplace(key.child("Data").text().get(), text.child("Data").text().get());
        }
        benchmark::DoNotOptimize(table.size());
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The keys are all different, so a complete parse gives exactly kRows entries.
    if (table.size() != static_cast<std::size_t>(kRows) || !system->TextExists(Key(kRows - 1))) {
        state.SkipWithError("a load missed rows");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["load_ms"] = ours * 1e3 / iterations;
    state.counters["pugixml_ms"] = theirs * 1e3 / iterations;
    // Both sums cover the same iterations, so they divide directly: 3 means the engine takes three
    // times as long.
    state.counters["load_vs_pugixml"] = ours / theirs;
}
BENCHMARK(BM_LoadAgainstPugixml)->Unit(benchmark::kMillisecond);

} // namespace
