// The match-many board's turns on small boards: which objects a click's group takes and
// their delays, the refill's rules, the destroy sound, the barricades, the pause and hint
// switches, the win with and without its scenario, the skip and the end-of-game destruction.
#include "matchmany_fixture.h"

#include "game/zoom/hidden_object_service.h"
#include "reflection/class_registration.h"
#include "support/hierarchy_doubles.h"

#include <functional>

namespace Velto::Test {
namespace {

// "CMMVisibilityScenario": notes whether the board's parent shows as it starts to play.
class CMMVisibilityScenario final : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // There are no members to register; the watched widget is set directly by the tests.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Logs whether the watched widget is visible at the moment of the call, so the log shows the
    // order of two steps: a board that started the scenario before showing its parent would leave
    // "(hidden)". With no widget set it also says "(hidden)".
    void Play() override {
        playing = true;
        KitLine(std::string("play ") + GetName() + (watched && watched->IsVisible() ? " (shown)" : " (hidden)"));
    }
    // Stopping clears the flag and logs nothing. Tests call it to end the scenario at a moment
    // they choose.
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    // Does nothing, so frames alone do not end the scenario; it plays until Stop is called.
    void Update(float) override {}

    bool playing = false;
    std::shared_ptr<CWidget> watched;
};

VELTO_RTTI_CLASS_INLINE(CMMVisibilityScenario, CScenario, "CMMVisibilityScenario", 0);

// The item list, logging the instance's animated finish.
class LoggedItemList final : public IHiddenObjectService, public IHOInventory {
public:
    // Puts itself in place of the current service for its lifetime and remembers the one before,
    // which the destructor puts back. A test therefore declares it as a local before the turns
    // that may ask for it.
    LoggedItemList() : previous_(GetHiddenObjectService()) { SetHiddenObjectService(this); }
    ~LoggedItemList() override { SetHiddenObjectService(previous_); }
    // A copy would put the earlier service back when it is destroyed, while the first object is
    // still in use.
    LoggedItemList(const LoggedItemList&) = delete;
    LoggedItemList& operator=(const LoggedItemList&) = delete;

    // Offers itself as the active inventory, so a finish asked for by the board arrives in the
    // log.
    IHOInventory* GetActiveHOInventory() override { return this; }
    bool IsHOInstance(const CHierarchyObject&) override { return false; }
    void NotifyEffects() override {}
    void RunPendingEffects() override {}
    void FinishInstanceAnimated() override { KitLine("finish instance"); }

private:
    // Not owned: it is only kept to be put back.
    IHiddenObjectService* previous_;
};

// One step at 60 frames per second; the 240 frames used below are 4 seconds of play.
constexpr float kFrame = 1.0f / 60.0f;

class MatchManyTurnsTest : public MatchManyKit {
protected:
    void SetUp() override {
        // Asks for the type info before the kit sets up anything. If there is none, the assertion
        // ends the set-up and the test body does not run.
        ASSERT_TRUE(CMMVisibilityScenario::StaticClassInfo());
        MatchManyKit::SetUp();
    }
    // Gems of three kinds, obstacles of two stages, explosives; the rows laid out and started.
    void Board(const std::vector<std::string>& rows, float tileSize = 25.0f, const std::vector<vec2>& missing = {}) {
        // Each string is a row and each character a column. A test may call this repeatedly: every
        // call makes a new board and new templates, so pointers and settings from the earlier
        // board do not carry over.
        NewBoard(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), tileSize);
        // The cells are given as x and y, that is column and row, while Tile takes the row first.
        // They are deleted before the rows are laid, so the board starts without those tiles.
        for (const vec2& cell : missing)
            hierarchy->DeleteObject(Tile(static_cast<int>(cell.y), static_cast<int>(cell.x)));
        red = MakeTemplate("Red", "red.png");
        blue = MakeTemplate("Blue", "blue.png");
        green = MakeTemplate("Green", "green.png");
        obstacle = MakeTemplate<CMMObstacle>("Rock", "rock.png");
        // With a second stage the obstacle survives its first hit and shows the hit by its
        // texture.
        obstacle->SetTextureStageField(1, "rock_1.png");
        // A blast of its own cell alone: what a group takes shows by itself.
        const auto explosive = MakeTemplate<CMMExplosiveItem>("Bomb", "bomb.png");
        explosive->SetExplosionType(-1);
        // Only the letters listed here have a template. Other characters, such as the dot, lay no
        // object on their tile.
        Lay(rows, {{'R', red}, {'B', blue}, {'G', green}, {'O', obstacle}, {'X', explosive}});
        // Drops what the set-up logged, so a test compares only the lines of its own turn.
        log.clear();
    }
    // Takes the column first, unlike Tile. A cell without a tile and a tile without an object both
    // give null.
    std::shared_ptr<CMMObject> At(int column, int row) const {
        const auto tile = board->TileAt(column, row);
        return tile ? tile->GetCurrentGem() : nullptr;
    }
    // The rows' states: 'c' counting down, '.' resting, ' ' empty, the state's digit otherwise.
    std::vector<std::string> States() const {
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < board->GetRowCount(); ++r) {
            rows.emplace_back();
            for (std::size_t c = 0; c < board->GetRowLength(); ++c) {
                const auto held = At(static_cast<int>(c), static_cast<int>(r));
                const int state = held ? held->GetState() : -1;
                // States from 2 up become a digit, so a gem falling in, state 4, shows as '4'.
                // This works for one-digit states only.
                rows.back() += state < 0 ? ' ' : state == 0 ? '.' : state == 1 ? 'c' : static_cast<char>('0' + state);
            }
        }
        return rows;
    }
    // Every tile's update once, in the board's order, as a frame runs them.
    void UpdateTiles() {
        // Runs the tiles alone, without the board or the gems. A gem given to a tile therefore
        // stays exactly where it was put, and each step of the refill can be checked by itself.
        for (CHierarchyObject* child : board->FindChild("Tiles")->GetChildren())
            if (const auto tile = DynamicCast<CMMTile>(child->GetSelf()))
                tile->Update(kFrame);
    }

    // The templates of the latest board. Objects on the tiles are clones, so a test compares their
    // template object with these.
    std::shared_ptr<CMMGem> red, blue, green;
    std::shared_ptr<CMMObstacle> obstacle;
};

