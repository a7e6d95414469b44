// The panel variants over the logging image: UV and snap panels, the wide panel, frames and
// their decorators, the fader and the localized widget.
#include "panel_test_support.h"

#include "core/random.h"

#include <cmath>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

class PanelVariantsTest : public PanelFixture {};

TEST_F(PanelVariantsTest, AUVPanelShowsItsRectangleAndRepeatsWithoutClamp) {
    renderer->textures["art/tile.png"] = {64.0f, 64.0f};
    const auto panel = Make<CUVPanel>("Tiles");
    // A right edge of 2 with the left at 0 shows the texture twice across, which needs wrapping;
    // the second field switches that on. Both are set before the texture, so they have to be
    // picked up when the image is created.
    SetField(*panel, "Coords (Right)", 2.0f);
    SetField(*panel, "No Texture Clamp", true);
    panel->SetTexture("art/tile.png");
    ASSERT_TRUE(panel->GetImage());
    LoggingImage* image = ImageOf(*panel);
    EXPECT_EQ(image->uv.right, 2.0f);
    EXPECT_EQ(image->uv.bottom, 1.0f);
    EXPECT_TRUE(image->wrap);
    image->TakeLog();
    // Later changes reach the image through the notifications.
    const auto top = panel->FindProperty("Coords (Top)", "");
    ASSERT_TRUE(top);
    // The rectangle is logged as left, top, right, bottom. One changed edge sends all four, so the
    // 2 set earlier has to be in it still.
    top->SetFloat(0.5f);
    panel->FindProperty("No Texture Clamp", "")->SetBool(false);
    EXPECT_EQ(image->TakeLog(), (Lines{"SetTextureRect 0,0.5,2,1", "SetWrap 0"}));
}

// Two anchor widgets and a snap panel under one root, so their positions share the same
// coordinates. The anchors are at (10, 20) and (310, 120); the panel covers x 50 to 150 and y 60
// to 100. The tests work out their expected sizes from these numbers.
class SnapPanelTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        renderer->textures["art/rope.png"] = {100.0f, 50.0f};
        root = Make<CWidget>("Root");
        topLeft = Make<CWidget>("A", root);
        bottomRight = Make<CWidget>("B", root);
        panel = Make<CSnapPanel>("Rope", root);
        topLeft->SetPosition({10.0f, 20.0f});
        bottomRight->SetPosition({310.0f, 120.0f});
        panel->SetPosition({50.0f, 60.0f});
        panel->SetWidth(100.0f);
        panel->SetHeight(40.0f);
        panel->SetTexture("art/rope.png");
    }
    std::shared_ptr<CWidget> root, topLeft, bottomRight;
    std::shared_ptr<CSnapPanel> panel;
};

TEST_F(SnapPanelTest, BothAnchorsStretchThePanelAndHorizontalTilingRepeatsTheTexture) {
    panel->SetAnchors(topLeft, bottomRight);
    panel->SetTiling(true, false);
    panel->Snap();
    // Width 310 - 10 = 300 and height 120 - 20 = 100. The texture is 100 wide, so tiling repeats
    // it 300 / 100 = 3 times across; with vertical tiling off, the bottom stays at 1 and the
    // texture is stretched.
    EXPECT_EQ(panel->GetPosition().x, 10.0f);
    EXPECT_EQ(panel->GetPosition().y, 20.0f);
    EXPECT_EQ(panel->GetWidth(), 300.0f);
    EXPECT_EQ(panel->GetHeight(), 100.0f);
    EXPECT_EQ(ImageOf(*panel)->uv.right, 3.0f);
    EXPECT_EQ(ImageOf(*panel)->uv.bottom, 1.0f);
    EXPECT_TRUE(ImageOf(*panel)->wrap);
}

