// The transformation and the shuffle button, the ghosts, the launch button and the
// tile-in-group condition.
#include <gtest/gtest.h>

#include "matchmany_fixture.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "minigames/matchmany/mm_ghost.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_is_tile_in_group_condition.h"
#include "minigames/matchmany/mm_launch_button.h"
#include "minigames/matchmany/mm_shuffle_button.h"
#include "reflection/class_registration.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace Velto::Test {

// "CMMLoggedLaunchButton": the events it runs, in order.
class CMMLoggedLaunchButton final : public CMMLaunchButton {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Keeps only names that begin with "OnMinigame": rfind with position 0 matches at the start or
    // not at all. Other events the button runs do not disturb the exact lists the tests compare.
    // The name is noted before the base class runs the event, so the list is in starting order.
    bool RunEventActions(const std::string& name) override {
        if (name.rfind("OnMinigame", 0) == 0)
            events.push_back(name);
        // The result is passed on untouched, so the button behaves as it would without the log.
        return CMMLaunchButton::RunEventActions(name);
    }

    std::vector<std::string> events;
};
VELTO_RTTI_CLASS_INLINE(CMMLoggedLaunchButton, CMMLaunchButton, "CMMLoggedLaunchButton", 0);

// "CMMTestHost": a minigame host that may be opened.
class CMMTestHost final : public CHoMinigameBase {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Lets the launch button open the host without any further setting up.
    bool CanActivate() override { return true; }
};
VELTO_RTTI_CLASS_INLINE(CMMTestHost, CHoMinigameBase, "CMMTestHost", 0);

namespace {

// An active item list whose current instance the test sets.
class InstanceList final : public IHiddenObjectService, public IHOInventory {
public:
    // The service in place is saved in the initializer list, before the body puts this object in
    // its stead. The order matters: saved afterwards, it would be this object itself.
    InstanceList() : previous_(GetHiddenObjectService()) { SetHiddenObjectService(this); }
    // Hands the former service back, so the lists must be destroyed in the reverse order of their
    // creation. Until then the global service points at this object.
    ~InstanceList() override { SetHiddenObjectService(previous_); }
    // A copy would put the former service back a second time, at a moment of its own.
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

    // One object plays both the service and the inventory. Clearing the flag makes the service
    // answer null, which is how the tests get "no active item list".
    IHOInventory* GetActiveHOInventory() override { return active ? this : nullptr; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    // Null until a test sets it.
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override { return instance; }

    bool active = true;
    std::shared_ptr<CHierarchyObject> instance;

private:
    // Not owned; it is kept only to be handed back.
    IHiddenObjectService* previous_;
};

constexpr float kGhostFrame = 1.0f / 60.0f;

class MatchManyShuffleTest : public MatchManyKit {
protected:
    void SetUp() override {
        // The types must be registered before Make can create objects of them. A null entry ends
        // the set-up here, and the test body is then not run.
        for (const auto& info : {CMMShuffleButton::StaticClassInfo(), CMMLoggedLaunchButton::StaticClassInfo(),
                                 CMMIsTileInGroupCondition::StaticClassInfo(), CMMHOItemGenerator::StaticClassInfo(),
                                 CHOInstance::StaticClassInfo(), CMMTestHost::StaticClassInfo(),
                                 CProject_CustomMap::StaticClassInfo(), CMMHOPickItem::StaticClassInfo()})
            ASSERT_TRUE(info);
        MatchManyKit::SetUp();
    }

