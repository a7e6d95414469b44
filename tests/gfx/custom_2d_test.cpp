// The custom shape over the recording renderer: its build and update scripts,
// the packed vertices and absolute indices, its textures and stage layouts, and
// the states it puts back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "Source/LowLevel/renderer.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "gfx_fixture.h"
#include "io/kyve_atlas_manager.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Each member fills a page of its own: "first.png" lies on "pages/first.png".
class PageAtlas final : public IKyveAtlasManager {
public:
    // Empty unless a test fills it, so by default each image is loaded as a file of its own and
    // not through a page.
    std::set<std::string> members;

    void InitAtlases() override {}
    void ClearAtlases() override {}
    bool IsInAtlas(const std::string& path) const override { return members.count(path) != 0; }
    const std::string& GetAtlasName(const std::string&) const override { return empty_; }
    SAtlasRect GetUVRect(const std::string&) const override { return {0, 0, 1, 1}; }
    SAtlasRect TransformRect(const std::string&, const SAtlasRect& rect) const override { return rect; }
    std::shared_ptr<uv_transformer> GetUVTransformer(const std::string&) const override { return nullptr; }
    bool IsRotated(const std::string&) const override { return false; }
    bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV, bool& outRotated,
                        std::int32_t& outWidth, std::int32_t& outHeight, std::int32_t& outSourceWidth,
                        std::int32_t& outSourceHeight) const override {
        if (!IsInAtlas(path))
            return false;
        // The page has the member's name under another folder and the UV rectangle is the whole
        // page, so texture coordinates pass unchanged and the recorded texture name tells whether
        // the atlas was used.
        outAtlasName = "pages/" + path;
        outUV = {0, 0, 1, 1};
        outRotated = false;
        // The same size as the pictures MakePicture writes.
        outWidth = outHeight = outSourceWidth = outSourceHeight = 16;
        return true;
    }
    void ReloadAtlases() override {}
    int GetLayout(const std::string&) const override { return 0; }
    bool GetParts(const std::string&, int, std::vector<std::string>&, std::vector<SAtlasRect>&, std::int32_t&,
                  std::int32_t&) const override {
        return false;
    }

private:
    std::string empty_;
};

class Custom2DTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        // The test and the core share this object, so a test can still fill members after the
        // renderer is made.
        core_.atlases = atlas_;
        MakeRenderer(0, false, &core_);
        scene_ = renderer_->CreateScene2D();
    }
    // The shape is active and in the scene from the start, so the next Frame draws it. A test that
    // makes several must remove each one again, or the older shapes would count in the later
    // draws.
    std::shared_ptr<CGfxCustom2D> Make() {
        auto shape = std::dynamic_pointer_cast<CGfxCustom2D>(renderer_->CreateCustom2D());
        shape->Activate();
        scene_->AddObject(shape);
        return shape;
    }
    // One frame; the indexed draws it made.
    const std::vector<SRecordedIndexedDraw>& Frame() {
        // The result refers to the recorder's own list, which the next call clears here. Tests
        // that look at the draws in detail therefore keep a copy.
        LowLevel().indexedDraws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        return LowLevel().indexedDraws;
    }
    void MakePicture(const std::string& name, const char* colorName) {
        // Names such as "pages/first.png" have a folder part, which must exist before the tool
        // writes the picture.
        std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
        ASSERT_EQ(RunTool(std::string("convert -size 16x16 xc:") + colorName + " " + dir_.File(name)), 0);
    }

    std::shared_ptr<PageAtlas> atlas_ = std::make_shared<PageAtlas>();
    NullEngineCore core_;
    TempDir dir_;
    // Built from dir_, so it has to be declared after it: members are initialised in declaration
    // order and destroyed in reverse, which also ends the folder access before the folder object
    // goes.
    ScopedFolderAccess access_{dir_.Path()};
    std::shared_ptr<IGfxScene2D> scene_;
};

