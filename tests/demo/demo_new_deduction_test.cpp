// The bar's news of a new deduction, played by clicks on one profile: the footprint found in
// the garden makes "The boots" drawable while its close-up is open, so the chime and the
// bar's sparks start at once and the gold glow along the bar's edge pulses only once the
// close-up is closed. Continued from the save, the sparks and the chime come again, the glow
// does not. In the hall the notice board, under the pointer, says that a deduction can be
// drawn, and says nothing while an item is carried; drawing the boots stops the sparks without
// a chime. The torn letter's other half, which follows under the letter's close-up, makes "The
// letter" drawable: the chime and the sparks again, the glow once that close-up is closed. The bar
// with its glow at its brightest is a reviewed golden; the sparks' ice blue of
// demo/make_pictures.sh is found only inside the bar's rectangle. Two deductions in a row: the
// letter made drawable while the boots still wait adds no chime and no glow, drawing the boots
// leaves the sparks on for the letter, and drawing the letter stops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "game/deduction/mosaic.h"
#include "game/effects/particle_effect_2d.h"
#include "core/kyve_interface.h"
#include "game/hud/hud.h"
#include "game/inventory/item.h"
#include "game/inventory/morvandel_inventory.h"
#include "io/locale_system.h"
#include "game/zoom/zoom_scene.h"
#include "scene/scenario.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

// The footprint lies at (562, 412) of the garden, 56 x 40; the letter at (664, 668) of the
// hall, 64 x 44. Both close-ups are 320 x 240 at (352, 264), their close buttons 48 x 48 at
// (264, 8) of them. The notice board hangs at (636, 180), 120 x 90; its close-up's close
// button at (580, 12) of the close-up at (192, 144).
constexpr int kFootprintClueX = 562 + 28;
constexpr int kFootprintClueY = 412 + 20;
constexpr int kLetterClueX = 664 + 32;
constexpr int kLetterClueY = 668 + 22;
constexpr int kClueCloseX = 352 + 264 + 24;
constexpr int kClueCloseY = 264 + 8 + 24;
constexpr int kNoticeBoardX = 696;
constexpr int kNoticeBoardY = 225;
constexpr int kBoardCloseX = 192 + 580 + 24;
constexpr int kBoardCloseY = 144 + 12 + 24;
constexpr const char* kGardenCloseUp = "Scene.Zoom scene.Zoom holder.Zooms.Footprint close-up";
constexpr const char* kLetterCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Letter close-up";
constexpr const char* kBoardCloseUp = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";
constexpr const char* kCaseBoard = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up.Mosaic";
constexpr const char* kNewDeductionKey = "HUD_NEW_DEDUCTION";

// The sparks' ice blue (64, 224, 255) where a spark covers the pixel, also over the bar's grey.
bool IsSparkBlue(const std::uint8_t* pixel) { return pixel[0] < 120 && pixel[1] > 185 && pixel[2] > 210; }

