#include "reflection/object_record.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "io/bounded_stream_reader.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/hierarchy_hook.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/rtti_class.h"
#include "reflection/trigger.h"
#include "reflection/value.h"

namespace Velto {
namespace {

constexpr std::uint32_t kRecordNotSavedFlags =
    kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotSavedNotWrittenToXml | kFieldFlagBitField;
constexpr std::uint16_t kExtraWordBit = 0x8000;
constexpr std::uint16_t kTriggerCountMask = 0x7FFF;
// Earlier builds of this program set this in a standalone record's value
// kind byte for a vector field; readers still take it.
constexpr std::uint8_t kRecordVectorMark = 0x80;
constexpr std::uint8_t kVersion1SkipFlag = 0x04;

// Reads an envelope that must fit in what the reader has left; on failure
// the reader stands at its end.
bool ReadEnvelope(IStreamReader& reader, std::uint8_t& kind, std::uint8_t& version, std::uint32_t& size) {
    const std::uint32_t left = BytesLeft(reader);
    const bool read = reader.ReadU8(kind) == 1 && reader.ReadU8(version) == 1 && reader.ReadU32(size) == 4;
    if (!read || size < kChunkEnvelopeSize || size > left) {
        reader.Seek(reader.GetSize());
        return false;
    }
    return true;
}

// The two buffers SameBinaryForm compares in, kept with their capacity between calls; a
// nested call (a vector whose elements write objects) finds them taken and makes its own.
thread_local std::vector<std::uint8_t> sameFormFirst;
thread_local std::vector<std::uint8_t> sameFormSecond;

bool SameBinaryForm(const CClassField& field, const void* a, const void* b) {
    std::vector<std::uint8_t> firstBytes = std::move(sameFormFirst);
    std::vector<std::uint8_t> secondBytes = std::move(sameFormSecond);
    sameFormFirst = {};
    sameFormSecond = {};
    firstBytes.clear();
    secondBytes.clear();
    bool same = false;
    {
        CMemoryStreamWriter first(firstBytes);
        CMemoryStreamWriter second(secondBytes);
        field.WriteBinary(a, first);
        field.WriteBinary(b, second);
        same = firstBytes == secondBytes;
    }
    sameFormFirst = std::move(firstBytes);
    sameFormSecond = std::move(secondBytes);
    return same;
}

// A vector field has its element's value kind.
std::uint8_t RecordValueKind(const CClassField& field) { return static_cast<std::uint8_t>(field.GetValueKind() & 0x7F); }

bool RecordKindMatches(const CClassField& field, std::uint8_t storedKind) {
    const std::uint8_t kind = RecordValueKind(field);
    return storedKind == kind || (field.IsVector() && storedKind == (kind | kRecordVectorMark));
}

// Reads a value stored with the other shape than the field's: a stored
// scalar becomes the vector's one element; a stored vector is passed over and
// the scalar keeps its value.
void ReadOtherShape(const CClassField& field, CRttiClass& object, IStreamReader& reader, std::uint32_t storedBytes) {
    const std::uint32_t start = reader.Tell();
    if (field.IsVector()) {
        field.Resize(&object, 0);
        field.ReadElement(&object, reader);
    }
    reader.Seek(start + storedBytes);
}

template <std::uint32_t Size>
void CopyStored(void* to, const std::uint8_t* from) {
    std::memcpy(to, from, Size);
}

// A value with a stored copy (CClassField::GetStoredCopy) from its bytes in memory, which
// hold its fixed stored size.
void CopyStoredValue(const CClassField& field, CRttiClass& object, const std::uint8_t* inPlace) {
    const std::uint32_t size = field.GetFixedStoredSize();
    char* value = reinterpret_cast<char*>(&object) + field.GetOffset();
    if (field.GetStoredCopy() == CClassField::EStoredCopy::Bool) {
        // Any byte but 0 reads as true.
        *reinterpret_cast<bool*>(value) = inPlace[0] != 0;
    } else if (size == 4) {
        CopyStored<4>(value, inPlace);
    } else if (size == 8) {
        CopyStored<8>(value, inPlace);
    } else if (size == 16) {
        CopyStored<16>(value, inPlace);
    } else {
        std::memcpy(value, inPlace, size);
    }
    if (field.MarksHitData())
        NoteHitDataChanged();
}

// A value with a stored copy, taken where it lies in memory: no virtual call, measure or
// read per field. False when the bytes are not in place.
bool ReadStoredCopy(const CClassField& field, CRttiClass& object, CBoundedStreamReader& reader) {
    const std::uint32_t size = field.GetFixedStoredSize();
    std::uint32_t inPlaceCount = 0;
    const std::uint8_t* inPlace = reader.PeekInPlace(inPlaceCount);
    if (inPlace == nullptr || inPlaceCount < size)
        return false;
    CopyStoredValue(field, object, inPlace);
    reader.Seek(reader.Tell() + size);
    return true;
}

// The leading entries of a field list the shape check passed over memory: each one's id,
// field and where its value lies, so the read need not take the ids or seek again.
struct SCheckedEntries {
    struct SEntry {
        std::uint32_t id;
        std::uint32_t value;
        std::uint32_t bytes;
    };
    static constexpr std::uint32_t kRoom = 64;
    // The list's bytes in place from start; null when the check did not run over memory.
    const std::uint8_t* inPlace = nullptr;
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    SEntry entries[kRoom];
};

// Field values carry no length, and a vector field has its element's value
// kind, so a field that changed between scalar and vector since the stream
// was written is told apart by the list itself: read with this build's
// shapes, each entry starts with a field id the dictionary lists, and the
// last ends where the list's chunk ends.
// Over memory, the entries it passed are noted in checked.
bool ListParsesToEnd(CObjectReadContext& context, std::uint32_t position, std::uint32_t entries,
                     SCheckedEntries& checked) {
    CBoundedStreamReader& reader = context.GetView();
    const std::uint32_t start = reader.Tell();
    const std::uint32_t end = reader.GetSize();
    // Over memory the ids are taken where they lie, and the reader only moves for a value
    // that must be measured.
    std::uint32_t inPlaceCount = 0;
    const std::uint8_t* inPlace = position == start ? reader.PeekInPlace(inPlaceCount) : nullptr;
    if (inPlace != nullptr && inPlaceCount != end - start)
        inPlace = nullptr;
    checked.inPlace = inPlace;
    checked.start = start;
    checked.count = 0;
    bool parses = true;
    for (; entries > 0; --entries) {
        std::uint32_t id = 0;
        if (position > end || end - position < 4) {
            parses = false;
            break;
        }
        if (inPlace != nullptr) {
            std::memcpy(&id, inPlace + (position - start), 4);
        } else {
            reader.Seek(position);
            if (reader.ReadU32(id) != 4) {
                parses = false;
                break;
            }
        }
        // Every id the dictionary resolved is listed in it.
        const CClassField* field = context.PeekField(id);
        if (field == nullptr) {
            parses = context.IsFieldListed(id);
            // The list is not read past an entry this build cannot place.
            break;
        }
        // A fixed-size value only needs the bytes to be there, which spares a call per entry.
        std::uint32_t bytes = field->GetFixedStoredSize();
        const std::int32_t elementSize = field->GetStoredElementSize();
        bool fits = false;
        if (bytes != 0) {
            fits = bytes <= end - position - 4;
        } else if (inPlace != nullptr && elementSize != CClassField::kMeasuredByCall) {
            // Measured where the bytes lie, as the field's MeasureStored would.
            fits = MeasureStoredBytes(inPlace + (position + 4 - start), end - position - 4, field->IsVector(),
                                      elementSize, bytes);
        } else {
            if (inPlace != nullptr)
                reader.Seek(position + 4);
            fits = field->MeasureStored(reader, field->IsVector(), bytes);
        }
        if (!fits) {
            parses = false;
            break;
        }
        if (inPlace != nullptr && checked.count < SCheckedEntries::kRoom)
            checked.entries[checked.count++] = {id, position + 4, bytes};
        position += 4 + bytes;
    }
    if (parses && entries == 0)
        parses = position == end;
    reader.Seek(start);
    return parses;
}

// The walk of one field list with this build's shapes, kept for every position it passed.
// Telling a list in another shape apart asks again from each entry's successor; without
// what was learnt, a damaged list of n entries would take n * n steps to refuse.
class CFieldListWalk {
public:
    explicit CFieldListWalk(CObjectReadContext& context) : context_(context) {}

