#include "game/profiles/profile_manager.h"
#include "game/project/project.h"

#include "config/device_type_info.h"
#include "core/host.h"
#include "core/velto_app.h"
#include "game/objects/game_classes.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/cursor.h"
#include "input/cursor_impl.h"
#include "input/new_input.h"
#include "platform/win32/window_hooks.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/fake_config.h"
#include "support/fake_data_files.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Width and height are public so that a test can change the client size halfway, for instance
// between computing the sizes and committing a switch. There is no real window behind it, so the
// handle is null.
class SizedHost final : public IHost {
public:
    HWND GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return width; }
    int GetClientHeight() override { return height; }
    int width = 1366;
    int height = 768;
};

// Logs calls in order as text, so that a test can compare the whole sequence, including that
// nothing else was called. The accepts flag decides the answer of SetFullscreen and SetKeepAspect;
// a refused call is still logged, so a count of calls is not a count of switches.
class FullscreenRenderer final : public StubGfxRenderer {
public:
    bool SetFullscreen(bool on) override {
        calls.push_back(on ? "fullscreen on" : "fullscreen off");
        return accepts;
    }
    bool SetKeepAspect(bool keep) override {
        calls.push_back(keep ? "keep aspect" : "free aspect");
        return accepts;
    }
    bool SetSizes(int a, int b, int c, int d, int e, int f) override {
        // The six numbers become three pairs, for example "sizes 1920x1080 1366x768 1366x768".
        // Tests compare this text exactly, so a change of its format has to be made in them too.
        calls.push_back("sizes " + std::to_string(a) + "x" + std::to_string(b) + " " + std::to_string(c) + "x" +
                        std::to_string(d) + " " + std::to_string(e) + "x" + std::to_string(f));
        // Sizes are taken even when accepts is false, so that flag can be used to test a refused
        // switch alone.
        return true;
    }
    void PaintCapturedFrame() override { calls.push_back("paint"); }
    void RequestScreenshot() override { calls.push_back("screenshot"); }
    bool accepts = true;
    std::vector<std::string> calls;
};

// Counts requests and answers them, but never switches anything. When accepts is true the project
// is left waiting for the host, and a test has to play that part by calling
// CommitFullscreenToggle. By default it refuses, which sends the request on to the renderer.
class TogglingApp final : public IVeltoApp {
public:
    bool RequestFullscreenToggle() override {
        ++requests;
        return accepts;
    }
    bool accepts = false;
    int requests = 0;
};

// Sets a property by its display name, going through the reflected class info and a text value as
// loaded data would. It returns false both for an unknown name and for text the field rejects, so
// callers check the result to catch a renamed property.
bool SetProperty(CRttiClass& object, const std::string& field, const std::string& text) {
    const std::shared_ptr<CClassField> found = object.GetClassTypeInfo()->FindField(field);
    // The test for null has to come first, because an unknown name gives no field to call.
    return found && found->SetFromString(&object, text, 0);
}

class ProjectDisplayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The core is installed before the classes are registered and the types initialised, and
        // CreateInstance in MakeProject relies on that type setup. If InitAllTypes fails, the
        // fatal assertion ends SetUp and the test body does not run.
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
        core.host = &host;
        // Config and input are shared with the fixture, so a test can edit config->values or read
        // the positions transformer on the same objects that the core hands out.
        core.config = config;
        core.input = input;
    }
    // The global pointer refers to a fixture member, so it is cleared before the members are
    // destroyed.
    void TearDown() override { SetEngineCore(nullptr); }

    std::shared_ptr<CProject> MakeProject() {
        return DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
    }
    // A widescreen project sized on a 1920x1080 desktop with its "Native Resolution" 2.
    std::shared_ptr<CProject> MakeSizedProject(const SIntSize& largestClient) {
        auto project = MakeProject();
        // These are EXPECT checks because the ASSERT forms need a function that returns void. A
        // failed setting is therefore reported, but the sizes are still computed.
        EXPECT_TRUE(SetProperty(*project, "Widescreen Project", "true"));
        EXPECT_TRUE(SetProperty(*project, "Native Resolution", "2"));
        // The largest client area decides whether the resulting 1366x768 window fits: 1920x1050
        // leaves room for it, while 1366x740 is 28 pixels too low.
        project->ComputeDesktopSizes({1920, 1080}, largestClient, true, "windows", false);
        return project;
    }

    NullEngineCore core;
    SizedHost host;
    std::shared_ptr<FakeConfig> config = std::make_shared<FakeConfig>();
    std::shared_ptr<CNewInput> input = std::make_shared<CNewInput>();
};