class DemoNewDeductionTest : public Velto::Test::DemoGame {
protected:
    void FindTheBar() {
        bar = Find<CMorvandelInventory>("HUDScene.Inventory");
        sparks = Find<CParticleEffect2D>("HUDScene.Inventory.New deduction sparks");
        pulse = Find<CScenario>("HUDScene.Inventory.New deduction pulse");
        glow = Find<CPanel>("HUDScene.Inventory.New deduction glow");
        ASSERT_TRUE(bar && sparks && pulse && glow);
        chimes = 0;
        chiming = false;
    }
    // Frames, counting the chime's starts and whether the pulse played; stops early once the
    // condition holds.
    bool Watch(int frames, const std::function<bool()>& until = nullptr) {
        for (int i = 0; i < frames; ++i) {
            if (until && until())
                return true;
            Frame();
            Listen();
        }
        return until ? until() : true;
    }
    void Listen() {
        const bool now = Velto::Test::IsSoundFilePlaying("hint_new_evidence");
        if (now && !chiming)
            ++chimes;
        chiming = now;
        if (pulse && pulse->IsPlaying())
            pulsed = true;
    }
    std::string CursorText() const {
        const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud && hud->IsCursorTextShown() ? hud->GetCursorText() : std::string();
    }
    // A click on the piece's middle picks it up, a click on its place in its card sets it.
    void SetPiece(const std::shared_ptr<CEvidence>& piece) {
        const vec2 home = piece->GetSavedStartPos();
        const std::shared_ptr<CMosaic> board = GetMosaic();
        ASSERT_TRUE(board);
        const vec2 target = board->ToWorld(home);
        const vec2 at = piece->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 20);
        Listen();
        ASSERT_TRUE(piece->IsCarried()) << piece->GetName();
        MoveTo(static_cast<int>(target.x) + 30, static_cast<int>(target.y) + 20);
        Click(static_cast<int>(target.x) + 30, static_cast<int>(target.y) + 20);
        Listen();
        EXPECT_TRUE(Watch(60, [&] { return !piece->IsFlying() && !piece->IsScaling(); })) << piece->GetName();
        EXPECT_TRUE(piece->IsSet()) << piece->GetName();
    }

    // The notice board opened by a click, and the footprint, which once collected waits on the
    // cork below the cards, set into the boots.
    void SetTheFootprintOnTheBoard() {
        Click(kNoticeBoardX, kNoticeBoardY);
        ASSERT_TRUE(FramesUntil([&] { return Shown(kBoardCloseUp); }));
        Settle();
        const auto footprint = Find<CEvidence>(std::string(kCaseBoard) + ".Footprint");
        ASSERT_TRUE(footprint);
        ASSERT_NO_FATAL_FAILURE(SetPiece(footprint));
    }

    std::shared_ptr<CMorvandelInventory> bar;
    std::shared_ptr<CParticleEffect2D> sparks;
    std::shared_ptr<CScenario> pulse;
    std::shared_ptr<CPanel> glow;
    int chimes = 0;
    bool chiming = false;
    bool pulsed = false;
};

