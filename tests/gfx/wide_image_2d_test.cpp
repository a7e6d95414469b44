// The wide image over the recording renderer, its pieces told by the atlas
// manager reading an atlas file the test writes.
#include <gtest/gtest.h>

#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "gfx/wide_image_2d.h"
#include "atlas_file.h"
#include "gfx_fixture.h"
#include "io/kyve_atlas_manager.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// The manager comes last because it is constructed from the other three members, and members are
// initialised in declaration order and destroyed in reverse.
struct Atlases {
    FakeConfig config;
    FakeLoadInfo loadInfo;
    FakeDataFiles files;
    CKyveAtlasManager manager{config, loadInfo, files};
};

class WideImage2DTest : public GfxRendererFixture {
protected:
    // The order matters: the atlas is filled and read first, and the atlas manager is put into
    // core_ before MakeRenderer receives that core. The scene needs the finished renderer.
    void SetUp() override {
        // Pieces of 1024, 1024 and 600 pixels (left, centre, right), and a picture whose left piece is 1 pixel.
        atlases_->files.Add("atlas.veltoatlas",
                            AtlasFileBytes({{"sheet.png",
                                             4096,
                                             128,
                                             {{"wide.png_left", 0, 1024, 0, 100},
                                              {"wide.png_center", 1024, 2048, 0, 100},
                                              {"wide.png_right", 2048, 2648, 0, 100},
                                              {"thin.png_left", 0, 1, 100, 128},
                                              {"thin.png_center", 1, 65, 100, 128},
                                              {"thin.png_right", 65, 100, 100, 128},
                                              {"member.png", 2648, 2848, 0, 50}}}}));
        ASSERT_TRUE(atlases_->manager.ReadBinaryAtlas("atlas.veltoatlas"));
        ASSERT_EQ(RunTool("convert -size 4096x128 xc:gray " + dir_.File("sheet.png")), 0);
        // An aliasing pointer: it points at the manager but shares ownership of the whole Atlases,
        // so the config, load info and files live as long as the manager is held.
        core_.atlases = std::shared_ptr<IKyveAtlasManager>(atlases_, &atlases_->manager);
        MakeRenderer(0, false, &core_);
        scene_ = renderer_->CreateScene2D();
    }
    // Each image made here stays in scene_ until it is removed, so a test that calls this twice
    // draws both in one frame.
    std::shared_ptr<CGfxWideImage2D> Make(const std::string& name) {
        auto image = std::dynamic_pointer_cast<CGfxWideImage2D>(renderer_->CreateWideImage2D());
        image->SetImage(name);
        image->Activate();
        scene_->AddObject(image);
        return image;
    }
    // The log is cleared first, so the result covers exactly one frame. It is a reference to the
    // recorder's own list, and the next call empties what an earlier caller still holds.
    const std::vector<SRecordedDraw>& Frame() {
        LowLevel().draws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        return LowLevel().draws;
    }

    std::shared_ptr<Atlases> atlases_ = std::make_shared<Atlases>();
    NullEngineCore core_;
    TempDir dir_;
    // Declared after dir_, whose path it is built from.
    ScopedFolderAccess access_{dir_.Path()};
    std::shared_ptr<IGfxScene2D> scene_;
};

TEST_F(WideImage2DTest, ThreePiecesSideBySideWithTwoPixelOverlaps) {
    const auto image = Make("wide.png");
    EXPECT_TRUE(image->HasThreePieces());
    // The widths add up to 1024 + 1024 + 600 = 2648, less two overlaps of 2 pixels: 2644.
    EXPECT_EQ(image->GetImageWidth(), 2644.0f);
    EXPECT_EQ(image->GetImageHeight(), 100.0f);
    // Half of 2644 by 100, which gives the 0.5 on both axes of the world matrix below.
    image->SetSize(1322.0f, 50.0f);
    const std::vector<SRecordedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 3u);
    struct Piece {
        float left, right;
        int startVertex;
    };
    // Drawn in piece order: left, right, centre.
    const int first = image->GetVertexRange().offset;
    // The centre starts 2 pixels before the left piece ends (1022) and runs 1024 pixels to 2046.
    // The right one starts at 2044 and runs 600 to 2644. Start vertices step by 6, two triangles a
    // piece.
    const Piece pieces[3] = {{0, 1024, first}, {2044, 2644, first + 6}, {1022, 2046, first + 12}};
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece);
        const SRecordedDraw& draw = draws[piece];
        EXPECT_EQ(draw.startVertex, pieces[piece].startVertex);
        EXPECT_EQ(draw.primitives, 2);
        ASSERT_EQ(draw.vertices.size(), 6u);
        EXPECT_EQ(draw.vertices[0].x, pieces[piece].left);
        // Vertex 0 lies on the left edge and vertex 4 is the right bottom corner, so these two
        // give the piece's extent.
        EXPECT_EQ(draw.vertices[4].x, pieces[piece].right);
        EXPECT_EQ(draw.vertices[4].y, 100.0f);
        EXPECT_EQ(draw.textures[0], "sheet.png");
        EXPECT_EQ(draw.world.m[0], 0.5f) << "the whole picture fitted to the drawn size";
        EXPECT_EQ(draw.world.m[5], 0.5f);
    }
    // Each piece's corners come from its own member of the sheet.
    EXPECT_EQ(draws[2].vertices[0].u, 1024.0f / 4096.0f);
    EXPECT_EQ(draws[2].vertices[4].u, 2048.0f / 4096.0f);
    EXPECT_EQ(draws[1].vertices[4].u, 2648.0f / 4096.0f);
}

