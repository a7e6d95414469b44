// The first shapes-fit puzzle without the demo: a board of 4 x 4 cells of 50 at (100, 100),
// the blocks' container in the board's frame, two squares and a bar authored on the board,
// a home strip to the right; driven by the blocks' drag handlers so the connections that the
// set-up makes answer.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/shapes_fit/shapes_fit_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/hierarchy_doubles.h"
#include "widgets/widget.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// Two characters, a backslash and an n, not a newline: the form in which a field's text writes a
// line break.
const std::string kLine = "\\n";

// Printing with two decimals hides small float errors in the comparisons: 640.001 and 640 both
// give 640.00.
std::string P(const vec2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f", v.x, v.y);
    return text;
}

// The assertions end this helper only. A wrong field name is reported, but the calling test
// continues with the field unchanged.
void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// Fields that refer to another object hold its GUID as text.
std::string Ref(const std::shared_ptr<CHierarchyObject>& object) { return FormatGuid(object->GetGuid()); }

class ShapesFitTest : public MinigameKit {
protected:
    void SetUp() override {
        CShapesFitMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        // Index 0 stands for the desktop, where the set-up wires grabs as well as drags. It is
        // reset for each test because one of them changes it.
        core.platformIndex = 0;
        game = Make<CShapesFitMinigame>("Game");
        game->SetWidth(1024.0f);
        game->SetHeight(768.0f);
        board = Area("Board", {100.0f, 100.0f}, 200.0f, 200.0f, game);
        // The container has the board's corner as its origin, so a block authored at (x, y)
        // belongs at world (100 + x, 100 + y).
        blocks = Area("Blocks", {100.0f, 100.0f}, 0.0f, 0.0f, game);
        Set(game, "Blocks", Ref(blocks));
        Set(game, "Board Rect", Ref(board));
        // Four rows of four cells on a rect of 200 give cells of 50, the unit of the block sizes
        // below.
        Set(game, "Board Desc", Row4() + kLine + Row4() + kLine + Row4() + kLine + Row4());
        Set(game, "Sound on block pick up", "pick");
        Set(game, "Sound on block drop", "drop");
        // Event names count the sets from 1, and both kinds are logged up to the last set that can
        // fire.
        for (const bool valid : {true, false})
            for (int n = 1; n <= CShapesFitMinigame::kMaxFiringSets; ++n)
                LogEvent(game, CShapesFitMinigame::MakeSetEventName(valid, n));
        LogEvent(game, "OnFinished");
    }
    static std::string Row4() { return "1111"; }
    std::shared_ptr<CWidget> Area(const std::string& name, vec2 at, float w, float h,
                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto area = Make<CWidget>(name, parent);
        area->SetPosition(at);
        area->SetWidth(w);
        area->SetHeight(h);
        return area;
    }
    // The size is in world units and has to agree with the block's entry in "Blocks Desc": a
    // square of 100 is two by two cells of 50. The cells themselves come from the game's field and
    // not from the block.
    std::shared_ptr<CMinigameObject> Block(const std::string& name, vec2 authored, float w, float h) {
        auto block = Make<CMinigameObject>(name, blocks);
        block->SetWidth(w);
        block->SetHeight(h);
        block->SetPosition(authored);
        return block;
    }
    // Two squares on the top rows, a bar on the third; descs in block order.
    void ThreeBlocks(const std::string& sets = "") {
        // The order of creation fixes the indices: a, b and c are 0, 1 and 2 in the game's arrays,
        // and 1, 2 and 3 in the set texts.
        a = Block("A", {0.0f, 0.0f}, 100.0f, 100.0f);
        b = Block("B", {100.0f, 0.0f}, 100.0f, 100.0f);
        c = Block("C", {0.0f, 100.0f}, 200.0f, 50.0f);
        // A bar separates the blocks and a line break the rows of one block. The entries are thus
        // two by two, two by two and four by one cells, and on the board they leave the fourth row
        // free.
        Set(game, "Blocks Desc", "11" + kLine + "11|11" + kLine + "11|1111");
        Set(game, "Sets of blocks with events", sets);
    }
    // Discards what the activation logged and played. A test that wants the events of the set-up
    // itself calls Activate directly.
    void Start() {
        game->Activate();
        TakeLog();
        sounds.played.clear();
    }
    // The events of the log, without the framework's HUD and report lines.
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }
    static SDragGestureEventInfo Gesture(vec2 at) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = at;
        return info;
    }
    // Grabs the block at its own origin and leaves it in the hand, so that a test can look at the
    // state before the release.
    void Pick(const std::shared_ptr<CMinigameObject>& block) {
        SDragGestureEventInfo info = Gesture(block->GetPositionAbsolute());
        block->HandleDragStart(info);
    }
    // The update comes first, since it carries the block to the point where the end then tries to
    // place it.
    void Release(const std::shared_ptr<CMinigameObject>& block, vec2 to) {
        SDragGestureEventInfo info = Gesture(to);
        block->HandleDragUpdate(info);
        block->HandleDragEnd(info);
    }
    void Drag(const std::shared_ptr<CMinigameObject>& block, vec2 to) {
        Pick(block);
        Release(block, to);
    }
    // The authored world point of a block of the container.
    static vec2 Home(float x, float y) { return {100.0f + x, 100.0f + y}; }
    // Gives a cell as column and row, not a world point; it is unset while the block is off the
    // board.
    vec2 At(int index) const { return game->GetBlockPositions()[static_cast<std::size_t>(index)]; }

    RecordingSoundHook sounds;
    std::shared_ptr<CShapesFitMinigame> game;
    std::shared_ptr<CWidget> board;
    std::shared_ptr<CWidget> blocks;
    std::shared_ptr<CMinigameObject> a, b, c;
};

