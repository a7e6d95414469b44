// The pick items and the item generator: the bar fills with time and with destroyed objects,
// spawns only while the instance has more items left than the generation tiles can give and
// the board's limit allows, chooses its tile, waits for its create scenario, and a collected
// pick item finds one item and flies to it.
#include <gtest/gtest.h>

#include "matchmany_fixture.h"

#include "game/zoom/hidden_object_service.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "scene/action.h"
#include "scene/track.h"

namespace Velto::Test {
namespace {

// The instance's item list: a count of items left and the items a pick item finds.
class CountedItemList final : public IHiddenObjectService, public IHOInventory {
public:
    explicit CountedItemList(std::shared_ptr<CHierarchyObject> instance)
        : instance_(std::move(instance)), previous_(GetHiddenObjectService()) {
        // The service is global. The one in place has been saved in the initializer just before,
        // so the destructor can put it back.
        SetHiddenObjectService(this);
    }
    ~CountedItemList() override { SetHiddenObjectService(previous_); }
    // A second copy would set the service back again when destroyed, while the first is still
    // meant to be in use.
    CountedItemList(const CountedItemList&) = delete;
    CountedItemList& operator=(const CountedItemList&) = delete;

    IHOInventory* GetActiveHOInventory() override { return this; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    std::shared_ptr<CHierarchyObject> GetCurrentInstance() override { return instance_; }
    std::int32_t GetRemainingItemCount() override { return left; }
    std::shared_ptr<CHierarchyObject> FindRandomItem() override {
        // With nothing left the call returns null and changes no counter. Otherwise each call
        // moves one from left to found, even when item is not set.
        if (left <= 0)
            return nullptr;
        --left;
        ++found;
        return item;
    }

    // Tests set this directly to say how many items the instance still has to find; a find lowers
    // it by one.
    std::int32_t left = 0;
    int found = 0;
    std::shared_ptr<CHierarchyObject> item;

private:
    std::shared_ptr<CHierarchyObject> instance_;
    // Not owned: it has to outlive this list, which only hands it back.
    IHiddenObjectService* previous_;
};

constexpr float kPickFrame = 1.0f / 60.0f;

class MatchManyPickItemTest : public MatchManyKit {
protected:
    void SetUp() override {
        // Comes first because a failed assertion in SetUp skips the test body, so no test runs
        // with a generator class that has no class info.
        ASSERT_TRUE(CMMHOItemGenerator::StaticClassInfo());
        MatchManyKit::SetUp();
        // Made before the list, which takes the instance in its constructor and reports it as the
        // current one.
        instance = Make<CWidget>("Instance");
        items = std::make_unique<CountedItemList>(instance);
    }
    void TearDown() override {
        // The list goes before the kit is torn down, so that the global service is restored and
        // the list's hold on the instance is gone by then.
        items.reset();
        MatchManyKit::TearDown();
    }

    // A board of columns x 2; the top row's first `generating` tiles are generation tiles;
    // the board holds a generator and a pick item template and is started.
    void Board(int columns, int generating, float numberToGenerate = 500.0f) {
        NewBoard(columns, 2);
        red = MakeTemplate("Red", "red.png");
        blue = MakeTemplate("Blue", "blue.png");
        pickItem = MakeTemplate<CMMHOPickItem>("Item", "item.png");
        SetGuidProperty(board, "HO item template", pickItem);
        generator = Make<CMMHOItemGenerator>("Generator", board);
        ASSERT_TRUE(generator->FindProperty("Number to generate", "")->SetInt(static_cast<int>(numberToGenerate)));
        for (int column = 0; column < generating; ++column)
            ASSERT_TRUE(Tile(0, column)->FindProperty("Is HO generation point", "")->SetBool(true));
        // The top row is all R and the lower one alternates: for four columns the board reads RRRR
        // over RBRB.
        std::vector<std::string> rows(2, std::string(static_cast<std::size_t>(columns), 'R'));
        for (std::size_t c = 1; c < rows[1].size(); c += 2)
            rows[1][c] = 'B';
        // Comes after all the properties above, since the board is made ready from them here. The
        // check that follows shows that it has found its generator.
        Lay(rows, {{'R', red}, {'B', blue}});
        ASSERT_EQ(board->GetItemGenerator(), generator);
    }
    // Pick items put on the top row's tiles as during play.
    void PutPickItems(std::initializer_list<int> columns) {
        for (const int column : columns) {
            // The tile still holds the gem it was laid with, so it is emptied before the pick item
            // takes the place.
            Tile(0, column)->ClearTile();
            Tile(0, column)->PlacePickItem(pickItem, false);
        }
    }
    int PickItemsOnBoard() const {
        int count = 0;
        // Looks at the top row only, where Board puts the generation tiles. A missing tile is
        // passed over, which matters once a test has deleted one.
        for (int column = 0; column < static_cast<int>(board->GetRowLength()); ++column)
            if (const auto tile = Tile(0, column))
                count += DynamicCast<CMMHOPickItem>(tile->GetCurrentGem()) ? 1 : 0;
        return count;
    }

