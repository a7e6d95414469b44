/*
 * Saves a tree of reflected objects to bytes and builds it again from them, in two binary forms.
 * One form goes through the object write and read contexts, which handle chunks and type
 * references; the other writes its envelopes by hand on a plain stream and names classes by
 * string. In both, a hierarchy block holds the GUIDs of the tree, a root count of one and then the
 * nodes, each with its children nested inside. One GUID replacer serves a whole load.
 */
#include "object_tree_harness.h"

#include "io/bounded_stream_reader.h"
#include "io/guid_stream.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/rtti_system.h"

namespace Velto::Test {
namespace {

// Bits of the flags word in the context form. WriteNode sets only the hidden bit; ReadNode refuses
// a node that has the editor-only bit.
constexpr std::uint16_t kNodeHidden = 0x1;
constexpr std::uint16_t kNodeEditorOnly = 0x2;

// Parent first, then each child's subtree, as the nodes are written: a root with children A and B,
// where A holds C, gives root, A, C, B.
void CollectGuids(const TreeNode& node, std::vector<KYVE_GUID>& out) {
    out.push_back(node.object->GetGuid());
    for (const TreeNode& child : node.children)
        CollectGuids(child, out);
}

// ReadNode takes the fields in exactly this order, so the two change together. Every node must
// have an object.
void WriteNode(CObjectWriteContext& context, const TreeNode& node) {
    context.BeginChunk(kChunkNode, kNodeVersion);
    context.WriteTypeRef(node.object->GetClassTypeInfo().get());
    context.WriteString(node.name);
    context.WriteGuid(node.object->GetGuid());
    context.WriteU16(node.object->IsHidden() ? kNodeHidden : 0);
    node.object->WriteObject(context);
    // The count has 16 bits here, which limits a node to 65535 children; the standalone form uses
    // 32.
    context.WriteU16(static_cast<std::uint16_t>(node.children.size()));
    for (const TreeNode& child : node.children)
        WriteNode(context, child);
    context.EndChunk();
}

// Fills out only when an object was made. Once BeginChunk has succeeded, each way out calls
// EndChunk, which keeps the chunks paired for the parent.
bool ReadNode(CObjectReadContext& context, CGuidReplacer& replacer, TreeNode& out) {
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkNode, version))
        return false;
    const std::shared_ptr<CClassTypeInfo> classInfo = context.ReadTypeRef();
    std::string name;
    KYVE_GUID guid{};
    std::uint16_t flags = 0;
    context.ReadString(name);
    context.ReadGuid(guid);
    context.ReadU16(flags);
    if (version != kNodeVersion || !classInfo || !classInfo->IsCreatable() || (flags & kNodeEditorOnly)) {
        context.EndChunk();
        return false;
    }
    // The object is made under the mapped GUID, and the same replacer goes on to ReadObject for
    // the GUIDs among its fields.
    out.object = classInfo->CreateInstance(replacer.Map(guid), name);
    out.name = name;
    if (!out.object) {
        context.EndChunk();
        return false;
    }
    out.object->SetHidden((flags & kNodeHidden) != 0);
    out.object->ReadObject(context, replacer);
    std::uint16_t childCount = 0;
    context.ReadU16(childCount);
    // The byte check ends the loop once no further envelope fits, however large the stored count
    // is. A child that cannot be read is left out and its siblings still follow.
    for (std::uint32_t i = 0; i < childCount && context.BytesLeft() >= kChunkEnvelopeSize; ++i) {
        TreeNode child;
        if (ReadNode(context, replacer, child))
            out.children.push_back(std::move(child));
    }
    context.EndChunk();
    return true;
}

void WriteStandaloneNode(IStreamWriter& writer, const TreeNode& node) {
    const std::uint32_t start = writer.Tell();
    writer.Write8(kChunkNode);
    writer.Write8(kNodeVersion);
    // Holds the place of the size, which is known only after the children are written.
    writer.Write32(std::uint32_t{0});
    writer.WriteString(node.name);
    writer.WriteString(node.object->GetClassName());
    WriteGuid(writer, node.object->GetGuid());
    writer.Write8(node.object->IsHidden());
    std::uint32_t recordBytes = 0;
    node.object->WriteObjectFields(writer, recordBytes);
    writer.Write32(static_cast<std::uint32_t>(node.children.size()));
    for (const TreeNode& child : node.children)
        WriteStandaloneNode(writer, child);
    const std::uint32_t size = writer.Tell() - start;
    // The size counts from the kind byte, envelope included, and goes right behind the kind and
    // version bytes: a node from 100 to 140 stores 40 at position 102.
    writer.WriteAt(&size, 4, start + 2);
}

