// The swap objects minigame without the demo: three slots 100 apart under the minigame at the
// origin, three objects that start in them (inserted as a load inserts them) and belong in
// others. Drags and grabs by the objects' own handlers with gesture records made here (the
// drop target set as the input layer sets it), flights timed in frames of 1/64 s, the input
// manager a recording double.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/swap_objects_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/input_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Object = std::shared_ptr<CSwapObject>;
using Slot = std::shared_ptr<CSwapObjectSlot>;

// Sets just the drop target, which may be null for a drop over nothing. The position keeps its
// default, so a test that depends on the drop point sets it afterwards.
SDragGestureEventInfo DropOn(const std::shared_ptr<CHierarchyObject>& target) {
    SDragGestureEventInfo info;
    info.dropTarget = target;
    return info;
}

// The button decides how a grab ends, so it goes into the start record and the end record alike.
// The table in AGrabEndsByItsButton lists what each value does.
SGrabGestureEventInfo GrabOn(const std::shared_ptr<CHierarchyObject>& target, std::int32_t button) {
    SGrabGestureEventInfo info;
    info.dropTarget = target;
    info.button = button;
    return info;
}

class SwapObjectsTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CSwapObjectsMinigame::StaticClassInfo(), CSwapObject::StaticClassInfo(),
                                 CSwapObjectSlot::StaticClassInfo(), CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        // The recording manager notes the grabs the game asks for and the cancel requests it
        // makes, which is how the tests see a carry being passed on or dropped.
        core.input = std::make_shared<FakeInput>(manager);
        Fresh("Swap");
    }
    // A new minigame with its slots and objects; the earlier ones stay, unused.
    void Fresh(const std::string& name) {
        game = Make<CSwapObjectsMinigame>(name);
        LogEvent(game, "OnFinished");
        for (int k = 0; k < 3; ++k) {
            // The slots come before the objects, because Place links the objects to them. They
            // stand at x = 0, 100 and 200.
            slots[k] = Make<CSwapObjectSlot>("Slot" + std::to_string(k), game);
            slots[k]->SetPosition({100.0f * static_cast<float>(k), 0});
        }
        const char* names[] = {"A", "B", "C"};
        for (int k = 0; k < 3; ++k) {
            // Picked and dropped events are logged for each object under the same names, so the
            // log shows how many there were and in what order, but not whose they were.
            objects[k] = Make<CSwapObject>(names[k], game);
            LogEvent(objects[k], CSwapObject::kPickedEvent);
            LogEvent(objects[k], CSwapObject::kDroppedEvent);
        }
        // An assertion that fails in here leaves the lambda and not Fresh, so the set-up goes on
        // with the failure recorded.
        const auto set = [&](const char* field, const char* group, const char* text) {
            const auto property = game->FindProperty(field, group);
            ASSERT_TRUE(property) << field;
            ASSERT_TRUE(property->SetText(text));
        };
        set("Object Picked Up", "Sounds", "pick.wav");
        set("Object Inserted", "Sounds", "insert.wav");
        // Tests that call Fresh once per case share one manager, so its records are emptied here
        // and every case counts from zero.
        manager->grabbed.clear();
        manager->cancelRequests = 0;
    }
    // Object k starts in slot start[k] and belongs in proper[k]; a load inserts it.
    void Place(const std::vector<int>& start, const std::vector<int>& proper) {
        for (int k = 0; k < 3; ++k) {
            // A proper slot of -1 means none. With {1, 0, 2}, A belongs in slot 1, B in slot 0 and
            // C in slot 2.
            objects[k]->SetProperSlot(proper[static_cast<std::size_t>(k)] >= 0 ? slots[proper[static_cast<std::size_t>(k)]] : nullptr);
            // A start of -1 leaves the start slot as it is instead of clearing it. The random
            // start test uses this to load objects that have no slot.
            if (start[static_cast<std::size_t>(k)] >= 0)
                objects[k]->SetStartSlot(slots[start[static_cast<std::size_t>(k)]]);
            // This is the step that puts the object into its start slot. Without it the object
            // would know its slot, but the slot would have no occupant.
            objects[k]->OnLoaded();
        }
    }
    void Start(unsigned seed = 3) {
        EngineSeedRand(seed);
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        // Events and sounds from the activation are thrown away, so the exact lists compared in
        // the tests hold just what the player's actions caused.
        TakeLog();
        sounds.played.clear();
    }
    // The log's events ("On..."), taken.
    GameKitLog Events() {
        GameKitLog events;
        // Takes the whole log and drops the lines that do not begin with "On", so a second call
        // sees only what came later. Searching backwards from position 0 makes rfind a test for a
        // prefix.
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }
    // The start slot doubles as the current one: an exchange rewrites it, which is also why a save
    // keeps the layout. -1 means the object is in none of the three slots.
    int SlotOf(const Object& object) const {
        for (int k = 0; k < 3; ++k)
            if (object->GetStartSlot() == slots[k])
                return k;
        return -1;
    }
    void RunUntilLanded(int limit = 100) {
        // Waits for all three objects. 100 frames are about 1.56 s, ample for flights of 0.3 s,
        // and the limit keeps an endless flight from hanging the run.
        for (int frame = 0; frame < limit && std::any_of(objects, objects + 3, [](const Object& o) { return o->IsFlightActive(); });
             ++frame)
            RunFrames(1);
    }
    void Drag(const Object& object, const std::shared_ptr<CHierarchyObject>& target) {
        // A drag without movement: the object stays where it was picked up, and the drop target
        // alone decides what happens.
        SDragGestureEventInfo start;
        start.position = object->GetPositionAbsolute();
        object->DragStart(start);
        SDragGestureEventInfo end = DropOn(target);
        object->DragEnd(end);
    }
    // Exact equality, since a landed object must take over its slot's position and not merely come
    // close to it.
    static bool AtSlot(const Object& object, const Slot& slot) {
        return object->GetPositionAbsolute().x == slot->GetPositionAbsolute().x &&
               object->GetPositionAbsolute().y == slot->GetPositionAbsolute().y;
    }

    // Created with the fixture, so it is there before SetUp hands it to the input double.
    std::shared_ptr<RecordingWidgetsInputManager> manager = std::make_shared<RecordingWidgetsInputManager>();
    RecordingSoundHook sounds;
    std::shared_ptr<CSwapObjectsMinigame> game;
    Slot slots[3];
    Object objects[3];
};

