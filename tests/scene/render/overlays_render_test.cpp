// Overlays drawn by the real renderer: the engine core on the Direct3D 9 back end over OpenGL
// (headless on Mesa) on a copy of the demo with its DejaVu faces, a wide scene showing the
// demo's background, a text overlay in the "Title" font whose caption comes from the
// dictionary, and the title card as texture overlays in three blend modes. The frames read
// back from the 256 x 192 window equal reviewed goldens in tests/data/scene;
// VELTO_WRITE_GOLDENS=1 writes them. Apart from the goldens, each card is the title card's
// pixels over the frame without the cards, by the rule of its blend mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "io/locale_system.h"
#include "reflection/field_property.h"
#include "scene/text_overlay.h"
#include "scene/texture_overlay.h"
#include "scene/wide_scene_2d.h"
#include "support/demo_copy.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;

class OverlaysRenderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    void TearDown() override {
        scene_.reset();
        if (hierarchy_)
            hierarchy_->Clear();
        hierarchy_.reset();
        renderer_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetModulePathOverride(u"");
        if (host_.window)
            DestroyWindow(host_.window);
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("overlays", 256, 192, false);
        if (!host_.window)
            return false;
        host_.width = 256;
        host_.height = 192;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        EXPECT_TRUE(core);
        if (!core)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        renderer_->SetSizes(256, 192, 256, 192, 256, 192);
        auto* locale = dynamic_cast<CLocaleSystem*>(core->GetLocaleSystem().get());
        EXPECT_TRUE(locale);
        if (!locale)
            return false;
        locale->SetText("DEMO_TITLE", "Velto Docks");
        locale->SetText("DEMO_SUBTITLE", "A longer line of text");
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        owner_->screen = vec2{256.0f, 192.0f};
        owner_->game = vec2{256.0f, 192.0f};
        owner_->native = vec2{1024.0f, 768.0f};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CWideScene2D>(hierarchy_->NewObject("Scene", "CWideScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        scene_->AuthoredZoomOptions().maxZoom = 1;
        scene_->AuthoredZoomOptions().maxZoomFactor = 4.0f;
        scene_->FitRuntimeZoomOptions();
        hierarchy_->Activate();
        scene_->FindProperty("Background Texture", "")->SetString("background.png");
        EXPECT_TRUE(scene_->GetBackgroundImage());
        return scene_->GetBackgroundImage() != nullptr;
    }

    std::shared_ptr<CTextOverlay> AddText(const std::string& caption, const vec2& position) {
        auto text = DynamicCast<CTextOverlay>(hierarchy_->NewObject("Title", "CTextOverlay", scene_));
        EXPECT_TRUE(text);
        if (!text)
            return nullptr;
        text->FindProperty("Font Name", "")->SetString("Title");
        text->FindProperty("Caption", "")->SetString(caption);
        text->SetPosition(position);
        return text;
    }

    std::shared_ptr<CTextureOverlay> AddTexture(std::uint32_t blendMode, const vec2& position) {
        auto overlay = DynamicCast<CTextureOverlay>(hierarchy_->NewObject("Card", "CTextureOverlay", scene_));
        EXPECT_TRUE(overlay);
        if (!overlay)
            return nullptr;
        overlay->SetWidth(300.0f);
        overlay->SetHeight(90.0f);
        overlay->SetPosition(position);
        overlay->FindProperty("Texture Name", "")->SetString("title_card.png");
        overlay->FindProperty("Alpha Blend Mode", "")->SetUInt(blendMode);
        return overlay;
    }

    SFrame RenderWindow() {
        hierarchy_->Update(0.0f);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    void ExpectGolden(const SFrame& frame, const std::string& name) {
        ExpectGoldenFrame(frame, DataFile("scene/" + name + "_256x192.png"), dir_.File("frame.rgba"), name,
                          kTolerance);
    }

    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CWideScene2D> scene_;
};

TEST_F(OverlaysRenderTest, TheTextOverlaysSizeFollowsItsTextEveryFrame) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto title = AddText("DEMO_TITLE", {100.0f, 60.0f});
    ASSERT_TRUE(title);
    const auto text = title->GetTextObject();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Velto Docks");
    EXPECT_EQ(text->GetFontName(), "Title");
    hierarchy_->Update(0.0f);
    const float width = title->GetWidth();
    EXPECT_GT(width, 100.0f);
    EXPECT_EQ(width, text->GetWidth());
    EXPECT_GT(title->GetHeight(), 20.0f);
    EXPECT_EQ(title->GetHeight(), text->GetFontHeight());

    // A size set by hand lasts until the next frame.
    title->SetWidth(5.0f);
    title->SetHeight(5.0f);
    hierarchy_->Update(0.0f);
    EXPECT_EQ(title->GetWidth(), width);
    EXPECT_EQ(title->GetHeight(), text->GetFontHeight());

    title->FindProperty("Caption", "")->SetString("DEMO_SUBTITLE");
    hierarchy_->Update(0.0f);
    EXPECT_GT(title->GetWidth(), width);
    // A smaller font of the script shrinks the height.
    const float height = title->GetHeight();
    title->FindProperty("Font Name", "")->SetString("Small");
    hierarchy_->Update(0.0f);
    EXPECT_LT(title->GetHeight(), height);
}

TEST_F(OverlaysRenderTest, ATextOverlayAndTextureOverlaysInThreeBlendModes) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(AddText("DEMO_TITLE", {80.0f, 60.0f}));
    const auto opaque = AddTexture(GfxBlendOpaque, {20.0f, 300.0f});
    const auto normal = AddTexture(GfxBlendNormal, {362.0f, 300.0f});
    const auto additive = AddTexture(GfxBlendAdditive, {704.0f, 300.0f});
    ASSERT_TRUE(opaque && normal && additive);
    // The lower half of the card, tinted, and its mirror image.
    normal->FindProperty("Coords (Top)", "")->SetFloat(0.5f);
    normal->FindProperty("Color", "")->SetColor(color{1.0f, 0.6f, 0.6f, 0.8f});
    additive->FindProperty("Coords (Left)", "")->SetFloat(1.0f);
    additive->FindProperty("Coords (Right)", "")->SetFloat(0.0f);
    const SFrame frame = RenderWindow();
    ExpectGolden(frame, "overlays");