TEST_F(MatchManyTurnsTest, AClickTakesTheEdgeConnectedGemsOfItsKindAndWhatTouchesThem) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        vec2 click;
        std::vector<std::string> after;
    };
    // A turn needs three connected gems; obstacles and explosives do not count towards the three.
    // In the third case the three reds go and the touching obstacle stays at rest, because it has
    // a stage left. In the last one the group winds through 5 + 1 + 5 + 1 + 5 = 17 gems, starting
    // from its far end.
    const Case cases[] = {
        {"a third touching only at a corner", {"RRB", "BBR", "GBG"}, {0, 0}, {"...", "...", "..."}},
        {"two gems and an obstacle are two gems", {"RRO", "BGB", "GBG"}, {1, 0}, {"...", "...", "..."}},
        {"an L of three and its obstacle; the obstacle beyond stays out",
         {"RROO", "RBGB", "GBGB"},
         {0, 0},
         {"cc..", "c...", "...."}},
        {"two groups joined through an explosive stay apart",
         {"RRXRR", "RBGBR", "GGBGG"},
         {0, 1},
         {"ccc..", "c....", "....."}},
        {"the whole kind across a 5 x 5 board", {"RRRRR", "BBBBR", "RRRRR", "RBBBB", "RRRRR"}, {4, 4},
         {"ccccc", "....c", "ccccc", "c....", "ccccc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board(c.rows);
        // The click is a column and a row: {0, 1} in the explosive case is the red in the second
        // row, which belongs to the left group.
        board->RemoveGroupAt(At(static_cast<int>(c.click.x), static_cast<int>(c.click.y)));
        EXPECT_EQ(States(), c.after);
    }

    // The obstacle took its hit: it shows its second stage and stays.
    Board({"RROO", "RBGB", "GBGB"});
    board->RemoveGroupAt(At(0, 0));
    EXPECT_EQ(At(2, 0)->GetCurrentTexStage(), 1);
    EXPECT_EQ(At(2, 0)->GetTextureName(), "rock_1.png");
    // The second obstacle touches only the first one and no red gem, so it keeps its first stage:
    // the group does not spread through an obstacle.
    EXPECT_EQ(At(3, 0)->GetCurrentTexStage(), 0);
    std::vector<std::shared_ptr<CMMObject>> group;
    // Only collects and starts nothing. The three gems are already counting down from the removal
    // above and are still found.
    board->CollectGroupOf(At(1, 0), group);
    ASSERT_EQ(group.size(), 4u) << "three gems and the obstacle";

    // The explosive went with the left group only.
    Board({"RRXRR", "RBGBR", "GGBGG"});
    board->RemoveGroupAt(At(0, 0));
    EXPECT_EQ(At(2, 0)->GetState(), CMMObject::kCountdown);
    // Countdown and explosion are checked separately. The red to the right of the explosive
    // touches it too, but stays at rest.
    EXPECT_TRUE(DynamicCast<CMMExplosiveItem>(At(2, 0))->HasExploded());
    EXPECT_EQ(At(3, 0)->GetState(), CMMObject::kResting);
}

TEST_F(MatchManyTurnsTest, TheGroupIsFoundUpLeftDownRightAndDelaysGrowWithDistance) {
    Board({"RRR", "RRB", "BRB"});
    std::vector<std::shared_ptr<CMMObject>> group;
    // The search goes in depth first. From the centre it goes up to 0_1, left to 0_0 and down to
    // 1_0; then it returns to 0_1 and takes 0_2 on its right, and finally, back at the centre,
    // takes 2_1 below. Tile names give the row first.
    board->CollectGroupOf(At(1, 1), group);
    std::vector<std::string> order;
    for (const auto& member : group)
        order.push_back(member->GetParent()->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"tile_1_1", "tile_0_1", "tile_0_0", "tile_1_0", "tile_0_2",
                                               "tile_2_1"}));

    // 20-pixel tiles: 60 and 100 pixels away wait 0.15 and 0.25 s.
    Board({"RRRRRR", "BBGGBB"}, 20.0f);
    // This gem is in the middle of the group and already counting down. The group still reaches
    // the two gems behind it, and its own 5 s are not replaced by the 0.15 s its distance would
    // give.
    At(3, 0)->StartDestruction(5.0f);
    board->RemoveGroupAt(At(0, 0));
    // The delay grows by 0.05 s per 20-pixel tile, that is the distance divided by 400: 100 / 400
    // = 0.25 s for the last column.
    const float expected[] = {0.0f, 0.05f, 0.1f, 5.0f, 0.2f, 0.25f};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(At(column, 0)->GetState(), CMMObject::kCountdown) << column;
        EXPECT_NEAR(At(column, 0)->GetTimer(), expected[column], 1e-5f)
            << column << (column == 3 ? ": a countdown already running keeps its delay" : "");
    }
    // The second row holds no red gem, and none of its gems is drawn in by touching the group.
    EXPECT_EQ(States()[1], "......");
}

