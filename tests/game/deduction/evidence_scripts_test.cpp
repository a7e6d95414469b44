// The evidence layer's conditions and actions: each condition over "Reverse" with and without
// the board and its reference; adding evidence at once, at the note scenario's end (only
// once) and at the next entry of another scene; blocking; and the show action that the hint
// probe passes over.
#include "evidence_kit.h"

#include "game/deduction/evidence_object.h"
#include "game/deduction/evidence_scripts.h"
#include "game/hud/hud.h"
#include "scene/scenario.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace evidence_scripts {
namespace {

using Names = std::vector<std::string>;

// The tests make scripts empty, point them at targets through Refer, and then read conditions with
// Both or start actions with Run or Execute. GetMosaic is the shared state behind them: several
// cases end with DropLiveBoard to see what a script answers once it returns nothing.
class EvidenceScriptsTest : public EvidenceKit {
protected:
    // The base fixture goes first. The two class infos are asked for before InitAllTypes so that
    // both exist when it runs. A fatal failure here makes googletest skip the test body.
    void SetUp() override {
        EvidenceKit::SetUp();
        CEvidenceObject::StaticClassInfo();
        CAddEvidenceAction::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }
    // Sets a reference by GUID through the reflected property, so the name has to match the
    // registered one exactly. A null target writes a default GUID, which is how tests clear a
    // reference again. A fatal assertion here leaves only this helper, not the test that called
    // it.
    static void Refer(CHierarchyObject& object, const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object.FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
    }
    // A second board takes the slot and clears it as it goes: the pieces stay, no board lives.
    void DropLiveBoard() {
        // Making the second board is enough to take the slot; the first stays in the fixture as an
        // object but is not put back when the second is deleted. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE, since a failed assertion would otherwise end just the helper
        // and let the test run on with a live board.
        const auto other = Make<CMosaic>("Other board");
        ASSERT_EQ(GetMosaic(), other);
        hierarchy->DeleteObject(other);
        ASSERT_FALSE(GetMosaic());
    }
    // The condition's value, plain and reversed.
    static std::pair<bool, bool> Both(CCondition& condition) {
        // Evaluates twice because reversal is not a plain negation: with no board a condition
        // gives (false, false), where negating the result would give (false, true). The flag is
        // put back to false at the end, so the same condition can be read again later in a test.
        condition.SetReversed(false);
        const bool plain = condition.Evaluate();
        condition.SetReversed(true);
        const bool reversed = condition.Evaluate();
        condition.SetReversed(false);
        return {plain, reversed};
    }
    // An evidence object in the hierarchy for the piece, its "OnZoom" logged.
    std::shared_ptr<CEvidenceObject> MakeObject(const std::string& name, const std::shared_ptr<CEvidence>& piece,
                                                const std::shared_ptr<CHierarchy>& in = nullptr) {
        // Without an explicit hierarchy the object goes into the fixture's own; the scheduling
        // test passes a second one to place an object in another scene.
        const std::shared_ptr<CHierarchy>& where = in ? in : hierarchy;
        auto object =
            DynamicCast<CEvidenceObject>(where->NewObjectOfClass(name, CEvidenceObject::StaticClassInfo(), nullptr));
        EXPECT_TRUE(object);
        // The piece may be null. That leaves an evidence object that exists but has nothing behind
        // it, a case the IsSet test needs.
        Refer(*object, "Mosaic evidence", piece);
        return object;
    }
};

using Pair = std::pair<bool, bool>;

TEST_F(EvidenceScriptsTest, CollectedFollowsThePieceOnTheBoard) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    const auto condition = Make<CEvidCollectedCondition>("Collected");
    EXPECT_EQ(Both(*condition), Pair(false, false)) << "empty";
    Refer(*condition, "Evidence", footprint);
    // Hiding the piece stands for not having found it. The reference now resolves, so the answer
    // becomes a real "no" and its reversal is true, unlike the empty condition above, which is
    // false both ways.
    footprint->SetVisible(false);
    EXPECT_EQ(Both(*condition), Pair(false, true)) << "not on the board yet";
    footprint->SetVisible(true);
    EXPECT_EQ(Both(*condition), Pair(true, false));
    // The footprint is still visible and still referenced here, so the change from (true, false)
    // to (false, false) comes from the missing board alone.
    ASSERT_NO_FATAL_FAILURE(DropLiveBoard());
    EXPECT_EQ(Both(*condition), Pair(false, false)) << "no board";
}

