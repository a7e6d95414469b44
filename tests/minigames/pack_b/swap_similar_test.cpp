// Swap similar without the demo: a board of tiles built by the minigame itself (3 x 3 cells of
// 50 x 50, pivots in the centres), their features set by the test, effect templates as hidden
// panels and stage scenarios of forced lengths. Swaps by the tiles' own click and drag
// handlers, the stages timed in frames of 1/64 s, the shuffle, reset, skip, save and load, and
// the editor's grid builder and drawing.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/swap_similar_minigame.h"
#include "reflection/field_property.h"
#include "scene/key.h"
#include "scene/scenario.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Tile = std::shared_ptr<CSwapSimilarMGElement>;

// The step between neighbouring slots, the same as the builder's default tile width. Slots lie at
// 25, 75, 125 and so on, values a float holds exactly, so computed cells can be compared with ==
// in SamePlace.
constexpr float kSwapCellSize = 50.0f;

// Writes through the reflected property, so whatever the minigame does on a changed field happens
// here too. A failed ASSERT leaves just this helper; the calling test goes on, with the failure
// recorded.
void SetFieldText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// The tile's scenarios sit in the groups "Highlights" and "Animations".
void ReferTo(const std::shared_ptr<CHierarchyObject>& object, const char* field,
             const std::shared_ptr<CHierarchyObject>& target) {
    // The group without a name is tried first, then the two named ones, and the first property
    // found is kept. A null target stores an empty GUID, which is how the tests clear a reference
    // again.
    auto property = object->FindProperty(field, "");
    for (const char* group : {"Highlights", "Animations"})
        if (!property)
            property = object->FindProperty(field, group);
    ASSERT_TRUE(property) << field;
    property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
}

