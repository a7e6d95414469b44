// XML parse speed of the engine's in-place parser on a generated 20 MB
// document, beside pugixml's DOM parse of the same bytes in the same run, and
// xmllint --noout on the same file.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "io/xml_sax_parser.h"

namespace {

using namespace Velto;

// A map-like document: objects with attributes, nested fields with texts.
const std::string& Document() {
    static const std::string document = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MAP VERSION=\"3\">\n";
        for (int i = 0; xml.size() < 20u * 1024 * 1024; ++i) {
            xml += "\t<OBJECT CLASS=\"CHierarchyObject2D\" NAME=\"object_" + std::to_string(i) +
                   "\" GUID=\"{8F3A2C1B-0000-4000-8000-" + std::to_string(100000000000 + i) + "}\">\n";
            xml += "\t\t<FIELD NAME=\"Pos\">" + std::to_string(i % 1024) + ":" + std::to_string(i % 768) + "</FIELD>\n";
            xml += "\t\t<FIELD NAME=\"Title\" LANG=\"en\">Caf\xC3\xA9 &amp; more number " + std::to_string(i) + "</FIELD>\n";
            xml += "\t\t<SCHEMA/>\n\t</OBJECT>\n";
        }
        return xml + "</MAP>\n";
    }();
    return document;
}

// The document as the memory stream reads it in place.
const std::vector<std::uint8_t>& DocumentBytes() {
    static const std::vector<std::uint8_t> bytes(Document().begin(), Document().end());
    return bytes;
}

// The document as a file for xmllint, in a folder of this run's own that goes with the process.
class DocumentFile {
public:
    DocumentFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velto_xml_parse_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        path_ = folder_ + "/document.xml";
        std::ofstream(path_, std::ios::binary) << Document();
    }
    ~DocumentFile() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

const std::string& DocumentPath() {
    static const DocumentFile file;
    return file.Path();
}

double g_treeBytesPerSecond = 0;

void BM_ParseTree(benchmark::State& state) {
    const std::string& xml = Document();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CMemoryStreamReader reader(DocumentBytes(), "bench.xml");
        auto root = LoadXML(&reader);
        benchmark::DoNotOptimize(root->GetChildCount());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_treeBytesPerSecond = static_cast<double>(xml.size()) * static_cast<double>(state.iterations()) / seconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(xml.size()) * state.iterations());
}
BENCHMARK(BM_ParseTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference: the engine's tree parse and pugixml's DOM parse (default options: the
// tree with attributes, entity and end-of-line handling) of the same bytes, in one loop so
// both meet the same machine; "tree_vs_pugixml" above 1 is the engine faster, and
// "tree_over_pugixml" is its inverse, the time ratio the goal holds. Each side
// parses in a run of its own, after one untimed parse. Parses alternated one by one each
// reuse or fault in again the heap pages the other side just freed, so each side is timed
// with the other's allocations: the reference then runs half as fast again as when it
// parses alone, the tree a quarter slower.
void BM_TreeAgainstPugixml(benchmark::State& state) {
    constexpr int kTimedParses = 3;
    const std::string& xml = Document();
    const auto parseOurs = [] {
        CMemoryStreamReader reader(DocumentBytes(), "bench.xml");
        auto root = LoadXML(&reader);
        benchmark::DoNotOptimize(root->GetChildCount());
    };
    const auto parseTheirs = [&] {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
        if (!result) state.SkipWithError("pugixml refused the document");
        benchmark::DoNotOptimize(document.first_child().first_child());
    };
    // Seconds of kTimedParses parses after an untimed one.
    const auto timeRun = [](const auto& parse) {
        parse();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedParses; ++i)
            parse();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        ours += timeRun(parseOurs);
        reference += timeRun(parseTheirs);
    }
    const double bytes = static_cast<double>(xml.size()) * kTimedParses * static_cast<double>(state.iterations());
    state.counters["tree_MBps"] = bytes / ours / 1e6;
    state.counters["pugixml_MBps"] = bytes / reference / 1e6;
    state.counters["tree_vs_pugixml"] = reference / ours;
    // The time ratio the goals hold (ours over the reference): 0.5 is twice pugixml's speed.
    state.counters["tree_over_pugixml"] = ours / reference;
}
BENCHMARK(BM_TreeAgainstPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The tree parse followed by what a loader does: every node asked for through
// GetChild and its name and one attribute read, then the tree let go.
void BM_ParseTreeAndVisitEveryNode(benchmark::State& state) {
    const std::string& xml = Document();
    for (auto _ : state) {
        CMemoryStreamReader reader(DocumentBytes(), "bench.xml");
        std::vector<std::shared_ptr<IXMLNode>> pending{LoadXML(&reader)};
        std::size_t bytes = 0;
        while (!pending.empty()) {
            const std::shared_ptr<IXMLNode> node = std::move(pending.back());
            pending.pop_back();
            bytes += std::strlen(node->GetName()) + std::strlen(node->GetAttribute("NAME"));
            for (int i = node->GetChildCount(); i-- > 0;) pending.push_back(node->GetChild(i));
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(xml.size()) * state.iterations());
}
BENCHMARK(BM_ParseTreeAndVisitEveryNode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaxEvents(benchmark::State& state) {
    const std::string& xml = Document();
    for (auto _ : state) {
        CMemoryStreamReader reader(DocumentBytes(), "bench.xml");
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
    if (DocumentPath().empty()) {
        state.SkipWithError("no temporary folder for the document");
        return;
    }
    const std::string command = "xmllint --noout '" + DocumentPath() + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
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
        if (std::system(command.c_str()) == 0) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double xmllintRate = static_cast<double>(Document().size()) / seconds;
            state.counters["tree_vs_xmllint"] = g_treeBytesPerSecond / xmllintRate;
            state.counters["tree_over_xmllint"] = xmllintRate / g_treeBytesPerSecond;
            std::printf("XML parse: engine tree %.1f MB/s, xmllint --noout %.1f MB/s, ratio %.2f\n",
                        g_treeBytesPerSecond / 1e6, xmllintRate / 1e6, g_treeBytesPerSecond / xmllintRate);
        }
    }
}
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
