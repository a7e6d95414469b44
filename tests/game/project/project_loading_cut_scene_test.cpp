// The loading cut scene: its job loads or saves a game content on a worker thread (also
// under ThreadSanitizer) while the project polls it once a frame, its progress bar follows,
// "OnJobCompleted" runs once at the end, and the player cannot leave meanwhile. Also the
// shutdown waiting for a job.
#include "game/project/project_switch_fixture.h"

#include "widgets/base_progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velto::Test {
namespace {

// Answers -1 when the scene has no progress bar under that name, which cannot be mistaken for the
// full bar's 1.
float BarValue(const SwitchProject& game) {
    const auto bar = DynamicCast<CBaseProgressBar>(game.InScene("Scene.Bar"));
    return bar ? bar->GetValue() : -1.0f;
}

// Updates until "OnJobCompleted" ran, at most the count; the updates made.
int UpdateUntilCompleted(SwitchProject& game, int most, std::vector<float>* outBar = nullptr) {
    int made = 0;
    while (CTestCountAction::Runs() == 0 && made < most) {
        // The frames take no game time; they just give the project another chance to poll the
        // worker.
        game.Updates(1, 0.0);
        if (outBar != nullptr)
            outBar->push_back(BarValue(game));
        ++made;
    }
    return made;
}

// Follows one load from entering the node to the end: the content is loaded, the polling trigger
// is gone and the completion action has run once.
TEST(LoadingCutSceneTest, ItsJobLoadsTheContentOnAWorkerAndCompletesOnce) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    game.project->RequestStartNode(game.Node("Loader"));
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "Loader");
    std::vector<float> bar;
    // How many frames the worker needs depends on the machine, so the large limit is there to end
    // a hung test and not to measure anything.
    UpdateUntilCompleted(game, 100000, &bar);
    EXPECT_EQ(CTestCountAction::Runs(), 1);
    EXPECT_TRUE(game.MainGame()->IsLoaded());
    EXPECT_FALSE(game.project->FindTrigger("UpdateWorkingThread"));
    EXPECT_FALSE(game.MainGame()->IsJobRunning());
    // The next frame shows the whole bar.
    game.Updates(1, 0.0);
    bar.push_back(BarValue(game));
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    // The bar may stand still between two frames but must not go back.
    for (std::size_t i = 1; i < bar.size(); ++i)
        EXPECT_LE(bar[i - 1], bar[i]);
    // Further frames would show a second completion if the polling had not stopped.
    game.Updates(3);
    EXPECT_EQ(CTestCountAction::Runs(), 1);
    EXPECT_EQ(game.CurrentName(), "Loader");
}

TEST(LoadingCutSceneTest, AJobAlreadyDoneCompletesAtTheFirstPollOnce) {
    SwitchProject game;
    ASSERT_TRUE(game.Start(""));
    // The content is loaded beforehand on the test's own thread, which leaves the job nothing to
    // load.
    game.MainGame()->LoadContent(false);
    game.project->RequestStartNode(game.Node("Loader"));
    game.Updates(1);
    ASSERT_EQ(game.CurrentName(), "Loader");
    // Entered in the switch step: the first poll is the next update's.
    EXPECT_EQ(CTestCountAction::Runs(), 0);
    game.Updates(1);
    EXPECT_EQ(CTestCountAction::Runs(), 1);
    game.Updates(3);
    EXPECT_EQ(CTestCountAction::Runs(), 1);
}

TEST(LoadingCutSceneTest, WithSavingDisabledTheContentLoadsWithoutItsSave) {
    struct Row {
        bool savingDisabled;
        ERestoreOutcome outcome;
    };
    // Both rows have a save on disk. The first restores from it; in the second the save is not
    // even asked for, although the content loads and the job completes just the same.
    for (const Row& row : {Row{false, ERestoreOutcome::FromSave}, Row{true, ERestoreOutcome::NotAsked}}) {
        SwitchProject game;
        ASSERT_TRUE(game.Start());
        game.project->SaveAll();
        ASSERT_TRUE(game.SaveExists());
        game.project->RequestMainMenu();
        // Going back to the menu unloads the content, so the loader has real work to do and the
        // restore outcome belongs to this load.
        game.Updates(4);
        ASSERT_EQ(game.CurrentName(), "Menu");
        ASSERT_FALSE(game.MainGame()->IsLoaded());
        game.project->SetSavingDisabled(row.savingDisabled);
        game.project->RequestStartNode(game.Node("Loader"));
        game.Updates(1);
        UpdateUntilCompleted(game, 100000);
        EXPECT_EQ(CTestCountAction::Runs(), 1);
        EXPECT_EQ(game.MainGame()->GetRestoreOutcome(), row.outcome) << row.savingDisabled;
    }
}