TEST_F(MatchManyTurnsTest, AColumnRefillsOneTilePerRequestFromAboveAndNewGemsFallIn) {
    Board({"B", "R", "R", "R"});
    for (int row = 1; row < 4; ++row)
        board->TileAt(0, row)->ClearTile();
    const auto top = At(0, 0);
    // The absolute position is noted before the move, because the gem is about to get a new
    // parent.
    const vec2 was = top->GetPositionAbsolute();
    UpdateTiles();
    EXPECT_EQ(States(), (std::vector<std::string>{" ", "4", " ", " "})) << "the blue slides one tile";
    EXPECT_EQ(At(0, 1), top);
    EXPECT_EQ(top->GetParent(), board->TileAt(0, 1));
    EXPECT_EQ(top->GetPositionAbsolute().y, was.y) << "it falls from where it stood";
    // Its new tile is 25 pixels lower, so an unchanged place on screen becomes -25 relative to
    // that tile. From there it falls to 0.
    EXPECT_EQ(top->GetPosition().y, -25.0f);
    // In the second pass the top tile is empty and makes a gem, while the third tile still gets
    // nothing: the blue above it is on its way and cannot be passed on yet.
    UpdateTiles();
    ASSERT_TRUE(At(0, 0)) << "the top drop target made a new gem";
    const auto fresh = At(0, 0);
    EXPECT_EQ(fresh->GetState(), CMMObject::kMovingIn);
    EXPECT_EQ(fresh->GetPosition().x, 0.0f);
    // A new gem starts one tile height above its tile, just like one that slid down from a tile
    // above.
    EXPECT_EQ(fresh->GetPosition().y, -25.0f);
    EXPECT_EQ(fresh->GetWidth(), 25.0f);
    const auto kind = fresh->GetTemplateObject();
    // Which kind comes is left open, so each of the three is accepted; the obstacle and the
    // explosive are not gem templates.
    EXPECT_TRUE(kind == red || kind == blue || kind == green) << "one of the gem templates";
    EXPECT_EQ(fresh->GetTextureName(), kind->GetTextureStageName(0));
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_EQ(States(), (std::vector<std::string>{"4", "4", " ", " "})) << "a moving gem is not handed on";
    for (int frame = 0; frame < 240; ++frame)
        hierarchy->Update(kFrame);
    EXPECT_EQ(States(), (std::vector<std::string>{".", ".", ".", "."})) << "the column is full and still";
    // The blue gem from the top has come all the way down to the bottom tile, with the new gems
    // above it.
    EXPECT_EQ(At(0, 3), top);
}

