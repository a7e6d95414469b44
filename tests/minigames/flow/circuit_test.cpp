// The circuit without the demo: fragments and connectors under a circuit minigame, loaded in
// the hierarchy's order (parents first) and played by calling the connectors' clicks and the
// hierarchy's frames. The connection table, dead ends, loops, paths that meet, the order of
// the announcements, the turn and its angles, the click gate, the debug lines of an editor
// hierarchy, and the minigame's targets, delay, skip and lists.
#include "minigames/framework/minigame_fixture.h"
#include "minigames/flow/flow_kit.h"

#include "minigames/flow/circuit_connector.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/flow/circuit_minigame.h"
#include "minigames/flow/flow_classes.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "core/value_text.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Velto::Test {

// A circuit minigame whose clock the test can stop.
class CFrozenCircuitMinigame : public CCircuitMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds no members of its own and reports success, so the flag below is reachable from C++ but
    // not as a named field.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Answers from the flag at the moment of the call, so a test can freeze and release the clock
    // between two clicks. It starts released, and a test that leaves it alone plays an ordinary
    // circuit.
    bool IsTimeFrozen() const override { return frozen; }
    bool frozen = false;
};

VELTO_RTTI_CLASS(CFrozenCircuitMinigame, CCircuitMinigame, "CFrozenCircuitMinigame", 0);
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {


// Pieces in the circuit's frame, every opening named by its letters ("UD" is a straight piece
// open up and down in its base orientation).

template <class Kit>
class CircuitKitBase : public Kit {
protected:
    // Asks for the four class infos before the kit sets up. A null one ends SetUp with a fatal
    // failure, and the test body is then not run. Tests get the freezable circuit, already logging
    // its finish.
    void SetUp() override {
        for (const auto& info : {CCircuitMinigame::StaticClassInfo(), CCircuitFragment::StaticClassInfo(),
                                 CCircuitConnector::StaticClassInfo(), CFrozenCircuitMinigame::StaticClassInfo()})
            ASSERT_TRUE(info);
        Kit::SetUp();
        circuit = this->template Make<CFrozenCircuitMinigame>("Circuit");
        ASSERT_TRUE(circuit);
        this->LogEvent(circuit, "OnFinished");
    }
    // Makes a fragment under the circuit and logs both power events as its name and the event,
    // such as "A OnPowerTurnedOn". The expected logs are compared with these exact labels.
    // Creation order matters too, because it is the order of the announcements.
    std::shared_ptr<CCircuitFragment> Fragment(const std::string& name, bool source = false) {
        auto fragment = this->template Make<CCircuitFragment>(name, circuit);
        fragment->SetPowerSource(source);
        for (const char* event : {CCircuitFragment::kPowerOn, CCircuitFragment::kPowerOff})
            this->LogEvent(fragment, event)->label = name + " " + event;
        return fragment;
    }
    // Sides in the order up, right, down, left; empty pointers leave a side closed.
    std::shared_ptr<CCircuitConnector> Connector(const std::string& name, const std::string& openings,
                                                 std::array<std::shared_ptr<CCircuitFragment>, 4> sides) {
        // The circuit is the parent, which the click gate relies on: a connector made without one
        // does not turn when clicked.
        auto connector = this->template Make<CCircuitConnector>(name, circuit);
        connector->SetOpenings(Openings(openings));
        // The array is read with the side as its index, so the caller's order of four must match
        // the values of FlowSide.
        for (const FlowSide side : {kFlowUp, kFlowRight, kFlowDown, kFlowLeft})
            connector->SetSideReference(side, sides[side]);
        for (const char* event : {CCircuitFragment::kPowerOn, CCircuitFragment::kPowerOff})
            this->LogEvent(connector, event)->label = name + " " + event;
        return connector;
    }
    // What the hierarchy does for a scene: every object's load, parents before children.
    void Load() { LoadTree(*circuit); }
    // Loads the object before it looks at its children and then goes down into each child in turn,
    // so a whole branch is loaded before the next sibling.
    void LoadTree(CHierarchyObject& object) {
        object.OnLoaded();
        for (CHierarchyObject* child : object.GetChildren())
            LoadTree(*child);
    }
    // Loads first and activates second. A test that needs a circuit which is loaded but not yet
    // started calls Load alone.
    void Start() {
        Load();
        circuit->Activate();
    }
    // The power announcements in the log, nothing else.
    GameKitLog Events() {
        // Empties the log as it reads it, dropping the lines it filters out. Each call therefore
        // reports what happened since the last one, and calling it just to discard the start's
        // announcements is normal. A test that counts lines in the log itself must do so without
        // calling this first.
        GameKitLog events;
        for (const std::string& line : this->log)
            if (line.find("OnPower") != std::string::npos || line == "OnFinished")
                events.push_back(line);
        this->log.clear();
        return events;
    }
    // Writes a field through its reflected text, the way a stored value would arrive, instead of
    // through a setter. The ASSERTs leave only this helper: after a failure the calling test is
    // marked failed but runs on.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(value)) << field << " = " << value;
    }

    std::shared_ptr<CFrozenCircuitMinigame> circuit;
};

