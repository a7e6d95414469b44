#pragma once
// A copy of the demo data drawn by the real renderer: the engine core on the Direct3D 9 back
// end over OpenGL (headless on Mesa), a 256 x 192 window showing the demo's 1024 x 768 wide
// background, with the demo's DejaVu fonts copied in. Widget golden tests put their widgets
// into `scene_` and compare `RenderWindow()` with a reviewed golden.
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
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"

namespace Velto::Test {

class WideSceneGoldenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    // The test's own objects go before the hierarchy and the engine core.
    virtual void ReleaseObjects() {}

    void TearDown() override {
        ReleaseObjects();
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
    bool Start(const char* windowTitle) {
        host_.window = CreateSdlWindow(windowTitle, 256, 192, false);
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
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        owner_->screen = vec2{256.0f, 192.0f};
        owner_->game = owner_->screen;
        owner_->native = vec2{1024.0f, 768.0f};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CWideScene2D>(hierarchy_->NewObject("Scene", "CWideScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        hierarchy_->Activate();
        scene_->FindProperty("Background Texture", "")->SetString("background.png");
        EXPECT_TRUE(scene_->GetBackgroundImage());
        return scene_->GetBackgroundImage() != nullptr;
    }

    SFrame RenderWindow() {
        hierarchy_->Update(0.0f);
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
    std::shared_ptr<CWideScene2D> scene_;
};

} // namespace Velto::Test
