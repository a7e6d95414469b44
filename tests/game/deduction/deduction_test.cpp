// Deductions and minor deductions over their lists of pieces: the queries' truth tables,
// the list edits, finishing (each time, for a deduction; once, for a minor one), completing
// and the two hint points.
#include "evidence_kit.h"

#include "game/objects/game_services.h"
#include "reflection/class_registration.h"

namespace Velto::Test {
namespace deduction {
namespace {

using Log = std::vector<std::string>;

// "CDeductionTestAppend": appends its piece to its deduction when it runs.
class CDeductionTestAppend : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // No fields are registered, so the test fills the two pointers below directly.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Does nothing once the deduction is gone. A dead piece is passed on as null, which
    // AddEvidence leaves out of the list.
    bool Execute() override {
        if (const auto target = deduction.lock())
            target->AddEvidence(piece.lock());
        return true;
    }

    // Weak, so the action keeps neither the deduction nor the piece alive.
    std::weak_ptr<CDeduction> deduction;
    std::weak_ptr<CEvidence> piece;
};

VELTO_RTTI_CLASS(CDeductionTestAppend, CActionLogic, "CDeductionTestAppend", 0);

// Each hint shown adds one list of points, so the size of points counts the hints and its last
// entry is the latest path. The second position passed in is dropped.
class DeductionHintPoints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>& hinted, const vec2&) override { points.push_back(hinted); }

    std::vector<std::vector<vec2>> points;
};

class DeductionTest : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        // EvidenceKit::SetUp has already run InitAllTypes once. The action's type is asked for
        // here, and the second call below takes it in.
        CDeductionTestAppend::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        // A failed ASSERT inside the helper would leave only the helper. The wrapper ends this
        // set-up too, so no test body runs on a half-built board.
        ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    }
};

// One case: the list's pieces and the answers of every query.
struct PieceSpec {
    // The defaults describe a required piece that is visible, not blocked and not yet set; each
    // case changes only what it is about.
    bool optional = false;
    bool set = false;
    bool blocked = false;
    bool visible = true;
    // An entry that resolves to no piece.
    bool unresolved = false;
};

// The fields pieces and inputOff are what goes in, the rest are the expected answers. The contains
// answer is about the first entry that resolves to a piece.
struct TruthCase {
    const char* name;
    std::vector<PieceSpec> pieces;
    bool inputOff;
    bool contains;
    bool requiredSet;
    bool visible;
    bool possible;
    bool requiredCollected;
};

