// The project's preload on its worker thread while the main thread runs the main menu: Escape
// keys through the input service, achievement events and the per-frame update neither race
// with the worker nor see what it loads before the frame's check hands it over.
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/low_level_input.h"
#include "input/low_level_input_source.h"
#include "support/project_start_fixture.h"

#include <gtest/gtest.h>

namespace Velto::Test {
namespace {

// Keeps the input service's listener so the test can press keys into it.
class KeySource final : public ILowLevelInputSource {
public:
    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override { this->listener = listener; }
    std::uint32_t GetCapabilities() override { return 1; }
    void UpdatePointerInside() override {}
    void SetPointerPosition(const vec2&) override {}
    vec2 GetPointerPosition() override { return {}; }
    bool ShowVirtualKeyboard(std::int32_t) override { return false; }
    void HideVirtualKeyboard() override {}
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsPointerOverWindow() override { return true; }
    vec2 GetWindowSize() override { return {1024.0f, 768.0f}; }
    float GetDpi() override { return 96.0f; }
    std::shared_ptr<ILowLevelInput> listener;
};

constexpr std::int32_t kEscape = 23;

TEST(ProjectPreloadTest, EscapeAndAchievementEventsDuringThePreloadNeitherRaceNorSeeItsWork) {
    StartProject start(EPreloadTask::Thread);
    const std::shared_ptr<CProject> project = start.Load("Main menu");
    ASSERT_TRUE(project);
    const std::shared_ptr<IInput> input = start.Mini().Core().GetInput();
    ASSERT_TRUE(input);
    const auto source = std::make_shared<KeySource>();
    input->SetSource(source);
    project->Start();
    ASSERT_TRUE(project->EnterFirstScene());
    const std::shared_ptr<CHierarchyObject> dialogs = start.Node("Dialogs");
    const std::shared_ptr<CHierarchyObject> intro = start.Node("Intro");
    int framesDuringPreload = 0;
    for (int frame = 0; frame < 100000 && project->IsPreloading(); ++frame) {
        ++framesDuringPreload;
        if (source->listener) {
            source->listener->OnKeyDown(kEscape, 0);
            source->listener->OnKeyUp(kEscape, 0);
        }
        AchievementEvent event;
        event.eventId = 8;
        event.eventKind = 2;
        event.sender = project;
        project->PostAchievementEvent(event);
        const bool preloading = project->IsPreloading();
        const bool dialogsSeen = project->GetDialogHierarchy(0) || project->GetHierarchyOfNode(dialogs);
        const bool introSeen = project->GetHierarchyOfNode(intro) != nullptr;
        if (preloading) {
            EXPECT_FALSE(dialogsSeen);
            EXPECT_FALSE(introSeen);
        }
        project->Update(0.016);
        project->ReadAchievements();
    }
    project->WaitForPreload();
    EXPECT_FALSE(project->IsPreloading());
    EXPECT_TRUE(project->GetDialogHierarchy(0));
    EXPECT_TRUE(project->GetHierarchyOfNode(intro));
    EXPECT_GT(framesDuringPreload, 0);
    // The events queued meanwhile reach the store at the next update.
    project->Update(0.016);
}

} // namespace
} // namespace Velto::Test
