/*
 * Turns the numeric ids of a binary object stream back into this program's classes, triggers,
 * fields and functions, and keeps reads inside the open chunk. BeginRead checks the header, jumps
 * to the dictionary to fill the four id tables, then returns to the bytes right behind the header.
 * From there BeginChunk and EndChunk push and pop a stack whose top entry sets the limit of view_,
 * so each successful BeginChunk needs its EndChunk. An id that resolved to nothing yields a null
 * pointer, and the caller decides whether it can go on.
 */
#include "reflection/object_read_context.h"

#include <algorithm>
#include <cstring>

#include "io/stream_reader.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/object_write_context.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"

namespace Velto {
namespace {

// References to classes, triggers and functions are 16-bit.
constexpr std::uint32_t kShortIdLimit = 65536;
// Earlier builds of this program set this in a vector field's value kind.
constexpr std::uint16_t kValueKindVectorMark = 0x0100;
// A field with one of these flags stays unresolved, though its id still counts as listed.
constexpr std::uint32_t kNotReadFlags =
    kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotSavedNotWrittenToXml | kFieldFlagBitField;

template <class T>
using Entries = std::vector<std::pair<std::uint32_t, std::shared_ptr<T>>>;

bool IsClassLike(const CClassTypeInfo& classInfo) { return (classInfo.GetTypeKind() & 0x3) != 0; }

} // namespace

// Expects ids below the bound given to Reset, since look-ups test that bound first. When an id
// occurs twice, the later entry wins in both forms.
template <class T>
void CIdTable<T>::Build(const Entries<T>& entries) {
    std::uint32_t highest = 0;
    for (const auto& entry : entries)
        highest = std::max(highest, entry.first);
    // Keeps one far-off id from forcing a huge allocation. With 10 entries the limit is 4136: a
    // highest id of 4135 gives 4136 dense slots, while 4136 sends all ten to the map.
    if (highest < 4 * entries.size() + 4096) {
        dense_.assign(entries.empty() ? 0 : highest + 1, nullptr);
        for (const auto& entry : entries)
            dense_[entry.first] = entry.second;
    } else {
        for (const auto& entry : entries)
            sparse_[entry.first] = entry.second;
    }
}

template <class T>
std::shared_ptr<T> CIdTable<T>::Find(std::uint32_t id) const {
    return FindHeld(id);
}

// A miss refers to one shared empty pointer, so the reference is valid either way; one into the
// table holds until the table is reset or built again.
template <class T>
const std::shared_ptr<T>& CIdTable<T>::FindHeld(std::uint32_t id) const {
    static const std::shared_ptr<T> none;
    if (id >= bound_)
        return none;
    // Only one form is filled, so an id between the dense size and the bound falls through to an
    // empty map and misses.
    if (id < dense_.size())
        return dense_[id];
    const auto found = sparse_.find(id);
    return found == sparse_.end() ? none : found->second;
}

template <class T>
T* CIdTable<T>::PeekSparse(std::uint32_t id) const {
    const auto found = sparse_.find(id);
    return found == sparse_.end() ? nullptr : found->second.get();
}

// The member bodies are in this source file, so a new element type needs its own line here to
// link.
template class CIdTable<CClassTypeInfo>;
template class CIdTable<CTriggerDef>;
template class CIdTable<CClassField>;
template class CIdTable<CFunctionDef>;

// For a vector field of kind 5 both 0x0105 and 0x0005 match; for a scalar field of kind 5 only
// 0x0005 does. A plain 5 therefore does not prove that the value was stored as a vector.
bool FieldMatchesStoredKind(const CClassField& field, std::uint16_t storedKind) {
    const std::uint16_t kind = static_cast<std::uint16_t>(field.GetValueKind() & 0xFF);
    if (storedKind == (kind | (field.IsVector() ? kValueKindVectorMark : 0)))
        return true;
    return field.IsVector() && storedKind == kind;
}

CObjectReadContext::CObjectReadContext() = default;
CObjectReadContext::~CObjectReadContext() = default;

// An absolute position, not a length: a chunk at 100 with size 40 gives 140. Outside any chunk it
// is the end of the stream.
std::uint32_t CObjectReadContext::CurrentLimit() const {
    if (stack_.empty())
        return reader_ ? reader_->GetSize() : 0;
    return stack_.back().start + stack_.back().size;
}

IStreamReader& CObjectReadContext::GetReader() { return *view_; }

std::uint32_t CObjectReadContext::BytesLeft() { return view_ ? view_->BytesLeft() : 0; }

bool CObjectReadContext::BeginRead(std::shared_ptr<IStreamReader> reader) {
    if (!reader || reader_)
        return false;
    reader_ = std::move(reader);
    stack_.clear();
    // The dictionary lies outside any chunk, so the view starts out bounded by the whole stream.
    view_ = std::make_unique<CBoundedStreamReader>(*reader_, reader_->GetSize());
    std::uint32_t magic = 0;
    std::uint32_t dictionaryPosition = 0;
    std::uint32_t total = 0;
    const bool header = ReadU32(magic) && ReadU32(dictionaryPosition) && ReadU32(total);
    if (!header || magic != kObjectStreamMagic) {
        // The view was built on the reader, so it goes first. With both gone, BeginRead can be
        // called again.
        view_.reset();
        reader_.reset();
        return false;
    }
    const std::uint32_t afterHeader = reader_->Tell();
    if (!ReadDictionary(dictionaryPosition)) {
        view_.reset();
        reader_.reset();
        return false;
    }
    reader_->Seek(afterHeader);
    return true;
}

bool CObjectReadContext::ReadDictionary(std::uint32_t position) {
    if (position < kObjectStreamHeaderSize || position > reader_->GetSize())
        return false;
    reader_->Seek(position);
    // Each entry's fewest bytes: ids, owner ids, string counts, value kind.
    auto readSection = [this](auto& table, std::uint32_t minEntrySize, bool shortIds, auto&& readEntry) {
        std::uint32_t count = 0;
        std::uint32_t bound = 0;
        if (!ReadU32(count) || !ReadU32(bound))
            return false;
        // Multiplied in 64 bits because 0x40000000 entries of 8 bytes would wrap to 0 in 32. A
        // count the remaining bytes cannot hold fails before any entry is read.
        if (static_cast<std::uint64_t>(count) * minEntrySize > BytesLeft())
            return false;
        if (shortIds)
            bound = std::min(bound, kShortIdLimit);
        table.Reset(bound);
        using Thing = typename std::remove_reference_t<decltype(table.Find(0))>::element_type;
        Entries<Thing> entries;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = 0;
            std::shared_ptr<Thing> thing;
            if (!readEntry(id, thing))
                return false;
            // An entry that did not resolve is dropped without failing the read, so a stream
            // naming things this program lacks still opens.
            if (id < bound && thing)
                entries.emplace_back(id, std::move(thing));
        }
        table.Build(entries);
        return true;
    };
    // Looks in classes_, which is why the class section has to be read before the three others.
    auto ownerOf = [this](std::uint32_t ownerId) -> std::shared_ptr<CClassTypeInfo> {
        std::shared_ptr<CClassTypeInfo> owner = classes_.Find(ownerId);
        return owner && IsClassLike(*owner) ? owner : nullptr;
    };
    const bool classes = readSection(classes_, 8, true, [this](std::uint32_t& id, auto& thing) {
        std::string name;
        if (!ReadU32(id) || !ReadString(name))
            return false;
        const std::shared_ptr<CTypeInfo> type = FindType(name);
        if (type && type->AsClass() != nullptr)
            thing = std::static_pointer_cast<CClassTypeInfo>(type);
        return true;
    });
    if (!classes)
        return false;
    const bool triggers = readSection(triggers_, 12, true, [&](std::uint32_t& id, auto& thing) {
        std::uint32_t ownerId = 0;
        std::string name;
        if (!ReadU32(id) || !ReadU32(ownerId) || !ReadString(name))
            return false;
        if (const auto owner = ownerOf(ownerId))
            thing = owner->FindTrigger(name);
        return true;
    });
    if (!triggers)
        return false;
    const bool fields = readSection(fields_, 14, false, [&](std::uint32_t& id, auto& thing) {
        std::uint32_t ownerId = 0;
        std::string name;
        std::uint16_t kind = 0;
        if (!ReadU32(id) || !ReadU32(ownerId) || !ReadString(name) || !ReadU16(kind))
            return false;
        // Noted before the field is looked up, so IsFieldListed can tell a field this program
        // lacks from an id that is simply wrong.
        listedFields_.push_back(id);
        const auto owner = ownerOf(ownerId);
        std::shared_ptr<CClassField> field = owner ? owner->FindField(name) : nullptr;
        if (field && !(field->GetFlags() & kNotReadFlags) && FieldMatchesStoredKind(*field, kind))
            thing = std::move(field);
        return true;
    });
    if (!fields)
        return false;
    // IsFieldListed searches this by halves and needs it sorted.
    std::sort(listedFields_.begin(), listedFields_.end());
    // Sized after the field table is built. A sparse table gives no slots, and each owner check
    // then goes by name.
    fieldOwners_.assign(fields_.GetDenseSize(), nullptr);
    return readSection(functions_, 12, true, [&](std::uint32_t& id, auto& thing) {
        std::uint32_t ownerId = 0;
        std::string signature;
        if (!ReadU32(id) || !ReadU32(ownerId) || !ReadString(signature))
            return false;
        if (const auto owner = ownerOf(ownerId))
            thing = owner->FindFunctionBySignature(signature);
        return true;
    });
}

