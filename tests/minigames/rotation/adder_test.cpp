// The adder: tiles whose rotation state picks the side number that counts, turned a quarter
// turn a click by their minigame, and connectors of a check-solution minigame that add their
// tiles' numbers and report each change of correctness once, after the turns have ended.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/rotation/adder_connector.h"
#include "minigames/rotation/adder_element.h"
#include "reflection/class_registration.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A quarter turn in radians. A tile in state n rests at n times this angle, so state 2 rests at
// about 3.14.
constexpr float kQuarter = 1.5707964f;

// A check-solution minigame whose frozen time is a plain flag, so a test can switch it on and off
// between two clicks without running frames.
class CFreezableCheckSolution : public CCheckSolutionMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Registers no members, so the flag below is not part of the class's reflected fields and is
    // not saved with the minigame.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsTimeFrozen() const override { return frozen; }
    bool frozen = false;
};

// Supplies the two type info functions declared in the class and ties it to its base and to the
// name used for it in saved data.
VELTO_RTTI_CLASS_INLINE(CFreezableCheckSolution, CCheckSolutionMinigame, "CFreezableCheckSolution", 0);
} // namespace

// The kit's minigame class, defined once for the suite.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// The connectors' event lines.
GameKitLog Reports(const GameKitLog& log) {
    // Picks lines by the text " set" or " failed" and keeps their order, which drops the
    // minigame's own finish event. An object whose name contained either text would slip through
    // the filter.
    GameKitLog lines;
    for (const std::string& line : log)
        if (line.find(" set") != std::string::npos || line.find(" failed") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class AdderTest : public MinigameKit {
protected:
    void SetUp() override {
        // The three classes are registered before the kit starts, so the tests can make them and
        // load them back from saved forms.
        CFreezableCheckSolution::StaticClassInfo();
        CAdderElement::StaticClassInfo();
        CAdderConnector::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CFreezableCheckSolution>("Adder");
        LogEvent(game, "OnFinished");
    }
    // The numbers go clockwise from the top, in the order of states 0 to 3. The tile is made below
    // the minigame, because a tile elsewhere ignores clicks.
    std::shared_ptr<CAdderElement> Element(const std::string& name, std::int32_t up, std::int32_t right,
                                           std::int32_t down, std::int32_t left) {
        auto element = Make<CAdderElement>(name, game);
        element->SetNumbers(up, right, down, left);
        return element;
    }
    // Being a child of the minigame does not make a connector count; only its entry in the
    // minigame's list does. Reports within a frame come in the order of that list, so the order of
    // calls to this helper matters.
    std::shared_ptr<CAdderConnector> Connector(const std::string& name, std::int32_t sum,
                                               const std::vector<std::shared_ptr<CAdderElement>>& elements) {
        auto connector = Make<CAdderConnector>(name, game);
        connector->SetSolutionNumber(sum);
        for (const auto& element : elements)
            connector->Elements().emplace_back(element);
        game->Connectors().emplace_back(connector);
        LogEvent(connector, CAdderConnector::kSetEvent)->label = name + " set";
        LogEvent(connector, CAdderConnector::kFailedEvent)->label = name + " failed";
        return connector;
    }
    // Clicks, then runs the frames of the half-second turn and one more.
    void ClickAndTurn(const std::shared_ptr<CAdderElement>& element) {
        // A half-second turn takes about 32 frames, 16 of them reaching the halfway angle, so 33
        // leave the tile at rest and the next click is accepted.
        element->MouseClick(0, {});
        RunFrames(33);
    }

    std::shared_ptr<CFreezableCheckSolution> game;
};

TEST_F(AdderTest, ClicksCycleTheActiveNumberAndEachTurnStartsFromTheExactAngleOfItsState) {
    auto element = Element("Tile", 1, 2, 3, 4);
    // The tile can give at most 4, so a sum of 99 is out of reach and the minigame stays
    // unfinished. A finished one would drop the clicks.
    Connector("never", 99, {element});
    game->Activate();
    EXPECT_EQ(element->GetActiveNumber(), 1);
    // Puts the tile off the angle of its state 0, so the first click can show that the turn starts
    // from 0 and not from 0.3.
    element->SetRotationAbsolute(0.3f);
    std::vector<std::int32_t> numbers;
    for (int click = 0; click < 4; ++click) {
        const std::int32_t before = element->GetRotationState();
        element->MouseClick(0, {});
        // The snap to the state's angle comes before the turn's first step.
        EXPECT_FLOAT_EQ(element->GetRotationAbsolute(), static_cast<float>(before) * kQuarter) << click;
        EXPECT_TRUE(element->IsTurning());
        RunFrames(16);
        EXPECT_NEAR(element->GetRotationAbsolute(), (static_cast<float>(before) + 0.5f) * kQuarter, 1e-4f);
        RunFrames(17);
        EXPECT_FALSE(element->IsTurning());
        // The angle is not wrapped when the turn ends: from state 3 it comes to rest at 4
        // quarters, about 6.28, although the state is already back at 0.
        EXPECT_FLOAT_EQ(element->GetRotationAbsolute(), static_cast<float>(before + 1) * kQuarter);
        numbers.push_back(element->GetActiveNumber());
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(element->GetRotationState(), 0);
    // The turn from state 3 ends at a full turn; the next click snaps back to 0 first.
    element->MouseClick(0, {});
    EXPECT_FLOAT_EQ(element->GetRotationAbsolute(), 0.0f);

    // Out-of-range states count the upper number and wrap on the next click.
    for (const std::int32_t state : {7, -2}) {
        // The number is not picked by remainder: 7 would then mean state 3 and give 4, but the
        // upper number 1 is expected.
        element->SetRotationState(state);
        EXPECT_EQ(element->GetActiveNumber(), 1) << state;
    }
}

TEST_F(AdderTest, AClickIsDroppedByAHiddenCursorAFrozenOrFinishedMinigameARunningTurnOrAnotherButton) {
    auto element = Element("Tile", 1, 2, 3, 4);
    // Made without a parent, so it has no minigame to turn it.
    auto outside = Make<CAdderElement>("Outside");
    Connector("never", 99, {element});
    game->Activate();
    struct Case {
        const char* name;
        std::int32_t button;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"hidden cursor", 0, [&] { cursor->SetLayerVisible(100, false); }, [&] { cursor->RemoveLayer(100); }},
        {"time frozen", 0, [&] { game->frozen = true; }, [&] { game->frozen = false; }},
        {"running turn", 0, [&] { element->MouseClick(0, {}); }, [&] { RunFrames(33); }},
        {"right button", 1, [] {}, [] {}},
        {"middle button", 2, [] {}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Read after the arrangement, because the running-turn case clicks the tile itself and
        // moves it from state 0 to 1. Only the second click has to leave the state alone.
        const std::int32_t state = element->GetRotationState();
        element->MouseClick(c.button, {});
        EXPECT_EQ(element->GetRotationState(), state);
        c.undo();
    }
    // A touch click turns like a left one.
    element->MouseClick(3, {});
    // One step came from the running-turn case and one from the touch click, so the dropped clicks
    // added nothing.
    EXPECT_EQ(element->GetRotationState(), 2);
    outside->MouseClick(0, {});
    EXPECT_EQ(outside->GetRotationState(), 0) << "not below a minigame";

    // Lets the touch turn end first. Otherwise the running turn would be enough to drop the last
    // click, and the finished state would not be tested.
    RunFrames(33);
    game->Finish();
    element->MouseClick(0, {});
    EXPECT_EQ(element->GetRotationState(), 2) << "finished";
}

TEST_F(AdderTest, ConnectorsSharingATileReportTheirOwnChangesInTheFirstCheckAfterTheTurn) {
    auto shared = Element("Shared", 1, 2, 3, 4);
    // The other tiles show the same number on each side, so the sums depend on the shared tile
    // alone.
    auto rowOther = Element("Row other", 10, 10, 10, 10);
    auto columnOther = Element("Column other", 5, 5, 5, 5);
    // Row 1 + 10 is right and column 1 + 5 wrong; one click makes them 12 and 7.
    auto row = Connector("row", 11, {shared, rowOther});
    auto column = Connector("column", 7, {shared, columnOther});
    game->Activate();
    RunFrames(1);
    // The column starts out wrong and is still wrong, so it reports nothing; a failure is reported
    // only by a connector that was right before.
    EXPECT_EQ(Reports(TakeLog()), (GameKitLog{"row set"})) << "the column's 6 is not 7";
    EXPECT_TRUE(row->IsCombinationSet());

    shared->MouseClick(0, {});
    EXPECT_EQ(shared->GetActiveNumber(), 2) << "the state changes at the click";
    // The turn ends in a frame's forwarder feed; the check of that same frame reports both.
    int frames = 0;
    // The limit of 40 ends the loop if the turn does not. The log is emptied before each frame, so
    // what the last frame reports is left for the check after the loop.
    while (shared->IsTurning() && frames < 40) {
        EXPECT_TRUE(Reports(TakeLog()).empty()) << "no report while the tile turns, frame " << frames;
        // The row already sums to 12, yet it still counts as set: the flag holds the result of the
        // last completed check, not the current sum.
        EXPECT_TRUE(row->IsCombinationSet());
        RunFrames(1);
        ++frames;
    }
    // One frame of slack, as adding up frame times may reach the half second a frame late.
    EXPECT_GE(frames, 32);
    EXPECT_LE(frames, 33);
    EXPECT_EQ(Reports(TakeLog()), (GameKitLog{"row failed", "column set"}));
    RunFrames(5);
    EXPECT_TRUE(Reports(TakeLog()).empty()) << "once per change, not once per frame";

    // Three turns take the shared tile to 3, 4 and 1. The column sums to 8, 9 and 6 and fails at
    // the first; the row sums to 13, 14 and 11 and is right at the last.
    ClickAndTurn(shared);
    ClickAndTurn(shared);
    ClickAndTurn(shared);
    EXPECT_EQ(Reports(TakeLog()), (GameKitLog{"column failed", "row set"}));
}

TEST_F(AdderTest, NegativeNumbersAddAndAnEmptyOrUnresolvedListSumsToZero) {
    auto a = Element("A", -5, 0, 0, 0);
    auto b = Element("B", 2, 0, 0, 0);
    auto gone = Element("Gone", 100, 0, 0, 0);
    // The deleted tile is left out, so -5 + 2 gives -3; counted, it would make 97. The minigame is
    // not activated, since the connectors are asked directly.
    auto negative = Connector("negative", -3, {a, b, gone});
    hierarchy->DeleteObject(gone);
    gone.reset();
    auto empty = Connector("empty", 0, {});
    auto emptyWrong = Connector("empty wrong", 1, {});
    EXPECT_TRUE(negative->IsSolved());
    EXPECT_TRUE(empty->IsSolved());
    EXPECT_FALSE(emptyWrong->IsSolved());
}

TEST_F(AdderTest, ASkipPutsEveryTileAtItsSolutionAtOnceAndTheNextCheckFinishes) {
    auto a = Element("A", 1, 2, 3, 4);
    auto b = Element("B", 1, 2, 3, 4);
    // The solutions are states, not numbers: state 2 of A gives 3 and state 3 of B gives 4, which
    // makes the connector's 7.
    a->SetSolution(2);
    b->SetSolution(3);
    a->SetRotationAbsolute(0.7f);
    Connector("sum", 7, {a, b});
    game->Activate();
    // Starts a turn towards state 1, so the skip arrives three frames into it and has to override
    // both its angle and its target.
    a->MouseClick(0, {});
    RunFrames(3);
    TakeLog();
    game->Skip();
    // The tiles rest at their solutions at once; the running turn stops where it is.
    EXPECT_EQ(a->GetRotationState(), 2);
    EXPECT_EQ(b->GetRotationState(), 3);
    EXPECT_FLOAT_EQ(a->GetRotationAbsolute(), 2.0f * kQuarter);
    EXPECT_FLOAT_EQ(b->GetRotationAbsolute(), 3.0f * kQuarter);
    EXPECT_FALSE(a->IsTurning());
    // The skip only places the tiles. The report and the finish come from the check in the
    // following frame.
    RunFrames(1);
    const GameKitLog log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "sum set"), log.end());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(AdderTest, EachCheckReadsTheTilesAndConnectorsAsTheyStandThen) {
    // A 1, B 2, C 4, D 8; X = A + B (3), Y = B + C (6), Z = C (5, wrong). Between frames the lists,
    // their references and the objects change; each frame's check must see them as they stand,
    // whatever it read the frame before.
    auto a = Element("A", 1, 0, 0, 0);
    auto b = Element("B", 2, 0, 0, 0);
    auto c = Element("C", 4, 0, 0, 0);
    auto d = Element("D", 8, 0, 0, 0);
    auto x = Connector("X", 3, {a, b});
    auto y = Connector("Y", 6, {b, c});
    auto z = Connector("Z", 5, {c});
    // W is a child of the minigame but is not in its list, so it stays silent until a step puts it
    // there.
    auto w = Make<CAdderConnector>("W", game);
    w->SetSolutionNumber(1);
    w->Elements().emplace_back(a);
    LogEvent(w, CAdderConnector::kSetEvent)->label = "W set";
    LogEvent(w, CAdderConnector::kFailedEvent)->label = "W failed";
    game->Activate();
    RunFrames(1);
    ASSERT_EQ(Reports(TakeLog()), (GameKitLog{"X set", "Y set"}));
    // The steps build on one another, so their order matters: each report depends on the lists and
    // the set flags that the earlier steps left behind.
    struct Step {
        const char* label;
        std::function<void()> edit;
        GameKitLog reports;
    };
    // The sums in order: X becomes 1 + 8 = 9, Y drops to 4, Z rises to 4 + 1 = 5, X becomes 4 + 8
    // = 12, and W is 1. Y stays wrong from the second step on, which keeps the minigame from
    // finishing midway.
    const std::vector<Step> steps = {
        {"X's second tile re-pointed to D through its property",
         [&] { x->FindProperty("Elements list", "")->SetElementGuid(1, d->GetGuid()); },
         {"X failed"}},
        {"B deleted", [&] { hierarchy->DeleteObject(b); b.reset(); }, {"Y failed"}},
        {"A added to Z's list in place", [&] { z->Elements().emplace_back(a); }, {"Z set"}},
        {"X's first tile replaced in place by C, which makes 12", [&] { x->Elements()[0] = reference_ptr<CAdderElement>(c); x->SetSolutionNumber(12); },
         {"X set"}},
        {"the minigame's third entry re-pointed to W", [&] { game->Connectors()[2] = reference_ptr<CMinigameObject>(w); },
         {"W set"}},
        {"Z, no longer listed, put wrong", [&] { z->Elements().pop_back(); }, {}},
        {"A taken out of the hierarchy, still held", [&] { hierarchy->DeleteObject(a); }, {"W failed"}},
        {"X deleted, then its entry re-pointed at Z", [&] {
             hierarchy->DeleteObject(x);
             x.reset();
             // Z fell to 4 while it was not listed, so its flag is still set from the third step.
             // Back in the list, its first check finds the change and reports it.
             game->Connectors()[0] = reference_ptr<CMinigameObject>(z);
         },
         {"Z failed"}},
        {"Z taken out of the hierarchy, still held, and put right", [&] {
             hierarchy->DeleteObject(z);
             // C alone gives 4, so Z would now be right and would report it if it were checked.
             // The empty report shows that a connector outside the hierarchy is passed over, even
             // while something still holds it.
             z->SetSolutionNumber(4);
         },
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.edit();
        RunFrames(1);
        EXPECT_EQ(Reports(TakeLog()), step.reports);
        // A second frame with no edit has to stay silent, because reports follow changes and not
        // states.
        RunFrames(1);
        EXPECT_TRUE(Reports(TakeLog()).empty()) << "once per change";
    }
    EXPECT_FALSE(z->IsCombinationSet()) << "Z, out of the hierarchy, is not asked";
    EXPECT_FALSE(game->IsFinished()) << "Y still sums 4";
}

TEST_F(AdderTest, ATileDeletedWhileAnotherTurnsIsLeftOutOfTheCheckAfterTheTurn) {
    // The turning tile ends each check before the second tile is read; the second is deleted
    // meanwhile, and the check after the turn must not read it.
    auto turning = Element("Turning", 1, 1, 1, 1);
    auto other = Element("Other", 2, 2, 2, 2);
    // With both tiles the sum is 1 + 2 = 3 and wrong; without the second it is 1 and right. The
    // turning tile shows 1 on each side, so only the deletion can change the result.
    Connector("pair", 1, {turning, other});
    game->Activate();
    // One check runs with both tiles at rest, so the second tile has been read once before it is
    // deleted.
    RunFrames(1);
    turning->MouseClick(0, {});
    RunFrames(2);
    hierarchy->DeleteObject(other);
    other.reset();
    RunFrames(2);
    // Makes sure that the deletion fell within the turn; had the turn ended already, the test
    // would prove nothing.
    ASSERT_TRUE(turning->IsTurning());
    TakeLog();
    // More than the rest of the turn needs, so the check after it is included, and the single
    // report shows that later frames add none.
    RunFrames(40);
    EXPECT_EQ(Reports(TakeLog()), (GameKitLog{"pair set"}));
}

TEST_F(AdderTest, StatesNumbersAndCorrectnessRoundTrip) {
    auto a = Element("A", 1, 2, 3, -4);
    // State 3 selects the left number, -4, and differs from the solution state 1, so a mix-up of
    // the two fields would show after loading.
    a->SetRotationState(3);
    a->SetSolution(1);
    auto connector = Connector("sum", -4, {a});
    // No frame runs in this test, so this is the only check made before saving; the copies are
    // expected to have their combination set.
    EXPECT_TRUE(connector->IsSolved());
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Adder", {}, [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(copies.empty());
    for (const auto& copy : copies) {
        const auto loadedA = DynamicCast<CAdderElement>(copy->FindObjectByPath("Adder.A"));
        const auto loadedSum = DynamicCast<CAdderConnector>(copy->FindObjectByPath("Adder.sum"));
        ASSERT_TRUE(loadedA && loadedSum);
        EXPECT_EQ(loadedA->GetRotationState(), 3);
        EXPECT_EQ(loadedA->GetActiveNumber(), -4);
        EXPECT_EQ(loadedA->GetSolution(), 1);
        EXPECT_TRUE(loadedSum->IsCombinationSet());
        EXPECT_EQ(loadedSum->GetSolutionNumber(), -4);
        ASSERT_EQ(loadedSum->Elements().size(), 1u);
        // The reference must lead to the tile of the same copy, not to the original.
        EXPECT_EQ(loadedSum->Elements()[0].Lock(), loadedA);
    }
}

} // namespace
} // namespace Velto::Test