// Found while the board's close-up is closed, a piece is on the board all the same: counted
// once, collected for the conditions, and its card can be finished.
TEST_F(EvidenceScriptsTest, APieceFoundWhileTheBoardIsClosedIsOnItAllTheSame) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    footprint->SetVisible(false);
    const auto closeUp = Make<CWidget>("Close-up");
    // The board moves under a widget that is then hidden, so the footprint cannot be visible on
    // screen whatever its own flag says. That separates IsVisible from IsCollected, which are both
    // checked below.
    board->Reparent(closeUp, false);
    closeUp->SetVisible(false);
    const auto condition = Make<CEvidCollectedCondition>("Collected");
    Refer(*condition, "Evidence", footprint);
    // Called twice on purpose: the second call for the same piece must leave the count at 1. With
    // the close-up hidden, a duplicate check based on IsVisible would miss the first call and
    // count 2.
    board->CollectEvidence(footprint);
    board->CollectEvidence(footprint);
    EXPECT_EQ(board->GetCollectedCount(), 1u) << "counted once";
    EXPECT_FALSE(footprint->IsVisible()) << "not on screen";
    EXPECT_TRUE(footprint->IsCollected());
    EXPECT_EQ(Both(*condition), Pair(true, false));
    // The footprint is the one piece that Boots needs here, so collecting it makes the deduction
    // possible even though nothing is on screen.
    EXPECT_TRUE(board->IsDeductionPossible(boots));
}

TEST_F(EvidenceScriptsTest, DeductionFinishedReadsAnEmptyDeductionAsUnfinished) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    const auto condition = Make<CDedFinishedCondition>("Finished");
    // An empty reference counts as a real "unfinished" while a board lives, so the reversed
    // condition holds. The Collected condition differs: its empty reference is false both ways
    // even with a board.
    EXPECT_EQ(Both(*condition), Pair(false, true)) << "empty, with a board";
    Refer(*condition, "Deduction", boots);
    EXPECT_EQ(Both(*condition), Pair(false, true));
    footprint->PlaceOnBoard();
    ASSERT_TRUE(boots->AreRequiredEvidencesSet());
    EXPECT_EQ(Both(*condition), Pair(true, false));
    // Boots stays finished after this, yet the condition stops answering true. The board is
    // checked ahead of both the finished state and the empty reference, as the two expectations
    // that follow show.
    ASSERT_NO_FATAL_FAILURE(DropLiveBoard());
    EXPECT_EQ(Both(*condition), Pair(false, false)) << "no board";
    Refer(*condition, "Deduction", nullptr);
    EXPECT_EQ(Both(*condition), Pair(false, false)) << "empty, no board";
}

// An evidence object answers as its piece.
TEST_F(EvidenceScriptsTest, IsSetAnswersForAPieceAndForItsObject) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    const auto object = MakeObject("Footprint in the garden", footprint);
    const auto stray = MakeObject("Stray clue", nullptr);
    const auto onPiece = Make<CIsEvidenceSetCondition>("Piece set");
    const auto onObject = Make<CIsEvidenceSetCondition>("Object set");
    const auto onStray = Make<CIsEvidenceSetCondition>("Stray set");
    const auto onNothing = Make<CIsEvidenceSetCondition>("Nothing set");
    Refer(*onPiece, "Target", footprint);
    Refer(*onObject, "Target", object);
    // Two kinds of "nothing" are kept apart. This target resolves to an object that has no piece,
    // which reads as not set and reverses to true; the condition with no target at all stays false
    // both ways.
    Refer(*onStray, "Target", stray);
    EXPECT_EQ(Both(*onPiece), Pair(false, true));
    EXPECT_EQ(Both(*onObject), Pair(false, true));
    EXPECT_EQ(Both(*onStray), Pair(false, true)) << "an object without a piece is not set";
    EXPECT_EQ(Both(*onNothing), Pair(false, false));
    // The piece is set directly, not through its object, and the condition on the object must
    // follow. The object holds no set state of its own that could fall out of step here.
    footprint->PlaceOnBoard();
    EXPECT_EQ(Both(*onPiece), Pair(true, false));
    EXPECT_EQ(Both(*onObject), Pair(true, false));
    ASSERT_NO_FATAL_FAILURE(DropLiveBoard());
    EXPECT_EQ(Both(*onObject), Pair(false, false)) << "no board";
}