TEST_F(SwapObjectsTest, DraggingOneObjectOntoAnotherExchangesTheirSlots) {
    // A and B are in each other's slots and C is home, so this one exchange solves the board.
    Place({0, 1, 2}, {1, 0, 2});
    Start();
    const Object& a = objects[0];
    const Object& b = objects[1];
    EXPECT_EQ(slots[0]->GetOccupant(), a);
    SDragGestureEventInfo start;
    start.position = {0, 0};
    a->DragStart(start);
    EXPECT_TRUE(a->IsHeld());
    // The handler writes to the record it is given: -1 here leaves the drawing group to the
    // object, which has set its own held group.
    EXPECT_EQ(start.renderGroup, -1);
    EXPECT_EQ(a->GetGfxParam(), CSwapObject::kHeldGroup);
    EXPECT_EQ(game->GetChildren().back(), a.get()) << "drawn above its siblings";
    // The drop lands on B and not on its slot. The game has to find the slot through its occupant.
    SDragGestureEventInfo end = DropOn(b);
    end.position = {100, 0};
    a->DragEnd(end);
    EXPECT_EQ(a->GetGfxParam(), CSwapObject::kRestGroup);
    // The dragged object is placed in its new slot at once, while the displaced one flies. That is
    // why the two are in different groups from here on.
    EXPECT_TRUE(AtSlot(a, slots[1]));
    EXPECT_EQ(SlotOf(a), 1);
    // Both slots and both occupants change at the drop, before B has arrived. The books are
    // therefore ahead of what is on the screen during the flight.
    EXPECT_EQ(SlotOf(b), 0);
    EXPECT_EQ(slots[1]->GetOccupant(), a);
    EXPECT_EQ(slots[0]->GetOccupant(), b);
    EXPECT_TRUE(b->IsFlightActive());
    EXPECT_EQ(b->GetGfxParam(), CSwapObject::kFlyingGroup);
    EXPECT_FALSE(game->IsFinished()) << "the solved test waits for the flight";
    // 18 frames are 0.281 s and 20 frames are 0.3125 s, so a flight of 0.3 s ends between the two
    // checks.
    RunFrames(18);
    EXPECT_TRUE(b->IsFlightActive()) << "0.3 s is more than 18 frames";
    RunFrames(2);
    EXPECT_FALSE(b->IsFlightActive());
    EXPECT_TRUE(AtSlot(b, slots[0]));
    EXPECT_EQ(b->GetGfxParam(), CSwapObject::kRestGroup);
    EXPECT_TRUE(game->IsFinished());
    // Each of the two objects gives a dropped event, and the finish comes after both. The sounds
    // match: one pick and two insertions.
    EXPECT_EQ(Events(), (GameKitLog{"OnObjectPicked", "OnObjectDroped", "OnObjectDroped", "OnFinished"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick.wav", "insert.wav", "insert.wav"}));
    EXPECT_EQ(manager->cancelRequests, 1) << "the finish drops any grab";
    // The finish locks slots as well as objects, including C, which was not touched.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(objects[k]->IsNoInput());
        EXPECT_TRUE(slots[k]->IsNoInput());
    }
}

TEST_F(SwapObjectsTest, DropsAreAcceptedAsTheSlotsAllow) {
    struct Case {
        const char* what;
        bool easy;
        // The drop of A (in slot 0): on slot 1 (B in it) or on slot 2 (empty), on B, or on A's own.
        int target;
        std::vector<int> validForSlot1;
        bool bFlying;
        bool exchanged;
    };
    // The order must match the targets array further down, which is indexed by these values.
    enum { kOnSlot1, kOnEmptySlot2, kOnB, kOnOwnSlot, kOnNothing };
    const Case cases[] = {
        {"any object into a slot with no list", false, kOnSlot1, {}, false, true},
        {"a slot listing the object", false, kOnSlot1, {0}, false, true},
        {"a slot listing another object", false, kOnSlot1, {2}, false, false},
        {"onto an object whose slot refuses", false, kOnB, {2}, false, false},
        {"onto an object", false, kOnB, {}, false, true},
        {"onto an object still flying", false, kOnB, {}, true, false},
        {"onto an easy-mode lock", true, kOnB, {}, false, false},
        {"into the slot of an easy-mode lock", true, kOnSlot1, {}, false, false},
        {"into an empty slot", false, kOnEmptySlot2, {}, false, true},
        {"onto its own slot", false, kOnOwnSlot, {}, false, false},
        {"onto nothing", false, kOnNothing, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board per case, since valid lists, locks and exchanges would otherwise carry over
        // into the next one.
        Fresh(c.what);
        game->SetEasyMode(c.easy);
        // B belongs where it starts: in easy mode it is locked.
        objects[0]->SetProperSlot(slots[2]);
        objects[1]->SetProperSlot(slots[1]);
        // Only A and B are placed. C stays out of every slot, which leaves slot 2 empty and gives
        // the valid list an object to name that is not A.
        objects[0]->SetStartSlot(slots[0]);
        objects[1]->SetStartSlot(slots[1]);
        objects[0]->OnLoaded();
        objects[1]->OnLoaded();
        // The numbers are indices into objects: {0} lets A into slot 1 and {2} lets in just C. An
        // empty list adds nothing and leaves the slot open to any object.
        for (const int k : c.validForSlot1) {
            reference_ptr<CSwapObject> entry;
            entry = objects[k];
            slots[1]->ValidObjects().push_back(entry);
        }
        Start();
        // B is in its proper slot in every case, but that locks it in easy mode alone. A belongs
        // in slot 2, so it can be dragged in both modes.
        EXPECT_EQ(objects[1]->IsNoInput(), c.easy);
        if (c.bFlying)
            objects[1]->FlyTo({100, 50}, {100, 0}, 0.3f, true, 0);
        const std::shared_ptr<CHierarchyObject> targets[] = {slots[1], slots[2], objects[1], slots[0], nullptr};
        SDragGestureEventInfo start;
        objects[0]->DragStart(start);
        // A is moved away from its slot first, so that a refused drop has a distance to fly back
        // and the flight can be seen.
        objects[0]->SetPositionAbsolute({40, 40});
        SDragGestureEventInfo end = DropOn(targets[c.target]);
        end.position = {40, 40};
        objects[0]->DragEnd(end);
        // A starts in slot 0, so any other slot means that the drop was accepted.
        EXPECT_EQ(SlotOf(objects[0]) != 0, c.exchanged);
        if (!c.exchanged) {
            EXPECT_TRUE(objects[0]->IsFlightActive()) << "it flies back";
            EXPECT_EQ(objects[0]->GetGfxParam(), CSwapObject::kFlyingGroup);
            RunUntilLanded();
            EXPECT_TRUE(AtSlot(objects[0], slots[0]));
        }
        // An exchange moves B into the slot A left. The empty slot has no partner to move, so that
        // case is skipped.
        if (c.exchanged && c.target != kOnEmptySlot2)
            EXPECT_EQ(SlotOf(objects[1]), 0);
    }
}

TEST_F(SwapObjectsTest, AGrabEndsByItsButton) {
    struct Case {
        std::int32_t button;
        bool onB;
        int slotOfA;
        bool stillHeld;
        bool keep;
        bool flying;
    };
    const Case cases[] = {
        {1, true, 0, false, false, true},   // right button: back to its slot in 0.3 s
        {3, true, 1, false, false, false},  // the press released over B: both placed at once
        {0, true, 1, false, false, false},  // a click-carry exchange: B goes on the cursor
        {3, false, 0, false, false, false}, // released over nothing: back at once
        {0, false, 0, true, true, false},   // a click over nothing: the carry goes on
    };
    for (const Case& c : cases) {
        // One number for both values: button 3 over B gives 31, and button 0 over nothing gives 0.
        SCOPED_TRACE(c.button * 10 + (c.onB ? 1 : 0));
        Fresh("Grab" + std::to_string(c.button) + (c.onB ? "B" : ""));
        // A belongs in slot 2 and C in slot 0, so exchanging A and B cannot solve the board. A
        // finish would lock the objects and cancel the grab under test.
        Place({0, 1, 2}, {2, 1, 0});
        Start();
        const Object& a = objects[0];
        const Object& b = objects[1];
        SGrabGestureEventInfo start = GrabOn(nullptr, c.button);
        // An offset other than zero, so that the handler's reset to zero can be told from a value
        // that was never set.
        start.offset = {7, 7};
        a->GrabStart(start);
        EXPECT_EQ(start.offset.x, 0.0f) << "the carried object sits on the pointer";
        EXPECT_EQ(start.renderGroup, -1);
        // A is carried away from its slot, so a return at once and a return by flight give
        // different results below.
        a->SetPositionAbsolute({60, 30});
        b->SetPositionAbsolute({100, 0});
        SGrabGestureEventInfo end = GrabOn(c.onB ? std::shared_ptr<CHierarchyObject>(b) : nullptr, c.button);
        a->GrabEnd(end);
        EXPECT_EQ(SlotOf(a), c.slotOfA);
        EXPECT_EQ(a->IsHeld(), c.stillHeld);
        EXPECT_EQ(end.keepGrabbing, c.keep);
        EXPECT_EQ(a->IsFlightActive(), c.flying);
        if (c.button == 1) {
            RunUntilLanded();
            EXPECT_TRUE(AtSlot(a, slots[0]));
        }
        if (c.onB && c.button == 3) {
            // No frame has run, so B was placed directly, without the flight that a drag gives the
            // displaced object.
            EXPECT_TRUE(AtSlot(b, slots[0]));
            EXPECT_TRUE(manager->grabbed.empty());
        }
        if (c.onB && c.button == 0) {
            // B already owns slot 0 but stays at x = 100, because it is now the carried object.
            // The slot is booked at the exchange, and the object reaches it when the carry ends.
            EXPECT_EQ(SlotOf(b), 0);
            EXPECT_EQ(slots[0]->GetOccupant(), b);
            EXPECT_EQ(b->GetPositionAbsolute().x, 100.0f) << "B is carried on from where it stood";
            ASSERT_EQ(manager->grabbed.size(), 1u);
            // The game asks the manager to grab B in A's place, so the player goes on carrying
            // without another press.
            EXPECT_EQ(manager->grabbed[0], b);
        }
        if (!c.onB && c.button == 3)
            EXPECT_TRUE(AtSlot(a, slots[0]));
    }
}

TEST_F(SwapObjectsTest, InEasyModeAClickCarryIntoItsProperSlotEndsTheCarry) {
    // Set before the start, since the locks on objects that are already home are checked right
    // after activation.
    game->SetEasyMode(true);
    Place({0, 1, 2}, {1, 0, 2});
    Start();
    EXPECT_TRUE(objects[2]->IsNoInput()) << "C is home";
    EXPECT_FALSE(objects[0]->IsNoInput());
    SGrabGestureEventInfo start = GrabOn(nullptr, 0);
    objects[0]->GrabStart(start);
    SGrabGestureEventInfo end = GrabOn(objects[1], 0);
    // The same click-carry that hands B to the pointer in the test above. Here the exchange puts
    // both objects home, so B is locked and there is nothing left to carry.
    objects[0]->GrabEnd(end);
    EXPECT_TRUE(manager->grabbed.empty()) << "B landed home and is locked";
    EXPECT_TRUE(objects[1]->IsNoInput());
    EXPECT_TRUE(objects[0]->IsNoInput());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SwapObjectsTest, RandomStartSlotsAvoidTheProperSlot) {
    game->SetRandomizeStart(true);
    // With no start slots the load inserts nothing, which leaves the choice of slots to
    // InitMinigame.
    Place({-1, -1, -1}, {0, 1, 2});
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        for (int k = 0; k < 3; ++k) {
            // Both sides of the link are cleared. If one were left from the round before, a slot
            // would still look taken or an object would still have its place.
            slots[k]->ClearOccupant();
            objects[k]->SetStartSlot(nullptr);
        }
        EngineSeedRand(seed);
        // Called directly instead of through an activation, so that one board can be set up twenty
        // times.
        game->InitMinigame();
        std::vector<int> used;
        // The first two objects can avoid their own slot whatever is drawn: after A has taken one,
        // two are free and at most one of them is B's. If A takes 1 and B takes 0, C is left with
        // slot 2, its own.
        for (int k = 0; k < 2; ++k) {
            ASSERT_GE(SlotOf(objects[k]), 0);
            EXPECT_NE(SlotOf(objects[k]), k);
            EXPECT_TRUE(AtSlot(objects[k], slots[SlotOf(objects[k])]));
            used.push_back(SlotOf(objects[k]));
        }
        // The last one takes what is left, even its own.
        EXPECT_GE(SlotOf(objects[2]), 0);
        used.push_back(SlotOf(objects[2]));
        std::sort(used.begin(), used.end());
        // The sorted list being 0, 1, 2 shows that the objects were spread one to a slot, with
        // none shared.
        EXPECT_EQ(used, (std::vector<int>{0, 1, 2}));
    }
    // With the slots taken, an object keeps none.
    const Object extra = Make<CSwapObject>("D", game);
    // Now four objects compete for three slots. The first three fill them, and D must end with no
    // slot instead of sharing one.
    for (int k = 0; k < 3; ++k) {
        slots[k]->ClearOccupant();
        objects[k]->SetStartSlot(nullptr);
    }
    game->InitMinigame();
    EXPECT_FALSE(extra->GetStartSlot());
}

TEST_F(SwapObjectsTest, ASkipPutsEveryObjectHomeAtOnceAndFinishes) {
    // The three objects are in a full cycle, so none is home and no single exchange would solve
    // the board.
    Place({0, 1, 2}, {2, 0, 1});
    Start();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(objects[k]->IsInProperSlot());
        EXPECT_TRUE(AtSlot(objects[k], objects[k]->GetProperSlot()));
        // No frame runs after Skip, so the objects are placed without flights, and the slots'
        // occupants are already right as well.
        EXPECT_FALSE(objects[k]->IsFlightActive());
        EXPECT_EQ(objects[k]->GetProperSlot()->GetOccupant(), objects[k]);
    }
    // A skip is silent, unlike an exchange, which plays a sound for each insertion.
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(manager->cancelRequests, 1);
    std::set<std::int32_t> kinds;
    objects[0]->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "no gesture once finished";
}

TEST_F(SwapObjectsTest, TheHighlightFollowsTheSlotUnderACarriedObject) {
    const auto panel = Make<CPanel>("Highlight", game);
    panel->Hide();
    game->FindProperty("Highlight Panel", "")->SetGuid(panel->GetGuid());
    Place({0, 1, 2}, {1, 0, 2});
    Start();
    // The highlight is first driven directly, to test showing, placing and hiding apart from a
    // drag.
    game->ShowHighlightAt({200, 0});
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->GetPositionAbsolute().x, 200.0f);
    game->HideHighlight();
    EXPECT_FALSE(panel->IsVisible());
    SDragGestureEventInfo start;
    objects[0]->DragStart(start);
    // The drag ends over nothing, so no slot is under the object and the panel must not be left on
    // the screen.
    SDragGestureEventInfo end = DropOn(nullptr);
    objects[0]->DragEnd(end);
    EXPECT_FALSE(panel->IsVisible());
    std::set<std::int32_t> kinds;
    objects[0]->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.count(kGestureDrag) && kinds.count(kGestureGrab));
    EXPECT_TRUE(objects[0]->RefusesFastGrab());
    // Changed while the game is running: the refusal is read from the property at the time of the
    // question, with no new activation needed.
    game->FindProperty("Allow Fast Grab", "")->SetText("1");
    EXPECT_FALSE(objects[0]->RefusesFastGrab());
}

