// The hall's notice board, played through the demo: its switcher on the wall opens the
// evidence board, whose pieces wait hidden in their cards. The tests collect them through the
// board, as the scene's evidence objects will: each goes to its preferred place on the cork
// below the cards. Then they are carried by SDL mouse clicks: the footprint dropped on "The
// letter" flies back to where it was picked up, dropped on "The boots" it is set in its place;
// with all three set both cards show "Solved", the count reads "Evidence 3/3", and a restart
// finds them set. The frames with the footprint carried over "The letter" and of the finished
// board are reviewed goldens; the cards' paper and the board's cork are checked against the
// colours of demo/make_pictures.sh.
// The board's count label follows the pieces collected, a set piece plays the board's glow,
// and the ring around its wax seal is wound a third further by a scenario for every piece set,
// also when a deduction completes two pieces at once; the closed ring is a reviewed golden, its
// band checked against the gold of its picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "game/deduction/mosaic_circle_widget.h"
#include "game/effects/particle_effect_2d.h"
#include "game/objects/active_element.h"
#include "game/zoom/zoom_switcher.h"
#include "widgets/label.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

// The close-up lies at (192, 144) of the hall; the cards at (60, 120) and (380, 120) of it,
// 200 x 150; the footprint at (70, 60) of its card, 60 x 40, and its preferred place on the
// board at (100, 330).
constexpr const char* kCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";
constexpr const char* kBoard = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up.Mosaic";
constexpr int kFootprintHomeX = 192 + 60 + 70;
constexpr int kFootprintHomeY = 144 + 120 + 60;
constexpr int kFootprintX = 192 + 100 + 30;
constexpr int kFootprintY = 144 + 330 + 20;
constexpr int kLetterCardX = 192 + 380 + 100;
constexpr int kLetterCardY = 144 + 120 + 40;
constexpr int kBootsCardX = 192 + 60 + 150;
constexpr int kBootsCardY = 144 + 120 + 110;

class DemoNoticeBoardTest : public Velto::Test::DemoGame {
protected:
    void OpenTheBoard() {
        ASSERT_TRUE(IntoTheHall()) << Current();
        ASSERT_TRUE(Find<CZoomSwitcher>("Scene.Notice board"));
        // The candle flies onto the mantel at the first entry; input waits for it.
        Frames(90);
        Click(696, 225);
        ASSERT_TRUE(FramesUntil([&] { return Shown(kCloseUp); }));
        Settle();
        board = Find<CMosaic>(kBoard);
        footprint = Find<CEvidence>(std::string(kBoard) + ".The boots.Footprint");
        letterTop = Find<CEvidence>(std::string(kBoard) + ".The letter.Letter top");
        letterBottom = Find<CEvidence>(std::string(kBoard) + ".The letter.Letter bottom");
        ASSERT_TRUE(board && footprint && letterTop && letterBottom);
    }
    // Each piece hidden in its card goes to its preferred place below the cards.
    void CollectThePieces() {
        for (const auto& piece : {footprint, letterTop, letterBottom}) {
            EXPECT_FALSE(piece->IsVisible()) << piece->GetName() << " waits until it is collected";
            board->CollectEvidence(piece);
            EXPECT_TRUE(piece->IsCollected()) << piece->GetName();
            EXPECT_EQ(piece->GetParent(), board) << piece->GetName();
        }
        Settle();
    }
    // A click on the piece's middle picks it up, a click on its place in its card sets it.
    void SetPiece(const std::shared_ptr<CEvidence>& piece, const vec2& home) {
        const vec2 at = piece->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 20);
        ASSERT_TRUE(piece->IsCarried()) << piece->GetName();
        MoveTo(static_cast<int>(home.x) + 30, static_cast<int>(home.y) + 20);
        Click(static_cast<int>(home.x) + 30, static_cast<int>(home.y) + 20);
        EXPECT_FALSE(piece->IsCarried()) << piece->GetName();
        EXPECT_TRUE(FramesUntil([&] { return !piece->IsFlying() && !piece->IsScaling(); }, 60)) << piece->GetName();
        EXPECT_TRUE(piece->IsSet()) << piece->GetName();
    }
    static void ExpectColour(const Velto::Test::SFrame& frame, int x, int y, int r, int g, int b, const char* what) {
        const std::uint8_t* pixel = Velto::Test::PixelOf(frame, x, y);
        EXPECT_NEAR(pixel[0], r, 3) << what;
        EXPECT_NEAR(pixel[1], g, 3) << what;
        EXPECT_NEAR(pixel[2], b, 3) << what;
    }

    std::shared_ptr<CMosaic> board;
    std::shared_ptr<CEvidence> footprint;
    std::shared_ptr<CEvidence> letterTop;
    std::shared_ptr<CEvidence> letterBottom;
};

