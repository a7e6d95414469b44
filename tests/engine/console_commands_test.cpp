// The console command sets, called by name with text arguments as a console calls them, against
// a recording engine core, a tree of plain reflected objects and a project stand-in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/editor_mode_listener.h"
#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "engine/console_object.h"
#include "engine/exec.h"
#include "engine/renderer_exec.h"
#include "engine/rtti_system_exec.h"
#include "engine/sound_exec.h"
#include "engine_fixture.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/win32/win32_window.h"
#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/rtti_system.h"
#include "support/console_doubles.h"

namespace Velto {
namespace {

using Strings = std::vector<std::string>;

// The set's console command of that name taking as many arguments as there are texts; false
// when the set has none.
bool RunCommand(const char* set, const char* command, const Strings& arguments = {}) {
    std::shared_ptr<CClassTypeInfo> classInfo = FindClass(set);
    // An unknown set gives false just as an unknown command does, so a misspelt set name shows up
    // as a failed expectation and not as a crash.
    if (!classInfo)
        return false;
    // These are borrowed pointers into the argument strings, which must stay alive and unchanged
    // until the call below returns.
    std::vector<const char*> texts;
    for (const auto& argument : arguments)
        texts.push_back(argument.c_str());
    const int count = static_cast<int>(texts.size());
    for (std::size_t index = 0; index < classInfo->GetFunctionCount(); ++index) {
        std::shared_ptr<CFunctionDef> function = classInfo->GetFunction(index);
        // The argument count chooses between overloads: with {"250"}, the "mute" without arguments
        // is passed over and the one taking a single argument is called. Names are compared with
        // their case, and functions without the console bit are skipped.
        if (function && function->GetName() == command && function->GetArgumentCount() == count &&
            (function->GetKind() & kFunctionKindConsole))
            return function->CallWithText(texts.data(), count, nullptr, false);
    }
    return false;
}

namespace Doubles = Velto::Test;

// Tests start with the types registered but no core, no current object and no debug flags. Those
// that need services call MakeCore, and MakeScene when they need objects to walk.
class ConsoleCommandsTest : public Doubles::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        // Done here so that tests without a core find the command sets too, as the debug flag test
        // does.
        ASSERT_TRUE(InitAllTypes());
        // The current object and the debug flags live outside the fixture, so they are cleared
        // before and after each test; otherwise a "cd" in one test would decide where the next one
        // starts.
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
        // The recording services go in first and the slots set below then replace parts of them.
        // All of this has to happen before CreateEngineCore, which makes the services from these
        // creators.
        Doubles::InstallRecordingServices(Creators(), log_);
        // The core gets the fixture's own device, so a test can still read the fades through
        // audio_.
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
        // Drops whatever making the core logged, so tests can compare the whole log with what
        // their commands caused.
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

    // Turns "no current object" into a plain text, so one string comparison covers both cases. No
    // object in these trees may therefore be called "none".
    std::string Current() {
        std::shared_ptr<CRttiClass> current = GetConsoleObject();
        return current ? tree_.NameOf(current) : "none";
    }

    std::shared_ptr<Doubles::RecordingAudioDevice> audio_ = std::make_shared<Doubles::RecordingAudioDevice>();
    // A test that swaps the tree or the project for null puts it back itself before it ends.
    Doubles::FakeConsoleTree tree_;
    Doubles::FakeConsoleProject project_;
    std::shared_ptr<CRttiClass> root_, a_, a1_, b_;
};

// The steps form one walk, each starting from the object the last one left, so inserting or moving
// a row changes what later rows must expect. An unmatched name or an empty text keeps the current
// object, while "..." and a ".." from the root clear it.
TEST_F(ConsoleCommandsTest, CdWalksByNameParentGuidAndNone) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    // Has no parent and is not under the scene root, so reaching it shows that a GUID is not
    // looked up among the scene's objects alone.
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
    for (const auto& step : steps) {
        // The command returns true even for a name that finds nothing, so only Current() tells
        // whether a step took effect.
        ASSERT_TRUE(RunCommand("exec", "cd", {step.text}));
        EXPECT_EQ(Current(), step.current) << "cd '" << step.text << "'";
    }
}