TEST_F(SnapPanelTest, TopAndLeftAloneKeepTheFarEdgesAndAMissingAnchorSkipsItsStep) {
    panel->SetAnchors(topLeft, bottomRight);
    // Moving the left edge alone must not shift the panel: the width becomes 150 - 10 = 140 and
    // the height 100 - 20 = 80.
    panel->SetSnapEdges(true, true, false, false);
    panel->Snap();
    EXPECT_EQ(panel->GetPosition().x, 10.0f);
    EXPECT_EQ(panel->GetPosition().y, 20.0f);
    // The old right (150) and bottom (100) stay.
    EXPECT_EQ(panel->GetWidth(), 140.0f);
    EXPECT_EQ(panel->GetHeight(), 80.0f);

    const auto lone = Make<CSnapPanel>("Lone", root);
    lone->SetPosition({5.0f, 5.0f});
    // Without a top-left anchor the position stays at (5, 5), and the far edges still snap to the
    // other anchor: 310 - 5 = 305 wide and 120 - 5 = 115 high.
    lone->SetAnchors(nullptr, bottomRight);
    lone->Snap();
    EXPECT_EQ(lone->GetPosition().x, 5.0f);
    EXPECT_EQ(lone->GetWidth(), 305.0f);
    EXPECT_EQ(lone->GetHeight(), 115.0f);
}

// The repeat count is panel size over texture size, and a texture of size 0 would make that a
// division by zero; the count falls back to 1 while the stretching still takes place. OnEnter() is
// used in place of Snap() to show that entering the scene snaps too.
TEST_F(SnapPanelTest, ATextureWithoutSizeTilesOnce) {
    renderer->textures["art/empty.png"] = {0.0f, 0.0f};
    panel->SetTexture("art/empty.png");
    panel->SetAnchors(topLeft, bottomRight);
    panel->SetTiling(true, true);
    panel->OnEnter();
    EXPECT_EQ(panel->GetWidth(), 300.0f);
    EXPECT_EQ(ImageOf(*panel)->uv.right, 1.0f);
    EXPECT_EQ(ImageOf(*panel)->uv.bottom, 1.0f);
}

TEST_F(PanelVariantsTest, AWidePanelBuildsItsWideImageAndFollowsItsFields) {
    renderer->textures["art/panorama.png"] = {4096.0f, 600.0f};
    const auto panel = Make<CWidePanel>("Panorama");
    panel->SetWidth(800.0f);
    panel->SetHeight(150.0f);
    panel->SetTexture("art/panorama.png");
    ASSERT_TRUE(panel->GetImage());
    LoggingImage* image = Logged(panel->GetImage());
    EXPECT_EQ(image->kind, "wide image");
    // The set-up has the order of a plain panel created through SetTexture, but without the
    // texture rectangle, frame and wrap steps.
    EXPECT_EQ(image->TakeLog(), (Lines{"SetBlendMode 0", "SetMatrix 0,0", "SetSize 800x150",
                                       "SetImage art/panorama.png", "SetVisible 1"}));
    panel->FitSizeToTexture();
    EXPECT_EQ(panel->GetWidth(), 4096.0f);
    EXPECT_EQ(panel->GetHeight(), 600.0f);
    // A refused name also takes away the image that was there, so the panel doesn't go on showing
    // the previous texture.
    panel->SetTexture("../escape.png");
    EXPECT_FALSE(panel->GetImage());
    EXPECT_TRUE(panel->GetGfxObjects().empty());
}

