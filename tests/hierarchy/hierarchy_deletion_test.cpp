// Deletion inside and outside an update, class change and the finishing of
// every running animation.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/visible_object.h"
#include "reflection/class_registration.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "support/hierarchy_doubles.h"
#include "tests/hierarchy/hierarchy_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A plain C++ subclass that runs a step of the test inside its own update.
class CUpdateProbe : public CHierarchyObject {
public:
    // The count goes up before the callback, so a step reading updates sees the current update
    // included. The callback runs ahead of the base update, while the hierarchy is still inside
    // its own pass, which is what makes a deletion there count as one made during an update.
    void Update(float seconds) override {
        ++updates;
        if (onUpdate)
            onUpdate();
        CHierarchyObject::Update(seconds);
    }
    int updates = 0;
    // An empty function means no step. The tests fill it with lambdas that capture their locals by
    // reference, and this object can outlive those locals through the fixture's kept list, so they
    // clear it once the update has run.
    std::function<void()> onUpdate;
};

// Animates for a given time; stopping it logs its name and may start another.
class CAnimatedProbe : public CHierarchyObject {
public:
    // The out parameter is written only when the answer is true; on false the caller's value stays
    // as it was.
    bool IsAnimating(float& remainingSeconds) const override {
        if (!animating)
            return false;
        remainingSeconds = remaining;
        return true;
    }
    // The flag drops before the callback runs, so a nested query already sees this object as
    // stopped and cannot pick it a second time. The log pointer is followed without a check and
    // must be set before anything can stop this object.
    void StopAnimations() override {
        animating = false;
        log->push_back(GetName());
        if (onStop)
            onStop();
    }
    bool animating = true;
    float remaining = 0.0f;
    // Borrowed from the test body, not owned.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onStop;
};

// A 2D class with an event group, the target of a class change.
class CEventPanel : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

VELTO_RTTI_CLASS(CEventPanel, CHierarchyObject2D, "CEventPanel", 4);

bool CEventPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // The name OnClick is what the class change test matches: its hidden child of that name
    // survives the change to this class, while the hidden child Secret, which no field here names,
    // is dropped.
    info->AddField(CreateValuelessField("Events", "OnClick"));
    return true;
}

class HierarchyDeletionTest : public HierarchyFixture {
protected:
    // Does by hand what is needed to place an object whose class cannot be made by name. The
    // object gets its guid first, then its name and hierarchy, and is linked last, so it is
    // complete by the time the tree can reach it. T needs a default constructor and must derive
    // from CHierarchyObject.
    template <class T>
    std::shared_ptr<T> Attach(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto object = std::make_shared<T>();
        object->AttachSelf(object, CreateGuid());
        object->SetName(name);
        object->SetHierarchy(hierarchy);
        kept.push_back(object);
        // The link has two sides, the parent's child list and the child's parent, and each is set
        // by its own call.
        parent->AddChild(object);
        object->SetParent(parent);
        return object;
    }

    // Plain C++ subclasses are not in the object table: the test owns them.
    std::vector<std::shared_ptr<CHierarchyObject>> kept;

    // The names come in child order, so comparing the result checks the place of each child as
    // well as its presence.
    std::vector<std::string> ChildNames(const std::shared_ptr<CHierarchyObject>& parent) const {
        std::vector<std::string> names;
        for (std::size_t index = 0; index < parent->GetChildCount(); ++index)
            names.push_back(parent->GetChild(index)->GetName());
        return names;
    }

    // Matches whole entries, so "destroyed Room" does not count a report about a longer name.
    std::size_t Count(const std::vector<std::string>& reports, const std::string& entry) const {
        return static_cast<std::size_t>(std::count(reports.begin(), reports.end(), entry));
    }
};

