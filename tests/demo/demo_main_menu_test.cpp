// The demo's main menu under the pointer: the engine core started on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa) whose start-up node is the main
// menu rather than the splash, the project started and its first scene, the menu, entered. Window mouse messages go through the input source, the
// input service and the widgets input manager to the menu's buttons, check box and radio
// group, whose triggers a recorder logs in order; one frame with "Play" hovered, read back
// from the renderer, equals a reviewed golden in tests/data/demo. VELTO_WRITE_GOLDENS=1
// writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/deduction/deduction_classes.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/input_script.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/radio_group.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

namespace Velto {
namespace {

using Log = std::vector<std::string>;
using Velto::Test::SFrame;
using Velto::Test::WindowHost;

std::vector<std::string>* g_log = nullptr;

void Note(const std::string& line) {
    if (g_log != nullptr)
        g_log->push_back(line);
}

// Logs "<widget>.<trigger>" for the menu's triggers; each widget gets the functions of its name.
class CMenuRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("PlayEnter", &CMenuRecorder::PlayEnter));
        classInfo->AddFunction(MakeFunctionDef("PlayLeave", &CMenuRecorder::PlayLeave));
        classInfo->AddFunction(MakeFunctionDef("PlayDown", &CMenuRecorder::PlayDown));
        classInfo->AddFunction(MakeFunctionDef("PlayUp", &CMenuRecorder::PlayUp));
        classInfo->AddFunction(MakeFunctionDef("PlayMouseClick", &CMenuRecorder::PlayMouseClick));
        classInfo->AddFunction(MakeFunctionDef("PlayLeftClick", &CMenuRecorder::PlayLeftClick));
        classInfo->AddFunction(MakeFunctionDef("PlayClick", &CMenuRecorder::PlayClick));
        classInfo->AddFunction(MakeFunctionDef("OptionsDown", &CMenuRecorder::OptionsDown));
        classInfo->AddFunction(MakeFunctionDef("OptionsClick", &CMenuRecorder::OptionsClick));
        classInfo->AddFunction(MakeFunctionDef("MusicCheck", &CMenuRecorder::MusicCheck));
        classInfo->AddFunction(MakeFunctionDef("MusicToggled", &CMenuRecorder::MusicToggled));
        classInfo->AddFunction(MakeFunctionDef("EasyToggled", &CMenuRecorder::EasyToggled));
        classInfo->AddFunction(MakeFunctionDef("HardToggled", &CMenuRecorder::HardToggled));
        return true;
    }

private:
    void PlayEnter() { Note("Play.OnMouseEnter"); }
    void PlayLeave() { Note("Play.OnMouseLeave"); }
    void PlayDown() { Note("Play.OnMouseLeftButtonDown"); }
    void PlayUp() { Note("Play.OnMouseLeftButtonUp"); }
    void PlayMouseClick() { Note("Play.OnMouseClick"); }
    void PlayLeftClick() { Note("Play.OnMouseLeftClick"); }
    void PlayClick(vec2) { Note("Play.OnClick"); }
    void OptionsDown() { Note("Options.OnMouseLeftButtonDown"); }
    void OptionsClick(vec2) { Note("Options.OnClick"); }
    void MusicCheck() { Note("Music.OnCheck"); }
    void MusicToggled(bool on) { Note(std::string("Music.OnCheckboxToggled(") + (on ? "1" : "0") + ")"); }
    void EasyToggled(bool on) { Note(std::string("Easy.OnCheckboxToggled(") + (on ? "1" : "0") + ")"); }
    void HardToggled(bool on) { Note(std::string("Hard.OnCheckboxToggled(") + (on ? "1" : "0") + ")"); }
};

// Notes the action group it runs in.
class CMenuNoteAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        Note(GetName());
        return true;
    }
};

VELTO_RTTI_CLASS(CMenuRecorder, CHierarchyObject, "CTestMenuRecorder", 0);
VELTO_RTTI_CLASS(CMenuNoteAction, CActionLogic, "CTestMenuNoteAction", 0);

class DemoMainMenuTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Velto::Test::CopyDemoWithFonts(dir_.Path()), "");
        // The menu without the splash before it.
        const std::string path = dir_.File("Game/project_test.kyveproject");
        std::string project = Velto::Test::ReadFileBytes(path);
        const std::string splash = "<PROPERTY NAME=\"StartUp Hierarchy\">2718281828:4590:4523:53:60:28:74:71:90:4:10<";
        const std::size_t at = project.find(splash);
        ASSERT_NE(at, std::string::npos);
        project.replace(at, splash.size(),
                        "<PROPERTY NAME=\"StartUp Hierarchy\">2718281828:4590:4523:53:60:28:74:71:35:66:1<");
        Velto::Test::WriteFileBytes(path, project);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
        g_log = &log_;
    }

    void TearDown() override {
        ClearMillisecondsOverride();
        g_log = nullptr;
        if (IKyve* core = GetEngineCore(); core != nullptr && core->GetInput())
            core->GetInput()->SetSource(nullptr);
        source_.reset();
        menu_.reset();
        if (project_) {
            if (std::shared_ptr<IHierarchy> hierarchy = project_->GetHierarchy())
                std::static_pointer_cast<CHierarchy>(hierarchy)->Clear();
            project_.reset();
        }
        renderer_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetModulePathOverride(u"");
        if (host_.window)
            DestroyWindow(host_.window);
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("menu", 1024, 768, false);
        if (!host_.window)
            return false;
        host_.width = 1024;
        host_.height = 768;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        EXPECT_TRUE(core);
        if (!core)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        RegisterGameClasses();
        RegisterDeductionClasses();
        // As the program does: the game's object library comes with the core.
        core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
        CMenuRecorder::StaticClassInfo();
        CMenuNoteAction::StaticClassInfo();
        EXPECT_TRUE(InitAllTypes());
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        EXPECT_TRUE(project_);
        if (!project_)
            return false;
        renderer_->SetSizes(1024, 768, 1024, 768, 1024, 768);
        project_->Start();
        menu_ = project_->EnterFirstScene();
        EXPECT_TRUE(menu_);
        // The dialogs come with the background preload, which the skipped splash would have
        // waited for: on a loaded machine a click on Play before it is in finds no dialog.
        project_->WaitForPreload();
        if (!menu_ || !core->GetInput())
            return false;
        source_ = Win32LowLevelInputSource::Create(host_.window);
        core->GetInput()->SetSource(source_);
        return true;
    }

    template <class T>
    std::shared_ptr<T> Widget(const std::string& path) {
        return DynamicCast<T>(menu_->FindObjectByPath(path));
    }

    void Send(UINT message, int x, int y) {
        // Game time drives the gestures, so a loaded machine cannot turn a tap into a hold.
        clock_ += 16;
        SetMillisecondsOverride(clock_);
        source_->HandleMessage(host_.window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                               Velto::Test::ClientPoint(x, y));
        project_->Update(0.016);
    }
    void Click(int x, int y) {
        Send(WM_MOUSEMOVE, x, y);
        Send(WM_LBUTTONDOWN, x, y);
        Send(WM_LBUTTONUP, x, y);
    }

    SFrame RenderFrame() {
        project_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return Velto::Test::ReadFrame(
            lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr);
    }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CProject> project_;
    std::uint32_t clock_ = 0;
    std::shared_ptr<CHierarchy> menu_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    Log log_;
};

