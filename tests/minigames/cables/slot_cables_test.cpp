// The slot cable puzzle without the demo: a board of 400 x 200 with sockets along its middle,
// a yellow cable for the first pair and a purple one for the second; the seeded set-up and its
// breaking sweeps, the cables' answers and events, the sockets' swaps, and the plugs driven
// by their gesture hooks.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables2_slot.h"
#include "minigames/cables/insert_cable_action.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"
#include "support/input_doubles.h"

#include <algorithm>
#include <cmath>

// CTestMinigame is defined by the grid puzzle's suite of this binary.
namespace Velto::Test {
namespace {

// Plays the cable puzzle end to end on small boards that MakeBoard builds in code, configures
// through property text and loads with a fixed random seed. Loading creates the plugs and cords
// and scatters them; the tests then call the plugs' gesture hooks through Drag and Grab. Results
// are read from the sockets and from a log of labelled events, so a test clears the log just
// before the part it wants to count. A missing property fails the test, but the assertion returns
// only from this setter.
void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    property->SetText(value);
}

// finalA and finalB are indices into the sockets in the order MakeBoard creates them, and are
// turned into GUIDs there. They must be below the slot count, as nothing checks them.
struct SSlotCable {
    const char* name;
    int finalA;
    int finalB;
    bool initiallyConnected = false;
};

class SlotCablesTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos are requested before the kit's SetUp, and a missing one ends the set-up
        // here.
        for (const auto& info : {CCables2Minigame::StaticClassInfo(), CCables2MGConnector::StaticClassInfo(),
                                 CCables2MGLink::StaticClassInfo(), CCables2MGSlot::StaticClassInfo(),
                                 CPhysicsCableObject::StaticClassInfo(), CInsertCable2Action::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        manager = std::make_shared<RecordingWidgetsInputManager>();
        input = std::make_shared<FakeInput>(manager);
        core.input = input;
        // Plug numbers run on from board to board. Restarting them lets a test expect Connector000
        // whatever ran before it.
        CCables2Minigame::ResetConnectorCounterForTests();
    }

    // The order is part of the contract. Sockets come before cables, which refer to them by GUID;
    // extra then sees the whole board while it is still unloaded, so its properties and stray
    // plugs take part in the set-up; OnLoaded comes last and does the scattering.
    std::shared_ptr<CCables2Minigame> MakeBoard(int slotCount, const std::vector<SSlotCable>& cables, unsigned seed = 7,
                                                const std::function<void(const std::shared_ptr<CCables2Minigame>&)>& extra = nullptr,
                                                const std::string& name = "Board") {
        auto board = Make<CCables2Minigame>(name);
        board->SetWidth(400.0f);
        board->SetHeight(200.0f);
        for (const char* event : {"OnFinished", "OnCablePick", "OnCableDrop", "OnBlockedPick"})
            LogEvent(board, event);
        std::vector<std::shared_ptr<CCables2MGSlot>> slots;
        for (int i = 0; i < slotCount; ++i) {
            auto slot = Make<CCables2MGSlot>("S" + std::to_string(i), board);
            slot->SetWidth(40.0f);
            slot->SetHeight(40.0f);
            // Socket centres lie at x 50, 150, 250 and 350, all at y 100, so a four-socket board
            // fills its width of 400.
            slot->SetPosition({50.0f + 100.0f * i, 100.0f});
            for (const char* event : {"OnInsertedOK", "OnInsertedWrong", "OnPicked"})
                LogEvent(slot, event)->label = std::string(event) + " S" + std::to_string(i);
            slots.push_back(slot);
        }
        // The cables sit one level below the board, in a plain group, and the board still has to
        // find them.
        const auto group = Make<CHierarchyObject>("Links", board);
        for (const SSlotCable& spec : cables) {
            auto link = Make<CCables2MGLink>(spec.name, group);
            Set(link, "Final Slot A", FormatGuid(slots[static_cast<std::size_t>(spec.finalA)]->GetGuid()));
            Set(link, "Final Slot B", FormatGuid(slots[static_cast<std::size_t>(spec.finalB)]->GetGuid()));
            Set(link, "Initially Connected", spec.initiallyConnected ? "true" : "false");
            for (const char* event : {"OnLinkOk", "OnLinkWrong", "OnSlotsConnected", "OnSlotsDisconnected", "OnBlockedPick"})
                LogEvent(link, event)->label = std::string(spec.name) + " " + event;
        }
        if (extra)
            extra(board);
        // Seeded directly before loading, so random numbers drawn while the objects were made
        // cannot shift the scattering.
        EngineSeedRand(seed);
        board->OnLoaded();
        return board;
    }
    static std::shared_ptr<CCables2MGSlot> Slot(const CCables2Minigame& board, int i) {
        return board.GetSlots()[static_cast<std::size_t>(i)];
    }
    // Turns a plug's socket into its index on the board, or -1 when the plug sits in none of the
    // listed sockets.
    static int SlotIndex(const CCables2Minigame& board, const std::shared_ptr<CCables2MGConnector>& plug) {
        const auto& slots = board.GetSlots();
        const auto found = std::find(slots.begin(), slots.end(), plug->GetCurSlot());
        return found == slots.end() ? -1 : static_cast<int>(found - slots.begin());
    }
    // Runs a whole drag: start at the plug, one move to the target's position, then the end. The
    // drop target is filled in only for the end. With a null target the position stays at the
    // plug, which stands for a drop on empty space.
    static void Drag(const std::shared_ptr<CCables2MGConnector>& plug, const std::shared_ptr<CHierarchyObject>& target) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = plug->GetPositionAbsolute();
        plug->DragStart(info);
        if (const auto widget = DynamicCast<CHierarchyObject2D>(target))
            info.position = widget->GetPositionAbsolute();
        plug->DragUpdate(info);
        info.dropTarget = target;
        plug->DragEnd(info);
    }
    // Runs a whole grab with a given button: 0 is the mouse's carry, 1 the cancelling right button
    // and 3 a touch, which also changes the source to 8.
    static void Grab(const std::shared_ptr<CCables2MGConnector>& plug, const std::shared_ptr<CHierarchyObject>& target,
                     int button) {
        SGrabGestureEventInfo info;
        info.source = button == 3 ? 8 : 1;
        info.button = button;
        info.position = plug->GetPositionAbsolute();
        plug->GrabStart(info);
        // The release point is a small fixed offset from the start, not the target's position. It
        // shows up again as the 7 and 3 expected of a plug that is handed on.
        info.position = {info.position.x + 7.0f, info.position.y + 3.0f};
        plug->GrabUpdate(info);
        info.dropTarget = target;
        plug->GrabEnd(info);
    }
    // Matches whole lines, so counting "OnCableDrop" does not pick up a labelled line that merely
    // contains it.
    std::size_t Count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
    }

    std::shared_ptr<RecordingWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
};

