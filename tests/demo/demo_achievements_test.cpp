// The demo's achievements, played through the real program's road (the shared demo fixture:
// headless on Mesa, SDL's dummy audio, the pointer as SDL events through the window
// procedure). The demo's own achievements come with the achievement kinds, so the test adds
// a small one at run time under the container that completes on entering a location.
// Walking into the hall collects it: the HUD's banner slides in with its title, text and
// icon (read back and compared with a reviewed golden in tests/data/demo;
// VELTO_WRITE_GOLDENS=1 writes it) and slides out again; the profile's ".ach" file then
// holds it as completed, and after a restart of the game entering the hall shows nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "game/achievements/achievement_container.h"
#include "game/achievements/achievement_panels.h"
#include "game/achievements/basic_achievement.h"
#include "game/achievements/finish_achievements.h"
#include "game/dialogs/extras_page.h"
#include "widgets/progress_bar.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hud/hud.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_achievements.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/achievement_doubles.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "widgets/label.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

class DemoAchievementsTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CTestAchievement::StaticClassInfo(); }

    std::shared_ptr<CProject_Achievements> Store() const { return project_->GetAchievements(); }
    std::shared_ptr<CAchievementContainer> Container() const {
        const auto store = Store();
        return store ? std::dynamic_pointer_cast<CAchievementContainer>(store->GetContainer()) : nullptr;
    }
    static std::shared_ptr<CProfileManager> Profiles() { return GetEngineCore()->GetProfileManager(); }
    void UseAnn() {
        const auto profiles = Profiles();
        ASSERT_TRUE(profiles);
        std::shared_ptr<CProfile> ann = profiles->FindProfileByName("Ann");
        if (!ann)
            ann = profiles->CreateProfile("Ann");
        ASSERT_TRUE(ann);
        if (tipsOff_)
            ann->SetTutorialEnabled(false);
        profiles->SetActiveProfile(ann);
    }
    // Ann's file in the profile folder under the test's data folder; empty when there is none.
    std::string AchievementFile() const {
        const std::string name = CProject_Achievements::ProgressFileName("Ann");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.File("data")))
            if (entry.path().filename() == name)
                return entry.path().string();
        return std::string();
    }
};