TEST_F(ShapesFitTest, TheFirstStartCollectsTheBlocksRemembersTheirPlacesAndLaysThemAlongTheHomes) {
    ThreeBlocks();
    // Three blocks along two homes: a third of the way along the wide one, at the start and
    // two thirds down the tall one.
    auto homes = Area("Homes", {600.0f, 50.0f}, 0.0f, 0.0f, game);
    Area("Wide", {0.0f, 0.0f}, 300.0f, 30.0f, homes);
    Area("Tall", {0.0f, 100.0f}, 30.0f, 600.0f, homes);
    // The children's positions are relative to this widget, so the wide home starts at world (600,
    // 50) and the tall one at (600, 150).
    Set(game, "Blocks home parent", Ref(homes));
    game->Activate();
    // The home parent is a widget too: it is the first home, of no size.
    ASSERT_EQ(game->GetHomes().size(), 3u);
    ASSERT_EQ(game->GetBlocks().size(), 3u);
    EXPECT_EQ(game->GetBlocks()[0], a);
    EXPECT_EQ(P(a->GetSavedPosition()), P(Home(0.0f, 0.0f)));
    EXPECT_EQ(P(c->GetSavedPosition()), P(Home(0.0f, 100.0f)));
    // t = 0.5, 1.5, 2.5 over three homes: the empty parent, a half of the wide one, a half of
    // the tall one.
    EXPECT_EQ(P(a->GetPositionAbsolute()), P({600.0f, 50.0f}));
    // The whole part of t chooses the home and the fraction the way along its longer side. For b,
    // t = 1.5 means the home with index 1 and 600 + 0.5 * 300 = 750; for c, t = 2.5 gives 150 +
    // 0.5 * 600 = 450 down the tall one.
    EXPECT_EQ(P(b->GetPositionAbsolute()), P({750.0f, 50.0f}));
    EXPECT_EQ(P(c->GetPositionAbsolute()), P({600.0f, 450.0f}));
    EXPECT_FALSE(game->GetOwningHierarchy()->FindObjectByPath("Game.Homes.Wide.dummyObject"));
    EXPECT_EQ(game->GetBlockPositions().size(), 3u);
    for (const vec2& at : game->GetBlockPositions())
        EXPECT_TRUE(ShapeGrid::IsUnset(at));
    EXPECT_TRUE(a->GetExpectDrag());
    EXPECT_EQ(a->GetOverCursor(), CMinigameObject::kCursorHand);
}

