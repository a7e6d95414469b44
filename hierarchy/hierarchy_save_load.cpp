// Saving a tree in the object-stream and raw record forms and loading it
// back, and the tail every load shares (references, OnLoaded, activation).
#include "core/data_source.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/thread.h"
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_load_state.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/missing_class.h"
#include "hierarchy/save_hooks.h"
#include "io/bounded_stream_reader.h"
#include "io/compressed_stream_reader.h"
#include "io/compressed_stream_writer.h"
#include "io/file_system.h"
#include "io/guid_stream.h"
#include "io/memory_stream_reader.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/reference_ptr.h"
#include "reflection/trigger.h"

#include <string_view>
#include <unordered_set>
#include <vector>
#include <utility>

namespace Velto {
namespace {

// The word after the identifier table. The tree forms accept no other value; the raw list form
// reads a record count in its place.
constexpr std::uint32_t kRootWord = 1;

// The raw forms are parsed from memory: what the reader holds from its position on.
std::vector<std::uint8_t> ReadRestOfStream(IStreamReader& reader) {
    const std::uint32_t position = reader.Tell();
    const std::uint32_t size = reader.GetSize();
    std::vector<std::uint8_t> bytes;
    // A position at or past the size asks for 0 bytes; the plain subtraction would wrap to a huge
    // count.
    ReadUpTo(reader, size > position ? size - position : 0, bytes);
    return bytes;
}

// kind, version, size
constexpr std::uint32_t kRawEnvelopeSize = 6;
// The object-stream table keeps the identifiers without their trailing word.
constexpr std::uint32_t kStoredGuidSize = 16;

// Keeps the identifier registry locked for a scope, early returns included. It cannot be copied,
// since a copy would unlock a second time.
struct RegistryHold {
    RegistryHold() { LockGuidRegistry(); }
    ~RegistryHold() { UnlockGuidRegistry(); }
    RegistryHold(const RegistryHold&) = delete;
    RegistryHold& operator=(const RegistryHold&) = delete;
};

std::shared_ptr<IFileSystem> EngineFileSystem() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetFileSystem() : nullptr;
}

// Goes through the engine core when there is one and otherwise parses directly, so text files also
// load without a core.
std::shared_ptr<IXMLNode> ParseXmlStream(const std::shared_ptr<IStreamReader>& stream) {
    if (IKyve* core = GetEngineCore())
        return core->LoadXML(stream);
    return LoadXML(stream.get());
}

// A view of a caller's stream that does not own it.
std::shared_ptr<IStreamReader> Borrow(IStreamReader& reader) {
    // The empty deleter leaves the stream to the caller, so the view must not outlive it.
    return std::shared_ptr<IStreamReader>(&reader, [](IStreamReader*) {});
}

// Answers 0 once the position has passed the limit, where the subtraction would wrap.
std::uint32_t BytesLeft(IStreamReader& reader, std::uint32_t limit) {
    const std::uint32_t position = reader.Tell();
    return position < limit ? limit - position : 0;
}

// A raw record's kind, version and end. A size that cannot hold its envelope,
// or that runs past its parent, is no record: going by it would walk
// backwards or out of the parent, so the reader goes to the limit instead.
bool ReadRawEnvelope(IStreamReader& reader, std::uint32_t limit, std::uint8_t& kind, std::uint8_t& version,
                     std::uint32_t& outEnd) {
    const std::uint32_t start = reader.Tell();
    std::uint32_t size = 0;
    const bool envelope = BytesLeft(reader, limit) >= kRawEnvelopeSize && reader.ReadU8(kind) == 1 &&
                          reader.ReadU8(version) == 1 && reader.ReadU32(size) == 4;
    // The size counts from the record's own start, envelope included. With the limit at 100 and
    // the start at 40, a size of 60 is accepted and 61 refused. Comparing with limit - start
    // cannot overflow as start + size could, and the test for six bytes left has already shown
    // that start lies below the limit.
    if (!envelope || size < kRawEnvelopeSize || size > limit - start) {
        reader.Seek(limit);
        return false;
    }
    outEnd = start + size;
    return true;
}

// The path's last part without its last extension.
std::string BaseFileName(const std::string& path) {
    // Both kinds of slash count, and just the last extension goes: "maps/a.b.kyvemap" gives "a.b".
    // A name without a dot is kept whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A binary load names its file for the time it runs.
class CLoadingFile {
public:
    // Remembers the slot's old value before overwriting it, so a load started from within another
    // load gives the outer file back when it ends, also on an early return.
    CLoadingFile(std::uint32_t& slot, const std::string& path) : slot_(slot), previous_(slot) {
        slot_ = InternDataFile(path);
    }
    ~CLoadingFile() { slot_ = previous_; }
    CLoadingFile(const CLoadingFile&) = delete;
    CLoadingFile& operator=(const CLoadingFile&) = delete;

private:
    std::uint32_t& slot_;
    std::uint32_t previous_;
};

// The object and, in tree order, every descendant a save writes.
template <class Each>
void ForEachSavedObject(const CHierarchyObject& object, Each&& each) {
    // The object passed in is visited even if it is itself kept out of saves; the test applies to
    // children. A child kept out takes its whole subtree with it.
    each(object);
    for (const CHierarchyObject* child : object.GetChildren())
        if (child != nullptr && !child->IsKeptOutOfSaves())
            ForEachSavedObject(*child, each);
}

// Objects that rewrite their own subtree when written do it before the identifier
// table is listed, so the table names exactly the objects whose records follow.
// The tree is listed first: preparing an object may delete its children.
void PrepareForBinarySave(const std::shared_ptr<CHierarchyObject>& root) {
    // Without hooks, or away from the main thread, the tree is written as it stands.
    ISaveHooks* hooks = GetSaveHooks();
    if (hooks == nullptr || !root || !IsMainThread())
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    // The list holds strong references, so an object that a hook removes from the tree stays alive
    // until the preparation is over.
    for (CHierarchyTreeWalk walk(root); auto object = walk.Current(); walk.Next())
        objects.push_back(std::move(object));
    // Held by what they resolve to: a reference's stored words and its object's may differ.
    std::unordered_set<const CRttiClass*> referenced;
    // All references are gathered before the first hook runs, because a hook may ask about any
    // object in the tree, including ones that come later in the list.
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        const std::shared_ptr<CClassTypeInfo>& info = object->GetClassTypeInfo();
        const CRttiClass& holder = *object;
        for (std::size_t index = 0; info && index < info->GetFieldCount(); ++index)
            if (const std::shared_ptr<CClassField> field = info->GetField(index); field && field->IsObjectReference())
                field->VisitReferences(&holder, [&](const reference_ptr<CRttiClass>& reference) {
                    if (!reference.IsNull())
                        if (const std::shared_ptr<CRttiClass> target = reference.Lock())
                            referenced.insert(target.get());
                });
    }
    // Compares addresses as CRttiClass, the base the set was filled with; under multiple
    // inheritance another base's address could differ for the same object. The pointers are
    // compared and not followed.
    const auto isReferenced = [&referenced](const CHierarchyObject& object) {
        return referenced.contains(static_cast<const CRttiClass*>(&object));
    };
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        hooks->PrepareForBinarySave(*object, isReferenced);
}

} // namespace

