// The check-solution minigame over pieces that say whether they are solved, and the ladder's
// nail holders: how many it makes, that they let the panels go, and that a nail's click
// reaches no function of the minigame.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/pack_a/ladder_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/trigger.h"
#include "support/object_round_trip.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A piece whose solved state is a plain flag, so a test can set it by hand. ApplySolution writes
// its line before it sets the flag, which lets a test read from the log in what order the pieces
// were solved.
class CTestSolvablePiece : public CMinigameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsSolved() const override { return solved; }
    void ApplySolution() override {
        KitLine("apply " + GetName());
        solved = true;
    }
    bool solved = false;
};

VELTO_RTTI_CLASS_INLINE(CTestSolvablePiece, CMinigameObject, "CTestSolvablePiece", 0);

class CheckSolutionTest : public MinigameKit {
protected:
    void SetUp() override {
        CCheckSolutionMinigame::StaticClassInfo();
        CTestSolvablePiece::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CCheckSolutionMinigame>("Check");
        LogEvent(game, "OnFinished");
    }
    // Appends to the list of whatever game points to now, so a test that replaces game first gets
    // its pieces in the new list.
    std::shared_ptr<CTestSolvablePiece> Piece(const std::string& name) {
        auto piece = Make<CTestSolvablePiece>(name);
        game->Connectors().emplace_back(piece);
        return piece;
    }
    // This runs an update as well as asking, so each call moves the game on by one frame.
    bool FinishedAfterOneUpdate() {
        game->Update(kFrameTime);
        return game->IsFinished();
    }

    std::shared_ptr<CCheckSolutionMinigame> game;
};

TEST_F(CheckSolutionTest, AnEmptyOrUnresolvedListFinishesOnTheFirstUpdateAfterActivation) {
    for (const bool unresolved : {false, true}) {
        SCOPED_TRACE(unresolved ? "unresolved entries" : "empty list");
        game = Make<CCheckSolutionMinigame>(unresolved ? "Unresolved" : "Empty");
        if (unresolved) {
            // Each piece is deleted as soon as it is listed, which leaves two entries that lead to
            // no object. They must not count as unsolved, or the game could never finish.
            for (const char* name : {"Gone 1", "Gone 2"})
                hierarchy->DeleteObject(Piece(name));
        }
        EXPECT_FALSE(FinishedAfterOneUpdate()) << "inactive";
        game->Activate();
        // Activation alone does not finish the game; the check belongs to the update that follows.
        EXPECT_FALSE(game->IsFinished());
        EXPECT_TRUE(FinishedAfterOneUpdate());
    }
}

TEST_F(CheckSolutionTest, OneUnsolvedPieceKeepsItRunningUntilTheUpdateInWhichItIsSolved) {
    auto a = Piece("A");
    auto b = Piece("B");
    auto c = Piece("C");
    a->solved = c->solved = true;
    game->Activate();
    // Empties the log of what activation wrote, so that the check after the three frames sees
    // their lines alone.
    TakeLog();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(FinishedAfterOneUpdate());
    EXPECT_TRUE(TakeLog().empty());
    b->solved = true;
    EXPECT_TRUE(FinishedAfterOneUpdate());
    // The event is searched for rather than compared with the whole log, because finishing may
    // write other lines too.
    const GameKitLog finished = TakeLog();
    EXPECT_NE(std::find(finished.begin(), finished.end(), "OnFinished"), finished.end());
}

TEST_F(CheckSolutionTest, SolveAppliesTheSolutionInListOrderAndTheNextUpdateFinishes) {
    Piece("First");
    Piece("Second");
    Piece("Third");
    game->Activate();
    TakeLog();
    game->Solve();
    // Solve changes the pieces but leaves the finish to the ordinary check in the next update.
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"apply First", "apply Second", "apply Third"}));
    EXPECT_TRUE(FinishedAfterOneUpdate());
}

