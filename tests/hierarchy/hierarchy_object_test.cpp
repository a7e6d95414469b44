/*
 * Checks how scene objects behave inside a hierarchy: creation hooks, update walks, reordering,
 * name and class queries, input targeting, delayed calls, sounds, notifications, deletion and the
 * live object count. Recording doubles append what happens to them to one process-wide event log,
 * and the tests compare that log, or the records of fake owners, listeners and hooks, with exact
 * expected sequences. The fixture clears the log before each of its tests, and tests clear it
 * again whenever set-up work would otherwise mix with the step under test. Table-driven cases that
 * build their own tree also assign it to the fixture's hierarchy member, since the helpers and
 * edits work through that member.
 */
#include "hierarchy/hierarchy_object.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_root.h"
#include "hierarchy/visible_object.h"
#include "hierarchy_test_support.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "support/hierarchy_doubles.h"
#include "support/scene_double.h"
#include "support/widget_double.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Velto::Test {

// Returns the one log by reference, so callers can both append and clear. It is a function-local
// static, built on first use, and it outlives every test; without a clear, entries of one step
// show up in the next comparison. Access isn't locked, so it is for single-threaded tests.
std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

// The update entries of the log, the root's own first entry left out.
std::vector<std::string> ChildUpdates() {
    std::vector<std::string> updates;
    for (const std::string& entry : EventLog()) {
        // With a start position of 0, rfind can only match at the front, so this is a prefix test:
        // "update A" passes, while "activate" and "created registered" don't. The exact comparison
        // then drops the recorder named Parent, which holds the children under test.
        if (entry.rfind("update ", 0) == 0 && entry != "update Parent")
            updates.push_back(entry);
    }
    return updates;
}

// Records the creation hooks, each with what the object could see then.
class CRecordingObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnCreated(bool whileLoading) override {
        // Looks the object up by its own guid while the hook is still running, so the entry tells
        // whether registration came before or after the hook.
        const bool registered = FindObjectByGuid(GetGuid()) == LockSelf();
        // Builds one entry from four independent facts. An object that is registered and in a
        // hierarchy but has no parent yet gives "created registered in-hierarchy"; a suffix that
        // is absent is as much part of the expectation as one that is present.
        EventLog().push_back(std::string("created") + (whileLoading ? " loading" : "") +
                             (registered ? " registered" : "") + (GetHierarchy() ? " in-hierarchy" : "") +
                             (GetParent() ? " parented" : ""));
    }
    void OnActivate() override { EventLog().push_back("activate"); }
    void OnActivatedLate() override { EventLog().push_back("late"); }
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override {
        // The base call comes first, so "attached" is logged once the parent change is done. The
        // entry is written for every call, whatever parent is passed.
        CHierarchyObject::SetParent(parent);
        EventLog().push_back("attached");
    }
    void Update(float seconds) override {
        EventLog().push_back("update " + GetName());
        // The hook runs after the entry is logged but before the base update. An edit made here
        // therefore lands in the middle of the parent's walk over its children, and ahead of this
        // object's own child walk.
        if (onUpdate)
            onUpdate(*this);
        CHierarchyObject::Update(seconds);
    }
    // Keeps the field itself instead of a log entry, so a test can count deliveries apart from the
    // event log.
    void OnNotification(const std::shared_ptr<CClassField>& field) override { notified.push_back(field); }

    std::function<void(CRecordingObject&)> onUpdate;
    std::vector<std::shared_ptr<CClassField>> notified;
    int calls = 0;
    // Count and Add are the targets of the two delayed-call forms, one without an argument and one
    // with. Both change the same counter, so its final value shows which of them ran.
    void Count() { ++calls; }
    void Add(int amount) { calls += amount; }
};
// The quoted name is what the tests hand to Make to get an object of this class, so the two
// spellings must stay equal.
VELTO_RTTI_CLASS(CRecordingObject, CHierarchyObject, "CRecordingObject", 0);

// Stand-ins of the higher layers' classes, under their registered names.
VELTO_RTTI_CLASS(CRecordingWidget, CWidget, "CRecordingWidget", 0);

VELTO_RTTI_CLASS(CSceneStandIn, CBaseScene2D, "CSceneStandIn", 0);

// A recording widget whose hit test runs code first, as a game's override may.
class CEditingWidget : public CRecordingWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool ContainsPoint(const vec2& point) const override {
        if (onTest) {
            // The callable is moved into a local before it runs. The member is then free to be
            // reassigned during the call, and a nested hit test on this widget doesn't start the
            // edit again.
            const std::function<void()> run = std::move(onTest);
            // A moved-from std::function is valid but its content is unspecified, so it is emptied
            // explicitly. This is what makes the hook fire once: later hit tests go straight to
            // the base class.
            onTest = nullptr;
            run();
        }
        return CRecordingWidget::ContainsPoint(point);
    }

    // Mutable because the const hit test has to consume the hook.
    mutable std::function<void()> onTest;
};
VELTO_RTTI_CLASS(CEditingWidget, CRecordingWidget, "CEditingWidget", 0);


