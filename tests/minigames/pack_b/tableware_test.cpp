// The tableware without the demo: the cutlery keys and the sets a texture names, the seeded
// deal against a python3 model of the generator, the carrying of plates and bowls between the
// piles and the places with the carry-only input, the cutlery that waits for an active element,
// the set events, the skip, and a finish or a deactivation while a plate is carried.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "input/active_widgets_filter.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/tableware_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

void SetTableField(const std::shared_ptr<CHierarchyObject>& object, const std::string& field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

int TableCount(const Strings& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// The draws python3 makes of the engine's generator from the seed: state * 214013 + 2531011
// modulo 2^32, bits 16 to 30.
std::vector<int> TablePythonDraws(unsigned seed, int count) {
    const std::string command = "python3 -c \"s = " + std::to_string(seed) +
                                "\nfor _ in range(" + std::to_string(count) +
                                "):\n    s = (s * 214013 + 2531011) & 0xFFFFFFFF\n    print((s >> 16) & 0x7FFF)\"";
    std::vector<int> draws;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return draws;
    char line[64];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        draws.push_back(std::atoi(line));
    pclose(pipe);
    return draws;
}

class TablewareTest : public MinigameKit {
protected:
    static constexpr const char* kCutlery[] = {"fork", "knife", "spoon", "ladle"};

    void SetUp() override {
        ASSERT_TRUE(CTableWareMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        core.input = input;
        EngineSeedRand(238);
        Build();
    }
    std::shared_ptr<CMinigameObject> Piece(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                           const std::string& texture) {
        auto piece = Make<CMinigameObject>(name, parent);
        piece->SetTexture(texture);
        return piece;
    }
    // Four cutlery pairs, two in set 1 and two in set 2; two places of set 1 and 2; two plates
    // and two bowls on the piles.
    void Build() {
        game = Make<CTableWareMinigame>("Table");
        LogEvent(game, "OnFinished");
        for (const char* event : {"OnSolvedSet_1", "OnSolvedSet_2", "OnSolvedSet_3", "OnSolvedSet_4",
                                  "OnSolvedSet_5", "OnPlateInserted"})
            LogEvent(game, event);
        const auto wrongFolder = Make<CHierarchyObject>("Wrong", game);
        const auto goodFolder = Make<CHierarchyObject>("Good", game);
        for (int i = 0; i < 4; ++i) {
            const std::string set = i < 2 ? "_1.png" : "_2.png";
            wrong[i] = Piece(std::string(kCutlery[i]) + " wrong", wrongFolder, std::string(kCutlery[i]) + "_wrong" + set);
            good[i] = Piece(std::string(kCutlery[i]) + " good", goodFolder, std::string(kCutlery[i]) + "_good" + set);
        }
        const auto platesFolder = Make<CHierarchyObject>("Plates", game);
        const auto bowlsFolder = Make<CHierarchyObject>("Bowls", game);
        const auto platePileFolder = Make<CHierarchyObject>("Plate pile", game);
        const auto bowlPileFolder = Make<CHierarchyObject>("Bowl pile", game);
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i + 1);
            plates[i] = Piece("Plate " + n, platesFolder, "plate_" + n + ".png");
            bowls[i] = Piece("Bowl " + n, bowlsFolder, "bowl_" + n + ".png");
            platePile[i] = Piece("Pile plate " + n, platePileFolder, "pile_plate.png");
            bowlPile[i] = Piece("Pile bowl " + n, bowlPileFolder, "pile_bowl.png");
        }
        plateButton = Piece("Plate button", game, "button.png");
        bowlButton = Piece("Bowl button", game, "button.png");
        element = Make<CActiveElement>("Drawer", game);
        other = Make<CGameObject>("Lamp");
        SetTableField(game, "Wrong cutlery", FormatGuid(wrongFolder->GetGuid()));
        SetTableField(game, "Good cutlery", FormatGuid(goodFolder->GetGuid()));
        SetTableField(game, "Plates", FormatGuid(platesFolder->GetGuid()));
        SetTableField(game, "Bowls", FormatGuid(bowlsFolder->GetGuid()));
        SetTableField(game, "Plates pile", FormatGuid(platePileFolder->GetGuid()));
        SetTableField(game, "Bowls pile", FormatGuid(bowlPileFolder->GetGuid()));
        SetTableField(game, "Plates pile button", FormatGuid(plateButton->GetGuid()));
        SetTableField(game, "Bowls pile button", FormatGuid(bowlButton->GetGuid()));
        SetTableField(game, "Plate Cursor tex", "carried_plate.png");
        SetTableField(game, "Bowl Cursor tex", "carried_bowl.png");
        SetTableField(game, "Cutlery AE1", FormatGuid(element->GetGuid()));
        SetTableField(game, "Cutlery to turn on1", FormatGuid(good[3]->GetGuid()));
    }
    void Start() {
        game->Start();
        ASSERT_TRUE(game->IsActive());
        TakeLog();
    }
    static void Press(const std::shared_ptr<CMinigameObject>& piece) { piece->FireTrigger("OnMouseLeftButtonDown"); }
    // The pair's good piece shows, and the waiting ladle comes back first.
    void SetAllCutleryGood() {
        element->Hide();
        game->Update(kFrameTime);
        for (int i = 0; i < 4; ++i)
            if (!good[i]->IsVisible())
                Press(wrong[i]);
    }
    void LayPlace(int i) {
        Press(plateButton);
        Press(plates[i]);
        Press(bowlButton);
        Press(plates[i]);
    }
    IActiveWidgetsFilter& Filter() { return input->manager->GetFilter(); }
    bool CarryOnly() { return !Filter().IsWidgetAllowed(other.get()) && Filter().IsWidgetAllowed(plates[0].get()); }
    std::string Carried() const { return cursor->NameOnLayer(8); }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CTableWareMinigame> game;
    std::shared_ptr<CMinigameObject> wrong[4], good[4], plates[2], bowls[2], platePile[2], bowlPile[2];
    std::shared_ptr<CMinigameObject> plateButton, bowlButton;
    std::shared_ptr<CActiveElement> element;
    std::shared_ptr<CGameObject> other;
};

TEST_F(TablewareTest, CutleryKeysDropTheFirstWrongOrElseGoodAndSetsAreTheDigitBeforeTheLastDot) {
    const struct {
        const char* texture;
        const char* key;
    } keys[] = {{"fork_wrong.png", "fork_.png"}, {"fork_good.png", "fork_.png"}, {"wrong_good.png", "_good.png"},
                {"goodwrong.png", "good.png"},   {"plate.png", "plate.png"},    {"", ""}};
    for (const auto& row : keys)
        EXPECT_EQ(CTableWareMinigame::CutleryKey(row.texture), row.key) << row.texture;
    const struct {
        const char* texture;
        int set;
    } sets[] = {{"plate_2.png", 2}, {"spoon_good_3.png", 3}, {"plate.png", -1}, {"set2_plate.png", -1},
                {"plate", -1},      {".png", -1},            {"a5.b.png", -1},  {"x.y4.png", 4}};
    for (const auto& row : sets)
        EXPECT_EQ(CTableWareMinigame::SetOfTexture(row.texture), row.set) << row.texture;
}

TEST_F(TablewareTest, TheSeededDealTurnsTheDrawnPairsWrongAndEmptiesTheWaitingPieceUntilItsElementGoes) {
    for (unsigned seed : {1u, 238u, 4242u}) {
        const std::vector<int> draws = TablePythonDraws(seed, 4);
        ASSERT_EQ(draws.size(), 4u) << "python3 answered nothing";
        EngineSeedRand(seed);
        Build();
        Start();
        for (int i = 0; i < 4; ++i) {
            const bool back = draws[static_cast<std::size_t>(i)] % 10 >= 5;
            EXPECT_EQ(good[i]->IsVisible(), !back) << seed << " " << i;
            EXPECT_EQ(wrong[i]->IsVisible(), back) << seed << " " << i;
        }
        // The ladle's visible version stands empty.
        const auto& ladle = good[3]->IsVisible() ? good[3] : wrong[3];
        EXPECT_EQ(ladle->GetTextureName(), "") << seed;
        EXPECT_EQ(ladle->GetEffectiveTexture(), good[3]->IsVisible() ? "ladle_good_2.png" : "ladle_wrong_2.png");
        EXPECT_FALSE(game->IsSetComplete(2));
        // The table is bare; the piles and cutlery have their over cursors.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(plates[i]->GetTextureName(), "");
            EXPECT_EQ(bowls[i]->GetTextureName(), "");
            EXPECT_EQ(platePile[i]->GetOverCursor(), 2);
        }
        EXPECT_EQ(good[0]->GetOverCursor(), 9);
        // While the drawer is active the ladle waits; once it goes, the ladle comes back.
        game->Update(kFrameTime);
        EXPECT_EQ(ladle->GetTextureName(), "");
        element->Hide();
        game->Update(kFrameTime);
        EXPECT_EQ(ladle->GetEffectiveTexture(), ladle->GetTextureName());
        EXPECT_NE(ladle->GetTextureName(), "");
    }
}