using CircuitTest = CircuitKitBase<MinigameKit>;

// Quarter turns move the openings: "UD" is open up and down in states 0 and 2, left and right in 1
// and 3. States 4 and -1 lie outside the range and must link nothing, not wrap round to 0 and 3.
TEST_F(CircuitTest, AStraightPieceLinksUpAndDownInStatesZeroAndTwoAndLeftAndRightInOneAndThree) {
    const auto source = Fragment("Source", true);
    const auto lamp = Fragment("Lamp");
    const auto west = Fragment("West");
    const auto east = Fragment("East");
    const auto straight = Connector("Straight", "UD", {source, east, lamp, west});
    Load();
    const struct {
        int state;
        bool lamp, west, east;
    } cases[] = {{0, true, false, false}, {1, false, true, true}, {2, true, false, false}, {3, false, true, true},
                 {4, false, false, false}, {-1, false, false, false}};
    for (const auto& c : cases) {
        straight->SetRotationState(c.state);
        EXPECT_EQ(straight->ConnectsTo(*lamp), c.lamp) << c.state;
        // Source and lamp sit on opposite ends of the same line, so one expected value serves
        // both; west and east pair up in the same way.
        EXPECT_EQ(straight->ConnectsTo(*source), c.lamp) << c.state;
        EXPECT_EQ(straight->ConnectsTo(*west), c.west) << c.state;
        EXPECT_EQ(straight->ConnectsTo(*east), c.east) << c.state;
        // Calls the pass directly with its own lists, so the circuit need not be activated. In
        // states 1 and 3 the piece joins west to east, but with no source on that line it must
        // stay dark itself.
        RunPowerPass({source, lamp, west, east}, {source}, {straight});
        EXPECT_EQ(lamp->IsPowered(), c.lamp) << c.state;
        EXPECT_EQ(straight->HasPower(), c.lamp) << c.state;
        EXPECT_FALSE(west->IsPowered()) << "no source on the cross line, state " << c.state;
    }
}

TEST_F(CircuitTest, ADeadEndAndAPieceWithOneFragmentOnTwoSidesNeverCarryPower) {
    const auto source = Fragment("Source", true);
    const auto lamp = Fragment("Lamp");
    // The lamp is attached below, but "U" opens just the upper side, so the source has nowhere to
    // pass its power on to.
    const auto deadEnd = Connector("Dead end", "U", {source, nullptr, lamp, nullptr});
    const auto twice = Connector("Twice", "UD", {source, nullptr, source, nullptr});
    // The lamp on both open sides of a piece reached from elsewhere passes nothing on either.
    const auto far = Fragment("Far");
    const auto loopBack = Connector("Loop back", "LR", {nullptr, lamp, nullptr, lamp});
    const auto toFar = Connector("To far", "UD", {lamp, nullptr, far, nullptr});
    // State 1 turns this piece's openings to left and right, where nothing is attached.
    toFar->SetRotationState(1);
    Start();
    EXPECT_TRUE(source->IsPowered());
    EXPECT_FALSE(deadEnd->HasPower());
    EXPECT_FALSE(twice->HasPower());
    EXPECT_FALSE(lamp->IsPowered());
    EXPECT_FALSE(loopBack->HasPower());
    EXPECT_FALSE(far->IsPowered());
    // The source is powered here and yet the log is empty: a source gets its power without an
    // announcement.
    EXPECT_EQ(Events(), GameKitLog{});
}