TEST_F(DemoMainMenuTest, TheMenuWidgetsAnswerThePointer) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto play = Widget<CButton>("main_menu.Scene.Play");
    const auto options = Widget<CButton>("main_menu.Scene.Options");
    const auto music = Widget<CCheckbox>("main_menu.Scene.Music");
    const auto group = Widget<CRadioGroup>("main_menu.Scene.Difficulty");
    const auto easy = Widget<CToggleButton>("main_menu.Scene.Difficulty.Easy");
    const auto hard = Widget<CToggleButton>("main_menu.Scene.Difficulty.Hard");
    ASSERT_TRUE(play && options && music && group && easy && hard);
    EXPECT_TRUE(easy->IsToggled());
    EXPECT_EQ(easy->GetRadioGroup(), group);

    const auto recorder = std::static_pointer_cast<CRttiClass>(
        menu_->NewObjectOfClass("Recorder", CMenuRecorder::StaticClassInfo(), nullptr));
    ASSERT_TRUE(recorder);
    const std::pair<CWidget*, std::pair<const char*, const char*>> connections[] = {
        {play.get(), {"OnMouseEnter", "PlayEnter"}},
        {play.get(), {"OnMouseLeave", "PlayLeave"}},
        {play.get(), {"OnMouseLeftButtonDown", "PlayDown"}},
        {play.get(), {"OnMouseLeftButtonUp", "PlayUp"}},
        {play.get(), {"OnMouseClick", "PlayMouseClick"}},
        {play.get(), {"OnMouseLeftClick", "PlayLeftClick"}},
        {play.get(), {"OnClick", "PlayClick"}},
        {options.get(), {"OnMouseLeftButtonDown", "OptionsDown"}},
        {options.get(), {"OnClick", "OptionsClick"}},
        {music.get(), {"OnCheck", "MusicCheck"}},
        {music.get(), {"OnCheckboxToggled", "MusicToggled"}},
        {easy.get(), {"OnCheckboxToggled", "EasyToggled"}},
        {hard.get(), {"OnCheckboxToggled", "HardToggled"}},
    };
    for (const auto& [widget, names] : connections)
        EXPECT_TRUE(widget->ConnectTrigger(names.first, recorder, names.second, false)) << names.first;
    const auto holder = menu_->NewObjectOfClass("OnSelectionChanged", CHierarchyObject::StaticClassInfo(), group);
    ASSERT_TRUE(menu_->NewObjectOfClass("Difficulty.OnSelectionChanged", CMenuNoteAction::StaticClassInfo(), holder));

    // Over "Play", then a press and a release on it.
    Send(WM_MOUSEMOVE, 512, 358);
    EXPECT_EQ(log_, Log{"Play.OnMouseEnter"});
    EXPECT_TRUE(play->IsPointerOver());
    const SFrame hovered = RenderFrame();
    ASSERT_EQ(hovered.width, 1024);
    Velto::Test::ExpectGoldenFrame(hovered, Velto::Test::DataFile("demo/main_menu_play_hovered_1024x768.png"),
                                   dir_.File("frame.rgba"), "Play hovered", 2);
    log_.clear();
    Send(WM_LBUTTONDOWN, 512, 358);
    EXPECT_TRUE(play->IsPressed());
    Send(WM_LBUTTONUP, 512, 358);
    EXPECT_EQ(log_, (Log{"Play.OnMouseLeftButtonDown", "Play.OnMouseLeftButtonUp", "Play.OnMouseClick",
                         "Play.OnMouseLeftClick", "Play.OnClick"}));
    // A new game asks its difficulty first; closed unanswered, the menu takes the pointer again.
    const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
    ASSERT_TRUE(scene && scene->GetTopDialog());
    EXPECT_EQ(scene->GetTopDialog()->GetName(), "Difficulty dialog");
    for (int frame = 0; frame < 10; ++frame)
        project_->Update(0.016);
    project_->CloseSceneDialogs();
    project_->Update(0.016);
    EXPECT_FALSE(scene->GetTopDialog());

    // A press on "Options" released outside it: no click.
    log_.clear();
    Send(WM_MOUSEMOVE, 512, 428);
    Send(WM_LBUTTONDOWN, 512, 428);
    Send(WM_MOUSEMOVE, 800, 200);
    Send(WM_LBUTTONUP, 800, 200);
    EXPECT_EQ(log_, (Log{"Play.OnMouseLeave", "Options.OnMouseLeftButtonDown"}));
    EXPECT_FALSE(options->IsPressed());

    // A click on "Music", then one on "Hard".
    log_.clear();
    Click(428, 572);
    EXPECT_EQ(log_, (Log{"Music.OnCheck", "Music.OnCheckboxToggled(1)"}));
    EXPECT_TRUE(music->IsChecked());
    log_.clear();
    Click(572, 642);
    EXPECT_EQ(log_, (Log{"Easy.OnCheckboxToggled(0)", "Hard.OnCheckboxToggled(1)", "Difficulty.OnSelectionChanged"}));
    EXPECT_FALSE(easy->IsToggled());
    EXPECT_TRUE(hard->IsToggled());
}