TEST_F(TablewareTest, PlatesAndBowlsTravelOnTheCursorBetweenThePilesAndThePlaces) {
    Start();
    // An empty place, nothing carried: nothing changes, and the filter stays clear.
    Press(plates[0]);
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    // From the pile: its last visible plate; the cursor shows the plate, only pieces take input.
    Press(plateButton);
    EXPECT_TRUE(game->IsCarryingPlate());
    EXPECT_FALSE(platePile[1]->IsVisible());
    EXPECT_TRUE(platePile[0]->IsVisible());
    EXPECT_EQ(Carried(), "carried_plate.png");
    EXPECT_TRUE(CarryOnly());
    EXPECT_FALSE(Filter().IsWidgetAllowed(game.get()));
    // A bowl pile click while a plate is carried does nothing.
    Press(bowlButton);
    EXPECT_FALSE(game->IsCarryingBowl());
    EXPECT_TRUE(bowlPile[1]->IsVisible());
    // A cutlery click while carrying still turns the cutlery.
    const bool forkGood = good[0]->IsVisible();
    Press(forkGood ? good[0] : wrong[0]);
    EXPECT_EQ(good[0]->IsVisible(), !forkGood);
    // Back on the pile: the first hidden piece.
    Press(plateButton);
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_TRUE(platePile[1]->IsVisible());
    EXPECT_EQ(Carried(), "");
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    EXPECT_TRUE(Filter().IsWidgetAllowed(other.get()));

    // A bowl first on place 0: it stays clickable, and the plate cannot go under it.
    Press(bowlButton);
    Press(bowls[0]);
    EXPECT_EQ(TakeLog(), (Strings{"OnPlateInserted"}));
    EXPECT_EQ(bowls[0]->GetTextureName(), "bowl_1.png");
    EXPECT_FALSE(bowls[0]->IsNoInput());
    Press(plateButton);
    Press(plates[0]);
    EXPECT_TRUE(game->IsCarryingPlate());
    EXPECT_EQ(plates[0]->GetTextureName(), "");
    EXPECT_TRUE(TakeLog().empty());
    // The plate goes to place 1; place 0's bowl comes off before its plate could go in.
    Press(plates[1]);
    EXPECT_EQ(plates[1]->GetTextureName(), "plate_2.png");
    EXPECT_TRUE(bowls[1]->IsNoInput()) << "the bowl slot over a plate takes clicks through the plate";
    Press(bowls[0]);
    EXPECT_TRUE(game->IsCarryingBowl());
    EXPECT_EQ(Carried(), "carried_bowl.png");
    Press(bowls[1]);
    EXPECT_FALSE(game->IsCarryingBowl());
    // Place 1 is complete: both its pieces take no input.
    EXPECT_TRUE(plates[1]->IsNoInput());
    EXPECT_TRUE(bowls[1]->IsNoInput());
    EXPECT_EQ(TableCount(TakeLog(), "OnPlateInserted"), 3);
    // Were it pressed all the same, a complete place gives its bowl before its plate.
    Press(plates[1]);
    EXPECT_TRUE(game->IsCarryingBowl());
    EXPECT_EQ(plates[1]->GetTextureName(), "plate_2.png");
    Press(plates[1]);
    EXPECT_FALSE(game->IsCarryingBowl());
    TakeLog();
    // The last plate and bowl go to place 0; its bowl slot lets clicks through to the plate,
    // which takes the bowl. The piles are used up, and their buttons stop taking input.
    Press(plateButton);
    Press(plates[0]);
    EXPECT_TRUE(bowls[0]->IsNoInput());
    Press(bowlButton);
    EXPECT_TRUE(game->IsCarryingBowl());
    Press(plates[0]);
    EXPECT_FALSE(game->IsCarryingBowl());
    EXPECT_EQ(bowls[0]->GetTextureName(), "bowl_1.png");
    EXPECT_TRUE(plates[0]->IsNoInput());
    EXPECT_TRUE(plateButton->IsNoInput());
    EXPECT_TRUE(bowlButton->IsNoInput());
    // An empty pile's button does nothing.
    Press(plateButton);
    EXPECT_FALSE(game->IsCarryingPlate());
}