// The ring would keep a careless walk going for ever, and B could be announced once from A and
// once from C. Both are ruled out by comparing the whole log.
TEST_F(CircuitTest, ALoopEndsWithEveryFragmentPoweredOnceAndAFragmentReachedTwoWaysAnnouncedOnce) {
    // Source - A - B - C - Source: B is reached along both halves of the ring.
    const auto source = Fragment("Source", true);
    const auto a = Fragment("A");
    const auto b = Fragment("B");
    const auto c = Fragment("C");
    Connector("SA", "UD", {source, nullptr, a, nullptr});
    Connector("AB", "UD", {a, nullptr, b, nullptr});
    Connector("BC", "UD", {b, nullptr, c, nullptr});
    Connector("CS", "UD", {c, nullptr, source, nullptr});
    Start();
    EXPECT_TRUE(a->IsPowered() && b->IsPowered() && c->IsPowered());
    // Fragments come first and connectors after them, both in creation order. The source is
    // powered too but has no line of its own.
    EXPECT_EQ(Events(), (GameKitLog{"A OnPowerTurnedOn", "B OnPowerTurnedOn", "C OnPowerTurnedOn", "SA OnPowerTurnedOn",
                                    "AB OnPowerTurnedOn", "BC OnPowerTurnedOn", "CS OnPowerTurnedOn"}));
    // A second pass over the same circuit announces nothing.
    circuit->RecomputePower();
    EXPECT_EQ(Events(), GameKitLog{});
}

// What a pass must leave, worked out afresh from the sides as GetSide resolves them now and
// from each fragment's own list of connectors: the fragments reached from the sources through
// the listed connectors open to them, and a reached connector open to two different fragments.
struct SPowerModel {
    // Flag i belongs to entry i of the fragment list given to ModelPowerPass, and likewise for the
    // connectors below, so a test can compare by index.
    std::vector<bool> fragments;
    std::vector<bool> connectors;
};

// Walks breadth first: the sources start the reached list, and each fragment found is added at its
// end to be handled later. It shares no stored result with the real pass, which is what makes
// comparing the two meaningful.
SPowerModel ModelPowerPass(const CircuitFragments& fragments, const CircuitFragments& sources,
                           const CircuitConnectors& connectors) {
    std::vector<CCircuitFragment*> reached;
    std::vector<const CCircuitConnector*> conducting;
    for (const auto& source : sources)
        reached.push_back(source.get());
    // Runs by index because the body appends to the same vector. An iterator could be left
    // dangling by a push_back, and the size has to be read again each round to take in the new
    // entries.
    for (std::size_t head = 0; head < reached.size(); ++head) {
        CCircuitFragment* const fragment = reached[head];
        for (const auto& weak : fragment->GetConnectors()) {
            // The fragment holds its connectors weakly, so an entry may have expired and is then
            // passed over.
            const auto connector = weak.lock();
            if (!connector)
                continue;
            // Holds one entry per open, attached side. A fragment attached on two open sides
            // appears twice, which the tests below must allow for.
            std::vector<CCircuitFragment*> open;
            for (const FlowSide side : {kFlowUp, kFlowRight, kFlowDown, kFlowLeft})
                if (const auto attached = connector->GetSide(side);
                    attached && connector->IsOpen(side))
                    open.push_back(attached.get());
            // Being listed by the fragment is not enough. The connector may have been turned away
            // or its side pointed elsewhere, and then it passes nothing from here.
            if (std::find(open.begin(), open.end(), fragment) == open.end())
                continue;
            // Needs a second, different fragment: open sides holding source and source do not
            // conduct, source and lamp do. A connector met from both ends is added twice, which is
            // harmless because the list is only searched.
            if (std::any_of(open.begin(), open.end(), [&](CCircuitFragment* other) { return other != fragment; }))
                conducting.push_back(connector.get());
            // The search through the reached list is what ends a loop, since a fragment already
            // there is not queued again.
            for (CCircuitFragment* const next : open)
                if (std::find(reached.begin(), reached.end(), next) == reached.end())
                    reached.push_back(next);
        }
    }
    SPowerModel model;
    for (const auto& fragment : fragments)
        model.fragments.push_back(std::find(reached.begin(), reached.end(), fragment.get()) != reached.end());
    for (const auto& connector : connectors)
        model.connectors.push_back(std::find(conducting.begin(), conducting.end(), connector.get()) != conducting.end());
    return model;
}