namespace {

// A field of the given value kind only.
class KindField final : public CClassField {
public:
    // Sets the kind directly on the inherited member, with an empty first name and zeros for the
    // rest, as the notification test varies nothing but the kind.
    KindField(const std::string& name, std::int32_t kind) : CClassField("", name, 0, 0) { valueKind_ = kind; }
};

// Installs itself as the editor listener for exactly its own lifetime, so declaring one in a test
// is enough and the destructor uninstalls it. Only creation is logged; the other callbacks are
// empty so that they can't disturb the expected order.
class LoggingListener final : public IEditorModeListner {
public:
    LoggingListener() { SetEditorModeListener(this); }
    ~LoggingListener() override { SetEditorModeListener(nullptr); }
    void OnObjectDeleted(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectCreated(const std::shared_ptr<CHierarchyObject>&) override { EventLog().push_back("reported"); }
    void OnPropertyChanged(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<IProperty>&) override {}
    void ShowMessage(std::int32_t, const std::string&, const std::string&) override {}
    void OnObjectReparented(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&,
                            const std::shared_ptr<IHierarchy>&) override {}
    void OnObjectMovedBackward(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectMovedForward(const std::shared_ptr<CHierarchyObject>&) override {}
    void OnObjectRenamed(const std::shared_ptr<CHierarchyObject>&) override {}
};

class HierarchyObjectTest : public HierarchyFixture {
protected:
    void SetUp() override {
        HierarchyFixture::SetUp();
        // Runs after the base set-up, so anything logged while the fixture builds its tree is
        // dropped as well.
        EventLog().clear();
    }
    std::shared_ptr<CRecordingObject> Recording(const std::string& name,
                                                const std::shared_ptr<CHierarchyObject>& parent) {
        // The cast gives access to the recorder's own members such as onUpdate and notified, which
        // the object returned by Make doesn't offer through its base type.
        return DynamicCast<CRecordingObject>(Make(name, parent, "CRecordingObject"));
    }
    std::shared_ptr<CRecordingWidget> Widget(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        return DynamicCast<CRecordingWidget>(Make(name, parent, "CRecordingWidget"));
    }
};

TEST_F(HierarchyObjectTest, CreationHooksRunInOrder) {
    const auto root = hierarchy->GetRoot();
    // Must exist before the first object is made, or "reported" would be missing from the first
    // expected sequence.
    LoggingListener listener;
    Recording("Idle", root);
    // No "parented" in the first entry: the creation hook runs before the parent is set, and
    // "attached" follows it. The editor report comes last, when the object is already in place.
    // Since the hierarchy isn't active yet, neither activation hook appears.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"created registered in-hierarchy", "attached", "reported"}));

    EventLog().clear();
    hierarchy->Activate();
    // Drops whatever activating the hierarchy logged for objects that already exist, such as Idle,
    // so that only the creation of Active is compared.
    EventLog().clear();
    Recording("Active", root);
    // In an active hierarchy both activation hooks run between creation and attachment, so code in
    // OnActivate can't count on the parent being set yet.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"created registered in-hierarchy", "activate", "late", "attached",
                                                    "reported"}));

    EventLog().clear();
    // The last argument marks the object as being loaded, which reaches the hook as whileLoading.
    // Only the first entry is checked, so this case says nothing about the order of the later
    // hooks when loading.
    hierarchy->CreateObject(CreateGuid(), "Loaded", ClassInfoOf<CRecordingObject>(), root, true);
    ASSERT_FALSE(EventLog().empty());
    EXPECT_EQ(EventLog().front(), "created loading registered in-hierarchy");
}

// The passes' members are laid out by cache line: an object made by its class starts on one,
// whatever its size, and is freed with the same alignment (the sanitizer checks the pairing).
TEST_F(HierarchyObjectTest, MadeObjectsStartOnACacheLine) {
    const auto root = hierarchy->GetRoot();
    // Classes of different sizes, both library classes and test doubles, so that alignment isn't
    // just a by-product of one particular size.
    const char* const classes[] = {"CHierarchyObject", "CHierarchyObject2D", "CRecordingObject", "CRecordingWidget"};
    for (const char* className : classes) {
        SCOPED_TRACE(className);
        for (int index = 0; index < 4; ++index) {
            const auto object = Make(std::string(className) + std::to_string(index), root, className);
            ASSERT_NE(object, nullptr);
            // The remainder by 64 is 0 only when the address is a multiple of the line size; an
            // object at offset 16 in a line would give 16 and fail.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object.get()) % 64, 0u);
            // The local pointer still holds a reference here, so the memory can be released at the
            // end of this iteration at the earliest.
            hierarchy->DeleteObject(object);
        }
    }
}

// The rule under test: a walk visits the children present when it began, even ones removed
// meanwhile, and never ones added meanwhile. Changes show in the next walk. For example, B removes
// C by index 2, yet the first pass still updates A, B and C, and the second only A and B.
TEST_F(HierarchyObjectTest, UpdateWalkVisitsExactlyTheChildrenItStartedWith) {
    struct Case {
        const char* label;
        // What the second child does during its update.
        std::function<void(CHierarchyObject& parent, CRecordingObject& second)> edit;
        std::vector<std::string> firstPass;
        // Left empty where the second pass isn't checked; the loop then goes on to the next case.
        std::vector<std::string> secondPass;
    };
    const Case cases[] = {
        {"add at the second child",
         [this](CHierarchyObject& parent, CRecordingObject&) { Recording("New", parent.GetSelf()); },
         {"update A", "update B", "update C"},
         {"update A", "update B", "update C", "update New"}},
        {"remove the current child",
         [this](CHierarchyObject&, CRecordingObject& second) { hierarchy->DeleteObjectByGuid(second.GetGuid()); },
         {"update A", "update B", "update C"},
         {"update A", "update C"}},
        {"remove the next child",
         [](CHierarchyObject& parent, CRecordingObject&) { parent.RemoveChildAt(2); },
         {"update A", "update B", "update C"},
         {"update A", "update B"}},
        {"add many so the live list reallocates",
         [this](CHierarchyObject& parent, CRecordingObject&) {
             // Takes the list from 3 children to 43 while it is being walked. A walk that kept
             // pointers or iterators into the live list would be left with dangling ones after a
             // reallocation.
             for (int i = 0; i < 40; ++i)
                 Make("Extra" + std::to_string(i), parent.GetSelf());
         },
         {"update A", "update B", "update C"},
         {}},
    };
    for (const Case& c : cases) {
        const auto tree = MakeHierarchy();
        // The edit lambdas captured the fixture, not this tree. Without the assignment, the case
        // that deletes by guid would look in the previous hierarchy and leave B in place.
        hierarchy = tree;
        const auto parent = Recording("Parent", tree->GetRoot());
        Recording("A", parent);
        const auto second = Recording("B", parent);
        Recording("C", parent);
        bool edited = false;
        // Captures by reference are fine because both updates run inside this iteration, while
        // parent, edited and the case are alive.
        second->onUpdate = [&](CRecordingObject& self) {
            // Limits the edit to the first pass. Otherwise the second pass would edit again, for
            // instance by taking out another child, and its expectation would no longer show the
            // effect of one edit.
            if (!edited) {
                edited = true;
                c.edit(*parent, self);
            }
        };
        // Making the four recorders has already logged their creation and attachment.
        EventLog().clear();
        tree->Update(0.016f);
        EXPECT_EQ(ChildUpdates(), c.firstPass) << c.label;
        if (c.secondPass.empty())
            continue;
        EventLog().clear();
        tree->Update(0.016f);
        EXPECT_EQ(ChildUpdates(), c.secondPass) << c.label;
    }
}