TEST_F(TablewareTest, AHeldInventoryItemBlocksTheTableAndThePiles) {
    Start();
    const auto inventory = Make<CInventory>("Inventory");
    inventory->SetSelectedItem(Make<CItem>("Key", inventory));
    const bool forkGood = good[0]->IsVisible();
    Press(plateButton);
    Press(forkGood ? good[0] : wrong[0]);
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_EQ(good[0]->IsVisible(), forkGood);
    inventory->SetSelectedItem(nullptr);
    Press(plateButton);
    EXPECT_TRUE(game->IsCarryingPlate());
    inventory->SetSelectedItem(Make<CItem>("Key 2", inventory));
    Press(plates[0]);
    Press(plateButton);
    EXPECT_TRUE(game->IsCarryingPlate());
    EXPECT_EQ(plates[0]->GetTextureName(), "");
}

TEST_F(TablewareTest, SetsFireWhenTheyBecomeCompleteAgainAndTheLastMoveFinishesFirst) {
    Start();
    // Sets 3, 4 and 5 have no pieces: they fire at the first active update.
    game->Update(kFrameTime);
    EXPECT_EQ(TakeLog(), (Strings{"OnSolvedSet_3", "OnSolvedSet_4", "OnSolvedSet_5"}));
    SetAllCutleryGood();
    LayPlace(0);
    TakeLog();
    game->Update(kFrameTime);
    EXPECT_EQ(TakeLog(), (Strings{"OnSolvedSet_1"}));
    // Set 1 broken by a fork turned wrong, then mended: it fires again.
    Press(good[0]);
    game->Update(kFrameTime);
    Press(wrong[0]);
    game->Update(kFrameTime);
    EXPECT_EQ(TakeLog(), (Strings{"OnSolvedSet_1"}));
    LayPlace(1);
    TakeLog();
    game->Update(kFrameTime);
    const Strings log = TakeLog();
    ASSERT_TRUE(game->IsFinished());
    const auto finished = std::find(log.begin(), log.end(), "OnFinished");
    const auto set = std::find(log.begin(), log.end(), "OnSolvedSet_2");
    ASSERT_NE(finished, log.end());
    ASSERT_NE(set, log.end());
    EXPECT_LT(finished, set);
    EXPECT_EQ(platePile[0]->GetOverCursor(), 0);
    EXPECT_EQ(plates[0]->GetOverCursor(), 0);
    EXPECT_EQ(good[0]->GetOverCursor(), 9);
    // The update stops once finished.
    game->Update(kFrameTime);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TablewareTest, TheSkipShowsEverythingAndTheNextUpdateFinishes) {
    Start();
    game->Solve();
    EXPECT_FALSE(game->IsFinished());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(good[i]->IsVisibleWithTexture()) << i;
        EXPECT_FALSE(wrong[i]->IsVisible()) << i;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(plates[i]->GetTextureName(), "");
        EXPECT_NE(bowls[i]->GetTextureName(), "");
        EXPECT_TRUE(platePile[i]->IsVisible()) << "the piles are left as they were";
    }
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(TablewareTest, AFinishOrADeactivationWhileCarryingPutsThePieceBackAndFreesTheInput) {
    for (const bool finish : {true, false}) {
        Build();
        Start();
        Press(plateButton);
        ASSERT_TRUE(game->IsCarryingPlate());
        ASSERT_TRUE(CarryOnly());
        if (finish)
            game->Finish();
        else
            game->Deactivate();
        EXPECT_FALSE(game->IsCarryingPlate()) << finish;
        EXPECT_TRUE(platePile[1]->IsVisible()) << finish;
        EXPECT_EQ(Carried(), "") << finish;
        EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER") << finish;
        EXPECT_TRUE(Filter().IsWidgetAllowed(other.get())) << finish;
    }
    // A drop request during play returns the bowl the same way.
    Build();
    Start();
    Press(bowlButton);
    game->ReleaseCursorObject();
    EXPECT_FALSE(game->IsCarryingBowl());
    EXPECT_TRUE(bowlPile[1]->IsVisible());
    EXPECT_TRUE(game->IsActive());
}

} // namespace
} // namespace Velto::Test
