// The hint presenter over the hint kit's project with a HUD: the effect engine (clones, their
// parent, flights and their times, followed keys, chained starts, the cancel) and what each
// kind of hint shows: the template and its target, the highlight's spot, the comment and the
// camera moves.
#include "game/hud/hint_presenter.h"

#include "game/effects/particle_effect_2d.h"
#include "game/hud/hud.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_switcher.h"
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

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Keeps the spot targets in the order they are set. The list is not emptied by itself, so a test
// that presents several hints has to clear it between them to count the spots of one.
class RecordedSpots final
    : public InstalledService<IHighlightSpotService, &GetHighlightSpotService, &SetHighlightSpotService> {
public:
    using InstalledService::InstalledService;
    void SetHighlightSpotTarget(const vec2& point) override { points.push_back(point); }
    std::vector<vec2> points;
};

// Hands out a recording comment under the name "Minor" and nothing under another name, so text
// shown through a different comment would not reach the recorder.
class MinorComment final : public InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
public:
    using InstalledService::InstalledService;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    // Reports that no font is set and leaves the string as the caller passed it.
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    // Null until the fixture's SetUp fills it, since the comment object needs the hall as its
    // parent and the service is constructed earlier.
    std::shared_ptr<CRecordingComment> comment;
};

// Writes calls into the log given at construction, so tests can check both which calls came and in
// what order. CloneEffect itself logs nothing.
class RecordedParticles final
    : public InstalledService<IParticleEffectService, &GetParticleEffectService, &SetParticleEffectService> {
public:
    using InstalledService::InstalledService;
    std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                  const std::shared_ptr<CHierarchyObject>& parent) override {
        // Only the template's name and a live parent matter here, not its type. That is why the
        // tests can use a plain CHierarchyObject2D called "Sparks" as the template, while other
        // templates get null.
        if (!effectTemplate || effectTemplate->GetName() != "Sparks" || !parent)
            return nullptr;
        // The clone is a real CParticleEffect2D, so that SetAutoDelete below can cast to it and a
        // test can read the flag back from its property.
        return parent->CreateChild("CParticleEffect2D", "Sparks clone");
    }
    void Play(const std::shared_ptr<CHierarchyObject>& effect) override { log.push_back("play " + NameOf(effect)); }
    void StopEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("stop emitters " + NameOf(effect));
    }
    void SetAutoDelete(const std::shared_ptr<CHierarchyObject>& effect, bool on) override {
        log.push_back("auto delete " + NameOf(effect) + (on ? " on" : " off"));
        // The call is logged before the cast, so it shows in the log even for an object that is
        // not a CParticleEffect2D; only a real effect gets its flag changed.
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->SetAutoDelete(on);
    }
};

// Compares each axis on its own with a tolerance of 0.01, which absorbs float rounding from matrix
// and time arithmetic but not a wrong offset.
bool Near(const vec2& a, const vec2& b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

// Builds a hall with a HUD at the origin, a parent for templates and a presenter owned by the
// hall. With the HUD at (0, 0) an authored start key is also the flight's start, unless a test
// moves the HUD.
class HintPresenterTest : public HintSceneKit {
protected:
    void SetUp() override {
        RegisterHudTargetDoubles();
        HintSceneKit::SetUp();
        hall = Location("Hall");
        project->SetSceneHierarchy(scenes.at("Hall"));
        hud = Make<CHUD>("HUD", hall);
        hud->SetPosition({0.0f, 0.0f});
        // OnLoaded is what makes a HUD the current one, as TheHudsSceneKeepsItsCamera shows
        // through CHUD::GetInstance(). The presenter puts its temporary parent beside that HUD.
        hud->OnLoaded();
        templates = Make<CHierarchyObject>("Templates", hall);
        comments.comment = Make<CRecordingComment>("Minor comment", hall);
        presenter.SetOwner(hall);
        // This time comes back as the last field of the recorded comments, the 4 in "Default|Open
        // the chest.|4".
        presenter.commentShowTime = 4.0f;
    }
    void TearDown() override {
        // Drops the fixture's reference before the kit takes its scenes down, so the HUD is not
        // held past them by this member.
        hud.reset();
        HintSceneKit::TearDown();
    }
    // A scenario whose track 0 moves its own panel through vec2 keys at the times.
    std::shared_ptr<CScenario> Template(const std::string& name, const std::vector<float>& times,
                                        const std::vector<vec2>& values = {}) {
        auto scenario = Make<CScenario>(name, templates);
        // The ring is made before the track, which makes it child 0 of the scenario. A test
        // compares it by that index with the ring a clone animates, so the order of the two
        // matters.
        auto ring = Make<CPanel>("Ring", scenario);
        auto track = Make<CTrack>("Move", scenario);
        track->SetTargetObject(ring);
        // The track drives its target by property name; with "Position" the vec2 keys below become
        // places of the ring.
        track->FindProperty("Property", "")->SetString("Position");
        // Keys are made in the order given and not sorted here, so a caller can build a track
        // whose creation order differs from its time order. Times without a matching value get (0,
        // 0).
        for (std::size_t i = 0; i < times.size(); ++i) {
            auto key = DynamicCast<CKeyVec2>(New("CKeyVec2", "Key", track));
            key->SetTimeOffset(times[i]);
            key->SetValue(i < values.size() ? values[i] : vec2{});
        }
        return scenario;
    }
    // Wraps an object in the reference type that the presenter's template fields and effect calls
    // take.
    static reference_ptr<CHierarchyObject> Ref(const std::shared_ptr<CHierarchyObject>& object) {
        reference_ptr<CHierarchyObject> ref;
        ref = object;
        return ref;
    }
    // Puts a panel straight under the hall. Names need not be unique: the flight cases make a new
    // "Start" and "Target" in each round.
    std::shared_ptr<CHierarchyObject2D> At(const std::string& name, const vec2& position) {
        auto object = Make<CPanel>(name, hall);
        object->SetPosition(position);
        return object;
    }
    // The clones under the temporary parent, in order.
    std::vector<std::shared_ptr<CScenario>> Clones() {
        std::vector<std::shared_ptr<CScenario>> found;
        // Asking for the parent also makes it when a HUD is there and none exists yet, so this
        // helper can add an empty parent to the hall.
        if (const auto parent = presenter.GetTempObjectsParent())
            for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
                if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)))
                    found.push_back(scenario);
        return found;
    }
    // In time order, from key objects or a compact store alike.
    static std::vector<vec2> Keys(const std::shared_ptr<CScenario>& scenario) {
        std::vector<vec2> values;
        const auto track = scenario->GetTrack(0);
        // Sorting changes the track itself, not a copy. After it, index 0 is the earliest key,
        // whatever order the keys were made in.
        if (track)
            track->SortKeys();
        vec2 value;
        for (std::uint32_t i = 0; track && i < track->GetKeyCount(); ++i)
            if (track->GetKeyVec2(i, value))
                values.push_back(value);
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
    // Declared after the service doubles, so it is destroyed before them and they outlive it.
    CHintPresenter presenter;
};

