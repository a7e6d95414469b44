// Movies and a stop-motion animation drawn by 2D images through the graphics
// renderer on the Direct3D 9 back end over the OpenGL device (headless on Mesa),
// read back from the main window. Movies are made by ffmpeg in the test and
// compared with ffmpeg's own decode of the same frame; the pictures composed
// over a background are compared with reviewed PNGs in tests/data/video.
// VELTO_WRITE_GOLDENS=1 writes the PNGs.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/animated_element.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "io/kyve_image_parser.h"
#include "movie_fixtures.h"
#include "platform/win32/win32_window.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/golden_frames.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"
#include "video/gfx_movie_panel.h"
#include "video/movie_source.h"
#include "video/yuv_to_rgb.h"

namespace Velto::Test {
namespace {

// The movies below are made at this same size, so a movie drawn over the whole target maps pixel
// to pixel and can be compared with a decode directly.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

// Eight frames of ffmpeg's test pattern at the target's size, with ffmpeg's decodes.
const SMovieFixtures& FullSizeMovies() {
    static const SMovieFixtures movies = [] {
        SMovieFixtures f;
        TempDir dir;
        const std::string pattern = "-f lavfi -i testsrc=size=256x192:rate=25 -frames:v 8 ";
        f.ok = MakeMovie(dir, "full.webm", pattern + "-c:v libvpx -b:v 1M -auto-alt-ref 0 ", f, true) &&
               MakeMovie(dir, "full.ogv", pattern + "-c:v libtheora -pix_fmt yuv420p -q:v 8 ", f, true);
        return f;
    }();
    return movies;
}

class MovieGoldenTest : public testing::Test {
protected:
    // A skip or a failed assertion leaves this early, yet TearDown still runs, which is why it
    // tests the renderer and the window before using them.
    void SetUp() override {
        host_.window = CreateSdlWindow("movies", kWidth, kHeight, false);
        host_.width = kWidth;
        host_.height = kHeight;
        if (!host_.window)
            GTEST_SKIP() << "no video driver";
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        // The factory is a static hook, so it is set before the renderer is created and cleared
        // again in TearDown.
        CGfxRenderer::SetLowLevelFactory([](int type) -> std::shared_ptr<IRenderer> {
            if (type == 255)
                return std::make_shared<cNullRenderer>();
            return std::make_shared<cD3D9Renderer>();
        });
        // The parser is made on demand from files_ and the lambda holds this, so the renderer must
        // not ask for one after the fixture is gone.
        core_.imageParser = [this] { return std::make_shared<CKyveImageParser>(files_); };
        renderer_ = CreateGfxRenderer(&host_, &core_, 0, false);
        ASSERT_TRUE(renderer_);
        // A renderer object alone is not enough: Render casts the default target to
        // cD3D9RenderTarget, so any other kind of low-level renderer skips the test.
        if (!renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            GTEST_SKIP() << "no OpenGL 3.3 device";
        renderer_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        scene_ = renderer_->CreateScene2D();
        InstallAnimatedElementFactory();
    }
    // Images and scene go before the renderer they came from, and the window it draws to goes
    // last. Both factories are reset so that nothing carries over into the next test.
    void TearDown() override {
        SetAnimatedElementFactory(nullptr);
        images_.clear();
        scene_.reset();
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
        if (host_.window)
            DestroyWindow(host_.window);
    }

    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // an image opens it.
        std::ofstream(dir_.File(name), std::ios::binary) << bytes;
    }
    void Picture(const std::string& arguments, const std::string& name) {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(RunTool("convert " + arguments + " -depth 8 '" + dir_.File(name) + "'"), 0) << name;
    }
    // The position goes into the matrix as a translation, in elements 12 and 13, and the size is
    // set apart from it. Callers add the background first and the movie after it.
    std::shared_ptr<CGfxImage2D> Add(const std::string& name, float x, float y, float width, float height) {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer_->CreateImage2D());
        image->Activate();
        image->SetImage(name);
        image->SetSize(width, height);
        Matrix4 at;
        at.m[12] = x;
        at.m[13] = y;
        image->SetMatrix(at);
        scene_->AddObject(image);
        images_.push_back(image);
        return image;
    }
    SFrame Render() {
        // The scene is handed over before each Update, and the target is read only after Update
        // has drawn it.
        renderer_->AddScene(nullptr, nullptr, scene_);
        EXPECT_TRUE(renderer_->Update());
        return ReadFrame(dynamic_cast<cD3D9RenderTarget*>(renderer_->GetRenderer()->GetDefaultRenderTarget().get()));
    }
    void ExpectFrameOfFfmpeg(const std::string& name, int k, float seconds);
    void ExpectGolden(const SFrame& frame, const std::string& name) {
        ExpectGoldenFrame(frame, DataFile("video/" + name + ".png"), dir_.File("frame.rgba"), name, 2);
    }