// Yellow belongs to sockets 0 and 1, purple to 2 and 3. Together they fill a four-socket board, so
// a plug can move only by swapping.
const std::vector<SSlotCable> kTwo{{"Yellow", 0, 1}, {"Purple", 2, 3}};

TEST_F(SlotCablesTest, TheSetUpScattersTheTwoCablesIntoEachOthersPairsAndSweepsUntilNeitherIsCorrect) {
    const auto board = MakeBoard(4, kTwo);
    ASSERT_EQ(board->GetLinks().size(), 2u);
    ASSERT_EQ(board->GetSlots().size(), 4u);
    EXPECT_FALSE(board->GetNeedInit());
    // The last sweep is one that changes nothing, so a count above 1 means that at least one sweep
    // swapped plugs. It was needed because, without Require Cable Match, a cable filling the
    // other's pair already counts as correct.
    EXPECT_GT(board->GetBreakSweeps(), 1) << "the scattering connected both; sweeps swapped them";
    std::set<std::string> names;
    for (const auto& link : board->GetLinks()) {
        EXPECT_FALSE(link->CheckLink()) << link->GetName();
        const auto a = link->GetConnectorA();
        const auto b = link->GetConnectorB();
        ASSERT_TRUE(a && b);
        for (const auto& plug : {a, b}) {
            names.insert(plug->GetName());
            ASSERT_TRUE(plug->GetCurSlot());
            // Plug and socket must point at each other, and the plug is also the socket's child,
            // resting at its local origin. A move has to update all three together.
            EXPECT_EQ(plug->GetCurSlot()->GetConnector(), plug);
            EXPECT_EQ(plug->GetParent(), plug->GetCurSlot());
            EXPECT_EQ(plug->GetPosition().x, 0.0f);
            EXPECT_FALSE(plug->IsNoInput());
            EXPECT_EQ(plug->GetLink(), link);
        }
        ASSERT_TRUE(link->GetCord());
        // Cords hang under a common root and not under a socket, as each one spans two sockets.
        EXPECT_EQ(link->GetCord()->GetParent()->GetName(), "CONNECTORS_ROOT");
        EXPECT_FALSE(link->GetCord()->IsAdditiveVisible());
        // The final sockets of a cable are linked both ways, so the partner can be found from
        // either end.
        EXPECT_EQ(link->GetFinalSlotA()->GetLinkedSlot(), link->GetFinalSlotB());
        EXPECT_EQ(link->GetFinalSlotB()->GetLinkedSlot(), link->GetFinalSlotA());
    }
    // A set ignores which cable got which number, yet its four entries also prove that no name was
    // used twice.
    EXPECT_EQ(names, (std::set<std::string>{"Connector000", "Connector001", "Connector002", "Connector003"}));
    // A second puzzle of the run numbers its plugs on.
    const auto second = MakeBoard(2, {{"Lone", 0, 1}}, 7, nullptr, "Second");
    std::set<std::string> more;
    for (const auto& plug : {second->GetLinks()[0]->GetConnectorA(), second->GetLinks()[0]->GetConnectorB()})
        more.insert(plug->GetName());
    EXPECT_EQ(more, (std::set<std::string>{"Connector004", "Connector005"}));
}