    // Columns x rows of red, blue and green in turn, on a started board.
    void Board(int columns, int rows) {
        NewBoard(columns, rows);
        red = MakeTemplate("Red", "red.png");
        blue = MakeTemplate("Blue", "blue.png");
        green = MakeTemplate("Green", "green.png");
        // The board has to be filled before it is started; tests that need other templates or a
        // generator in place do these steps themselves instead of calling Board().
        FillAndLoad({red, blue, green});
        Start();
    }
    // Goes row by row, so on a full board the index is row * columns + column. A tile without an
    // object, or with one that is not a gem, is skipped, and later indexes then move up.
    std::vector<std::shared_ptr<CMMGem>> Gems() const {
        std::vector<std::shared_ptr<CMMGem>> gems;
        for (std::size_t row = 0; row < board->GetRowCount(); ++row)
            for (std::size_t column = 0; column < board->GetRowLength(); ++column)
                if (const auto gem = DynamicCast<CMMGem>(board->TileAt(static_cast<std::int32_t>(column),
                                                                        static_cast<std::int32_t>(row))
                                                             ->GetCurrentGem()))
                    gems.push_back(gem);
        return gems;
    }
    // Looks at the state at the moment of the call and keeps the order of the input. The gems are
    // the same objects, so a test can go on updating them.
    static std::vector<std::shared_ptr<CMMGem>> Transforming(const std::vector<std::shared_ptr<CMMGem>>& gems) {
        std::vector<std::shared_ptr<CMMGem>> found;
        for (const auto& gem : gems)
            if (gem->GetState() == CMMObject::kTransforming)
                found.push_back(gem);
        return found;
    }
    // Saves the kit's hierarchy to XML in memory and loads it into a second one beside it. If the
    // XML cannot be read, the check fails on the null node before it is dereferenced, and an empty
    // hierarchy comes back. The caller clears the result when done.
    std::shared_ptr<CHierarchy> SaveAndReload() {
        CMemoryStreamWriter xml;
        EXPECT_TRUE(hierarchy->SaveToXmlStream(xml));
        CMemoryStreamReader reader(xml.GetBytes());
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        std::shared_ptr<CHierarchy> second = MakeSecondHierarchy();
        EXPECT_TRUE(node && second->LoadFromXml(*node));
        return second;
    }

