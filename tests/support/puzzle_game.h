// The road every puzzle's test follows: the demo started with the minigames' library as the
// program makes it and a fixed rand() seed, then through the splash, the main menu and the
// Extras to the puzzle's tile, until the puzzle's scene is current and its minigame runs; or,
// for a puzzle in the game itself, through the garden and the hall to the workshop's bench.
// Clicks are SDL events on the real input path; the log records the minigame's triggers and
// events in order; a save and reload closes the game and opens the puzzle again.
// Name a puzzle's suite <Puzzle>PlayTest: ctest then runs its cases with those of other
// puzzles, ten to a process, each on a game of its own (tests/CMakeLists.txt).
#pragma once

#include "support/demo_game.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {
class CBaseMinigame;
class CHoMinigameBase;
class CWidget;
}

namespace Velto::Test {

class PuzzleGame : public DemoGame {
protected:
    static constexpr unsigned kSeed = 151;
    // The centre of the Extras' "Puzzles" button.
    static constexpr int kPuzzlesButtonX = 928;
    static constexpr int kPuzzlesButtonY = 696;
    // The centre of the first page's arrow to the second.
    static constexpr int kNextPageX = 844;
    static constexpr int kNextPageY = 586;
    // More than the demo puzzles' skip time of two seconds.
    static constexpr int kSkipWaitFrames = 60;

    void RegisterTestClasses() override;
    // Called on the Extras' road once the page of tiles shows, before the tile's click.
    virtual void OnPuzzlesPage() {}

    // The road's openers record what stops them: a skip without a video driver or an OpenGL 3.3
    // device, a failure naming the missed step (the click, what never showed) otherwise. Either
    // way they return false, and the case ends: if (!OpenPuzzle(...)) return;
    // The tile is the centre of its button on the Extras page; the minigame the path in the
    // puzzle's scene. A tile on a later page (2, 3) is reached by the arrows of the pages
    // before it.
    bool OpenPuzzle(const std::string& node, int tileX, int tileY, const std::string& minigamePath, int page = 1);
    // The same for a puzzle played inside a hidden-object scene: the minigame at the path is a
    // hidden-object minigame, awaited until its scene's game has started it. Minigame() is
    // then empty; HoMinigame() answers it.
    bool OpenHoPuzzle(const std::string& node, int tileX, int tileY, const std::string& minigamePath, int page = 1);
    std::shared_ptr<CHoMinigameBase> HoMinigame() const;
    // The same through the game: into the garden, the hall and the workshop, whose workbench
    // (its centre) opens the node. After a save and reload the road starts where the saved
    // game resumes, the workshop.
    bool OpenWorkbench(const std::string& node, int benchX, int benchY, const std::string& minigamePath);
    // The road only as far as the page of tiles (1 to 4), shown.
    bool OpenPuzzlesPage(int page);
    std::shared_ptr<CBaseMinigame> Minigame() const;
    // Triggers as "trigger <name>", events as their names.
    const std::vector<std::string>& Log() const;
    // Closes the game, which writes the content's save (the Extras' or the chapter's), starts
    // it again and reopens the puzzle; false as the openers.
    bool SaveAndReload();
    // The frame against tests/data/puzzles/<name>.png (VELTO_WRITE_GOLDENS=1 writes it).
    void ExpectFrame(const std::string& name);
    // The colour of the frame's pixel (red, green, blue), read back from the device.
    std::array<int, 3> PixelAt(int x, int y);
    // Expects a pixel (as PixelAt reads it) to be the colour 0xRRGGBB within a tolerance.
    static void ExpectColour(const std::array<int, 3>& pixel, int rgb, int tolerance = 6);
    // The HUD's skip button; empty without a HUD or its button.
    std::shared_ptr<CWidget> SkipButton() const;
    // Waits until the HUD's skip button takes input, then clicks it at its centre; false
    // when it never does.
    bool Skip();
    // The music turned down and every sound stopped, then two frames: a sound heard after it is
    // what the input after it started.
    void Hush();
    // The scene's "Reset" button at its centre.
    void Reset(int x, int y) { Click(x, y); }
    // A point the solve clicks next, named for the messages.
    struct SMove {
        SMove() = default;
        SMove(std::string named, int atX, int atY) : what(std::move(named)), x(atX), y(atY) {}
        std::string what;
        int x = 0;
        int y = 0;
        // A move that is more than a click (a drag, a held button) plays itself here.
        std::function<void()> play;
    };
    // Clicks the solve's next move on the live board until the minigame finishes, closing the
    // game and opening the puzzle again on the frame of the first click, while that move runs;
    // next answers false when the board holds no move left, and the board must then finish.
    // A move comes to rest within restFrames.
    void SolveWithAReloadMidMove(const std::function<bool(SMove&)>& next, const std::function<bool()>& moving,
                                 int restFrames = 30);

private:
    bool StartOrSkip();
    static void RecordSkip(const std::string& reason);
    // A failure naming the step when it was not reached.
    bool Step(bool reached, const std::string& step);
    bool WalkToPage();
    bool WalkToPuzzle();
    bool WalkToWorkbench(bool resumed);
    bool AwaitMinigame();
    void Watch();

    std::string node_;
    int tileX_ = 0;
    int tileY_ = 0;
    int page_ = 1;
    std::string minigamePath_;
    bool inGame_ = false;
    bool hoMinigame_ = false;
};

}  // namespace Velto::Test
