/*
 * Boots the whole game inside the test process on a copied demo folder and plays it by pushing
 * window events and stepping frames. SetUp puts process-wide settings in place (environment,
 * module path, seed, clocks, memos) and TearDown takes the clocks, memos and paths back; between
 * them Start builds window, core, project and input in that order, and Stop takes them down. The
 * input helpers push events and then run Frame, which moves the game time, the project and the
 * sound on together. The helpers that travel to a location chain from the splash onward and return
 * false at the first stage not reached.
 */
#include "support/demo_game.h"

#include <algorithm>
#include <cstdlib>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/image32_loader.h"
#include "audio/ds_audio_system.h"
#include "core/async_task.h"
#include "core/clock.h"
#include "core/event_reporter_interface.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/random.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "featurepack/featurepack_library.h"
#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/effects/highlight.h"
#include "game/effects/highlight_ex.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_game_content.h"
#include "game/project/project_loader.h"
#include "game/zoom/cutscene_invoker.h"
#include "gfx/frame_pixels.h"
#include "gfx/gfx_renderer.h"
#include "gfx/glyph_rasterizer.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/minigame_families.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "support/demo_copy.h"
#include "support/playing_sounds.h"
#include "widgets/splash_screen.h"
#include "widgets/widget.h"

namespace Velto::Test {

void DemoGame::SetUp() {
    // Both copiers return an empty string on success, so a mismatch prints their message. The
    // failure is fatal: SetUp ends here and GoogleTest skips the case's body.
    ASSERT_EQ(packagesTool_.empty() ? CopyDemoWithFonts(dir_.Path()) : CopyPackedDemoWithFonts(dir_.Path(), packagesTool_),
              "");
    // Copied into a string before setenv replaces the value. An empty savedDataHome_ stands for a
    // variable that was not set, and TearDown then unsets it.
    if (const char* old = std::getenv("XDG_DATA_HOME"))
        savedDataHome_ = old;
    setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    // SDL reads its driver variables when its video and audio parts start, so they have to be in
    // place before Start opens the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
    GetServiceCreators() = SServiceCreators{};
    // What the game draws (the workshop's fire) is the same every run; a fixture may fix
    // another seed before its Start.
    FixEngineRandSeed(kDemoSeed);
    // The fixture's flags are handed over here, after its constructor and before the case's body.
    // Frame reads soundOnFrameClock_ and backgroundInline_ again by itself, so changing either
    // later would put the two out of step.
    SetAudioOnManualClock(soundOnFrameClock_);
    // Play time (the hints' cooldown, the achievements' times) follows the frames, not the
    // machine's pace.
    SetPlayClock([this] { return clock_; });
    SetBackgroundWorkInline(backgroundInline_);
    SetPictureDecodeMemo(pictureDecodeMemo_);
    SetGlyphPageMemo(pictureDecodeMemo_);
}

void DemoGame::TearDown() {
    // Stop comes first, so the shutdown that saves the game still runs with the case's data
    // folder, clock and background setting.
    Stop();
    // Checked once the game is gone, so a write made during its shutdown counts too.
    EXPECT_EQ(PreparedDemoChanges(), "");
    EXPECT_EQ(GameObjectsLibrary::GetHost(), nullptr) << "the core let the game's library go";
    ClearMillisecondsOverride();
    // The play clock's function captured this fixture's pointer, so it must be dropped before the
    // fixture is destroyed.
    SetPlayClock(nullptr);
    SetBackgroundWorkInline(false);
    SetPictureDecodeMemo(false);
    SetGlyphPageMemo(false);
    SetAudioOnManualClock(false);
    SetModulePathOverride(u"");
    if (savedDataHome_.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
}

// Also runs after a Start that returned false, and a second time from TearDown when the case
// stopped the game itself, hence the tests for a missing project and core. The project goes first,
// while the core it was loaded with still exists.
void DemoGame::Stop() {
    if (project_) {
        project_->Shutdown(false);
        project_.reset();
    }
    if (IKyve* core = GetEngineCore(); core != nullptr && core->GetInput())
        core->GetInput()->SetSource(nullptr);
    // The window was given a plain pointer to the source, which would dangle if source_ were
    // released before this line.
    SourceFirstWindow::SetSource(nullptr);
    source_.reset();
    DestroyEngineCore();
    GetServiceCreators() = SServiceCreators{};
    window_.Close();
    host_.window = nullptr;
}

// An early return leaves the window or core built so far in place, for Stop to take down.
bool DemoGame::Start() {
    noDevice_.clear();
    host_.window = window_.Open(u"demo", WS_POPUP | WS_VISIBLE, 1024, 768);
    if (!host_.window) {
        noDevice_ = "no video driver";
        return false;
    }
    host_.width = 1024;
    host_.height = 768;
    SEngineStartupInfo startup;
    startup.host = &host_;
    startup.rendererType = "Direct3D9";
    IKyve* core = CreateEngineCore(startup);
    if (!core) {
        ADD_FAILURE() << "the engine core did not start: " << GetStartupError();
        return false;
    }
    const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
    // A core can come up without the device the tests need. That fills noDevice_ and records no
    // failure, so the case can skip.
    if (!renderer || !renderer->GetRenderer() || renderer->GetRenderer()->GetRendererType() != 0) {
        noDevice_ = "no OpenGL 3.3 device";
        return false;
    }
    // The order matters: libraries and test classes are registered, then the types are
    // initialised, and only then is the project loaded that uses them.
    RegisterObjectLibraries(core);
    RegisterTestClasses();
    EXPECT_TRUE(InitAllTypes());
    CHierarchyFileLoads loads;
    project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
    if (!project_) {
        ADD_FAILURE() << "the demo's project_test.kyveproject did not load";
        return false;
    }
    // As the program does: the reporter's project is the one just loaded.
    if (const std::shared_ptr<IEventReporter> reporter = core->GetEventReporter())
        reporter->SetProject(project_);
    // The window, the host and all three size pairs agree on 1024 by 768, the space in which the
    // helpers' click positions are given.
    renderer->SetSizes(1024, 768, 1024, 768, 1024, 768);
    project_->Start();
    // Waiting here keeps the first scene from depending on how far the loading had come.
    project_->WaitForPreload();
    project_->ShowFirstScene();
    if (!core->GetInput()) {
        ADD_FAILURE() << "the engine core has no input";
        return false;
    }
    source_ = Win32LowLevelInputSource::Create(host_.window);
    SourceFirstWindow::SetSource(source_.get());
    core->GetInput()->SetSource(source_);
    SetWindowPixels(false);
    return true;
}

void DemoGame::RegisterObjectLibraries(IKyve* core) {
    // As the program does: the minigames' library, the feature pack's, the game's.
    RegisterMinigameFamilyClasses();
    RegisterGameClasses();
    core->RegisterObjectLibrary(CreateMinigamesLibrary(core));
    core->RegisterObjectLibrary(NewFeaturePackLibrary(core));
    core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
}

// Neither Stop nor Start resets clock_ or audioFrames_, so game time goes on from where it stood.
bool DemoGame::Restart() {
    Stop();
    return Start();
}

// Empties the queue, so that events pushed since the last frame reach the window procedure before
// this frame's update.
void DemoGame::Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void DemoGame::Frame() {
    Pump();
    // These 50 milliseconds and the 0.05 seconds given to Update are the same step, so change them
    // together.
    clock_ += 50;
    SetMillisecondsOverride(clock_);
    project_->Update(0.05);
    project_->Render();
    // The wait comes after Render, so this frame may still have been drawn with the job running. A
    // slot without content is passed over.
    if (!backgroundInline_)
        for (int kind = 0; kind < CProject::kGameContentSlots; ++kind)
            if (const std::shared_ptr<CProject_GameContent> content = project_->GetGameContentOfKind(kind))
                content->WaitForJob();
    if (soundOnFrameClock_)
        if (const std::uint32_t rate = GetAudioOutputRate(); rate > 0) {
            // The sound device's frames up to the game's time.
            const std::uint64_t due = static_cast<std::uint64_t>(clock_) * rate / 1000;
            // The amount due comes from the total time, not from adding up steps, so rounding does
            // not build up: at a rate of 22050, 50 ms gives 1102 frames and 100 ms gives 2205, so
            // the second step mixes 1103. The product is 64 bits wide, as at 44100 it would pass
            // 32 bits after about 97 seconds.
            if (due > audioFrames_) {
                // Two samples for each sound frame.
                mix_.resize(static_cast<std::size_t>(due - audioFrames_) * 2);
                AdvanceAudioClock(static_cast<std::uint32_t>(due - audioFrames_), mix_.data());
                // Widened to int before abs, so a sample of -32768 counts as 32768.
                for (const std::int16_t sample : mix_)
                    audioPeak_ = std::max(audioPeak_, std::abs(static_cast<int>(sample)));
            }
            // Stored even when nothing was due: if the output rate is lower after a new Start, the
            // count drops to match instead of holding the sound still until time catches up.
            audioFrames_ = due;
        }
}

void DemoGame::Frames(int count) {
    for (int frame = 0; frame < count; ++frame)
        Frame();
}

// Motion, press and release get a frame each, so the game sees the pointer arrive before the
// button goes down. A failed ASSERT ends only this helper, and the caller carries on.
void DemoGame::Click(int x, int y) {
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, x, y, false));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, true, 1, x, y));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, false, 1, x, y));
    Frame();
}

