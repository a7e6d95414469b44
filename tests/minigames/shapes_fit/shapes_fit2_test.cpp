// The second shapes-fit puzzle without the demo: a board of 3 x 3 cells of 50 at (100, 100),
// three bars authored on its rows in a container of the board's frame, block sets beside
// them; driven by the blocks' own gesture hooks.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/shapes_fit/shapes_fit2_block.h"
#include "minigames/shapes_fit/shapes_fit2_block_set.h"
#include "minigames/shapes_fit/shapes_fit2_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/input_doubles.h"
#include "widgets/widget.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Points are compared as text with two decimals, so rounding left by the 0.95 factors vanishes:
// 689.9999 and 690 both print 690.00. A tiny negative value prints as -0.00 and does not match
// 0.00.
std::string Pt(const vec2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f", v.x, v.y);
    return text;
}

class ShapesFit2Test : public MinigameKit {
protected:
    void SetUp() override {
        CShapesFit2Minigame::StaticClassInfo();
        CShapesFit2Block::StaticClassInfo();
        CShapesFit2BlockSet::StaticClassInfo();
        MinigameKit::SetUp();
        manager = std::make_shared<RecordingWidgetsInputManager>();
        input = std::make_shared<FakeInput>(manager);
        // The manager is kept beside the input so that a test can count the cancel requests that
        // reach it through the game.
        core.input = input;
        game = Make<CShapesFit2Minigame>("Game");
        game->SetWidth(1024.0f);
        game->SetHeight(768.0f);
        board = Area("Board", {100.0f, 100.0f}, 150.0f, 150.0f, game);
        // The container shares the board's corner, so a bar's local position is also its offset on
        // the board: (0, 50) lies at world (100, 150), the second row.
        pieces = Area("Pieces", {100.0f, 100.0f}, 0.0f, 0.0f, game);
        SetText(game, "Board Rect Widget", FormatGuid(board->GetGuid()));
        // The doubled backslash leaves the two characters backslash and n in the text. Three rows
        // of three cells on a board of 150 give cells of 50.
        SetText(game, "Board Descriptor", "111\\n111\\n111");
        SetText(game, "Sound on block pick up", "pick");
        SetText(game, "Sound on block drop", "drop");
        LogEvent(game, "OnFinished");
        for (int i = 0; i < 3; ++i)
            bars[static_cast<std::size_t>(i)] = Bar("Bar" + std::to_string(i), {0.0f, 50.0f * static_cast<float>(i)});
    }
    // A fatal assertion leaves only this helper, not the test that called it. After a misspelt
    // field name the test runs on with that field unset, so the first failure reported is the one
    // to read.
    static void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    std::shared_ptr<CWidget> Area(const std::string& name, vec2 at, float w, float h,
                                  const std::shared_ptr<CHierarchyObject>& parent) {
        auto area = Make<CWidget>(name, parent);
        area->SetPosition(at);
        area->SetWidth(w);
        area->SetHeight(h);
        return area;
    }
    // The descriptor must be set before OnLoaded, because the block reads its grid at that call.
    // Set later, the text would leave the block without the three cells that the placement tests
    // rely on.
    std::shared_ptr<CShapesFit2Block> Bar(const std::string& name, vec2 at) {
        auto block = Make<CShapesFit2Block>(name, pieces);
        block->SetWidth(150.0f);
        block->SetHeight(50.0f);
        block->SetPosition(at);
        SetText(block, "Block Descriptor", "111");
        block->OnLoaded();
        return block;
    }
    // Joins the GUIDs with a bar between them, so two entries give "g0|g1" and an empty list gives
    // an empty text. The labels carry the set's name, which tells apart the events of several sets
    // in one log.
    std::shared_ptr<CShapesFit2BlockSet> Set(const std::string& name, const std::vector<std::string>& guids) {
        auto set = Make<CShapesFit2BlockSet>(name, game);
        std::string text;
        for (const std::string& guid : guids)
            text += (text.empty() ? "" : "|") + guid;
        SetText(set, "Set of blocks", text);
        LogEvent(set, "OnSetValid")->label = name + " valid";
        LogEvent(set, "OnSetInvalid")->label = name + " invalid";
        return set;
    }
    static std::string G(const std::shared_ptr<CHierarchyObject>& object) { return FormatGuid(object->GetGuid()); }
    // The log and the sounds are cleared after the activation, so a test sees only what its own
    // actions cause. Sets and areas have to exist before this call to take part in the set-up.
    void Start() {
        game->Activate();
        TakeLog();
        sounds.played.clear();
    }
    // Taking the log also empties it, so each call returns the lines since the last one. Both
    // words need their own search: "Pair invalid" does not contain " valid", because the space
    // stands before "in". Lines beginning with "On" are events without a label of their own.
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0 || line.find(" valid") != std::string::npos ||
                line.find(" invalid") != std::string::npos)
                events.push_back(line);
        return events;
    }
    static void Drag(const std::shared_ptr<CShapesFit2Block>& block, vec2 to) {
        SDragGestureEventInfo info;
        info.source = 1;
        // Starting at the block's own position puts the pointer on the block's origin, so the
        // later points can be read as block positions.
        info.position = block->GetPositionAbsolute();
        block->HandleDragStart(info);
        info.position = to;
        block->HandleDragUpdate(info);
        block->HandleDragEnd(info);
    }
    // A drag whose block comes to rest at the point: the pointer goes a twentieth further.
    static void DragTo(const std::shared_ptr<CShapesFit2Block>& block, vec2 rest) {
        const vec2 s = block->GetPositionAbsolute();
        // Inverts the five percent shortfall of a drop. To rest at x = 690 from 500 the pointer
        // goes to 500 + 190 / 0.95 = 700. The start must be read before the drag moves the block.
        Drag(block, {s.x + (rest.x - s.x) / 0.95f, s.y + (rest.y - s.y) / 0.95f});
    }
    // The bar's authored world point.
    static vec2 Row(int i) { return {100.0f, 100.0f + 50.0f * static_cast<float>(i)}; }
    // Looks up a bar that SetUp made; the overload taking a name creates a further block instead.
    std::shared_ptr<CShapesFit2Block> Bar(int i) const { return bars[static_cast<std::size_t>(i)]; }

    RecordingSoundHook sounds;
    std::shared_ptr<RecordingWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CShapesFit2Minigame> game;
    std::shared_ptr<CWidget> board;
    std::shared_ptr<CWidget> pieces;
    // The index is also the authored row, which is why Row(i) is the target of bar i.
    std::array<std::shared_ptr<CShapesFit2Block>, 3> bars;
};