TEST_F(HierarchyDeletionTest, DeletingDuringAnUpdateDetachesAtOnceAndDestroysOnceAfterTheRootsUpdate) {
    RecordingEditorModeListener listener;
    const auto root = hierarchy->GetRoot();
    const auto probe = Attach<CUpdateProbe>("Probe", root);
    const auto room = Make("Room", root);
    Make("Chair", room);
    Make("Table", room);
    // Copied up front, because the callback and the checks after the destruction look the object
    // up by it.
    const KYVE_GUID roomGuid = room->GetGuid();
    std::vector<std::string> listedInUpdate;
    bool stillRegisteredInUpdate = false;
    // The results are stored in locals and checked after the update; only the count of reports
    // must be checked here, since by the end of the update it has changed.
    probe->onUpdate = [&] {
        hierarchy->DeleteObject(room);
        // The second request names the same object, already detached and waiting. It must add
        // nothing, which the single "destroyed Room" entry below confirms.
        hierarchy->DeleteObjectByGuid(roomGuid);
        listedInUpdate = ChildNames(root);
        stillRegisteredInUpdate = hierarchy->FindOwnedObject(roomGuid) != nullptr;
        EXPECT_EQ(Count(listener.reports, "destroyed Room"), 0u) << "destroyed during the update";
    };
    std::weak_ptr<CHierarchyObject> watch = room;
    const auto roomKeeper = room;
    hierarchy->Update(0.1f);
    // The lambda refers to locals of this body, so it must not stay behind in the probe.
    probe->onUpdate = nullptr;

    // Room is gone from the root's list at once, and Chair and Table went with it as its children.
    EXPECT_EQ(listedInUpdate, std::vector<std::string>({"Probe"}));
    // Detached is not yet unregistered: the look-up by guid still finds Room until the waiting
    // destruction runs after the update.
    EXPECT_TRUE(stillRegisteredInUpdate);
    EXPECT_EQ(Count(listener.reports, "destroyed Room"), 1u);
    const auto chair = std::find(listener.reports.begin(), listener.reports.end(), "destroyed Chair");
    const auto table = std::find(listener.reports.begin(), listener.reports.end(), "destroyed Table");
    const auto roomEntry = std::find(listener.reports.begin(), listener.reports.end(), "destroyed Room");
    // Positions in the report list stand for time, giving Room, Chair, Table.
    EXPECT_LT(roomEntry, chair) << "reported before its children are taken down";
    EXPECT_LT(chair, table) << "first child first";
    // The test still holds Room, so the destroyed object can be asked for its children; taking it
    // down has emptied the list.
    EXPECT_EQ(room->GetChildCount(), 0u);
    EXPECT_EQ(hierarchy->FindOwnedObject(roomGuid), nullptr);
    EXPECT_EQ(::Velto::FindObjectByGuid(roomGuid), nullptr);
    EXPECT_FALSE(hierarchy->IsPendingDeletion(roomGuid));
}

TEST_F(HierarchyDeletionTest, AnObjectDeletedBeforeItsAncestorInOneUpdateStillFindsItsAncestorsWhenDestroyed) {
    const auto root = hierarchy->GetRoot();
    const auto probe = Attach<CUpdateProbe>("Probe", root);
    std::shared_ptr<CHierarchyObject> row = Make("Row", root);
    std::shared_ptr<CHierarchyObject> cell = Make("Cell", row);
    // A 2D object looks up its scene through its parent links as it is destroyed.
    const auto leaf = Make("Leaf", cell, "CHierarchyObject2D");
    const KYVE_GUID rowGuid = row->GetGuid();
    // Only the hierarchy holds the row and its cell.
    row.reset();
    cell.reset();
    probe->onUpdate = [&] {
        // Leaf enters the queue before Row, its grandparent. Both Row and Cell must still be alive
        // when Leaf is taken down, or its parent links would lead to freed objects.
        hierarchy->DeleteObject(leaf);
        // Deleted by guid because capturing the pointer would keep Row alive and defeat the test.
        hierarchy->DeleteObjectByGuid(rowGuid);
    };
    hierarchy->Update(0.1f);
    probe->onUpdate = nullptr;
    EXPECT_EQ(hierarchy->FindOwnedObject(leaf->GetGuid()), nullptr);
    EXPECT_EQ(hierarchy->FindOwnedObject(rowGuid), nullptr);
    EXPECT_FALSE(hierarchy->IsPendingDeletion(leaf->GetGuid()));
}