TEST_F(HintPresenterTest, TheTemporaryParentIsMadeOnceUnderTheHudsParent) {
    const auto parent = presenter.GetTempObjectsParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetName(), "HintTempObjectsParent");
    EXPECT_EQ(parent->GetParent(), hall);
    EXPECT_EQ(presenter.GetTempObjectsParent(), parent);
    // Counting by name catches a second parent being made even if both calls had returned the same
    // pointer.
    std::size_t named = 0;
    for (std::size_t i = 0; i < hall->GetChildCount(); ++i)
        named += hall->GetChild(i)->GetName() == "HintTempObjectsParent" ? 1 : 0;
    EXPECT_EQ(named, 1u);
}

TEST_F(HintPresenterTest, WithoutAHudNoFloatingEffectIsMade) {
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    // The HUD is destroyed in the scene and the member is released too, so neither keeps one alive
    // for the presenter to find.
    hud->Destroy();
    hud.reset();
    // A fresh presenter that never asked for a temporary parent while a HUD existed, so it cannot
    // answer with one it already holds.
    CHintPresenter alone;
    alone.floatingHintEffect = true;
    EXPECT_FALSE(alone.GetTempObjectsParent());
    // Without a parent there is no clone and no flight, and the delay comes back unchanged as the
    // arrival: 2.5 in, 2.5 out. A chain of effects can therefore go on adding times.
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
    // The flag lets the clone remove itself when it has played to its end, so clones do not pile
    // up under the temporary parent.
    EXPECT_TRUE(clone->HasBit(CScenario::kAutoDelete));
    // The ring is reached through the clone's own track. Cloning has to point the track at the
    // copied ring, or following would drag the template's ring about.
    const auto animated = DynamicCast<CHierarchyObject2D>(clone->GetTrack(0)->GetTargetObject());
    ASSERT_TRUE(animated);
    EXPECT_NE(animated, ring->GetChild(0)) << "the clone moves its own ring";
    // The chest moves after the effect has started, so the ring can only stand at (320, 240) if
    // UpdateFollow reads the target's position anew.
    chest->SetPosition({320, 240});
    presenter.UpdateFollow();
    EXPECT_TRUE(Near(animated->GetPositionAbsolute(), {320, 240}));
}

TEST_F(HintPresenterTest, TemplatesThatPlayNothing) {
    // A scenario without tracks has no ring to place on the target, so it is refused even though
    // its type is right.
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
        // Flight time is distance over speed, with the speed raised to at least 1 and the result
        // to at least the minimum. (0, 0) to (300, 400) is 500 units, so 5 s at speed 100; 50
        // units would take 0.5 s and are raised to 1 s; 1 unit at speed 0.5 flies at 1 and is then
        // raised to the minimum of 2 s.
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
        // The 2 s template is stretched to the flight, so key 1 moves from 1 s to the middle. For
        // a 5 s flight with a delay of 1.25 the arrival is 2.5 + 1.25 = 3.75.
        EXPECT_NEAR(arrival, c.flight * 0.5f + c.delay, 1e-3f);
        const auto parent = fresh.GetTempObjectsParent();
        // New clones are appended, so the last child is the one this round made.
        const auto clone = DynamicCast<CScenario>(parent->GetChild(parent->GetChildCount() - 1));
        ASSERT_TRUE(clone);
        // The duration is that of the flight alone; the delay postpones the start and does not
        // lengthen the clone.
        EXPECT_NEAR(clone->ComputeDuration(), c.flight, 1e-3f);
        EXPECT_EQ(clone->IsPlaying(), c.delay <= 0.0f);
        EXPECT_EQ(fresh.HasPendingStarts(), c.delay > 0.0f);
        const std::vector<vec2> keys = Keys(clone);
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_TRUE(Near(keys[0], c.from));
        EXPECT_TRUE(Near(keys[1], c.to));
        // The key after the arrival holds the target too, so the ring rests there for the
        // remaining half of the clone.
        EXPECT_TRUE(Near(keys[2], c.to));
        // Removes this round's clone, so the next case finds only its own under the parent.
        clone->Destroy();
    }
}

