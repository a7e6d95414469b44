// The records in which a hierarchy saves and loads its objects: the
// object-stream record (a node chunk of the object stream), the raw record
// written straight to a byte stream, and the raw GUID table.
#include "hierarchy/object_records.h"

#include "core/thread.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "io/guid_stream.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"

namespace Velto {
namespace {

// Whether the next chunk of the reader is of the kind, without reading it.
bool NextChunkIs(CObjectReadContext& context, std::uint8_t kind) {
    if (context.BytesLeft() < kChunkEnvelopeSize)
        return false;
    IStreamReader& reader = context.GetReader();
    const std::uint32_t position = reader.Tell();
    std::uint8_t next = 0;
    const bool read = reader.ReadU8(next) == 1;
    reader.Seek(position);
    return read && next == kind;
}

std::size_t SavedChildCount(const CHierarchyObject& object) {
    std::size_t count = 0;
    for (const CHierarchyObject* child : object.GetChildren())
        count += child->IsKeptOutOfSaves() ? 0 : 1;
    return count;
}

} // namespace

bool CHierarchy::WriteObjectRecord(CObjectWriteContext& context, const CHierarchyObject& object,
                                   bool withChildren) {
    if (!context.BeginChunk(kChunkNode, kNodeVersion))
        return false;
    bool whole = context.WriteTypeRef(object.GetClassTypeInfo().get());
    whole = context.WriteString(object.GetName()) && whole;
    whole = context.WriteGuid(object.GetGuid()) && whole;
    whole = context.WriteU16(object.IsHidden() ? kRecordHidden : 0) && whole;
    whole = object.WriteObject(context) && whole;
    const std::size_t childCount = withChildren ? SavedChildCount(object) : 0;
    whole = context.WriteU16(static_cast<std::uint16_t>(childCount)) && whole;
    if (childCount != 0)
        for (const CHierarchyObject* child : object.GetChildren())
            if (!child->IsKeptOutOfSaves())
                whole = WriteObjectRecord(context, *child, true) && whole;
    return context.EndChunk() && whole;
}

std::uint32_t CHierarchy::WriteRawRecord(IStreamWriter& writer, const CHierarchyObject& object, bool withChildren) {
    std::uint32_t total = writer.Write8(std::uint8_t{kChunkNode});
    total += writer.Write8(std::uint8_t{kNodeVersion});
    const std::uint32_t sizePosition = writer.Tell();
    total += writer.Write32(total);
    total += writer.WriteString(object.GetName());
    total += writer.WriteString(object.GetClassName());
    total += WriteGuid(writer, object.GetGuid());
    total += writer.Write8(static_cast<std::uint8_t>(object.IsHidden() ? 1 : 0));
    std::uint32_t fieldBytes = 0;
    object.WriteObjectFields(writer, fieldBytes);
    total += fieldBytes;
    const std::size_t childCount = withChildren ? SavedChildCount(object) : 0;
    total += writer.Write32(static_cast<std::uint32_t>(childCount));
    if (childCount != 0)
        for (const CHierarchyObject* child : object.GetChildren())
            if (!child->IsKeptOutOfSaves())
                total += WriteRawRecord(writer, *child, true);
    writer.WriteAt(&total, sizeof total, sizePosition);
    return total;
}

std::shared_ptr<CHierarchyObject> CHierarchy::ReadObjectRecord(CObjectReadContext& context,
                                                               const std::shared_ptr<CHierarchyObject>& parent,
                                                               CGuidReplacer& replacer) {
    ScopedLock lock(HierarchyCreationLock());
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkNode, version))
        return nullptr;
    const auto skip = [&context]() -> std::shared_ptr<CHierarchyObject> {
        context.EndChunk();
        return nullptr;
    };
    if (version != kNodeVersion)
        return skip();
    const std::shared_ptr<CClassTypeInfo> classInfo = context.ReadTypeRef();
    if (!classInfo || !classInfo->IsCreatable())
        return skip();
    std::string name;
    KYVE_GUID guid{};
    std::uint16_t flags = 0;
    if (!context.ReadString(name) || !context.ReadGuid(guid) || !context.ReadU16(flags))
        return skip();
    if ((flags & kRecordEditorOnly) != 0 && !IsEditorMode())
        return skip();
    guid.trailing = GetGuidTag();
    if (IsGuidRegistered(guid))
        guid = replacer.Map(guid);
    const std::shared_ptr<CHierarchyObject> object = CreateObject(guid, name, classInfo, parent, true);
    if (!object)
        return skip();
    object->SetHidden((flags & kRecordHidden) != 0);
    object->ReadObject(context, replacer);
    std::uint16_t childCount = 0;
    context.ReadU16(childCount);
    // A count larger than the chunk holds ends with the chunk.
    for (std::uint32_t index = 0; index < childCount && context.BytesLeft() >= kChunkEnvelopeSize; ++index)
        ReadObjectRecord(context, object, replacer);
    context.EndChunk();
    return object;
}