// A board at rest is passed by the frames' walk; whatever gives one of its objects or tiles
// work has it done in the next frame, as when every object was walked.
TEST_F(MatchManyTurnsTest, ARestingBoardIsPassedByUntilSomethingGivesItWork) {
    Board({"RB.", "BRB", "RBR"});
    const auto tiles = board->FindChild("Tiles");
    // Goes through the hierarchy and not through UpdateTiles, since it is the hierarchy's own walk
    // that passes idle objects by.
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame)
            hierarchy->Update(kFrame);
    };
    // Every tile and what it holds, and the tiles' parent.
    const auto resting = [&] {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const auto tile = board->TileAt(column, row);
                const auto held = At(column, row);
                // One object with work left is enough to say no. An empty tile passes if the tile
                // itself is idle.
                if (!tile->IsUpdateIdle() || (held && !held->IsUpdateIdle()))
                    return false;
            }
        return tiles->IsUpdateIdle();
    };
    // A few frames let everything find out that it has nothing to do before the rest is checked.
    frames(3);
    ASSERT_TRUE(resting());
    EXPECT_FALSE(At(2, 0)) << "a tile without a template stays empty";

    // These are shared by the two functions of a case: work stores the object or its position, and
    // done looks at it after the frame.
    std::shared_ptr<CMMObject> gem;
    std::shared_ptr<CMMGem> timed;
    vec2 before{0.0f, 0.0f};
    struct Case {
        const char* what;
        std::function<void()> work;
        std::function<bool()> done;
    };
    // The cases run one after another on the same board, so each starts from what the one before
    // left behind. That is why they look their gems up by cell when they run and not in advance.
    const Case cases[] = {
        {"a gem deleted by something else: its tile refills at once",
         [&] { hierarchy->DeleteObject(At(1, 0)); },
         [&] { return At(1, 0) && At(1, 0)->GetState() == CMMObject::kMovingIn; }},
        {"a tile whose held object is cleared through its field takes the gem above",
         [&] {
             gem = At(1, 0);
             SetGuidProperty(board->TileAt(1, 1), "current gem", nullptr);
         },
         [&] { return At(1, 1) == gem && gem->GetState() == CMMObject::kMovingIn; }},
        {"a state set through the field: the countdown runs out and the gem leaves",
         [&] {
             gem = At(0, 2);
             ASSERT_TRUE(gem->FindProperty("state", "")->SetInt(CMMObject::kCountdown));
         },
         [&] { return gem->GetState() == CMMObject::kLeaving; }},
        {"a destruction started", [&] { (gem = At(2, 2))->StartDestruction(0.0f); },
         [&] { return gem->GetState() == CMMObject::kLeaving; }},
        {"an idle interval given to a gem runs its idle timer",
         [&] {
             timed = DynamicCast<CMMGem>(At(2, 1));
             ASSERT_TRUE(timed);
             timed->SetIdleRandomInterval(0.5f);
         },
         [&] { return timed->GetIdleTimer() > 0.0f; }},
        {"an empty tile given a template is refilled",
         [&] { board->TileAt(2, 0)->SetGemTemplate(red); },
         [&] { return At(2, 0) && At(2, 0)->GetState() == CMMObject::kMovingIn; }},
        // Last: nothing stops the body, which flies on.
        {"a steady pull on a gem's sleeping body moves it from the step after",
         [&] {
             // A clone's body is linked as a load links it; it falls asleep at once.
             gem = At(0, 1);
             gem->OnLoaded();
             ASSERT_TRUE(gem->GetBody());
             gem->GetBody()->OnLoaded();
             frames(3);
             ASSERT_TRUE(gem->IsUpdateIdle());
             // Taken just before the pull, once the gem is known to be idle, so any movement comes
             // from the force. Up is negative y.
             before = gem->GetPosition();
             gem->AddConstantForce({0.0f, -6000.0f});
             // This frame and the one the loop runs after work give the pull two steps, as the
             // body moves only from the step after it is woken.
             frames(1);
         },
         [&] { return gem->GetPosition().y < before.y; }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        entry.work();
        // Exactly one frame: work that was noticed a frame late would fail here.
        frames(1);
        EXPECT_TRUE(entry.done());
        // Whatever fell, flew or counted rests again and is passed by once more; a running
        // idle timer is stopped again first.
        if (timed)
            timed->SetIdleRandomInterval(-1.0f);
        // Four seconds are enough for columns to refill and countdowns to run out before rest is
        // checked again.
        frames(240);
        // The last case is recognised by its address and excused, since its gem keeps flying.
        EXPECT_TRUE(resting() || &entry == &cases[std::size(cases) - 1]);
    }
}