TEST_F(ShapesFit2Test, TheFirstStartFindsBlocksAndSetsBelowTheGameAndScattersTheBlocksAlongTheHome) {
    auto homes = Make<CHierarchyObject>("Homes", game);
    Area("Strip", {600.0f, 50.0f}, 300.0f, 20.0f, homes);
    SetText(game, "Blocks home parent", G(homes));
    Set("S", {G(Bar(0))});
    // A fixed seed repeats the same scatter on each run. The checks below still use the strip's
    // range and not exact points.
    EngineSeedRand(5);
    game->Activate();
    ASSERT_EQ(game->GetBlocks().size(), 3u);
    ASSERT_EQ(game->GetSets().size(), 1u);
    EXPECT_EQ(game->GetBoardGrid().GetWidth(), 3);
    for (int i = 0; i < 3; ++i) {
        // The saved position is the authored world point, taken before the scatter moves the
        // block; it is what later counts as the block's own place.
        EXPECT_EQ(Pt(Bar(i)->GetSavedPosition()), Pt(Row(i)));
        EXPECT_EQ(Bar(i)->GetGame(), game);
        EXPECT_TRUE(Bar(i)->GetExpectDrag());
        EXPECT_TRUE(ShapeGrid::IsUnset(Bar(i)->GetBoardCoordinates()));
        // The strip is wider than it is high, so blocks spread along x between 600 and 900 and
        // keep its top edge, y = 50.
        const vec2 at = Bar(i)->GetPositionAbsolute();
        EXPECT_EQ(at.y, 50.0f);
        EXPECT_GE(at.x, 600.0f);
        EXPECT_LT(at.x, 900.0f);
    }
    EXPECT_EQ(Bar(0)->GetOverCursor(), CMinigameObject::kCursorHand);
}