TEST_F(EvidenceScriptsTest, DeductionPossibleIsFalseInSimpleModeAndForAFinishedDeduction) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    const auto any = Make<CDeductionPossibleCondition>("Any");
    const auto one = Make<CDeductionPossibleCondition>("Boots possible");
    // The flag is on by default, and while it is on the condition asks about the whole board. It
    // has to be turned off for the single reference to count.
    ASSERT_TRUE(one->FindProperty("Any Deduction", "")->SetBool(false));
    // Refer finds the property by exactly this string, so it has to stay the same as the name the
    // class registers.
    Refer(*one, "Deducton", boots);
    EXPECT_TRUE(any->anyDeduction) << "the default";
    EXPECT_EQ(Both(*any), Pair(true, false)) << "every piece collected";
    EXPECT_EQ(Both(*one), Pair(true, false));

    board->SetSimpleMode(true);
    EXPECT_EQ(Both(*any), Pair(false, true)) << "simple mode";
    EXPECT_EQ(Both(*one), Pair(false, true));
    board->SetSimpleMode(false);

    // Finishing Boots leaves the Letter open, so the two conditions part: the single one turns
    // false while the board-wide one still holds. Hiding one half of the letter then takes away
    // the last possible deduction.
    footprint->PlaceOnBoard();
    EXPECT_EQ(Both(*one), Pair(false, true)) << "finished";
    EXPECT_EQ(Both(*any), Pair(true, false)) << "the letter is still possible";
    letterTop->SetVisible(false);
    EXPECT_EQ(Both(*any), Pair(false, true)) << "a piece of the letter is missing";

    Refer(*one, "Deducton", nullptr);
    EXPECT_EQ(Both(*one), Pair(false, true)) << "empty";
    ASSERT_NO_FATAL_FAILURE(DropLiveBoard());
    EXPECT_EQ(Both(*any), Pair(false, false)) << "no board";
}

