// Game objects: activity and the glimmer permission, input switching and its notifications,
// the use of items of both item systems, the hint defaults and the fade-out.
#include "game/objects/game_object.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/action_logic.h"
#include "support/game_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Logs its notifications and the input switches that reach it.
class CNotedGameObject : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The base handles the notification first. The field may be null, so its name is read only
    // after the check.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        CGameObject::OnNotification(field);
        if (field)
            Log("notified " + field->GetName());
    }
    // Logged before the base runs, so the switch stands ahead of the notification it causes; the
    // expected order in the input test depends on it.
    void EnableInput() override {
        Log("enable input");
        CGameObject::EnableInput();
    }
    void DisableInput() override {
        Log("disable input");
        CGameObject::DisableInput();
    }

private:
    // Static and without a fixture at hand, it writes to the log of the active kit and drops the
    // line when there is none.
    static void Log(const std::string& line) {
        if (ActiveGameKitLog() != nullptr)
            ActiveGameKitLog()->push_back(line);
    }
};

VELTO_RTTI_CLASS(CNotedGameObject, CGameObject, "CTestNotedGameObject", 0);

// Answers the three questions of activity as set, logging each one asked.
class CAskedGameObject : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The three overrides return the flags below without asking the base, so the result of
    // IsActive depends on nothing but those flags and the order of its questions.
    bool IsVisible() const override { return Ask("visible", visible); }
    bool IsInputEnabled() const override { return Ask("input", inputEnabled); }
    bool IsEnabled() const override { return Ask("enabled", enabled); }

    bool visible = true;
    bool inputEnabled = true;
    bool enabled = true;
    // Mutable because the questions are const and still have to be recorded.
    mutable std::vector<std::string> asked;

private:
    bool Ask(const char* question, bool answer) const {
        asked.push_back(question);
        return answer;
    }
};

VELTO_RTTI_CLASS(CAskedGameObject, CGameObject, "CTestAskedGameObject", 0);

// A game object with the use event that item instances fire.
class CUsableGameObject : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The use event exists because of this field; a plain CGameObject has none, and TryUseItem on
    // it answers false. Registration succeeds when the field could be added.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return AddActionGroupField(classInfo, "Events", "OnUseItem") != nullptr;
    }
};

VELTO_RTTI_CLASS(CUsableGameObject, CGameObject, "CTestUsableGameObject", 0);

class GameObjectTest : public GameKit {};

TEST_F(GameObjectTest, GlimmerNeedsActivityAndPermission) {
    const auto parent = Make<CGameObject>("Parent");
    const auto object = Make<CGameObject>("Object", parent);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->CanGlimmer()) << "a new game object";
    // Five flags give 32 combinations. A set bit moves a flag away from its usual state, so 0 is a
    // fully active object, while 10 = 2 + 8 sets "No Input" and forbids glimmering.
    for (int bits = 0; bits < 32; ++bits) {
        const bool visible = (bits & 1) == 0;
        const bool noInput = (bits & 2) != 0;
        const bool enabled = (bits & 4) == 0;
        const bool noGlimmering = (bits & 8) != 0;
        const bool parentVisible = (bits & 16) == 0;
        SCOPED_TRACE(::testing::Message() << "visible " << visible << ", no input " << noInput << ", enabled "
                                          << enabled << ", no glimmering " << noGlimmering << ", parent visible "
                                          << parentVisible);
        // All five are set in every round, so no round depends on what the one before left behind.
        object->SetVisible(visible);
        object->SetNoInput(noInput);
        object->SetEnabled(enabled);
        object->SetGlimmerEnabled(!noGlimmering);
        parent->SetVisible(parentVisible);
        // A hidden parent makes the object inactive even when its own visibility is on. The
        // permission comes on top of activity and never replaces it.
        const bool active = visible && parentVisible && !noInput && enabled;
        EXPECT_EQ(object->IsActive(), active);
        EXPECT_EQ(object->CanGlimmer(), active && !noGlimmering);
        // The property must follow the flag in inactive rounds too: it reports the permission, not
        // whether the object can glimmer now.
        EXPECT_EQ(object->FindProperty("No glimmering", "")->GetBoolValue(), noGlimmering);
    }
}