TEST_F(DemoNoticeBoardTest, TheFootprintCarriedOverTheLetterFliesBackAndIsSetInTheBoots) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    EXPECT_EQ(GetMosaic(), board) << "the hall's board is the live one";
    EXPECT_FALSE(board->IsSimpleMode());
    const vec2 home = footprint->GetPositionAbsolute();
    EXPECT_EQ(home.x, kFootprintHomeX);
    EXPECT_EQ(home.y, kFootprintHomeY);
    ASSERT_NO_FATAL_FAILURE(CollectThePieces());
    const vec2 placed = footprint->GetPositionAbsolute();
    EXPECT_EQ(placed.x, kFootprintX - 30.0f);
    EXPECT_EQ(placed.y, kFootprintY - 20.0f);

    // A click picks the footprint up; it rides on the cursor to the letter's card.
    Click(kFootprintX, kFootprintY);
    ASSERT_TRUE(footprint->IsCarried());
    EXPECT_FALSE(footprint->IsVisible()) << "the cursor shows the piece";
    MoveTo(kLetterCardX, kLetterCardY);
    Frames(3);
    EXPECT_TRUE(footprint->IsCarried()) << "moving puts nothing down";
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_notice_board_carry_1024x768.png"),
                                   dir_.File("board.rgba"), "the footprint carried over the letter", 3);
    // The cards' paper (244, 235, 208) and the board's cork (181, 131, 90), away from the
    // pointer, the titles and the pieces.
    ExpectColour(frame, 192 + 380 + 20, 144 + 120 + 140, 244, 235, 208, "the letter's card");
    ExpectColour(frame, 192 + 60 + 180, 144 + 120 + 130, 244, 235, 208, "the boots' card");
    ExpectColour(frame, 192 + 20, 144 + 400, 181, 131, 90, "the cork");
    // The cursor carries the footprint's picture centred on the pointer: its paper (233, 228,
    // 212) at (3, 37) of the picture and the ink of the heel (58, 38, 24) at (22, 20).
    ExpectColour(frame, kLetterCardX - 30 + 3, kLetterCardY - 20 + 37, 233, 228, 212, "the carried piece's paper");
    ExpectColour(frame, kLetterCardX - 30 + 22, kLetterCardY - 20 + 20, 58, 38, 24, "the carried piece's print");

    // Put down on the wrong card, it flies back to where it was picked up and is not set.
    Click(kLetterCardX, kLetterCardY);
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_TRUE(footprint->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return !footprint->IsFlying(); }, 60));
    EXPECT_EQ(footprint->GetPositionAbsolute().x, placed.x);
    EXPECT_EQ(footprint->GetPositionAbsolute().y, placed.y);
    EXPECT_FALSE(footprint->IsSet());

    // Carried again and put down on its own card, it is set back in its place.
    Click(kFootprintX, kFootprintY);
    ASSERT_TRUE(footprint->IsCarried());
    MoveTo(kBootsCardX, kBootsCardY);
    Click(kBootsCardX, kBootsCardY);
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_TRUE(footprint->IsSet());
    EXPECT_EQ(footprint->GetPositionAbsolute().x, home.x);
    EXPECT_EQ(footprint->GetPositionAbsolute().y, home.y);
    EXPECT_EQ(footprint->GetParent(), Find<CDeduction>(std::string(kBoard) + ".The boots"));

    // A right press cancels a carry: the letter's top half flies home.
    const vec2 topHome = letterTop->GetPositionAbsolute();
    Click(static_cast<int>(topHome.x) + 30, static_cast<int>(topHome.y) + 20);
    ASSERT_TRUE(letterTop->IsCarried());
    MoveTo(kBootsCardX, kBootsCardY);
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 3, true, 1, kBootsCardX, kBootsCardY));
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 3, false, 1, kBootsCardX, kBootsCardY));
    Frame();
    EXPECT_FALSE(letterTop->IsCarried());
    EXPECT_TRUE(FramesUntil([&] { return !letterTop->IsFlying(); }, 60));
    EXPECT_EQ(letterTop->GetPositionAbsolute().x, topHome.x);
    EXPECT_FALSE(letterTop->IsSet());
}

