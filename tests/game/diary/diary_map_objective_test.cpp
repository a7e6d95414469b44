// The map objective: it keeps its visibility with an empty list, hides in playing modes 2
// and 3, asks about its scenes only when its parent turns visible, lets the last answer
// decide, and takes a stored "Hierarchy" into "Hierarchies".
#include "game/diary/diary_map_objective.h"

#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/game_map_kit.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

namespace {

// Puts the objective under a panel that plays the map, so that a test can turn the parent visible
// or hidden while the objective keeps its own local visibility.
class DiaryMapObjectiveTest : public GameMapKit {
protected:
    void SetUp() override {
        GameMapKit::SetUp();
        // The locations come first because Node() looks them up by name, and at() throws for a
        // name that was not added.
        Location("Hall");
        Location("Shed");
        panel = Add<CWidget>("Map panel", garden);
        objective = Add<CDiaryMapObjective>("Marker", panel);
        ASSERT_TRUE(objective);
        // Starting hidden makes the first SetVisible(true) in a test a real change of the parent's
        // visibility.
        panel->SetVisible(false);
    }
    // Appends a location to the objective's list. The order of calls matters, since the answer for
    // the last entry decides the visibility.
    void Node(const char* name) { objective->hierarchies.emplace_back(std::static_pointer_cast<CProject_Hierarchy>(nodes.at(name))); }
    // The map shown for a frame, then hidden for one.
    void ShowAndHideTheMap() {
        // Each change is followed by an Update, where the objective notices it. The second Update
        // lets it see the hidden parent, so the next call counts as a new showing.
        panel->SetVisible(true);
        objective->Update(kFrameTime);
        panel->SetVisible(false);
        objective->Update(kFrameTime);
    }
    std::shared_ptr<CWidget> panel;
    std::shared_ptr<CDiaryMapObjective> objective;
};

TEST_F(DiaryMapObjectiveTest, AnEmptyListNeverChangesTheVisibility) {
    // Both starting values are tried, because an objective that forced one of them would still
    // pass with that value alone.
    for (const bool visible : {true, false}) {
        objective->SetVisible(visible);
        ShowAndHideTheMap();
        EXPECT_EQ(objective->IsVisibleLocal(), visible);
    }
    EXPECT_EQ(hints.questions, 0);
}

TEST_F(DiaryMapObjectiveTest, ItRefreshesOnlyAsTheParentTurnsVisibleAndTheLastEntryDecides) {
    Node("Hall");
    Node("Shed");
    // Only the hall is given a yes. With the shed last in the list, a result that combined the
    // answers with "or" would leave the marker visible and fail below.
    hints.answers[scenes.at("Hall").get()] = true;
    objective->SetVisible(false);
    panel->SetVisible(true);
    objective->Update(kFrameTime);
    // Both scenes are asked, so the hall's yes does not end the pass early.
    EXPECT_EQ(hints.questions, 2);
    EXPECT_FALSE(objective->IsVisibleLocal()) << "the shed, last, has nothing to do";
    objective->Update(kFrameTime);
    EXPECT_EQ(hints.questions, 2) << "no refresh while the map stays visible";
    // The shed's new answer arrives while the map is being hidden. Hiding asks nothing, so the
    // count stays at 2 and the answer takes effect only at the next showing.
    hints.answers[scenes.at("Shed").get()] = true;
    panel->SetVisible(false);
    objective->Update(kFrameTime);
    EXPECT_EQ(hints.questions, 2);
    panel->SetVisible(true);
    objective->Update(kFrameTime);
    EXPECT_TRUE(objective->IsVisibleLocal());
    // An unloaded scene or an empty entry is passed over.
    objective->hierarchies.clear();
    // The marker is visible from the step before. An empty entry or an unloaded scene that counted
    // as a no would hide it.
    objective->hierarchies.emplace_back();
    objective->hierarchies.emplace_back(std::static_pointer_cast<CProject_Hierarchy>(UnloadedLocation("Unloaded")));
    ShowAndHideTheMap();
    EXPECT_TRUE(objective->IsVisibleLocal());
    // Without a hint service nothing is asked.
    Node("Shed");
    // This no would hide the marker if it were asked for, so staying visible shows that the
    // missing service leaves the visibility alone.
    hints.answers[scenes.at("Shed").get()] = false;
    SetHintService(nullptr);
    ShowAndHideTheMap();
    EXPECT_TRUE(objective->IsVisibleLocal());
    // Put back so that the fixture ends with its own service installed.
    SetHintService(&hints);
}

TEST_F(DiaryMapObjectiveTest, PlayingModesTwoAndThreeKeepItHidden) {
    Node("Hall");
    hints.answers[scenes.at("Hall").get()] = true;
    struct Case {
        int mode;
        bool visible;
    };
    // The scene answers yes in each case, so only the mode can make the difference between visible
    // and hidden.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        // Starting visible means that a hidden result in modes 2 and 3 comes from the objective
        // itself. The question count is reset too, as it would otherwise add up over the cases:
        // one entry shown once gives one question in modes 0 and 1.
        objective->SetVisible(true);
        hints.questions = 0;
        ShowAndHideTheMap();
        EXPECT_EQ(objective->IsVisibleLocal(), c.visible);
        EXPECT_EQ(hints.questions, c.visible ? 1 : 0) << "never refreshed in modes 2 and 3";
    }
}

TEST_F(DiaryMapObjectiveTest, AStoredHierarchyLoadsIntoHierarchies) {
    // The GUID of a live location in its text form, placed in the XML below as the value of the
    // single "Hierarchy" property.
    const std::string node = FormatGuid(nodes.at("Hall")->GetGuid());
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><HIERARCHY><OBJECT NAME=\"old\" CLASSNAME=\"CHierarchyRoot\" "
        "GUID=\"2718281828:4590:4523:53:60:28:74:71:199:2:1\"><OBJECT NAME=\"Marker\" CLASSNAME=\"CDiaryMapObjective\" "
        "GUID=\"2718281828:4590:4523:53:60:28:74:71:199:2:2\"><SCHEMA><PROPERTY NAME=\"Hierarchy\">" +
        node + "</PROPERTY></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&reader);
    ASSERT_TRUE(root);
    // The old form loads into a hierarchy of its own, apart from the one that holds the marker of
    // the fixture.
    const std::shared_ptr<CHierarchy> legacy = MakeSecondHierarchy();
    ASSERT_TRUE(legacy->LoadFromXml(*root));
    const auto loaded = DynamicCast<CDiaryMapObjective>(legacy->FindObjectByPath("Marker"));
    ASSERT_TRUE(loaded);
    // The single stored value becomes a list of exactly one entry, recognised by its GUID.
    ASSERT_EQ(loaded->hierarchies.size(), 1u);
    EXPECT_EQ(FormatGuid(loaded->hierarchies[0].GetGuid()), node);
    // Starts as true so that the false checked below must have been written by the call. The last
    // check shows that the second argument counts as well: the same name with "Other" finds
    // nothing.
    bool whole = true;
    EXPECT_TRUE(objective->FindLegacyField("Hierarchy", "", whole));
    EXPECT_FALSE(whole);
    EXPECT_FALSE(objective->FindLegacyField("Hierarchy", "Other", whole));
}

} // namespace

} // namespace Velto::Test
