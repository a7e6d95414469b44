// Write and read speed of the two object forms on a synthetic tree of 50,000
// objects with ten non-default fields each: the binary object stream beside
// the XML object form, in objects/s and MB/s. Each object also has two
// triggers with one connection each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

// Builds one shared set of connected objects and sends it through both forms, writing to memory
// and reading back from memory. The objects sit in a flat vector, and WriteNode and AddXmlNode
// derive the same tree from the indices, so both forms carry equal content. ReadBinary and
// ReadXmlDocument return how many objects they restored, which the read benchmarks check against
// the full count. Measure stores each result in Rates, from which BM_Summary prints its table, so
// the summary has to run after the other benchmarks.
class CBenchObject : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t index = 0;
    std::int32_t layer = 0;
    std::uint32_t mask = 0;
    bool active = false;
    float alpha = 1.0f;
    float delay = 0.0f;
    std::string name;
    std::string texture;
    vec2 position{};
    color tint{};
    std::vector<std::int32_t> frames;
    void Hit() {}
    void Miss() {}
};

VELTO_RTTI_CLASS(CBenchObject, CRttiClass, "CBenchObject", 0);

// The strings are what the rest of the file goes by: ConnectTrigger in Objects finds OnShown,
// OnHidden, Hit and Miss under these names, so a rename has to be made in both places. The member
// called name is registered as Title.
bool CBenchObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Index", VELTO_FIELD_OFFSET(CBenchObject, index)));
    info->AddField(CreateIntField("", "Layer", VELTO_FIELD_OFFSET(CBenchObject, layer)));
    info->AddField(CreateUIntField("", "Mask", VELTO_FIELD_OFFSET(CBenchObject, mask)));
    info->AddField(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(CBenchObject, active)));
    info->AddField(CreateFloatField("Look", "Alpha", VELTO_FIELD_OFFSET(CBenchObject, alpha)));
    info->AddField(CreateFloatField("", "Delay", VELTO_FIELD_OFFSET(CBenchObject, delay)));
    info->AddField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(CBenchObject, name)));
    info->AddField(CreateStringField("Look", "Texture", VELTO_FIELD_OFFSET(CBenchObject, texture)));
    info->AddField(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(CBenchObject, position)));
    info->AddField(CreateColorField("Look", "Tint", VELTO_FIELD_OFFSET(CBenchObject, tint)));
    info->AddField(CreateIntVectorField("", "Frames", VELTO_FIELD_OFFSET(CBenchObject, frames)));
    info->AddTrigger(CreateVoidTriggerDef("OnShown"));
    info->AddTrigger(CreateVoidTriggerDef("OnHidden"));
    info->AddFunction(MakeFunctionDef("Hit", &CBenchObject::Hit));
    info->AddFunction(MakeFunctionDef("Miss", &CBenchObject::Miss));
    return true;
}

