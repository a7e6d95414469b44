// The saved forms of a trigger's connections: the dictionary form of the
// object stream, the stream form with names spelled out, and the XML form.
#include "core/log.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/guid_stream.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/function_signature_text.h"
#include "reflection/guid_registry.h"
#include "reflection/object_stream_context.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/xml_object_form.h"

#include <algorithm>
#include <limits>

namespace Velto {
namespace {

constexpr std::uint8_t kConnectionChunk = 5;
constexpr std::uint8_t kTriggerChunk = 6;
constexpr std::uint8_t kChunkVersion = 2;
// Accepted by the stream form only, and never written. Its connections hold one signature text
// instead of a function name and a class name.
constexpr std::uint8_t kOldConnectionVersion = 1;
// One byte of kind, one of version and four of size. The stored size counts these 6 bytes too.
constexpr std::uint32_t kChunkHeaderSize = 6;

struct ChunkHeader {
    std::uint32_t start = 0;
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    // Stops at the largest value instead of wrapping: start 100 with size 0xFFFFFFF0 would wrap to
    // 84, an end before the start.
    std::uint32_t End() const {
        return size > std::numeric_limits<std::uint32_t>::max() - start ? std::numeric_limits<std::uint32_t>::max()
                                                                          : start + size;
    }
};

// False for a short header or a size smaller than the header itself, which
// would make skipping by the size go backwards.
bool ReadChunkHeader(IStreamReader& reader, ChunkHeader& out) {
    // Set before anything can fail, because ReadConnections reports the bytes used from it even
    // for a short header.
    out.start = reader.Tell();
    if (reader.ReadU8(out.kind) != 1 || reader.ReadU8(out.version) != 1 || reader.ReadU32(out.size) != 4)
        return false;
    return out.size >= kChunkHeaderSize;
}

std::uint32_t BytesBefore(IStreamReader& reader, std::uint32_t end) {
    const std::uint32_t position = reader.Tell();
    // A reader already past the end has 0 bytes left; the plain subtraction would wrap to a huge
    // number.
    return position < end ? end - position : 0;
}

// A string whose stored length must fit before end.
bool ReadStringBefore(IStreamReader& reader, std::uint32_t end, std::string& out) {
    std::uint32_t length = 0;
    // The bytes left are counted after the length itself is read. With the reader at 10 and end
    // 20, the length takes it to 14 and at most 6 characters are accepted.
    if (reader.ReadU32(length) != 4 || length > BytesBefore(reader, end))
        return false;
    return ReadUpTo(reader, length, out) == length;
}

void PatchU32(IStreamWriter& writer, std::uint32_t position, std::uint32_t value) {
    // Lowest byte first on any machine: 0x123 becomes 23 01 00 00.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    writer.WriteAt(bytes, 4, position);
}

std::string OwnerName(const CFunctionDef& definition) {
    const std::shared_ptr<CClassTypeInfo> owner = definition.GetObjectClass();
    // The definition may have no class to name; the empty string still fills its place in the
    // record.
    return owner ? owner->GetName() : std::string();
}

// The target's function of that name fitting the trigger when the target
// exists, else the stored class's.
std::shared_ptr<CFunctionDef> FindLoadedFunction(const KYVE_GUID& guid, const std::string& functionName,
                                                 const std::string& className, const CFunctionType* signature) {
    // A target that exists decides alone: when it has no fitting function the result is null, and
    // the stored class is not tried.
    if (const std::shared_ptr<CRttiClass> target = FindObjectByGuid(guid))
        return target->FindFunctionOfType(functionName, signature);
    // Reached when the target is not registered under that GUID. FindClass also knows old class
    // names, so a connection saved under one still resolves.
    const std::shared_ptr<CClassTypeInfo> owner = FindClass(className);
    return owner ? owner->FindFunction(functionName, signature) : nullptr;
}

void BindLoaded(FunctionBase* connection, CFunctionDef* definition, const KYVE_GUID& guid) {
    // A refused binding leaves the connection empty, keeping its place.
    if (connection != nullptr && definition != nullptr)
        definition->Bind(connection, guid);
}

} // namespace

bool CTrigger::SaveConnections(IObjectWriteContext& context) {
    // The count is stored in 16 bits, so connections past the first 65535 are not written.
    const int count = std::min(GetConnectionCount(), static_cast<int>(std::numeric_limits<std::uint16_t>::max()));
    bool ok = context.WriteU16(static_cast<std::uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        const FunctionBase* connection = GetConnection(i);
        const std::shared_ptr<CFunctionDef> definition = connection->GetFunctionDefinition();
        // The call stands left of && so that it runs even after an earlier failure. With the
        // operands swapped, one failed write would skip the later calls and unbalance BeginChunk
        // and EndChunk.
        ok = context.BeginChunk(kConnectionChunk, kChunkVersion) && ok;
        if (!definition) {
            // An unbound connection is written as a chunk with the flag 1 alone, so those behind
            // it keep their index after loading.
            ok = context.WriteU8(1) && ok;
        } else {
            ok = context.WriteU8(0) && ok;
            // The order of flag, GUID and function reference must match LoadConnections.
            ok = context.WriteGuid(connection->GetTargetGuid()) && ok;
            ok = context.WriteFunctionRef(definition) && ok;
        }
        ok = context.EndChunk() && ok;
    }
    return ok;
}

bool CTrigger::LoadConnections(IObjectReadContext& context) {
    // Cleared first, so a failed load leaves an empty list and not the former one.
    ResetConnections();
    std::uint16_t count = 0;
    if (!context.ReadU16(count))
        return false;
    // Every connection is a chunk of at least its header.
    if (count > context.GetBytesLeftInChunk() / kChunkHeaderSize)
        return false;
    // Reserved only after the test above: with 60 bytes left in the chunk, a count over 10 has
    // already been refused.
    ReserveConnections(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Added before its chunk is read, so a connection that cannot be read still takes up its
        // index.
        FunctionBase* connection = AddEmptyConnection();
        std::uint8_t version = 0;
        if (!context.BeginChunk(kConnectionChunk, version))
            continue;
        // Starts as 1, so a flag that cannot be read counts as an empty connection.
        std::uint8_t empty = 1;
        KYVE_GUID guid{};
        // The context holds the definition.
        CFunctionDef* definition = nullptr;
        // The tests stop at the first failure, so nothing of a chunk of another version is read
        // before EndChunk.
        if (version == kChunkVersion && context.ReadU8(empty) && empty == 0 && context.ReadGuid(guid))
            definition = context.ReadFunctionRef().get();
        context.EndChunk();
        BindLoaded(connection, definition, guid);
    }
    return true;
}

bool SkipSavedConnections(IObjectReadContext& context) {
    std::uint16_t count = 0;
    // The count and its test must stay the same as in LoadConnections, or the two would consume
    // different amounts of the same data.
    if (!context.ReadU16(count) || count > context.GetBytesLeftInChunk() / kChunkHeaderSize)
        return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint8_t version = 0;
        if (context.BeginChunk(kConnectionChunk, version))
            context.EndChunk();
    }
    return true;
}