// The steps build on one another: an edit stays in force for those after it, so changing or moving
// one changes what the later ones test. After each edit the real pass is compared with the model
// for all seven fragments and five connectors.
TEST_F(CircuitTest, EachPassFollowsTheSidesAsTheyResolveAfterEveryEditBetweenPasses) {
    // Source - A - B - C along straight pieces, a tee from A to D and E, and F alone.
    const auto source = Fragment("Source", true);
    const auto a = Fragment("A");
    const auto b = Fragment("B");
    const auto c = Fragment("C");
    const auto d = Fragment("D");
    const auto e = Fragment("E");
    const auto f = Fragment("F");
    const auto sa = Connector("SA", "UD", {source, nullptr, a, nullptr});
    const auto ab = Connector("AB", "UD", {a, nullptr, b, nullptr});
    const auto bc = Connector("BC", "UD", {b, nullptr, c, nullptr});
    const auto tee = Connector("Tee", "URD", {a, d, e, nullptr});
    const auto cf = Connector("CF", "LR", {nullptr, f, nullptr, c});
    Start();
    // These lists hold shared pointers, so A and the tee can still be asked for their power after
    // the hierarchy has deleted them.
    const CircuitFragments fragments{source, a, b, c, d, e, f};
    const CircuitConnectors connectors{sa, ab, bc, tee, cf};
    const struct {
        const char* edit;
        std::function<void()> apply;
    } steps[] = {
        {"as loaded", [] {}},
        {"a side pointed at another fragment", [&] { bc->SetSideReference(kFlowDown, f); }},
        {"that side pointed back", [&] { bc->SetSideReference(kFlowDown, c); }},
        {"a side's GUID written as text", [&] { Set(ab, "Down Side", FormatGuid(d->GetGuid())); }},
        {"the tee turned", [&] { tee->SetRotationState(1); }},
        {"the tee turned on", [&] { tee->SetRotationState(2); }},
        {"the straight piece turned crosswise", [&] { cf->SetRotationState(0); }},
        {"a reached fragment deleted", [&] { hierarchy->DeleteObject(a); }},
        {"a side pointed at a deleted fragment", [&] { bc->SetSideReference(kFlowUp, a); }},
        {"a connector deleted", [&] { hierarchy->DeleteObject(tee); }},
        {"the first piece pointed at B by GUID text", [&] { Set(sa, "Down Side", FormatGuid(b->GetGuid())); }},
    };
    for (const auto& step : steps) {
        // The edits alone are not expected to update the power; the explicit pass that follows
        // must pick up the new sides.
        step.apply();
        circuit->RecomputePower();
        // Sources are read from the circuit afresh at each step, while the other two lists stay
        // fixed and keep the deleted objects in the comparison.
        const SPowerModel model = ModelPowerPass(fragments, circuit->GetSources(), connectors);
        for (std::size_t i = 0; i < fragments.size(); ++i)
            EXPECT_EQ(fragments[i]->IsPowered(), model.fragments[i]) << step.edit << ", " << fragments[i]->GetName();
        for (std::size_t i = 0; i < connectors.size(); ++i)
            EXPECT_EQ(connectors[i]->HasPower(), model.connectors[i]) << step.edit << ", " << connectors[i]->GetName();
    }
    // A fixed expectation beside the model, so that the two agreeing on a circuit gone wholly dark
    // would still fail.
    EXPECT_TRUE(b->IsPowered()) << "the last step reaches B straight from the source";
}