TEST_F(DeductionTest, TheQueriesAnswerByTheirTruthTables) {
    const PieceSpec required;
    PieceSpec optional;
    optional.optional = true;
    PieceSpec blocked;
    blocked.blocked = true;
    PieceSpec unresolved;
    unresolved.unresolved = true;
    PieceSpec hidden;
    hidden.visible = false;
    PieceSpec set;
    set.set = true;
    // An empty list and a list of unresolved entries answer differently. With no entries nothing
    // counts as set, collected or possible, while two entries without a piece behind them pass all
    // three, because no required piece stands in the way. A blocked piece is listed yet not
    // contained, and still counts as collected. Switching input off changes only whether the
    // deduction is possible.
    const TruthCase cases[] = {
        // name, pieces, input off, contains, required set, visible, possible, required collected
        {"an empty list", {}, false, false, false, true, false, false},
        {"all optional", {optional, optional}, false, true, true, true, true, true},
        {"blocked", {blocked}, false, false, false, true, false, true},
        {"unresolved entries", {unresolved, unresolved}, false, false, true, true, true, true},
        {"input off", {required}, true, true, false, true, false, true},
        {"a required piece not collected", {hidden, set}, false, true, false, false, false, false},
        {"every required piece set", {set, optional, unresolved}, false, true, true, true, true, true},
    };
    int serial = 0;
    for (const TruthCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto deduction = MakeDeduction("Case" + std::to_string(serial), {0.0f, 400.0f}, board);
        auto minor = Make<CMinorDeduction>("Minor" + std::to_string(serial), board);
        ASSERT_TRUE(deduction && minor);
        // A child of the deduction that is never added and never loaded, so it shows that
        // parentage alone does not make a piece listed.
        auto outsider = MakePiece("Outsider" + std::to_string(serial), {0.0f, 0.0f}, deduction);
        std::shared_ptr<CEvidence> first;
        for (const PieceSpec& spec : c.pieces) {
            const std::string name = "P" + std::to_string(serial++);
            if (spec.unresolved) {
                // AddEvidence takes only evidence, so the entry is built by hand. Through the
                // untyped base reference it can be given a panel, which leaves an entry that is
                // filled but yields no CEvidence. It goes straight into the list.
                reference_ptr<CEvidence> entry;
                reference_ptr<CRttiClass>& untyped = entry;
                untyped = std::static_pointer_cast<CRttiClass>(Make<CPanel>(name));
                deduction->GetEvidences().entries.push_back(entry);
                continue;
            }
            auto piece = MakePiece(name, {0.0f, 0.0f}, deduction);
            ASSERT_TRUE(piece);
            piece->FindProperty("Optional", "")->SetBool(spec.optional);
            piece->FindProperty("Set", "")->SetBool(spec.set);
            piece->SetBlocked(spec.blocked);
            piece->SetVisible(spec.visible);
            deduction->AddEvidence(piece);
            if (!first)
                first = piece;
        }
        deduction->SetNoInput(c.inputOff);
        // The minor deduction gets the same entries, unresolved ones included, so both classes are
        // asked about the same list. It is not given the input switch.
        minor->GetEvidences().entries = deduction->GetEvidences().entries;
        // In the rows where no entry resolves there is no piece to ask about, so the outsider is
        // used and the expected answer is false.
        const std::shared_ptr<CEvidence> asked = first ? first : outsider;
        EXPECT_EQ(deduction->ContainsEvidence(asked), c.contains);
        EXPECT_EQ(minor->ContainsEvidence(asked.get()), c.contains);
        EXPECT_FALSE(deduction->ContainsEvidence(outsider)) << "not listed";
        EXPECT_FALSE(deduction->ContainsEvidence(std::shared_ptr<CEvidence>())) << "empty";
        EXPECT_EQ(deduction->AreRequiredEvidencesSet(), c.requiredSet);
        EXPECT_EQ(minor->AreRequiredEvidencesSet(), c.requiredSet);
        EXPECT_EQ(deduction->AreEvidencesVisible(), c.visible);
        EXPECT_EQ(minor->AreEvidencesVisible(), c.visible);
        // The last two answers are each asked of one class only: possible of the deduction,
        // collected of the minor one. That is why they can differ in the row with input off.
        EXPECT_EQ(deduction->IsPossible(), c.possible);
        EXPECT_EQ(minor->AreRequiredEvidencesCollected(), c.requiredCollected);
    }
}

TEST_F(DeductionTest, AddingMovesAPieceToTheEndAndRemovingAlsoErasesDeadEntries) {
    // Loading listed letterTop before letterBottom. Adding letterTop again takes it from the front
    // to the end, so the order turns round and the size stays 2.
    letter->AddEvidence(letterTop);
    // A reference to the live list, so each later check sees the edits made in between.
    const auto& entries = letter->GetEvidences().entries;
    ASSERT_EQ(entries.size(), 2u) << "never twice";
    EXPECT_EQ(entries[0].Lock(), letterBottom);
    EXPECT_EQ(entries[1].Lock(), letterTop);
    letter->AddEvidence(nullptr);
    EXPECT_EQ(entries.size(), 2u);

    auto doomed = MakePiece("Doomed", {0.0f, 0.0f}, letter);
    letter->AddEvidence(doomed);
    hierarchy->DeleteObject(doomed);
    // Drops the test's own strong pointer. The entry can no longer be locked but still counts
    // until the next removal, hence the 3 below.
    doomed.reset();
    ASSERT_EQ(entries.size(), 3u);
    // One call takes the list from 3 to 1: letterBottom as asked, and the dead entry of the
    // deleted piece with it.
    letter->RemoveEvidence(letterBottom);
    ASSERT_EQ(entries.size(), 1u) << "the dead entry went too";
    EXPECT_EQ(entries[0].Lock(), letterTop);
}

TEST_F(DeductionTest, TryFinishFiresEachTimeWhileFinished) {
    LogEvent(letter, "OnDeductionFinished");
    letter->TryFinish();
    EXPECT_TRUE(TakeLog().empty()) << "not finished";
    // With letterBottom optional, letterTop is the only piece the letter still needs, and placing
    // it finishes the letter without a call to TryFinish.
    letterBottom->FindProperty("Optional", "")->SetBool(true);
    letterTop->PlaceOnBoard();
    EXPECT_EQ(TakeLog(), (Log{"OnDeductionFinished"}));
    letter->TryFinish();
    // The optional half leaves; the letter stays finished and says so again.
    letter->RemoveEvidence(letterBottom);
    letter->TryFinish();
    // One event for each of the two TryFinish calls since the log was last taken; removing the
    // optional half fires none by itself.
    EXPECT_EQ(TakeLog(), (Log{"OnDeductionFinished", "OnDeductionFinished"}));
    // The sounds were not cleared in between, so this covers the whole test: one from placing
    // letterTop and two from the calls.
    EXPECT_EQ(Count(owner->playedSounds, "Mosaic_Deduction_Finishing"), 3);
}