// With the HUD's note scenario the action answers at once and adds at the scenario's end;
// a later play of the shared scenario adds nothing, reopens nothing and plays no sound.
TEST_F(EvidenceScriptsTest, WithTheNoteAnimationThePieceIsAddedOnceAtTheScenarioEnd) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    letterBottom->SetVisible(false);
    auto hud = Make<CHUD>("HUD");
    ASSERT_TRUE(hud);
    // The HUD is loaded by hand, and the assertion after it makes sure the static instance is this
    // one. The action reaches the note scenario through the HUD, so the test means nothing without
    // it.
    hud->OnLoaded();
    ASSERT_EQ(CHUD::GetInstance(), hud);
    const auto note = Make<CScenario>("Note write", hud);
    Refer(*hud, "Note write scenario", note);
    ASSERT_EQ(hud->GetNoteWriteScenario(), note);
    LogEvent(board, "OnEvidenceCollected");
    const auto action = Make<CAddEvidenceAction>("Add the other half");
    Refer(*action, "Target", letterBottom);
    ASSERT_TRUE(action->FindProperty("Play Note Animation", "")->SetBool(true));
    EXPECT_TRUE(action->IsGameProgress());

    // A true result here means that the scenario has started, not that the piece is on the board;
    // the piece comes with the scenario's end.
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(note->IsPlaying());
    EXPECT_FALSE(letterBottom->IsVisible()) << "not before the end";
    // The loop is capped at eight frames so that a scenario that never ends fails the assertion
    // below instead of hanging the test.
    for (int frame = 0; frame < 8 && note->IsPlaying(); ++frame)
        RunFrames(1);
    ASSERT_FALSE(note->IsPlaying());
    EXPECT_TRUE(letterBottom->IsVisible());
    EXPECT_EQ(TakeLog(), Names{"OnEvidenceCollected"});
    EXPECT_EQ(board->GetCollectedCount(), 1u);

    // Another script plays the shared scenario.
    letterBottom->SetVisible(false);
    // The piece was hidden again first, so a leftover subscription from the first run would show
    // up in three ways: visibility, an event in the log and a higher count.
    note->Play();
    for (int frame = 0; frame < 8 && note->IsPlaying(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(letterBottom->IsVisible()) << "nothing added again";
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(board->GetCollectedCount(), 1u);

    // Without the scenario the action adds at once.
    Refer(*hud, "Note write scenario", nullptr);
    // "Play Note Animation" is still on; with no scenario to play, the action falls back to adding
    // the piece within the same call.
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(letterBottom->IsVisible());
    // The HUD is reachable through a static getter, so it is destroyed here rather than left for a
    // later test to find.
    hud->Destroy();
}

// An evidence object of the action's scene is picked up now; one of another scene at the
// next entry of that scene. A piece needs a board.
TEST_F(EvidenceScriptsTest, AddingPicksUpHereAndSchedulesElsewhere) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    // Every piece starts hidden, so each later visibility check proves that its own action added
    // the piece.
    for (const auto& piece : {footprint, letterTop, letterBottom})
        piece->SetVisible(false);
    const auto here = MakeObject("Footprint in the garden", footprint);
    LogEvent(here, "OnZoom")->label = "here OnZoom";
    const std::shared_ptr<CHierarchy> cellar = MakeSecondHierarchy();
    const auto there = MakeObject("Letter in the cellar", letterTop, cellar);
    ASSERT_TRUE(there);

    const auto addHere = Make<CAddEvidenceAction>("Add here");
    Refer(*addHere, "Target", here);
    // Adding through an object in the same scene is a full pick-up: the object fires its event,
    // the piece appears and the object stops taking input, so it cannot be clicked again.
    EXPECT_TRUE(addHere->Run());
    EXPECT_EQ(TakeLog(), Names{"here OnZoom"});
    EXPECT_TRUE(footprint->IsVisible());
    EXPECT_FALSE(here->IsInputEnabled());

    const auto addThere = Make<CAddEvidenceAction>("Add there");
    Refer(*addThere, "Target", there);
    // The action succeeds without adding anything. It leaves a flag on the object, which is also
    // readable as a property, and entering the cellar uses the flag up: the piece appears and the
    // flag is cleared.
    EXPECT_TRUE(addThere->Run());
    EXPECT_FALSE(letterTop->IsVisible()) << "not now";
    EXPECT_TRUE(there->IsPickOnEnter());
    EXPECT_TRUE(there->FindProperty("Pick On Enter", "")->GetBoolValue());
    cellar->Enter();
    EXPECT_TRUE(letterTop->IsVisible()) << "at the entry of its scene";
    EXPECT_FALSE(there->IsPickOnEnter());

    const auto addPiece = Make<CAddEvidenceAction>("Add piece");
    Refer(*addPiece, "Target", letterBottom);
    EXPECT_TRUE(addPiece->Run());
    EXPECT_TRUE(letterBottom->IsVisible());

    const auto addNothing = Make<CAddEvidenceAction>("Add nothing");
    // Having no target means no progress and a failed Execute. The deduction tried next does
    // resolve, but it is neither a piece nor an evidence object, so it fails as well.
    EXPECT_FALSE(addNothing->IsGameProgress());
    EXPECT_FALSE(addNothing->Execute());
    Refer(*addNothing, "Target", boots);
    EXPECT_FALSE(addNothing->Execute()) << "a deduction is neither";

    // Hidden again so that a wrongly added piece would be noticed; the same action succeeded above
    // while the board was live.
    letterBottom->SetVisible(false);
    ASSERT_NO_FATAL_FAILURE(DropLiveBoard());
    EXPECT_FALSE(addPiece->Execute()) << "no board";
    EXPECT_FALSE(letterBottom->IsVisible());
}