TEST_F(SlotCablesTest, RequireCableMatchKeepsTheScatteringAndALoneCableStopsAfterThreeHundredAndOneSweeps) {
    // The property has to be set before loading, because the set-up itself consults it when it
    // decides whether a cable is already correct.
    const auto matched = MakeBoard(4, kTwo, 7, [](const std::shared_ptr<CCables2Minigame>& b) {
        Set(b, "Require Cable Match", "true");
    });
    EXPECT_EQ(matched->GetBreakSweeps(), 1) << "one sweep finds nothing";
    for (const auto& link : matched->GetLinks())
        EXPECT_LT(link->GetConnectorA()->GetPositionAbsolute().x, link->GetConnectorB()->GetPositionAbsolute().x)
            << "A is the left one";
    for (const auto& link : matched->GetLinks())
        for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()}) {
            // Yellow's plugs must be in sockets 2 and 3 and purple's in 0 and 1: each cable fills
            // the other's pair, which is wrong once the match is required.
            const int slot = SlotIndex(*matched, plug);
            EXPECT_TRUE(link->GetName() == "Yellow" ? slot >= 2 : slot <= 1) << link->GetName() << slot;
        }
    for (const auto& link : matched->GetLinks())
        EXPECT_FALSE(link->CheckLink());

    const auto lone = MakeBoard(2, {{"Lone", 0, 1}}, 7, nullptr, "Lone");
    // With one cable and two sockets, both arrangements are correct, so the sweeps can never
    // succeed. Only the cap ends the loop.
    EXPECT_EQ(lone->GetBreakSweeps(), CCables2Minigame::kMaxBreakSweeps);
    EXPECT_TRUE(lone->GetLinks()[0]->CheckLink()) << "nothing to swap with";
    EXPECT_TRUE(lone->GetLinks()[0]->GetCord()->IsAdditiveVisible()) << "a correct cable is lit at load";

    // Sockets that already hold a plug leave fewer free ones: nothing is indexed past them.
    const auto crowded = MakeBoard(4, kTwo, 9, [this](const std::shared_ptr<CCables2Minigame>& b) {
        for (int i : {0, 3}) {
            const auto slot = DynamicCast<CCables2MGSlot>(b->FindChild("S" + std::to_string(i)));
            const auto stray = Make<CCables2MGConnector>("Stray" + std::to_string(i), b);
            ASSERT_TRUE(slot->InsertConnector(stray, true));
        }
    }, "Crowded");
    int placed = 0;
    for (const auto& link : crowded->GetLinks())
        for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
            placed += plug && plug->GetCurSlot() ? 1 : 0;
    EXPECT_EQ(placed, 2) << "two plugs found sockets, two stay under the root";
    EXPECT_LE(crowded->GetBreakSweeps(), CCables2Minigame::kMaxBreakSweeps);
}