namespace {

constexpr int kObjectCount = 50000;
// Each object has up to this many children: a tree a few levels deep.
constexpr int kBranching = 8;

// Built on first use and kept until the program ends. An object's position in the vector is also
// its number in the implicit tree, so the order must not change. InitAllTypes comes first because
// the instances are created from the registered class.
std::vector<std::shared_ptr<CRttiClass>>& Objects() {
    static std::vector<std::shared_ptr<CRttiClass>> objects = [] {
        InitAllTypes();
        std::vector<std::shared_ptr<CRttiClass>> made;
        for (int i = 0; i < kObjectCount; ++i) {
            auto object = CBenchObject::StaticClassInfo()->CreateInstance(CreateGuid(), "");
            auto* bench = static_cast<CBenchObject*>(object.get());
            bench->index = i;
            // Runs from 1 to 7, so it never equals the default 0.
            bench->layer = i % 7 + 1;
            // Would be zero, the default, only for i = 61680, which lies beyond the last index
            // 49999.
            bench->mask = 0xF0F0u ^ static_cast<std::uint32_t>(i);
            bench->active = true;
            bench->alpha = 0.5f;
            bench->delay = 0.01f * static_cast<float>(i % 100);
            bench->name = "object_" + std::to_string(i);
            // Only 300 different paths occur, so textures repeat across objects while each name is
            // unique.
            bench->texture = "textures/scene/item_" + std::to_string(i % 300) + ".png";
            bench->position = {static_cast<float>(i % 1024), static_cast<float>(i % 768)};
            bench->tint = {1.0f, 0.5f, 0.25f, 1.0f};
            bench->frames = {i % 5, i % 9, 3};
            made.push_back(object);
        }
        // Two triggers each, connected to a neighbour.
        for (int i = 0; i < kObjectCount; ++i) {
            // Connecting needs a second pass, since object i points to i + 1, which must already
            // exist. The modulo closes the ring: object 49999 connects to object 0.
            const auto& next = made[static_cast<std::size_t>((i + 1) % kObjectCount)];
            made[static_cast<std::size_t>(i)]->ConnectTrigger("OnShown", next, "Hit", false);
            made[static_cast<std::size_t>(i)]->ConnectTrigger("OnHidden", next, "Miss", false);
        }
        return made;
    }();
    return objects;
}

// Children of object i in the implicit tree: kBranching * i + 1 ... .
void WriteNode(CObjectWriteContext& context, int i) {
    const auto& object = Objects()[static_cast<std::size_t>(i)];
    // ReadNode takes the parts back in exactly this order, so a change here needs the same change
    // there. Nesting the children inside the parent's chunk makes the recursion as deep as the
    // tree, seven levels for 50,000 objects.
    context.BeginChunk(kChunkNode, kNodeVersion);
    context.WriteTypeRef(object->GetClassTypeInfo().get());
    context.WriteString("node");
    context.WriteGuid(object->GetGuid());
    context.WriteU16(0);
    object->WriteObject(context);
    // The children are collected before any is written because their number precedes them in the
    // stream. Node 0 gets 1 to 8. Node 6249 would get 49993 to 50000, but the limit cuts that to
    // seven, and from node 6250 on there are none.
    std::vector<int> children;
    for (int c = kBranching * i + 1; c <= kBranching * i + kBranching && c < kObjectCount; ++c)
        children.push_back(c);
    context.WriteU16(static_cast<std::uint16_t>(children.size()));
    for (int child : children)
        WriteNode(context, child);
    context.EndChunk();
}

// Returns the number of objects restored in this subtree, itself included. If the chunk cannot be
// opened, the result is 0 and EndChunk is not called, as there is nothing to close.
std::size_t ReadNode(CObjectReadContext& context, CGuidReplacer& replacer) {
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkNode, version))
        return 0;
    const auto classInfo = context.ReadTypeRef();
    std::string name;
    KYVE_GUID guid{};
    std::uint16_t flags = 0;
    context.ReadString(name);
    context.ReadGuid(guid);
    context.ReadU16(flags);
    std::size_t read = 0;
    // Without a class there is no object to read the data into, so the node and everything below
    // it count as 0. The chunk was opened, though, and is still closed.
    if (classInfo) {
        // Held only by this local pointer, so the object lives until its children have been read
        // and is then released. That release is part of the measured read time.
        auto object = classInfo->CreateInstance(guid, name);
        object->ReadObject(context, replacer);
        read = 1;
        std::uint16_t children = 0;
        context.ReadU16(children);
        for (std::uint16_t c = 0; c < children; ++c)
            read += ReadNode(context, replacer);
    }
    context.EndChunk();
    return read;
}

// The GUIDs of all objects come before the first node, and ReadBinary must consume them in the
// same order. The bytes are fetched only after both the chunk and the write have been ended.
std::vector<std::uint8_t> WriteBinary() {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    CObjectWriteContext context;
    context.BeginWrite(writer);
    context.BeginChunk(kChunkHierarchy, kHierarchyVersion);
    context.WriteU32(kObjectCount);
    for (const auto& object : Objects())
        context.WriteGuid(object->GetGuid());
    context.WriteU32(1);
    WriteNode(context, 0);
    context.EndChunk();
    context.EndWrite();
    return writer->GetBytes();
}

// Uses the same child formula as WriteNode. The object's fields go into a SCHEMA element, and its
// children become OBJECT elements beside that, not inside it.
void AddXmlNode(IXMLNode& parent, int i) {
    const auto& object = Objects()[static_cast<std::size_t>(i)];
    const auto element = parent.CreateChild();
    element->SetName("OBJECT");
    element->SetAttribute("NAME", "node");
    element->SetAttribute("CLASSNAME", object->GetClassName());
    const auto schema = element->CreateChild();
    schema->SetName("SCHEMA");
    object->WriteXml(*schema);
    for (int c = kBranching * i + 1; c <= kBranching * i + kBranching && c < kObjectCount; ++c)
        AddXmlNode(*element, c);
}

// Builds the complete node tree in memory and then turns it into text, so the XML write time
// covers both steps.
std::vector<std::uint8_t> WriteXmlDocument() {
    const auto root = CreateXMLNode();
    root->SetName("HIERARCHY");
    AddXmlNode(*root, 0);
    CMemoryStreamWriter writer;
    root->WriteXML(&writer);
    return writer.GetBytes();
}

// Tells the children apart by element name, so SCHEMA and OBJECT may come in any order and other
// elements are passed over. As in ReadNode, an unknown class drops its whole subtree from the
// count.
std::size_t ReadXmlElement(const IXMLNode& element, const CGuidReplacer& replacer) {
    const auto classInfo = FindClass(element.GetAttribute("CLASSNAME"));
    if (!classInfo)
        return 0;
    // AddXmlNode stores no GUID attribute, so each object is created with a new one, whereas the
    // binary form passes on the GUID it has read.
    auto object = classInfo->CreateInstance(CreateGuid(), element.GetAttribute("NAME"));
    std::size_t read = 1;
    for (int c = 0; c < element.GetChildCount(); ++c) {
        const auto child = element.GetChild(c);
        if (child->NameIs("SCHEMA"))
            object->ReadXml(*child, replacer);
        else if (child->NameIs("OBJECT"))
            read += ReadXmlElement(*child, replacer);
    }
    return read;
}

