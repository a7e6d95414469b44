// The garden's ad banner in the running demo: it places itself at the bottom of the garden's
// visible rectangle, and with no ad service on this platform it never starts. The test's copy
// gives the banner a start action that would hide the hedge.
#include "support/demo_game.h"

#include <memory>
#include <string>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/widgets/ad_widget.h"
#include "scene/base_scene_2d.h"

namespace Velto::Test {
namespace {

class DemoAdBannerTest : public DemoGame {
protected:
    void GiveTheBannerAStartAction() {
        const std::string file = dir_.File("Game/scenes/garden.kyvemap");
        std::string scene = ReadFileBytes(file);
        const std::string banner = "<OBJECT NAME=\"Ad banner\"";
        const std::size_t at = scene.find(banner);
        ASSERT_NE(at, std::string::npos);
        const std::size_t close = scene.find("</OBJECT>", at);
        ASSERT_NE(close, std::string::npos);
        scene.insert(close, "<OBJECT NAME=\"OnStart_Hide hedge\" CLASSNAME=\"CHideAction\" "
                            "GUID=\"2718281828:4590:4523:53:60:28:74:71:12:2:2\"><SCHEMA>"
                            "<PROPERTY NAME=\"Target\">2718281828:4590:4523:53:60:28:74:71:143:3:1</PROPERTY>"
                            "</SCHEMA></OBJECT>\n");
        WriteFileBytes(file, scene);
    }
};

TEST_F(DemoAdBannerTest, TheGardensBannerSitsAtTheBottomAndNeverStarts) {
    GiveTheBannerAStartAction();
    if (!Start())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto banner = Find<CFPAdWidget>("Scene.Ad banner");
    const auto scene = Find<CBaseScene2D>("Scene");
    ASSERT_TRUE(banner && scene);
    const std::shared_ptr<IFeaturePack> hub = GetEngineCore()->GetFeaturePack();
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->GetAdService());
    const rect visible = scene->GetVisibleRect().visible;
    EXPECT_FLOAT_EQ(banner->GetWidth(), 768.0f);
    EXPECT_FLOAT_EQ(banner->GetHeight(), 75.0f);
    EXPECT_FLOAT_EQ(banner->GetPosition().x, visible.left + (visible.right - visible.left - 768.0f) * 0.5f);
    EXPECT_FLOAT_EQ(banner->GetPosition().y, visible.bottom - 75.0f);
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_TRUE(Shown("Scene.Hedge")) << "the banner's start action ran";
}

} // namespace
} // namespace Velto::Test
