// The hint presenter over the hint kit's project with a HUD: the effect engine (clones, their
// parent, flights and their times, followed keys, chained starts, the cancel) and what each
// kind of hint shows: the template and its target, the highlight's spot, the comment and the
// camera moves.
#include "game/hud/hint_presenter.h"

#include "game/hud/hud.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/hint_scene_kit.h"
#include "support/hud_target_doubles.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class RecordedSpots final
    : public InstalledService<IHighlightSpotService, &GetHighlightSpotService, &SetHighlightSpotService> {
public:
    using InstalledService::InstalledService;
    void SetHighlightSpotTarget(const vec2& point) override { points.push_back(point); }
    std::vector<vec2> points;
};

class MinorComment final : public InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
public:
    using InstalledService::InstalledService;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<CCommentDouble> comment;
};

class RecordedParticles final
    : public InstalledService<IParticleEffectService, &GetParticleEffectService, &SetParticleEffectService> {
public:
    using InstalledService::InstalledService;
    std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                  const std::shared_ptr<CHierarchyObject>& parent) override {
        if (!effectTemplate || effectTemplate->GetName() != "Sparks" || !parent)
            return nullptr;
        return parent->CreateChild("CHierarchyObject2D", "Sparks clone");
    }
    void Play(const std::shared_ptr<CHierarchyObject>& effect) override { log.push_back("play " + NameOf(effect)); }
    void StopEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("stop emitters " + NameOf(effect));
    }
};

bool Near(const vec2& a, const vec2& b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

class HintPresenterTest : public HintSceneKit {
protected:
    void SetUp() override {
        RegisterHudTargetDoubles();
        HintSceneKit::SetUp();
        hall = Location("Hall");
        project->SetSceneHierarchy(scenes.at("Hall"));
        hud = Make<CHUD>("HUD", hall);
        hud->SetPosition({0.0f, 0.0f});
        hud->OnLoaded();
        templates = Make<CHierarchyObject>("Templates", hall);
        comments.comment = Make<CCommentDouble>("Minor comment", hall);
        presenter.SetOwner(hall);
        presenter.commentShowTime = 4.0f;
    }
    void TearDown() override {
        hud.reset();
        HintSceneKit::TearDown();
    }
    // A scenario whose track 0 moves its own panel through vec2 keys at the times.
    std::shared_ptr<CScenario> Template(const std::string& name, const std::vector<float>& times,
                                        const std::vector<vec2>& values = {}) {
        auto scenario = Make<CScenario>(name, templates);
        auto ring = Make<CPanel>("Ring", scenario);
        auto track = Make<CTrack>("Move", scenario);
        track->SetTargetObject(ring);
        track->FindProperty("Property", "")->SetString("Position");
        for (std::size_t i = 0; i < times.size(); ++i) {
            auto key = DynamicCast<CKeyVec2>(New("CKeyVec2", "Key", track));
            key->SetTimeOffset(times[i]);
            key->SetValue(i < values.size() ? values[i] : vec2{});
        }
        return scenario;
    }
    static reference_ptr<CHierarchyObject> Ref(const std::shared_ptr<CHierarchyObject>& object) {
        reference_ptr<CHierarchyObject> ref;
        ref = object;
        return ref;
    }
    std::shared_ptr<CHierarchyObject2D> At(const std::string& name, const vec2& position) {
        auto object = Make<CPanel>(name, hall);
        object->SetPosition(position);
        return object;
    }
    // The clones under the temporary parent, in order.
    std::vector<std::shared_ptr<CScenario>> Clones() {
        std::vector<std::shared_ptr<CScenario>> found;
        if (const auto parent = presenter.GetTempObjectsParent())
            for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
                if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)))
                    found.push_back(scenario);
        return found;
    }
    static std::vector<vec2> Keys(const std::shared_ptr<CScenario>& scenario) {
        std::vector<vec2> values;
        const auto track = scenario->GetTrack(0);
        for (std::uint32_t i = 0; track && i < track->GetKeyCount(); ++i)
            if (auto key = DynamicCast<CKeyVec2>(track->GetKey(i)))
                values.push_back(key->GetVec2());
        return values;
    }
    static float KeyTime(const std::shared_ptr<CScenario>& scenario, std::uint32_t index) {
        return scenario->GetTrack(0)->GetKey(index)->GetTimeOffset();
    }

    std::shared_ptr<CHierarchyObject> hall;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CHierarchyObject> templates;
    RecordedSpots spots{log};
    MinorComment comments{log};
    RecordedParticles particles{log};
    CHintPresenter presenter;
};

