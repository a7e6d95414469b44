// The match without the demo: six widgets under a root, one pair of them set; selections by
// the widgets' own click bindings, the marker, the selection effect copied once per object,
// the wrong pair's two retargeted self-deleting copies, the success scenario's delayed
// finish, the reset and the stored selection.
#include "minigames/framework/minigame_fixture.h"

#include "io/xml_node_ex.h"
#include "minigames/pack_a/match_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/object_round_trip.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The match knows its root, marker and pair by GUID only, and SetUp fills these in before any test
// activates it. Tests may change the references until then. Clicks go to the trinkets themselves,
// so a selection also proves that the match has bound them.
class MatchTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CMatchMinigame::StaticClassInfo(), CScenario::StaticClassInfo(),
                                 CTrack::StaticClassInfo(), CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        match = Make<CMatchMinigame>("Match");
        LogEvent(match, "OnFinished");
        root = Make<CWidget>("Trinkets");
        root->SetNoInput(true);
        for (int i = 0; i < 6; ++i) {
            auto trinket = Make<CWidget>("Trinket " + std::to_string(i), root);
            // Each trinket stands 100 units from the next, so the marker's position alone tells
            // which one it was put on.
            trinket->SetPosition({100.0f * static_cast<float>(i), 40.0f});
        }
        marker = Make<CPanel>("Ring");
        Refer("Objects Root", root);
        Refer("Select Panel", marker);
        Refer("Pair Element 1", Trinket(1));
        Refer("Pair Element 2", Trinket(4));
    }
    std::shared_ptr<CWidget> Trinket(int i) const {
        return DynamicCast<CWidget>(root->FindChild("Trinket " + std::to_string(i)));
    }
    // A null target writes an empty GUID, which is how tests unset a pair element or a scenario
    // that was set earlier.
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = match->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // The forced time gives the scenario a known length whatever its tracks hold, even with no
    // track at all, so tests can count frames against it.
    std::shared_ptr<CScenario> TimedScenario(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                             const char* seconds) {
        auto scenario = Make<CScenario>(name, parent);
        scenario->FindProperty("Force scenario time", "")->SetText("1");
        scenario->FindProperty("Forced scenario time", "")->SetText(seconds);
        return scenario;
    }
    void Click(int i) { Trinket(i)->MouseClick(0, {}); }
    // Only direct children of the match are looked at, in child order. The wrong-pair test relies
    // on that order when it compares the targets.
    std::vector<std::shared_ptr<CScenario>> Copies() const {
        std::vector<std::shared_ptr<CScenario>> copies;
        for (CHierarchyObject* child : match->GetChildren())
            if (auto scenario = DynamicCast<CScenario>(child->GetSelf()))
                copies.push_back(scenario);
        return copies;
    }

    // Exact comparison is meant: the marker is expected to take over a trinket's position or the
    // parking place as it is, with no rounding in between.
    static bool Same(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

    std::shared_ptr<CMatchMinigame> match;
    std::shared_ptr<CWidget> root;
    std::shared_ptr<CPanel> marker;
    RecordingSoundHook sounds;
};

TEST_F(MatchTest, PairsMatchInEitherOrderAndTheSameObjectTwiceDeselects) {
    struct Case {
        const char* label;
        std::vector<int> clicks;
        bool pairSet;
        bool finished;
        int selectedAfter;  // -1 for none
    };
    // In "wrong then pair" the clicks 0 and 4 must clear the selection, so that 1 and 4 start
    // afresh and finish. If 4 stayed selected, the next click on 1 would already complete the
    // pair. With no pair set, 1 and 4 are just two different objects.
    for (const Case& c : {Case{"pair forwards", {1, 4}, true, true, -1}, Case{"pair backwards", {4, 1}, true, true, -1},
                          Case{"same twice", {1, 1}, true, false, -1}, Case{"one click", {2}, true, false, 2},
                          Case{"wrong then pair", {0, 4, 1, 4}, true, true, -1},
                          Case{"no pair set", {1, 4}, false, false, -1}}) {
        SCOPED_TRACE(c.label);
        // Every case needs a fresh board, since a finished match takes no more clicks. The pair
        // must be unset after SetUp, which fills it in, and before the activation.
        TearDown();
        SetUp();
        if (!c.pairSet) {
            Refer("Pair Element 1", nullptr);
            Refer("Pair Element 2", nullptr);
        }
        match->Activate();
        for (const int i : c.clicks)
            Click(i);
        EXPECT_EQ(match->IsFinished(), c.finished);
        EXPECT_EQ(match->GetSelected(), c.selectedAfter < 0 ? nullptr : Trinket(c.selectedAfter));
        // A selected trinket has the marker on it; with none selected the marker is parked at
        // (-1000, -1000), off the board.
        if (c.selectedAfter >= 0)
            EXPECT_TRUE(Same(marker->GetPositionAbsolute(), Trinket(c.selectedAfter)->GetPositionAbsolute()));
        else
            EXPECT_TRUE(Same(marker->GetPositionAbsolute(), vec2{-1000.0f, -1000.0f}));
    }
}