    // Members are destroyed in reverse order, so access_, which is built from this folder's path,
    // is gone before the folder is.
    TempDir dir_;
    ScopedFolderAccess access_{dir_.Path()};
    WindowHost host_;
    FakeDataFiles files_;
    NullEngineCore core_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<IGfxScene2D> scene_;
    std::vector<std::shared_ptr<CGfxImage2D>> images_;
};

// Frame k of ffmpeg's yuv420p decode, converted by the engine's converter, as R, G, B, 255.
std::vector<std::uint8_t> ReferenceFrame(const std::string& name, int k) {
    const std::string& yuv = FullSizeMovies().yuv.at(name);
    const std::size_t lumaSize = static_cast<std::size_t>(kWidth) * kHeight;
    // 256 × 192 gives 49152 luma bytes and 73728 a frame, with U at 49152 and V at 61440. A frame
    // beyond the end of the decode gives an empty vector.
    const std::size_t frameSize = lumaSize * 3 / 2;
    if (yuv.size() < frameSize * (k + 1))
        return {};
    const auto* y = reinterpret_cast<const std::uint8_t*>(yuv.data()) + frameSize * k;
    std::vector<std::uint8_t> bgra(lumaSize * 4);
    ConvertYuv420ToBgra(bgra.data(), y, y + lumaSize, y + lumaSize + lumaSize / 4, kWidth, kHeight, kWidth,
                        kWidth / 2, kWidth * 4, YuvToRgbTable, false, false);
    std::vector<std::uint8_t> rgba(bgra.size());
    // Red and blue change places to match the byte order of the frame read back, and alpha is set
    // to 255 as for an opaque picture.
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        rgba[i] = bgra[i + 2];
        rgba[i + 1] = bgra[i + 1];
        rgba[i + 2] = bgra[i];
        rgba[i + 3] = 255;
    }
    return rgba;
}