// The first piece feeds everything behind it. In state 1 it opens onto its two empty sides, so A
// goes dark and with it both branches beyond.
TEST_F(CircuitTest, TurningAwayAnnouncesPowerOffInListOrderWhenTheTurnCompletes) {
    // Source - S1 - A - S2 - Lamp, and a piece on A's side that only A feeds.
    const auto source = Fragment("Source", true);
    const auto a = Fragment("A");
    const auto lamp = Fragment("Lamp");
    const auto side = Fragment("Side");
    const auto first = Connector("S1", "UD", {source, nullptr, a, nullptr});
    Connector("S2", "UD", {a, nullptr, lamp, nullptr});
    Connector("S3", "LR", {nullptr, side, nullptr, a});
    Start();
    EXPECT_TRUE(lamp->IsPowered() && side->IsPowered());
    // Throws away the power-on lines of the start, so the later comparisons see the turn alone.
    Events();
    first->MouseClick(0, {});
    EXPECT_TRUE(first->IsTurning());
    // The state moves on at the click, while the power waits for the end of the turn. Code reading
    // the state during a turn already sees the new one.
    EXPECT_EQ(first->GetRotationState(), 1);
    this->RunFrames(kFlowTurnFrames - 1);
    EXPECT_EQ(Events(), GameKitLog{}) << "nothing changes while the piece turns";
    EXPECT_TRUE(lamp->IsPowered());
    this->RunFrames(1);
    EXPECT_FALSE(first->IsTurning());
    // This is the exact log, so OnFinished would show up in it too. The circuit has no targets and
    // is already counting down its one second; the turn has to end before that.
    EXPECT_EQ(Events(), (GameKitLog{"A OnPowerTurnedOff", "Lamp OnPowerTurnedOff", "Side OnPowerTurnedOff",
                                    "S1 OnPowerTurnedOff", "S2 OnPowerTurnedOff", "S3 OnPowerTurnedOff"}));
    EXPECT_FLOAT_EQ(first->GetRotation(), kFlowQuarter);
}

TEST_F(CircuitTest, ClicksDuringATurnAndOtherButtonsDoNotTurnAndFourTurnsComeBackToAngleZero) {
    const auto source = Fragment("Source", true);
    const auto piece = Connector("Piece", "UR", {source, nullptr, nullptr, nullptr});
    Start();
    piece->MouseClick(0, {});
    // The two halves add up to a whole turn only while kFlowTurnFrames is even. With an odd count
    // the integer division would lose a frame and the piece would still be turning below.
    this->RunFrames(kFlowTurnFrames / 2);
    // Eased in and out: exactly halfway at half the time.
    EXPECT_NEAR(piece->GetRotation(), kFlowQuarter / 2.0f, 1e-5f);
    piece->MouseClick(0, {});
    this->RunFrames(kFlowTurnFrames / 2);
    // Still 1 and not 2: the click halfway through was dropped, not saved up for later.
    EXPECT_EQ(piece->GetRotationState(), 1);
    EXPECT_FLOAT_EQ(piece->GetRotation(), kFlowQuarter);
    for (const int button : {1, 2, 4}) {
        piece->MouseClick(button, {});
        EXPECT_FALSE(piece->IsTurning()) << button;
    }
    // A touch turns like the left button.
    for (const int button : {3, 0, 0}) {
        piece->MouseClick(button, {});
        this->RunFrames(kFlowTurnFrames);
    }
    // One turn from before and three from the loop make four, and the state wraps from 3 to 0.
    EXPECT_EQ(piece->GetRotationState(), 0);
    EXPECT_FLOAT_EQ(piece->GetRotation(), 0.0f) << "the last turn ends a full turn on, brought back";
}