bool ReadStandaloneNode(IStreamReader& reader, CGuidReplacer& replacer, TreeNode& out) {
    const std::uint32_t start = reader.Tell();
    const std::uint32_t left = reader.GetSize() - start;
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (reader.ReadU8(kind) != 1 || reader.ReadU8(version) != 1 || reader.ReadU32(size) != 4 ||
        size < kChunkEnvelopeSize || size > left) {
        // Without a valid size there is no next sibling to find, so the rest is given up and the
        // caller's loop has nothing left to read.
        reader.Seek(reader.GetSize());
        return false;
    }
    // Ends at this node's last byte, so its fields and children cannot run on into a sibling.
    CBoundedStreamReader node(reader, start + size);
    bool made = false;
    if (kind == kChunkNode && version == kNodeVersion) {
        std::string name;
        std::string className;
        KYVE_GUID guid{};
        std::uint8_t hidden = 0;
        node.ReadString(name);
        node.ReadString(className);
        ReadGuid(node, guid);
        node.ReadU8(hidden);
        const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
        out.object = classInfo ? classInfo->CreateInstance(replacer.Map(guid), name) : nullptr;
        if (out.object) {
            made = true;
            out.name = name;
            out.object->SetHidden(hidden != 0);
            std::uint32_t recordBytes = 0;
            out.object->ReadObjectFields(node, replacer, recordBytes);
            std::uint32_t childCount = 0;
            node.ReadU32(childCount);
            for (std::uint32_t i = 0; i < childCount && node.BytesLeft() >= kChunkEnvelopeSize; ++i) {
                TreeNode child;
                if (ReadStandaloneNode(node, replacer, child))
                    out.children.push_back(std::move(child));
            }
        }
    }
    // Moves to the end the envelope states, whatever was read, so the next sibling is found even
    // after an unknown kind, version or class.
    reader.Seek(start + size);
    return made;
}

} // namespace

// The new object has a fresh GUID and its class name as its name; an unknown class gives null.
std::shared_ptr<CRttiClass> MakeObject(const std::string& className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo ? classInfo->CreateInstance(CreateGuid(), className) : nullptr;
}

std::string SaveTree(const TreeNode& root) {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    CObjectWriteContext context;
    context.BeginWrite(writer);
    context.BeginChunk(kChunkHierarchy, kHierarchyVersion);
    std::vector<KYVE_GUID> guids;
    CollectGuids(root, guids);
    context.WriteU32(static_cast<std::uint32_t>(guids.size()));
    for (const KYVE_GUID& guid : guids)
        context.WriteGuid(guid);
    // The number of roots; LoadTree accepts no other value.
    context.WriteU32(1);
    WriteNode(context, root);
    context.EndChunk();
    context.EndWrite();
    const auto& bytes = writer->GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Tells whether the root was read; children left out on the way do not make it false. Children are
// appended, so outRoot should come in empty.
bool LoadTree(const std::string& bytes, TreeNode& outRoot) {
    auto reader = std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    CObjectReadContext context;
    if (!context.BeginRead(reader))
        return false;
    std::uint8_t version = 0;
    if (!context.BeginChunk(kChunkHierarchy, version))
        return false;
    std::uint32_t count = 0;
    context.ReadU32(count);
    bool read = false;
    // Widened to 64 bits first: a count of 268435456 times 16 would wrap to 0 in 32 bits and pass
    // the check.
    if (version == kHierarchyVersion && static_cast<std::uint64_t>(count) * 16 <= context.BytesLeft()) {
        CGuidReplacer replacer;
        // Reads the list only to get past it; GUIDs are mapped as the nodes are read.
        for (std::uint32_t i = 0; i < count; ++i) {
            KYVE_GUID guid{};
            context.ReadGuid(guid);
        }
        std::uint32_t one = 0;
        context.ReadU32(one);
        read = one == 1 && ReadNode(context, replacer, outRoot);
    }
    context.EndChunk();
    return read;
}

std::string SaveStandaloneTree(const TreeNode& root) {
    CMemoryStreamWriter writer;
    const std::uint32_t start = writer.Tell();
    writer.Write8(kChunkHierarchy);
    writer.Write8(kHierarchyVersion);
    writer.Write32(std::uint32_t{0});
    std::vector<KYVE_GUID> guids;
    CollectGuids(root, guids);
    writer.Write32(static_cast<std::uint32_t>(guids.size()));
    for (const KYVE_GUID& guid : guids)
        WriteGuid(writer, guid);
    writer.Write32(std::uint32_t{1});
    WriteStandaloneNode(writer, root);
    const std::uint32_t size = writer.Tell() - start;
    // Filled in last, as in a node, so that it covers the GUID list and the whole tree.
    writer.WriteAt(&size, 4, start + 2);
    const auto& bytes = writer.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

bool LoadStandaloneTree(const std::string& bytes, TreeNode& outRoot) {
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    // The block starts at position 0, so its size can be compared with the whole stream and serves
    // below as the end of the bounded reader. Bytes after the block are ignored.
    if (reader.ReadU8(kind) != 1 || reader.ReadU8(version) != 1 || reader.ReadU32(size) != 4 ||
        kind != kChunkHierarchy || version != kHierarchyVersion || size < kChunkEnvelopeSize ||
        size > reader.GetSize())
        return false;
    CBoundedStreamReader block(reader, size);
    std::uint32_t count = 0;
    block.ReadU32(count);
    if (static_cast<std::uint64_t>(count) * kGuidStreamSize > block.BytesLeft())
        return false;
    CGuidReplacer replacer;
    for (std::uint32_t i = 0; i < count; ++i) {
        KYVE_GUID guid{};
        ReadGuid(block, guid);
    }
    std::uint32_t one = 0;
    block.ReadU32(one);
    return one == 1 && ReadStandaloneNode(block, replacer, outRoot);
}

} // namespace Velto::Test