bool CTrigger::WriteConnections(IStreamWriter& writer, std::uint32_t& outBytes) {
    const std::uint32_t start = writer.Tell();
    writer.Write8(kTriggerChunk);
    writer.Write8(kChunkVersion);
    // Holds the place of the size, which is known only once the connections are written. It lies 2
    // bytes after start, behind kind and version.
    writer.Write32(std::uint32_t{0});
    const int count = GetConnectionCount();
    writer.Write32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        const FunctionBase* connection = GetConnection(i);
        const std::shared_ptr<CFunctionDef> definition = connection->GetFunctionDefinition();
        const std::uint32_t connectionStart = writer.Tell();
        writer.Write8(kConnectionChunk);
        writer.Write8(kChunkVersion);
        writer.Write32(std::uint32_t{0});
        if (!definition) {
            writer.Write8(std::uint8_t{1});
        } else {
            writer.Write8(std::uint8_t{0});
            writer.WriteString(definition->GetName());
            writer.WriteString(OwnerName(*definition));
            WriteGuid(writer, connection->GetTargetGuid());
        }
        // The size runs from the connection's first header byte: an unbound one is 6 + 1 = 7
        // bytes. A trigger with just that connection is 6 + 4 + 7 = 17, the 4 being the count.
        PatchU32(writer, connectionStart + 2, writer.Tell() - connectionStart);
    }
    outBytes = writer.Tell() - start;
    PatchU32(writer, start + 2, outBytes);
    return true;
}

