/*
 * Checks how objects are written to and read back from two record formats: nodes in an object
 * stream, and raw records with a table of identifiers. Most tests write a small tree, read it into
 * a second hierarchy or decode the bytes by hand, and compare names, order, flags, identifiers and
 * counts. The identifier registry is shared by the hierarchies, so a copy read while its original
 * lives has to receive new identifiers. The last test covers the order of the late activation
 * hooks.
 */
#include "hierarchy/object_records.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy_test_support.h"
#include "io/guid_stream.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Logs the second activation hook by name.
class LateHookRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void OnActivatedLate() override { log().push_back(GetName()); }
    // One list shared by all instances, which lives as long as the process. A test has to clear it
    // before it relies on the contents.
    static std::vector<std::string>& log() {
        static std::vector<std::string> names;
        return names;
    }
};
VELTO_RTTI_CLASS(LateHookRecorder, CHierarchyObject, "CTestLateHookRecorder", 0);

class NotCreatable : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
// The flag is what sets this class apart; a record that names it must be skipped by the reader.
VELTO_RTTI_CLASS(NotCreatable, CHierarchyObject, "CTestNotCreatable", kClassNotCreatable);

namespace {

class ObjectRecordsTest : public HierarchyFixture {
protected:
    std::shared_ptr<CHierarchy> MakeEditorHierarchy() {
        auto editor = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
        made.push_back(editor);
        return editor;
    }

    // A tree Door { Frame { Hinge }, Knob } under the root, Frame hidden.
    std::shared_ptr<CHierarchyObject> MakeDoor() {
        const auto door = Make("Door");
        const auto frame = Make("Frame", door);
        // One hidden object among visible ones shows whether the flag is kept per object.
        frame->SetHidden(true);
        Make("Hinge", frame);
        Make("Knob", door);
        return door;
    }

    // An object stream of whatever write puts between its header and dictionary.
    template <class Write>
    static std::vector<std::uint8_t> Stream(Write&& write) {
        // The callback runs between BeginWrite and EndWrite, and the bytes are taken only after
        // EndWrite, when the dictionary is in them. The checks are EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        auto writer = std::make_shared<CMemoryStreamWriter>();
        CObjectWriteContext context;
        EXPECT_TRUE(context.BeginWrite(writer));
        write(context);
        EXPECT_TRUE(context.EndWrite());
        return writer->GetBytes();
    }

    // A node record written by hand, with any version and flags.
    static void WriteNode(CObjectWriteContext& context, const CHierarchyObject& object, std::uint8_t version,
                          std::uint16_t flags, const CClassTypeInfo* classInfo,
                          const std::vector<const CHierarchyObject*>& children, CHierarchy& writerHierarchy) {
        // The class is passed separately from the object, so a record can name a class the object
        // does not have. The order of the fields below has to match what the reader expects.
        context.BeginChunk(kChunkNode, version);
        context.WriteTypeRef(classInfo);
        context.WriteString(object.GetName());
        context.WriteGuid(object.GetGuid());
        context.WriteU16(flags);
        object.WriteObject(context);
        // The count precedes the child records and has to agree with how many follow.
        context.WriteU16(static_cast<std::uint16_t>(children.size()));
        for (const CHierarchyObject* child : children)
            writerHierarchy.WriteObjectRecord(context, *child, true);
        context.EndChunk();
    }