void CHierarchy::ReadRootRecordInto(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                                    CGuidReplacer& replacer, std::vector<std::shared_ptr<CHierarchyObject>>& list) {
    ScopedLock lock(HierarchyCreationLock());
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkNode, version))
        return;
    if (version != kNodeVersion || !context.ReadTypeRef()) {
        context.EndChunk();
        return;
    }
    std::string name;
    KYVE_GUID guid{};
    std::uint16_t flags = 0;
    context.ReadString(name);
    context.ReadGuid(guid);
    context.ReadU16(flags);
    if (NextChunkIs(context, kChunkObjectRecord)) {
        std::uint8_t fieldsVersion = 0;
        if (context.BeginChunk(kChunkObjectRecord, fieldsVersion))
            context.EndChunk();
    }
    std::uint16_t childCount = 0;
    context.ReadU16(childCount);
    for (std::uint32_t index = 0; index < childCount && context.BytesLeft() >= kChunkEnvelopeSize; ++index) {
        if (std::shared_ptr<CHierarchyObject> object = ReadObjectRecord(context, parent, replacer))
            list.push_back(std::move(object));
    }
    context.EndChunk();
}

CGuidReplacer CHierarchy::ReadRawGuidTable(IStreamReader& reader, std::uint32_t& counter,
                                           std::vector<KYVE_GUID>* outReserved) {
    CGuidReplacer replacer;
    // One hold over the whole table, so no other load takes an identifier
    // between the test and the reservation.
    struct RegistryHold {
        RegistryHold() { LockGuidRegistry(); }
        ~RegistryHold() { UnlockGuidRegistry(); }
    } hold;
    std::uint32_t count = 0;
    const std::uint32_t countBytes = reader.ReadU32(count);
    counter += countBytes;
    if (countBytes != sizeof count)
        return replacer;
    // A count the stream cannot hold ends with the stream.
    for (std::uint32_t index = 0; index < count; ++index) {
        KYVE_GUID guid{};
        const std::uint32_t bytes = ReadGuid(reader, guid);
        counter += bytes;
        if (bytes != kGuidStreamSize)
            break;
        ReserveStoredGuid(guid, replacer, outReserved);
    }
    return replacer;
}

void CHierarchy::ReserveStoredGuid(KYVE_GUID guid, CGuidReplacer& replacer, std::vector<KYVE_GUID>* outReserved) {
    guid.trailing = GetGuidTag();
    if (IsGuidRegistered(guid)) {
        KYVE_GUID fresh = CreateGuidRecord();
        fresh.trailing = guid.trailing;
        ReserveGuid(fresh);
        replacer.Add(guid, fresh);
        if (outReserved != nullptr)
            outReserved->push_back(fresh);
    } else if (ReserveGuid(guid) && outReserved != nullptr) {
        outReserved->push_back(guid);
    }
}

void CHierarchy::RunSecondActivationHooks(CHierarchyObject& object) {
    object.OnActivatedLate();
    for (std::size_t index = 0; index < object.GetChildCount(); ++index) {
        if (const std::shared_ptr<CHierarchyObject> child = object.GetChild(index))
            RunSecondActivationHooks(*child);
    }
}

} // namespace Velto