// The order is visible, input, enabled, and the first no ends the questions: with input off the
// log holds "visible" and "input", and "enabled" is never reached. A reordering inside IsActive
// would fail here even where the answer stays the same.
TEST_F(GameObjectTest, ActivityAsksInOrderAndStopsAtTheFirstNo) {
    const struct {
        bool visible, input, enabled;
        std::vector<std::string> asked;
        bool active;
    } cases[] = {
        {true, true, true, {"visible", "input", "enabled"}, true},
        {false, true, true, {"visible"}, false},
        {true, false, true, {"visible", "input"}, false},
        {true, true, false, {"visible", "input", "enabled"}, false},
    };
    const auto object = Make<CAskedGameObject>("Asked");
    ASSERT_TRUE(object);
    for (const auto& row : cases) {
        object->visible = row.visible;
        object->inputEnabled = row.input;
        object->enabled = row.enabled;
        // Cleared before each of the two calls, or the second would be compared with the questions
        // of both.
        object->asked.clear();
        EXPECT_EQ(object->IsActive(), row.active);
        EXPECT_EQ(object->asked, row.asked);
        // The glimmer permission asks the same, through the virtual activity.
        object->asked.clear();
        EXPECT_EQ(object->CanGlimmer(), row.active);
        EXPECT_EQ(object->asked, row.asked);
    }
}

TEST_F(GameObjectTest, InputSwitchesNotifyOnlyOnChangeAndGlimmerNever) {
    const auto object = Make<CNotedGameObject>("Switch");
    ASSERT_TRUE(object);
    // Drops whatever the making of the object logged.
    TakeLog();
    // The second call changes nothing: it still reaches DisableInput, which logs, but no
    // notification follows. That is why "disable input" stands twice in the expected log and
    // "notified No Input" just once for the two calls.
    object->SetInputEnabled(false);
    object->SetInputEnabled(false);
    EXPECT_TRUE(object->IsNoInput());
    object->SetInputEnabled(true);
    EXPECT_FALSE(object->IsNoInput());
    EXPECT_EQ(TakeLog(), (GameKitLog{"disable input", "notified No Input", "disable input", "enable input",
                                     "notified No Input"}));

    // Both switches do change the flag, as the checks between them show, yet the log stays empty:
    // code that waits for a notification will not hear of a glimmer change.
    object->SetGlimmerEnabled(false);
    EXPECT_TRUE(object->IsGlimmerForbidden());
    object->SetGlimmerEnabled(true);
    EXPECT_FALSE(object->IsGlimmerForbidden());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, ApplyingNothingClicksAtTheOrigin) {
    const auto object = Make<CGameObject>("Lever");
    WatchTriggers(object, {"OnMouseClick", "OnMouseLeftClick", "OnClick"});
    // The inventory is present so that a request to it would show in the shared log; a null item
    // must go down the click path instead.
    RecordingInventory inventory(log);
    object->ApplyItem(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMouseClick", "OnMouseLeftClick", "OnClick(0:0)"}))
        << "the inventory is never asked";
}

TEST_F(GameObjectTest, ApplyingAnObjectGoesToTheInventory) {
    const auto object = Make<CGameObject>("Lock");
    const auto key = Make<CGameObject>("Key");
    WatchTriggers(object, {"OnMouseClick", "OnMouseLeftClick", "OnClick"});
    // An object that cannot be handed on does not fall back to a click either, so none of the
    // three watched events may appear.
    object->ApplyItem(key);
    EXPECT_TRUE(TakeLog().empty()) << "without an inventory nothing happens";
    {
        // The inventory lives for this block alone. The log belongs to the fixture and can still
        // be read after it.
        RecordingInventory inventory(log);
        object->ApplyItem(key);
    }
    EXPECT_EQ(TakeLog(), (GameKitLog{"use Key on Lock"}));
}

// The used item is made current before the event and cleared after it, whatever the outcome, so
// actions can look it up while they run. The answer tells whether an action did something: an
// event without actions, or with one that fails, gives false. Without an instance, nothing is
// touched at all.
TEST_F(GameObjectTest, UsingAnItemInstanceFiresTheUseEvent) {
    const struct {
        const char* name;
        bool withInstance;
        bool withAction;
        bool actionSucceeds;
        bool probe;
        GameKitLog calls;
        bool answer;
    } cases[] = {
        {"no instance", false, true, true, false, {}, false},
        {"an action that ran", true, true, true, false,
         {"hide all comments", "used item Ring", "OnUseItem", "used item cleared"}, true},
        {"an action that did nothing", true, true, false, false,
         {"hide all comments", "used item Ring", "OnUseItem", "used item cleared"}, false},
        {"no action", true, false, true, false, {"hide all comments", "used item Ring", "used item cleared"}, false},
        {"in the probe the comments stay", true, true, true, true, {"used item Ring", "used item cleared"}, true},
    };
    const auto ring = Make<CGameObject>("Ring");
    RecordingCommentService comments(log);
    RecordingUsedItemService usedItem(log);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new object for each row, so that an action attached for one case cannot run in the
        // next.
        const auto object = Make<CUsableGameObject>(row.name);
        ASSERT_TRUE(object);
        if (row.withAction)
            LogEvent(object, "OnUseItem")->succeeds = row.actionSucceeds;
        bool answer = false;
        {
            // Optional, so that the scope opens only for the probe row and closes at the end of
            // this block, before the log and the answer are examined.
            std::optional<ActionProbeScope> probe;
            if (row.probe)
                probe.emplace();
            answer = object->TryUseItem(row.withInstance ? ring : nullptr);
        }
        // In the probe "OnUseItem" is missing although an action is attached: the action is probed
        // without logging a run, and the comments are not hidden, while the used item is still set
        // and cleared.
        EXPECT_EQ(TakeLog(), row.calls);
        if (!row.probe) {
            EXPECT_EQ(answer, row.answer);
        }
        // Also checked for the row without an instance, which never sets a used item.
        EXPECT_EQ(usedItem.current, nullptr) << "no used item is left current";
    }
}