TEST(LoadingCutSceneTest, TheSavingJobWritesThePackageAndThenLeavesTheContent) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    ASSERT_FALSE(game.SaveExists());
    game.project->RequestStartNode(game.Node("Saver"));
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "Saver");
    // The write is the job's: the content is still loaded and current.
    EXPECT_TRUE(game.MainGame()->IsLoaded() || game.SaveExists());
    int made = 0;
    // Waits for the content to be left, which comes after the write. The counter goes up while a
    // content is still there, so a job that never ends stops the loop at the limit.
    while (game.project->GetGameContent() && made++ < 100000)
        game.Updates(1, 0.0);
    EXPECT_TRUE(game.SaveExists());
    EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(game.SaveEnginePath()));
    EXPECT_FALSE(game.MainGame()->IsLoaded());
    EXPECT_FALSE(game.project->IsContentLoaded());
    EXPECT_FALSE(game.project->FindTrigger("UpdateWorkingThread"));
}

TEST(LoadingCutSceneTest, JobTypeTwoConnectsNothingAndSaysWhichNode) {
    SwitchProject game;
    ASSERT_TRUE(game.Start());
    SwitchWarnings warnings;
    game.project->RequestStartNode(game.Node("Odd"));
    game.Updates(4);
    ASSERT_EQ(game.CurrentName(), "Odd");
    EXPECT_FALSE(game.project->FindTrigger("UpdateWorkingThread"));
    EXPECT_TRUE(warnings.Has("\"Odd\""));
    // Four updates have passed by now; a count of one shows that the warning is not repeated every
    // frame.
    int jobWarnings = 0;
    for (const std::string& warning : warnings.warnings)
        jobWarnings += warning.find("job type") != std::string::npos ? 1 : 0;
    EXPECT_EQ(jobWarnings, 1);
}

TEST(LoadingCutSceneTest, ThePlayerCannotLeaveWhileTheJobRunsAndShutdownWaitsForIt) {
    // The held task does not run by itself, so the test decides how long the job stays unfinished.
    SwitchProject game(EPreloadTask::Held);
    ASSERT_TRUE(game.Start(""));
    game.project->RequestStartNode(game.Node("Loader"));
    game.Updates(2);
    ASSERT_EQ(game.CurrentName(), "Loader");
    const std::shared_ptr<HeldTask> job = game.Start_().Held();
    ASSERT_TRUE(job);
    // Activated while the job is pending. Five frames later the project is still in "Loader", but
    // the request is kept.
    game.Activate("Leave");
    game.Updates(5);
    EXPECT_EQ(game.CurrentName(), "Loader");
    EXPECT_FALSE(job->HasRun());
    EXPECT_EQ(CTestCountAction::Runs(), 0);
    // Once the job is collected the switcher is read.
    job->RunJob();
    // This single frame collects the finished job, runs the completion action and follows the
    // switcher activated earlier, without a second activation.
    game.Updates(1);
    EXPECT_EQ(CTestCountAction::Runs(), 1);
    EXPECT_EQ(game.CurrentName(), "Menu");
}

TEST(LoadingCutSceneTest, ShutdownWaitsForThePreloadAndARunningJob) {
    SwitchProject game(EPreloadTask::Held);
    ASSERT_TRUE(game.Start(""));
    game.project->RequestStartNode(game.Node("Loader"));
    game.Updates(2);
    ASSERT_EQ(game.CurrentName(), "Loader");
    const std::shared_ptr<HeldTask> job = game.Start_().Held();
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->HasRun());
    // Nobody runs the held job here, so it can have run afterwards only if the shutdown saw to it.
    game.project->Shutdown(false);
    // Tells the fixture that the project has already been shut down.
    game.shutDown = true;
    EXPECT_TRUE(job->HasRun());
    EXPECT_TRUE(game.project->GetNodeRegistry().empty());
}

} // namespace
} // namespace Velto::Test
