/*
 * Checks how a hierarchy names, roots, identifies and releases its objects. Cases create objects
 * by class name or with a given identifier and then compare three views of them: the parent's
 * children, the hierarchy's own entries and the process-wide identifier registry. Where the order
 * or absence of events matters, a listener collects reports as text. The closing cases cover
 * clearing, the name registry and handing objects to an owner.
 */
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_root.h"
#include "hierarchy_test_support.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "support/hierarchy_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using HierarchyTest = HierarchyFixture;

// A taken name that ends in an underscore and a number is counted up from that number until a free
// name is found; other names get _1 appended. The number is parsed, so Door_05 leads to Door_6,
// and Door_-3 to Door_-2. A name that is all number stays as the stem: 12 becomes 12_13. An empty
// name is replaced by object_1 only when it is taken.
TEST_F(HierarchyTest, CreationMakesTakenNamesUnique) {
    struct Case {
        const char* label;
        std::vector<std::string> siblings;
        std::string requested;
        std::string expected;
    };
    // The last row counts past 2147483647 without wrapping, so the counter has to be wider than 32
    // bits.
    const Case cases[] = {
        {"plain name", {"Door"}, "Door", "Door_1"},
        {"next free counter", {"Door", "Door_1"}, "Door", "Door_2"},
        {"counter taken", {"Door_3"}, "Door_3", "Door_4"},
        {"leading zero", {"Door_05"}, "Door_05", "Door_6"},
        {"counter zero", {"Door_0"}, "Door_0", "Door_1"},
        {"word after separator", {"Lamp_x"}, "Lamp_x", "Lamp_x_1"},
        {"trailing separator", {"Door_"}, "Door_", "Door__1"},
        {"double separator", {"a__b"}, "a__b", "a__b_1"},
        {"blank and digit", {"Door 7"}, "Door 7", "Door 7_1"},
        {"only a counter part", {"_5"}, "_5", "_6"},
        {"a number alone", {"12"}, "12", "12_13"},
        {"negative counter", {"Door_-3"}, "Door_-3", "Door_-2"},
        {"empty name taken", {""}, "", "object_1"},
        {"empty name free", {"Door"}, "", ""},
        {"free name kept", {"Door"}, "Door_1", "Door_1"},
        {"counter at the int limit", {"Door_2147483647"}, "Door_2147483647", "Door_2147483648"},
    };
    // A parent of many children answers from its kept set of names: the same names either way.
    for (const int others : {0, 130}) {
        for (const Case& c : cases) {
            // The label and the count keep the parents' own names distinct, so no two rows share a
            // parent name.
            const auto parent = Make(std::string("parent ") + c.label + " " + std::to_string(others));
            // The filler names cannot match a requested or expected name, so they change the
            // number of children and not the outcome.
            for (int other = 0; other < others; ++other)
                Make("Other" + std::to_string(other), parent);
            // The siblings must get their names exactly as asked, or the row would not test the
            // collision it describes.
            for (const std::string& sibling : c.siblings)
                ASSERT_EQ(Make(sibling, parent)->GetName(), sibling) << c.label;
            const auto created = Make(c.requested, parent);
            ASSERT_TRUE(created) << c.label;
            EXPECT_EQ(created->GetName(), c.expected) << c.label << ", " << others << " other children";
        }
    }
}

