/*
 * Checks that object trees saved by a hierarchy come back as they were, in a raw and a compressed
 * binary form, and that damaged or foreign bytes are refused or load without disturbing what the
 * target already holds. The fixture turns a tree into a byte vector with SaveTree and feeds it to
 * a target with LoadTree, so one test body can run for both forms. The byte-level tests locate
 * names, chunk headers or sizes in a saved stream, edit them and load the result; those edits rest
 * on the layout that the first test asserts and MapNode walks. Snapshot and the size of the
 * identifier registry, compared before and after, show whether a load left anything behind.
 */
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/compressed_stream_reader.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/object_read_context.h"
#include "reflection/object_write_context.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "save_load_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/sanitizer_build.h"

#ifdef VELTO_TEST_ASAN
// A damaged stream must never make a load ask for a huge buffer: this program
// aborts on any allocation above 64 MiB instead of quietly granting it.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=64"; }
#endif

namespace Velto::Test {

// The quoted name, not the C++ one, is what the streams carry for this class. Tests below search
// saved bytes for it, so a rename has to be followed in the patched spellings, with their 0x11
// length byte and their total of 25 bytes.
VELTO_RTTI_CLASS(CLinkedObject, CHierarchyObject, "CTestLinkedObject", 0);

// A field that a load has to drop keeps its default, which the damage tests take to be 0 for Count
// and an empty Label.
bool CLinkedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(CLinkedObject, count)));
    info->AddField(CreateStringField("", "Label", VELTO_FIELD_OFFSET(CLinkedObject, label)));
    // Partner and Partners refer to other objects, which gives the tests a single and a list case
    // for references that must follow renumbered copies.
    info->AddField(CreateReferenceField<CRttiClass>("", "Partner", VELTO_FIELD_OFFSET(CLinkedObject, partner)));
    info->AddField(
        CreateReferenceVectorField<CRttiClass>("", "Partners", VELTO_FIELD_OFFSET(CLinkedObject, partners)));
    // OnClick and Ping are found by name: ClickTarget looks up the trigger, and the trigger chunk
    // test connects it to Ping and then searches the raw bytes for that function name.
    info->AddTrigger(CreateVoidTriggerDef("OnClick"));
    info->AddFunction(MakeFunctionDef("Ping", &CLinkedObject::Ping));
    return true;
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the four bytes out, since the offsets used here need not be aligned for a direct 32-bit
// read. There is no bounds check: the caller has to know that at + 4 lies within the bytes.
std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The first connection's target of the object's "OnClick".
KYVE_GUID ClickTarget(const CHierarchyObject& object) {
    const std::shared_ptr<CTrigger> trigger = object.FindTrigger("OnClick");
    // A missing trigger and a trigger without connections both give a default KYVE_GUID, so
    // callers can compare without a separate null case.
    if (!trigger || trigger->GetConnectionCount() == 0)
        return KYVE_GUID{};
    return trigger->GetConnection(0)->GetTargetGuid();
}

// The helpers return byte vectors by value, so a test can patch its copy or load it after the
// source hierarchy has been cleared.
class HierarchySaveLoadTest : public SaveLoadFixture {
protected:
    Bytes SaveCompressedBytes(CHierarchy& from) {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        // EXPECT_TRUE rather than ASSERT_TRUE, because Google Test's fatal assertions return
        // without a value and so do not compile in a function that returns bytes.
        EXPECT_TRUE(from.SaveCompressed(writer));
        return writer->GetBytes();
    }
    // The object is the top of the saved tree, so a test can write a subtree alone, as with the
    // door saved without the outside object that its knob refers to.
    Bytes SaveRawBytes(CHierarchy& from, const CHierarchyObject& object) {
        CMemoryStreamWriter writer;
        from.SaveRaw(writer, object);
        return writer.GetBytes();
    }
    // Wraps an object stream that was edited in plain form, so that the damage lies inside a
    // well-formed compressed stream and is met by the object reader, not by decompression.
    static Bytes Compress(const Bytes& plain) {
        auto target = std::make_shared<CMemoryStreamWriter>();
        {
            CCompressedStreamWriter writer(target);
            writer.Write(plain.data(), static_cast<std::uint32_t>(plain.size()));
            EXPECT_TRUE(writer.Finish());
        }
        return target->GetBytes();
    }
    // Replaces every occurrence of a text by another of the same length.
    static void Patch(Bytes& bytes, const std::string& from, const std::string& to) {
        // Equal lengths keep the offsets, chunk sizes and length prefixes around the text valid. A
        // failed ASSERT returns from Patch alone, so the calling test still runs on.
        ASSERT_EQ(from.size(), to.size());
        bool found = false;
        // Written as a sum so that a text longer than the bytes ends the loop at once;
        // bytes.size() - from.size() would wrap round to a huge unsigned number.
        for (std::size_t at = 0; at + from.size() <= bytes.size(); ++at) {
            if (std::memcmp(bytes.data() + at, from.data(), from.size()) == 0) {
                std::memcpy(bytes.data() + at, to.data(), to.size());
                found = true;
            }
        }
        ASSERT_TRUE(found) << from;
    }

    // Loads the whole saved tree of the stream into the target in the form;
    // under a parent the compressed form goes through a file.
    enum class Form { Compressed, Raw };
    bool LoadTree(CHierarchy& target, Form form, const Bytes& bytes, SHierarchyLoadOptions& options,
                  const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        CMemoryStreamReader reader(bytes);
        // Raw bytes take the same call with or without a parent; a parent receives the children of
        // the saved root.
        if (form == Form::Raw)
            return target.LoadRaw(reader, parent, options);
        if (!parent)
            return target.LoadFromMemory(reader, false, options);
        StartFiles();
        // Written after the map was built: opened by its path on disk.
        folder.Put("Game/loads/tree.kyvebin", std::string(bytes.begin(), bytes.end()));
        return target.LoadCompressedFile("Game/loads/tree.kyvebin", parent, options);
    }
    Bytes SaveTree(Form form, CHierarchy& from) {
        // The raw save needs an object to start from and dereferences the root, so the hierarchy
        // must already have one.
        return form == Form::Raw ? SaveRawBytes(from, *from.GetRoot()) : SaveCompressedBytes(from);
    }
};

