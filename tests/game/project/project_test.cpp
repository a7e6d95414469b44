/*
 * Checks a CProject created on a bare engine core, without loading a game. The fixture installs
 * the core and registers the classes, and each test then takes what it needs through reflection or
 * the project's own methods. The tests cover the registered fields with their defaults, the
 * triggers and functions found by name, the fade slots filled from an owned hierarchy, and the
 * calls a host makes.
 */
#include "game/project/project.h"

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/fader_scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto::Test {
namespace {

class ProjectTest : public ::testing::Test {
protected:
    // The core is installed first and InitAllTypes comes last, after both registration calls, so
    // that it covers the classes they add. CProject and the objects made by class name, such as
    // "CFaderScenario", depend on this.
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
    }
    // Runs before the core member is destroyed, so the global pointer never outlives the object it
    // points to.
    void TearDown() override { SetEngineCore(nullptr); }

    // Creates the project by way of its type info, the reflective route, so the cast yields null
    // if creation fails.
    std::shared_ptr<CProject> MakeProject() {
        return DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
    }

    CKyve core{nullptr, false};
};

TEST_F(ProjectTest, PropertiesAreRegisteredInOrderWithTheirDefaults) {
    struct Expected {
        const char* name;
        // Null means the default is not compared as text; an empty string is a real expected
        // value.
        const char* value;
        std::uint32_t flags;
    };
    // Order matters: entry i is compared with the i-th field CProject itself registers, so a new
    // property belongs here at its registered position.
    const Expected expected[] = {
        {"StartUp Hierarchy", nullptr, 0},
        {"Common ZoomScene", nullptr, 0},
        {"SurveyUrl", "", 0},
        {"Game ID CE", "", 0},
        {"Game ID SE", "", 0},
        {"is_ce", "1", kFieldFlagReported},
        {"Survey", "0", 0},
        {"Widescreen Project", "0", 0},
        {"Native Resolution", "1", kFieldFlag40},
        {"Game name", "UNKNOWN_GAME_NAME", 0},
        {"Company name", "Quorvane", 0},
        {"Version", "0.1", 0},
        {"Override Scene Deformation", "0", 0},
        {"Default Credentials", "0", kFieldFlag40},
        {"In Game Menu Class Name", "CInGameMenuDialog", kFieldFlag40},
        {"Screen scroll speed", nullptr, 0},
        {"Default sound volume", nullptr, 0},
        {"Event Reporting.Enable Event Reporting", "0", kFieldFlagReported},
        {"Event Reporting.Tracked Users", "0", kFieldFlagReported},
        {"Event Reporting.Reporting Period Low", "0", kFieldFlagReported},
        {"Event Reporting.Reporting Period High", "0", kFieldFlagReported},
        {"Event Reporting.Reporting App ID", "", kFieldFlagReported},
    };
    const auto& info = CProject::StaticClassInfo();
    const std::size_t count = std::size(expected);
    ASSERT_EQ(info->GetOwnFieldCount(), count);
    // Own fields follow the inherited ones. With 22 entries here and, say, 30 fields in total, the
    // first own field has index 8.
    const std::size_t first = info->GetFieldCount() - count;
    auto project = MakeProject();
    ASSERT_TRUE(project);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto field = info->GetField(first + i);
        ASSERT_TRUE(field);
        EXPECT_EQ(info->FindField(expected[i].name), field);
        // Only these two flag bits are compared; a field may carry others without failing.
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlag40), expected[i].flags);
        if (expected[i].value != nullptr) {
            std::string text;
            ASSERT_TRUE(field->ToString(project.get(), text));
            EXPECT_EQ(text, expected[i].value);
        }
    }
    EXPECT_EQ(info->FindField("StartUp Hierarchy")->GetDescription(),
              "Select a hierarchy to load as the first one when the game is launched.");
    // These two defaults are floats left null in the table, so they are compared by value here.
    EXPECT_FLOAT_EQ(project->GetScreenScrollSpeed(), 300.0f);
    EXPECT_FLOAT_EQ(project->GetDefaultSoundVolume(), 0.7f);
}