TEST_F(SlotCablesTest, InitiallyConnectedCablesStartLockedInTheirSocketsAndMissingOnesAppearAtActivation) {
    const auto board = MakeBoard(4, {{"Yellow", 0, 1, true}, {"Purple", 2, 3}}, 7, [](const std::shared_ptr<CCables2Minigame>& b) {
        Set(b, "Lock Correct", "true");
        Set(b, "Missing Cables Count", "2");
    });
    const auto yellow = board->GetLinks()[0];
    const auto purple = board->GetLinks()[1];
    // Yellow starts in its own pair, sockets 0 and 1, so it is correct from the start and Lock
    // Correct locks both of its plugs during loading.
    for (const auto& plug : {yellow->GetConnectorA(), yellow->GetConnectorB()}) {
        EXPECT_TRUE(plug->IsLocked());
        EXPECT_LE(SlotIndex(*board, plug), 1);
    }
    // Loading reports the correct cable exactly once.
    EXPECT_EQ(Count("Yellow OnLinkOk"), 1u);
    EXPECT_TRUE(yellow->GetConnectorA()->IsVisible());
    // The missing count is 2, yet only purple is hidden: the initially connected cable stays in
    // view. Plug and cord are hidden together and come back together at activation.
    EXPECT_FALSE(purple->GetConnectorA()->IsVisible());
    EXPECT_FALSE(purple->GetCord()->IsVisible());
    EXPECT_FALSE(purple->GetConnectorA()->IsLocked());
    board->Activate();
    EXPECT_TRUE(purple->GetConnectorA()->IsVisible());
    EXPECT_TRUE(purple->GetCord()->IsVisible());
    // Every rope is settled at the first entry, once.
    EXPECT_TRUE(board->IsSettlePending());
    board->OnEnter();
    EXPECT_FALSE(board->IsSettlePending());
}