// Exact comparison, with no tolerance: it is meant for tiles at rest, whose places were copied or
// are multiples of 25. Tiles in flight are checked with EXPECT_NEAR instead.
bool SamePlace(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

// Holds one new board per test, not yet activated. A test first sets features, fields and effects,
// then calls one of the three start helpers, because the start reads the shuffle steps and clones
// the templates. After that it drives the board by clicks, drags or TrySwap and lets frames run.
class SwapSimilarTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos are asked for before the kit's own SetUp and before the first object is
        // made, so a class without one ends the test here and not as a null board further down.
        for (const auto& info : {CSwapSimilarMinigame::StaticClassInfo(), CSwapSimilarMGElement::StaticClassInfo(),
                                 CScenario::StaticClassInfo(), CPanel::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CSwapSimilarMinigame>("Swap");
        // Records the event of this board, which Finishes counts. Tests that assign another board
        // to game do not log that one, so they look at IsFinished instead.
        LogEvent(game, "OnFinished");
    }
    // The tile of column c and row r, by the builder's name.
    Tile At(int c, int r) const {
        // The column comes first in the name, then a space and the row. The name belongs to the
        // tile and not to the cell: after a swap or a shuffle At(1, 0) still gives the same tile,
        // wherever it now lies.
        return DynamicCast<CSwapSimilarMGElement>(
            game->FindChild("SwapSimilarElement_" + std::to_string(c) + " " + std::to_string(r)));
    }
    // Collects the tiles from the children, in child order, so it serves before the start as well.
    // That order changes when a clicked tile is raised, so indices should not be carried across a
    // click.
    std::vector<Tile> Tiles() const {
        std::vector<Tile> tiles;
        for (CHierarchyObject* child : game->GetChildren())
            if (const Tile tile = DynamicCast<CSwapSimilarMGElement>(child->GetSelf()))
                tiles.push_back(tile);
        return tiles;
    }
    // Writes straight into the tile's list and not through its property. The list is therefore not
    // brought to the minigame's feature count, which lets a test leave it too short or too long.
    void Features(const Tile& tile, std::vector<std::int32_t> values) { tile->Features() = std::move(values); }
    // Every tile shares feature 7: any orthogonal neighbours swap.
    void AllSimilar() {
        for (const Tile& tile : Tiles())
            Features(tile, {7});
    }
    // A scenario as long as its one track: a key at the time.
    std::shared_ptr<CScenario> Timed(const std::string& name, float seconds) {
        // Builds the least that has a length: scenario, track, key. The lengths used, such as
        // 0.125 and 0.25, are exact in binary, so the computed duration can be compared without a
        // tolerance.
        const auto scenario = Make<CScenario>(name);
        const auto track = hierarchy->NewObject("Track", "CFireActionsTrack", scenario);
        const auto key = DynamicCast<CKey>(hierarchy->NewObject("Key", "CKeyFireAction", track));
        // EXPECT and a check by hand, because the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(key);
        if (key)
            key->SetTimeOffset(seconds);
        EXPECT_EQ(scenario->ComputeDuration(), seconds);
        return scenario;
    }
    // Hidden panels as the effect templates.
    void Effects() {
        // To be called before the start, since the tiles get their clones during activation. The
        // templates are members, so a test can refer later boards to the same two panels.
        selectedTemplate = Make<CPanel>("Sel");
        similarTemplate = Make<CPanel>("Sim");
        selectedTemplate->Hide();
        similarTemplate->Hide();
        ReferTo(game, "Selected FX", selectedTemplate);
        ReferTo(game, "Is Similar FX", similarTemplate);
    }
    // Seeded, then activated: the start hook shuffles.
    void Start(unsigned seed = 5) {
        // The seed has to come before Activate, which draws the shuffle; with the same seed and
        // the same board the test gets the same layout on each run.
        EngineSeedRand(seed);
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        TakeLog();
    }
    // Activated without a shuffle: the authored layout stays.
    void StartSolvedLayout() {
        // With no shuffle the tiles stand in their solution, yet the board is not finished by
        // that. It finishes when a swap brings the tiles back there, so swapping one pair twice is
        // enough to end it.
        SetFieldText(game, "Shuffle steps", "0");
        Start();
    }
    // Activated without a shuffle, the solution moved off the board: no arrival finishes.
    // The authored places are kept in home.
    void StartUnsolvable() {
        StartSolvedLayout();
        // Runs after the start, because the start records the skip positions that are copied into
        // home. With each solution at -999:-999 no layout counts as solved, so a test may swap a
        // pair back and go on with a board that still takes input.
        for (const Tile& tile : game->GetElements()) {
            home[tile.get()] = tile->GetSkipPosition();
            tile->SetSkipPosition({-999.0f, -999.0f});
        }
    }
    int Finishes() const {
        return static_cast<int>(std::count(log.begin(), log.end(), std::string("OnFinished")));
    }
    // Waits for the swap with its before and after stages, and for any tile still in flight. The
    // limit of 400 frames is 6.25 s; reaching it is no failure in itself, so a swap that never
    // ends shows up in the checks that follow.
    void RunUntilIdle(int limit = 400) {
        for (int frame = 0; frame < limit && (game->IsSwapPending() || AnyFlying()); ++frame)
            RunFrames(1);
    }
    bool AnyFlying() const {
        for (const Tile& tile : game->GetElements())
            if (tile->IsFlightActive())
                return true;
        return false;
    }
    // Not the opposite of NoneTakesInput: with some tiles locked and others not, both are false. A
    // half-locked board therefore fails whichever of the two a test expects.
    bool AllTakeInput() const {
        for (const Tile& tile : game->GetElements())
            if (tile->IsNoInput())
                return false;
        return true;
    }
    bool NoneTakesInput() const {
        for (const Tile& tile : game->GetElements())
            if (!tile->IsNoInput())
                return false;
        return true;
    }
    // Calls the tile's handler directly, with no hit test in between, so tiles that overlap cannot
    // take the click from one another.
    static void Click(const Tile& tile) { tile->MouseClick(0, {}); }
    // The tile dragged from its place to the point (in the board's space, which is the world's).
    void Drag(const Tile& tile, const vec2& to) {
        // A whole gesture in three events: start at the tile, one update half way, end at the
        // target. From 75:75 to 125:75 the update comes at 100:75. The start position stays as it
        // was while the current one moves on.
        SDragGestureEventInfo info;
        info.position = tile->GetPositionAbsolute();
        info.startPosition = info.position;
        tile->DragStart(info);
        info.position = {(info.position.x + to.x) / 2.0f, (info.position.y + to.y) / 2.0f};
        tile->DragUpdate(info);
        info.position = to;
        tile->DragEnd(info);
    }
    // The snake through the cells: consecutive cells are orthogonal neighbours.
    std::vector<vec2> SnakeCells(int columns, int rows) const {
        // Odd rows run backwards: with 3 columns, row 1 gives c = 2, 1, 0, so cell 3 lies right
        // below cell 2. The first cell is taken from the skip position of tile 0 0, because after
        // a shuffle the tile itself may lie elsewhere.
        std::vector<vec2> cells;
        const Tile origin = At(0, 0);
        const vec2 first = origin->GetSkipPosition();
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < columns; ++k) {
                const int c = r % 2 == 0 ? k : columns - 1 - k;
                cells.push_back({first.x + kSwapCellSize * static_cast<float>(c), first.y + kSwapCellSize * static_cast<float>(r)});
            }
        return cells;
    }
    // Goes by the slot and not by the position, which leaves the slot while a tile is dragged or
    // in flight. Gives null when no tile has that slot.
    Tile OnCell(const vec2& cell) const {
        for (const Tile& tile : game->GetElements())
            if (SamePlace(tile->GetSlotPosition(), cell))
                return tile;
        return nullptr;
    }
    // Bubble sort along the snake, one swap of neighbours at a time, each run out; the
    // number of swaps made.
    int UndoShuffle(int columns, int rows, bool byClicks) {
        // Needs a board on which any two orthogonal neighbours may swap, as after AllSimilar. Each
        // swap puts one pair of neighbouring snake cells in order and so removes exactly one
        // inversion; the loop therefore ends, and the result is the number of inversions the
        // shuffle left.
        const std::vector<vec2> cells = SnakeCells(columns, rows);
        // The place along the snake where the tile belongs, or the number of cells if its solution
        // is none of them. It hides the fixture's map of the same name, which is not used here.
        const auto home = [&](const Tile& tile) {
            for (std::size_t k = 0; k < cells.size(); ++k)
                if (SamePlace(cells[k], tile->GetSkipPosition()))
                    return k;
            return cells.size();
        };
        int swaps = 0;
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
                const Tile here = OnCell(cells[k]);
                const Tile next = OnCell(cells[k + 1]);
                if (!here || !next || home(here) <= home(next))
                    continue;
                // Checked before each swap: while a pair is out of order the board is not solved,
                // so a board finished by now has ended too early.
                EXPECT_FALSE(game->IsFinished()) << "finished before the last swap";
                if (byClicks) {
                    Click(here);
                    Click(next);
                } else {
                    EXPECT_TRUE(game->TrySwap(here, next));
                }
                RunUntilIdle();
                ++swaps;
                moved = true;
            }
        }
        return swaps;
    }

    // The board the helpers work on. Some tests assign a new one in mid-test, and from then on At,
    // Tiles and RunUntilIdle all refer to that one.
    std::shared_ptr<CSwapSimilarMinigame> game;
    std::shared_ptr<CPanel> selectedTemplate;
    std::shared_ptr<CPanel> similarTemplate;
    // The authored place of each tile, filled by StartUnsolvable alone and empty in the other
    // tests. The keys are plain pointers and keep no tile alive.
    std::map<const CSwapSimilarMGElement*, vec2> home;
};