    // As ListParsesToEnd.
    bool ParsesToEnd(std::uint32_t position, std::uint32_t entries) {
        CBoundedStreamReader& reader = context_.GetView();
        const std::uint32_t start = reader.Tell();
        const SStop stop = Walk(position);
        reader.Seek(start);
        return (stop.kind == EStop::Listed && stop.steps < entries) ||
               (stop.kind == EStop::End && stop.steps == entries);
    }

private:
    // Where a walk stops: at the list's end, at an entry the dictionary lists but this
    // build cannot place (the list parses), or at a damaged entry.
    enum class EStop : std::uint8_t { End, Listed, Broken };
    struct SStop {
        std::uint32_t steps = 0;
        EStop kind = EStop::Broken;
    };

    SStop Walk(std::uint32_t position) {
        std::vector<std::uint32_t> passed;
        SStop stop;
        for (;;) {
            if (const auto known = stops_.find(position); known != stops_.end()) {
                stop = known->second;
                break;
            }
            std::uint32_t next = 0;
            if (!Step(position, next, stop.kind)) {
                stops_[position] = stop;
                break;
            }
            passed.push_back(position);
            position = next;
        }
        for (auto at = passed.rbegin(); at != passed.rend(); ++at) {
            ++stop.steps;
            stops_[*at] = stop;
        }
        return stop;
    }