// Writes one hierarchy chunk: object count, that many identifiers, the root word, then the root's
// record with its descendants. The count is not known until the table has been walked, so a zero
// holds its place and is patched near the end.
bool CHierarchy::Save(const std::shared_ptr<IStreamWriter>& writer) {
    SetWritingFlag(false);
    CObjectWriteContext context;
    if (!writer || !context.BeginWrite(writer))
        return false;
    bool whole = context.BeginChunk(kChunkHierarchy, kHierarchyVersion);
    const std::uint32_t countPosition = context.Tell();
    // Here and below the write stands left of the "&&", so it is still made after an earlier
    // failure and the chunk keeps its shape; the failure survives in the flag.
    whole = context.WriteU32(0) && whole;
    const std::shared_ptr<CHierarchyObject> root = GetRoot();
    // Has to come before the table is listed, since preparing may change which objects exist.
    PrepareForBinarySave(root);
    std::uint32_t count = 0;
    if (root)
        ForEachSavedObject(*root, [&](const CHierarchyObject& object) {
            whole = context.WriteGuid(object.GetGuid()) && whole;
            ++count;
        });
    whole = context.WriteU32(kRootWord) && whole;
    // Without a root the chunk is still closed with an empty table, but the save answers false.
    whole = root && WriteObjectRecord(context, *root, true) && whole;
    // Writers answer a patch differently (the compressed one with its length): not counted.
    context.PatchU32(count, countPosition);
    whole = context.EndChunk() && whole;
    return context.EndWrite() && whole;
}