TEST_F(HierarchySaveLoadTest, SavingAnEmptyHierarchyWritesItsNewRootAlone) {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    // The raw save further down dereferences GetRoot, so it has to follow this save, which leaves
    // the hierarchy with a root.
    ASSERT_TRUE(hierarchy->Save(writer));
    const Bytes& bytes = writer->GetBytes();
    ASSERT_GT(bytes.size(), 40u);
    // The stream opens with a 12-byte header whose second word is the offset of the dictionary.
    // The hierarchy chunk follows at 12 with kind 7, version 1 and a 32-bit size at 14 that counts
    // from the chunk's own start, hence 14 + size - 2. For one object the chunk then holds the
    // count at 18, the identifier at 22 to 37, the root word at 38 and the node at 42.
    EXPECT_EQ(U32At(bytes, 0), 0x12345678u);
    EXPECT_EQ(bytes[12], 7);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(U32At(bytes, 18), 1u) << "one identifier";
    EXPECT_EQ(std::memcmp(bytes.data() + 22, &hierarchy->GetRoot()->GetGuid(), 16), 0);
    EXPECT_EQ(U32At(bytes, 38), 1u) << "the root word";
    EXPECT_EQ(bytes[42], kChunkNode) << "one record";
    // The hierarchy chunk ends where the dictionary starts.
    EXPECT_EQ(14 + U32At(bytes, 14) - 2, U32At(bytes, 4));

    CMemoryStreamWriter raw;
    // The raw form has no such header: its chunk starts at 0, so the size sits at 2, the count at
    // 6 and the identifiers at 10. SaveRaw returns that same size, which covers the whole output.
    const std::uint32_t total = hierarchy->SaveRaw(raw, *hierarchy->GetRoot());
    EXPECT_EQ(total, raw.GetBytes().size());
    EXPECT_EQ(U32At(raw.GetBytes(), 2), total);
    EXPECT_EQ(U32At(raw.GetBytes(), 6), 1u);
    // Raw identifiers take 20 bytes: the 16 of the compressed form and the trailing word that
    // carries the tag.
    EXPECT_EQ(std::memcmp(raw.GetBytes().data() + 10, &hierarchy->GetRoot()->GetGuid(), 20), 0);
}

// The source hierarchy stays alive during the load, so the identifiers in the stream are taken and
// each copy needs a new one. References and trigger targets in the stream still hold the old
// identifiers and have to be translated to the same new ones.
TEST_F(HierarchySaveLoadTest, ReloadInTheSameProcessRenumbersAndFollowsInnerReferences) {
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    const auto frame = door->FindChild("Frame");
    const auto knob = door->FindChild("Knob");
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes bytes = SaveTree(form, *hierarchy);
        const auto target = MakeHierarchy("target");
        SHierarchyLoadOptions options;
        options.wantGuidMap = true;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options)) << label;
        const auto copyDoor = target->FindObjectByPath("Door");
        ASSERT_TRUE(copyDoor) << label;
        const auto copyFrame = std::static_pointer_cast<CLinkedObject>(copyDoor->FindChild("Frame"));
        const auto copyKnob = std::static_pointer_cast<CLinkedObject>(copyDoor->FindChild("Knob"));
        ASSERT_TRUE(copyFrame && copyKnob && copyFrame->FindChild("Hinge")) << label;
        EXPECT_TRUE(copyFrame->IsHidden()) << label;
        EXPECT_EQ(copyFrame->count, 7) << label;
        EXPECT_EQ(std::static_pointer_cast<CLinkedObject>(copyFrame->FindChild("Hinge"))->label, "brass") << label;

        // Every object is new; the map takes each old identifier to its copy.
        ASSERT_TRUE(options.guidMap) << label;
        std::vector<std::shared_ptr<CHierarchyObject>> sources;
        // The list includes the root, so the equal counts after the loop show that nothing was
        // left out and nothing was added.
        hierarchy->CollectAllObjects(sources);
        std::size_t mapped = 0;
        for (const auto& source : sources) {
            const KYVE_GUID copied = options.guidMap->Map(source->GetGuid());
            EXPECT_FALSE(GuidEquals(copied, source->GetGuid())) << label << " " << source->GetName();
            const auto copy = target->FindObjectByGuid(copied);
            ASSERT_TRUE(copy) << label << " " << source->GetName();
            // The root takes the name of its hierarchy.
            const auto below = [](const std::string& path) {
                // The two roots differ in name, so paths are compared from behind the first dot:
                // "target.Door.Knob" becomes "Door.Knob", and the root's own path, which has no
                // dot, becomes empty.
                const std::size_t dot = path.find('.');
                return dot == std::string::npos ? std::string() : path.substr(dot + 1);
            };
            EXPECT_EQ(below(copy->GetFullPath()), below(source->GetFullPath())) << label;
            ++mapped;
        }
        EXPECT_EQ(mapped, target->GetObjectCount()) << label;

        // Inside references follow the copies; the outside one keeps its target.
        EXPECT_EQ(copyFrame->partner.Lock(), copyKnob) << label;
        ASSERT_EQ(copyFrame->partners.size(), 2u) << label;
        EXPECT_EQ(copyFrame->partners[0].Lock(), copyKnob) << label;
        EXPECT_EQ(copyFrame->partners[1].Lock(), copyDoor) << label;
        EXPECT_TRUE(GuidEquals(ClickTarget(*copyDoor), copyKnob->GetGuid())) << label;
        // The source is untouched.
        EXPECT_EQ(std::static_pointer_cast<CLinkedObject>(frame)->partner.Lock(), knob) << label;
        EXPECT_TRUE(GuidEquals(ClickTarget(*door), knob->GetGuid())) << label;
    }
    // The outside reference, through a tree that leaves the outside object out.
    const Bytes bytes = SaveRawBytes(*hierarchy, *door);
    const auto target = MakeHierarchy("target");
    CMemoryStreamReader reader(bytes);
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto copyKnob = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Door.Knob"));
    ASSERT_TRUE(copyKnob);
    // Outside is not part of this stream, so the reference keeps its old identifier and, as the
    // source hierarchy is still alive, resolves to the object over there.
    EXPECT_EQ(copyKnob->partner.Lock(), outside);
}

// The opposite of renumbering: when no live object holds an identifier, the load keeps its first
// 16 bytes and puts the target's tag in the trailing word.
TEST_F(HierarchySaveLoadTest, FreeIdentifiersAreKeptAndTagsSeparateTwoLoads) {
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const auto source = MakeHierarchy("source");
        const auto door = MakeLinked("Door", nullptr, source);
        const auto knob = MakeLinked("Knob", door, source);
        door->partner = std::static_pointer_cast<CRttiClass>(knob);
        const KYVE_GUID doorGuid = door->GetGuid();
        const Bytes bytes = SaveTree(form, *source);
        // Nothing of the stream is in use any more.
        source->Clear();

        const auto first = MakeHierarchy("first");
        // Both hierarchies load the same 16-byte identifiers and live side by side. The tags 1 and
        // 2 keep them apart, so the second load must not renumber either.
        first->SetGuidTag(1);
        const auto second = MakeHierarchy("second");
        second->SetGuidTag(2);
        SHierarchyLoadOptions options;
        options.wantGuidMap = true;
        ASSERT_TRUE(LoadTree(*first, form, bytes, options)) << label;
        ASSERT_TRUE(options.guidMap) << label;
        // An empty map, as distinct from a null one, says that no identifier had to change.
        EXPECT_TRUE(options.guidMap->IsEmpty()) << label;
        ASSERT_TRUE(LoadTree(*second, form, bytes, options)) << label;
        EXPECT_TRUE(options.guidMap->IsEmpty()) << label << ": the other tag is no clash";

        for (const auto& [target, tag] : {std::pair{first, 1u}, std::pair{second, 2u}}) {
            const auto copy = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Door"));
            ASSERT_TRUE(copy) << label << tag;
            KYVE_GUID expected = doorGuid;
            expected.trailing = tag;
            EXPECT_TRUE(GuidEquals(copy->GetGuid(), expected)) << label << tag;
            EXPECT_EQ(copy->FindChild("Knob")->GetGuid().trailing, tag) << label;
        }
    }
}

