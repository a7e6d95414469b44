// The picklock without the demo: the start hook's set-up, the picklock taken in hand with its
// cursor picture and lock-only input, the clicks on locks and picklocks as one state table,
// the opened locks, the direct insertions, a save and load in each state, and the finish,
// skip and deactivation with the picklock in hand.
#include "minigames/framework/minigame_fixture.h"

#include "input/active_widgets_filter.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/picklock_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

// Sets the field through its text form, so a reference takes a formatted GUID and an empty text
// clears it. A failed assertion here returns from this helper alone; the calling test goes on with
// the failure recorded.
void SetPicklockField(const std::shared_ptr<CHierarchyObject>& object, const std::string& field,
                      const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

// Public: the table rows' preparations reach the board through the fixture.
class PicklockTest : public MinigameKit {
public:
    // The fake input goes into core before Build, because the filter that the checks read belongs
    // to this input's manager. The class-info check comes first and stops the set-up if the class
    // has none.
    void SetUp() override {
        ASSERT_TRUE(CPicklockMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        core.input = input;
        Build("Picklock");
    }
    // Three locks side by side under "Door" with a mask each, and three picklocks 40 wide.
    void Build(const std::string& name) {
        // A second call points the members at the new board and deletes nothing of the earlier
        // one, so callers that build several boards give each its own name.
        game = Make<CPicklockMinigame>(name);
        LogEvent(game, "OnFinished");
        const auto door = Make<CWidget>("Door", game);
        // A child of the door that is no lock. The order starts as Frame, Lock1, Lock2, Lock3, so
        // finding Lock1 at the end of the list proves that the start moved it.
        Make<CWidget>("Frame", door);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            locks[i] = Make<CMinigameObject>("Lock" + n, door);
            masks[i] = Make<CPanel>("Mask" + n, game);
            masks[i]->Hide();
            picklocks[i] = Make<CMinigameObject>("Pick" + n, game);
            // The width matters: the cursor's hot spot is expected at minus half of it, -20 for
            // 40. The height of 100 plays no part, as the hot spot's y stays 0.
            picklocks[i]->SetWidth(40.0f);
            picklocks[i]->SetHeight(100.0f);
            picklocks[i]->SetTexture("pick" + n + ".png");
            SetPicklockField(game, "Lock " + n, FormatGuid(locks[i]->GetGuid()));
            SetPicklockField(game, "Picklock " + n, FormatGuid(picklocks[i]->GetGuid()));
            SetPicklockField(game, "Lock Mask " + n, FormatGuid(masks[i]->GetGuid()));
        }
        SetPicklockField(game, "Insert PL into good lock sound", "good.wav");
        SetPicklockField(game, "Insert PL into wrong lock sound", "wrong.wav");
        SetPicklockField(game, "Push up picklock sound", "push.wav");
        SetPicklockField(game, "Lock opened sound", "open.wav");
        other = Make<CWidget>("Hud button");
    }
    // Actions under the event, logged by its name.
    void Act(const std::string& event) { LogEvent(game, event); }
    void Start() {
        game->Start();
        ASSERT_TRUE(game->IsActive());
        TakeLog();
        sounds.played.clear();
    }
    // The click goes straight to the object and does not ask the filter: the state table clicks a
    // picklock in hand although the filter refuses picklocks then.
    void Click(const std::shared_ptr<CMinigameObject>& object) { object->MouseClick(0, {10.0f, 10.0f}); }
    IActiveWidgetsFilter& Filter() { return input->manager->GetFilter(); }
    // All three locks must pass, and both the outside widget and the first picklock must fail. The
    // name check comes first, so an absent filter gives false.
    bool LocksOnly() {
        return Filter().GetActiveFilterName() != "NO FILTER" && !Filter().IsWidgetAllowed(other.get()) &&
               !Filter().IsWidgetAllowed(picklocks[0].get()) &&
               std::all_of(std::begin(locks), std::end(locks),
                           [&](const auto& lock) { return Filter().IsWidgetAllowed(lock.get()); });
    }
    // Not the opposite of LocksOnly: a filter that allowed some other set of widgets would make
    // both false, which is why the state table checks the two separately.
    bool NoFilter() { return Filter().GetActiveFilterName() == "NO FILTER" && Filter().IsWidgetAllowed(other.get()); }
    std::string Hung() const { return cursor->NameOnLayer(CPicklockMinigame::kCursorLayer); }
    bool HungVisible() const { return cursor->IsLayerVisible(CPicklockMinigame::kCursorLayer); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    RecordingSoundHook sounds;
    std::shared_ptr<CPicklockMinigame> game;
    std::shared_ptr<CMinigameObject> locks[3];
    std::shared_ptr<CMinigameObject> picklocks[3];
    std::shared_ptr<CPanel> masks[3];
    std::shared_ptr<CWidget> other;
};

TEST_F(PicklockTest, TheFirstStartBindsHidesShowsAndBringsTheFirstLockToTheFront) {
    EXPECT_FALSE(masks[0]->IsVisible());
    Start();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(picklocks[i]->IsVisible()) << i;
        EXPECT_TRUE(masks[i]->IsVisible()) << i;
    }
    const auto& siblings = locks[0]->GetParentObject()->GetChildren();
    EXPECT_EQ(siblings.back(), locks[0].get());
    EXPECT_EQ(game->GetPicklockState(), 0);
    EXPECT_EQ(game->GetPicklockIndex(), 0);
    // A click before any picklock was taken does nothing, not even an event.
    Act("OnInsertPicklockToLock_1_1");
    // The event has an action by now, so an empty log means that the click did not fire it, not
    // that nothing was listening.
    Click(locks[0]);
    EXPECT_EQ(game->GetPicklockState(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(PicklockTest, TakingThePicklockHangsItsPictureOnTheCursorAndLetsOnlyTheLocksTakeInput) {
    Start();
    game->TakePicklockInHand();
    EXPECT_EQ(game->GetPicklockState(), 1);
    const SCursorDesc hung = cursor->GetCursor(CPicklockMinigame::kCursorLayer);
    EXPECT_EQ(hung.name, "pick1.png");
    EXPECT_FLOAT_EQ(hung.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(hung.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(hung.hotSpot.x, -20.0f);
    EXPECT_FLOAT_EQ(hung.hotSpot.y, 0.0f);
    EXPECT_FLOAT_EQ(hung.rotation, 0.0f);
    EXPECT_TRUE(HungVisible());
    EXPECT_TRUE(LocksOnly());
    EXPECT_FALSE(game->IsCursorTextShown()) << "the skip stays allowed";

    // Without the current picklock nothing changes, not even the state.
    Build("Bare");
    // The index is still 0, so picklock 1 is the current one, and its missing reference must stop
    // the taking before the state changes.
    SetPicklockField(game, "Picklock 1", "");
    game->Start();
    game->TakePicklockInHand();
    EXPECT_EQ(game->GetPicklockState(), 0);
}

TEST_F(PicklockTest, ClicksOnLocksAndPicklocksFollowTheStateTable) {
    enum Target { LockOf, PicklockOf };
    struct Row {
        const char* what;
        // Runs after the start and before the log and the sounds are cleared, so its own clicks do
        // not count towards the row.
        std::function<void(PicklockTest&)> prepare;
        Target target;
        int index;
        // The event the click fires gets an action.
        const char* actedEvent;
        // As the rows show, 0 is nothing in hand, 1 a picklock in hand, 2 a picklock inserted and
        // 3 the time after a wrong try.
        std::int32_t state;
        Strings sounds;
        Strings events;
        // The cursor's layer 8: its picture and whether it shows.
        const char* hung;
        // Compared only when a picture name is expected; in rows with an empty name this value is
        // not looked at.
        bool hungVisible;
        bool locksOnly;
        // The over cursor of the clicked lock.
        std::int32_t overCursor;
    };
    const auto take = [](PicklockTest& t) { t.game->TakePicklockInHand(); };
    const auto inserted = [](PicklockTest& t) {
        t.game->TakePicklockInHand();
        t.Click(t.locks[0]);
    };
    // Opening the first lock moves the index from 0 to 1, so the picklock then taken is the
    // second, and the first lock already carries the over cursor of an opened lock, 7.
    const auto second = [](PicklockTest& t) {
        t.game->PL1Inserted();
        t.game->LockWasOpened();
        t.game->TakePicklockInHand();
    };
    // The event name joins the numbers of picklock and lock, counted from 1: picklock index 0 on
    // lock index 1 fires OnInsertPicklockToLock_1_2. A later lock leads to state 3 when that event
    // has actions; without them the click leaves state 1, the picture and the filter as they were.
    const Row rows[] = {
        {"in hand, its own lock", take, LockOf, 0, "OnInsertPicklockToLock_1_1", 2, {"good.wav"},
         {"OnInsertPicklockToLock_1_1"}, "", true, false, 9},
        {"in hand, its own picklock counts as the lock", take, PicklockOf, 0, nullptr, 2, {"good.wav"}, {}, "", true,
         false, 9},
        {"in hand, a later lock whose event acts", take, LockOf, 1, "OnInsertPicklockToLock_1_2", 3, {"wrong.wav"},
         {"OnInsertPicklockToLock_1_2"}, "pick1.png", false, false, 0},
        {"in hand, a later lock whose event has no actions", take, LockOf, 2, nullptr, 1, {}, {}, "pick1.png", true,
         true, 0},
        {"the second picklock on the first lock: no such event", second, LockOf, 0, "OnInsertPicklockToLock_2_1", 1,
         {}, {}, "pick2.png", true, true, 7},
        {"the second picklock in its own lock", second, LockOf, 1, "OnInsertPicklockToLock_2_2", 2, {"good.wav"},
         {"OnInsertPicklockToLock_2_2"}, "", true, false, 9},
        {"inserted, its lock whose try acts", inserted, LockOf, 0, "OnTryOpenLock_1", 2, {"push.wav"},
         {"OnTryOpenLock_1"}, "", true, false, 9},
        {"inserted, its picklock tries the lock", inserted, PicklockOf, 0, "OnTryOpenLock_1", 2, {"push.wav"},
         {"OnTryOpenLock_1"}, "", true, false, 9},
        {"inserted, its lock with no try actions", inserted, LockOf, 0, nullptr, 2, {}, {}, "", true, false, 9},
        {"inserted, another lock", inserted, LockOf, 1, "OnTryOpenLock_2", 2, {}, {}, "", true, false, 0},
        {"after a wrong try", [](PicklockTest& t) {
             // The row's own action is on event 1_1, so the wrong try needs an action on 1_3 to
             // count. The row's click on the right lock must then change nothing while state 3
             // lasts.
             t.Act("OnInsertPicklockToLock_1_3");
             t.game->TakePicklockInHand();
             t.Click(t.locks[2]);
         },
         LockOf, 0, "OnInsertPicklockToLock_1_1", 3, {}, {}, "pick1.png", false, false, 0},
        {"not taking input", [](PicklockTest& t) {
             t.game->TakePicklockInHand();
             t.game->Deactivate();
         },
         LockOf, 0, "OnInsertPicklockToLock_1_1", 0, {}, {}, "", true, false, 0},
    };
    int board = 0;
    for (const Row& row : rows) {
        Build("Board" + std::to_string(++board));
        if (row.actedEvent != nullptr)
            Act(row.actedEvent);
        Start();
        row.prepare(*this);
        TakeLog();
        sounds.played.clear();
        Click(row.target == LockOf ? locks[row.index] : picklocks[row.index]);
        EXPECT_EQ(game->GetPicklockState(), row.state) << row.what;
        EXPECT_EQ(sounds.played, row.sounds) << row.what;
        Strings events;
        for (const std::string& line : log)
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        EXPECT_EQ(events, row.events) << row.what;
        EXPECT_EQ(Hung(), row.hung) << row.what;
        if (!std::string(row.hung).empty())
            EXPECT_EQ(HungVisible(), row.hungVisible) << row.what;
        EXPECT_EQ(LocksOnly(), row.locksOnly) << row.what;
        if (!row.locksOnly)
            EXPECT_TRUE(NoFilter()) << row.what;
        // In the table 9 goes with the lock that holds a picklock, 7 with an opened lock and 0
        // with the rest.
        EXPECT_EQ(locks[row.index]->GetOverCursor(), row.overCursor) << row.what;
        // Clears the filter and the cursor layer that the next row's board would otherwise
        // inherit.
        game->Deactivate();
    }
}

TEST_F(PicklockTest, AnInsertedPicklockShowsAndItsMaskFades) {
    Start();
    game->TakePicklockInHand();
    EXPECT_TRUE(picklocks[0]->IsVisible() == false || picklocks[0]->GetColor().a == 0.0f);
    Click(locks[0]);
    EXPECT_TRUE(picklocks[0]->IsVisible());
    EXPECT_TRUE(picklocks[0]->IsFading());
    EXPECT_TRUE(masks[0]->IsFading());
    // 40 frames are 0.625 seconds at 64 frames a second, enough for the mask's fade to end and
    // hide it.
    RunFrames(40);
    EXPECT_FALSE(masks[0]->IsVisible());
    EXPECT_TRUE(picklocks[0]->IsVisible());
    EXPECT_TRUE(masks[1]->IsVisible());
}

TEST_F(PicklockTest, OpenedLocksMoveOnToTheNextPairAndStopAtTheThird) {
    Start();
    for (int i = 0; i < 3; ++i) {
        // PL1Inserted serves all three rounds because it leaves the index alone, and LockWasOpened
        // works on the current index: with i = 1 the second lock opens although the first picklock
        // was inserted again.
        game->PL1Inserted();
        game->LockWasOpened();
        EXPECT_EQ(game->GetPicklockState(), 0) << i;
        EXPECT_EQ(game->GetPicklockIndex(), std::min(i + 1, 2)) << i;
        EXPECT_EQ(locks[i]->GetOverCursor(), 7) << i;
        EXPECT_EQ(locks[0]->GetParentObject()->GetChildren().back(), locks[std::min(i + 1, 2)].get()) << i;
    }
    // A fourth opening, from state 0, still plays its sound, three plus one giving 4, but moves
    // nothing on.
    game->LockWasOpened();
    EXPECT_EQ(game->GetPicklockIndex(), 2);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "open.wav"), 4);
    // The third picklock can be taken again.
    game->TakePicklockInHand();
    EXPECT_EQ(Hung(), "pick3.png");
}

TEST_F(PicklockTest, ADirectInsertionWorksFromAnyStateAndKeepsTheIndex) {
    const std::function<void(PicklockTest&)> states[] = {
        [](PicklockTest&) {},
        [](PicklockTest& t) { t.game->TakePicklockInHand(); },
        [](PicklockTest& t) {
            t.Act("OnInsertPicklockToLock_1_3");
            t.game->TakePicklockInHand();
            t.Click(t.locks[2]);
        },
    };
    int board = 0;
    for (const auto& state : states) {
        Build("Board" + std::to_string(++board));
        Start();
        state(*this);
        sounds.played.clear();
        // The second picklock while the index is 0, so the checks on lock, mask and picklock 2
        // show that the call goes by its own number, not by the index.
        game->PL2Inserted();
        EXPECT_EQ(game->GetPicklockState(), 2) << board;
        EXPECT_EQ(game->GetPicklockIndex(), 0) << board;
        EXPECT_TRUE(picklocks[1]->IsVisible()) << board;
        EXPECT_TRUE(masks[1]->IsFading()) << board;
        EXPECT_EQ(locks[1]->GetOverCursor(), 9) << board;
        EXPECT_EQ(Hung(), "") << board;
        EXPECT_TRUE(NoFilter()) << board;
        EXPECT_EQ(sounds.played, Strings{"good.wav"}) << board;
        game->Deactivate();
    }
}

TEST_F(PicklockTest, ASavedGameKeepsTheStateTheIndexAndTheClickBindingsInEachState) {
    const std::function<void(PicklockTest&)> states[] = {
        [](PicklockTest& t) {
            t.game->PL1Inserted();
            t.game->LockWasOpened();
        },
        [](PicklockTest& t) { t.game->TakePicklockInHand(); },
        [](PicklockTest& t) {
            t.game->TakePicklockInHand();
            t.Click(t.locks[0]);
        },
        [](PicklockTest& t) {
            t.game->TakePicklockInHand();
            t.Click(t.locks[1]);
        },
    };
    const std::int32_t savedStates[] = {0, 1, 2, 3};
    const std::int32_t savedIndexes[] = {1, 0, 0, 0};
    for (std::size_t row = 0; row < std::size(states); ++row) {
        const std::string name = "Saved" + std::to_string(row);
        Build(name);
        // These have to be in place before the save, since the copy's clicks are judged by the
        // actions it loads. The first lets the last preparation reach state 3; the other two cover
        // a loaded index of 0 or 1.
        Act("OnInsertPicklockToLock_1_2");
        Act("OnTryOpenLock_1");
        Act("OnTryOpenLock_2");
        Start();
        states[row](*this);
        ASSERT_EQ(game->GetPicklockState(), savedStates[row]) << row;

        CMemoryStreamWriter saved;
        hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
        const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
        CMemoryStreamReader reader(saved.GetBytes());
        ASSERT_TRUE(copy->LoadRaw(reader)) << row;
        // Found by name in a save of everything under the root, which is why each row's name
        // differs.
        const auto loaded = DynamicCast<CPicklockMinigame>(copy->FindObjectByPath(name));
        ASSERT_TRUE(loaded) << row;
        EXPECT_EQ(loaded->GetPicklockState(), savedStates[row]) << row;
        EXPECT_EQ(loaded->GetPicklockIndex(), savedIndexes[row]) << row;
        // The copy becomes the current hierarchy before it is entered and started; the original is
        // put back before its own minigame is deactivated.
        host->current = copy;
        copy->Enter();
        loaded->Start();
        ASSERT_TRUE(loaded->IsActive()) << row;
        // The bindings made at the first start reach the loaded minigame.
        TakeLog();
        const std::int32_t index = loaded->GetPicklockIndex();
        // States 0, 1 and 3 all reach 2 the same way: take the picklock, then click its own lock.
        // A game saved in state 2 skips this, because another click there would already be a try.
        if (loaded->GetPicklockState() != 2) {
            loaded->TakePicklockInHand();
            Click(loaded->GetLock(index));
        }
        EXPECT_EQ(loaded->GetPicklockState(), 2) << row;
        Click(loaded->GetLock(index));
        // A lost binding would give 0 here and a doubled one 2.
        EXPECT_EQ(Count("OnTryOpenLock_" + std::to_string(index + 1)), 1) << row;
        loaded->Deactivate();
        host->current = hierarchy;
        game->Deactivate();
    }
}

TEST_F(PicklockTest, NoLockOnlyInputOrPictureOutlivesTheMinigameWithThePicklockInHand) {
    struct Row {
        const char* what;
        void (*leave)(CPicklockMinigame&);
    };
    const Row rows[] = {
        {"a skip", [](CPicklockMinigame& g) { g.Skip(); }},
        {"a finish by the project", [](CPicklockMinigame& g) { g.Finish(); }},
        {"a deactivation", [](CPicklockMinigame& g) { g.Deactivate(); }},
    };
    int board = 0;
    for (const Row& row : rows) {
        Build("Board" + std::to_string(++board));
        Start();
        game->TakePicklockInHand();
        ASSERT_TRUE(LocksOnly()) << row.what;
        row.leave(*game);
        EXPECT_FALSE(game->IsActive()) << row.what;
        EXPECT_TRUE(NoFilter()) << row.what;
        // The layer must be gone from the map, not merely hidden as it is after a wrong try.
        EXPECT_EQ(cursor->layers.count(CPicklockMinigame::kCursorLayer), 0u) << row.what;
        EXPECT_EQ(game->GetPicklockState(), 0) << row.what;
    }
    // After a wrong try the picture hides, and the finish removes it.
    Build("Wrong");
    Act("OnInsertPicklockToLock_1_2");
    Start();
    game->TakePicklockInHand();
    Click(locks[1]);
    ASSERT_EQ(game->GetPicklockState(), 3);
    // The wrong try has already lifted the filter, so the hidden picture is what is left for the
    // finish to remove.
    EXPECT_TRUE(NoFilter());
    game->Finish();
    EXPECT_EQ(cursor->layers.count(CPicklockMinigame::kCursorLayer), 0u);
}

} // namespace
} // namespace Velto::Test