    static std::vector<std::string> ChildNames(const CHierarchyObject& object) {
        std::vector<std::string> names;
        for (const CHierarchyObject* child : object.GetChildren())
            names.push_back(child->GetName());
        return names;
    }
};

TEST_F(ObjectRecordsTest, ObjectStreamRecordRoundTripsNextToTheOriginal) {
    const auto door = MakeDoor();
    for (const bool withChildren : {true, false}) {
        const auto bytes = Stream([&](CObjectWriteContext& context) {
            EXPECT_TRUE(hierarchy->WriteObjectRecord(context, *door, withChildren));
        });
        // A second hierarchy in the same process, so the identifiers of the original are still
        // taken when the copy is read.
        const auto target = MakeHierarchy();
        CObjectReadContext context;
        ASSERT_TRUE(context.BeginRead(std::make_shared<CMemoryStreamReader>(bytes)));
        CGuidReplacer replacer;
        const auto copy = target->ReadObjectRecord(context, nullptr, replacer);
        ASSERT_TRUE(copy) << withChildren;
        EXPECT_EQ(copy->GetName(), "Door");
        // Reading with a null parent puts the object under the target's root.
        EXPECT_EQ(copy->GetParent(), target->GetRoot());
        // The original is alive: the copy gets fresh identifiers, the original keeps its own.
        EXPECT_FALSE(GuidEquals(copy->GetGuid(), door->GetGuid()));
        EXPECT_EQ(FindObjectByGuid(door->GetGuid()), door);
        if (!withChildren) {
            EXPECT_EQ(copy->GetChildCount(), 0u);
            EXPECT_EQ(target->GetObjectCount(), 2u) << "the root and the one object";
            continue;
        }
        EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"Frame", "Knob"}));
        const auto frame = copy->FindChild("Frame");
        EXPECT_TRUE(frame->IsHidden());
        EXPECT_FALSE(copy->FindChild("Knob")->IsHidden());
        EXPECT_EQ(ChildNames(*frame), std::vector<std::string>{"Hinge"});
        // Descendants receive new identifiers too, not just the top object.
        EXPECT_FALSE(GuidEquals(frame->GetGuid(), door->FindChild("Frame")->GetGuid()));
    }
}

TEST_F(ObjectRecordsTest, SkippedRecordsTakeTheirSubtreeAndReadingGoesOn) {
    const auto door = MakeDoor();
    const auto knob = door->FindChild("Knob");
    const auto* frame = door->FindChild("Frame").get();
    struct Case {
        const char* label;
        bool editorMode;
        std::uint8_t version;
        std::uint16_t flags;
        const CClassTypeInfo* classInfo;
        bool made;
    };
    const CClassTypeInfo* plain = CHierarchyObject::StaticClassInfo().get();
    const Case cases[] = {
        {"editor-only in a game hierarchy", false, 1, kRecordEditorOnly, plain, false},
        {"editor-only in an editor hierarchy", true, 1, kRecordEditorOnly | kRecordHidden, plain, true},
        {"another version", false, 2, 0, plain, false},
        {"a class that cannot be created", false, 1, 0, NotCreatable::StaticClassInfo().get(), false},
    };
    for (const Case& c : cases) {
        const auto bytes = Stream([&](CObjectWriteContext& context) {
            // The record under test carries Frame, which in turn holds Hinge, so a skip has a
            // nested subtree to get past.
            WriteNode(context, *door, c.version, c.flags, c.classInfo, {frame}, *hierarchy);
            // A marker behind the record in question: if skipping stopped too early or too late,
            // the second read would not yield Knob.
            hierarchy->WriteObjectRecord(context, *knob, true);
        });
        const auto target = c.editorMode ? MakeEditorHierarchy() : MakeHierarchy();
        CObjectReadContext context;
        ASSERT_TRUE(context.BeginRead(std::make_shared<CMemoryStreamReader>(bytes))) << c.label;
        CGuidReplacer replacer;
        // Null for a skipped record. That is no error for the stream, and the next read carries on
        // behind it.
        const auto first = target->ReadObjectRecord(context, nullptr, replacer);
        const auto second = target->ReadObjectRecord(context, nullptr, replacer);
        ASSERT_TRUE(second) << c.label;
        EXPECT_EQ(second->GetName(), "Knob") << c.label;
        EXPECT_EQ(first != nullptr, c.made) << c.label;
        if (c.made) {
            EXPECT_TRUE(first->IsHidden()) << c.label;
            EXPECT_EQ(ChildNames(*first), std::vector<std::string>{"Frame"}) << c.label;
            // Root, Door, Frame, Hinge and Knob.
            EXPECT_EQ(target->GetObjectCount(), 5u) << c.label;
        } else {
            EXPECT_EQ(target->GetObjectCount(), 2u) << c.label << ": the root and Knob only";
        }
    }
}