TEST_F(SlotCablesTest, TheCablesAnswerOnAChangeAndAnotherCablesPairCountsWithoutRequireCableMatch) {
    const auto board = MakeBoard(4, kTwo, 7, [](const std::shared_ptr<CCables2Minigame>& b) { Set(b, "Require Cable Match", "true"); });
    const auto yellow = board->GetLinks()[0];
    const auto purple = board->GetLinks()[1];
    // Yellow's plugs are in purple's pair: with the match required, wrong.
    ASSERT_GE(SlotIndex(*board, yellow->GetConnectorA()), 2);
    // Each pair holds both plugs of one cable: the load reported both pairs connected.
    EXPECT_EQ(Count("Purple OnSlotsConnected"), 1u);
    EXPECT_EQ(Count("Yellow OnSlotsConnected"), 1u);
    log.clear();
    // Checking again gives the same wrong answer as at load, so no event is fired. Cables report
    // changes of state, not each check.
    EXPECT_FALSE(yellow->CheckLink());
    EXPECT_TRUE(log.empty());
    // Without it, correct, and purple's own slots report connected by another cable.
    Set(board, "Require Cable Match", "false");
    // The first check goes from wrong to correct and fires OnLinkOk, the second finds nothing new,
    // which is why the count below is 1.
    EXPECT_TRUE(yellow->CheckLink());
    EXPECT_TRUE(yellow->CheckLink());
    EXPECT_EQ(Count("Yellow OnLinkOk"), 1u);
    // UpdateSlotsConnected asks about the cable's own pair of sockets, not about its plugs.
    // Purple's pair holds both of yellow's plugs, so purple answers true.
    EXPECT_TRUE(purple->UpdateSlotsConnected());
    EXPECT_TRUE(yellow->UpdateSlotsConnected());
    EXPECT_EQ(Count("Purple OnSlotsConnected") + Count("Yellow OnSlotsConnected"), 0u) << "no change, no event";
    // Reversed in its own pair with the match required: correct.
    Set(board, "Require Cable Match", "true");
    const auto a = yellow->GetConnectorA();
    const auto b = yellow->GetConnectorB();
    const auto finalA = yellow->GetFinalSlotA();
    const auto finalB = yellow->GetFinalSlotB();
    SlotIndex(*board, a) == 2 ? a->GetCurSlot()->MoveConnectorTo(finalB, true, true) : a->GetCurSlot()->MoveConnectorTo(finalB, true, true);
    // A is already in B's final socket, so this completes the reversed placement. Which end sits
    // in which socket of the pair does not matter.
    b->GetCurSlot()->MoveConnectorTo(finalA, true, true);
    EXPECT_EQ(a->GetCurSlot(), finalB);
    EXPECT_EQ(b->GetCurSlot(), finalA);
    EXPECT_TRUE(yellow->CheckLink());
    // Two plugs of different cables in a pair never connect it.
    purple->GetConnectorA()->GetCurSlot()->MoveConnectorTo(finalA, true, true);
    EXPECT_FALSE(yellow->UpdateSlotsConnected());
    EXPECT_EQ(Count("Yellow OnSlotsDisconnected"), 1u);
}

TEST_F(SlotCablesTest, ASwapFiresTheSocketsEventsInOrderAndTheDragReportsBothDrops) {
    const auto board = MakeBoard(4, kTwo);
    board->Activate();
    const auto plug = board->GetLinks()[0]->GetConnectorA();
    const int source = SlotIndex(*board, plug);
    // Picks socket 1 when the plug is in 0, and socket 0 otherwise, so the target differs from the
    // source whatever the scattering did.
    const int target = source == 0 ? 1 : 0;
    const auto other = Slot(*board, target)->GetConnector();
    ASSERT_TRUE(other);
    log.clear();
    Drag(plug, Slot(*board, target));
    const std::string s = " S" + std::to_string(source);
    const std::string t = " S" + std::to_string(target);
    // Board and cable events are mixed into the log, so the socket lines are filtered out first
    // and their relative order is kept.
    std::vector<std::string> sockets;
    for (const std::string& line : log)
        if (line.rfind("OnPicked", 0) == 0 || line.rfind("OnInserted", 0) == 0)
            sockets.push_back(line);
    ASSERT_EQ(sockets.size(), 4u);
    // Both sockets are emptied before either is filled: the source is picked, then the target,
    // then the swapped plug goes into the source and the dragged one into the target.
    EXPECT_EQ(sockets[0], "OnPicked" + s);
    EXPECT_EQ(sockets[1], "OnPicked" + t);
    // Only the ending is compared, as the swapped plug may turn out right or wrong in its new
    // place. Three characters cover a space, the S and a one-digit index.
    EXPECT_EQ(sockets[2].substr(sockets[2].size() - 3), s);
    EXPECT_EQ(sockets[3], "OnInsertedWrong" + t) << "the dropped plug is still carried";
    EXPECT_EQ(SlotIndex(*board, plug), target);
    EXPECT_EQ(SlotIndex(*board, other), source);
    EXPECT_EQ(Count("OnCableDrop"), 2u) << "the swapped plug's end of carry reports too";
    EXPECT_EQ(Count("OnCablePick"), 1u);
    // Ending the drag ends the carry at once, but the plug is still flying to its socket. The
    // socket it belongs to has already changed by then.
    EXPECT_TRUE(plug->IsFlightActive());
    EXPECT_FALSE(plug->IsCarried());

    // A free socket: one drop; empty space, the carried plug itself or its own socket: back home, one drop.
    const auto free = Make<CCables2MGSlot>("Spare", board);
    free->SetPosition({200.0f, 20.0f});
    // Three drops that must leave the plug where it was: nothing under it, the plug itself, and
    // the socket it came from.
    for (const std::shared_ptr<CHierarchyObject>& drop :
         {std::shared_ptr<CHierarchyObject>(), std::static_pointer_cast<CHierarchyObject>(plug),
          std::static_pointer_cast<CHierarchyObject>(plug->GetCurSlot())}) {
        log.clear();
        Drag(plug, drop);
        EXPECT_EQ(SlotIndex(*board, plug), target);
        EXPECT_EQ(Count("OnCableDrop"), 1u);
        EXPECT_EQ(Count("OnPicked" + t), 0u) << "no move, no socket event";
    }
    log.clear();
    Drag(plug, free);
    EXPECT_EQ(plug->GetCurSlot(), free);
    EXPECT_EQ(Count("OnCableDrop"), 1u);
    // Dropped on another plug: into its socket.
    Drag(plug, other);
    // The other plug moved to the source socket in the first swap, so dropping onto it leads
    // there.
    EXPECT_EQ(SlotIndex(*board, plug), source);
}

