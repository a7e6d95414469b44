// The water surface drawn by the real renderer: the engine core on the Direct3D 9 back end
// over OpenGL (headless on Mesa), a 256 x 192 screen filled by the default surface at a fixed
// wave time, reflecting the demo's sky gradient (sph.png) modulated by its detail texture
// (pond_detail.png), both made by demo/make_pictures.sh. Each frame equals a reviewed golden in
// tests/data/effects (VELTO_WRITE_GOLDENS=1 writes them); at vertices projected by hand through
// the surface's transform the pixel is the sky's texel at the vertex's reflection coordinates
// times the detail's texel at its grid coordinates, both read from the pictures by ImageMagick.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/effects/fluid_surface.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

constexpr int kWaterWidth = 256;
constexpr int kWaterHeight = 192;

class WaterRenderTest : public testing::Test {
protected:
    void SetUp() override {
        // The engine core starts from the demo's game files.
        ASSERT_EQ(RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }
    void TearDown() override {
        water_.reset();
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
        host_.window = CreateSdlWindow("water", kWaterWidth, kWaterHeight, false);
        if (!host_.window)
            return false;
        host_.width = kWaterWidth;
        host_.height = kWaterHeight;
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
        renderer_->SetSizes(kWaterWidth, kWaterHeight, kWaterWidth, kWaterHeight, kWaterWidth, kWaterHeight);
        CFluidSurface::StaticClassInfo();
        InitAllTypes();
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        owner_->screen = vec2{kWaterWidth, kWaterHeight};
        owner_->game = vec2{kWaterWidth, kWaterHeight};
        owner_->native = vec2{kWaterWidth, kWaterHeight};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CBaseScene2D>(hierarchy_->NewObject("Scene", "CBaseScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        hierarchy_->Activate();
        return true;
    }
    SFrame RenderWindow() {
        hierarchy_->Update(0.0f);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    // The pixel of vertex (i, j) against the pictures' texels; true when it agrees.
    void ExpectVertexColour(const SFrame& frame, int i, int j, const SPicture& sky, const SPicture& detail) {
        SCOPED_TRACE("vertex " + std::to_string(i) + ", " + std::to_string(j));
        const auto* mesh = dynamic_cast<CGfxCustom2D*>(water_->GetWaterMesh().get());
        ASSERT_NE(mesh, nullptr);
        const SGfxShapeGeometry& g = mesh->GetGeometry();
        const std::size_t at = static_cast<std::size_t>(j) * 24 + static_cast<std::size_t>(i);
        ASSERT_LT(at, g.positions.size());
        const vec3 p = g.positions[at];
        const Matrix4& m = water_->GetFullTransform();
        const double w = p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15];
        const double x = 0.25 * (p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12]) / w;
        const double y = 0.25 * (p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13]) / w;
        ASSERT_TRUE(x >= 1 && y >= 1 && x < kWaterWidth - 1 && y < kWaterHeight - 1) << x << ", " << y;
        const float u0 = g.texCoords[0][2 * at], v0 = g.texCoords[0][2 * at + 1];
        const float u1 = g.texCoords[1][2 * at], v1 = g.texCoords[1][2 * at + 1];
        const std::uint8_t* s = sky.At(static_cast<int>(u0 * sky.width), static_cast<int>(v0 * sky.height));
        const std::uint8_t* d = detail.At(static_cast<int>(u1 * detail.width), static_cast<int>(v1 * detail.height));
        const std::uint8_t* seen = PixelOf(frame, static_cast<int>(x), static_cast<int>(y));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], s[c] * d[c] / 255.0, 10) << "channel " << c;
    }
    SFrame RenderAt(float waveTime) {
        hierarchy_->Update(0.0f);
        water_->Evaluate(waveTime);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CBaseScene2D> scene_;
    std::shared_ptr<CFluidSurface> water_;
};

TEST_F(WaterRenderTest, TheDefaultSurfaceReflectsTheSkyThroughItsDetailWithAndWithoutThreeDWaves) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    water_ = std::dynamic_pointer_cast<CFluidSurface>(hierarchy_->NewObject("Water", "CFluidSurface", scene_));
    ASSERT_TRUE(water_);
    // The demo's design size: scene units are a quarter of a screen pixel.
    water_->SetWidth(1024.0f);
    water_->SetHeight(768.0f);
    water_->FindProperty("Water Detail Texture", "")->SetString("pond_detail.png");
    water_->OnLoaded();
    const SPicture sky = ReadPicture(dir_.File("Game/pictures/sph.png"), dir_.File("sky.rgba"));
    const SPicture detail = ReadPicture(dir_.File("Game/pictures/pond_detail.png"), dir_.File("detail.rgba"));
    ASSERT_EQ(sky.width, 128);
    ASSERT_EQ(detail.width, 64);

    const SFrame frame = RenderAt(1.25f);
    ASSERT_EQ(frame.width, kWaterWidth);
    ExpectGoldenFrame(frame, DataFile("effects/water_256x192.png"), dir_.File("frame.rgba"), "the water", 3);
    for (const auto& [i, j] : {std::pair{12, 12}, std::pair{10, 18}, std::pair{14, 20}, std::pair{13, 9}})
        ExpectVertexColour(frame, i, j, sky, detail);

    water_->FindProperty("3D Waves", "")->SetBool(false);
    const SFrame flat = RenderAt(1.25f);
    ExpectGoldenFrame(flat, DataFile("effects/water_flat_256x192.png"), dir_.File("flat.rgba"), "the flat water", 3);
    for (const auto& [i, j] : {std::pair{12, 12}, std::pair{10, 18}, std::pair{14, 20}, std::pair{13, 9}})
        ExpectVertexColour(flat, i, j, sky, detail);
    // The waves still move the reflection, so the two frames differ.
    int differing = 0;
    for (std::size_t k = 0; k < frame.rgba.size(); ++k)
        differing += frame.rgba[k] != flat.rgba[k] ? 1 : 0;
    EXPECT_GT(differing, 100);
}

} // namespace
} // namespace Velto::Test