    // The entry at the position: false with where the walk stops there, else its successor.
    bool Step(std::uint32_t position, std::uint32_t& outNext, EStop& outStop) {
        CBoundedStreamReader& reader = context_.GetView();
        const std::uint32_t end = reader.GetSize();
        outStop = EStop::Broken;
        if (position == end) {
            outStop = EStop::End;
            return false;
        }
        std::uint32_t id = 0;
        reader.Seek(position);
        if (position > end || end - position < 4 || reader.ReadU32(id) != 4)
            return false;
        const CClassField* field = context_.PeekField(id);
        if (field == nullptr) {
            if (context_.IsFieldListed(id))
                outStop = EStop::Listed;
            return false;
        }
        std::uint32_t bytes = field->GetFixedStoredSize();
        const bool fits = bytes != 0 ? bytes <= end - position - 4 : field->MeasureStored(reader, field->IsVector(), bytes);
        if (!fits)
            return false;
        outNext = position + 4 + bytes;
        return true;
    }

    CObjectReadContext& context_;
    std::unordered_map<std::uint32_t, SStop> stops_;
};

// The bytes of the value at the reader when only the other shape than the
// field's lets the rest of the list parse; 0 bytes and false otherwise, and
// where the stream cannot tell the field's own shape is read.
bool StoredInOtherShape(CObjectReadContext& context, CFieldListWalk& walk, const CClassField& field,
                        std::uint32_t entriesAfter, std::uint32_t& outBytes) {
    IStreamReader& reader = context.GetReader();
    const std::uint32_t position = reader.Tell();
    std::uint32_t own = 0;
    if (field.MeasureStored(reader, field.IsVector(), own) && walk.ParsesToEnd(position + own, entriesAfter))
        return false;
    return field.MeasureStored(reader, !field.IsVector(), outBytes) &&
           walk.ParsesToEnd(position + outBytes, entriesAfter);
}

// Entries past what the chunk can hold end the list.
std::uint16_t WriteTriggerList(const CRttiClass& object, CObjectWriteContext& context) {
    std::uint16_t count = 0;
    bool listOpen = false;
    // The triggers with connections, in list order (as ListTriggersToSave), walked in place.
    for (CTrigger* trigger = object.GetFirstTrigger().get(); trigger != nullptr; trigger = trigger->GetNext().get()) {
        if (trigger->GetConnectionCount() <= 0)
            continue;
        const std::shared_ptr<CTriggerDef> definition = trigger->GetDefinition();
        if (!definition || count == kTriggerCountMask)
            continue;
        if (!listOpen) {
            if (!context.BeginChunk(kChunkTriggerList, kTriggerListVersion))
                break;
            listOpen = true;
        }
        context.WriteTriggerDefRef(definition.get());
        trigger->SaveConnections(context);
        ++count;
    }
    if (listOpen)
        context.EndChunk();
    return count;
}

// The writers list an object's triggers newest first: each one this read makes is linked
// behind the one it made before, so a load keeps the order that was saved and the next save
// writes the same bytes.
void ReadTriggerList(CRttiClass& object, CObjectReadContext& context, std::uint32_t count) {
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkTriggerList, version))
        return;
    CTrigger* previous = nullptr;
    for (std::uint32_t i = 0; version == kTriggerListVersion && i < count && context.BytesLeft() >= 4; ++i) {
        // A definition this program lacks, or one of another class, is passed
        // over by its connection chunks; the next entry starts after them.
        const std::shared_ptr<CTriggerDef>& definition = context.ReadTriggerDefRef();
        CTrigger* trigger = definition ? object.GetOrCreateLoadedTrigger(definition, previous) : nullptr;
        const bool read = trigger ? trigger->LoadConnections(context) : SkipSavedConnections(context);
        if (!read)
            break;
    }
    context.EndChunk();
}