TEST_F(HierarchyObjectTest, NestedWalksKeepTheirRecordsWhileThePoolGrows) {
    // Each level adds a sibling during its update: every walk takes a snapshot
    // while deeper walks add records to the pool.
    const auto root = hierarchy->GetRoot();
    // Builds a ladder: the root holds L0 and S0, L0 holds L1 and S1, and so on down to L19 and
    // S19. That makes 40 recorders, with each walk nested in the one above.
    std::shared_ptr<CHierarchyObject> parent = root;
    std::vector<std::shared_ptr<CRecordingObject>> chain;
    for (int depth = 0; depth < 20; ++depth) {
        auto level = Recording("L" + std::to_string(depth), parent);
        Recording("S" + std::to_string(depth), parent);
        // The init-capture fixes the parent of this level, as the variable moves down the chain at
        // the end of each pass. It is weak so that a child's hook doesn't keep its own parent
        // alive.
        level->onUpdate = [this, parentRef = std::weak_ptr<CHierarchyObject>(parent)](CRecordingObject&) {
            if (auto p = parentRef.lock())
                Make("Added", p);
        };
        chain.push_back(level);
        parent = level;
    }
    EventLog().clear();
    hierarchy->Update(0.016f);
    std::size_t updates = 0;
    for (const std::string& entry : EventLog())
        updates += entry.rfind("update ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(updates, 40u) << "each level once, each sibling once, no added object";
    // While L19 updates, the walks of the root and of L0 to L18 are all still open, 20 at once, so
    // the pool must have grown to at least that many records.
    EXPECT_GE(hierarchy->GetIterationRecordPool().GetRecordCount(), 20u);
    // Once the outermost walk is over, each record must be free again; a difference would mean
    // that a walk kept its record.
    EXPECT_EQ(hierarchy->GetIterationRecordPool().GetFreeCount(),
              hierarchy->GetIterationRecordPool().GetRecordCount());
}

TEST_F(HierarchyObjectTest, ReorderBoundaries) {
    RecordingEditorModeListener listener;
    const auto parent = Make("Parent");
    const auto a = Make("A", parent);
    const auto b = Make("B", parent);
    const auto c = Make("C", parent);
    const auto stranger = Make("Stranger");
    // Joins the children's names in list order, so that a whole arrangement can be compared as one
    // short string.
    auto order = [&] {
        std::string names;
        for (CHierarchyObject* child : parent->GetChildren())
            names += child->GetName();
        return names;
    };
    // Drops the reports caused by building the tree, leaving those of the moves alone.
    listener.reports.clear();
    struct Case {
        const char* label;
        std::function<bool()> move;
        bool expected;
        const char* order;
    };
    // The cases share one list, so their order matters: each starts from the arrangement the one
    // before it left. The refused moves come first and keep ABC; then B back gives BAC, A forward
    // gives BCA and B forward gives CBA.
    const Case cases[] = {
        {"first backward", [&] { return parent->MoveChildBackward(a.get()); }, false, "ABC"},
        {"last forward", [&] { return parent->MoveChildForward(c.get()); }, false, "ABC"},
        {"stranger backward", [&] { return parent->MoveChildBackward(stranger.get()); }, false, "ABC"},
        {"stranger forward", [&] { return parent->MoveChildForward(stranger.get()); }, false, "ABC"},
        {"middle backward", [&] { return b->MoveBackward(); }, true, "BAC"},
        {"middle forward", [&] { return a->MoveForward(); }, true, "BCA"},
        {"first forward", [&] { return b->MoveForward(); }, true, "CBA"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.move(), each.expected) << each.label;
        EXPECT_EQ(order(), each.order) << each.label;
    }
    // Three reports for seven attempts: a refused move must not reach the listener.
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"backward B", "forward A", "forward B"}));
}

