// The project's frame, checked by recording each step of Update and Render with the time it
// was given: the order, an open dialog, the time scale, the input reset under auto-play, the
// render-to-bitmap countdown and the input mapping on a new client size.
#include "game/project/project.h"

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {

// Stands in for the project in these tests. Most steps of the frame are replaced by a log entry
// and do no real work; FireTrigger and UpdateDialogs log and then also run the CProject code,
// since the tests depend on its effects.
class CTestRecordingProject : public CProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The entry is written before the base runs the trigger, so whatever a connected trigger calls
    // is logged right after "event ...".
    int FireTrigger(const std::string& name) override {
        log.push_back("event " + name);
        return CProject::FireTrigger(name);
    }
    // Reached in two ways: from the capture countdown in Update, and by name through a trigger in
    // the SwitchMap test. Both leave the same entry.
    void QueryRenderToBitmap() override { log.push_back("render to bitmap"); }
    void ApplyInputMapping() override { log.push_back("input mapping"); }

    std::vector<std::string> log;
    // A dialog that pauses the game stands open.
    bool pausingDialog = false;
    int clientWidth = 1024;
    int clientHeight = 768;

protected:
    // %g prints at most six significant digits and no trailing zeros, so float noise disappears:
    // 0.1f becomes "0.1" and zero becomes "0". Each timed entry therefore ends in a digit, which
    // the dialog test uses to pick them out.
    void Record(const char* step, float seconds) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", step, seconds);
        log.push_back(text);
    }
    void UpdateConsole(float seconds) override { Record("console", seconds); }
    void ResetInput() override { log.push_back("reset input"); }
    void DispatchInput() override { log.push_back("dispatch"); }
    void UpdateCursorArea() override { log.push_back("cursor area"); }
    void PollDeveloperKeys() override { log.push_back("developer keys"); }
    void UpdateProjectTree(float seconds) override { Record("tree", seconds); }
    // The base call stands first in the ||, so it runs even when pausingDialog is set. Either one
    // being true reports a pausing dialog to Update.
    bool UpdateDialogs(float seconds) override {
        Record("dialogs", seconds);
        return CProject::UpdateDialogs(seconds) || pausingDialog;
    }
    void UpdateSoundManager(float seconds) override { Record("sound", seconds); }
    void UpdateMusicManager(float seconds) override { Record("music", seconds); }
    void CheckSwitchRequests() override { log.push_back("switch check"); }
    void UpdateSceneHierarchy(float seconds) override { Record("scene", seconds); }
    void UpdateCursor(float seconds) override { Record("cursor", seconds); }
    bool RunAutoPlayStep() override {
        log.push_back("auto-play");
        return false;
    }
    void UpdateAchievements() override { log.push_back("achievements"); }
    // Answers with the size the test has set, so Render can be driven through size changes without
    // a window.
    bool GetRendererClientSize(int& outWidth, int& outHeight) override {
        outWidth = clientWidth;
        outHeight = clientHeight;
        return true;
    }
};

VELTO_RTTI_CLASS(CTestRecordingProject, CProject, "CTestRecordingProject", 0);

// Blinks on a named timer that its own call starts again.
class CTestBlinker : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Blink has to be registered as a function because StartTimer is given it as a string, not as
    // a pointer.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("Blink", &CTestBlinker::Blink));
        classInfo->AddField(CreateValuelessField("", "Timers"));
        return true;
    }
    // Restarts the timer under the same name while that timer's own call is still running, the
    // hardest moment for replacing it.
    void Blink() {
        ++blinks;
        StartTimer("Blink", "Blink", 0.1f, false);
    }
    int blinks = 0;
};

VELTO_RTTI_CLASS(CTestBlinker, CHierarchyObject, "CTestBlinker", 0);

