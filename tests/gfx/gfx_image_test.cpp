// Image resources and their usage handles: names, headers of pictures made by
// ImageMagick, texture rectangles, atlas members and placeholders.
#include <gtest/gtest.h>

#include <string>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx_fixture.h"
#include "io/kyve_atlas_manager.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// One rotated member, "ui/rotated.png", on the page "atlas/page0.png".
class OneMemberAtlas final : public IKyveAtlasManager {
public:
    // Only the queries that the image code is tested on give real answers; the other overrides are
    // empty or neutral (no layout, no parts, no transformer).
    void InitAtlases() override {}
    void ClearAtlases() override {}
    // The comparison is case-sensitive, so the lookup of "UI/Rotated.png" in a later test passes
    // only if the name reaches the atlas in lower case.
    bool IsInAtlas(const std::string& path) const override { return path == "ui/rotated.png"; }
    const std::string& GetAtlasName(const std::string&) const override { return page_; }
    SAtlasRect GetUVRect(const std::string&) const override { return {}; }
    SAtlasRect TransformRect(const std::string&, const SAtlasRect& rect) const override { return rect; }
    std::shared_ptr<uv_transformer> GetUVTransformer(const std::string&) const override { return nullptr; }
    bool IsRotated(const std::string& path) const override { return IsInAtlas(path); }
    bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV, bool& outRotated,
                        std::int32_t& outWidth, std::int32_t& outHeight, std::int32_t& outSourceWidth,
                        std::int32_t& outSourceHeight) const override {
        // A miss returns before any out parameter is written, so the caller's values stay as they
        // were.
        if (!IsInAtlas(path))
            return false;
        outAtlasName = page_;
        // The member covers x 0.25 to 0.75 and y 0.5 to 1.0 of the page. The four edges differ, so
        // a swapped or mirrored coordinate shows up in the mapping test.
        outUV = {0.25f, 0.5f, 0.75f, 1.0f};
        outRotated = true;
        outWidth = 64;
        outHeight = 32;
        outSourceWidth = 64;
        outSourceHeight = 32;
        return true;
    }
    void ReloadAtlases() override {}
    int GetLayout(const std::string&) const override { return 0; }
    bool GetParts(const std::string&, int, std::vector<std::string>&, std::vector<SAtlasRect>&, std::int32_t&,
                  std::int32_t&) const override {
        return false;
    }

private:
    std::string page_ = "atlas/page0.png";
};

class GfxImageTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        // The atlas goes into the core before the renderer is given the core, so a lookup made
        // from then on can find the member.
        core_.atlases = std::make_shared<OneMemberAtlas>();
        MakeRenderer(0, false, &core_);
    }
    void MakePicture(const std::string& name, const std::string& options) {
        // The name may hold a folder, which has to exist before the tool can write there; folders
        // that already exist are no error.
        std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs
        // on without the picture. Name and path go into the command unquoted, so they must not
        // hold spaces.
        ASSERT_EQ(RunTool("convert -size 200x100 xc:red " + options + " " + dir_.File(name)), 0);
    }
    CGfxImageManager& Images() { return *renderer_->GetImageManager(); }

    // The folder must be declared before the access object, which is built from its path.
    // Destruction runs in reverse, so the access ends while the folder still exists.
    TempDir dir_;
    ScopedFolderAccess access_{dir_.Path()};
    NullEngineCore core_;
};

TEST(GfxImageNames, AlphaCompanionBeforeTheLastDot) {
    // The last dot is sought in the whole path, not just in the file name: "ui.new/panel" has its
    // only dot in the folder, so the suffix lands there.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/panel.png", "ui/panel_alpha.png"}, {"ui/panel", "ui/panel_alpha"}, {"ui.new/panel", "ui_alpha.new/panel"}};
    for (const auto& [name, companion] : cases) {
        auto image = CGfxImage::Create();
        image->MakePlaceholder();
        EXPECT_TRUE(image->SetTexture(nullptr, 1, 1) == false);
        // The name field is what ReadHeader stores; an unknown file leaves it set.
        image->ReadHeader(name);
        EXPECT_EQ(image->GetAlphaName(), companion);
    }
}

TEST_F(GfxImageTest, PixelDensityGivesTheLogicalSize) {
    MakePicture("half.png", "-units PixelsPerCentimeter -density 78.74");
    MakePicture("same.png", "-units PixelsPerInch -density 100");
    MakePicture("plain.png", "");
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    for (const Case& c : {Case{"half.png", 100, 50}, Case{"same.png", 200, 100}, Case{"plain.png", 200, 100}}) {
        auto image = Images().GetResource(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->GetPixelWidth(), 200u) << c.name;
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        EXPECT_EQ(image->GetHeight(), c.height) << c.name;
        EXPECT_FALSE(image->HasColorTexture()) << "only the header is read";
    }
}

TEST_F(GfxImageTest, PaddedTextureGivesTheRectangleOfThePicture) {
    MakePicture("padded.png", "");
    // The switch must be on before GetHandle, which loads the texture. 200x100 is padded to
    // 256x128, and both 200/256 and 100/128 are 0.78125, so the picture ends there on both axes.
    LowLevel().padToPowerOfTwo = true;
    auto handle = Images().GetHandle("padded.png");
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->HasColorTexture());
    EXPECT_FLOAT_EQ(handle->GetTextureRect().right, 0.78125f);
    EXPECT_FLOAT_EQ(handle->GetTextureRect().bottom, 0.78125f);
    EXPECT_FLOAT_EQ(handle->MapTexCoord({1, 1}).x, 0.78125f);
}