// Offers at most one display mode and remembers the last question asked, so a test can check both
// what the project asked for and what it did with the answer.
class ModeRenderer final : public StubGfxRenderer {
public:
    bool FindDisplayMode(int maxWidth, int maxHeight, int format, int& outWidth, int& outHeight) override {
        asked = std::to_string(maxWidth) + "x" + std::to_string(maxHeight) + " key " + std::to_string(format);
        // A mode without a width stands for a renderer that finds nothing. The outputs are then
        // left untouched, and the project is expected to stay with the measured screen.
        if (mode.width <= 0)
            return false;
        outWidth = mode.width;
        outHeight = mode.height;
        return true;
    }
    SIntSize mode;
    std::string asked;
};

// The load step measures the real screen (the window layer's stand-in screen here), narrows it
// to the graphics layer's display mode, and sizes the game by the profile the host chose.
TEST_F(ProjectDisplayStateTest, TheLoadStepSizesTheGameFromTheMeasuredScreen) {
    // Each row gives the measured screen, the renderer's mode (empty for none), the profile and
    // the project settings, followed by the three sizes expected from them.
    struct Row {
        const char* name;
        SIntSize screen;
        SIntSize mode;
        const char* profile;
        bool highDefinition;
        const char* widescreen;
        SIntSize expectedScreen;
        SIntSize expectedWindow;
        SIntSize expectedGame;
    };
    // The screen, window and game sizes are separate results. On 1920x1080 the game fills the
    // screen but its window is 1600x900. On 2560x1080 the width stops at 1922, close to 16:9, and
    // is not stretched to 2560. Without high-definition data the same 1920x1080 screen gives
    // 1366x768, with a game one pixel narrower.
    const Row rows[] = {
        {"1080p", {1920, 1080}, {}, "windows_1080p", true, "1", {1920, 1080}, {1600, 900}, {1920, 1080}},
        {"ultra-wide", {2560, 1080}, {}, "windows_1080p", true, "1", {1922, 1080}, {1602, 900}, {1922, 1080}},
        {"16:10 at 900", {1440, 900}, {}, "windows_900p", true, "1", {1440, 900}, {1230, 768}, {1440, 900}},
        {"narrowed to the display mode", {1920, 1080}, {1600, 900}, "windows_900p", true, "1", {1600, 900},
         {1366, 768}, {1600, 900}},
        {"no high-definition data", {1920, 1080}, {}, "windows_1080p", false, "1", {1366, 768}, {1366, 768},
         {1365, 768}},
        {"not a widescreen project", {1920, 1080}, {}, "windows_1080p", true, "0", {1024, 768}, {1024, 768},
         {1024, 768}},
        {"a 4:3 screen", {1280, 960}, {}, "windows", false, "1", {1024, 768}, {1024, 768}, {1024, 768}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The screen, renderer, device profile and load info must all be in place before OnLoaded,
        // which computes the sizes from them.
        SetScreenSizeOverride(row.screen.width, row.screen.height);
        auto renderer = std::make_shared<ModeRenderer>();
        renderer->mode = row.mode;
        core.renderer = renderer;
        core.platformIndex = 0;
        core.deviceInfo = std::make_shared<CDeviceTypeInfo>(1, row.profile, row.profile, 0,
                                                            std::vector<SDeviceResolution>{});
        auto loadInfo = std::make_shared<FakeLoadInfo>();
        loadInfo->hd = row.highDefinition;
        core.loadInfo = loadInfo;
        auto project = MakeProject();
        ASSERT_TRUE(SetProperty(*project, "Widescreen Project", row.widescreen));
        ASSERT_TRUE(SetProperty(*project, "Native Resolution", "2"));
        project->OnLoaded();
        // The question carries the measured screen, also in the row where the renderer then
        // answers with the smaller 1600x900.
        EXPECT_EQ(renderer->asked, std::to_string(row.screen.width) + "x" + std::to_string(row.screen.height) +
                                       " key 0");
        // The display size follows the mode or the screen and not the game's resolution: without
        // high-definition data it stays 1920x1080 although the game runs at 1366x768.
        const SIntSize display = row.mode.width > 0 ? row.mode : row.screen;
        EXPECT_EQ(project->GetDisplayWidth(), display.width);
        EXPECT_EQ(project->GetDisplayHeight(), display.height);
        // The static queries below need a running project. Without this call they would give the
        // 1024x768 defaults, which would even match the last two rows by chance.
        project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
        EXPECT_EQ(CProject::GetScreenResolution(), row.expectedScreen);
        EXPECT_EQ(CProject::GetGameResolution(), row.expectedGame);
        EXPECT_EQ(project->GetWindowSize().width, row.expectedWindow.width);
        EXPECT_EQ(project->GetWindowSize().height, row.expectedWindow.height);
        // The stand-in screen has no panels: the whole screen is the work area.
        EXPECT_TRUE(project->DoesWindowFit());
        EXPECT_EQ(project->GetFullscreenWidth(), display.width);
    }
    // The override is set through a free function and not held by the fixture, so it is put back
    // to zero before the next test.
    SetScreenSizeOverride(0, 0);
    core.loadInfo = nullptr;
    core.deviceInfo = nullptr;
}

// Another platform than the desktop: the sizes are the host's client size.
TEST_F(ProjectDisplayStateTest, TheLoadStepOffTheDesktopTakesTheClientSize) {
    SetScreenSizeOverride(1920, 1080);
    core.platformIndex = 3;
    host.width = 800;
    host.height = 480;
    auto project = MakeProject();
    ASSERT_TRUE(SetProperty(*project, "Widescreen Project", "1"));
    project->OnLoaded();
    project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
    EXPECT_EQ(CProject::GetScreenResolution(), (SIntSize{800, 480}));
    EXPECT_EQ(CProject::GetGameResolution(), (SIntSize{800, 480}));
    EXPECT_EQ(project->GetWindowSize().width, 800);
    SetScreenSizeOverride(0, 0);
}

TEST_F(ProjectDisplayStateTest, QueriesBeforeAndWithARunningProject) {
    // With no project running, the static queries answer with fixed defaults and do not fail.
    EXPECT_EQ(CProject::GetProject(), nullptr);
    EXPECT_EQ(CProject::GetScreenResolution(), (SIntSize{1024, 768}));
    EXPECT_EQ(CProject::GetGameResolution(), (SIntSize{1024, 768}));
    EXPECT_FLOAT_EQ(CProject::GetNativeResolution().x, 1024.0f);
    EXPECT_FLOAT_EQ(CProject::GetNativeResolution().y, 768.0f);
    EXPECT_FLOAT_EQ(CProject::GetScreenScrollSpeed(), 300.0f);

    auto project = MakeProject();
    project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
    EXPECT_EQ(CProject::GetProject(), project);
    // A running project with its settings untouched reads 1280 here, so this also tells its own
    // value from the 1024 given when there is no project.
    EXPECT_FLOAT_EQ(CProject::GetNativeResolution().x, 1280.0f);
    ASSERT_TRUE(SetProperty(*project, "Screen scroll speed", "125"));
    EXPECT_FLOAT_EQ(CProject::GetScreenScrollSpeed(), 125.0f);
    // The project is not widescreen, so even a 1920x1080 desktop leaves it at 1024x768.
    project->ComputeDesktopSizes({1920, 1080}, {1920, 1050}, true, "windows", false);
    EXPECT_EQ(CProject::GetScreenResolution(), (SIntSize{1024, 768}));

    // The test holds the last owning pointer. The static access must not keep the project alive,
    // so GetProject gives null straight afterwards.
    project.reset();
    EXPECT_EQ(CProject::GetProject(), nullptr);
}

TEST_F(ProjectDisplayStateTest, AnOutOfRangeNativeResolutionReadsTheDefaultRowInTheQueryAndTheSizes) {
    auto project = MakeProject();
    project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
    ASSERT_TRUE(SetProperty(*project, "Widescreen Project", "true"));
    // Index 7 is outside the table. Both readers must fall back to the same row, or the native
    // resolution and the computed sizes would disagree.
    ASSERT_TRUE(SetProperty(*project, "Native Resolution", "7"));
    EXPECT_FLOAT_EQ(CProject::GetNativeResolution().x, 1280.0f);
    project->ComputeDesktopSizes({1680, 1050}, {1680, 1020}, true, "windows", false);
    // The 1280 x 768 row on a 16:10 display.
    EXPECT_EQ(CProject::GetScreenResolution(), (SIntSize{1230, 768}));
    EXPECT_EQ(project->GetWindowSize().width, 1230);
}

TEST_F(ProjectDisplayStateTest, TheProfileManagerKeepsTheGamesProjectWeakly) {
    core.profiles = std::make_shared<CProfileManager>();
    auto editor = MakeProject();
    // The first flag marks the editor's hierarchy. A project attached to it must not become the
    // profile manager's project, while the one attached with false below does.
    editor->SetHierarchy(std::make_shared<CHierarchy>(true, false));
    EXPECT_EQ(core.profiles->GetProject(), nullptr);
    auto project = MakeProject();
    project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
    EXPECT_EQ(core.profiles->GetProject(), project);
    project.reset();
    EXPECT_EQ(core.profiles->GetProject(), nullptr);
    core.profiles = nullptr;
}

TEST_F(ProjectDisplayStateTest, UseSaveMissingOrZeroDisablesSaving) {
    struct Row {
        const char* value;
        bool disabled;
    };
    // A null value stands for a missing key, which must act like "0": only the row with "1" leaves
    // saving enabled.
    for (const Row row : {Row{nullptr, true}, Row{"0", true}, Row{"1", false}}) {
        // Cleared for each row so that no earlier value is left over, and filled before the
        // project is created and attached, so the setting is there whichever step reads it.
        config->values.clear();
        if (row.value != nullptr)
            config->values["USE_SAVE"] = row.value;
        auto project = MakeProject();
        project->SetHierarchy(std::make_shared<CHierarchy>(false, false));
        EXPECT_EQ(project->IsSavingDisabled(), row.disabled) << (row.value ? row.value : "missing");
    }
}

TEST_F(ProjectDisplayStateTest, DisableFullscreenReplacesTheFlagOnlyWhenPresent) {
    auto renderer = std::make_shared<FullscreenRenderer>();
    core.renderer = renderer;
    auto project = MakeSizedProject({1920, 1050});
    // No key is set yet, so the flag keeps its initial false, and the sizes call is the only thing
    // the renderer sees.
    project->ApplyDisplaySettings();
    EXPECT_FALSE(project->IsFullscreenSwitchDisabled());
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"sizes 1920x1080 1366x768 1366x768"}));

    config->values["DISABLE_FULLSCREEN"] = "1";
    // Applying again on the same project picks up the new key, so the setting is not fixed at the
    // first call.
    project->ApplyDisplaySettings();
    EXPECT_TRUE(project->IsFullscreenSwitchDisabled());
}