TEST_F(HintPresenterTest, TheTemporaryParentIsMadeOnceUnderTheHudsParent) {
    const auto parent = presenter.GetTempObjectsParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetName(), "HintTempObjectsParent");
    EXPECT_EQ(parent->GetParent(), hall);
    EXPECT_EQ(presenter.GetTempObjectsParent(), parent);
    std::size_t named = 0;
    for (std::size_t i = 0; i < hall->GetChildCount(); ++i)
        named += hall->GetChild(i)->GetName() == "HintTempObjectsParent" ? 1 : 0;
    EXPECT_EQ(named, 1u);
}

TEST_F(HintPresenterTest, WithoutAHudNoFloatingEffectIsMade) {
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    hud->Destroy();
    hud.reset();
    CHintPresenter alone;
    alone.floatingHintEffect = true;
    EXPECT_FALSE(alone.GetTempObjectsParent());
    EXPECT_FLOAT_EQ(alone.ShowEffect(Ref(ring), At("Chest", {10, 10}), nullptr, 2.5f), 2.5f);
    EXPECT_FALSE(alone.HasPendingStarts());
}

TEST_F(HintPresenterTest, AnEffectOnATargetIsClonedPlayedAndKeptOnTheMovingTarget) {
    const auto ring = Template("Ring scenario", {0.0f, 1.5f});
    const auto chest = At("Chest", {300, 200});
    const auto clone = DynamicCast<CScenario>(presenter.PlayEffectOn(Ref(ring), chest));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetParent(), presenter.GetTempObjectsParent());
    EXPECT_TRUE(clone->IsPlaying());
    EXPECT_TRUE(clone->HasBit(CScenario::kAutoDelete));
    const auto animated = DynamicCast<CHierarchyObject2D>(clone->GetTrack(0)->GetTargetObject());
    ASSERT_TRUE(animated);
    EXPECT_NE(animated, ring->GetChild(0)) << "the clone moves its own ring";
    chest->SetPosition({320, 240});
    presenter.UpdateFollow();
    EXPECT_TRUE(Near(animated->GetPositionAbsolute(), {320, 240}));
}

TEST_F(HintPresenterTest, TemplatesThatPlayNothing) {
    const auto trackless = Make<CScenario>("Empty scenario", templates);
    const auto other = Make<CHierarchyObject>("Not an effect", templates);
    const auto chest = At("Chest", {1, 1});
    EXPECT_FALSE(presenter.PlayEffectOn(Ref(trackless), chest)) << "no track 0";
    EXPECT_FALSE(presenter.PlayEffectOn(Ref(other), chest));
    EXPECT_FALSE(presenter.PlayEffectOn(reference_ptr<CHierarchyObject>(), chest));
    EXPECT_TRUE(Clones().empty()) << "a clone that never starts is not left behind";
}