TEST_F(GameObjectTest, UseItemInstanceTakesThePathAndIgnoresTheAnswer) {
    const auto object = Make<CUsableGameObject>("Chest");
    const auto ring = Make<CGameObject>("Ring");
    LogEvent(object, "OnUseItem");
    // Without an item the event must not fire, though an action is attached and ready to log.
    object->UseItemInstance(nullptr);
    EXPECT_TRUE(TakeLog().empty());
    // Neither the comment service nor the used-item service exists here, so the path has to work
    // without them, and the event is the only line left.
    object->UseItemInstance(ring);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnUseItem"})) << "without services the event still fires";
    // A plain game object has no use event: nothing ran.
    EXPECT_FALSE(Make<CGameObject>("Plain")->TryUseItem(ring));
}

TEST_F(GameObjectTest, HintDefaults) {
    const auto object = Make<CGameObject>("Plain");
    EXPECT_EQ(object->GetHintText(), "");
    EXPECT_EQ(object->GetSwitcherHintText(), "");
    EXPECT_EQ(object->GetPickUpHintText(), "");
    EXPECT_TRUE(object->AllowsHintEffects());
    EXPECT_FALSE(object->HasOwnHint());
    EXPECT_FALSE(object->AcceptsSelectedItem());
    EXPECT_FALSE(object->IsUseHintTarget());
    EXPECT_FALSE(object->IsCollectHintTarget());
    // The base is expected to leave the list as it is; an object with items to offer has to
    // override this.
    std::vector<std::shared_ptr<CHierarchyObject>> items;
    object->CollectHintItems(items);
    EXPECT_TRUE(items.empty());
    // These four calls run before a hint service exists, and each must return without logging or
    // failing.
    object->TryItemHint();
    object->FireUseEvent();
    object->ShowOwnHint();
    object->CancelHint();
    EXPECT_TRUE(TakeLog().empty()) << "no hint system: cancelling does nothing";
    // Made only now, so the same CancelHint that did nothing above reaches a service, and the
    // difference comes from the service alone.
    RecordingHintService hints(log);
    object->CancelHint();
    EXPECT_EQ(TakeLog(), (GameKitLog{"cancel hint"}));
}

