// Fast-forward auto-play from a new game, headless on a new profile: by its hints it plays the
// garden (the rubbing, the talk asked through, the hose onto the bucket, the footprint) and
// takes the arrow into the hall. The profile is a tester's, as auto-play runs. The play's only
// stop condition never holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/charcoal/charcoal_target.h"
#include "game/objects/active_element.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "io/package_file.h"
#include "support/demo_game.h"

namespace Velto {
namespace {

class DemoAutoPlayTest : public Velto::Test::DemoGame {};

TEST_F(DemoAutoPlayTest, CarriesOutTheGardenPastItsTalkIntoTheHall) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles && profiles->GetActiveProfile());
    profiles->SetCheatProfileNames("Tester");
    profiles->SetActiveProfile(profiles->GetActiveProfile());
    ASSERT_TRUE(IsCheatFlagSet());

    const std::shared_ptr<CHierarchy> garden = project_->GetCurrentScene();
    const auto action = garden->NewObject("Fast forward", "CFastForwardAction", garden->GetRoot());
    ASSERT_TRUE(action);
    // An empty "Stop Conditions" group holds at once; this one never does (3 is the hardest
    // level), so only the search stops the play.
    const auto stop = garden->NewObject("Stop Conditions", "CHierarchyObject", action);
    const auto never = garden->NewObject("Above the hardest", "CIsDifficultyAboveCondition", stop);
    ASSERT_TRUE(never && never->FindProperty("Difficulty Level", "") &&
                never->FindProperty("Difficulty Level", "")->SetInt(3));
    ASSERT_TRUE(project_->StartFastForward(action, false));
    // The garden's steps (the gardener's talk asked through, not followed for good), then the
    // arrow to the hall.
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 120)) << Current();
    EXPECT_TRUE(project_->IsAutoPlaying());
    // Below every level, the stop condition holds: the play ends on the next frame.
    never->FindProperty("Difficulty Level", "")->SetInt(-1);
    EXPECT_TRUE(FramesUntil([&] { return !project_->IsAutoPlaying(); }, 4));

    const auto chapter = project_->FindChild("Chapter1");
    ASSERT_TRUE(chapter);
    const std::shared_ptr<CHierarchy> played = project_->GetHierarchyOfNode(chapter->FindChild("Garden"));
    ASSERT_TRUE(played);
    const auto plate = DynamicCast<CCharcoalTarget>(played->FindObjectByPath("Scene.Stone plate"));
    const auto bucket = DynamicCast<CActiveElement>(played->FindObjectByPath("Scene.Bucket"));
    ASSERT_TRUE(plate && bucket);
    EXPECT_TRUE(plate->IsFinished());
    EXPECT_EQ(bucket->GetStateName(), "Full");
    // The game still runs and saves.
    const std::string save = profiles->GetProfileFolder() + project_->GetSaveFileName(0, false);
    Stop();
    SPackageFileContents contents;
    EXPECT_TRUE(ReadPackageFileContents(save, contents)) << save;
}

} // namespace
} // namespace Velto