// A move starts from where the last one left its child: steps of one child, of another one at
// that place, of a child of another parent or of none, and turns of direction, against a model
// of the lists that searches them at every step.
TEST_F(HierarchyObjectTest, OneStepMovesFollowTheSearchingModel) {
    const auto left = Make("Left");
    const auto right = Make("Right");
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    std::vector<std::vector<CHierarchyObject*>> model(2);
    for (int k = 0; k < 9; ++k) {
        const auto& parent = k < 6 ? left : right;
        objects.push_back(Make(std::string(1, static_cast<char>('A' + k)), parent));
        model[k < 6 ? 0 : 1].push_back(objects.back().get());
    }
    objects.push_back(Make("Stranger"));
    // The reference version of one step: search, refuse or swap with the neighbour. In a list of
    // six, F is at index 5, so a forward step is refused as 5 + 1 equals the size; E at index 4
    // would swap with it.
    const auto modelMove = [](std::vector<CHierarchyObject*>& list, const CHierarchyObject* child, bool back) {
        const auto at = std::find(list.begin(), list.end(), child);
        const auto index = static_cast<std::size_t>(at - list.begin());
        // The check for a missing child has to come first: its index equals the list's size, which
        // neither of the other two conditions catches for a backward step.
        if (at == list.end() || (back && index == 0) || (!back && index + 1 == list.size()))
            return false;
        std::swap(list[index], list[back ? index - 1 : index + 1]);
        return true;
    };
    // A fixed start value gives the same 600 steps on each run, so the step number in a failure
    // message is enough to reproduce it. The arithmetic is unsigned, where overflow wraps by
    // definition.
    std::uint32_t state = 12345;
    const auto next = [&](std::uint32_t count) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps; the lowest one simply
        // alternates. Shifting them out keeps the choices of side and direction from following
        // that pattern.
        return (state >> 8) % count;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const std::size_t side = next(2);
        // Drawn from all ten objects regardless of the chosen side, so the parent is often asked
        // to move a child that it doesn't hold, which must be refused without a change.
        const CHierarchyObject* child = objects[next(static_cast<std::uint32_t>(objects.size()))].get();
        const bool back = next(2) == 0;
        // Mostly the same child again, as a sort walks it.
        for (std::uint32_t again = next(4) + 1; again > 0; --again) {
            CHierarchyObject& parent = side == 0 ? *left : *right;
            const bool moved = back ? parent.MoveChildBackward(child) : parent.MoveChildForward(child);
            // The comparison also advances the model. The assertion macro evaluates each argument
            // once, so model and real list take exactly one step each.
            ASSERT_EQ(moved, modelMove(model[side], child, back)) << child->GetName();
            // Comparing the complete list after each single step catches a wrong swap at once,
            // before a later move could hide it.
            ASSERT_EQ(parent.GetChildren(), model[side]);
        }
    }
}

TEST_F(HierarchyObjectTest, TreeQueries) {
    const auto level = Make("Level", nullptr, "CHierarchyRoot");
    const auto room = Make("Room", level);
    const auto lamp = Make("Lamp", room);
    const auto door = Make("Door", room);
    // Two alike: the second is renamed at creation, so set it by hand.
    const auto twin = Make("Twin", room);
    // SetName takes a name that a sibling already has, whereas Rename refuses it.
    twin->SetName("Door");

    EXPECT_EQ(lamp->GetFullPath(), "Level.Room.Lamp");
    // The first part of a full path follows the hierarchy's name, so changing it alters the path
    // of each object below without touching the objects themselves.
    hierarchy->SetName("Castle");
    EXPECT_EQ(lamp->GetFullPath(), "Castle.Room.Lamp");
    EXPECT_EQ(room->FindChild("Door"), door) << "the first of two";
    EXPECT_FALSE(room->FindChild("door")) << "case matters";
    EXPECT_EQ(room->GetChildIndex(lamp.get()), 0u);
    // Something that isn't a child gives kNotAChild, a value callers must compare with before
    // using the result as an index.
    EXPECT_EQ(room->GetChildIndex(level.get()), kNotAChild);
    EXPECT_EQ(lamp->GetIndexInParent(lamp.get()), 0);
    EXPECT_TRUE(lamp->IsDescendantOf(level.get()));
    EXPECT_FALSE(level->IsDescendantOf(lamp.get()));
    EXPECT_TRUE(lamp->IsChildOf(room.get()));
    // An index beyond the end gives an empty result.
    EXPECT_FALSE(room->GetChild(99));

    // The climb stops at the nearest ancestor that fits, and a derived class fits its base. Asking
    // for CHierarchyObject from Lamp therefore gives Room, while asking for CHierarchyRoot passes
    // over Room and reaches Level.
    EXPECT_EQ(lamp->FindAncestorOfClass(ClassInfoOf<CHierarchyObject>().get()), room);
    EXPECT_EQ(lamp->FindAncestorOfClass(ClassInfoOf<CHierarchyRoot>().get()), level);
    EXPECT_FALSE(level->FindAncestorOfClass(ClassInfoOf<CHierarchyRoot>().get())) << "never itself";
    EXPECT_FALSE(lamp->FindAncestorOfClass(nullptr));
    // The test isn't symmetric: it asks whether the receiver is of the argument's class or derived
    // from it. The root passes against a plain object, and the plain object fails against the
    // root.
    EXPECT_TRUE(level->IsSameClassAs(room.get())) << "a root is a hierarchy object";
    EXPECT_FALSE(room->IsSameClassAs(level.get()));
    EXPECT_FALSE(room->IsSameClassAs(nullptr));
}

