// Fast-forward auto-play from a new game, headless on a new profile: by its hints it plays the
// whole demo, the garden (the rubbing, the talk asked through, the hose onto the bucket, the
// footprint), the hall (the chest, the key, the coin, the notes, the notice board, which its
// skip completes, the fireplace), the attic's hidden-object game, the shed's search and the
// workshop's lamp board, and stops by itself once the hints find nothing more. The profile is
// a tester's, as auto-play runs. The action's only stop condition never holds. The lamp board's
// "Green thumb" comes where the board is solved, and the board ends lit with its caption.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/charcoal/charcoal_target.h"
#include "game/deduction/deduction.h"
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generator.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ihos_instance.h"
#include "game/objects/game_services.h"
#include "game/objects/active_element.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/package_file.h"
#include "minigames/framework/base_minigame.h"
#include "support/demo_game.h"
#include "widgets/label.h"
#include "widgets/toggle_button.h"

namespace Velto {
namespace {

class DemoAutoPlayTest : public Velto::Test::DemoGame {};

TEST_F(DemoAutoPlayTest, PlaysTheWholeDemoAndStopsWhenNothingIsLeft) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles && profiles->GetActiveProfile());
    profiles->SetCheatProfileNames("Tester");
    profiles->SetActiveProfile(profiles->GetActiveProfile());
    ASSERT_TRUE(IsCheatFlagSet());
    // The lantern glows: the garden holds something to do.
    ASSERT_TRUE(FramesUntil([&] { return Shown("HUDScene.Game hints.Lantern.Glow"); }, 60));

    const std::shared_ptr<CHierarchy> garden = project_->GetCurrentScene();
    const auto action = garden->NewObject("Fast forward", "CFastForwardAction", garden->GetRoot());
    ASSERT_TRUE(action);
    // An empty "Stop Conditions" group holds at once; this one never does (3 is the hardest
    // level), so only the search can end the play.
    const auto stop = garden->NewObject("Stop Conditions", "CHierarchyObject", action);
    const auto never = garden->NewObject("Above the hardest", "CIsDifficultyAboveCondition", stop);
    ASSERT_TRUE(never && never->FindProperty("Difficulty Level", "") &&
                never->FindProperty("Difficulty Level", "")->SetInt(3));
    const auto store = project_->GetAchievements();
    const auto achievements = store ? std::dynamic_pointer_cast<CAchievementContainer>(store->GetContainer()) : nullptr;
    ASSERT_TRUE(achievements);
    const auto greenThumb = DynamicCast<CAchievement>(achievements->FindChild("Green thumb"));
    ASSERT_TRUE(greenThumb);
    // Where the lamp board's achievement is collected, and where its banner shows.
    std::string collectedIn, bannerIn;
    const auto watchTheBanner = [&] {
        if (greenThumb->IsCompleted() && collectedIn.empty())
            collectedIn = Current();
        const auto banner = achievements->GetPlayingPresentation();
        const auto title = banner && banner->FindChild("Banner")
                               ? DynamicCast<CLabel>(banner->FindChild("Banner")->FindChild("Title"))
                               : nullptr;
        if (title && title->GetText() == "ACH_GREEN_THUMB" && (" " + bannerIn + " ").find(" " + Current() + " ") == std::string::npos)
            bannerIn += (bannerIn.empty() ? "" : " ") + Current();
    };
    ASSERT_TRUE(project_->StartFastForward(action, false));
    std::string where = Current();
    std::string road = where;
    for (int frame = 0; frame < 1500 && project_->IsAutoPlaying(); ++frame) {
        Frame();
        watchTheBanner();
        if (Current() != where)
            road += " " + (where = Current());
    }
    EXPECT_FALSE(project_->IsAutoPlaying()) << "auto-play ends by itself; it went " << road;
    // Every place of the demo on the way: down from the attic, the shed off the garden, the
    // workshop behind the hall and its workbench last.
    for (const char* place : {"Hall", "Attic", "Shed", "Workshop", "Workbench"})
        EXPECT_NE((" " + road + " ").find(std::string(" ") + place + " "), std::string::npos) << place << ": " << road;
    EXPECT_EQ(road.substr(0, std::string("Garden Hall Attic").size()), "Garden Hall Attic");