// When this answers false nothing was pushed, so the caller must not call EndChunk.
bool CObjectReadContext::BeginChunk(std::uint8_t expectedKind, std::uint8_t& outVersion) {
    if (!reader_)
        return false;
    const std::uint32_t start = view_->Tell();
    const std::uint32_t limit = CurrentLimit();
    // Kind, version and a 32-bit size, in one read: a short one ends where reading them in turn would.
    // Over memory the envelope is decoded where it lies: a copy through a small
    // buffer stalls the load of the size.
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    bool envelope = false;
    std::uint32_t available = 0;
    const std::uint8_t* inPlace = view_->PeekInPlace(available);
    if (inPlace != nullptr && available >= kChunkEnvelopeSize) {
        kind = inPlace[0];
        version = inPlace[1];
        // The size sits at offset 2, which need not be aligned for a 32-bit load.
        std::memcpy(&size, inPlace + 2, 4);
        view_->SeekStream(start + kChunkEnvelopeSize);
        envelope = true;
    } else {
        std::uint8_t bytes[kChunkEnvelopeSize] = {};
        envelope = view_->Read(bytes, kChunkEnvelopeSize) == kChunkEnvelopeSize;
        kind = bytes[0];
        version = bytes[1];
        std::memcpy(&size, bytes + 2, 4);
    }
    // A chunk that cannot hold its envelope or overruns its parent ends the parent.
    if (!envelope || size < kChunkEnvelopeSize || size > limit - start) {
        damaged_ = true;
        view_->SeekStream(limit);
        return false;
    }
    // The size is known to fit by now, so the chunk can be stepped over and its next sibling read;
    // this is not counted as damage.
    if (kind != expectedKind || stack_.size() >= kMaxChunkDepth) {
        view_->SeekStream(start + size);
        return false;
    }
    stack_.push_back({kind, version, size, start});
    view_->SetLimit(start + size);
    outVersion = version;
    return true;
}