TEST_F(WideImage2DTest, ALeftPieceOfOnePixelIsRefusedAndDrawsNothing) {
    const auto image = Make("thin.png");
    // The centre and right pieces are 64 and 35 pixels wide, so the left piece alone causes the
    // refusal.
    EXPECT_FALSE(image->GetVertexRange().IsValid());
    EXPECT_TRUE(Frame().empty());

    const auto earlier = Make("wide.png");
    // The refused image is still in the scene and adds no draws, so the three belong to the wide
    // picture.
    ASSERT_EQ(Frame().size(), 3u);
    earlier->SetImage("thin.png");
    EXPECT_EQ(earlier->GetImageWidth(), 0.0f) << "nothing of the earlier picture stays";
    EXPECT_FALSE(earlier->GetPieceImage(0));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(WideImage2DTest, WholePicturesDrawAsOnePiece) {
    ASSERT_EQ(RunTool("convert -size 300x200 xc:orange " + dir_.File("plain.png")), 0);
    struct Case {
        const char* name;
        float width, height;
        const char* texture;
    };
    // One picture is a loose file and the other a member of the sheet, 2848 - 2648 = 200 pixels
    // wide. The member draws with the sheet's texture.
    const Case cases[] = {{"plain.png", 300, 200, "plain.png"}, {"member.png", 200, 50, "sheet.png"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto image = Make(each.name);
        EXPECT_FALSE(image->HasThreePieces());
        EXPECT_EQ(image->GetImageWidth(), each.width);
        EXPECT_EQ(image->GetImageHeight(), each.height);
        // Vertices stay in picture pixels and only the world matrix scales, here by 0.5 across and
        // 2 down.
        image->SetSize(each.width / 2, each.height * 2);
        const std::vector<SRecordedDraw>& draws = Frame();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].vertices[4].x, each.width);
        EXPECT_EQ(draws[0].vertices[4].y, each.height);
        EXPECT_EQ(draws[0].world.m[0], 0.5f);
        EXPECT_EQ(draws[0].world.m[5], 2.0f);
        EXPECT_EQ(draws[0].textures[0], each.texture);
        // Without this the next case would find two draws in its frame.
        scene_->RemoveObject(image);
    }
}

TEST_F(WideImage2DTest, DeactivationReleasesThePiecesAndTheSize) {
    const auto image = Make("wide.png");
    ASSERT_TRUE(image->GetPieceImage(2));
    image->Deactivate();
    for (int piece = 0; piece < 3; ++piece)
        EXPECT_FALSE(image->GetPieceImage(piece)) << piece;
    EXPECT_EQ(image->GetImageWidth(), 0.0f);
    EXPECT_EQ(image->GetImageHeight(), 0.0f);
    EXPECT_FALSE(image->GetVertexRange().IsValid());
    EXPECT_FALSE(image->HasThreePieces());
    // The name outlives deactivation, which is what lets the Activate below bring the picture back
    // without another SetImage.
    EXPECT_EQ(image->GetImageName(), "wide.png");
    image->Activate();
    EXPECT_EQ(image->GetImageWidth(), 2644.0f);
}

TEST_F(WideImage2DTest, AColourReachesEveryVertexOfEveryPiece) {
    const auto image = Make("wide.png");
    // A frame is drawn before the colour is set, so the change has to reach pieces that have
    // already been drawn once.
    ASSERT_EQ(Frame().size(), 3u);
    image->SetColor({1, 0, 0, 1});
    const std::vector<SRecordedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 3u);
    // Opaque red packs as alpha FF, red FF, green 00, blue 00 from the top byte down.
    for (const SRecordedDraw& draw : draws)
        for (const SGfxVertex2D& vertex : draw.vertices)
            EXPECT_EQ(vertex.diffuse, 0xFFFF0000u);

    ASSERT_TRUE(renderer_->ExecuteCommand("switch null"));
    ASSERT_TRUE(renderer_->ExecuteCommand("switch dx9"));
    EXPECT_EQ(Frame().size(), 3u) << "drawn again after a change of renderer";
}

} // namespace
} // namespace Velto::Test