// Sibling names are compared by length and then in words where they fit: every byte
// must still count, at each length around the word sizes.
TEST_F(HierarchyObjectTest, FindChildComparesEveryByteOfTheName) {
    struct Case {
        const char* stored;
        const char* searched;
        bool found;
    };
    // Lengths run through 0, 1, 7, 8, 9, 12, 16, 17 and 20, and the mismatches sit at the first
    // byte, the last byte and on both sides of a word border. "RoomLampXulbAB12", for example,
    // differs at index 8, the first byte of the second eight-byte word. The one pair of unequal
    // lengths, 16 against 15, makes sure that a prefix isn't taken for a match.
    const Case cases[] = {
        {"", "", true},
        {"A", "A", true},
        {"Lamp123", "Lamp124", false},
        {"Lamp1234", "Lamp1234", true},
        {"Lamp1234", "Xamp1234", false},
        {"Lamp1234", "Lamp1235", false},
        {"Lamp12345", "Lamp12345", true},
        {"Lamp12345", "Lamp1X345", false},
        {"RoomLampBulb", "RoomLamXBulb", false},
        {"RoomLampBulbAB12", "RoomLampBulbAB12", true},
        {"RoomLampBulbAB12", "RoomLampXulbAB12", false},
        {"RoomLampBulbAB12", "RoomLampBulbAB1X", false},
        {"RoomLampBulbAB12", "RoomLampBulbAB1", false},
        {"RoomLampBulbAB123", "RoomLampBulbAB123", true},
        {"RoomLampBulbAB123", "RoomLampXulbAB123", false},
        {"RoomLampBulbAB123", "RoomLampBulbAB12X", false},
        {"RoomLampBulbFilament", "RoomLampBulbFilament", true},
        {"RoomLampBulbFilament", "RoomLampBulbXilament", false},
    };
    const auto root = hierarchy->GetRoot();
    int index = 0;
    for (const Case& each : cases) {
        // Each case has its own parent with a single child, so no name left by another case can
        // produce a match.
        const auto parent = Make("Parent" + std::to_string(index++), root);
        const auto child = Make("Other", parent);
        child->SetName(each.stored);
        EXPECT_EQ(parent->FindChild(each.searched), each.found ? child : nullptr)
            << "'" << each.stored << "' for '" << each.searched << "'";
    }
}

TEST_F(HierarchyObjectTest, RenameKeepsSiblingNamesApart) {
    RecordingEditorModeListener listener;
    const auto root = hierarchy->GetRoot();
    const auto lamp = Make("Lamp", root);
    Make("Door", root);
    listener.reports.clear();
    // Keeping the current name counts as success, not as a clash with itself.
    EXPECT_TRUE(lamp->Rename("Lamp"));
    EXPECT_TRUE(listener.reports.empty()) << "no report for the same name";
    // A refused rename must leave the old name in place and send no report; the single "renamed
    // Candle" entry below confirms the latter.
    EXPECT_FALSE(lamp->Rename("Door"));
    EXPECT_EQ(lamp->GetName(), "Lamp");
    EXPECT_TRUE(lamp->Rename("Candle"));
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"renamed Candle"}));
    // A root is checked against the hierarchy's paths.
    EXPECT_FALSE(root->Rename("Candle"));
    EXPECT_TRUE(root->Rename("Top"));
}

TEST_F(HierarchyObjectTest, FindInputTargetSettlesOnTheFrontWidget) {
    FakeInputTargetHook hook;
    struct Case {
        const char* label;
        std::function<void(CRecordingWidget& back, CRecordingWidget& front, CHierarchyObject& plain)> setUp;
        bool all;
        const char* expected; // "" for an empty result
        // Separate from the target because there are three outcomes: a widget was hit, nothing was
        // hit, or a widget took the input without becoming the target. The last one is an empty
        // target with found set to true.
        bool found;
    };
    const Case cases[] = {
        {"front widget wins", [](auto&, auto&, auto&) {}, false, "Front", true},
        {"disabled visible front absorbs", [](auto&, auto& front, auto&) { front.enabled = false; }, false, "", true},
        {"input off is transparent",
         [](auto&, auto& front, auto&) { front.inputEnabled = false; }, false, "Back", true},
        {"filtered out is transparent",
         [&hook](auto&, auto& front, auto&) { hook.filteredOut.insert(front.GetName()); }, false, "Back", true},
        {"disabled and input off does not block",
         [](auto&, auto& front, auto&) {
             // On its own, a disabled widget absorbs the input. Switching its input off as well
             // takes precedence, and the search goes on to Back.
             front.enabled = false;
             front.inputEnabled = false;
         },
         false, "Back", true},
        {"hidden front skipped", [](auto&, auto& front, auto&) { front.visible = false; }, false, "Back", true},
        {"hidden front searched with all", [](auto&, auto& front, auto&) { front.visible = false; }, true, "Front",
         true},
        {"position outside the widgets", [](auto& back, auto& front, auto&) { back.left = front.left = 500.0f; },
         false, "", false},
    };
    for (const Case& c : cases) {
        // The widget is called Front in each case, so a name left in the filter would also hide
        // the Front of the following ones.
        hook.filteredOut.clear();
        const auto tree = MakeHierarchy();
        hierarchy = tree;
        const auto plain = Make("Plain", tree->GetRoot());
        const auto back = Widget("Back", plain);
        // Made after Back, so it is the later child and lies in front: the search goes from the
        // last child to the first.
        const auto front = Widget("Front", plain);
        c.setUp(*back, *front, *plain);
        bool found = false;
        const auto target = tree->GetRoot()->FindInputTarget(vec2{50.0f, 50.0f}, c.all, found);
        EXPECT_EQ(target ? target->GetName() : std::string(), c.expected) << c.label;
        EXPECT_EQ(found, c.found) << c.label;
    }
}