TEST_F(DemoNoticeBoardTest, TheCountAndTheSealRingFollowThePieces) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    const auto count = Find<CLabel>(std::string(kBoard) + ".Evidence count");
    const auto seal = Find<CActiveElement>(std::string(kBoard) + ".Wax seal");
    const auto ring = Find<CMosaicCircleWidget>(std::string(kBoard) + ".Seal ring");
    ASSERT_TRUE(count && seal && ring);
    EXPECT_EQ(ring->GetProgress(), 0.0f);
    // The prefix from text.xml, the separator from game.json.
    board->CollectEvidence(footprint);
    EXPECT_EQ(count->GetText(), "Evidence 1/3");
    board->CollectEvidence(letterTop);
    board->CollectEvidence(letterBottom);
    EXPECT_EQ(count->GetText(), "Evidence 3/3");
    Settle();

    // The footprint dropped on its card: a third of the ring.
    Click(kFootprintX, kFootprintY);
    ASSERT_TRUE(footprint->IsCarried());
    MoveTo(kBootsCardX, kBootsCardY);
    Click(kBootsCardX, kBootsCardY);
    ASSERT_TRUE(footprint->IsSet());
    // The glow template's clone plays on the piece.
    {
        const auto glow = DynamicCast<CParticleEffect2D>(footprint->FindChild("EvidenceSetParticleFootprint"));
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->GetEffectFile(), "evidence_glow.veltoeffect");
        EXPECT_TRUE(glow->IsPlaying());
        EXPECT_FALSE(glow->GetGfxEmitters().empty()) << "the effect file is drawn";
    }
    EXPECT_EQ(seal->GetStateName(), "One");
    EXPECT_TRUE(FramesUntil([&] { return ring->GetProgress() > 0.333f; }, 120));
    Frames(30);
    EXPECT_NEAR(ring->GetProgress(), 1.0f / 3.0f, 1e-4f);

    // The letter completed at once sets both halves in one step; the ring closes.
    Find<CDeduction>(std::string(kBoard) + ".The letter")->CompleteRequired();
    EXPECT_TRUE(letterTop->IsSet() && letterBottom->IsSet());
    EXPECT_EQ(seal->GetStateName(), "Three");
    EXPECT_TRUE(FramesUntil([&] { return ring->GetProgress() > 0.999f; }, 120));
    Frames(30);
    EXPECT_EQ(ring->GetProgress(), 1.0f);
    EXPECT_FALSE(footprint->FindChild("EvidenceSetParticleFootprint")) << "the glow played out and went";
    // The band's outer gold (242, 208, 107) to its inner (138, 100, 32) at the bottom of the
    // ring, 104 x 104 at (268, 316) of the close-up: its middle, 6 units in, is lit gold, well
    // apart from the cork (181, 131, 90).
    const Velto::Test::SFrame frame = ReadBack();
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_notice_board_sealed_1024x768.png"),
                                   dir_.File("sealed.rgba"), "the ring closed around the seal", 3);
    const std::uint8_t* band = Velto::Test::PixelOf(frame, 192 + 268 + 52, 144 + 316 + 104 - 6);
    EXPECT_NEAR(band[0], 190, 20);
    EXPECT_NEAR(band[1], 154, 20);
    EXPECT_NEAR(band[2], 70, 20);
}