TEST_F(CircuitTest, ATurnCompletedByFinishingTheAnimationsKeepsItsFullTurnAndRecomputes) {
    const auto source = Fragment("Source", true);
    const auto lamp = Fragment("Lamp");
    const auto piece = Connector("Piece", "UD", {source, nullptr, lamp, nullptr});
    piece->SetRotationState(3);
    // The angle is set together with the state, so the turn runs from three quarters to a full
    // turn and not from zero.
    piece->SetRotation(3.0f * kFlowQuarter);
    Start();
    EXPECT_FALSE(lamp->IsPowered());
    piece->MouseClick(0, {});
    EXPECT_TRUE(piece->IsAnimating());
    EXPECT_FLOAT_EQ(piece->GetTargetAngle(), kFlowFull);
    piece->StopAnimations();
    EXPECT_FALSE(piece->IsAnimating());
    EXPECT_EQ(piece->GetRotationState(), 0);
    // Unlike a turn that runs out frame by frame, one finished this way rests at the full angle,
    // though the state has wrapped to 0. The lamp shows that the power was still recomputed.
    EXPECT_FLOAT_EQ(piece->GetRotation(), kFlowFull);
    EXPECT_TRUE(lamp->IsPowered());
}

// Each obstacle is tried alone and lifted before the next. The last click, with none left, must
// turn the piece; without it the test would pass on a connector that ignores clicks altogether.
TEST_F(CircuitTest, AHiddenCursorAFrozenMinigameAnInactiveOneOrAPieceOutsideIgnoreTheClick) {
    const auto source = Fragment("Source", true);
    const auto piece = Connector("Piece", "UD", {source, nullptr, nullptr, nullptr});
    // Made without a parent, so it has no circuit above it to allow the click.
    const auto stray = Make<CCircuitConnector>("Stray");
    Load();
    piece->MouseClick(0, {});
    EXPECT_FALSE(piece->IsTurning()) << "not started";
    circuit->Activate();
    cursor->SetCursor(3, "arrow");
    cursor->SetLayerVisible(3, false);
    piece->MouseClick(0, {});
    EXPECT_FALSE(piece->IsTurning()) << "hidden cursor";
    cursor->SetLayerVisible(3, true);
    circuit->frozen = true;
    piece->MouseClick(0, {});
    EXPECT_FALSE(piece->IsTurning()) << "frozen";
    circuit->frozen = false;
    stray->MouseClick(0, {});
    EXPECT_FALSE(stray->IsTurning());
    piece->MouseClick(0, {});
    EXPECT_TRUE(piece->IsTurning());
}

// The list starts as A, and the older slots hold B, A, B. Loading appends B once and skips the two
// that are already there, giving A, B.
TEST_F(CircuitTest, OlderTargetsJoinTheListOnceAndUnresolvedOnesAreLeftOut) {
    const auto a = Fragment("A");
    const auto b = Fragment("B");
    circuit->Targets().push_back(a);
    circuit->SetOldTarget(0, b);
    circuit->SetOldTarget(1, a);
    circuit->SetOldTarget(2, b);
    Load();
    ASSERT_EQ(circuit->GetTargets().size(), 2u);
    EXPECT_EQ(circuit->GetTargets()[0].Lock(), a);
    EXPECT_EQ(circuit->GetTargets()[1].Lock(), b);
    // A target deleted later is skipped by the test; B alone decides.
    hierarchy->DeleteObject(a);
    // False because B is dark. Making B a source turns the answer true with no pass in between.
    EXPECT_FALSE(circuit->AreTargetsPowered());
    b->SetPowerSource(true);
    EXPECT_TRUE(circuit->AreTargetsPowered());
}