TEST_F(SwapObjectsTest, TheCurrentSlotsRoundTripThroughASave) {
    Place({0, 1, 2}, {2, 0, 1});
    Start();
    // After this A is in slot 1 and B in slot 0, while A and C are still not home. The board is
    // therefore saved in the middle of a game, not after a finish.
    Drag(objects[0], objects[1]);
    // B is in the air after the drop, so it is left to land before the save.
    RunUntilLanded();
    ASSERT_EQ(SlotOf(objects[0]), 1);
    ASSERT_EQ(SlotOf(objects[1]), 0);
    // Loading into a second hierarchy shows that the slots come from the saved data and not from
    // objects that are still alive in the first one.
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto slotOf = [&](const char* name) {
        const auto object = DynamicCast<CSwapObject>(target->FindObjectByPath(std::string("Swap.") + name));
        // Compares names, because the loaded slots are new objects and their pointers differ. A
        // missing object and an object without a slot both give "none".
        return object && object->GetStartSlot() ? object->GetStartSlot()->GetName() : std::string("none");
    };
    EXPECT_EQ(slotOf("A"), "Slot1");
    EXPECT_EQ(slotOf("B"), "Slot0");
    EXPECT_EQ(slotOf("C"), "Slot2");
    const auto slot0 = DynamicCast<CSwapObjectSlot>(target->FindObjectByPath("Swap.Slot0"));
    ASSERT_TRUE(slot0);
    // The other side of the link is checked too: an object can name its slot without the slot
    // holding it, and a drop on an object or slot needs both.
    ASSERT_TRUE(slot0->GetOccupant()) << "the load inserts each object into its slot";
    EXPECT_EQ(slot0->GetOccupant()->GetName(), "B");
}

} // namespace
} // namespace Velto::Test