TEST_F(SwapSimilarTest, TheSeededStartClonesTheEffectsRecordsTheSolutionAndLeavesEveryTileTakingInput) {
    // A 2 x 2 board passes through its solved layout often during a shuffle.
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        game = Make<CSwapSimilarMinigame>("Swap" + std::to_string(seed));
        SetFieldText(game, "Board Columns", "2");
        SetFieldText(game, "Board Rows", "2");
        ASSERT_EQ(Tiles().size(), 4u);
        // The two templates are made once and outlive each deleted board; later rounds just point
        // their new board at them.
        if (seed == 1)
            Effects();
        else {
            ReferTo(game, "Selected FX", selectedTemplate);
            ReferTo(game, "Is Similar FX", similarTemplate);
        }
        // Taken before the start, because afterwards the positions are the shuffled ones. The
        // comparison below goes by index and relies on the start keeping the child order.
        std::vector<vec2> authored;
        for (const Tile& tile : Tiles())
            authored.push_back(tile->GetPosition());
        Start(seed);
        ASSERT_TRUE(game->IsRandomized());
        ASSERT_FALSE(game->IsSolved());
        ASSERT_FALSE(game->IsFinished());
        ASSERT_TRUE(AllTakeInput());
        const std::vector<Tile> tiles = Tiles();
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            ASSERT_TRUE(SamePlace(tiles[k]->GetSkipPosition(), authored[k]));
            // After the shuffle the start place, the slot and the visible position agree. The
            // start place is what a reset without a new shuffle goes back to.
            ASSERT_TRUE(SamePlace(tiles[k]->GetStartPos(), tiles[k]->GetSlotPosition()));
            ASSERT_TRUE(SamePlace(tiles[k]->GetPosition(), tiles[k]->GetSlotPosition()));
            if (seed > 3)
                continue;
            const auto selected = tiles[k]->FindChild("SelectedFX");
            const auto similar = tiles[k]->FindChild("IsSimilarFX");
            ASSERT_TRUE(selected && similar);
            EXPECT_EQ(tiles[k]->GetSelectedFX(), selected);
            EXPECT_EQ(tiles[k]->GetSimilarFX(), similar);
            EXPECT_TRUE(SamePlace(tiles[k]->GetSelectedFX()->GetPosition(), {0.0f, 0.0f}));
        }
        // Takes the board out of the hierarchy, so that 500 of them do not pile up in one test.
        hierarchy->DeleteObject(game);
    }
}

// The rule is checked on a board that was never activated, and in both directions, because a swap
// may be asked for from either tile.
TEST_F(SwapSimilarTest, CanSwapAsksForNeighboursWithinReachThatShareAFeatureAtTheSameIndex) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> a;
        std::vector<std::int32_t> b;
        const char* features;
        const char* reach;
        const char* tileSize;
        bool diagonal;
        bool expected;
    };
    // With {1, 2} and {3, 2} index 1 matches; with {1, 2} and {2, 1} neither index does, though
    // the values are the same. A missing entry counts as -1, so {1} matches {3, -1} at index 1.
    // Diagonal neighbours are about 1.41 tiles apart, beyond a reach of 1 and within 1.5. A tile
    // size below 1 on either axis refuses the swap even at reach 100.
    const Case cases[] = {
        {"shared second feature", {1, 2}, {3, 2}, "2", "1", "50:50", false, true},
        {"same values, other places", {1, 2}, {2, 1}, "2", "1", "50:50", false, false},
        {"no features counted", {1, 2}, {1, 2}, "0", "1", "50:50", false, false},
        {"a list shorter than the count", {1}, {3, -1}, "2", "1", "50:50", false, true},
        {"diagonal at reach 1", {4}, {4}, "1", "1", "50:50", true, false},
        {"diagonal at reach 1.5", {4}, {4}, "1", "1.5", "50:50", true, true},
        {"tile narrower than 1", {4}, {4}, "1", "100", "0.5:50", false, false},
        {"tile lower than 1", {4}, {4}, "1", "100", "50:0.5", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tile a = At(1, 1);
        const Tile b = c.diagonal ? At(2, 2) : At(2, 1);
        SetFieldText(game, "Element features", c.features);
        SetFieldText(game, "Max Dist to Neighbour", c.reach);
        // Distances are measured between the slots, which a new tile size leaves alone.
        SetFieldText(game, "Element Tile Size", c.tileSize);
        // The lists are set after the fields, because a new feature count resizes the list of each
        // tile and would fill up the short one.
        Features(a, c.a);
        Features(b, c.b);
        EXPECT_EQ(game->CanSwap(a, b), c.expected);
        EXPECT_EQ(game->CanSwap(b, a), c.expected);
        EXPECT_FALSE(game->CanSwap(a, a));
        EXPECT_FALSE(game->CanSwap(a, nullptr));
    }
}

TEST_F(SwapSimilarTest, TheLongerBeforeSwapScenarioDrivesTheFlightAndTheFirstTileDrivesOnATie) {
    struct Case {
        const char* name;
        float dA;
        float dB;
        bool aDrives;
    };
    const Case cases[] = {{"A longer", 0.5f, 0.25f, true}, {"B longer", 0.25f, 0.5f, false}, {"a tie", 0.25f, 0.25f, true}};
    AllSimilar();
    // Each case ends by swapping the pair back into the authored layout. With the real solution in
    // place, that would finish the board after the first case.
    StartUnsolvable();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tile a = At(0, 0);
        const Tile b = At(1, 0);
        const auto beforeA = Timed("BeforeA" + std::to_string(row), c.dA);
        const auto beforeB = Timed("BeforeB" + std::to_string(row), c.dB);
        ++row;
        ReferTo(a, "Before Swap", beforeA);
        ReferTo(b, "Before Swap", beforeB);
        EXPECT_EQ(a->GetBeforeSwapDuration(), c.dA);
        ASSERT_TRUE(game->TrySwap(a, b));
        EXPECT_TRUE(beforeA->IsPlaying() && beforeB->IsPlaying());
        // The second request is refused and must leave the first one as it was, which the timing
        // below goes on to show.
        EXPECT_FALSE(game->TrySwap(a, b)) << "a swap is pending";
        const float longer = std::max(c.dA, c.dB);
        // Frames of 1/64 s: the flight starts on the frame the driving scenario ends.
        const int framesBefore = static_cast<int>(std::ceil(longer * 64.0f));
        // For 0.5 s framesBefore is 32: after 31 frames nothing flies yet, after 33 both tiles do.
        // Stopping one frame short and then going one past keeps the check independent of the
        // order of updates within the frame itself.
        RunFrames(framesBefore - 1);
        EXPECT_FALSE(a->IsFlightActive() || b->IsFlightActive()) << "before the driver's end";
        RunFrames(2);
        EXPECT_TRUE(a->IsFlightActive() && b->IsFlightActive()) << "after the driver's end";
        // Only the driver was connected: its trigger is there, the other's is not.
        EXPECT_EQ((c.aDrives ? beforeA : beforeB)->RemoveTrigger("OnEnd"), true);
        EXPECT_EQ((c.aDrives ? beforeB : beforeA)->RemoveTrigger("OnEnd"), false);
        RunUntilIdle();
        // Without the scenarios the way back has no before stage, and the next case can attach its
        // own pair. The old scenarios stay in the hierarchy, hence the numbered names.
        ReferTo(a, "Before Swap", nullptr);
        ReferTo(b, "Before Swap", nullptr);
        // Back again for the next case.
        ASSERT_TRUE(game->TrySwap(a, b));
        RunUntilIdle();
        ASSERT_TRUE(SamePlace(a->GetSlotPosition(), home[a.get()]));
    }
}