bool CTrigger::ReadConnections(IStreamReader& reader, std::uint32_t guidTag, std::uint32_t& outBytes) {
    ResetConnections();
    ChunkHeader chunk;
    if (!ReadChunkHeader(reader, chunk)) {
        // Without a usable size there is no end to skip to, so the reader stays where the header
        // failed.
        outBytes = reader.Tell() - chunk.start;
        return false;
    }
    // A stored size past the stream's end (or the parent's, for a bounded reader) is cut to it.
    const std::uint32_t end = std::min(chunk.End(), reader.GetSize());
    // Stands the reader at the chunk's end; the connections read are dropped
    // when the chunk proves corrupt.
    const auto finish = [&](bool ok) {
        if (!ok)
            ResetConnections();
        // Seeking comes before Tell, so outBytes covers the skipped rest of the chunk as well.
        reader.Seek(end);
        outBytes = reader.Tell() - chunk.start;
        return ok;
    };
    if (chunk.kind != kTriggerChunk || chunk.version != kChunkVersion)
        return finish(false);
    std::uint32_t count = 0;
    // Each connection needs at least a header: with 30 bytes left, a count above 5 is refused
    // before anything is added.
    if (reader.ReadU32(count) != 4 || count > BytesBefore(reader, end) / kChunkHeaderSize)
        return finish(false);
    // The shared_ptr returned here is gone at the end of the line; the pointer stays good because
    // the trigger's definition holds the signature.
    const CFunctionType* signature = GetSignature().get();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Usable for this round only, since the next append may move the list.
        FunctionBase* connection = AddEmptyConnection();
        ChunkHeader item;
        // A connection reaching past its trigger's chunk means corrupt data, and finish drops
        // those already read.
        if (!ReadChunkHeader(reader, item) || item.End() > end)
            return finish(false);
        std::uint8_t empty = 1;
        const bool known = item.kind == kConnectionChunk &&
                           (item.version == kChunkVersion || item.version == kOldConnectionVersion);
        // A connection of unknown kind or version is not an error: it stays unbound and is passed
        // over by its size.
        if (known && reader.ReadU8(empty) == 1 && empty == 0) {
            // Strings and GUID are bounded by this connection's own end, so a wrong length cannot
            // reach into the next one.
            const std::uint32_t itemEnd = item.End();
            std::string first;
            KYVE_GUID guid{};
            if (item.version == kChunkVersion) {
                std::string className;
                if (!ReadStringBefore(reader, itemEnd, first) || !ReadStringBefore(reader, itemEnd, className) ||
                    BytesBefore(reader, itemEnd) < kGuidStreamSize || ReadGuid(reader, guid) != kGuidStreamSize)
                    return finish(false);
                // The tag has to be in place before the look-up, which searches for the target by
                // this GUID.
                guid.trailing = guidTag;
                BindLoaded(connection, FindLoadedFunction(guid, first, className, signature).get(), guid);
            } else {
                if (!ReadStringBefore(reader, itemEnd, first) || BytesBefore(reader, itemEnd) < kGuidStreamSize ||
                    ReadGuid(reader, guid) != kGuidStreamSize)
                    return finish(false);
                guid.trailing = guidTag;
                // The signature text alone finds the function; neither the target object nor the
                // trigger's signature takes part in the look-up.
                BindLoaded(connection, FindFunctionBySignatureText(first).get(), guid);
            }
        }
        // Goes to the stated end wherever reading stopped, so unread bytes of a connection do not
        // shift the next one.
        reader.Seek(item.End());
    }
    return finish(true);
}

bool CTrigger::WriteXml(IXMLNode& node) {
    node.SetName("TRIGGER");
    node.SetAttribute("name", GetName());
    const int count = GetConnectionCount();
    node.SetAttribute("connections", IntToString(count));
    for (int i = 0; i < count; ++i) {
        const FunctionBase* connection = GetConnection(i);
        const std::shared_ptr<CFunctionDef> definition = connection->GetFunctionDefinition();
        const std::shared_ptr<IXMLNode> child = node.CreateChild();
        child->SetName("FUNCTION");
        if (!definition) {
            // The element is written for an unbound connection too, so the number of children
            // agrees with the connections attribute.
            child->SetAttribute("empty", "1");
            continue;
        }
        child->SetAttribute("empty", "0");
        child->SetAttribute("FunID", FormatFunctionSignature(*definition));
        child->SetAttribute("GUID", FormatGuid(connection->GetTargetGuid()));
    }
    return true;
}

bool CTrigger::ReadXml(const IXMLNode& node, std::uint32_t guidTag) {
    // Runs before the element is checked, so an element of another name also leaves the trigger
    // without connections.
    ResetConnections();
    if (!node.NameIs("TRIGGER") || GetName() != node.GetAttribute("name"))
        return false;
    const CFunctionType* signature = GetSignature().get();
    // A count beyond the children present reads the children there are.
    const int stored = CStrToInt(node.GetAttribute("connections"));
    // The smaller number wins: 5 stored with 3 children reads 3, and 2 stored with 3 children
    // reads the first 2. A negative stored count reads none.
    const int count = std::min(stored, node.GetChildCount());
    for (int i = 0; i < count; ++i) {
        FunctionBase* connection = AddEmptyConnection();
        const std::shared_ptr<IXMLNode> child = node.GetChild(i);
        if (!child || !child->NameIs("FUNCTION") || CStrToInt(child->GetAttribute("empty")) == 1)
            continue;
        KYVE_GUID guid = ParseGuid(child->GetAttribute("GUID"));
        // Two spellings are read. ID with Scope names a function and its class and goes through
        // the target first; FunID, the one WriteXml writes, is a whole signature text.
        const std::string id = child->GetAttribute("ID");
        std::shared_ptr<CFunctionDef> definition;
        if (!id.empty()) {
            definition = FindLoadedFunction(guid, id, child->GetAttribute("Scope"), signature);
        } else {
            // Set in this branch only; the ID spelling looks up and binds the GUID as parsed.
            guid.trailing = guidTag;
            definition = FindFunctionBySignatureText(child->GetAttribute("FunID"));
        }
        BindLoaded(connection, definition.get(), guid);
    }
    return true;
}