TEST_F(HintPresenterTest, AZeroLengthTemplateArrivesAtItsDelay) {
    presenter.floatingHintEffect = true;
    // Both keys at 0 give a duration of 0. Scaling by flight over duration would multiply a key
    // time of 0 by infinity and yield NaN, which would then spread into the starts chained after
    // it.
    const auto flat = Template("Flat ring", {0.0f, 0.0f});
    const float arrival = presenter.ShowEffect(Ref(flat), At("Target", {500, 0}), At("Start", {0, 0}), 0.75f);
    EXPECT_FALSE(std::isnan(arrival));
    EXPECT_FLOAT_EQ(arrival, 0.75f);
}

TEST_F(HintPresenterTest, TheStartAddsTheHudPositionAndEveryLaterKeyFollowsTheTarget) {
    presenter.floatingHintEffect = true;
    // The HUD is moved off the origin to make its share visible: the authored start (7, 8) has to
    // become (7, 58).
    hud->SetPosition({0.0f, 50.0f});
    const auto ring = Template("Ring scenario", {0.0f, 1.0f, 2.0f}, {{7, 8}, {0, 0}, {0, 0}});
    const auto target = At("Target", {200, 100});
    // No start object is given, so the flight begins at the template's own first key plus the HUD
    // position.
    presenter.ShowEffect(Ref(ring), target, nullptr, 0.0f);
    const auto clone = Clones().back();
    EXPECT_TRUE(Near(Keys(clone)[0], {7, 58})) << "the authored start plus the HUD";
    // After the move only the keys from the second on may change. The first marks where the flight
    // began and must stay at (7, 58).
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

// A template from a saved hierarchy keeps its keys in a compact store, without key objects;
// key objects made out of time order count in time order. Either way the first key is the
// start, the later ones follow the target, and the arrival is the second key's time scaled.
TEST_F(HintPresenterTest, KeysInAStoreOrOutOfOrderFlyAndFollowAlike) {
    presenter.floatingHintEffect = true;
    const struct {
        const char* name;
        bool compact;
    } cases[] = {{"key objects out of order", false}, {"a compact store", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key made second is the earliest, at 0 s with the value (7, 8). Code that took keys
        // by creation order would start at (0, 0) and use the wrong key's time for the arrival.
        const auto ring = Template(c.name, {2.0f, 0.0f, 1.0f}, {{0, 0}, {7, 8}, {0, 0}});
        if (c.compact) {
            // Packs the keys into the compact store. The two assertions after it make sure that
            // the case really runs without key objects, since otherwise it would repeat the first
            // one.
            ring->GetTrack(0)->PrepareForBinarySave();
            ASSERT_TRUE(ring->GetTrack(0)->GetCompactKeys());
            ASSERT_FALSE(ring->GetTrack(0)->GetKey(0));
        }
        const auto target = At(std::string("Target of ") + c.name, {200, 100});
        const float arrival = presenter.ShowEffect(Ref(ring), target, nullptr, 0.0f);
        // Clones from the earlier case are still there, so the newest has to be taken from the
        // end.
        const auto clone = Clones().back();
        // In time order the second key lies at 1 s of 2 s, which is half of whatever length the
        // flight was stretched to.
        EXPECT_NEAR(arrival, clone->ComputeDuration() / 2.0f, 1e-4f);
        std::vector<vec2> keys = Keys(clone);
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_TRUE(Near(keys[0], {7, 8}));
        EXPECT_TRUE(Near(keys[1], {200, 100}));
        target->SetPosition({250, 120});
        presenter.UpdateFollow();
        keys = Keys(clone);
        EXPECT_TRUE(Near(keys[0], {7, 8}));
        EXPECT_TRUE(Near(keys[1], {250, 120}));
        EXPECT_TRUE(Near(keys[2], {250, 120}));
    }
}

TEST_F(HintPresenterTest, PointsChainEffectsEachStartingAtThePreviousArrival) {
    presenter.floatingHintEffect = true;
    hud->SetPosition({10.0f, 0.0f});
    // The second key is the last, so the arrival is the end of the flight and the waits add up to
    // whole flight times.
    const auto ring = Template("Ring scenario", {0.0f, 1.0f}, {{1, 1}, {0, 0}});
    presenter.activeElementHintScenario = Ref(ring);
    presenter.ShowAtPoints({{0, 300}, {400, 300}, {400, 0}});
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 3u);
    // Only the first effect has no earlier place to come from: (1, 1) plus the HUD at (10, 0)
    // gives (11, 1). The later ones start at the previous point and do not add the HUD.
    EXPECT_TRUE(Near(Keys(clones[0])[0], {11, 1})) << "the first from its own start plus the HUD";
    EXPECT_TRUE(Near(Keys(clones[1])[0], {0, 300}));
    EXPECT_TRUE(Near(Keys(clones[2])[0], {400, 300}));
    EXPECT_TRUE(Near(Keys(clones[2])[1], {400, 0}));
    // Flights of 3 s, 4 s and 3 s: the second waits 3 s, the third 7 s.
    EXPECT_TRUE(clones[0]->IsPlaying());
    // The clock goes through 2.9, 3.1, 6.9 and 7.1 s, just before and just after each start. The
    // first flight, from (11, 1) to (0, 300), is about 299.2 units and so slightly under 3 s,
    // still later than 2.9.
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
    // The null entry is passed over and does not break the chain: B's effect starts from A, the
    // last object that was shown.
    presenter.ShowAtObjects({a, nullptr, b});
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_TRUE(Near(Keys(clones[1])[0], {0, 0}));
    EXPECT_TRUE(Near(Keys(clones[1])[1], {300, 400}));
    // The first flight covers no distance, as its start, the template's (0, 0) plus a HUD at the
    // origin, is A's own place. The wait therefore comes from the minimum flight time alone.
    EXPECT_FALSE(clones[1]->IsPlaying()) << "it waits for the first to arrive";
    EXPECT_TRUE(presenter.HasPendingStarts());
}

TEST_F(HintPresenterTest, CancelStopsEverythingUnderTheTemporaryParentOnly) {
    presenter.floatingHintEffect = true;
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    const auto sparks = Make<CHierarchyObject2D>("Sparks", templates);
    const auto chest = At("Chest", {100, 100});
    // One effect plays at once and two wait, for 2 s and 3 s, so the cancel meets both running and
    // pending ones.
    presenter.ShowEffect(Ref(ring), chest, nullptr, 0.0f);
    presenter.ShowEffect(Ref(ring), chest, nullptr, 2.0f);
    presenter.ShowEffect(Ref(ring), chest, nullptr, 3.0f);
    presenter.floatingHintEffect = false;
    presenter.PlayEffectOn(Ref(sparks), chest);
    // A glimmer beside its object is not the presenter's to cancel.
    const auto glimmer = DynamicCast<CScenario>(presenter.PlayEffectOn(Ref(ring), chest, hall));
    ASSERT_TRUE(glimmer);
    // Empties the log of the clone and play calls, so what is read after the cancel belongs to the
    // cancel.
    TakeLog();
    const auto clones = Clones();
    // The particle clone is not a scenario and the glimmer is not under the temporary parent,
    // which leaves the three rings.
    ASSERT_EQ(clones.size(), 3u);
    // The ring is fetched before the cancel and kept by this pointer, so its fade can still be
    // checked afterwards.
    const auto playingRing = DynamicCast<CPanel>(clones[0]->GetTrack(0)->GetTargetObject());

    presenter.CancelEffects();
    EXPECT_FALSE(presenter.HasPendingStarts());
    EXPECT_EQ(TakeLog(), (GameKitLog{"stop emitters Sparks clone"}));
    EXPECT_FALSE(clones[0]->IsPlaying()) << "the playing one is stopped";
    EXPECT_FALSE(clones[1]->IsPlaying()) << "a waiting one is played and rewound";
    EXPECT_TRUE(playingRing->IsForceColor());
    // The stopped ring fades out instead of vanishing at once, and the clone has to live as long
    // as that fade.
    EXPECT_TRUE(playingRing->IsFading());
    EXPECT_TRUE(glimmer->IsPlaying());
    presenter.UpdatePending(0.5f);
    EXPECT_EQ(clones[0]->GetParent(), presenter.GetTempObjectsParent()) << "still fading";
    // After 0.5 s the clone was still there and after 0.8 s in all it must be gone, so the fade's
    // length lies between the two.
    presenter.UpdatePending(0.3f);
    // A stopped effect would never reach its end to delete itself: it goes after the fade.
    EXPECT_EQ(clones[0]->GetParent(), nullptr);
    // The presenter's own list of cancelled effects empties along with the clones, so it does not
    // hold on to deleted ones.
    EXPECT_EQ(presenter.GetCancelledEffectCount(), 0u);
    EXPECT_EQ(glimmer->GetParent(), hall);
    // Ten seconds is past both delays, so a pending start that survived the cancel would show
    // here.
    presenter.UpdatePending(10.0f);
    EXPECT_FALSE(clones[2]->IsPlaying()) << "nothing pending starts later";
}

// A particle clone goes once it ends; the cancel stops every particle effect under the
// temporary parent, those the presenter did not clone itself and those inside other effects.
TEST_F(HintPresenterTest, ParticleClonesDeleteThemselvesAndTheCancelStopsEveryEffectUnderTheParent) {
    const auto sparks = Make<CHierarchyObject2D>("Sparks", templates);
    const auto chest = At("Chest", {100, 100});
    TakeLog();
    const auto clone = DynamicCast<CParticleEffect2D>(presenter.PlayEffectOn(Ref(sparks), chest));
    ASSERT_TRUE(clone);
    // The auto-delete flag is set before the effect is played, so it already holds should the
    // effect end early.
    EXPECT_EQ(TakeLog(), (GameKitLog{"auto delete Sparks clone on", "play Sparks clone"}));
    bool autoDelete = false;
    ASSERT_TRUE(clone->FindProperty("Auto Delete", "")->GetBool(autoDelete));
    EXPECT_TRUE(autoDelete);

    const auto parent = presenter.GetTempObjectsParent();
    ASSERT_TRUE(parent);
    const auto holder = Make<CPanel>("Holder", parent);
    // Dust lies a level deeper, inside an object that is no effect itself, so the cancel has to
    // search the whole subtree and not only direct children. The effect beside it in the hall must
    // stay running.
    Make<CParticleEffect2D>("Dust", holder);
    Make<CParticleEffect2D>("Beside", hall);
    presenter.CancelEffects();
    GameKitLog stopped;
    for (const std::string& line : TakeLog())
        if (line.rfind("stop emitters", 0) == 0)
            stopped.push_back(line);
    // Sorted so that the test does not depend on the order in which the cancel walks the tree.
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, (GameKitLog{"stop emitters Dust", "stop emitters Sparks clone"}));
}