void DemoGame::MoveTo(int x, int y) {
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, x, y, false));
    Frame();
}

void DemoGame::Button(int x, int y, bool down) {
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 1, down, 1, x, y));
    Frame();
}

void DemoGame::SlowDrag(int ax, int ay, int bx, int by) {
    Button(ax, ay, true);
    // Multiplying before dividing keeps each point within a pixel of the line and ends exactly on
    // the target: over 100 pixels the offsets run 3, 6, 10 and finally 100.
    for (int step = 1; step <= 30; ++step)
        MoveTo(ax + (bx - ax) * step / 30, ay + (by - ay) * step / 30);
    Button(bx, by, false);
    Frames(2);
}

void DemoGame::RightClick(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 3, true, 1, x, y));
    Frame();
    ASSERT_TRUE(PushMouseButtonEvent(host_.window, 3, false, 1, x, y));
    Frame();
}

// Both events go in before the one frame, so a single Pump delivers them and the key is not held
// from one frame to the next.
void DemoGame::Key(int virtualKey) {
    ASSERT_TRUE(PushKeyEvent(host_.window, virtualKey, true));
    ASSERT_TRUE(PushKeyEvent(host_.window, virtualKey, false));
    Frame();
}

void DemoGame::Type(const std::string& text) {
    ASSERT_TRUE(PushTextInputEvent(host_.window, text.c_str()));
    Frame();
}