TEST_F(GameObjectTest, FadeOutTakesTheObjectsFadeTime) {
    const auto object = Make<CGameObject>("Fading");
    WatchTriggers(object, {"OnFadeOutFinished"});
    EXPECT_EQ(object->GetFadeTime(), 0.35f);
    object->FadeOut();
    EXPECT_TRUE(object->IsFading());
    // 22 frames of 1/64 s are 0.34375 s, 23 are 0.359375 s.
    RunFrames(22);
    EXPECT_TRUE(object->IsFading());
    // One frame short of the end, the object must still be partly opaque and the finish event must
    // not have fired.
    EXPECT_GT(object->GetColor().a, 0.0f);
    EXPECT_TRUE(TakeLog().empty());
    // Frame 23 is the first past 0.35 s. The end of the fade, the alpha of exactly 0 and the event
    // all fall in this same frame; the 0.009375 s of overshoot must not push the alpha below 0.
    RunFrames(1);
    EXPECT_FALSE(object->IsFading());
    EXPECT_EQ(object->GetColor().a, 0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnFadeOutFinished"}));
}

TEST_F(GameObjectTest, RegisteredSurface) {
    const auto& info = CGameObject::StaticClassInfo();
    EXPECT_EQ(info->GetBaseClass(), CLogicObject::StaticClassInfo());
    // The class adds one field to its base. A new registered field has to be counted here.
    EXPECT_EQ(info->GetOwnFieldCount(), 1u);
    const auto flag = info->FindOwnField("No glimmering");
    ASSERT_TRUE(flag);
    // The field stands for one bit and not a whole member, so the mask must match the constant the
    // class itself uses; otherwise the property and the glimmer switches would work on different
    // bits.
    EXPECT_EQ(flag->GetBitMask(), CGameObject::kNoGlimmering);
    // Compared with the base class and not with fixed numbers, so an addition to CLogicObject does
    // not break this test, while one made in CGameObject does.
    EXPECT_EQ(info->GetFunctionCount(), CLogicObject::StaticClassInfo()->GetFunctionCount());
    EXPECT_EQ(info->GetTriggerCount(), CLogicObject::StaticClassInfo()->GetTriggerCount());
    const auto object = Make<CGameObject>("Fresh");
    EXPECT_TRUE(object->IsFirstEnterLeavePending());
    EXPECT_FALSE(object->IsGlimmerForbidden());
}

// Editor hierarchies change nothing here: the same answers in both.
class GameObjectKindTest : public GameKitByKind {};

TEST_P(GameObjectKindTest, ClicksAndActivityInEitherHierarchy) {
    const auto object = Make<CGameObject>("Button");
    WatchTriggers(object, {"OnMouseClick", "OnMouseLeftClick", "OnClick"});
    EXPECT_TRUE(object->IsActive());
    // Input is off and the object inactive, yet applying nothing still fires the three click
    // events: ApplyItem does not ask about activity, so a caller that cares has to check IsActive
    // first.
    object->SetInputEnabled(false);
    EXPECT_FALSE(object->IsActive());
    object->ApplyItem(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMouseClick", "OnMouseLeftClick", "OnClick(0:0)"}));
}

// The kinds are named by HierarchyKindName, so a failure tells which hierarchy it happened in.
INSTANTIATE_TEST_SUITE_P(Hierarchies, GameObjectKindTest,
                         ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor), HierarchyKindName);

} // namespace
} // namespace Velto::Test