// For a rotated member the x edges change places: the picture's top left corner lands on the right
// edge (0.75, 0.5) and its bottom right corner on the left edge (0.25, 1.0).
TEST_F(GfxImageTest, RotatedAtlasMemberMapsTheTurnedRectangle) {
    auto image = Images().GetResource("UI/Rotated.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsAtlasMember());
    EXPECT_EQ(image->GetName(), "atlas/page0.png");
    EXPECT_EQ(image->GetAlphaName(), "atlas/page0_alpha.png") << "the companion lies beside the atlas page";
    const vec2 topLeft = image->MapTexCoord({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0.75f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.5f);
    const vec2 bottomRight = image->MapTexCoord({1, 1});
    EXPECT_FLOAT_EQ(bottomRight.x, 0.25f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1.0f);
}

TEST_F(GfxImageTest, UsageHandlesLoadOnceAndUnloadAtTheLastCopy) {
    MakePicture("shared.png", "");
    // The log is emptied so that the exact comparison below sees only the loads caused by the two
    // handles.
    LowLevel().loads.clear();
    auto first = Images().GetHandle("shared.png");
    // The other spelling must give the same handle, which also keeps the load count at one.
    auto second = Images().GetHandle("SHARED.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(LowLevel().loads, (std::vector<std::string>{"shared.png"}));
    first.reset();
    EXPECT_TRUE(second->HasColorTexture()) << "one copy is still alive";
    second.reset();
    auto image = Images().Find("shared.png");
    ASSERT_TRUE(image) << "the image stays in the map";
    EXPECT_FALSE(image->HasColorTexture());
    // Find returned a counted reference. It has to go before RemoveIdle, or the image would still
    // be in use and stay in the map.
    image.reset();
    Images().RemoveIdle();
    EXPECT_FALSE(Images().Find("shared.png"));
    // The log was not emptied since the first load, so this reload makes it two entries.
    EXPECT_TRUE(Images().GetHandle("shared.png")->HasColorTexture());
    EXPECT_EQ(LowLevel().loads.size(), 2u) << "a new image is made and loaded";
}

// The test holds the image past its manager, so a release that still unloaded would take
// its texture away.
TEST_F(GfxImageTest, HandleReleasesAfterShutDownTouchNothing) {
    MakePicture("late.png", "");
    const std::shared_ptr<CGfxImage> image = Images().GetResource("late.png");
    auto handle = Images().GetHandle("late.png");
    ASSERT_TRUE(handle->HasColorTexture());
    // The renderer is shut down and dropped while the handle is still alive, so the handle's
    // release runs with no manager left to unload through.
    renderer_->Shutdown();
    renderer_.reset();
    handle.reset();
    EXPECT_TRUE(image->HasColorTexture()) << "the release after shut-down unloaded the image";

    // Before shut-down the same release unloads it.
    MakeRenderer(0, false, &core_);
    const std::shared_ptr<CGfxImage> second = Images().GetResource("late.png");
    // The handle is a temporary: it loads the texture and gives it up within this one statement.
    // The image itself lives on through "second".
    Images().GetHandle("late.png").reset();
    EXPECT_FALSE(second->HasColorTexture());
}

TEST_F(GfxImageTest, PlaceholdersAreFilledOnlyWhenEmpty) {
    MakePicture("file.png", "");
    auto content = CGfxImage::CreateFromTexture(renderer_->GetDefaultTexture(), 32, 32);
    ASSERT_TRUE(Images().GetResource("file.png"));
    EXPECT_FALSE(Images().AddImage("file.png", content)) << "a file image is no placeholder";
    // An unreadable file still gives an object, not null: a placeholder of size 0 that can be
    // filled later.
    auto missing = Images().GetResource("missing.png");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsPlaceholder());
    EXPECT_EQ(missing->GetWidth(), 0u);
    // Filling works on the existing object, so the pointer fetched earlier sees the width of 32
    // without a new lookup. The name matches regardless of case.
    ASSERT_TRUE(Images().AddImage("Missing.png", content));
    EXPECT_EQ(missing->GetWidth(), 32u);
    EXPECT_FALSE(Images().AddImage("missing.png", content)) << "already filled";
    // Clearing turns the image back into an empty one, which is why the next AddImage is accepted
    // again.
    EXPECT_TRUE(Images().ClearImageContent("missing.png"));
    EXPECT_FALSE(missing->HasContent());
    EXPECT_TRUE(Images().AddImage("missing.png", content));
    EXPECT_FALSE(Images().AddImage("other.png", nullptr));
}

// Calls 1 to 8 give eight different slots and call 9 gives the first one again, so a returned
// pointer is the caller's own for only seven further calls.
TEST(GfxTempMatrices, RingOfEight) {
    Matrix4x4* first = GetTempMatrix();
    EXPECT_EQ(first->m[0], 1.0f);
    for (int call = 0; call < 7; ++call)
        EXPECT_NE(GetTempMatrix(), first);
    EXPECT_EQ(GetTempMatrix(), first);
}

} // namespace
} // namespace Velto::Test
