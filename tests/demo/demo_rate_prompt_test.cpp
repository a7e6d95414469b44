// The rate prompt's in-game form in the running demo, over a recording rating service: the
// dialog named as its target opens over the scene the player sees and the service hears that
// it was shown, fading in over an eighth of a second; the platform form's answer other than
// "rated" cancels the scene's dialogs, which fire "OnCancel".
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
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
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

// Writes the dialog's outcome triggers into its log.
class CRateOutcomeRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        const bool ok = classInfo->AddFunction(MakeFunctionDef("Cancelled", &CRateOutcomeRecorder::Cancelled)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Accepted", &CRateOutcomeRecorder::Accepted)) != nullptr && ok;
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

private:
    void Cancelled() { Log().push_back("OnCancel"); }
    void Accepted() { Log().push_back("OnAccept"); }
};
VELTO_RTTI_CLASS(CRateOutcomeRecorder, CHierarchyObject, "CRateOutcomeRecorder", 0);

class DemoRatePromptTest : public DemoGame {
protected:
    void RegisterTestClasses() override { CRateOutcomeRecorder::StaticClassInfo(); }
};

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
    // An eighth of a second of fade: still fading after two frames of 0.05 s, done after three.
    Frames(2);
    EXPECT_TRUE(question->IsFading()) << "0.1 s into the fade";
    Frame();
    EXPECT_FALSE(question->IsFading()) << "0.15 s into the fade";
    ASSERT_TRUE(FramesUntil([&] { return !question->IsFading(); }, 10));
    const auto recorder = scene->NewObject("Outcomes", "CRateOutcomeRecorder", nullptr);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(question->ConnectTrigger("OnCancel", recorder, "Cancelled", false));
    ASSERT_TRUE(question->ConnectTrigger("OnAccept", recorder, "Accepted", false));
    CRateOutcomeRecorder::Log().clear();

    // The platform's form answering "not now" closes what the scene has open.
    prompt->useNativeDialog = true;
    EXPECT_TRUE(prompt->Execute());
    ASSERT_TRUE(hub->rating->pending);
    hub->rating->pending(static_cast<RateResult::Type>(1));
    EXPECT_TRUE(FramesUntil([&] { return !TopDialog(); }, 10));
    EXPECT_EQ(CRateOutcomeRecorder::Log(), (std::vector<std::string>{"OnCancel"})) << "closed as cancelled";
    question->DisconnectTrigger("OnCancel", recorder, "Cancelled");
    question->DisconnectTrigger("OnAccept", recorder, "Accepted");
    EXPECT_EQ(hub->rating->calls, (std::vector<std::string>{"prompt shown", "native prompt"}));
    hub->rating->pending = nullptr;
    GetEngineCore()->SetFeaturePack(realHub);
}

} // namespace
} // namespace Velto::Test