TEST_F(HintPresenterTest, StopAnimationsStartsEveryPendingEffectNow) {
    presenter.floatingHintEffect = true;
    const auto ring = Template("Ring scenario", {0.0f, 1.0f});
    presenter.ShowEffect(Ref(ring), At("Chest", {1, 1}), nullptr, 5.0f);
    ASSERT_TRUE(presenter.HasPendingStarts());
    // A step near the top of float's range outlasts any waiting time, here 5 s, so a single call
    // starts what is pending.
    presenter.UpdatePending(3.4028235e38f);
    EXPECT_FALSE(presenter.HasPendingStarts());
    EXPECT_TRUE(Clones().back()->IsPlaying());
}

// What each kind shows, with floating off: the templates cloned and where they stand, the
// highlight's spots, the comments and which scenes' cameras move.
class PresentHintTest : public HintPresenterTest {
protected:
    void SetUp() override {
        HintPresenterTest::SetUp();
        scene = Make<CBaseScene2D>("Scene", hall);
        other = Make<CBaseScene2D>("Other scene", hall);
        // Names and the presenter's fields below are paired by index, so an entry has to be added
        // at the same place in both lists. A clone keeps its template's name, and that name tells
        // the tests which field was used.
        const char* names[] = {"HO hint", "Item hint", "Item in Inv hint", "AE hint", "HO switcher hint",
                               "MG switcher hint", "Location switcher hint", "Fly to Location switcher",
                               "Zoom switcher hint"};
        reference_ptr<CHierarchyObject>* refs[] = {
            &presenter.hoHintScenario,           &presenter.itemHintScenario,
            &presenter.itemInInventoryHintScenario, &presenter.activeElementHintScenario,
            &presenter.hoSwitcherHintScenario,   &presenter.minigameSwitcherHintScenario,
            &presenter.locationSwitcherHintScenario, &presenter.flyToLocationSwitcherScenario,
            &presenter.zoomSwitcherHintScenario};
        // The rings are authored at (0, 0), so one standing elsewhere was put there by the
        // presenter.
        for (std::size_t i = 0; i < std::size(names); ++i)
            *refs[i] = Ref(Template(names[i], {0.0f, 1.0f}, {{0, 0}, {0, 0}}));
    }
    template <class T>
    std::shared_ptr<T> Put(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent, const vec2& at) {
        auto object = Make<T>(name, parent);
        object->SetPosition(at);
        return object;
    }
    // "template @ x,y" for each clone, where its ring stands after a follow.
    std::vector<std::string> Effects() {
        // Follows first, because the camera or the target may have moved since the clone was made
        // and the ring is only brought up to date here.
        presenter.UpdateFollow();
        std::vector<std::string> seen;
        for (const auto& clone : Clones()) {
            const auto ring = DynamicCast<CHierarchyObject2D>(clone->GetTrack(0)->GetTargetObject());
            const vec2 p = ring ? ring->GetPositionAbsolute() : vec2{};
            // The cast cuts the fraction off toward zero. Expected strings have to be built by the
            // same cast, or a value such as 99.9 would read 99 on one side and 100 on the other.
            seen.push_back(clone->GetName() + " @ " + std::to_string(static_cast<int>(p.x)) + "," +
                           std::to_string(static_cast<int>(p.y)));
        }
        return seen;
    }
    std::vector<std::string> Cameras() const {
        std::vector<std::string> moved;
        // The list has a fixed order, "Scene" before "Other scene", whichever camera was started
        // first.
        for (const auto& s : {scene, other})
            if (s->IsCameraAnimating())
                moved.push_back(s->GetName());
        return moved;
    }
    static HintPath Path(std::initializer_list<SHintData> records) {
        HintPath built;
        // Each record is copied into its own shared object, so a test's record can go out of scope
        // or be reused without changing the path.
        for (const SHintData& record : records)
            built.push_back(std::make_shared<SHintData>(record));
        return built;
    }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CBaseScene2D> other;
};

