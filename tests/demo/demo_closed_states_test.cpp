// Every state a player can close the demo in, each a row of one table played over two starts
// of one profile: the first reaches the state by input from a new game and closes the game as
// the window's close does (the project shut down, its game saved); the second starts again,
// goes on into the game, finds what the player left (or finds it closed, where a state does
// not outlive the program), leaves it by its usual input and goes on playing. Each row runs
// from the demo's loose files and from the data packages the reports tool writes of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/diary/chat_panel.h"
#include "game/diary/diary.h"
#include "game/dialogs/in_game_menu_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/playing_mode_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/hud/game_map.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/objects/m2_dialog_list.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/new_object_panel.h"
#include "game/inventory/item_box.h"
#include "game/zoom/zoom_content.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_game.h"

namespace Velto::Test {
namespace {
// Named so that its constants do not meet another case's in a unity batch.
namespace closed_states {

constexpr int kContinueX = 646, kContinueY = 358;
constexpr int kExtrasX = 340, kExtrasY = 664;
constexpr int kDiaryButtonX = 34, kDiaryButtonY = 114;
constexpr int kTalkButtonX = 80, kTalkButtonY = 618;
constexpr int kGoodbyeX = 380, kGoodbyeY = 192;
constexpr int kCarpenterX = 110, kCarpenterY = 415;
constexpr int kBackX = 64, kBackY = 704;
constexpr const char* kGardenerTalk = "Scene.Gardener talk";
constexpr const char* kGuidePicture = "Scene.Zoom scene.Pop-up holder.Pop-ups.Picture";
constexpr const char* kNoticeBoard = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";

class DemoClosedStateTest;

struct SClosedState {
    const char* name;
    // Session one, from a new game: the state reached by input; false when a step found nothing.
    std::function<bool(DemoClosedStateTest&)> reach;
    // Where session two goes on: the scene the main menu's Play leads to, or "DExtras" for the
    // Extras' button.
    const char* scene;
    // Session two: what the player sees at once.
    std::function<bool(DemoClosedStateTest&)> seen;
    // Its usual way out, and on into the game.
    std::function<bool(DemoClosedStateTest&)> leave;
};

class DemoClosedStateTest : public DemoGame {
public:
    DemoClosedStateTest(std::size_t row, bool packed) : row_(row) {
        if (packed)
            packagesTool_ = VELTO_REPORTS_PATH;
    }
    static const std::vector<SClosedState>& Rows();