TEST_F(MatchManyTurnsTest, TheRefillsRulesForTheTopRowObstaclesAndDiagonals) {
    // A top tile that is no drop target, or a board without gem templates, stays empty.
    Board({"RB", "BR"});
    board->TileAt(0, 0)->FindProperty("Is Gem Drop Target", "")->SetBool(false);
    board->TileAt(0, 0)->ClearTile();
    // RefillTile is called directly, without a frame, and returns the object it brought, or null
    // if none can come.
    EXPECT_FALSE(board->RefillTile(board->TileAt(0, 0)));
    NewBoard(1, 1);
    // An empty group named as the source of gems. The red gem laid below still fills the tile at
    // the start, so only the refill runs short.
    const auto none = Make<CGroup>("None", board);
    SetGuidProperty(board, "Gem templates", none);
    Lay({"R"}, {{'R', MakeTemplate("Red", "red.png")}});
    board->TileAt(0, 0)->ClearTile();
    EXPECT_FALSE(board->RefillTile(board->TileAt(0, 0)));

    // The empty tile is (1, 1); '.' a tile without template and gem, '#' a cell without tile.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<vec2> missing;
        // The cell the gem comes from, or none.
        int fromColumn;
    };
    // The tile straight above comes first, then the upper left, then the upper right. A side gives
    // its gem only if the tile under that gem is filled or missing; otherwise the gem belongs to
    // its own column. In the second case both sides could give, and the left one, column 0, wins.
    // An obstacle above blocks the tile from all three, and one at the side is not taken.
    const Case cases[] = {
        {"below an obstacle nothing comes, not even from the side", {"ROR", "R R", "BBB"}, {}, -1},
        {"from the upper left when the left holds an object", {"R.R", "B B", "GGG"}, {}, 0},
        {"not from the upper left while the left tile is empty", {"R..", ". B", "GGG"}, {}, -1},
        {"from the upper left when the left cell has no tile", {"R..", "# B", "GGG"}, {{0, 1}}, 0},
        {"from the upper right when the left cannot give", {"..R", "B B", "GGG"}, {}, 2},
        {"not from the upper right while the right tile is empty", {"..R", "B .", "GGG"}, {}, -1},
        {"not from the upper left over an obstacle", {"O..", "B B", "GGG"}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board(c.rows, 25.0f, c.missing);
        for (const vec2& cell : {vec2{1, 1}})
            board->TileAt(static_cast<int>(cell.x), static_cast<int>(cell.y))->ClearTile();
        // Empties the dotted cells of the upper two rows; the third row stays full in every case,
        // so nothing can drop out of the middle row.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 2; ++row)
                if (c.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '.')
                    if (const auto tile = board->TileAt(column, row))
                        tile->ClearTile();
        // Looked up before the refill takes it away. For a case without a source it is null, so
        // the one comparison below covers both a move and no move.
        const auto from = c.fromColumn >= 0 ? At(c.fromColumn, 0) : nullptr;
        const auto moved = board->RefillTile(board->TileAt(1, 1));
        EXPECT_EQ(moved, from);
        if (moved) {
            EXPECT_EQ(moved->GetParent(), board->TileAt(1, 1));
            EXPECT_EQ(moved->GetState(), CMMObject::kMovingIn);
            EXPECT_FALSE(At(c.fromColumn, 0)) << "the upper tile let it go";
        }
    }
}