// A 10 by 10 square whose corners go through four forms of AddVertex, so the callers cover those
// overloads too. It adds no colours or texture coordinates, and it needs a shape in build or
// update mode to have an effect.
void Quad(IGfxCustom2D& shape) {
    shape.AddVertex(0.0f, 0.0f);
    shape.AddVertex(vec2{10, 0});
    shape.AddVertex(vec3{10, 10, 0});
    shape.AddVertex(0.0f, 10.0f, 0.0f);
    shape.AddQuad(0, 1, 2, 3);
}

TEST_F(Custom2DTest, BuildAndUpdateScripts) {
    // The script runs on a fresh shape before the frame; the check then gets the same shape and a
    // copy of the draws the frame made.
    struct Case {
        const char* name;
        std::function<void(IGfxCustom2D&)> script;
        std::function<void(CGfxCustom2D&, const std::vector<SRecordedIndexedDraw>&)> check;
    };
    const Case cases[] = {
        {"a quad of four white vertices",
         [](IGfxCustom2D& shape) {
             EXPECT_TRUE(shape.BeginBuild(kGfxShapeTriangles));
             Quad(shape);
             EXPECT_TRUE(shape.EndBuild());
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             EXPECT_EQ(shape.GetPrimitiveCount(), 2u);
             ASSERT_EQ(draws.size(), 1u);
             const SRecordedIndexedDraw& draw = draws[0];
             const auto f = static_cast<std::uint16_t>(draw.minIndex);
             EXPECT_EQ(draw.minIndex, shape.GetVertexRange().offset);
             // The quad is split along the diagonal from corner 0 to corner 2, and each index has
             // the range's offset added: with an offset of 600 this would be 600, 601, 602, 600,
             // 602, 603.
             EXPECT_EQ(draw.indices, (std::vector<std::uint16_t>{f, std::uint16_t(f + 1), std::uint16_t(f + 2), f,
                                                                 std::uint16_t(f + 2), std::uint16_t(f + 3)}));
             EXPECT_EQ(draw.primitiveType, PrimTriangleList);
             EXPECT_EQ(draw.primitives, 2);
             EXPECT_EQ(draw.stride, 32);
             // The third corner added. The build gave no colours, so the vertex is plain white.
             const SGfxVertex2T corner = draw.VertexAt<SGfxVertex2T>(f + 2);
             EXPECT_EQ(corner.x, 10.0f);
             EXPECT_EQ(corner.y, 10.0f);
             EXPECT_EQ(corner.diffuse, 0xFFFFFFFFu);
         }},
        {"six indices of a line list are three lines",
         [](IGfxCustom2D& shape) {
             shape.BeginBuild(kGfxShapeLines);
             for (int i = 0; i < 4; ++i)
                 shape.AddVertex(float(i), 0.0f);
             // Two indices make a line, so six give three primitives; the same six in a triangle
             // list would give two.
             for (std::uint16_t index : {0, 1, 1, 2, 2, 3})
                 shape.AddIndex(index);
             shape.EndBuild();
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             EXPECT_EQ(shape.GetPrimitiveCount(), 3u);
             ASSERT_EQ(draws.size(), 1u);
             EXPECT_EQ(draws[0].primitiveType, PrimLineList);
             EXPECT_EQ(draws[0].indices.size(), 6u);
         }},
        {"three positions and two colours are cleared and stay in build mode",
         [](IGfxCustom2D& shape) {
             shape.BeginBuild(kGfxShapeTriangles);
             for (int i = 0; i < 3; ++i)
                 shape.AddVertex(float(i), 0.0f);
             // Two colours for three positions: EndBuild refuses the mismatch, although a build
             // without colours passes, as in the quad case.
             shape.AddColor({1, 0, 0, 1});
             shape.AddColor({0, 1, 0, 1});
             shape.AddTriangle(0, 1, 2);
             EXPECT_FALSE(shape.EndBuild());
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             EXPECT_TRUE(shape.GetGeometry().positions.empty());
             EXPECT_TRUE(shape.GetGeometry().colors.empty());
             EXPECT_TRUE(shape.GetGeometry().indices.empty());
             // The failed EndBuild empties the arrays but does not leave build mode, so the caller
             // can add the geometry again and must not begin a second time.
             EXPECT_TRUE(shape.GetGeometry().building);
             EXPECT_FALSE(shape.BeginBuild(kGfxShapeTriangles)) << "still building";
             EXPECT_TRUE(draws.empty());
         }},
        {"missing texture coordinates keep the shape dirty and undrawn",
         [](IGfxCustom2D& shape) {
             shape.BeginBuild(kGfxShapeTriangles);
             Quad(shape);
             // Two coordinate pairs for four vertices. Unlike a wrong number of colours, this
             // passes EndBuild and is only caught when the shape is packed, so the arrays stay and
             // the shape remains dirty.
             shape.AddTexCoord(0, 0);
             shape.AddTexCoord(1, 0);
             EXPECT_TRUE(shape.EndBuild());
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             EXPECT_FALSE(shape.Rebuild());
             EXPECT_TRUE(shape.IsDirty());
             EXPECT_FALSE(shape.GetVertexRange().IsValid());
             EXPECT_TRUE(draws.empty());
         }},
        {"an update past the resized arrays drops the eleventh vertex",
         [](IGfxCustom2D& shape) {
             // Resize fixes the array lengths that an update may fill but not extend: 10 vertices,
             // 4 triangles of 3 indices = 12, and two floats per vertex = 20 for a texture
             // coordinate set.
             EXPECT_TRUE(shape.Resize(kGfxShapeTriangles, 10, 4));
             EXPECT_TRUE(shape.SetPrimitiveCount(4));
             EXPECT_TRUE(shape.BeginUpdate());
             // The x values run from 1 to 11, so the last slot tells what happened: 10 means the
             // eleventh vertex was dropped, 11 would mean it replaced the tenth.
             for (int i = 0; i < 11; ++i)
                 shape.AddVertex(float(i + 1), 0.0f);
             EXPECT_TRUE(shape.EndUpdate());
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             const SGfxShapeGeometry& geometry = shape.GetGeometry();
             ASSERT_EQ(geometry.positions.size(), 10u);
             EXPECT_EQ(geometry.positions[9].x, 10.0f);
             EXPECT_EQ(geometry.colors.size(), 10u);
             EXPECT_EQ(geometry.texCoords[1].size(), 20u);
             EXPECT_EQ(geometry.indices.size(), 12u);
             ASSERT_EQ(draws.size(), 1u);
             // The update wrote no indices, yet the twelve slots made by Resize still count as
             // four triangles.
             EXPECT_EQ(draws[0].primitives, 4);
             EXPECT_EQ(draws[0].vertexCount, 10);
         }},
        {"a triangle with two index slots left writes nothing",
         [](IGfxCustom2D& shape) {
             shape.Resize(kGfxShapeTriangles, 3, 1);
             shape.SetPrimitiveCount(1);
             shape.BeginUpdate();
             shape.AddIndex(2);
             // One of three slots is taken, so the triangle does not fit. It is written whole or
             // not at all: the result is {2, 0, 0} and not {2, 1, 1}.
             shape.AddTriangle(1, 1, 1);
             shape.EndUpdate();
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>&) {
             EXPECT_EQ(shape.GetGeometry().indices, (std::vector<std::uint16_t>{2, 0, 0}));
         }},
        {"a begin during the other mode is refused",
         [](IGfxCustom2D& shape) {
             EXPECT_TRUE(shape.BeginBuild(kGfxShapeTriangles));
             // The refused calls must leave the build running, which the successful EndBuild below
             // shows; the same is then tried the other way round during an update.
             EXPECT_FALSE(shape.BeginUpdate());
             EXPECT_FALSE(shape.EndUpdate());
             EXPECT_TRUE(shape.EndBuild());
             EXPECT_TRUE(shape.BeginUpdate());
             EXPECT_FALSE(shape.BeginBuild(kGfxShapeLines));
             EXPECT_FALSE(shape.EndBuild());
             EXPECT_TRUE(shape.EndUpdate());
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>& draws) {
             // The refused BeginBuild asked for lines, so the type shows that it changed nothing
             // before it was turned down.
             EXPECT_EQ(shape.GetGeometry().type, kGfxShapeTriangles);
             EXPECT_TRUE(draws.empty()) << "nothing to draw";
         }},
        {"adding outside both modes does nothing",
         [](IGfxCustom2D& shape) {
             Quad(shape);
             shape.AddColor({1, 1, 1, 1});
             shape.AddTexCoord(1, 1);
         },
         [](CGfxCustom2D& shape, const std::vector<SRecordedIndexedDraw>&) {
             EXPECT_TRUE(shape.GetGeometry().positions.empty());
             EXPECT_TRUE(shape.GetGeometry().indices.empty());
             EXPECT_TRUE(shape.GetGeometry().texCoords[0].empty());
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::shared_ptr<CGfxCustom2D> shape = Make();
        each.script(*shape);
        const std::vector<SRecordedIndexedDraw> draws = Frame();
        each.check(*shape, draws);
        // The scene outlives the case, and the next check counts the draws of its own shape alone.
        scene_->RemoveObject(shape);
    }
}

TEST_F(Custom2DTest, ColoursAreMultipliedAndTextureCoordinatesMappedIntoTheImage) {
    MakePicture("pic.png", "red");
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->SetImage("pic.png");
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    for (int i = 0; i < 4; ++i) {
        shape->AddColor({1.0f, 0.5f, 0.5f, 1.0f});
        // Corners 1 and 2 get u = 1, corners 2 and 3 get v = 1, so corner 2, read back below, is
        // the one with (1, 1).
        shape->AddTexCoord(i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
    }
    shape->EndBuild();
    shape->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    const std::vector<SRecordedIndexedDraw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    const SGfxVertex2T corner = draws[0].VertexAt<SGfxVertex2T>(draws[0].minIndex + 2);
    // Vertex colour times shape colour, channel by channel: 1 x 0.5, 0.5 x 1, 0.5 x 1 and 1 x 0.5
    // are all 0.5. Scaled to 127.5 and cut down, not rounded, that is 0x7F.
    EXPECT_EQ(corner.diffuse, 0x7F7F7F7Fu);
    EXPECT_EQ(corner.u0, 1.0f);
    EXPECT_EQ(corner.v0, 1.0f);
    EXPECT_EQ(draws[0].stages[0].texture, "pic.png");
    EXPECT_FALSE(draws[0].stages[1].enabled) << "no second texture";
}

TEST_F(Custom2DTest, TransparentInNormalModeIsNotDrawnUnlessBothTexturesAreOn) {
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    // Zero alpha in normal blending would leave no mark on the target, so the shape is skipped
    // before any draw is made.
    shape->SetColor({1, 1, 1, 0});
    EXPECT_FALSE(shape->IsDrawn());
    EXPECT_TRUE(Frame().empty());
    // The switch alone lifts the skip; no second image has been set. Turning texturing off below
    // brings the skip back, because both switches have to be on.
    shape->SetSecondTextureEnabled(true);
    EXPECT_TRUE(shape->IsDrawn());
    EXPECT_EQ(Frame().size(), 1u);
    shape->SetTextured(false);
    EXPECT_FALSE(shape->IsDrawn());
}

TEST_F(Custom2DTest, BlendModesAsTheShapeDrawsThem) {
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    // Alpha must not be zero here, or the shape would be skipped in normal mode and the loop would
    // find no draw.
    shape->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    struct Case {
        std::int32_t mode;
        int src, dst, op;
        bool alphaTest;
    };
    // The frame pass draws with source alpha over inverse source alpha.
    const Case cases[] = {
        {GfxBlendOpaque, BlendOne, BlendZero, BlendOpAdd, false},
        {GfxBlendNormal, BlendSrcAlpha, BlendInvSrcAlpha, BlendOpAdd, false},
        {GfxBlendAdditive, BlendSrcAlpha, BlendOne, BlendOpAdd, true},
        {GfxBlendSubtractive, BlendSrcAlpha, BlendOne, BlendOpRevSubtract, true},
        {GfxBlendFlatColor, BlendSrcAlpha, BlendInvSrcAlpha, BlendOpAdd, false},
        {7, BlendSrcAlpha, BlendInvSrcAlpha, BlendOpAdd, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.mode);
        // The unknown mode 7 is expected to draw like normal mode, with the blending the frame
        // pass has already set. Alpha testing comes on for the additive and subtractive modes
        // only.
        shape->SetBlendMode(each.mode);
        const std::vector<SRecordedIndexedDraw> draws = Frame();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].srcBlend, each.src);
        EXPECT_EQ(draws[0].dstBlend, each.dst);
        EXPECT_EQ(draws[0].blendOp, each.op);
        EXPECT_EQ(draws[0].alphaTest, each.alphaTest);
        EXPECT_FALSE(draws[0].zBuffer);
        EXPECT_EQ(draws[0].stages[0].colorArgs[0], ArgTexture) << "flat colour has no effect on shapes";
        // Read after the frame: the alpha test and the subtract operation must be undone, or
        // whatever is drawn next would inherit them.
        EXPECT_FALSE(LowLevel().IsAlphaTestEnabled());
        EXPECT_EQ(LowLevel().GetBlendOp(), BlendOpAdd);
    }
}

TEST_F(Custom2DTest, TwoTexturesWithAlphaCompanionsOnFourStagesAndEveryStateRestored) {
    // Companions belong to atlas pages and compressed textures.
    atlas_->members = {"first.png", "second.png"};
    // The "_alpha" pictures are the companions, found by the page's name. "plain.png" is not an
    // atlas member and has none, which gives the mixed cases below.
    for (const char* name : {"pages/first.png", "pages/first_alpha.png", "pages/second.png", "pages/second_alpha.png",
                             "plain.png"})
        MakePicture(name, "gray");
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        // Expected textures of stages 0 to 3 and the second texture's stage.
        const char* textures[4];
        // Textures fill the stages without gaps, so the second one sits on stage 2 behind a first
        // with companion and moves up to stage 1 behind a plain first.
        int secondStage;
    };
    const Case cases[] = {
        {"both with companions", "first.png", "second.png",
         {"pages/first.png", "pages/first_alpha.png", "pages/second.png", "pages/second_alpha.png"}, 2},
        {"a plain first and a second with companion", "plain.png", "second.png",
         {"plain.png", "pages/second.png", "pages/second_alpha.png", ""}, 1},
        {"a first with companion and a plain second", "first.png", "plain.png",
         {"pages/first.png", "pages/first_alpha.png", "plain.png", ""}, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::shared_ptr<CGfxCustom2D> shape = Make();
        shape->SetImage(each.first);
        shape->SetSecondImage(each.second);
        shape->SetSecondTextureEnabled(true);
        // Two different operations, so the checks can tell whether the colour and the alpha
        // setting each reached the right stage.
        shape->SetSecondColorOp(StageAdd);
        shape->SetSecondAlphaOp(StageSelectArg2);
        shape->BeginBuild(kGfxShapeTriangles);
        Quad(*shape);
        shape->EndBuild();

        RecordingRenderer& device = LowLevel();
        // The stage states as they are before the shape draws, for the comparison at the end. The
        // texture is left blank because the stages are expected to hold none afterwards.
        SRecordedIndexedDraw::SStage before[4];
        for (int stage = 0; stage < 4; ++stage)
            before[stage] = {device.IsStageEnabled(stage),
                             device.GetColorOp(stage),
                             device.GetAlphaOp(stage),
                             {device.GetColorArg(stage, 0), device.GetColorArg(stage, 1)},
                             {device.GetAlphaArg(stage, 0), device.GetAlphaArg(stage, 1)},
                             device.GetTexCoordsIndex(stage),
                             ""};
        const std::vector<SRecordedIndexedDraw> draws = Frame();
        ASSERT_EQ(draws.size(), 1u);
        const SRecordedIndexedDraw& draw = draws[0];
        // An empty name stands for a stage without a texture, as on stage 3 when only one of the
        // two images has a companion.
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_EQ(draw.stages[stage].texture, each.textures[stage]) << stage;
        const int s = each.secondStage;
        // Stage 1 then belongs to the first texture's companion. It reads the first coordinate
        // set, as its texture does, and multiplies its alpha in while the colour operation merely
        // selects an argument.
        if (s == 2) {
            EXPECT_TRUE(draw.stages[1].enabled);
            EXPECT_EQ(draw.stages[1].texCoordIndex, 0);
            EXPECT_EQ(draw.stages[1].alphaArgs[0], 4);
            EXPECT_EQ(draw.stages[1].alphaOp, StageModulate);
            EXPECT_EQ(draw.stages[1].colorOp, StageSelectArg1);
        }
        EXPECT_TRUE(draw.stages[s].enabled);
        // The second texture uses the second coordinate set on whichever stage it lands; the set
        // does not follow the stage number.
        EXPECT_EQ(draw.stages[s].texCoordIndex, 1);
        EXPECT_EQ(draw.stages[s].colorOp, StageAdd);
        const bool secondCompanion = std::string(each.second) == "second.png";
        if (secondCompanion) {
            // With a companion the requested alpha operation moves on to the companion's stage,
            // and the second texture's own stage just modulates. Without one, the operation is
            // applied on this stage directly, as the else branch checks.
            EXPECT_EQ(draw.stages[s].alphaOp, StageModulate);
            EXPECT_EQ(draw.stages[s].colorArgs[0], ArgTexture);
            EXPECT_EQ(draw.stages[s].colorArgs[1], ArgCurrent);
            const SRecordedIndexedDraw::SStage& companion = draw.stages[s + 1];
            EXPECT_TRUE(companion.enabled);
            EXPECT_EQ(companion.texCoordIndex, 1);
            EXPECT_EQ(companion.alphaArgs[0], 4);
            EXPECT_EQ(companion.alphaArgs[1], ArgCurrent);
            EXPECT_EQ(companion.alphaOp, StageSelectArg2);
            // The companion contributes alpha only: selecting the current colour passes on the
            // result of the stage before it.
            EXPECT_EQ(companion.colorArgs[0], ArgCurrent);
            EXPECT_EQ(companion.colorOp, StageSelectArg1);
        } else {
            EXPECT_EQ(draw.stages[s].alphaOp, StageSelectArg2);
        }

        // All four stages are compared, including those a case leaves unused, since a state left
        // behind would change how later objects are drawn.
        for (int stage = 0; stage < 4; ++stage) {
            SCOPED_TRACE(stage);
            EXPECT_EQ(device.IsStageEnabled(stage), before[stage].enabled);
            EXPECT_EQ(device.GetStageTexture(stage), nullptr);
            EXPECT_EQ(device.GetColorOp(stage), before[stage].colorOp);
            EXPECT_EQ(device.GetAlphaOp(stage), before[stage].alphaOp);
            EXPECT_EQ(device.GetColorArg(stage, 0), before[stage].colorArgs[0]);
            EXPECT_EQ(device.GetColorArg(stage, 1), before[stage].colorArgs[1]);
            EXPECT_EQ(device.GetAlphaArg(stage, 0), before[stage].alphaArgs[0]);
            EXPECT_EQ(device.GetAlphaArg(stage, 1), before[stage].alphaArgs[1]);
            EXPECT_EQ(device.GetTexCoordsIndex(stage), before[stage].texCoordIndex);
        }
        scene_->RemoveObject(shape);
    }
}

TEST_F(Custom2DTest, ClearKeepsTheSecondTexture) {
    MakePicture("first.png", "red");
    MakePicture("second.png", "blue");
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->SetImage("first.png");
    shape->SetSecondImage("second.png");
    shape->SetSecondTextureEnabled(true);
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    ASSERT_EQ(Frame().size(), 1u);

    // Clear drops the geometry, its vertex range and the first texture, but not the second texture
    // or the switch that enables it.
    EXPECT_TRUE(shape->Clear());
    EXPECT_FALSE(shape->GetFirstTexture());
    ASSERT_TRUE(shape->GetSecondTexture());
    EXPECT_FALSE(shape->GetVertexRange().IsValid());
    EXPECT_TRUE(Frame().empty()) << "nothing left to draw";
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    const std::vector<SRecordedIndexedDraw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].stages[0].texture, "") << "the first texture is gone";
    // The second texture keeps stage 1 even though stage 0 now draws without a texture.
    EXPECT_EQ(draws[0].stages[1].texture, "second.png");

    // Deactivating goes further than Clear: the second texture and the index range are given up as
    // well. Activating takes the textures again by name, and that includes the first one, whose
    // name Clear did not remove.
    shape->Deactivate();
    EXPECT_FALSE(shape->GetSecondTexture());
    EXPECT_FALSE(shape->GetIndexRange().IsValid());
    shape->Activate();
    EXPECT_TRUE(shape->GetFirstTexture()) << "the names stay and are taken again";
}

