/*
 * Builds small trees in the fixture's hierarchy and checks the ways of finding objects in them: by
 * dotted path, by guid, by tree walk and by class. An object made without a parent goes below the
 * root, so the order of the Make calls fixes the child order. The walk visits a parent before its
 * children, and the collections are expected to list objects in that same order. Results are
 * turned into lists of names, so a comparison checks order as well as membership.
 */
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/visible_object.h"
#include "hierarchy_test_support.h"
#include "platform/com/com.h"
#include "reflection/rtti_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class HierarchyLookupTest : public HierarchyFixture {
protected:
    std::vector<std::string> Names(const std::vector<std::shared_ptr<CHierarchyObject>>& objects) {
        std::vector<std::string> names;
        // An empty pointer becomes "<empty>", which keeps it apart from an object whose name is
        // the empty string.
        for (const auto& object : objects)
            names.push_back(object ? object->GetName() : "<empty>");
        return names;
    }
    std::vector<std::string> Names(const CHierarchyObjectCollection& collection) {
        return Names(collection.GetObjects());
    }
};

TEST_F(HierarchyLookupTest, PathsFromTheRootOrBelowIt) {
    const auto root = hierarchy->GetRoot();
    root->SetName("Root");
    const auto menu = Make("Menu");
    const auto button = Make("Button", menu);
    // A child of the root named like the root: a one-name path still means the root.
    const auto rootNamesake = Make("Root");
    // Serves the paths with a trailing '.': "Menu." reaches this child, while "Menu.Button." finds
    // nothing because Button has no such child.
    Make("", menu);
    struct Case {
        const char* path;
        std::shared_ptr<CHierarchyObject> exact;
        std::shared_ptr<CHierarchyObject> noCase;
    };
    // A path may start with the root's name or with a child of the root. Ignoring case applies to
    // the root's name alone: "root.Menu.Button" is found that way, but "Root.menu.Button" and
    // "menu" are not. In "Root.Root" the first name is taken by the root, so the second one means
    // the child.
    const Case cases[] = {
        {"Menu.Button", button, button},
        {"Root.Menu.Button", button, button},
        {"Root", root, root},
        {"Menu", menu, menu},
        {"root.Menu.Button", nullptr, button},
        {"ROOT", nullptr, root},
        {"menu", nullptr, nullptr},
        {"Root.menu.Button", nullptr, nullptr},
        {"Menu.button", nullptr, nullptr},
        // A trailing '.' asks for a child with an empty name.
        {"Menu.Button.", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"Root.Root", rootNamesake, rootNamesake},
        {"Menu.Missing.Button", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hierarchy->FindObjectByPath(c.path), c.exact) << c.path;
        EXPECT_EQ(hierarchy->FindObjectByPathNoCase(c.path), c.noCase) << c.path;
    }
    // The empty-named child is found through a trailing '.' of its parent.
    ASSERT_TRUE(hierarchy->FindObjectByPath("Menu."));
    EXPECT_EQ(hierarchy->FindObjectByPath("Menu.")->GetName(), "");
}

TEST_F(HierarchyLookupTest, TheRootAnswersTheHierarchysName) {
    const auto map = MakeHierarchy("Map");
    const auto root = map->GetRoot();
    // The hierarchy's name covers the root's own: after this call the root still answers "Map",
    // and paths starting with "Own" find nothing.
    root->SetName("Own");
    const auto hall = map->NewObject("Hall", "CHierarchyObject", nullptr);
    EXPECT_EQ(root->GetName(), "Map");
    EXPECT_EQ(map->FindObjectByPath("Map.Hall"), hall);
    EXPECT_FALSE(map->FindObjectByPath("Own.Hall"));
    EXPECT_EQ(map->FindObjectByPathNoCase("MAP"), root);
    // Without a hierarchy name the root's own name counts.
    EXPECT_EQ(hierarchy->GetRoot()->GetName(), "root");
}

TEST_F(HierarchyLookupTest, GuidLookUpStaysInsideTheHierarchy) {
    const auto other = MakeHierarchy("Other");
    const auto mine = Make("Mine");
    const auto theirs = other->NewObject("Theirs", "CHierarchyObject", nullptr);
    EXPECT_EQ(hierarchy->FindObjectByGuid(mine->GetGuid()), mine);
    // The object exists, but in the other hierarchy, so this one must not hand it out.
    EXPECT_FALSE(hierarchy->FindObjectByGuid(theirs->GetGuid()));
    EXPECT_EQ(other->FindObjectByGuid(theirs->GetGuid()), theirs);
    EXPECT_FALSE(hierarchy->FindObjectByGuid(CreateGuid()));
    // The test still holds the object after the deletion, which shows that a living pointer alone
    // does not keep a guid findable.
    const KYVE_GUID gone = mine->GetGuid();
    hierarchy->DeleteObjectByGuid(gone);
    EXPECT_FALSE(hierarchy->FindObjectByGuid(gone));
}