TEST_F(ProjectDisplayStateTest, AWindowTallerThanTheWorkAreaDoesNotFitAndGoesFullscreen) {
    auto renderer = std::make_shared<FullscreenRenderer>();
    core.renderer = renderer;
    // The window is 768 high and the work area 740, so it does not fit by height although the
    // width matches exactly.
    auto project = MakeSizedProject({1366, 740});
    EXPECT_FALSE(project->DoesWindowFit());
    EXPECT_FALSE(project->CanRunWindowed());
    // Windowed mode is asked for, but a window that does not fit turns the request into
    // fullscreen. No application is set, so the renderer carries it out and the state changes at
    // once.
    project->RequestFullscreen(false);
    EXPECT_TRUE(project->IsFullscreen());
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"fullscreen on"}));
    // Already there: nothing more.
    project->RequestFullscreen(false);
    EXPECT_EQ(renderer->calls.size(), 1u);
}

TEST_F(ProjectDisplayStateTest, RequestFullscreenOverItsTable) {
    // The first six fields are the starting conditions. The last two count how far the request
    // got: to the application, and then to the renderer.
    struct Row {
        const char* name;
        bool disabled;
        bool fits;
        bool startFullscreen;
        bool wanted;
        bool hostAccepts;
        bool rendererAccepts;
        bool fullscreenAfter;
        int hostRequests;
        std::size_t rendererCalls;
    };
    // The application is asked first. If it accepts, the renderer is not called and IsFullscreen
    // stays false until the host commits, as in "host toggles". If it refuses, the renderer is
    // asked, and the state changes when that succeeds. A request for the current mode reaches
    // neither, and the disable setting stops even a switch forced by a window that does not fit.
    const Row rows[] = {
        {"windowed, wanted", false, true, false, true, false, true, true, 1, 1},
        {"windowed, not wanted", false, true, false, false, false, true, false, 0, 0},
        {"fullscreen, not wanted", false, true, true, false, false, true, false, 1, 1},
        {"host toggles", false, true, false, true, true, true, false, 1, 0},
        {"renderer refuses", false, true, false, true, false, false, false, 1, 1},
        {"does not fit, not wanted", false, false, false, false, false, true, true, 1, 1},
        {"disabled, does not fit", true, false, false, true, false, true, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto renderer = std::make_shared<FullscreenRenderer>();
        core.renderer = renderer;
        config->values.clear();
        if (row.disabled)
            config->values["DISABLE_FULLSCREEN"] = "1";
        // Declared before the project, so it is destroyed after it; the project is given its plain
        // address.
        TogglingApp app;
        app.accepts = row.hostAccepts;
        auto project = MakeSizedProject(row.fits ? SIntSize{1920, 1050} : SIntSize{1366, 740});
        project->SetApplication(&app);
        project->ApplyDisplaySettings();
        if (row.startFullscreen)
            project->CommitFullscreenSwitch(true);
        // ApplyDisplaySettings has already logged a sizes call, which would spoil the count of the
        // request's own calls. The renderer's answer is set after the preparation for the same
        // reason: it should affect the request alone.
        renderer->calls.clear();
        renderer->accepts = row.rendererAccepts;
        project->RequestFullscreen(row.wanted);
        EXPECT_EQ(project->IsFullscreen(), row.fullscreenAfter);
        EXPECT_EQ(app.requests, row.hostRequests);
        EXPECT_EQ(renderer->calls.size(), row.rendererCalls);
    }
}

// The global profile keeps the player's choice: a switch forced on this headless display by
// a window too large for it is not one, a switch the player makes afterwards is.
TEST_F(ProjectDisplayStateTest, OnAHeadlessDisplayOnlyThePlayersChoiceIsRecorded) {
    // The rows hold for a headless display, so the test stops here if the process has another
    // video setup.
    ASSERT_TRUE(IsHeadlessVideo());
    struct Row {
        const char* name;
        bool fits;
        bool wanted;
        // Switches the player makes after the start.
        int toggles;
        bool fullscreenAfter;
        bool recorded;
    };
    // The first two rows end in fullscreen alike, but only the one where it was wanted is
    // recorded. A forced start followed by two toggles goes windowed and then fullscreen again,
    // and is recorded because the player made the last switch.
    const Row rows[] = {
        {"does not fit, not wanted", false, false, 0, true, false},
        {"does not fit, wanted", false, true, 0, true, true},
        {"fits, wanted", true, true, 0, true, true},
        {"fits, not wanted", true, false, 0, false, false},
        {"forced, then windowed by the player", false, false, 1, false, false},
        {"forced, then windowed and full screen again", false, false, 2, true, true},
        {"windowed, then full screen by the player", true, false, 1, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto renderer = std::make_shared<FullscreenRenderer>();
        core.renderer = renderer;
        TogglingApp app;
        // The application accepts, so RequestFullscreen leaves the mode unchanged and the loop has
        // to commit the toggle in the host's place.
        app.accepts = true;
        auto project = MakeSizedProject(row.fits ? SIntSize{1920, 1050} : SIntSize{1366, 740});
        project->SetApplication(&app);
        project->ApplyDisplaySettings();
        project->RequestFullscreen(row.wanted);
        // The host's toggle of the request, then the player's own.
        if (app.requests > 0)
            project->CommitFullscreenToggle(true);
        // The argument is true each time while the mode alternates, so it is not the mode being
        // switched to.
        for (int toggle = 0; toggle < row.toggles; ++toggle)
            project->CommitFullscreenToggle(true);
        EXPECT_EQ(project->IsFullscreen(), row.fullscreenAfter);
        EXPECT_EQ(project->GetRecordedFullscreen(), row.recorded);
    }
}

// The cursor back end that only counts how often it set the window's cursor again.
class CountingCursorBackEnd final : public ICursorImpl {
public:
    // The base class needs a set of services; an empty one will do because none of the overrides
    // here use them.
    CountingCursorBackEnd() : ICursorImpl(SCursorImplServices{}) {}
    void ApplyClassCursor() override { ++applied; }
    void Show() override {}
    void Hide() override {}
    bool IsShown() override { return true; }
    std::int32_t GetMaxCursorWidth() override { return 32; }
    std::int32_t GetMaxCursorHeight() override { return 32; }
    void ResetToArrow() override {}
    void SetCursorHandle(HCURSOR) override {}
    HCURSOR CreateCursorHandle(const SCursorFramePicture&) override { return nullptr; }
    int applied = 0;
};

TEST_F(ProjectDisplayStateTest, AFullscreenSwitchSetsTheCursorOnTheWindowAgain) {
    auto backEnd = std::make_shared<CountingCursorBackEnd>();
    core.cursor = std::make_shared<CCursor>(backEnd, false);
    auto project = MakeSizedProject({1920, 1050});
    // A commit with false changes nothing, so the cursor must not be applied. The commit with true
    // must apply it exactly once.
    project->CommitFullscreenSwitch(false);
    EXPECT_EQ(backEnd->applied, 0);
    project->CommitFullscreenSwitch(true);
    EXPECT_EQ(backEnd->applied, 1);
    core.cursor.reset();
}

TEST_F(ProjectDisplayStateTest, CommitFullscreenSwitchFlipsAndMapsInputAgain) {
    auto project = MakeSizedProject({1920, 1050});
    // The client size is changed after the project's sizes are computed, as a real switch would
    // do, so the commit has to read the host again.
    host.width = 1280;
    host.height = 1024;
    project->CommitFullscreenSwitch(false);
    EXPECT_FALSE(project->IsFullscreen());
    // The scale is still 1 although the host already reports the new size: a commit with false
    // does not map the input again.
    EXPECT_FLOAT_EQ(input->GetPositionsTransformer()->GetScale().x, 1.0f);

    project->CommitFullscreenSwitch(true);
    EXPECT_TRUE(project->IsFullscreen());
    IInputPositionsTransformer* t = input->GetPositionsTransformer();
    // The 1280 client pixels cover the middle 1024 of the 1366 units across. The scale is 1024 /
    // 1280 = 0.8, the margin on each side is (1366 - 1024) / 2 = 171, and the offset is -171 / 0.8
    // = -213.75.
    EXPECT_FLOAT_EQ(t->GetOffset().x, -213.75f);
    EXPECT_FLOAT_EQ(t->GetScale().x, 0.8f);
    EXPECT_NEAR(t->GetClampMin().x, 171.0f, 1e-3);
    // The window's left edge is reachable: it maps to the clamp minimum, not past it.
    EXPECT_NEAR(t->Transform(vec2{0.0f, 0.0f}).x, 171.0f, 1e-3);
    // The offset is subtracted before scaling: (20 + 213.75) * 0.8 = 187.
    EXPECT_NEAR(t->Transform(vec2{20.0f, 0.0f}).x, 187.0f, 1e-3);
}

TEST_F(ProjectDisplayStateTest, AspectCorrectionFollowsTheGraphicsLayer) {
    auto project = MakeSizedProject({1920, 1050});
    // No renderer is set yet, so there is nothing to apply the correction and the call reports
    // failure.
    EXPECT_FALSE(project->SetAspectCorrection(true));
    auto renderer = std::make_shared<FullscreenRenderer>();
    core.renderer = renderer;
    renderer->accepts = false;
    EXPECT_FALSE(project->SetAspectCorrection(true));
    // A refusal must leave the stored state unchanged, so that the project and the renderer do not
    // disagree.
    EXPECT_FALSE(project->IsAspectCorrection());
    renderer->accepts = true;
    host.width = 1280;
    host.height = 1024;
    EXPECT_TRUE(project->SetAspectCorrection(true));
    EXPECT_TRUE(project->IsAspectCorrection());
    // A 1366x768 picture at the full 1280 width is about 719.65 high, which leaves (1024 - 719.65)
    // / 2 = 152.18 above it. The offset shows that the input was mapped again along with the
    // correction.
    EXPECT_NEAR(input->GetPositionsTransformer()->GetOffset().y, 152.18f, 0.01);
}

TEST_F(ProjectDisplayStateTest, AspectCorrectionOptionOverItsTable) {
    struct Row {
        const char* name;
        const char* native;
        bool fullscreen;
        int clientWidth;
        int clientHeight;
        bool available;
    };
    // Narrow project: the screen resolution is 1024 x 768.
    const Row rows[] = {
        {"index 0, fullscreen, wide client", "0", true, 1920, 1080, true},
        {"index 0, fullscreen, same aspect", "0", true, 1600, 1200, false},
        {"index 0, windowed", "0", false, 1920, 1080, false},
        {"index 1", "1", true, 1920, 1080, false},
    };
    auto renderer = std::make_shared<FullscreenRenderer>();
    core.renderer = renderer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto project = MakeProject();
        ASSERT_TRUE(SetProperty(*project, "Native Resolution", row.native));
        project->ComputeDesktopSizes({1920, 1080}, {1920, 1050}, true, "windows", false);
        if (row.fullscreen)
            project->CommitFullscreenSwitch(true);
        // Set after the switch, so the query has to read the host when it is called. A size
        // remembered from the commit would be the previous row's.
        host.width = row.clientWidth;
        host.height = row.clientHeight;
        EXPECT_EQ(project->IsAspectCorrectionOptionAvailable(), row.available);
    }
}

TEST_F(ProjectDisplayStateTest, RepaintPaintsTheCapturedFrameOnlyInFullscreenAndScreenshotsAreRequested) {
    auto renderer = std::make_shared<FullscreenRenderer>();
    core.renderer = renderer;
    auto project = MakeSizedProject({1920, 1050});
    // In windowed mode the call must not reach the renderer at all.
    project->RepaintWindow();
    EXPECT_TRUE(renderer->calls.empty());
    project->CommitFullscreenSwitch(true);
    project->RepaintWindow();
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"paint"}));
    EXPECT_TRUE(CProject::RequestScreenshot());
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"paint", "screenshot"}));
    core.renderer.reset();
    // The request reports success without a renderer too, so its result does not prove that a
    // screenshot was taken.
    EXPECT_TRUE(CProject::RequestScreenshot());
    // The fullscreen size is the 1920x1080 display and not the 1366x768 the game uses, and it
    // stays available after the renderer is gone.
    EXPECT_EQ(project->GetFullscreenWidth(), 1920);
    EXPECT_EQ(project->GetFullscreenHeight(), 1080);
}

