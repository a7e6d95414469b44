// The animated custom shape over the recording renderer, with a frame sequence
// whose frames are members of one atlas sheet, as the video layer will make them.
#include <gtest/gtest.h>

#include "gfx/animated_custom_2d.h"
#include "gfx/animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "atlas_file.h"
#include "gfx_fixture.h"
#include "io/kyve_atlas_manager.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace animated_custom_2d {
namespace {

// Two frames of 0.1 s each: "frame0.png" and "frame1.png".
class FrameSequence final : public CGfxAnimatedElement {
public:
    FrameSequence() {
        // Matches the two frame members of the atlas sheet below, each 16 by 16.
        frameCount = 2;
        width = height = 16;
    }
    bool Open(const std::string&) override { return true; }
    bool Advance(float seconds) override {
        // A stopped or paused element succeeds without adding time, so its frame cannot move.
        // `looped` and `finished` are set further down but never cleared in this class.
        if (!playing || paused)
            return true;
        elapsed_ += seconds;
        // The division is cut down to a whole frame: 0.05 s gives frame 0, and 0.05 + 0.06 = 0.11
        // s gives frame 1.
        std::uint32_t frame = static_cast<std::uint32_t>(elapsed_ / 0.1f);
        if (frame >= frameCount) {
            if (looping) {
                // Takes off one full run of 0.2 s and keeps the remainder, so 0.21 s becomes about
                // 0.01 s in frame 0 and the rhythm is not lost.
                elapsed_ -= 0.1f * static_cast<float>(frameCount);
                frame = 0;
                looped = true;
            } else {
                // Holds the last frame instead of running past the end: 0.25 s would be frame 2
                // and becomes frame 1, with playing switched off.
                frame = frameCount - 1;
                playing = false;
                finished = true;
            }
        }
        // Must come before position is overwritten. An element that finishes while already on its
        // last frame reports no change.
        frameChanged = frame != position;
        position = frame;
        return true;
    }
    bool Seek(std::uint32_t frame) override {
        elapsed_ = 0.0f;
        // A frame out of range goes back to 0 and answers false, so position always stays a valid
        // index.
        position = frame < frameCount ? frame : 0;
        return frame < frameCount;
    }
    float PositionToSeconds(std::uint32_t frame) override { return frame < frameCount ? 0.1f * frame : 0.0f; }
    std::uint32_t SecondsToPosition(float seconds) override { return static_cast<std::uint32_t>(seconds / 0.1f); }
    std::shared_ptr<CGfxImage> GetFrameTexture() override {
        // The list is empty before CreateResources and after ReleaseResources, and null is then
        // returned instead of indexing it.
        return position < frames_.size() ? frames_[position] : nullptr;
    }
    bool CreateResources() override {
        const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
        // The frames are asked for by their own names and not the sheet's, so it is the atlas that
        // turns them into parts of sheet.png.
        frames_ = {renderer->GetImageHandle("frame0.png"), renderer->GetImageHandle("frame1.png")};
        return true;
    }
    bool ReleaseResources() override {
        frames_.clear();
        return true;
    }

private:
    float elapsed_ = 0.0f;
    std::vector<std::shared_ptr<CGfxImage>> frames_;
};

// The manager is built from the three members above it, so it has to stay last: members are
// constructed in order of declaration and destroyed in reverse.
struct Atlases {
    FakeConfig config;
    FakeLoadInfo loadInfo;
    FakeDataFiles files;
    CKyveAtlasManager manager{config, loadInfo, files};
};

class AnimatedCustom2DTest : public GfxRendererFixture {
protected:
    void SetUp() override {
        // The sheet is 32 pixels wide, so the members' horizontal ranges give the u values the
        // tests expect: frame0 ends at 16/32 = 0.5, frame1 at 32/32 = 1 and still.png at 8/32 =
        // 0.25.
        atlases_->files.Add("atlas.veltoatlas", AtlasFileBytes({{"sheet.png",
                                                                 32,
                                                                 16,
                                                                 {{"frame0.png", 0, 16, 0, 16},
                                                                  {"frame1.png", 16, 32, 0, 16},
                                                                  {"still.png", 0, 8, 0, 8}}}}));
        ASSERT_TRUE(atlases_->manager.ReadBinaryAtlas("atlas.veltoatlas"));
        // This shared pointer points at the manager but shares ownership of the whole Atlases
        // object, so the config, load info and files it refers to live as long as the core holds
        // it.
        core_.atlases = std::shared_ptr<IKyveAtlasManager>(atlases_, &atlases_->manager);
        // The sheet is a real file written by the convert tool, so SetUp fails on a machine
        // without it.
        ASSERT_EQ(RunTool("convert -size 32x16 xc:gray " + dir_.File("sheet.png")), 0);
        SetAnimatedElementFactory([this](const std::string& name) -> std::shared_ptr<CGfxAnimatedElement> {
            // The name decides the kind: one containing ".kyveimage" gets a frame sequence, and
            // null for any other leaves the shape with a still image.
            if (name.find(".kyveimage") == std::string::npos)
                return nullptr;
            auto element = std::make_shared<FrameSequence>();
            // A second reference is kept so that a test can look at the element's state directly,
            // even after the shape has released its resources.
            made_.push_back(element);
            return element;
        });
        MakeRenderer(0, false, &core_);
        scene_ = renderer_->CreateScene2D();
    }
    void TearDown() override {
        // The factory captures this fixture, so it is removed before the fixture goes; a later
        // call would otherwise reach a destroyed object.
        SetAnimatedElementFactory(nullptr);
        GfxRendererFixture::TearDown();
    }
    // An active unit quad with texture coordinates over the whole picture.
    std::shared_ptr<CGfxAnimatedCustom2D> Make(const std::string& name) {
        auto shape = std::dynamic_pointer_cast<CGfxAnimatedCustom2D>(renderer_->CreateAnimatedCustom2D());
        shape->Activate();
        shape->SetImage(name);
        Build(*shape);
        scene_->AddObject(shape);
        return shape;
    }
    static void Build(IGfxAnimatedCustom2D& shape) {
        shape.BeginBuild(kGfxShapeTriangles);
        // Positions run from 0 to 10 and texture coordinates from 0 to 1. Corner 1 is the top
        // right one, which RightEdge relies on, so the order must not change.
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners) {
            shape.AddVertex(corner[0] * 10, corner[1] * 10);
            shape.AddTexCoord(corner[0], corner[1]);
        }
        shape.AddQuad(0, 1, 2, 3);
        EXPECT_TRUE(shape.EndBuild());
    }
    // Returns the recorder's own list, not a copy. The next call empties it, so a reference kept
    // from an earlier frame then shows the new draws.
    const std::vector<SRecordedIndexedDraw>& Frame() {
        LowLevel().indexedDraws.clear();
        renderer_->AddScene(nullptr, nullptr, scene_);
        renderer_->Update();
        return LowLevel().indexedDraws;
    }
    // The u of the drawn quad's top-right corner.
    float RightEdge(const std::vector<SRecordedIndexedDraw>& draws) {
        EXPECT_EQ(draws.size(), 1u);
        // For a missing draw the answer is -1, which no expected u equals, so the caller's
        // comparison fails too without reading an empty list.
        return draws.empty() ? -1.0f : draws[0].VertexAt<SGfxVertex2D>(draws[0].minIndex + 1).u;
    }

