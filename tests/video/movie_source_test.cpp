// Which element a texture name gives, over files the graphics file access
// finds in a folder: movies made by ffmpeg, pictures by ImageMagick.
#include "video/movie_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "gfx/animated_element.h"
#include "gfx/gfx_renderer.h"
#include "io/kyve_image_parser.h"
#include "movie_fixtures.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/recording_renderer.h"
#include "video/dxva_decoder.h"
#include "video/gfx_movie_panel.h"
#include "video/ogg_decoder.h"
#include "video/stop_motion_panel.h"
#include "video/webm_decoder.h"

namespace Velto::Test {
namespace {

class MovieSourceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MovieFixtures().ok);
        Write("intro.webm", MovieFixtures().movies.at("plain.webm"));
        Write("intro.ogv", MovieFixtures().movies.at("masked.ogv"));
        Write("only.ogv", MovieFixtures().movies.at("masked.ogv"));
        // Text under a WebM name, with a good Ogg file of the same stem beside it, tells a damaged
        // file from a missing one.
        Write("clip.webm", "this is no movie at all, only words");
        Write("clip.ogv", MovieFixtures().movies.at("masked.ogv"));
        Write("trailer.bink", "BIK");
        // The bytes are a playable WebM movie, so the "nothing" expected for this name shows that
        // the extension decides and not the content.
        Write("alone.mp4", MovieFixtures().movies.at("plain.webm"));
        ASSERT_EQ(RunTool("convert -size 16x16 xc:green " + dir_.File("photo.png")), 0);
        files_.Add("anim.kyveimage", "<AnimatedImage fps=\"8\"><frame source=\"photo.png\"/></AnimatedImage>");
        // The parser reads through files_, which belongs to the fixture; the function may
        // therefore be called only while the fixture lives.
        core_.imageParser = [this] { return std::make_shared<CKyveImageParser>(files_); };
        renderer_ = CreateGfxRenderer(nullptr, &core_, 0, false);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion has ended SetUp early, and then there
        // may be no renderer yet.
        if (renderer_)
            renderer_->Shutdown();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_.File(name), std::ios::binary) << bytes;
    }

    // The order of these members matters: access_ takes the path of dir_, and the renderer is
    // given the address of core_, so both must be built earlier and destroyed later than their
    // users.
    TempDir dir_;
    ScopedFolderAccess access_{dir_.Path()};
    FakeDataFiles files_;
    NullEngineCore core_;
    RecordingRendererInstallation installation_;
    std::shared_ptr<CGfxRenderer> renderer_;
};

// What an element is: "webm", "ogg", "directshow", "stop motion" or "nothing".
std::string KindOf(const std::shared_ptr<CGfxAnimatedElement>& element) {
    if (!element)
        return "nothing";
    if (dynamic_cast<CGfxStopMotionPanel*>(element.get()))
        return "stop motion";
    // An element that is neither kind of panel gives "other", a text no table row expects, so it
    // fails the comparison.
    const auto* movie = dynamic_cast<CGfxMoviePanel*>(element.get());
    if (!movie)
        return "other";
    // A null decoder passes through the casts below as null and ends as "no decoder", as does a
    // decoder of an unlisted class.
    CMovieDecoder* decoder = movie->GetDecoder().get();
    if (dynamic_cast<CWebmDecoder*>(decoder))
        return "webm";
    if (dynamic_cast<COggDecoder*>(decoder))
        return "ogg";
    if (dynamic_cast<CDXVADecoder*>(decoder))
        return movie->GetClampAddressing() ? "directshow" : "directshow without clamp";
    return "no decoder";
}

// The extension given is replaced by those of the files found: "only.bink" leads to only.ogv, and
// "intro.ogv" gives WebM because intro.webm is there too.
TEST_F(MovieSourceTest, TheExistingFileChoosesTheKindNotTheNameGiven) {
    struct Case {
        const char* name;
        const char* kind;
        const char* why;
    } cases[] = {
        {"intro.ogv", "webm", "WebM comes first when both exist"},
        {"intro.webm", "webm", ""},
        {"only.mp4", "ogg", "only the Ogg file exists"},
        {"only.bink", "ogg", ""},
        {"anim.kyveimage", "stop motion", "animated images before movies"},
        {"photo.png", "nothing", "no movie name"},
        {"clip.webm", "nothing", "a damaged WebM file is not passed over for the Ogg one"},
        {"trailer.bink", "nothing", "recognised, but there is no decoder"},
        {"alone.mp4", "nothing", "no system video decoder here"},
        {"missing.webm", "nothing", "no file of any kind"},
        {"missing.kyveimage", "nothing", "the animated image does not load"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOf(CreateAnimatedElement(c.name)), c.kind) << c.name << ": " << c.why;
}

TEST_F(MovieSourceTest, TheInstalledFactoryGivesTheImagesTheirElements) {
    InstallAnimatedElementFactory();
    const std::shared_ptr<CGfxAnimatedElement> element = RequestAnimatedElement("only.webm");
    // Taken out before the first assertion, so that a failure cannot leave the factory installed
    // for later tests.
    SetAnimatedElementFactory(nullptr);
    ASSERT_EQ(KindOf(element), "ogg");
    // The sizes are read after Acquire, which opens the way to the movie's own 64 x 48.
    element->Acquire();
    EXPECT_EQ(element->width, 64u);
    EXPECT_EQ(element->height, 48u);
    element->Release();
}

} // namespace
} // namespace Velto::Test