bool CHierarchy::SaveCompressed(const std::shared_ptr<IStreamWriter>& writer,
                                const std::shared_ptr<IDynamicBuffer>& workBuffer) {
    if (!writer)
        return false;
    // The whole object-stream save runs into the compressing writer; a null work buffer, as the
    // shorter overload passes, is handed on as it is.
    auto compressed = std::make_shared<CCompressedStreamWriter>(writer, workBuffer);
    const bool saved = Save(compressed);
    // The compressed bytes reach the target only here.
    return compressed->Finish() && saved;
}

bool CHierarchy::SaveCompressed(const std::shared_ptr<IStreamWriter>& writer) { return SaveCompressed(writer, nullptr); }

// Writes the uncompressed form and returns its length in bytes. Two fields are filled in
// afterwards: the chunk's size and the object count. The first patch needs the final total, so
// both come after the root's record.
std::uint32_t CHierarchy::SaveRaw(IStreamWriter& writer, const CHierarchyObject& object) {
    std::uint32_t total = writer.Write8(std::uint8_t{kChunkHierarchy});
    total += writer.Write8(std::uint8_t{kHierarchyVersion});
    const std::uint32_t sizePosition = writer.Tell();
    // A placeholder that holds the field's four bytes; the running total written here is
    // overwritten below.
    total += writer.Write32(total);
    const std::uint32_t countPosition = writer.Tell();
    total += writer.Write32(std::uint32_t{0});
    std::uint32_t count = 0;
    ForEachSavedObject(object, [&](const CHierarchyObject& each) {
        total += WriteGuid(writer, each.GetGuid());
        ++count;
    });
    total += writer.Write32(kRootWord);
    total += WriteRawRecord(writer, object, true);
    // The size includes the chunk's own six-byte envelope, which is what the loader takes as the
    // end of the chunk: 6 + 4 for the count + the identifiers + 4 for the root word + the root's
    // record.
    writer.WriteAt(&total, sizeof total, sizePosition);
    writer.WriteAt(&count, sizeof count, countPosition);
    return total;
}

CGuidReplacer CHierarchy::ReadGuidTable(CObjectReadContext& context, SLoadState& state) {
    CGuidReplacer replacer;
    // One hold over the whole table, so no other load takes an identifier
    // between the test and the reservation.
    RegistryHold hold;
    std::uint32_t count = 0;
    // Multiplied in 64 bits: a count of 268,435,456 times 16 is 4,294,967,296, which would wrap to
    // 0 in 32 bits and pass the test. A damaged count is thus refused before the loop reserves
    // anything.
    if (!context.ReadU32(count) || std::uint64_t{count} * kStoredGuidSize > context.BytesLeft()) {
        state.damaged = true;
        return replacer;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        KYVE_GUID guid{};
        context.ReadGuid(guid);
        // Fills the replacer for identifiers that must change and notes reservations in the load
        // state, from where FinishLoad gives back those no object came to use.
        ReserveStoredGuid(guid, replacer, &state.reserved);
    }
    return replacer;
}

bool CHierarchy::LoadFromObjectStream(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                                      SHierarchyLoadOptions& options) {
    return LoadObjectStream(context, parent, options, nullptr);
}

// Reads the table first, then the root's record through the replacer the table gave, and leaves
// the rest to FinishLoad. The source, when given, is the decompressor under the context, asked
// afterwards for errors of its own.
bool CHierarchy::LoadObjectStream(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                                  SHierarchyLoadOptions& options, const CCompressedStreamReader* source) {
    // LoadCompressedStream already holds this lock when it calls here, so the lock must allow the
    // same thread to take it again.
    ScopedLock lock(HierarchyCreationLock());
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkHierarchy, version))
        return false;
    if (version != kHierarchyVersion) {
        // Nothing has been reserved or made yet, so closing the chunk is all the clean-up needed.
        context.EndChunk();
        return false;
    }
    SLoadState state;
    state.previousRoot = root_;
    state.dataFile = loadingFile_;
    CGuidReplacer replacer = ReadGuidTable(context, state);
    std::uint32_t rootWord = 0;
    if (!state.damaged && context.ReadU32(rootWord) && rootWord == kRootWord) {
        // Under a parent, the reader fills the list with what it made there; without one, the list
        // gets the single new root. FinishLoad works from this list in both cases.
        if (parent) {
            ReadRootRecordInto(context, parent, replacer, state.loaded);
        } else if (std::shared_ptr<CHierarchyObject> object = ReadObjectRecord(context, nullptr, replacer)) {
            state.loaded.push_back(std::move(object));
        }
        // The saver writes exactly one root record into the chunk.
        if (context.BytesLeft() != 0)
            state.damaged = true;
    }
    context.EndChunk();
    // A root word other than 1 made nothing; its reservations go like a damaged load's.
    const bool damaged = state.damaged || context.IsDamaged() || (source != nullptr && source->HasError()) ||
                         rootWord != kRootWord;
    return FinishLoad(state, std::move(replacer), options, damaged);
}