TEST_F(HierarchySaveLoadTest, LoadingUnderAParentPoursTheSavedRootsChildren) {
    const auto outside = MakeLinked("Outside");
    MakeDoor(outside);
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes bytes = SaveTree(form, *hierarchy);
        const auto target = MakeHierarchy("target");
        const auto shelf = target->NewObject("Shelf", "CHierarchyObject", nullptr);
        const auto rootBefore = target->GetRoot();
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options, shelf)) << label;
        // The saved root itself is not made: its children land directly below the shelf in their
        // saved order, with no level in between.
        EXPECT_EQ(ChildNames(*shelf), (std::vector<std::string>{"Outside", "Door"})) << label;
        EXPECT_EQ(target->GetRoot(), rootBefore) << label << ": no second root";
        EXPECT_TRUE(target->FindObjectByPath("Shelf.Door.Frame.Hinge")) << label;
        // Root, shelf and the five saved below the saved root.
        EXPECT_EQ(target->GetObjectCount(), 7u) << label;
    }
}

// An object kept out of saves is left out with its subtree by every form and by the copies
// of its parent; copied itself it is written whole.
TEST_F(HierarchySaveLoadTest, ObjectsKeptOutOfSavesAreLeftOutWithTheirSubtrees) {
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    const auto sparkle = MakeLinked("Sparkle", door);
    MakeLinked("Star", sparkle);
    MakeLinked("Step", door);
    sparkle->SetKeptOutOfSaves(true);
    // Nine objects exist here: the root, Outside, Door, Frame, Hinge, Knob, Sparkle, Star and
    // Step. The mark takes out Sparkle and, through it, the unmarked Star, which leaves seven.
    const std::size_t saved = hierarchy->GetObjectCount() - 2;
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes bytes = SaveTree(form, *hierarchy);
        const auto target = MakeHierarchy("target");
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options)) << label;
        EXPECT_EQ(target->GetObjectCount(), saved) << label;
        const auto loadedDoor = target->FindObjectByPath("Door");
        ASSERT_TRUE(loadedDoor) << label;
        EXPECT_EQ(ChildNames(*loadedDoor), (std::vector<std::string>{"Frame", "Knob", "Step"})) << label;
        EXPECT_FALSE(target->FindObjectByPath("Door.Sparkle.Star")) << label;
    }
    CMemoryStreamWriter xml;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xml));
    const std::string text(xml.GetBytes().begin(), xml.GetBytes().end());
    // Step is the control: finding it shows that a saved name does appear in quotes, so the two
    // failed searches below mean something.
    EXPECT_NE(text.find("\"Step\""), std::string::npos);
    EXPECT_EQ(text.find("\"Sparkle\""), std::string::npos);
    EXPECT_EQ(text.find("\"Star\""), std::string::npos);

    const auto copy = hierarchy->CloneObject(door, outside);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"Frame", "Knob", "Step"}));
    // The mark counts for objects met below the one being copied, not for the copied object
    // itself, so this clone exists and has its Star.
    const auto sparkleCopy = hierarchy->CloneObject(sparkle, outside);
    ASSERT_TRUE(sparkleCopy);
    EXPECT_EQ(ChildNames(*sparkleCopy), (std::vector<std::string>{"Star"}));
    EXPECT_FALSE(sparkleCopy->IsKeptOutOfSaves()) << "a run-time mark, not saved";
}

// Flag properties are bits of the object flags word, which the binary forms keep
// whole: a bit set or cleared before saving reads back as it was.
TEST_F(HierarchySaveLoadTest, FlagPropertiesSurviveTheBinaryForms) {
    const auto make2D = [this](const std::string& name) {
        return std::static_pointer_cast<CHierarchyObject2D>(hierarchy->NewObject(name, "CHierarchyObject2D", nullptr));
    };
    make2D("Shown");
    // Hide turns off a property that is on by default, while the setters below turn on two that
    // are off by default, so the expected table covers a change in each direction.
    make2D("Hidden")->Hide();
    const auto forced = make2D("Forced");
    forced->SetForceColor(true);
    forced->SetPivotInCenter(true);
    forced->Hide();
    struct Expected {
        const char* name;
        bool visible, forceColor, pivotInCenter;
    } expected[] = {{"Shown", true, false, false}, {"Hidden", false, false, false}, {"Forced", false, true, true}};
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes bytes = SaveTree(form, *hierarchy);
        const auto target = MakeHierarchy("target");
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options)) << label;
        for (const Expected& e : expected) {
            const auto copy = std::dynamic_pointer_cast<CHierarchyObject2D>(target->FindObjectByPath(e.name));
            ASSERT_TRUE(copy) << label << " " << e.name;
            EXPECT_EQ(copy->IsVisibleLocal(), e.visible) << label << " " << e.name;
            EXPECT_EQ(copy->IsForceColor(), e.forceColor) << label << " " << e.name;
            EXPECT_EQ(copy->IsPivotInCenter(), e.pivotInCenter) << label << " " << e.name;
        }
    }
}

// The raw form spells the class out in each record, so one object can be made unknown by itself.
// In the compressed form the records share one dictionary entry, and all of them go. The unknown
// record must be passed over in full, children included, for the next sibling to be read from the
// right place.
TEST_F(HierarchySaveLoadTest, AnUnknownClassDropsItsSubtreeAndReleasesItsIdentifiers) {
    MakeLinked("First");
    const auto lost = MakeLinked("Lost");
    MakeLinked("Below", lost);
    MakeLinked("Last");
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        Bytes bytes;
        if (form == Form::Raw) {
            // Each pattern is the name, the length 17 as a 32-bit value and the class name: 4 + 4
            // + 17 = 25 bytes. The count is passed along because the string would otherwise end at
            // the first zero byte of the length.
            bytes = SaveRawBytes(*hierarchy, *hierarchy->GetRoot());
            // Only Lost's own record names its class with this spelling.
            Patch(bytes, std::string("Lost\x11\0\0\0CTestLinkedObject", 25),
                  std::string("Lost\x11\0\0\0CTestLinkedObjecX", 25));
        } else {
            // The plain object stream is patched and then compressed, since the class name need
            // not appear as text in compressed bytes.
            auto writer = std::make_shared<CMemoryStreamWriter>();
            ASSERT_TRUE(hierarchy->Save(writer));
            bytes = writer->GetBytes();
            // The dictionary names the class once; every record of it is lost.
            Patch(bytes, "CTestLinkedObject", "CTestLinkedObjecX");
            bytes = Compress(bytes);
        }
        const auto target = MakeHierarchy("target");
        // Taken before the load. The raw form may add three identifiers, for the root, First and
        // Last, and the compressed one just the root's; one still held for Lost or Below would
        // show as a surplus.
        const std::size_t registered = GetGuidRegistrySize();
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options)) << label;
        const auto root = target->GetRoot();
        if (form == Form::Raw) {
            EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"First", "Last"})) << label;
        } else {
            EXPECT_EQ(ChildNames(*root), std::vector<std::string>{}) << label;
        }
        EXPECT_FALSE(target->FindObjectByPath("Lost.Below")) << label;
        // Only the objects made hold identifiers afterwards.
        EXPECT_EQ(GetGuidRegistrySize(), registered + target->GetObjectCount()) << label;
    }
}