    // Cards of 300 x 90 at y 300, drawn at a quarter. Opaque: the texel as it is. Normal: the
    // texel times the colour (bytes 255, 153, 153, 204), over the background by its alpha.
    // Additive: the texel times its alpha added to the background, mirrored.
    for (const auto& card : {opaque, normal, additive})
        card->Hide();
    const SFrame background = RenderWindow();
    for (const auto& card : {opaque, normal, additive})
        card->ShowNow();
    const SPicture picture = ReadPicture(dir_.File("Game/pictures/title_card.png"), dir_.File("card.rgba"));
    ASSERT_EQ(picture.width, 400);
    const struct {
        const char* name;
        SPicturePlacement at;
        BlendRule blend;
    } cards[] = {
        {"opaque", {5, 75, 80, 97.5}, Blended(EBlend::Opaque)},
        {"normal", {90.5, 75, 165.5, 97.5, 0, 0.5, 1, 1}, Blended(EBlend::Normal, {255, 153, 153, 204})},
        {"additive", {176, 75, 251, 97.5, 1, 0, 0, 1}, Blended(EBlend::Additive)},
    };
    for (const auto& card : cards)
        EXPECT_GT(ExpectPictureBlended(frame, background, picture, card.at, card.blend, kTolerance, card.name), 900)
            << card.name;

    // "Color texture" and "Space Width" change nothing drawn; hiding takes the drawable away.
    opaque->FindProperty("Color texture", "")->SetString("cursor_hand.png");
    scene_->FindChild("Title")->FindProperty("Space Width", "")->SetFloat(3.0f);
    ExpectGolden(RenderWindow(), "overlays");
    opaque->Hide();
    additive->Hide();
    const SFrame hidden = RenderWindow();
    ExpectGolden(hidden, "overlays_hidden");
    // Where the hidden cards were, the frame without cards; the normal card is unchanged.
    EXPECT_GT(ExpectPictureBlended(hidden, background, picture, cards[1].at, cards[1].blend, kTolerance, "normal"),
              900);
    for (const SBox box : {SBox{5, 75, 80, 98}, SBox{176, 75, 251, 98}})
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(PixelOf(hidden, x, y)[c], PixelOf(background, x, y)[c]) << x << ", " << y;
}

} // namespace
} // namespace Velto::Test