bool CHierarchy::LoadCompressedStream(IStreamReader& stream, const std::shared_ptr<CHierarchyObject>& parent,
                                      bool clearFirst, SHierarchyLoadOptions& options) {
    ScopedLock lock(HierarchyCreationLock());
    const std::uint32_t position = stream.Tell();
    const std::uint32_t size = stream.GetSize();
    // Takes what remains from the stream's present position, so a caller may place the stream
    // behind a header of its own.
    auto memory = std::make_shared<CMemoryStreamReader>(Borrow(stream), size > position ? size - position : 0);
    auto compressed = std::make_shared<CCompressedStreamReader>(memory, options.workBuffer);
    CObjectReadContext context;
    // The error is asked for twice: once after the decompressor is set up, and again after the
    // context has read its start through it.
    if (compressed->HasError() || !context.BeginRead(compressed) || compressed->HasError())
        return false;
    // Only a stream that opened replaces the tree held.
    if (clearFirst)
        DestroyAll();
    // With clearFirst the old tree is gone by now, so damage found from here on leaves the load
    // without the former tree. The decompressor goes along so that its errors count as damage.
    return LoadObjectStream(context, parent, options, compressed.get());
}

bool CHierarchy::LoadCompressedFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                                    SHierarchyLoadOptions& options) {
    const std::shared_ptr<IFileSystem> files = EngineFileSystem();
    const std::shared_ptr<IStreamReader> stream = files ? files->OpenForRead(path, false) : nullptr;
    // Must be a named local: a temporary would put the old file back before the load starts. The
    // stream's own name is preferred to the path asked for. A file that did not open passes
    // through here too and answers false below.
    const CLoadingFile loading(loadingFile_, stream && stream->GetName() ? stream->GetName() : path);
    return stream && LoadCompressedStream(*stream, parent, false, options);
}

bool CHierarchy::LoadCompressedFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent) {
    SHierarchyLoadOptions options;
    return LoadCompressedFile(path, parent, options);
}

bool CHierarchy::LoadFromMemory(IStreamReader& reader, bool clearFirst, SHierarchyLoadOptions& options) {
    return LoadCompressedStream(reader, nullptr, clearFirst, options);
}

bool CHierarchy::LoadFromMemory(IStreamReader& reader, bool clearFirst) {
    SHierarchyLoadOptions options;
    return LoadFromMemory(reader, clearFirst, options);
}

// The counterpart of LoadCompressedFile for a whole tree: it takes no parent and can clear the
// tree held.
bool CHierarchy::LoadBinaryFile(const std::string& path, bool clearFirst, SHierarchyLoadOptions& options) {
    const std::shared_ptr<IFileSystem> files = EngineFileSystem();
    const std::shared_ptr<IStreamReader> stream = files ? files->OpenForRead(path, true) : nullptr;
    const CLoadingFile loading(loadingFile_, stream && stream->GetName() ? stream->GetName() : path);
    return stream && LoadFromMemory(*stream, clearFirst, options);
}

bool CHierarchy::LoadBinaryFile(const std::string& path, bool clearFirst) {
    SHierarchyLoadOptions options;
    return LoadBinaryFile(path, clearFirst, options);
}

