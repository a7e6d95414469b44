// The rating actions over a recording rating service: the rate prompt in its two forms and
// its answers, the guards, and the four plain actions; this platform's hub has no service.
#include "featurepack/scripting/rating_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/kyve_guid.h"
#include "featurepack/featurepack_library.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"
#include "support/event_reporter_double.h"
#include "support/hierarchy_doubles.h"
#include "support/null_engine_core.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

// The calls that act on the service write to the log, while IsRated and IsBanned answer silently,
// so an expected list shows what an action did and not what it asked first.
class RecordingRating final : public IRatingService {
public:
    explicit RecordingRating(Calls& log) : calls(log) {}
    void NotifySignificantEvent(bool canPrompt) override {
        calls.push_back(std::string("significant ") + (canPrompt ? "1" : "0"));
    }
    void PromptShown() override { calls.push_back("prompt shown"); }
    // The callback is stored instead of called, which lets a test give the player's answer later
    // and more than once. Returning nativeShown as false stands for a platform that would not show
    // its prompt.
    bool ShowNativePrompt(std::function<void(RateResult::Type)> callback) override {
        calls.push_back("native prompt");
        pending = std::move(callback);
        return nativeShown;
    }
    bool OnNativePromptRefused() override {
        calls.push_back("refused");
        return refusedAnswer;
    }
    void Rate() override { calls.push_back("rate"); }
    bool IsRated() override { return rated; }
    void Ban() override { calls.push_back("ban"); }
    bool IsBanned() override { return banned; }
    void Reset() override { calls.push_back("reset"); }

    // A reference, so the log must outlive this object. The fixture therefore declares its log
    // ahead of the service.
    Calls& calls;
    // Owns whatever the action captured in its callback, until the next prompt overwrites it or a
    // test clears it.
    std::function<void(RateResult::Type)> pending;
    bool nativeShown = true;
    bool refusedAnswer = false;
    bool rated = false;
    bool banned = false;
};

class RatingHub final : public IFeaturePack {
public:
    std::shared_ptr<IRatingService> GetRatingService() override { return rating; }
    std::shared_ptr<RecordingRating> rating;
};

// Writes to the same log as the service, so one comparison also fixes the order between a service
// call and its report.
class RateReporter final : public InstalledEventReporter {
public:
    RateReporter(NullEngineCore& core, Calls& log) : InstalledEventReporter(core), calls(log) {}
    void ReportRateAction() override { calls.push_back("report rateaction"); }
    Calls& calls;
};

// An action of a group: it logs its runs.
class GroupProbe final : public CActionLogic {
public:
    bool Execute() override {
        calls->push_back("group " + GetName());
        return true;
    }
    Calls* calls = nullptr;
};

// The self reference given to AttachSelf does not own the object: a test below drops its last
// handle and sees the action expire.
template <class T>
std::shared_ptr<T> MakeRating() {
    auto object = std::make_shared<T>();
    object->AttachSelf(object, CreateGuid());
    return object;
}

class RatingActionsTest : public testing::Test {
protected:
    // The classes are registered before InitAllTypes, and the library comes after both. An ASSERT
    // that fails here keeps the test body from running.
    void SetUp() override {
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        RegisterFeaturePackClasses();
        ASSERT_TRUE(InitAllTypes());
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
        // The recording hub goes into the core after the library is made. The order matters: a
        // library made later leaves the platform's own hub in use, which the plain actions' test
        // relies on.
        hub->rating = rating;
        core.featurePack = hub;
    }
    // Members declared later are destroyed earlier, so without this reset the hub, the service and
    // the log would be gone before the library.
    void TearDown() override { library.reset(); }