// A field block of a version this program does not know is passed over:
// its object loads with its defaults, and its children and siblings load.
TEST_F(HierarchySaveLoadTest, AFieldBlockOfAnotherVersionIsPassedOver) {
    const auto door = MakeLinked("Door");
    door->count = 7;
    MakeLinked("Knob", door)->count = 2;
    MakeLinked("Last")->count = 3;
    struct Case {
        const char* label;
        Form form;
        // From the record's name to its field block: identifier and flags.
        std::size_t nameToBlock;
    };
    // The length 4 as a 32-bit value and the text, eight bytes in all; the explicit count keeps
    // the zero bytes in the string.
    const std::string name("\x04\0\0\0Door", 8);
    // Counted from the name's length prefix, the block starts 8 + 4 + 17 + 20 + 1 = 50 bytes on in
    // the raw form, which stores the class name and a 20-byte identifier, and 8 + 16 + 2 = 26
    // bytes on in the compressed one.
    const Case cases[] = {
        {"raw", Form::Raw, name.size() + 4 + std::strlen("CTestLinkedObject") + 20 + 1},
        {"compressed", Form::Compressed, name.size() + 16 + 2},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        if (c.form == Form::Raw) {
            bytes = SaveRawBytes(*hierarchy, *hierarchy->GetRoot());
        } else {
            auto writer = std::make_shared<CMemoryStreamWriter>();
            ASSERT_TRUE(hierarchy->Save(writer));
            bytes = writer->GetBytes();
        }
        const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(found, bytes.end()) << c.label;
        const std::size_t block = static_cast<std::size_t>(found - bytes.begin()) + c.nameToBlock;
        // Kind and version are checked before the edit, so a change of the record layout fails
        // here instead of letting the test damage some other byte.
        ASSERT_EQ(bytes[block], kChunkObjectRecord) << c.label;
        ASSERT_EQ(bytes[block + 1], 2) << c.label;
        // Just the version byte changes. The block keeps its valid size, which is what lets a
        // reader step over it to the child count and the children behind it.
        bytes[block + 1] = 3;
        if (c.form == Form::Compressed)
            bytes = Compress(bytes);
        const auto target = MakeHierarchy("target");
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, c.form, bytes, options)) << c.label;
        const auto copy = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Door"));
        const auto knob = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Door.Knob"));
        const auto last = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Last"));
        ASSERT_TRUE(copy && knob && last) << c.label;
        // Door was saved with 7, so 0 shows that its fields were skipped; Knob and Last show that
        // reading went on at the right place.
        EXPECT_EQ(copy->count, 0) << c.label;
        EXPECT_EQ(knob->count, 2) << c.label;
        EXPECT_EQ(last->count, 3) << c.label;
    }
}

TEST_F(HierarchySaveLoadTest, LoadedHooksRunParentsFirstAfterTheWholeStream) {
    const auto outside = MakeLinked("Outside");
    MakeDoor(outside);
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes bytes = SaveTree(form, *hierarchy);
        const auto target = MakeHierarchy("target");
        target->Activate();
        // The log belongs to the class, not to one object, so entries from the set-up or from the
        // round before are cleared right before the load under test.
        CLinkedObject::HookLog().clear();
        SHierarchyLoadOptions options;
        ASSERT_TRUE(LoadTree(*target, form, bytes, options)) << label;
        const std::vector<std::string> names = {"Outside", "Door", "Frame", "Hinge", "Knob"};
        std::vector<std::string> expected;
        // Fifteen entries in three full passes over the five objects: "late Outside" to "late
        // Knob", then "loaded" in the same order, then "late" again. Hooks run while the stream
        // was still being read would mix the passes.
        for (const char* event : {"late", "loaded", "late"}) {
            for (const auto& name : names)
                expected.push_back(std::string(event) + " " + name);
        }
        EXPECT_EQ(CLinkedObject::HookLog(), expected) << label;
    }
}

TEST_F(HierarchySaveLoadTest, CompanionFilesAreChosenByModeAndNamesByTheFile) {
    // The XML map and its binary companion hold different trees.
    const auto xmlSource = MakeHierarchy("x");
    // Each source holds a differently named object, so finding FromXml or FromBin in the target
    // tells which file was read.
    MakeLinked("FromXml", nullptr, xmlSource);
    auto xmlText = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(xmlSource->SaveToXmlStream(*xmlText));
    const auto binSource = MakeHierarchy("b");
    MakeLinked("FromBin", nullptr, binSource);
    const Bytes binary = SaveCompressedBytes(*binSource);
    const std::string text(xmlText->GetBytes().begin(), xmlText->GetBytes().end());
    folder.Put("Game/maps/room.kyvemap", text);
    folder.Put("Game/maps/room.kyvebin", std::string(binary.begin(), binary.end()));
    // The same pair under other extensions: the binary lies beside hall.xml but is not used,
    // because GetBinaryCompanionPath answers an empty path for a name without .kyvemap.
    folder.Put("Game/hall.xml", text);
    folder.Put("Game/hall.bin", std::string(binary.begin(), binary.end()));
    StartFiles();

    struct Case {
        const char* label;
        bool editor;
        bool binaryInEditor;
        bool hierarchyFile;
        const char* path;
        const char* expected;
    };
    // The second and the fifth row both allow binary in the editor: LoadFile still reads the XML
    // there, while LoadHierarchyFile goes to the companion.
    const Case cases[] = {
        {"game, map file", false, false, false, "room.kyvemap", "FromBin"},
        {"editor, map file", true, true, false, "room.kyvemap", "FromXml"},
        {"game, hierarchy file", false, false, true, "room.kyvemap", "FromBin"},
        {"editor, hierarchy file", true, false, true, "room.kyvemap", "FromXml"},
        {"editor allowing binary, hierarchy file", true, true, true, "room.kyvemap", "FromBin"},
        {"no companion without .kyvemap", false, false, true, "hall.xml", "FromXml"},
        // The file map knows bare names only, so the companion is not seen there.
        {"a path with folders", false, false, true, "Game/maps/room.kyvemap", "FromXml"},
    };
    for (const Case& c : cases) {
        auto target = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(c.editor, c.binaryInEditor));
        made.push_back(target);
        // Fresh for each case, because guidMap is inspected below and a map left by an earlier
        // case would hide a missing one.
        SHierarchyLoadOptions options;
        options.wantGuidMap = true;
        const bool loaded = c.hierarchyFile ? target->LoadHierarchyFile(c.path, true, options)
                                            : target->LoadFile(c.path, nullptr, options);
        EXPECT_TRUE(loaded) << c.label;
        EXPECT_TRUE(target->FindObjectByPath(c.expected)) << c.label;
        if (c.hierarchyFile) {
            EXPECT_EQ(target->GetName(), std::string(c.path).find("hall") != std::string::npos ? "hall" : "room")
                << c.label;
            // Only the companion's load hands its map back.
            EXPECT_EQ(options.guidMap != nullptr, std::string(c.expected) == "FromBin") << c.label;
        }
    }
    EXPECT_EQ(CHierarchy::GetBinaryCompanionPath("a/b.kyvemap"), "a/b.kyvebin");
    EXPECT_EQ(CHierarchy::GetBinaryCompanionPath("b.xml"), "");

    // A file that is not there loads nothing and keeps the tree; the name is taken all the same.
    const auto kept = MakeHierarchy("kept");
    MakeLinked("Keep", nullptr, kept);
    // Clearing is asked for here, yet the old tree must not go before the file is known to be
    // there.
    EXPECT_FALSE(kept->LoadHierarchyFile("Game/missing.kyvemap", true));
    EXPECT_EQ(kept->GetName(), "missing");
    EXPECT_TRUE(kept->FindObjectByPath("Keep"));
}