    std::shared_ptr<Atlases> atlases_ = std::make_shared<Atlases>();
    NullEngineCore core_;
    TempDir dir_;
    ScopedFolderAccess access_{dir_.Path()};
    std::vector<std::shared_ptr<FrameSequence>> made_;
    std::shared_ptr<IGfxScene2D> scene_;
};

TEST_F(AnimatedCustom2DTest, AFrameChangeRepacksTheVerticesAndNothingElseDoes) {
    const auto shape = Make("cloth.kyveimage");
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_TRUE(made_[0]->resourcesHeld);
    EXPECT_TRUE(shape->Play(true));
    EXPECT_FALSE(shape->Play(true)) << "already playing";
    EXPECT_EQ(RightEdge(Frame()), 0.5f) << "frame 0 is the sheet's left half";
    // Taken after the first drawn frame, so the initial packing is already counted and later
    // differences come from the updates alone.
    const std::uint32_t packs = shape->GetPackCount();

    shape->Update(0.05f);
    EXPECT_EQ(RightEdge(Frame()), 0.5f);
    EXPECT_EQ(shape->GetPackCount(), packs) << "no frame change, no packing";

    shape->Update(0.06f);
    EXPECT_EQ(shape->GetCurrentFrame(), 1u);
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    EXPECT_EQ(RightEdge(draws), 1.0f) << "frame 1 is the right half";
    EXPECT_EQ(shape->GetPackCount(), packs + 1);
    EXPECT_EQ(draws[0].stages[0].texture, "sheet.png");

    // The time reaches 0.21 s, past the two frames, so the looping element wraps and the left half
    // is drawn again.
    shape->Update(0.1f);
    EXPECT_TRUE(shape->HasWrapped());
    EXPECT_EQ(RightEdge(Frame()), 0.5f);

    shape->Deactivate();
    // Deactivating releases the element's frames as well as the shape's place in the vertex
    // buffer.
    EXPECT_FALSE(made_[0]->resourcesHeld);
    EXPECT_FALSE(shape->GetVertexRange().IsValid());
}