// Puts the object into the field that belongs to the kind. Kinds that need two objects, such as an
// item used on something, are filled in by the tests themselves.
SHintData Record(int kind, const std::shared_ptr<CHierarchyObject>& object) {
    SHintData record(kind);
    switch (kind) {
    case SHintData::kPickUp: record.pickupObject = object; break;
    case SHintData::kZoomSwitcher: record.zoomSwitcher = object; break;
    // Both switcher kinds share one field, so the kind alone tells a minigame switcher from a
    // location one.
    case SHintData::kMinigameSwitcher:
    case SHintData::kHierarchySwitcher: record.hierarchySwitcher = object; break;
    case SHintData::kMinigame: record.minigame = object; break;
    case SHintData::kHook: record.hook = object; break;
    case SHintData::kMap: record.mapLocation = object; break;
    // Kinds without a field of their own, among them kActivate, use the general object field.
    default: record.object = object; break;
    }
    return record;
}

TEST_F(PresentHintTest, EachKindShowsItsTemplateSpotCommentAndCamera) {
    // Far outside the camera of 1024 x 768, so that a camera step moves it.
    const vec2 far{3000, 2000};
    auto pickUp = Put<CItemObject>("Hose", scene, far);
    pickUp->FindProperty("Pick Up Hint", "")->SetString("Take the hose.");
    auto chest = Put<CActiveElement>("Chest", scene, far);
    chest->FindProperty("GPAction Hint", "")->SetString("Open the chest.");
    chest->FindProperty("Hint text on switcher", "")->SetString("Something in the hall can be opened.");
    auto zoomSwitcher = Put<CZoomSwitcher>("Drawer", scene, far);
    auto minigameSwitcher = Put<CMinigameSwitcher>("Puzzle door", scene, far);
    auto toHall = Put<CHierarchySwitcher>("To hall", scene, far);
    auto toHO = Put<CHOSwitcher>("To cellar", scene, far);
    auto hook = Add<CTestHintHook>("Hook", scene);
    // Absolute units: through the scene's matrix onto the screen.
    const vec2 shown = chest->GetPositionAbsolute();
    const std::string spotAt = std::to_string(static_cast<int>(shown.x)) + "," + std::to_string(static_cast<int>(shown.y));

    // The last record of a path picks the effect. A location switcher after the chest shows the
    // switcher's template, but its comment is the chest's "Hint text on switcher"; alone it has no
    // comment. Location and hidden-object switchers set no highlight spot, unlike the zoom and
    // minigame ones.
    const struct {
        const char* name;
        HintPath path;
        std::vector<std::string> effects;
        bool spot;
        std::vector<std::string> comments;
        std::vector<std::string> cameras;
    } cases[] = {
        {"empty path", {}, {}, false, {}, {}},
        {"pick up", Path({Record(SHintData::kPickUp, pickUp)}), {"Item hint @ " + spotAt}, true,
         {"Default|Take the hose.|4"}, {"Scene"}},
        {"activate", Path({Record(SHintData::kActivate, chest)}), {"AE hint @ " + spotAt}, true,
         {"Default|Open the chest.|4"}, {"Scene"}},
        {"zoom switcher", Path({Record(SHintData::kZoomSwitcher, zoomSwitcher)}), {"Zoom switcher hint @ " + spotAt},
         true, {}, {"Scene"}},
        {"minigame switcher", Path({Record(SHintData::kMinigameSwitcher, minigameSwitcher)}),
         {"MG switcher hint @ " + spotAt}, true, {}, {"Scene"}},
        {"location switcher alone", Path({Record(SHintData::kHierarchySwitcher, toHall)}),
         {"Location switcher hint @ " + spotAt}, false, {}, {"Scene"}},
        {"location switcher after the chest",
         Path({Record(SHintData::kActivate, chest), Record(SHintData::kHierarchySwitcher, toHall)}),
         {"Location switcher hint @ " + spotAt}, false, {"Default|Something in the hall can be opened.|4"}, {"Scene"}},
        {"hidden-object switcher", Path({Record(SHintData::kHierarchySwitcher, toHO)}),
         {"HO switcher hint @ " + spotAt}, false, {}, {"Scene"}},
        {"close zoom without a zoom", Path({SHintData(SHintData::kCloseZoom)}), {}, false, {}, {}},
        {"map", Path({Record(SHintData::kMap, chest)}), {}, false, {}, {}},
        {"hook", Path({Record(SHintData::kHook, hook)}), {}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spots.points.clear();
        comments.comment->shown.clear();
        // Zero duration puts the camera back at once and leaves it not animating, so a move seen
        // afterwards was started by this case's hint.
        scene->MoveCameraTo({0, 0}, {1024, 768}, 0.0f);
        other->MoveCameraTo({0, 0}, {1024, 768}, 0.0f);
        presenter.PresentHint(c.path, nullptr);
        EXPECT_EQ(Effects(), c.effects);
        // An assertion rather than an expectation, since the next check reads the first element.
        ASSERT_EQ(spots.points.size(), c.spot ? 1u : 0u);
        if (c.spot)
            EXPECT_TRUE(Near(spots.points[0], shown));
        // The recorded text has the form type, text and show time, parted by bars.
        EXPECT_EQ(comments.comment->shown, c.comments);
        EXPECT_EQ(Cameras(), c.cameras);
        // Clones left behind would appear in the next case's list of effects. Clones() returns a
        // separate vector, so deleting while going through it does not disturb the loop.
        for (const auto& clone : Clones())
            clone->GetOwningHierarchy()->DeleteObject(clone);
    }
}

TEST_F(PresentHintTest, AnItemInTheBarOpensTheBarAndFliesToItsSlotThenOnToTheTarget) {
    presenter.floatingHintEffect = true;
    presenter.floatingHintEffectMinTime = 0.5f;
    const auto key = InBar("Key");
    const auto slot = DynamicCast<CHierarchyObject2D>(key->GetOwnerSlot());
    ASSERT_TRUE(slot);
    // The slot, not the item, is the place the first effect flies to, so it gets a position that
    // no other object here shares.
    slot->SetPosition({100, 700});
    // Has the inventory's hint event written to the log, which is how the test sees the bar being
    // asked to open.
    LogEvent(inventory, "OnHint");
    const auto door = Put<CActiveElement>("Door", scene, {500, 100});
    // The marker is handed over as the start object, and the first key takes its position instead
    // of the template's own start.
    const auto marker = Put<CPanel>("Hint Start Marker", hall, {900, 700});
    SHintData record(SHintData::kItemOnObject);
    record.item = key;
    record.object = door;
    TakeLog();
    presenter.PresentHint(Path({record}), marker);
    // The event comes exactly once for the whole hint, although two effects are shown.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHint"}));
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(clones[0]->GetName(), "Item in Inv hint");
    EXPECT_TRUE(Near(Keys(clones[0])[0], {900, 700}));
    EXPECT_TRUE(Near(Keys(clones[0])[1], {100, 700}));
    EXPECT_TRUE(clones[0]->IsPlaying());
    EXPECT_EQ(clones[1]->GetName(), "AE hint");
    // The second effect leaves from where the first arrives, so the two read as one path from
    // marker to slot to door.
    EXPECT_TRUE(Near(Keys(clones[1])[0], {100, 700}));
    EXPECT_TRUE(Near(Keys(clones[1])[1], door->GetPositionAbsolute()));
    EXPECT_FALSE(clones[1]->IsPlaying());
    // The first flies from the marker to the slot at 100 units a second.
    const float flight = std::hypot(900.0f - 100.0f, 0.0f) / 100.0f;
    // 800 units at 100 a second take 8 s. The clock stops at 7.9 s with the second effect still
    // waiting and then at 8.1 s with it playing.
    presenter.UpdatePending(flight - 0.1f);
    EXPECT_FALSE(clones[1]->IsPlaying());
    presenter.UpdatePending(0.2f);
    EXPECT_TRUE(clones[1]->IsPlaying());
    // Only the final target gets the highlight spot; the slot on the way sets none.
    ASSERT_EQ(spots.points.size(), 1u);
    EXPECT_TRUE(Near(spots.points[0], door->GetPositionAbsolute()));
}

TEST_F(PresentHintTest, TheLocationSwitcherEffectShowsItsHintImageAndFollowsIt) {
    const auto toHall = Put<CHierarchySwitcher>("To hall", scene, {40, 300});
    // The image set on the switcher replaces the texture of the clone's ring, so one template can
    // point in different directions.
    toHall->FindProperty("Hint Image", "")->SetString("arrow_left.png");
    presenter.PresentHint(Path({Record(SHintData::kHierarchySwitcher, toHall)}), nullptr);
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 1u);
    const auto ring = DynamicCast<CPanel>(clones[0]->GetTrack(0)->GetTargetObject());
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->GetTextureName(), "arrow_left.png");
    toHall->SetPosition({60, 320});
    presenter.UpdateFollow();
    // With floating off there is no flight start to keep, so the first key follows the target just
    // as the last one does.
    const std::vector<vec2> keys = Keys(clones[0]);
    EXPECT_TRUE(Near(keys.front(), toHall->GetPositionAbsolute()));
    EXPECT_TRUE(Near(keys.back(), toHall->GetPositionAbsolute()));
    EXPECT_FALSE(Near(keys.front(), {0, 0}));
}