// The search asks a list's inherited visibility once; every answer must still be each child's
// own IsVisible, for classes that override it and through plain objects in between.
TEST_F(HierarchyObjectTest, FindInputTargetSeesEachChildsOwnVisibility) {
    enum class EOuter { Shown2D, Hidden2D, UnmatchedLocalized };
    struct Case {
        const char* label;
        EOuter outer;
        // The third widget decides visibility by its own flag, whereas Back and Front depend on
        // the state they inherit from above.
        std::function<void(CWidget& back, CWidget& front, CRecordingWidget& override)> setUp;
        const char* expected; // "" for an empty result
        bool found;
    };
    const auto none = [](CWidget&, CWidget&, CRecordingWidget&) {};
    // The list is Back, Unmatched, Override, Front, searched from the end. With a shown outer and
    // a hidden Front, Override is hit next. If that is hidden too, Unmatched is passed over and
    // Back is hit. Under a hidden outer, Front and Back both drop out through inheritance, which
    // leaves Override or nothing.
    const Case cases[] = {
        {"shown: front wins", EOuter::Shown2D, none, "Front", true},
        {"hidden front: the override says shown", EOuter::Shown2D,
         [](CWidget&, CWidget& front, CRecordingWidget&) { front.Hide(); }, "Override", true},
        {"hidden front and override: the unmatched one is skipped too", EOuter::Shown2D,
         [](CWidget&, CWidget& front, CRecordingWidget& override) {
             front.Hide();
             override.visible = false;
         },
         "Back", true},
        {"disabled front absorbs", EOuter::Shown2D,
         [](CWidget&, CWidget& front, CRecordingWidget&) { front.SetEnabled(false); }, "", true},
        {"hidden outer: only the override shows", EOuter::Hidden2D, none, "Override", true},
        {"hidden outer: a disabled front is hidden and does not absorb", EOuter::Hidden2D,
         [](CWidget&, CWidget& front, CRecordingWidget&) { front.SetEnabled(false); }, "Override", true},
        {"hidden outer, override hidden: nothing", EOuter::Hidden2D,
         [](CWidget&, CWidget&, CRecordingWidget& override) { override.visible = false; }, "", false},
        {"unmatched outer hides like a flag", EOuter::UnmatchedLocalized, none, "Override", true},
        {"unmatched outer, override hidden: nothing", EOuter::UnmatchedLocalized,
         [](CWidget&, CWidget&, CRecordingWidget& override) { override.visible = false; }, "", false},
    };
    // Gives the object an area of 100 by 100 so that the point 50, 50 falls inside; otherwise a
    // miss could be mistaken for invisibility.
    const auto sized = [](const std::shared_ptr<CHierarchyObject>& object) {
        const auto object2D = DynamicCast<CHierarchyObject2D>(object);
        object2D->SetWidth(100.0f);
        object2D->SetHeight(100.0f);
        return object2D;
    };
    for (const Case& c : cases) {
        const auto tree = MakeHierarchy();
        hierarchy = tree;
        // Outer, then a plain object the children's walk passes over, then the list.
        const auto outer = sized(Make("Outer", tree->GetRoot(),
                                      c.outer == EOuter::UnmatchedLocalized ? "CLocalizedWidget" : "CHierarchyObject2D"));
        if (c.outer == EOuter::Hidden2D)
            outer->Hide();
        // Inherited visibility has to be taken from Outer through this object, as it shows no
        // visibility of its own.
        const auto plain = Make("Plain", outer);
        const auto back = DynamicCast<CWidget>(sized(Make("Back", plain, "CWidget")));
        const auto unmatched = sized(Make("Unmatched", plain, "CLocalizedWidget"));
        const auto override = Widget("Override", plain);
        const auto front = DynamicCast<CWidget>(sized(Make("Front", plain, "CWidget")));
        c.setUp(*back, *front, *override);
        bool found = false;
        // From the plain object: a hidden outer's own search would skip the list.
        const auto target = plain->FindInputTarget(vec2{50.0f, 50.0f}, false, found);
        EXPECT_EQ(target ? target->GetName() : std::string(), c.expected) << c.label;
        EXPECT_EQ(found, c.found) << c.label;
        // Confirms the premise of the expectations above: this widget is hidden in each case, so
        // passing over it to reach Back is the right answer.
        EXPECT_FALSE(unmatched->IsVisible()) << c.label;
    }
}

// A search visits the children its list held when it began, in that order, whatever a hit
// test run on the way does to the list; the next search sees the edited list.
TEST_F(HierarchyObjectTest, FindInputTargetWalksTheListItBeganWith) {
    // Two searches are run on each tree. The first expects the list as it was at the start, even
    // if the expected widget has been removed meanwhile; the second expects the edited list.
    struct Case {
        const char* label;
        // The list is Back, Middle, Editor, Front; the search reaches Editor second.
        std::function<void(CHierarchyObject& plain, CHierarchyObject& back, CHierarchyObject& middle,
                           const std::shared_ptr<CHierarchyObject>& extra)>
            edit;
        const char* first;
        const char* second;
    };
    // In the reorder case the edit turns the list into Middle, Back, Editor, Front. The running
    // search still meets Middle before Back and gives Middle; the next one meets Back first. An
    // added child goes to the end, which is the front, so Extra wins the second search.
    const Case cases[] = {
        {"nothing changes", [](auto&, auto&, auto&, auto&) {}, "Middle", "Middle"},
        {"a sibling not yet visited is taken out",
         [](CHierarchyObject& plain, auto&, CHierarchyObject& middle, auto&) { plain.RemoveChild(&middle); }, "Middle",
         "Back"},
        {"a widget added in front waits for the next search",
         [](CHierarchyObject& plain, auto&, auto&, const std::shared_ptr<CHierarchyObject>& extra) {
             plain.AddChild(extra);
         },
         "Middle", "Extra"},
        {"a reorder waits for the next search",
         [](CHierarchyObject& plain, CHierarchyObject& back, auto&, auto&) { plain.MoveChildForward(&back); }, "Middle",
         "Back"},
        {"the whole list taken out", [](CHierarchyObject& plain, CHierarchyObject& back, CHierarchyObject& middle,
                                        auto&) {
             plain.RemoveChild(&middle);
             plain.RemoveChild(&back);
         },
         "Middle", ""},
    };
    for (const Case& c : cases) {
        const auto tree = MakeHierarchy();
        hierarchy = tree;
        const auto plain = Make("Plain", tree->GetRoot());
        const auto back = Widget("Back", plain);
        const auto middle = Widget("Middle", plain);
        const auto editor = DynamicCast<CEditingWidget>(Make("Editor", plain, "CEditingWidget"));
        const auto front = Widget("Front", plain);
        // Made elsewhere, so only the edit puts it in the list.
        const auto extra = Widget("Extra", tree->GetRoot());
        // The local pointer keeps Extra alive while it has no parent.
        tree->GetRoot()->RemoveChild(extra.get());
        // Moves both away from the tested point, so neither can be the target. Their hit tests are
        // still asked, and that is how the search gets to run the edit.
        front->left = editor->left = 500.0f;
        // The hook clears itself when it fires, so the edit happens in the first search and the
        // second one runs on a list that stays still.
        editor->onTest = [&] { c.edit(*plain, *back, *middle, extra); };
        for (const char* expected : {c.first, c.second}) {
            bool found = false;
            const auto target = plain->FindInputTarget(vec2{50.0f, 50.0f}, false, found);
            EXPECT_EQ(target ? target->GetName() : std::string(), expected) << c.label;
        }
        // Put back where the tree's clean-up finds them.
        if (plain->GetChildIndex(extra.get()) != kNotAChild)
            plain->RemoveChild(extra.get());
        tree->GetRoot()->AddChild(extra);
        // Only widgets that the edit really took out are added again, so none ends up in the list
        // twice.
        for (const auto& child : {back, middle})
            if (plain->GetChildIndex(child.get()) == kNotAChild)
                plain->AddChild(child);
    }
}