std::uint16_t WriteStandaloneTriggers(const CRttiClass& object, IStreamWriter& writer) {
    std::uint32_t bytes = 0;
    const int count = WriteTriggerBlocks(object, writer, bytes);
    return static_cast<std::uint16_t>(count > 0 ? count : 0);
}

std::size_t CountTriggers(const std::shared_ptr<CTrigger>& head) {
    std::size_t count = 0;
    for (const CTrigger* trigger = head.get(); trigger != nullptr; trigger = trigger->GetNext().get())
        ++count;
    return count;
}

// The writers list an object's triggers newest first and a reader links each one it
// creates at the head, which leaves them in reverse: the triggers created by one read
// (the list's first ones) are turned back, so a load keeps the order that was saved
// and the next save writes the same bytes.
void RestoreSavedTriggerOrder(std::shared_ptr<CTrigger>& head, std::size_t countBefore) {
    const std::size_t count = CountTriggers(head);
    const std::size_t created = count > countBefore ? count - countBefore : 0;
    if (created < 2)
        return;
    std::shared_ptr<CTrigger> turned;
    std::shared_ptr<CTrigger> rest = head;
    for (std::size_t i = 0; i < created; ++i) {
        std::shared_ptr<CTrigger> next = rest->GetNext();
        rest->SetNext(std::move(turned));
        turned = std::move(rest);
        rest = std::move(next);
    }
    // The old head is now the last of the turned ones.
    head->SetNext(std::move(rest));
    head = std::move(turned);
}

bool ReadStandaloneTrigger(CRttiClass& object, IStreamReader& reader) {
    std::uint32_t bytes = 0;
    return ReadTriggerBlock(object, reader, GuidTagOf(object), bytes);
}

} // namespace

std::int32_t TranslateVersion1TypeCode(std::uint8_t code) {
    static constexpr std::int32_t kKinds[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 14, 15, 1};
    return kKinds[code & 0x0F] | (code & 0x80);
}

bool CRttiClass::ShouldWriteField(const CClassField& field) const {
    if (field.GetFlags() & kFieldFlagAlwaysWritten)
        return true;
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    return ShouldWriteField(field, info ? info->GetDefaultObject() : nullptr);
}

bool CRttiClass::ShouldWriteField(const CClassField& field, const CRttiClass* fresh) const {
    if (field.GetFlags() & kFieldFlagAlwaysWritten)
        return true;
    if (fresh == nullptr)
        return !field.IsDefault(this);
    if (field.IsVector())
        return !SameBinaryForm(field, this, fresh);
    if (field.Equals(this, &field, fresh))
        return false;
    return !(field.IsDefault(this) && field.IsDefault(fresh));
}

bool CRttiClass::WriteObject(CObjectWriteContext& context) const {
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    IStreamWriter* writer = context.GetWriter();
    if (!info || writer == nullptr || !context.BeginChunk(kChunkObjectRecord, kObjectRecordVersion))
        return false;
    const std::uint32_t fieldCountPosition = context.Tell();
    context.WriteU16(0);
    const std::uint32_t triggerWordPosition = context.Tell();
    context.WriteU16(0);
    if (objectFlags_ != 0)
        context.WriteU32(objectFlags_);

    std::uint16_t fieldCount = 0;
    bool listOpen = false;
    const CRttiClass* fresh = info->GetDefaultObject();
    for (const std::shared_ptr<CClassField>& field : info->GetSavedFields()) {
        if (fieldCount == 0xFFFF)
            break;
        if (!field || !ShouldWriteField(*field, fresh))
            continue;
        if (!listOpen) {
            if (!context.BeginChunk(kChunkFieldList, kFieldListVersion))
                break;
            listOpen = true;
        }
        context.WriteFieldRef(field.get());
        context.CountBytes(field->WriteBinary(this, *writer));
        ++fieldCount;
    }
    if (listOpen)
        context.EndChunk();

    const std::uint16_t triggerCount = WriteTriggerList(*this, context);
    WriteCustomData(context);

    const std::uint16_t triggerWord =
        static_cast<std::uint16_t>((triggerCount & kTriggerCountMask) | (objectFlags_ != 0 ? kExtraWordBit : 0));
    context.PatchU16(fieldCount, fieldCountPosition);
    context.PatchU16(triggerWord, triggerWordPosition);
    return context.EndChunk();
}

