// CMoviePanel2 playing real movies with a real soundtrack: WebM (VP8) and Ogg Theora clips
// made by ffmpeg, an Ogg Vorbis soundtrack made by sox, the soundtrack mixed by the audio
// layer on the manual output clock (so its play cursor moves exactly as far as the test
// says, with no sound card) and the movie drawn by the Direct3D 9 back end over OpenGL
// (headless on Mesa). At soundtrack times t the picture read back must be the frame that
// ffprobe times at t, give or take one frame.
#include "movie_sound_fixture.h"

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/Null/null_renderer.h"
#include "audio/audio2_device.h"
#include "audio/audio_device.h"
#include "core/av_sync_timer_interface.h"
#include "gfx/animated_element.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "io/kyve_image_parser.h"
#include "platform/win32/win32_window.h"
#include "support/audio_doubles.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/golden_frames.h"
#include "video/movie_source.h"
#include "video/yuv_to_rgb.h"
#include "widgets/movie_panel2.h"

#include <cstdlib>
#include <sstream>

namespace Velto::Test {
namespace movie_soundtrack_sync {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// One game frame at 60 Hz: 800 frames of the 48 kHz output.
constexpr DWORD kPassFrames = 800;
constexpr float kPassSeconds = 1.0f / 60.0f;
constexpr float kFrameSeconds = 1.0f / 25.0f;

class MovieSoundtrackSyncTest : public MovieSoundFixture {
protected:
    void SetUp() override {
        MovieSoundFixture::SetUp();
        host_.window = CreateSdlWindow("movie sync", kWidth, kHeight, false);
        host_.width = kWidth;
        host_.height = kHeight;
        if (!host_.window)
            GTEST_SKIP() << "no video driver";
        core.host = &host_;
        previousMaker_ = SetAudioSystemMaker([this](int) {
            auto system = ManualAudioSystem::Create();
            system_ = system;
            return std::shared_ptr<IAudioSystem>(system);
        });
        madeAudio_ = true;
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        CGfxRenderer::SetLowLevelFactory([](int type) -> std::shared_ptr<IRenderer> {
            if (type == 255)
                return std::make_shared<cNullRenderer>();
            return std::make_shared<cD3D9Renderer>();
        });
        core.imageParser = [this] { return std::make_shared<CKyveImageParser>(images_); };
        gfx_ = CreateGfxRenderer(&host_, &core, 0, false);
        ASSERT_TRUE(gfx_);
        if (!gfx_->GetRenderer() || gfx_->GetRenderer()->GetRendererType() != 0)
            GTEST_SKIP() << "no OpenGL 3.3 device";
        gfx_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        scene_ = gfx_->CreateScene2D();
        // The panels make their images on the real renderer from here on.
        SetGfxRenderer(gfx_);
        InstallAnimatedElementFactory();
    }
    void TearDown() override {
        if (panel_)
            panel_->Destroy();
        panel_.reset();
        sounds->StopAllSounds();
        core.audio = nullptr;
        if (madeAudio_) {
            DestroyAudioDevice();
            SetAudioSystemMaker(previousMaker_);
        }
        SetAnimatedElementFactory(nullptr);
        SetGfxRenderer(nullptr);
        scene_.reset();
        if (gfx_)
            gfx_->Shutdown();
        gfx_.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
        core.host = nullptr;
        if (host_.window)
            DestroyWindow(host_.window);
        MovieSoundFixture::TearDown();
    }

    std::string ToolOutput(const std::string& command) {
        const std::string out = movies_.File("tool.out");
        EXPECT_EQ(RunTool(command + " > '" + out + "'"), 0) << command;
        return ReadFileBytes(out);
    }

    // The clip, ffmpeg's yuv420p decode of it and ffprobe's time of each frame.
    bool MakeClip(const std::string& name, const std::string& codec) {
        const std::string quiet = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
        const std::string path = movies_.File(name);
        // One encoder thread: the frames must not depend on the machine.
        if (RunTool(quiet + "-f lavfi -i testsrc=size=256x192:rate=25 -t 2 -threads 1 " + codec + " '" + path +
                    "'") != 0 ||
            RunTool(quiet + "-i '" + path + "' -vsync 0 -f rawvideo -pix_fmt yuv420p '" + path + ".yuv'") != 0)
            return false;
        yuv_ = ReadFileBytes(path + ".yuv");
        std::istringstream times(ToolOutput("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of "
                                            "csv=p=0 '" +
                                            path + "'"));
        frameTimes_.clear();
        for (std::string line; std::getline(times, line);)
            if (!line.empty())
                frameTimes_.push_back(std::strtof(line.c_str(), nullptr));
        return !yuv_.empty() && !frameTimes_.empty();
    }

    // The frame ffprobe times at t: the last one whose time is not after t.
    int FrameAt(float t) const {
        int frame = 0;
        for (int k = 0; k < static_cast<int>(frameTimes_.size()); ++k)
            if (frameTimes_[k] <= t + 1e-4f)
                frame = k;
        return frame;
    }