TEST_F(MatchTest, AWrongPairPlaysTwoSelfDeletingCopiesEachAimedAtOneObject) {
    const auto wrong = TimedScenario("Shake", nullptr, "0.25");
    const auto track = Make<CTrack>("Track", wrong);
    // The template's track aims at the marker, which is neither of the clicked trinkets. A copy
    // that was not retargeted would therefore show the marker in the list of targets below.
    track->SetTargetObject(marker);
    Refer("Wrong Match Scenario", wrong);
    match->FindProperty("Wrong Select Sound", "")->SetText("wrong.wav");
    match->Activate();
    Click(0);
    Click(2);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::shared_ptr<CHierarchyObject>> targets;
    for (const auto& copy : copies) {
        EXPECT_TRUE(copy->IsPlaying());
        ASSERT_EQ(copy->GetTrackCount(), 1u);
        targets.push_back(copy->GetTrack(0)->GetTargetObject());
    }
    // The object selected first comes first, then the one clicked second.
    EXPECT_EQ(targets, (std::vector<std::shared_ptr<CHierarchyObject>>{Trinket(0), Trinket(2)}));
    EXPECT_EQ(track->GetTargetObject(), marker) << "the template keeps its target";
    EXPECT_FALSE(wrong->IsPlaying());
    EXPECT_FALSE(match->GetSelected());
    // 24 frames outlast the quarter second the copies play.
    RunFrames(24);
    EXPECT_TRUE(Copies().empty()) << "each copy deletes itself when it has played";
    // Without the scenario only the sound plays.
    Refer("Wrong Match Scenario", nullptr);
    Click(0);
    Click(2);
    EXPECT_TRUE(Copies().empty());
    EXPECT_FALSE(match->GetSelected());
    EXPECT_FALSE(match->IsFinished());
}

TEST_F(MatchTest, TheSelectionEffectIsCopiedOncePerObjectAndReplays) {
    const auto effect = Make<CPanel>("Glint");
    // The offset is there to be lost: a copy that kept the template's position would stand at (7,
    // 9) within the trinket and not at its origin.
    effect->SetPosition({7.0f, 9.0f});
    const auto pulse = TimedScenario("Pulse", effect, "0.25");
    Refer("Select Effect Panel", effect);
    match->Activate();
    // Each round selects trinket 3 and deselects it again, so it is selected three times. One copy
    // at the end means that later selections found the first copy and used it again.
    for (int round = 0; round < 3; ++round) {
        Click(3);
        Click(3);
    }
    int copies = 0;
    std::shared_ptr<CPanel> copy;
    for (CHierarchyObject* child : Trinket(3)->GetChildren())
        if (child->GetName() == CMatchMinigame::kSelectEffectName) {
            ++copies;
            copy = DynamicCast<CPanel>(child->GetSelf());
        }
    EXPECT_EQ(copies, 1);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(Same(copy->GetPosition(), vec2{0.0f, 0.0f}));
    const auto copiedPulse = DynamicCast<CScenario>(copy->FindChild("Pulse"));
    ASSERT_TRUE(copiedPulse);
    // No frame has run since the clicks, so the copy's scenario cannot have reached its end, and
    // the deselecting click has not stopped it.
    EXPECT_TRUE(copiedPulse->IsPlaying());
    EXPECT_FALSE(pulse->IsPlaying()) << "the template's own scenario never plays";
}

TEST_F(MatchTest, TheSuccessScenarioDelaysTheFinishToItsEnd) {
    const auto glow = TimedScenario("Glow", nullptr, "0.5");
    Refer("Proper Match Scenario", glow);
    match->Activate();
    // Activating twice checks that the match does not react twice to the scenario's end; the count
    // of "OnFinished" at the bottom must stay at one.
    match->Deactivate();
    match->Activate();
    Click(4);
    Click(1);
    EXPECT_FALSE(match->IsFinished());
    EXPECT_TRUE(glow->IsPlaying());
    // 16 frames fall short of the scenario's half second, and the 20 that follow carry it past the
    // end.
    RunFrames(16);
    EXPECT_FALSE(match->IsFinished());
    RunFrames(20);
    EXPECT_TRUE(match->IsFinished());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
}

TEST_F(MatchTest, ClicksWhileInactiveOrOnNonWidgetsChangeNothing) {
    match->Activate();
    match->Deactivate();
    Click(1);
    EXPECT_FALSE(match->GetSelected());
    match->Activate();
    // A plain hierarchy object has no click to send, so SelectObject is called directly, here and
    // with null.
    match->SelectObject(Make<CHierarchyObject>("Plain"));
    match->SelectObject(nullptr);
    EXPECT_FALSE(match->GetSelected());
    // The marker is still where it was created. At (-1000, -1000) it would show that one of the
    // ignored calls had been handled as a deselection.
    EXPECT_TRUE(Same(marker->GetPositionAbsolute(), vec2{0.0f, 0.0f}));
    // One binding however often the board is built: a click selects.
    match->Deactivate();
    match->Activate();
    // With two bindings this one click would select trinket 1 and at once deselect it again, as a
    // second click on the same object does.
    Click(1);
    EXPECT_EQ(match->GetSelected(), Trinket(1));
    match->Finish();
    // Trinket 4 would complete the pair with the selected trinket 1 and clear the selection, so a
    // selection that stays shows the click was ignored.
    Click(4);
    EXPECT_EQ(match->GetSelected(), Trinket(1)) << "a finished match takes no clicks";
}

TEST_F(MatchTest, ResetParksTheMarkerAndTheSelectionTravelsWithTheStoredObject) {
    match->Activate();
    Click(2);
    // The round trip comes before the reset because "Selected" must refer to a real object,
    // trinket 2, for the comparison to mean anything.
    ExpectObjectFormsRoundTrip(*hierarchy, "Match", {"Selected", "Pair Element 1", "Objects Root"},
                               [&] { return MakeSecondHierarchy(); });
    match->Reset();
    EXPECT_FALSE(match->GetSelected());
    EXPECT_TRUE(Same(marker->GetPositionAbsolute(), vec2{-1000.0f, -1000.0f}));
}

} // namespace
} // namespace Velto::Test