    const auto chapter = project_->FindChild("Chapter1");
    ASSERT_TRUE(chapter);
    const auto in = [&](const char* location, const std::string& path) {
        const std::shared_ptr<CHierarchy> scene = project_->GetHierarchyOfNode(chapter->FindChild(location));
        return scene ? scene->FindObjectByPath(path) : nullptr;
    };
    // The garden: the rubbing, the hose on the bucket.
    const auto plate = DynamicCast<CCharcoalTarget>(in("Garden", "Scene.Stone plate"));
    const auto bucket = DynamicCast<CActiveElement>(in("Garden", "Scene.Bucket"));
    ASSERT_TRUE(plate && bucket);
    EXPECT_TRUE(plate->IsFinished());
    EXPECT_EQ(bucket->GetStateName(), "Full");
    // The hall: the chest, the fireplace, and the notice board's two cards, which the board's
    // skip completes.
    const auto chest = DynamicCast<CActiveElement>(in("Hall", "Scene.Chest"));
    const auto fireplace = DynamicCast<CActiveElement>(in("Hall", "Scene.Fireplace"));
    const auto board = in("Hall", "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up.Mosaic");
    ASSERT_TRUE(chest && fireplace && board);
    EXPECT_EQ(chest->GetStateName(), "Open");
    EXPECT_EQ(fireplace->GetStateName(), "Lit");
    int cards = 0;
    if (const auto deductions = board->CollectDescendantsOfClass(CDeduction::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : deductions->GetObjects())
            if (const auto deduction = DynamicCast<CDeduction>(object)) {
                ++cards;
                EXPECT_TRUE(deduction->AreRequiredEvidencesSet()) << deduction->GetName();
            }
    EXPECT_EQ(cards, 2);
    // The attic's game, the shed's search, the workshop's cabinet and the workbench's board.
    const auto attic = DynamicCast<CHOInstance>(in("Attic", "Scene.Attic game"));
    const auto search = DynamicCast<CIHOSInstance>(in("Shed", "Search"));
    const auto cabinet = DynamicCast<CActiveElement>(in("Workshop", "Scene.Scroller.Cabinet"));
    const auto lamps = DynamicCast<CBaseMinigame>(in("Workbench", "Scene.Lamps"));
    ASSERT_TRUE(attic && search && cabinet && lamps);
    EXPECT_TRUE(attic->IsCompleted());
    EXPECT_TRUE(search->IsFinished());
    EXPECT_EQ(cabinet->GetStateName(), "Open");
    EXPECT_TRUE(lamps->IsFinished());
    // The board as a player who solved it left it: its lamps on and its caption shown.
    for (const char* lamp : {"Scene.Lamps.Lamp 1", "Scene.Lamps.Lamp 2", "Scene.Lamps.Lamp 3"}) {
        const auto button = DynamicCast<CToggleButton>(in("Workbench", lamp));
        ASSERT_TRUE(button) << lamp;
        EXPECT_TRUE(button->IsToggled()) << lamp;
    }
    EXPECT_EQ(Current(), "Workbench");
    EXPECT_TRUE(Shown("Scene.Solved"));
    // "Green thumb" comes with the board, on the workbench, and nowhere before it.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        watchTheBanner();
    }
    EXPECT_TRUE(greenThumb->IsCompleted());
    EXPECT_EQ(collectedIn, "Workbench");
    EXPECT_EQ(bannerIn, "Workbench");
    // The objectives the diary shows: the case of the garden's visitor and the key done; the
    // garden door, a way into the hall beside the one the hints take, stays open (its lamp and
    // door are plain buttons no hint names).
    const auto diary = Find<CDiaryPageGenerator>("HUDScene.Diary.Objectives.Diary objectives");
    ASSERT_TRUE(diary);
    std::vector<std::string> objectives;
    for (const auto& entry : diary->GetEntries())
        if (const auto objective = entry->GetObjective())
            objectives.push_back(objective->GetName() + " " + std::to_string(objective->GetState()));
    EXPECT_EQ(objectives, (std::vector<std::string>{"Garden door 1", "Garden visitor 2", "Key 2"}));
    // Nothing is left: the lantern goes out, and the hint search says so.
    EXPECT_TRUE(FramesUntil([&] { return !Shown("HUDScene.Game hints.Lantern.Glow"); }, 80));
    std::vector<SHintData> hints;
    ASSERT_TRUE(GetHintService());
    EXPECT_FALSE(GetHintService()->SearchForAutoPlay(hints));

    // The game still runs and saves.
    ASSERT_TRUE(project_->GetCurrentScene());
    Frames(4);
    const std::string save = profiles->GetProfileFolder() + project_->GetSaveFileName(0, false);
    Stop();
    SPackageFileContents contents;
    EXPECT_TRUE(ReadPackageFileContents(save, contents)) << save;
}

// The tester's way in: F9, which the HUD's key answers only on a tester's profile (the names
// "CHEAT_PROFILE_NAMES" gives), starts the same auto-play.
TEST_F(DemoAutoPlayTest, F9StartsAutoPlayOnATestersProfileOnly) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles && profiles->GetActiveProfile());
    ASSERT_FALSE(IsCheatFlagSet());
    Key(VK_F1 + 8);
    Frames(2);
    EXPECT_FALSE(project_->IsAutoPlaying()) << "a player's F9 does nothing";
    profiles->SetCheatProfileNames("Tester");
    profiles->SetActiveProfile(profiles->GetActiveProfile());
    ASSERT_TRUE(IsCheatFlagSet());
    Frame();
    Key(VK_F1 + 8);
    EXPECT_TRUE(project_->IsAutoPlaying());
    // It plays on by itself: the first hints take it out of the garden.
    EXPECT_TRUE(FramesUntil([&] { return Current() != "Garden"; }, 300)) << Current();
    EXPECT_TRUE(project_->IsAutoPlaying());
}

} // namespace
} // namespace Velto