    std::shared_ptr<CMMGem> red, blue, green;
};

TEST_F(MatchManyShuffleTest, ATransformationTurnsAThirdOfTheRestingGemsIntoOneKind) {
    // The gems are picked at random, so the rule is tried from several fixed starting points, and
    // the trace names the one that failed.
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::srand(seed);
        Board(5, 2);
        const auto generator = Make<CMMHOItemGenerator>("Generator", board);
        // Initialises the board again now that the generator has joined the tree.
        board->InitBoard();
        const auto gems = Gems();
        ASSERT_EQ(gems.size(), 10u);
        board->PerformTransformation();
        const auto changed = Transforming(gems);
        // A third, rounded down: 10 / 3 gives 3.
        ASSERT_EQ(changed.size(), 3u);
        EXPECT_EQ(std::set<std::shared_ptr<CMMGem>>(changed.begin(), changed.end()).size(), 3u) << "never twice";
        // They all reach one kind.
        for (int frame = 0; frame < 70; ++frame)
            for (const auto& gem : changed)
                gem->Update(kGhostFrame);
        // Seventy frames of 1/60 s, about 1.17 s, have passed for the changed gems alone. The
        // board was not updated, so it had no chance to match or remove them before their kinds
        // are compared.
        std::set<std::string> kinds;
        for (const auto& gem : changed) {
            EXPECT_EQ(gem->GetState(), CMMObject::kResting);
            kinds.insert(gem->GetTemplateObject()->GetName());
        }
        EXPECT_EQ(kinds.size(), 1u);
    }
}

TEST_F(MatchManyShuffleTest, TwoGemsChangeNothingButEmptyTheGenerator) {
    // A third of two gems rounds down to none, yet the request still counts: the generator is
    // emptied although nothing changed.
    NewBoard(2, 1);
    red = MakeTemplate("Red", "red.png");
    FillAndLoad({red});
    // Made before Start(), so the started board already refers to it; the check after Start()
    // confirms that.
    const auto generator = Make<CMMHOItemGenerator>("Generator", board);
    Start();
    ASSERT_EQ(board->GetItemGenerator(), generator);
    // Any fill above zero would do; without one, the zero checked at the end would prove nothing.
    generator->SetFill(300.0f);
    board->PerformTransformation();
    EXPECT_TRUE(Transforming(Gems()).empty());
    EXPECT_EQ(generator->GetFill(), 0.0f);
    EXPECT_EQ(generator->GetValue(), 0.0f);
}

TEST_F(MatchManyShuffleTest, GemsThatMoveCountDownLeaveOrTransformAreNeverChosen) {
    for (unsigned seed : {3u, 11u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::srand(seed);
        // Twelve gems, so that the number chosen shows what the third is taken of.
        Board(4, 3);
        auto gems = Gems();
        ASSERT_EQ(gems.size(), 12u);
        // Nine are busy, three rest: one is chosen, and only a resting one.
        const std::int32_t busy[] = {CMMObject::kCountdown, CMMObject::kLeaving, CMMObject::kMovingIn,
                                     CMMObject::kTransforming};
        // Gems 0 to 8 get the four states in turn, gem 8 starting over with the first one. Gems 9,
        // 10 and 11 stay at rest.
        for (std::size_t k = 0; k < 9; ++k)
            gems[k]->SetState(busy[k % 4]);
        board->PerformTransformation();
        int changed = 0;
        for (std::size_t k = 9; k < 12; ++k)
            changed += gems[k]->GetState() == CMMObject::kTransforming ? 1 : 0;
        // The third is taken of the resting gems: 3 / 3 = 1. Taken of all twelve it would be 4.
        EXPECT_EQ(changed, 1);
        // Covers the gems that were already transforming too: they keep their state and do not add
        // to the count above.
        for (std::size_t k = 0; k < 9; ++k)
            EXPECT_EQ(gems[k]->GetState(), busy[k % 4]) << k;
    }
}

TEST_F(MatchManyShuffleTest, WithoutGemTemplatesTheTransformationDoesNothingAtAll) {
    NewBoard(3, 3);
    // A template in this group does not count among the board's gem templates, although the tiles
    // can still be filled from it.
    const auto elsewhere = Make<CGroup>("Elsewhere", board);
    const auto kind = MakeTemplate("Red", "red.png", 0, elsewhere);
    const auto generator = Make<CMMHOItemGenerator>("Generator", board);
    FillAndLoad({kind});
    Start();
    // The condition the test rests on: there are gems on the board, but no kind to turn them into.
    ASSERT_TRUE(board->GetGemTemplates().empty());
    generator->SetFill(300.0f);
    board->PerformTransformation();
    EXPECT_TRUE(Transforming(Gems()).empty());
    // Compare the board with two gems, where the fill is lost. Without templates the call ends
    // before it touches the generator.
    EXPECT_EQ(generator->GetFill(), 300.0f) << "the generator keeps its fill";
}

TEST_F(MatchManyShuffleTest, TheShuffleButtonTransformsOnLeftAndTouchClicksOfTheOnlyBoard) {
    // Nine gems, so the first accepted click changes 9 / 3 = 3.
    Board(3, 3);
    const auto button = Make<CMMShuffleButton>("Shuffle", board);
    for (const int other : {1, 2})
        button->MouseClick(other, {0.0f, 0.0f});
    EXPECT_TRUE(Transforming(Gems()).empty()) << "right and middle clicks";
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_EQ(Transforming(Gems()).size(), 3u);
    // Touch: the three still transforming are not chosen again.
    button->MouseClick(3, {0.0f, 0.0f});
    // Six gems still rest, and a third of those is 2: 3 + 2 = 5 in all.
    EXPECT_EQ(Transforming(Gems()).size(), 5u);
    // Two boards in the tree: nothing.
    Make<CMatchManyMinigame>("Second board");
    button->MouseClick(0, {0.0f, 0.0f});
    // Four gems still rest, so an accepted click would have changed one more and given 6.
    EXPECT_EQ(Transforming(Gems()).size(), 5u);
}

TEST_F(MatchManyShuffleTest, TheShuffleButtonShowsExactlyWhileTheBoardRunsInAHiddenObjectGame) {
    InstanceList list;
    Board(3, 3);
    // The instance finds its board by two links: the map node that names the minigame and the
    // widget the board hangs under. Both are set before the list hands out the instance.
    const auto node = Make<CProject_CustomMap>("Board scene");
    const auto target = Make<CWidget>("Target");
    ASSERT_TRUE(hierarchy->ReparentObject(board, target, false));
    const auto instance = Make<CHOInstance>("Game");
    SetGuidProperty(instance, "Minigame hierarchy", node);
    SetGuidProperty(instance, "Minigame target node", target);
    list.instance = instance;
    // The button below is not under the board and reaches it through the current instance, so this
    // link has to work first.
    ASSERT_EQ(instance->FindTargetMinigame(), board);
    const auto button = Make<CMMShuffleButton>("Shuffle");

    // Outside a hidden-object game it never shows or hides itself.
    button->OnEnter();
    EXPECT_FALSE(button->IsActive());
    // Hidden by hand while the board runs: a button that is not active must leave the visibility
    // as it is.
    button->SetVisible(false);
    button->Update(kGhostFrame);
    EXPECT_FALSE(button->IsVisible());

    const auto owner = hierarchy->GetOwner();
    const auto game = std::make_shared<CProject_HOGame>();
    hierarchy->SetOwner(game);
    // The owner is a hidden-object game only during this call. The button decides then whether it
    // is active and keeps the answer, since the updates below run under the former owner.
    button->OnEnter();
    hierarchy->SetOwner(owner);
    ASSERT_TRUE(button->IsActive());
    button->Update(kGhostFrame);
    EXPECT_TRUE(button->IsVisible()) << "the board runs";
    board->SetPaused(true);
    button->Update(kGhostFrame);
    EXPECT_FALSE(button->IsVisible()) << "paused";
    board->SetPaused(false);
    button->Update(kGhostFrame);
    EXPECT_TRUE(button->IsVisible());
    button->OnLeave();
    EXPECT_FALSE(button->IsActive());
    // Leaving hides it at once, without waiting for another update.
    EXPECT_FALSE(button->IsVisible());
}

TEST_F(MatchManyShuffleTest, A450ObjectBoardBuildsItsNamedHiddenGhostsOnce) {
    Board(30, 15);
    // One ghost for each object on the board: 30 * 15 = 450, all of them waiting under the garbage
    // node.
    ASSERT_EQ(board->GetGhostPoolSize(), 450u);
    ASSERT_EQ(garbage->GetChildCount(), 450u);
    for (std::size_t index = 0; index < 450; ++index) {
        // The position under the garbage node and the number in the name must agree, so the order
        // in which the pool is built is checked as well.
        const auto ghost = DynamicCast<CMMGhost>(garbage->GetChild(index));
        ASSERT_TRUE(ghost) << index;
        EXPECT_EQ(ghost->GetName(), "ghost_" + std::to_string(index));
        EXPECT_FALSE(ghost->IsVisible());
    }
    board->BuildBoard();
    board->InitBoard();
    // Both counts are needed: the pool could be the right size while a second set of ghosts had
    // been added to the tree.
    EXPECT_EQ(board->GetGhostPoolSize(), 450u);
    EXPECT_EQ(garbage->GetChildCount(), 450u) << "a second activation builds no second pool";
}

TEST_F(MatchManyShuffleTest, AGhostFliesStraightToItsTargetFadingInAndComesBack) {
    Board(2, 1);
    const auto target = Make<CWidget>("Item entry");
    target->SetPosition({500.0f, 200.0f});
    const auto gem = Gems()[0];
    // The target and the texture belong to the gem, not to the ghost: a ghost gets them when it is
    // sent off.
    SetGuidProperty(gem, "Ghost target", target);
    ASSERT_TRUE(gem->FindProperty("Ghost texture", "")->SetString("ghost.png"));
    // Level with the target, so the flight is 400 units along x and y must not change.
    gem->SetPositionAbsolute({100.0f, 200.0f});
    board->OnObjectDestroyed(gem);
    // The pool had two ghosts. The one in flight has left it and hangs under the target instead of
    // the garbage node.
    ASSERT_EQ(board->GetGhostPoolSize(), 1u);
    ASSERT_EQ(target->GetChildCount(), 1u);
    const auto ghost = DynamicCast<CMMGhost>(target->GetChild(0));
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->IsVisible());
    EXPECT_EQ(ghost->GetTextureName(), "ghost.png");
    ghost->Update(0.05f);
    // A flight takes 0.65 s, so after 0.05 s the ghost has covered 400 * 0.05 / 0.65 = 30.77 units
    // and is at x = 130.77.
    EXPECT_NEAR(ghost->GetPositionAbsolute().x, 100.0f + 400.0f * 0.05f / 0.65f, 0.01f);
    EXPECT_NEAR(ghost->GetPositionAbsolute().x, 130.8f, 0.05f);
    EXPECT_NEAR(ghost->GetPositionAbsolute().y, 200.0f, 1e-3f);
    // The fade-in lasts 0.1 s, and half of it has passed.
    EXPECT_NEAR(ghost->GetColor().a, 0.5f, 1e-5f);
    // Brings the total to 0.11 s, just past the fade, where the alpha must be exactly 1 and not
    // 1.1.
    ghost->Update(0.06f);
    EXPECT_EQ(ghost->GetColor().a, 1.0f) << "opaque from 0.1 s";
    // At most 33 frames, or 0.55 s: with the 0.11 s already flown that is 0.66 s, just over the
    // flight time. A flight that took longer would fail the next check.
    for (int frame = 0; frame < 33 && ghost->IsFlying(); ++frame)
        ghost->Update(kGhostFrame);
    EXPECT_FALSE(ghost->IsFlying());
    EXPECT_FALSE(ghost->IsVisible());
    // Landing undoes the sending: hidden, back under the garbage node and in the pool again.
    EXPECT_EQ(ghost->GetParent(), garbage);
    EXPECT_EQ(board->GetGhostPoolSize(), 2u);
}

TEST_F(MatchManyShuffleTest, ObjectsBeyondThePoolAndObjectsOfTheWinFlyNoGhost) {
    Board(2, 1);
    const auto target = Make<CWidget>("Item entry");
    const auto gems = Gems();
    for (const auto& gem : gems)
        SetGuidProperty(gem, "Ghost target", target);
    // Reports gems 0, 1 and 0 again. The third report finds the pool empty and must pass without a
    // ghost.
    for (int k = 0; k < 3; ++k)
        board->OnObjectDestroyed(gems[static_cast<std::size_t>(k % 2)]);
    EXPECT_EQ(target->GetChildCount(), 2u) << "two ghosts for three objects";
    EXPECT_EQ(board->GetGhostPoolSize(), 0u);
    // One second, longer than the 0.65 s of a flight, so both ghosts have landed.
    for (int frame = 0; frame < 60; ++frame)
        hierarchy->Update(kGhostFrame);
    EXPECT_EQ(board->GetGhostPoolSize(), 2u) << "landed ghosts serve later objects";

    const auto win = Make<CMMTestScenario>("Win", board);
    SetGuidProperty(board, "Win scenario", win);
    // While the board's win scenario plays, a destroyed object sends nothing, even with two ghosts
    // free and the target still set.
    win->Play();
    board->OnObjectDestroyed(gems[0]);
    EXPECT_EQ(board->GetGhostPoolSize(), 2u);
    EXPECT_EQ(target->GetChildCount(), 0u);
}

TEST_F(MatchManyShuffleTest, ThePoolAndTheBarComeBackAfterASaveAndLoad) {
    Board(3, 2);
    const auto generator = Make<CMMHOItemGenerator>("Generator", board);
    // 3 * 2 objects give six ghosts; the loaded board must show the same number.
    ASSERT_EQ(board->GetGhostPoolSize(), 6u);
    generator->SetFill(125.0f);
    const auto second = SaveAndReload();
    const auto loaded = DynamicCast<CMatchManyMinigame>(second->FindObjectByPath("Board"));
    // The loaded board is another object than the one in the fixture, and the checks below must go
    // through it.
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->IsBoardReady());
    EXPECT_EQ(loaded->GetGhostPoolSize(), 6u);
    // The saved ghosts come back as children of the garbage node, and the loaded board takes them
    // into its pool. Twelve children here would mean it had built six more.
    EXPECT_EQ(loaded->GetGarbage()->GetChildCount(), 6u) << "none made again";
    // The fill is not stored, but the bar's value is: the bar goes on from where it stood.
    const auto restored = loaded->GetItemGenerator();
    ASSERT_TRUE(restored);
    EXPECT_FLOAT_EQ(restored->GetValue(), 0.25f);
    // Worked back from the bar: 125 is a quarter of a full 500, so a stored value of 0.25 gives
    // 0.25 * 500 = 125.
    EXPECT_FLOAT_EQ(restored->GetFill(), 125.0f);
    // This hierarchy was made by the test, beside the fixture's own, and is emptied here.
    second->Clear();
}