    void TestBody() override {
        const SClosedState& state = Rows()[row_];
        if (!Start())
            GTEST_SKIP() << NoDevice();
        ASSERT_TRUE(state.reach(*this)) << "session one: " << Current();
        ASSERT_TRUE(Restart());
        ASSERT_TRUE(PastTheSplash()) << Current();
        const std::string scene = state.scene;
        if (scene == "DExtras")
            Click(kExtrasX, kExtrasY);
        else
            Click(kContinueX, kContinueY);
        ASSERT_TRUE(FramesUntil([&] { return Current() == scene; }, 80)) << Current();
        Settle();
        EXPECT_TRUE(state.seen(*this)) << "session two, as it starts";
        EXPECT_TRUE(state.leave(*this)) << "session two, leaving: " << Current();
    }

protected:
    bool Until(const std::function<bool()>& condition, int frames = 40) { return FramesUntil(condition, frames); }
    bool In(const char* scene) { return Until([&] { return Current() == scene; }, 80) && (Settle(), true); }
    // The game goes on: the garden's arrow into the hall, or the hall's back into the garden.
    bool OnFromTheGarden() {
        Click(512, 444);
        return In("Hall");
    }
    bool OnFromTheHall() {
        Click(kBackX, kBackY);
        return In("Garden");
    }
    std::shared_ptr<CDiary> Diary() const { return Find<CDiary>("HUDScene.Diary"); }
    // Open as the player opened it: the book shown whole, and the bar shut under it when the
    // pointer reaches the bottom edge.
    bool DiaryStandsOpen() {
        if (!Diary() || !Diary()->IsFullyShown() || !Bar())
            return false;
        MoveTo(512, 760);
        Frames(20);
        const bool shut = Bar()->GetOpenProgress() <= 0.0f;
        MoveTo(512, 300);
        return shut && Diary()->IsFullyShown();
    }
    std::shared_ptr<CM2DialogList> GardenerTalk() const { return Find<CM2DialogList>(kGardenerTalk); }
    bool ChatShown() const {
        const auto panel = GetChatPanel();
        return panel && panel->IsVisible() && panel->GetCurrentChat();
    }
    bool ChatGone() const {
        const auto panel = GetChatPanel();
        return panel && !panel->IsVisible();
    }
    bool TalkToTheCarpenter() {
        Click(kCarpenterX, kCarpenterY);
        return Until([&] {
            const auto panel = GetChatPanel();
            const auto first = panel && !panel->optionLabels.empty() ? panel->optionLabels[0].Lock() : nullptr;
            return ChatShown() && first && !first->IsNoInput();
        });
    }
    template <class T>
    bool DialogOpen(const std::string& name) {
        return Until([&] { return OpenedDialog<T>(name) != nullptr; }, 20);
    }
    bool NoDialog() { return Until([&] { return !TopDialog(); }, 20); }
    std::shared_ptr<CGameMap> TheMap() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return FindGameMap(scene.get());
    }
    bool MapOpen() {
        const auto map = TheMap();
        return map && Until([&] { return map->IsMapVisible(); });
    }
    bool MapClosed() {
        const auto map = TheMap();
        return map && Until([&] { return !map->IsMapVisible(); });
    }
    std::shared_ptr<CInventory> Bar() const { return Find<CInventory>("HUDScene.Inventory"); }
    std::shared_ptr<CItem> Coin() const { return Find<CItem>("HUDScene.Coin"); }
    // The hall's coin picked up into the bar.
    bool CoinInTheBar() {
        const auto bar = Bar();
        const auto coin = Coin();
        if (!bar || !coin || bar->GetSlots().empty())
            return false;
        const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
        Click(620, 560);
        return slot && Until([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200);
    }

    std::string ExtrasPage() const {
        const auto container = Find<CExtrasPageContainer>("Scene.Pages");
        const auto page = container ? container->GetActivePage() : nullptr;
        return page ? page->GetName() : std::string("-");
    }
    bool IntoTheGuidesPicture() {
        Click(120 + 24, 690 + 24);
        if (!In("DGuide"))
            return false;
        // The book's arrow on to the garden's page, then its first step's thumbnail.
        Click(112 + 712 + 24, 64 + 528 + 24);
        Frames(20);
        Click(112 + 568 + 96, 64 + 110 + 72);
        return Until([&] { return Shown(kGuidePicture); }) && (Frames(12), true);
    }
    // The coin from the hall's floor onto its pedestal by the bar, and back into the garden,
    // where the gardener's coin answer gives the letter: the HUD's item window presents it.
    bool TheLetterPresented() {
        if (!IntoTheHall())
            return false;
        Frames(90);
        const auto pedestal = Find<CItemBox>("Scene.Pedestal");
        if (!pedestal || !CoinInTheBar())
            return false;
        TakeFromTheBar(Bar());
        if (Bar()->GetSelectedItem() != Coin())
            return false;
        Click(820, 600);
        if (pedestal->GetInsertedItem() != Coin())
            return false;
        MoveTo(512, 300);
        if (!Until([&] { return Bar()->GetOpenProgress() <= 0.0f; }, 200) || !OnFromTheHall())
            return false;
        Click(kTalkButtonX, kTalkButtonY);
        if (!GardenerTalk() || !GardenerTalk()->opened)
            return false;
        Click(kGoodbyeX, 144);
        const auto window = ItemWindow();
        return window && Until([&] { return window->IsVisible() && !window->GetPendingItems().empty(); }) &&
               (Settle(), true);
    }
    std::shared_ptr<CNewObjectPanel> ItemWindow() const { return Find<CNewObjectPanel>("HUDScene.Item window"); }
    // The scene holds one HUD, and it is the one whose parts the game finds.
    bool OneHud() const {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        int huds = 0;
        for (const CHierarchyObject* child : scene->GetRoot()->GetChildren())
            huds += child->GetName() == "HUDScene" ? 1 : 0;
        const auto inScene = [&](const auto& part) { return part && part->GetOwningHierarchy() == scene.get(); };
        return huds == 1 && inScene(CHUD::GetInstance()) && inScene(CHintSystem::GetInstance()) && inScene(GetDiary()) &&
               inScene(GetChatPanel()) && inScene(CInventory::GetInstance());
    }
    // From the Extras through the Puzzles button and the page arrows to the tile's puzzle.
    bool IntoThePuzzle(int page, int x, int y, const char* scene) {
        Click(928, 696);
        if (!Until([&] { return PuzzleShown(1); }, 10))
            return false;
        for (int shown = 1; shown < page; ++shown) {
            Click(844, 586);
            if (!Until([&] { return PuzzleShown(shown + 1); }, 10))
                return false;
        }
        Click(x, y);
        return In(scene);
    }
    std::shared_ptr<CGear2Object> Gear(const std::string& name) const { return Find<CGear2Object>("Scene.Gears." + name); }
    std::shared_ptr<CGear2Pin> Pin(const std::string& name) const { return Find<CGear2Pin>("Scene.Gears." + name); }
    std::shared_ptr<CGears3Object> TrayGear(const std::string& name) const {
        return Find<CGears3Object>("Scene.Gears." + name);
    }
    std::shared_ptr<CGears3Pin> TrayPin(const std::string& name) const { return Find<CGears3Pin>("Scene.Gears." + name); }
    bool PuzzleShown(int page) const { return Shown(page == 1 ? "Scene.Puzzles" : "Scene.Puzzles " + std::to_string(page)); }
    // The share of the frame's pixels farther than a little from the other's.
    static double Unlike(const SFrame& a, const SFrame& b) {
        if (a.rgba.size() != b.rgba.size() || a.rgba.empty())
            return 1.0;
        std::size_t differing = 0;
        for (std::size_t at = 0; at < a.rgba.size(); at += 4)
            for (std::size_t channel = 0; channel < 3; ++channel)
                if (std::abs(a.rgba[at + channel] - b.rgba[at + channel]) > 16) {
                    ++differing;
                    break;
                }
        return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
    }
    static bool OneColour(const SFrame& frame) {
        for (std::size_t at = 4; at + 2 < frame.rgba.size(); at += 4)
            if (!std::equal(frame.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                            frame.rgba.begin() + static_cast<std::ptrdiff_t>(at) + 3, frame.rgba.begin()))
                return false;
        return true;
    }

    // What session one left on the screen, where a row compares.
    SFrame left_;

private:
    std::size_t row_;
};

const std::vector<SClosedState>& DemoClosedStateTest::Rows() {
    using T = DemoClosedStateTest;
    static const std::vector<SClosedState> rows = {
        {"TheDiary",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             t.Click(kDiaryButtonX, kDiaryButtonY);
             return t.Until([&] { return t.Diary() && t.Diary()->IsFullyShown(); });
         },
         "Hall", [](T& t) { return t.DiaryStandsOpen(); },
         [](T& t) {
             // A click on the open book's edge closes it and gives the bar back.
             t.Click(90, 400);
             return t.Until([&] { return !t.Diary()->IsVisible(); }) && !t.Bar()->IsHiddenOrBlocked() &&
                    t.OnFromTheHall();
         }},
        {"TheDiaryClosedByItsButton",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             t.Click(kDiaryButtonX, kDiaryButtonY);
             return t.Until([&] { return t.Diary() && t.Diary()->IsFullyShown(); });
         },
         "Hall", [](T& t) { return t.DiaryStandsOpen(); },
         [](T& t) {
             t.Click(kDiaryButtonX, kDiaryButtonY);
             return t.Until([&] { return !t.Diary()->IsVisible(); }) && t.OnFromTheHall();
         }},
        {"TheDiaryClosedByEscape",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             t.Click(kDiaryButtonX, kDiaryButtonY);
             return t.Until([&] { return t.Diary() && t.Diary()->IsFullyShown(); });
         },
         "Hall", [](T& t) { return t.DiaryStandsOpen(); },
         [](T& t) {
             t.Key(VK_ESCAPE);
             return t.Until([&] { return !t.Diary()->IsVisible(); }) && t.NoDialog() && t.OnFromTheHall();
         }},
        {"TheGardenersTalk",
         [](T& t) {
             if (!t.IntoTheGarden() || !t.GardenerTalk())
                 return false;
             t.Click(kTalkButtonX, kTalkButtonY);
             return t.GardenerTalk()->opened && t.GardenerTalk()->IsVisible();
         },
         // Closed, as the carpenter's: no talk outlives the program.
         "Garden", [](T& t) { return t.GardenerTalk() && !t.GardenerTalk()->opened && !t.GardenerTalk()->IsVisible(); },
         [](T& t) {
             t.Click(kTalkButtonX, kTalkButtonY);
             if (!t.GardenerTalk()->opened)
                 return false;
             t.Click(kGoodbyeX, kGoodbyeY);
             return !t.GardenerTalk()->opened && t.OnFromTheGarden();
         }},
        {"TheCarpentersTalk",
         [](T& t) { return t.IntoTheWorkshop() && t.TalkToTheCarpenter(); },
         "Workshop", [](T& t) { return t.ChatGone(); },
         [](T& t) {
             if (!t.TalkToTheCarpenter())
                 return false;
             // The last answer says goodbye.
             const auto panel = GetChatPanel();
             const auto last = panel->optionLabels.size() > 1 ? panel->optionLabels[1].Lock() : nullptr;
             t.Click(292 + 20 + 200, 60 + 76 + 48 * 1 + 20);
             return t.Until([&] { return t.ChatGone(); }) && last;
         }},
        {"TheGameMenu",
         [](T& t) {
             if (!t.IntoTheGarden())
                 return false;
             t.Key(VK_ESCAPE);
             return t.DialogOpen<CInGameMenuDialog>("Game menu");
         },
         "Garden", [](T& t) { return t.NoDialog(); },
         [](T& t) {
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 298);
             return t.NoDialog() && t.OnFromTheGarden();
         }},
        {"TheOptions",
         [](T& t) {
             if (!t.IntoTheGarden())
                 return false;
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 366);
             return t.DialogOpen<COptionsDialog>("Options dialog");
         },
         "Garden", [](T& t) { return t.NoDialog(); },
         [](T& t) {
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 366);
             if (!t.DialogOpen<COptionsDialog>("Options dialog"))
                 return false;
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Key(VK_ESCAPE);
             return t.NoDialog() && t.OnFromTheGarden();
         }},
        {"TheBackToMenuQuestion",
         [](T& t) {
             if (!t.IntoTheGarden())
                 return false;
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 502);
             return t.DialogOpen<CQuestionBackToMenuDialog>("Back question");
         },
         "Garden", [](T& t) { return t.NoDialog(); },
         [](T& t) {
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 502);
             if (!t.DialogOpen<CQuestionBackToMenuDialog>("Back question"))
                 return false;
             // No keeps the menu, Continue closes it.
             t.Click(612, 452);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 298);
             return t.NoDialog() && t.OnFromTheGarden();
         }},
        {"TheMap",
         [](T& t) {
             if (!t.IntoTheGarden())
                 return false;
             t.Click(952, 84);
             return t.MapOpen() && (t.Frames(20), true);
         },
         // Closed: the garden's map hides at every entry.
         "Garden", [](T& t) { return t.MapClosed(); },
         [](T& t) {
             t.Click(952, 84);
             if (!t.MapOpen())
                 return false;
             t.Frames(20);
             // A click on the shade around it.
             t.Click(880, 200);
             return t.MapClosed() && (t.Frames(20), true) && t.OnFromTheGarden();
         }},
        {"ACloseUp",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             // The candle flies onto the mantel at the first entry; input waits for it.
             t.Frames(90);
             t.Click(696, 225);
             return t.Until([&] { return t.Shown(kNoticeBoard); }) && (t.Frames(20), true);
         },
         "Hall", [](T& t) { return t.Shown(kNoticeBoard); },
         [](T& t) {
             // Its close button.
             t.Click(192 + 580 + 24, 144 + 12 + 24);
             return t.Until([&] { return !t.Shown(kNoticeBoard); }) && (t.Frames(20), true) && t.OnFromTheHall();
         }},
        {"AnItemOnTheCursor",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             t.Frames(90);
             if (!t.CoinInTheBar())
                 return false;
             t.TakeFromTheBar(t.Bar());
             return t.Bar()->GetSelectedItem() == t.Coin();
         },
         // Back in the bar.
         "Hall",
         [](T& t) { return t.Bar() && t.Coin() && !t.Bar()->GetSelectedItem() && t.Coin()->GetObjectState() == CItem::kInBar; },
         [](T& t) {
             t.TakeFromTheBar(t.Bar());
             if (t.Bar()->GetSelectedItem() != t.Coin())
                 return false;
             // A right click puts it back.
             t.RightClick(512, 300);
             if (!t.Until([&] { return !t.Bar()->GetSelectedItem(); }))
                 return false;
             t.MoveTo(512, 200);
             // It stays up a few seconds before it goes down.
             return t.Until([&] { return t.Bar()->GetOpenProgress() <= 0.0f; }, 200) && t.OnFromTheHall();
         }},
        {"TheItemWindow",
         [](T& t) { return t.TheLetterPresented(); },
         // Over: the letter it presented is in the bar, as its click would have sent it.
         "Garden",
         [](T& t) {
             const auto window = t.ItemWindow();
             const auto letter = t.Find<CItem>("HUDScene.Letter");
             return window && letter && !window->IsVisible() && window->GetPendingItems().empty() &&
                    letter->GetObjectState() == CItem::kInBar && !letter->IsFlying();
         },
         [](T& t) { return t.OnFromTheGarden(); }},
        {"AHintPlaying",
         [](T& t) {
             if (!t.IntoTheHall())
                 return false;
             t.Click(30, 60);
             const auto hints = CHintSystem::GetInstance();
             const auto recharge = t.Find<CScenario>("HUDScene.Hint recharge");
             return hints && recharge && recharge->IsPlaying() && !hints->GetHintPath().empty();
         },
         // The lamp takes a click again, its recharge over.
         "Hall",
         [](T& t) {
             const auto button = t.Find<CWidget>("HUDScene.Game hints.Hint button");
             return button && t.Until([&] { return !button->IsNoInput(); }, 120);
         },
         [](T& t) {
             t.Click(30, 60);
             const auto recharge = t.Find<CScenario>("HUDScene.Hint recharge");
             return recharge && recharge->IsPlaying() && t.OnFromTheHall();
         }},
        {"TheGuidesStepPicture",
         [](T& t) { return t.IntoTheExtras() && t.IntoTheGuidesPicture(); },
         // The Extras open at their first page.
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             if (!t.IntoTheGuidesPicture())
                 return false;
             // Its close button, then the guide's arrow back.
             t.Click(272 + 428 + 24, 184 + 4 + 24);
             if (!t.Until([&] { return !t.Shown(kGuidePicture); }))
                 return false;
             t.Click(kBackX, kBackY);
             return t.In("DExtras");
         }},
        {"TheAchievementsPage",
         [](T& t) {
             if (!t.IntoTheExtras())
                 return false;
             t.Click(182, 648);
             t.Settle();
             return t.ExtrasPage() == "Achievements page";
         },
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             t.Click(182, 648);
             t.Settle();
             if (t.ExtrasPage() != "Achievements page")
                 return false;
             t.Key(VK_ESCAPE);
             t.Settle();
             return t.ExtrasPage() == "Home";
         }},
        {"APuzzlesPage",
         [](T& t) {
             if (!t.IntoTheExtras())
                 return false;
             t.Click(928, 696);
             if (!t.Until([&] { return t.PuzzleShown(1); }, 10))
                 return false;
             t.Click(844, 586);
             return t.Until([&] { return t.PuzzleShown(2); }, 10);
         },
         "DExtras", [](T& t) { return !t.PuzzleShown(1) && !t.PuzzleShown(2); },
         [](T& t) {
             t.Click(928, 696);
             if (!t.Until([&] { return t.PuzzleShown(1); }, 10))
                 return false;
             t.Click(844, 586);
             if (!t.Until([&] { return t.PuzzleShown(2); }, 10))
                 return false;
             t.Click(180, 586);
             return t.Until([&] { return t.PuzzleShown(1); }, 10);
         }},
        {"APuzzleMidMove",
         [](T& t) {
             if (!t.IntoTheExtras())
                 return false;
             t.Click(928, 696);
             if (!t.Until([&] { return t.PuzzleShown(1); }, 10))
                 return false;
             t.Click(212, 128);
             if (!t.In("PZ_Lamps"))
                 return false;
             const auto board = t.Find<CBaseMinigame>("Scene.Lamps");
             if (!board || !t.Until([&] { return board->IsActive(); }))
                 return false;
             // A lamp lit, closed while it lights.
             t.Click(344, 310);
             t.MoveTo(1000, 20);
             t.Frames(30);
             t.left_ = t.ReadBack();
             return !board->IsFinished();
         },
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             t.Click(928, 696);
             if (!t.Until([&] { return t.PuzzleShown(1); }, 10))
                 return false;
             t.Click(212, 128);
             if (!t.In("PZ_Lamps"))
                 return false;
             t.MoveTo(1000, 20);
             t.Frames(30);
             // The board as it was left, under the HUD it was saved with.
             if (T::Unlike(t.left_, t.ReadBack()) > 0.01 || !t.OneHud())
                 return false;
             t.Click(kBackX, kBackY);
             if (!t.In("DExtras"))
                 return false;
             if (!t.PuzzleShown(1)) {
                 t.Click(928, 696);
                 if (!t.Until([&] { return t.PuzzleShown(1); }, 10))
                     return false;
             }
             // The next tile shows its own puzzle.
             t.Click(340, 128);
             if (!t.In("PZ_SwitchTriangles"))
                 return false;
             t.Frames(10);
             const SFrame next = t.ReadBack();
             return !T::OneColour(next) && T::Unlike(next, t.left_) > 0.1;
         }},
        {"AGearOnThePointer",
         [](T& t) {
             if (!t.IntoTheExtras() || !t.IntoThePuzzle(5, 212, 128, "PZ_GearTrain") || !t.Gear("Gear 1"))
                 return false;
             t.Click(380, 600);
             t.MoveTo(760, 200);
             return t.Gear("Gear 1")->IsHeld();
         },
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             if (!t.IntoThePuzzle(5, 212, 128, "PZ_GearTrain") || !t.Gear("Gear 1"))
                 return false;
             // Put down where it was carried, as a right click puts it, and carried on from there.
             const auto gear = t.Gear("Gear 1");
             if (gear->IsHeld() || gear->GetAttachedPin())
                 return false;
             const vec2 at = gear->GetPositionAbsolute();
             t.Click(static_cast<int>(at.x), static_cast<int>(at.y));
             if (!gear->IsHeld())
                 return false;
             t.MoveTo(404 + 3, 384 - 2);
             t.Click(404 + 3, 384 - 2);
             if (gear->GetAttachedPin() != t.Pin("Pin A"))
                 return false;
             t.Click(kBackX, kBackY);
             return t.In("DExtras");
         }},
        {"AGalleryCard",
         [](T& t) {
             if (!t.IntoTheExtras())
                 return false;
             t.Click(402, 648);
             t.Settle();
             t.Click(512, 225);
             t.Settle();
             return t.ExtrasPage() == "Chapter 2 page";
         },
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             t.Click(402, 648);
             t.Settle();
             t.Click(512, 225);
             t.Settle();
             if (t.ExtrasPage() != "Chapter 2 page")
                 return false;
             // Escape goes back a page at a time.
             t.Key(VK_ESCAPE);
             t.Settle();
             if (t.ExtrasPage() != "Gallery page")
                 return false;
             t.Key(VK_ESCAPE);
             t.Settle();
             return t.ExtrasPage() == "Home";
         }},
        {"TheHelp",
         [](T& t) {
             if (!t.IntoTheGarden())
                 return false;
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 434);
             return t.DialogOpen<CHelpDialog>("Help dialog");
         },
         "Garden", [](T& t) { return t.NoDialog(); },
         [](T& t) {
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 434);
             if (!t.DialogOpen<CHelpDialog>("Help dialog"))
                 return false;
             t.Key(VK_ESCAPE);
             if (!t.DialogOpen<CInGameMenuDialog>("Game menu"))
                 return false;
             t.Click(512, 298);
             return t.NoDialog() && t.OnFromTheGarden();
         }},
        {"AGearMidDrag",
         [](T& t) {
             if (!t.IntoTheExtras() || !t.IntoThePuzzle(5, 340, 128, "PZ_GearTray") || !t.TrayGear("Gear 1"))
                 return false;
             // Closed with the button held half-way to the pin.
             t.Button(380, 630, true);
             for (int step = 1; step <= 15; ++step)
                 t.MoveTo(380 + (404 - 380) * step / 30, 630 + (384 - 630) * step / 30);
             return t.TrayGear("Gear 1")->IsHeld();
         },
         "DExtras", [](T& t) { return t.ExtrasPage() == "Home"; },
         [](T& t) {
             if (!t.IntoThePuzzle(5, 340, 128, "PZ_GearTray") || !t.TrayGear("Gear 1"))
                 return false;
             const auto gear = t.TrayGear("Gear 1");
             if (gear->IsHeld() || gear->GetAttachedPin())
                 return false;
             const vec2 at = gear->GetPositionAbsolute();
             t.SlowDrag(static_cast<int>(at.x), static_cast<int>(at.y), 404, 384);
             if (gear->GetAttachedPin() != t.TrayPin("Pin A"))
                 return false;
             t.Click(kBackX, kBackY);
             return t.In("DExtras");
         }},
    };
    return rows;
}

// One case per row and source, each a game of its own. The rows in the game's places and
// those of the Extras are suites apart, each source's apart, so that ctest spreads them over
// processes of about ten cases (tests/CMakeLists.txt).
const bool kRegistered = [] {
    for (const bool extras : {false, true})
        for (const bool packed : {false, true})
            for (std::size_t row = 0; row < DemoClosedStateTest::Rows().size(); ++row) {
                if ((std::string(DemoClosedStateTest::Rows()[row].scene) == "DExtras") != extras)
                    continue;
                const std::string suite = std::string(extras ? "DemoClosedInTheExtras" : "DemoClosedInTheGame") +
                                          (packed ? "FromPackagesTest" : "Test");
                testing::RegisterTest(suite.c_str(), DemoClosedStateTest::Rows()[row].name, nullptr, nullptr, __FILE__,
                                      __LINE__,
                                      [row, packed]() -> DemoGame* { return new DemoClosedStateTest(row, packed); });
            }
    return true;
}();

} // namespace closed_states
} // namespace
} // namespace Velto::Test