// Reads one node record and, by recursion, its children. Null alone does not mean failure: a
// record that is merely passed over also gives null, and state.damaged tells the two apart. In
// each case the reader is left at the record's end, or at the limit if the envelope was bad.
std::shared_ptr<CHierarchyObject> CHierarchy::LoadRawObject(IStreamReader& reader, std::uint32_t limit,
                                                            const std::shared_ptr<CHierarchyObject>& parent,
                                                            CGuidReplacer& replacer, SLoadState& state,
                                                            std::size_t depth) {
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t end = 0;
    if (!ReadRawEnvelope(reader, limit, kind, version, end)) {
        state.damaged = true;
        return nullptr;
    }
    // Passed over by its size without counting as damage, so the siblings still load. The depth
    // limit bounds the recursion and drops what lies deeper.
    if (kind != kChunkNode || version != kNodeVersion || depth >= kMaxChunkDepth) {
        reader.Seek(end);
        return nullptr;
    }
    // Reads through this view move the underlying reader too, but stop at the record's end, so a
    // bad length inside cannot eat into the next record.
    CBoundedStreamReader record(reader, end);
    std::string name;
    std::string className;
    KYVE_GUID guid{};
    std::uint8_t hidden = 0;
    const std::uint32_t nameBytes = record.ReadString(name);
    const std::uint32_t classBytes = record.ReadString(className);
    // An empty string still takes four bytes for its length, so a smaller count means that the
    // length itself was cut off.
    if (nameBytes < 4 || classBytes < 4 || ReadGuid(record, guid) != kGuidStreamSize || record.ReadU8(hidden) != 1) {
        state.damaged = true;
        reader.Seek(end);
        return nullptr;
    }
    // The stored trailing word is replaced before the registry is asked, so the look-up and the
    // new object both use the current tag.
    guid.trailing = GetGuidTag();
    if (IsGuidRegistered(guid))
        guid = replacer.Map(guid);
    const std::shared_ptr<CHierarchyObject> object = ReportMissingClass(*this, guid, name, className, parent, true);
    // The record goes with all its children, since there is no object to hang them on. The load
    // itself carries on and can still succeed.
    if (!object) {
        WarnOfMissingClass(DataPlace(state.dataFile, 0), PathOfChild(parent.get(), name), className);
        reader.Seek(end);
        return nullptr;
    }
    object->SetHidden(hidden != 0);
    // A block of another kind or version is passed over by its size and the
    // object keeps its defaults; one that cannot be passed over leaves the
    // reader at the record's end, where the child count is missing.
    std::uint32_t fieldBytes = 0;
    object->ReadObjectFields(record, replacer, fieldBytes);
    std::uint32_t childCount = 0;
    if (record.ReadU32(childCount) != 4)
        state.damaged = true;
    // The count is not checked beforehand; the records bound it. With a count of 5 but three
    // records, the fourth finds fewer than six bytes, marks the damage and ends the loop. A
    // child's result is not needed here, as it was made under this object.
    for (std::uint32_t index = 0; index < childCount && !state.damaged; ++index)
        LoadRawObject(record, end, object, replacer, state, depth + 1);
    // The children must fill the record exactly; bytes left over mean that the count or a size is
    // wrong.
    if (reader.Tell() != end)
        state.damaged = true;
    reader.Seek(end);
    // Returned even when damaged, so the caller lists it and FinishLoad can destroy it.
    return object;
}