std::shared_ptr<CHierarchyObject> DemoGame::TopDialog() const {
    const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
    return scene ? scene->GetTopDialog() : nullptr;
}

// The dash stands for no project or no current node, so callers can compare with a scene name
// without a null test.
std::string DemoGame::Current() const {
    return project_ && project_->GetCurrentNode() ? project_->GetCurrentNode()->GetName() : std::string("-");
}

// The condition is tested before the first frame, so one that already holds costs none, and once
// more at the end, so it must bear being called repeatedly. The default of 40 frames is two
// seconds of game time.
bool DemoGame::FramesUntil(const std::function<bool()>& condition, int frames) {
    for (int frame = 0; frame < frames && !condition(); ++frame)
        Frame();
    return condition();
}

bool DemoGame::PastTheSplash() {
    // A click skips each logo, as a player skips them: a hundred frames fewer for every case
    // that starts the game (the splash's own test watches the logos play whole).
    for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame) {
        // A click is sent only while the index points at an entry; before the first and after the
        // last a plain frame passes. The limit of 200 counts turns of the loop, and a turn with a
        // click is three frames.
        const auto splash = Find<CSplashScreen>("Scene.Splash");
        if (splash && splash->GetCurrentIndex() >= 0 &&
            static_cast<std::size_t>(splash->GetCurrentIndex()) < splash->GetEntries().size())
            Click(700, 500);
        else
            Frame();
    }
    return Current() == "DMainMenu" && AnswerTheFirstStart();
}

bool DemoGame::AnswerTheFirstStart(const std::string& name) {
    if (HasActiveProfile())
        return true;
    // The menu's entry check opens the dialog as the menu shows.
    if (!FramesUntil([&] { return std::dynamic_pointer_cast<CCreateNewProfileDialog>(TopDialog()) != nullptr; }, 40) ||
        !OpenedDialog<CCreateNewProfileDialog>())
        return false;
    // By now OpenedDialog has seen the dialog's fade end, so the text and Enter are sent to a
    // dialog that is fully shown.
    Type(name);
    Key(VK_RETURN);
    if (!FramesUntil([&] { return !TopDialog(); }, 20) || !HasActiveProfile())
        return false;
    if (tipsOff_)
        if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
            profile->SetTutorialEnabled(false);
    return true;
}

bool DemoGame::IntoTheGardenIntro() {
    if (!PastTheSplash())
        return false;
    // A fixed point on the demo's main menu that leads to the garden; moving that button in the
    // demo means changing this position.
    Click(646, 358);
    if (!FramesUntil([&] { return Current() == "Garden"; }))
        return false;
    Settle();
    return true;
}

