/*
 * Checks how hiding, showing, moving and loading travel through a tree of visible objects. A
 * logging subclass appends its name to one shared list at each graphics update, so a test reads
 * both the number of updates and the order of the subtree walk from it. Triggers connected to a
 * counting function show which calls fire events. The list outlives a single test, so the fixture
 * empties it in SetUp, and tests that read it empty it again after building their tree.
 */
#include "hierarchy/visible_object.h"

#include "hierarchy_test_support.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

std::vector<std::string> gfxUpdates;

// Logs its graphics-visibility updates and the events it hears.
class CLoggingVisible : public CVisibleObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Logs the name before hiding the other object, so the names from a nested walk come after
    // this one.
    void UpdateGfxVisibility() override {
        gfxUpdates.push_back(GetName());
        // Hiding another object here starts a subtree walk inside the running one.
        if (const std::shared_ptr<CVisibleObject> other = std::exchange(hideWhenUpdated, nullptr))
            other->Hide();
    }
    void Heard() { ++heard; }

    int heard = 0;
    // Armed for one update: the hook empties it before calling Hide, so a later update does not
    // start the nested walk again, and the hook's local copy keeps the object alive during the
    // call.
    std::shared_ptr<CVisibleObject> hideWhenUpdated;
};

VELTO_RTTI_CLASS(CLoggingVisible, CVisibleObject, "CLoggingVisible", 0);

bool CLoggingVisible::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddFunction(MakeFunctionDef("Heard", &CLoggingVisible::Heard));
    return true;
}

class VisibleObjectTest : public HierarchyFixture {
protected:
    std::shared_ptr<CLoggingVisible> MakeVisible(const std::string& name,
                                                 const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<CLoggingVisible>(Make(name, parent, "CLoggingVisible"));
    }
    void SetUp() override {
        HierarchyFixture::SetUp();
        gfxUpdates.clear();
    }
};

TEST_F(VisibleObjectTest, VisibilityFollowsTheNearestVisibleAncestor) {
    const auto parent = MakeVisible("Parent");
    const auto plain = Make("Plain", parent);
    const auto child = MakeVisible("Child", plain);
    // Holder is a plain object at the top, so nothing above Loose can hide it.
    const auto loose = MakeVisible("Loose", Make("Holder"));
    EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(loose->IsVisible());

    parent->Hide();
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_FALSE(parent->IsVisibleLocal());
    // The plain object in between neither hides nor shows.
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(child->IsVisibleLocal());

    parent->ShowNow();
    EXPECT_TRUE(child->IsVisible());
    child->Hide();
    EXPECT_FALSE(child->IsVisible());
}

TEST_F(VisibleObjectTest, ShowAndHideNotifyAndFireOnlyOnChange) {
    const auto object = MakeVisible("Lamp");
    const auto listener = MakeVisible("Listener");
    ASSERT_TRUE(object->ConnectTrigger("OnShow", listener, "Heard", false));
    ASSERT_TRUE(object->ConnectTrigger("OnHide", listener, "Heard", false));
    gfxUpdates.clear();

    struct Step {
        const char* label;
        void (*act)(CVisibleObject&);
        int heardAfter;
        std::size_t updatesAfter;
    };
    // Both totals run on from step to step. A change costs two updates of the lamp, which has no
    // children, and one event: hide brings them to 1 and 2, show to 2 and 4. The listener is
    // outside the lamp's subtree and adds no update.
    const Step steps[] = {
        {"show a shown object", [](CVisibleObject& o) { o.Show(SEventCallInfo{}); }, 0, 0},
        {"hide", [](CVisibleObject& o) { o.Hide(); }, 1, 2},
        {"hide again", [](CVisibleObject& o) { o.Hide(); }, 1, 2},
        {"show", [](CVisibleObject& o) { o.Show(SEventCallInfo{}); }, 2, 4},
        {"show again", [](CVisibleObject& o) { o.ShowNow(); }, 2, 4},
    };
    for (const Step& step : steps) {
        step.act(*object);
        EXPECT_EQ(listener->heard, step.heardAfter) << step.label;
        EXPECT_EQ(gfxUpdates.size(), step.updatesAfter) << step.label;
    }
}

TEST_F(VisibleObjectTest, HidingUpdatesItselfTwiceAndEachVisibleDescendantOnce) {
    const auto top = MakeVisible("Top");
    const auto a = MakeVisible("A", top);
    MakeVisible("A1", a);
    const auto plain = Make("Plain", top);
    MakeVisible("B", plain);
    gfxUpdates.clear();
    top->Hide();
    // Parents come before their children. Plain logs nothing, but the walk passes through it to
    // reach B.
    EXPECT_EQ(gfxUpdates, (std::vector<std::string>{"Top", "Top", "A", "A1", "B"}));
}

TEST_F(VisibleObjectTest, AWalkStartedDuringAWalkLeavesTheOuterWalkWhole) {
    const auto top = MakeVisible("Top");
    const auto a = MakeVisible("A", top);
    MakeVisible("A1", a);
    MakeVisible("B", top);
    const auto other = MakeVisible("Other");
    MakeVisible("O1", other);
    MakeVisible("O2", other);
    a->hideWhenUpdated = other;
    gfxUpdates.clear();
    top->Hide();
    // A's update runs the whole walk of Other before the outer walk goes on to A1 and B. If the
    // inner walk overwrote state of the outer one, those last two would be lost or repeated.
    EXPECT_EQ(gfxUpdates, (std::vector<std::string>{"Top", "Top", "A", "Other", "Other", "O1", "O2", "A1", "B"}));
    EXPECT_FALSE(other->IsVisibleLocal());

    // Later walks, of a smaller and of a larger subtree, still see exactly their own objects.
    top->ShowNow();
    const std::vector<std::pair<std::shared_ptr<CLoggingVisible>, std::vector<std::string>>> walks = {
        {a, {"A", "A", "A1"}},
        {top, {"Top", "Top", "A", "A1", "B"}},
    };
    // Hide and ShowNow are both changes and log the same walk, hence the doubled list. Ending on
    // ShowNow leaves the object shown, so the next Hide is a change again.
    for (const auto& [object, expected] : walks) {
        gfxUpdates.clear();
        object->Hide();
        object->ShowNow();
        std::vector<std::string> twice = expected;
        twice.insert(twice.end(), expected.begin(), expected.end());
        EXPECT_EQ(gfxUpdates, twice) << object->GetName();
    }
}

TEST_F(VisibleObjectTest, MovesAndLoadsRefreshTheGraphicsVisibility) {
    const auto first = MakeVisible("First");
    const auto second = MakeVisible("Second");
    const auto moved = MakeVisible("Moved", first);
    MakeVisible("Inner", moved);
    gfxUpdates.clear();
    ASSERT_TRUE(hierarchy->MoveObject(moved, second));
    // The moved object through its parent link, its subtree through the ancestor change.
    EXPECT_EQ(gfxUpdates, (std::vector<std::string>{"Moved", "Inner"}));
    gfxUpdates.clear();
    // Unlike the move, loading refreshes the object alone and leaves Inner out.
    moved->OnLoaded();
    EXPECT_EQ(gfxUpdates, (std::vector<std::string>{"Moved"}));
}

} // namespace
} // namespace Velto::Test