bool CTrigger::ReadXmlName(const IXMLNode& node, std::string& outName) {
    if (!node.NameIs("TRIGGER"))
        return false;
    // Assigned only for a matching element, so outName keeps its value when the answer is false.
    outName = node.GetAttribute("name");
    return true;
}

void WriteTriggersXml(const CRttiClass& object, IXMLNode& objectNode) {
    const std::vector<std::shared_ptr<CTrigger>> triggers = ListTriggersForXml(object);
    if (triggers.empty())
        return;
    const std::shared_ptr<IXMLNode> triggersNode = objectNode.CreateChild();
    triggersNode->SetName("TRIGGERS");
    for (const auto& trigger : triggers)
        trigger->WriteXml(*triggersNode->CreateChild());
}

void ReadTriggersXml(CRttiClass& object, const IXMLNode& triggersNode, std::uint32_t guidTag) {
    for (int i = 0; i < triggersNode.GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> child = triggersNode.GetChild(i);
        if (!child || !child->NameIs("TRIGGER"))
            continue;
        // This pass only checks and logs, and changes no connection. It looks at every child, also
        // those past the stored count and those of triggers the class lacks; ReadXml below does
        // the loading.
        for (int index = 0; index < child->GetChildCount(); ++index) {
            const std::shared_ptr<IXMLNode> function = child->GetChild(index);
            if (!function)
                continue;
            if (function->HasAttribute("GUID"))
                CheckGuidText(object, child->GetAttribute("name"), function->GetAttribute("GUID"), function->GetLine());
            // A connection by signature whose function no class registers stays empty.
            if (function->NameIs("FUNCTION") && CStrToInt(function->GetAttribute("empty")) != 1 &&
                std::string(function->GetAttribute("ID")).empty() && function->HasAttribute("FunID") &&
                !FindFunctionBySignatureText(function->GetAttribute("FunID")))
                VELTO_LOG(LogWarning, "%s: %s connects %s, which is no function of that class: nothing is called",
                          DataPlaceOf(object, function->GetLine()).c_str(), Quoted(child->GetAttribute("name")).c_str(),
                          Quoted(function->GetAttribute("FunID")).c_str());
        }
        // The name is looked up on the object, and a null result passes over the element after its
        // checks have run.
        if (const std::shared_ptr<CTrigger> trigger = object.GetOrCreateTrigger(child->GetAttribute("name")))
            trigger->ReadXml(*child, guidTag);
    }
}

int WriteTriggerBlocks(const CRttiClass& object, IStreamWriter& writer, std::uint32_t& outBytes) {
    const std::uint32_t start = writer.Tell();
    int written = 0;
    for (const auto& trigger : ListTriggersToSave(object)) {
        // The name goes before the chunk because the reader has to find the trigger before it can
        // hand it the chunk.
        writer.WriteString(trigger->GetName());
        // Only the argument WriteConnections asks for; the total below also has to cover the
        // names, so it is measured from start.
        std::uint32_t bytes = 0;
        trigger->WriteConnections(writer, bytes);
        ++written;
    }
    outBytes = writer.Tell() - start;
    return written;
}

bool ReadTriggerBlock(CRttiClass& object, IStreamReader& reader, std::uint32_t guidTag, std::uint32_t& outBytes) {
    const std::uint32_t start = reader.Tell();
    std::string name;
    ChunkHeader chunk;
    // The header is read here just to learn where the chunk ends, in case no trigger takes it.
    if (!ReadStringBefore(reader, reader.GetSize(), name) || !ReadChunkHeader(reader, chunk)) {
        outBytes = reader.Tell() - start;
        return false;
    }
    // Back to the chunk's first byte, as ReadConnections reads the header itself.
    reader.Seek(chunk.start);
    if (const std::shared_ptr<CTrigger> trigger = object.GetOrCreateTrigger(name)) {
        std::uint32_t bytes = 0;
        // ReadConnections seeks to the chunk's end even when it refuses the contents, so a block
        // behind it can still be read.
        trigger->ReadConnections(reader, guidTag, bytes);
    } else {
        // End() never wraps, so an oversized stored size cannot send the reader back to an earlier
        // position.
        reader.Seek(chunk.End());
    }
    outBytes = reader.Tell() - start;
    return true;
}

} // namespace Velto