TEST_F(HierarchyTest, ManyChildrenOfOneNameTakeTheFirstFreeCounter) {
    const auto parent = Make("Cells");
    // Two wide parents filled in turn, each with a child of its own in between, as a load
    // fills them: each keeps its own names.
    const auto more = Make("More");
    std::vector<std::shared_ptr<CHierarchyObject>> cells;
    for (int index = 0; index < 200; ++index) {
        cells.push_back(Make("Cell", parent));
        // Working on the second parent between two additions to the first would expose a name set
        // or counter shared by both.
        ASSERT_EQ(Make("Cell", more)->GetName(), index == 0 ? std::string("Cell") : "Cell_" + std::to_string(index));
        Make("Leaf", cells.back());
    }
    EXPECT_EQ(cells[0]->GetName(), "Cell");
    // Creation order and counter agree here, so cells[n] is Cell_n. The steps below rely on that
    // when they free names by index.
    for (int index = 1; index < 200; ++index)
        ASSERT_EQ(cells[static_cast<std::size_t>(index)]->GetName(), "Cell_" + std::to_string(index));
    // A freed name is taken again first, by a deletion, a rename or a move away.
    hierarchy->DeleteObjectByGuid(cells[5]->GetGuid());
    ASSERT_TRUE(cells[7]->Rename("Lamp"));
    const auto other = Make("Other");
    ASSERT_TRUE(hierarchy->ReparentObject(cells[60], other, false));
    // Numbers 5, 7 and 60 were freed above. They are used up from the lowest, and only then does
    // the run continue at 200, since 1 to 199 are taken.
    EXPECT_EQ(Make("Cell", parent)->GetName(), "Cell_5");
    EXPECT_EQ(Make("Cell", parent)->GetName(), "Cell_7");
    EXPECT_EQ(Make("Cell", parent)->GetName(), "Cell_60");
    EXPECT_EQ(Make("Cell", parent)->GetName(), "Cell_200");
    // A name given back by a rename is taken again, and a counter past the run starts anew.
    ASSERT_TRUE(cells[20]->Rename("Cell_500"));
    // Cell_499 is still free and is granted as asked. Only the second request has to count.
    EXPECT_EQ(Make("Cell_499", parent)->GetName(), "Cell_499");
    // Counting starts from 499: Cell_500 is held by the object just renamed, so 501 is the first
    // free number.
    EXPECT_EQ(Make("Cell_499", parent)->GetName(), "Cell_501");
    // The high counters do not move the search for plain Cell, which still finds the gap at 20.
    EXPECT_EQ(Make("Cell", parent)->GetName(), "Cell_20");
    // Lamp has been in use under this parent since cells[7] was renamed.
    EXPECT_EQ(Make("Lamp", parent)->GetName(), "Lamp_1");
}

// An object made without a parent causes the root to be made first. The root takes the hierarchy's
// name, or the name root if that is empty.
TEST_F(HierarchyTest, ParentlessObjectGoesUnderANewRoot) {
    struct Case {
        const char* hierarchyName;
        const char* rootName;
    };
    for (const Case c : {Case{"Castle", "Castle"}, Case{"", "root"}}) {
        const auto tree = MakeHierarchy(c.hierarchyName);
        // HasRoot only asks, whereas GetRoot would create the root and spoil the check.
        ASSERT_FALSE(tree->HasRoot());
        const auto object = tree->NewObject("Lamp", "CHierarchyObject", nullptr);
        ASSERT_TRUE(tree->HasRoot()) << c.rootName;
        const auto root = tree->GetRoot();
        EXPECT_EQ(root->GetClassName(), "CHierarchyRoot");
        EXPECT_EQ(root->GetName(), c.rootName);
        EXPECT_EQ(object->GetParent(), root);
        // A root answers 0 for itself and -1 for others, even for an object that is its child.
        EXPECT_EQ(root->GetIndexInParent(root.get()), 0);
        EXPECT_EQ(root->GetIndexInParent(object.get()), -1);
    }
}

// A root class object made without a parent becomes the root itself and is not put under the
// present one. The link moves to the newest, and the earlier root stays owned but is no longer
// reached through GetRoot.
TEST_F(HierarchyTest, SecondParentlessRootReplacesTheRootLink) {
    RecordingEditorModeListener listener;
    const auto first = Make("First", nullptr, "CHierarchyRoot");
    const auto second = Make("Second", nullptr, "CHierarchyRoot");
    EXPECT_EQ(hierarchy->GetRoot(), second);
    EXPECT_FALSE(first->GetParent());
    EXPECT_EQ(hierarchy->FindOwnedObject(first->GetGuid()), first) << "the first stays owned";
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    for (const std::string& report : listener.reports)
        EXPECT_NE(report.rfind("reparented", 0), 0u) << "a root gets no SetParent: " << report;
}