TEST_F(CircuitTest, TheFinishComesOnTheFrameAfterMoreThanOneSecondOrAtOnceWhenAnimationsFinish) {
    const auto source = Fragment("Source", true);
    const auto lamp = Fragment("Lamp");
    const auto piece = Connector("Piece", "UD", {source, nullptr, lamp, nullptr});
    circuit->Targets().push_back(lamp);
    // Starts crosswise so that the activation does not find the circuit solved and begin the delay
    // early.
    piece->SetRotationState(1);
    Start();
    EXPECT_FALSE(circuit->IsFinishing());
    piece->SetRotationState(0);
    circuit->RecomputePower();
    ASSERT_TRUE(circuit->IsFinishing());
    EXPECT_TRUE(piece->IsNoInput()) << "a solved circuit takes no more clicks";
    circuit->Update(0.5f);
    // A second success starts the delay again.
    circuit->CheckIfFinished();
    circuit->Update(0.5f);
    circuit->Update(0.5f);
    EXPECT_FLOAT_EQ(circuit->GetFinishTimer(), 1.0f);
    EXPECT_FALSE(circuit->IsFinished()) << "exactly one second is not yet more than one";
    circuit->Update(kFrameTime);
    EXPECT_TRUE(circuit->IsFinished());
    // Counts in the raw log, where the finish must appear once even though success was found
    // twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
}

// The target is itself a source, so the delay begins with the activation. The circuit reports that
// delay as an animation, and stopping animations therefore completes it.
TEST_F(CircuitTest, FinishingTheAnimationsDuringTheDelayFinishesAtOnce) {
    const auto source = Fragment("Source", true);
    circuit->Targets().push_back(source);
    Start();
    float remaining = 0.0f;
    EXPECT_TRUE(circuit->IsAnimating(remaining));
    circuit->StopAnimations();
    EXPECT_TRUE(circuit->IsFinished());
    EXPECT_FALSE(circuit->IsAnimating(remaining));
}

TEST_F(CircuitTest, TargetsThatAreSourcesOrNoTargetsAtAllFinishOneSecondAfterTheActivation) {
    const auto source = Fragment("Source", true);
    circuit->Targets().push_back(source);
    Start();
    // The delay must be exceeded, not just reached: 64 frames do not get past one second and the
    // 65th does. These counts depend on kFrameTime and have to move with it.
    this->RunFrames(64);
    EXPECT_FALSE(circuit->IsFinished());
    this->RunFrames(1);
    EXPECT_TRUE(circuit->IsFinished());

    // The same with an empty list, kept as a circuit solved from the start.
    const auto empty = Make<CCircuitMinigame>("Empty");
    LogEvent(empty, "OnFinished");
    empty->OnLoaded();
    empty->Activate();
    this->RunFrames(65);
    EXPECT_TRUE(empty->IsFinished());
}

// From state 3 a click would turn the piece on to a full turn. The skip sets state 0 at once and
// runs the angle back from three quarters to zero, so the angle must not rise on any frame.
TEST_F(CircuitTest, ASkipTurnsEachPieceStraightToItsSolutionBackwardsWhenSmallerAndTheFinishFollows) {
    const auto source = Fragment("Source", true);
    const auto lamp = Fragment("Lamp");
    const auto piece = Connector("Piece", "UD", {source, nullptr, lamp, nullptr});
    circuit->Targets().push_back(lamp);
    piece->SetRotationState(3);
    piece->SetRotation(3.0f * kFlowQuarter);
    // Written before the load, as a value stored with the scene would be.
    Set(piece, "Rotations to solve", "0");
    Start();
    circuit->Skip();
    EXPECT_EQ(piece->GetRotationState(), 0);
    EXPECT_FALSE(circuit->IsFinished()) << "the skip waits for the turns";
    float last = piece->GetRotation();
    for (int frame = 0; frame < kFlowTurnFrames - 1; ++frame) {
        this->RunFrames(1);
        EXPECT_LE(piece->GetRotation(), last) << frame;
        last = piece->GetRotation();
    }
    EXPECT_GT(piece->GetRotation(), 0.0f);
    this->RunFrames(1);
    EXPECT_FLOAT_EQ(piece->GetRotation(), 0.0f);
    EXPECT_TRUE(lamp->IsPowered());
    EXPECT_TRUE(circuit->IsFinishing());
    // The finish delay starts when the turn ends and takes 65 frames, so this leaves one to spare.
    this->RunFrames(66);
    EXPECT_TRUE(circuit->IsFinished());
}