TEST_F(SlotCablesTest, GrabsCancelSwapAtOnceOnTouchOrHandTheOtherPlugOnWithTheMouse) {
    const auto board = MakeBoard(4, kTwo);
    board->Activate();
    const auto plug = board->GetLinks()[0]->GetConnectorA();
    const int source = SlotIndex(*board, plug);
    const int target = source == 0 ? 1 : 0;
    const auto other = Slot(*board, target)->GetConnector();
    // Right button: a cancel, back home, the win check runs.
    log.clear();
    // The target is a valid socket, and still the right button sends the plug home: the button
    // decides before the drop target does.
    Grab(plug, Slot(*board, target), 1);
    EXPECT_EQ(SlotIndex(*board, plug), source);
    EXPECT_FALSE(plug->IsCarried());
    // Touch: the two swap at once, the other placed on its socket.
    Grab(plug, Slot(*board, target), 3);
    EXPECT_EQ(SlotIndex(*board, plug), target);
    EXPECT_EQ(SlotIndex(*board, other), source);
    // After a touch the other plug stands exactly on its socket with no frame run in between, and
    // nothing is handed to the input manager.
    EXPECT_EQ(other->GetPositionAbsolute().x, Slot(*board, source)->GetPositionAbsolute().x);
    EXPECT_TRUE(manager->grabbed.empty());
    // Mouse: the other plug is shown where this one was let go and carried on.
    RunFrames(20);
    Grab(plug, Slot(*board, source), 0);
    EXPECT_EQ(SlotIndex(*board, plug), source);
    EXPECT_EQ(SlotIndex(*board, other), target);
    // Exactly one new grab is requested, for the plug that was swapped out, so the player carries
    // on with it.
    ASSERT_EQ(manager->grabbed.size(), 1u);
    EXPECT_EQ(manager->grabbed[0], other);
    // The swapped plug already belongs to the target socket, where the grab began, so its local
    // position is the grab's offset of 7 and 3.
    EXPECT_EQ(other->GetPosition().x, 7.0f);
    EXPECT_EQ(other->GetPosition().y, 3.0f);
    // The recording manager only notes the request. The test has to deliver the grab start itself
    // before the plug counts as carried.
    SGrabGestureEventInfo info;
    info.button = 0;
    other->GrabStart(info);
    EXPECT_TRUE(other->IsCarried()) << "its own grab start marks it";
    EXPECT_FALSE(other->GetLink()->CheckLink());
    other->GrabCancel(info);
    EXPECT_FALSE(other->IsCarried());
}

