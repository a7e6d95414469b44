// Replays a script of input against the game: the real application on SDL's offscreen driver
// (OpenGL on Mesa, the null audio device), on the data beside this program like the game's,
// with the player's profile folder inside the output folder. Every tick lasts exactly 1/60 s,
// rand() and the GUIDs of objects made at run time start from the seed (the GUIDs from the
// seed and the files the profile folder holds at the start), background work runs on the
// thread that asks for it, and the sound device plays on a clock of ticks, so two runs of a
// script on the same profile folder give the same frames and the same saved game.
// "capture <name>" writes the frame of that tick as <name>.png; the other ticks' frames are
// drawn without their pixels (VELTO_DRAW_EVERY_FRAME=1 keeps them).
//
//   velto_replay [--quiet] [--mix] <script> <output folder> <seed>
//
// The engine's warnings and errors go to stderr, each with its source line and the object it
// concerns; --quiet drops them. --mix writes what the sound device mixed over the whole run into
// <output folder>/mix.raw: interleaved stereo 16-bit little-endian samples at the device's rate.
// Exit codes: the game's own; 2 for bad arguments or a bad script (nothing is written then);
// 3 when the script captures frames and there is no OpenGL 3.3 device to read them from.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "app/application.h"
#include "app/kyve_engine.h"
#include "app/replay/capture_png.h"
#include "app/replay/replay_script.h"
#include "audio/ds_audio_system.h"
#include "core/async_task.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/random.h"
#include "core/utf8.h"
#include "game/project/project_game_content.h"
#include "gfx/frame_pixels.h"
#include "gfx/gfx_renderer.h"
#include "platform/com/com.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

constexpr int kTicksPerSecond = 60;

class Replay {
public:
    Replay(SReplayScript script, fs::path output)
        : script_(std::move(script)), output_(std::move(output)), lastTick_(LastTickOf(script_)) {}

    static std::int64_t Counter(void* context) { return static_cast<Replay*>(context)->counter_; }

    bool WriteMixTo(const fs::path& file) {
        mix_.open(file, std::ios::binary | std::ios::trunc);
        return mix_.is_open();
    }

    bool HasCaptures() const {
        for (const SReplayEvent& event : script_.events)
            if (event.verb == EReplayVerb::Capture)
                return true;
        return false;
    }

    // The last tick the script needs: its end, or the tick of its last event.
    static int LastTickOf(const SReplayScript& script) {
        for (const SReplayEvent& event : script.events)
            if (event.verb == EReplayVerb::End)
                return event.tick;
        return script.events.empty() ? 0 : script.events.back().tick;
    }

    void Attach(Application& application) {
        application_ = &application;
        application.SetTickObserver([this](int tick) { AfterTick(tick); });
        PushInput(0);
    }

    bool Failed() const { return failed_; }

private:
    // The input of a tick goes into SDL's queue before the tick, and the loop's message pump
    // takes it through the window's messages.
    void PushInput(int tick) {
        HWND window = application_->GetWindowHandle();
        for (; next_ < script_.events.size() && script_.events[next_].tick <= tick; ++next_) {
            const SReplayEvent& event = script_.events[next_];
            bool pushed = true;
            switch (event.verb) {
            case EReplayVerb::Move: pushed = PushMouseMotionEvent(window, event.x, event.y, false); break;
            case EReplayVerb::Press:
            case EReplayVerb::Release:
                pushed = PushMouseButtonEvent(window, event.button, event.verb == EReplayVerb::Press, 1, event.x,
                                              event.y);
                break;
            case EReplayVerb::Wheel: pushed = PushMouseWheelEvent(window, event.wheel); break;
            case EReplayVerb::Key:
            case EReplayVerb::KeyUp:
                pushed = PushNamedKeyEvent(window, event.text.c_str(), event.verb == EReplayVerb::Key);
                break;
            case EReplayVerb::Text: pushed = PushTextInputEvent(window, event.text.c_str()); break;
            case EReplayVerb::Capture:
            case EReplayVerb::End: pending_.push_back(&event); break;
            }
            if (!pushed)
                std::fprintf(stderr, "velto_replay: line %d: SDL refused the event\n", event.line);
        }
        // Only the frames the script captures are drawn with their pixels.
        bool capture = false;
        for (const SReplayEvent* event : pending_)
            capture = capture || event->verb == EReplayVerb::Capture;
        SetWindowPixels(capture);
    }