TEST_F(HierarchyDeletionTest, DeletingOutsideAnUpdateDestroysChildrenFirstAndUnregisters) {
    RecordingEditorModeListener listener;
    const auto room = Make("Room");
    const auto chair = Make("Chair", room);
    const auto leg = Make("Leg", chair);
    Make("Table", room);
    const KYVE_GUID legGuid = leg->GetGuid();
    const std::size_t before = hierarchy->GetObjectCount();
    hierarchy->DeleteObject(room);

    std::vector<std::string> destroyed;
    // The listener records other events too, so only entries that begin with "destroyed " are
    // kept; rfind with position 0 tests just the start of the string.
    for (const auto& entry : listener.reports) {
        if (entry.rfind("destroyed ", 0) == 0)
            destroyed.push_back(entry);
    }
    // Depth first with each parent reported ahead of its children: Leg, below Chair, comes before
    // Table, the second child of Room.
    EXPECT_EQ(destroyed, std::vector<std::string>({"destroyed Room", "destroyed Chair", "destroyed Leg",
                                                   "destroyed Table"}));
    // Four objects leave the count: Room, Chair, Leg and Table.
    EXPECT_EQ(hierarchy->GetObjectCount(), before - 4);
    EXPECT_EQ(hierarchy->GetRoot()->FindChild("Room"), nullptr);
    EXPECT_EQ(::Velto::FindObjectByGuid(legGuid), nullptr);
    EXPECT_EQ(::Velto::FindObjectByGuid(room->GetGuid()), nullptr);
}

TEST_F(HierarchyDeletionTest, ObjectsOfAnotherHierarchyAndEmptyObjectsAreLeftAlone) {
    const auto other = MakeHierarchy("Other");
    const auto foreign = other->NewObject("Foreign", "CHierarchyObject", nullptr);
    // Three requests that must do nothing: an empty pointer, an object owned by another hierarchy,
    // and the guid of that object.
    hierarchy->DeleteObject(nullptr);
    hierarchy->DeleteObject(foreign);
    hierarchy->DeleteObjectByGuid(foreign->GetGuid());
    EXPECT_EQ(other->GetRoot()->FindChild("Foreign"), foreign);
    EXPECT_NE(other->FindOwnedObject(foreign->GetGuid()), nullptr);
}

TEST_F(HierarchyDeletionTest, ChangeObjectClassKeepsNameIdentifierPlaceAndValues) {
    const auto root = hierarchy->GetRoot();
    Make("First", root);
    const auto lamp = Make("Lamp", root, "CVisibleObject");
    Make("Last", root);
    // Shade and Secret differ only in the hidden flag, which decides whether a child moves to the
    // replacement or is dropped.
    const auto shade = Make("Shade", lamp);
    const auto secret = Make("Secret", lamp);
    secret->SetHidden(true);
    // Gives Visible a value other than the one a new object starts with, so the check on the
    // replacement can tell a copied value from a default.
    DynamicCast<CVisibleObject>(lamp)->Hide();
    const KYVE_GUID guid = lamp->GetGuid();

    // Neither of these two calls changes the tree: asking for the class the object already has
    // returns the same object, and an unknown class name returns empty. The list of children below
    // confirms it.
    EXPECT_EQ(hierarchy->ChangeObjectClass(lamp, "CVisibleObject"), lamp) << "own class";
    EXPECT_EQ(hierarchy->ChangeObjectClass(lamp, "CNoSuchClass"), nullptr);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>({"First", "Lamp", "Last"}));

    const auto replaced = hierarchy->ChangeObjectClass(lamp, "CHierarchyObject2D");
    ASSERT_TRUE(replaced);
    ASSERT_NE(replaced, lamp);
    EXPECT_NE(DynamicCast<CHierarchyObject2D>(replaced), nullptr);
    EXPECT_EQ(replaced->GetName(), "Lamp");
    EXPECT_TRUE(GuidEquals(replaced->GetGuid(), guid));
    EXPECT_EQ(ChildNames(root), std::vector<std::string>({"First", "Lamp", "Last"}));
    EXPECT_EQ(hierarchy->FindOwnedObject(guid), replaced);
    // Old and new object share one guid, so taking down the old one must not remove the entry that
    // now belongs to the new one.
    EXPECT_EQ(::Velto::FindObjectByGuid(guid), replaced) << "the identifier stays registered";
    EXPECT_FALSE(replaced->IsVisible()) << "the Visible value carried over";
    EXPECT_EQ(ChildNames(replaced), std::vector<std::string>({"Shade"})) << "a hidden child without a member is dropped";
    EXPECT_EQ(shade->GetParent(), replaced);
    EXPECT_EQ(lamp->GetChildCount(), 0u);
}