TEST_F(HintPresenterTest, FlightTimesAndArrivals) {
    // Key 1 at 1 s of a 2 s template: the arrival is half the flight, plus the delay.
    const struct {
        const char* name;
        float speed;
        float minTime;
        vec2 from;
        vec2 to;
        float delay;
        float flight;
    } cases[] = {
        {"distance over speed", 100.0f, 1.0f, {0, 0}, {300, 400}, 0.0f, 5.0f},
        {"short flight lasts the minimum", 100.0f, 1.0f, {0, 0}, {30, 40}, 0.0f, 1.0f},
        {"speed 0 flies at 1", 0.0f, 1.0f, {0, 0}, {3, 4}, 0.0f, 5.0f},
        {"speed below 1 flies at 1", 0.5f, 2.0f, {0, 0}, {0, 1}, 0.0f, 2.0f},
        {"the delay is added", 100.0f, 1.0f, {0, 0}, {300, 400}, 1.25f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHintPresenter fresh;
        fresh.floatingHintEffect = true;
        fresh.floatingHintEffectSpeed = c.speed;
        fresh.floatingHintEffectMinTime = c.minTime;
        const auto ring = Template(std::string("Ring ") + c.name, {0.0f, 1.0f, 2.0f});
        const auto start = At("Start", c.from);
        const auto target = At("Target", c.to);
        const float arrival = fresh.ShowEffect(Ref(ring), target, start, c.delay);
        EXPECT_NEAR(arrival, c.flight * 0.5f + c.delay, 1e-3f);
        const auto parent = fresh.GetTempObjectsParent();
        const auto clone = DynamicCast<CScenario>(parent->GetChild(parent->GetChildCount() - 1));
        ASSERT_TRUE(clone);
        EXPECT_NEAR(clone->ComputeDuration(), c.flight, 1e-3f);
        EXPECT_EQ(clone->IsPlaying(), c.delay <= 0.0f);
        EXPECT_EQ(fresh.HasPendingStarts(), c.delay > 0.0f);
        const std::vector<vec2> keys = Keys(clone);
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_TRUE(Near(keys[0], c.from));
        EXPECT_TRUE(Near(keys[1], c.to));
        EXPECT_TRUE(Near(keys[2], c.to));
        clone->Destroy();
    }
}

TEST_F(HintPresenterTest, AZeroLengthTemplateArrivesAtItsDelay) {
    presenter.floatingHintEffect = true;
    const auto flat = Template("Flat ring", {0.0f, 0.0f});
    const float arrival = presenter.ShowEffect(Ref(flat), At("Target", {500, 0}), At("Start", {0, 0}), 0.75f);
    EXPECT_FALSE(std::isnan(arrival));
    EXPECT_FLOAT_EQ(arrival, 0.75f);
}

TEST_F(HintPresenterTest, TheStartAddsTheHudPositionAndEveryLaterKeyFollowsTheTarget) {
    presenter.floatingHintEffect = true;
    hud->SetPosition({0.0f, 50.0f});
    const auto ring = Template("Ring scenario", {0.0f, 1.0f, 2.0f}, {{7, 8}, {0, 0}, {0, 0}});
    const auto target = At("Target", {200, 100});
    presenter.ShowEffect(Ref(ring), target, nullptr, 0.0f);
    const auto clone = Clones().back();
    EXPECT_TRUE(Near(Keys(clone)[0], {7, 58})) << "the authored start plus the HUD";
    target->SetPosition({250, 120});
    presenter.UpdateFollow();
    const std::vector<vec2> keys = Keys(clone);
    EXPECT_TRUE(Near(keys[0], {7, 58}));
    EXPECT_TRUE(Near(keys[1], {250, 120}));
    EXPECT_TRUE(Near(keys[2], {250, 120}));
    // A target that goes away is simply no longer followed.
    target->Destroy();
    presenter.UpdateFollow();
    EXPECT_TRUE(Near(Keys(clone)[1], {250, 120}));
}

TEST_F(HintPresenterTest, PointsChainEffectsEachStartingAtThePreviousArrival) {
    presenter.floatingHintEffect = true;
    hud->SetPosition({10.0f, 0.0f});
    const auto ring = Template("Ring scenario", {0.0f, 1.0f}, {{1, 1}, {0, 0}});
    presenter.activeElementHintScenario = Ref(ring);
    presenter.ShowAtPoints({{0, 300}, {400, 300}, {400, 0}});
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_TRUE(Near(Keys(clones[0])[0], {11, 1})) << "the first from its own start plus the HUD";
    EXPECT_TRUE(Near(Keys(clones[1])[0], {0, 300}));
    EXPECT_TRUE(Near(Keys(clones[2])[0], {400, 300}));
    EXPECT_TRUE(Near(Keys(clones[2])[1], {400, 0}));
    // Flights of 3 s, 4 s and 3 s: the second waits 3 s, the third 7 s.
    EXPECT_TRUE(clones[0]->IsPlaying());
    presenter.UpdatePending(2.9f);
    EXPECT_FALSE(clones[1]->IsPlaying());
    presenter.UpdatePending(0.2f);
    EXPECT_TRUE(clones[1]->IsPlaying());
    presenter.UpdatePending(3.8f);
    EXPECT_FALSE(clones[2]->IsPlaying());
    presenter.UpdatePending(0.2f);
    EXPECT_TRUE(clones[2]->IsPlaying());
    EXPECT_FALSE(presenter.HasPendingStarts());
}

TEST_F(HintPresenterTest, ObjectsChainFromObjectToObject) {
    presenter.floatingHintEffect = true;
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    presenter.activeElementHintScenario = Ref(ring);
    const auto a = At("A", {0, 0});
    const auto b = At("B", {300, 400});
    presenter.ShowAtObjects({a, nullptr, b});
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_TRUE(Near(Keys(clones[1])[0], {0, 0}));
    EXPECT_TRUE(Near(Keys(clones[1])[1], {300, 400}));
    EXPECT_FALSE(clones[1]->IsPlaying()) << "it waits for the first to arrive";
    EXPECT_TRUE(presenter.HasPendingStarts());
}

TEST_F(HintPresenterTest, CancelStopsEverythingUnderTheTemporaryParentOnly) {
    presenter.floatingHintEffect = true;
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    const auto sparks = Make<CHierarchyObject2D>("Sparks", templates);
    const auto chest = At("Chest", {100, 100});
    presenter.ShowEffect(Ref(ring), chest, nullptr, 0.0f);
    presenter.ShowEffect(Ref(ring), chest, nullptr, 2.0f);
    presenter.ShowEffect(Ref(ring), chest, nullptr, 3.0f);
    presenter.floatingHintEffect = false;
    presenter.PlayEffectOn(Ref(sparks), chest);
    // A glimmer beside its object is not the presenter's to cancel.
    const auto glimmer = DynamicCast<CScenario>(presenter.PlayEffectOn(Ref(ring), chest, hall));
    ASSERT_TRUE(glimmer);
    TakeLog();
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 3u);
    const auto playingRing = DynamicCast<CPanel>(clones[0]->GetTrack(0)->GetTargetObject());

    presenter.CancelEffects();
    EXPECT_FALSE(presenter.HasPendingStarts());
    EXPECT_EQ(TakeLog(), (GameKitLog{"stop emitters Sparks clone"}));
    EXPECT_FALSE(clones[0]->IsPlaying()) << "the playing one is stopped";
    EXPECT_FALSE(clones[1]->IsPlaying()) << "a waiting one is played and rewound";
    EXPECT_TRUE(playingRing->IsForceColor());
    EXPECT_TRUE(playingRing->IsFading());
    EXPECT_TRUE(glimmer->IsPlaying());
    presenter.UpdatePending(10.0f);
    EXPECT_FALSE(clones[2]->IsPlaying()) << "nothing pending starts later";
}

TEST_F(HintPresenterTest, StopAnimationsStartsEveryPendingEffectNow) {
    presenter.floatingHintEffect = true;
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    presenter.ShowEffect(Ref(ring), At("Chest", {1, 1}), nullptr, 5.0f);
    ASSERT_TRUE(presenter.HasPendingStarts());
    presenter.UpdatePending(3.4028235e38f);
    EXPECT_FALSE(presenter.HasPendingStarts());
    EXPECT_TRUE(Clones().back()->IsPlaying());
}

} // namespace
} // namespace Velto::Test
