// A label drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa) with the demo's fonts, over the demo's wide background. The
// frame read back equals a reviewed golden in tests/data/widgets; VELTO_WRITE_GOLDENS=1
// writes it.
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
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/label.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;

class LabelGoldenTest : public WideSceneGoldenTest {
protected:
    void ReleaseObjects() override {
        label_.reset();
    }

    bool Start() { return WideSceneGoldenTest::Start("label"); }

    std::shared_ptr<CLabel> label_;
};

TEST_F(LabelGoldenTest, WrappedCentredLinesInTheTitleFont) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    label_ = std::dynamic_pointer_cast<CLabel>(hierarchy_->NewObject("Title", "CLabel", scene_));
    ASSERT_TRUE(label_);
    label_->SetPosition({112.0f, 184.0f});
    label_->SetWidth(800.0f);
    label_->SetHeight(400.0f);
    label_->SetFontName("Title");
    label_->SetHorizontalAlign(2);
    label_->SetVerticalAlign(2);
    label_->SetPlainText("Labels wrap their words and centre every line in the box");
    ASSERT_GE(label_->GetLineCount(), 2u);
    ExpectGoldenFrame(RenderWindow(), DataFile("widgets/label_title_256x192.png"), dir_.File("frame.rgba"),
                      "label_title", kTolerance);
}

} // namespace
} // namespace Velto::Test