TEST_F(ShapesFitTest, HomePositionsSpreadEvenlyAndWithoutHomesAllBlocksStartAtTheCentre) {
    ThreeBlocks();
    // A plain object and not a widget, so the parent is no home itself and only its two children
    // count.
    auto homes = Make<CHierarchyObject>("Homes", game);
    Area("H0", {600.0f, 0.0f}, 300.0f, 10.0f, homes);
    Area("H1", {600.0f, 300.0f}, 300.0f, 10.0f, homes);
    Set(game, "Blocks home parent", Ref(homes));
    game->Activate();
    ASSERT_EQ(game->GetHomes().size(), 2u);
    // With two homes for three blocks, t = (i + 0.5) * 2 / 3 gives 0.33, 1 and 1.67. That is a
    // third along the first home, the start of the second, and two thirds along the second, x =
    // 700, 600 and 800.
    EXPECT_EQ(P(a->GetPositionAbsolute()), P({700.0f, 0.0f}));
    EXPECT_EQ(P(b->GetPositionAbsolute()), P({600.0f, 300.0f}));
    EXPECT_EQ(P(c->GetPositionAbsolute()), P({800.0f, 300.0f}));

    Set(game, "Blocks home parent", "");
    // A second set-up rebuilds the list of homes. With none left, the position falls back to the
    // middle of the 1024 by 768 game.
    game->InitMinigame();
    EXPECT_EQ(P(game->GetHomePosition(0)), P({512.0f, 384.0f}));
}

TEST_F(ShapesFitTest, TheSetUpWiresDragsEverywhereAndGrabsOnlyOnTheDesktop) {
    ThreeBlocks();
    // The platform is read while the set-up wires the blocks, so it has to be chosen before the
    // activation.
    core.platformIndex = 3;
    game->Activate();
    EXPECT_TRUE(a->FindTrigger("OnDragStart"));
    EXPECT_TRUE(a->FindTrigger("OnDragCancel"));
    EXPECT_FALSE(a->FindTrigger("OnGrabStart"));

    // A second game is needed because the blocks of the first are already wired for the other
    // platform.
    const auto other = Make<CShapesFitMinigame>("Other");
    const auto box = Make<CWidget>("Box", other);
    const auto piece = Make<CMinigameObject>("Piece", box);
    Set(other, "Blocks", Ref(box));
    core.platformIndex = 0;
    other->Activate();
    EXPECT_TRUE(piece->FindTrigger("OnGrabStart"));
    EXPECT_TRUE(piece->FindTrigger("OnGrabEnd"));
    EXPECT_TRUE(piece->FindTrigger("OnGrabCancel"));
}

