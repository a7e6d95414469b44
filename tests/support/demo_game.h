// The demo game played through the real program's road: the engine core on a copy of demo/
// with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio
// device, a temporary data folder, and mouse input pushed as SDL events that reach the Win32
// input source through the window procedure. Game time advances 50 ms a frame, so a loaded
// machine cannot turn a tap into a hold.
// Each case starts a game of its own, on a copy of demo/ and a data folder of its own, and
// stops it at its end, so no case sees another's state; ctest runs a few cases to a process
// (tests/CMakeLists.txt), as the process's start and exit and its first engine start cost
// more than a later start in it. A picture a case decodes is kept for the later cases of
// the process (SetPictureDecodeMemo), which get its pixels while its file's bytes are equal, and
// so is a font's glyph pages (SetGlyphPageMemo) while its face's bytes are. A case's cost is its
// frames (a few tens of CPU milliseconds each): take the shortest road to what it checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "support/golden_frames.h"
#include "support/source_first_window.h"
#include "support/test_support.h"

namespace Velto {
class CInventory;
class IKyve;
class Win32LowLevelInputSource;
}  // namespace Velto

namespace Velto::Test {

class DemoGame : public testing::Test {
protected:
    static constexpr unsigned kDemoSeed = 2718;

    void SetUp() override;
    void TearDown() override;

    // False without a video driver or an OpenGL 3.3 device (NoDevice() says which; the test
    // skips), and false with a failure recorded when the demo does not start on the device.
    bool Start();
    // What the last Start lacked ("no video driver", "no OpenGL 3.3 device"); empty otherwise.
    const std::string& NoDevice() const { return noDevice_; }
    // The program's end: the project shut down (its game saved), the engine core and the
    // window gone; the copy of demo/ and its data folder stay for the next Start.
    void Stop();
    // The test's own classes, registered before the types are initialised.
    virtual void RegisterTestClasses() {}
    // As the program does: the object libraries right after the core, the minigames', the
    // feature pack's and the game's.
    virtual void RegisterObjectLibraries(IKyve* core);
    // Closes the game as the player does (its saves written), then starts it again on the same
    // data folder, back at the splash.
    bool Restart();

    void Pump();
    void Frame();
    void Frames(int count);
    // Twelve frames: a location's fade-in is over.
    void Settle() { Frames(12); }
    void Click(int x, int y);
    // The pointer to (x, y), then a frame.
    void MoveTo(int x, int y);
    // The left button down or up at (x, y), then a frame.
    void Button(int x, int y, bool down);
    // Pressed on (ax, ay), carried there in thirty moves (a quick short drag is the input's fast
    // grab), released at (bx, by), then two frames.
    void SlowDrag(int ax, int ay, int bx, int by);
    // The pointer to (x, y), the right button down and up there, a frame after each.
    void RightClick(int x, int y);
    // A press and release of the virtual key, then a frame.
    void Key(int virtualKey);
    // The text typed as one text-input event, then a frame.
    void Type(const std::string& text);
    std::string Current() const;
    bool FramesUntil(const std::function<bool()>& condition, int frames = 40);
    // The splash plays its two logos (five seconds) and its end switches to the menu; at the
    // first start the menu asks a name, and the player answers it (AnswerTheFirstStart).
    bool PastTheSplash();
    // Without a profile the menu's entry asks a name: "Tester" typed and Enter, the dialog
    // gone and the profile active, its tips off unless tipsOff_ is cleared. True at once when
    // a profile is active.
    bool AnswerTheFirstStart(const std::string& name = "Tester");
    // Past the splash and the main menu into the garden, its fade-in over; the intro that
    // the first entry plays is left playing.
    bool IntoTheGardenIntro();
    // Clicks through the garden's intro while it plays, a step a click, then through the
    // drawer's highlight and the three steps of the map and bar's; true once they are over
    // and the black bars are out. endTheIntro, when given, ends the intro in place of the clicks.
    bool PastTheIntro(const std::function<void()>& endTheIntro = nullptr);
    // Into the garden and past its intro.
    bool IntoTheGarden();
    // On through the garden's arrow into the hall, its fade-in over.
    bool IntoTheHall();
    // Past the splash, the main menu's Extras button and its page settled.
    bool IntoTheExtras();
    // On through the hall's bottom-right arrow into the workshop, its fade-in over, and its
    // lamp lit (LightTheWorkshop).
    bool IntoTheWorkshop();
    // The workshop starts dark under a flashlight that follows the pointer: the pointer goes
    // from the hall's arrow to the lamp switch, the switch goes up and the darkness fades.
    // True at once when it is lit already.
    bool LightTheWorkshop();
    // The lamp switch's middle on the screen, and the steps of the pointer's way there.
    static constexpr int kLampSwitchX = 250;
    static constexpr int kLampSwitchY = 290;
    static constexpr int kLightSteps = 8;
    // Over the bar it rises; the item's slot gives the item onto the cursor.
    void TakeFromTheBar(const std::shared_ptr<CInventory>& bar);
    // The frames a case steps through set no pixels in the window (nobody reads them, and the
    // software rasteriser's pixel work is most of a case's cost; every draw still reaches GL):
    // this draws the current frame again with its pixels and reads it.
    SFrame ReadBack();

