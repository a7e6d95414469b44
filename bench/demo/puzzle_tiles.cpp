// The Extras' Puzzles page as a player meets it, through the real program's road
// (tests/support/demo_game.h): every tile of every page clicked in turn by SDL mouse events,
// and back to the page by the puzzle's arrow. A tile's time is the wall time from the click's
// event to the end of the first frame that draws the tile's scene (its update, its render
// with pixels through the Direct3D 9 back end over OpenGL on Mesa llvmpipe, and the present):
// the stall the player feels. Every click enters the puzzles' content anew (the way back
// leaves it); the game's jobs run on their workers as in play. The walk goes three rounds and
// a tile's time is its median; then the walk's slowest tiles are each opened as the first
// click of a new game, three games each. Prints every tile's time to stderr, slowest first,
// with its update and render apart; the goal is on the worst. No ratio: nothing else opens
// these scenes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/ds_audio_system.h"
#include "core/clock.h"
#include "game/project/project_nodes.h"
#include "gfx/frame_pixels.h"
#include "game/zoom/scene_switchers.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_game.h"

namespace Velto {
namespace {

// The Extras' "Puzzles" button; the pages' arrows to the next and the previous page; every
// puzzle scene's arrow back to the Extras.
constexpr int kPuzzlesX = 928, kPuzzlesY = 696;
constexpr int kNextPageX = 844, kNextPageY = 586;
constexpr int kPreviousPageX = 132 + 16 + 32, kPreviousPageY = 60 + 504 + 22;
constexpr int kBackX = 64, kBackY = 704;
// The slowest tiles of the walk, opened again as a new game's first click.
constexpr std::size_t kFirstClickTiles = 5;
// Walks of every tile, and new games for each slow tile.
constexpr int kRounds = 3;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Tile {
    std::string name;
    std::string node;
    int page = 1;
    int x = 0;
    int y = 0;
    double ms = 0;
    double update = 0;
    double render = 0;
};

class TileDriver final : public Test::DemoGame {
public:
    // The program's jobs run on their workers, as in play (DemoGame's frames wait for a
    // content's running job before the next frame).
    TileDriver() { backgroundInline_ = false; }
    void TestBody() override {}
    bool Open() {
        SetUp();
        return !testing::Test::HasFatalFailure() && Start() && ToThePage();
    }
    void Close() { TearDown(); }
    bool Again() {
        if (!Restart())
            return false;
        return ToThePage();
    }

    // Every tile of every page: the minigame switchers of each page panel, in order.
    std::vector<Tile> Tiles() const {
        std::vector<Tile> tiles;
        for (int page = 1;; ++page) {
            const auto panel = Find<CHierarchyObject>(PanelName(page));
            if (!panel)
                break;
            for (std::size_t index = 0; index < panel->GetChildCount(); ++index) {
                const auto switcher = DynamicCast<CMinigameSwitcher>(panel->GetChild(index));
                const std::shared_ptr<CProject_Hierarchy> target = switcher ? switcher->GetTargetHierarchy() : nullptr;
                if (!target)
                    continue;
                Tile tile;
                tile.name = switcher->GetName();
                tile.node = target->GetName();
                tile.page = page;
                tile.x = 132 + static_cast<int>(switcher->GetPosition().x) + 48;
                tile.y = 60 + static_cast<int>(switcher->GetPosition().y) + 36;
                tiles.push_back(tile);
            }
        }
        return tiles;
    }

    // DemoGame::Frame with its update and its render (the present included) timed apart.
    void TimedFrame(double& outUpdate, double& outRender) {
        Pump();
        clock_ += 50;
        SetMillisecondsOverride(clock_);
        const auto updateStart = std::chrono::steady_clock::now();
        project_->Update(0.05);
        outUpdate += Since(updateStart);
        const auto renderStart = std::chrono::steady_clock::now();
        project_->Render();
        outRender += Since(renderStart);
        if (const std::uint32_t rate = GetAudioOutputRate(); rate > 0) {
            const std::uint64_t due = static_cast<std::uint64_t>(clock_) * rate / 1000;
            if (due > audioFrames_)
                AdvanceAudioClock(static_cast<std::uint32_t>(due - audioFrames_));
            audioFrames_ = due;
        }
    }

    // The click on the tile: milliseconds from the event that switches to the end of the
    // first frame of the tile's scene; negative when the scene never showed.
    double OpenTimed(const Tile& tile) {
        if (!ShowPage(tile.page))
            return -1;
        MoveTo(tile.x, tile.y);
        auto start = std::chrono::steady_clock::now();
        if (!PushMouseButtonEvent(host_.window, 1, true, 1, tile.x, tile.y))
            return -1;
        update_ = render_ = 0;
        TimedFrame(update_, render_);
        if (Current() != tile.node) {
            start = std::chrono::steady_clock::now();
            update_ = render_ = 0;
            if (!PushMouseButtonEvent(host_.window, 1, false, 1, tile.x, tile.y))
                return -1;
            for (int frame = 0; frame < 80 && Current() != tile.node; ++frame)
                TimedFrame(update_, render_);
        }
        const double ms = Since(start);
        return Current() == tile.node ? ms : -1;
    }

    // From the puzzle by its arrow to the Extras.
    bool BackToTheExtras() {
        Settle();
        Click(kBackX, kBackY);
        if (!FramesUntil([&] { return Current() == "DExtras"; }, 80))
            return false;
        Settle();
        return true;
    }