// The menu box's frame, the title label and the glow behind it: the frame has its nine
// pictures, the title is a label in the "Title" font, and the glow wavers at first, then
// settles at its lowest alpha once its damping time is over, so the menu comes to rest. All
// the while the menu plays its own playlist, and nothing clicks on its own.
TEST_F(DemoMainMenuTest, TheTitleGlowsThenSettlesInsideAFramedMenuToItsOwnMusic) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto frame = Widget<CFrame>("main_menu.Scene.Menu frame");
    const auto title = Widget<CLabel>("main_menu.Scene.Title");
    const auto glow = Widget<CFader>("main_menu.Scene.Title glow");
    const auto intro = Widget<CLabel>("main_menu.Scene.Intro");
    ASSERT_TRUE(frame && title && glow && intro);
    EXPECT_TRUE(frame->GetBackgroundImage());
    for (int piece = 0; piece < CFrame::kPieceCount; ++piece)
        EXPECT_TRUE(frame->GetPieceImage(piece)) << piece;
    EXPECT_EQ(title->FindProperty("Font Name", "")->GetText(), "Title");
    EXPECT_EQ(title->FindProperty("Caption", "")->GetText(), "GAME_TITLE");
    const std::shared_ptr<CHierarchyObject> scene = glow->GetParent();
    ASSERT_TRUE(scene);
    EXPECT_LT(scene->GetChildIndex(glow.get()), scene->GetChildIndex(title.get())) << "the glow is drawn behind the title";
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    ASSERT_TRUE(music);
    float lowest = 1.0f, highest = 0.0f;
    bool clicked = false;
    for (int frameCount = 0; frameCount < 250; ++frameCount) {
        project_->Update(0.016);
        lowest = std::min(lowest, glow->GetColor().a);
        highest = std::max(highest, glow->GetColor().a);
        clicked = clicked || Velto::Test::IsSoundScriptPlaying("Click.snd");
    }
    ASSERT_TRUE(music->GetCurrentPlaylist());
    EXPECT_EQ(std::string(music->GetCurrentPlaylist()->GetName()), "Demo playlist");
    EXPECT_FALSE(clicked) << "no sound plays unasked";
    EXPECT_GT(highest - lowest, 0.3f) << "the glow wavers in its first seconds";
    const float settled = glow->GetColor().a;
    EXPECT_NEAR(settled, 0.45f, 0.02f);
    for (int frameCount = 0; frameCount < 20; ++frameCount)
        project_->Update(0.016);
    EXPECT_EQ(glow->GetColor().a, settled);
}

// The Options box's three-state Sound slider: a click in its lower band sends the knob gliding
// down to state 2; a click while it glides is ignored; on arrival "OnSliderValueChanged" runs
// once. A click on the top band brings it back to state 0.
TEST_F(DemoMainMenuTest, TheSoundSliderGlidesToTheClickedBand) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto slider = Widget<CSlider>("main_menu.Scene.Options box.Sound");
    ASSERT_TRUE(slider);
    const auto knob = slider->GetSliderPanel();
    ASSERT_TRUE(knob);
    EXPECT_EQ(slider->GetStatesCount(), 3);
    EXPECT_EQ(slider->FindProperty("Set sound", "")->GetText(), "Set_Sound");
    ASSERT_TRUE(menu_->NewObjectOfClass("OnSliderValueChanged_Note", CMenuNoteAction::StaticClassInfo(), slider));
    EXPECT_EQ(slider->GetCurrentState(), 0);
    EXPECT_FLOAT_EQ(knob->GetPositionAbsolute().y, 100.0f);

    // The slider spans 814..838 across and 100..226 down: its lower third starts at 184.
    Click(826, 210);
    EXPECT_EQ(slider->GetCurrentState(), 2);
    EXPECT_TRUE(slider->IsGliding());
    const float early = knob->GetPositionAbsolute().y;
    EXPECT_GT(early, 100.0f);
    EXPECT_LT(early, 150.0f);
    // The middle band, away from the knob.
    Click(826, 163);
    EXPECT_EQ(slider->GetCurrentState(), 2) << "a click while gliding is ignored";
    int frames = 0;
    while (slider->IsGliding() && frames < 200) {
        project_->Update(0.016);
        ++frames;
    }
    EXPECT_FALSE(slider->IsGliding());
    // About 0.83 s in all at 1.2 heights a second.
    EXPECT_NEAR((frames + 4) * 0.016, 0.83, 0.05);
    EXPECT_FLOAT_EQ(knob->GetPositionAbsolute().y, 226.0f);
    EXPECT_EQ(log_, Log{"OnSliderValueChanged_Note"});

    log_.clear();
    Click(826, 110);
    EXPECT_EQ(slider->GetCurrentState(), 0);
    for (int frame = 0; frame < 80; ++frame)
        project_->Update(0.016);
    EXPECT_FLOAT_EQ(knob->GetPositionAbsolute().y, 100.0f);
    EXPECT_EQ(log_, Log{"OnSliderValueChanged_Note"});
}

} // namespace
} // namespace Velto
