// The image drawable over the recording renderer: its rectangle, texture
// coordinates, wrap, default texture, handles, alpha companion and elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx_fixture.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/kyve_atlas_manager.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/recording_animated_element.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// "ui/member.png" lies on "atlas/page.png", upright, in the page's left half.
class HalfPageAtlas final : public IKyveAtlasManager {
public:
    void InitAtlases() override {}
    void ClearAtlases() override {}
    bool IsInAtlas(const std::string& path) const override { return path == "ui/member.png"; }
    // Returns a reference, so the name is kept as a member and not built in the call.
    const std::string& GetAtlasName(const std::string&) const override { return page_; }
    SAtlasRect GetUVRect(const std::string&) const override { return {}; }
    SAtlasRect TransformRect(const std::string&, const SAtlasRect& rect) const override { return rect; }
    std::shared_ptr<uv_transformer> GetUVTransformer(const std::string&) const override { return nullptr; }
    bool IsRotated(const std::string&) const override { return false; }
    bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV, bool& outRotated,
                        std::int32_t& outWidth, std::int32_t& outHeight, std::int32_t& outSourceWidth,
                        std::int32_t& outSourceHeight) const override {
        // For other names the output arguments are left untouched; the false result is what tells
        // the caller not to read them.
        if (!IsInAtlas(path))
            return false;
        outAtlasName = page_;
        // The member spans u from 0 to 0.5 and v from 0 to 1, which matches its 8 by 16 size on
        // the 16 by 16 page that MakePicture writes.
        outUV = {0.0f, 0.0f, 0.5f, 1.0f};
        outRotated = false;
        outWidth = outSourceWidth = 8;
        outHeight = outSourceHeight = 16;
        return true;
    }
    void ReloadAtlases() override {}
    int GetLayout(const std::string&) const override { return 0; }
    bool GetParts(const std::string&, int, std::vector<std::string>&, std::vector<SAtlasRect>&, std::int32_t&,
                  std::int32_t&) const override {
        return false;
    }

private:
    std::string page_ = "atlas/page.png";
};

class Image2DTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        // The atlas manager is put in core_ before the renderer is made from it.
        core_.atlases = std::make_shared<HalfPageAtlas>();
        MakeRenderer(0, false, &core_);
        scene_ = renderer_->CreateScene2D();
    }
    // Names the image before activating it and adds it to the scene, so DrawOnce draws it. The
    // cast gives tests the concrete class, whose handle and vertex range they inspect.
    std::shared_ptr<CGfxImage2D> Make(const std::string& name) {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer_->CreateImage2D());
        image->SetImage(name);
        image->Activate();
        scene_->AddObject(image);
        return image;
    }
    // Draws the scene and expects exactly one recorded draw. The result refers into the recorder's
    // list, which the next call clears, so a test that draws twice has to copy the first result.
    const SRecordedDraw& DrawOnce() {
        LowLevel().draws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        EXPECT_EQ(LowLevel().draws.size(), 1u);
        // Static so that the returned reference stays valid when nothing was drawn; the test then
        // fails on its expectations without reading an empty list.
        static const SRecordedDraw none;
        return LowLevel().draws.empty() ? none : LowLevel().draws.front();
    }
    void MakePicture(const std::string& name, const char* colorName) {
        // Names may contain folders, such as "atlas/page.png", and these have to exist before the
        // tool writes the picture.
        std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
        ASSERT_EQ(RunTool(std::string("convert -size 16x16 xc:") + colorName + " " + dir_.File(name)), 0);
    }

    TempDir dir_;
    // Built from dir_ and therefore declared after it.
    ScopedFolderAccess access_{dir_.Path()};
    NullEngineCore core_;
    std::shared_ptr<IGfxScene2D> scene_;
};

