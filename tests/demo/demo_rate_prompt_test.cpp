// The rate prompt's in-game form in the running demo, over a recording rating service: the
// dialog named as its target opens over the scene the player sees and the service hears that
// it was shown; the platform form's answer other than "rated" cancels the scene's dialogs.
#include "support/demo_game.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/scripting/rating_actions.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"

namespace Velto::Test {
namespace {

class PromptRating final : public IRatingService {
public:
    void NotifySignificantEvent(bool) override {}
    void PromptShown() override { calls.push_back("prompt shown"); }
    bool ShowNativePrompt(std::function<void(RateResult::Type)> callback) override {
        calls.push_back("native prompt");
        pending = std::move(callback);
        return true;
    }
    bool OnNativePromptRefused() override { return false; }
    void Rate() override {}
    bool IsRated() override { return false; }
    void Ban() override {}
    bool IsBanned() override { return false; }
    void Reset() override {}
    std::vector<std::string> calls;
    std::function<void(RateResult::Type)> pending;
};

class PromptHub final : public IFeaturePack {
public:
    std::shared_ptr<IRatingService> GetRatingService() override { return rating; }
    std::shared_ptr<PromptRating> rating = std::make_shared<PromptRating>();
};

class DemoRatePromptTest : public DemoGame {};

TEST_F(DemoRatePromptTest, TheInGameFormOpensOverTheCurrentSceneAndARefusalCancelsIt) {
    if (!Start())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(PastTheSplash()) << Current();
    Settle();
    // The quit question, met once, is the in-game form's dialog.
    Key(VK_ESCAPE);
    const auto question = std::dynamic_pointer_cast<CDialog>(TopDialog());
    ASSERT_TRUE(question);
    ASSERT_TRUE(FramesUntil([&] { return !question->IsFading(); }, 10));
    Frame();
    Key(VK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));

    const auto hub = std::make_shared<PromptHub>();
    const std::shared_ptr<IFeaturePack> realHub = GetEngineCore()->GetFeaturePack();
    GetEngineCore()->SetFeaturePack(hub);
    const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
    ASSERT_TRUE(scene);
    const auto prompt =
        DynamicCast<CFPShowRatePromptAction>(scene->NewObject("Rate prompt", "CFPShowRatePromptAction", scene->GetRoot()));
    ASSERT_TRUE(prompt);
    prompt->useNativeDialog = false;
    prompt->targetDialog = question;

    EXPECT_TRUE(prompt->Execute());
    EXPECT_EQ(hub->rating->calls, (std::vector<std::string>{"prompt shown"}));
    EXPECT_EQ(TopDialog(), question);
    EXPECT_EQ(question->GetOwningHierarchy(), scene.get());
    ASSERT_TRUE(FramesUntil([&] { return !question->IsFading(); }, 10));

    // The platform's form answering "not now" closes what the scene has open.
    prompt->useNativeDialog = true;
    EXPECT_TRUE(prompt->Execute());
    ASSERT_TRUE(hub->rating->pending);
    hub->rating->pending(static_cast<RateResult::Type>(1));
    EXPECT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    EXPECT_EQ(hub->rating->calls, (std::vector<std::string>{"prompt shown", "native prompt"}));
    hub->rating->pending = nullptr;
    GetEngineCore()->SetFeaturePack(realHub);
}

} // namespace
} // namespace Velto::Test