    // Frame k of ffmpeg's decode through the engine's converter, as R, G, B, 255.
    std::vector<std::uint8_t> ReferenceFrame(int k) const {
        const std::size_t lumaSize = static_cast<std::size_t>(kWidth) * kHeight;
        const std::size_t frameSize = lumaSize * 3 / 2;
        if (k < 0 || yuv_.size() < frameSize * (k + 1))
            return {};
        const auto* y = reinterpret_cast<const std::uint8_t*>(yuv_.data()) + frameSize * k;
        std::vector<std::uint8_t> bgra(lumaSize * 4);
        ConvertYuv420ToBgra(bgra.data(), y, y + lumaSize, y + lumaSize + lumaSize / 4, kWidth, kHeight, kWidth,
                            kWidth / 2, kWidth * 4, YuvToRgbTable, false, false);
        std::vector<std::uint8_t> rgba(bgra.size());
        for (std::size_t i = 0; i < bgra.size(); i += 4) {
            rgba[i] = bgra[i + 2];
            rgba[i + 1] = bgra[i + 1];
            rgba[i + 2] = bgra[i];
            rgba[i + 3] = 255;
        }
        return rgba;
    }

    SFrame Render() {
        gfx_->AddScene(nullptr, nullptr, scene_);
        EXPECT_TRUE(gfx_->Update());
        return ReadFrame(dynamic_cast<cD3D9RenderTarget*>(gfx_->GetRenderer()->GetDefaultRenderTarget().get()));
    }

    // One game frame: the output clock and the sound manager, then the panel.
    void Pass() {
        if (const auto system = system_.lock())
            system->AdvanceAndUpdate(kPassFrames);
        sounds->Update(kPassSeconds);
        panel_->Update(kPassSeconds);
    }

    void ExpectMovieFollowsSoundtrack(const std::string& name, const std::string& codec);

    WindowHost host_;
    TempDir movies_;
    ScopedFolderAccess access_{movies_.Path()};
    FakeDataFiles images_;
    std::shared_ptr<CGfxRenderer> gfx_;
    std::shared_ptr<IGfxScene2D> scene_;
    std::weak_ptr<ManualAudioSystem> system_;
    AudioSystemMaker previousMaker_;
    bool madeAudio_ = false;
    std::shared_ptr<CMoviePanel2> panel_;
    std::string yuv_;
    std::vector<float> frameTimes_;
};

void MovieSoundtrackSyncTest::ExpectMovieFollowsSoundtrack(const std::string& name, const std::string& codec) {
    ASSERT_TRUE(MakeClip(name, codec)) << "ffmpeg could not make " << name;
    ASSERT_EQ(frameTimes_.size(), 50u) << name;
    ASSERT_EQ(RunTool("sox -n -r 44100 -c 2 '" + folder.Program() + "Game/st.ogg' synth 2 sine 440"), 0);
    Remap();
    ASSERT_TRUE(CreateAudioDevice(files, &core, 0));
    core.audio = GetAudioDevice();
    ASSERT_TRUE(core.audio);

    panel_ = Make<CMoviePanel2>("Movie");
    ASSERT_TRUE(panel_);
    panel_->SetWidth(static_cast<float>(kWidth));
    panel_->SetHeight(static_cast<float>(kHeight));
    ASSERT_TRUE(SetField(*panel_, "Soundtrack", std::string("Soundtrack.snd")));
    panel_->SetTexture(name);
    ASSERT_TRUE(panel_->GetImage()) << name;
    ASSERT_TRUE(scene_->AddObject(panel_->GetImage()));
    hierarchy->Activate();
    panel_->OnActivate();
    ASSERT_TRUE(panel_->GetImage()->IsActive());
    panel_->Play();
    const std::shared_ptr<IAVSyncTimer> timer = panel_->GetSyncTimer();
    ASSERT_TRUE(timer) << name << ": the soundtrack plays";
    ASSERT_TRUE(panel_->IsPlaying()) << name;

    int checked = 0;
    float last = 0.0f;
    for (int pass = 1; pass <= 114 && panel_->IsPlaying(); ++pass) {
        Pass();
        if (pass % 6 != 0)
            continue;
        const float t = timer->GetTime();
        const int expected = FrameAt(t);
        const SFrame frame = Render();
        ASSERT_EQ(frame.rgba.size(), static_cast<std::size_t>(kWidth) * kHeight * 4) << name;
        // Which of ffmpeg's frames around the expected one the picture is.
        int shown = -1;
        int best = 256;
        for (int k = expected - 3; k <= expected + 3; ++k) {
            const std::vector<std::uint8_t> reference = ReferenceFrame(k);
            if (reference.empty())
                continue;
            const int worst = Compare(frame.rgba, reference, kWidth).worst;
            if (worst < best) {
                best = worst;
                shown = k;
            }
        }
        EXPECT_LE(best, 2) << name << " at t = " << t << ": no frame within 3 of " << expected;
        EXPECT_LE(std::abs(shown - expected), 1)
            << name << " at t = " << t << ": frame " << shown << " shown, ffprobe times frame " << expected;
        EXPECT_GE(t, last) << name;
        last = t;
        ++checked;
    }
    EXPECT_EQ(checked, 19) << name << ": the movie played through its checks";
    EXPECT_NEAR(last, 1.9f, kFrameSeconds) << name << ": the soundtrack's clock ran with the game's";
}

TEST_F(MovieSoundtrackSyncTest, AWebmMovieShowsTheFrameFfprobeTimesAtTheSoundtracksTime) {
    ExpectMovieFollowsSoundtrack("clip.webm", "-c:v libvpx -b:v 1M -auto-alt-ref 0");
}

TEST_F(MovieSoundtrackSyncTest, AnOggTheoraMovieShowsTheFrameFfprobeTimesAtTheSoundtracksTime) {
    ExpectMovieFollowsSoundtrack("clip.ogv", "-c:v libtheora -pix_fmt yuv420p -q:v 8");
}

} // namespace
} // namespace movie_soundtrack_sync
} // namespace Velto::Test
