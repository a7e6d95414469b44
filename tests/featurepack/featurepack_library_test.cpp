// The "FeaturePack" object library: one at a time, the hub it hands the core and takes back,
// the look-up of services through it, and the guards that make an action do nothing.
#include "featurepack/featurepack_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/engine_core_access.h"
#include "core/kyve_guid.h"
#include "featurepack/scripting/feature_pack_action.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "support/hierarchy_doubles.h"
#include "support/null_engine_core.h"

namespace Velto::Test {
namespace {

class FeaturePackLibraryTest : public testing::Test {
protected:
    NullEngineCore core;
    ScopedEngineCore scoped{&core};
};

TEST_F(FeaturePackLibraryTest, OneLibraryHandsTheCoreAHubAndAnswersItsServices) {
    // Outlives the library made for it at the end.
    NullEngineCore other;
    EXPECT_EQ(GetFeaturePackCore(), nullptr);
    std::shared_ptr<FeaturePackObjectsLibrary> library = NewFeaturePackLibrary(&core);
    ASSERT_TRUE(library);
    EXPECT_STREQ(library->GetLibraryName(), "FeaturePack");
    EXPECT_EQ(GetFeaturePackLibrary(), library);
    EXPECT_EQ(GetFeaturePackCore(), &core);
    const std::shared_ptr<IFeaturePack> hub = core.featurePack;
    ASSERT_TRUE(hub);
    EXPECT_EQ(GetFeaturePackHub(), hub);
    EXPECT_EQ(GetFeaturePackService(&IFeaturePack::GetNewsletterService), hub->GetNewsletterService());
    EXPECT_NE(GetFeaturePackService(&IFeaturePack::GetNewsletterService), nullptr);
    // The services this platform lacks.
    EXPECT_EQ(GetFeaturePackService(&IFeaturePack::GetRatingService), nullptr);
    EXPECT_EQ(GetFeaturePackService(&IFeaturePack::GetMoreGamesService), nullptr);
    EXPECT_EQ(GetFeaturePackCredentials(1), nullptr);

    // A second one while the first lives: nothing, and the first keeps its hub.
    EXPECT_EQ(NewFeaturePackLibrary(&other), nullptr);
    EXPECT_EQ(NewFeaturePackLibrary(&core), nullptr);
    EXPECT_EQ(core.featurePack, hub);
    EXPECT_EQ(other.featurePack, nullptr);
    EXPECT_EQ(GetFeaturePackCore(), &core);

    // Gone: the core holds no hub and the look-ups find nothing.
    library.reset();
    EXPECT_EQ(core.featurePack, nullptr);
    EXPECT_EQ(GetFeaturePackLibrary(), nullptr);
    EXPECT_EQ(GetFeaturePackCore(), nullptr);
    EXPECT_EQ(GetFeaturePackHub(), nullptr);
    EXPECT_EQ(GetFeaturePackService(&IFeaturePack::GetNewsletterService), nullptr);

    // And a new one can start.
    library = NewFeaturePackLibrary(&other);
    ASSERT_TRUE(library);
    EXPECT_NE(other.featurePack, nullptr);
    EXPECT_EQ(GetFeaturePackCore(), &other);
}

TEST_F(FeaturePackLibraryTest, ALibraryOfAHubLessCoreStillLooksNothingUp) {
    const std::shared_ptr<FeaturePackObjectsLibrary> library = NewFeaturePackLibrary(&core);
    ASSERT_TRUE(library);
    // Something else took the hub away.
    core.featurePack.reset();
    EXPECT_EQ(GetFeaturePackCore(), &core);
    EXPECT_EQ(GetFeaturePackService(&IFeaturePack::GetNewsletterService), nullptr);
    EXPECT_EQ(GetFeaturePackCredentials(2), nullptr);
}

class FeaturePackGuardTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterHierarchyClasses();
        ASSERT_TRUE(InitAllTypes());
        owner = std::make_shared<FakeHierarchyOwner>();
        hierarchy = CreateHierarchy(false, false);
        hierarchy->SetOwner(owner);
        probe = std::make_shared<FinishingProbe>();
        probe->AttachSelf(probe, CreateGuid());
        probe->SetName("Action");
        probe->SetHierarchy(hierarchy);
        hierarchy->GetRoot()->AddChild(probe);
        probe->SetParent(hierarchy->GetRoot());
    }
    void TearDown() override {
        if (hierarchy)
            hierarchy->Clear();
    }

    struct Answers {
        bool none;
        bool fastForward;
        bool both;
        bool operator==(const Answers&) const = default;
    };
    Answers Ask() const {
        return {ShouldSkipFeaturePackAction(*probe, FeaturePackGuards::None),
                ShouldSkipFeaturePackAction(*probe, FeaturePackGuards::FastForward),
                ShouldSkipFeaturePackAction(*probe, FeaturePackGuards::FastForwardAndSwitch)};
    }
    // What the guards answer while the tree finishes its animations.
    Answers AskWhileFinishing() {
        Answers answers{};
        bool asked = false;
        probe->animating = true;
        probe->onStop = [&] {
            answers = Ask();
            asked = true;
        };
        hierarchy->FinishAllAnimations(nullptr);
        EXPECT_TRUE(asked);
        return answers;
    }

    NullEngineCore core;
    ScopedEngineCore scoped{&core};
    std::shared_ptr<FakeHierarchyOwner> owner;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<FinishingProbe> probe;
};

TEST_F(FeaturePackGuardTest, EachActionKindSkipsForTheGuardsItObeys) {
    EXPECT_EQ(Ask(), (Answers{false, false, false}));
    EXPECT_EQ(AskWhileFinishing(), (Answers{false, true, true}));
    EXPECT_EQ(Ask(), (Answers{false, false, false})) << "the fast-forward is over";
    owner->switchPending = true;
    EXPECT_EQ(Ask(), (Answers{false, false, true}));
    EXPECT_EQ(AskWhileFinishing(), (Answers{false, true, true}));
}

TEST_F(FeaturePackGuardTest, AnObjectOutsideATreeIsNeverSkipped) {
    FinishingProbe loose;
    EXPECT_FALSE(ShouldSkipFeaturePackAction(loose, FeaturePackGuards::FastForwardAndSwitch));
    // A tree without an owner has no switch to wait for.
    owner->switchPending = true;
    hierarchy->SetOwner(nullptr);
    EXPECT_FALSE(ShouldSkipFeaturePackAction(*probe, FeaturePackGuards::FastForwardAndSwitch));
}

} // namespace
} // namespace Velto::Test