TEST_F(ConsoleCommandsTest, CdWithoutProjectSceneOrTreeChangesNothing) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    // With neither a scene root nor a current object, a name has nowhere to be looked up.
    project_.sceneRoot = nullptr;
    EXPECT_TRUE(RunCommand("exec", "cd", {"a"}));
    EXPECT_EQ(Current(), "none");
    // A GUID still selects without a scene.
    EXPECT_TRUE(RunCommand("exec", "cd", {FormatGuid(b_->GetGuid())}));
    EXPECT_EQ(Current(), "b");
    // The hierarchy's own tree, to which these plain objects are no hierarchy objects.
    SetConsoleTree(nullptr);
    // Both commands still run and return true. The final "none" shows that "b" was left and that
    // the GUID of "a" selected nothing.
    EXPECT_TRUE(RunCommand("exec", "cd", {".."}));
    EXPECT_TRUE(RunCommand("exec", "cd", {FormatGuid(a_->GetGuid())}));
    SetConsoleTree(&tree_);
    EXPECT_EQ(Current(), "none");
}

TEST_F(ConsoleCommandsTest, ADestroyedCurrentObjectCountsAsNone) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    EXPECT_TRUE(RunCommand("exec", "cd", {"b"}));
    // The console must not keep its current object alive. The test drops its own reference as
    // well, since a remaining shared pointer would hold the object in memory.
    tree_.Destroy(b_);
    b_.reset();
    EXPECT_EQ(Current(), "none");
    EXPECT_TRUE(RunCommand("exec", "cd", {".."}));
    EXPECT_EQ(Current(), "none");
    // With the lost object counted as none, names are looked up from the scene root again, so "a"
    // is found.
    EXPECT_TRUE(RunCommand("exec", "cd", {"a"}));
    EXPECT_EQ(Current(), "a");
}

TEST_F(ConsoleCommandsTest, CdmTakesTheObjectUnderThePointer) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    // Nothing lies under the pointer yet, so the command runs but selects nothing.
    EXPECT_TRUE(RunCommand("exec", "cdm"));
    EXPECT_EQ(Current(), "none");
    project_.underPointer = a1_;
    EXPECT_TRUE(RunCommand("exec", "cdm"));
    EXPECT_EQ(Current(), "a1");
}

TEST_F(ConsoleCommandsTest, CdmWithoutAnInputServiceDoesNothing) {
    // MakeCore does not fit here: the input creator has to be replaced after the recording
    // services go in and before the core is made.
    Doubles::InstallRecordingServices(Creators(), log_);
    // The engine's own creator would fill an empty slot.
    Creators().input.create = [](const SServiceContext&) { return std::shared_ptr<IInput>(); };
    ASSERT_TRUE(CreateEngineCore(startup_));
    MakeScene();
    // With an object under the pointer, only the missing input service can keep it from being
    // selected.
    project_.underPointer = a1_;
    EXPECT_TRUE(RunCommand("exec", "cdm"));
    EXPECT_EQ(Current(), "none");
}

