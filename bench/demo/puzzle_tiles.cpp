// The Extras' Puzzles page as a player meets it, through the real program's road
// (tests/support/demo_game.h): every tile of every page clicked by SDL mouse events, and back
// to the page by the puzzle's arrow. A tile's time is the wall time from the click's event to
// the end of the first frame that draws the tile's scene (its update, its render with pixels
// through the Direct3D 9 back end over OpenGL on Mesa llvmpipe, and the present): the stall
// the player feels. The game's jobs run on their workers as in play, and no picture comes
// from the test fixtures' decode memo: each is decoded as the game decodes it.
// First each tile is opened as the first click of a new game, in a process of its own
// (forked from this one before it starts any game, so nothing the game decoded, loaded or
// compiled is there yet), three games each and its time the median. Then one game walks every
// tile three rounds, entering the puzzles' content anew at each click (the way back leaves
// it), a tile's time the median of its rounds. Prints every tile's time to stderr, slowest
// first, with its update and render apart; the goal is on the worst of both. No ratio:
// nothing else opens these scenes.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/ds_audio_system.h"
#include "core/clock.h"
#include "game/project/project_nodes.h"
#include "gfx/frame_pixels.h"
#include "game/zoom/scene_switchers.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_copy.h"
#include "support/demo_game.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The Extras' "Puzzles" button; the pages' arrows to the next and the previous page; every
// puzzle scene's arrow back to the Extras.
constexpr int kPuzzlesX = 928, kPuzzlesY = 696;
constexpr int kNextPageX = 844, kNextPageY = 586;
constexpr int kPreviousPageX = 132 + 16 + 32, kPreviousPageY = 60 + 504 + 22;
constexpr int kBackX = 64, kBackY = 704;
// New games for each tile's first click, and walks of every tile in one game.
constexpr int kRounds = 3;
// A new game's process that has not clicked its tile by then is stuck.
constexpr unsigned kFirstClickSeconds = 120;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's CPU time, milliseconds: what a loaded machine's waits leave out.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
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
    double cpu = 0;
};

class TileDriver final : public Test::DemoGame {
public:
    // The program's jobs run on their workers, as in play (DemoGame's frames wait for a
    // content's running job before the next frame); every picture is decoded as the game does.
    TileDriver() {
        backgroundInline_ = false;
        pictureDecodeMemo_ = false;
    }
    void TestBody() override {}
    bool Open() {
        SetUp();
        return !testing::Test::HasFatalFailure() && Start() && ToThePage();
    }
    void Close() { TearDown(); }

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
        double cpuStart = ThreadCpuMs();
        if (!PushMouseButtonEvent(host_.window, 1, true, 1, tile.x, tile.y))
            return -1;
        update_ = render_ = 0;
        TimedFrame(update_, render_);
        if (Current() != tile.node) {
            start = std::chrono::steady_clock::now();
            cpuStart = ThreadCpuMs();
            update_ = render_ = 0;
            if (!PushMouseButtonEvent(host_.window, 1, false, 1, tile.x, tile.y))
                return -1;
            for (int frame = 0; frame < 80 && Current() != tile.node; ++frame)
                TimedFrame(update_, render_);
        }
        const double ms = Since(start);
        cpu_ = ThreadCpuMs() - cpuStart;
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

