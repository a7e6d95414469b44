// The console command sets run against a recording engine core, a tree of plain reflected
// objects and a project stand-in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/console_object.h"
#include "core/engine/exec.h"
#include "core/engine/renderer_exec.h"
#include "core/engine/rtti_system_exec.h"
#include "core/engine/sound_exec.h"
#include "core/kyve.h"
#include "core/value_text.h"
#include "engine_fixture.h"
#include "platform/win32/win32_window.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "support/console_doubles.h"

namespace Velto {
namespace {

using Strings = std::vector<std::string>;

namespace Doubles = Velto::Test;

// Common ground for the command tests. The current object and the debug flags live outside the
// engine core, so both are cleared before and after each test. The tree and the project are
// doubles held by the fixture; a test calls MakeCore and MakeScene as it needs them, and the core
// has to come first.
class ConsoleCommandsTest : public Doubles::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        ClearConsoleObject();
        ClearDebugFlags(0xFFFFFFFFu);
    }
    void TearDown() override {
        ClearConsoleObject();
        ClearDebugFlags(0xFFFFFFFFu);
        EngineCoreFixture::TearDown();
    }

    // A core whose audio device records its fades, and whose renderer takes text commands.
    IKyve* MakeCore() {
        // The creators have to be complete when the core is created, so the recording set goes in
        // first, the changes for single services after it and CreateEngineCore last.
        Doubles::InstallRecordingServices(Creators(), log_);
        Creators().audioDevice.create = [this](const SServiceContext&) { return audio_; };
        Creators().renderer.command = [this](const auto&, const std::string& command) {
            log_.Add("renderer command '" + command + "'");
            return true;
        };
        Creators().soundManager.reloadScripts = [this](const auto&) { log_.Add("reload sounds"); };
        Creators().fileSystem.setLanguage = [this](const auto&, const std::string& language) {
            log_.Add("language " + language);
        };
        Creators().locale.reload = [this](const auto&) { log_.Add("reload locale"); };
        Creators().atlases.reload = [this](const auto&) { log_.Add("reload atlases"); };
        IKyve* core = CreateEngineCore(startup_);
        // Drops what the creation itself logged; tests compare the whole log with what their
        // commands add.
        log_.Clear();
        return core;
    }

    // Scene root "root" with children "a" (holding "a1") and "b"; made after the core, whose
    // creation empties the GUID registry.
    void MakeScene() {
        root_ = tree_.Add("root");
        a_ = tree_.Add("a", root_);
        a1_ = tree_.Add("a1", a_);
        b_ = tree_.Add("b", root_);
        project_.sceneRoot = root_;
    }

    std::string Current() {
        std::shared_ptr<CRttiClass> current = GetConsoleObject();
        return current ? tree_.NameOf(current) : "none";
    }

    std::shared_ptr<Doubles::RecordingAudioDevice> audio_ = std::make_shared<Doubles::RecordingAudioDevice>();
    Doubles::FakeConsoleTree tree_;
    Doubles::FakeConsoleProject project_;
    std::shared_ptr<CRttiClass> root_, a_, a1_, b_;
};

TEST_F(ConsoleCommandsTest, CdWalksByNameParentGuidAndNone) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    // Has no parent, so it can be reached by GUID but not by walking down from the scene root.
    auto elsewhere = tree_.Add("elsewhere");
    struct Step {
        std::string text;
        std::string current;
    } steps[] = {
        {"a", "a"},             // a child of the scene root, without a current object
        {"a1", "a1"},           // a child of the current object
        {"b", "a1"},            // not a child of the current object: unchanged
        {"..", "a"},
        {"..", "root"},
        {"..", "none"},         // the root has no parent
        {"..", "none"},
        {"b", "b"},             // from the scene root again
        {"...", "none"},
        {FormatGuid(a1_->GetGuid()), "a1"},
        {FormatGuid(elsewhere->GetGuid()), "elsewhere"},  // anywhere, not only below
        {"nosuchname", "elsewhere"},
        {"", "elsewhere"},
    };
    // The steps build on each other: each one starts from the object the previous step left. For
    // example "b" does nothing while a1 is current, but selects b once ".." has climbed over a and
    // root to none.
    for (const auto& step : steps) {
        exec::Cd(step.text.c_str());
        EXPECT_EQ(Current(), step.current) << "cd '" << step.text << "'";
    }
    exec::Cd(nullptr);
    EXPECT_EQ(Current(), "elsewhere");
}