TEST_F(MatchManyTurnsTest, ObjectsLeavingInOneFrameSoundOnce) {
    // Set up before the board is made, so it is there to record whatever the turns play.
    RecordingSoundHook sounds;
    Board({"RRRRRRRRRR"});
    std::vector<std::shared_ptr<CMMObject>> gems;
    for (int column = 0; column < 10; ++column) {
        gems.push_back(At(column, 0));
        ASSERT_TRUE(gems.back()->FindProperty("Destroy sound", "")->SetText("pop.wav"));
    }
    // Lets time pass on the board first, so the first of the ten is free to sound. The reports
    // below all come without another update between them.
    board->Update(0.2f);
    for (const auto& gem : gems)
        board->OnObjectDestroyed(gem);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pop.wav"}));

    // Even with no interval the board's time has to move on between two sounds: the first report
    // after the update plays, the second in the same frame does not.
    ASSERT_TRUE(board->FindProperty("Destroy sound interval", "")->SetFloat(0.0f));
    board->Update(kFrame);
    board->OnObjectDestroyed(gems[0]);
    board->OnObjectDestroyed(gems[1]);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pop.wav", "pop.wav"})) << "the second waits for time to pass";

    // The whole way: a row destroyed at once sounds once as it leaves.
    sounds.played.clear();
    // The new board starts with its own sound interval again, not with the zero set above.
    Board({"RRRRRRRRRR"});
    for (int column = 0; column < 10; ++column)
        At(column, 0)->FindProperty("Destroy sound", "")->SetText("pop.wav");
    board->Update(0.2f);
    // With a single row every gem gets the same delay of 0, so all ten leave together.
    board->DestroyAllObjects(3.0f);
    for (int frame = 0; frame < 60; ++frame)
        hierarchy->Update(kFrame);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pop.wav"}));
}

TEST_F(MatchManyTurnsTest, BarricadesStandOnTheNeighboursThatHoldGems) {
    struct Case {
        const char* what;
        bool withObstacle;
        bool disabled;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"obstacles on the corner's three neighbours", true, false, {".OO", "O.O", "..."}},
        {"no obstacle to place: the neighbours only cleared", false, false, {". O", " .O", "..."}},
        {"disabled: nothing built", true, true, {".RO", "R.O", "..."}},
    };
    for (const Case& c : cases) {
        // Barricades are built around the corner tile (0, 0), whose neighbours are (1, 0), (0, 1)
        // and, diagonally, (1, 1).
        SCOPED_TRACE(c.what);
        Board({"RRO", "R.O", "BBB"});
        const auto rocks = Make<CGroup>("Rocks", board);
        if (c.withObstacle)
            MakeTemplate<CMMObstacle>("Barricade", "barricade.png", 0, rocks);
        SetGuidProperty(board, "Obstacles", rocks);
        board->FindProperty("Disable barricades", "")->SetBool(c.disabled);
        const auto kept = At(2, 0);
        const auto lost = At(1, 0);
        // Emptied just before the build, so that any line found afterwards would come from the
        // clearing of a gem.
        log.clear();
        board->BuildBarricades(board->TileAt(0, 0));
        std::vector<std::string> rows;
        for (int row = 0; row < 3; ++row) {
            rows.emplace_back();
            for (int column = 0; column < 3; ++column) {
                const auto held = At(column, row);
                // Marks an obstacle as 'O' and an empty tile as a blank. Cells the build should
                // not concern become a dot, and the rest, the two neighbours and the right column,
                // show 'R' for anything that is no obstacle.
                rows.back() += !held ? ' '
                               : held->GetClassName() == "CMMObstacle"
                                   ? 'O'
                                   : (column == 0 && row == 0) || row == 2 || (column == 1 && row == 1) ? '.'
                                                                                                        : 'R';
            }
        }
        // The tile without a template at (1, 1) is no candidate.
        rows[1][1] = board->TileAt(1, 1)->GetCurrentGem() ? '?' : '.';
        EXPECT_EQ(rows, c.after);
        EXPECT_EQ(At(2, 0), kept) << "an obstacle already there is left alone";
        EXPECT_TRUE(log.empty()) << "a gem cleared away has no effect";
        if (!c.disabled)
            EXPECT_FALSE(hierarchy->FindObjectByGuid(lost->GetGuid())) << "the gem is deleted at once";
    }
}