TEST_F(MatchManyShuffleTest, TheConditionHoldsForAGroupOfThreeGems) {
    NewBoard(3, 3);
    red = MakeTemplate("Red", "red.png");
    blue = MakeTemplate("Blue", "blue.png");
    const auto item = MakeTemplate<CMMHOPickItem>("Item", "item.png");
    const auto bomb = MakeTemplate<CMMExplosiveItem>("Bomb", "bomb.png");
    // The first string is row 0 and a dot leaves the tile empty. The only three of a kind in a
    // line are the reds on top; the red in row 2 is cut off from them by row 1.
    Lay({"RRR", "BBI", "XR."}, {{'R', red}, {'B', blue}, {'I', item}, {'X', bomb}});
    const auto condition = Make<CMMIsTileInGroupCondition>("In group");
    struct Case {
        int row, column;
        bool holds;
        const char* what;
    };
    // Row comes before column here, the other way round from TileAt. A row of -1 sets the target
    // link to null.
    for (const Case& c : {Case{0, 1, true, "three reds"}, Case{1, 0, false, "two blues and a pick item"},
                          Case{2, 0, false, "an explosive"}, Case{2, 2, false, "an empty tile"},
                          Case{-1, -1, false, "no tile"}}) {
        SCOPED_TRACE(c.what);
        SetGuidProperty(condition, "Target tile", c.row < 0 ? nullptr : Tile(c.row, c.column));
        condition->SetReversed(false);
        EXPECT_EQ(condition->Evaluate(), c.holds);
        // Reversing turns the answer round in the doubtful cases too: an empty tile or no tile at
        // all then holds.
        condition->SetReversed(true);
        EXPECT_EQ(condition->Evaluate(), !c.holds);
    }
}