TEST_F(Custom2DTest, AFailedUploadKeepsTheShapeDirty) {
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    ASSERT_EQ(Frame().size(), 1u);
    ASSERT_FALSE(shape->IsDirty());
    // The buffer loses its storage but stays in its slot, so the next write fails.
    shape->GetVertexRange().GetBuffer()->Release();
    // The shape's colour is packed into its vertices, so a new colour marks the shape dirty and
    // forces the write that is meant to fail.
    shape->SetColor({1, 0, 0, 1});
    EXPECT_FALSE(shape->Rebuild());
    EXPECT_TRUE(shape->IsDirty()) << "rebuilt again next frame";
}

TEST_F(Custom2DTest, IndicesPastTheSixteenBitLimitDrawNothing) {
    // Another user holds the start of the 32-byte vertex buffer, so the shape's range starts at 600.
    SGfxVertexRange before;
    // The same vertex type as the shape's, so both ranges come out of one shared buffer.
    ASSERT_TRUE(before.Allocate(kGfxVertexType2T, 600));
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    // 65000 fits in 16 bits by itself, but with the range's offset it becomes 65600, beyond the
    // last value of 65535. The check therefore has to be made on the sum.
    shape->AddTriangle(0, 1, 65000);
    shape->EndBuild();
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(shape->GetIndexRange().IsValid());
    // Packing the same geometry again would end the same way, so the shape is not retried each
    // frame, in contrast to a failed upload, which leaves it dirty.
    EXPECT_FALSE(shape->IsDirty()) << "waits for the next change";

    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    const std::vector<SRecordedIndexedDraw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].minIndex, 600);
    EXPECT_EQ(draws[0].indices.front(), 600);
    // Held until here so that the second build also starts at 600 and shows that an offset alone
    // does not stop the drawing.
    before.Release();
}

TEST_F(Custom2DTest, MorePrimitivesThanIndicesDrawOnlyWhatTheShapeHolds) {
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    // Forty triangles would need 120 indices. The shape holds 6, so the draw is cut to 6 / 3 = 2
    // and does not read on into indices of other users of the buffer.
    shape->SetPrimitiveCount(40);
    const std::vector<SRecordedIndexedDraw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitives, 2);
}

TEST_F(Custom2DTest, DeviceChangesRepackTheShape) {
    const std::shared_ptr<CGfxCustom2D> shape = Make();
    shape->BeginBuild(kGfxShapeTriangles);
    Quad(*shape);
    shape->EndBuild();
    ASSERT_EQ(Frame().size(), 1u);
    ASSERT_TRUE(renderer_->ExecuteCommand("switch null"));
    ASSERT_TRUE(renderer_->ExecuteCommand("switch dx9"));
    // Asked before the next Frame, so the ranges must already have been restored by the switch
    // itself and not by a later frame's rebuild.
    EXPECT_TRUE(shape->GetVertexRange().IsValid());
    EXPECT_TRUE(shape->GetIndexRange().IsValid());
    EXPECT_EQ(Frame().size(), 1u);
}

} // namespace
} // namespace Velto::Test
