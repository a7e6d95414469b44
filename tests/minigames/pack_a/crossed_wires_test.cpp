// Crossed wires without the demo: the collection at the load and the first activation, the
// cross-fades of a move and the gate they hold, the overload's scenario and the reset after
// it, the win after the last fade or at once without one, the right click, the pictures a
// count has none for, the editor's edit of the pictures, the skip, and the saved counts.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/crossed_wires_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Element = std::shared_ptr<CCrossedWiresMGElement>;
using Switch = std::shared_ptr<CCrossedWiresMGButton>;

// Builds a board of lamps and switches by hand and plays it frame by frame. A click on a switch
// changes the count of each lamp wired to it; a count with a picture starts a cross-fade, and the
// board takes no input while fades are pending. When the last fade ends, the board finishes, plays
// the overload's scenario or resets. Tests make the lamps first, then the switches that refer to
// them, then call Start, and use Settle between moves, since a click on a blocked board is
// ignored.
class CrossedWiresTest : public MinigameKit {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // these class infos.
        for (const auto& info : {CCrossedWiresMinigame::StaticClassInfo(), CCrossedWiresMGElement::StaticClassInfo(),
                                 CCrossedWiresMGButton::StaticClassInfo(), CScenario::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CCrossedWiresMinigame>("Wires");
        LogEvent(game, "OnFinished");
    }
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* property, const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // The pictures are indexed by the count: the first is for 0 connections, the second for 1, and
    // so on. The maximum is also the count that solves the lamp, and one more overloads it. The
    // default list has a picture for 2, so that an overloaded lamp with a maximum of 1 still
    // fades.
    Element Lamp(const std::string& name, std::uint32_t max, const std::string& textures = "s0.png|s1.png|s2.png") {
        Element element = Make<CCrossedWiresMGElement>(name, game);
        element->SetWidth(64.0f);
        element->SetHeight(96.0f);
        Set(element, "State Textures", textures);
        Set(element, "Max Active Connections", std::to_string(max));
        Set(element, "Fade Time", "0.25");
        return element;
    }
    // The connections are stored as GUIDs, so the lamps must exist already. The required flag
    // matters only to the skip, which sets the switches by it; a win by moves goes by the counts.
    Switch Wire(const std::string& name, const std::vector<Element>& elements, bool required = false) {
        Switch button = Make<CCrossedWiresMGButton>(name, game);
        const auto list = button->FindProperty("ConnectedElements", "");
        for (std::size_t i = 0; i < elements.size(); ++i)
            list->InsertElementGuid(i, elements[i]->GetGuid());
        Set(button, "Required for solution", required ? "1" : "0");
        return button;
    }
    // The load's collection, then the first activation's.
    void Start() {
        game->OnLoaded();
        game->Activate();
        // Empties the log, so that later checks see only the events of the moves.
        TakeLog();
    }
    // For a click, button 0 toggles the switch and button 1 is the right button.
    static void Click(const Switch& button, int which = 0) { button->MouseClick(which, button->GetPositionAbsolute()); }
    static std::set<std::int32_t> Expected(const Switch& button) {
        std::set<std::int32_t> kinds;
        button->GetExpectedGestures(kinds);
        return kinds;
    }
    // With the forced time switched on, a scenario without content still lasts for a while, long
    // enough to be caught playing and short enough to end within the 40 frames that the overload
    // test runs.
    std::shared_ptr<CScenario> TimedScenario(const std::string& name) {
        auto scenario = Make<CScenario>(name);
        scenario->SetForcedTime(0.5f);
        scenario->SetBit(CScenario::kForceTime, true);
        return scenario;
    }
    // Frames until the board takes input again.
    int Settle() {
        int frames = 0;
        // The limit of 400 frames keeps a board that stays blocked from hanging the test, and a
        // game that is no longer active ends the wait too. An open board gives 0.
        while (!game->AcceptsInput() && frames < 400 && game->IsActive()) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<CCrossedWiresMinigame> game;
};

TEST_F(CrossedWiresTest, TheLoadAndTheFirstActivationBothCollectAndEachElementGetsOneFadePanel) {
    const Element lamp = Lamp("Lamp", 1);
    const Switch button = Wire("Switch", {lamp});
    Start();
    // The load and the activation each add the one switch and the one lamp, so both lists hold 2
    // entries. A move must still act on the lamp once, as the count and the pending fades show
    // further down.
    EXPECT_EQ(game->GetButtons().size(), 2u) << "listed twice";
    EXPECT_EQ(game->GetElements().size(), 2u);
    ASSERT_TRUE(lamp->GetFadePanel());
    const auto panel = lamp->GetFadePanel();
    EXPECT_EQ(panel->GetName(), "FadeTexture");
    EXPECT_EQ(panel->GetWidth(), 64.0f);
    EXPECT_EQ(panel->GetHeight(), 96.0f);
    EXPECT_EQ(panel->GetAlphaBlendMode(), 1u);
    EXPECT_EQ(panel->GetColor().a, 0.0f);
    // The second collection finds the panel of the first and adds no other child.
    EXPECT_EQ(lamp->GetChildren().size(), 1u);
    // The duplicates change nothing: one move is one count and one fade.
    Click(button);
    EXPECT_EQ(lamp->GetActiveConnections(), 1u);
    EXPECT_EQ(game->GetPendingFades(), 1);
}

TEST_F(CrossedWiresTest, AMoveCrossFadesAndTheBoardTakesNoInputUntilItsFadesEnd) {
    const Element lamp = Lamp("Lamp", 2);
    const Switch first = Wire("First", {lamp});
    const Switch second = Wire("Second", {lamp});
    WatchTriggers(second, {"OnMouseClick"});
    Start();
    EXPECT_EQ(Expected(first), (std::set<std::int32_t>{kGesturePress, kGestureTap}));
    Click(first);
    EXPECT_TRUE(first->IsChecked());
    // The new picture goes to the lamp at alpha 0 and the old one to the panel at alpha 1, so the
    // first moment of the fade looks the same as the board before the click.
    EXPECT_EQ(lamp->GetTextureName(), "s1.png");
    EXPECT_EQ(lamp->GetFadePanel()->GetTextureName(), "s0.png");
    EXPECT_EQ(lamp->GetFadePanel()->GetColor().a, 1.0f);
    EXPECT_EQ(lamp->GetColor().a, 0.0f);
    EXPECT_TRUE(lamp->IsFading());
    EXPECT_TRUE(Expected(second).empty());
    // Both the click and the press fall within the fade. The second switch is the one being
    // watched, so an event from it would show up in the log.
    Click(second);
    second->MouseButtonDown(1);
    EXPECT_FALSE(second->IsPressedDown());
    EXPECT_FALSE(second->IsChecked());
    EXPECT_TRUE(TakeLog().empty()) << "ignored completely";
    EXPECT_EQ(Settle(), 16) << "a quarter second";
    EXPECT_EQ(lamp->GetColor().a, 1.0f);
    EXPECT_FALSE(lamp->GetFadePanel()->IsVisible());
    // A right click fires the check box's events and changes nothing.
    Click(second, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnMouseClick"}));
    EXPECT_FALSE(second->IsChecked());
    EXPECT_EQ(lamp->GetActiveConnections(), 1u);
    EXPECT_TRUE(game->AcceptsInput());
    // A press counts its buttons differently from a click: 2 does not press the switch and 1 does.
    // The same press with 1 was refused during the fade, so it was the gate that stopped it there.
    second->MouseButtonDown(2);
    EXPECT_FALSE(second->IsPressedDown());
    second->MouseButtonDown(1);
    EXPECT_TRUE(second->IsPressedDown());
    // Unchecking lowers the count again.
    Click(first);
    // The count goes from 1 to 0 and the fade runs the other way, with s1 on the panel and s0 on
    // the lamp.
    EXPECT_EQ(lamp->GetActiveConnections(), 0u);
    EXPECT_EQ(lamp->GetTextureName(), "s0.png");
    EXPECT_EQ(lamp->GetFadePanel()->GetTextureName(), "s1.png");
}

TEST_F(CrossedWiresTest, AnOverloadPlaysTheScenarioAndItsEndResetsTheWholeBoard) {
    for (const bool withScenario : {true, false}) {
        SCOPED_TRACE(withScenario ? "with the scenario" : "without it");
        game = Make<CCrossedWiresMinigame>(withScenario ? "With" : "Without");
        const Element lamp = Lamp("Lamp", 1);
        // With a second lamp still at 0, the first click brings Lamp to its maximum of 1 without
        // winning the game.
        const Element other = Lamp("Other", 1);
        const Switch first = Wire("First", {lamp});
        const Switch second = Wire("Second", {lamp, other});
        std::shared_ptr<CScenario> flash;
        if (withScenario) {
            flash = TimedScenario("Flash");
            Set(lamp, "Max Exceeded Scenario", FormatGuid(flash->GetGuid()));
        }
        Start();
        Click(first);
        Settle();
        Click(second);
        // Lamp is now at 2 with a maximum of 1. Other has reached its own maximum, but one
        // overloaded lamp is enough to reset the whole board.
        EXPECT_EQ(lamp->GetActiveConnections(), 2u);
        EXPECT_EQ(other->GetActiveConnections(), 1u);
        EXPECT_EQ(lamp->GetTextureName(), "s2.png");
        EXPECT_EQ(game->GetPendingFades(), 2);
        // The overload is dealt with when the last of the two fades ends, not at the click.
        // Without a scenario the reset has already happened by the end of these frames, and since
        // the board is open at once, the reset itself starts no fades.
        RunFrames(16);
        EXPECT_EQ(game->GetPendingFades(), 0);
        if (withScenario) {
            EXPECT_TRUE(flash->IsPlaying());
            EXPECT_TRUE(game->IsMaxExceeded());
            EXPECT_TRUE(second->IsChecked()) << "the reset waits for the scenario";
            EXPECT_FALSE(game->AcceptsInput());
            RunFrames(40);
            EXPECT_FALSE(flash->IsPlaying());
        }
        EXPECT_FALSE(game->IsMaxExceeded());
        EXPECT_TRUE(game->AcceptsInput());
        for (const Switch& button : {first, second})
            EXPECT_FALSE(button->IsChecked());
        for (const Element& element : {lamp, other}) {
            EXPECT_EQ(element->GetActiveConnections(), 0u);
            EXPECT_EQ(element->GetTextureName(), "s0.png");
        }
        EXPECT_FALSE(game->IsFinished());
    }
}

TEST_F(CrossedWiresTest, AWinningMoveFinishesAfterItsLastFadeOrAtOnceWithoutOne) {
    struct Case {
        const char* name;
        const char* textures;
        // Counted from the click, so 0 means that the game was finished before any frame ran.
        int framesToFinish;
    };
    const Case cases[] = {
        {"pictures for every count", "s0.png|s1.png|s2.png", 16},
        {"no picture for the wanted count", "s0.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = Make<CCrossedWiresMinigame>(c.name);
        LogEvent(game, "OnFinished");
        const Element lamp = Lamp("Lamp", 1, c.textures);
        const Element other = Lamp("Other", 1, c.textures);
        Wire("Decoy", {lamp});
        // This switch alone brings both lamps to 1 and solves the board. Decoy stays unchecked,
        // and neither switch is marked as required.
        const Switch both = Wire("Both", {lamp, other});
        Start();
        Click(both);
        EXPECT_TRUE(game->IsSolved());
        int frames = 0;
        while (!game->IsFinished() && frames < 100) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToFinish);
        EXPECT_TRUE(game->IsFinished());
        // The log is searched for exactly one event, because a board with two fades could
        // otherwise finish once for each of them.
        EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
        TakeLog();
    }
}

TEST_F(CrossedWiresTest, CountsWithoutAPictureReadNothingOutsideTheListAndStillUnblock) {
    // Pictures for 0 and 1 only, and a lamp whose solution is 0.
    const Element lamp = Lamp("Lamp", 3, "s0.png|s1.png");
    // No switch is wired to this lamp, so it rests at its solution of 0 during the moves. Lamp
    // needs 3 and has only two switches, so the moves below can neither win nor overload.
    const Element zero = Lamp("Zero", 0, "z0.png|z1.png");
    const Switch first = Wire("First", {lamp});
    const Switch second = Wire("Second", {lamp});
    Start();
    Click(first);
    EXPECT_EQ(Settle(), 16);
    Click(second);
    // The list has entries for 0 and 1 only. A count of 2 keeps the old picture and starts no
    // fade, so no fade end is owed and the board must stay open.
    EXPECT_EQ(lamp->GetActiveConnections(), 2u);
    EXPECT_EQ(lamp->GetTextureName(), "s1.png") << "no picture for 2: kept";
    EXPECT_TRUE(game->AcceptsInput()) << "no fade started";
    // Down from 2: the fade panel has no old picture to show, and its end still comes.
    Click(second);
    EXPECT_EQ(lamp->GetActiveConnections(), 1u);
    EXPECT_EQ(lamp->GetTextureName(), "s1.png");
    // Going from 2 to 1 has a picture to show but none to fade from, so the panel is left empty.
    // The fade still runs its full length, and its end opens the board again.
    EXPECT_EQ(lamp->GetFadePanel()->GetTextureName(), "");
    EXPECT_FALSE(game->AcceptsInput());
    EXPECT_EQ(Settle(), 16);
    Click(first);
    EXPECT_EQ(Settle(), 16);
    EXPECT_EQ(lamp->GetActiveConnections(), 0u);
    // Called directly at 0: the count stays where it is, and no fade starts that would close the
    // board.
    lamp->DecreaseConnections();
    EXPECT_EQ(lamp->GetActiveConnections(), 0u) << "never below 0";
    EXPECT_TRUE(game->AcceptsInput());
    // The skip steps a maximum of 0 up from one below it: the fade comes from no picture.
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(zero->GetActiveConnections(), 0u);
    EXPECT_EQ(zero->GetTextureName(), "z0.png");
    // Nothing lies below 0, so the panel gets no picture, but the lamp does have one for 0 and
    // fades in to it.
    EXPECT_EQ(zero->GetFadePanel()->GetTextureName(), "");
    EXPECT_EQ(lamp->GetActiveConnections(), 3u);
    // The one fade is Zero's. Lamp jumps to 3, which has no picture, and so adds none.
    EXPECT_EQ(game->GetPendingFades(), 1);
    RunFrames(16);
    EXPECT_EQ(game->GetPendingFades(), 0);
}

// The first picture appears without Start and without a fade, and an empty list clears it again.
TEST_F(CrossedWiresTest, AnEditOfThePicturesShowsTheFirstAtOnce) {
    const Element lamp = Lamp("Lamp", 1);
    EXPECT_EQ(lamp->GetTextureName(), "s0.png");
    Set(lamp, "State Textures", "dark.png|lit.png");
    EXPECT_EQ(lamp->GetTextureName(), "dark.png");
    Set(lamp, "State Textures", "");
    EXPECT_EQ(lamp->GetTextureName(), "");
}

TEST_F(CrossedWiresTest, ASkipFinishesFirstThenFadesEveryLampToItsMaximumAndSetsTheSolution) {
    const Element lamp = Lamp("Lamp", 2);
    const Element other = Lamp("Other", 1);
    // A and B together give Lamp its 2 and B gives Other its 1, so the required switches are a
    // true solution. C is outside it.
    const Switch a = Wire("A", {lamp}, true);
    const Switch b = Wire("B", {lamp, other}, true);
    const Switch c = Wire("C", {other}, false);
    Start();
    // Leaves the board in a state the skip must undo: C is checked and Other already stands at its
    // maximum, while Lamp is still at 0.
    Click(c);
    Settle();
    game->Solve();
    const GameKitLog solved = TakeLog();
    EXPECT_NE(std::find(solved.begin(), solved.end(), "OnFinished"), solved.end());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(lamp->GetActiveConnections(), 2u);
    EXPECT_EQ(other->GetActiveConnections(), 1u);
    EXPECT_EQ(lamp->GetTextureName(), "s2.png");
    // The skip fades from one below the maximum, not from the count the lamp had. Lamp was at 0
    // but fades from s1 to s2, and Other, already at 1, fades from s0 again.
    EXPECT_EQ(lamp->GetFadePanel()->GetTextureName(), "s1.png");
    EXPECT_EQ(other->GetFadePanel()->GetTextureName(), "s0.png");
    EXPECT_TRUE(lamp->IsFading());
    // The switches are set from their required flags without moving the counts, which stay at 2
    // and 1 although all three switches change state.
    EXPECT_TRUE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(c->IsChecked());
    // The fades run to their end even though the game has finished.
    RunFrames(16);
    EXPECT_EQ(game->GetPendingFades(), 0);
    EXPECT_EQ(lamp->GetColor().a, 1.0f);
}

TEST_F(CrossedWiresTest, CountsRoundTripAndALoadedBoardShowsThemWithOneFadePanelEach) {
    const Element lamp = Lamp("Lamp", 2);
    const Switch a = Wire("A", {lamp});
    Start();
    Click(a);
    Settle();
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The lamp is saved at count 1 of 2, so neither the starting count nor the starting picture
    // could pass for a loaded one. Each second hierarchy made for a form is also kept in the list,
    // for the checks that follow.
    ExpectObjectFormsRoundTrip(*hierarchy, "Wires.Lamp", {"Active Connections", "State Textures", "Max Active Connections"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCrossedWiresMGElement>(copy->FindObjectByPath("Wires.Lamp"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetActiveConnections(), 1u);
        EXPECT_EQ(loaded->GetTextureName(), "s1.png");
        const auto wires = DynamicCast<CCrossedWiresMinigame>(copy->FindObjectByPath("Wires"));
        ASSERT_TRUE(wires);
        // The panel was saved as a child of the lamp. The collection at the load must take that
        // child as its fade panel; making a new one would leave two children.
        wires->OnLoaded();
        EXPECT_EQ(loaded->GetChildren().size(), 1u) << "the saved fade panel is taken again";
        EXPECT_EQ(loaded->GetFadePanel().get(), loaded->GetChildren().front());
    }
}

} // namespace
} // namespace Velto::Test
