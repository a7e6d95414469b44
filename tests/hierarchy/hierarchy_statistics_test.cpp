/*
 * Checks what the optimization pass does to a tree and what it reports, along with the queries
 * that collect texts, sounds and item textures. A typical case builds a small tree by class name,
 * runs the pass once and then reads survivors through IsInHierarchy and the child names, or
 * compares the written text. The optimize hooks and the running totals outlive a single case, so
 * the hooks are reset before a case starts and the totals are compared against a starting value.
 * The closing part checks that making a stood-in-for class by name fails a case that has not
 * announced it.
 */
#include "hierarchy/hierarchy_statistics.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy_test_support.h"
#include "io/memory_stream_writer.h"
#include "reflection/field_property.h"
#include "support/optimize_doubles.h"
#include "support/stand_in_class.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class HierarchyStatisticsTest : public HierarchyFixture {
protected:
    // An engine started by an earlier test of the process leaves the scene
    // layer's hooks installed; these tests install their own or none.
    void SetUp() override {
        // The base runs first, so the reset below has the last word. A case that wants hooks
        // creates its recorder in its own body, after this point.
        HierarchyFixture::SetUp();
        SetOptimizeHooks(nullptr);
    }

    // Flattening and group deletion depend on the hidden flag: a visible CGroup survives the pass,
    // so the group cases need this helper and not plain Make.
    std::shared_ptr<CHierarchyObject> MakeHidden(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                                 const std::string& className) {
        auto object = Make(name, parent, className);
        object->SetHidden(true);
        return object;
    }

    // Names come in the order of GetChildren, so comparing the result checks the position of the
    // children as well as their presence.
    static std::vector<std::string> ChildNames(const std::shared_ptr<CHierarchyObject>& object) {
        std::vector<std::string> names;
        for (const CHierarchyObject* child : object->GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    // Runs the real pass, not a mere read: a call may delete objects and adds to the process
    // totals, so calling it twice in a case does not give the same text twice.
    std::string Report() {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        hierarchy->OptimizeAndReport(writer);
        const auto& bytes = writer->GetBytes();
        return std::string(bytes.begin(), bytes.end());
    }
};

// A hidden CGroup under a parent whose class has a group field of that name hands its children to
// the parent as group name, underscore, child name. OnClick with A and B thus becomes OnClick_A
// and OnClick_B, and the group itself goes.
TEST_F(HierarchyStatisticsTest, HiddenGroupsAreFlattenedIntoTheirNamedGroupOrDeleted) {
    ExpectStandIn("CPlatformFilter");
    const auto clickable = Make("Door", nullptr, "CTestClickable");
    Make("Frame", clickable);
    const auto onClick = MakeHidden("OnClick", clickable, "CGroup");
    const auto a = Make("A", onClick);
    Make("B", onClick);
    // A grandchild shows that the prefix is given to direct children only: Inner moves along under
    // OnClick_A with its name unchanged.
    Make("Inner", a);

    const auto plain = Make("Wall");
    // Same name and class as the group above, but the parent's class has no such field. The group
    // is deleted, and Lost goes with it instead of moving up to Wall.
    const auto unnamed = MakeHidden("OnClick", plain, "CGroup");
    const auto lost = Make("Lost", unnamed);

    const auto emptyNamed = MakeHidden("OnClick", Make("Window", nullptr, "CTestClickable"), "CGroup");
    const auto visible = Make("Visible", plain, "CGroup");
    Make("Kept", visible);
    // Hidden and with a child, yet of a class other than CGroup, so neither flattening nor
    // deletion applies.
    const auto derived = MakeHidden("Derived", plain, "CTestDerivedGroup");
    Make("AlsoKept", derived);

    // A null writer is accepted: the tree is optimized and no report text is asked for.
    hierarchy->OptimizeAndReport(nullptr);

    // Frame keeps its place, and the moved children follow it in the order they had in the group.
    EXPECT_EQ(ChildNames(clickable), (std::vector<std::string>{"Frame", "OnClick_A", "OnClick_B"}));
    EXPECT_EQ(ChildNames(clickable->FindChild("OnClick_A")), std::vector<std::string>{"Inner"});
    EXPECT_FALSE(onClick->IsInHierarchy());
    EXPECT_FALSE(unnamed->IsInHierarchy()) << "no group field of that name";
    EXPECT_FALSE(lost->IsInHierarchy());
    EXPECT_FALSE(emptyNamed->IsInHierarchy()) << "childless even with the group field";
    EXPECT_EQ(ChildNames(plain), (std::vector<std::string>{"Visible", "Derived"}));
    EXPECT_EQ(visible->GetChildCount(), 1u);
    EXPECT_EQ(derived->GetChildCount(), 1u);
}

// Prefixed names can meet a name the parent already has, or one that a later child of the group
// will need. Each child must still find a free name, so that the group empties and can be deleted.
TEST_F(HierarchyStatisticsTest, FlatteningNeverStallsOnATakenName) {
    ExpectStandIn("CPlatformFilter");
    const auto clickable = Make("Door", nullptr, "CTestClickable");
    Make("OnClick_A", clickable);
    const auto group = MakeHidden("OnClick", clickable, "CGroup");
    Make("A", group);
    // This child already looks prefixed. It still gets the prefix and becomes OnClick_OnClick_B,
    // which leaves OnClick_B free for the child B that follows.
    Make("OnClick_B", group);
    Make("B", group);

    hierarchy->OptimizeAndReport(nullptr);

    EXPECT_FALSE(group->IsInHierarchy());
    // A asks for OnClick_A, which the older sibling holds, so it takes the next counter and
    // becomes OnClick_A_1.
    EXPECT_EQ(ChildNames(clickable),
              (std::vector<std::string>{"OnClick_A", "OnClick_A_1", "OnClick_OnClick_B", "OnClick_B"}));
}

// Delay and group actions are judged by whether they have a child, a platform filter by its Remove
// flag. The marked filter is deleted although it has a child, and a childless CActionLogic stays.
TEST_F(HierarchyStatisticsTest, EmptyActionsAndRemovalFiltersAreDeleted) {
    ExpectStandIn("CPlatformFilter");
    struct Case {
        const char* name;
        const char* className;
        bool withChild;
        bool removeFlag;
        bool kept;
    };
    const Case cases[] = {
        {"delay without child", "CDelayAction", false, false, false},
        {"delay with child", "CDelayAction", true, false, true},
        {"group action without child", "CGroupAction", false, false, false},
        {"group action with child", "CGroupAction", true, false, true},
        {"other action without child", "CActionLogic", false, false, true},
        {"filter marked for removal", "CPlatformFilter", true, true, false},
        {"filter kept", "CPlatformFilter", true, false, true},
    };
    std::vector<std::shared_ptr<CHierarchyObject>> made;
    for (const Case& c : cases) {
        auto object = Make(c.name, nullptr, c.className);
        if (c.withChild)
            Make("child", object);
        if (c.removeFlag) {
            // The setter's result is asserted because an unset flag would turn this row into the
            // plain filter row, which expects the opposite.
            ASSERT_TRUE(object->FindProperty("Remove", "")->SetBool(true));
        }
        made.push_back(object);
    }
    hierarchy->OptimizeAndReport(nullptr);
    // One pass handles all rows together. The objects were pushed in table order, so the same
    // index finds an object and its expectation.
    for (std::size_t index = 0; index < made.size(); ++index)
        EXPECT_EQ(made[index]->IsInHierarchy(), cases[index].kept) << cases[index].name;
}

TEST_F(HierarchyStatisticsTest, TracksAndLipsyncActionsGoThroughTheHooks) {
    ExpectStandIn("CPlatformFilter");
    const auto empty = Make("Empty", nullptr, "CTrack");
    const auto keyed = Make("Keyed", nullptr, "CTrack");
    Make("Say", nullptr, "CInvokeLipsyncCommentAction");

    hierarchy->OptimizeAndReport(nullptr);
    EXPECT_TRUE(empty->IsInHierarchy()) << "no hooks: tracks are left alone";

    // The recorder takes effect by being constructed, with no separate install call here, and has
    // to stay in scope during the pass it observes.
    RecordingOptimizeHooks hooks;
    // Key counts are looked up by track name. Empty gets no entry and is treated as a track
    // without keys, so it is deleted while Keyed stays.
    hooks.keyCounts["Keyed"] = 3;
    hierarchy->OptimizeAndReport(nullptr);
    EXPECT_FALSE(empty->IsInHierarchy());
    EXPECT_TRUE(keyed->IsInHierarchy());
    // Both tracks reach the pruning hook, including the one that is kept. The lipsync action
    // survived the first pass untouched and is handed over in the second.
    EXPECT_EQ(hooks.prunedTracks, (std::vector<std::string>{"Empty", "Keyed"}));
    EXPECT_EQ(hooks.handedOver, std::vector<std::string>{"Say"});
}

// The percentage is removed times 100 divided by objects, with the fraction dropped: 25 of 200 is
// 12.5 and prints 12. Zero objects print 0% instead of dividing by zero. In the last row the
// product is 199999999900, which needs more than 32 bits, and the result is 99.
TEST_F(HierarchyStatisticsTest, StatisticsLineFormat) {
    struct Case {
        std::int32_t removed;
        std::int32_t left;
        SOptimizeTotals totals;
        const char* expected;
    };
    const Case cases[] = {
        {5, 95, {100, 5}, " Removed objects: 5 form 95, [TOTAL: 5 from 100, 5%]"},
        {20, 80, {200, 25}, " Removed objects: 20 form 80, [TOTAL: 25 from 200, 12%]"},
        {0, 0, {0, 0}, " Removed objects: 0 form 0, [TOTAL: 0 from 0, 0%]"},
        {1, 0, {2000000000, 1999999999}, " Removed objects: 1 form 0, [TOTAL: 1999999999 from 2000000000, 99%]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRemovedObjectsLine(c.removed, c.left, c.totals), c.expected);
}

TEST_F(HierarchyStatisticsTest, TwoCallsReportTheRunningTotals) {
    ExpectStandIn("CPlatformFilter");
    // The totals run over the whole process: other tests may have added to them.
    const SOptimizeTotals start = GetOptimizeTotals();
    struct Call {
        int removable;
        const char* expectedStart;
    };
    const Call calls[] = {
        {5, "<font size=\"4\">Objects: 95 Removed objects: 5 form 95, "},
        {20, "<font size=\"4\">Objects: 80 Removed objects: 20 form 80, "},
    };
    int examined = 0, removed = 0;
    for (const Call& call : calls) {
        // A fresh tree for each call keeps the survivors of the first call out of the second
        // call's count.
        hierarchy = MakeHierarchy();
        // The root and 99 objects.
        for (int index = 0; index < 99; ++index)
            Make("object" + std::to_string(index), nullptr, index < call.removable ? "CDelayAction" : "CHierarchyObject");
        examined += 100;
        removed += call.removable;
        // The expectation is built from the starting totals. If those are zero, the first call
        // gives 5 from 100, 5%, and the second gives 25 from 200, 12%.
        const std::int64_t totalObjects = start.objects + examined, totalRemoved = start.removed + removed;
        const std::string expected = std::string(call.expectedStart) + "[TOTAL: " + std::to_string(totalRemoved) +
                                     " from " + std::to_string(totalObjects) + ", " +
                                     std::to_string(totalRemoved * 100 / totalObjects) + "%]</font>";
        const std::string report = Report();
        // Only the text ahead of the list is compared. The Objects figure in it is the count after
        // removal, 95 of 100 in the first call.
        EXPECT_EQ(report.substr(0, report.find("<ul>")), expected);
    }
    EXPECT_EQ(GetOptimizeTotals().objects, start.objects + 200);
    EXPECT_EQ(GetOptimizeTotals().removed, start.removed + 25);
}

TEST_F(HierarchyStatisticsTest, ReportCountsObjectsByKind) {
    ExpectStandIn("CPlatformFilter");
    RecordingOptimizeHooks hooks;
    Make("Blank", nullptr, "CPanel");
    const auto textured = Make("Picture", nullptr, "CPanel");
    ASSERT_TRUE(textured->FindProperty("Texture Name", "")->SetString("picture.png"));
    Make("Fancy", nullptr, "CUVPanel");
    const auto action = Make("Act", nullptr, "CActionLogic");
    // A childless delay action is deleted before the counting, so the report shows one action,
    // Act.
    Make("Wait", action, "CDelayAction");
    Make("If", nullptr, "CCondition");
    const auto track = Make("Track", nullptr, "CTrack");
    // Without this entry the track would count as empty and be pruned, and the two keys below it
    // would not be counted.
    hooks.keyCounts["Track"] = 2;
    Make("K1", track, "CKey");
    Make("K2", track, "CKey");

    const std::string report = Report();
    // Blank and Picture are the two panels, and only Blank lacks a texture. Fancy is counted as
    // derived and not among the panels. If the list were absent, substr would throw and the case
    // would fail.
    EXPECT_EQ(report.substr(report.find("<ul>")),
              "<ul><li>Panels: 2( empty: 1)</li><li>Derived from panel: 1</li><li>Actions: 1</li>"
              "<li>Conditions: 1</li><li>Keys: 2</li></ul></br>");
}

TEST_F(HierarchyStatisticsTest, TextUsageListsKeysAndEscapesMissingOnes) {
    const auto texts = Make("Sign", nullptr, "CTestTexts");
    ASSERT_TRUE(texts->FindProperty("Title", "")->SetString("<b>Tom & \"Jerry\"</b>"));
    ASSERT_TRUE(texts->FindProperty("Sound", "")->SetString("voice.snd"));
    std::vector<std::string> sounds, keys, missing;
    hierarchy->CollectSoundAndTextUsage(sounds, keys, missing);

    // The key list holds the raw text, unescaped, and also an empty key that no line here sets.
    EXPECT_EQ(keys, (std::vector<std::string>{"<b>Tom & \"Jerry\"</b>", ""}));
    ASSERT_EQ(missing.size(), 1u) << "the empty key is listed but never missing";
    // Only the missing list is meant for HTML: angle brackets, ampersand and quotes of the key are
    // escaped, while the bold tags around it are real. The path tells which object uses the key.
    EXPECT_EQ(missing[0], "<b>&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;</b> (" + texts->GetFullPath() + ")</br>");
    EXPECT_TRUE(sounds.empty()) << "no file system, no sound scripts";
}

// The two lists are parallel: a name and its texture share an index. An item with a second name
// yields two pairs with the texture repeated, and Coin, having no texture, yields none. Cup is
// made last but listed first, so the order is not that of creation.
TEST_F(HierarchyStatisticsTest, ItemTexturesComeInPairs) {
    ExpectStandIn("CHOItem");
    ExpectStandIn("CItem");
    const auto item = Make("Key", nullptr, "CItem");
    item->FindProperty("Item name", "")->SetString("key");
    item->FindProperty("Item name (multiple instances)", "")->SetString("keys");
    item->FindProperty("Texture Name", "")->SetString("key.png");
    const auto untextured = Make("Coin", nullptr, "CItem");
    untextured->FindProperty("Item name", "")->SetString("coin");
    const auto hidden = Make("Cup", nullptr, "CHOItem");
    hidden->FindProperty("HO Item name", "")->SetString("cup");
    hidden->FindProperty("Texture Name", "")->SetString("cup.png");

    std::vector<std::string> names, textures;
    hierarchy->CollectItemTextures(names, textures);
    EXPECT_EQ(names, (std::vector<std::string>{"cup", "key", "keys"}));
    EXPECT_EQ(textures, (std::vector<std::string>{"cup.png", "key.png", "key.png"}));
}

// A class of the suite's own, and a stand-in registered under its name that replaces it in
// every build, whatever the engine's batches link: a case that makes it by name through the
// hierarchy gets the stand-in, and fails for it unless it said that it means the stand-in.
class CStoodInForObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
class CStandInOfStoodInForObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_RTTI_CLASS(CStoodInForObject, CHierarchyObject, "CTestStoodInForObject", 0);
VELTO_TEST_STAND_IN(CStandInOfStoodInForObject, CHierarchyObject, "CTestStoodInForObject", 0);

using HierarchyStandInTest = HierarchyFixture;

// A global, because the statement given to EXPECT_NONFATAL_FAILURE cannot use the case's local
// variables or the fixture's members.
CHierarchy* g_hierarchyMakingByName = nullptr;

void MakeTheStoodInForByName() { g_hierarchyMakingByName->NewObject("Object", "CTestStoodInForObject", nullptr); }

TEST_F(HierarchyStandInTest, MakingTheClassOfAStandInsNameByNameFailsTheCaseNamingTheStandIn) {
    g_hierarchyMakingByName = hierarchy.get();
    EXPECT_NONFATAL_FAILURE(MakeTheStoodInForByName(),
                            "stand-in CStandInOfStoodInForObject (tests/hierarchy/hierarchy_statistics_test.cpp)");
    ExpectStandIn("CTestStoodInForObject");
    // The same call once announced: a failure reported now would count against the case itself.
    MakeTheStoodInForByName();
    // The fixture owns the hierarchy, so the plain pointer is dropped before the case ends.
    g_hierarchyMakingByName = nullptr;
}

} // namespace
} // namespace Velto::Test
