// Loading a 5,000-object map into a hierarchy from its binary form (the
// compressed object stream of a ".kyvebin" companion) and from its XML form
// (the ".kyvemap" text, parsed and loaded): milliseconds and the peak of
// bytes allocated during one load, side by side. The XML form is the
// reference: x_binary_time and x_binary_peak are XML over binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/math_types.h"
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include "bench/counted_allocations.h"

namespace Velto {

// A scene object with the usual mix of fields, a reference to a sibling and
// an event connected to it.
class CBenchMapObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t layer = 0;
    float alpha = 1.0f;
    std::string texture;
    vec2 position{};
    color tint{};
    reference_ptr<CRttiClass> target;
    void Use() {}
};

VELTO_RTTI_CLASS(CBenchMapObject, CHierarchyObject, "CBenchMapObject", 0);

bool CBenchMapObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Layer", VELTO_FIELD_OFFSET(CBenchMapObject, layer)));
    info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CBenchMapObject, alpha)));
    info->AddField(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(CBenchMapObject, texture)));
    info->AddField(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CBenchMapObject, position)));
    info->AddField(CreateColorField("", "Tint", VELTO_FIELD_OFFSET(CBenchMapObject, tint)));
    info->AddField(CreateReferenceField<CRttiClass>("", "Target", VELTO_FIELD_OFFSET(CBenchMapObject, target)));
    info->AddTrigger(CreateVoidTriggerDef("OnClick"));
    info->AddFunction(MakeFunctionDef("Use", &CBenchMapObject::Use));
    return true;
}

namespace {

constexpr int kObjectCount = 5000;
constexpr int kBranching = 8;

struct Map {
    std::vector<std::uint8_t> binary;
    std::vector<std::uint8_t> xml;
};

CKyve& Core() {
    static CKyve core(nullptr, false);
    return core;
}

// The map is built once, saved in both forms, then let go, so that every
// load finds its identifiers free as a game's first load of a map does.
const Map& TheMap() {
    static const Map map = [] {
        SetEngineCore(&Core());
        RegisterHierarchyClasses();
        InitAllTypes();
        auto source = std::static_pointer_cast<CHierarchy>(Core().CreateHierarchy(false, false));
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        for (int i = 0; i < kObjectCount; ++i) {
            // Object i sits under object (i - 1) / kBranching: a tree a few levels deep.
            const auto parent = i == 0 ? nullptr : objects[static_cast<std::size_t>((i - 1) / kBranching)];
            auto object = std::static_pointer_cast<CBenchMapObject>(
                source->NewObject("object_" + std::to_string(i), "CBenchMapObject", parent));
            object->layer = i % 7 + 1;
            object->alpha = 0.5f;
            object->texture = "scene/item_" + std::to_string(i % 300) + ".png";
            object->position = {static_cast<float>(i % 1024), static_cast<float>(i % 768)};
            object->tint = {1.0f, 0.5f, 0.25f, 1.0f};
            objects.push_back(object);
        }
        for (int i = 1; i < kObjectCount; ++i) {
            const auto& object = objects[static_cast<std::size_t>(i)];
            const auto& other = objects[static_cast<std::size_t>(i - 1)];
            std::static_pointer_cast<CBenchMapObject>(object)->target = std::static_pointer_cast<CRttiClass>(other);
            object->ConnectTrigger("OnClick", other, "Use", false);
        }
        Map saved;
        auto binary = std::make_shared<CMemoryStreamWriter>();
        source->SaveCompressed(binary);
        saved.binary = binary->GetBytes();
        CMemoryStreamWriter xml;
        source->SaveToXmlStream(xml);
        saved.xml = xml.GetBytes();
        source->Clear();
        return saved;
    }();
    return map;
}

struct Measured {
    double milliseconds = 0;
    double peakKiB = 0;
};
Measured binaryResult;

struct SOneLoad {
    double milliseconds = 0;
    double peakBytes = 0;
    std::size_t objects = 0;
};

// One load into a fresh hierarchy: only the load itself is timed.
template <class Load>
SOneLoad LoadOnce(benchmark::State& state, const std::vector<std::uint8_t>& bytes, Load&& load) {
    state.PauseTiming();
    auto hierarchy = std::static_pointer_cast<CHierarchy>(Core().CreateHierarchy(false, false));
    const std::size_t before = liveBytes.load();
    peakBytes.store(before);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    load(*hierarchy, bytes);
    SOneLoad one;
    one.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    one.peakBytes = static_cast<double>(peakBytes.load() - before);
    one.objects = hierarchy->GetObjectCount();
    hierarchy->Clear();
    state.ResumeTiming();
    return one;
}

void LoadXmlText(CHierarchy& hierarchy, const std::vector<std::uint8_t>& bytes) {
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    hierarchy.LoadFromXmlLocked(*node, false);
}

template <class Load>
Measured Run(benchmark::State& state, const std::vector<std::uint8_t>& bytes, Load&& load) {
    double totalPeak = 0;
    double totalMilliseconds = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        const SOneLoad one = LoadOnce(state, bytes, load);
        totalMilliseconds += one.milliseconds;
        totalPeak += one.peakBytes;
        objects = one.objects;
    }
    // The 5,000 objects and the root they were saved under.
    if (objects != kObjectCount + 1)
        state.SkipWithError("the map did not load whole");
    Measured measured;
    measured.peakKiB = totalPeak / static_cast<double>(state.iterations()) / 1024.0;
    measured.milliseconds = totalMilliseconds / static_cast<double>(state.iterations());
    state.counters["peak_KiB"] = measured.peakKiB;
    state.counters["load_ms"] = measured.milliseconds;
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["objects"] = static_cast<double>(objects);
    return measured;
}