    void AfterTick(int tick) {
        bool end = tick >= lastTick_;
        for (const SReplayEvent* event : pending_) {
            if (event->verb == EReplayVerb::Capture)
                Capture(event->text);
            else
                end = true;
        }
        pending_.clear();
        if (end) {
            // The window's close button, through SDL's queue and the window's messages.
            if (!closing_ && application_->GetWindowHandle() &&
                !PushWindowCloseEvent(application_->GetWindowHandle())) {
                std::fprintf(stderr, "velto_replay: SDL refused the window's close\n");
                PostMessageW(application_->GetWindowHandle(), WM_CLOSE, 0, 0);
            }
            closing_ = true;
            return;
        }
        counter_ = tick + 1;
        SetMillisecondsOverride(static_cast<std::uint32_t>(counter_ * 1000 / kTicksPerSecond));
        // The sound device's clock moves with the ticks: its frames up to the next tick's time.
        if (const std::int64_t rate = GetAudioOutputRate(); rate > 0) {
            const std::int64_t frames = counter_ * rate / kTicksPerSecond;
            const auto count = static_cast<std::uint32_t>(frames - audioFrames_);
            if (mix_.is_open()) {
                mixed_.resize(std::size_t{count} * 2);
                AdvanceAudioClock(count, mixed_.data());
                mix_.write(reinterpret_cast<const char*>(mixed_.data()),
                           static_cast<std::streamsize>(mixed_.size() * sizeof(std::int16_t)));
            } else {
                AdvanceAudioClock(count);
            }
            audioFrames_ = frames;
        }
        PushInput(tick + 1);
    }

    void Capture(const std::string& name) {
        const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
        auto* target = renderer ? dynamic_cast<cD3D9RenderTarget*>(renderer->GetDefaultRenderTarget().get()) : nullptr;
        const int width = target ? target->GetWidth() : 0;
        const int height = target ? target->GetHeight() : 0;
        std::vector<std::uint8_t>& pixels = pixels_;
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
        if (!target || pixels.empty() || !target->ReadPixels(pixels.data(), static_cast<int>(pixels.size()))) {
            std::fprintf(stderr, "velto_replay: capture %s: no frame to read back\n", name.c_str());
            failed_ = true;
            return;
        }
        const std::string path = (output_ / (name + ".png")).string();
        // The back buffer reads as BGRX.
        if (!WriteCapturePng(path, width, height, pixels.data(), captureBuffers_)) {
            std::fprintf(stderr, "velto_replay: capture %s: %s cannot be written\n", name.c_str(), path.c_str());
            failed_ = true;
        }
    }

    SReplayScript script_;
    fs::path output_;
    int lastTick_ = 0;
    Application* application_ = nullptr;
    std::size_t next_ = 0;
    std::vector<const SReplayEvent*> pending_;
    std::int64_t counter_ = 0;
    std::int64_t audioFrames_ = 0;
    std::ofstream mix_;
    std::vector<std::int16_t> mixed_;
    std::vector<std::uint8_t> pixels_;
    SCapturePngBuffers captureBuffers_;
    bool closing_ = false;
    bool failed_ = false;
};

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool ParseSeed(const std::string& text, std::uint32_t& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Where the run's GUIDs start: the seed, moved on by every file of the profile folder when it
// holds any. A run that goes on from an earlier run's saves would otherwise hand its new
// objects the GUIDs of objects in those saves, and a reference to one of them would find the
// other (a slot of the bar taking a saved tile for its picture).
std::uint64_t GuidSequenceStart(std::uint32_t seed, const fs::path& profiles) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator walk(profiles, error), end; !error && walk != end; walk.increment(error))
        if (walk->is_regular_file(error))
            files.push_back(walk->path());
    if (files.empty())
        return seed;
    std::sort(files.begin(), files.end());
    // FNV-1a, 64 bits, over each file's name within the folder and its bytes.
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](const std::string& bytes) {
        for (const char byte : bytes)
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        hash = (hash ^ 0xFFu) * 1099511628211ull;
    };
    for (const fs::path& file : files) {
        std::string bytes;
        add(file.lexically_relative(profiles).generic_string());
        if (ReadFile(file.string(), bytes))
            add(bytes);
    }
    return seed ^ hash;
}

bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

int Run(int argc, char** argv) {
    bool quiet = false;
    bool mix = false;
    for (; argc > 1 && (std::string(argv[1]) == "--quiet" || std::string(argv[1]) == "--mix"); --argc, ++argv)
        (std::string(argv[1]) == "--quiet" ? quiet : mix) = true;
    if (argc != 4) {
        std::fprintf(stderr, "usage: velto_replay [--quiet] [--mix] <script> <output folder> <seed>\n");
        return 2;
    }
    if (!quiet)
        SetLogSink(MakeStderrLogSink("velto_replay", LogWarning));
    const std::string scriptFile = argv[1];
    std::string text;
    if (!ReadFile(scriptFile, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", scriptFile.c_str());
        return 2;
    }
    std::uint32_t seed = 0;
    if (!ParseSeed(argv[3], seed)) {
        std::fprintf(stderr, "velto_replay: malformed seed \"%s\"\n", argv[3]);
        return 2;
    }
    SReplayScript script;
    std::string error;
    if (!ParseReplayScript(text, scriptFile, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    std::error_code pathError;
    const fs::path output = fs::absolute(argv[2], pathError);
    // The profile folder and the instance lock are the run's own, so replays run side by side.
    if (pathError || !MakeFolder(output / "data") || !MakeFolder(output / "run")) {
        std::fprintf(stderr, "velto_replay: the output folder %s cannot be made\n", argv[2]);
        return 2;
    }
    chmod((output / "run").c_str(), 0700);
    setenv("XDG_DATA_HOME", (output / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (output / "run").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game's data and settings beside this program, read as the game reads them.
    SetModulePathOverride(GetProgramDirectory() + u"velto_game");

    FixEngineRandSeed(seed);
    EngineSeedRand(seed);
    SetGuidSequence(GuidSequenceStart(seed, output / "data"));
    SetBackgroundWorkInline(true);
    SetAudioOnManualClock(true);
    SetMillisecondsOverride(0);
    Replay replay(std::move(script), output);
    if (mix && !replay.WriteMixTo(output / "mix.raw")) {
        std::fprintf(stderr, "velto_replay: %s cannot be written\n", (output / "mix.raw").c_str());
        return 2;
    }
    SetPlayClock([&replay] {
        return static_cast<std::uint32_t>(Replay::Counter(&replay) * 1000 / kTicksPerSecond);
    });

    int exitCode = -1;
    {
        auto application =
            std::make_shared<Application>(CreateKyveEngine(), FrameTimer(&Replay::Counter, &replay, kTicksPerSecond));
        if (!application->Init(nullptr, u""))
            return -1;
        const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
        if (replay.HasCaptures() && (!renderer || renderer->GetRendererType() != 0)) {
            std::fprintf(stderr, "velto_replay: no OpenGL 3.3 device, so no frame can be captured\n");
            return 3;
        }
        replay.Attach(*application);
        exitCode = application->Run();
    }
    SetPlayClock(nullptr);
    if (replay.Failed())
        return 3;
    return exitCode;
}

} // namespace
} // namespace Velto

int main(int argc, char** argv) { return Velto::Run(argc, argv); }