    // The last timed click's updates and renders, and the main thread's CPU time over it,
    // milliseconds.
    double update_ = 0;
    double render_ = 0;
    double cpu_ = 0;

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
        std::fprintf(stderr, "  %8.1f  (update %6.1f, render %6.1f, main thread's CPU %6.1f)  %-24s %s\n", tile.ms,
                     tile.update, tile.render, tile.cpu,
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
    tile.cpu = driver.cpu_;
    if (tile.ms >= 0 && driver.BackToTheExtras())
        return true;
    state.SkipWithError(("the tile " + tile.name + " did not open its scene and lead back").c_str());
    return false;
}

// What a new game's process sends back: the page's tile count and the tile's first click.
struct SFirstClick {
    int tiles = -1;
    char name[64] = {};
    char node[64] = {};
    double ms = -1;
    double update = 0;
    double render = 0;
    double cpu = 0;
};

// In the new process: a game to the Puzzles page, and its first click on the tile.
SFirstClick FirstClickOf(std::size_t index) {
    SFirstClick click;
    auto driver = std::make_unique<TileDriver>();
    if (driver->Open()) {
        const std::vector<Tile> tiles = driver->Tiles();
        click.tiles = static_cast<int>(tiles.size());
        if (index < tiles.size()) {
            Tile tile = tiles[index];
            std::snprintf(click.name, sizeof(click.name), "%s", tile.name.c_str());
            std::snprintf(click.node, sizeof(click.node), "%s", tile.node.c_str());
            click.ms = driver->OpenTimed(tile);
            click.update = driver->update_;
            click.render = driver->render_;
            click.cpu = driver->cpu_;
        }
    }
    driver->Close();
    return click;
}

// The tile's first click in a process forked from this one; empty, or how that process failed
// to report one.
std::string ForkedFirstClick(std::size_t index, SFirstClick& out) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return "no fork";
    }
    if (child == 0) {
        close(ends[0]);
        alarm(kFirstClickSeconds);
        const SFirstClick click = FirstClickOf(index);
        const bool sent = write(ends[1], &click, sizeof(click)) == static_cast<ssize_t>(sizeof(click));
        // The parent's benchmark state, streams and exit handlers are not the child's to run.
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&out);
    while (got < sizeof(out)) {
        const ssize_t count = read(ends[0], bytes + got, sizeof(out) - got);
        if (count <= 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return "its process was lost";
    if (WIFSIGNALED(status))
        return "its process ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof(out))
        return "its process exited " + std::to_string(WEXITSTATUS(status)) + " with no report";
    if (out.tiles <= 0)
        return "its game did not reach the Puzzles page";
    return std::string();
}

// A fork copies only the calling thread: the process must have no other yet.
bool SingleThreaded() {
    std::error_code error;
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task", error);
    return !error && std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)) == 1;
}

// Each tile's first click in new games, the median of kRounds: false with the run's error.
bool FirstClicks(benchmark::State& state, std::vector<Tile>& out) {
    if (!SingleThreaded()) {
        state.SkipWithError("the benchmark's process runs other threads before the new games fork");
        return false;
    }
    {
        // The fixture's copy of demo/ with its fonts, prepared once here for every new game.
        Test::TempDir scratch;
        if (const std::string error = Test::CopyDemoWithFonts(scratch.Path()); !error.empty()) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    // The first new game tells how many tiles there are.
    std::vector<Samples> clicks(1);
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t index = 0; index < clicks.size(); ++index) {
            SFirstClick click;
            if (const std::string failed = ForkedFirstClick(index, click); !failed.empty()) {
                state.SkipWithError(("the new game for tile " + std::to_string(index) + ": " + failed).c_str());
                return false;
            }
            if (click.ms < 0) {
                state.SkipWithError((std::string("a new game's first click on ") + click.name + " did not open it").c_str());
                return false;
            }
            clicks.resize(static_cast<std::size_t>(click.tiles));
            Tile tile;
            tile.name = click.name;
            tile.node = click.node;
            tile.ms = click.ms;
            tile.update = click.update;
            tile.render = click.render;
            tile.cpu = click.cpu;
            clicks[index].rounds.push_back(tile);
        }
    for (const Samples& samples : clicks)
        out.push_back(samples.Median());
    return !out.empty();
}

double Worst(const std::vector<Tile>& tiles) {
    double worst = 0;
    for (const Tile& tile : tiles)
        worst = std::max(worst, tile.ms);
    return worst;
}

double Mean(const std::vector<Tile>& tiles) {
    double sum = 0;
    for (const Tile& tile : tiles)
        sum += tile.ms;
    return tiles.empty() ? 0.0 : sum / static_cast<double>(tiles.size());
}

void BM_PuzzleTileOpening(benchmark::State& state) {
    std::vector<Tile> firstClicks;
    std::vector<Tile> tiles;
    for (auto _ : state) {
        // The new games fork before this process starts one of its own.
        if (!FirstClicks(state, firstClicks))
            return;
        auto driver = std::make_unique<TileDriver>();
        if (!driver->Open()) {
            state.SkipWithError("the demo's Puzzles page was not reached");
            return;
        }
        const std::vector<Tile> pageTiles = driver->Tiles();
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
        driver->Close();
        for (const Samples& samples : walk)
            tiles.push_back(samples.Median());
    }
    PrintTiles("Each tile as a new game's first click, the median of its games", firstClicks);
    PrintTiles("Every tile in turn on one game, the median of its rounds", tiles);
    state.counters["worst_ms"] = std::max(Worst(tiles), Worst(firstClicks));
    state.counters["first_click_worst_ms"] = Worst(firstClicks);
    state.counters["first_click_mean_ms"] = Mean(firstClicks);
    state.counters["walk_worst_ms"] = Worst(tiles);
    state.counters["walk_mean_ms"] = Mean(tiles);
    state.counters["tiles"] = static_cast<double>(firstClicks.size());
}

BENCHMARK(BM_PuzzleTileOpening)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace Velto
