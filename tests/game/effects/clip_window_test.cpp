// The clip window: where and how large its images of the watched panels are, which part of
// their texture they show, and when they hide.
#include "game/effects/clip_window.h"

#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <string>

namespace Velto::Test {
namespace {

// Fixture with a 200 by 100 window at (100, 100) watching two panels. A test moves a panel with
// Place, runs a frame so the window works out its images anew, and reads the result from the
// recording double through Image.
class ClipWindowTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The recording renderer has to be installed before the window is made, because Image
        // relies on the window's images being the double's objects.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        window = Make<CClipWindow>("Window");
        window->SetPosition({100.0f, 100.0f});
        window->SetWidth(200.0f);
        window->SetHeight(100.0f);
        first = Make<CPanel>("Clouds");
        second = Make<CPanel>("More clouds");
        window->panel1 = first;
        window->panel2 = second;
        window->OnLoaded();
    }
    void TearDown() override {
        // The kit is torn down first, so the renderer is still installed while the hierarchy goes
        // away.
        GameKit::TearDown();
        installed_.reset();
    }
    static void Place(const std::shared_ptr<CPanel>& panel, float x, float y, float w, float h) {
        panel->SetPosition({x, y});
        panel->SetWidth(w);
        panel->SetHeight(h);
    }
    // Slot 0 belongs to panel1 and slot 1 to panel2. The cast to a reference throws std::bad_cast
    // if the image is not a recording one, so a wrong renderer fails the test at once.
    RecordingGfxObject& Image(int slot) const { return dynamic_cast<RecordingGfxObject&>(*window->GetPanelImage(slot)); }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CClipWindow> window;
    std::shared_ptr<CPanel> first;
    std::shared_ptr<CPanel> second;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

// The window spans (100, 100)-(300, 200); every figure below is worked out by hand from it.
TEST_F(ClipWindowTest, EachImageCoversThePanelsPartInsideTheWindow) {
    struct Case {
        const char* label;
        float x, y, w, h;
        bool shown;
        float left, top, width, height;
        rect texture;
    };
    // For "over the right half" the panel spans x 250 to 350 and the window ends at 300: 50 of its
    // 100 units show, 150 from the window's left edge, with the texture cut at 0.5. Over the
    // corner, the panel starts 50 left of the window and 20 above it, half its size each way, so
    // the texture starts at (0.5, 0.5).
    const Case cases[] = {
        {"inside", 120, 110, 50, 40, true, 20, 10, 50, 40, {0, 0, 1, 1}},
        {"over the right half", 250, 120, 100, 50, true, 150, 20, 50, 50, {0, 0, 0.5f, 1}},
        {"over the top left corner", 50, 80, 100, 40, true, 0, 0, 50, 20, {0.5f, 0.5f, 1, 1}},
        {"outside", 400, 100, 50, 50, false, 0, 0, 0, 0, {}},
        {"touching the right edge", 300, 100, 50, 50, false, 0, 0, 0, 0, {}},
        {"of no width", 150, 120, 0, 50, false, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Place(first, c.x, c.y, c.w, c.h);
        RunFrames(1);
        RecordingGfxObject& image = Image(0);
        EXPECT_EQ(image.visible, c.shown);
        // The zeros in the hidden rows are only fillers, so nothing past the visibility is
        // compared for them.
        if (!c.shown)
            continue;
        // Row 3 of the matrix holds the translation, which is relative to the window's corner: a
        // panel at x 250 gives 150.
        EXPECT_FLOAT_EQ(image.matrix(3, 0), c.left);
        EXPECT_FLOAT_EQ(image.matrix(3, 1), c.top);
        EXPECT_FLOAT_EQ(image.width, c.width);
        EXPECT_FLOAT_EQ(image.height, c.height);
        EXPECT_FLOAT_EQ(image.textureRect.left, c.texture.left);
        EXPECT_FLOAT_EQ(image.textureRect.top, c.texture.top);
        EXPECT_FLOAT_EQ(image.textureRect.right, c.texture.right);
        EXPECT_FLOAT_EQ(image.textureRect.bottom, c.texture.bottom);
    }
}

TEST_F(ClipWindowTest, ARotatedPanelKeepsItsImageAndHidingOrResizingTheWindowReachesBoth) {
    Place(first, 250, 120, 100, 50);
    Place(second, 120, 110, 50, 40);
    RunFrames(1);
    EXPECT_TRUE(Image(0).visible);
    EXPECT_TRUE(Image(1).visible);
    // Rotated differently: moved away, but its image stays as it was.
    first->SetRotation(0.5f);
    // Unrotated, a panel at x 400 would have its image hidden, as in the "outside" case. The width
    // of 50 and the offset of 150 are left from the first placement.
    Place(first, 400, 100, 50, 50);
    RunFrames(1);
    EXPECT_TRUE(Image(0).visible);
    EXPECT_FLOAT_EQ(Image(0).width, 50.0f);
    EXPECT_FLOAT_EQ(Image(0).matrix(3, 0), 150.0f);
    first->SetRotation(0.0f);

    window->SetVisible(false);
    // No frame runs between the call and these checks, so hiding must reach the images directly
    // and not wait for the next pass.
    EXPECT_FALSE(Image(0).visible);
    EXPECT_FALSE(Image(1).visible);
    RunFrames(1);
    // Only the second image tells anything here: its panel lies inside the window, so a pass that
    // ignored the hidden window would show it again. The first panel is outside by now.
    EXPECT_FALSE(Image(1).visible);
    window->SetVisible(true);

    // A new width: both images take the whole window until the next pass.
    window->SetWidth(300.0f);
    EXPECT_FLOAT_EQ(Image(0).width, 300.0f);
    EXPECT_FLOAT_EQ(Image(1).width, 300.0f);
    EXPECT_FLOAT_EQ(Image(1).height, 100.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Image(1).width, 50.0f);

    // An empty slot hides its image.
    window->panel2 = std::shared_ptr<CPanel>();
    RunFrames(1);
    EXPECT_FALSE(Image(1).visible);
}

} // namespace
} // namespace Velto::Test