// What the tree holds, as text: path, identifier and values of every object.
std::vector<std::string> Snapshot(CHierarchy& hierarchy) {
    // Lines stand in the order in which CollectAllObjects lists the objects, so comparing two
    // snapshots also notices a changed order.
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy.CollectAllObjects(objects);
    std::vector<std::string> lines;
    for (const auto& object : objects) {
        std::string line = object->GetFullPath() + " " + FormatGuid(object->GetGuid()) +
                           (object->IsHidden() ? " hidden" : "");
        // Objects of other classes, such as the shelf, get path, identifier and hidden mark alone.
        // The partner is written by its identifier, so a redirected reference shows up as well.
        if (const auto linked = std::dynamic_pointer_cast<CLinkedObject>(object))
            line += " " + std::to_string(linked->count) + " " + linked->label + " " +
                    FormatGuid(linked->partner.GetGuid()) + " " + FormatGuid(ClickTarget(*linked));
        lines.push_back(line);
    }
    return lines;
}

TEST_F(HierarchySaveLoadTest, DamagedStreamsFailCleanlyAndLeaveTheTargetAsItWas) {
    const auto outside = MakeLinked("Outside");
    MakeDoor(outside);
    const auto target = MakeHierarchy("target");
    const auto shelf = target->NewObject("Shelf", "CHierarchyObject", nullptr);
    const auto held = MakeLinked("Held", shelf, target);
    // Held gives the target a value and a reference of its own that a failed load could disturb.
    // As the shelf's first child it stays at index 0 through the clean-ups below.
    held->count = 3;
    held->partner = std::static_pointer_cast<CRttiClass>(shelf);
    for (const Form form : {Form::Compressed, Form::Raw}) {
        const char* label = form == Form::Raw ? "raw" : "compressed";
        const Bytes good = SaveTree(form, *hierarchy);
        {
            SHierarchyLoadOptions options;
            // The undamaged bytes have to load first; otherwise the refusals below would prove
            // nothing.
            ASSERT_TRUE(LoadTree(*target, form, good, options, shelf)) << label;
            ASSERT_TRUE(target->FindObjectByPath("Shelf.Door.Frame.Hinge")) << label;
            // Index 1 is deleted again and again, as the later children move up, until just Held
            // at 0 is left.
            while (shelf->GetChildCount() > 1)
                target->DeleteObject(shelf->GetChild(1));
        }
        const std::vector<std::string> before = Snapshot(*target);
        const std::size_t registered = GetGuidRegistrySize();
        std::vector<Bytes> mutants;
        // For n saved bytes this makes 4n mutants: one for each length from 0 to n - 1, then three
        // for each byte, with the lowest bit, the highest bit or the whole byte inverted. The
        // order matters, because the loop below knows a truncation by index < n, where the index
        // is also the length.
        for (std::size_t length = 0; length < good.size(); ++length)
            mutants.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        for (std::size_t at = 0; at < good.size(); ++at) {
            for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes mutant = good;
                mutant[at] ^= flip;
                mutants.push_back(std::move(mutant));
            }
        }
        for (std::size_t index = 0; index < mutants.size(); ++index) {
            SHierarchyLoadOptions options;
            options.wantGuidMap = true;
            // A flipped byte may still give a stream that loads, for example when it lies in a
            // label. For flips no particular answer is demanded, just a consistent state
            // afterwards.
            const bool loaded = LoadTree(*target, form, mutants[index], options, shelf);
            // The first mutants are the truncations.
            if (index < good.size()) {
                ASSERT_FALSE(loaded) << label << " cut at " << index;
            }
            if (!loaded) {
                ASSERT_EQ(Snapshot(*target), before) << label << " mutant " << index;
                ASSERT_EQ(GetGuidRegistrySize(), registered) << label << " mutant " << index;
                // A refused load must not hand out a map although one was asked for, since the
                // copies it would lead to do not exist.
                ASSERT_FALSE(options.guidMap) << label << " mutant " << index;
                continue;
            }
            // What loaded came in beside what was there; take it away again.
            while (shelf->GetChildCount() > 1)
                target->DeleteObject(shelf->GetChild(1));
            ASSERT_EQ(Snapshot(*target), before) << label << " mutant " << index;
            ASSERT_EQ(GetGuidRegistrySize(), registered) << label << " mutant " << index;
        }
    }
}