// The launch button over the instance's two kinds of minigame.
class MatchManyLaunchTest : public MatchManyShuffleTest {
protected:
    void SetUp() override {
        MatchManyShuffleTest::SetUp();
        // Made after the base set-up, so the list takes over from whatever service is in place by
        // then, and removed before the base tear-down.
        list = std::make_unique<InstanceList>();
        button = Make<CMMLoggedLaunchButton>("Launch");
        instance = Make<CHOInstance>("Game");
        list->instance = instance;
    }
    void TearDown() override {
        // Has to come first: it puts the former service back and drops the list's hold on the
        // instance while the hierarchy is still there.
        list.reset();
        MatchManyShuffleTest::TearDown();
    }

    std::unique_ptr<InstanceList> list;
    std::shared_ptr<CMMLoggedLaunchButton> button;
    std::shared_ptr<CHOInstance> instance;
};

TEST_F(MatchManyLaunchTest, AHostedMinigameIsClosedResumedOrOpened) {
    struct Case {
        bool shown, active;
        const char* event;
        bool pausedAfter;
    };
    // Shown: closed; hidden and active: resumed; hidden and never opened: opened.
    for (const Case& c : {Case{true, true, "OnMinigameDeactivated", true}, Case{false, true, "OnMinigameActivated", false},
                          Case{false, false, "OnMinigameActivated", false}}) {
        SCOPED_TRACE(std::string(c.shown ? "shown" : "hidden") + (c.active ? ", active" : ", not active"));
        const auto host = Make<CMMTestHost>("Host " + std::to_string(button->events.size()));
        SetGuidProperty(instance, "Ho Minigame", host);
        host->SetVisible(c.shown);
        // A host that is active but hidden has been opened and then paused, which is the state a
        // closed minigame is left in. The last case is not activated at all.
        if (c.active) {
            host->Activate();
            if (!c.shown)
                host->Pause();
        }
        // Makes sure that the instance sees the host as the case describes it before any click is
        // tried.
        ASSERT_EQ(instance->IsHoMinigameActive(), c.active);
        button->events.clear();
        // Button 3, a touch, is ignored here, while the shuffle button takes it.
        for (const int other : {1, 2, 3})
            button->MouseClick(other, {0.0f, 0.0f});
        EXPECT_TRUE(button->events.empty()) << "right, middle and touch clicks";
        button->MouseClick(0, {0.0f, 0.0f});
        EXPECT_EQ(button->events, (std::vector<std::string>{c.event}));
        // Closing does not end the minigame: it stays active and is only paused, so a later click
        // can resume it.
        EXPECT_TRUE(host->IsMinigameActive());
        EXPECT_EQ(host->IsPaused(), c.pausedAfter);
    }
}

