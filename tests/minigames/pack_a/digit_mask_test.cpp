// The digit mask: the clamped counts, rebuilding on growth and shrinking, texture rectangles
// tiling the picture, the diagonal dissolve, and the finish; then a 4 x 4 mask drawn by the
// real renderer at the dissolve's half and whole, against goldens and an ImageMagick tiling.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/gfx_interfaces.h"
#include "minigames/pack_a/digit_mask.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"

#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Sets the mask's properties as text and reads the result from its cell images, which record what
// the mask gives them. SetUp leaves a 200 x 200 mask with its own starting grid, and each test
// then changes counts, starts the dissolve and calls Update itself, so time passes only in the
// stated steps. A cell's visibility and the widget's visibility are checked apart, because the
// dissolve changes them at different moments. The second fixture draws a mask through a real scene
// and compares pixels.
class DigitMaskTest : public MinigameKit {
protected:
    void SetUp() override {
        CDigitMask::StaticClassInfo();
        MinigameKit::SetUp();
        mask = Make<CDigitMask>("Mask");
        Set("Width", "200");
        Set("Height", "200");
        Set("Texture Name", "lid.png");
    }
    // An ASSERT here ends only Set: a wrong name or rejected text fails the test, but the calling
    // test runs on.
    void Set(const std::string& property, const std::string& text) {
        const auto found = mask->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    std::string Get(const std::string& property) { return mask->FindProperty(property, "")->GetText(); }
    // Cells are stored row by row, so cell (r, c) is at r * columns + c. The cast relies on the
    // logging renderer having made the images, and at() throws on an index beyond the grid.
    LoggingImage& Cell(std::size_t index) { return *dynamic_cast<LoggingImage*>(mask->GetCells().at(index).get()); }
    // Counts the cells' own flags and does not ask whether the widget is shown.
    std::size_t Visible() {
        std::size_t count = 0;
        for (std::size_t i = 0; i < mask->GetCells().size(); ++i)
            count += Cell(i).visible ? 1 : 0;
        return count;
    }

    std::shared_ptr<LoggingImageRenderer> renderer = [] {
        auto made = std::make_shared<LoggingImageRenderer>();
        made->logging = false;
        return made;
    }();
    // Initialised from the renderer, so it must be declared after it. Members go in reverse order,
    // so the fixture lets go of its mask before the installation ends.
    RendererInstallation installed{renderer};
    std::shared_ptr<CDigitMask> mask;
};

TEST_F(DigitMaskTest, CountsClampAndTheGridGrowsAndShrinksToExactlyItsCells) {
    // No count has been set yet: 100 cells are the 10 x 10 the mask starts with.
    ASSERT_EQ(mask->GetCells().size(), 100u);
    for (const auto& [text, stored] : std::vector<std::pair<std::string, std::string>>{
             {"0", "1"}, {"50", "20"}, {"20", "20"}, {"1", "1"}, {"7", "7"}}) {
        SCOPED_TRACE(text);
        Set("Rows count", text);
        // Reading the property back shows that the clamped count is stored, not the text that was
        // given.
        EXPECT_EQ(Get("Rows count"), stored);
    }
    // Counts are compared as signed numbers: the top half of the unsigned range is below 1.
    EXPECT_EQ(CDigitMask::ClampCount(4294967295u), 1u);
    EXPECT_EQ(CDigitMask::ClampCount(2147483648u), 1u);
    // This is the largest positive signed value, so it is cut to 20, while one more, above, turns
    // negative and gives 1.
    EXPECT_EQ(CDigitMask::ClampCount(2147483647u), 20u);
    // The loop left 7 rows, so both counts go back to 10 to give the growth a known start.
    Set("Rows count", "10");
    Set("Columns count", "10");
    ASSERT_EQ(mask->GetCells().size(), 100u);
    // Weak pointers do not keep the pieces alive, so an expired one proves that nothing holds it
    // any longer.
    std::vector<std::weak_ptr<IGfxImage2D>> old(mask->GetCells().begin(), mask->GetCells().end());
    Set("Rows count", "12");
    Set("Columns count", "12");
    ASSERT_EQ(mask->GetCells().size(), 144u);
    for (const auto& weak : old)
        EXPECT_TRUE(weak.expired()) << "the smaller grid's pieces are removed";
    // A set merges equal pointers, so 144 entries mean that no image serves two cells.
    std::set<IGfxImage2D*> distinct;
    for (const auto& cell : mask->GetCells())
        distinct.insert(cell.get());
    EXPECT_EQ(distinct.size(), 144u);
    Set("Rows count", "5");
    Set("Columns count", "5");
    ASSERT_EQ(mask->GetCells().size(), 25u) << "pieces beyond the grid go";
    for (std::size_t i = 0; i < 25; ++i) {
        // 200 / 5 = 40 units a side. Cell 7, for example, is column 2 of row 1 and lies at (80,
        // 40).
        EXPECT_NEAR(Cell(i).width, 40.0f, 1e-4f);
        EXPECT_NEAR(Cell(i).matrix(3, 0), 40.0f * static_cast<float>(i % 5), 1e-3f) << i;
        EXPECT_NEAR(Cell(i).matrix(3, 1), 40.0f * static_cast<float>(i / 5), 1e-3f) << i;
        // The texture name was set once in SetUp, so the rebuilt pieces must be given it again.
        EXPECT_EQ(Cell(i).imageName, "lid.png");
    }
}

TEST_F(DigitMaskTest, TheTextureRectanglesTileTheUnitSquareWithoutAGap) {
    // One cell, unequal counts and the upper limit. Sevenths and thirteenths have no exact float,
    // so rounding in the edges would show.
    for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{1, 1}, {3, 7}, {20, 20}, {13, 2}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        Set("Rows count", std::to_string(rows));
        Set("Columns count", std::to_string(columns));
        ASSERT_EQ(mask->GetCells().size(), static_cast<std::size_t>(rows * columns));
        double area = 0.0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const rect& uv = Cell(static_cast<std::size_t>(r * columns + c)).uv;
                area += (uv.right - uv.left) * (uv.bottom - uv.top);
                // Neighbours must share the very same float: even a difference in the last bit
                // would be a gap or an overlap, so no tolerance is allowed.
                EXPECT_EQ(uv.left, c == 0 ? 0.0f : Cell(static_cast<std::size_t>(r * columns + c - 1)).uv.right);
                EXPECT_EQ(uv.top, r == 0 ? 0.0f : Cell(static_cast<std::size_t>((r - 1) * columns + c)).uv.bottom);
                if (c == columns - 1)
                    EXPECT_EQ(uv.right, 1.0f);
                if (r == rows - 1)
                    EXPECT_EQ(uv.bottom, 1.0f);
            }
        // The shared edges and the full area together rule out missing pieces. The tolerance
        // covers the rounding of up to 400 summed areas.
        EXPECT_NEAR(area, 1.0, 1e-5);
    }
}