std::size_t ReadBinary(const std::vector<std::uint8_t>& stream) {
    auto reader = std::make_shared<CMemoryStreamReader>(stream);
    CObjectReadContext context;
    context.BeginRead(reader);
    std::uint8_t version = 0;
    std::size_t read = 0;
    if (context.BeginChunk(kChunkHierarchy, version)) {
        std::uint32_t count = 0;
        context.ReadU32(count);
        // The GUIDs are not used, but they have to be read to reach the root node behind them.
        for (std::uint32_t i = 0; i < count; ++i) {
            KYVE_GUID guid{};
            context.ReadGuid(guid);
        }
        std::uint32_t one = 0;
        context.ReadU32(one);
        CGuidReplacer replacer;
        read = ReadNode(context, replacer);
        context.EndChunk();
    }
    return read;
}

std::size_t ReadXmlDocument(const std::vector<std::uint8_t>& document) {
    CMemoryStreamReader reader(document);
    const auto root = LoadXML(&reader);
    const auto first = root ? root->FindChild("OBJECT") : nullptr;
    // The temporary replacer lives until the full expression ends, and so through the whole
    // recursion. A document that fails to load or has no OBJECT yields 0, which BM_XmlRead reports
    // as an error.
    return first ? ReadXmlElement(*first, CGuidReplacer()) : 0;
}

struct Rate {
    double objectsPerSecond = 0;
    double megabytesPerSecond = 0;
};
// Shared by the benchmarks of this file. The keys are plain text and must match those BM_Summary
// puts together, such as "binary " plus "write".
std::map<std::string, Rate>& Rates() {
    static std::map<std::string, Rate> rates;
    return rates;
}

// Takes its own wall-clock time around the loop because BM_Summary needs the rates after the run
// is over. bytes is the size of one document, and body must handle all objects once per iteration.
template <class Body>
void Measure(benchmark::State& state, const char* key, std::size_t bytes, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double iterations = static_cast<double>(state.iterations());
    // Ten iterations in two seconds give 50,000 * 10 / 2 = 250,000 objects/s; a megabyte is 1e6
    // bytes here. The library may call a benchmark several times with growing iteration counts,
    // and each call overwrites the entry, so the last one stays.
    Rates()[key] = {kObjectCount * iterations / seconds, static_cast<double>(bytes) * iterations / seconds / 1e6};
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    // The library divides this by the time it measured itself, so the figure can differ slightly
    // from the one in Rates.
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(kObjectCount) * iterations, benchmark::Counter::kIsRate);
}

void BM_BinaryWrite(benchmark::State& state) {
    // Besides giving the size, this first write builds the objects, which would otherwise fall
    // into the first timed iteration.
    const std::size_t bytes = WriteBinary().size();
    Measure(state, "binary write", bytes, [] { benchmark::DoNotOptimize(WriteBinary().size()); });
}
BENCHMARK(BM_BinaryWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BinaryRead(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = WriteBinary();
    Measure(state, "binary read", stream.size(), [&] {
        // Comparing the count keeps a read that stopped early from passing as a fast one.
        if (ReadBinary(stream) != kObjectCount)
            state.SkipWithError("not every object was read");
    });
}
BENCHMARK(BM_BinaryRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_XmlWrite(benchmark::State& state) {
    const std::size_t bytes = WriteXmlDocument().size();
    Measure(state, "XML write", bytes, [] { benchmark::DoNotOptimize(WriteXmlDocument().size()); });
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_XmlRead(benchmark::State& state) {
    const std::vector<std::uint8_t> document = WriteXmlDocument();
    Measure(state, "XML read", document.size(), [&] {
        if (ReadXmlDocument(document) != kObjectCount)
            state.SkipWithError("not every object was read");
    });
}
BENCHMARK(BM_XmlRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Runs last: the two forms side by side, and how many times faster the binary one is.
void BM_Summary(benchmark::State& state) {
    // The empty loop is needed because the library expects each benchmark to run through its
    // iterations.
    for (auto _ : state) {
    }
    auto& rates = Rates();
    std::printf("\n%-8s %16s %10s %16s %10s %8s\n", "", "binary objects/s", "MB/s", "XML objects/s", "MB/s",
                "ratio");
    for (const char* step : {"write", "read"}) {
        // For a benchmark that was filtered out, operator[] inserts a Rate of zeros, so its
        // columns print 0.
        const Rate binary = rates[std::string("binary ") + step];
        const Rate xml = rates[std::string("XML ") + step];
        // The ratio compares objects per second: 2,000,000 against 250,000 prints 8.00. It falls
        // back to 0 when there is no XML rate to divide by.
        std::printf("%-8s %16.0f %10.1f %16.0f %10.1f %8.2f\n", step, binary.objectsPerSecond,
                    binary.megabytesPerSecond, xml.objectsPerSecond, xml.megabytesPerSecond,
                    xml.objectsPerSecond > 0 ? binary.objectsPerSecond / xml.objectsPerSecond : 0.0);
    }
}
BENCHMARK(BM_Summary)->Iterations(1);

} // namespace
} // namespace Velto