// Inner comes before After because a branch is listed whole before the next sibling. The connector
// sits under a fragment, not directly under the circuit, and must still be found.
TEST_F(CircuitTest, TheListsArePreOrderAndTheSourcesAmongThemAndDestroyReleasesThem) {
    const auto wrapper = Make<CCircuitFragment>("Wrapper", circuit);
    const auto inner = Make<CCircuitFragment>("Inner", wrapper);
    inner->SetPowerSource(true);
    const auto after = Make<CCircuitFragment>("After", circuit);
    const auto connector = Make<CCircuitConnector>("Connector", wrapper);
    Start();
    EXPECT_EQ(circuit->GetFragments(), (CircuitFragments{wrapper, inner, after}));
    EXPECT_EQ(circuit->GetSources(), (CircuitFragments{inner}));
    EXPECT_EQ(circuit->GetConnectors(), (CircuitConnectors{connector}));
    circuit->Destroy();
    EXPECT_TRUE(circuit->GetFragments().empty() && circuit->GetSources().empty() && circuit->GetConnectors().empty());
}

// Supplies an editor hierarchy in place of the play one. The circuit helpers take their kit as a
// template argument so that they can be built on either.
class EditorKit : public GameKit {
protected:
    EditorKit() : GameKit(HierarchyKind::Editor) {}
};

class CircuitEditorTest : public CircuitKitBase<EditorKit> {
protected:
    void SetUp() override {
        CircuitKitBase<EditorKit>::SetUp();
        core.renderer = renderer;
    }
    // Kept by the test as well as by the core, so the recorded debug lines can be read back.
    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
};

TEST_F(CircuitEditorTest, AConnectorDrawsOneWhiteLineToEachFragmentItsSidesResolve) {
    const auto up = Fragment("Up");
    const auto left = Fragment("Left");
    up->SetPosition({100.0f, 0.0f});
    left->SetPosition({0.0f, 100.0f});
    const auto gone = Fragment("Gone");
    // No side is open, yet lines are expected: they follow what the sides refer to, not the
    // openings. The right side is empty and the down side's fragment is deleted before loading,
    // which leaves up and left.
    const auto piece = Connector("Piece", "", {up, nullptr, gone, left});
    piece->SetPosition({100.0f, 100.0f});
    hierarchy->DeleteObject(gone);
    Load();
    piece->Update(kFrameTime);
    ASSERT_EQ(renderer->debugLines.size(), 2u);
    // The far ends of the lines in side order, up before left. Both lines start at the piece's own
    // position.
    const vec2 froms[] = {{100.0f, 0.0f}, {0.0f, 100.0f}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& line = renderer->debugLines[i];
        EXPECT_EQ(line.from.x, 100.0f);
        EXPECT_EQ(line.from.y, 100.0f);
        EXPECT_EQ(line.to.x, froms[i].x);
        EXPECT_EQ(line.to.y, froms[i].y);
        // With channels of at most 1, a sum of 4 means that all four are full, so the line is
        // opaque white.
        EXPECT_EQ(line.colour.r + line.colour.g + line.colour.b + line.colour.a, 4.0f);
    }
}

TEST_F(CircuitTest, APlayHierarchyDrawsNoDebugLinesAndTheClassesRegisterUnderTheirNames) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    // A renderer is in place, so an empty list means that nothing was drawn and not that there was
    // nothing to draw on.
    core.renderer = renderer;
    const auto up = Fragment("Up");
    Connector("Piece", "U", {up, nullptr, nullptr, nullptr});
    Load();
    this->RunFrames(2);
    EXPECT_TRUE(renderer->debugLines.empty());
    // The rows are added before the list is read. Each name must then be present in it and also
    // create an object that reports the same class name.
    AddFlowClassRows();
    const auto present = GetPresentMinigameClasses();
    for (const char* name : {"CCircuitFragment", "CCircuitConnector", "CCircuitMinigame", "CPipesElement", "CPipesMinigame"}) {
        EXPECT_NE(std::find(present.begin(), present.end(), name), present.end()) << name;
        const auto made = hierarchy->NewObject(std::string(name) + " object", name, nullptr);
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->GetClassName(), name);
    }
}

} // namespace
} // namespace Velto::Test