// Only an object of exactly a marked class skips the virtual IsVisible.
TEST_F(HierarchyObjectTest, PlainVisibilityBelongsToTheMarkedClassesOnly) {
    // CRecordingWidget derives from CWidget and still must not count as plain: a derived class may
    // override IsVisible, and a shortcut inherited from its base would bypass that override.
    const struct {
        const char* className;
        bool plain;
    } cases[] = {
        {"CHierarchyObject2D", true},
        {"CWidget", true},
        {"CLocalizedWidget", false},
        {"CRecordingWidget", false},
    };
    for (const auto& c : cases) {
        const auto object = Make(c.className, hierarchy->GetRoot(), c.className);
        ASSERT_TRUE(object && object->AsVisibleObject()) << c.className;
        EXPECT_EQ(object->AsVisibleObject()->HasPlainVisibility(), c.plain) << c.className;
    }
}

TEST_F(HierarchyObjectTest, PlainObjectsNeverBecomeTheTarget) {
    const auto plain = Make("Plain", hierarchy->GetRoot());
    bool found = false;
    // A plain object is neither a target nor an obstacle, so found stays false as well, unlike
    // with a disabled widget, which absorbs.
    EXPECT_FALSE(plain->FindInputTarget(vec2{1.0f, 1.0f}, false, found));
    EXPECT_FALSE(found);
    // Its subtree is still searched, and a widget whose own input is off passes its children on.
    const auto off = Widget("Off", plain);
    const auto inner = Widget("Inner", off);
    off->inputEnabled = false;
    EXPECT_EQ(plain->FindInputTarget(vec2{1.0f, 1.0f}, false, found), inner);
    EXPECT_TRUE(found);
}

// Runs the same two calls twice, first without an owner and then with one. The first pair must be
// lost for good, not held back until an owner arrives, which the queue size of 2 confirms.
TEST_F(HierarchyObjectTest, InvokeDelayedOnlyQueues) {
    const auto owner = MakeFakeOwner();
    const auto target = Recording("Target", hierarchy->GetRoot());
    target->InvokeDelayed0(target, &CRecordingObject::Count, 0.0f);
    target->InvokeDelayed(target, &CRecordingObject::Add, 5, -1.0f);
    EXPECT_EQ(target->calls, 0) << "no owner, no queue: dropped";

    hierarchy->SetOwner(owner);
    target->InvokeDelayed0(target, &CRecordingObject::Count, 0.0f);
    target->InvokeDelayed(target, &CRecordingObject::Add, 5, -1.0f);
    EXPECT_EQ(target->calls, 0) << "queued, not run, even with delay 0";
    ASSERT_EQ(owner->queue->calls.size(), 2u);
    EXPECT_TRUE(owner->queue->calls[0]->HasDelay());
    // A delay of 0 is still an explicit delay and is told apart from a negative one, which counts
    // as none given.
    EXPECT_EQ(owner->queue->calls[0]->GetDelay(), 0.0f);
    EXPECT_FALSE(owner->queue->calls[1]->HasDelay()) << "negative: the queue's default";
    EXPECT_EQ(owner->queue->calls[1]->GetTarget(), target);
    owner->queue->RunAll();
    // Count adds 1 and Add adds 5. A total of 12 would mean that the calls made before there was
    // an owner had been kept.
    EXPECT_EQ(target->calls, 6);
}

TEST_F(HierarchyObjectTest, NamedSoundsGoThroughTheOwner) {
    const auto owner = MakeFakeOwner();
    owner->mechanicsSounds = {"Click"};
    const auto object = Make("Button", hierarchy->GetRoot());
    EXPECT_FALSE(object->PlayNamedSound("Click")) << "no owner";
    // Lost because there is no owner yet; the same call after SetOwner accounts for the only entry
    // in the list.
    object->RegisterMechanicsSound("Close_up");
    hierarchy->SetOwner(owner);
    object->RegisterMechanicsSound("Close_up");
    EXPECT_EQ(owner->registeredSounds, (std::vector<std::string>{"Close_up"})) << "only with an owner";
    EXPECT_TRUE(object->PlayNamedSound("Click"));
    EXPECT_FALSE(object->PlayNamedSound("Missing"));
    owner->switchPending = true;
    // Clears what the earlier calls played, so the emptiness check below speaks for the pending
    // switch alone.
    owner->playedSounds.clear();
    EXPECT_TRUE(object->PlayNamedSound("Missing")) << "true during a pending switch";
    EXPECT_TRUE(owner->playedSounds.empty()) << "and nothing played";
    // Nothing here has reset switchPending, and the id still reaches the owner, unlike a named
    // sound.
    object->NotifyById(4);
    EXPECT_EQ(owner->playedIds, (std::vector<std::int32_t>{4}));

    RecordingSoundHook sounds;
    // The call returns false even though the hook received the name, so the record is what shows
    // that the request went through.
    EXPECT_FALSE(object->PlaySound("Bell"));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Bell"}));
}