bool CObjectReadContext::EndChunk() {
    if (!reader_ || stack_.empty())
        return false;
    const Chunk chunk = stack_.back();
    stack_.pop_back();
    // The chunk is popped first, so CurrentLimit answers the parent's end here.
    view_->SetLimit(CurrentLimit());
    view_->SeekStream(chunk.start + chunk.size);
    return true;
}

// Reads the length once on its own, then goes back and reads the whole string, so the two can be
// compared. A length of 10 must consume 14 bytes; fewer means the string was cut. The sum is
// 64-bit because a length of 0xFFFFFFFF would wrap to 3.
bool CObjectReadContext::ReadString(std::string& out) {
    if (!view_)
        return false;
    std::uint32_t length = 0;
    const std::uint32_t start = view_->Tell();
    if (view_->ReadU32(length) != 4)
        return false;
    view_->Seek(start);
    return view_->ReadString(out) == 4 + static_cast<std::uint64_t>(length);
}

bool CObjectReadContext::ReadGuid(KYVE_GUID& out) {
    if (!view_)
        return false;
    // Read into a local first, so a short read leaves out untouched.
    KYVE_GUID guid{};
    if (view_->Read(&guid.guid, 16) != 16)
        return false;
    out = WithSavedFirstWord(guid);
    return true;
}

std::shared_ptr<CClassTypeInfo> CObjectReadContext::ReadTypeRef() {
    std::uint16_t id = 0;
    return ReadU16(id) ? classes_.Find(id) : nullptr;
}

std::shared_ptr<CClassField> CObjectReadContext::ReadFieldRef() {
    std::uint32_t id = 0;
    return ReadU32(id) ? fields_.Find(id) : nullptr;
}

CClassField* CObjectReadContext::ReadFieldRefOf(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    std::uint32_t id = 0;
    return ReadU32(id) ? FieldOf(id, classInfo) : nullptr;
}

// Compares pointers, since the class may have a different field under the same name. Only a match
// is remembered, one class per id: objects of two classes taking turns on an id replace each
// other's entry and are looked up by name again.
CClassField* CObjectReadContext::CheckFieldOwner(std::uint32_t id, CClassField* field,
                                                 const std::shared_ptr<CClassTypeInfo>& classInfo) {
    if (classInfo->FindField(field->GetQualifiedName()).get() != field)
        return nullptr;
    if (id < fieldOwners_.size())
        fieldOwners_[id] = classInfo;
    return field;
}

std::shared_ptr<CClassField> CObjectReadContext::FindField(std::uint32_t id) const { return fields_.Find(id); }

bool CObjectReadContext::IsFieldListed(std::uint32_t id) const {
    return id < fields_.GetBound() && std::binary_search(listedFields_.begin(), listedFields_.end(), id);
}

// After a failed read it asks for the bound itself, which no entry can have, and so gets the empty
// pointer; 0 could be a real id.
const std::shared_ptr<CTriggerDef>& CObjectReadContext::ReadTriggerDefRef() {
    std::uint16_t id = 0;
    return triggers_.FindHeld(ReadU16(id) ? id : triggers_.GetBound());
}

const std::shared_ptr<CFunctionDef>& CObjectReadContext::ReadFunctionRef() {
    std::uint16_t id = 0;
    return functions_.FindHeld(ReadU16(id) ? id : functions_.GetBound());
}

} // namespace Velto