// Frame k of the movie drawn to fill the target equals ffmpeg's decode of frame k.
void MovieGoldenTest::ExpectFrameOfFfmpeg(const std::string& name, int k, float seconds) {
    // k must be from 1 to 6: the movies have eight frames, 0 to 7, and both neighbours of k are
    // compared as well.
    ASSERT_TRUE(FullSizeMovies().ok) << "ffmpeg could not make the movies";
    // The file must be in the folder before Add, because the animated element is expected as soon
    // as the image is set up.
    Write(name, FullSizeMovies().movies.at(name));
    const auto image = Add(name, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(image->GetAnimatedElement()) << name;
    ASSERT_TRUE(image->Play(false));
    image->Update(seconds);
    const SFrame frame = Render();
    ASSERT_FALSE(frame.rgba.empty()) << name;
    const std::vector<std::uint8_t> expected = ReferenceFrame(name, k);
    ASSERT_EQ(expected.size(), frame.rgba.size());
    const SDifference difference = Compare(frame.rgba, expected, kWidth);
    // Up to 2 levels of difference in a channel are allowed. The checks against frames k - 1 and k
    // + 1 then prove that the match is not just two similar frames.
    EXPECT_LE(difference.worst, 2) << name << " at (" << difference.worstX << ", " << difference.worstY << ")";
    // Neighbouring frames differ by far more than the decode's rounding.
    EXPECT_GT(Compare(frame.rgba, ReferenceFrame(name, k - 1), kWidth).worst, 8) << name << ": not frame k - 1";
    EXPECT_GT(Compare(frame.rgba, ReferenceFrame(name, k + 1), kWidth).worst, 8) << name << ": not frame k + 1";
}

// The WebM decoder shows the first frame at or after the time; the Ogg one a frame until its end time.
TEST_F(MovieGoldenTest, WebmFrameMatchesFfmpegsDecode) { ExpectFrameOfFfmpeg("full.webm", 5, 0.19f); }

// Frame 5 lasts from 0.20 to 0.24 s, so 0.21 falls inside it. The WebM test asks for 0.19 instead,
// where the first frame at or after the time is the one at 0.20.
TEST_F(MovieGoldenTest, OggFrameMatchesFfmpegsDecode) { ExpectFrameOfFfmpeg("full.ogv", 5, 0.21f); }

TEST_F(MovieGoldenTest, AMovieWithItsAlphaCompanionOverABackground) {
    ASSERT_TRUE(MovieFixtures().ok);
    Write("masked.webm", MovieFixtures().movies.at("masked.webm"));
    // The companion is written before the movie is added and is never named to the image, which
    // must find it by its name.
    Write("masked_alpha.webm", MovieFixtures().movies.at("masked_alpha.webm"));
    Picture("-size 4x4 xc:'#3070a0'", "background.png");
    Add("background.png", 0, 0, kWidth, kHeight);
    // The 64 × 48 movie is drawn at twice its size and centred, (256 - 128) / 2 = 64 and (192 -
    // 96) / 2 = 48, so background shows on all sides.
    const auto movie = Add("masked.webm", 64, 48, 128, 96);
    ASSERT_TRUE(movie->Play(false));
    // Frames start every 0.04 s, so the first at or after 0.1 is frame 3, at 0.12.
    movie->Update(0.1f);
    ExpectGolden(Render(), "movie_alpha_companion");
}

TEST_F(MovieGoldenTest, AStopMotionAnimationAtItsThirdFrame) {
    const char* colours[] = {"crimson", "gold", "seagreen", "orchid"};
    std::string frames;
    // Each frame has its own colour and a white disc of radius 10 that moves 12 pixels to the
    // right, so a wrong frame shows in both. Frame 2 has its centre at (36, 32) and its edge point
    // at (36, 22).
    for (int i = 0; i < 4; ++i) {
        const std::string name = "frame" + std::to_string(i) + ".png";
        Picture("-size 64x64 xc:" + std::string(colours[i]) + " -fill white -draw 'circle " +
                    std::to_string(12 + 12 * i) + ",32 " + std::to_string(12 + 12 * i) + ",22'",
                name);
        frames += "<frame source=\"" + name + "\"/>";
    }
    // The frame list goes to the fake data files that the parser reads, while the PNGs it names
    // lie in the temporary folder.
    files_.Add("spin.kyveimage", "<AnimatedImage fps=\"4\">" + frames + "</AnimatedImage>");
    Picture("-size 4x4 xc:'#202020'", "background.png");
    Add("background.png", 0, 0, kWidth, kHeight);
    const auto animation = Add("spin.kyveimage", 64, 32, 128, 128);
    ASSERT_TRUE(animation->GetAnimatedElement());
    EXPECT_EQ(animation->GetFrameCount(), 4u);
    ASSERT_TRUE(animation->Play(false));
    // At 4 frames a second each lasts 0.25 s. 0.6 * 4 = 2.4, so index 2 is showing, the third
    // frame, which lasts from 0.50 to 0.75.
    animation->Update(0.6f);
    EXPECT_EQ(animation->GetCurrentFrame(), 2u);
    ExpectGolden(Render(), "stop_motion_third_frame");
}

} // namespace
} // namespace Velto::Test