class FrameTest : public PanelFixture {
protected:
    // The size is set before the textures. With corners set to false the four corner names stay
    // empty, so those pieces get no image and the edges find no corner to make room for.
    std::shared_ptr<CFrame> MakeFrame(float width, float height, bool corners) {
        renderer->textures["frame/edge.png"] = {16.0f, 16.0f};
        renderer->textures["frame/corner.png"] = {16.0f, 16.0f};
        renderer->textures["frame/back.png"] = {32.0f, 32.0f};
        auto frame = Make<CFrame>("Frame");
        frame->SetWidth(width);
        frame->SetHeight(height);
        for (const char* edge : {"Top Edge Texture", "Bottom Edge Texture", "Left Edge Texture", "Right Edge Texture"})
            frame->FindProperty(edge, "")->SetString("frame/edge.png");
        if (corners) {
            for (const char* corner : {"Top Left Corner Texture", "Top Right Corner Texture",
                                       "Bottom Left Corner Texture", "Bottom Right Corner Texture"})
                frame->FindProperty(corner, "")->SetString("frame/corner.png");
        }
        frame->FindProperty("Background Texture", "")->SetString("frame/back.png");
        return frame;
    }
    static std::string Placed(const std::shared_ptr<IGfxImage2D>& image) {
        LoggingImage* logged = Logged(image);
        if (logged == nullptr)
            return "none";
        // The translation sits in row 3 of the matrix. The casts drop fractions, so the text
        // compares whole units: "x,y widthxheight", or "none" for a piece without an image.
        const Matrix4& m = logged->matrix;
        return std::to_string(static_cast<int>(m(3, 0))) + "," + std::to_string(static_cast<int>(m(3, 1))) + " " +
               std::to_string(static_cast<int>(logged->width)) + "x" + std::to_string(static_cast<int>(logged->height));
    }
};

// Edges run 2 units under the 16-unit corners, so no gap shows at the joints: the top edge starts
// at 16 - 2 = 14 and is 200 - 2 * 14 = 172 wide. The far pieces sit at 200 - 16 = 184 and 100 - 16
// = 84. The expected texts are in the order of the piece indices, edges first and then corners.
TEST_F(FrameTest, ThePiecesAreLaidAroundTheFrame) {
    const auto frame = MakeFrame(200.0f, 100.0f, true);
    const char* expected[CFrame::kPieceCount] = {"14,0 172x16",  "14,84 172x16", "0,14 16x72",   "184,14 16x72",
                                                 "0,0 16x16",    "184,0 16x16",  "0,84 16x16",   "184,84 16x16"};
    for (int piece = 0; piece < CFrame::kPieceCount; ++piece)
        EXPECT_EQ(Placed(frame->GetPieceImage(piece)), expected[piece]) << piece;
    EXPECT_EQ(Placed(frame->GetBackgroundImage()), "0,0 200x100");
    EXPECT_EQ(Logged(frame->GetPieceImage(0))->blendMode, 1);
    EXPECT_EQ(Logged(frame->GetBackgroundImage())->blendMode, 0);

    // A resize lays the pieces out again.
    frame->SetWidth(100.0f);
    EXPECT_EQ(Placed(frame->GetPieceImage(0)), "14,0 72x16");
}

TEST_F(FrameTest, MissingCornersAndAWideMarginNeverGiveNegativeSizes) {
    const auto frame = MakeFrame(200.0f, 100.0f, false);
    // With no corner its size counts as 0, but the overlap of 2 remains: the edge starts at 0 - 2
    // and is 200 + 2 * 2 = 204 wide.
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::kTopEdge)), "-2,0 204x16");
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::kTopLeftCorner)), "none");

    frame->SetWidth(100.0f);
    frame->SetHeight(60.0f);
    // A margin of 60 on both sides of a frame 100 wide would leave 100 - 120 = -20; the width
    // stops at 0. The height has no margin and keeps its 60.
    frame->FindProperty("Margin", "")->SetVec2({60.0f, 0.0f});
    EXPECT_EQ(Placed(frame->GetBackgroundImage()), "60,0 0x60");
}

// The frame starts with all its pieces, so the first name in the loop has to remove an image that
// exists, not merely fail to make one.
TEST_F(FrameTest, PieceNamesLeavingTheGameFilesLoadNothingAndDropThePiece) {
    const auto frame = MakeFrame(200.0f, 100.0f, true);
    ASSERT_TRUE(frame->GetPieceImage(CFrame::kTopEdge));
    for (const char* name : {"../frame/edge.png", "/etc/frame/edge.png", "frame/../../edge.png"}) {
        SCOPED_TRACE(name);
        frame->FindProperty("Top Edge Texture", "")->SetString(name);
        EXPECT_FALSE(frame->GetPieceImage(CFrame::kTopEdge));
        frame->FindProperty("Background Texture", "")->SetString(name);
        EXPECT_FALSE(frame->GetBackgroundImage());
    }
    // The other pieces keep theirs.
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::kBottomEdge)), "14,84 172x16");
}

