/*
 * Builds small object trees and checks when a move is accepted or refused, how the tree looks
 * afterwards and which hooks the moved objects hear. Moves go through MoveObject,
 * MoveObjectToHierarchy, ReparentObject and an object's own Reparent. CHookedObject writes its
 * hooks into one static list that outlives a test, so the fixture clears it at the start and the
 * tests clear it again just before the move they study. Moves between trees are also checked
 * through guid lookups.
 */
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy_test_support.h"
#include "reflection/class_registration.h"
#include "reflection/guid_registry.h"
#include "support/hierarchy_doubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// Logs its activation hooks and ancestor changes into a shared list.
class CHookedObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // One list serves all instances, so the order of the entries is the order of the calls across
    // the whole tree.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    void OnActivate() override { Log().push_back("activate " + GetName()); }
    void OnActivatedLate() override { Log().push_back("late " + GetName()); }
    void OnDeactivate() override { Log().push_back("deactivate " + GetName()); }
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& moved, std::int32_t depth) override {
        Log().push_back("ancestor " + GetName() + " " + moved->GetName() + " " + std::to_string(depth));
    }
};
VELTO_RTTI_CLASS(CHookedObject, CHierarchyObject, "CHookedObject", 0);

namespace {

class HierarchyMoveTest : public HierarchyFixture {
protected:
    void SetUp() override {
        HierarchyFixture::SetUp();
        CHookedObject::Log().clear();
    }
    std::shared_ptr<CHierarchyObject> Hooked(const std::shared_ptr<CHierarchy>& tree, const std::string& name,
                                             const std::shared_ptr<CHierarchyObject>& parent) {
        return tree->NewObject(name, "CHookedObject", parent);
    }
};

TEST_F(HierarchyMoveTest, MoveIsRefusedOnANameClashAndOntoTheOwnParent) {
    const auto root = hierarchy->GetRoot();
    const auto kitchen = Make("Kitchen", root);
    const auto hall = Make("Hall", root);
    const auto kitchenDoor = Make("Door", kitchen);
    const auto hallDoor = Make("Door", hall);

    // Names are compared among the children of the new parent: Hall already has a Door, so the
    // move fails and both rooms keep what they had.
    EXPECT_FALSE(hierarchy->MoveObject(kitchenDoor, hall)) << "Hall has a Door";
    EXPECT_EQ(kitchenDoor->GetParent(), kitchen);
    EXPECT_EQ(hall->GetChildCount(), 1u);
    EXPECT_FALSE(hierarchy->MoveObject(kitchenDoor, kitchen)) << "its own parent has its name";
    // The same request gets two answers: MoveObject refuses it and Reparent accepts it. In both
    // cases Kitchen keeps one Door entry.
    EXPECT_TRUE(kitchenDoor->Reparent(kitchen, false)) << "Reparent answers true before asking";
    EXPECT_EQ(kitchen->GetChildCount(), 1u);

    EXPECT_TRUE(hierarchy->MoveObject(hallDoor, kitchenDoor));
    EXPECT_EQ(hallDoor->GetFullPath(), "root.Kitchen.Door.Door");
    EXPECT_EQ(hall->GetChildCount(), 0u);
}

TEST_F(HierarchyMoveTest, MoveUnderItselfOrADescendantIsRefused) {
    const auto root = hierarchy->GetRoot();
    const auto room = Make("Room", root);
    const auto shelf = Make("Shelf", room);
    const auto box = Make("Box", shelf);
    const auto other = MakeHierarchy("Other");
    // The targets are the object itself, its child and its grandchild; accepting one of them would
    // close a cycle and cut the subtree off from the root. Each of the three calls must refuse.
    for (const auto& target : {room, shelf, box}) {
        EXPECT_FALSE(hierarchy->MoveObject(room, target)) << target->GetName();
        EXPECT_FALSE(hierarchy->MoveObjectToHierarchy(room, target)) << target->GetName();
        EXPECT_FALSE(room->Reparent(target, false)) << target->GetName();
    }
    EXPECT_EQ(room->GetParent(), root);
    EXPECT_EQ(box->GetFullPath(), "root.Room.Shelf.Box");
}

TEST_F(HierarchyMoveTest, MovedSubtreeHearsOfItsNewAncestorsByDepth) {
    const auto root = hierarchy->GetRoot();
    const auto target = Make("Target", root);
    const auto moved = Hooked(hierarchy, "Moved", root);
    const auto child = Hooked(hierarchy, "Child", moved);
    Hooked(hierarchy, "Grandchild", child);
    CHookedObject::Log().clear();
    ASSERT_TRUE(hierarchy->MoveObject(moved, target));
    // Depth is counted from the moved object: its child hears 1, its grandchild 2, parents first.
    // Moved logs too, but gets no entry for its own move.
    EXPECT_EQ(CHookedObject::Log(),
              (std::vector<std::string>{"ancestor Child Moved 1", "ancestor Grandchild Moved 2"}));
    EXPECT_FALSE(hierarchy->IsCollectionValid());
}

TEST_F(HierarchyMoveTest, MoveBetweenHierarchiesFollowsTheTargetsActiveFlag) {
    struct Case {
        const char* label;
        bool sourceActive;
        bool targetActive;
        std::vector<std::string> expected;
    };
    // Hooks run where the two active flags differ. The parent is served before its child, and on
    // activation both hooks of the parent come before the first one of the child.
    const Case cases[] = {
        {"active to inactive", true, false, {"deactivate Moved", "deactivate Child"}},
        {"inactive to active", false, true, {"activate Moved", "late Moved", "activate Child", "late Child"}},
        {"active to active", true, true, {}},
        {"inactive to inactive", false, false, {}},
    };
    for (const Case& c : cases) {
        const auto source = MakeHierarchy("Source");
        const auto target = MakeHierarchy("Target");
        const auto moved = Hooked(source, "Moved", nullptr);
        const auto child = Hooked(source, "Child", moved);
        const auto place = target->NewObject("Place", "CHierarchyObject", nullptr);
        if (c.sourceActive)
            source->Activate();
        if (c.targetActive)
            target->Activate();
        // Activating a tree logs hooks for the objects already in it, so the list is emptied
        // between the setup and the move.
        CHookedObject::Log().clear();

        ASSERT_TRUE(source->ReparentObject(moved, place, false)) << c.label;
        std::vector<std::string> hooks;
        for (const std::string& entry : CHookedObject::Log()) {
            // With start 0, rfind looks at position 0 alone, so this is a prefix test. Ancestor
            // entries are left out because the table lists activation hooks.
            if (entry.rfind("ancestor", 0) != 0)
                hooks.push_back(entry);
        }
        EXPECT_EQ(hooks, c.expected) << c.label;
        EXPECT_EQ(moved->GetParent(), place) << c.label;
        EXPECT_EQ(moved->GetHierarchy(), target) << c.label;
        EXPECT_EQ(child->GetHierarchy(), target) << c.label;
        // The call names the parent alone, yet the child's ownership by guid has to change trees
        // with it, while the lookup across hierarchies still finds the same object.
        EXPECT_EQ(target->FindOwnedObject(child->GetGuid()), child) << c.label;
        EXPECT_FALSE(source->FindOwnedObject(moved->GetGuid())) << c.label;
        EXPECT_EQ(FindObjectByGuid(child->GetGuid()), child) << c.label;
        EXPECT_EQ(source->GetRoot()->GetChildCount(), 0u) << c.label;
    }
}

TEST_F(HierarchyMoveTest, CrossMoveIsRefusedForAClashOrAnObjectQueuedForDeletion) {
    const auto target = MakeHierarchy("Target");
    const auto place = target->NewObject("Place", "CHierarchyObject", nullptr);
    target->NewObject("Lamp", "CHierarchyObject", place);
    const auto lamp = Make("Lamp");
    EXPECT_FALSE(hierarchy->MoveObjectToHierarchy(lamp, place)) << "name clash";

    // An object that deletes a sibling and then tries to move it away, while updating.
    class CDeleter : public CHierarchyObject {
    public:
        void Update(float seconds) override {
            // The deletion is asked for during an update, so the object is queued and still exists
            // when the move is tried. Resetting victim makes this block run once.
            if (auto tree = GetOwningHierarchy(); tree && victim) {
                tree->DeleteObjectByGuid(victim->GetGuid());
                moved = tree->MoveObjectToHierarchy(victim, destination);
                victim.reset();
            }
            CHierarchyObject::Update(seconds);
        }
        std::shared_ptr<CHierarchyObject> victim;
        std::shared_ptr<CHierarchyObject> destination;
        // Starts as true, so the false expected later proves both that the block ran and that the
        // move was refused.
        bool moved = true;
    };
    // A plain C++ subclass: created by the hierarchy as a CHierarchyObject would be.
    const auto root = hierarchy->GetRoot();
    const auto victim = Make("Victim", root);
    auto deleter = std::make_shared<CDeleter>();
    deleter->AttachSelf(deleter, CreateGuid());
    deleter->SetHierarchy(hierarchy);
    root->AddChild(deleter);
    deleter->victim = victim;
    deleter->destination = place;

    const KYVE_GUID victimGuid = victim->GetGuid();
    std::weak_ptr<CHierarchyObject> watch = victim;
    hierarchy->Update(0.1f);
    EXPECT_FALSE(deleter->moved);
    EXPECT_EQ(place->GetChildCount(), 1u);
    EXPECT_FALSE(FindObjectByGuid(victimGuid)) << "destroyed after the update";
    root->RemoveChild(deleter.get());
}

} // namespace
} // namespace Velto::Test