TEST_F(MatchManyTurnsTest, PausingHidesTheBoardsParentUnlessItHasADeactivateScenario) {
    const auto scene = Make<CWidget>("Scene");
    Board({"RRR", "BBG"});
    // The board gets a parent of its own to hide; pausing acts on that parent, not on the board.
    hierarchy->ReparentObject(board, scene, false);
    const auto activate = Make<CMMVisibilityScenario>("Activate", board);
    // The scenario notes whether the scene shows when it starts, which the check of the log
    // further down relies on.
    activate->watched = scene;
    SetGuidProperty(board, "Activate scenario", activate);
    log.clear();

    board->SetPaused(true);
    EXPECT_FALSE(scene->IsVisible());
    EXPECT_TRUE(board->IsTimeFrozen());
    EXPECT_TRUE(board->IsHalted());
    // While frozen nothing refills and no click counts.
    board->TileAt(2, 1)->ClearTile();
    hierarchy->Update(kFrame);
    EXPECT_FALSE(At(2, 1));
    // The three reds of the top row would be a valid group, so only the pause keeps the neighbour
    // at rest.
    At(0, 0)->MouseClick(0, {});
    EXPECT_EQ(At(1, 0)->GetState(), CMMObject::kResting);

    scene->SetVisible(true);
    board->SetPaused(true);
    EXPECT_TRUE(scene->IsVisible()) << "the same value again does nothing";
    // Hidden again by hand, so that the end of the pause has something to show.
    scene->SetVisible(false);
    board->SetPaused(false);
    EXPECT_TRUE(scene->IsVisible());
    // The scene is made visible first and the scenario starts after it; the other order would have
    // logged "(hidden)".
    EXPECT_EQ(log, (GameKitLog{"play Activate (shown)"}));
    EXPECT_TRUE(board->IsTimeFrozen()) << "while the activate scenario plays";
    // The board stays frozen as long as the scenario plays, so it is stopped here before anything
    // is expected to move.
    activate->Stop();
    EXPECT_FALSE(board->IsHalted());
    hierarchy->Update(kFrame);
    EXPECT_TRUE(At(2, 1)) << "running again, the tile refills";

    const auto deactivate = Make<CMMVisibilityScenario>("Deactivate", board);
    deactivate->watched = scene;
    SetGuidProperty(board, "Deactivate scenario", deactivate);
    log.clear();
    board->SetPaused(true);
    EXPECT_TRUE(scene->IsVisible()) << "the scenario hides what it likes";
    // With a scenario given, the board starts it and leaves the parent's visibility alone, so it
    // is still shown both at the start and afterwards.
    EXPECT_EQ(log, (GameKitLog{"play Deactivate (shown)"}));

    // The hint screen toggles; the base's hint event is not fired.
    const auto screen = Make<CWidget>("Hint", board);
    screen->SetVisible(false);
    SetGuidProperty(board, "Hint screen", screen);
    // The first call shows the screen and the second hides it again.
    board->ShowOwnHint();
    EXPECT_TRUE(board->IsHintScreenVisible());
    board->ShowOwnHint();
    EXPECT_FALSE(screen->IsVisible());
}

TEST_F(MatchManyTurnsTest, AWinWithoutItsScenarioHaltsAtOnceAndClearsTheBoard) {
    LoggedItemList list;
    for (const bool withScenarioButNoItem : {false, true}) {
        SCOPED_TRACE(withScenarioButNoItem ? "a scenario, but no item picked" : "no scenario");
        Board({"RRR", "BBG"});
        // The scenario by itself is not enough: without a last picked item the win runs as if
        // there were none, so both rounds expect the same.
        if (withScenarioButNoItem)
            SetGuidProperty(board, "Win scenario", Make<CMMTestScenario>("Win", board));
        board->FindProperty("Destroy gems at end", "")->SetBool(true);
        const auto gem = At(0, 0);
        log.clear();
        board->BeginWin();
        // Checked before any frame has run: the halt happens inside BeginWin.
        EXPECT_TRUE(board->IsHalted()) << "the item list may finish the instance itself";
        EXPECT_FALSE(board->IsBoardReady());
        EXPECT_EQ(board->TileAt(0, 0)->GetChildCount(), 0u);
        EXPECT_FALSE(hierarchy->FindObjectByGuid(gem->GetGuid()));
        EXPECT_FALSE(board->IsWinScenarioPlaying());
        // Gives a late finish or a refill the chance to show itself; neither may come.
        for (int frame = 0; frame < 5; ++frame)
            hierarchy->Update(kFrame);
        EXPECT_EQ(log, GameKitLog{}) << "no animated finish";
        EXPECT_FALSE(At(0, 0)) << "no refill";
    }
}