TEST_F(ConsoleCommandsTest, CdWithoutProjectSceneOrTreeChangesNothing) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    // A name needs a starting point, and with neither a current object nor a scene root there is
    // none.
    project_.sceneRoot = nullptr;
    exec::Cd("a");
    EXPECT_EQ(Current(), "none");
    // A GUID still selects without a scene.
    exec::Cd(FormatGuid(b_->GetGuid()).c_str());
    EXPECT_EQ(Current(), "b");
    // b is current at this point. Without a tree neither ".." nor the GUID of an existing object
    // leads to an object, and the expected end is "none", not b.
    SetConsoleTree(nullptr);
    exec::Cd("..");
    exec::Cd(FormatGuid(a_->GetGuid()).c_str());
    SetConsoleTree(&tree_);
    EXPECT_EQ(Current(), "none");
}

TEST_F(ConsoleCommandsTest, ADestroyedCurrentObjectCountsAsNone) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    exec::Cd("b");
    // Destroy and the reset together give up the test's hold on b. The next name is then looked up
    // from the scene root again, as if nothing had been selected.
    tree_.Destroy(b_);
    b_.reset();
    EXPECT_EQ(Current(), "none");
    exec::Cd("..");
    EXPECT_EQ(Current(), "none");
    exec::Cd("a");
    EXPECT_EQ(Current(), "a");
}

TEST_F(ConsoleCommandsTest, CdmTakesTheObjectUnderThePointer) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    exec::CdUnderPointer();
    EXPECT_EQ(Current(), "none");
    project_.underPointer = a1_;
    exec::CdUnderPointer();
    EXPECT_EQ(Current(), "a1");
}

TEST_F(ConsoleCommandsTest, CdmWithoutAnInputServiceDoesNothing) {
    Doubles::InstallRecordingServices(Creators(), log_);
    // Set between installing the services and creating the core, which MakeCore does in one go;
    // hence the setup by hand.
    Creators().input.create = nullptr;
    ASSERT_TRUE(CreateEngineCore(startup_));
    MakeScene();
    project_.underPointer = a1_;
    exec::CdUnderPointer();
    EXPECT_EQ(Current(), "none");
}