TEST_F(DigitMaskTest, HalfwayThePiecesAtADiagonalOfAtLeastTheSideStayAndTheEndHidesTheWidget) {
    mask->StartAnimation();
    EXPECT_TRUE(mask->IsAnimating());
    EXPECT_EQ(Visible(), 100u) << "nothing before the next update";
    // No duration was set, and two updates of 0.5 s end the dissolve, so this is its middle.
    mask->Update(0.5f);
    // Threshold 2 x 0.5 x 200 = 200: cell (r, c) at 20 c + 20 r stays when r + c >= 10.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(Cell(static_cast<std::size_t>(r * 10 + c)).visible, r + c >= 10) << r << "," << c;
    // The diagonals r + c from 10 to 18 hold 9, 8, ... 1 cells, 45 in all.
    EXPECT_EQ(Visible(), 45u);
    EXPECT_TRUE(mask->IsVisible());
    mask->Update(0.5f);
    EXPECT_FALSE(mask->IsVisible());
    EXPECT_EQ(Visible(), 0u);
    EXPECT_FALSE(mask->IsAnimating());
    // Shown again, every piece shows.
    mask->ShowNow();
    // The dissolve cleared the cells' own flags, so showing the widget has to set them again as
    // well.
    EXPECT_EQ(Visible(), 100u);
}

TEST_F(DigitMaskTest, AOneCellMaskVanishesAtOnceAFinishHidesAndAnimTimeZeroDoesNothing) {
    Set("Rows count", "1");
    Set("Columns count", "1");
    mask->StartAnimation();
    // The threshold is 2 x 1/64 x 200 = 6.25, already past the only cell's diagonal of 0. The
    // piece goes on the first step while the widget stays until the end.
    mask->Update(1.0f / 64.0f);
    EXPECT_EQ(Visible(), 0u);
    EXPECT_TRUE(mask->IsVisible());
    mask->StopAnimations();
    EXPECT_FALSE(mask->IsVisible()) << "the finish jumps to the end";
    EXPECT_EQ(mask->GetRemainingTime(), 0.0f);

    mask->ShowNow();
    // With no duration the start must leave both the widget and its piece shown, rather than jump
    // to the hidden end.
    Set("Anim time", "0");
    mask->StartAnimation();
    mask->Update(0.25f);
    EXPECT_TRUE(mask->IsVisible());
    EXPECT_EQ(Visible(), 1u);
}