    template <class T>
    std::shared_ptr<T> Find(const std::string& path) const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        return scene ? DynamicCast<T>(scene->FindObjectByPath(path)) : nullptr;
    }
    bool Shown(const std::string& path) const;
    // The current scene's top dialog; empty without one.
    std::shared_ptr<CHierarchyObject> TopDialog() const;
    // The top dialog once fully shown, if it is a T of that name (any name when empty);
    // empty otherwise.
    template <class T>
    std::shared_ptr<T> OpenedDialog(const std::string& name = "") {
        const auto dialog = std::dynamic_pointer_cast<T>(TopDialog());
        if (!dialog || (!name.empty() && dialog->GetName() != name))
            return nullptr;
        return FramesUntil([&] { return !dialog->IsFading(); }, 10) ? dialog : nullptr;
    }
    static bool Playing(const std::string& name);

    TempDir dir_;
    WindowHost host_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::uint32_t clock_ = 0;
    // The new profile starts with "Tutorial_enabled" cleared, so the hall's first tip does not
    // hold the input of cases that play past it; the tip's own cases clear this first.
    bool tipsOff_ = true;
    // The sound device plays on the frames' clock (50 ms of sound a frame) instead of the wall's,
    // so a case that checks whether a short sound still plays gets the same answer however long
    // a frame takes on a loaded machine. A fixture that hears the device's own output clears it
    // in its constructor.
    bool soundOnFrameClock_ = true;
    // Loads and saves run on the thread that asks for them, so they end between the same two
    // frames however busy the machine is (as in a replay). A fixture that checks what the
    // player sees while a job runs on a worker clears it in its constructor; each frame then
    // waits for the game content's running job, so the job still ends before the next frame.
    bool backgroundInline_ = true;
    // A picture decoded once, and a font's glyph pages built once, are kept for the process's
    // later games (a case's start decodes and builds what the cases before it did). A fixture
    // that measures what a player's game decodes clears it in its constructor.
    bool pictureDecodeMemo_ = true;
    // Set in a fixture's constructor to the reports tool's path: the game plays from the data
    // packages that tool writes of the demo, as a player's copy does, not from its loose files.
    std::string packagesTool_;
    // The sound device's frames mixed so far on that clock.
    std::uint64_t audioFrames_ = 0;
    // The loudest sample of the device's mix on that clock since a case last set it to 0: what
    // a player hears, whatever the game asked to play.
    int audioPeak_ = 0;

private:
    std::vector<std::int16_t> mix_;
    SourceFirstWindow window_;
    std::string savedDataHome_;
    std::string noDevice_;
};

}  // namespace Velto::Test