TEST_F(PresentHintTest, TwoObjectsInOneSceneAreBroughtIntoViewTogether) {
    const auto key = Put<CItemObject>("Key on the floor", scene, {-600, 300});
    // The hint names the item while the scene holds an object for it. The GUID ties the two
    // together, and it has to be set before OnLoaded.
    key->FindProperty("Item reference", "")->SetGuid(prize->GetGuid());
    key->OnLoaded();
    const auto door = Put<CActiveElement>("Door", scene, {1500, 300});
    SHintData record(SHintData::kItemOnObject);
    record.item = prize;
    record.object = door;
    presenter.PresentHint(Path({record}), nullptr);
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"Scene"}));
    // Lets the camera finish its move, so that the rectangle read below is the final one and not a
    // step on the way.
    RunFrames(32);
    // Both lie beyond the scene's edges, where the margin adds nothing: the camera takes in the
    // two points.
    const rect camera = scene->GetCameraRect();
    // From -600 to 1500 is 2100 units. At 4:3 that needs a view at least 1575 high, so the camera
    // has to zoom out, not just shift.
    EXPECT_LE(camera.left, -600 + 0.5f);
    EXPECT_GE(camera.right, 1500 - 0.5f);
    EXPECT_NEAR(RectWidth(camera) / RectHeight(camera), 1024.0f / 768.0f, 1e-3f);
}