TEST_F(Image2DTest, NewImageDrawsAHundredSquareOfTheWholeTexture) {
    auto image = Make("missing.png");
    const SRecordedDraw& draw = DrawOnce();
    // The vertices form a unit square; the 100 units of size come from the scale in the world
    // matrix.
    EXPECT_EQ(draw.world.m[0], 100.0f);
    EXPECT_EQ(draw.world.m[5], 100.0f);
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Rows are x, y, u, v for two triangles that share the diagonal from (1, 0) to (0, 1). Vertex
    // 0 is the origin corner, 1 the corner along x and 4 the far corner; the later tests pick
    // their vertices by this order.
    const float expected[6][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draw.vertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(draw.vertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(draw.vertices[i].u, expected[i][2]) << i;
        EXPECT_EQ(draw.vertices[i].v, expected[i][3]) << i;
        EXPECT_EQ(draw.vertices[i].diffuse, 0xFFFFFFFFu);
    }
    EXPECT_EQ(draw.textures[0], renderer_->GetDefaultTexture()->GetName()) << "an unknown name draws __NO_TEX__";
    EXPECT_EQ(draw.primitives, 2);
}

TEST_F(Image2DTest, MirroredRectangleAndWrap) {
    auto image = Make("missing.png");
    // The left edge takes u = 1 and the right edge u = 0, so vertex 0 reads 1 and vertex 4 reads
    // 0. Mirroring by itself must not turn wrapping on.
    image->SetTextureRect({1, 0, 0, 1});
    const SRecordedDraw mirrored = DrawOnce();
    EXPECT_EQ(mirrored.vertices[0].u, 1.0f);
    EXPECT_EQ(mirrored.vertices[4].u, 0.0f);
    EXPECT_EQ(mirrored.wrapU[0], WrapClamp);

    // A right edge of 3 repeats the texture three times across, which needs the repeat mode:
    // clamping would smear the last column over the remaining two thirds.
    image->SetTextureRect({0, 0, 3, 1});
    image->SetWrap(true);
    const SRecordedDraw wrapped = DrawOnce();
    EXPECT_EQ(wrapped.vertices[1].u, 3.0f);
    // Both stages have to repeat, so that a texture on stage 1 would tile in step with the one on
    // stage 0.
    for (int stage = 0; stage < 2; ++stage) {
        EXPECT_EQ(wrapped.wrapU[stage], WrapRepeat) << stage;
        EXPECT_EQ(wrapped.wrapV[stage], WrapRepeat) << stage;
    }
    EXPECT_EQ(LowLevel().GetTextureWrapU(0), WrapClamp) << "restored after the draw";
    EXPECT_EQ(LowLevel().GetTextureWrapV(1), WrapClamp);
}

TEST_F(Image2DTest, ColourAndBlendModesReachTheDraw) {
    auto image = Make("missing.png");
    image->SetColor({2.0f, 0.5f, -1.0f, 1.0f});
    image->SetBlendMode(GfxBlendAdditive);
    const SRecordedDraw& draw = DrawOnce();
    // Red 2.0 is clamped to 1 and gives FF, green 0.5 gives 127.5 cut to 7F, and blue -1 is
    // clamped to 0. Alpha is the top byte, hence FFFF7F00.
    EXPECT_EQ(draw.vertices[0].diffuse, 0xFFFF7F00u) << "components are clamped before packing";
    EXPECT_EQ(draw.srcBlend, BlendSrcAlpha);
    EXPECT_EQ(draw.dstBlend, BlendOne);
    EXPECT_TRUE(draw.alphaTest);
    EXPECT_EQ(draw.alphaFunc, CmpGreaterEqual);
    // These read the renderer after the draw, not the recorded draw: the alpha test and the blend
    // factor set for the picture must be gone again.
    EXPECT_FALSE(LowLevel().IsAlphaTestEnabled());
    EXPECT_EQ(LowLevel().GetDstBlend(), BlendInvSrcAlpha);
}

TEST_F(Image2DTest, AlphaCompanionOnStageOneAndEveryStateRestored) {
    MakePicture("atlas/page.png", "red");
    MakePicture("atlas/page_alpha.png", "gray");
    // The atlas sends this name to the page, and the page's "_alpha" companion is on disk, so the
    // draw needs both textures.
    auto image = Make("ui/member.png");
    const SRecordedDraw draw = DrawOnce();
    EXPECT_EQ(draw.textures[0], "atlas/page.png");
    EXPECT_EQ(draw.textures[1], "atlas/page_alpha.png");
    EXPECT_TRUE(draw.stage1Enabled);
    EXPECT_EQ(draw.alphaArg1[0], 4);
    EXPECT_EQ(draw.alphaArg1[1], ArgCurrent);
    // Stage 1 multiplies alpha but passes the colour of stage 0 through unchanged, so the
    // companion affects transparency and not colour.
    EXPECT_EQ(draw.alphaOp1, StageModulate);
    EXPECT_EQ(draw.colorArg1, ArgCurrent);
    EXPECT_EQ(draw.colorOp1, StageSelectArg1);
    // Vertex 4 is the far corner, where the default rectangle's u of 1 is mapped to the member's
    // right edge at 0.5.
    EXPECT_EQ(draw.vertices[4].u, 0.5f) << "the member's half of the page";
    // A stage left on, or a texture left on it, would carry over into the next draw.
    EXPECT_FALSE(LowLevel().IsStageEnabled(1));
    EXPECT_EQ(LowLevel().GetStageTexture(1), nullptr);
    EXPECT_EQ(LowLevel().GetColorOp(1), StageModulate);
    EXPECT_EQ(LowLevel().GetAlphaArg(1, 0), ArgTexture);
    EXPECT_EQ(LowLevel().GetColorArg(1, 0), ArgTexture);
}

// Whatever a picture's draw sets, it leaves every state as it found it but stage 1, which ends
// off and without a texture: a plain picture, whose draw keeps only what it changes, as the
// pictures that keep all.
TEST_F(Image2DTest, EveryPictureLeavesTheStatesAsItFoundThemButStageOne) {
    MakePicture("atlas/page.png", "red");
    MakePicture("atlas/page_alpha.png", "gray");
    const struct {
        const char* label;
        const char* name;
        std::int32_t blend;
        bool wrap;
    } cases[] = {
        {"plain", "missing.png", GfxBlendNormal, false},
        {"wrapped", "missing.png", GfxBlendNormal, true},
        {"additive", "missing.png", GfxBlendAdditive, false},
        {"flat colour", "missing.png", GfxBlendFlatColor, false},
        {"alpha companion", "ui/member.png", GfxBlendNormal, false},
    };
    const std::shared_ptr<IRenderer> low = renderer_->GetRenderer();
    ASSERT_TRUE(low);
    const std::uint32_t white = 0xFFFFFFFFu;
    // A real texture for stage 1, so that finding the stage empty afterwards shows that the draw
    // cleared it.
    const std::shared_ptr<ITexture> stageOne = low->CreateTextureFromPixels(1, 1, &white);
    for (const auto& each : cases) {
        auto image = Make(each.name);
        image->SetBlendMode(each.blend);
        image->SetWrap(each.wrap);
        // States no draw sets by itself.
        RecordingRenderer& states = LowLevel();
        // The values are set before the snapshot and mostly differ from what a picture's draw
        // uses, so a draw that put back fixed defaults in place of the values it found would be
        // caught.
        states.EnableZBuffer(true);
        states.EnableAlphaTest(true);
        states.SetAlphaCmpFunc(CmpGreaterEqual);
        states.SetAlphaRefVal(0.25f);
        states.SetSrcBlend(BlendOne);
        states.SetDstBlend(BlendOne);
        states.SetBlendOp(BlendOpRevSubtract);
        states.SetColorArg(0, 0, ArgCurrent);
        states.SetColorArg(1, 0, ArgConstant);
        states.SetAlphaArg(1, 0, ArgConstant);
        states.SetColorOp(1, StageSelectArg1);
        states.SetStageConstColor(0, {0.1f, 0.2f, 0.3f, 0.4f});
        states.SetTextureWrapU(1, WrapRepeat);
        states.SetAlphaOp(0, StageSelectArg1);
        states.EnableStage(1, true);
        states.SetTexture(1, stageOne);
        const SObjectDrawStates before = states.GetObjectDrawStates(true);
        states.draws.clear();
        // The image is prepared and drawn directly and not through the scene, so nothing but its
        // own calls comes between the two snapshots.
        ASSERT_TRUE(image->Prepare(low)) << each.label;
        ASSERT_TRUE(image->Draw(low)) << each.label;
        ASSERT_EQ(states.draws.size(), 1u) << each.label;
        EXPECT_FALSE(states.draws.front().zBuffer) << each.label << " draws without the depth test";
        const SObjectDrawStates after = states.GetObjectDrawStates(true);
        // Flattens a snapshot into one tuple to compare all its listed fields at once, with the
        // constant colour taken component by component. Whether stage 1 is on and which texture it
        // has are checked separately, as those are meant to change.
        const auto fields = [](const SObjectDrawStates& d) {
            return std::tuple(d.zBuffer, d.alphaTest, d.alphaFunc, d.alphaRef, d.srcBlend, d.dstBlend, d.blendOp,
                              d.colorArg0, d.colorArg1, d.alphaArg1First, d.alphaArg1Second, d.colorOp1, d.alphaOp1,
                              d.constColor0.r, d.constColor0.g, d.constColor0.b, d.constColor0.a, d.alphaArg0,
                              d.colorOp0, d.alphaOp0, d.wrapU0, d.wrapV0, d.wrapU1, d.wrapV1);
        };
        EXPECT_TRUE(fields(after) == fields(before)) << each.label;
        // Checks some values against those set above, since two snapshots could also be equal by
        // both missing the settings.
        EXPECT_TRUE(after.zBuffer && after.alphaTest && after.srcBlend == BlendOne && after.wrapU1 == WrapRepeat)
            << each.label;
        EXPECT_FALSE(states.IsStageEnabled(1)) << each.label;
        EXPECT_EQ(states.GetStageTexture(1), nullptr) << each.label;
        // Takes the picture out again, so the scene does not gather one for each case.
        image->Deactivate();
        scene_->RemoveObject(image);
    }
}

TEST_F(Image2DTest, DeactivationReleasesTheHandleAndTheLastOneUnloads) {
    MakePicture("shared.png", "blue");
    auto first = Make("shared.png");
    auto second = Make("shared.png");
    std::shared_ptr<CGfxImage> image = first->GetImageHandle();
    ASSERT_TRUE(image);
    EXPECT_EQ(second->GetImageHandle(), image);
    // Dropped before the deactivations, so that this pointer plays no part in what they release.
    image.reset();
    std::shared_ptr<CGfxImage> owned = renderer_->GetImageManager()->Find("shared.png");
    first->Deactivate();
    EXPECT_FALSE(first->GetImageHandle());
    EXPECT_FALSE(first->GetVertexRange().IsValid());
    // The second image still uses the picture, so its texture has to survive the first
    // deactivation.
    EXPECT_TRUE(owned->HasColorTexture());
    second->Deactivate();
    // The texture goes although owned still points to the image object: unloading follows the
    // drawables' use and not the lifetime of that object.
    EXPECT_FALSE(owned->HasColorTexture());
    EXPECT_EQ(first->GetImageWidth(), 16.0f) << "the size is still known without a texture";
}

TEST_F(Image2DTest, MovieNamesMakeAnElementAndHoldNoHandle) {
    // Nothing hands the factory to the renderer; being alive before Make is enough for the element
    // of the ".webm" name to end up in made.
    RecordingElementFactory factory;
    auto movie = Make("intro.webm");
    ASSERT_EQ(factory.made.size(), 1u);
    RecordingAnimatedElement& element = *factory.made[0];
    EXPECT_FALSE(movie->GetImageHandle());
    EXPECT_FALSE(movie->GetVertexRange().IsValid());
    EXPECT_EQ(movie->GetImageWidth(), 320.0f);
    EXPECT_TRUE(movie->Play(true));
    EXPECT_FALSE(movie->Play(true)) << "already playing";
    movie->Update(0.5f);
    renderer_->AddScene(nullptr, nullptr, scene_);
    renderer_->Update();
    // The log is compared whole. Play leaves no entry, the explicit Update is the sole source of
    // the advance by 0.5, and drawing through the renderer prepares the element before it draws
    // it.
    EXPECT_EQ(element.log, (std::vector<std::string>{"CreateResources", "Advance 0.500000", "Prepare", "Draw"}));
    movie->Deactivate();
    EXPECT_EQ(element.log.back(), "ReleaseResources");

    auto plain = Make("intro.png");
    // A still picture has no element, so Play refuses and the frame count is 0 instead of failing.
    EXPECT_FALSE(plain->Play(true)) << "no element";
    EXPECT_EQ(plain->GetFrameCount(), 0u);
}

TEST_F(Image2DTest, OnlyAnImageWithAnElementHasUpdatesToRunAndGettingOneWakesItsOwner) {
    RecordingElementFactory factory;
    auto image = Make("intro.png");
    EXPECT_TRUE(image->IsUpdateIdle());
    // An owner whose update found nothing to do.
    const auto owner = std::make_shared<CHierarchyObject2D>();
    owner->Update(0.5f);
    // A precondition: if the owner were not idle at this point, the last check could not show that
    // the image woke it.
    ASSERT_TRUE(owner->IsUpdateIdle());
    image->SetOwner(owner);
    image->SetImage("other.png");
    EXPECT_TRUE(owner->IsUpdateIdle()) << "a still picture again";
    image->SetImage("intro.webm");
    // No Update runs between the change of name and these checks, so it is SetImage itself that
    // ends the idle state of both the image and its owner.
    EXPECT_FALSE(image->IsUpdateIdle());
    EXPECT_FALSE(owner->IsUpdateIdle());
}

} // namespace
} // namespace Velto::Test