namespace {

// Each test gets its own core. Hierarchies a test creates must go into made_, or TearDown will not
// clear them.
class ProjectUpdateTest : public ::testing::Test {
protected:
    // The core is set before any class is registered, and both test classes are touched before
    // InitAllTypes so that they are initialised along with the engine's. Their class names can
    // then be used with NewObject.
    void SetUp() override {
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        CTestRecordingProject::StaticClassInfo();
        // Named timers: the timer class and the script hook that starts and stops them.
        RegisterSceneClasses();
        RegisterScriptingClasses();
        CTestBlinker::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        // The request is static and shared by all projects, so one left over from another test
        // would put a "reset input" into the first log here.
        CProject::ClearInputResetRequest();
    }
    // The hierarchies are cleared while the core is still set. The global pointer is reset last
    // because core_ dies with the fixture.
    void TearDown() override {
        CProject::ClearInputResetRequest();
        for (const auto& hierarchy : made_)
            hierarchy->Clear();
        SetEngineCore(nullptr);
    }

    // A project with a tree and, when asked, a scene hierarchy.
    std::shared_ptr<CTestRecordingProject> Make(bool withScene = true) {
        // The instance is created straight from its class info and belongs to no hierarchy; the
        // scene is a separate hierarchy that the project is only pointed at.
        auto project = DynamicCast<CTestRecordingProject>(
            CTestRecordingProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
        EXPECT_TRUE(project);
        if (withScene) {
            // The new scene is the last entry of made_, and the timer test fetches it from there
            // right after calling Make.
            made_.push_back(std::static_pointer_cast<CHierarchy>(core_.CreateHierarchy(false, false)));
            project->SetSceneHierarchy(made_.back());
        }
        return project;
    }

    // Declared before made_, so it is destroyed after the pointers to the hierarchies it created.
    CKyve core_{nullptr, false};
    std::vector<std::shared_ptr<CHierarchy>> made_;
};

// With a scale of 0.5 a frame of 0.1 reaches the steps as 0.05. Only the console gets the unscaled
// 0.1, so it keeps working when the game is slowed or stopped.
TEST_F(ProjectUpdateTest, TheStepsRunInTheirOrderWithTheScaledTime) {
    const auto project = Make();
    project->SetTimeScale(0.5f);
    project->Update(0.1);
    EXPECT_EQ(project->log, (std::vector<std::string>{
                                "console 0.1", "dispatch", "cursor area", "developer keys", "tree 0.05",
                                "dialogs 0.05", "event UpdateWorkingThread", "sound 0.05", "music 0.05",
                                "switch check", "event SwitchMap", "scene 0.05", "cursor 0.05", "achievements"}));
    // Without a scene there is nothing to dispatch to or to advance.
    const auto bare = Make(false);
    bare->Update(0.1);
    EXPECT_EQ(bare->log, (std::vector<std::string>{"console 0.1", "cursor area", "developer keys", "tree 0.1",
                                                   "dialogs 0.1", "event UpdateWorkingThread", "sound 0.1",
                                                   "music 0.1", "switch check", "event SwitchMap",
                                                   "achievements"}));
}

// An open dialog stops the sound, scene and cursor with a time of 0, while the tree, the dialogs
// and the music go on. The steps are still called with 0, not skipped.
TEST_F(ProjectUpdateTest, ADialogFreezesTheSceneAndTheSoundsAndAZeroTimeScaleAllButTheConsole) {
    const struct {
        const char* what;
        bool dialog;
        float scale;
        std::vector<std::string> timed;
    } cases[] = {
        {"a dialog open", true, 1.0f,
         {"console 0.1", "tree 0.1", "dialogs 0.1", "sound 0", "music 0.1", "scene 0", "cursor 0"}},
        {"time scale 0", false, 0.0f,
         {"console 0.1", "tree 0", "dialogs 0", "sound 0", "music 0", "scene 0", "cursor 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto project = Make();
        project->pausingDialog = c.dialog;
        project->SetTimeScale(c.scale);
        for (int frame = 0; frame < 30; ++frame)
            project->Update(0.1);
        std::vector<std::string> timed;
        // Keeps the entries written by Record, which end in a number; the others, such as "event
        // SwitchMap", end in a letter.
        for (const std::string& step : project->log)
            if (std::isdigit(static_cast<unsigned char>(step.back())))
                timed.push_back(step);
        // Seven timed steps over 30 frames make 210 entries, so a step skipped in some frame shows
        // here. The values are then compared for the last frame only.
        ASSERT_EQ(timed.size(), 30 * c.timed.size());
        EXPECT_EQ(std::vector<std::string>(timed.end() - static_cast<long>(c.timed.size()), timed.end()), c.timed);
        // Three seconds of frames and the capture still waits for scaled time.
        EXPECT_EQ(std::count(project->log.begin(), project->log.end(), "render to bitmap"), c.scale > 0 ? 1 : 0);
        EXPECT_EQ(project->IsDialogOpen(), c.dialog);
    }
}

// The request is made before either project exists. The auto-playing one must leave it pending,
// and the second project then picks up that same request.
TEST_F(ProjectUpdateTest, TheInputResetWaitsWhileAutoPlayRuns) {
    CProject::RequestInputReset();
    const auto playing = Make();
    playing->StartAutoPlay();
    playing->SetDialogOpen(true);
    playing->Update(0.1);
    EXPECT_EQ(std::count(playing->log.begin(), playing->log.end(), "reset input"), 0);
    EXPECT_TRUE(CProject::IsInputResetRequested());
    // Auto-play steps instead of the dialogs, and a dialog does not count as open.
    EXPECT_EQ(std::count(playing->log.begin(), playing->log.end(), "auto-play"), 1);
    EXPECT_EQ(std::count(playing->log.begin(), playing->log.end(), "dialogs 0.1"), 0);
    EXPECT_FALSE(playing->IsDialogOpen());

    const auto player = Make();
    player->Update(0.1);
    player->Update(0.1);
    // Two updates but one reset: the first update uses the request up. Its entry is at index 1,
    // directly after the console and ahead of any input dispatch.
    EXPECT_EQ(std::count(player->log.begin(), player->log.end(), "reset input"), 1);
    EXPECT_EQ(player->log[1], "reset input");
    EXPECT_FALSE(CProject::IsInputResetRequested());
}

TEST_F(ProjectUpdateTest, TheRenderToBitmapCaptureRunsOnceAboutTwoSecondsAfterTheFirstScene) {
    const auto project = Make();
    // These 1.5 seconds must not count. If ShowFirstScene did not start the countdown afresh, the
    // capture would come after only 0.5 seconds more, at frame 5.
    project->Update(1.5);
    project->ShowFirstScene();
    std::vector<int> captures;
    // Sixty frames are six seconds, long enough for a capture that wrongly repeats every two
    // seconds to show up again.
    for (int frame = 1; frame <= 60; ++frame) {
        project->log.clear();
        project->Update(0.1);
        if (std::count(project->log.begin(), project->log.end(), "render to bitmap"))
            captures.push_back(frame);
    }
    ASSERT_EQ(captures.size(), 1u);
    // Two seconds are twenty frames of 0.1, but the summed floating-point steps may land just
    // short of the limit, which costs one more frame.
    EXPECT_GE(captures[0], 20);
    EXPECT_LE(captures[0], 21);
}

TEST_F(ProjectUpdateTest, RenderMapsTheInputAgainWhenTheClientSizeChanges) {
    const auto project = Make();
    const struct {
        int width;
        int height;
        // The first frame maps because no size has been seen yet. The last one changes only the
        // height, so comparing widths alone would fail.
        bool mapped;
    } frames[] = {{1024, 768, true}, {1024, 768, false}, {1280, 720, true}, {1280, 720, false}, {1280, 768, true}};
    for (const auto& frame : frames) {
        project->log.clear();
        project->clientWidth = frame.width;
        project->clientHeight = frame.height;
        project->Render();
        EXPECT_EQ(project->log.size(), frame.mapped ? 1u : 0u) << frame.width << "x" << frame.height;
    }
    // Rendering goes on while auto-play runs, unless auto-play turns it off.
    project->StartAutoPlay();
    // Only the width differs from the last frame. That is enough for a new mapping, whose single
    // entry proves that Render still did its work.
    project->clientWidth = 800;
    project->log.clear();
    project->Render();
    EXPECT_EQ(project->log.size(), 1u);
}

TEST_F(ProjectUpdateTest, ASwitchMapConnectedSinceTheLastUpdateRunsOnceBeforeTheScene) {
    made_.push_back(std::static_pointer_cast<CHierarchy>(core_.CreateHierarchy(false, false)));
    const auto project =
        DynamicCast<CTestRecordingProject>(made_.back()->NewObject("project", "CTestRecordingProject", nullptr));
    ASSERT_TRUE(project);
    made_.push_back(std::static_pointer_cast<CHierarchy>(core_.CreateHierarchy(false, false)));
    project->SetSceneHierarchy(made_.back());
    // The project is connected to its own function by name. The call is virtual, so it ends in the
    // recording override.
    ASSERT_TRUE(project->ConnectTrigger("SwitchMap", project, "QueryRenderToBitmap", false));
    // Steps of 0.01 keep both updates far below the two seconds of the capture countdown, so a
    // "render to bitmap" entry can only come from the trigger.
    project->Update(0.01);
    const auto fired = std::find(project->log.begin(), project->log.end(), "event SwitchMap");
    ASSERT_NE(fired, project->log.end());
    ASSERT_NE(fired + 1, project->log.end());
    EXPECT_EQ(*(fired + 1), "render to bitmap");
    EXPECT_EQ(*(fired + 2), "scene 0.01");
    project->log.clear();
    project->Update(0.01);
    EXPECT_EQ(std::count(project->log.begin(), project->log.end(), "render to bitmap"), 0);
    // The connection is used up by its first run, and the trigger itself is gone as well, not
    // merely empty.
    EXPECT_FALSE(project->FindTrigger("SwitchMap"));
}

// A stop by name hands the timer to the project, which deletes it: restarted over and over,
// from outside an update and from the timer's own call inside one, the name keeps one timer
// and a save holds no pile of stopped ones.
TEST_F(ProjectUpdateTest, TimersStoppedByNameAreDeletedAndSavesHoldNoPileOfThem) {
    const auto project = Make();
    // The scene needs the project as its owner, because timers stopped by name are handed to the
    // project for deletion.
    made_.back()->SetOwner(project);
    CHierarchy& scene = *made_.back();
    const auto blinker = DynamicCast<CTestBlinker>(scene.NewObject("Blinker", "CTestBlinker", nullptr));
    ASSERT_TRUE(blinker);
    // Reads the object count straight from the saved bytes, four bytes at offset 18, hence the
    // minimum of 22. A shorter save gives 0, which matches no expected count. memcpy is used
    // because offset 18 is not aligned for a 32-bit read.
    const auto savedObjects = [&] {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(scene.Save(writer));
        std::uint32_t count = 0;
        if (writer->GetBytes().size() >= 22)
            std::memcpy(&count, writer->GetBytes().data() + 18, sizeof count);
        return count;
    };
    // Each cycle replaces a running timer, lets one fire and restart itself, stops that one and
    // starts another. A timer left behind at any of these points would raise the child count above
    // 1.
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(blinker->StartTimer("Blink", "Blink", 0.1f, false));
        ASSERT_TRUE(blinker->StartTimer("Blink", "Blink", 0.1f, false));
        // Fires and starts itself again inside the update.
        scene.Update(0.1f);
        blinker->StopTimer("Blink");
        ASSERT_TRUE(blinker->StartTimer("Blink", "Blink", 0.1f, false));
        ASSERT_EQ(blinker->GetChildCount(), 1u) << "cycle " << cycle;
        EXPECT_EQ(blinker->GetChild(0)->GetName(), "Timers_Blink");
        EXPECT_EQ(savedObjects(), 3u) << "the root, the blinker and one timer, cycle " << cycle;
    }
    // One blink per cycle: each start counts from zero and each cycle advances the scene by a
    // single interval.
    EXPECT_EQ(blinker->blinks, 20);
    // Stopped for good: nothing of it is left.
    blinker->StopTimer("Blink");
    EXPECT_EQ(blinker->GetChildCount(), 0u);
    EXPECT_EQ(savedObjects(), 2u);
}

} // namespace
} // namespace Velto::Test