bool CRttiClass::WriteCustomData(CObjectWriteContext& context) const {
    // Most objects have none: the bytes are gathered in the context's kept buffer.
    std::vector<std::uint8_t> bytes = context.TakeScratch();
    {
        CMemoryStreamWriter custom(bytes);
        WriteCustomBytes(custom);
    }
    const bool written = bytes.empty()
                             ? context.WriteU8(0)
                             : context.WriteU8(1) && context.WriteString(std::string(bytes.begin(), bytes.end()));
    context.ReturnScratch(std::move(bytes));
    return written;
}

bool CRttiClass::ReadObject(CObjectReadContext& context, CGuidReplacer& replacer) {
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkObjectRecord, version))
        return false;
    if (version != kObjectRecordVersion) {
        context.EndChunk();
        return false;
    }
    objectFlags_ = 0;
    std::uint16_t fieldCount = 0;
    std::uint16_t triggerWord = 0;
    context.ReadU16(fieldCount);
    context.ReadU16(triggerWord);
    if (triggerWord & kExtraWordBit)
        context.ReadU32(objectFlags_);
    NoteHitDataChanged();

    std::uint8_t listVersion = 0;
    if (fieldCount != 0 && context.BeginChunk(kChunkFieldList, listVersion)) {
        if (listVersion == kFieldListVersion) {
            CBoundedStreamReader& reader = context.GetView();
            const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
            // The usual case: every stored shape is this build's.
            SCheckedEntries checked;
            const bool shapesFit = ListParsesToEnd(context, reader.Tell(), fieldCount, checked);
            std::optional<CFieldListWalk> walk;
            if (!shapesFit)
                walk.emplace(context);
            std::uint32_t i = 0;
            bool ended = false;
            bool diverged = false;
            if (shapesFit && checked.inPlace != nullptr) {
                // The entries the check passed, read as the loop below would read them, from
                // what it noted: a value with a stored copy is copied where it lies.
                for (; i < checked.count; ++i) {
                    const SCheckedEntries::SEntry& entry = checked.entries[i];
                    CClassField* field = context.FieldOf(entry.id, info);
                    if (field == nullptr) {
                        ended = true;
                        break;
                    }
                    if (field->GetStoredCopy() != CClassField::EStoredCopy::None) {
                        CopyStoredValue(*field, *this, checked.inPlace + (entry.value - checked.start));
                        continue;
                    }
                    reader.Seek(entry.value);
                    field->ReadBinary(this, reader);
                    // A read that took other bytes than were measured goes on from where it stopped.
                    if (reader.Tell() != entry.value + entry.bytes) {
                        ++i;
                        diverged = true;
                        break;
                    }
                }
                if (!ended && !diverged && i > 0) {
                    const SCheckedEntries::SEntry& last = checked.entries[i - 1];
                    reader.Seek(last.value + last.bytes);
                }
            }
            for (; !ended && i < fieldCount && reader.BytesLeft() >= 4; ++i) {
                // An entry this program cannot place ends the list: its value has no length.
                CClassField* field = context.ReadFieldRefOf(info);
                if (field == nullptr)
                    break;
                if (!walk && field->GetStoredCopy() != CClassField::EStoredCopy::None && ReadStoredCopy(*field, *this, reader))
                    continue;
                std::uint32_t storedBytes = 0;
                if (walk && StoredInOtherShape(context, *walk, *field, fieldCount - i - 1, storedBytes))
                    ReadOtherShape(*field, *this, reader, storedBytes);
                else
                    field->ReadBinary(this, reader);
            }
        }
        context.EndChunk();
    }

    const std::uint32_t triggerCount = triggerWord & kTriggerCountMask;
    if (triggerCount != 0)
        ReadTriggerList(*this, context, triggerCount);

    ReadCustomData(context, replacer);
    context.EndChunk();
    return true;
}