TEST_F(ShapesFit2Test, ThreeHomesReceiveAQuarterAHalfAndAQuarterOfTheBlocks) {
    auto homes = Make<CHierarchyObject>("Homes", game);
    Area("Left", {0.0f, 700.0f}, 10.0f, 60.0f, homes);
    Area("Middle", {400.0f, 700.0f}, 10.0f, 60.0f, homes);
    Area("Right", {800.0f, 700.0f}, 10.0f, 60.0f, homes);
    SetText(game, "Blocks home parent", G(homes));
    // With the three bars of SetUp there are 403 blocks, so the expected shares are about 101, 201
    // and 101. If each block draws its home independently, the spread is near 9 or 10 blocks, and
    // the tolerance of 30 is about three times that.
    for (int i = 0; i < 400; ++i)
        Bar("Extra" + std::to_string(i), {0.0f, 0.0f});
    EngineSeedRand(11);
    game->Activate();
    std::array<int, 3> counts{};
    for (const auto& block : game->GetBlocks()) {
        const float x = block->GetPositionAbsolute().x;
        // The limits 200 and 600 lie half-way between the homes at 0, 400 and 800.
        ++counts[x < 200.0f ? 0 : x < 600.0f ? 1 : 2];
        // Tall homes: along x = 0 of the home.
        EXPECT_TRUE(x == 0.0f || x == 400.0f || x == 800.0f) << x;
    }
    EXPECT_NEAR(counts[0], 101, 30);
    EXPECT_NEAR(counts[1], 201, 30);
    EXPECT_NEAR(counts[2], 101, 30);
}

TEST_F(ShapesFit2Test, ADropRestsFivePercentShortOfThePointerAndADropAtThePickUpMovesNothing) {
    Start();
    Bar(0)->SetPositionAbsolute({500.0f, 500.0f});
    Drag(Bar(0), {700.0f, 600.0f});
    // The drag covers (200, 100), and 95 percent of it is (190, 95), which added to (500, 500)
    // gives (690, 595).
    EXPECT_EQ(Pt(Bar(0)->GetPositionAbsolute()), Pt({690.0f, 595.0f}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"pick", "drop"}));
    EXPECT_TRUE(game->GetBlockMoved());
    // The drop only raises the flag; the next update consumes it. Without this update the check
    // after the second drag would see the flag of the first.
    game->Update(kFrameTime);
    EXPECT_FALSE(game->GetBlockMoved());

    const vec2 here = Bar(0)->GetPositionAbsolute();
    Drag(Bar(0), here);
    EXPECT_EQ(Pt(Bar(0)->GetPositionAbsolute()), Pt(here));
    EXPECT_FALSE(game->GetBlockMoved()) << "no win test after a drop where the block was";
}

TEST_F(ShapesFit2Test, ADropInAClosedAreaWalksBackAlongTheDragAndStaysUnplacedOffTheBoard) {
    auto closed = Make<CHierarchyObject>("Closed", game);
    Area("Area", {650.0f, 350.0f}, 100.0f, 100.0f, closed);
    SetText(game, "Closed area parent", G(closed));
    Start();
    Bar(1)->SetPositionAbsolute({500.0f, 400.0f});
    // The drag is 200 long, so one step back of five percent is 10. The area spans x from 650 to
    // 750, and y = 400 lies inside it throughout.
    Drag(Bar(1), {700.0f, 400.0f});
    // Candidates 690, 680, ..., 650 lie in the area (edges included); 640 is the first free.
    EXPECT_EQ(Pt(Bar(1)->GetPositionAbsolute()), Pt({640.0f, 400.0f}));
    EXPECT_TRUE(ShapeGrid::IsUnset(Bar(1)->GetBoardCoordinates()));
    // Partly off the board: it stays where it rests.
    Drag(Bar(1), {210.0f, 110.0f});
    // From (640, 400) the rest point is (231.5, 124.5). The bar would reach x = 381.5 while the
    // board ends at 250, so it gets no coordinates.
    EXPECT_TRUE(ShapeGrid::IsUnset(Bar(1)->GetBoardCoordinates()));
}