TEST_F(ShapesFitTest, APickedBlockPlaysTheHoldScenarioOnItselfAndAReleaseRewindsIt) {
    ThreeBlocks();
    auto hold = Make<CScenario>("Hold");
    // The forced time of 10 keeps the scenario running well beyond the few frames of this test, so
    // only the release can stop it.
    hold->SetForcedTime(10.0f);
    hold->SetBit(CScenario::kForceTime, true);
    auto first = Make<CTrack>("T1", hold);
    auto second = Make<CTrack>("T2", hold);
    Set(game, "Hold block scenario", Ref(hold));
    auto label = Make<CWidget>("Label", b);
    Start();
    Pick(b);
    EXPECT_EQ(game->GetBlockInHand(), b);
    // The tracks are made without a target; the pick-up points each of them at the block in the
    // hand, which lets one scenario serve all blocks.
    EXPECT_EQ(first->GetTargetObject(), b);
    EXPECT_EQ(second->GetTargetObject(), b);
    EXPECT_TRUE(hold->IsPlaying());
    EXPECT_FALSE(label->IsVisible()) << "a picked block hides its widget children";
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick"}));
    // The last child is the front one. Block c was made after b, so b is there only because the
    // pick-up moved it.
    EXPECT_EQ(blocks->GetChildren().back(), b.get()) << "brought to the front";
    RunFrames(3);
    game->ReleaseCursorObject();
    EXPECT_FALSE(game->GetBlockInHand());
    EXPECT_FALSE(hold->IsPlaying());
    // Stopping is not enough: the time returns to 0, so the next pick-up starts the scenario from
    // its beginning.
    EXPECT_EQ(hold->GetTime(), 0.0f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick", "drop"}));
    // Picking the block in the hand again only renews its grab point; a second block
    // releases the first.
    Pick(a);
    a->SetPositionAbsolute({700.0f, 700.0f});
    Pick(a);
    EXPECT_EQ(P(game->GetGrabPoint()), P({700.0f, 700.0f}));
    Pick(c);
    EXPECT_EQ(game->GetBlockInHand(), c);
    // The second pick of a adds no sound. Picking c adds two, the drop of a and then its own pick.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick", "drop", "pick", "drop", "pick"}));
}

// One drag: the block is put at the first point, the pointer ends at the second, and the third is
// where the block must rest.
struct SDropCase {
    const char* what;
    vec2 from;
    vec2 to;
    vec2 expected;
};

TEST_F(ShapesFitTest, ADropOffTheBoardRestsAtTheFirstFreePointBackAlongTheDragAndStaysInTheHand) {
    ThreeBlocks();
    // A closed area around (700, 400), 100 wide and 100 high.
    Set(game, "Closed area 2", Ref(Area("Closed", {650.0f, 350.0f}, 100.0f, 100.0f)));
    Start();
    // The last three cases end at limits and not at steps back along the drag. The 160 long drag
    // to 760 has steps of 8, which cannot reach 693; that is 75 above the game's lower edge at
    // 768.
    const std::vector<SDropCase> cases = {
        {"free space keeps the point", {500.0f, 400.0f}, {520.0f, 410.0f}, {520.0f, 410.0f}},
        // From (500, 400) to (700, 400): P steps back 10 a time, B (20 % back in y) is P
        // itself here and A lies 40 back in x: A = (640, 400) at i = 2 is the first free point.
        {"inside a closed area", {500.0f, 400.0f}, {700.0f, 400.0f}, {640.0f, 400.0f}},
        {"below the bottom border", {500.0f, 600.0f}, {500.0f, 760.0f}, {500.0f, 693.0f}},
        {"off the left edge", {50.0f, 400.0f}, {-30.0f, 400.0f}, {0.0f, 400.0f}},
        {"off the top edge", {500.0f, 30.0f}, {500.0f, -20.0f}, {500.0f, 0.0f}},
    };
    for (const SDropCase& drop : cases) {
        // Moved before the pick-up, because the way back along the drag is measured from where the
        // block was grabbed.
        a->SetPositionAbsolute(drop.from);
        Drag(a, drop.to);
        EXPECT_EQ(P(a->GetPositionAbsolute()), P(drop.expected)) << drop.what;
        EXPECT_EQ(game->GetBlockInHand(), a) << drop.what << ": a failed placement keeps the block in hand";
        EXPECT_TRUE(ShapeGrid::IsUnset(At(0)));
        EXPECT_EQ(a->GetParent(), board) << "without an unmatched widget the board takes it";
    }
    // Each failed drop leaves a in the hand, so the next pick only renews its grab point. The drop
    // sound belongs to a release, and none happens in the whole loop.
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "drop"), 0);
}