// Loads a saved tree beneath an existing object: the root's record is opened but not made, and its
// children become children of the parent. The root's name, class, identifier, hidden mark and
// fields are dropped.
void CHierarchy::LoadRawChildren(IStreamReader& reader, std::uint32_t limit,
                                 const std::shared_ptr<CHierarchyObject>& parent, CGuidReplacer& replacer,
                                 SLoadState& state) {
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t end = 0;
    if (!ReadRawEnvelope(reader, limit, kind, version, end)) {
        state.damaged = true;
        return;
    }
    if (kind != kChunkNode || version != kNodeVersion) {
        reader.Seek(end);
        return;
    }
    CBoundedStreamReader record(reader, end);
    std::string text;
    KYVE_GUID guid{};
    std::uint8_t hidden = 0;
    // The values are not used, but the strings vary in length, so they have to be read to find
    // where the block starts. One string serves for both because neither is kept.
    bool read = record.ReadString(text) >= 4 && record.ReadString(text) >= 4 &&
                ReadGuid(record, guid) == kGuidStreamSize && record.ReadU8(hidden) == 1;
    // The record's own block is passed over by its size.
    const std::uint32_t blockStart = record.Tell();
    std::uint8_t blockKind = 0;
    std::uint8_t blockVersion = 0;
    std::uint32_t blockSize = 0;
    // The block's size includes its own envelope and is measured from blockStart: a block at 50
    // with size 30 puts the child count at 80. A size under six or beyond the record is refused
    // before the seek.
    read = read && record.ReadU8(blockKind) == 1 && record.ReadU8(blockVersion) == 1 &&
           record.ReadU32(blockSize) == 4 && blockSize >= kRawEnvelopeSize && blockSize <= end - blockStart;
    std::uint32_t childCount = 0;
    if (read) {
        record.Seek(blockStart + blockSize);
        read = record.ReadU32(childCount) == 4;
    }
    if (!read) {
        state.damaged = true;
        reader.Seek(end);
        return;
    }
    // Depth starts at 1 because the root's record, which makes no object here, counts as level 0.
    // Each child is listed by itself, so a damaged load destroys them all and leaves the parent.
    for (std::uint32_t index = 0; index < childCount && !state.damaged; ++index) {
        if (std::shared_ptr<CHierarchyObject> object = LoadRawObject(record, end, parent, replacer, state, 1))
            state.loaded.push_back(std::move(object));
    }
    if (reader.Tell() != end)
        state.damaged = true;
    reader.Seek(end);
}

// Checks the envelope and the table's length first; those failures return at once, with nothing
// reserved. From the reading of the table on, the one way out is FinishLoad, which settles the
// reservations.
bool CHierarchy::LoadRawBytes(const std::vector<std::uint8_t>& bytes, const std::shared_ptr<CHierarchyObject>& parent,
                              SHierarchyLoadOptions& options, bool list) {
    ScopedLock lock(HierarchyCreationLock());
    CMemoryStreamReader reader(bytes);
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (reader.ReadU8(kind) != 1 || reader.ReadU8(version) != 1 || reader.ReadU32(size) != 4)
        return false;
    if (kind != kChunkHierarchy || version != kHierarchyVersion)
        return false;
    // The chunk starts at byte 0, so its size is also its end. Bytes after it are ignored, while a
    // size larger than the data is refused.
    if (size < kRawEnvelopeSize || size > bytes.size())
        return false;
    const std::uint32_t end = size;
    // The table must lie inside the chunk before anything is reserved.
    std::uint32_t count = 0;
    const std::uint32_t tableStart = reader.Tell();
    if (reader.ReadU32(count) != 4 || std::uint64_t{count} * kGuidStreamSize > BytesLeft(reader, end))
        return false;
    // The table reader takes the count itself, so the reader goes back in front of it.
    reader.Seek(tableStart);
    SLoadState state;
    state.previousRoot = root_;
    state.dataFile = loadingFile_;
    std::uint32_t counter = 0;
    CGuidReplacer replacer = ReadRawGuidTable(reader, counter, &state.reserved);
    std::uint32_t rootWord = 0;
    if (BytesLeft(reader, end) < 4 || reader.ReadU32(rootWord) != 4)
        state.damaged = true;
    bool tree = !state.damaged;
    // In list form the root word is the number of records, each loaded with its own subtree.
    // Records passed over give null and are left out of the list.
    if (tree && list) {
        for (std::uint32_t index = 0; index < rootWord && !state.damaged; ++index) {
            if (std::shared_ptr<CHierarchyObject> object = LoadRawObject(reader, end, parent, replacer, state, 0))
                state.loaded.push_back(std::move(object));
        }
    } else if (tree && rootWord == kRootWord) {
        if (parent) {
            LoadRawChildren(reader, end, parent, replacer, state);
        } else if (std::shared_ptr<CHierarchyObject> object =
                       LoadRawObject(reader, end, nullptr, replacer, state, 0)) {
            state.loaded.push_back(std::move(object));
        }
    } else {
        // A tree form with another root word made nothing, but its table has reserved identifiers;
        // answering as damaged lets FinishLoad release them.
        tree = false;
    }
    if (tree && reader.Tell() != end)
        state.damaged = true;
    return FinishLoad(state, std::move(replacer), options, state.damaged || !tree);
}

bool CHierarchy::LoadRaw(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                         SHierarchyLoadOptions& options) {
    return LoadRawBytes(ReadRestOfStream(reader), parent, options, false);
}