TEST_F(SlotCablesTest, LockedPlugsTakeTapsOnlyAndTheRopeRunsBetweenTheAttachPoints) {
    const auto board = MakeBoard(4, {{"Yellow", 0, 1, true}, {"Purple", 2, 3}}, 7,
                                 [](const std::shared_ptr<CCables2Minigame>& b) { Set(b, "Lock Correct", "true"); });
    const auto yellow = board->GetLinks()[0];
    const auto locked = yellow->GetConnectorA();
    const auto loose = board->GetLinks()[1]->GetConnectorA();
    std::set<std::int32_t> kinds;
    loose->GetExpectedGestures(kinds);
    // Before activation even an unlocked plug asks for taps only, so it cannot be carried off.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap})) << "not active yet";
    board->Activate();
    kinds.clear();
    loose->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureGrab, kGestureDrag}));
    input->touch = true;
    kinds.clear();
    loose->GetExpectedGestures(kinds);
    // On a touch device the grab is no longer offered and only the drag remains.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
    input->touch = false;
    kinds.clear();
    locked->GetExpectedGestures(kinds);
    // The board is active here, so it is the lock alone that limits this plug to taps.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap}));
    locked->MouseEnter(nullptr, {});
    // Hovering over a locked plug puts a cursor on layer 8. Leaving must remove the layer itself,
    // as a leftover entry would keep the cursor in place.
    EXPECT_EQ(cursor->GetCursor(8).name, "type 34");
    locked->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers.count(8), 0u);
    log.clear();
    locked->MouseClick(0, {});
    loose->MouseClick(0, {});
    // The whole log is compared, so two clicks may leave only these two lines in this order. The
    // loose plug belongs to purple, and no purple line may appear.
    EXPECT_EQ(log, (GameKitLog{"Yellow OnBlockedPick", "OnBlockedPick"}));

    // The rope: from A's attach point to B's.
    const auto b = yellow->GetConnectorB();
    const auto cord = yellow->GetCord();
    // The offset text is x:y, so each rope end sits 10 above its plug. With plugs at y 100 the
    // rope lies at y 90, which the checks below rely on.
    Set(locked, "Cord Attach Offset", "0:-10");
    Set(b, "Cord Attach Offset", "0:-10");
    locked->SetPositionAbsolute({100.0f, 100.0f});
    b->SetPositionAbsolute({300.0f, 100.0f});
    // No frame runs here, so the cord has to be told to follow the moved plugs.
    yellow->UpdateCord();
    EXPECT_NEAR(cord->GetRotation(), 0.0f, 1e-6f);
    EXPECT_NEAR(cord->GetWidth(), 200.0f, 1e-3f);
    EXPECT_NEAR(cord->GetPositionAbsolute().y, 90.0f, 1e-3f);
    // The attach points are now (100, 90) and (100, 240): a vertical rope 150 long, turned by half
    // of pi. Both ends shift by the same offset, so the length is that of the plugs' distance.
    b->SetPositionAbsolute({100.0f, 250.0f});
    yellow->UpdateCord();
    EXPECT_NEAR(cord->GetRotation(), 1.5707964f, 1e-5f);
    EXPECT_NEAR(cord->GetWidth(), 150.0f, 1e-3f);
}