TEST_F(ObjectRecordsTest, RootRecordGivesOnlyItsChildren) {
    const auto door = MakeDoor();
    const auto bytes = Stream([&](CObjectWriteContext& context) { hierarchy->WriteObjectRecord(context, *door, true); });
    const auto target = MakeHierarchy();
    const auto parent = target->NewObject("Shelf", "CHierarchyObject", nullptr);
    CObjectReadContext context;
    ASSERT_TRUE(context.BeginRead(std::make_shared<CMemoryStreamReader>(bytes)));
    CGuidReplacer replacer;
    std::vector<std::shared_ptr<CHierarchyObject>> list;
    target->ReadRootRecordInto(context, parent, replacer, list);
    // Holds the direct children Frame and Knob only; Hinge is made as well but hangs below Frame.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"Frame", "Knob"}));
    EXPECT_EQ(list[0]->GetParent(), parent);
    // The record's own top object is not made; its children go straight to the given parent.
    EXPECT_FALSE(target->FindObjectByPath("Door"));
    // Root, shelf, frame, hinge, knob.
    EXPECT_EQ(target->GetObjectCount(), 5u);
}

TEST_F(ObjectRecordsTest, RawRecordLayoutAndSize) {
    const auto door = Make("Door");
    door->SetHidden(true);
    CMemoryStreamWriter fields;
    std::uint32_t fieldBytes = 0;
    // Writes the fields alone first, to learn their length and bytes for the comparison with the
    // full record.
    ASSERT_TRUE(door->WriteObjectFields(fields, fieldBytes));
    ASSERT_EQ(fieldBytes, fields.GetBytes().size());

    CMemoryStreamWriter writer;
    const std::uint32_t size = hierarchy->WriteRawRecord(writer, *door, true);
    const std::string className = "CHierarchyObject";
    // Kind and version take 1 byte each and the size 4, which makes 6. Each string is a 4-byte
    // length plus its characters: 8 for "Door", 20 for the class name. Then come 20 for the
    // identifier, 1 for the hidden flag, the fields, and 4 for the child count: 59 + fieldBytes in
    // total.
    EXPECT_EQ(size, 6 + (4 + 4) + (4 + className.size()) + 20 + 1 + fieldBytes + 4);
    const auto& bytes = writer.GetBytes();
    ASSERT_EQ(bytes.size(), size);

    CMemoryStreamReader reader(bytes);
    std::uint8_t kind = 0, version = 0, hidden = 0;
    // Starts at 7 so that a read that leaves it untouched cannot pass for the expected 0.
    std::uint32_t storedSize = 0, childCount = 7;
    std::string name, storedClass;
    KYVE_GUID guid{};
    reader.ReadU8(kind);
    reader.ReadU8(version);
    reader.ReadU32(storedSize);
    reader.ReadString(name);
    reader.ReadString(storedClass);
    ReadGuid(reader, guid);
    reader.ReadU8(hidden);
    // The fields carry no length of their own in the record, so their end is found with the size
    // measured above.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + reader.Tell(), bytes.begin() + reader.Tell() + fieldBytes),
              fields.GetBytes());
    reader.Seek(reader.Tell() + fieldBytes);
    reader.ReadU32(childCount);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(version, 1);
    // The stored size spans the whole record, its own header included.
    EXPECT_EQ(storedSize, size);
    EXPECT_EQ(name, "Door");
    EXPECT_EQ(storedClass, className);
    EXPECT_TRUE(GuidEquals(guid, door->GetGuid())) << "all 20 bytes";
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(childCount, 0u);
}

TEST_F(ObjectRecordsTest, RawRecordSizesCoverTheirChildren) {
    const auto door = MakeDoor();
    CMemoryStreamWriter writer;
    // Four bytes in front, so the record does not begin at offset 0 and a size taken from the
    // writer's position would come out wrong.
    writer.Write32(std::uint32_t{0xABCD});
    const std::uint32_t size = hierarchy->WriteRawRecord(writer, *door, true);
    const auto& bytes = writer.GetBytes();
    ASSERT_EQ(bytes.size(), 4 + size);
    std::uint32_t stored = 0;
    // Skips the 4 bytes in front plus kind and version to reach the size field, copied because
    // offset 6 is not aligned for a 32-bit read.
    std::memcpy(&stored, bytes.data() + 4 + 2, 4);
    EXPECT_EQ(stored, size);

    CMemoryStreamWriter frameAlone;
    const std::uint32_t frameSize = hierarchy->WriteRawRecord(frameAlone, *door->FindChild("Frame"), true);
    CMemoryStreamWriter flat;
    // Door without children plus the Frame subtree is still smaller than the whole, since Knob is
    // missing from the sum.
    EXPECT_LT(hierarchy->WriteRawRecord(flat, *door, false) + frameSize, size);
}