void LoadBinaryMap(benchmark::State& state) {
    const Map& map = TheMap();
    binaryResult = Run(state, map.binary, [](CHierarchy& hierarchy, const std::vector<std::uint8_t>& bytes) {
        CMemoryStreamReader reader(bytes);
        hierarchy.LoadFromMemory(reader, false);
    });
}

void LoadXmlMap(benchmark::State& state) {
    const Map& map = TheMap();
    const Measured xml = Run(state, map.xml, LoadXmlText);
    if (binaryResult.milliseconds > 0 && binaryResult.peakKiB > 0) {
        state.counters["x_binary_time"] = xml.milliseconds / binaryResult.milliseconds;
        state.counters["x_binary_peak"] = xml.peakKiB / binaryResult.peakKiB;
    }
}

// 3,000 objects each inside the last, saved as text, and the same text with every object's end
// tag misspelt, as a damaged or hand-edited scene may be: each end tag is a read problem naming
// the innermost object open. Both load in the same run, alternated; "problems_over_clean" is the
// damaged file's time over the clean one's, and "peak_problems_over_clean" the same of the bytes.
constexpr int kNestedCount = 3000;

struct NestedMaps {
    std::vector<std::uint8_t> clean;
    std::vector<std::uint8_t> damaged;
};

const NestedMaps& TheNestedMaps() {
    static const NestedMaps maps = [] {
        TheMap();
        auto source = std::static_pointer_cast<CHierarchy>(Core().CreateHierarchy(false, false));
        std::shared_ptr<CHierarchyObject> parent;
        for (int i = 0; i < kNestedCount; ++i)
            parent = source->NewObject("nested_" + std::to_string(i), "CBenchMapObject", parent);
        CMemoryStreamWriter xml;
        source->SaveToXmlStream(xml);
        source->Clear();
        NestedMaps saved;
        saved.clean = xml.GetBytes();
        const std::string text(saved.clean.begin(), saved.clean.end());
        std::string damaged;
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find("</OBJECT>", from);
            damaged += text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos)
                break;
            damaged += "</OBJCT>";
            from = at + 9;
        }
        saved.damaged.assign(damaged.begin(), damaged.end());
        return saved;
    }();
    return maps;
}

void BM_LoadXmlFullOfReadProblems(benchmark::State& state) {
    const NestedMaps& maps = TheNestedMaps();
    // The maker is told of the damaged file's problems; here they go nowhere.
    const LogSink previous = SetLogSink([](int, const char*, int, const char*, const std::string&) {});
    double seconds[2] = {0, 0};
    double peaks[2] = {0, 0};
    bool whole = true;
    for (auto _ : state) {
        for (int damaged = 0; damaged < 2; ++damaged) {
            const SOneLoad one = LoadOnce(state, damaged ? maps.damaged : maps.clean, LoadXmlText);
            seconds[damaged] += one.milliseconds / 1000;
            peaks[damaged] += one.peakBytes;
            // Read as the lenient reader always read it: every object, each inside the last.
            whole = whole && one.objects == std::size_t{kNestedCount} + 1;
        }
    }
    SetLogSink(previous);
    if (!whole)
        state.SkipWithError("a nested map did not load whole");
    const double runs = static_cast<double>(state.iterations());
    state.counters["clean_ms"] = seconds[0] * 1000 / runs;
    state.counters["problems_ms"] = seconds[1] * 1000 / runs;
    state.counters["problems_over_clean"] = seconds[1] / seconds[0];
    state.counters["peak_problems_over_clean"] = peaks[1] / peaks[0];
    state.counters["file_KiB"] = static_cast<double>(maps.damaged.size()) / 1024.0;
}

BENCHMARK(LoadBinaryMap)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadXmlMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlFullOfReadProblems)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