TEST_F(DemoAchievementsTest, EnteringTheHallPresentsTheNewAchievementOnceAndItsFileKeepsIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    UseAnn();
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto container = Container();
    ASSERT_TRUE(container) << "the store holds the demo's container";
    EXPECT_EQ(Store()->GetLoadedProfileKey(), "Ann");
    const auto hierarchy = Store()->GetAchievementsHierarchy();
    ASSERT_TRUE(hierarchy);
    const auto hall = DynamicCast<CTestAchievement>(hierarchy->NewObject("Hall", "CTestAchievement", container));
    ASSERT_TRUE(hall);
    ASSERT_TRUE(hall->FindProperty("Title", "")->SetString("ACH_HALL"));
    ASSERT_TRUE(hall->FindProperty("Description", "")->SetString("ACH_HALL_DESC"));
    ASSERT_TRUE(hall->FindProperty("Icon Name", "")->SetString("coin.png"));
    EXPECT_EQ(container->GetActiveAchievements().size(), 5u) << "the demo's four and the test's";

    // Through the garden's arrow into the hall: the banner comes down under the HUD.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    EXPECT_TRUE(hall->IsCompleted());
    const auto copy = container->GetPlayingPresentation();
    ASSERT_TRUE(copy) << "the banner plays";
    const auto hud = Find<CHUD>("HUDScene.HUD");
    EXPECT_EQ(copy->GetParent(), hud);
    const auto banner = DynamicCast<CPanel>(copy->FindChild("Banner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(DynamicCast<CLabel>(banner->FindChild("Title"))->GetText(), "ACH_HALL");
    EXPECT_EQ(DynamicCast<CPanel>(banner->FindChild("Icon"))->GetTextureName(), "coin.png");
    EXPECT_EQ(banner->GetPosition().y, 40.0f) << "in and resting";
    const auto templateTitle = Find<CLabel>("HUDScene.Achievement banner.Banner.Title");
    ASSERT_TRUE(templateTitle);
    EXPECT_EQ(templateTitle->GetText(), "");

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_achievement_banner_1024x768.png"),
                                   dir_.File("banner.rgba"), "Achievement banner", 3);
    // Worked out apart from the renderer: the icon shows the coin picture unscaled at the
    // banner's (30, 46), the banner resting at (292, 40).
    int coinWidth = 0;
    int coinHeight = 0;
    const std::vector<std::uint8_t> coin =
        Velto::Test::DecodePng(dir_.File("Game/pictures/coin.png"), coinWidth, coinHeight);
    ASSERT_EQ(coinWidth, 48);
    const std::size_t middle = (24u * 48u + 24u) * 4u;
    ASSERT_EQ(coin[middle + 3], 255) << "an opaque middle";
    const std::size_t shown = ((40u + 46u + 24u) * 1024u + (292u + 30u + 24u)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[shown + channel], coin[middle + channel], 3) << "channel " << channel;

    // 2.5 s in all: then it is gone, copy and all.
    Frames(50);
    EXPECT_FALSE(container->GetPlayingPresentation());
    EXPECT_FALSE(container->IsPresenting());
    EXPECT_EQ(Find<CScenario>("HUDScene.HUD.Achievement banner"), nullptr);
    for (std::size_t i = 0; i < hud->GetChildCount(); ++i)
        EXPECT_FALSE(DynamicCast<CScenario>(hud->GetChild(i))) << hud->GetChild(i)->GetName();

    // A save writes Ann's file; an outside parser finds the achievement completed in it.
    Profiles()->SaveProfiles();
    const std::string file = AchievementFile();
    ASSERT_FALSE(file.empty());
    const std::string check =
        "python3 -c \"import sys, xml.etree.ElementTree as ET; "
        "o = [e for e in ET.parse(sys.argv[1]).iter('OBJECT') if e.get('NAME') == 'Hall'][0]; "
        "p = {q.get('NAME'): q.text for q in o.iter('PROPERTY')}; "
        "sys.exit(0 if float(p['Progress']) == 1.0 else 3)\" '" +
        file + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);

    // The game again from the start, as the player starts it next time: "Play" goes on in the
    // hall, where Ann left; her file loads and entering the hall presents nothing.
    TearDown();
    SetUp();
    ASSERT_TRUE(Start());
    UseAnn();
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    ASSERT_TRUE(Container());
    const auto again = DynamicCast<CTestAchievement>(Container()->FindChild("Hall"));
    ASSERT_TRUE(again) << "the achievement came back from Ann's file";
    EXPECT_TRUE(again->IsCompleted());
    EXPECT_FALSE(Container()->GetPlayingPresentation());
    EXPECT_TRUE(Container()->GetPresentationQueue().empty());
}