TEST_F(FrameTest, TheBackgroundDrawsFirstThenEdgesThenCorners) {
    const auto frame = MakeFrame(200.0f, 100.0f, true);
    // Assigns the draw orders that are compared below.
    frame->UpdateGfxLayer(true);
    std::uint32_t last = Logged(frame->GetBackgroundImage())->order;
    for (int piece = 0; piece < CFrame::kPieceCount; ++piece) {
        const std::uint32_t order = Logged(frame->GetPieceImage(piece))->order;
        // The order must rise strictly with the piece index. As edges reach 2 units under the
        // corners, a corner drawn before its edge would be partly covered by it.
        EXPECT_GT(order, last) << piece;
        last = order;
    }
}

TEST_F(FrameTest, DecoratorsPinTheirTargetsToACornerAndFollowTheirFields) {
    const auto frame = MakeFrame(200.0f, 100.0f, true);
    // The frame looks for its decorators in a child group of this name, so the decorator goes
    // under the group, while the widget it moves is a direct child of the frame.
    const auto group = Make<CHierarchyObject>(CFrame::kDecoratorsGroup, frame);
    const auto badge = Make<CWidget>("Badge", frame);
    const auto decorator = Make<CFrameDecorator>("Pin", group);
    ASSERT_TRUE(decorator);
    // The target is given by GUID, and the badge is placed as soon as the property changes,
    // without a layout call.
    ASSERT_TRUE(decorator->FindProperty("Target object", "")->SetGuid(badge->GetGuid()));
    // The default 49: the top-left corner without offset.
    EXPECT_EQ(badge->GetPosition().x, 0.0f);
    EXPECT_EQ(badge->GetPosition().y, 0.0f);

    decorator->FindProperty("Offset", "")->SetFloat(10.0f);
    decorator->FindProperty("Positioning", "")->SetInt(0x124);
    // 181 is 200 less a tenth, plus 1. After the resize below, the same rule gives 300 - 30 + 1 =
    // 271, so the offset of 10 acts as a percentage of the width here and not as a fixed distance.
    EXPECT_EQ(badge->GetPosition().x, 181.0f);
    EXPECT_EQ(badge->GetPosition().y, 100.0f);

    // The frame re-places it after its own layout.
    frame->SetWidth(300.0f);
    EXPECT_EQ(badge->GetPosition().x, 271.0f);
    decorator->FindProperty("Positioning", "")->SetInt(0x012);
    EXPECT_EQ(badge->GetPosition().x, 300.0f);
    EXPECT_EQ(badge->GetPosition().y, 10.0f);
}

class FaderTest : public PanelFixture {
protected:
    std::shared_ptr<CFader> MakeFader(float minFade, float maxFade, float randomize, float frequency) {
        auto fader = Make<CFader>("Glow");
        SetField(*fader, "Min Fade", minFade);
        SetField(*fader, "Max Fade", maxFade);
        SetField(*fader, "Randomize", randomize);
        SetField(*fader, "Frequency", frequency);
        // Seeded before OnLoaded(), so whatever is drawn from the engine's generator from there on
        // is the same in every run. The fields are in place by then as well.
        EngineSeedRand(1);
        fader->OnLoaded();
        return fader;
    }
};

TEST_F(FaderTest, WithoutRandomnessTheAlphaFollowsOneSine) {
    const auto fader = MakeFader(0.2f, 0.8f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f);
    float t = 0.0f;
    for (int step = 0; step < 20; ++step) {
        fader->Update(0.1f);
        t += 0.1f;
        // The middle is (0.2 + 0.8) / 2 = 0.5 and the swing (0.8 - 0.2) / 2 = 0.3; a frequency of
        // 0.5 gives an angular speed of 2 * pi * 0.5 = pi. t is summed in the same float steps as
        // the updates, so rounding stays close on both sides.
        EXPECT_NEAR(fader->GetColor().a, 0.5f + 0.3f * std::sin(3.1415927f * t), 1e-4f) << t;
    }
    EXPECT_EQ(fader->GetColor().r, 1.0f);
}