TEST_F(DemoNewDeductionTest, TheBarAnnouncesEachNewDeductionOfTheHallsBoard) {
    ASSERT_TRUE(Start()) << NoDevice();
    ASSERT_TRUE(IntoTheGarden()) << Current();
    ASSERT_NO_FATAL_FAILURE(FindTheBar());
    EXPECT_EQ(bar->GetNewDeductionContext(), "HUD_NEW_DEDUCTION");
    EXPECT_FALSE(bar->IsDeductionShown()) << "nothing found yet";
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(glow->GetColor().a, 0.0f);
    ASSERT_TRUE(Find<CEvidenceObject>("Scene.Footprint by the hedge"));
    const Velto::Test::SFrame before = ReadBack();
    ASSERT_EQ(before.width, 1024);

    // The footprint opens its close-up and goes to the board: the boots can be drawn. The
    // chime and the sparks start at once, the glow waits for the close-up.
    Click(kFootprintClueX, kFootprintClueY);
    Listen();
    ASSERT_TRUE(Watch(40, [&] { return Shown(kGardenCloseUp); })) << "the footprint's close-up";
    ASSERT_TRUE(Watch(5, [&] { return sparks->IsEmitting(); })) << "the sparks start under the close-up";
    EXPECT_TRUE(bar->IsDeductionHintDisplayed());
    EXPECT_TRUE(bar->IsScenarioPending());
    Watch(12);
    EXPECT_EQ(chimes, 1);
    EXPECT_FALSE(pulsed) << "the glow waits while the close-up is open";
    Click(kClueCloseX, kClueCloseY);
    Listen();
    ASSERT_TRUE(Watch(40, [&] { return !Shown(kGardenCloseUp); })) << "closed by its button";
    ASSERT_TRUE(Watch(10, [&] { return pulse->IsPlaying(); })) << "the glow plays once the close-up is closed";
    EXPECT_FALSE(bar->IsScenarioPending());

    // The pulse: bright, dim, bright again, dark; at its first peak the bar is the golden.
    std::vector<float> alphas;
    bool captured = false;
    while (pulse->IsPlaying() && alphas.size() < 40) {
        alphas.push_back(glow->GetColor().a);
        if (!captured && glow->GetColor().a >= 0.99f) {
            captured = true;
            const Velto::Test::SFrame frame = ReadBack();
            ASSERT_EQ(frame.width, 1024);
            // Every spark-blue pixel lies in the bar's rectangle on the screen; the frame before
            // the find had none anywhere.
            const vec2 barAt = bar->GetPositionAbsolute();
            int inside = 0;
            int outside = 0;
            int earlier = 0;
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    earlier += IsSparkBlue(Velto::Test::PixelOf(before, x, y)) ? 1 : 0;
                    if (!IsSparkBlue(Velto::Test::PixelOf(frame, x, y)))
                        continue;
                    const bool inBar = x >= barAt.x && x < barAt.x + bar->GetWidth() && y >= barAt.y &&
                                       y < barAt.y + bar->GetHeight();
                    ++(inBar ? inside : outside);
                }
            }
            EXPECT_EQ(earlier, 0) << "no spark blue before the find";
            EXPECT_GT(inside, 20) << "the sparks show on the bar's edge";
            EXPECT_EQ(outside, 0) << "no spark outside the bar";
            // The glow's top row, full gold (255, 210, 74) at its peak, between the sparks.
            int gold = 0;
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* pixel = Velto::Test::PixelOf(frame, x, static_cast<int>(barAt.y));
                gold += (pixel[0] > 245 && pixel[1] > 195 && pixel[1] < 225 && pixel[2] < 100) ? 1 : 0;
            }
            EXPECT_GT(gold, 900) << "the glow's gold along the top edge";
            // The golden: the bottom 40 rows, the closed bar's edge and what lies above it.
            Velto::Test::SFrame strip;
            strip.width = frame.width;
            strip.height = 40;
            const auto rowBytes = static_cast<std::ptrdiff_t>(frame.width) * 4;
            strip.rgba.assign(frame.rgba.begin() + (frame.height - strip.height) * rowBytes, frame.rgba.end());
            Velto::Test::ExpectGoldenFrame(strip, Velto::Test::DataFile("demo/hud_bar_new_deduction_1024x40.png"),
                                           dir_.File("bar.rgba"), "the bar's glow and sparks", 3);
        }
        Frame();
        Listen();
    }
    EXPECT_FALSE(pulse->IsPlaying()) << "the pulse ends";
    ASSERT_TRUE(captured) << "the glow reached its brightest";
    {
        const auto firstPeak = std::find_if(alphas.begin(), alphas.end(), [](float a) { return a >= 0.99f; });
        const auto dip = std::find_if(firstPeak, alphas.end(), [](float a) { return a <= 0.25f; });
        const auto secondPeak = std::find_if(dip, alphas.end(), [](float a) { return a >= 0.99f; });
        EXPECT_NE(secondPeak, alphas.end()) << "two pulses";
    }
    EXPECT_EQ(glow->GetColor().a, 0.0f) << "dark again";
    EXPECT_EQ(chimes, 1) << "one chime for one deduction";
    EXPECT_TRUE(sparks->IsEmitting()) << "the sparks last while the boots wait";

    // Continued from the save: announced already, so no glow; the sparks and the chime follow
    // the board afresh.
    // The old game's objects go with it: a bar held here would stay the game's inventory.
    bar.reset();
    sparks.reset();
    pulse.reset();
    glow.reset();
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 120)) << Current();
    ASSERT_NO_FATAL_FAILURE(FindTheBar());
    pulsed = false;
    EXPECT_TRUE(bar->IsDeductionHintDisplayed()) << "saved";
    ASSERT_TRUE(Watch(20, [&] { return sparks->IsEmitting(); })) << "the sparks again";
    Watch(12);
    EXPECT_EQ(chimes, 1);
    EXPECT_FALSE(pulsed) << "no second glow for the same deduction";

    // Into the hall; the candle flies onto the mantel first.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    ASSERT_NO_FATAL_FAILURE(FindTheBar());
    Watch(90);
    EXPECT_TRUE(sparks->IsEmitting());
    EXPECT_EQ(chimes, 0) << "still the same deduction";

    // The notice board under the pointer says so, in white; away from it the text goes.
    MoveTo(kNoticeBoardX, kNoticeBoardY);
    Frame();
    EXPECT_EQ(CursorText(), kNewDeductionKey) << "the label's key";
    const std::shared_ptr<ILocaleSystem> locale = GetEngineCore()->GetLocaleSystem();
    ASSERT_TRUE(locale);
    EXPECT_EQ(locale->GetText(kNewDeductionKey), "A new deduction can be drawn") << "the demo's text sheet";
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance()) {
        const auto label = hud->GetCursorLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetColor().r, 1.0f);
        EXPECT_EQ(label->GetColor().g, 1.0f);
        EXPECT_EQ(label->GetColor().b, 1.0f);
    }
    MoveTo(400, 120);
    Frame();
    EXPECT_EQ(CursorText(), "");

    // With the chest's key on the cursor the board says nothing of deductions.
    const auto key = Find<CItem>("HUDScene.Key");
    ASSERT_TRUE(key);
    Click(200, 610);
    ASSERT_TRUE(FramesUntil(
        [&] {
            const auto items = bar->GetItems();
            return std::find(items.begin(), items.end(), key) != items.end() && !key->IsFlying();
        },
        200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    MoveTo(kNoticeBoardX - 20, kNoticeBoardY);
    MoveTo(kNoticeBoardX, kNoticeBoardY);
    Frame();
    EXPECT_NE(CursorText(), kNewDeductionKey);
    // The key opens the door and is used up.
    Click(512, 350);
    Settle();
    ASSERT_FALSE(bar->HasSelectedItem());

    // On the board the footprint goes into the boots: nothing is left to draw, the sparks
    // stop, and nothing chimes.
    chimes = 0;
    ASSERT_NO_FATAL_FAILURE(SetTheFootprintOnTheBoard());
    Watch(3);
    EXPECT_FALSE(bar->IsDeductionShown());
    EXPECT_FALSE(sparks->IsEmitting()) << "the sparks stop";
    Watch(10);
    EXPECT_EQ(chimes, 0) << "no chime when the deduction goes";
    Click(kBoardCloseX, kBoardCloseY);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(kBoardCloseUp); }));
    Settle();
    MoveTo(kNoticeBoardX, kNoticeBoardY);
    Frame();
    EXPECT_EQ(CursorText(), "") << "nothing new to draw";
    MoveTo(400, 120);

    // The letter: its top half under its close-up, the other half once the note is written
    // down, still under the close-up. The chime and the sparks come with that half, the glow
    // once the close-up's button has closed it.
    const auto letterBottom = Find<CEvidence>(std::string(kCaseBoard) + ".The letter.Letter bottom");
    ASSERT_TRUE(letterBottom);
    pulsed = false;
    Click(kLetterClueX, kLetterClueY);
    Listen();
    ASSERT_TRUE(Watch(20, [&] { return Shown(kLetterCloseUp); })) << "the letter's close-up";
    EXPECT_FALSE(sparks->IsEmitting()) << "half a letter";
    ASSERT_TRUE(Watch(60, [&] { return letterBottom->IsOnBoard(); })) << "the other half follows";
    ASSERT_TRUE(Watch(2, [&] { return sparks->IsEmitting(); }));
    EXPECT_TRUE(IsZoomOpen());
    EXPECT_TRUE(bar->IsScenarioPending());
    Watch(12);
    EXPECT_EQ(chimes, 1);
    EXPECT_FALSE(pulsed) << "the glow waits";
    Click(kClueCloseX, kClueCloseY);
    Listen();
    ASSERT_TRUE(Watch(20, [&] { return !IsZoomOpen(); })) << "closed by its button";
    EXPECT_TRUE(Watch(3, [&] { return pulsed; })) << "the glow once the close-up is closed";
    EXPECT_FALSE(bar->IsScenarioPending());
    EXPECT_EQ(chimes, 1);
}