// The attic's game played by clicks: "Sharp eyes" allows two misses on bare wall; a third
// aborts its watch, and finishing the game then collects nothing.
class DemoSharpEyesTest : public DemoAchievementsTest {
protected:
    // Into the attic, the misses on bare wall, then the listed items; back in the hall.
    bool PlayTheAttic(int misses, bool fromTheStart = true) {
        if (fromTheStart ? !IntoTheHall() : !IntoTheHallFromTheGarden())
            return false;
        Click(656, 44);
        if (!FramesUntil([&] { return Current() == "Attic"; }))
            return false;
        Settle();
        for (int miss = 0; miss < misses; ++miss)
            Click(500 + 10 * miss, 180);
        Frames(2);
        // Three misses punish for two seconds: item clicks wait for the end.
        if (!FramesUntil([&] { return !Find<CHOInventory>("Scene.Item list")->IsPunishing(); }, 200))
            return false;
        // The items the game chose, each clicked in its middle.
        const auto game = Find<CHOInstance>("Scene.Attic game");
        if (!game)
            return false;
        std::vector<std::weak_ptr<CHOItemBase>> listed;
        game->GetItemsToCollect(listed);
        for (const auto& entry : listed) {
            const auto item = entry.lock();
            if (!item)
                return false;
            const vec2 at = item->GetPositionAbsolute();
            Click(static_cast<int>(at.x + item->GetWidth() / 2.0f), static_cast<int>(at.y + item->GetHeight() / 2.0f));
            Frames(10);
        }
        return FramesUntil([&] { return Current() == "Hall"; }, 200);
    }
    bool IntoTheHallFromTheGarden() {
        Click(512, 444);
        if (!FramesUntil([&] { return Current() == "Hall"; }))
            return false;
        Settle();
        return true;
    }
    std::shared_ptr<CFinishHiddenObjectAchievement> SharpEyes() const {
        const auto container = Container();
        return container ? DynamicCast<CFinishHiddenObjectAchievement>(container->FindChild("Sharp eyes")) : nullptr;
    }
};

TEST_F(DemoSharpEyesTest, TwoMissesStillCollectSharpEyes) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    UseAnn();
    ASSERT_TRUE(PlayTheAttic(2)) << Current();
    Settle();
    const auto sharpEyes = SharpEyes();
    ASSERT_TRUE(sharpEyes);
    EXPECT_TRUE(sharpEyes->IsCompleted());
    EXPECT_EQ(sharpEyes->GetMistakeCount(), 2);
}

TEST_F(DemoSharpEyesTest, ThreeMissesLoseSharpEyes) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    UseAnn();
    ASSERT_TRUE(PlayTheAttic(3)) << Current();
    Settle();
    const auto sharpEyes = SharpEyes();
    ASSERT_TRUE(sharpEyes);
    EXPECT_FALSE(sharpEyes->IsCompleted());
    EXPECT_EQ(sharpEyes->GetLastState(), 3);
    EXPECT_EQ(sharpEyes->GetMistakeCount(), 0) << "the abort cleared the run";
}

// The whole road: the garden's lamp lit ("Lamplighter"), the hall and the attic entered
// ("Explorer"), the attic cleared with two misses ("Sharp eyes"); the extras' achievements
// page then counts three of four, also after a restart, and another player starts from none.
class DemoAchievementsPageTest : public DemoSharpEyesTest {
protected:
    std::shared_ptr<CAchievement> Named(const std::string& name) const {
        const auto container = Container();
        return container ? DynamicCast<CAchievement>(container->FindChild(name)) : nullptr;
    }
    // From the main menu into the extras and on to the achievements page.
    bool IntoTheAchievementsPage() {
        if (!IntoTheExtras())
            return false;
        // The page's button lies left of the gallery's, at (92, 620), 180 x 56.
        Click(182, 648);
        Settle();
        const auto page = Find<CExtrasPage>("Scene.Pages.Achievements page");
        return page && page->IsVisible();
    }
    std::string GroupText() const {
        const auto label = Find<CLabel>("Scene.Pages.Achievements page.All.Count");
        return label ? label->GetText() : "?";
    }
    float GroupBar() const {
        const auto bar = Find<CProgressBar>("Scene.Pages.Achievements page.All.Bar");
        return bar ? bar->GetValue() : -1.0f;
    }
};