TEST_F(MatchManyLaunchTest, ALoadedMinigameIsSwitchedAndTheButtonShowsWhileThereIsOne) {
    Board(3, 3);
    const auto node = Make<CProject_CustomMap>("Board scene");
    const auto target = Make<CWidget>("Target");
    SetGuidProperty(instance, "Minigame hierarchy", node);
    SetGuidProperty(instance, "Minigame target node", target);
    // Shown on purpose, so that the update has something to hide.
    button->SetVisible(true);
    button->Update(kGhostFrame);
    EXPECT_FALSE(button->IsVisible()) << "nothing loaded yet";
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_TRUE(button->events.empty()) << "nothing to switch";

    // Hanging the board under the target node is what makes it the instance's minigame; the two
    // links alone were not enough.
    ASSERT_TRUE(hierarchy->ReparentObject(board, target, false));
    button->Update(kGhostFrame);
    EXPECT_TRUE(button->IsVisible());
    // Board() has started it already, so the first click closes it and the second opens it again.
    ASSERT_TRUE(instance->IsMinigameRunning());
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_EQ(button->events, (std::vector<std::string>{"OnMinigameDeactivated"}));
    EXPECT_FALSE(instance->IsMinigameRunning());
    button->MouseClick(0, {0.0f, 0.0f});
    EXPECT_EQ(button->events, (std::vector<std::string>{"OnMinigameDeactivated", "OnMinigameActivated"}));
    EXPECT_TRUE(instance->IsMinigameRunning());

    // No active item list: hidden, and clicks do nothing of their own.
    list->active = false;
    button->Update(kGhostFrame);
    EXPECT_FALSE(button->IsVisible());
    button->MouseClick(0, {0.0f, 0.0f});
    // Still the two events from before: the click without an item list added none.
    EXPECT_EQ(button->events.size(), 2u);
}

