// The case of the demo, played by clicks: the muddy footprint by the garden hedge and the
// torn letter on the hall's floor are found, each close-up closed by its button; the
// footprint's find asks the diary "Who was in the garden?", the letter brings its other half
// after the note is written down, and the board's frame lights while a card can be finished.
// On the notice board the three pieces are carried onto their cards by SDL mouse events: both
// cards finish, the count reads "Evidence 3/3", the frame goes dark and the question is
// answered. The solved board is a reviewed golden, checked against the cards' paper of
// demo/make_pictures.sh; after a restart "Save_01.kyv" brings the board back solved.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "game/deduction/mosaic.h"
#include "game/diary/diary_objective.h"
#include "game/hud/hud.h"
#include "scene/scenario.h"
#include "widgets/label.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

// The footprint lies at (562, 412) of the garden, 56 x 40; the letter at (664, 668) of the
// hall, 64 x 44. Both close-ups are 320 x 240 at (352, 264), their close buttons 48 x 48 at
// (264, 8) of them.
constexpr int kFootprintClueX = 562 + 28;
constexpr int kFootprintClueY = 412 + 20;
constexpr int kLetterClueX = 664 + 32;
constexpr int kLetterClueY = 668 + 22;
constexpr int kClueCloseX = 352 + 264 + 24;
constexpr int kClueCloseY = 264 + 8 + 24;
constexpr const char* kGardenCloseUp = "Scene.Zoom scene.Zoom holder.Zooms.Footprint close-up";
constexpr const char* kLetterCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Letter close-up";
constexpr const char* kBoardCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";
constexpr const char* kCaseBoard = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up.Mosaic";
constexpr const char* kCaseQuestion = "HUDScene.Diary.Objectives.Diary objectives.Garden visitor";

class DemoEvidenceTest : public Velto::Test::DemoGame {
protected:
    // A click on the piece's middle picks it up, a click on its place in its card sets it.
    void SetPiece(const std::shared_ptr<CEvidence>& piece) {
        const vec2 home = piece->GetSavedStartPos();
        const std::shared_ptr<CMosaic> board = GetMosaic();
        ASSERT_TRUE(board);
        const vec2 target = board->ToWorld(home);
        const vec2 at = piece->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 20);
        ASSERT_TRUE(piece->IsCarried()) << piece->GetName();
        MoveTo(static_cast<int>(target.x) + 30, static_cast<int>(target.y) + 20);
        Click(static_cast<int>(target.x) + 30, static_cast<int>(target.y) + 20);
        EXPECT_TRUE(FramesUntil([&] { return !piece->IsFlying() && !piece->IsScaling(); }, 60)) << piece->GetName();
        EXPECT_TRUE(piece->IsSet()) << piece->GetName();
    }
    std::int32_t QuestionState() const {
        const auto objective = Find<CDiaryObjective>(kCaseQuestion);
        return objective ? objective->GetState() : -1;
    }
};