TEST_F(DemoAchievementsPageTest, ThePageCountsTheCollectedAchievementsAlsoAfterARestart) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    UseAnn();
    ASSERT_TRUE(IntoTheGarden()) << Current();
    // The lamp switch lies at (300, 536), 64 x 64.
    Click(332, 568);
    ASSERT_TRUE(FramesUntil([&] { return Named("Lamplighter") && Named("Lamplighter")->IsCompleted(); }));
    ASSERT_TRUE(FramesUntil([&] { return Container()->GetPlayingPresentation() != nullptr; }));
    const auto banner = Container()->GetPlayingPresentation();
    EXPECT_EQ(DynamicCast<CLabel>(banner->FindChild("Banner")->FindChild("Title"))->GetText(), "ACH_LAMPLIGHTER");
    Frames(60);
    ASSERT_TRUE(PlayTheAttic(2, false)) << Current();
    Settle();
    EXPECT_TRUE(Named("Explorer")->IsCompleted());
    EXPECT_TRUE(Named("Sharp eyes")->IsCompleted());
    EXPECT_FALSE(Named("Green thumb")->IsCompleted());
    Profiles()->SaveProfiles();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "after a restart" : "another player");
        TearDown();
        SetUp();
        ASSERT_TRUE(Start());
        if (run == 0) {
            UseAnn();
        } else {
            const auto bob = Profiles()->CreateProfile("Bob");
            ASSERT_TRUE(bob);
            Profiles()->SetActiveProfile(bob);
        }
        ASSERT_TRUE(IntoTheAchievementsPage()) << Current();
        const bool ann = run == 0;
        EXPECT_EQ(GroupText(), ann ? "3/4" : "0/4");
        EXPECT_FLOAT_EQ(GroupBar(), ann ? 0.75f : 0.0f);
        EXPECT_EQ(Find<CLabel>("Scene.Pages.Achievements page.Explorer.Progress")->GetText(), ann ? "3/3" : "0/3");
        for (const char* name : {"Explorer", "Lamplighter", "Sharp eyes", "Green thumb"}) {
            SCOPED_TRACE(name);
            const bool collected = ann && std::string(name) != "Green thumb";
            const std::string path = std::string("Scene.Pages.Achievements page.") + name;
            EXPECT_EQ(Find<CPanel>(path + ".Unlocked")->IsVisible(), collected);
            EXPECT_EQ(Find<CPanel>(path + ".Locked")->IsVisible(), !collected);
        }
        EXPECT_FALSE(Container()->GetPlayingPresentation()) << "no banner shows again";
        if (!ann)
            continue;
        project_->Render();
        const Velto::Test::SFrame frame = ReadBack();
        ASSERT_EQ(frame.width, 1024);
        Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/achievements_page_1024x768.png"),
                                       dir_.File("achievements_page.rgba"), "Achievements page", 3);
        // Worked out apart from the renderer: the bar, 400 wide at (132 + 60 + 120, 60 + 330 + 40),
        // is gold over its first three quarters and dark beyond.
        const auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u; };
        const std::size_t gold = at(312 + 290, 430 + 12);
        const std::size_t dark = at(312 + 310, 430 + 12);
        EXPECT_NEAR(frame.rgba[gold], 0xE9, 3);
        EXPECT_NEAR(frame.rgba[gold + 1], 0xC4, 3);
        EXPECT_NEAR(frame.rgba[gold + 2], 0x6A, 3);
        EXPECT_NEAR(frame.rgba[dark], 0x2B, 3);
        EXPECT_NEAR(frame.rgba[dark + 2], 0x42, 3);

        // The page's progress bar draws that fill, and no placeholder: at a quarter its gold
        // ends 100 pixels in, its groove runs on to 400.
        const auto bar = Find<CProgressBar>("Scene.Pages.Achievements page.All.Bar");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->IsVisible());
        bar->SetValue(0.25f);
        Frames(1);
        project_->Render();
        const Velto::Test::SFrame quarter = ReadBack();
        for (const auto& [x, goldExpected] : std::initializer_list<std::pair<int, bool>>{
                 {1, true}, {98, true}, {101, false}, {290, false}, {398, false}}) {
            SCOPED_TRACE(x);
            const std::size_t pixel = at(312 + x, 430 + 12);
            EXPECT_NEAR(quarter.rgba[pixel], goldExpected ? 0xE9 : 0x2B, 3);
            EXPECT_NEAR(quarter.rgba[pixel + 2], goldExpected ? 0x6A : 0x42, 3);
        }
    }
}

}  // namespace
}  // namespace Velto
