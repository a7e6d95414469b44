// XML parse speed of the engine's in-place parser on a generated 20 MB
// document, beside xmllint --noout on the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "io/stream_reader.h"
#include "io/xml_node_ex.h"
#include "io/xml_sax_parser.h"

namespace {

using namespace Velto;

// A reader over a caller's bytes; only what the parser uses does anything.
class BytesReader final : public IStreamReader {
public:
    // Holds a reference, not a copy, so the string must outlive the reader. The benchmarks pass
    // the static document, which lives until the program ends.
    explicit BytesReader(const std::string& bytes) : bytes_(bytes) {}
    std::uint32_t ReadU32(std::uint32_t&) override { return 0; }
    std::uint32_t ReadU16(std::uint16_t&) override { return 0; }
    std::uint32_t ReadU8(std::uint8_t&) override { return 0; }
    std::uint32_t ReadU8(std::int8_t&) override { return 0; }
    std::uint32_t ReadString(std::string&) override { return 0; }
    std::uint32_t Read64(double&) override { return 0; }
    std::uint32_t Read32(std::int32_t&) override { return 0; }
    std::uint32_t Read32(float&) override { return 0; }
    std::uint32_t ReadBool(bool&) override { return 0; }
    // Copies at most what is left and reports that count, so a read at the end returns 0. With 10
    // bytes left and a count of 4096, it copies 10 and returns 10.
    std::uint32_t Read(void* buffer, std::uint32_t count) override {
        const std::uint32_t taken = std::min<std::uint32_t>(count, GetSize() - position_);
        std::memcpy(buffer, bytes_.data() + position_, taken);
        position_ += taken;
        return taken;
    }
    // A negative delta becomes a large unsigned number, and the addition wraps back to the right
    // place: at position 100, a delta of -10 adds 4294967286 and gives 90.
    void SeekRelative(std::int32_t delta) override { position_ += static_cast<std::uint32_t>(delta); }
    void Seek(std::uint32_t position) override { position_ = position; }
    std::uint32_t Tell() override { return position_; }
    bool IsEof() override { return position_ >= GetSize(); }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(bytes_.size()); }
    const char* GetName() override { return "bench.xml"; }

private:
    const std::string& bytes_;
    std::uint32_t position_ = 0;
};

// A map-like document: objects with attributes, nested fields with texts.
const std::string& Document() {
    // Built on the first call and then shared, so the benchmarks see identical bytes. Each fetches
    // it before its timing starts, which keeps the cost of building it out of the results.
    static const std::string document = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MAP VERSION=\"3\">\n";
        // The size is tested before each object, so the last object is always whole and the text
        // ends slightly above 20,971,520 bytes.
        for (int i = 0; xml.size() < 20u * 1024 * 1024; ++i) {
            // Starting at 100000000000 keeps the last GUID group at twelve digits without padding:
            // object 7 ends in 100000000007.
            xml += "\t<OBJECT CLASS=\"CHierarchyObject2D\" NAME=\"object_" + std::to_string(i) +
                   "\" GUID=\"{8F3A2C1B-0000-4000-8000-" + std::to_string(100000000000 + i) + "}\">\n";
            xml += "\t\t<FIELD NAME=\"Pos\">" + std::to_string(i % 1024) + ":" + std::to_string(i % 768) + "</FIELD>\n";
            // The text holds a two-byte UTF-8 character and an entity, so the parser meets more
            // than plain ASCII. The space after \xA9 also ends the hex escape.
            xml += "\t\t<FIELD NAME=\"Title\" LANG=\"en\">Caf\xC3\xA9 &amp; more number " + std::to_string(i) + "</FIELD>\n";
            xml += "\t\t<SCHEMA/>\n\t</OBJECT>\n";
        }
        return xml + "</MAP>\n";
    }();
    return document;
}

// The temporary stream is closed at the end of its statement, so the file is complete before any
// caller gets the path. Binary mode keeps its bytes equal to the document in memory.
const std::string& DocumentPath() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "velto_xml_parse_bench.xml").string();
        std::ofstream(file, std::ios::binary) << Document();
        return file;
    }();
    return path;
}

// Passes the tree parse rate to BM_XmllintNoout, so BM_ParseTree must run first. It stays 0 when
// that benchmark is filtered out, and the ratio is then left out.
double g_treeBytesPerSecond = 0;

void BM_ParseTree(benchmark::State& state) {
    const std::string& xml = Document();
    // One clock reading spans the whole loop, so releasing each tree at the end of its iteration
    // counts as parse time.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        BytesReader reader(xml);
        auto root = LoadXML(&reader);
        benchmark::DoNotOptimize(root->GetChildCount());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_treeBytesPerSecond = static_cast<double>(xml.size()) * static_cast<double>(state.iterations()) / seconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(xml.size()) * state.iterations());
}
BENCHMARK(BM_ParseTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Pulls the events without keeping them, so the gap to BM_ParseTree shows roughly what building
// the tree costs.
void BM_SaxEvents(benchmark::State& state) {
    const std::string& xml = Document();
    for (auto _ : state) {
        BytesReader reader(xml);
        CXMLSaxParser parser;
        parser.Begin(&reader, 0);
        SXMLSaxEvent event;
        std::size_t events = 0;
        while (parser.NextEvent(event)) ++events;
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(xml.size()) * state.iterations());
}
BENCHMARK(BM_SaxEvents)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same document through xmllint, timed as a whole process; the counter
// "tree_vs_xmllint" is how many times faster the engine's tree parse is.
void BM_XmllintNoout(benchmark::State& state) {
    // Asking for the path here writes the file before any timing. The quotes keep a temporary
    // folder with spaces as one shell argument.
    const std::string command = "xmllint --noout '" + DocumentPath() + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A non-zero status covers both a missing xmllint and a rejected document.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(Document().size()) * state.iterations());
    if (g_treeBytesPerSecond > 0) {
        // Mean xmllint rate from the recorded iteration times is not exposed, so
        // time one more run for the ratio.
        const auto start = std::chrono::steady_clock::now();
        // If this extra run fails, only the ratio is missing; the recorded iterations stand.
        if (std::system(command.c_str()) == 0) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double xmllintRate = static_cast<double>(Document().size()) / seconds;
            state.counters["tree_vs_xmllint"] = g_treeBytesPerSecond / xmllintRate;
            std::printf("XML parse: engine tree %.1f MB/s, xmllint --noout %.1f MB/s, ratio %.2f\n",
                        g_treeBytesPerSecond / 1e6, xmllintRate / 1e6, g_treeBytesPerSecond / xmllintRate);
        }
    }
}
// Manual time makes the library use the durations set in the loop. The count is fixed at three
// because each iteration starts a whole process.
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
