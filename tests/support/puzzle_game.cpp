/*
 * Drives the real game to a puzzle by clicks at fixed screen points, checking after each one that
 * the expected node or panel appeared before it goes on. An opener stores its target in members,
 * starts the game and walks the road; the reload repeats the walk from those members. Once the
 * minigame is up, a recorder object in the scene turns its triggers into lines of a log shared by
 * the process. Every step of the road reports through one function, so a walk stops at the first
 * step that fails.
 */
#include "support/puzzle_game.h"

#include <algorithm>

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/hud/hud.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto::Test {

namespace {

// Held outside the fixture because the recorder is created by class name inside the scene, or
// restored with it from a save, and so has no pointer to the test. The openers and SaveAndReload()
// clear it.
std::vector<std::string>& PuzzleLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes the minigame's triggers and events into the log.
class CPuzzleLogRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The function names registered here are the ones Watch() hands to ConnectTrigger(), so a
    // rename has to be made in both places.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = true;
        const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
            // AddFunction() stands before "&& ok" so that it still runs after an earlier failure;
            // the other way round, one failure would leave the later functions unregistered.
            ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
        };
        function(MakeFunctionDef("Started", &CPuzzleLogRecorder::Started));
        function(MakeFunctionDef("Stopped", &CPuzzleLogRecorder::Stopped));
        function(MakeFunctionDef("Finished", &CPuzzleLogRecorder::Finished));
        function(MakeFunctionDef("Skipped", &CPuzzleLogRecorder::Skipped));
        return ok;
    }

private:
    void Started() { PuzzleLog().push_back("trigger Minigame started"); }
    void Stopped() { PuzzleLog().push_back("trigger Minigame stopped"); }
    // SolveWithAReloadMidMove() counts this exact text.
    void Finished() { PuzzleLog().push_back("trigger Minigame finished"); }
    void Skipped() { PuzzleLog().push_back("trigger Minigame skipped"); }
};

VELTO_RTTI_CLASS(CPuzzleLogRecorder, CHierarchyObject, "CPuzzleLogRecorder", 0);

} // namespace

// Watch() creates the recorder from its class name, which works only once the class is registered.
void PuzzleGame::RegisterTestClasses() { CPuzzleLogRecorder::StaticClassInfo(); }

// The seed is fixed before the start, so that what the game draws from rand() while it starts
// repeats from run to run.
bool PuzzleGame::OpenPuzzle(const std::string& node, int tileX, int tileY, const std::string& minigamePath,
                            int page) {
    node_ = node;
    page_ = page;
    tileX_ = tileX;
    tileY_ = tileY;
    minigamePath_ = minigamePath;
    inGame_ = false;
    hoMinigame_ = false;
    PuzzleLog().clear();
    FixEngineRandSeed(kSeed);
    return StartOrSkip() && WalkToPuzzle();
}

bool PuzzleGame::OpenHoPuzzle(const std::string& node, int tileX, int tileY, const std::string& minigamePath,
                              int page) {
    node_ = node;
    page_ = page;
    tileX_ = tileX;
    tileY_ = tileY;
    minigamePath_ = minigamePath;
    inGame_ = false;
    // Sends AwaitMinigame() down its hidden-object branch, which returns without calling Watch();
    // no recorder is connected on this road.
    hoMinigame_ = true;
    PuzzleLog().clear();
    FixEngineRandSeed(kSeed);
    return StartOrSkip() && WalkToPuzzle();
}

std::shared_ptr<CHoMinigameBase> PuzzleGame::HoMinigame() const { return Find<CHoMinigameBase>(minigamePath_); }

bool PuzzleGame::OpenPuzzlesPage(int page) {
    // With no node, Step() names the Puzzles pages in its failure messages.
    node_.clear();
    page_ = page;
    inGame_ = false;
    PuzzleLog().clear();
    FixEngineRandSeed(kSeed);
    return StartOrSkip() && WalkToPage();
}