// False comes from a missing intro or from a stage that does not end in time. Highlights and bars
// that are absent are passed over.
bool DemoGame::PastTheIntro(const std::function<void()>& endTheIntro) {
    const auto intro = Find<CCutsceneInvoker>("Scene.Intro");
    if (!intro)
        return false;
    // Its end points the drawer out; the highlight moves under the HUD as it shows.
    const auto highlight = Find<CHighLight>("Scene.Drawer highlight");
    // Two steps; the invoker covers the screen, so the sky takes the clicks.
    if (endTheIntro)
        endTheIntro();
    else
        for (int step = 0; step < 2 && intro->IsPlaying(); ++step)
            Click(512, 200);
    Frame();
    if (intro->IsPlaying())
        return false;
    // Its end hands over to the map and the bar pointed out together; found before it shows,
    // when it moves under the HUD.
    const auto tutorial = Find<CHighLightEx>("Scene.Tutorial highlight");
    // A click completes the highlight's caption, the next one closes it.
    if (highlight && highlight->IsActive()) {
        Click(512, 200);
        Click(512, 200);
        if (!FramesUntil([&] { return !highlight->IsActive(); }, 20))
            return false;
    }
    // Three clicks step through its captions, the third closes it.
    if (tutorial && tutorial->IsActive()) {
        // Stops as soon as the fade-out begins, so no spare click is sent into the scene.
        for (int step = 0; step < 3 && !tutorial->IsFadingOut(); ++step)
            Click(512, 200);
        if (!FramesUntil([&] { return !tutorial->IsActive(); }, 20))
            return false;
    }
    // The HUD's black bars slide out after it.
    const auto bars = Find<CScenario>("HUDScene.HUD.Blackbars.HideScenario");
    return !bars || FramesUntil([&] { return !bars->IsPlaying(); });
}

bool DemoGame::IntoTheGarden() { return IntoTheGardenIntro() && PastTheIntro(); }

bool DemoGame::IntoTheExtras() {
    if (!PastTheSplash())
        return false;
    Click(340, 664);
    if (!FramesUntil([&] { return Current() == "DExtras"; }))
        return false;
    Settle();
    return true;
}

bool DemoGame::IntoTheHall() {
    if (!IntoTheGarden())
        return false;
    Click(512, 444);
    if (!FramesUntil([&] { return Current() == "Hall"; }))
        return false;
    Settle();
    return true;
}

bool DemoGame::IntoTheWorkshop() {
    if (!IntoTheHall())
        return false;
    // The pointer is left at this point on arrival, and LightTheWorkshop starts its path from the
    // same numbers.
    Click(960, 684);
    if (!FramesUntil([&] { return Current() == "Workshop"; }))
        return false;
    Settle();
    return LightTheWorkshop();
}

// A missing lever gives false, while a missing flashlight counts as lit. The pointer's path uses
// whole numbers: step 1 of 8 is at (872, 635) and step 8 exactly at (250, 290).
bool DemoGame::LightTheWorkshop() {
    const auto lever = Find<CWidget>("Scene.Scroller.Lamp switch.On");
    const auto flashlight = Find<CHighLight>("HUDScene.HUD.Flashlight");
    if (!lever)
        return false;
    if (!flashlight || lever->IsVisible())
        return true;
    // From the hall's arrow to the switch's middle, a step a frame.
    for (int step = 1; step <= kLightSteps; ++step)
        MoveTo(960 + (kLampSwitchX - 960) * step / kLightSteps, 684 + (kLampSwitchY - 684) * step / kLightSteps);
    return FramesUntil([&] { return lever->IsVisible() && !flashlight->IsActive(); }, 20);
}

void DemoGame::TakeFromTheBar(const std::shared_ptr<CInventory>& bar) {
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
    // The slot is clicked only once the bar has fully risen, with up to 80 frames allowed for
    // that.
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
    Click(227, 715);
}

SFrame DemoGame::ReadBack() {
    const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
    SetWindowPixels(true);
    // Rendered without Update, so clock_ and the game's state do not advance and reading a frame
    // leaves the case's timing alone.
    project_->Render();
    SFrame frame = ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr);
    SetWindowPixels(false);
    return frame;
}


// A path that finds nothing, an object that is not a widget and a hidden widget all give false.
bool DemoGame::Shown(const std::string& path) const {
    const auto widget = Find<CWidget>(path);
    return widget && widget->IsVisible();
}

bool DemoGame::Playing(const std::string& name) { return IsSoundScriptPlaying(name); }

}  // namespace Velto::Test