    // The last timed click's updates and renders, milliseconds.
    double update_ = 0;
    double render_ = 0;

private:
    static std::string PanelName(int page) {
        return page == 1 ? std::string("Scene.Puzzles") : "Scene.Puzzles " + std::to_string(page);
    }
    int ShownPage() const {
        for (int page = 1; page <= 16; ++page)
            if (Shown(PanelName(page)))
                return page;
        return 0;
    }
    bool ToThePage() {
        if (!IntoTheExtras())
            return false;
        // Timed frames are drawn whole, as the player sees them.
        SetWindowPixels(true);
        return ShowPage(1);
    }
    bool ShowPage(int page) {
        if (ShownPage() == 0) {
            Click(kPuzzlesX, kPuzzlesY);
            if (!FramesUntil([&] { return ShownPage() != 0; }, 10))
                return false;
        }
        for (int guard = 0; guard < 16 && ShownPage() != page; ++guard) {
            const int from = ShownPage();
            Click(from < page ? kNextPageX : kPreviousPageX, from < page ? kNextPageY : kPreviousPageY);
            if (!FramesUntil([&] { return ShownPage() != from; }, 10))
                return false;
        }
        // The page's own frames are behind, the pointer's hover too.
        Frames(4);
        return ShownPage() == page;
    }
};

void PrintTiles(const char* what, std::vector<Tile> tiles) {
    std::sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.ms > b.ms; });
    std::fprintf(stderr, "%s (ms from the click to the first frame, slowest first):\n", what);
    for (const Tile& tile : tiles)
        std::fprintf(stderr, "  %8.1f  (update %6.1f, render %6.1f)  %-24s %s\n", tile.ms, tile.update, tile.render,
                     tile.node.c_str(), tile.name.c_str());
}

// The click's sample of each round whose time is the median.
struct Samples {
    std::vector<Tile> rounds;
    Tile Median() const {
        std::vector<Tile> sorted = rounds;
        std::sort(sorted.begin(), sorted.end(), [](const Tile& a, const Tile& b) { return a.ms < b.ms; });
        return sorted[sorted.size() / 2];
    }
};

// Opens the tile and goes back; false with the run's error when either does not happen.
bool OpenAndBack(benchmark::State& state, TileDriver& driver, Tile& tile) {
    tile.ms = driver.OpenTimed(tile);
    tile.update = driver.update_;
    tile.render = driver.render_;
    if (tile.ms >= 0 && driver.BackToTheExtras())
        return true;
    state.SkipWithError(("the tile " + tile.name + " did not open its scene and lead back").c_str());
    return false;
}

void BM_PuzzleTileOpening(benchmark::State& state) {
    auto driver = std::make_unique<TileDriver>();
    if (!driver->Open()) {
        state.SkipWithError("the demo's Puzzles page was not reached");
        return;
    }
    const std::vector<Tile> pageTiles = driver->Tiles();
    std::vector<Tile> tiles;
    std::vector<Tile> firstClicks;
    for (auto _ : state) {
        // A busy machine stalls a frame now and then: each tile's time is its median of the rounds.
        std::vector<Samples> walk(pageTiles.size());
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t index = 0; index < pageTiles.size(); ++index) {
                Tile tile = pageTiles[index];
                if (!OpenAndBack(state, *driver, tile)) {
                    driver->Close();
                    return;
                }
                walk[index].rounds.push_back(tile);
            }
        for (const Samples& samples : walk)
            tiles.push_back(samples.Median());
        std::vector<Tile> slowest = tiles;
        std::sort(slowest.begin(), slowest.end(), [](const Tile& a, const Tile& b) { return a.ms > b.ms; });
        slowest.resize(std::min(slowest.size(), kFirstClickTiles));
        for (const Tile& slow : slowest) {
            Samples samples;
            for (int round = 0; round < kRounds; ++round) {
                Tile tile = slow;
                if (!driver->Again() || (tile.ms = driver->OpenTimed(tile)) < 0) {
                    state.SkipWithError(("a new game's first click on " + tile.name + " did not open it").c_str());
                    driver->Close();
                    return;
                }
                tile.update = driver->update_;
                tile.render = driver->render_;
                samples.rounds.push_back(tile);
            }
            firstClicks.push_back(samples.Median());
        }
    }
    driver->Close();
    PrintTiles("Every tile in turn on one game, the median of its rounds", tiles);
    PrintTiles("The slowest as a new game's first click, the median of its games", firstClicks);
    double worst = 0, sum = 0;
    for (const Tile& tile : tiles) {
        worst = std::max(worst, tile.ms);
        sum += tile.ms;
    }
    double worstFirst = 0;
    for (const Tile& tile : firstClicks)
        worstFirst = std::max(worstFirst, tile.ms);
    state.counters["worst_ms"] = std::max(worst, worstFirst);
    state.counters["walk_worst_ms"] = worst;
    state.counters["walk_mean_ms"] = tiles.empty() ? 0.0 : sum / static_cast<double>(tiles.size());
    state.counters["first_click_worst_ms"] = worstFirst;
    state.counters["tiles"] = static_cast<double>(tiles.size());
}

BENCHMARK(BM_PuzzleTileOpening)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace Velto