    std::shared_ptr<CWidget> instance;
    std::unique_ptr<CountedItemList> items;
    std::shared_ptr<CMMGem> red, blue;
    std::shared_ptr<CMMHOPickItem> pickItem;
    std::shared_ptr<CMMHOItemGenerator> generator;
};

TEST_F(MatchManyPickItemTest, TheBarFillsIn250SecondsAndOneMorePerDestroyedObject) {
    Board(4, 0);
    // The bar gains 2 a second: 249 s give 498 of the 500, one second short of full.
    for (int second = 0; second < 249; ++second)
        generator->Update(1.0f);
    EXPECT_NEAR(generator->GetFill(), 498.0f, 1e-3f);
    EXPECT_NEAR(generator->GetValue(), 498.0f / 500.0f, 1e-6f);
    // A destroyed object counts while the board is frozen; the time does not.
    board->SetPaused(true);
    generator->Update(10.0f);
    board->OnObjectDestroyed(Tile(1, 0)->GetCurrentGem());
    EXPECT_NEAR(generator->GetFill(), 499.0f, 1e-3f);
    board->SetPaused(false);
    // A quarter second adds 0.5. From 499 the bar reaches 499.5 here, still below full, and
    // exactly 500 after the next call.
    generator->Update(0.25f);
    EXPECT_NEAR(generator->GetFill(), 499.5f, 1e-3f);
    EXPECT_LT(generator->GetValue(), 1.0f);
    generator->Update(0.25f);
    // Full, but the instance has nothing left: the bar stays full and nothing spawns.
    EXPECT_EQ(generator->GetFill(), 500.0f);
    EXPECT_EQ(generator->GetValue(), 1.0f);
    // Five more seconds would add 10, but the fill is capped at 500 and is kept until a spawn is
    // possible.
    generator->Update(5.0f);
    EXPECT_EQ(generator->GetFill(), 500.0f);
    EXPECT_EQ(PickItemsOnBoard(), 0);
}

TEST_F(MatchManyPickItemTest, NothingToGenerateIsNeverFull) {
    Board(3, 3, 0.0f);
    // Enough items to allow a spawn, so only the number of zero keeps the generator from making
    // one.
    items->left = 5;
    for (int frame = 0; frame < 120; ++frame) {
        generator->Update(kPickFrame);
        board->OnObjectDestroyed(Tile(1, 0)->GetCurrentGem());
        // The value is the fill divided by the number to generate. With zero it has to stay 0,
        // although both time and destroyed objects come in each frame.
        ASSERT_EQ(generator->GetValue(), 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(PickItemsOnBoard(), 0) << "no spawn every frame";
}

TEST_F(MatchManyPickItemTest, TheFullBarSpawnsOnlyWhileMoreItemsAreLeftThanFreeTiles) {
    // A spawn needs left to be greater than the two free tiles and, when max is not 0, fewer pick
    // items on the board than max. Two are there already: max 2 blocks the spawn with 3 left, max
    // 3 allows it, and max 0 means no limit. With 2 left it fails because 2 is not more than 2.
    struct Case {
        std::int32_t left;
        std::int32_t max;
        bool spawns;
    };
    // Five generation tiles, two of them with pick items, three with gems: two are free.
    for (const Case& c : {Case{2, 0, false}, Case{3, 0, true}, Case{3, 2, false}, Case{3, 3, true}, Case{9, 0, true},
                          Case{0, 0, false}}) {
        SCOPED_TRACE("left " + std::to_string(c.left) + ", max " + std::to_string(c.max));
        Board(6, 5);
        // Set anew in each round, because Board makes another board for every case.
        ASSERT_TRUE(board->FindProperty("Max HO pick items", "")->SetInt(c.max));
        const auto full = Make<CMMTestScenario>("Full", generator);
        const auto emptying = Make<CMMTestScenario>("Emptying", generator);
        SetGuidProperty(generator, "OnFull scenario", full);
        SetGuidProperty(generator, "Emptying scenario", emptying);
        PutPickItems({0, 1});
        items->left = c.left;
        ASSERT_EQ(board->CountFreeGenerationPoints(), 2);
        // The gems in columns 2 to 4, kept to check later that the chosen one was replaced; the
        // index is the column less 2.
        const std::vector<std::shared_ptr<CMMObject>> before = {Tile(0, 2)->GetCurrentGem(), Tile(0, 3)->GetCurrentGem(),
                                                                Tile(0, 4)->GetCurrentGem()};
        // One frame adds about 0.033, so this single update carries the bar from 499.99 past 500
        // and makes the generator try to spawn.
        generator->SetFill(499.99f);
        generator->Update(kPickFrame);
        EXPECT_EQ(PickItemsOnBoard(), c.spawns ? 3 : 2);
        EXPECT_EQ(full->playing, c.spawns);
        EXPECT_EQ(emptying->playing, c.spawns);
        // Emptied, then the gem the pick item replaced counts as one destroyed object.
        EXPECT_EQ(generator->GetFill(), c.spawns ? 1.0f : 500.0f);
        EXPECT_FLOAT_EQ(generator->GetValue(), c.spawns ? 1.0f / 500.0f : 1.0f);
        EXPECT_FALSE(DynamicCast<CMMHOPickItem>(Tile(0, 5)->GetCurrentGem())) << "not a generation tile";
        if (c.spawns) {
            const auto chosen = board->GetLastCreatedTile();
            ASSERT_TRUE(chosen);
            const int column = static_cast<int>(board->FindTileCell(chosen).x);
            // Columns 0 and 1 already hold pick items, so the choice must fall on one of the three
            // with gems.
            ASSERT_GE(column, 2);
            EXPECT_FALSE(before[static_cast<std::size_t>(column - 2)]->GetParent() == chosen)
                << "the gem that stood there is gone";
        }
    }
}

TEST_F(MatchManyPickItemTest, TheLastCreatedTileWinsOverTheLastPickUpTile) {
    Board(2, 2);
    items->left = 5;
    // Rules out the second tile as a candidate, which leaves the first one and makes the outcome
    // certain although the choice is otherwise open.
    board->SetLastPickUpTile(Tile(0, 1));
    board->SpawnHOItem();
    ASSERT_TRUE(DynamicCast<CMMHOPickItem>(Tile(0, 0)->GetCurrentGem())) << "the only candidate";
    EXPECT_EQ(board->GetLastCreatedTile(), Tile(0, 0));
    // The pick item goes; both tiles are now only fallbacks.
    Tile(0, 0)->GetCurrentGem()->DestroyNow();
    ASSERT_FALSE(Tile(0, 0)->GetCurrentGem());
    board->SpawnHOItem();
    EXPECT_TRUE(DynamicCast<CMMHOPickItem>(Tile(0, 0)->GetCurrentGem()));
    EXPECT_TRUE(DynamicCast<CMMGem>(Tile(0, 1)->GetCurrentGem()));
}

TEST_F(MatchManyPickItemTest, TheCreateScenarioPlaysAtTheTileAndThePickItemComesWhenItStops) {
    Board(3, 3);
    items->left = 5;
    const auto create = Make<CMMTestScenario>("Create", board);
    const auto sparkle = Make<CWidget>("Sparkle", board);
    const auto track = Make<CTrack>("Sparkle track", create);
    // The sparkle is linked to the create scenario only through this track. The board has to go
    // through the tracks to find what it must move to the chosen tile.
    track->SetTargetObject(sparkle);
    SetGuidProperty(board, "HOitem create scenario", create);
    board->SpawnHOItem();
    const auto chosen = board->GetChosenTile();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(create->playing);
    EXPECT_TRUE(board->IsPickItemPending());
    EXPECT_EQ(sparkle->GetPositionAbsolute().x, chosen->GetPositionAbsolute().x);
    EXPECT_EQ(sparkle->GetPositionAbsolute().y, chosen->GetPositionAbsolute().y);
    board->Update(kPickFrame);
    EXPECT_EQ(PickItemsOnBoard(), 0) << "not while it plays";
    create->Stop();
    // The board notices the stop in its own update, and only then does the pick item appear.
    board->Update(kPickFrame);
    EXPECT_FALSE(board->IsPickItemPending());
    EXPECT_TRUE(DynamicCast<CMMHOPickItem>(chosen->GetCurrentGem()));

    // A chosen tile deleted before the scenario ends makes nothing.
    board->SpawnHOItem();
    const auto doomed = board->GetChosenTile();
    ASSERT_TRUE(doomed);
    // The first tile holds its pick item by now, so the second spawn must choose another.
    ASSERT_NE(doomed, chosen);
    // The test's pointer keeps the tile in memory, so the board has to recognise that it was
    // deleted. The waiting ends all the same, and the one pick item counted below is the earlier
    // one.
    hierarchy->DeleteObject(doomed);
    create->Stop();
    board->Update(kPickFrame);
    EXPECT_FALSE(board->IsPickItemPending());
    EXPECT_EQ(PickItemsOnBoard(), 1);
}

TEST_F(MatchManyPickItemTest, ACollectedPickItemFindsOneItemAndFliesToItAtOnce) {
    Board(3, 3);
    items->left = 2;
    const auto entry = Make<CWidget>("List entry");
    entry->SetPosition({400.0f, 700.0f});
    items->item = entry;
    const auto flight = Make<CMMTestScenario>("Flight", pickItem);
    const auto track = Make<CTrack>("Move", flight);
    const auto from = Make<CActionVec2>("From", track);
    const auto middle = Make<CActionVec2>("Middle", track);
    const auto to = Make<CActionVec2>("To", track);
    // A value that neither end of the flight has, so a change to the middle action would show.
    middle->position = {7.0f, 7.0f};
    SetGuidProperty(pickItem, "PickUp scenario", flight);
    // Placed only after the template has its scenario, so that the pick item on the tile comes
    // with a copy of it.
    PutPickItems({1});
    const auto placed = DynamicCast<CMMHOPickItem>(Tile(0, 1)->GetCurrentGem());
    ASSERT_TRUE(placed);
    const auto own = placed->GetPickUpScenario();
    ASSERT_TRUE(own);
    ASSERT_NE(own, flight) << "its own copy";
    // Read before the collection, because the first action of the flight has to start from here.
    const vec2 at = placed->GetPositionAbsolute();

    // A group, then a blast in the same turn: one item.
    placed->StartDestruction(0.3f);
    // The second call comes while the countdown of the first is running. The item is found as the
    // destruction starts, so without a guard this call would take another one.
    placed->StartDestruction(0.0f);
    EXPECT_EQ(items->found, 1);
    EXPECT_EQ(items->left, 1);
    EXPECT_TRUE(DynamicCast<CMMTestScenario>(own)->playing) << "before the countdown ends";
    const auto ownTrack = own->GetTrack(0);
    ASSERT_TRUE(ownTrack);
    // Must hold before the three actions are fetched by index.
    ASSERT_EQ(ownTrack->GetActionCount(), 3u);
    const auto first = DynamicCast<CActionVec2>(ownTrack->GetAction(0));
    const auto second = DynamicCast<CActionVec2>(ownTrack->GetAction(1));
    const auto last = DynamicCast<CActionVec2>(ownTrack->GetAction(2));
    EXPECT_EQ(first->position.x, at.x);
    EXPECT_EQ(first->position.y, at.y);
    EXPECT_EQ(second->position.x, 7.0f) << "only the first and the last move";
    EXPECT_EQ(last->position.x, 400.0f);
    EXPECT_EQ(last->position.y, 700.0f);
    EXPECT_EQ(board->GetLastPickedItem(), entry);
    EXPECT_EQ(board->GetLastPickUpTile(), Tile(0, 1));
    EXPECT_EQ(from->position.x, 0.0f) << "the template's scenario is left alone";
    EXPECT_EQ(to->position.x, 0.0f);

    // Without anything left to find, a pick item finds nothing and plays nothing.
    items->left = 0;
    // The new pick item has its own scenario, but with nothing left there is no item to fly to:
    // found stays at 1 and the scenario does not start.
    PutPickItems({2});
    const auto empty = DynamicCast<CMMHOPickItem>(Tile(0, 2)->GetCurrentGem());
    empty->StartDestruction(0.0f);
    EXPECT_EQ(items->found, 1);
    EXPECT_FALSE(DynamicCast<CMMTestScenario>(empty->GetPickUpScenario())->playing);
}

TEST_F(MatchManyPickItemTest, APickItemPlacedInPlayWallsItselfInOnItsFirstUpdate) {
    Board(3, 2);
    const auto obstacles = Make<CGroup>("Obstacles", board);
    const auto rock = MakeTemplate<CMMObstacle>("Rock", "rock.png", 0, obstacles);
    SetGuidProperty(board, "Obstacles", obstacles);
    const auto effect = Make<CParticleEffect2D>("Sparks", pickItem);
    SetGuidProperty(pickItem, "Barricade particle effect", effect);
    PutPickItems({1});
    const auto placed = DynamicCast<CMMHOPickItem>(Tile(0, 1)->GetCurrentGem());
    ASSERT_TRUE(placed);
    const auto isRock = [&](int row, int column) {
        return DynamicCast<CMMObstacle>(Tile(row, column)->GetCurrentGem()) != nullptr;
    };
    // Placing alone builds nothing; the walls wait for the pick item's first update on a running
    // board.
    EXPECT_FALSE(isRock(0, 0));
    // Frozen: nothing.
    board->SetPaused(true);
    placed->Update(kPickFrame);
    EXPECT_FALSE(isRock(0, 0));
    board->SetPaused(false);
    placed->Update(kPickFrame);
    // On a board of three columns and two rows these are the other five tiles, all next to (0, 1),
    // the two diagonal ones included.
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{1, 0}, std::pair{1, 1}, std::pair{1, 2}})
        EXPECT_TRUE(isRock(row, column)) << row << ", " << column;
    // The wait until the next walls lies from 5 s up to, but not including, 6 s.
    EXPECT_GE(placed->GetBarricadeTimer(), 5.0f);
    EXPECT_LT(placed->GetBarricadeTimer(), 6.0f);
    const auto moved = placed->GetBarricadeEffect();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetPositionAbsolute().x, placed->GetPositionAbsolute().x);
    // The template itself never builds.
    const float before = pickItem->GetBarricadeTimer();
    // Ten seconds would be more than the longest wait, so a timer that ran in the template would
    // have to show a change.
    pickItem->Update(10.0f);
    EXPECT_EQ(pickItem->GetBarricadeTimer(), before);
    (void)rock;
}

TEST_F(MatchManyPickItemTest, AStartPickItemWallsItselfInAsTheBoardIsBuilt) {
    NewBoard(3, 2);
    red = MakeTemplate("Red", "red.png");
    pickItem = MakeTemplate<CMMHOPickItem>("Item", "item.png");
    SetGuidProperty(board, "HO item template", pickItem);
    const auto obstacles = Make<CGroup>("Obstacles", board);
    MakeTemplate<CMMObstacle>("Rock", "rock.png", 0, obstacles);
    SetGuidProperty(board, "Obstacles", obstacles);
    // Both flags are needed for the start: the tile has to be a generation tile and also be marked
    // to make its pick item as the board is built.
    ASSERT_TRUE(Tile(1, 1)->FindProperty("Is HO generation point", "")->SetBool(true));
    ASSERT_TRUE(Tile(1, 1)->FindProperty("HOPickItem generate at start", "")->SetBool(true));
    Lay({"RRR", "RRR"}, {{'R', red}});
    // No update has run since Lay, so the pick item and the walls checked below come from building
    // the board, unlike those of one placed during play.
    ASSERT_TRUE(DynamicCast<CMMHOPickItem>(Tile(1, 1)->GetCurrentGem()));
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 0}, std::pair{1, 2}})
        EXPECT_TRUE(DynamicCast<CMMObstacle>(Tile(row, column)->GetCurrentGem())) << row << ", " << column;
}

} // namespace
} // namespace Velto::Test