bool CHierarchy::LoadRaw(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent) {
    SHierarchyLoadOptions options;
    return LoadRaw(reader, parent, options);
}

bool CHierarchy::LoadRawList(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                             SHierarchyLoadOptions& options) {
    return LoadRawBytes(ReadRestOfStream(reader), parent, options, true);
}

bool CHierarchy::LoadRawList(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent) {
    SHierarchyLoadOptions options;
    return LoadRawList(reader, parent, options);
}

std::string CHierarchy::GetBinaryCompanionPath(const std::string& path) {
    // Only the ending counts: "a.kyvemap.xml" has no companion.
    static constexpr std::string_view kMapEnding = ".kyvemap";
    if (!std::string_view(path).ends_with(kMapEnding))
        return std::string();
    // The last three letters, "map", give way to "bin": "level.kyvemap" becomes "level.kyvebin".
    return path.substr(0, path.size() - 3) + "bin";
}

bool CHierarchy::LoadFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                          SHierarchyLoadOptions& options) {
    const CSavedFirstWordScope saved(options.savedFirstWord);
    const std::shared_ptr<IFileSystem> files = EngineFileSystem();
    if (!files)
        return false;
    const std::string companion = GetBinaryCompanionPath(path);
    // Outside editor mode an existing companion is preferred to the text file. Its result is
    // final: if it fails to load, the text is not tried.
    if (!IsEditorMode() && !companion.empty() && files->Exists(companion))
        return LoadCompressedFile(companion, parent, options);
    const std::shared_ptr<IStreamReader> stream = files->OpenForRead(path, false);
    const std::shared_ptr<IXMLNode> node = stream ? ParseXmlStream(stream) : nullptr;
    return node && LoadFromXml(*node, parent, options);
}

bool CHierarchy::LoadFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent) {
    SHierarchyLoadOptions options;
    return LoadFile(path, parent, options);
}

bool CHierarchy::LoadHierarchyFile(const std::string& path, bool clearFirst, SHierarchyLoadOptions& options) {
    const CSavedFirstWordScope saved(options.savedFirstWord);
    // The name is set before any file is looked for, so it stays changed when the load fails.
    SetName(BaseFileName(path));
    const std::shared_ptr<IFileSystem> files = EngineFileSystem();
    if (!files)
        return false;
    const std::string companion = GetBinaryCompanionPath(path);
    // Unlike LoadFile, editor mode may also take the companion here when that is allowed.
    if ((!IsEditorMode() || IsBinaryAllowedInEditorMode()) && !companion.empty() && files->Exists(companion))
        return LoadBinaryFile(companion, clearFirst, options);
    const std::shared_ptr<IStreamReader> stream = files->OpenForRead(path, false);
    const std::shared_ptr<IXMLNode> node = stream ? ParseXmlStream(stream) : nullptr;
    if (!stream)
        VELTO_LOG(LogWarning, "%s: the file is not there", DataFileAsWritten(path).c_str());
    else if (!node)
        VELTO_LOG(LogError, "%s: the file does not read as XML (cut short, or a tag left open?)",
                  DataFileAsWritten(stream->GetName() ? stream->GetName() : path).c_str());
    // The text form hands back no GUID map: it loads with options of its own.
    options.guidMap.reset();
    return node && LoadFromXmlLocked(*node, clearFirst);
}

bool CHierarchy::LoadHierarchyFile(const std::string& path, bool clearFirst) {
    SHierarchyLoadOptions options;
    return LoadHierarchyFile(path, clearFirst, options);
}