// A 4 x 4 mask of 512 x 384 at (256, 192) over the wide background, a quarter on screen: the
// picture's 128 x 96 texels one per window pixel from (64, 48).
class DigitMaskRenderTest : public WideSceneGoldenTest {
protected:
    void SetUp() override {
        WideSceneGoldenTest::SetUp();
        picture_ = dir_.File("Game/pictures/digit_lid.png");
        // The rectangle lies off centre and the gradient runs down the picture, so mirrored or
        // exchanged tiles give other pixels. Leaving out the date and time chunks keeps them from
        // varying between runs.
        ASSERT_EQ(RunTool("convert -size 128x96 gradient:'#C0392B'-'#2980B9' -fill '#F4F1DE' -draw 'circle 64,48 64,20' "
                          "-fill '#1C2541' -draw 'rectangle 8,8 40,24' -depth 8 -strip "
                          "-define png:exclude-chunks=date,time '" + picture_ + "'"),
                  0);
    }
    void ReleaseObjects() override { mask_.reset(); }
    void MakeMask() {
        mask_ = std::dynamic_pointer_cast<CDigitMask>(hierarchy_->NewObject("Mask", "CDigitMask", scene_));
        ASSERT_TRUE(mask_);
        mask_->SetPosition({256.0f, 192.0f});
        for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
                 {"Width", "512"}, {"Height", "384"}, {"Rows count", "4"}, {"Columns count", "4"},
                 {"Alpha Blend Mode", "1"}, {"Texture Name", "digit_lid.png"}})
            ASSERT_TRUE(mask_->FindProperty(name, "")->SetText(text)) << name;
        // Each piece is 512 / 4 by 384 / 4 = 128 x 96 units, which is 32 x 24 window pixels.
        ASSERT_EQ(mask_->GetCells().size(), 16u);
    }
    std::string picture_;
    std::shared_ptr<CDigitMask> mask_;
};

TEST_F(DigitMaskRenderTest, TheWholeMaskIsThePictureTiledAndHalfwayOnlyTheFarCornerRemains) {
    if (!Start("digit mask"))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    // Asked for before MakeMask, which creates the mask by its class name.
    CDigitMask::StaticClassInfo();
    MakeMask();
    const SFrame whole = RenderWindow();
    ExpectGoldenFrame(whole, DataFile("minigames/digit_mask_whole_256x192.png"), dir_.File("whole.rgba"),
                      "digit mask whole", 2);
    // Apart from the renderer: ImageMagick cuts the picture into 4 x 4 tiles and lays them
    // out again; the frame shows them from (64, 48).
    const std::string tiled = dir_.File("tiled.png");
    // The two-digit numbers keep the shell's sorted tile_*.png in cutting order; without them
    // tile_10 would come before tile_2.
    ASSERT_EQ(RunTool("cd '" + dir_.Path().string() + "' && convert '" + picture_ +
                      "' -crop 4x4@ +repage tile_%02d.png && montage tile_*.png -tile 4x4 -geometry +0+0 "
                      "-depth 8 '" + tiled + "'"),
              0);
    const SPicture expected = ReadPicture(tiled, dir_.File("tiled.rgba"));
    ASSERT_EQ(expected.width, 128);
    ASSERT_EQ(expected.height, 96);
    int worst = 0;
    // The outermost ring of pixels is left out, where the picture meets the background.
    for (int y = 1; y < 95; ++y)
        for (int x = 1; x < 127; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(PixelOf(whole, 64 + x, 48 + y)[c] - expected.At(x, y)[c]));
    EXPECT_LE(worst, 6);

    mask_->StartAnimation();
    // The time goes in through the hierarchy, so the mask has to be reached as part of the scene.
    hierarchy_->Update(0.5f);
    const SFrame half = RenderWindow();
    ExpectGoldenFrame(half, DataFile("minigames/digit_mask_half_256x192.png"), dir_.File("half.rgba"),
                      "digit mask half", 2);
    // Threshold 2 x 0.5 x 512 = 512 against 128 c + 96 r: only (3, 3), (3, 2) and (2, 3) of
    // (row, column) reach it, so the top-left piece shows the background and the last the picture.
    const std::uint8_t* last = PixelOf(half, 64 + 112, 48 + 84);
    // (112, 84) is the middle of the last piece, which spans 96 to 128 across and 72 to 96 down.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(last[c], expected.At(112, 84)[c], 6);
    const std::uint8_t* first = PixelOf(half, 64 + 16, 48 + 16);
    const std::uint8_t* before = PixelOf(whole, 64 + 16, 48 + 16);
    // The three differences must sum to more than 30, well above the 3 x 6 = 18 that the matching
    // checks would let pass.
    EXPECT_GT(std::abs(first[0] - before[0]) + std::abs(first[1] - before[1]) + std::abs(first[2] - before[2]), 30);
}

} // namespace
} // namespace Velto::Test
