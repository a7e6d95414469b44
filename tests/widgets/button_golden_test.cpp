// A button drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa) with the demo's DejaVu fonts through FreeType. The caption sits
// where its measured width puts it, and the frame read back equals a reviewed golden in
// tests/data/widgets; VELTO_WRITE_GOLDENS=1 writes it.
#include <gtest/gtest.h>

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
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/button.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;

class ButtonGoldenTest : public WideSceneGoldenTest {
protected:
    void ReleaseObjects() override {
        button_.reset();
    }

    bool Start() { return WideSceneGoldenTest::Start("button"); }

    std::shared_ptr<CButton> button_;
};

TEST_F(ButtonGoldenTest, HoveredButtonWithACentredDejaVuCaption) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    button_ = std::dynamic_pointer_cast<CButton>(hierarchy_->NewObject("Play", "CButton", scene_));
    ASSERT_TRUE(button_);
    button_->SetPosition({312.0f, 304.0f});
    button_->SetWidth(400.0f);
    button_->SetHeight(160.0f);
    const auto set = [&](const char* name, const std::string& value) {
        const std::shared_ptr<IProperty> property = button_->FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetString(value)) << name;
    };
    set("Texture Name (up)", "title_card.png");
    set("Font Name", "Title");
    set("Caption", "Play the demo");
    button_->FindProperty("Text Color", "")->SetColor({1.0f, 0.9f, 0.4f, 1.0f});
    button_->FindProperty("Image Color", "")->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    button_->MouseEnter(nullptr, {});
    const std::shared_ptr<IGfxText2D> caption = button_->GetCaptionText();
    ASSERT_TRUE(caption);
    const float width = caption->GetWidth();
    ASSERT_GT(width, 100.0f) << "measured through FreeType";
    RenderWindow();
    const Matrix4* placed = caption->GetMatrix();
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)(3, 0), static_cast<float>(static_cast<int>(0.5f * (400.0f - width) + 0.5f)));
    EXPECT_EQ((*placed)(3, 1),
              static_cast<float>(static_cast<int>(0.5f * (160.0f - caption->GetFontHeight()) + 0.5f)));
    ExpectGoldenFrame(RenderWindow(), DataFile("widgets/button_caption_256x192.png"), dir_.File("frame.rgba"),
                      "button_caption", kTolerance);
}

} // namespace
} // namespace Velto::Test