// Follows one swap through all its stages: selection, flight, after scenarios, release of the
// input. The same pair is then swapped back to finish the board.
TEST_F(SwapSimilarTest, AClickOnASimilarNeighbourFliesBothTilesAtTheMoveSpeedAndLocksInputUntilTheAfterStage) {
    AllSimilar();
    StartSolvedLayout();
    const Tile a = At(1, 1);
    const Tile b = At(1, 2);
    const vec2 slotA = a->GetSlotPosition();
    const vec2 slotB = b->GetSlotPosition();
    const auto afterA = Timed("AfterA", 0.25f);
    const auto afterB = Timed("AfterB", 0.125f);
    ReferTo(a, "After Swap", afterA);
    ReferTo(b, "After Swap", afterB);
    // Set on the running board and used by the next swap. The pair is one cell apart, so the speed
    // alone decides how long the flight takes.
    SetFieldText(game, "Move Speed", "100");
    Click(b);
    EXPECT_EQ(game->GetSelectedElement(), b);
    Click(a);
    EXPECT_FALSE(game->GetSelectedElement());
    ASSERT_TRUE(game->IsSwapPending());
    EXPECT_TRUE(NoneTakesInput());
    EXPECT_EQ(game->GetChildren().back(), a.get()) << "the clicked tile is raised";
    // 50 units at 100 per second: half a second, 32 frames; after 16 both are half way.
    RunFrames(16);
    // After 16 frames, 0.25 s, each tile has gone 25 units: from 75 and 125 both have come to 100.
    EXPECT_NEAR(a->GetPosition().y, slotA.y + 25.0f, 0.01f);
    EXPECT_NEAR(b->GetPosition().y, slotB.y - 25.0f, 0.01f);
    EXPECT_TRUE(NoneTakesInput());
    RunFrames(16);
    EXPECT_FALSE(a->IsFlightActive() || b->IsFlightActive());
    EXPECT_TRUE(SamePlace(a->GetSlotPosition(), slotB));
    EXPECT_TRUE(SamePlace(b->GetSlotPosition(), slotA));
    EXPECT_TRUE(afterA->IsPlaying() && afterB->IsPlaying());
    EXPECT_TRUE(NoneTakesInput()) << "the after stage runs";
    EXPECT_TRUE(game->IsSwapPending());
    // The longer after scenario, 0.25 s, takes 16 frames; 17 reach past its end, and past that of
    // the 0.125 s one as well.
    RunFrames(17);
    EXPECT_FALSE(game->IsSwapPending());
    EXPECT_TRUE(AllTakeInput());
    EXPECT_FALSE(game->IsFinished());
    // Swapped back: the board is solved on the last arrival.
    ASSERT_TRUE(game->TrySwap(a, b));
    RunUntilIdle();
    EXPECT_TRUE(game->IsFinished());
    // A finished board keeps its tiles locked, unlike the first swap, which gave the input back at
    // its end.
    EXPECT_TRUE(NoneTakesInput());
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(SwapSimilarTest, ClicksDeselectReselectOrSwapByWhatTheTwoTilesAre) {
    struct Case {
        const char* name;
        int firstC, firstR, secondC, secondR;
        bool secondSelected;
        bool swaps;
    };
    // The swapping case has to be the last one: At goes by name, and once tile 1 1 and tile 1 0
    // have changed places the names no longer tell which tiles lie side by side.
    const Case cases[] = {
        {"the selected tile again deselects", 1, 1, 1, 1, false, false},
        {"a tile without a shared feature is selected instead", 1, 1, 2, 1, true, false},
        {"a diagonal tile is selected instead", 1, 1, 0, 0, true, false},
        {"a similar neighbour swaps", 1, 1, 1, 0, false, true},
    };
    for (const Tile& tile : Tiles())
        Features(tile, {1});
    // Tile 2 1 is now the one neighbour of the centre that shares nothing with it. The other three
    // orthogonal neighbours remain its partners.
    Features(At(2, 1), {2});
    Effects();
    StartUnsolvable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tile first = At(c.firstC, c.firstR);
        const Tile second = At(c.secondC, c.secondR);
        Click(first);
        ASSERT_EQ(game->GetSelectedElement(), first);
        EXPECT_TRUE(first->GetSelectedFX()->IsVisibleLocal());
        // The partners of the first: its similar orthogonal neighbours show their effect.
        EXPECT_TRUE(At(1, 0)->GetSimilarFX()->IsVisibleLocal());
        EXPECT_FALSE(At(2, 1)->GetSimilarFX()->IsVisibleLocal());
        EXPECT_FALSE(At(0, 0)->GetSimilarFX()->IsVisibleLocal());
        Click(second);
        EXPECT_EQ(game->GetSelectedElement(), c.secondSelected ? second : nullptr);
        EXPECT_EQ(game->IsSwapPending(), c.swaps);
        EXPECT_FALSE(first->GetSelectedFX()->IsVisibleLocal());
        EXPECT_EQ(second->GetSelectedFX()->IsVisibleLocal(), c.secondSelected);
        // Only the partners of the new selection show their frame.
        for (const Tile& tile : game->GetElements())
            EXPECT_EQ(tile->GetSimilarFX()->IsVisibleLocal(),
                      c.secondSelected && game->CanSwap(second, tile)) << tile->GetName();
        if (c.swaps) {
            RunUntilIdle();
            EXPECT_TRUE(SamePlace(first->GetSlotPosition(), home[second.get()]));
            EXPECT_TRUE(AllTakeInput());
        }
        // Each case must begin with nothing selected. A selection left over would turn the next
        // first click into a second one, which deselects or swaps.
        if (game->GetSelectedElement())
            Click(game->GetSelectedElement());
        ASSERT_FALSE(game->GetSelectedElement());
    }
}