// A zoom open over the board: the click that opens the minigame closes it (its content starts
// to hide); the click that closes the minigame leaves it open.
TEST_F(MatchManyLaunchTest, OpeningTheMinigameClosesAVisibleZoomAndClosingItDoesNot) {
    // The hidden round comes first and opens the minigame; the shown round closes it. Each builds
    // its own zoom and host.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "the minigame shown: closed" : "the minigame hidden: opened");
        const auto scene = Make<CZoomScene>("Zoom");
        scene->OnLoaded();
        const auto zooms = Make<CWidget>("Zooms", Make<CWidget>("Zooms holder", scene));
        // The scene finds the parent of its close-ups by this link, so it is set before any
        // content is.
        ASSERT_TRUE(scene->FindProperty("Content Node", "")->SetGuid(zooms->GetGuid()));
        const auto content = Make<CZoomContent>("Close-up", zooms);
        scene->SetContent(content);
        // Without a visible zoom the round that closes the minigame would pass for the wrong
        // reason.
        ASSERT_EQ(GetVisibleZoomScene(), scene);
        LogEvent(content, "OnHiding");
        const auto host = Make<CMMTestHost>(std::string("Host ") + (shown ? "shown" : "hidden"));
        SetGuidProperty(instance, "Ho Minigame", host);
        host->SetVisible(shown);
        if (shown)
            host->Activate();
        // Throws away what setting up the zoom and the host logged, so only the click's own events
        // are counted.
        TakeLog();
        button->events.clear();
        button->MouseClick(0, {0.0f, 0.0f});
        EXPECT_EQ(button->events, (std::vector<std::string>{shown ? "OnMinigameDeactivated" : "OnMinigameActivated"}));
        // The zoom is not gone right after the click: it is in transition, and its content has
        // just begun to hide.
        EXPECT_EQ(scene->IsInTransition(), !shown);
        const GameKitLog seen = TakeLog();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnHiding"), shown ? 0 : 1);
        // Removes the zoom of this round, so the next one finds only its own scene visible.
        hierarchy->DeleteObject(scene);
    }
}

} // namespace
} // namespace Velto::Test