TEST_F(PresentHintTest, AHiddenObjectHintPointsAtTheItemsHintPoint) {
    presenter.floatingHintEffect = true;
    const auto cup = Put<CHOItem>("Cup", hall, {400, 300});
    // The offset is added to the item's position: (400, 300) and (10, -20) give (410, 280), for
    // the spot and for the effect alike.
    cup->FindProperty("Hint Offset", "")->SetVec2({10, -20});
    SHintData record(SHintData::kHiddenObjects);
    record.hoItem = cup;
    presenter.PresentHint(Path({record}), Put<CPanel>("Marker", hall, {0, 0}));
    ASSERT_EQ(spots.points.size(), 1u);
    EXPECT_TRUE(Near(spots.points[0], {410, 280}));
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones[0]->GetName(), "HO hint");
    EXPECT_TRUE(Near(Keys(clones[0])[1], {410, 280}));
    // The followed key keeps the offset while the item moves.
    cup->SetPosition({500, 300});
    // The offset is applied again at each follow. With the item at (500, 300) the key has to be at
    // (510, 280), not at the item itself.
    presenter.UpdateFollow();
    EXPECT_TRUE(Near(Keys(clones[0])[1], {510, 280}));
}

TEST_F(PresentHintTest, ObjectsInTwoScenesMoveBothCameras) {
    const auto key = Put<CItemObject>("Key on the floor", other, {3000, 300});
    key->FindProperty("Item reference", "")->SetGuid(prize->GetGuid());
    key->OnLoaded();
    const auto door = Put<CActiveElement>("Door", scene, {-900, 300});
    SHintData record(SHintData::kItemOnObject);
    record.item = prize;
    record.object = door;
    presenter.PresentHint(Path({record}), nullptr);
    // Each scene brings its own object into view. The order comes from Cameras() and says nothing
    // about which camera started first.
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"Scene", "Other scene"}));
}