TEST_F(MatchManyTurnsTest, AWinWithItsScenarioClearsTheBoardAndFinishesTheInstanceOnceItStops) {
    LoggedItemList list;
    Board({"RRR", "BBG"});
    const auto win = Make<CMMTestScenario>("Win", board);
    SetGuidProperty(board, "Win scenario", win);
    board->FindProperty("Destroy gems at end", "")->SetBool(true);
    // This is what sets the test apart from the one before: with an item picked, the win scenario
    // is really played.
    board->SetLastPickedItem(Make<CWidget>("Found item"));
    log.clear();
    board->BeginWin();
    EXPECT_TRUE(win->IsPlaying());
    EXPECT_TRUE(board->IsWon());
    // While the scenario plays the board is won but not yet halted. The halt comes together with
    // the finish, after the scenario stops.
    EXPECT_FALSE(board->IsHalted());
    EXPECT_FALSE(board->IsBoardReady());
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(board->TileAt(column, row)->GetChildCount(), 0u) << "cleared in the same call";
    for (int frame = 0; frame < 10; ++frame)
        hierarchy->Update(kFrame);
    EXPECT_FALSE(At(0, 0)) << "nothing refills while the scenario plays";
    EXPECT_EQ(log, GameKitLog{});
    // The end of the scenario is noticed in the frames that follow, not in this call. Ten of them
    // run, so a finish repeated every frame would show up in the log.
    win->Stop();
    for (int frame = 0; frame < 10; ++frame)
        hierarchy->Update(kFrame);
    EXPECT_EQ(log, (GameKitLog{"finish instance"})) << "exactly once";
    EXPECT_TRUE(board->IsHalted());
    // The won state covers only the time of the scenario and is gone once the instance has been
    // finished.
    EXPECT_FALSE(board->IsWon());
}

TEST_F(MatchManyTurnsTest, ASkipLeavesTheBoardAsItIsAndUnfinished) {
    Board({"RRR", "BBG"});
    const auto before = States();
    const auto gem = At(0, 0);
    board->Skip();
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(board->IsBoardReady());
    // The skip starts no countdown and moves nothing; the object on the first tile is also still
    // the same one, not an equal replacement.
    EXPECT_EQ(States(), before);
    EXPECT_EQ(At(0, 0), gem);
}

TEST_F(MatchManyTurnsTest, DestroyingAllObjectsWaitsLongestAtTheTopAndNotAtAllOnOneRow) {
    NewBoard(3, 1);
    const auto shield = MakeTemplate<CMMShield>("Shield", "shield.png");
    // Set before the rows are laid, because the shield is cloned as the board starts. Tile takes
    // the row first, so this is the middle tile, the same as TileAt(1, 0) below.
    Tile(0, 1)->SetShieldTemplate(shield);
    Lay({"RBG"}, {{'R', MakeTemplate("Red", "red.png")}, {'B', MakeTemplate("Blue", "blue.png")},
                  {'G', MakeTemplate("Green", "green.png")}});
    const auto cover = board->TileAt(1, 0)->GetCurrentShield();
    board->DestroyAllObjects(3.0f);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(At(column, 0)->GetState(), CMMObject::kCountdown);
        // The wait depends on how high an object stands between the lowest and the highest row.
        // With one row that span is 0, and every wait is 0 although 3 s were asked for.
        EXPECT_EQ(At(column, 0)->GetTimer(), 0.0f) << "one row: no division by nothing";
    }
    // A shield gets its countdown along with the gem it covers.
    EXPECT_EQ(cover->GetState(), CMMObject::kCountdown);
    EXPECT_EQ(cover->GetTimer(), 0.0f);

    Board({"R", "B", "G"}, 100.0f);
    // Moves the whole board down, so the order of the waits is checked on a board that does not
    // start at the top of its parent.
    board->SetPosition({0.0f, 100.0f});
    board->DestroyAllObjects(3.0f);
    EXPECT_GT(At(0, 0)->GetTimer(), At(0, 1)->GetTimer());
    EXPECT_GT(At(0, 1)->GetTimer(), At(0, 2)->GetTimer()) << "the lower the sooner";
}

// The tile's update finds the gem it found last without a look-up: one deleted by anything but
// its own leaving (held here, so still alive, but out of the hierarchy) is refilled.
TEST_F(MatchManyTurnsTest, AGemDeletedOutsideATurnIsRefilledInTheNextFrame) {
    Board({"R"});
    const auto first = At(0, 0);
    ASSERT_TRUE(first);
    // This first pass lets the tile find its gem, so that the pass after the deletion meets a tile
    // that already remembers one.
    UpdateTiles();
    EXPECT_EQ(At(0, 0), first);
    hierarchy->DeleteObject(first);
    // The pointer still keeps the gem alive, so the tile cannot go by that; what has changed is
    // that the gem is out of the hierarchy.
    ASSERT_FALSE(first->IsInHierarchy());
    UpdateTiles();
    const auto fresh = At(0, 0);
    ASSERT_TRUE(fresh) << "the top drop target made a new gem";
    // The old gem is still in memory, so a different pointer shows that the tile really got a new
    // one.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->GetParent(), board->TileAt(0, 0));
    EXPECT_EQ(fresh->GetState(), CMMObject::kMovingIn);
}

} // namespace
} // namespace Velto::Test