TEST_F(ShapesFitTest, ADropInAClosedAreaTriesTwentyPercentBackInYThenInXAtEachStep) {
    ThreeBlocks();
    // A drag from (400, 500) to (600, 700) ends in a closed square (550..650, 650..750).
    Set(game, "Closed area 1", Ref(Area("Closed", {550.0f, 650.0f}, 100.0f, 100.0f)));
    // Without this the bottom limit would be y = 693, as in the cases of the test before, and the
    // pointer's y = 700 would lie beyond it.
    Set(game, "Bottom border", "0");
    Start();
    a->SetPositionAbsolute({400.0f, 500.0f});
    // The drag covers 200 on each axis, so a step is 10 and the twenty percent offset is 40. The
    // order of the tries matters: at the third step the point moved back in y is free, so the one
    // moved back in x is not used.
    Drag(a, {600.0f, 700.0f});
    // At i = 0, P = (600, 700) is closed; B = (600, 660) too; A = (560, 700) too. At i = 1,
    // P = (590, 690) closed, B = (590, 650) closed (edges included), A = (550, 690) closed.
    // At i = 2, P = (580, 680), B = (580, 640) is free.
    EXPECT_EQ(P(a->GetPositionAbsolute()), P({580.0f, 640.0f}));
}

TEST_F(ShapesFitTest, DropsOnTheBoardSnapAndTheAuthoredPlaceMovesTheBlockUnderTheBoard) {
    ThreeBlocks();
    auto unmatched = Area("Unmatched", {100.0f, 100.0f}, 0.0f, 0.0f, game);
    Set(game, "Unmatched Pieces Board Rect", Ref(unmatched));
    Start();
    // Square B on the left half of the third and fourth rows: it fits, not at its place.
    Drag(b, {112.0f, 219.0f});
    // The drop lies (12, 119) from the board's corner, or (0.24, 2.38) cells, and the nearest cell
    // is (0, 2).
    EXPECT_EQ(P(At(1)), P({0.0f, 2.0f}));
    EXPECT_EQ(P(b->GetPositionAbsolute()), P({100.0f, 200.0f}));
    // The authored cell of b is (2, 0), so it goes to the widget for unmatched pieces and not
    // under the board.
    EXPECT_EQ(b->GetParent(), unmatched);
    EXPECT_FALSE(game->GetBlockInHand());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick", "drop"}));
    // Square A overlapping it fails and stays in the hand; beside it, at its own place, it
    // goes under the board.
    Drag(a, {120.0f, 215.0f});
    // The offset (20, 115) also rounds to cell (0, 2), which b holds already.
    EXPECT_TRUE(ShapeGrid::IsUnset(At(0)));
    EXPECT_EQ(game->GetBlockInHand(), a);
    // A point 20 left of the board is still accepted: -0.4 of a cell rounds to column 0. The cell
    // is the authored one of a, so this time the board becomes the parent.
    Drag(a, Home(-20.0f, 10.0f));
    EXPECT_EQ(P(At(0)), P({0.0f, 0.0f}));
    EXPECT_EQ(a->GetParent(), board);
    EXPECT_TRUE(game->IsBlockOnTarget(a));
    EXPECT_FALSE(game->IsBlockOnTarget(b)) << "on the board, not at its place";
}