TEST_F(ConsoleCommandsTest, LsWalksToDepthMinusOneAndAtMostTwentyLevels) {
    ASSERT_TRUE(MakeCore());
    // A scene that is one chain c0 - c1 - ... - c30.
    auto chainRoot = tree_.Add("c0");
    tree_.AddChain("c", 30, chainRoot);
    project_.sceneRoot = chainRoot;
    struct Case {
        std::int32_t depth;
        // Expected count: depth - 1, held between 0 and 20. Depth 3 lists c0 and c1; depth 22
        // would give 21 and is cut to 20. INT_MIN is worth a row because subtracting 1 from it
        // directly would overflow.
        std::size_t levelsListed;
    } cases[] = {
        {INT_MIN, 0}, {-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {21, 20}, {22, 20}, {INT_MAX, 20},
    };
    for (const auto& c : cases) {
        tree_.listed.clear();
        exec::ListToDepth(c.depth);
        Strings expected;
        for (std::size_t level = 0; level < c.levelsListed; ++level)
            expected.push_back("c" + std::to_string(level));
        EXPECT_EQ(tree_.listed, expected) << "depth " << c.depth;
    }
    tree_.listed.clear();
    exec::List();
    EXPECT_TRUE(tree_.listed.empty());

    // From the current object, every child in order.
    MakeScene();
    tree_.AddChain("d", 3, b_);
    // Selected by GUID because a name is looked up among children, and the scene root is nobody's
    // child.
    exec::Cd(FormatGuid(root_->GetGuid()).c_str());
    tree_.listed.clear();
    exec::ListToDepth(3);
    // Depth 3 means two levels: the object and its children, but not a1 below a.
    EXPECT_EQ(tree_.listed, (Strings{"root", "a", "b"}));
    exec::Cd("b");
    tree_.listed.clear();
    exec::ListToDepth(3);
    EXPECT_EQ(tree_.listed, (Strings{"b", "d1"}));
}

// Debug works on the low four bits: if all four are set it clears them, otherwise it sets them
// all, so 0x4 becomes 0xF, and 0x10 is left as it was. Helpers works on the low two: if both are
// set it clears 0x2 and keeps 0x1, otherwise it sets both.
TEST_F(ConsoleCommandsTest, DebugAndHelpersCycleTheirBits) {
    struct Step {
        void (*command)();
        std::uint32_t before;
        std::uint32_t after;
    } steps[] = {
        {&exec::Debug, 0x0, 0xF},   {&exec::Debug, 0xF, 0x0},   {&exec::Debug, 0x4, 0xF},
        {&exec::Debug, 0x17, 0x1F}, {&exec::Debug, 0x1F, 0x10}, {&exec::Helpers, 0x0, 0x3}, {&exec::Helpers, 0x3, 0x1},
        {&exec::Helpers, 0x1, 0x3}, {&exec::Helpers, 0x2, 0x3}, {&exec::Helpers, 0xF, 0xD},
    };
    for (const auto& step : steps) {
        ClearDebugFlags(0xFFFFFFFFu);
        SetDebugFlags(step.before);
        step.command();
        for (std::uint32_t bit = 1; bit <= 0x10; bit <<= 1)
            EXPECT_EQ(HasDebugFlags(bit), (step.after & bit) != 0) << step.before << " bit " << bit;
    }
}

TEST_F(ConsoleCommandsTest, MuteAndUnmuteFadeOverClampedTimes) {
    ASSERT_TRUE(MakeCore());
    CSoundExec::Mute();
    CSoundExec::MuteOver(250.0f);
    CSoundExec::MuteOver(-3.0f);
    CSoundExec::MuteOver(7.5f);
    CSoundExec::MuteOver(std::nanf(""));
    CSoundExec::Unmute();
    CSoundExec::UnmuteOver(250.0f);
    CSoundExec::UnmuteOver(-3.0f);
    const std::vector<std::pair<std::string, float>> expected = {
        {"out", 2.0f}, {"out", 100.0f}, {"out", 0.0f}, {"out", 7.5f}, {"out", 0.0f},
        {"in", 2.0f},  {"in", 100.0f},  {"in", 0.0f},
    };
    EXPECT_EQ(audio_->fades, expected);
}

TEST_F(ConsoleCommandsTest, ServiceCommandsReachTheirServices) {
    ASSERT_TRUE(MakeCore());
    CSoundExec::ReloadSounds();
    CRendererExec::Switch("Null");
    CRendererExec::Reset();
    EXPECT_EQ(log_.Entries(), (Strings{"reload sounds", "renderer command 'switch Null'", "renderer reset request"}));
}

// First without a core, then with a core whose creators return null services, last without a
// project. Passing means no crash and no trace in the log, the project or the tree.
TEST_F(ConsoleCommandsTest, CommandsWithoutTheirServicesDoNothing) {
    // No core at all.
    CSoundExec::Mute();
    CSoundExec::ReloadSounds();
    CRendererExec::Switch("Null");
    CRendererExec::Reset();
    exec::Language("de");
    exec::CdUnderPointer();
    exec::Exit();
    // A core without audio device, sound manager, renderer and the language's services.
    Doubles::InstallRecordingServices(Creators(), log_);
    // Empty creators would be filled with the real services: these make nothing.
    Creators().renderer.create = [](const SServiceContext&) { return std::shared_ptr<IRenderer>(); };
    Creators().audioDevice.create = [](const SServiceContext&) { return std::shared_ptr<IAudioSystem>(); };
    Creators().soundManager.create = [](const SServiceContext&) { return std::shared_ptr<CSoundManager>(); };
    Creators().locale.create = [](const SServiceContext&) { return std::shared_ptr<ILocaleSystem>(); };
    Creators().atlases.create = [](const SServiceContext&) { return std::shared_ptr<IKyveAtlasManager>(); };
    // The hooks stay in place although the services are missing, so a command that got through
    // would show in the log.
    Creators().renderer.command = [this](const auto&, const std::string&) {
        log_.Add("renderer command");
        return true;
    };
    Creators().soundManager.reloadScripts = [this](const auto&) { log_.Add("reload sounds"); };
    Creators().locale.reload = [this](const auto&) { log_.Add("reload locale"); };
    Creators().atlases.reload = [this](const auto&) { log_.Add("reload atlases"); };
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_TRUE(core);
    ASSERT_FALSE(core->GetRenderer());
    ASSERT_FALSE(core->GetAudioDevice());
    log_.Clear();
    CSoundExec::Mute();
    CSoundExec::UnmuteOver(3.0f);
    CSoundExec::ReloadSounds();
    CRendererExec::Switch("Null");
    CRendererExec::Reset();
    exec::Language("de");
    EXPECT_EQ(log_.Entries(), Strings{});
    // Without a project: no save, no jump, no achievements, and "cd"/"ls" have no start.
    SetConsoleProject(nullptr);
    exec::SaveGame();
    exec::Map("cellar");
    exec::AchievementLog();
    exec::Cd("a");
    exec::List();
    SetConsoleProject(&project_);
    EXPECT_EQ(project_.saves + project_.achievementReads, 0);
    EXPECT_TRUE(project_.jumps.empty());
    EXPECT_TRUE(tree_.listed.empty());
}

TEST_F(ConsoleCommandsTest, ProjectCommandsReachTheProject) {
    ASSERT_TRUE(MakeCore());
    exec::SaveGame();
    exec::Map("cellar");
    exec::Map("");
    exec::Map(nullptr);
    exec::AchievementLog();
    EXPECT_EQ(project_.saves, 1);
    EXPECT_EQ(project_.jumps, (Strings{"cellar"}));
    EXPECT_EQ(project_.achievementReads, 1);
    // Reading the lists and the names shows nothing and changes nothing.
    exec::Memory();
    exec::Help();
    CRTTISystemExec::LogCreated();
    CRTTISystemExec::LogInstances();
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ConsoleCommandsTest, LanguageSwitchesReloadsAndRestartsTheCurrentHierarchy) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    exec::Language("de");
    // The order counts: the file system learns the language before locale and atlases reload.
    EXPECT_EQ(log_.Entries(), (Strings{"language de", "reload locale", "reload atlases"}));
    EXPECT_TRUE(tree_.activations.empty());

    log_.Clear();
    exec::Cd("a");
    exec::Language("fr");
    // A current object adds a renderer state reset and a restart of that object. The two go into
    // separate lists, so their order relative to each other is not checked.
    EXPECT_EQ(log_.Entries(), (Strings{"language fr", "reload locale", "reload atlases", "renderer state reset"}));
    EXPECT_EQ(tree_.activations, (Strings{"deactivate a", "activate a"}));

    // The name becomes part of file paths.
    log_.Clear();
    // Names that are empty or contain "..", a slash, a backslash or a colon are refused before the
    // file system, the locale or the atlases hear of them.
    for (const char* unsafe : {"", "..", "../../etc", "de/x", "C:", "de\\x"})
        exec::Language(unsafe);
    exec::Language(nullptr);
    EXPECT_TRUE(log_.Entries().empty());
}

LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives the core a window that the host does not own; the test creates and destroys it.
class WindowHost final : public IHost {
public:
    explicit WindowHost(HWND window) : window_(window) {}
    HWND GetWindowHandle() override { return window_; }
    int GetClientWidth() override { return 320; }
    int GetClientHeight() override { return 200; }

private:
    HWND window_;
};

TEST_F(ConsoleCommandsTest, ExitPostsACloseToTheHostWindow) {
    // Has to be set before the window is created, so that SDL needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = QuietProc;
    windowClass.lpszClassName = u"ConsoleExitTest";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"ConsoleExitTest", u"game", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                                  200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MSG message;
    // Removes the messages of the creation, so that they are not counted among those Exit posts.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    WindowHost host(window);
    startup_.host = &host;
    ASSERT_TRUE(MakeCore());
    exec::Exit();
    // Messages are taken out but not dispatched: the default handling of WM_CLOSE would destroy
    // the window early.
    std::vector<UINT> posted;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.hwnd == window)
            posted.push_back(message.message);
    EXPECT_EQ(posted, (std::vector<UINT>{WM_CLOSE}));

    // The host is a local variable and gone before TearDown runs, so the core that was given it
    // ends here. The window follows, and the class last, as a class with open windows cannot be
    // unregistered.
    DestroyEngineCore();
    DestroyWindow(window);
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnregisterClassW(u"ConsoleExitTest", nullptr);
}

TEST_F(ConsoleCommandsTest, CommandSetsAreRegisteredWithTheirConsoleNames) {
    ASSERT_TRUE(MakeCore());
    struct Case {
        const char* className;
        const char* consoleName;
    } cases[] = {{"exec", ""}, {"CRTTISystemExec", "rtti"}, {"CSoundExec", "sound"}, {"CRendererExec", "renderer"}};
    for (const auto& c : cases) {
        std::shared_ptr<CClassTypeInfo> classInfo = FindClass(c.className);
        ASSERT_TRUE(classInfo) << c.className;
        EXPECT_EQ(classInfo->GetConsoleName(), c.consoleName);
        EXPECT_EQ(classInfo->GetClassFlags() & 0x0Fu, 13u) << c.className;
        // The sets are known to the reflection system but cannot be instantiated through it.
        EXPECT_FALSE(classInfo->CreateInstance(CreateGuid(), "x")) << c.className;
    }
}

} // namespace
} // namespace Velto
