// Morphing collectibles and their manager: the timed cycle of one object, collection by
// button, the manager's labels, its collect effect and its last-collection event, the font
// pairs, and the start of an object whose times are all 0.
#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/morphing.h"
#include "game/effects/particle_effect_2d.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "widgets/label.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// Runs morphing objects and managers on the test kit. The group tables are reached through free
// functions and not through the fixture, so they are emptied on both sides of a test to keep the
// groups of one test out of the next.
class MorphingTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        ClearMorphingTables();
        core.effectManager = CreateEffectManager();
        // One short-lived emitter under the name that the manager test gives as Effect File: 0.05
        // s of emission and 0.1 s of particle life, so a clone is finished after about 0.15 s.
        SEmitterData record;
        record.duration = 0.05f;
        record.particleFrequency = 100.0f;
        record.lifeTime = {0.1f, 0.1f, 0.1f};
        core.effectManager->GetEffect("fx/sparkle", false)->GetEmitters().push_back(record);
    }
    void TearDown() override {
        // The kit goes down first, so that whatever its objects do to the tables while they are
        // destroyed is wiped as well.
        GameKit::TearDown();
        ClearMorphingTables();
    }
    // A loaded object of the group: fades of 0.25 s, hidden 0.5 s, shown 1 s.
    std::shared_ptr<CMorphingObject> MakeObject(const std::string& name, std::int32_t group = 1) {
        auto object = Make<CMorphingObject>(name);
        object->fadingTime = 0.25f;
        // Equal bounds leave one possible value, which makes the cycle predictable whatever the
        // random generator draws.
        object->minHiddenTime = object->maxHiddenTime = 0.5f;
        object->minShowedTime = object->maxShowedTime = 1.0f;
        // The group is set before OnLoaded, so that the object is counted in this group and not in
        // the default one.
        EXPECT_TRUE(object->FindProperty("Group ID", "")->SetInt(group));
        object->OnLoaded();
        // The label carries the object's name, so the log tells which object fired and in what
        // order relative to the manager.
        LogEvent(object, "OnCollect")->label = name + " OnCollect";
        return object;
    }
    std::shared_ptr<CMorphingObjectsManager> MakeManager(std::int32_t group = 1) {
        auto manager = Make<CMorphingObjectsManager>("Manager");
        EXPECT_TRUE(manager->FindProperty("Group ID", "")->SetInt(group));
        manager->OnLoaded();
        LogEvent(manager, "OnCollect")->label = "manager OnCollect";
        LogEvent(manager, "OnCollectAll")->label = "manager OnCollectAll";
        return manager;
    }
};

TEST_F(MorphingTest, TheCycleRunsOnItsExactTimes) {
    EngineSeedRand(5);
    const auto object = MakeObject("Firefly");
    // Shown from t = 0: the show fade, 1 s shown, the hide fade, 0.5 s hidden, again.
    object->ShowEvent();
    std::vector<std::pair<float, bool>> inputChanges;
    std::vector<float> hideStarts;
    bool noInput = object->IsNoInput();
    EXPECT_FALSE(noInput);
    float alpha = object->GetColor().a;
    // The second show fades in from nothing: the fade-out before it left the object hidden.
    std::vector<float> secondShow;
    for (int frame = 1; frame <= 64 * 5; ++frame) {
        RunFrames(1);
        // The input changes are later compared with ==, so the frame time must reach values such
        // as 1.5 exactly; accumulating rounded steps would break that.
        const float t = static_cast<float>(frame) * kFrameTime;
        // The window lies strictly inside the second fade, which runs from 2.0 to 2.25 s. A hidden
        // object is recorded as -1, which fails the check for a positive alpha below.
        if (t > 2.0f && t < 2.2f)
            secondShow.push_back(object->IsVisible() ? object->GetColor().a : -1.0f);
        if (object->IsNoInput() != noInput) {
            noInput = object->IsNoInput();
            inputChanges.emplace_back(t, noInput);
        }
        const float now = object->GetColor().a;
        // A hide fade starts at the first frame whose alpha falls from exactly 1; later frames of
        // the same fade begin below 1 and are not counted again.
        if (now < alpha && alpha == 1.0f)
            hideStarts.push_back(t);
        alpha = now;
    }
    // HideEvent at 0.25 + 1 s; AfterHideEvent a fade later; ShowEvent 0.5 s after that.
    const std::vector<std::pair<float, bool>> expected = {
        {1.5f, true}, {2.0f, false}, {3.5f, true}, {4.0f, false}};
    EXPECT_EQ(inputChanges, expected);
    ASSERT_GE(hideStarts.size(), 2u);
    // The fall in alpha is visible one frame after the fade starts; the tolerance allows a frame
    // either way, with 1% for rounding.
    EXPECT_NEAR(hideStarts[0], 1.25f + kFrameTime, kFrameTime * 1.01f);
    EXPECT_NEAR(hideStarts[1], 3.25f + kFrameTime, kFrameTime * 1.01f);
    ASSERT_FALSE(secondShow.empty());
    for (const float seen : secondShow) {
        EXPECT_GT(seen, 0.0f) << "shown while it fades in";
        EXPECT_LT(seen, 1.0f) << "a fade, not a jump";
    }
}