// The shared end of the binary and raw loads. Damage undoes the load: the listed objects are
// destroyed and the call answers false. Otherwise every loaded subtree is initialised, activated
// if the hierarchy is active, and the unused identifiers are released.
bool CHierarchy::FinishLoad(SLoadState& state, CGuidReplacer&& replacer, SHierarchyLoadOptions& options,
                            bool damaged) {
    // Cleared first, so a failed load does not leave the caller with the map of an earlier one.
    options.guidMap.reset();
    if (damaged) {
        // Newest first.
        for (auto it = state.loaded.rbegin(); it != state.loaded.rend(); ++it)
            DestroyObject(*it, true, false);
        if (root_ == nullptr && state.previousRoot != nullptr &&
            FindOwnedObject(state.previousRoot->GetGuid()).get() == state.previousRoot)
            root_ = state.previousRoot;
        // Comes after the destruction, so identifiers whose objects have just gone count as unused
        // too.
        ReleaseUnusedReservations(state.reserved);
        return false;
    }
    for (const auto& object : state.loaded)
        InitLoadedSubtree(object, replacer, state.dataFile);
    // A pass of its own: the second hooks start when all the loaded subtrees have had their
    // references settled and their first hooks run.
    if (active_) {
        for (const auto& object : state.loaded)
            RunSecondActivationHooks(*object);
    }
    // After a good load this covers table entries without an object, such as those of a record
    // whose class is missing.
    ReleaseUnusedReservations(state.reserved);
    // The replacer is moved from here, so this must stay behind the initialisation that reads it.
    if (options.wantGuidMap)
        options.guidMap = std::make_shared<CGuidReplacer>(std::move(replacer));
    return true;
}

void CHierarchy::InitLoadedSubtree(const std::shared_ptr<CHierarchyObject>& object, const CGuidReplacer& replacer,
                                   std::uint32_t dataFile) {
    struct Frame {
        std::shared_ptr<CHierarchyObject> object;
        std::size_t nextChild;
    };
    // Depth first, parents before children, without recursion: a tree from
    // a file may be deeper than the stack.
    std::vector<Frame> stack;
    // The order matters: an object's references are remapped before its own hooks run, and
    // OnLoaded comes before OnActivate. Descendants are visited later, so a parent's hooks run
    // while its children still hold their stored identifiers.
    const auto visit = [&](const std::shared_ptr<CHierarchyObject>& each) {
        // The binary forms have no lines: the file alone, for what the load did not place.
        if (dataFile != 0 && each->GetDataFile() == 0)
            each->SetDataSource(dataFile, 0);
        ResolveLoadedReferences(*each, replacer);
        each->OnLoaded();
        if (active_)
            each->OnActivate();
        stack.push_back({each, 0});
    };
    if (object)
        visit(object);
    while (!stack.empty()) {
        // Valid until the next visit, whose push may move the stack's storage; that is why it is
        // taken afresh each turn and not used after visiting the child.
        Frame& top = stack.back();
        // The count is read again after each child: hooks may add or remove children.
        if (top.nextChild >= top.object->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before the child's hooks run, and the child is held by a strong
        // reference meanwhile. A root with children A and B, where A has a child C, is visited as
        // root, A, C, B.
        const std::shared_ptr<CHierarchyObject> child = top.object->GetChild(top.nextChild++);
        if (child)
            visit(child);
    }
}

void CHierarchy::ResolveLoadedReferences(CHierarchyObject& object, const CGuidReplacer& replacer) {
    // Nothing was renumbered: every stored identifier is the one to keep.
    if (replacer.IsEmpty())
        return;
    // Identifiers are held in two places: the reference fields the class describes, remapped here,
    // and the targets of trigger connections, remapped below. Missing one would leave links
    // pointing at the old identifiers.
    if (const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo()) {
        CRttiClass& start = object;
        for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
            const std::shared_ptr<CClassField> field = info->GetField(index);
            if (field && field->IsObjectReference())
                field->RemapReferences(&start, replacer);
        }
    }
    for (std::shared_ptr<CTrigger> trigger = object.GetFirstTrigger(); trigger; trigger = trigger->GetNext()) {
        for (int index = 0; index < trigger->GetConnectionCount(); ++index) {
            const FunctionBase* connection = trigger->GetConnection(index);
            // A connection without a caller has no target identifier to change and is passed over.
            CallerBase* caller = connection != nullptr ? connection->GetCaller(false) : nullptr;
            if (caller != nullptr)
                caller->SetTargetGuid(replacer.Map(caller->GetTargetGuid()));
        }
    }
}

void CHierarchy::ReleaseUnusedReservations(const std::vector<KYVE_GUID>& reserved) {
    // One hold over the whole list, so no other load can take an identifier between the test and
    // its release.
    RegistryHold hold;
    for (const KYVE_GUID& guid : reserved) {
        // Just the identifiers that are still registered and have no object are given back. If
        // three were reserved and two objects made, one is released and the objects keep theirs.
        if (IsGuidRegistered(guid) && !::Velto::FindObjectByGuid(guid))
            UnregisterObjectGuid(guid);
    }
}

} // namespace Velto