bool CRttiClass::ReadCustomData(CObjectReadContext& context, CGuidReplacer& replacer) {
    std::uint8_t present = 0;
    if (!context.ReadU8(present) || present != 1)
        return present == 0;
    std::string bytes;
    if (!context.ReadString(bytes))
        return false;
    CMemoryStreamReader custom(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return ReadCustomBytes(custom, replacer);
}

std::uint32_t WriteFieldRecord(IStreamWriter& writer, const CRttiClass& object, const CClassField& field) {
    const std::uint32_t start = writer.Tell();
    writer.Write8(kChunkFieldList);
    writer.Write8(kFieldListVersion);
    writer.Write32(std::uint32_t{0});
    writer.Write32(field.GetKey());
    writer.WriteString(field.GetQualifiedName());
    writer.Write8(RecordValueKind(field));
    field.WriteBinary(&object, writer);
    const std::uint32_t size = writer.Tell() - start;
    writer.WriteAt(&size, 4, start + 2);
    return size;
}

bool ReadFieldRecord(IStreamReader& reader, CRttiClass& object) {
    const std::uint32_t start = reader.Tell();
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!ReadEnvelope(reader, kind, version, size))
        return false;
    CBoundedStreamReader record(reader, start + size);
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (kind == kChunkFieldList && version == 3 && info) {
        std::uint32_t key = 0;
        std::string name;
        std::uint8_t valueKind = 0;
        if (record.ReadU32(key) == 4 && record.ReadString(name) >= 4 && record.ReadU8(valueKind) == 1) {
            const std::shared_ptr<CClassField> field = info->FindField(name);
            if (field && !(field->GetFlags() & kRecordNotSavedFlags) && RecordKindMatches(*field, valueKind)) {
                // The record's size tells a scalar from a vector of the same kind.
                const std::uint32_t valueBytes = BytesLeft(record);
                std::uint32_t own = 0;
                std::uint32_t other = 0;
                const bool ownFits = field->MeasureStored(record, field->IsVector(), own) && own == valueBytes;
                if (!ownFits && valueKind == RecordValueKind(*field) &&
                    field->MeasureStored(record, !field->IsVector(), other) && other == valueBytes)
                    ReadOtherShape(*field, object, record, other);
                else
                    field->ReadBinary(&object, record);
            }
        }
    } else if (kind == kChunkFieldList && version == 1 && info) {
        std::string name;
        std::string group;
        std::string unused;
        std::uint8_t code = 0;
        std::uint8_t flags = 0;
        const bool header = record.ReadString(name) >= 4 && record.ReadString(group) >= 4 &&
                            record.ReadString(unused) >= 4 && record.ReadU8(code) == 1 && record.ReadU8(flags) == 1;
        if (header && !(flags & kVersion1SkipFlag)) {
            const std::shared_ptr<CClassField> field = FindFieldQualified(*info, name, group);
            const std::int32_t editorKind = TranslateVersion1TypeCode(code);
            if (field && !(field->GetFlags() & kRecordNotSavedFlags)) {
                if (editorKind == field->GetEditorKind())
                    field->ReadBinary(&object, record);
                else if (field->IsVector() && editorKind == (field->GetEditorKind() & ~kEditorKindVectorBit))
                    field->ReadElement(&object, record);
            }
        }
    }
    reader.Seek(start + size);
    return true;
}

bool CRttiClass::WriteObjectFields(IStreamWriter& writer, std::uint32_t& outBytes) const {
    outBytes = 0;
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    if (!info)
        return false;
    const std::uint32_t start = writer.Tell();
    writer.Write8(kChunkObjectRecord);
    writer.Write8(kObjectRecordVersion);
    writer.Write32(std::uint32_t{0});
    writer.Write16(0);
    writer.Write16(0);
    if (objectFlags_ != 0)
        writer.Write32(objectFlags_);
    std::uint16_t fieldCount = 0;
    for (std::size_t i = 0; i < info->GetSavedFieldCount() && fieldCount < 0xFFFF; ++i) {
        const std::shared_ptr<CClassField> field = info->GetSavedField(i);
        if (!field || !ShouldWriteField(*field))
            continue;
        WriteFieldRecord(writer, *this, *field);
        ++fieldCount;
    }
    const std::uint16_t triggerCount = WriteStandaloneTriggers(*this, writer);
    std::uint32_t customBytes = 0;
    WriteCustomDataStandalone(writer, customBytes);
    const std::uint32_t size = writer.Tell() - start;
    const std::uint16_t triggerWord =
        static_cast<std::uint16_t>((triggerCount & kTriggerCountMask) | (objectFlags_ != 0 ? kExtraWordBit : 0));
    writer.WriteAt(&size, 4, start + 2);
    writer.WriteAt(&fieldCount, 2, start + 6);
    writer.WriteAt(&triggerWord, 2, start + 8);
    outBytes = size;
    return true;
}