TEST_F(MorphingTest, WithAllTimesZeroTheObjectStartsHidden) {
    const auto object = MakeObject("Still");
    // Only the four hidden and shown bounds become 0; the fading time stays 0.25 s. They are
    // changed before OnEnter, which sets the starting state.
    object->minHiddenTime = object->maxHiddenTime = object->minShowedTime = object->maxShowedTime = 0.0f;
    // Several seeds show that the hidden start does not hang on one particular draw.
    for (unsigned seed : {1u, 2u, 3u}) {
        EngineSeedRand(seed);
        object->OnEnter();
        EXPECT_TRUE(object->IsNoInput()) << seed;
        EXPECT_EQ(object->GetColor().a, 0.0f) << seed;
    }
}

TEST_F(MorphingTest, OnlyALeftClickOrATouchCollects) {
    const struct {
        std::int32_t button;
        bool collects;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case needs a fresh object, since a collected one takes no more input. No manager
        // exists here, so the log can hold only the object's own event.
        const auto object = MakeObject("Bug");
        object->ShowEvent();
        TakeLog();
        object->MouseClick(c.button, {1.0f, 1.0f});
        EXPECT_EQ(object->IsCollected(), c.collects);
        EXPECT_EQ(TakeLog(), c.collects ? Log{"Bug OnCollect"} : Log{});
        EXPECT_EQ(object->IsNoInput(), c.collects) << "a collected object takes no more input";
        hierarchy->DeleteObject(object);
    }
    // While hidden the object takes no input.
    const auto hidden = MakeObject("Hidden");
    // The events are called by hand, without running frames, to reach the hidden state directly.
    hidden->ShowEvent();
    hidden->HideEvent();
    hidden->AfterHideEvent();
    EXPECT_TRUE(hidden->IsNoInput());
    bool found = false;
    EXPECT_NE(hierarchy->GetRoot()->FindInputTarget({1.0f, 1.0f}, false, found), hidden);
}

