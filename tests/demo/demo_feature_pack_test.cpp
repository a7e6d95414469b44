// The demo started as the program starts it: the minigames' library, the feature pack's and
// the game's, in that order, and the feature pack's hub in the core once the game runs, with
// the newsletter sign-up and none of the services this platform lacks.
#include "support/demo_game.h"

#include <memory>
#include <string>
#include <vector>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "engine/kyve.h"
#include "featurepack/featurepack_library.h"
#include "io/json_manager.h"

namespace Velto::Test {
namespace {

class DemoFeaturePackTest : public DemoGame {};

TEST_F(DemoFeaturePackTest, TheFeaturePacksLibraryComesBetweenTheMinigamesAndTheGame) {
    if (!Start())
        GTEST_SKIP() << NoDevice();
    auto* core = dynamic_cast<CKyve*>(GetEngineCore());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetObjectLibraryNames(), (std::vector<std::string>{"Minigames", "FeaturePack", "Game"}));
    EXPECT_TRUE(PastTheSplash()) << Current();

    const std::shared_ptr<IFeaturePack> hub = core->GetFeaturePack();
    ASSERT_TRUE(hub);
    EXPECT_EQ(GetFeaturePackCore(), core);
    const std::shared_ptr<INewsletterService> newsletter = hub->GetNewsletterService();
    ASSERT_TRUE(newsletter);
    EXPECT_FALSE(newsletter->IsSent());
    EXPECT_EQ(hub->GetPushwooshService(), nullptr);
    EXPECT_EQ(hub->GetRatingService(), nullptr);
    // The sign-up's address is a setting of the game.
    std::string address;
    ASSERT_TRUE(core->GetJSONManager());
    EXPECT_TRUE(core->GetJSONManager()->TryGetString("NEWSLETTER_ADDRESS", address));
    EXPECT_NE(address.find('@'), std::string::npos);

    Stop();
    EXPECT_EQ(GetFeaturePackCore(), nullptr);
}

} // namespace
} // namespace Velto::Test