// Only the lookup is tested; nothing is fired or called. A renamed trigger or function fails with
// its name in the message.
TEST_F(ProjectTest, EventsAndScriptFunctionsAreReachableByName) {
    const auto& info = CProject::StaticClassInfo();
    for (const char* event : {"OnFocusLost", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
                              "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog", "UpdateWorkingThread",
                              "OnEnterLocation"})
        EXPECT_TRUE(info->FindTrigger(event)) << event;
    for (const char* function : {"QueryRenderToBitmap", "NotifyOnFadeOutEnd", "OnInGameMenuDialogHide", "DoSwitchMap"})
        EXPECT_TRUE(info->FindFunction(function, nullptr)) << function;
}

TEST_F(ProjectTest, FaderScenariosOfItsHierarchiesFillTheFadeSlots) {
    auto project = MakeProject();
    auto hierarchy = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
    // Ownership links the hierarchy's faders to this project; before one is filed, the duration is
    // the default half second.
    hierarchy->SetOwner(project);
    EXPECT_EQ(project->GetFadeDuration(0, 1), 0.5f);
    auto fader = std::static_pointer_cast<CFaderScenario>(hierarchy->NewObject("Fade", "CFaderScenario", nullptr));
    // Set before OnEnter, because the type helps choose the slot. With the direction left at its
    // default, type 1 lands in slot 1.
    fader->type = 1;
    auto track = hierarchy->NewObject("Track", "CTrack", fader);
    // The last key lies at 0.75 s, which becomes the track's length and so the fade duration
    // expected below.
    for (float time : {0.0f, 0.75f})
        std::static_pointer_cast<CKey>(hierarchy->NewObject("Key", "CKeyFloat", track))->SetTimeOffset(time);
    fader->OnEnter();
    EXPECT_EQ(project->GetFadeRegistry().GetSlot(1), fader);
    EXPECT_EQ(project->GetFadeDuration(0, 1), 0.75f);
    // Deletion must empty the slot even though the local pointer still holds the fader, so the
    // duration falls back to 0.5.
    hierarchy->DeleteObject(fader);
    EXPECT_EQ(project->GetFadeDuration(0, 1), 0.5f);
    hierarchy->Clear();
}

TEST_F(ProjectTest, HostOperationsOnANewProject) {
    auto project = MakeProject();
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->IsCE());
    // The host titles the window with the object's name, not with "Game name".
    EXPECT_EQ(project->GetName(), "project");
    EXPECT_EQ(project->GetGameName(), "UNKNOWN_GAME_NAME");
    EXPECT_FALSE(project->IsFullscreen());
    EXPECT_FALSE(project->IsSwitchPending());
    EXPECT_FALSE(project->IsAutoPlaying());
    EXPECT_EQ(project->GetGameContentType(), CProject::kNoGameContent);
    EXPECT_FALSE(project->GetCurrentScene());

    const struct {
        const char* resolution;
        int width;
        // The unlisted value "7" gives the same size as "1", 1280 by 768.
        int height;
    } sizes[] = {{"0", 1024, 768}, {"1", 1280, 768}, {"2", 1366, 768}, {"7", 1280, 768}};
    auto field = CProject::StaticClassInfo()->FindField("Native Resolution");
    for (const auto& size : sizes) {
        ASSERT_TRUE(field->SetFromString(project.get(), size.resolution, 0));
        EXPECT_EQ(project->GetWindowSize().width, size.width) << size.resolution;
        EXPECT_EQ(project->GetWindowSize().height, size.height) << size.resolution;
    }

    project->CommitFullscreenToggle(false);
    EXPECT_FALSE(project->IsFullscreen());
    project->CommitFullscreenToggle(true);
    EXPECT_TRUE(project->IsFullscreen());

    // The countdown starts at 2 seconds, so an update of 0.5 leaves 1.5; showing the first scene
    // sets it back to 2.
    project->Update(0.5);
    EXPECT_FLOAT_EQ(project->GetRenderToBitmapCountdown(), 1.5f);
    project->ShowFirstScene();
    EXPECT_FLOAT_EQ(project->GetRenderToBitmapCountdown(), 2.0f);
    project->StartAutoPlay();
    EXPECT_TRUE(project->IsAutoPlaying());

    // The host holds the project by its interface.
    std::shared_ptr<IHostProject> host = project;
    host->SetActive(false);
    EXPECT_FALSE(project->IsActive());
    host->Shutdown(false);
}

} // namespace
} // namespace Velto::Test