TEST_F(DemoNoticeBoardTest, TheThreePiecesSetFinishBothCardsAndStaySetAfterARestart) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    const auto count = Find<CLabel>(std::string(kBoard) + ".Evidence count");
    const auto bootsSolved = Find<CLabel>(std::string(kBoard) + ".Boots solved");
    const auto letterSolved = Find<CLabel>(std::string(kBoard) + ".Letter solved");
    const auto boots = Find<CDeduction>(std::string(kBoard) + ".The boots");
    const auto letter = Find<CDeduction>(std::string(kBoard) + ".The letter");
    ASSERT_TRUE(count && bootsSolved && letterSolved && boots && letter);
    EXPECT_EQ(count->GetText(), "Evidence 0/3") << "a new game writes the count at its load";
    const vec2 homes[] = {footprint->GetPositionAbsolute(), letterTop->GetPositionAbsolute(),
                          letterBottom->GetPositionAbsolute()};
    ASSERT_NO_FATAL_FAILURE(CollectThePieces());
    EXPECT_EQ(count->GetText(), "Evidence 3/3");
    EXPECT_TRUE(board->IsAnyDeductionPossible());

    ASSERT_NO_FATAL_FAILURE(SetPiece(footprint, homes[0]));
    EXPECT_TRUE(board->IsDeductionFinished(boots));
    EXPECT_TRUE(bootsSolved->IsVisible()) << "the boots ran OnDeductionFinished";
    EXPECT_FALSE(letterSolved->IsVisible());
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterTop, homes[1]));
    EXPECT_FALSE(board->IsDeductionFinished(letter)) << "half a letter";
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterBottom, homes[2]));
    EXPECT_TRUE(board->IsDeductionFinished(letter));
    EXPECT_TRUE(letterSolved->IsVisible()) << "the letter ran OnDeductionFinished";
    EXPECT_FALSE(board->IsAnyDeductionPossible());
    EXPECT_FALSE(board->IsFinished()) << "the board never finishes itself";
    const vec2 homesNow[] = {footprint->GetPositionAbsolute(), letterTop->GetPositionAbsolute(),
                             letterBottom->GetPositionAbsolute()};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(homesNow[index].x, homes[index].x);
        EXPECT_EQ(homesNow[index].y, homes[index].y);
    }

    MoveTo(1000, 740);
    Settle();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_notice_board_finished_1024x768.png"),
                                   dir_.File("finished.rgba"), "the finished notice board", 3);
    // The footprint's paper (233, 228, 212) at (3, 37) of its picture, in its card.
    ExpectColour(frame, static_cast<int>(homes[0].x) + 3, static_cast<int>(homes[0].y) + 37, 233, 228, 212,
                 "the set footprint's paper");
    ExpectColour(frame, 192 + 20, 144 + 400, 181, 131, 90, "the cork where the pieces lay");

    // Closed and continued from its save: the pieces are still set in their cards.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    footprint = Find<CEvidence>(std::string(kBoard) + ".The boots.Footprint");
    letterTop = Find<CEvidence>(std::string(kBoard) + ".The letter.Letter top");
    letterBottom = Find<CEvidence>(std::string(kBoard) + ".The letter.Letter bottom");
    ASSERT_TRUE(footprint && letterTop && letterBottom) << "the set pieces are back in their cards";
    for (const auto& piece : {footprint, letterTop, letterBottom}) {
        EXPECT_TRUE(piece->IsSet()) << piece->GetName();
        EXPECT_TRUE(piece->IsVisible()) << piece->GetName();
    }
    EXPECT_EQ(footprint->GetPositionAbsolute().x, homes[0].x);
    EXPECT_EQ(footprint->GetPositionAbsolute().y, homes[0].y);
    const auto restored = Find<CMosaic>(kBoard);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetCollectedCount(), 3u);
}

} // namespace
} // namespace Velto