bool PuzzleGame::OpenWorkbench(const std::string& node, int benchX, int benchY, const std::string& minigamePath) {
    node_ = node;
    tileX_ = benchX;
    tileY_ = benchY;
    minigamePath_ = minigamePath;
    // Makes SaveAndReload() come back by the workbench instead of the Extras.
    inGame_ = true;
    hoMinigame_ = false;
    PuzzleLog().clear();
    FixEngineRandSeed(kSeed);
    return StartOrSkip() && WalkToWorkbench(false);
}

bool PuzzleGame::StartOrSkip() {
    if (Start())
        return true;
    // An empty reason means the start failed for something other than the device, and no skip is
    // recorded that could hide it.
    if (!NoDevice().empty())
        RecordSkip(NoDevice());
    return false;
}

// GTEST_SKIP() contains a return without a value, so it needs a void function of its own. It
// leaves only this function; the caller still has to return false to end the road.
void PuzzleGame::RecordSkip(const std::string& reason) { GTEST_SKIP() << reason; }

// The wait is an argument and has finished by the time this runs, so Current() in the message
// names the node where the game got stuck.
bool PuzzleGame::Step(bool reached, const std::string& step) {
    if (!reached)
        ADD_FAILURE() << "the road to " << (node_.empty() ? "the Puzzles pages" : node_) << " failed: " << step
                      << "; the current node is \"" << Current() << "\"";
    return reached;
}

// A new game has to pass the intro and the hall, while a saved one resumes in the workshop. Both
// roads meet at the click on the workbench.
bool PuzzleGame::WalkToWorkbench(bool resumed) {
    if (resumed) {
        // The menu's "Play" goes where the saved game left off.
        if (!Step(PastTheSplash(), "the splash never gave way to the main menu with an active profile"))
            return false;
        Click(646, 358);
        if (!Step(FramesUntil([&] { return Current() == "Workshop"; }),
                  "the main menu's \"Play\" at (646, 358) never resumed the saved game in the workshop"))
            return false;
        Settle();
    } else if (!Step(IntoTheWorkshop(),
                     "the road through the splash, the main menu, the garden's intro and the hall never "
                     "reached the lit workshop")) {
        return false;
    }
    Click(tileX_, tileY_);
    if (!Step(FramesUntil([&] { return Current() == node_; }, 80),
              "the workbench's click at (" + std::to_string(tileX_) + ", " + std::to_string(tileY_) +
                  ") never opened " + node_))
        return false;
    Settle();
    return AwaitMinigame();
}

bool PuzzleGame::WalkToPage() {
    if (!Step(PastTheSplash(), "the splash never gave way to the main menu with an active profile"))
        return false;
    Click(340, 664);
    if (!Step(FramesUntil([&] { return Current() == "DExtras"; }),
              "the main menu's \"Extras\" at (340, 664) never opened DExtras"))
        return false;
    Settle();
    // The "Puzzles" button shows the page of tiles.
    Click(kPuzzlesButtonX, kPuzzlesButtonY);
    if (!Step(FramesUntil([&] { return Shown("Scene.Puzzles"); }, 10),
              "the Extras' \"Puzzles\" button at (" + std::to_string(kPuzzlesButtonX) + ", " +
                  std::to_string(kPuzzlesButtonY) + ") never showed Scene.Puzzles"))
        return false;
    // Each page's arrow at the same place turns to the next page.
    for (int page = 2; page <= page_; ++page) {
        // Waiting for each panel before the next click matters because the arrows share one place:
        // a click too early would land on the arrow of the page being left. For page 3 the loop
        // clicks twice, awaiting "Scene.Puzzles 2" and then "Scene.Puzzles 3"; for page 1 it does
        // not run.
        Click(kNextPageX, kNextPageY);
        const std::string panel = "Scene.Puzzles " + std::to_string(page);
        if (!Step(FramesUntil([&] { return Shown(panel); }, 10),
                  "page " + std::to_string(page - 1) + "'s arrow at (" + std::to_string(kNextPageX) + ", " +
                      std::to_string(kNextPageY) + ") never showed " + panel))
            return false;
    }
    return true;
}