TEST_F(HierarchyTest, GetRootOfAFreshHierarchyMakesIt) {
    // Has to be asked before GetRoot, which creates the missing root. The second GetRoot at the
    // end must return that same object.
    EXPECT_TRUE(hierarchy->HasNoRoot());
    const auto root = hierarchy->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(DynamicCast<CHierarchyRoot>(root));
    EXPECT_TRUE(root->IsInHierarchy());
    EXPECT_EQ(hierarchy->GetRoot(), root);
}

TEST_F(HierarchyTest, UnknownClassCreatesNothing) {
    RecordingEditorModeListener listener;
    // Making the root up front keeps it out of the comparison: the count taken next already
    // includes it.
    const auto root = hierarchy->GetRoot();
    const std::size_t before = hierarchy->GetObjectCount();
    EXPECT_FALSE(Make("Ghost", root, "CNoSuchClass"));
    EXPECT_EQ(hierarchy->GetObjectCount(), before);
    EXPECT_EQ(root->GetChildCount(), 0u);
    for (const std::string& report : listener.reports)
        EXPECT_NE(report, "created Ghost");
}

TEST_F(HierarchyTest, ObjectsCarryTheGuidTagAndAreRegistered) {
    // The tag goes into identifiers generated afterwards, so it is set before the object is made.
    hierarchy->SetGuidTag(7);
    const auto object = Make("Tagged");
    EXPECT_EQ(object->GetGuid().trailing, 7u);
    EXPECT_EQ(FindObjectByGuid(object->GetGuid()), object);
    EXPECT_EQ(hierarchy->FindOwnedObject(object->GetGuid()), object);
}

// The last argument of CreateObject marks a load. During a load, an identifier bound to a live
// object is exchanged for a fresh one; otherwise the creation is refused. In both cases the live
// object keeps its entries.
TEST_F(HierarchyTest, LoadGivesAFreshIdentifierToOneAlreadyInUse) {
    const auto root = hierarchy->GetRoot();
    const auto live = Make("Live", root);
    const KYVE_GUID taken = live->GetGuid();
    const auto classInfo = FindClass("CHierarchyObject");

    const auto loaded = hierarchy->CreateObject(taken, "Loaded", classInfo, root, true);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(GuidEquals(loaded->GetGuid(), taken));
    EXPECT_EQ(hierarchy->FindOwnedObject(taken), live) << "the live object keeps its entry";
    EXPECT_EQ(FindObjectByGuid(taken), live);
    EXPECT_EQ(root->GetChildCount(), 2u);

    // Bound to a live object of another hierarchy: also fresh.
    const auto other = MakeHierarchy("Other");
    // This identifier is unknown to the first hierarchy, so the clash can only be noticed through
    // the process-wide registry.
    const auto foreign = other->NewObject("Foreign", "CHierarchyObject", nullptr);
    const auto second = hierarchy->CreateObject(foreign->GetGuid(), "Copy", classInfo, root, true);
    ASSERT_TRUE(second);
    EXPECT_FALSE(GuidEquals(second->GetGuid(), foreign->GetGuid()));
    EXPECT_EQ(FindObjectByGuid(foreign->GetGuid()), foreign);

    // A reserved identifier without an object is the load's own: kept.
    KYVE_GUID reserved = CreateGuid();
    // Reserved but bound to no object, so there is no clash and the loaded object may use it.
    ASSERT_TRUE(ReserveGuid(reserved));
    const auto third = hierarchy->CreateObject(reserved, "Reserved", classInfo, root, true);
    ASSERT_TRUE(third);
    EXPECT_TRUE(GuidEquals(third->GetGuid(), reserved));

    // Outside a load an owned identifier is refused, never replaced.
    EXPECT_FALSE(hierarchy->CreateObject(taken, "Clash", classInfo, root, false));
    EXPECT_EQ(hierarchy->FindOwnedObject(taken), live);
}