TEST_F(DeductionTest, AMinorDeductionFinishesOnceAndKeepsIt) {
    auto minor = Make<CMinorDeduction>("Walk", board);
    ASSERT_TRUE(minor);
    // The pieces below are placed without any CheckFinished call from the test, so the minor
    // deduction has to learn of them as a member of the board.
    ASSERT_TRUE(minor->IsRegisteredWithMosaic());
    // The list mixes a piece of the boots with one of the letter; a minor deduction is not tied to
    // the children of one deduction.
    minor->GetEvidences().Add(footprint);
    minor->GetEvidences().Add(letterTop);
    LogEvent(minor, "OnDeductionFinished");
    footprint->PlaceOnBoard();
    EXPECT_TRUE(TakeLog().empty());
    // The footprint is the only piece of the boots, so placing it finishes them with their own
    // sound. Clearing the list keeps that sound out of the count below. Placing letterTop cannot
    // finish the letter, whose other half is still missing.
    owner->playedSounds.clear();
    letterTop->PlaceOnBoard();
    EXPECT_EQ(TakeLog(), (Log{"OnDeductionFinished"}));
    EXPECT_TRUE(minor->IsFinished());
    EXPECT_EQ(Count(owner->playedSounds, "Mosaic_Deduction_Finishing"), 0) << "a minor deduction plays no sound";
    minor->CheckFinished();
    letterBottom->PlaceOnBoard();
    EXPECT_TRUE(TakeLog().empty());

    // Its one piece, letterBottom, was placed just above, so every condition is met and only the
    // loaded flag holds the event back.
    auto loaded = Make<CMinorDeduction>("Loaded", board);
    loaded->FindProperty("Finished", "")->SetBool(true);
    loaded->GetEvidences().Add(letterBottom);
    LogEvent(loaded, "OnDeductionFinished");
    loaded->CheckFinished();
    EXPECT_TRUE(TakeLog().empty()) << "loaded finished, it never fires";
}

TEST_F(DeductionTest, CompletingReadsTheListAgainAtEachStep) {
    auto knife = MakePiece("Knife", {40.0f, 60.0f}, letter);
    ASSERT_TRUE(knife);
    knife->OnLoaded();
    // Loading put the knife into the letter's list. It is taken out again so that only the action
    // can bring it back.
    letter->RemoveEvidence(knife);
    // Hidden pieces count as not collected, so completing has to collect each one before it can
    // set it.
    for (const auto& piece : {letterTop, letterBottom, knife})
        piece->SetVisible(false);
    // Being a child of letterTop, the action runs while CompleteRequired is at work. The knife
    // then joins a list that is already being walked, and a copy or a length taken at the start
    // would miss it.
    auto append = Make<CDeductionTestAppend>("OnRightMatch_append", letterTop);
    ASSERT_TRUE(append);
    append->deduction = letter;
    append->piece = knife;
    LogEvent(letter, "OnDeductionFinished");

    letter->CompleteRequired();
    for (const auto& piece : {letterTop, letterBottom, knife}) {
        EXPECT_TRUE(piece->IsSet()) << piece->GetName();
        EXPECT_TRUE(piece->IsVisible()) << piece->GetName() << " collected";
    }
    EXPECT_EQ(board->GetCollectedCount(), 3u);
    // Three pieces are set but the event comes once, since the knife, required and not yet set,
    // keeps the letter unfinished until the end.
    EXPECT_EQ(TakeLog(), (Log{"OnDeductionFinished"}));
}

