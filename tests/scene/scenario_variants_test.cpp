// The scenario variants and what holds and copies scenarios: the fader's
// slot in its owner's fade registry, folder groups and the clean-up pass,
// scenario references, clones into a parent, and the key-editing
// operations that scale and shift a timeline.
#include "hierarchy/hierarchy_statistics.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/guid_registry.h"
#include "scene/action.h"
#include "scene/fader_scenario.h"
#include "scene/scenario_ref.h"
#include "scene_fixture.h"
#include "support/hierarchy_doubles.h"

#include <optional>

namespace Velto::Test {
namespace {

// A minimal owner of a scenario reference. Its one field is exposed as the property "Scenario", so
// a test can store any GUID in it and see what it resolves to.
class CScenarioHolder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    reference_ptr<CScenario> scenario;
};

} // namespace

VELTO_RTTI_CLASS(CScenarioHolder, CHierarchyObject, "CTestScenarioHolder", 0);

bool CScenarioHolder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // AddField returns null when the field is refused, and that becomes a failed registration. The
    // offset ties the property to the member, so both must name the same field.
    return classInfo->AddField(
               CreateScenarioRefField("", "Scenario", VELTO_FIELD_OFFSET(CScenarioHolder, scenario))) != nullptr;
}

namespace {

// Adds an owner with a fade registry to the scene fixture, along with builders for faders and for
// a timeline of known length.
class ScenarioVariantsTest : public SceneFixture {
protected:
    void SetUp() override {
        // Called for its side effect: the class has to be registered before Make can create it by
        // name.
        CScenarioHolder::StaticClassInfo();
        SceneFixture::SetUp();
        owner = MakeFakeOwner();
        // The base SetUp has to run first, because it creates the hierarchy that receives the
        // owner here.
        hierarchy->SetOwner(owner);
    }
    void TearDown() override {
        for (const auto& other : others)
            other->Clear();
        SceneFixture::TearDown();
    }

    // Type and direction are set through the properties. The fader takes no slot yet; that happens
    // when a test calls OnLoaded or OnEnter.
    std::shared_ptr<CFaderScenario> MakeFader(std::int32_t type, std::int32_t direction) {
        auto fader = Make<CFaderScenario>("CFaderScenario", "Fader");
        fader->FindProperty("Type", "")->SetInt(type);
        fader->FindProperty("Direction", "")->SetInt(direction);
        return fader;
    }

    // The slot that holds the scenario, if any.
    std::optional<std::size_t> SlotOf(const CHierarchyObject* scenario) const {
        // Addresses are compared and nothing is dereferenced, so a deleted scenario can be looked
        // up too. The pointer must not be null, as that would match an empty slot.
        std::optional<std::size_t> found;
        for (std::size_t index = 0; index < CFadeRegistry::kSlotCount; ++index) {
            if (owner->fades.GetSlot(index).get() == scenario)
                found = index;
        }
        return found;
    }

    // A scenario with a float key track (keys at 0, 1, 2) and an action
    // track (windows 0 .. 1 and 2 .. 3), both on the target.
    std::shared_ptr<CScenario> MakeTimeline(const std::shared_ptr<CAnimatedTarget>& target,
                                            const std::string& className = "CScenario") {
        auto scenario = Make<CScenario>(className, "Timeline");
        auto keys = MakeTrack(target, "Alpha", scenario);
        for (float time : {0.0f, 1.0f, 2.0f})
            AddFloatKey(keys, time, time * 10.0f);
        // The second action ends at 2 + 1 = 3, past the last key at 2, so the action track sets
        // the timeline's length of 3.
        auto actions = MakeTrack(target, "Offset", scenario);
        for (float offset : {0.0f, 2.0f}) {
            auto action = Make<CActionVec2>("CActionVec2", "Move", actions);
            action->SetTimeOffset(offset);
            action->SetDuration(1.0f);
        }
        return scenario;
    }

    // In play order: a loaded track sorts its children when first measured.
    static std::vector<float> KeyTimes(CTrack& track) {
        track.GetDuration();
        std::vector<float> times;
        for (std::uint32_t index = 0; index < track.GetKeyCount(); ++index) {
            // The value -1 can't be a key time here, so a read that fails without writing shows up
            // in the list.
            float time = -1.0f;
            track.GetKeyTime(index, time);
            times.push_back(time);
        }
        return times;
    }
    static std::vector<float> ActionOffsets(CTrack& track) {
        // Measured first for the same reason as in KeyTimes: the offsets are read in sorted order.
        track.GetDuration();
        std::vector<float> offsets;
        for (std::uint32_t index = 0; index < track.GetActionCount(); ++index)
            offsets.push_back(track.GetAction(index)->GetTimeOffset());
        return offsets;
    }