TEST_F(FaderTest, DampingStillsTheAlphaFromTheDampingTimeOn) {
    const auto fader = MakeFader(0.2f, 0.8f, 0.0f, 0.3f);
    SetField(*fader, "Damping time", 4.0f);
    // 41 steps of 0.1 s reach about 4.1 s. After 40, the float sum could lie just below the
    // damping time of 4 s and the alpha might still move.
    for (int step = 0; step < 41; ++step)
        fader->Update(0.1f);
    const float still = fader->GetColor().a;
    for (int step = 0; step < 10; ++step)
        fader->Update(0.1f);
    EXPECT_EQ(fader->GetColor().a, still);
    EXPECT_GE(fader->GetElapsed(), 4.0f);
}

TEST_F(FaderTest, RandomizeIsClampedAndTheNormaliserFollows) {
    const auto fader = MakeFader(0.0f, 1.0f, 0.0f, 1.0f);
    fader->FindProperty("Randomize", "")->SetFloat(1.5f);
    EXPECT_EQ(fader->GetRandomize(), 1.0f);
    // At full randomness the multiplier is a third, against 1 without any. It scales the sum of
    // the waves down so that the alpha stays between Min Fade and Max Fade, here 0 and 1; the loop
    // checks that with a small allowance for rounding.
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f / 3.0f);
    for (int step = 0; step < 50; ++step) {
        fader->Update(0.07f);
        EXPECT_GE(fader->GetColor().a, -1e-6f);
        EXPECT_LE(fader->GetColor().a, 1.0f + 1e-6f);
    }
}

// Two cases where Update() must not touch the alpha: a fader in an editor hierarchy, and one that
// is inactive. Had the second one run, 0.3 s at frequency 1 would have given about 0.5 + 0.3 *
// 0.95 = 0.79 in place of 1.
TEST_F(FaderTest, AnEditorHierarchyOrAnInactiveFaderKeepsItsColour) {
    const auto editor = MakeEditorHierarchy();
    const auto fader = Make<CFader>("Glow", nullptr, editor.get());
    fader->OnLoaded();
    fader->Update(0.3f);
    EXPECT_EQ(fader->GetColor().a, 1.0f);

    const auto idle = MakeFader(0.2f, 0.8f, 0.0f, 1.0f);
    idle->SetActive(false);
    idle->Update(0.3f);
    EXPECT_EQ(idle->GetColor().a, 1.0f);
    // An inactive fader does not count time either, so it has no missed stretch to jump over when
    // it is switched on.
    EXPECT_EQ(idle->GetElapsed(), 0.0f);
}

class LocalizedWidgetTest : public PanelFixture {};

TEST_F(LocalizedWidgetTest, ListedLanguagesShowTheWidgetAndTheListIsStoredLowerCased) {
    for (const char* language : {"en", "DE"}) {
        core.language = language;
        const auto widget = Make<CLocalizedWidget>("Sign");
        // The case differs between list and language on purpose: "EN" has to match "en", and "De"
        // has to match "DE", so both sides are compared without regard to case.
        widget->SetLocalizations({"EN", "De"});
        widget->OnLoaded();
        EXPECT_TRUE(widget->IsVisible()) << language;
        EXPECT_EQ(widget->GetLocalizations(), (Lines{"en", "de"}));
        // A later language change does not hide it again.
        core.language = "fr";
        widget->OnLoaded();
        EXPECT_TRUE(widget->IsVisible()) << language;
    }
}

// No list is set, and an empty one matches no language; it does not stand for all of them. The
// child was never hidden itself, so its answer comes from the parent.
TEST_F(LocalizedWidgetTest, AnEmptyListHidesTheWidgetAndItsChildren) {
    core.language = "en";
    const auto widget = Make<CLocalizedWidget>("Sign");
    const auto child = Make<CWidget>("Text", widget);
    widget->OnLoaded();
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_FALSE(child->IsVisible());
}

} // namespace
} // namespace Velto::Test