// The HUD's scene is the screen: a hint at something on it (an item of a closed bar, below the
// screen's edge) moves no camera there, and the other object's scene still brings its own
// point into view.
TEST_F(PresentHintTest, TheHudsSceneKeepsItsCamera) {
    const auto hudHere = Make<CHUD>("HUD in the other scene", other);
    // Loading a second HUD makes it the current one, and with that "Other scene" becomes the scene
    // the screen belongs to.
    hudHere->OnLoaded();
    ASSERT_EQ(CHUD::GetInstance(), hudHere);
    // At y 815 the object lies below a camera 768 high, so in an ordinary scene this hint would
    // move the camera.
    const auto belowTheEdge = Put<CActiveElement>("Below the edge", other, {500, 815});
    presenter.PresentHint(Path({Record(SHintData::kActivate, belowTheEdge)}), nullptr);
    EXPECT_EQ(Cameras(), std::vector<std::string>{});

    const auto onTheBar = Put<CItemObject>("On the bar", other, {100, 815});
    onTheBar->FindProperty("Item reference", "")->SetGuid(prize->GetGuid());
    onTheBar->OnLoaded();
    const auto door = Put<CActiveElement>("Door", scene, {1200, 300});
    SHintData record(SHintData::kItemOnObject);
    record.item = prize;
    record.object = door;
    presenter.PresentHint(Path({record}), nullptr);
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"Scene"}));
    // Makes the fixture's HUD current again, by the same call that put the other one in its place.
    hud->OnLoaded();
}

// The camera keeps screen points and a sixth of the screen height around them in view, as far
// as the scene reaches: the margin never pulls it past the scene's edge.
TEST_F(PresentHintTest, EnsureVisibleBringsPointsWithTheirMarginIntoView) {
    // Scene units; the camera starts zoomed in on the scene's top-left quarter (a margin of 64
    // units) or on the whole scene (128), and the call takes the points' screen positions.
    const struct {
        // Worked with the margins: x 480 + 64 = 544 passes the camera's right edge at 512, so it
        // moves. For x 1000 the margin would reach 1128 but is cut at the scene's edge of 1024,
        // already in view, so it stays. A point at 1200 lies past that edge and is itself the
        // limit.
        const char* name;
        vec2 cameraSize;
        vec2 a;
        vec2 b;
        bool moves;
    } cases[] = {
        {"already in view", {512, 384}, {250, 190}, {250, 190}, false},
        {"right of the camera", {512, 384}, {700, 190}, {700, 190}, true},
        {"inside but within the margin", {512, 384}, {480, 190}, {480, 190}, true},
        {"both, wider than the camera", {512, 384}, {100, 100}, {900, 600}, true},
        {"by the scene's edge", {1024, 768}, {1000, 740}, {1000, 740}, false},
        {"beyond the scene", {1024, 768}, {1200, 400}, {1200, 400}, true},
    };
    const rect sceneArea{0, 0, 1024, 768};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->MoveCameraTo({0, 0}, c.cameraSize, 0.0f);
        // A sixth of the reference height is a screen length; turning it into scene units makes it
        // shrink as the camera zooms in, 128 on the whole scene and 128 * 512 / 1024 = 64 on the
        // quarter. It is taken before the call, while the starting zoom still holds.
        const float margin = scene->ScreenToLocalVector({0.0f, scene->GetReferenceSize().y / 6.0f}).y;
        EXPECT_FLOAT_EQ(margin, 128.0f * c.cameraSize.x / 1024.0f);
        scene->EnsureVisibleBoth(scene->LocalToScreen(c.a), scene->LocalToScreen(c.b), 0.25f);
        EXPECT_EQ(scene->IsCameraAnimating(), c.moves);
        // Runs the 0.25 s move to its end, as the checks below are about where the camera comes to
        // rest.
        for (int i = 0; i < 17; ++i)
            scene->Update(kFrameTime);
        const rect camera = scene->GetCameraRect();
        EXPECT_NEAR(RectWidth(camera) / RectHeight(camera), 1024.0f / 768.0f, 1e-3f) << "the aspect stays";
        for (const vec2& p : {c.a, c.b}) {
            // The view must reach the point less its margin, but no further than the scene's edge,
            // or than the point itself when that lies outside. For the point at 1200 the right
            // side has to reach min(1328, max(1024, 1200)) = 1200.
            EXPECT_LE(camera.left, std::max(p.x - margin, std::min(sceneArea.left, p.x)) + 0.5f);
            EXPECT_GE(camera.right, std::min(p.x + margin, std::max(sceneArea.right, p.x)) - 0.5f);
            EXPECT_LE(camera.top, std::max(p.y - margin, std::min(sceneArea.top, p.y)) + 0.5f);
            EXPECT_GE(camera.bottom, std::min(p.y + margin, std::max(sceneArea.bottom, p.y)) - 0.5f);
        }
    }
}

} // namespace
} // namespace Velto::Test