    // A member of the action's "On Rated Actions".
    void AddRatedProbe(const std::shared_ptr<CHierarchyObject>& action) {
        // Nothing but its name and its parent link ties the probe to the group, so the prefix "On
        // Rated Actions" has to stay as it is.
        auto probe = MakeRating<GroupProbe>();
        probe->SetName("On Rated Actions_probe");
        probe->calls = &calls;
        // The tree is linked by hand in both directions, child and parent.
        action->AddChild(probe);
        probe->SetParent(action);
        // Keeps the probe alive beyond its action. The probe's parent link must not own the
        // action, or the expiry check below would fail.
        kept.push_back(probe);
    }

    NullEngineCore core;
    // Takes the core's address, so it is declared after the core and is destroyed before it.
    ScopedEngineCore scoped{&core};
    std::shared_ptr<FeaturePackObjectsLibrary> library;
    Calls calls;
    std::shared_ptr<RecordingRating> rating = std::make_shared<RecordingRating>(calls);
    std::shared_ptr<RatingHub> hub = std::make_shared<RatingHub>();
    std::vector<std::shared_ptr<CHierarchyObject>> kept;
};

TEST_F(RatingActionsTest, ARatedOrBannedGameShowsNoPromptUnlessAskedToAnyway) {
    const auto prompt = MakeRating<CFPShowRatePromptAction>();
    struct Case {
        bool rated;
        bool banned;
        bool showUntilRated;
        Calls expected;
    };
    // With showUntilRated set, either flag is enough to hold the prompt back. With it cleared, the
    // game that is both rated and banned still gets the prompt. Execute answers true in all four
    // rows, so a prompt held back counts as success.
    for (const Case& c : {Case{true, false, true, {}}, Case{false, true, true, {}},
                          Case{true, true, false, {"native prompt"}}, Case{false, false, true, {"native prompt"}}}) {
        SCOPED_TRACE(std::to_string(c.rated) + std::to_string(c.banned) + std::to_string(c.showUntilRated));
        calls.clear();
        rating->rated = c.rated;
        rating->banned = c.banned;
        prompt->showUntilRated = c.showUntilRated;
        EXPECT_TRUE(prompt->Execute());
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(RatingActionsTest, ThePlatformPromptsAnswerRunsTheRatedActionsOrCancelsTheDialogs) {
    auto prompt = MakeRating<CFPShowRatePromptAction>();
    AddRatedProbe(prompt);
    EXPECT_TRUE(prompt->Execute());
    ASSERT_TRUE(rating->pending);
    // The callback keeps the action until it is called, and lets it go afterwards.
    std::weak_ptr<CFPShowRatePromptAction> weak = prompt;
    // From here the callback stored in the service is the one thing that can keep the action
    // alive.
    prompt.reset();
    ASSERT_FALSE(weak.expired());
    rating->pending(RateResult::Rate);
    EXPECT_EQ(calls, (Calls{"native prompt", "group On Rated Actions_probe"}));
    // Clearing the stored callback destroys what it captured, and with that the action.
    rating->pending = nullptr;
    EXPECT_TRUE(weak.expired());

    // Other answers run nothing of the group; without an owner project there are no dialogs.
    calls.clear();
    prompt = MakeRating<CFPShowRatePromptAction>();
    AddRatedProbe(prompt);
    EXPECT_TRUE(prompt->Execute());
    // Both answers go through the same stored callback, so it also has to bear a second call. The
    // log stays at the one prompt.
    rating->pending(static_cast<RateResult::Type>(1));
    rating->pending(static_cast<RateResult::Type>(2));
    EXPECT_EQ(calls, (Calls{"native prompt"}));
}

TEST_F(RatingActionsTest, ARefusedPlatformPromptAnswersWhatTheServiceSays) {
    const auto prompt = MakeRating<CFPShowRatePromptAction>();
    rating->nativeShown = false;
    for (const bool answer : {false, true}) {
        calls.clear();
        rating->refusedAnswer = answer;
        // The service's answer to the refusal becomes the action's own result, so a refused prompt
        // can still count as success.
        EXPECT_EQ(prompt->Execute(), answer);
        EXPECT_EQ(calls, (Calls{"native prompt", "refused"}));
    }
    // "Use Native Dialog" cleared without a dialog: still the platform prompt.
    calls.clear();
    // nativeShown is still false from above, which is why "refused" follows the prompt here too.
    prompt->useNativeDialog = false;
    prompt->Execute();
    EXPECT_EQ(calls, (Calls{"native prompt", "refused"}));
}

TEST_F(RatingActionsTest, ThePlainActionsCallTheServiceOnce) {
    RateReporter reporter(core, calls);
    const auto notify = MakeRating<CFPNotifyAboutSignificantEventAction>();
    EXPECT_TRUE(MakeRating<CFPRateAction>()->Execute());
    EXPECT_TRUE(MakeRating<CFPBanRateAction>()->Execute());
    EXPECT_TRUE(MakeRating<CFPResetRateMyAppAction>()->Execute());
    EXPECT_TRUE(notify->Execute());
    // The flag starts out true, as the first run's "significant 1" shows, so this run covers the
    // other value.
    notify->canPrompt = false;
    EXPECT_TRUE(notify->Execute());
    // The rate action calls the service first and reports afterwards; the other actions report
    // nothing here.
    EXPECT_EQ(calls, (Calls{"rate", "report rateaction", "ban", "reset", "significant 1", "significant 0"}));

    // This platform's hub has no rating service: every action answers false and calls nothing.
    calls.clear();
    // Reset first, so the old library is gone before the new one is built. A plain assignment
    // would build the new one while the old still lived.
    library.reset();
    library = NewFeaturePackLibrary(&core);
    ASSERT_TRUE(library);
    EXPECT_FALSE(MakeRating<CFPShowRatePromptAction>()->Execute());
    EXPECT_FALSE(MakeRating<CFPRateAction>()->Execute());
    EXPECT_FALSE(MakeRating<CFPBanRateAction>()->Execute());
    EXPECT_FALSE(MakeRating<CFPResetRateMyAppAction>()->Execute());
    // The same object succeeded a moment ago, so an action looks up the service at each run and
    // does not keep it.
    EXPECT_FALSE(notify->Execute());
    EXPECT_TRUE(calls.empty());
}

TEST_F(RatingActionsTest, GuardsFollowEachActionsKind) {
    const auto owner = std::make_shared<FakeHierarchyOwner>();
    const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    hierarchy->SetOwner(owner);
    // The order is part of the test: the first three stop for a pending switch, the last two run
    // in spite of it.
    std::vector<std::shared_ptr<CActionLogic>> actions = {
        MakeRating<CFPShowRatePromptAction>(), MakeRating<CFPResetRateMyAppAction>(),
        MakeRating<CFPNotifyAboutSignificantEventAction>(), MakeRating<CFPRateAction>(),
        MakeRating<CFPBanRateAction>()};
    for (const auto& action : actions)
        action->SetHierarchy(hierarchy);
    // An action that is stopped still answers true, so the log alone tells whether it ran.
    auto runAll = [&] {
        for (const auto& action : actions)
            EXPECT_TRUE(action->Execute());
    };

    // A pending switch stops the first three only.
    owner->switchPending = true;
    runAll();
    EXPECT_EQ(calls, (Calls{"rate", "ban"}));

    // A fast-forward stops all five.
    calls.clear();
    // Cleared again, so that the pending switch cannot be what keeps the log empty below.
    owner->switchPending = false;
    const auto probe = MakeRating<FinishingProbe>();
    probe->SetHierarchy(hierarchy);
    hierarchy->GetRoot()->AddChild(probe);
    probe->SetParent(hierarchy->GetRoot());
    // The hook runs the actions from within FinishAllAnimations, while the fast-forward is still
    // on. runAll refers to the local actions by reference, so the hook is good only as long as
    // this scope.
    probe->onStop = runAll;
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_TRUE(calls.empty());
    hierarchy->Clear();
}

} // namespace
} // namespace Velto::Test