TEST_F(SlotCablesTest, AScriptedPlayFinishesAndSolveResetAndTheActionKeepTheirRules) {
    const auto board = MakeBoard(4, kTwo, 13);
    board->Activate();
    const auto before = board->GetLinks()[0]->GetConnectorA()->GetCurSlot();
    board->Reset();
    // Nothing has been moved yet, so a reset has to leave the plug in the socket that the set-up
    // gave it.
    EXPECT_EQ(board->GetLinks()[0]->GetConnectorA()->GetCurSlot(), before);
    // Each cable's plug B onto the socket linked to plug A's.
    log.clear();
    for (const auto& link : board->GetLinks()) {
        // Checked for each cable, because a drag swaps plugs and can correct the next cable as
        // well. If yellow has one plug in each pair and joins them in one, purple is left with the
        // other pair, and the board may finish inside the loop.
        if (board->IsFinished() || link->CheckLink())
            continue;
        const auto partner = link->GetConnectorA()->GetCurSlot()->GetLinkedSlot();
        ASSERT_TRUE(partner);
        Drag(link->GetConnectorB(), partner);
    }
    // A drag can also push another cable's plug out of place, so the pass is repeated while the
    // board is unfinished. The limit of four rounds makes a board that never finishes fail the
    // check below instead of hanging the test.
    for (int guard = 0; guard < 4 && !board->IsFinished(); ++guard)
        for (const auto& link : board->GetLinks())
            if (!board->IsFinished() && !link->CheckLink())
                Drag(link->GetConnectorB(), link->GetConnectorA()->GetCurSlot()->GetLinkedSlot());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1u);
    // Finishing the play must have asked the input manager at least once to cancel running
    // gestures.
    EXPECT_GE(manager->cancelRequests, 1);

    // Solve of a fresh board: finishes, nothing moves, wrong cables fire nothing again.
    const auto fresh = MakeBoard(4, kTwo, 7, nullptr, "Fresh");
    fresh->Activate();
    // Each cable's plug A is noted before Solve, to show that solving ends the game without
    // rearranging the plugs.
    std::vector<std::shared_ptr<CCables2MGSlot>> where;
    for (const auto& link : fresh->GetLinks())
        where.push_back(link->GetConnectorA()->GetCurSlot());
    log.clear();
    fresh->Solve();
    EXPECT_TRUE(fresh->IsFinished());
    EXPECT_EQ(Count("Yellow OnLinkWrong") + Count("Purple OnLinkWrong"), 0u);
    for (std::size_t i = 0; i < where.size(); ++i)
        EXPECT_EQ(fresh->GetLinks()[i]->GetConnectorA()->GetCurSlot(), where[i]);

    // The action is left without any settings: executing it still reports success, and it does not
    // count as game progress.
    const auto action = Make<CInsertCable2Action>("Insert");
    EXPECT_TRUE(action->Execute());
    EXPECT_FALSE(action->IsGameProgress());
}

// Uses a kit fixed to the editor kind, as the cross is checked on a hierarchy of that kind. The
// renderer is handed to the core only after the kit's SetUp.
class SlotCablesEditorTest : public GameKit {
protected:
    SlotCablesEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CCables2MGConnector::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
};

TEST_F(SlotCablesEditorTest, ThePlugDrawsABlueCrossAtItsAttachPoint) {
    const auto plug = Make<CCables2MGConnector>("Plug");
    plug->SetPosition({100.0f, 50.0f});
    Set(plug, "Cord Attach Offset", "4:6");
    // Drops any lines drawn while the plug was made, so that the count of two belongs to this one
    // Render.
    renderer->debugLines.clear();
    plug->Render();
    ASSERT_EQ(renderer->debugLines.size(), 2u);
    // The expected point comes from the plug itself, so the test ties the cross to GetAttachPoint,
    // the same point the rope uses, and not to a fixed position.
    const vec2 p = plug->GetAttachPoint();
    // The strokes reach 5 units from the attach point. The first starts at its left and ends below
    // it, and the second starts below it, so the two cross there.
    EXPECT_EQ(renderer->debugLines[0].from.x, p.x - 5.0f);
    EXPECT_EQ(renderer->debugLines[0].to.y, p.y + 5.0f);
    EXPECT_EQ(renderer->debugLines[1].from.y, p.y + 5.0f);
    EXPECT_EQ(renderer->debugLines[0].colour.b, 1.0f);
}

} // namespace
} // namespace Velto::Test
