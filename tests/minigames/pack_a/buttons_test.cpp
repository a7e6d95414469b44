// The buttons minigames without the demo: the grid the positions give (the gaps it fills, the
// tolerance), the neighbours a press flips, the win after every toggle and the input it takes
// away, the silent solve, the reset to the recorded states, the explicit neighbours of the
// second kind, a restored game's reset, the grid look-up, and the saved fields.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/buttons2_minigame.h"
#include "minigames/pack_a/buttons_minigame.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/field_property.h"
#include "support/object_round_trip.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Toggle = std::shared_ptr<CToggleButton>;

// Lays toggle buttons as children of a buttons game, lets the game turn their positions into a
// grid, and compares the board as text. At and Board add to the current game and to the button
// list, Activate or BuildGrid makes the grid, a press or a direct toggle changes it, and States
// reads it back, so States needs a built grid. A test that swaps in another game also clears the
// list. Buttons2Test further down drives the second kind, where lists of neighbours take the place
// of positions.
class ButtonsTest : public MinigameKit {
protected:
    void SetUp() override {
        // A failed ASSERT here returns from SetUp, and the test body is then not run.
        for (const auto& info : {CButtonsMinigame::StaticClassInfo(), CButtons2Minigame::StaticClassInfo(),
                                 CButtons2Toggle::StaticClassInfo(), CToggleButton::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CButtonsMinigame>("Lights");
        // Off the origin, a button's own position and its absolute one differ, so a mix-up of the
        // two has a chance to show.
        game->SetPosition({100.0f, 50.0f});
        // The log follows this first game; the games that tests make later are not hooked up to
        // it.
        LogEvent(game, "OnFinished");
    }
    Toggle At(float x, float y, bool on = false) {
        // The number in the name is also the index in the list, so B3 is buttons[3]. Clearing the
        // list starts again at B0, under the new game.
        Toggle button = Make<CToggleButton>("B" + std::to_string(buttons.size()), game);
        button->SetWidth(40.0f);
        button->SetHeight(40.0f);
        button->SetPosition({x, y});
        // Set silently, so that a button that starts on does not flip others while the board is
        // still being laid.
        if (on)
            button->SetOnSilently();
        buttons.push_back(button);
        return button;
    }
    // Buttons 100 apart, '#' a button, '.' none, '*' a button that is on.
    void Board(const std::vector<std::string>& rows) {
        // Buttons are numbered row by row and a '.' takes no number: "#.#" over "##." gives
        // buttons 0 and 1 in the first row, 2 and 3 in the second. An index into the list is
        // therefore not a cell number.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] != '.')
                    At(100.0f * static_cast<float>(c), 100.0f * static_cast<float>(r), rows[r][c] == '*');
    }
    // One character a cell and a '/' after each row, read from the game's grid and not from the
    // list, so cells that the grid filled in show up too.
    std::string States() const {
        std::string text;
        for (const auto& row : game->GetGrid()) {
            for (const auto& cell : row) {
                const Toggle button = DynamicCast<CToggleButton>(cell);
                text += !button ? '.' : button->IsToggled() ? '*' : '#';
            }
            text += '/';
        }
        return text;
    }
    // A left press, as the player gives it.
    static void Press(const Toggle& button) {
        // Goes through the button's mouse handlers instead of calling ToggleOn, so the press can
        // turn a button off as well as on.
        button->MouseEnter(nullptr, button->GetPositionAbsolute());
        button->MouseButtonDown(1);
        button->MouseButtonUp(1);
    }

    std::shared_ptr<CButtonsMinigame> game;
    // In order of creation. It must be cleared when game is replaced, or the indices would still
    // lead to the old game's buttons.
    std::vector<Toggle> buttons;
};

TEST_F(ButtonsTest, APressFlipsTheNeighboursLeftRightAboveAndBelowWithoutWrapping) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        // An index into the button list, not a cell: in the last case button 1 stands in the third
        // column.
        int pressed;
        const char* after;
    };
    const Case cases[] = {
        {"corner: two", {"###", "###", "###"}, 0, "**#/*##/###/"},
        {"edge: three", {"###", "###", "###"}, 1, "***/#*#/###/"},
        {"middle: four", {"###", "###", "###"}, 4, "#*#/***/#*#/"},
        {"far corner", {"###", "###", "###"}, 8, "###/##*/#**/"},
        {"an empty cell is skipped", {"#.#", "###", "###"}, 0, "*.#/*##/###/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = Make<CButtonsMinigame>(c.name);
        buttons.clear();
        Board(c.board);
        // The buttons have to be in place by now, because the start builds the grid from them.
        game->Activate();
        Press(buttons[static_cast<std::size_t>(c.pressed)]);
        EXPECT_EQ(States(), c.after);
        EXPECT_FALSE(game->IsFinished());
    }
}

TEST_F(ButtonsTest, TheGridFillsAMissingColumnButNotAMissingRowAndSharesWithinTheTolerance) {
    struct Case {
        const char* name;
        std::vector<vec2> at;
        std::size_t rows;
        std::size_t columns;
        const char* shape;
    };
    // The smallest gap between columns sets the step: 0, 100, 300 has a step of 100, so the gap of
    // 200 gets one empty column. The 9.9 and 10 cases pin the tolerance from both sides: 9.9 still
    // shares a column, 10 no longer does.
    const Case cases[] = {
        {"columns 0, 100, 300 give 0, 100, 200, 300", {{0, 0}, {100, 0}, {300, 0}}, 1, 4, "##.#/"},
        {"rows 0, 100, 300 stay three", {{0, 0}, {0, 100}, {0, 300}}, 3, 1, "#/#/#/"},
        {"9.9 apart share a column", {{0, 0}, {9.9f, 100}}, 2, 1, "#/#/"},
        {"50 apart do not", {{0, 0}, {50, 100}}, 2, 2, "#./.#/"},
        // A smallest gap below twice the tolerance is always filled once.
        {"10 apart get a third column", {{0, 0}, {10, 100}}, 2, 3, "#../.#./"},
        {"one button", {{40, 40}}, 1, 1, "#/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = Make<CButtonsMinigame>(c.name);
        game->SetPosition({100.0f, 50.0f});
        buttons.clear();
        for (const vec2& at : c.at)
            At(at.x, at.y);
        game->BuildGrid();
        ASSERT_EQ(game->GetGrid().size(), c.rows);
        // Each row has the full width, also where its cells are empty, so a column index is valid
        // in any row.
        for (const auto& row : game->GetGrid())
            EXPECT_EQ(row.size(), c.columns);
        EXPECT_EQ(States(), c.shape);
    }
    // The last two rows of 0, 100, 300 are grid neighbours.
    game = Make<CButtonsMinigame>("Rows");
    buttons.clear();
    At(0, 0);
    At(0, 100);
    At(0, 300);
    game->Activate();
    Press(buttons[2]);
    EXPECT_EQ(States(), "#/*/*/");
}

TEST_F(ButtonsTest, TheLastToggleFinishesAndTheButtonsStopTakingInputAlsoWhenNotActive) {
    Board({"*#*", "###", "*#*"});
    game->Activate();
    // Empties the log, so that the count below starts from nothing.
    TakeLog();
    // The middle one flips the cross around it, the four that are off.
    Press(buttons[4]);
    EXPECT_EQ(States(), "***/***/***/");
    EXPECT_TRUE(game->IsFinished());
    // Five buttons change in this press, but the finish is reported once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    for (const Toggle& button : buttons)
        EXPECT_TRUE(button->IsNoInput());
    // Not active: no finish, the input goes all the same.
    game = Make<CButtonsMinigame>("Idle");
    buttons.clear();
    Board({"##"});
    game->BuildGrid();
    buttons[1]->ToggleOn();
    game->FlipNeighbours(buttons[1]);
    EXPECT_EQ(States(), "**/");
    EXPECT_FALSE(game->IsFinished());
    for (const Toggle& button : buttons)
        EXPECT_TRUE(button->IsNoInput());
}

TEST_F(ButtonsTest, SolveIsSilentAndResetAppliesTheRecordedStates) {
    Board({"*##", "#*#"});
    game->Activate();
    // Recorded at the start, row by row, 1 for on: "*##" gives 1, 0, 0 and "#*#" gives 0, 1, 0.
    EXPECT_EQ(game->GetResetState(), (std::vector<std::uint32_t>{1, 0, 0, 0, 1, 0}));
    // Button 1 goes on, 0 to its left goes off, 2 to its right goes on and 4 below goes off.
    Press(buttons[1]);
    EXPECT_EQ(States(), "#**/###/");
    TakeLog();
    game->Reset();
    EXPECT_EQ(States(), "*##/#*#/");
    // Silent: a toggle's trigger would have flipped its neighbours off again.
    game->Solve();
    EXPECT_EQ(States(), "***/***/");
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog solved = TakeLog();
    EXPECT_EQ(std::count(solved.begin(), solved.end(), "OnFinished"), 1);
    // A reset applies the first entries; a second build appended more.
    game->Reset();
    EXPECT_EQ(States(), "*##/#*#/");
}

TEST_F(ButtonsTest, EveryBuildAppendsTheStatesAndConnectsEachButtonOnce) {
    Board({"*#"});
    game->BuildBoard();
    game->BuildBoard();
    // A build adds its entries after the earlier ones and clears nothing, so two builds of "*#"
    // leave 1, 0 twice.
    EXPECT_EQ(game->GetResetState(), (std::vector<std::uint32_t>{1, 0, 1, 0}));
    game->Activate();
    Press(buttons[0]);
    EXPECT_EQ(States(), "#*/") << "flipped once, not once per build";
}

TEST_F(ButtonsTest, TheGridLookUpFindsTheFirstCellOfTheSameObject) {
    Board({"#.#", "##."});
    game->BuildGrid();
    struct Case {
        std::shared_ptr<CHierarchyObject> object;
        vec2 cell;
    };
    // Cells are (column, row). A null object gives (-1, -1) even though this grid has empty cells:
    // it is not matched with one of them. The game itself is no cell of its own grid and gives the
    // same.
    const Case cases[] = {{buttons[0], {0, 0}}, {buttons[1], {2, 0}}, {buttons[3], {1, 1}}, {nullptr, {-1, -1}}, {game, {-1, -1}}};
    for (const Case& c : cases) {
        const vec2 cell = FindObjectCellInGrid(c.object, game->GetGrid());
        EXPECT_EQ(cell.x, c.cell.x);
        EXPECT_EQ(cell.y, c.cell.y);
    }
}

TEST_F(ButtonsTest, TheResetStateRoundTripsAndARestoredBoardRebuildsWhileActive) {
    Board({"*#", "#*"});
    game->Activate();
    Press(buttons[1]);
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The callback also keeps each second hierarchy in copies, so that the loaded games are still
    // there for the loop.
    ExpectObjectFormsRoundTrip(*hierarchy, "Lights", {"Reset state"}, [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CButtonsMinigame>(copy->FindObjectByPath("Lights"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetResetState(), (std::vector<std::uint32_t>{1, 0, 0, 1}));
    }
}

// --- The second kind ---

class Buttons2Test : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CButtons2Minigame::StaticClassInfo(), CButtons2Toggle::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CButtons2Minigame>("Graph");
        LogEvent(game, "OnFinished");
        // No positions are set: this kind goes by its lists, and States shows the toggles in the
        // order made here.
        for (int i = 0; i < 4; ++i)
            toggles.push_back(Make<CButtons2Toggle>("T" + std::to_string(i), game));
    }
    // Adds to the neighbour list of one toggle by guid. A link goes one way, and order and
    // duplicates are kept as given.
    void Link(int from, const std::vector<int>& to) {
        const auto list = toggles[static_cast<std::size_t>(from)]->FindProperty("Button Neighbours", "");
        for (std::size_t i = 0; i < to.size(); ++i)
            list->InsertElementGuid(i, toggles[static_cast<std::size_t>(to[i])]->GetGuid());
    }
    std::string States() const {
        std::string text;
        for (const auto& toggle : toggles)
            text += toggle->IsToggled() ? '*' : '#';
        return text;
    }

    std::shared_ptr<CButtons2Minigame> game;
    std::vector<std::shared_ptr<CButtons2Toggle>> toggles;
};

TEST_F(Buttons2Test, NeighboursFlipAsListedAndToggleOnOnAnOnButtonStillFlipsAndChecks) {
    // T1 flips T2 twice and T3 once, T2 flips T0; T0 and T3 flip nobody.
    Link(1, {2, 2, 3});
    Link(2, {0});
    toggles[3]->SetOnSilently();
    game->Activate();
    toggles[0]->ToggleOn();
    EXPECT_EQ(States(), "*##*") << "no neighbours: only itself";
    toggles[1]->ToggleOn();
    EXPECT_EQ(States(), "**##") << "listed twice, flipped twice";
    // With these two, all four are on, but a silent change checks no win, so the game goes on.
    toggles[3]->SetOnSilently();
    toggles[2]->SetOnSilently();
    // Already on: the base changes nothing, the neighbour flips, and the win is checked.
    toggles[2]->ToggleOn();
    EXPECT_EQ(States(), "#***");
    EXPECT_FALSE(game->IsFinished());
    // All four are on again. T3 has no neighbours, so its ToggleOn changes no state and leaves
    // just the win check, which now finishes the game.
    toggles[0]->SetOnSilently();
    toggles[3]->ToggleOn();
    EXPECT_EQ(States(), "****");
    EXPECT_TRUE(game->IsFinished());
    for (const auto& toggle : toggles)
        EXPECT_TRUE(toggle->IsNoInput());
}

TEST_F(Buttons2Test, SolveResetAndARestoredGameResetToTheFirstStart) {
    toggles[1]->SetOnSilently();
    game->Activate();
    for (const auto& toggle : toggles)
        EXPECT_FALSE(toggle->IsNoInput());
    // Away from the first start "#*##", so that the reset has both to turn one off and to turn one
    // on.
    toggles[0]->ToggleOn();
    toggles[1]->ToggleOff();
    EXPECT_EQ(States(), "*###");
    game->Reset();
    EXPECT_EQ(States(), "#*##");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Graph.T1", {"Reset state", "Game Parent"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CButtons2Minigame>(copy->FindObjectByPath("Graph"));
        ASSERT_TRUE(loaded);
        const auto t0 = DynamicCast<CButtons2Toggle>(copy->FindObjectByPath("Graph.T0"));
        const auto t1 = DynamicCast<CButtons2Toggle>(copy->FindObjectByPath("Graph.T1"));
        ASSERT_TRUE(t0 && t1);
        // The opposite of the first start in both toggles. Had the entry recorded the states anew,
        // the reset would leave them like this and both checks would fail.
        t0->SetOnSilently();
        t1->SetOffSilently();
        // A restored game's start: its first-start states were saved, not taken anew.
        // Restored while it ran: the entry sets it up again from the saved fields.
        loaded->OnEnter();
        loaded->Reset();
        EXPECT_FALSE(t0->IsToggled());
        EXPECT_TRUE(t1->IsToggled()) << "the state of the first start";
    }
    game->Solve();
    EXPECT_EQ(States(), "****");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace
} // namespace Velto::Test