TEST_F(HierarchyTest, DestroyAllSkipsDetachedObjects) {
    RecordingEditorModeListener listener;
    const auto root = hierarchy->GetRoot();
    const auto room = Make("Room", root);
    const auto lamp = Make("Lamp", room);
    const auto door = Make("Door", root);
    // Gives the registry an entry, so that the zero count after DestroyAll proves it was emptied.
    hierarchy->RegisterName("Door");
    // Destroyed beforehand: detached, yet still listed under the root and owned.
    door->Destroy();
    // Drops the report of the door's own destruction. Otherwise the check at the end would find it
    // and blame DestroyAll.
    listener.reports.clear();

    hierarchy->DestroyAll();
    EXPECT_TRUE(hierarchy->HasNoRoot());
    EXPECT_EQ(hierarchy->GetRegisteredNameCount(), 0u);
    // The shared pointers held here keep the destroyed objects readable, so their names and
    // identifiers can still be asked for.
    for (const auto& object : {root, room, lamp}) {
        EXPECT_FALSE(object->IsInHierarchy()) << object->GetName();
        EXPECT_FALSE(FindObjectByGuid(object->GetGuid())) << object->GetName();
    }
    EXPECT_EQ(hierarchy->GetObjectCount(), 1u) << "only the detached object's entry is left";
    for (const std::string& report : listener.reports)
        EXPECT_NE(report, "destroyed Door") << "a detached object is passed over";
}

TEST_F(HierarchyTest, ClearTwiceDoesNothingTheSecondTime) {
    const auto object = Make("Lamp");
    // Kept so that the process-wide registry can be searched after Clear, which must remove the
    // entry there too.
    const KYVE_GUID guid = object->GetGuid();
    ASSERT_TRUE(hierarchy->IsAlive());
    hierarchy->Clear();
    EXPECT_FALSE(hierarchy->IsAlive());
    EXPECT_FALSE(hierarchy->IsClearing());
    EXPECT_EQ(hierarchy->GetEngineCoreLink(), nullptr);
    EXPECT_FALSE(object->IsInHierarchy());
    EXPECT_FALSE(FindObjectByGuid(guid));
    EXPECT_EQ(hierarchy->GetIterationRecordPool().GetRecordCount(), 0u);

    hierarchy->Clear();
    EXPECT_FALSE(hierarchy->IsAlive());
    EXPECT_FALSE(hierarchy->NewObject("Late", "CHierarchyObject", nullptr)) << "a cleared hierarchy makes nothing";
}

TEST_F(HierarchyTest, ClearedHierarchyIsFreedWithItsLastOutsideReference) {
    std::weak_ptr<CHierarchy> watch = hierarchy;
    // Taken before anything is made, so the final comparison covers the objects created below.
    const std::int64_t liveBefore = CHierarchyObject::GetLiveObjectCount();
    Make("A", Make("B"));
    hierarchy->Clear();
    // The fixture's list holds references to the objects. It must be emptied as well, or they
    // would outlive the hierarchy and the live count would stay higher.
    made.clear();
    hierarchy.reset();
    // An expired watch proves that no object or registry still holds a strong reference to the
    // hierarchy.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(CHierarchyObject::GetLiveObjectCount(), liveBefore);
}

TEST_F(HierarchyTest, NameRegistryListsNamesInByteOrder) {
    for (const char* name : {"b", "", "a", "B", "a"})
        hierarchy->RegisterName(name);
    // Upper case sorts before lower case in byte order. The repeated a appears once, and the empty
    // name is not recorded.
    EXPECT_EQ(hierarchy->GetRegisteredNames(), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(HierarchyTest, HandToOwnerReachesTheOwnersList) {
    const auto owner = MakeFakeOwner();
    const auto object = Make("Lamp");
    // Without an owner set, the call is harmless and nothing is kept for later: after SetOwner the
    // list holds one entry, from the second call.
    hierarchy->HandToOwner(object);
    EXPECT_TRUE(owner->registrationList.empty());
    hierarchy->SetOwner(owner);
    hierarchy->HandToOwner(object);
    ASSERT_EQ(owner->registrationList.size(), 1u);
    // The list stores weak references, so an entry has to be locked before it can be compared.
    EXPECT_EQ(owner->registrationList[0].lock(), object);
}

} // namespace
} // namespace Velto::Test