TEST_F(ShapesFit2Test, ACancelPutsTheBlockBackWithItsCoordinatesAndAGrabEndDropsAtThePointer) {
    Start();
    Drag(Bar(2), {105.0f, 205.0f});
    // Board coordinates give the column first and then the row, so (0, 2) is the left cell of the
    // third row.
    ASSERT_EQ(Pt(Bar(2)->GetBoardCoordinates()), Pt({0.0f, 2.0f}));
    const vec2 placed = Bar(2)->GetPositionAbsolute();
    // The hooks are called one at a time here, because Drag has no cancel and the state between
    // pick-up and end is what matters.
    SDragGestureEventInfo drag;
    drag.position = placed;
    Bar(2)->HandleDragStart(drag);
    EXPECT_TRUE(ShapeGrid::IsUnset(Bar(2)->GetBoardCoordinates())) << "a picked block is off the board";
    drag.position = {600.0f, 600.0f};
    Bar(2)->HandleDragUpdate(drag);
    // The update has carried the block far away, so the cancel has to restore both the position
    // and the coordinates that the pick-up cleared.
    Bar(2)->HandleDragCancel(drag);
    EXPECT_EQ(Pt(Bar(2)->GetPositionAbsolute()), Pt(placed));
    EXPECT_EQ(Pt(Bar(2)->GetBoardCoordinates()), Pt({0.0f, 2.0f}));

    // A touch grab: highlighted while held, placed at the pointer on its end.
    SGrabGestureEventInfo grab;
    grab.source = 8;
    grab.button = 3;
    grab.position = Bar(0)->GetPositionAbsolute();
    grab.offset = {9.0f, 9.0f};
    Bar(0)->HandleGrabStart(grab);
    // The block takes the event by reference and zeroes its offset, so it is held by its origin
    // and not 9 units beside it.
    EXPECT_EQ(Pt(grab.offset), Pt({0.0f, 0.0f}));
    EXPECT_TRUE(Bar(0)->HasHighlighter());
    grab.position = {110.0f, 100.0f};
    Bar(0)->HandleGrabEnd(grab);
    EXPECT_EQ(Pt(Bar(0)->GetBoardCoordinates()), Pt({0.0f, 0.0f}));
    EXPECT_EQ(Pt(Bar(0)->GetPositionAbsolute()), Pt(Row(0)));
}

TEST_F(ShapesFit2Test, SetsFireOnThemselvesAndTheWinNeedsEveryBlockAtItsOwnPlace) {
    auto pair = Set("Pair", {G(Bar(0)), G(Bar(1))});
    auto second = Set("Second", {G(Bar(1))});
    // The second entry matches no object, so this set stays invalid even while bar 0 is at its
    // place.
    auto broken = Set("Broken", {G(Bar(0)), "2718281828:4590:4523:53:60:28:74:83:204:231:1"});
    Set("Empty", {});
    Start();
    // Bar 1 on row 0, bar 0 on row 1: both on the board, neither at its place.
    DragTo(Bar(1), Row(0));
    DragTo(Bar(0), Row(1));
    game->Update(kFrameTime);
    EXPECT_FALSE(game->IsFinished());
    // The bars have the same shape and both fit, but a set compares each block with its own
    // authored place.
    EXPECT_TRUE(Events().empty());
    // Bar 1 has to leave row 0 before bar 0 can land there, and that in turn frees row 1 for bar
    // 1.
    DragTo(Bar(1), {700.0f, 700.0f});
    DragTo(Bar(0), Row(0));
    DragTo(Bar(1), Row(1));
    game->Update(kFrameTime);
    EXPECT_EQ(Events(), (GameKitLog{"Pair valid", "Second valid"}));
    EXPECT_FALSE(broken->IsValid()) << "an entry that names no block is not on target";
    // Bar 1 leaves: both sets that hold it go invalid.
    DragTo(Bar(1), {700.0f, 700.0f});
    game->Update(kFrameTime);
    EXPECT_EQ(Events(), (GameKitLog{"Pair invalid", "Second invalid"}));
    DragTo(Bar(1), Row(1));
    DragTo(Bar(2), {101.0f, 199.0f});
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
    // Bar 1 came home before bar 2, yet its sets follow OnFinished. The drops therefore fire no
    // set events; the update runs the win test first and the sets after it.
    EXPECT_EQ(Events(), (GameKitLog{"OnFinished", "Pair valid", "Second valid"}));
    EXPECT_EQ(manager->cancelRequests, 1) << "the finish resets the input's gestures";
    EXPECT_FALSE(Bar(0)->GetExpectDrag());
    EXPECT_EQ(Bar(0)->GetOverCursor(), 0);
    EXPECT_TRUE(pair->IsValid() && second->IsValid());
}