bool CRttiClass::WriteCustomDataStandalone(IStreamWriter& writer, std::uint32_t& outBytes) const {
    CMemoryStreamWriter custom;
    WriteCustomBytes(custom);
    const std::vector<std::uint8_t>& bytes = custom.GetBytes();
    outBytes = writer.Write32(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty())
        outBytes += writer.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return outBytes == 4 + bytes.size();
}

bool CRttiClass::ReadCustomDataStandalone(IStreamReader& reader, CGuidReplacer& replacer, std::uint32_t& outBytes) {
    std::uint32_t count = 0;
    outBytes = reader.ReadU32(count);
    if (outBytes < 4)
        return false;
    if (count == 0)
        return true;
    if (count > BytesLeft(reader))
        return false;
    CMemoryStreamReader custom(std::shared_ptr<IStreamReader>(&reader, [](IStreamReader*) {}), count);
    outBytes += count;
    return ReadCustomBytes(custom, replacer);
}

bool CRttiClass::ReadObjectFields(IStreamReader& reader, CGuidReplacer& replacer, std::uint32_t& outBytes) {
    outBytes = 0;
    const std::uint32_t start = reader.Tell();
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!ReadEnvelope(reader, kind, version, size)) {
        outBytes = reader.Tell() - start;
        return false;
    }
    CBoundedStreamReader record(reader, start + size);
    const bool known = kind == kChunkObjectRecord && (version == 2 || version == 1);
    if (known && version == 2) {
        objectFlags_ = 0;
        std::uint16_t fieldCount = 0;
        std::uint16_t triggerWord = 0;
        record.ReadU16(fieldCount);
        record.ReadU16(triggerWord);
        if (triggerWord & kExtraWordBit)
            record.ReadU32(objectFlags_);
        NoteHitDataChanged();
        for (std::uint32_t i = 0; i < fieldCount && ReadFieldRecord(record, *this); ++i) {
        }
        const std::uint32_t triggerCount = triggerWord & kTriggerCountMask;
        const std::size_t triggersBefore = CountTriggers(firstTrigger_);
        for (std::uint32_t i = 0; i < triggerCount && ReadStandaloneTrigger(*this, record); ++i) {
        }
        RestoreSavedTriggerOrder(firstTrigger_, triggersBefore);
        std::uint32_t customBytes = 0;
        ReadCustomDataStandalone(record, replacer, customBytes);
    } else if (known) {
        std::uint16_t fieldCount = 0;
        record.ReadU16(fieldCount);
        for (std::uint32_t i = 0; i < fieldCount && ReadFieldRecord(record, *this); ++i) {
        }
        std::uint16_t triggerCount = 0;
        record.ReadU16(triggerCount);
        for (std::uint32_t i = 0; i < triggerCount && ReadStandaloneTrigger(*this, record); ++i) {
        }
    }
    reader.Seek(start + size);
    outBytes = size;
    return known;
}

std::uint32_t WriteBlockHeader(IStreamWriter& writer, std::uint32_t tag) {
    const std::uint32_t position = writer.Tell();
    writer.Write32(std::uint32_t{0});
    writer.Write32(tag);
    return position;
}

bool PatchBlockSize(IStreamWriter& writer, std::uint32_t position, std::uint32_t size) {
    return writer.WriteAt(&size, 4, position) == 4;
}

std::uint32_t ReadBlockHeader(IStreamReader& reader, std::uint32_t tag) {
    const std::uint32_t start = reader.Tell();
    std::uint32_t size = 0;
    std::uint32_t storedTag = 0;
    const bool whole = reader.ReadU32(size) == 4 && reader.ReadU32(storedTag) == 4;
    // A body the stream cannot hold is no block either.
    if (!whole || storedTag != tag || size > BytesLeft(reader)) {
        reader.Seek(start);
        return 0;
    }
    return size;
}

} // namespace Velto