TEST_F(HierarchySaveLoadTest, ClearFirstKeepsTheTreeWhenTheFileDoesNotOpenAsAStream) {
    MakeLinked("Keep")->count = 5;
    const auto source = MakeHierarchy("source");
    MakeLinked("New", nullptr, source);
    const Bytes good = SaveCompressedBytes(*source);
    // Nothing at all, a cut near the start, a stream that lacks just its last byte, and 40 equal
    // bytes. The third shows that even a loss at the very end has to be noticed before the old
    // tree is cleared.
    const Bytes cases[] = {Bytes{}, Bytes(good.begin(), good.begin() + 20), Bytes(good.begin(), good.end() - 1),
                           Bytes(40, 0x55)};
    for (const Bytes& bytes : cases) {
        CMemoryStreamReader reader(bytes);
        EXPECT_FALSE(hierarchy->LoadFromMemory(reader, true)) << bytes.size();
        EXPECT_TRUE(hierarchy->FindObjectByPath("Keep")) << bytes.size();
    }
    CMemoryStreamReader reader(good);
    ASSERT_TRUE(hierarchy->LoadFromMemory(reader, true));
    EXPECT_FALSE(hierarchy->FindObjectByPath("Keep"));
    EXPECT_TRUE(hierarchy->FindObjectByPath("New"));
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

// Where each object's own part of a saved stream lies (its node up to its
// first child, by object name), and where the shared dictionary begins.
struct StreamMap {
    // Keyed by name, so a mapped tree needs distinct object names; a second object of the same
    // name would replace the first one's range.
    std::map<std::string, Range> ownParts;
    // The raw form has no dictionary and keeps this value. The range {SIZE_MAX, SIZE_MAX} then
    // overlaps no change, so a raw mutant does not count as a dictionary hit.
    std::size_t dictionaryStart = SIZE_MAX;
};

std::string StringAt(const Bytes& bytes, std::size_t at) {
    // A string is a 32-bit length and its characters. With length 4 at offset 100, the text is
    // taken from 104 up to, but not including, 108.
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + U32At(bytes, at)));
}

// A node of either form; answers the node's end.
std::size_t MapNode(const Bytes& bytes, std::size_t at, bool raw, StreamMap& map) {
    // The size at + 2 counts from the node's own start. Offsets are followed without bounds
    // checks, so this is meant for streams as they were saved, not for mutants.
    const std::size_t end = at + U32At(bytes, at + 2);
    // Behind the 6-byte chunk header the compressed form has two more bytes before the name; the
    // raw form goes straight to the name and spells out the class behind it.
    std::size_t position = at + 6 + (raw ? 0 : 2);
    const std::string name = StringAt(bytes, position);
    position += 4 + name.size();
    if (raw)
        position += 4 + U32At(bytes, position) + 20 + 1;
    else
        position += 16 + 2;
    // Steps over the field block by its own size, also counted from the block's start, and so
    // reaches the child count.
    position += U32At(bytes, position + 2);
    std::uint32_t children = 0;
    // The count takes four bytes raw and two compressed. As the variable starts at zero, two bytes
    // copied to its front give the right number on a little-endian machine.
    std::memcpy(&children, bytes.data() + position, raw ? 4 : 2);
    position += raw ? 4 : 2;
    // The own part ends behind the child count. A change to a node's size, name, identifier or
    // fields is thus charged to that node, and one inside a child to the child.
    map.ownParts[name] = {at, position};
    for (std::uint32_t index = 0; index < children; ++index)
        position = MapNode(bytes, position, raw, map);
    // The children must fill the node exactly up to its stated size; a mismatch means that the
    // offsets above no longer fit the format.
    EXPECT_EQ(position, end);
    return end;
}

StreamMap MapStream(const Bytes& bytes, bool raw) {
    StreamMap map;
    // With six objects the compressed form has its table at 18 and the root node at 18 + 4 + 6 *
    // 16 + 4 = 122. In the raw form the table is at 6 and the root node at 6 + 4 + 6 * 20 + 4 =
    // 134.
    const std::size_t chunk = raw ? 0 : 12;
    const std::size_t table = chunk + 6;
    const std::size_t root = table + 4 + U32At(bytes, table) * (raw ? 20 : 16) + 4;
    MapNode(bytes, root, raw, map);
    if (!raw)
        map.dictionaryStart = U32At(bytes, 4);
    return map;
}

// Where a value's stored bytes lie; the test's values occur once.
Range Find(const Bytes& bytes, const Bytes& value) {
    // The second search starts one byte further on. The range is later taken as the one place of
    // this value, so with two matches a hit could be charged to the wrong bytes.
    const auto at = std::search(bytes.begin(), bytes.end(), value.begin(), value.end());
    EXPECT_NE(at, bytes.end());
    EXPECT_EQ(std::search(at + 1, bytes.end(), value.begin(), value.end()), bytes.end()) << "not unique";
    const auto begin = static_cast<std::size_t>(at - bytes.begin());
    return {begin, begin + value.size()};
}