bool PuzzleGame::WalkToPuzzle() {
    if (!WalkToPage())
        return false;
    // Runs on every walk, so again after SaveAndReload(), not only on the first opening.
    OnPuzzlesPage();
    Click(tileX_, tileY_);
    if (!Step(FramesUntil([&] { return Current() == node_; }, 80),
              "the tile's click at (" + std::to_string(tileX_) + ", " + std::to_string(tileY_) + ") on page " +
                  std::to_string(page_) + " never opened " + node_))
        return false;
    Settle();
    return AwaitMinigame();
}

bool PuzzleGame::AwaitMinigame() {
    if (hoMinigame_) {
        const std::shared_ptr<CHoMinigameBase> minigame = HoMinigame();
        // A finished minigame counts as reached too, since a solved one restored from a save need
        // not become active again.
        return Step(minigame != nullptr, "the scene of " + node_ + " has no hidden-object minigame at " + minigamePath_) &&
               Step(FramesUntil([&] { return minigame->IsMinigameActive() || minigame->IsFinished(); }),
                    "the hidden-object minigame " + minigamePath_ + " never became active");
    }
    // A board its scene's hidden-object game loads as it starts comes a few frames after the
    // scene; a board of the scene's own file is there at once, and no frame passes.
    FramesUntil([&] { return Minigame() != nullptr; }, 30);
    // Looked up again after the wait, whose result is not used: if the board never came, this is
    // null and Step() reports it.
    const std::shared_ptr<CBaseMinigame> minigame = Minigame();
    if (!Step(minigame != nullptr, "the scene of " + node_ + " has no minigame at " + minigamePath_) ||
        !Step(FramesUntil([&] { return minigame->IsActive() || minigame->IsFinished(); }),
              "the minigame " + minigamePath_ + " never became active"))
        return false;
    // The recorder is connected only now, so on a first opening the log lacks triggers fired
    // before the board was seen active.
    Watch();
    return true;
}

// Adds at most one recorder to a scene. A second one would write each trigger twice and upset
// tests that count them.
void PuzzleGame::Watch() {
    const std::shared_ptr<CBaseMinigame> minigame = Minigame();
    const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
    // A scene restored from a save keeps the recorder and its connections.
    if (scene->FindObjectByPath("Puzzle log"))
        return;
    const std::shared_ptr<CHierarchyObject> recorder =
        scene->NewObject("Puzzle log", "CPuzzleLogRecorder", nullptr);
    ASSERT_TRUE(recorder);
    for (const auto& [trigger, function] : {std::pair{"Minigame started", "Started"},
                                            std::pair{"Minigame stopped", "Stopped"},
                                            std::pair{"Minigame finished", "Finished"},
                                            std::pair{"Minigame skipped", "Skipped"}})
        EXPECT_TRUE(minigame->ConnectTrigger(trigger, recorder, function, false)) << trigger;
}

// Searches by path on each call, so after a reload it gives the new game's board. A pointer kept
// from before the reload does not.
std::shared_ptr<CBaseMinigame> PuzzleGame::Minigame() const { return Find<CBaseMinigame>(minigamePath_); }

// Refers to the live log, which a reload empties; copy it to compare the lines from before and
// after.
const std::vector<std::string>& PuzzleGame::Log() const { return PuzzleLog(); }

// Stopping comes first because it writes the save the next start reads. The log is cleared between
// the start and the walk, so it drops the old game's lines but keeps those of the reopening.
bool PuzzleGame::SaveAndReload() {
    Stop();
    if (!StartOrSkip())
        return false;
    PuzzleLog().clear();
    return inGame_ ? WalkToWorkbench(true) : WalkToPuzzle();
}