    std::shared_ptr<FakeHierarchyOwner> owner;
    // Further hierarchies a test creates; TearDown clears them before the main one goes.
    std::vector<std::shared_ptr<CHierarchy>> others;
};

TEST_F(ScenarioVariantsTest, FaderSlotTable) {
    struct Case {
        std::int32_t type;
        std::int32_t direction;
        bool loaded;
        std::optional<std::size_t> slot;
    };
    // The slot is direction * 3 + type, so type 2 with direction 1 gives 5. Both numbers need a
    // range check: type 3 with direction 0 would otherwise land in slot 3, which belongs to type 0
    // with direction 1. Type 0 is filed when loaded but not when entered, hence the empty result
    // for 0, 0, false.
    const Case cases[] = {
        {1, 1, false, 4},  {1, 0, false, 1}, {2, 1, true, 5},   {0, 1, true, 3},   {0, 0, true, 0},
        {0, 0, false, {}}, {3, 0, true, {}}, {1, 2, false, {}}, {-1, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction
                                        << (c.loaded ? " loaded" : " entered"));
        const auto fader = MakeFader(c.type, c.direction);
        if (c.loaded)
            fader->OnLoaded();
        else
            fader->OnEnter();
        EXPECT_EQ(SlotOf(fader.get()), c.slot);
        // Registering twice is harmless; destruction empties the slot.
        fader->OnLoaded();
        hierarchy->DeleteObject(fader);
        // The test still holds the fader, so the slot is emptied by the deletion and not by the
        // last reference going away.
        EXPECT_EQ(SlotOf(fader.get()), std::nullopt);
    }
}

// The main menu's fades are loaded once; the HUD's, loaded with a game content, take their
// slots over, and when the content's scenes go the menu's fades hold them again.
TEST_F(ScenarioVariantsTest, AFaderGoneHandsItsSlotBackToTheOneItTookItFrom) {
    const auto menu = MakeFader(0, 0);
    menu->OnLoaded();
    const auto hud = MakeFader(0, 0);
    hud->OnLoaded();
    EXPECT_EQ(owner->fades.GetSlot(0), hud);
    menu->OnLoaded();
    EXPECT_EQ(owner->fades.GetSlot(0), menu) << "a second registration takes the slot back";
    // The slot has now passed from menu to hud, back to menu and to hud again. Repeated
    // registrations must not pile up: after hud is deleted menu holds the slot, and after menu
    // nobody does.
    hud->OnLoaded();
    hierarchy->DeleteObject(hud);
    EXPECT_EQ(owner->fades.GetSlot(0), menu);
    hierarchy->DeleteObject(menu);
    EXPECT_EQ(owner->fades.GetSlot(0), nullptr);
}

TEST_F(ScenarioVariantsTest, FadeDurationIsTheRegisteredFadesLength) {
    // The arguments are direction and then type, the reverse of MakeFader. With no fader in the
    // slot the owner answers 0.5.
    EXPECT_EQ(owner->GetFadeDuration(1, 2), 0.5f);
    const auto fader = MakeFader(2, 1);
    auto track = MakeTrack(MakeTarget(), "Alpha", fader);
    AddFloatKey(track, 0.0f, 0.0f);
    AddFloatKey(track, 1.5f, 1.0f);
    fader->OnLoaded();
    // The length comes from the fader's last key, at 1.5.
    EXPECT_EQ(owner->GetFadeDuration(1, 2), 1.5f);
    // Direction 0 with type 2 is an empty slot and direction 2 is out of range; both give the
    // fallback of 0.5.
    EXPECT_EQ(owner->GetFadeDuration(0, 2), 0.5f);
    EXPECT_EQ(owner->GetFadeDuration(2, 2), 0.5f);
    // A later fader of the same pair takes the slot.
    const auto second = MakeFader(2, 1);
    second->OnEnter();
    EXPECT_EQ(SlotOf(second.get()), 5u);
    // The second fader has no tracks, so its length is 0. A filed fader's own length counts even
    // when it is 0, and the fallback is for empty slots.
    EXPECT_EQ(owner->GetFadeDuration(1, 2), 0.0f);
    // Without an owner nothing is filed and nothing breaks.
    hierarchy->SetOwner(nullptr);
    const auto ownerless = MakeFader(1, 0);
    ownerless->OnLoaded();
    hierarchy->DeleteObject(ownerless);
    EXPECT_EQ(SlotOf(ownerless.get()), std::nullopt);
}

// Both groups are empty and differ in the hidden flag alone, so that flag decides. The test's
// pointers keep both objects alive for the check after the pass.
TEST_F(ScenarioVariantsTest, CleanUpDeletesAHiddenEmptyGroupAndKeepsAFolder) {
    const auto empty = Make("CGroup", "Empty");
    empty->SetHidden(true);
    const auto folder = Make("CGroup", "Folder");
    hierarchy->OptimizeAndReport(nullptr);
    EXPECT_FALSE(empty->IsInHierarchy());
    EXPECT_TRUE(folder->IsInHierarchy());
}

TEST_F(ScenarioVariantsTest, ScenarioReferencesResolveOnlyToScenarios) {
    // Connects the look-up by GUID to the registry, so that references can find the objects made
    // below.
    core.findObject = [](const KYVE_GUID& guid) { return FindObjectByGuid(guid); };
    const auto holder = Make<CScenarioHolder>("CTestScenarioHolder", "Holder");
    const auto scenario = Make<CScenario>("CScenario", "Plain");
    const auto fader = MakeFader(0, 0);
    const auto track = MakeTrack(MakeTarget(), "Alpha", scenario);
    const auto gone = Make<CScenario>("CScenario", "Gone");
    // The GUID is copied while the object exists; afterwards it names nothing.
    const KYVE_GUID goneGuid = gone->GetGuid();
    hierarchy->DeleteObject(gone);
    struct Case {
        const char* label;
        KYVE_GUID guid;
        CScenario* expected;
    };
    const Case cases[] = {
        {"unset", KYVE_GUID{}, nullptr},
        {"a scenario", scenario->GetGuid(), scenario.get()},
        {"a derived scenario", fader->GetGuid(), fader.get()},
        {"a track", track->GetGuid(), nullptr},
        {"a deleted scenario", goneGuid, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Storing succeeds for any GUID, even a track's or a deleted object's. Whether it names a
        // scenario is decided when the reference is resolved.
        ASSERT_TRUE(holder->FindProperty("Scenario", "")->SetGuid(c.guid));
        EXPECT_EQ(ResolveScenarioRef(holder->scenario).get(), c.expected);
        // The validity check and the resolving must agree in each case.
        EXPECT_EQ(IsValidScenarioRef(c.guid), c.expected != nullptr);
    }
}

TEST_F(ScenarioVariantsTest, CloneIntoAParentKeepsTheTimeline) {
    const auto target = MakeTarget();
    const auto timeline = MakeTimeline(target);
    const auto parent = Make("CHierarchyObject", "Parent");
    // A missing scenario or parent gives null instead of a clone.
    EXPECT_FALSE(CloneScenarioInto(nullptr, parent));
    EXPECT_FALSE(CloneScenarioInto(timeline, nullptr));

    const auto clone = CloneScenarioInto(timeline, parent);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetParentObject(), parent.get());
    ASSERT_EQ(clone->GetTrackCount(), 2u);
    // The target lies outside the cloned timeline, so the copy's track drives the same object as
    // the original and not a copy of it.
    EXPECT_EQ(clone->GetTrack(0)->GetTargetObject(), target);
    EXPECT_EQ(KeyTimes(*clone->GetTrack(0)), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(ActionOffsets(*clone->GetTrack(1)), (std::vector<float>{0.0f, 2.0f}));
    EXPECT_EQ(clone->ComputeDuration(), 3.0f);

    // Into another hierarchy, by either clone: the copy lives there. A
    // template whose keys became a store (as a binary save leaves it) keeps
    // them in the copy.
    ASSERT_TRUE(hierarchy->Save(std::make_shared<CMemoryStreamWriter>()));
    // The save above was made for this effect, and its bytes are not used. If the keys had not
    // become a store, the clones below would not test that form.
    ASSERT_TRUE(timeline->GetTrack(0)->GetCompactKeys());
    const auto other = CreateHierarchy(false, false);
    others.push_back(other);
    const auto there = other->NewObject("There", "CHierarchyObject", nullptr);
    // Both functions have the same signature, so one loop can run the same checks through pointers
    // to them.
    for (const auto clone : {&CloneScenarioInto, &CloneScenarioByStream}) {
        const auto copied = clone(timeline, there);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->GetOwningHierarchy(), other.get());
        ASSERT_EQ(copied->GetTrackCount(), 2u);
        // The tracks are checked as well as the scenario, since a child left in the source
        // hierarchy would not show in the parent's check.
        EXPECT_EQ(copied->GetTrack(0)->GetOwningHierarchy(), other.get());
        EXPECT_EQ(KeyTimes(*copied->GetTrack(0)), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    }
}

TEST_F(ScenarioVariantsTest, ScaleAndShiftMoveKeysAndActions) {
    const auto target = MakeTarget();
    struct Case {
        const char* label;
        void (*edit)(CScenario&);
        std::vector<float> keys;
        std::vector<float> actions;
        float duration;
    };
    // Scaling 3 seconds to 6 doubles the key times to 0, 2, 4 but leaves the actions, so the
    // length becomes 4 and not 6. A shift by 1 after 0.5 moves the keys at 1 and 2 and the action
    // at 2, whose window then ends at 4. A shift by -5 would take them below zero and stops at 0,
    // leaving one second of action.
    const Case cases[] = {
        {"scaled to 6 seconds: keys only", [](CScenario& s) { s.ScaleToDuration(6.0f); }, {0, 2, 4}, {0, 2}, 4.0f},
        {"shifted by 1 after 0.5", [](CScenario& s) { s.ShiftKeys(0.5f, 1.0f); }, {0, 2, 3}, {0, 3}, 4.0f},
        {"shifted by -5 after 0.5: never below 0", [](CScenario& s) { s.ShiftKeys(0.5f, -5.0f); }, {0, 0, 0},
         {0, 0}, 1.0f},
        {"shifted after the end: nothing moves", [](CScenario& s) { s.ShiftKeys(5.0f, 1.0f); }, {0, 1, 2}, {0, 2},
         3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto timeline = MakeTimeline(target);
        c.edit(*timeline);
        EXPECT_EQ(KeyTimes(*timeline->GetTrack(0)), c.keys);
        EXPECT_EQ(ActionOffsets(*timeline->GetTrack(1)), c.actions);
        EXPECT_EQ(timeline->GetDuration(), c.duration);
        // The timeline is deleted so that the next case starts with one fresh timeline on the
        // shared target.
        hierarchy->DeleteObject(timeline);
    }
    // A scenario of length 0 has nothing to scale.
    const auto empty = Make<CScenario>("CScenario", "Empty");
    AddFloatKey(MakeTrack(target, "Alpha", empty), 0.0f, 1.0f);
    // The single key at 0 makes the length 0, so there is no factor that could stretch it to 2
    // seconds; the call leaves the key where it is.
    empty->ScaleToDuration(2.0f);
    EXPECT_EQ(KeyTimes(*empty->GetTrack(0)), (std::vector<float>{0.0f}));
    EXPECT_EQ(empty->GetDuration(), 0.0f);
}

TEST_F(ScenarioVariantsTest, AGuardedScenarioOutlastsAFinishPassUnlessThePassIncludesIt) {
    const auto target = MakeTarget();
    const auto guarded = MakeTimeline(target);
    const auto plain = MakeTimeline(target);
    // The two timelines are otherwise built alike, so the guard alone explains the different
    // outcome of the pass.
    guarded->SetFinishGuard(true);
    for (const auto& scenario : {guarded, plain})
        scenario->Play();
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_FALSE(plain->IsPlaying()) << "an ordinary scenario is finished";
    EXPECT_TRUE(guarded->IsPlaying()) << "the guard keeps it running, and the pass still ends";
    float remaining = 0.0f;
    EXPECT_TRUE(guarded->IsAnimating(remaining)) << "outside a pass it counts as animating";
    hierarchy->FinishAllAnimations(nullptr, 0, true);
    EXPECT_FALSE(guarded->IsPlaying()) << "a pass that includes guarded objects";
    // The setting that includes guarded objects lasts for the one pass and is off again
    // afterwards; left on, it would defeat the guard in later passes.
    EXPECT_FALSE(hierarchy->IsFinishIncludingGuarded());
    // A direct finish always runs.
    guarded->Play();
    guarded->StopAnimations();
    EXPECT_FALSE(guarded->IsPlaying());
}

} // namespace
} // namespace Velto::Test