TEST_F(SwapSimilarTest, ADropOnNothingOnItselfOrOnARefusingTileGoesBackAtOnceAndOnAPartnerSwaps) {
    for (const Tile& tile : Tiles())
        Features(tile, {1});
    Features(At(0, 1), {2});
    StartUnsolvable();
    const Tile dragged = At(1, 1);
    struct Case {
        const char* name;
        vec2 drop;
        bool swaps;
    };
    const vec2 place = dragged->GetSlotPosition();
    // The dragged tile lies at 75:75. The drops go to 575:75 outside the board, to 78:71 still on
    // the tile itself, to 25:75, to 125:125 and to 125:75. The partner comes last, because that
    // drop moves the tile away from the place the other cases compare with.
    const Case cases[] = {
        {"nothing", {place.x + 500.0f, place.y}, false},
        {"itself", {place.x + 3.0f, place.y - 4.0f}, false},
        {"a tile without a shared feature", At(0, 1)->GetSlotPosition(), false},
        {"a diagonal tile", At(2, 2)->GetSlotPosition(), false},
        {"a partner", At(2, 1)->GetSlotPosition(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(dragged, c.drop);
        EXPECT_EQ(game->IsSwapPending(), c.swaps);
        if (!c.swaps) {
            // No frame has run since the drop, so the tile was put back within the drag's end and
            // did not fly there.
            EXPECT_TRUE(SamePlace(dragged->GetPosition(), place));
            EXPECT_FALSE(dragged->IsFlightActive());
            EXPECT_TRUE(AllTakeInput());
            continue;
        }
        RunUntilIdle();
        EXPECT_TRUE(SamePlace(dragged->GetSlotPosition(), home[At(2, 1).get()]));
        EXPECT_TRUE(SamePlace(At(2, 1)->GetPosition(), place));
        EXPECT_TRUE(AllTakeInput());
    }
}

TEST_F(SwapSimilarTest, TheGesturesFollowDragAllowedAndAScenarioReplacesTheEffectWithoutUseAllHighlights) {
    Effects();
    AllSimilar();
    const Tile tile = At(0, 0);
    std::set<std::int32_t> kinds;
    tile->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "the minigame is not running";
    StartSolvedLayout();
    tile->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
    SetFieldText(game, "Drag Allowed", "0");
    // GetExpectedGestures adds to the set it is given. Without clearing, the drag entry of the
    // call before would still be in it.
    kinds.clear();
    tile->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap}));

    const auto selected = Timed("Glow", 1.0f);
    ReferTo(tile, "Selected", selected);
    struct Case {
        const char* useAll;
        bool withScenario;
        bool effectShown;
    };
    // With all highlights on, scenario and effect show together. With them off, the scenario takes
    // the place of the effect, and a tile without a scenario falls back to the effect.
    for (const Case& c : {Case{"1", true, true}, Case{"0", true, false}, Case{"0", false, true}}) {
        SCOPED_TRACE(std::string(c.useAll) + (c.withScenario ? " with scenario" : " without"));
        SetFieldText(game, "Use all highlights", c.useAll);
        ReferTo(tile, "Selected", c.withScenario ? selected : nullptr);
        Click(tile);
        EXPECT_EQ(selected->IsPlaying(), c.withScenario);
        EXPECT_EQ(tile->GetSelectedFX()->IsVisibleLocal(), c.effectShown);
        // The second click deselects, which must stop the scenario as well as hide the effect, and
        // leaves the tile ready for the next case.
        Click(tile);
        EXPECT_FALSE(selected->IsPlaying());
        EXPECT_FALSE(tile->GetSelectedFX()->IsVisibleLocal());
    }
}