TEST_F(HierarchyDeletionTest, ChangeObjectClassCarriesGroupedFieldsConnectionsAndEventGroupHolders) {
    const auto root = hierarchy->GetRoot();
    const auto panel = DynamicCast<CHierarchyObject2D>(Make("Panel", root, "CHierarchyObject2D"));
    ASSERT_TRUE(panel);
    panel->SetPosition({3.0f, 4.0f});
    panel->SetRotation(0.5f);
    // Both children are hidden, so only their names set them apart: OnClick matches a field of
    // CEventPanel and Secret does not.
    for (const char* name : {"OnClick", "Secret"})
        Make(name, panel)->SetHidden(true);
    const auto watcher = DynamicCast<CVisibleObject>(Make("Watcher", root, "CVisibleObject"));
    ASSERT_TRUE(watcher);
    ASSERT_TRUE(panel->ConnectTrigger("OnHide", watcher, "Hide", false));

    const auto replaced = DynamicCast<CEventPanel>(hierarchy->ChangeObjectClass(panel, "CEventPanel"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetPosition().x, 3.0f) << "fields of a group carry over";
    EXPECT_EQ(replaced->GetRotation(), 0.5f);
    EXPECT_EQ(ChildNames(replaced), std::vector<std::string>({"OnClick"}))
        << "a hidden holder of an event group moves, other hidden children are dropped";
    // Hiding the replacement fires OnHide. The connection was made on the old panel, so the
    // watcher can only hide if it moved across.
    replaced->Hide();
    EXPECT_FALSE(watcher->IsVisibleLocal()) << "the event's connection came along";
}

TEST_F(HierarchyDeletionTest, ChangeObjectClassDuringAnUpdateDestroysTheOldObjectAfterTheUpdate) {
    RecordingEditorModeListener listener;
    const auto root = hierarchy->GetRoot();
    const auto probe = Attach<CUpdateProbe>("Probe", root);
    const auto lamp = Make("Lamp", root);
    std::shared_ptr<CHierarchyObject> replaced;
    probe->onUpdate = [&] {
        // The replacement takes its place inside the update, while the old Lamp is only detached
        // and waits for the end of the update to be destroyed.
        replaced = hierarchy->ChangeObjectClass(lamp, "CVisibleObject");
        EXPECT_EQ(Count(listener.reports, "destroyed Lamp"), 0u);
        // Two names rather than three: the new Lamp stands where the old one stood.
        EXPECT_EQ(ChildNames(root), std::vector<std::string>({"Probe", "Lamp"})) << "the old one left at once";
    };
    hierarchy->Update(0.1f);
    probe->onUpdate = nullptr;
    ASSERT_TRUE(replaced);
    EXPECT_EQ(Count(listener.reports, "destroyed Lamp"), 1u);
    // The old object is destroyed after the new one took over its guid, and the look-up must still
    // lead to the new one.
    EXPECT_EQ(hierarchy->FindOwnedObject(replaced->GetGuid()), replaced);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>({"Probe", "Lamp"}));
}