TEST_F(ShapesFit2Test, AnAutoSolveFinishesAtOnceWhileTheBlocksGlideHome) {
    Set("All", {G(Bar(0)), G(Bar(1)), G(Bar(2))});
    Start();
    Bar(0)->SetPositionAbsolute({700.0f, 700.0f});
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    // The coordinates are set at once, while the world position catches up over the following
    // frames.
    EXPECT_EQ(Pt(Bar(0)->GetBoardCoordinates()), Pt({0.0f, 0.0f}));
    EXPECT_NE(Pt(Bar(0)->GetPositionAbsolute()), Pt(Row(0))) << "still on its way";
    // Enough frames to outlast the glide, so the exact end point can be checked.
    RunFrames(70);
    EXPECT_EQ(Pt(Bar(0)->GetPositionAbsolute()), Pt(Row(0)));
    game->Reset();
    EXPECT_TRUE(game->IsFinished()) << "the base reset changes nothing";
}

TEST_F(ShapesFit2Test, ALoadedGameKeepsItsBlocksAndFiresItsValidSetsAgain) {
    Set("Pair", {G(Bar(0)), G(Bar(1))});
    Start();
    DragTo(Bar(0), {600.0f, 600.0f});
    DragTo(Bar(0), Row(0));
    DragTo(Bar(1), Row(1));
    game->Update(kFrameTime);
    // This also empties the log, so the events read after the load come from the copy alone.
    EXPECT_EQ(Events(), (GameKitLog{"Pair valid"}));
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CShapesFit2Minigame>(copy->FindObjectByPath("Game"));
    ASSERT_TRUE(loaded);
    // The set-up runs again on the loaded game. It announces the set that is already valid, so
    // that listeners in the new hierarchy learn of it.
    loaded->InitMinigame();
    // The copy's actions have no labels.
    EXPECT_EQ(Events(), (GameKitLog{"OnSetValid"}));
    const auto bar = DynamicCast<CShapesFit2Block>(copy->FindObjectByPath("Game.Pieces.Bar1"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetGame(), loaded);
    // Bar 1 was saved on the second row, and its coordinates come back with it, without another
    // drop.
    EXPECT_EQ(Pt(bar->GetBoardCoordinates()), Pt({0.0f, 1.0f}));
    EXPECT_EQ(bar->GetGrid().GetWidth(), 3) << "the grid is read when the block is loaded";
    EXPECT_EQ(Pt(bar->GetSavedPosition()), Pt(Row(1)));
}

TEST_F(ShapesFit2Test, ABlockWithoutItsGameNeitherSoundsNorMoves) {
    auto stray = Bar("Stray", {0.0f, 0.0f});
    Start();
    // The set-up has already given the stray its game, so it is taken away again afterwards.
    stray->SetGame(nullptr);
    // A value no drag has produced, so any change made by the pick-up or the drop would show.
    stray->SetBoardCoordinates({1.0f, 1.0f});
    sounds.played.clear();
    Drag(stray, {500.0f, 500.0f});
    EXPECT_EQ(Pt(stray->GetBoardCoordinates()), Pt({1.0f, 1.0f}));
    // The update carries the block to the pointer itself. The five percent shortfall is missing
    // because the drop does nothing without a game.
    EXPECT_EQ(Pt(stray->GetPositionAbsolute()), Pt({500.0f, 500.0f}));
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(game->GetBlockMoved());
}

} // namespace
} // namespace Velto::Test