// A script class over the hidden-object game: a class info of its own.
class DerivedHOGame final : public CProject_HOGame {
public:
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override {
        // A static local gives every call the same info object, and it has to outlive the call
        // because it is returned by reference.
        static const auto info =
            std::make_shared<CClassTypeInfo>("CTestHOGame", sizeof(DerivedHOGame), nullptr, nullptr, nullptr, 0u);
        return info;
    }
};

TEST_F(ProjectDisplayStateTest, StateQueries) {
    auto project = MakeProject();
    EXPECT_FALSE(project->IsCurrentNodeHOGame());
    EXPECT_EQ(project->GetApplication(), nullptr);
    TogglingApp app;
    project->SetApplication(&app);
    EXPECT_EQ(project->GetApplication(), &app);

    auto hoGame = CProject_HOGame::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "ho");
    project->SetCurrentNode(DynamicCast<CHierarchyObject>(hoGame));
    EXPECT_TRUE(project->IsCurrentNodeHOGame());
    auto derived = std::make_shared<DerivedHOGame>();
    // The object inherits from the hidden-object game in C++ but reports another class info. The
    // query must say false, so it matches the exact class and does not accept derived ones.
    project->SetCurrentNode(derived);
    EXPECT_FALSE(project->IsCurrentNodeHOGame());

    // The part before the dot names a group, so these settings are reached through the same
    // SetProperty as the plain ones.
    ASSERT_TRUE(SetProperty(*project, "Event Reporting.Tracked Users", "12"));
    ASSERT_TRUE(SetProperty(*project, "Event Reporting.Reporting Period Low", "3"));
    ASSERT_TRUE(SetProperty(*project, "Event Reporting.Reporting Period High", "9"));
    ASSERT_TRUE(SetProperty(*project, "Event Reporting.Enable Event Reporting", "true"));
    EXPECT_EQ(project->GetTrackedUsers(), 12u);
    EXPECT_EQ(project->GetReportingPeriod(), (std::pair<std::uint32_t, std::uint32_t>{3u, 9u}));
    EXPECT_TRUE(project->IsEventReportingEnabled());

    EXPECT_FALSE(CProject::IsTutorialShown());
    // Another object of the derived class serves as the tutorial, since the test needs just
    // something that can expire.
    auto tutorial = std::make_shared<DerivedHOGame>();
    CProject::SetShownTutorial(tutorial);
    EXPECT_TRUE(CProject::IsTutorialShown());
    EXPECT_EQ(CProject::GetShownTutorial(), tutorial);
    // The shown tutorial is not owned by the project class. Once its last owner is gone, both
    // queries must say that none is shown, without an explicit call to clear it.
    tutorial.reset();
    EXPECT_FALSE(CProject::IsTutorialShown());
    EXPECT_EQ(CProject::GetShownTutorial(), nullptr);
    // The temporary is destroyed at the end of this statement, so the tutorial has already expired
    // when the next line asks. It also leaves no live tutorial in the static state for later
    // tests.
    CProject::SetShownTutorial(std::make_shared<DerivedHOGame>());
    EXPECT_FALSE(CProject::IsTutorialShown());
}

} // namespace
} // namespace Velto::Test