TEST_F(HierarchyDeletionTest, FinishAllAnimationsStopsTheEarliestFirstAndFinishesChainedAnimations) {
    const auto root = hierarchy->GetRoot();
    const auto probe = Attach<CUpdateProbe>("Probe", root);
    std::vector<std::string> log;
    const auto slow = Attach<CAnimatedProbe>("Slow", root);
    const auto fast = Attach<CAnimatedProbe>("Fast", root);
    const auto alsoFast = Attach<CAnimatedProbe>("AlsoFast", root);
    // StopAnimations writes through this pointer, so it must be set before the finishing starts.
    for (const auto& each : {slow, fast, alsoFast})
        each->log = &log;
    slow->remaining = 2.0f;
    fast->remaining = 1.0f;
    alsoFast->remaining = 1.0f;
    // Finishing Slow starts a new animation on a new object.
    slow->onStop = [&] {
        // The object joins the tree while the finishing is under way, and must be found and
        // stopped in the same call. It has no callback of its own, so the chain ends with it.
        const auto chained = Attach<CAnimatedProbe>("Chained", root);
        chained->log = &log;
        chained->remaining = 5.0f;
        hierarchy->NewObject("Marker", "CHierarchyObject", root);
    };
    std::vector<int> updatesAtStop;
    // Records how many updates had run when Fast was stopped; the expected 0 means the earliest
    // animations stop before the first update.
    fast->onStop = [&] { updatesAtStop.push_back(probe->updates); };

    // Slow is passed in but not exempt: it is stopped in its turn by remaining time, 1, 1, 2 and
    // then 5 for Chained. Fast and AlsoFast tie and keep their child order.
    hierarchy->FinishAllAnimations(slow);
    EXPECT_EQ(log, std::vector<std::string>({"Fast", "AlsoFast", "Slow", "Chained"}));
    EXPECT_EQ(updatesAtStop, std::vector<int>({0}));
    // Four objects were stopped but only three updates ran, as many as there are different
    // remaining times: 1, 2 and 5.
    EXPECT_EQ(probe->updates, 3);
    EXPECT_FALSE(hierarchy->IsFinishingAnimations());
    EXPECT_EQ(hierarchy->GetFinishingObject(), nullptr);

    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_EQ(probe->updates, 3) << "nothing animating runs no update";
}

TEST_F(HierarchyDeletionTest, TheInputServiceForgetsDestroyedObjectsAndFinishingClearsKeyStates) {
    RecordingInputServiceHook input;
    const auto room = Make("Room");
    Make("Leg", Make("Chair", room));
    hierarchy->DeleteObject(room);
    // The same parent-first order as the destruction reports.
    EXPECT_EQ(input.calls, std::vector<std::string>({"forget Room", "forget Chair", "forget Leg"}));

    input.calls.clear();
    hierarchy->FinishAllAnimations(nullptr);
    // The key states are cleared once even though nothing was animating.
    EXPECT_EQ(input.calls, std::vector<std::string>({"clear keeping"}));
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

TEST_F(HierarchyDeletionTest, AChildStillHeldAfterItsParentIsGoneReadsNoParent) {
    auto parent = DynamicCast<CHierarchyObject2D>(Make("Tile", hierarchy->GetRoot(), "CHierarchyObject2D"));
    auto child = DynamicCast<CHierarchyObject2D>(Make("Stone", parent, "CHierarchyObject2D"));
    ASSERT_TRUE(parent && child);
    parent->SetPosition({100.0f, 40.0f});
    child->SetPosition({5.0f, 6.0f});
    // 100 from the parent plus 5 of its own.
    ASSERT_EQ(child->GetPositionAbsolute().x, 105.0f);
    hierarchy->DeleteObject(parent);
    // Drops the test's own reference, so that it does not keep the parent alive for the child to
    // read.
    parent.reset();
    // The held child keeps its last place; moved, it stands where it is put, with no parent left
    // to read.
    EXPECT_FALSE(child->IsInHierarchy());
    EXPECT_EQ(child->GetPositionAbsolute().x, 105.0f);
    child->SetPosition({7.0f, 8.0f});
    // Now 7 and not 107: the old parent's offset plays no part any more.
    EXPECT_EQ(child->GetPositionAbsolute().x, 7.0f);
    EXPECT_EQ(child->GetPositionAbsolute().y, 8.0f);
}

} // namespace
} // namespace Velto::Test