TEST_F(ConsoleCommandsTest, LsWalksToDepthMinusOneAndAtMostTwentyLevels) {
    ASSERT_TRUE(MakeCore());
    // A scene that is one chain c0 - c1 - ... - c30.
    auto chainRoot = tree_.Add("c0");
    // The chain has 31 objects, more than the limit of 20, so it is the limit and not the end of
    // the chain that stops the deep listings.
    tree_.AddChain("c", 30, chainRoot);
    project_.sceneRoot = chainRoot;
    // The number of levels is depth minus one, held between 0 and 20, with the start object as the
    // first level: depth 3 lists c0 and c1, depth 21 lists c0 to c19, and depth 22 still lists 20
    // levels. INT_MIN is tried because one less than it does not fit in 32 bits.
    struct Case {
        std::int32_t depth;
        std::size_t levelsListed;
    } cases[] = {
        {INT_MIN, 0}, {-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {21, 20}, {22, 20}, {INT_MAX, 20},
    };
    for (const auto& c : cases) {
        tree_.listed.clear();
        ASSERT_TRUE(RunCommand("exec", "ls", {std::to_string(c.depth)}));
        Strings expected;
        for (std::size_t level = 0; level < c.levelsListed; ++level)
            expected.push_back("c" + std::to_string(level));
        EXPECT_EQ(tree_.listed, expected) << "depth " << c.depth;
    }
    // Without a depth, "ls" runs but lists nothing through the tree.
    tree_.listed.clear();
    EXPECT_TRUE(RunCommand("exec", "ls"));
    EXPECT_TRUE(tree_.listed.empty());

    // From the current object, every child in order.
    MakeScene();
    // Puts d1, d2 and d3 below "b", so a listing that went one level too deep would show.
    tree_.AddChain("d", 3, b_);
    // Selected by GUID because a name is looked up among children, and the root is not its own
    // child.
    EXPECT_TRUE(RunCommand("exec", "cd", {FormatGuid(root_->GetGuid())}));
    tree_.listed.clear();
    EXPECT_TRUE(RunCommand("exec", "ls", {"3"}));
    // Depth 3 gives two levels, the root and its children; "a1" and "d1" lie on the third and stay
    // out.
    EXPECT_EQ(tree_.listed, (Strings{"root", "a", "b"}));
    EXPECT_TRUE(RunCommand("exec", "cd", {"b"}));
    tree_.listed.clear();
    EXPECT_TRUE(RunCommand("exec", "ls", {"3"}));
    EXPECT_EQ(tree_.listed, (Strings{"b", "d1"}));
}

// "debug" treats the low four bits as one switch: it clears them if all are set and otherwise sets
// them all, so 0x17 becomes 0x1F and 0x1F becomes 0x10, with bit 0x10 left alone. "helpers" clears
// bit 0x2 only when 0x1 and 0x2 are both set, and otherwise sets both: 0x2 becomes 0x3, and 0xF
// becomes 0xD.
TEST_F(ConsoleCommandsTest, DebugAndHelpersCycleTheirBits) {
    struct Step {
        const char* command;
        std::uint32_t before;
        std::uint32_t after;
    } steps[] = {
        {"debug", 0x0, 0xF},   {"debug", 0xF, 0x0},   {"debug", 0x4, 0xF},
        {"debug", 0x17, 0x1F}, {"debug", 0x1F, 0x10}, {"helpers", 0x0, 0x3}, {"helpers", 0x3, 0x1},
        {"helpers", 0x1, 0x3}, {"helpers", 0x2, 0x3}, {"helpers", 0xF, 0xD},
    };
    for (const auto& step : steps) {
        // Removes what the previous row left, so the state before the command is exactly this
        // row's value.
        ClearDebugFlags(0xFFFFFFFFu);
        SetDebugFlags(step.before);
        ASSERT_TRUE(RunCommand("exec", step.command));
        // Compares bits 0x1 to 0x10 one by one; higher bits are not looked at.
        for (std::uint32_t bit = 1; bit <= 0x10; bit <<= 1)
            EXPECT_EQ(HasDebugFlags(bit), (step.after & bit) != 0) << step.before << " bit " << bit;
    }
}

// The time is held between 0 and 100 and is 2 when no argument is given, so "250" gives 100 and
// "-3" gives 0. "nan" must come out as 0; if it slipped through, the comparison at the end would
// fail, since NaN equals nothing, not even itself.
TEST_F(ConsoleCommandsTest, MuteAndUnmuteFadeOverClampedTimes) {
    ASSERT_TRUE(MakeCore());
    EXPECT_TRUE(RunCommand("CSoundExec", "mute"));
    EXPECT_TRUE(RunCommand("CSoundExec", "mute", {"250"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "mute", {"-3"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "mute", {"7.5"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "mute", {"nan"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "unmute"));
    EXPECT_TRUE(RunCommand("CSoundExec", "unmute", {"250"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "unmute", {"-3"}));
    const std::vector<std::pair<std::string, float>> expected = {
        {"out", 2.0f}, {"out", 100.0f}, {"out", 0.0f}, {"out", 7.5f}, {"out", 0.0f},
        {"in", 2.0f},  {"in", 100.0f},  {"in", 0.0f},
    };
    // Exact comparison works because 0, 2, 7.5 and 100 all have exact float values.
    EXPECT_EQ(audio_->fades, expected);
}

TEST_F(ConsoleCommandsTest, ServiceCommandsReachTheirServices) {
    ASSERT_TRUE(MakeCore());
    EXPECT_TRUE(RunCommand("CSoundExec", "reloadsounds"));
    EXPECT_TRUE(RunCommand("CRendererExec", "Switch", {"Null"}));
    EXPECT_TRUE(RunCommand("CRendererExec", "reset"));
    // "Switch" reaches the renderer as a lower-case "switch" with the case of its argument kept,
    // while "reset" arrives as a reset request and not as a text command.
    EXPECT_EQ(log_.Entries(), (Strings{"reload sounds", "renderer command 'switch Null'", "renderer reset request"}));
}

// True from RunCommand means here that the command was found and called, not that it had an
// effect. The effects are checked through the log and the project's counters.
TEST_F(ConsoleCommandsTest, CommandsWithoutTheirServicesDoNothing) {
    // No core at all.
    EXPECT_TRUE(RunCommand("CSoundExec", "mute"));
    EXPECT_TRUE(RunCommand("CSoundExec", "reloadsounds"));
    EXPECT_TRUE(RunCommand("CRendererExec", "Switch", {"Null"}));
    EXPECT_TRUE(RunCommand("CRendererExec", "reset"));
    EXPECT_TRUE(RunCommand("exec", "language", {"de"}));
    EXPECT_TRUE(RunCommand("exec", "cdm"));
    EXPECT_TRUE(RunCommand("exec", "exit"));
    // A core without audio device, sound manager, renderer and the language's services.
    Doubles::InstallRecordingServices(Creators(), log_);
    // Empty creators would be filled with the real services: these make nothing.
    Creators().renderer.create = [](const SServiceContext&) { return std::shared_ptr<IGfxRenderer>(); };
    Creators().audioDevice.create = [](const SServiceContext&) { return std::shared_ptr<IAudioDevice>(); };
    Creators().soundManager.create = [](const SServiceContext&) { return std::shared_ptr<CSoundManager>(); };
    Creators().locale.create = [](const SServiceContext&) { return std::shared_ptr<ILocaleSystem>(); };
    Creators().atlases.create = [](const SServiceContext&) { return std::shared_ptr<IKyveAtlasManager>(); };
    // The hooks still record although no service is made, so a command that called one anyway
    // would show up in the log.
    Creators().renderer.command = [this](const auto&, const std::string&) {
        log_.Add("renderer command");
        return true;
    };
    Creators().soundManager.reloadScripts = [this](const auto&) { log_.Add("reload sounds"); };
    Creators().locale.reload = [this](const auto&) { log_.Add("reload locale"); };
    Creators().atlases.reload = [this](const auto&) { log_.Add("reload atlases"); };
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_TRUE(core);
    // Confirms that the null creators took effect, without which the empty log below would prove
    // little.
    ASSERT_FALSE(core->GetRenderer());
    ASSERT_FALSE(core->GetAudioDevice());
    log_.Clear();
    EXPECT_TRUE(RunCommand("CSoundExec", "mute"));
    EXPECT_TRUE(RunCommand("CSoundExec", "unmute", {"3"}));
    EXPECT_TRUE(RunCommand("CSoundExec", "reloadsounds"));
    EXPECT_TRUE(RunCommand("CRendererExec", "Switch", {"Null"}));
    EXPECT_TRUE(RunCommand("CRendererExec", "reset"));
    EXPECT_TRUE(RunCommand("exec", "language", {"de"}));
    // "language" leaves no entry either: the file system hook that logs it is set in MakeCore, and
    // both reloads lack their services.
    EXPECT_EQ(log_.Entries(), Strings{});
    // Without a project: no save, no jump, no achievements, and "cd"/"ls" have no start.
    SetConsoleProject(nullptr);
    EXPECT_TRUE(RunCommand("exec", "savegame"));
    EXPECT_TRUE(RunCommand("exec", "map", {"cellar"}));
    EXPECT_TRUE(RunCommand("exec", "achievlog"));
    EXPECT_TRUE(RunCommand("exec", "cd", {"a"}));
    EXPECT_TRUE(RunCommand("exec", "ls"));
    SetConsoleProject(&project_);
    // The fake project was not installed while the commands ran, so its counters and lists must be
    // untouched.
    EXPECT_EQ(project_.saves + project_.achievementReads, 0);
    EXPECT_TRUE(project_.jumps.empty());
    EXPECT_TRUE(tree_.listed.empty());
}

TEST_F(ConsoleCommandsTest, ProjectCommandsReachTheProject) {
    ASSERT_TRUE(MakeCore());
    EXPECT_TRUE(RunCommand("exec", "savegame"));
    EXPECT_TRUE(RunCommand("exec", "map", {"cellar"}));
    // An empty map name is accepted but causes no jump, so the list below holds "cellar" alone.
    EXPECT_TRUE(RunCommand("exec", "map", {""}));
    EXPECT_TRUE(RunCommand("exec", "achievlog"));
    EXPECT_TRUE(RunCommand("exec", "gach"));
    EXPECT_TRUE(RunCommand("exec", "gain", {"achievements"}));
    EXPECT_TRUE(RunCommand("exec", "gain", {"gold"}));
    // "gach" and "gain achievements" count once each, and "gain gold" adds nothing.
    EXPECT_EQ(project_.achievementGains, 2);
    EXPECT_EQ(project_.saves, 1);
    EXPECT_EQ(project_.jumps, (Strings{"cellar"}));
    EXPECT_EQ(project_.achievementReads, 1);
    // Reading the lists and the names shows nothing and changes nothing.
    EXPECT_TRUE(RunCommand("exec", "mem"));
    EXPECT_TRUE(RunCommand("exec", "help"));
    EXPECT_TRUE(RunCommand("CRTTISystemExec", "logcreated"));
    EXPECT_TRUE(RunCommand("CRTTISystemExec", "loginstances"));
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ConsoleCommandsTest, LanguageSwitchesReloadsAndRestartsTheCurrentHierarchy) {
    ASSERT_TRUE(MakeCore());
    MakeScene();
    EXPECT_TRUE(RunCommand("exec", "language", {"de"}));
    // The order matters: the language is set before the two reloads. No object is current yet, so
    // no hierarchy is restarted.
    EXPECT_EQ(log_.Entries(), (Strings{"language de", "reload locale", "reload atlases"}));
    EXPECT_TRUE(tree_.activations.empty());

    log_.Clear();
    EXPECT_TRUE(RunCommand("exec", "cd", {"a"}));
    EXPECT_TRUE(RunCommand("exec", "language", {"fr"}));
    // With "a" current the renderer state is reset too, and the hierarchy is deactivated before it
    // is activated again. The log and the tree's list are separate, so where the reset falls
    // between those two is not checked.
    EXPECT_EQ(log_.Entries(), (Strings{"language fr", "reload locale", "reload atlases", "renderer state reset"}));
    EXPECT_EQ(tree_.activations, (Strings{"deactivate a", "activate a"}));

    // The name becomes part of file paths.
    log_.Clear();
    // Each of these is empty, names a parent folder, or holds a separator or a drive colon. Such a
    // name is refused before the language is set or anything reloaded, although the command still
    // returns true.
    for (const char* unsafe : {"", "..", "../../etc", "de/x", "C:", "de\\x"})
        EXPECT_TRUE(RunCommand("exec", "language", {unsafe}));
    EXPECT_TRUE(log_.Entries().empty());
}

LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Lends the core a window handle without owning it, so the test destroys the window itself. The
// client size is fixed and not read from the window.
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
    // SDL reads this when its video starts, so it has to be set before the first window is made;
    // the offscreen driver needs no display.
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
    // Empties the queue of messages from the window's creation, so that what is found later was
    // posted afterwards.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }

    WindowHost host(window);
    // Has to come before MakeCore, which hands startup_ to the new core.
    startup_.host = &host;
    ASSERT_TRUE(MakeCore());
    EXPECT_TRUE(RunCommand("exec", "exit"));
    std::vector<UINT> posted;
    // Messages are taken out but not dispatched: the default handling of WM_CLOSE would destroy
    // the window, whose handle is still needed below.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.hwnd == window)
            posted.push_back(message.message);
    EXPECT_EQ(posted, (std::vector<UINT>{WM_CLOSE}));

    // The core goes before the window and before the local host ends with this function; TearDown
    // would come too late for both.
    DestroyEngineCore();
    DestroyWindow(window);
    // Leaves no messages of this window for later tests. The class can be unregistered only once
    // its window is gone.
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
        // Only the low four bits count: 13 is 1101 in binary, so bit 0x2 must be clear and the
        // other three set.
        EXPECT_EQ(classInfo->GetClassFlags() & 0x0Fu, 13u) << c.className;
        EXPECT_FALSE(classInfo->CreateInstance(CreateGuid(), "x")) << c.className;
    }
    // Each set's own commands in registration order, every one console-callable; a name
    // registered twice keeps one definition per signature.
    const std::pair<const char*, Strings> commands[] = {
        {"exec",
         {"cd", "cdm", "ls", "ls", "savegame", "map", "language", "mem", "help", "debug", "helpers", "exit",
          "achievlog", "gach", "gain"}},
        {"CRTTISystemExec", {"logcreated", "loginstances"}},
        {"CSoundExec", {"mute", "mute", "unmute", "unmute", "reloadsounds"}},
        {"CRendererExec", {"Switch", "reset"}},
    };
    // Order and repeats are compared too: "ls", "mute" and "unmute" stand twice because each has a
    // form without an argument and one with. A new or moved command needs the same change in the
    // table.
    for (const auto& [set, names] : commands) {
        std::shared_ptr<CClassTypeInfo> classInfo = FindClass(set);
        Strings own;
        for (std::size_t index = 0; index < classInfo->GetFunctionCount(); ++index) {
            std::shared_ptr<CFunctionDef> function = classInfo->GetFunction(index);
            // The tables leave "log" out, so it is skipped here together with the check of its
            // kind.
            if (function->GetName() == "log")
                continue;
            own.push_back(function->GetName());
            EXPECT_TRUE(function->GetKind() & kFunctionKindConsole) << function->GetSignatureText();
        }
        EXPECT_EQ(own, names) << set;
    }
    EXPECT_EQ(FindClass("CRendererExec")->FindFunction("Switch", nullptr)->GetDescription(), "switch");
    EXPECT_FALSE(RunCommand("exec", "nosuchcommand"));
    // "cd" exists, but no form of it takes two arguments, so nothing is called.
    EXPECT_FALSE(RunCommand("exec", "cd", {"a", "b"}));
}

// The console on the hierarchy's own objects: no tree is installed.
class ConsoleOnHierarchyTest : public Doubles::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        Doubles::InstallRecordingServices(Creators(), log_);
        core_ = CreateEngineCore(startup_);
        ASSERT_TRUE(core_);
        // The cast is unchecked, so it relies on CreateHierarchy returning a CHierarchy.
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core_->CreateHierarchy(false, false));
        root_ = hierarchy_->GetRoot();
        // "Door" and "Lamp" are children of the root and "Knob" is inside "Door", so "cd Lamp"
        // must fail from "Knob" but work from the scene root.
        door_ = hierarchy_->NewObject("Door", "CHierarchyObject", root_);
        knob_ = hierarchy_->NewObject("Knob", "CHierarchyObject", door_);
        lamp_ = hierarchy_->NewObject("Lamp", "CHierarchyObject", root_);
        ASSERT_TRUE(door_ && knob_ && lamp_);
        project_.sceneRoot = root_;
        ClearConsoleObject();
    }
    void TearDown() override {
        ClearConsoleObject();
        // The object references go first, then the hierarchy is emptied and released, and the base
        // class cleans up last.
        root_.reset();
        door_.reset();
        knob_.reset();
        lamp_.reset();
        // SetUp can stop at an assertion before the hierarchy exists, and TearDown runs even then.
        if (hierarchy_)
            hierarchy_->Clear();
        hierarchy_.reset();
        EngineCoreFixture::TearDown();
    }

    std::string Current() {
        std::shared_ptr<CRttiClass> current = GetConsoleObject();
        return current ? current->GetName() : "none";
    }

    IKyve* core_ = nullptr;
    Doubles::FakeConsoleProject project_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<CHierarchyObject> root_, door_, knob_, lamp_;
};

TEST_F(ConsoleOnHierarchyTest, CdAndLsWalkHierarchyObjects) {
    // Read from the object because the fixture never sets the root's name.
    const std::string rootName = root_->GetName();
    struct Step {
        std::string text;
        std::string current;
    } steps[] = {
        {"Door", "Door"}, {"Knob", "Knob"}, {"Lamp", "Knob"},  {"..", "Door"},   {"..", rootName},
        {"..", "none"},   {"Lamp", "Lamp"}, {"...", "none"},   {FormatGuid(knob_->GetGuid()), "Knob"},
        {"Nobody", "Knob"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(RunCommand("exec", "cd", {step.text}));
        EXPECT_EQ(Current(), step.current) << "cd '" << step.text << "'";
    }
    // A destroyed current object reads as none.
    hierarchy_->DeleteObjectByGuid(knob_->GetGuid());
    // The test's own reference would otherwise keep the deleted object alive.
    knob_.reset();
    EXPECT_EQ(Current(), "none");
    // With no current object the walk starts at the scene root. Only the return value is checked,
    // for depths from zero to beyond the limit of 20 levels.
    for (const char* depth : {"0", "1", "2", "3", "25"})
        EXPECT_TRUE(RunCommand("exec", "ls", {depth}));
}

TEST_F(ConsoleOnHierarchyTest, LanguageRestartsTheCurrentObjectsHierarchy) {
    hierarchy_->Activate();
    ASSERT_TRUE(hierarchy_->IsActive());
    ASSERT_TRUE(RunCommand("exec", "cd", {"Door"}));
    log_.Clear();
    ASSERT_TRUE(RunCommand("exec", "language", {"de"}));
    // IsActive was true before the command and cannot show a restart by itself; this entry does.
    // The fixture sets no hooks for the language or the reloads, so those leave no entry.
    EXPECT_EQ(log_.Entries(), (Strings{"renderer state reset"}));
    EXPECT_TRUE(hierarchy_->IsActive());
}

TEST_F(ConsoleOnHierarchyTest, AnUnknownClassIsReportedToTheEditorAsMissing) {
    class Listener final : public IEditorModeListner {
    public:
        void OnObjectDeleted(const Object&) override {}
        void OnObjectCreated(const Object&) override {}
        void OnPropertyChanged(const Object&, const std::shared_ptr<IProperty>&) override {}
        void OnObjectReparented(const Object&, const Object&, const std::shared_ptr<IHierarchy>&) override {}
        void OnObjectMovedBackward(const Object&) override {}
        void OnObjectMovedForward(const Object&) override {}
        void OnObjectRenamed(const Object&) override {}
        // Joins the three values into one text, so a single comparison checks them and the number
        // of messages.
        void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) override {
            messages.push_back(std::to_string(kind) + "|" + title + "|" + text);
        }
        Strings messages;
    };
    // Nobody listens during play: nothing is shown and nothing made.
    EXPECT_FALSE(hierarchy_->NewObject("Ghost", "CNoSuchClass", root_));
    auto listener = std::make_shared<Listener>();
    core_->AddEditorModeListener(listener);
    EXPECT_FALSE(hierarchy_->NewObject("Statue_2", "CStatue", root_));
    EXPECT_EQ(listener->messages, (Strings{"1|Missing class|Class: CStatuedoesn't exist.Object: Statue_2 would be "
                                           "deleted from map.\nProbably you have old program build."}));
    // The failed creation must leave nothing under the intended parent.
    EXPECT_FALSE(root_->FindChild("Statue_2"));
}

} // namespace
} // namespace Velto
