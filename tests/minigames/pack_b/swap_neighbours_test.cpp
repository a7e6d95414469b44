// Swap neighbours without the demo: the 3 x 3 board the minigame builds itself (cells of
// 50 x 50, pivots in the centres), particle effects as templates, swaps by the elements' own
// click and drag handlers at frames of 1/64 s, the seeded shuffle against a model of the
// generator, reset in flight, re-activation, and the editor's grid builder and guides.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/swap_neighbours_minigame.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using NeighbourElement = std::shared_ptr<CSwapNeighboursMGElement>;

// Sets a property through its text form, so the text parser is exercised as well. A fatal
// assertion here returns from this helper and not from the calling test, which records the failure
// and goes on.
void SetNeighbourField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// Compares exactly, with no tolerance. The grid's centres, such as 25, 75 and 125, are exact as
// floats, so an element that has landed must sit on its target to the last bit. Positions in mid
// flight need EXPECT_NEAR instead.
bool NeighbourSame(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

// Counts direct children, not deeper ones. The re-activation test uses it to show that a second
// activation clones no further effect onto an element.
int CountNeighbourChildren(const CHierarchyObject& object, const std::string& name) {
    int count = 0;
    for (CHierarchyObject* child : object.GetChildren())
        count += child->GetName() == name ? 1 : 0;
    return count;
}

class SwapNeighboursTest : public MinigameKit {
protected:
    void SetUp() override {
        // The effect class first: the minigame's references name it.
        for (const auto& info : {CParticleEffect2D::StaticClassInfo(), CSwapNeighboursMinigame::StaticClassInfo(),
                                 CSwapNeighboursMGElement::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        // Runs after the base SetUp, which prepares what Make needs. The log hook is tied to this
        // one minigame, so a test that replaces the game gets no OnFinished lines from the new
        // one.
        game = Make<CSwapNeighboursMinigame>("Swap");
        LogEvent(game, "OnFinished");
    }
    // Finds an element by its name, which holds the column and row it was built for. Swaps do not
    // rename elements, so At(1, 1) is the same element wherever it has moved; use GetHome to learn
    // which cell it is on now.
    NeighbourElement At(int c, int r) const {
        return DynamicCast<CSwapNeighboursMGElement>(
            game->FindChild("SwapNeighboursElement_" + std::to_string(c) + " " + std::to_string(r)));
    }
    // The centre of cell (c, r) of the built grid.
    static vec2 Cell(int c, int r) { return {25.0f + 50.0f * c, 25.0f + 50.0f * r}; }
    // Call this before Start. The templates are linked by GUID, and activation is what gives the
    // elements their own copies, found later as children under the minigame's effect names.
    void Effects() {
        selectedTemplate = Make<CParticleEffect2D>("Sparkle");
        neighbourTemplate = Make<CParticleEffect2D>("Glow");
        game->FindProperty("Selected Element Particle Effect", "")->SetGuid(selectedTemplate->GetGuid());
        game->FindProperty("Neighbour Particle Effect", "")->SetGuid(neighbourTemplate->GetGuid());
    }
    void Start(unsigned seed, const char* steps = "100") {
        SetNeighbourField(game, "Number of shuffle steps", steps);
        // The seed is set directly before activation so that the shuffle gets the first draws. A
        // call that draws random numbers between these two lines would shift the sequence and
        // break the comparison with the model.
        EngineSeedRand(seed);
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        // Drops what activation logged, so Finishes counts from zero in the test itself.
        TakeLog();
    }
    // Without a shuffle: every element on its own cell.
    void StartSolved() { Start(1, "0"); }
    NeighbourElement OnCell(const vec2& cell) const {
        for (const NeighbourElement& element : game->GetElements())
            if (NeighbourSame(element->GetHome(), cell))
                return element;
        return nullptr;
    }
    bool AnyMoving() const {
        return std::any_of(game->GetElements().begin(), game->GetElements().end(),
                           [](const NeighbourElement& e) { return e->IsMoving(); });
    }
    // Returns the number of frames it ran, at most limit. At 1/64 s a frame, 2000 frames are 31.25
    // s of game time. Reaching the limit is no failure here, so the checks that follow must notice
    // an element that still moves.
    int RunUntilRest(int limit = 2000) {
        int frames = 0;
        for (; frames < limit && AnyMoving(); ++frames)
            RunFrames(1);
        return frames;
    }
    // Counts without emptying the log, so repeated calls give a running total since Start: 0
    // before the win and 1 after it.
    int Finishes() const { return static_cast<int>(std::count(log.begin(), log.end(), std::string("OnFinished"))); }
    static void Click(const NeighbourElement& element) { element->MouseClick(0, {}); }
    // Plays a whole drag in one call: start at the element's own position, one update halfway, end
    // at the drop point. No frame runs in between. The points are absolute, and the tests pass
    // Cell values for them, so the board has to stay at the origin.
    static void Drag(const NeighbourElement& element, const vec2& to) {
        SDragGestureEventInfo info;
        info.position = element->GetPositionAbsolute();
        info.startPosition = info.position;
        element->DragStart(info);
        info.position = {(info.position.x + to.x) / 2.0f, (info.position.y + to.y) / 2.0f};
        element->DragUpdate(info);
        info.position = to;
        element->DragEnd(info);
    }
    // Gives null both when the child is missing and when it is of another class, so callers assert
    // on the result before using it.
    static std::shared_ptr<CParticleEffect2D> Effect(const NeighbourElement& element, const char* name) {
        return DynamicCast<CParticleEffect2D>(element->FindChild(name));
    }

    std::shared_ptr<CSwapNeighboursMinigame> game;
    std::shared_ptr<CParticleEffect2D> selectedTemplate;
    std::shared_ptr<CParticleEffect2D> neighbourTemplate;
};

TEST_F(SwapNeighboursTest, TheNeighbourTestAcceptsTheFourSidesOnly) {
    StartSolved();
    // Every element is on its own cell here, so the names in the table below also give the
    // positions.
    const NeighbourElement centre = At(1, 1);
    struct Case {
        int c, r;
        bool neighbour;
    };
    const Case cases[] = {{0, 1, true},  {2, 1, true},  {1, 0, true},  {1, 2, true}, {0, 0, false},
                          {2, 2, false}, {2, 0, false}, {0, 2, false}, {1, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(game->IsNeighbour(centre, At(c.c, c.r)), c.neighbour) << c.c << " " << c.r;
    // A home just off the grid passes as a diagonal neighbour: its distance is below the bound.
    const NeighbourElement corner = At(0, 0);
    // At 49.9 px on both axes the distance is about 70.57, against 70.71 for a true diagonal at 50
    // px. The bound therefore lies between the two, and 0.1 px decides the result.
    const vec2 saved = corner->GetHome();
    corner->SetHome({centre->GetHome().x - 49.9f, centre->GetHome().y - 49.9f});
    EXPECT_TRUE(game->IsNeighbour(centre, corner));
    // The home has to go back before the last check, which needs this corner at 50 px from its
    // lower neighbour so that movement is the one reason for a refusal.
    corner->SetHome(saved);
    // A moving element is nobody's neighbour.
    ASSERT_TRUE(game->TrySwap(At(0, 1), At(0, 2)));
    // Homes change on arrival, so the flying element's home is still beside the centre and
    // distance alone would accept it. The next line puts the moving element first, to show that
    // the test looks at both arguments.
    EXPECT_FALSE(game->IsNeighbour(centre, At(0, 1)));
    EXPECT_FALSE(game->IsNeighbour(At(0, 1), At(0, 0)));
}

TEST_F(SwapNeighboursTest, TheSeededShuffleMatchesTheGeneratorModelAndFewStepsChangeNothing) {
    // Seed 7, 99 exchanges of two draws each over 9 elements (python3 model of the generator):
    // element k of the row-major list ends on cell perm[k].
    const int perm[9] = {3, 4, 6, 1, 0, 2, 5, 8, 7};
    Start(7);
    ASSERT_EQ(game->GetElements().size(), 9u);
    for (int k = 0; k < 9; ++k) {
        const NeighbourElement& element = game->GetElements()[k];
        // The correct location stays the cell the element was built on. The shuffle changes the
        // home, never the solution.
        EXPECT_TRUE(NeighbourSame(element->GetCorrectLocation(), Cell(k % 3, k / 3))) << k;
        const vec2 expected = Cell(perm[k] % 3, perm[k] / 3);
        EXPECT_TRUE(NeighbourSame(element->GetHome(), expected)) << k;
        // No frame has run since activation, so position, home and flight target agreeing shows
        // that this shuffle places the elements at once instead of flying them.
        EXPECT_TRUE(NeighbourSame(element->GetPosition(), expected)) << k;
        EXPECT_TRUE(NeighbourSame(element->GetFlightTarget(), expected)) << k;
    }
    // A count of n makes n - 1 exchanges, as with 100 steps and 99 exchanges above. Both 0 and 1
    // therefore leave the board in order.
    for (const char* steps : {"0", "1"}) {
        SCOPED_TRACE(steps);
        // A new minigame is needed for each count, because one that has been activated before does
        // not shuffle again. The count is part of the name to keep the two apart.
        game = Make<CSwapNeighboursMinigame>(std::string("Still") + steps);
        Start(7, steps);
        for (int k = 0; k < 9; ++k)
            EXPECT_TRUE(NeighbourSame(game->GetElements()[k]->GetHome(), Cell(k % 3, k / 3)));
        EXPECT_TRUE(game->IsSolved());
        EXPECT_FALSE(game->IsFinished()) << "the win shows only after a swap";
    }
}

TEST_F(SwapNeighboursTest, ClicksSelectSwapAtTheMoveSpeedReselectDiagonalsAndDeselect) {
    Effects();
    // 64 px/s at 64 frames a second is 1 px a frame, so the frame counts below can be read as
    // pixels.
    SetNeighbourField(game, "Move Speed", "64");
    StartSolved();
    const NeighbourElement a = At(1, 1);
    const NeighbourElement right = At(2, 1);
    Click(a);
    EXPECT_EQ(game->GetSelected(), a);
    const auto selectedFx = Effect(a, CSwapNeighboursMinigame::kSelectedEffectName);
    ASSERT_TRUE(selectedFx);
    EXPECT_TRUE(selectedFx->IsPlaying());
    // The two effects draw on different layers: the selected element's on 7, where elements rest,
    // and the neighbours' glow on 13, where elements fly.
    EXPECT_EQ(selectedFx->GetGfxParam(), 7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const auto glow = Effect(At(c, r), CSwapNeighboursMinigame::kNeighbourEffectName);
            ASSERT_TRUE(glow);
            // True when exactly one coordinate is the centre's. For 0:1 the row matches and the
            // column does not, so it glows; the corners match in neither and the centre in both,
            // so they stay dark.
            const bool side = (c == 1) != (r == 1);
            EXPECT_EQ(glow->IsPlaying(), side) << c << " " << r;
            if (side)
                EXPECT_EQ(glow->GetGfxParam(), 13);
        }
    // The same element again deselects.
    Click(a);
    // Each handler acts within the call, so the selection can be read without running a frame.
    EXPECT_FALSE(game->GetSelected());
    // A diagonal second click selects the second element instead.
    Click(a);
    Click(At(2, 2));
    EXPECT_EQ(game->GetSelected(), At(2, 2));
    EXPECT_FALSE(AnyMoving());
    // A side neighbour swaps: both fly at 64 px/s over 50 px on layer 13.
    Click(a);
    // The corner 2:2 is still selected at this point, so the click above was a diagonal one too
    // and moved the selection back to the centre. This click is the one that swaps.
    Click(right);
    EXPECT_FALSE(game->GetSelected());
    ASSERT_TRUE(a->IsMoving() && right->IsMoving());
    EXPECT_EQ(a->GetGfxParam(), 13);
    EXPECT_EQ(right->GetGfxParam(), 13);
    EXPECT_EQ(a->GetFlightSpeed(), 64.0f);
    // The partner's target is the centre cell, so the two exchange cells and do not both head for
    // the same one.
    EXPECT_TRUE(NeighbourSame(right->GetFlightTarget(), Cell(1, 1)));
    RunFrames(32);
    // After 32 frames the right element has gone 32 px to the left, from x = 125 to 93. Its home
    // is still the old cell, which the next check relies on.
    EXPECT_NEAR(right->GetPosition().x, Cell(2, 1).x - 32.0f, 0.01f);
    EXPECT_TRUE(NeighbourSame(right->GetHome(), Cell(2, 1))) << "the home moves on arrival";
    const int frames = RunUntilRest();
    // 50 px at 64 px/s take 0.78 s, or 50 frames. The 32 frames already run count towards it, and
    // the 2 frames of tolerance cover the first and the last step.
    EXPECT_NEAR(32 + frames, 50 * 64 / 64, 2);
    EXPECT_TRUE(NeighbourSame(a->GetHome(), Cell(2, 1)));
    EXPECT_TRUE(NeighbourSame(right->GetHome(), Cell(1, 1)));
    EXPECT_EQ(a->GetGfxParam(), 7);
    EXPECT_EQ(right->GetGfxParam(), 7);
    // Both elements have landed, but on each other's cells, so the board is at rest and unsolved.
    // Landing alone must not count as a win.
    EXPECT_EQ(Finishes(), 0);
    // Swapping back finishes once both have arrived.
    Click(a);
    Click(right);
    // 10 frames are 10 px of 50, so both are still in the air. The swap is already decided, yet
    // the win has to wait for the landing.
    RunFrames(10);
    EXPECT_EQ(Finishes(), 0);
    RunUntilRest();
    // Two elements arrive but the event is logged once, so the win belongs to the swap and not to
    // each landing.
    EXPECT_EQ(Finishes(), 1);
    EXPECT_TRUE(game->IsFinished());
    std::set<std::int32_t> kinds;
    // Two barriers hold after the win: the element asks for no gestures, and a click handed
    // straight to its handler is ignored as well.
    a->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty());
    Click(a);
    EXPECT_FALSE(game->GetSelected()) << "a finished board ignores clicks";
}

TEST_F(SwapNeighboursTest, DropsOnAFlyingElementOnItselfOrOnANonNeighbourSnapHome) {
    SetNeighbourField(game, "Move Speed", "100");
    StartSolved();
    // Two elements in flight.
    ASSERT_TRUE(game->TrySwap(At(2, 0), At(2, 1)));
    struct Case {
        const char* name;
        int c, r;
        vec2 drop;
    };
    // The flying element's home is still 2:1, a side neighbour of the centre, so its flight is the
    // one thing that can refuse this drop. The second case moves 10 px, which stays inside the
    // element's own 50 px cell.
    const Case cases[] = {{"on a flying element", 1, 1, Cell(2, 1)},
                          {"on itself", 0, 0, {Cell(0, 0).x + 10.0f, Cell(0, 0).y}},
                          {"on a non-neighbour", 0, 0, Cell(1, 1)},
                          {"off the board", 0, 0, {500.0f, 500.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NeighbourElement element = At(c.c, c.r);
        const vec2 home = element->GetHome();
        Drag(element, c.drop);
        // Checked without running a frame: a refused drop puts the element home at once and starts
        // no flight.
        EXPECT_TRUE(NeighbourSame(element->GetPosition(), home));
        EXPECT_FALSE(element->IsMoving());
        EXPECT_FALSE(element->IsDragging());
    }
    RunUntilRest();
    // A drop on a neighbour flies from the drop point to the neighbour's cell.
    const NeighbourElement dragged = At(0, 0);
    const NeighbourElement partner = At(1, 0);
    // Dropped at 80:25, 5 px past the centre of cell 1:0. The cell is found from the drop point,
    // and the flight then ends on its exact centre, 75:25.
    Drag(dragged, {Cell(1, 0).x + 5.0f, Cell(1, 0).y});
    EXPECT_TRUE(dragged->IsMoving());
    EXPECT_TRUE(NeighbourSame(dragged->GetFlightTarget(), Cell(1, 0)));
    EXPECT_TRUE(NeighbourSame(partner->GetFlightTarget(), Cell(0, 0)));
    RunUntilRest();
    EXPECT_TRUE(NeighbourSame(dragged->GetHome(), Cell(1, 0)));
    EXPECT_TRUE(NeighbourSame(partner->GetHome(), Cell(0, 0)));
}

TEST_F(SwapNeighboursTest, AResetDuringAFlightEndsOnTheShufflesTargets) {
    SetNeighbourField(game, "Move Speed", "50");
    StartSolved();
    ASSERT_TRUE(game->TrySwap(At(0, 0), At(1, 0)));
    // 8 frames at 50 px/s are 6.25 px of 50, so elements 0 and 1 are in mid flight, with their old
    // homes, when the reset comes.
    RunFrames(8);
    SetNeighbourField(game, "Number of shuffle steps", "100");
    // Seeded right before Reset so that its shuffle gets the same draws as the activation with
    // seed 7, which is what allows the model's table to be used again.
    EngineSeedRand(7);
    game->Reset();
    std::vector<vec2> targets;
    // The targets are read straight after the reset, before any frame, and then compared with
    // where the elements really come to rest.
    for (const NeighbourElement& element : game->GetElements())
        targets.push_back(element->GetFlightTarget());
    // The model's layout of seed 7.
    const int perm[9] = {3, 4, 6, 1, 0, 2, 5, 8, 7};
    RunUntilRest();
    std::set<std::pair<float, float>> cells;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const NeighbourElement& element = game->GetElements()[k];
        EXPECT_TRUE(NeighbourSame(element->GetPosition(), targets[k])) << k;
        EXPECT_TRUE(NeighbourSame(element->GetHome(), targets[k])) << k;
        // A set drops duplicates, so nine entries prove that no two elements were sent to the same
        // cell. That must hold for elements 0 and 1 too, whose own targets are not compared with
        // the model.
        cells.insert({targets[k].x, targets[k].y});
    }
    EXPECT_EQ(cells.size(), 9u) << "one element per cell";
    // Elements 2..8 started on their own cells, so the reset moved them as the model says.
    for (int k = 2; k < 9; ++k)
        if (perm[k] != 0 && perm[k] != 1)
            EXPECT_TRUE(NeighbourSame(targets[k], Cell(perm[k] % 3, perm[k] / 3))) << k;
}

TEST_F(SwapNeighboursTest, DeactivateThenActivateKeepsTheSolutionAndAddsNoClones) {
    Effects();
    Start(7);
    std::vector<vec2> correct;
    std::vector<vec2> homes;
    for (const NeighbourElement& element : game->GetElements()) {
        correct.push_back(element->GetCorrectLocation());
        homes.push_back(element->GetHome());
    }
    game->Deactivate();
    // A different seed makes a second shuffle visible: with seed 7 again, a repeated shuffle would
    // be harder to tell from none at all.
    EngineSeedRand(99);
    game->Activate();
    ASSERT_TRUE(game->IsActive());
    for (std::size_t k = 0; k < correct.size(); ++k) {
        const NeighbourElement& element = game->GetElements()[k];
        // The elements now stand on shuffled cells. If activation took the solution from their
        // current places again, the shuffled board would become the solved one.
        EXPECT_TRUE(NeighbourSame(element->GetCorrectLocation(), correct[k])) << k;
        EXPECT_TRUE(NeighbourSame(element->GetHome(), homes[k])) << "no second shuffle " << k;
        EXPECT_EQ(CountNeighbourChildren(*element, CSwapNeighboursMinigame::kSelectedEffectName), 1);
        EXPECT_EQ(CountNeighbourChildren(*element, CSwapNeighboursMinigame::kNeighbourEffectName), 1);
    }
    // The skip puts every element on its solution and finishes.
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    // No frame runs after Solve, so the skip has to place the elements directly.
    for (std::size_t k = 0; k < correct.size(); ++k)
        EXPECT_TRUE(NeighbourSame(game->GetElements()[k]->GetPosition(), correct[k]));
}

class SwapNeighboursEditorTest : public GameKit {
protected:
    // An editor hierarchy, not a running game: here the minigame builds and rebuilds its grid as
    // its properties change, with no activation.
    SwapNeighboursEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CSwapNeighboursMinigame::StaticClassInfo();
        CSwapNeighboursMGElement::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
        game = Make<CSwapNeighboursMinigame>("Swap");
    }
    // Lists all children, not just the elements, so anything a rebuild left behind would make the
    // comparison with Grid fail. Sorting keeps child order out of it.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (CHierarchyObject* child : game->GetChildren())
            names.push_back(child->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Grid(int columns, int rows) {
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                names.push_back("SwapNeighboursElement_" + std::to_string(c) + " " + std::to_string(r));
        // Sorted like Names: text order puts "0 1" before "1 0", while the loops above produce "1
        // 0" first.
        std::sort(names.begin(), names.end());
        return names;
    }
    NeighbourElement Named(int c, int r) const {
        return DynamicCast<CSwapNeighboursMGElement>(
            game->FindChild("SwapNeighboursElement_" + std::to_string(c) + " " + std::to_string(r)));
    }

    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CSwapNeighboursMinigame> game;
};

TEST_F(SwapNeighboursEditorTest, ANewMinigameBuildsAThreeByThreeGridThatFollowsTheColumns) {
    EXPECT_EQ(Names(), Grid(3, 3));
    const NeighbourElement middle = Named(1, 2);
    ASSERT_TRUE(middle);
    EXPECT_TRUE(middle->IsPivotInCenter());
    // Column 1 and row 2 in cells of 50 px: 25 + 50 is 75 and 25 + 100 is 125.
    EXPECT_TRUE(NeighbourSame(middle->GetPosition(), {75.0f, 125.0f}));
    EXPECT_EQ(middle->GetOwner(), game);
    SetNeighbourField(game, "Board Columns", "4");
    EXPECT_EQ(Names(), Grid(4, 3));
    // Compares the pointer, not the name. An element rebuilt under the same name would lose
    // whatever had been set on it in the editor.
    EXPECT_EQ(Named(1, 2), middle) << "existing elements stay";
    EXPECT_TRUE(NeighbourSame(Named(3, 1)->GetPosition(), {175.0f, 75.0f}));
    // The list stays row-major: the new column sits at the end of each row.
    EXPECT_EQ(game->GetElements()[3], Named(3, 0));
    EXPECT_EQ(game->GetElements()[4], Named(0, 1));
    SetNeighbourField(game, "Board Columns", "3");
    EXPECT_EQ(Names(), Grid(3, 3));
    EXPECT_EQ(Named(1, 2), middle);
    // Two rows drop row 2, and the element held in middle with it, so the pointer is not compared
    // again after this.
    SetNeighbourField(game, "Board Rows", "2");
    EXPECT_EQ(Names(), Grid(3, 2));
}

TEST_F(SwapNeighboursEditorTest, ANewElementSizeRelaysTheGridAndTheAreaQueuesFourGreenLines) {
    SetNeighbourField(game, "Element Size", "80:40");
    const NeighbourElement element = Named(2, 1);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->GetWidth(), 80.0f);
    EXPECT_EQ(element->GetHeight(), 40.0f);
    // The centre follows both sizes: 40 + 2 * 80 is 200 and 20 + 1 * 40 is 60.
    EXPECT_TRUE(NeighbourSame(element->GetPosition(), {200.0f, 60.0f}));
    // Rendered once before the flag is set, to show that the outline is off by default and that
    // the four lines below come from the second call.
    element->Render();
    EXPECT_TRUE(renderer->debugLines.empty());
    element->SetShowNeighbourhoodArea(true);
    element->Render();
    ASSERT_EQ(renderer->debugLines.size(), 4u);
    // The cell's outline: corners 160:40 to 240:80.
    const vec2 expected[4] = {{160, 40}, {240, 40}, {240, 80}, {160, 80}};
    // The lines must form a closed loop, each starting where the one before ended. The remainder
    // brings the last line back to corner 0.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(renderer->debugLines[k].from.x, expected[k].x, 1e-3f) << k;
        EXPECT_NEAR(renderer->debugLines[k].from.y, expected[k].y, 1e-3f) << k;
        EXPECT_NEAR(renderer->debugLines[k].to.x, expected[(k + 1) % 4].x, 1e-3f) << k;
        EXPECT_EQ(renderer->debugLines[k].colour.g, 1.0f);
        EXPECT_EQ(renderer->debugLines[k].colour.r, 0.0f);
    }
}

// Found by fuzzing the puzzle scenes: a stored count of 200000 held the board for seconds while
// it laid itself out. Nine tiles use at most 900 steps; the first is no swap and each other
// takes two draws.
TEST_F(SwapNeighboursTest, AStoredShuffleCountIsCutToWhatTheBoardCanUse) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/swap_neighbours_shuffle_steps.kyvemap"));
    const std::shared_ptr<CSwapNeighboursMinigame> loaded = FindFirstOf<CSwapNeighboursMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    // The property keeps the stored text after the load. The limit is applied when the board
    // shuffles, not to the value itself, so this also proves that the oversized count really
    // reached the minigame.
    ASSERT_EQ(loaded->FindProperty("Number of shuffle steps", "")->GetText(), "200000");
    // Seeded after the load, so that random numbers drawn while loading are not counted.
    EngineSeedRand(5);
    loaded->Activate();
    ASSERT_TRUE(loaded->IsActive());
    ASSERT_EQ(loaded->GetElements().size(), 9u);
    // 899 exchanges of two draws are 1798, which fits in the search limit of 4000. The stored
    // count would have needed 399998.
    EXPECT_EQ(DrawsSinceSeed(5, 4000), 2 * 899);
}
} // namespace
} // namespace Velto::Test