TEST_F(EvidenceScriptsTest, TheBlockActionUnblocksByDefaultThroughAPieceOrItsObject) {
    ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    const auto object = MakeObject("Footprint in the garden", footprint);
    // "Block" is left at its default, which makes the action clear the flag; setting it to true
    // below turns the same class into a blocker.
    const auto unblock = Make<CSetEvidenceBlockAction>("Unblock");
    EXPECT_FALSE(unblock->IsGameProgress()) << "no target";
    EXPECT_FALSE(unblock->Execute());
    // The target is the object, yet the action has to work on the footprint behind it.
    // GetTargetEvidence does that step, so blocking ends up on the piece, where the board looks
    // for it.
    Refer(*unblock, "Target", object);
    EXPECT_EQ(unblock->GetTargetEvidence(), footprint);
    EXPECT_TRUE(unblock->IsGameProgress());
    footprint->SetBlocked(true);
    EXPECT_FALSE(board->IsDeductionPossible(boots)) << "a blocked piece makes nothing possible";
    EXPECT_TRUE(unblock->Execute());
    EXPECT_FALSE(footprint->IsBlocked());
    EXPECT_TRUE(board->IsDeductionPossible(boots));

    const auto block = Make<CSetEvidenceBlockAction>("Block");
    Refer(*block, "Target", letterTop);
    ASSERT_TRUE(block->FindProperty("Block", "")->SetBool(true));
    EXPECT_TRUE(block->Execute());
    EXPECT_TRUE(letterTop->IsBlocked());
    // The action has just succeeded with a piece, so the failure here comes from the new target's
    // type and not from a missing reference.
    Refer(*block, "Target", boots);
    EXPECT_FALSE(block->Execute()) << "a deduction is no evidence";
}

// The same targets shown as by CShowAction; the hint probe finds no progress in it.
TEST_F(EvidenceScriptsTest, TheNonProgressShowActionShowsLikeTheShowAction) {
    const auto shownByPlain = Make<CWidget>("Shown by plain");
    const auto shownByOwn = Make<CWidget>("Shown by own");
    shownByPlain->SetVisible(false);
    shownByOwn->SetVisible(false);
    const auto plain = Make<CShowAction>("Plain show");
    const auto own = Make<CM2NonGPAShowAction>("Own show");
    plain->targets.resize(1);
    plain->targets[0] = shownByPlain;
    own->targets.resize(1);
    own->targets[0] = shownByOwn;
    // The class adds no field of its own, so `targets` comes from CShowAction and both actions are
    // filled in the same way.
    EXPECT_EQ(CM2NonGPAShowAction::StaticClassInfo()->GetOwnFieldCount(), 0u);
    EXPECT_EQ(CM2NonGPAShowAction::StaticClassInfo()->GetFieldCount(),
              CShowAction::StaticClassInfo()->GetFieldCount());
    {
        // While the scope lives, Run reports progress to the probe and leaves the target hidden.
        // Each probe has its own block so that it has ended before the next one starts and before
        // the real runs below.
        ActionProbeScope probe;
        EXPECT_TRUE(plain->Run());
        EXPECT_TRUE(probe.ProgressFound());
    }
    {
        ActionProbeScope probe;
        own->Run();
        EXPECT_FALSE(probe.ProgressFound());
    }
    EXPECT_FALSE(shownByOwn->IsVisible()) << "a probe shows nothing";
    // Outside a probe both actions run for real and must agree in result and effect. The last
    // check is needed because two widgets that both stayed hidden would also count as equal.
    EXPECT_EQ(plain->Run(), own->Run());
    EXPECT_EQ(shownByPlain->IsVisible(), shownByOwn->IsVisible());
    EXPECT_TRUE(shownByOwn->IsVisible());
}

} // namespace
} // namespace evidence_scripts
} // namespace Velto::Test