TEST_F(SwapSimilarTest, UndoingTheShuffleBySwapsFinishesOnTheLastArrival) {
    AllSimilar();
    Start(21);
    ASSERT_FALSE(game->IsSolved());
    // By clicks, so each swap is a selection followed by a click on the neighbour. More than zero
    // swaps shows that the shuffle had really moved something and the finish was earned by swaps.
    EXPECT_GT(UndoShuffle(3, 3, true), 0);
    EXPECT_TRUE(game->IsSolved());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(SwapSimilarTest, WithoutAFlightEverySwapCompletesAtOnce) {
    struct Case {
        const char* animate;
        const char* speed;
    };
    // Two ways to go without a flight: moving tiles is switched off, or the speed is not above
    // zero and no flight time could be worked out from it.
    for (const Case& c : {Case{"0", "200"}, Case{"1", "0"}, Case{"1", "-5"}}) {
        SCOPED_TRACE(std::string("animate ") + c.animate + " speed " + c.speed);
        AllSimilar();
        SetFieldText(game, "Animate Move", c.animate);
        SetFieldText(game, "Move Speed", c.speed);
        const Tile a = At(0, 2);
        const Tile b = At(1, 2);
        const vec2 slotA = a->GetSlotPosition();
        const vec2 slotB = b->GetSlotPosition();
        if (!game->IsActive())
            StartSolvedLayout();
        ASSERT_TRUE(game->TrySwap(a, b));
        // No frame runs between TrySwap and these checks: the slots, the positions and the input
        // must all be settled when the call returns.
        EXPECT_FALSE(game->IsSwapPending());
        EXPECT_TRUE(SamePlace(a->GetSlotPosition(), slotB) && SamePlace(a->GetPosition(), slotB));
        EXPECT_TRUE(SamePlace(b->GetSlotPosition(), slotA) && SamePlace(b->GetPosition(), slotA));
        EXPECT_TRUE(AllTakeInput());
        ASSERT_TRUE(game->TrySwap(a, b));
        EXPECT_TRUE(game->IsFinished()) << "swapped back";
        // The swap back has finished this board, so the next case gets a new one that has not been
        // started.
        game = Make<CSwapSimilarMinigame>("Again");
    }
}

TEST_F(SwapSimilarTest, ResetRestoresTheStartOrShufflesAgainAndASkipPlacesTheTilesAtTheirSolution) {
    AllSimilar();
    SetFieldText(game, "Randomize On Reset", "0");
    Start(8);
    std::vector<vec2> start;
    for (const Tile& tile : game->GetElements())
        start.push_back(tile->GetSlotPosition());
    Click(game->GetElements()[4]);
    ASSERT_TRUE(game->GetSelectedElement());
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsAnimating(remaining)) << "a selection keeps the minigame busy";
    // By TrySwap and not by clicks, because a tile is still selected here and a first click would
    // be taken as the second of a pair.
    UndoShuffle(3, 3, false);
    ASSERT_TRUE(game->IsFinished());
    // The first board is finished, so the reset is tried on a second one with the same seed.
    game = Make<CSwapSimilarMinigame>("Second");
    AllSimilar();
    SetFieldText(game, "Randomize On Reset", "0");
    Start(8);
    start.clear();
    for (const Tile& tile : game->GetElements())
        start.push_back(tile->GetPosition());
    // The tiles are found by name and need not be neighbours after the shuffle. Under seed 8 one
    // of the two pairs has to be; another seed could leave neither side by side.
    ASSERT_TRUE(game->TrySwap(At(0, 0), At(1, 0)) || game->TrySwap(At(0, 0), At(0, 1)));
    RunFrames(3);
    game->Reset();
    EXPECT_FALSE(game->IsSwapPending());
    for (std::size_t k = 0; k < start.size(); ++k)
        EXPECT_TRUE(SamePlace(game->GetElements()[k]->GetPosition(), start[k])) << k;
    EXPECT_TRUE(AllTakeInput());
    // Another 40 frames, 0.625 s, would let a flight or a stage left over from before the reset
    // arrive and change the slots.
    RunFrames(40);
    for (std::size_t k = 0; k < start.size(); ++k)
        EXPECT_TRUE(SamePlace(game->GetElements()[k]->GetSlotPosition(), start[k])) << "a dropped flight stays dropped";

    SetFieldText(game, "Randomize On Reset", "1");
    // Taken before the thirty shuffles: however often the layout is drawn again, the solution must
    // stay the authored one and not be recorded anew from a shuffled board.
    std::vector<vec2> skip;
    for (const Tile& tile : game->GetElements())
        skip.push_back(tile->GetSkipPosition());
    for (unsigned seed = 30; seed < 60; ++seed) {
        EngineSeedRand(seed);
        game->Reset();
        ASSERT_FALSE(game->IsSolved()) << seed;
        ASSERT_FALSE(game->IsFinished()) << seed;
        ASSERT_TRUE(AllTakeInput()) << seed;
    }
    EXPECT_TRUE(game->IsRandomized());
    for (std::size_t k = 0; k < skip.size(); ++k)
        EXPECT_TRUE(SamePlace(game->GetElements()[k]->GetSkipPosition(), skip[k]));

    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    for (const Tile& tile : game->GetElements())
        EXPECT_TRUE(SamePlace(tile->GetPosition(), tile->GetSkipPosition()));
    EXPECT_TRUE(NoneTakesInput());
}

TEST_F(SwapSimilarTest, AResetASaveAndALoadKeepTheAuthoredSolutionAndTheClones) {
    Effects();
    AllSimilar();
    Start(3);
    std::vector<vec2> skip;
    for (const Tile& tile : game->GetElements())
        skip.push_back(tile->GetSkipPosition());
    EngineSeedRand(99);
    game->Reset();
    std::vector<vec2> layout;
    for (const Tile& tile : game->GetElements())
        layout.push_back(tile->GetPosition());
    // Stored as a board left mid-game: the next activation runs the start hook again.
    game->Deactivate();
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    // The whole hierarchy goes through the binary form and into a second one, so the references to
    // effects and clones have to be found again there.
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto loaded = DynamicCast<CSwapSimilarMinigame>(target->FindObjectByPath("Swap"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsRandomized());
    // A seed of its own: if the loaded board shuffled again on activation, its tiles would leave
    // the saved layout checked below.
    EngineSeedRand(1);
    loaded->Activate();
    ASSERT_EQ(loaded->GetElements().size(), skip.size());
    for (std::size_t k = 0; k < skip.size(); ++k) {
        const Tile& tile = loaded->GetElements()[k];
        EXPECT_TRUE(SamePlace(tile->GetSkipPosition(), skip[k])) << k;
        EXPECT_TRUE(SamePlace(tile->GetPosition(), layout[k])) << "the saved layout stays " << k;
        EXPECT_TRUE(SamePlace(tile->GetSlotPosition(), layout[k])) << k;
        int clones = 0;
        for (CHierarchyObject* child : tile->GetChildren())
            clones += child->GetName() == "SelectedFX" ? 1 : 0;
        EXPECT_EQ(clones, 1);
        EXPECT_TRUE(tile->GetSelectedFX());
    }

    // A board stored with "Randomized" cleared keeps its recorded solution and its clones.
    const auto fresh = Make<CSwapSimilarMinigame>("Fresh");
    const Tile first = DynamicCast<CSwapSimilarMGElement>(fresh->FindChild("SwapSimilarElement_0 0"));
    ASSERT_TRUE(first);
    // One cell to the right of the tile's own place, 75:25 instead of 25:25. Were the start to
    // record the current position over a stored solution, the two could be told apart.
    const vec2 recorded{first->GetPosition().x + kSwapCellSize, first->GetPosition().y};
    first->SetSkipPosition(recorded);
    ReferTo(fresh, "Selected FX", selectedTemplate);
    EngineSeedRand(4);
    fresh->Activate();
    EXPECT_TRUE(SamePlace(first->GetSkipPosition(), recorded));
    const auto clone = first->GetSelectedFX();
    ASSERT_TRUE(clone);
    SetFieldText(fresh, "Randomized", "0");
    // Runs the start hook a second time on tiles that already have their clones, with the flag
    // that marks a shuffled board cleared.
    fresh->InitMinigame();
    EXPECT_EQ(first->GetSelectedFX(), clone) << "no second clone";
    int clones = 0;
    // Compares the beginning of the name, so that a second clone under the same name with
    // something added would be counted too.
    for (CHierarchyObject* child : first->GetChildren())
        clones += child->GetName().rfind("SelectedFX", 0) == 0 ? 1 : 0;
    EXPECT_EQ(clones, 1);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// The same minigame in a hierarchy of the editor kind, where it is never activated. The tests
// change fields through their properties and look at the grid the minigame builds in answer, or at
// what a tile draws into the stub renderer.
class SwapSimilarEditorTest : public GameKit {
protected:
    SwapSimilarEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CSwapSimilarMinigame::StaticClassInfo();
        CSwapSimilarMGElement::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
        game = Make<CSwapSimilarMinigame>("Swap");
    }
    // The tiles by name, in the minigame's child order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (CHierarchyObject* child : game->GetChildren())
            names.push_back(child->GetName());
        return names;
    }
    // The expected names row by row, which is also the child order of a newly built board. After
    // columns or rows have been added that order need not hold, so the resizing test sorts both
    // lists.
    static std::vector<std::string> Grid(int columns, int rows) {
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                names.push_back("SwapSimilarElement_" + std::to_string(c) + " " + std::to_string(r));
        return names;
    }
    // Inside this class the name Tile means this method and hides the alias declared above, which
    // is why the pointer type is written out in full.
    std::shared_ptr<CSwapSimilarMGElement> Tile(const std::string& name) const {
        return DynamicCast<CSwapSimilarMGElement>(game->FindChild(name));
    }
    // The upper-left corner of a tile, in the board's space.
    static vec2 Corner(const CSwapSimilarMGElement& tile) {
        // A position is the place of the pivot. Tile 1 0 at 75:25 with its pivot at 25:25 has its
        // corner at 50:0, so the grid can be checked as column times width and row times height.
        return {tile.GetPosition().x - tile.GetPivot().x, tile.GetPosition().y - tile.GetPivot().y};
    }

    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CSwapSimilarMinigame> game;
};