TEST_F(HierarchyLookupTest, ARepeatedGuidSequencePassesOverTheGuidsOfLivingObjects) {
    // A replay starts the seeded sequence again while objects made from it still live.
    SetGuidSequence(7);
    const auto first = Make("First");
    const auto second = Make("Second");
    // Starting again from 7 would give Third the guid of First and Fourth that of Second, unless
    // guids already in use are passed over.
    SetGuidSequence(7);
    const auto third = Make("Third");
    const auto fourth = Make("Fourth");
    // The sequence is set through free functions and not on the hierarchy, so it is ended here
    // rather than left on for code that runs later.
    ClearGuidSequence();
    for (const auto& later : {third, fourth})
        for (const auto& earlier : {first, second})
            EXPECT_FALSE(later->GetGuid() == earlier->GetGuid()) << later->GetName() << " repeats " << earlier->GetName();
    EXPECT_EQ(hierarchy->FindObjectByGuid(first->GetGuid()), first);
    EXPECT_EQ(hierarchy->FindObjectByGuid(second->GetGuid()), second);
    EXPECT_EQ(hierarchy->FindObjectByGuid(third->GetGuid()), third);
}

TEST_F(HierarchyLookupTest, WalkSkipsObjectsDestroyedBeforeTheyAreReached) {
    const auto a = Make("A");
    Make("A1", a);
    const auto a2 = Make("A2", a);
    // Only the guid is kept, so the test holds no pointer that would keep B alive after its
    // deletion.
    const KYVE_GUID b = Make("B")->GetGuid();
    Make("B1", hierarchy->FindObjectByGuid(b));
    std::vector<std::string> visited;
    // The condition declares the object and ends the loop once the walk has nothing left to give.
    for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); auto object = walk.Current(); walk.Next()) {
        visited.push_back(object->GetName());
        if (object->GetName() == "A1") {
            hierarchy->DeleteObjectByGuid(b);
            // Under an object not reached yet: visited.
            Make("A2x", a2);
            // Under one already passed: not visited.
            Make("late", a);
        }
    }
    // B and B1 were deleted before their turn. A2x hangs below A2, which was still to come, so it
    // is seen. The child "late" is not, although its parent A was visited, because A had already
    // been passed when it was added.
    EXPECT_EQ(visited, (std::vector<std::string>{"root", "A", "A1", "A2", "A2x"}));
    std::vector<std::string> none;
    // A walk without a start object is empty from the first call.
    for (CHierarchyTreeWalk walk(nullptr); auto object = walk.Current(); walk.Next())
        none.push_back(object->GetName());
    EXPECT_TRUE(none.empty());
}

TEST_F(HierarchyLookupTest, CollectionsFollowTheWalkOrder) {
    const auto panel = Make("Panel", nullptr, "CHierarchyObject2D");
    const auto plain = Make("Plain", panel);
    Make("Icon", plain, "CHierarchyObject2D");
    Make("Shade", nullptr, "CVisibleObject");

    const auto visible = hierarchy->CollectObjectsOfClass(ClassInfoOf<CVisibleObject>());
    ASSERT_TRUE(visible);
    // Classes derived from CVisibleObject count as well, so the 2D objects are in the list. Plain
    // does not match, but the search goes on below it and finds Icon.
    EXPECT_EQ(Names(*visible), (std::vector<std::string>{"Panel", "Icon", "Shade"}));

    // No class gives an empty collection here, not an empty pointer; CollectDescendantsOfClass,
    // further down, returns an empty pointer instead.
    const auto none = hierarchy->CollectObjectsOfClass(nullptr);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetCount(), 0u);

    const auto bySchema = hierarchy->CollectObjectsOfSchemaClass(panel);
    // The object passed in serves as the example of the class: Panel is 2D, so Shade, which is
    // only a CVisibleObject, is left out.
    EXPECT_EQ(Names(*bySchema), (std::vector<std::string>{"Panel", "Icon"}));
    EXPECT_EQ(hierarchy->CollectObjectsOfSchemaClass(nullptr)->GetCount(), 0u);

    // Starts with an entry already in it to show that the call replaces the contents: Panel
    // appears once, in its place after the root.
    std::vector<std::shared_ptr<CHierarchyObject>> all{panel};
    hierarchy->CollectAllObjects(all);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"root", "Panel", "Plain", "Icon", "Shade"}));

    const auto descendants = panel->CollectDescendantsOfClass(ClassInfoOf<CHierarchyObject2D>());
    // The object the search starts from is part of the result.
    EXPECT_EQ(Names(*descendants), (std::vector<std::string>{"Panel", "Icon"}));
    EXPECT_FALSE(panel->CollectDescendantsOfClass(nullptr));

    // Collections are snapshots sharing ownership.
    CHierarchyObjectCollection both;
    both.Append(*visible);
    // Appending a collection to itself must double it, 3 plus 3, without reading from a list that
    // is growing at the same time.
    both.Append(both);
    EXPECT_EQ(both.GetCount(), 6u);
    // The valid indexes are 0 to 5; one past the end gives an empty pointer.
    EXPECT_FALSE(both.GetItem(6));
    std::vector<std::pair<std::string, std::string>> pairs;
    EXPECT_TRUE(hierarchy->CollectAllPropertyPairs(pairs));
}

} // namespace
} // namespace Velto::Test