// The bar announces that something can be drawn, not each card: the letter, made drawable in
// the hall while the boots still wait, neither chimes nor pulses the glow again.
TEST_F(DemoNewDeductionTest, ASecondDeductionWhileTheFirstWaitsAddsNoChimeAndNoGlow) {
    ASSERT_TRUE(Start()) << NoDevice();
    ASSERT_TRUE(IntoTheGarden()) << Current();
    ASSERT_NO_FATAL_FAILURE(FindTheBar());

    // The boots: the chime and the sparks under the footprint's close-up, the glow after it.
    Click(kFootprintClueX, kFootprintClueY);
    Listen();
    ASSERT_TRUE(Watch(40, [&] { return Shown(kGardenCloseUp); })) << "the footprint's close-up";
    ASSERT_TRUE(Watch(5, [&] { return sparks->IsEmitting(); }));
    Watch(12);
    Click(kClueCloseX, kClueCloseY);
    Listen();
    ASSERT_TRUE(Watch(40, [&] { return !Shown(kGardenCloseUp); })) << "closed by its button";
    ASSERT_TRUE(Watch(10, [&] { return pulse->IsPlaying(); })) << "the glow for the boots";
    ASSERT_TRUE(Watch(120, [&] { return !pulse->IsPlaying(); })) << "the pulse ends";
    EXPECT_EQ(chimes, 1);

    // Into the hall, where the bar goes on with the same news.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    ASSERT_NO_FATAL_FAILURE(FindTheBar());
    pulsed = false;
    Watch(90);
    ASSERT_TRUE(sparks->IsEmitting()) << "the boots still wait";

    // The letter with both halves, under its close-up and after it: still one piece of news.
    const auto letterTop = Find<CEvidence>(std::string(kCaseBoard) + ".The letter.Letter top");
    const auto letterBottom = Find<CEvidence>(std::string(kCaseBoard) + ".The letter.Letter bottom");
    ASSERT_TRUE(letterTop && letterBottom);
    Click(kLetterClueX, kLetterClueY);
    Listen();
    ASSERT_TRUE(Watch(20, [&] { return Shown(kLetterCloseUp); })) << "the letter's close-up";
    ASSERT_TRUE(Watch(60, [&] { return letterBottom->IsOnBoard(); })) << "the other half follows";
    const std::shared_ptr<CMosaic> board = GetMosaic();
    ASSERT_TRUE(board);
    const auto boots = Find<CDeduction>(std::string(kCaseBoard) + ".The boots");
    const auto letter = Find<CDeduction>(std::string(kCaseBoard) + ".The letter");
    ASSERT_TRUE(boots && letter);
    EXPECT_TRUE(board->IsDeductionPossible(boots)) << "the boots can be drawn";
    EXPECT_TRUE(board->IsDeductionPossible(letter)) << "and now the letter too";
    Watch(12);
    EXPECT_FALSE(bar->IsScenarioPending()) << "no glow waits for the close-up";
    Click(kClueCloseX, kClueCloseY);
    Listen();
    ASSERT_TRUE(Watch(20, [&] { return !IsZoomOpen(); })) << "closed by its button";
    Watch(60);
    EXPECT_FALSE(pulsed) << "no second glow while the boots wait";
    EXPECT_EQ(chimes, 0) << "no second chime";
    EXPECT_TRUE(sparks->IsEmitting());

    // On the board: the boots drawn leave the letter, so the sparks stay; the letter drawn
    // stops them, with no chime either way.
    ASSERT_NO_FATAL_FAILURE(SetTheFootprintOnTheBoard());
    Watch(10);
    EXPECT_TRUE(bar->IsDeductionShown());
    EXPECT_TRUE(sparks->IsEmitting()) << "the letter still waits";
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterTop));
    ASSERT_NO_FATAL_FAILURE(SetPiece(letterBottom));
    Watch(10);
    EXPECT_FALSE(bar->IsDeductionShown());
    EXPECT_FALSE(sparks->IsEmitting()) << "nothing left to draw";
    EXPECT_EQ(chimes, 0);
    EXPECT_FALSE(pulsed);
}

} // namespace
} // namespace Velto