TEST_F(DemoEvidenceTest, TheCluesFoundByClicksSolveTheCaseOnTheNoticeBoard) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto footprintClue = Find<CEvidenceObject>("Scene.Footprint by the hedge");
    ASSERT_TRUE(footprintClue);
    const std::shared_ptr<CMosaic> board = GetMosaic();
    ASSERT_TRUE(board) << "the hall's board lives while the garden is shown";
    const std::shared_ptr<CEvidence> footprint = footprintClue->GetMosaicEvidence();
    ASSERT_TRUE(footprint);
    EXPECT_FALSE(footprint->IsOnBoard());
    EXPECT_EQ(QuestionState(), CDiaryObjective::kLocked);

    // The footprint: its close-up opens, its piece goes to the board, the diary asks.
    Click(kFootprintClueX, kFootprintClueY);
    ASSERT_TRUE(FramesUntil([&] { return Shown(kGardenCloseUp); })) << "the footprint's close-up";
    EXPECT_TRUE(footprint->IsOnBoard()) << "on the board, which is closed";
    EXPECT_EQ(board->GetCollectedCount(), 1u);
    EXPECT_FALSE(footprintClue->IsActive()) << "found once";
    EXPECT_EQ(QuestionState(), CDiaryObjective::kUnlocked);
    Settle();
    Click(kClueCloseX, kClueCloseY);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(kGardenCloseUp); })) << "closed by its button";
    EXPECT_TRUE(FramesUntil([&] { return footprintClue->GetColor().a == 0.0f; })) << "the clue faded out";

    // Into the hall by the arrow; the candle flies onto the mantel first.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Frames(90);
    const auto lit = Find<CWidget>("Scene.Notice board lit");
    ASSERT_TRUE(lit);
    EXPECT_TRUE(lit->IsVisible()) << "the boots can be finished";
    const auto letterClue = Find<CEvidenceObject>("Scene.Torn letter");
    const auto letterTop = Find<CEvidence>(std::string(kCaseBoard) + ".The letter.Letter top");
    const auto letterBottom = Find<CEvidence>(std::string(kCaseBoard) + ".The letter.Letter bottom");
    ASSERT_TRUE(letterClue && letterTop && letterBottom);

    // The letter: its top half at once, the other half once the note is written down.
    Click(kLetterClueX, kLetterClueY);
    ASSERT_TRUE(FramesUntil([&] { return Shown(kLetterCloseUp); })) << "the letter's close-up";
    EXPECT_TRUE(letterTop->IsOnBoard());
    const std::shared_ptr<CScenario> note = CHUD::GetInstance()->GetNoteWriteScenario();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->IsPlaying()) << "the note is written down";
    EXPECT_FALSE(letterBottom->IsOnBoard());
    EXPECT_TRUE(FramesUntil([&] { return letterBottom->IsOnBoard(); }, 60)) << "the other half follows";
    EXPECT_EQ(board->GetCollectedCount(), 3u);
    Settle();
    Click(kClueCloseX, kClueCloseY);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(kLetterCloseUp); })) << "closed by its button";

    // The board: each piece carried onto its card.
    Click(696, 225);
    ASSERT_TRUE(FramesUntil([&] { return Shown(kBoardCloseUp); }));
    Settle();
    const auto count = Find<CLabel>(std::string(kCaseBoard) + ".Evidence count");
    const auto bootsSolved = Find<CLabel>(std::string(kCaseBoard) + ".Boots solved");
    const auto letterSolved = Find<CLabel>(std::string(kCaseBoard) + ".Letter solved");
    const auto boots = Find<CDeduction>(std::string(kCaseBoard) + ".The boots");
    const auto letter = Find<CDeduction>(std::string(kCaseBoard) + ".The letter");
    ASSERT_TRUE(count && bootsSolved && letterSolved && boots && letter);
    EXPECT_EQ(count->GetText(), "Evidence 3/3");
    ASSERT_NO_FATAL_FAILURE(SetPiece(footprint));
    EXPECT_TRUE(bootsSolved->IsVisible()) << "the boots ran OnDeductionFinished";
    EXPECT_TRUE(lit->IsVisible()) << "the letter can still be finished";
    EXPECT_EQ(QuestionState(), CDiaryObjective::kUnlocked) << "half the case";
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterTop));
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterBottom));
    EXPECT_TRUE(letterSolved->IsVisible()) << "the letter ran OnDeductionFinished";
    EXPECT_TRUE(board->IsDeductionFinished(boots) && board->IsDeductionFinished(letter));
    EXPECT_FALSE(lit->IsVisible()) << "nothing left to deduce";
    EXPECT_EQ(QuestionState(), CDiaryObjective::kCompleted) << "the case answers the question";
    EXPECT_EQ(count->GetText(), "Evidence 3/3");

    MoveTo(1000, 740);
    Settle();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_notice_board_case_solved_1024x768.png"),
                                   dir_.File("solved.rgba"), "the case solved on the notice board", 3);
    // The boots' card paper (244, 235, 208) beside the set footprint, of demo/make_pictures.sh.
    const std::uint8_t* paper = Velto::Test::PixelOf(frame, 192 + 60 + 180, 144 + 120 + 130);
    EXPECT_NEAR(paper[0], 244, 3);
    EXPECT_NEAR(paper[1], 235, 3);
    EXPECT_NEAR(paper[2], 208, 3);

    // Continued from the save: the board solved, the question answered, the clues gone.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto restored = Find<CMosaic>(kCaseBoard);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetCollectedCount(), 3u);
    for (const char* name : {".The boots.Footprint", ".The letter.Letter top", ".The letter.Letter bottom"}) {
        const auto piece = Find<CEvidence>(std::string(kCaseBoard) + name);
        ASSERT_TRUE(piece) << name;
        EXPECT_TRUE(piece->IsSet()) << name;
    }
    EXPECT_TRUE(restored->IsDeductionFinished(Find<CDeduction>(std::string(kCaseBoard) + ".The boots")));
    EXPECT_TRUE(restored->IsDeductionFinished(Find<CDeduction>(std::string(kCaseBoard) + ".The letter")));
    EXPECT_EQ(QuestionState(), CDiaryObjective::kCompleted);
    EXPECT_FALSE(Find<CEvidenceObject>("Scene.Torn letter")->IsActive()) << "found for good";
    EXPECT_FALSE(Find<CWidget>("Scene.Notice board lit")->IsVisible());
}

} // namespace
} // namespace Velto