// The callbacks must read the live board through Minigame() each time, because the first move is
// cut short by a reload. Whether the save kept that move or undid it, next is asked again and goes
// on from what the board shows. The limit of 60 moves ends a solve that gets nowhere, and the
// final check for a finished board then fails.
void PuzzleGame::SolveWithAReloadMidMove(const std::function<bool(SMove&)>& next,
                                         const std::function<bool()>& moving, int restFrames) {
    bool reloaded = false;
    for (int clicks = 0; clicks < 60 && Minigame() && !Minigame()->IsFinished(); ++clicks) {
        SMove move;
        // None left: the board finishes now, or a little later.
        if (!next(move))
            break;
        if (move.play)
            move.play();
        else
            Click(move.x, move.y);
        if (!reloaded) {
            // Proves that the reload really falls within a move; a move already at rest would test
            // nothing but a plain save.
            ASSERT_TRUE(moving()) << "closed while " << move.what << " moves";
            ASSERT_TRUE(SaveAndReload()) << Current();
            reloaded = true;
            ASSERT_TRUE(FramesUntil([&] { return !moving(); }, restFrames)) << "at rest on the reloaded board";
            // Skips the wait below, as the reloaded board has just come to rest.
            continue;
        }
        ASSERT_TRUE(FramesUntil([&] { return !moving(); }, restFrames)) << move.what << " never came to rest";
        Frames(2);
    }
    // Fails when next had no move at the very first call, for then no reload took place.
    ASSERT_TRUE(reloaded);
    ASSERT_TRUE(Minigame());
    // Some boards finish a second or two after their last move.
    EXPECT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 60)) << "solved on the reloaded game";
    // The reload cleared the log, so this counts the new game alone: the finish must be fired
    // there, and not twice.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger Minigame finished"), 1);
}

void PuzzleGame::ExpectFrame(const std::string& name) {
    project_->Render();
    ExpectGoldenFrame(ReadBack(), DataFile("puzzles/" + name + ".png"), dir_.File(name + ".rgba"), name, 3);
}

// Splits the colour by bytes: 0x3366CC expects 51, 102 and 204, and a tolerance of 6 accepts a red
// from 45 to 57.
void PuzzleGame::ExpectColour(const std::array<int, 3>& pixel, int rgb, int tolerance) {
    EXPECT_NEAR(pixel[0], (rgb >> 16) & 0xFF, tolerance);
    EXPECT_NEAR(pixel[1], (rgb >> 8) & 0xFF, tolerance);
    EXPECT_NEAR(pixel[2], rgb & 0xFF, tolerance);
}

std::array<int, 3> PuzzleGame::PixelAt(int x, int y) {
    project_->Render();
    const SFrame frame = ReadBack();
    // Four bytes a pixel, row after row: at a width of 1024, the pixel (10, 2) starts at (2 * 1024
    // + 10) * 4 = 8232. A negative coordinate wraps around here, but the check below rejects it
    // before the offset is used.
    const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    // x needs its own upper limit, because x equal to the width would still give a valid offset,
    // that of the next row's first pixel. A y that is too large shows in the buffer's size.
    if (x < 0 || y < 0 || x >= frame.width || at + 2 >= frame.rgba.size())
        return {-1, -1, -1};
    return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
}

std::shared_ptr<CWidget> PuzzleGame::SkipButton() const {
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    return hud ? hud->GetMgSkipButton() : nullptr;
}

// The music keeps playing at volume zero and is not turned up again afterwards. Without an engine
// core or a manager that part is left out, but the two frames still pass.
void PuzzleGame::Hush() {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<CMusicManager> music = core ? core->GetMusicManager() : nullptr)
        music->SetMusicVolume(0.0f);
    if (const std::shared_ptr<CSoundManager> sounds = core ? core->GetSoundManager() : nullptr)
        sounds->StopAllSounds();
    Frames(2);
}

bool PuzzleGame::Skip() {
    const std::shared_ptr<CWidget> button = SkipButton();
    // The button takes input once the minigame's skip time has run out.
    if (!button || !FramesUntil([&] { return button->IsVisible() && !button->IsNoInput(); }, kSkipWaitFrames))
        return false;
    // Half the size is added to the widget's local origin in world coordinates: an origin of (900,
    // 700) with a size of 80 by 40 is clicked at (940, 720).
    const vec2 origin = button->LocalToWorld(vec2{0.0f, 0.0f}, true);
    Click(static_cast<int>(origin.x + 0.5f * button->GetWidth()),
          static_cast<int>(origin.y + 0.5f * button->GetHeight()));
    // Says that the click was made, not that the minigame has been skipped; the caller waits for
    // that itself.
    return true;
}

}  // namespace Velto::Test