TEST_F(ShapesFitTest, SetsFireWhenTheirBlocksReachTheirPlacesAndAgainWhenOneLeaves) {
    // One set to a line, its block numbers counted from 1 and separated by commas. The sets are
    // "1,2", then "9,0" with numbers outside 1 to 3, six times "1", and "3" as the ninth.
    ThreeBlocks("1,2" + kLine + "9,0" + kLine + "1" + kLine + "1" + kLine + "1" + kLine + "1" + kLine + "1" +
                kLine + "1" + kLine + "3");
    // Activated directly, because Start would throw away the event that the second set fires
    // during the set-up.
    game->Activate();
    // Set 2 names no block: on target at once. Set 9 is never looked at.
    EXPECT_EQ(Events(), (GameKitLog{"OnValidSet_2"}));
    ASSERT_EQ(game->GetSets().size(), 9u);
    for (auto [block, x, y] : {std::tuple{a, 0.0f, 0.0f}, std::tuple{b, 100.0f, 0.0f}, std::tuple{c, 0.0f, 100.0f}}) {
        // Five units off on each axis is a tenth of a cell, so each block still snaps to its
        // authored cell.
        Drag(block, Home(x + 5.0f, y + 5.0f));
    }
    // The drops fire these events without an update. Block a completes sets 3 to 8 on its own, and
    // set 1 has to wait for b, so it comes last.
    EXPECT_EQ(Events(), (GameKitLog{"OnValidSet_3", "OnValidSet_4", "OnValidSet_5", "OnValidSet_6", "OnValidSet_7",
                                     "OnValidSet_8", "OnValidSet_1"}));
    // Index 8 is the ninth set. Its only block, c, is at its place, yet the set is not marked
    // valid.
    EXPECT_FALSE(game->GetSets()[8].valid);
    EXPECT_FALSE(game->IsFinished()) << "no update has run the win test yet";
    // Picking a block of a valid set fires its invalid event; back at its place, valid.
    Pick(b);
    // Sets 3 to 8 hold only a, so picking b breaks set 1 and no other.
    EXPECT_EQ(Events(), (GameKitLog{"OnInvalidSet_1"}));
    game->Update(kFrameTime);
    EXPECT_FALSE(game->IsFinished()) << "a block in the hand";
    Release(b, Home(100.0f, 0.0f));
    EXPECT_EQ(Events(), (GameKitLog{"OnValidSet_1"}));
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ASkipGlidesTheBlocksForASecondThenFinishesWithEverySetValid) {
    ThreeBlocks("1,2,3");
    Start();
    // The skip starts with a block in the hand, so it has to let go of it before it can glide the
    // blocks.
    Pick(a);
    game->Skip();
    EXPECT_FALSE(game->GetBlockInHand());
    EXPECT_FALSE(a->GetExpectDrag());
    EXPECT_FALSE(game->IsFinished());
    // These frames cover about half of the glide, and the 40 that follow carry it past its end.
    // Unlike the other puzzle, the finish waits for the blocks to arrive.
    RunFrames(32);
    EXPECT_FALSE(game->IsFinished()) << "half-way";
    RunFrames(40);
    ASSERT_TRUE(game->IsFinished());
    EXPECT_EQ(P(a->GetPositionAbsolute()), P(Home(0.0f, 0.0f)));
    EXPECT_EQ(P(c->GetPositionAbsolute()), P(Home(0.0f, 100.0f)));
    EXPECT_EQ(a->GetParent(), board);
    // A skip records (0, 0) for each block, also for b and c, whose cells are (2, 0) and (0, 2).
    // After a skip the entries only mean that a block is placed; they do not say where.
    for (const vec2& at : game->GetBlockPositions())
        EXPECT_EQ(P(at), P({0.0f, 0.0f}));
    EXPECT_EQ(a->GetOverCursor(), 0);
    const GameKitLog events = TakeLog();
    // The log is searched and not compared as a whole, since running frames can add other lines.
    EXPECT_NE(std::find(events.begin(), events.end(), "OnValidSet_1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "OnFinished"), events.end());
}

TEST_F(ShapesFitTest, ASavedGameResumesItsBlocksAndFiresTheValidSetsAgain) {
    ThreeBlocks("1");
    Start();
    Drag(a, Home(0.0f, 0.0f));
    // Placed on the board but not at its own place, so the save holds a block on target, one
    // elsewhere on the board and one off it.
    Drag(b, Home(0.0f, 100.0f));
    EXPECT_EQ(Events(), (GameKitLog{"OnValidSet_1"}));

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CShapesFitMinigame>(copy->FindObjectByPath("Game"));
    ASSERT_TRUE(loaded);
    // The loaded game is not at its first start, so the set-up keeps the placements and does not
    // lay the blocks along the homes again.
    EXPECT_FALSE(loaded->IsFirstTimeInitialized());
    loaded->InitMinigame();
    // The set was valid when saved and is announced again by the set-up, without any drop.
    EXPECT_EQ(Events(), (GameKitLog{"OnValidSet_1"}));
    ASSERT_EQ(loaded->GetBlocks().size(), 3u);
    EXPECT_EQ(P(loaded->GetBlockPositions()[0]), P({0.0f, 0.0f}));
    EXPECT_EQ(P(loaded->GetBlockPositions()[1]), P({0.0f, 2.0f}));
    EXPECT_TRUE(ShapeGrid::IsUnset(loaded->GetBlockPositions()[2]));
    // The parent is saved too, so a block that reached its place is still under the board.
    EXPECT_EQ(loaded->GetBlocks()[0]->GetParent()->GetName(), "Board");
    EXPECT_EQ(P(loaded->GetBlocks()[0]->GetSavedPosition()), P(Home(0.0f, 0.0f)));
}

TEST_F(ShapesFitTest, ForeignSendersAndLateDropsMoveNothing) {
    ThreeBlocks();
    auto stranger = Make<CMinigameObject>("Stranger", game);
    Start();
    // An unknown block gives INT_MAX and not -1, so a check for an index below the number of
    // blocks turns it away as well.
    EXPECT_EQ(game->IndexOfBlock(stranger), INT_MAX);
    game->OnBlockPickUp(SEventCallInfo{stranger});
    // The board is no minigame object at all, so this sender is of the wrong type, while the one
    // before is of the right type but not among the game's blocks.
    game->OnBlockPickUp(SEventCallInfo{board});
    EXPECT_FALSE(game->GetBlockInHand());
    // Above the board on purpose: were the drop accepted, the block would snap to a cell and
    // change its parent.
    stranger->SetPositionAbsolute({150.0f, 150.0f});
    game->OnBlockDrop(SEventCallInfo{stranger});
    EXPECT_EQ(P(stranger->GetPositionAbsolute()), P({150.0f, 150.0f}));
    EXPECT_EQ(stranger->GetParent(), game);
    game->Finish();
    EXPECT_TRUE(game->IsFinished());
    a->SetPositionAbsolute({700.0f, 400.0f});
    // Called as a handler, since the finished game no longer lets its blocks be dragged.
    game->OnBlockDrop(SEventCallInfo{a});
    EXPECT_EQ(P(a->GetPositionAbsolute()), P({700.0f, 400.0f})) << "no block moves after the finish";
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(ShapesFitTest, AShortBlocksDescLeavesTheBlockWithoutCellsAndNoWinUnplaced) {
    ThreeBlocks();
    // Gives an entry for the first block only. The grids are filled up to the number of blocks, so
    // the arrays keep one index for each block.
    Set(game, "Blocks Desc", "11" + kLine + "11");
    Start();
    ASSERT_EQ(game->GetBlockGrids().size(), 3u);
    EXPECT_EQ(game->GetBlockGrids()[2].GetWidth(), 0);
    ASSERT_EQ(game->GetBlockPositions().size(), 3u);
    Drag(a, Home(0.0f, 0.0f));
    Drag(b, Home(100.0f, 0.0f));
    game->Update(kFrameTime);
    EXPECT_FALSE(game->IsFinished()) << "the third block is still off the board";
    // The authored place of c is (0, 100), yet the game finishes with it one row lower. The win
    // here asks only that each block is on the board and none is in the hand, and a block without
    // cells overlaps nothing.
    Drag(c, Home(0.0f, 150.0f));
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ShapesFitTest, ABoardWithoutCellsTakesNoBlockAndNoBlocksFinishAtOnce) {
    ThreeBlocks();
    // Only a line break, so the rows hold no cell and even a block dropped at its authored place
    // finds no room.
    Set(game, "Board Desc", kLine);
    Start();
    Drag(a, Home(0.0f, 0.0f));
    EXPECT_TRUE(ShapeGrid::IsUnset(At(0)));
    EXPECT_EQ(game->GetBlockInHand(), a);

    // With no container set there are no blocks, so none is unplaced and the first update finishes
    // the game.
    const auto empty = Make<CShapesFitMinigame>("Empty");
    empty->Activate();
    EXPECT_TRUE(empty->GetBlockPositions().empty());
    empty->Update(kFrameTime);
    EXPECT_TRUE(empty->IsFinished());
}

} // namespace
} // namespace Velto::Test