TEST_F(ObjectRecordsTest, RawGuidTableReservesAndReplacesTakenIdentifiers) {
    hierarchy->SetGuidTag(7);
    const auto live = Make("Live");
    KYVE_GUID taken = live->GetGuid();
    KYVE_GUID free1 = CreateGuid();
    KYVE_GUID free2 = CreateGuid();
    // Written with a tag other than the hierarchy's 7, to show that the reader puts its own tag in
    // place of the stored one.
    free1.trailing = 99;
    CMemoryStreamWriter writer;
    writer.Write32(std::uint32_t{3});
    for (const KYVE_GUID& guid : {taken, free1, free2})
        WriteGuid(writer, guid);
    // Changed only after writing: the table holds 99, while lookups afterwards use 7.
    free1.trailing = 7;
    free2.trailing = 7;
    ASSERT_EQ(taken.trailing, 7u);

    CMemoryStreamReader reader(writer.GetBytes());
    std::uint32_t counter = 10;
    const CGuidReplacer replacer = hierarchy->ReadRawGuidTable(reader, counter);
    // The counter is advanced and not set: 10 + 4 for the count + 3 * 20 for the entries = 74.
    EXPECT_EQ(counter, 10u + 4 + 3 * 20);
    // The identifier of a living object is mapped to a new one, and the object keeps the old. Free
    // identifiers map to themselves.
    const KYVE_GUID fresh = replacer.Map(taken);
    EXPECT_FALSE(GuidEquals(fresh, taken));
    EXPECT_EQ(fresh.trailing, 7u);
    EXPECT_TRUE(IsGuidRegistered(fresh));
    EXPECT_EQ(FindObjectByGuid(taken), live);
    for (const KYVE_GUID& guid : {free1, free2}) {
        EXPECT_TRUE(GuidEquals(replacer.Map(guid), guid));
        EXPECT_TRUE(IsGuidRegistered(guid)) << "reserved with the hierarchy's tag";
    }
}

TEST_F(ObjectRecordsTest, TruncatedRawGuidTableStopsAtTheEnd) {
    CMemoryStreamWriter writer;
    // Claims a million entries, but one full identifier and a single stray byte follow.
    writer.Write32(std::uint32_t{1000000});
    WriteGuid(writer, CreateGuid());
    writer.Write8(std::uint8_t{1});
    CMemoryStreamReader reader(writer.GetBytes());
    std::uint32_t counter = 0;
    const std::size_t before = GetGuidRegistrySize();
    hierarchy->ReadRawGuidTable(reader, counter);
    // The stray byte counts as consumed, giving 25, and the loop does not go on to the claimed
    // number.
    EXPECT_EQ(counter, 4u + 20 + 1);
    // Only the complete identifier is reserved, and it stays so after the returned replacer has
    // been discarded.
    EXPECT_EQ(GetGuidRegistrySize(), before + 1);
}

TEST_F(ObjectRecordsTest, SecondActivationHooksRunParentsFirst) {
    const auto a = Make("A", nullptr, "CTestLateHookRecorder");
    const auto b = Make("B", a, "CTestLateHookRecorder");
    Make("C", b, "CTestLateHookRecorder");
    Make("D", a, "CTestLateHookRecorder");
    // Removes names logged by earlier activations, so just the explicit call below is measured.
    LateHookRecorder::log().clear();
    CHierarchy::RunSecondActivationHooks(*a);
    // Depth first: C, the child of B, comes before B's sibling D. Going level by level would give
    // A, B, D, C.
    EXPECT_EQ(LateHookRecorder::log(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

} // namespace
} // namespace Velto::Test