// The nearest zoom content is looked up over the real class in the game suite.
TEST_F(HierarchyObjectTest, SceneLookUp) {
    const auto scene = Make("Scene", hierarchy->GetRoot(), "CBaseScene2D");
    const auto holder = Make("Holder", scene);
    const auto item = Make("Item", holder);
    // The climb passes over Holder, which isn't a scene, and stops at the first ancestor that is
    // one.
    EXPECT_EQ(item->GetScene(), scene);
    EXPECT_FALSE(scene->GetScene()) << "not itself";
    EXPECT_FALSE(item->GetZoomContent()) << "no zoom content class in this suite";
}

TEST_F(HierarchyObjectTest, FirstEnterIsTheRootsFlag) {
    const auto item = Make("Item");
    // Asked of the item but answered from its root, which holds the flag for the tree.
    EXPECT_TRUE(item->IsFirstEnter()) << "a fresh root has FirstEnter set";
    const auto plainRootTree = MakeHierarchy();
    const auto plainRoot = plainRootTree->NewObject("Top", "CHierarchyObject", nullptr);
    EXPECT_TRUE(plainRoot->GetParent()) << "a plain parentless object gets a root";
}

TEST_F(HierarchyObjectTest, NotificationsSkipFieldsWithoutValue) {
    const auto object = Recording("Watched", hierarchy->GetRoot());
    struct Case {
        const char* label;
        std::int32_t valueKind;
        bool deliver;
        bool expected;
    };
    // Both conditions must hold: the kind has to denote a value and deliver has to be on. Kinds 0
    // and 1 are held back although deliver is true, and kind 9 is held back only because deliver
    // is false.
    const Case cases[] = {
        {"int field", 7, true, true},      {"bool field", 2, true, true},  {"void field", 1, true, false},
        {"no value type", 0, true, false}, {"deliver off", 9, false, false},
    };
    for (const Case& c : cases) {
        auto field = std::make_shared<KindField>(c.label, c.valueKind);
        // The cases share one object, so each starts with an empty record.
        object->notified.clear();
        object->DeliverNotification(field, c.deliver);
        EXPECT_EQ(object->notified.size(), c.expected ? 1u : 0u) << c.label;
    }
    object->notified.clear();
    // A missing field is ignored without calling the hook.
    object->DeliverNotification(nullptr, true);
    EXPECT_TRUE(object->notified.empty());
}

// Deleting Room has to take Lamp with it. The local pointers keep both objects alive afterwards,
// which is what allows their state to be read once the hierarchy has let go of them.
TEST_F(HierarchyObjectTest, DestroyDetachesAndStopsReferences) {
    const auto room = Make("Room", hierarchy->GetRoot());
    const auto lamp = Make("Lamp", room);
    // Copied beforehand so the look-ups after the deletion don't depend on what the deleted object
    // still reports.
    const KYVE_GUID lampGuid = lamp->GetGuid();
    hierarchy->DeleteObjectByGuid(room->GetGuid());
    EXPECT_FALSE(room->IsInHierarchy());
    EXPECT_FALSE(lamp->IsInHierarchy());
    EXPECT_FALSE(lamp->GetParent());
    // The look-up fails although the object still exists through the local pointer, so deletion
    // itself ends the registration, not the release of the last reference.
    EXPECT_FALSE(FindObjectByGuid(lampGuid));
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 0u);
    EXPECT_FALSE(hierarchy->FindOwnedObject(lampGuid));
}

// Objects made on some threads are freed on others, by threads that come and go, so
// later threads take over the counts of ended ones: the count ends where it began.
TEST(HierarchyObjectLiveCountTest, BalancesAcrossThreadsThatComeAndGo) {
    constexpr int kThreads = 4;
    constexpr int kObjects = 300;
    // The counter covers the whole process, so the test compares against this starting value and
    // doesn't assume zero.
    const std::int64_t before = CHierarchyObject::GetLiveObjectCount();
    const auto& classInfo = CHierarchyObject::StaticClassInfo();
    for (int round = 0; round < 3; ++round) {
        // Sized before any thread starts, and each thread touches only its own inner list, so no
        // lock is needed and the outer vector never reallocates during the work.
        std::vector<std::vector<std::shared_ptr<CRttiClass>>> made(kThreads);
        std::vector<std::thread> makers;
        for (int t = 0; t < kThreads; ++t) {
            // The index is captured by value because the loop variable changes while the threads
            // are running; all else is shared by reference.
            makers.emplace_back([&, t] {
                for (int i = 0; i < kObjects; ++i)
                    made[t].push_back(classInfo->CreateInstance(KYVE_GUID{}, "made"));
            });
        }
        for (auto& maker : makers)
            maker.join();
        // Read only after each maker has been joined, when no count can still change: 4 times 300
        // gives 1200 above the start.
        EXPECT_EQ(CHierarchyObject::GetLiveObjectCount(), before + kThreads * kObjects) << "round " << round;
        std::vector<std::thread> freers;
        // Shifts the lists by one, so thread 0 frees list 1 and thread 3 frees list 0. Each list
        // is cleared by exactly one thread, and by one that made none of its objects.
        for (int t = 0; t < kThreads; ++t)
            freers.emplace_back([&made, t] { made[(t + 1) % kThreads].clear(); });
        for (auto& freer : freers)
            freer.join();
        EXPECT_EQ(CHierarchyObject::GetLiveObjectCount(), before) << "round " << round;
    }
}

} // namespace
} // namespace Velto::Test