TEST_F(SwapSimilarEditorTest, ANewMinigameComesWithAThreeByThreeGridOfCentredTiles) {
    EXPECT_EQ(Names(), Grid(3, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const auto tile = Tile("SwapSimilarElement_" + std::to_string(c) + " " + std::to_string(r));
            ASSERT_TRUE(tile);
            EXPECT_TRUE(tile->IsPivotInCenter());
            EXPECT_EQ(tile->GetWidth(), 50.0f);
            EXPECT_EQ(Corner(*tile).x, 50.0f * c);
            EXPECT_EQ(Corner(*tile).y, 50.0f * r);
            EXPECT_EQ(tile->Features(), (std::vector<std::int32_t>{0}));
            EXPECT_EQ(tile->GetOwner(), game);
        }
    // The grid is built without a start, so the flag that goes with the shuffle stays clear.
    EXPECT_FALSE(game->IsRandomized()) << "nothing is shuffled in the editor";
}

TEST_F(SwapSimilarEditorTest, TheGridGrowsAndShrinksWithTheBoardSize) {
    struct Step {
        const char* field;
        const char* value;
        int columns;
        int rows;
    };
    // The steps build on one another: 4 rows are added to a board already 4 columns wide, and so
    // on. Zero rows empty the board, and the step after that has to build it from nothing.
    const Step steps[] = {
        {"Board Columns", "4", 4, 3}, {"Board Rows", "4", 4, 4}, {"Board Columns", "2", 2, 4},
        {"Board Rows", "1", 2, 1},    {"Board Rows", "0", 2, 0}, {"Board Rows", "2", 2, 2},
    };
    // Held for the whole test, so its address cannot be given to a new tile, and equal pointers
    // mean that the very same tile stayed.
    const auto kept = Tile("SwapSimilarElement_1 0");
    bool wiped = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.field) + " " + step.value);
        const auto property = game->FindProperty(step.field, "");
        ASSERT_TRUE(property && property->SetText(step.value));
        std::vector<std::string> names = Names();
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = Grid(step.columns, step.rows);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        for (const std::string& name : Names()) {
            const auto tile = Tile(name);
            ASSERT_TRUE(tile);
            // The prefix up to and including the underscore has 19 characters. stoi stops at the
            // space, so "3 1" gives column 3, and the row is read from behind the space.
            const int c = std::stoi(name.substr(19));
            const int r = std::stoi(name.substr(name.find(' ') + 1));
            EXPECT_EQ(Corner(*tile).x, 50.0f * c) << name;
            EXPECT_EQ(Corner(*tile).y, 50.0f * r) << name;
        }
        // Once the board has been emptied, tile 1 0 is another object, so its identity is no
        // longer compared from that step on.
        wiped = wiped || step.rows == 0;
        if (!wiped)
            EXPECT_EQ(Tile("SwapSimilarElement_1 0"), kept) << "existing tiles stay";
    }
    // A new column: the tiles of column 3 at x = 3 tile widths.
    ASSERT_TRUE(game->FindProperty("Board Columns", "")->SetText("3"));
    ASSERT_TRUE(game->FindProperty("Board Rows", "")->SetText("3"));
    ASSERT_TRUE(game->FindProperty("Board Columns", "")->SetText("4"));
    for (int r = 0; r < 3; ++r) {
        const auto tile = Tile("SwapSimilarElement_3 " + std::to_string(r));
        ASSERT_TRUE(tile) << r;
        EXPECT_EQ(Corner(*tile).x, 150.0f);
    }
}

// Both fields are changed on a grid that already exists: the lists are filled up with zeros, and
// the tiles are resized and laid out again. Tile 2 1 moves to 2 x 80 and 1 x 40.
TEST_F(SwapSimilarEditorTest, ANewTileSizeAndFeatureCountReachEveryTile) {
    ASSERT_TRUE(game->FindProperty("Element features", "")->SetText("3"));
    ASSERT_TRUE(game->FindProperty("Element Tile Size", "")->SetText("80:40"));
    const auto tile = Tile("SwapSimilarElement_2 1");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Features(), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(tile->GetWidth(), 80.0f);
    EXPECT_EQ(tile->GetHeight(), 40.0f);
    EXPECT_EQ(Corner(*tile).x, 160.0f);
    EXPECT_EQ(Corner(*tile).y, 40.0f);
    // A tile's own list is held at the minigame's count.
    ASSERT_TRUE(tile->FindProperty("Features", "")->SetText("4|5"));
    EXPECT_EQ(tile->Features(), (std::vector<std::int32_t>{4, 5, 0}));
}

