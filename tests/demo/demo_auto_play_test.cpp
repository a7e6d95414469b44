// Fast-forward auto-play from a new game, headless on a new profile: by its hints it plays the
// garden (the rubbing, the talk asked through, the hose onto the bucket, the footprint), then
// the hall (the chest, the key, the coin, the notes, the notice board, which its skip
// completes, the fireplace), and climbs the hatch into the attic. The profile is a tester's,
// as auto-play runs. The play's only stop condition never holds until the test says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/charcoal/charcoal_target.h"
#include "game/deduction/deduction.h"
#include "game/objects/active_element.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/package_file.h"
#include "support/demo_game.h"

namespace Velto {
namespace {

class DemoAutoPlayTest : public Velto::Test::DemoGame {};

TEST_F(DemoAutoPlayTest, CarriesOutTheGardenAndTheHallAndClimbsToTheAttic) {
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
    // The garden's steps (the gardener's talk asked through, not followed for good), the
    // hall's, then up the hatch.
    std::string where = Current();
    std::string road = where;
    for (int frame = 0; frame < 400 && project_->IsAutoPlaying() && where != "Attic"; ++frame) {
        Frame();
        if (Current() != where)
            road += " " + (where = Current());
    }
    EXPECT_EQ(road, "Garden Hall Attic");
    EXPECT_TRUE(project_->IsAutoPlaying());
    // Below every level, the stop condition holds: the play ends on the next frame.
    never->FindProperty("Difficulty Level", "")->SetInt(-1);
    EXPECT_TRUE(FramesUntil([&] { return !project_->IsAutoPlaying(); }, 4));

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
    // The game still runs and saves.
    const std::string save = profiles->GetProfileFolder() + project_->GetSaveFileName(0, false);
    Stop();
    SPackageFileContents contents;
    EXPECT_TRUE(ReadPackageFileContents(save, contents)) << save;
}

} // namespace
} // namespace Velto