TEST_F(DeductionTest, AHintPointsFromTheFirstVisibleUnsetRequiredPieceToItsPlace) {
    DeductionHintPoints hints(log);
    board->SetPosition({50.0f, 30.0f});
    letterTop->SetVisible(false);
    // Moves the piece away from where it belongs, so the two points of the hint differ. Its place
    // is still the letter's (400, 100) plus the piece's first local position (100, 80), which
    // makes (500, 180) on the board.
    letterBottom->SetPosition({-300.0f, 300.0f});
    const auto effect = Make<CPanel>("Hint effect");
    letter->ShowHint(effect);
    ASSERT_EQ(hints.points.size(), 1u);
    ASSERT_EQ(hints.points[0].size(), 2u);
    const vec2 now = letterBottom->GetPositionAbsolute();
    EXPECT_EQ(hints.points[0][0].x, now.x);
    EXPECT_EQ(hints.points[0][0].y, now.y);
    // Its authored place, (500, 180) on the board, which now stands at (50, 30).
    EXPECT_NEAR(hints.points[0][1].x, 550.0f, 1e-3f);
    // The board's own offset is added to the place: 180 + 30 = 210, as 500 + 50 = 550 for x.
    EXPECT_NEAR(hints.points[0][1].y, 210.0f, 1e-3f);

    letter->ShowHint(nullptr);
    // Now letterTop is hidden and letterBottom is set, so no piece of the letter qualifies
    // although an effect is given.
    letterBottom->FindProperty("Set", "")->SetBool(true);
    letter->ShowHint(effect);
    EXPECT_EQ(hints.points.size(), 1u) << "no hint effect, then no candidate";

    auto minor = Make<CMinorDeduction>("Minor", board);
    minor->GetEvidences().Add(footprint);
    // The board made last is the live one; once it is gone there is none.
    hierarchy->DeleteObject(Make<CMosaic>("Other board"));
    // The first board still exists, but deleting the newer one does not make it live again.
    ASSERT_FALSE(GetMosaic());
    minor->ShowHint(effect);
    EXPECT_EQ(hints.points.size(), 1u) << "no board";
    ASSERT_TRUE(Make<CMosaic>("New board"));
    minor->ShowHint(effect);
    // The same call that showed nothing without a board now adds the second hint, so the missing
    // board was the only obstacle.
    EXPECT_EQ(hints.points.size(), 2u);
}

TEST_F(DeductionTest, WithoutAHintServiceNothingIsShown) {
    ASSERT_EQ(GetHintService(), nullptr);
    const auto effect = Make<CPanel>("Hint effect");
    const bool effectShown = effect->IsVisible();
    // Counted after the effect is made, so any further object would have to come from ShowHint.
    const std::size_t objects = hierarchy->GetObjectCount();
    const vec2 place = footprint->GetPositionAbsolute();
    const std::uint32_t collected = board->GetCollectedCount();
    // The footprint is visible, required and not set, so a candidate exists and only the service
    // is missing.
    boots->ShowHint(effect);
    EXPECT_EQ(hierarchy->GetObjectCount(), objects) << "no effect created";
    EXPECT_EQ(effect->IsVisible(), effectShown);
    EXPECT_EQ(effect->GetChildCount(), 0u);
    EXPECT_FALSE(footprint->IsSet());
    EXPECT_TRUE(footprint->IsVisible());
    EXPECT_EQ(footprint->GetPositionAbsolute().x, place.x);
    EXPECT_EQ(footprint->GetPositionAbsolute().y, place.y);
    EXPECT_EQ(board->GetCollectedCount(), collected);
    EXPECT_TRUE(TakeLog().empty());
    // The same call has a piece to point at: with a service it shows the hint.
    DeductionHintPoints hints(log);
    boots->ShowHint(effect);
    ASSERT_EQ(hints.points.size(), 1u);
    EXPECT_EQ(hints.points[0][0].x, place.x);
    EXPECT_EQ(hints.points[0][0].y, place.y);
}

TEST_F(DeductionTest, ADeductionWithInputOffIsNoDropCandidate) {
    letter->SetNoInput(true);
    // The letter covers x from 400 to 600 and y from 100 to 250, so this point is well inside and
    // only the input switch decides.
    footprint->SetPositionAbsolute({450.0f, 150.0f});
    EXPECT_FALSE(board->FindDeductionAt(*footprint));
    letter->SetNoInput(false);
    EXPECT_EQ(board->FindDeductionAt(*footprint), letter);
    // A right and bottom edge lie outside, a left and top edge inside.
    footprint->SetPositionAbsolute({600.0f, 150.0f});
    EXPECT_FALSE(board->FindDeductionAt(*footprint));
    // The position alone is tested, not the 60 x 40 area of the piece. On the corner (400, 100) it
    // is accepted, while at x = 400 + 200 = 600 it was not.
    footprint->SetPositionAbsolute({400.0f, 100.0f});
    EXPECT_EQ(board->FindDeductionAt(*footprint), letter);
}

TEST_F(DeductionTest, DestroyingADeductionTakesItOffTheBoard) {
    ASSERT_TRUE(letter->IsRegisteredWithMosaic());
    ASSERT_EQ(board->GetLists().GetDeductions().size(), 2u);
    hierarchy->DeleteObject(letter);
    EXPECT_EQ(board->GetLists().GetDeductions().size(), 1u);
    // The letter's two halves are gone and the footprint in the boots is the one left.
    EXPECT_EQ(board->GetLists().GetEvidences().size(), 1u) << "its pieces went with it";
}

} // namespace
} // namespace deduction
} // namespace Velto::Test