Bytes StoredInt(std::int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes StoredString(const std::string& text) {
    // The length prefix belongs to the searched bytes, so damage to the length counts as damage to
    // the value.
    Bytes bytes = StoredInt(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

bool Touches(const std::vector<Range>& changed, const Range& part) {
    for (const Range& range : changed) {
        // Ranges are half-open: a changed byte {10, 11} touches a part {4, 11}, but {11, 12} does
        // not, as it begins where the part ends.
        if (range.first < part.second && part.first < range.second)
            return true;
    }
    return false;
}

class ObjectStreamSweepTest : public HierarchySaveLoadTest {};

// Truncated, flipped and overwritten copies of both saved forms, loaded
// through the hierarchy: a cut stream is refused, a refused load leaves the
// target as it was, and an accepted one brings whole objects whose values are
// the saved ones, or the defaults where the shared dictionary was hit;
// only an object whose own bytes were changed may differ.
TEST_F(ObjectStreamSweepTest, MutatedStreamsAreRefusedWholeOrLoadAsSavedOrWithDefaults) {
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    door->count = 41;
    door->label = "door";
    std::map<std::string, std::shared_ptr<CHierarchyObject>> originals;
    // Each object's ancestors in the saved tree, root included.
    std::map<std::string, std::vector<std::string>> ancestors;
    for (const auto& object : {std::static_pointer_cast<CHierarchyObject>(outside),
                               std::static_pointer_cast<CHierarchyObject>(door)}) {
        // The declaration in the loop's condition runs anew on each pass, so the loop ends when
        // the walk has no current object. The walk takes the starting object and everything below
        // it, which is how two starting objects give five entries.
        for (CHierarchyTreeWalk walk(object); auto each = walk.Current(); walk.Next()) {
            originals[each->GetName()] = each;
            // Nearest first: Hinge gets Frame, Door and then the root. The names are later looked
            // up in ownParts, which has an entry for the root's node too.
            for (auto parent = each->GetParent(); parent; parent = parent->GetParent())
                ancestors[each->GetName()].push_back(parent->GetName());
        }
    }
    ASSERT_EQ(originals.size(), 5u);
    // Values whose bytes occur once in each stream, so a mutation is known to hit them or not.
    std::int32_t nextCount = 0x5A100000;
    // The map runs in name order, so Door gets 0x5A100000, Frame 0x5A110203, Hinge 0x5A120406 and
    // so on. This has to happen before the saves below, whose bytes Find searches for these
    // values.
    for (const auto& [name, object] : originals) {
        auto& linked = static_cast<CLinkedObject&>(*object);
        linked.count = nextCount;
        nextCount += 0x00010203;
        linked.label = "label of " + name;
    }

    const auto target = MakeHierarchy("target");
    const auto shelf = target->NewObject("Shelf", "CHierarchyObject", nullptr);
    MakeLinked("Held", shelf, target)->count = 3;
    const std::vector<std::string> before = Snapshot(*target);
    const std::size_t registered = GetGuidRegistrySize();

    auto objectStream = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(hierarchy->Save(objectStream));
    // The first seed is the object stream before compression, so a changed byte reaches the object
    // reader directly. Index 0 means the object stream and 1 the raw form in seeds, maps and
    // valueRanges alike.
    const Bytes seeds[] = {objectStream->GetBytes(), SaveRawBytes(*hierarchy, *hierarchy->GetRoot())};
    const StreamMap maps[] = {MapStream(seeds[0], false), MapStream(seeds[1], true)};
    struct ValueRanges {
        Range count;
        Range label;
    };
    std::map<std::string, ValueRanges> valueRanges[2];
    for (int form = 0; form < 2; ++form) {
        for (const auto& [name, object] : originals) {
            const auto& linked = static_cast<const CLinkedObject&>(*object);
            valueRanges[form][name] = {Find(seeds[form], StoredInt(linked.count)),
                                       Find(seeds[form], StoredString(linked.label))};
        }
    }
    // Options, reader and context are made anew for each call, so nothing in them carries over
    // from one mutant to the next. BeginRead may already refuse the stream, and then the target is
    // not asked at all.
    auto load = [&](bool raw, const Bytes& bytes) {
        SHierarchyLoadOptions options;
        CMemoryStreamReader reader(bytes);
        if (raw)
            return target->LoadRaw(reader, shelf, options);
        auto shared = std::make_shared<CMemoryStreamReader>(bytes);
        CObjectReadContext context;
        return context.BeginRead(shared) && target->LoadFromObjectStream(context, shelf, options);
    };
    ASSERT_TRUE(load(false, seeds[0]) && load(true, seeds[1]));
    while (shelf->GetChildCount() > 1)
        target->DeleteObject(shelf->GetChild(1));

    // The fixed seed and plain remainders give the same mutants on each run, as the C++ standard
    // lays down the mt19937 sequence; the mutant number in a message is enough to find it again.
    // Adding or moving a random() call changes the mutants after it.
    std::mt19937 random(20240611);
    for (int i = 0; i < 10000; ++i) {
        const bool raw = (i & 1) != 0;
        const StreamMap& map = maps[raw ? 1 : 0];
        Bytes bytes = seeds[raw ? 1 : 0];
        std::vector<Range> changed;
        const unsigned mutation = random() % 3;
        switch (mutation) {
        case 0: {
            const std::size_t cut = random() % bytes.size();
            changed.push_back({cut, bytes.size()});
            bytes.resize(cut);
            break;
        }
        case 1:
            for (int flips = 1 + random() % 4; flips > 0; --flips) {
                const std::size_t at = random() % bytes.size();
                // XOR with 1 to 255 alters the byte in any case. Two flips on one byte may cancel
                // out; the range is recorded all the same, which can only widen what the checks
                // below allow.
                bytes[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
                changed.push_back({at, at + 1});
            }
            break;
        default: {
            const std::size_t at = random() % (bytes.size() - 4);
            // Values from 0xFFFFFFB1 to 0xFFFFFFF0, which wrap round when an offset is added in 32
            // bits: 0xFFFFFFB1 + 0x60 gives 0x11. Where they land on a size, an end computed that
            // way would look small and valid.
            const std::uint32_t huge = 0xFFFFFFF0u - (random() % 64);
            std::memcpy(bytes.data() + at, &huge, 4);
            changed.push_back({at, at + 4});
        }
        }
        const std::string label = std::string(raw ? "raw" : "object stream") + " mutant " + std::to_string(i);
        const bool loaded = load(raw, bytes);
        if (mutation == 0) {
            ASSERT_FALSE(loaded) << label << ": a cut stream";
        }
        if (loaded) {
            const bool dictionaryHit = Touches(changed, {map.dictionaryStart, SIZE_MAX});
            bool someOwnPartHit = false;
            for (const auto& part : map.ownParts)
                someOwnPartHit = someOwnPartHit || Touches(changed, part.second);
            std::set<std::string> loadedNames;
            // Child 0 is Held, which belongs to the target and not to the stream.
            for (std::size_t index = 1; index < shelf->GetChildCount(); ++index) {
                for (CHierarchyTreeWalk walk(shelf->GetChild(index)); auto each = walk.Current(); walk.Next()) {
                    loadedNames.insert(each->GetName());
                    ASSERT_EQ(target->FindOwnedObject(each->GetGuid()), each) << label << ": attached whole";
                    const auto original = originals.find(each->GetName());
                    if (original == originals.end()) {
                        // A changed name byte brings an object under a name that was not saved.
                        // The name lies in its node's own part, so such a hit must be on record.
                        ASSERT_TRUE(someOwnPartHit) << label << ": " << each->GetName() << " was never saved";
                        continue;
                    }
                    const auto& saved = *original->second;
                    const auto linked = std::dynamic_pointer_cast<CLinkedObject>(each);
                    const auto& savedLinked = static_cast<const CLinkedObject&>(saved);
                    ASSERT_TRUE(linked) << label;
                    // An object whose own bytes changed may lose values to their
                    // defaults; a value is other only where its own bytes changed.
                    const auto part = map.ownParts.find(each->GetName());
                    if (part != map.ownParts.end() && Touches(changed, part->second)) {
                        const ValueRanges& ranges = valueRanges[raw ? 1 : 0].at(each->GetName());
                        // A damaged field block may leave the count at 0 although the value's four
                        // bytes are untouched; a number that is neither 0 nor the saved one needs
                        // a change within those bytes.
                        ASSERT_TRUE(linked->count == savedLinked.count || linked->count == 0 ||
                                    Touches(changed, ranges.count))
                            << label << " " << each->GetName() << ": count " << linked->count;
                        ASSERT_TRUE(linked->label == savedLinked.label || linked->label.empty() ||
                                    Touches(changed, ranges.label))
                            << label << " " << each->GetName() << ": label '" << linked->label << "'";
                        continue;
                    }
                    // From here on the object's own bytes are as saved, so class and hidden mark
                    // must match even after a hit in the dictionary.
                    ASSERT_EQ(each->GetClassName(), saved.GetClassName()) << label << " " << each->GetName();
                    ASSERT_EQ(each->IsHidden(), saved.IsHidden()) << label << " " << each->GetName();
                    // Connections are compared by number, not by target, because the targets
                    // inside the tree get new identifiers on loading.
                    const auto clicks = [](const CHierarchyObject& object) {
                        const auto trigger = object.FindTrigger("OnClick");
                        return trigger ? trigger->GetConnectionCount() : 0;
                    };
                    const bool asSaved = linked->count == savedLinked.count && linked->label == savedLinked.label &&
                                         clicks(*linked) == clicks(savedLinked);
                    // Each value is judged by itself, so a damaged dictionary may cost an object
                    // its count while the label and the connections stay as saved. Without a
                    // dictionary hit no default is accepted in place of a saved value.
                    const bool defaultsWhereDropped = dictionaryHit &&
                                                      (linked->count == savedLinked.count || linked->count == 0) &&
                                                      (linked->label == savedLinked.label || linked->label.empty()) &&
                                                      (clicks(*linked) == clicks(savedLinked) || clicks(*linked) == 0);
                    ASSERT_TRUE(asSaved || defaultsWhereDropped)
                        << label << " " << each->GetName() << ": " << linked->count << " '" << linked->label << "'";
                }
            }
            // Only a change to an object's own bytes, an ancestor's or the
            // dictionary may leave it out.
            for (const auto& [name, object] : originals) {
                // A dropped node takes its subtree along, so a hit on Door excuses a missing
                // Hinge. A hit in the stream's header or identifier table excuses nothing: such a
                // stream is refused or brings all five objects.
                bool mayBeLeftOut = dictionaryHit || Touches(changed, map.ownParts.at(name));
                for (const std::string& ancestor : ancestors[name])
                    mayBeLeftOut = mayBeLeftOut || Touches(changed, map.ownParts.at(ancestor));
                ASSERT_TRUE(mayBeLeftOut || loadedNames.count(name) == 1) << label << ": " << name << " left out";
            }
            while (shelf->GetChildCount() > 1)
                target->DeleteObject(shelf->GetChild(1));
        }
        // Reached by refused and accepted mutants alike, the latter after their objects have been
        // deleted.
        ASSERT_EQ(Snapshot(*target), before) << label;
        ASSERT_EQ(GetGuidRegistrySize(), registered) << label;
    }
}

std::size_t FindText(const Bytes& bytes, const std::string& text) {
    // The first match is answered; the callers then check the length stored before it to make sure
    // that it is the place they mean.
    for (std::size_t at = 0; at + text.size() <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, text.data(), text.size()) == 0)
            return at;
    return std::string::npos;
}

// The counterpart of U32At, likewise without a bounds check: at + 4 must lie within the bytes.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

} // namespace

// A binary project whose compressed header claims 0xFFFFFF00 bytes and whose object
// name claims 0x70000000: the name is never allocated.
TEST_F(HierarchySaveLoadTest, ClaimedSizesOfACompressedStreamAreNoLicenceToAllocate) {
    const auto source = MakeHierarchy("source");
    MakeLinked("Zebra", nullptr, source);
    const Bytes compressed = SaveCompressedBytes(*source);
    Bytes plain;
    {
        // The compression is undone first, because the sizes to falsify lie inside the object
        // stream.
        auto input = std::make_shared<CMemoryStreamReader>(compressed);
        CCompressedStreamReader reader(input);
        ReadUpTo(reader, reader.GetSize(), plain);
    }
    const std::size_t name = FindText(plain, "Zebra");
    ASSERT_NE(name, std::string::npos);
    ASSERT_EQ(U32At(plain, name - 4), 5u);
    PutU32(plain, name - 4, 0x70000000u);
    // Every chunk around the name (kind, version, size) claims to run to 0xF0000000,
    // which only the compressed stream's claimed total can cover.
    int widened = 0;
    // Each offset is tried as a chunk header: a small kind, a version from 1 to 3, and a size that
    // covers at least the 6 header bytes, reaches past the name and stays within the stream.
    for (std::size_t at = 12; at + 6 <= name; ++at) {
        const std::uint32_t size = U32At(plain, at + 2);
        if (plain[at] != 0 && plain[at] < 16 && plain[at + 1] >= 1 && plain[at + 1] <= 3 && size >= 6 &&
            at + size >= name + 5 && at + size <= plain.size()) {
            // Sizes count from the chunk's start, so subtracting the offset lets the chunks end at
            // the same 0xF0000000 at any depth. For the chunk at 12 the stored size is 0xEFFFFFF4.
            PutU32(plain, at + 2, 0xF0000000u - static_cast<std::uint32_t>(at));
            ++widened;
        }
    }
    // The hierarchy chunk and at least one node enclose the name. A chunk left at its true size
    // could end the read before the false name length is tried.
    ASSERT_GE(widened, 2);
    Bytes damaged = Compress(plain);
    // Set after compressing, so that the header alone is false. The claim lies above 0xF0000000,
    // so the widened chunks still fit into the claimed total.
    PutU32(damaged, 8, 0xFFFFFF00u);
    CMemoryStreamReader reader(damaged);
    // The name cannot be read; whatever the load answers, nothing carries it.
    hierarchy->LoadFromMemory(reader, true);
    EXPECT_FALSE(hierarchy->FindObjectByPath("Zebra"));
}

// A raw record whose trigger chunk claims 0xFFFF003C bytes, with a connection chunk
// and a function name of about 1.7 GB: the chunk ends where the stream does.
TEST_F(HierarchySaveLoadTest, ATriggerChunkThatRunsPastTheStreamIsCutToIt) {
    const auto door = MakeLinked("Door");
    const auto knob = MakeLinked("Knob", door);
    ASSERT_TRUE(door->ConnectTrigger("OnClick", knob, "Ping", false));
    Bytes raw = SaveRawBytes(*hierarchy, *door);
    const std::size_t function = FindText(raw, "Ping");
    ASSERT_NE(function, std::string::npos);
    // trigger chunk (kind 6, version 2, size, count), connection chunk (5, 2, size), empty flag, name
    const std::size_t connection = function - 4 - 1 - 6;
    // With the name's text at f, its length is at f - 4, the flag at f - 5, the connection chunk
    // at f - 11 and the trigger chunk at f - 21. The checks below confirm these places before
    // anything is overwritten.
    const std::size_t trigger = connection - 4 - 6;
    ASSERT_EQ(U32At(raw, function - 4), 4u);
    ASSERT_EQ(raw[connection], 5);
    ASSERT_EQ(raw[trigger], 6);
    // The false sizes nest: the name's 0x65000000 is below the connection's 0x70000000, and that
    // is below the trigger's 0xFFFF003C. Comparing each with the one around it finds nothing
    // wrong; the real end of the stream has to be the limit.
    PutU32(raw, trigger + 2, 0xFFFF003Cu);
    PutU32(raw, connection + 2, 0x70000000u);
    PutU32(raw, function - 4, 0x65000000u);
    const auto target = MakeHierarchy("target");
    CMemoryStreamReader reader(raw);
    SHierarchyLoadOptions options;
    target->LoadRaw(reader, nullptr, options);
    // Whatever the load answers, the damaged connection is not bound.
    if (const auto loaded = target->FindObjectByPath("Door")) {
        // ClickTarget answers the default identifier for a trigger without connections, so a Door
        // that loaded without its connection passes.
        EXPECT_TRUE(GuidEquals(ClickTarget(*loaded), KYVE_GUID{}));
    }
}

} // namespace Velto::Test