TEST_F(MorphingTest, TheManagerCountsInItsLabelsAndReportsTheLast) {
    const auto manager = MakeManager();
    const auto all = Make<CLabel>("All");
    const auto collected = Make<CLabel>("Collected");
    const auto both = Make<CLabel>("Both");
    manager->allLabels = {reference_ptr<CLabel>(all)};
    manager->collectedLabels = {reference_ptr<CLabel>(collected)};
    manager->collectedAllLabels = {reference_ptr<CLabel>(both)};
    manager->allPrefixes = {"Total "};
    // With no prefix for a label the bare number is shown, hence the "0" expected below.
    manager->collectedPrefixes = {};
    manager->collectedAllPrefixes = {"Fireflies "};
    const auto effect = Make<CParticleEffect2D>("Sparkle");
    effect->FindProperty("Effect File", "")->SetString("fx/sparkle");
    // The manager refers to its effect by GUID, so the effect object has to exist before this
    // property is set.
    ASSERT_TRUE(manager->FindProperty("Collect FX", "")->SetGuid(effect->GetGuid()));
    const auto first = MakeObject("A");
    const auto second = MakeObject("B");
    const auto third = MakeObject("C");
    // An object of another group must not enter the total, which stays at 3.
    MakeObject("Elsewhere", 2);
    EXPECT_EQ(GetMorphingGroupCount(1), 3);
    // Entering comes after the objects are loaded, so the labels start with the full total of the
    // group.
    manager->OnEnter();
    EXPECT_EQ(all->GetText(), "Total 3");
    EXPECT_EQ(collected->GetText(), "0");
    EXPECT_EQ(both->GetText(), "Fireflies 0/3");
    TakeLog();

    // A position away from the origin proves that the clone is placed at the collected object and
    // not left at a default position.
    second->SetPosition({40.0f, 30.0f});
    second->Collect();
    EXPECT_EQ(TakeLog(), (Log{"manager OnCollect", "B OnCollect"}));
    EXPECT_EQ(both->GetText(), "Fireflies 1/3");
    EXPECT_EQ(collected->GetText(), "1");
    // The effect's clone plays where the object was, then deletes itself.
    std::shared_ptr<CParticleEffect2D> clone;
    // The clone is added under the root beside the template, so it is found as the particle effect
    // that is not the template.
    for (std::size_t i = 0; i < hierarchy->GetRoot()->GetChildCount(); ++i)
        if (auto candidate = DynamicCast<CParticleEffect2D>(hierarchy->GetRoot()->GetChild(i)); candidate && candidate != effect)
            clone = candidate;
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsPlaying());
    EXPECT_FLOAT_EQ(clone->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(clone->GetPosition().y, 30.0f);
    // Only a weak pointer is kept; the test's own strong reference would otherwise hold the clone
    // alive after it deletes itself.
    std::weak_ptr<CParticleEffect2D> watched = clone;
    clone.reset();
    RunFrames(30);
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(effect->IsPlaying()) << "the template stays idle";

    first->Collect();
    EXPECT_EQ(TakeLog(), (Log{"manager OnCollect", "A OnCollect"}));
    third->Collect();
    // On the last collection the manager fires both of its events, the single one first, before
    // the object fires its own.
    EXPECT_EQ(TakeLog(), (Log{"manager OnCollect", "manager OnCollectAll", "C OnCollect"}));
    EXPECT_EQ(both->GetText(), "Fireflies 3/3");
    EXPECT_EQ(manager->GetCollectedCount(), 3);
}

TEST_F(MorphingTest, TheLastLoadedManagerOfAGroupReceivesTheCollections) {
    const auto older = MakeManager();
    const auto newer = MakeManager();
    const auto object = MakeObject("Bug");
    object->Collect();
    EXPECT_EQ(older->GetCollectedCount(), 0);
    EXPECT_EQ(newer->GetCollectedCount(), 1);
    hierarchy->DeleteObject(newer);
    // Deleting the newer manager empties the group's slot; the older one, though still alive, does
    // not take it back.
    EXPECT_EQ(GetMorphingManager(1), nullptr);
    hierarchy->DeleteObject(object);
    EXPECT_EQ(GetMorphingGroupCount(1), 0);
}

TEST_F(MorphingTest, PropertyPairsGiveTheFontsAndTexts) {
    const auto manager = MakeManager();
    const auto all = Make<CLabel>("All");
    const auto both = Make<CLabel>("Both");
    all->SetFontName("Big");
    both->SetFontName("Small");
    manager->allLabels = {reference_ptr<CLabel>(all)};
    // The second slot is an empty reference, so its prefix "Unused " must give no pair.
    manager->collectedAllLabels = {reference_ptr<CLabel>(both), reference_ptr<CLabel>()};
    manager->allPrefixes = {"Total "};
    manager->collectedAllPrefixes = {"Found ", "Unused "};
    std::vector<std::pair<std::string, std::string>> pairs;
    manager->CollectPropertyPairs(pairs);
    // Each label yields its font with the digits first and its prefix last; the label showing both
    // counts also needs the "/" between them.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Big", "0123456789"}, {"Big", "Total "}, {"Small", "0123456789"}, {"Small", "/"}, {"Small", "Found "}};
    EXPECT_EQ(pairs, expected);
}

} // namespace
} // namespace Velto::Test