TEST_F(CheckSolutionTest, TheConnectorsRoundTripUnderTheirName) {
    Piece("First");
    Piece("Second");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The lambda hands out a copy of the pointer it stores, so both loaded hierarchies stay alive
    // in copies and can be inspected afterwards.
    ExpectObjectFormsRoundTrip(*hierarchy, "Check", {}, [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCheckSolutionMinigame>(copy->FindObjectByPath("Check"));
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(loaded->FindProperty("Connectors", ""));
        std::string names;
        for (const auto& entry : loaded->Connectors())
            names += entry.Lock() ? entry.Lock()->GetName() + ";" : "?;";
        EXPECT_EQ(names, "First;Second;");
        // The entry must lead to the copy's own piece. Equal names would not show a reference that
        // still pointed into the first hierarchy.
        EXPECT_EQ(loaded->Connectors()[0].Lock(), copy->FindObjectByPath("First"));
    }
}

class LadderTest : public MinigameKit {
protected:
    void SetUp() override {
        CLadderMinigame::StaticClassInfo();
        MinigameKit::SetUp();
    }
};

TEST_F(LadderTest, EveryActivationAppendsAHolderForEveryPanelAndTheMinigameAlone) {
    auto ladder = Make<CLadderMinigame>("Ladder");
    ladder->BuildBoard();
    // With no other panel in the scene there is still one holder, because the ladder is itself a
    // panel.
    ASSERT_EQ(ladder->GetNailHolders().size(), 1u);
    EXPECT_EQ(ladder->GetNailHolders()[0]->nail.lock(), ladder);
    EXPECT_TRUE(ladder->GetNailHolders()[0]->made);

    auto nail1 = Make<CPanel>("Nail 1");
    auto nail2 = Make<CPanel>("Nail 2", nail1);
    // A plain widget gets no holder. If it did, each activation would add four and the total would
    // be 9 instead of 7.
    Make<CWidget>("Not a nail");
    ladder->Activate();
    ladder->Deactivate();
    ladder->Activate();
    // One holder from the bare build, then three per activation.
    const auto& holders = ladder->GetNailHolders();
    ASSERT_EQ(holders.size(), 7u);
    for (const auto& panel : {std::shared_ptr<CPanel>(ladder), nail1, nail2}) {
        int count = 0;
        for (const auto& holder : holders)
            count += holder->nail.lock() == panel ? 1 : 0;
        // The ladder has one holder more than the nails, since the bare build ran before they
        // existed: 1 + 2 = 3 against 2.
        EXPECT_EQ(count, panel == ladder ? 3 : 2) << panel->GetName();
    }
}

TEST_F(LadderTest, ANailsClickReachesNoFunctionAndDestroyingTheLadderLeavesThePanels) {
    auto ladder = Make<CLadderMinigame>("Ladder");
    auto nail = Make<CPanel>("Nail");
    // A trigger that was never made counts as no connections, so the lambda can be used before and
    // after the ladder is gone.
    const auto connections = [&] {
        const std::shared_ptr<CTrigger> trigger = nail->FindTrigger("OnMouseLeftButtonDown");
        return trigger ? trigger->GetConnectionCount() : 0;
    };
    ladder->Activate();
    ladder->Deactivate();
    ladder->Activate();
    EXPECT_EQ(connections(), 0);
    EXPECT_EQ(nail->FireTrigger("OnMouseLeftButtonDown"), kFireNoTrigger) << "nothing was connected";

    // Held weakly, so the test itself does not keep the holder alive. It can expire only after the
    // hierarchy and the local pointer have both let the ladder go.
    std::weak_ptr<NailHolder> holder = ladder->GetNailHolders().back();
    hierarchy->DeleteObject(ladder);
    ladder.reset();
    EXPECT_FALSE(hierarchy->FindObjectByPath("Ladder"));
    EXPECT_TRUE(holder.expired());
    EXPECT_TRUE(nail->IsVisibleLocal());
    EXPECT_EQ(connections(), 0);
}

} // namespace
} // namespace Velto::Test