TEST_F(AnimatedCustom2DTest, AFinishedElementShowsItsLastFrameAndSaysSoOnce) {
    const auto shape = Make("arrow.kyveimage");
    shape->Play(false);
    // 0.15 s is inside the last frame, which is not the end yet; the next step to 0.25 s goes
    // beyond it and finishes.
    shape->Update(0.15f);
    EXPECT_FALSE(shape->HasFinished());
    shape->Update(0.1f);
    EXPECT_TRUE(shape->HasFinished());
    EXPECT_FALSE(shape->IsPlaying());
    EXPECT_EQ(RightEdge(Frame()), 1.0f);
    shape->Update(0.1f);
    EXPECT_FALSE(shape->HasFinished()) << "only in the update it finished";
    EXPECT_EQ(RightEdge(Frame()), 1.0f) << "the last frame stays";
    EXPECT_FALSE(shape->Stop()) << "stopped already";
}

TEST_F(AnimatedCustom2DTest, ClearKeepsTheElement) {
    const auto shape = Make("cloth.kyveimage");
    shape->Play(true);
    shape->Update(0.15f);
    ASSERT_EQ(RightEdge(Frame()), 1.0f);
    EXPECT_TRUE(shape->Clear());
    EXPECT_TRUE(shape->GetAnimatedElement());
    // The geometry is gone, so nothing is drawn although the element is still attached and
    // playing.
    EXPECT_TRUE(Frame().empty());
    Build(*shape);
    // An edge of 1 belongs to frame 1. A new or rewound element would have given 0.5, so the
    // rebuilt quad was mapped through the frame that was current before Clear.
    EXPECT_EQ(RightEdge(Frame()), 1.0f) << "still the element's frame";
}

TEST_F(AnimatedCustom2DTest, FlatColourTakesTheObjectColourOnStageZero) {
    const auto shape = Make("still.png");
    EXPECT_FALSE(shape->GetAnimatedElement());
    EXPECT_FALSE(shape->Play(true)) << "no element";
    EXPECT_EQ(shape->GetFrameCount(), 0u);
    EXPECT_EQ(RightEdge(Frame()), 0.25f) << "mapped through the still image";

    shape->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    shape->SetBlendMode(GfxBlendFlatColor);
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].stages[0].colorArgs[0], ArgConstant);
    EXPECT_EQ(draws[0].constColor0.r, 0.2f);
    EXPECT_EQ(draws[0].constColor0.b, 0.6f);
    // The packed order is alpha, red, green, blue: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153,
    // or 33, 66 and 99 in hexadecimal.
    EXPECT_EQ(draws[0].VertexAt<SGfxVertex2D>(draws[0].minIndex).diffuse, 0xFF336699u)
        << "the colour is also in the vertices";
    // The flat colour changes the stage's argument for its own draw only; left in place, it would
    // colour whatever is drawn next.
    EXPECT_EQ(LowLevel().GetColorArg(0, 0), ArgTexture) << "put back after the draw";
    EXPECT_FALSE(LowLevel().IsStageEnabled(1));
}

TEST_F(AnimatedCustom2DTest, InconsistentArraysAndTheUpdateMode) {
    const auto shape = Make("still.png");
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_TRUE(shape->BeginUpdate());
    // A build cannot start while an update is open, and the refused call must not disturb the
    // update, which goes on below.
    EXPECT_FALSE(shape->BeginBuild(kGfxShapeTriangles));
    // In update mode the vertex overwrites an existing one, starting from the first, so the quad
    // is still drawn and its first corner moves to 5:5.
    shape->AddVertex(vec3{5, 5, 0});
    EXPECT_TRUE(shape->EndUpdate());
    const std::vector<SRecordedIndexedDraw>& draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].VertexAt<SGfxVertex2D>(draws[0].minIndex).x, 5.0f);

    shape->BeginBuild(kGfxShapeTriangles);
    shape->AddVertex(0.0f, 0.0f);
    shape->AddVertex(1.0f, 0.0f);
    // One colour for two positions is the mismatch: EndBuild refuses it and leaves no positions
    // behind, not even the two that were valid.
    shape->AddColor({1, 1, 1, 1});
    EXPECT_FALSE(shape->EndBuild());
    EXPECT_TRUE(shape->GetGeometry().positions.empty());
    EXPECT_FALSE(shape->GetImageHandle()) << "a failed build clears, which lets the image go";
}

} // namespace
} // namespace animated_custom_2d
} // namespace Velto::Test