TEST_F(SwapSimilarEditorTest, RenderQueuesTheFeatureValuesAndTheNeighbourEllipse) {
    const auto tile = Tile("SwapSimilarElement_1 1");
    ASSERT_TRUE(tile);
    // Five values for four corners: the fifth, 23, is not drawn.
    tile->Features() = {4, 8, 15, 16, 23};
    ASSERT_TRUE(game->FindProperty("Max Dist to Neighbour", "")->SetText("1.5"));
    tile->SetShowNeighbourDistance(true);
    tile->Render();
    // The corner points 5 units inside a 50 x 50 tile whose corner is at 50:50.
    ASSERT_EQ(renderer->centeredTexts.size(), 4u);
    const char* values[] = {"4", "8", "15", "16"};
    const vec2 at[] = {{55, 55}, {95, 55}, {55, 95}, {95, 95}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(renderer->centeredTexts[k].text, values[k]);
        EXPECT_NEAR(renderer->centeredTexts[k].at.x, at[k].x, 1e-4f);
        EXPECT_NEAR(renderer->centeredTexts[k].at.y, at[k].y, 1e-4f);
    }
    // Twenty segments of 18 degrees each make the ellipse. The first five add up to 90 degrees, so
    // segment 4 ends the quarter, and segment 19 closes the curve.
    ASSERT_EQ(renderer->debugLines.size(), 20u);
    // Radii 75 about the centre 75:75: from 150:75, a quarter round at 75:150, back to the start.
    EXPECT_NEAR(renderer->debugLines[0].from.x, 150.0f, 1e-3f);
    EXPECT_NEAR(renderer->debugLines[0].from.y, 75.0f, 1e-3f);
    EXPECT_NEAR(renderer->debugLines[4].to.x, 75.0f, 1e-3f);
    EXPECT_NEAR(renderer->debugLines[4].to.y, 150.0f, 1e-3f);
    EXPECT_NEAR(renderer->debugLines[19].to.x, 150.0f, 1e-3f);
    EXPECT_NEAR(renderer->debugLines[19].to.y, 75.0f, 1e-3f);
    // The stub goes on collecting from one Render to the next, so both lists are emptied before
    // the second drawing is counted.
    renderer->centeredTexts.clear();
    renderer->debugLines.clear();
    tile->Features() = {1};
    tile->SetShowNeighbourDistance(false);
    tile->Render();
    EXPECT_EQ(renderer->centeredTexts.size(), 1u);
    EXPECT_TRUE(renderer->debugLines.empty());
}

// Found by fuzzing the puzzle scenes: a stored count of 200000 held the board for seconds while
// it laid itself out. Nine tiles use at most 900 steps, each of two draws.
TEST_F(SwapSimilarTest, AStoredShuffleCountIsCutToWhatTheBoardCanUse) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/swap_similar_shuffle_steps.kyvemap"));
    const std::shared_ptr<CSwapSimilarMinigame> loaded = FindFirstOf<CSwapSimilarMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    // The property still reads the stored value, so the limit is applied when the board shuffles
    // and not when the field is loaded.
    ASSERT_EQ(loaded->FindProperty("Shuffle steps", "")->GetText(), "200000");
    EngineSeedRand(5);
    loaded->Activate();
    ASSERT_TRUE(loaded->IsActive());
    ASSERT_EQ(loaded->GetElements().size(), 9u);
    // The seed must be the one set before Activate. The check counts random draws and not time:
    // 1800 for the limited shuffle, where 200000 steps would take 400000.
    EXPECT_EQ(DrawsSinceSeed(5, 4000), 2 * 900);
}

// A stored feature count of four billion made every tile ask for 16 GB.
TEST_F(SwapSimilarTest, AStoredFeatureCountIsCutToSixtyFour) {
    SetFieldText(game, "Element features", "4000000000");
    // Unlike the shuffle steps, this value is cut as soon as it is set, before any tile has to
    // make room for it.
    EXPECT_EQ(game->GetElementFeatures(), CSwapSimilarMinigame::kMaxElementFeatures);
    StartSolvedLayout();
    for (const Tile& tile : game->GetElements())
        EXPECT_EQ(tile->Features().size(), CSwapSimilarMinigame::kMaxElementFeatures);
    // A count within the limit goes through unchanged, and it can be lowered again on a running
    // board.
    SetFieldText(game, "Element features", "3");
    EXPECT_EQ(game->GetElementFeatures(), 3u);
}

// Found by fuzzing the puzzle scenes: a board whose "Selected FX" template was the board itself
// (or a widget around it) copied itself into each tile, each copy holding the copies before
// it, and each copied board, entering, copied the template again until the stack ran out.
TEST_F(SwapSimilarTest, ATemplateHoldingTheBoardIsNotCopiedIntoItsTiles) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/swap_similar_template_is_board.kyvemap"));
    const std::shared_ptr<CSwapSimilarMinigame> loaded = FindFirstOf<CSwapSimilarMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    // Entered before the activation, because a copied board would make its own copies on entering.
    // The Leave at the end belongs to this call.
    hierarchy->Enter();
    loaded->Activate();
    ASSERT_TRUE(loaded->IsActive());
    ASSERT_EQ(loaded->GetElements().size(), 9u);
    for (const Tile& tile : loaded->GetElements())
        EXPECT_FALSE(tile->GetSelectedFX());
    // Counts the boards in the whole tree and not just below the tiles, so a copy hung in anywhere
    // else would be found as well.
    std::size_t boards = 0;
    for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); auto object = walk.Current(); walk.Next())
        boards += DynamicCast<CSwapSimilarMinigame>(object) ? 1 : 0;
    EXPECT_EQ(boards, 1u);
    hierarchy->Leave();
}
} // namespace
} // namespace Velto::Test
