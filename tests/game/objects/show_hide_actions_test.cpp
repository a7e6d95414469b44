// The show, hide, activate and deactivate actions: their targets and the owner fallback, the
// fades on real widgets, the input switch over each kind of object, and the editor's first
// empty entry.
#include "game/items2/item_v2_owner.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/objects/game_object.h"
#include "game/objects/logic_object.h"
#include "hierarchy/hierarchy_io.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/show_hide_actions.h"
#include "support/game_kit.h"
#include "support/script_target_doubles.h"
#include "widgets/edit_box.h"
#include "widgets/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

// Logs the input switches that reach it, as a minigame's would start and pause it.
class CSwitchedGameObject : public CGameObject {
public:
    // Calling this from SetUp makes the class known by name; the VELTO_RTTI_CLASS line further
    // down supplies its base and registered name.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Succeeds without registering anything, so the call log is not a reflected property of the
    // class.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Logs first and then passes the call on, so the object still behaves as its base does.
    void EnableInput() override {
        calls.push_back("enable input");
        CGameObject::EnableInput();
    }
    void DisableInput() override {
        calls.push_back("disable input");
        CGameObject::DisableInput();
    }
    // Nothing clears this list, so after an activate and a deactivate it holds both calls in
    // order.
    Calls calls;
};

// Logs the active switch together with its direction, since an edit box receives both through one
// method.
class CSwitchedEditBox : public CEditBox {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void SetActive(bool active) override {
        calls.push_back(active ? "set active" : "set inactive");
        CEditBox::SetActive(active);
    }
    Calls calls;
};

// Logs the alpha of each colour written to it as a whole colour; the writes of an alpha
// alone (the fader's) are not logged.
class CColourLoggedPanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool SetColor(const color& value) override {
        // Skips the colour writes that arrive while SetAlpha is running, which leaves the
        // whole-colour writes in the list.
        if (!writingAlpha_)
            colourWrites.push_back(value.a);
        return CPanel::SetColor(value);
    }
    bool SetAlpha(float alpha) override {
        // The flag is raised only around the base call, because that call may come back through
        // the virtual SetColor above.
        writingAlpha_ = true;
        const bool changed = CPanel::SetAlpha(alpha);
        writingAlpha_ = false;
        return changed;
    }
    std::vector<float> colourWrites;

private:
    bool writingAlpha_ = false;
};

// The real item, logging the switches that reach it.
class CSwitchedHOItem : public CHOItem {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void Activate() override {
        calls.push_back("activate");
        CHOItem::Activate();
    }
    void Deactivate() override {
        calls.push_back("deactivate");
        CHOItem::Deactivate();
    }
    std::vector<std::string> calls;
};

VELTO_RTTI_CLASS(CSwitchedGameObject, CGameObject, "CTestSwitchedGameObject", 0);
VELTO_RTTI_CLASS(CSwitchedHOItem, CHOItem, "CTestSwitchedHOItem", 0);
VELTO_RTTI_CLASS(CSwitchedEditBox, CEditBox, "CTestSwitchedEditBox", 0);
VELTO_RTTI_CLASS(CColourLoggedPanel, CPanel, "CTestColourLoggedPanel", 0);

class ShowHideActionsTest : public GameKit {
protected:
    // The default keeps the fixture usable by TEST_F, which needs a constructor without arguments;
    // the parameterised fixture below passes its own kind.
    explicit ShowHideActionsTest(HierarchyKind kind = HierarchyKind::Play) : GameKit(kind) {}
    // The test classes and script doubles are registered before the base set-up runs.
    void SetUp() override {
        RegisterScriptTargetDoubles();
        CSwitchedGameObject::StaticClassInfo();
        CSwitchedHOItem::StaticClassInfo();
        CSwitchedEditBox::StaticClassInfo();
        CColourLoggedPanel::StaticClassInfo();
        GameKit::SetUp();
    }

    // A reference to a widget that no longer exists.
    reference_ptr<CWidget> DeadReference() {
        // The local pointer is the last thing here that holds the panel, and it goes when the
        // function returns. The result still differs from an empty reference: the table below
        // expects other answers for a dead entry than for an empty one.
        const auto gone = Make<CPanel>("Gone");
        reference_ptr<CWidget> reference(gone);
        hierarchy->DeleteObjectByGuid(gone->GetGuid());
        return reference;
    }
};

// What one action class does to one object, and whether that happened.
struct ActionKind {
    const char* className;
    // Puts the object into the state the action changes.
    std::function<void(CWidget&)> prepare;
    std::function<bool(const CWidget&)> actedOn;
};

// The order must match the four expected columns in the first test, which index this table by
// position. Each prepare sets the opposite of what its action does, so actedOn is false until the
// action has run.
const ActionKind kActionKinds[] = {
    {"CShowAction", [](CWidget& w) { w.Hide(); }, [](const CWidget& w) { return w.IsVisible(); }},
    {"CHideAction", [](CWidget& w) { w.ShowNow(); }, [](const CWidget& w) { return !w.IsVisible(); }},
    {"CActivateAction", [](CWidget& w) { w.SetNoInput(true); }, [](const CWidget& w) { return !w.IsNoInput(); }},
    {"CDeactivateAction", [](CWidget& w) { w.SetNoInput(false); }, [](const CWidget& w) { return w.IsNoInput(); }},
};

TEST_F(ShowHideActionsTest, TargetsAndTheOwnerFallback) {
    // The placement is that of the event object holding the action, and it decides whether an
    // owner can be found.
    enum Placement { kUnderOwner, kAtRoot, kUnderPlainWidget };
    enum Entries { kEmpty, kOneDead, kDeadAndLive, kOneNullEntry };
    // The first field is the result of Run and the last that of IsGameProgress; the middle two say
    // whether the owner and the live panel were changed.
    struct Expected {
        bool answer;
        bool owner;
        bool live;
        bool progress;
    };
    struct Case {
        const char* label;
        Placement placement;
        Entries entries;
        // Show, hide, activate, deactivate.
        Expected expected[4];
    };
    // An empty entry counts like an empty list, so the owner is used. With one dead entry the
    // actions part ways: show answers false, hide falls back to the owner, and the other two
    // answer true without touching anything.
    const Case cases[] = {
        {"empty list", kUnderOwner, kEmpty,
         {{true, true, false, true}, {true, true, false, false}, {true, true, false, true}, {true, true, false, true}}},
        {"one empty entry", kUnderOwner, kOneNullEntry,
         {{true, true, false, true}, {true, true, false, false}, {true, true, false, true}, {true, true, false, true}}},
        {"one dead entry", kUnderOwner, kOneDead,
         {{false, false, false, false},
          {true, true, false, false},
          {true, false, false, false},
          {true, false, false, false}}},
        {"dead and live entry", kUnderOwner, kDeadAndLive,
         {{true, false, true, true}, {true, false, true, false}, {true, false, true, false}, {true, false, true, false}}},
        {"no owner", kAtRoot, kEmpty,
         {{false, false, false, false},
          {false, false, false, false},
          {false, false, false, false},
          {false, false, false, false}}},
        {"owner behind a plain widget", kUnderPlainWidget, kEmpty,
         {{false, false, false, false},
          {false, false, false, false},
          {false, false, false, false},
          {false, false, false, false}}},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 4; ++kind) {
            const ActionKind& action = kActionKinds[kind];
            SCOPED_TRACE(std::string(c.label) + ", " + action.className);
            const auto owner = Make<CGameObject>("Owner");
            const auto live = Make<CPanel>("Live");
            // Both widgets are prepared even when only one should change, so an action on the
            // wrong one is noticed.
            action.prepare(*owner);
            action.prepare(*live);
            // The owner is taken only from directly above the event object: a plain widget in
            // between is not skipped, and with a null parent there is nothing above it.
            std::shared_ptr<CHierarchyObject> parent = owner;
            if (c.placement == kAtRoot)
                parent = nullptr;
            else if (c.placement == kUnderPlainWidget)
                parent = Make<CWidget>("Plain", owner);
            const auto made = DynamicCast<CWidgetListAction>(
                hierarchy->NewObject("Act", action.className, Make<CHierarchyObject>("OnClick", parent)));
            ASSERT_TRUE(made);
            // The dead reference goes in before the live one, so the action has to get past it to
            // reach the panel.
            if (c.entries == kOneDead || c.entries == kDeadAndLive)
                made->targets.push_back(DeadReference());
            if (c.entries == kDeadAndLive)
                made->targets.emplace_back(live);
            if (c.entries == kOneNullEntry)
                made->targets.emplace_back();

            const Expected& expected = c.expected[kind];
            // Asked before Run, while the objects are still in their prepared state.
            EXPECT_EQ(made->IsGameProgress(), expected.progress);
            EXPECT_EQ(made->Run(), expected.answer);
            EXPECT_EQ(action.actedOn(*owner), expected.owner);
            EXPECT_EQ(action.actedOn(*live), expected.live);
        }
    }
}

TEST_F(ShowHideActionsTest, FadesOnRealWidgets) {
    // 16 frames of the kit's fixed time.
    constexpr float kFade = 0.25f;
    // One observation of the widget; the alpha is compared exactly. 0.25 seconds over 16 frames is
    // 1/64 per frame, which a float holds without rounding.
    struct Look {
        bool visible;
        float alpha;
    };
    struct Case {
        const char* label;
        const char* className;
        bool doFade;
        bool setAlphaToOne;
        std::function<void(CColourLoggedPanel&)> prepare;
        // The colours the action wrote as a whole.
        std::vector<float> colourWrites;
        Look afterRun;
        Look halfway;
        Look atEnd;
    };
    // Captures the alpha by value, because the returned function is called long after this one has
    // ended.
    const auto hiddenAt = [](float alpha) {
        return [alpha](CColourLoggedPanel& w) {
            w.SetAlpha(alpha);
            w.Hide();
        };
    };
    // A hidden widget fades from 0 whatever alpha it had, while a visible one goes on from its
    // own: from 0.5, eight of the sixteen frames cover half of the remaining 0.5 and give 0.75. A
    // fading hide keeps the widget visible until the alpha reaches 0.
    const Case cases[] = {
        {"fade in a hidden widget", "CShowAction", true, false, hiddenAt(0.5f), {0.0f}, {true, 0.0f}, {true, 0.5f},
         {true, 1.0f}},
        {"fade in a visible widget", "CShowAction", true, false, [](CColourLoggedPanel& w) { w.SetAlpha(0.5f); }, {},
         {true, 0.5f}, {true, 0.75f}, {true, 1.0f}},
        {"fade in a widget hidden while it fades out", "CShowAction", true, false,
         [this](CColourLoggedPanel& w) {
             // After 16 frames this one-second fade has covered a quarter of its way and is still
             // running when the widget is hidden.
             w.FadeOut(1.0f);
             RunFrames(16);
             w.Hide();
         },
         // The fade-out is finished (alpha 0) and replaced; the action writes nothing.
         {}, {true, 0.0f}, {true, 0.5f}, {true, 1.0f}},
        {"show at once with alpha one", "CShowAction", false, true, hiddenAt(0.25f), {}, {true, 1.0f}, {true, 1.0f},
         {true, 1.0f}},
        {"show at once keeps the alpha", "CShowAction", false, false, hiddenAt(0.25f), {}, {true, 0.25f},
         {true, 0.25f}, {true, 0.25f}},
        {"alpha one has no effect with a fade", "CShowAction", true, true, hiddenAt(0.25f), {0.0f}, {true, 0.0f},
         {true, 0.5f}, {true, 1.0f}},
        {"alpha one has no effect while a fade runs", "CShowAction", false, true,
         [this](CColourLoggedPanel& w) {
             // Starting at 0, sixteen frames of a one-second fade bring the alpha to 0.25, the
             // value expected right after the run.
             w.SetAlpha(0.0f);
             w.FadeIn(1.0f);
             RunFrames(16);
         },
         // The running fade-in goes on: 0.25 + 8 frames at 1 per second.
         {}, {true, 0.25f}, {true, 0.375f}, {true, 0.5f}},
        {"hide with a fade", "CHideAction", true, false, [](CColourLoggedPanel&) {}, {}, {true, 1.0f}, {true, 0.5f},
         {false, 0.0f}},
        {"hide at once", "CHideAction", false, false, [](CColourLoggedPanel&) {}, {}, {false, 1.0f}, {false, 1.0f},
         {false, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto widget = Make<CColourLoggedPanel>("Faded");
        c.prepare(*widget);
        // Forgets the colours written by the preparation, so the list holds the action's own
        // writes.
        widget->colourWrites.clear();
        // Without a parent the action has no owner to fall back on, so the target list alone
        // decides what changes.
        const auto made = DynamicCast<CWidgetListAction>(hierarchy->NewObject("Act", c.className, nullptr));
        ASSERT_TRUE(made);
        made->targets.emplace_back(widget);
        ASSERT_TRUE(made->FindProperty("Do fade", "")->SetBool(c.doFade));
        // Looked up conditionally because this property need not exist on both action classes; the
        // hide cases leave it false.
        if (const auto alphaToOne = made->FindProperty("Set alpha to one", "")) {
            ASSERT_TRUE(alphaToOne->SetBool(c.setAlphaToOne));
        }
        ASSERT_TRUE(made->FindProperty("Fade time", "")->SetFloat(kFade));

        EXPECT_TRUE(made->Run());
        // Compared before any frame passes, so it shows what Run itself wrote and nothing a later
        // frame did.
        EXPECT_EQ(widget->colourWrites, c.colourWrites);
        const auto expectLook = [&](const Look& look, const char* when) {
            EXPECT_EQ(widget->IsVisible(), look.visible) << when;
            EXPECT_EQ(widget->GetColor().a, look.alpha) << when;
        };
        expectLook(c.afterRun, "after the run");
        // Two steps of 8 frames make up the 16 frames of the fade time.
        RunFrames(8);
        expectLook(c.halfway, "halfway");
        RunFrames(8);
        expectLook(c.atEnd, "at the end");
        // The case with a one-second fade is only at 0.5 here; stopping it keeps it from running
        // on during the frames of later cases.
        widget->StopFade();
    }
}

TEST_F(ShowHideActionsTest, InputSwitchOverEachKindOfObject) {
    struct Case {
        const char* label;
        std::function<std::shared_ptr<CWidget>()> make;
        std::function<Calls(const CWidget&)> calls;
        Calls activated;
        Calls deactivated;
        bool progress;
    };
    // A plain panel has no call log, so its current flag is turned into a list of one word that
    // fits the same comparison.
    const auto noInputOf = [](const CWidget& w) { return Calls{w.IsNoInput() ? "no input" : "input"}; };
    // The logging classes add up their calls, so their second list repeats the first switch; the
    // item owner and the panel report just their present state. Of these targets, the game object
    // and the hidden-object item count as game progress.
    const Case cases[] = {
        {"game object", [this]() -> std::shared_ptr<CWidget> { return Make<CSwitchedGameObject>("Game"); },
         [](const CWidget& w) { return static_cast<const CSwitchedGameObject&>(w).calls; }, {"enable input"},
         {"enable input", "disable input"}, true},
        {"edit box", [this]() -> std::shared_ptr<CWidget> { return Make<CSwitchedEditBox>("Edit"); },
         [](const CWidget& w) { return static_cast<const CSwitchedEditBox&>(w).calls; }, {"set active"},
         {"set active", "set inactive"}, false},
        {"item owner",
         [this]() -> std::shared_ptr<CWidget> {
             const auto slot = Make<CItemV2Slot>("Owner");
             // Starts inactive, so that the "active" seen later is the work of the action.
             slot->SetActive(false);
             return slot;
         },
         [](const CWidget& w) { return Calls{static_cast<const CItemV2Owner&>(w).IsActive() ? "active" : "inactive"}; },
         {"active"}, {"inactive"}, false},
        {"hidden-object item", [this]() -> std::shared_ptr<CWidget> { return Make<CSwitchedHOItem>("Item"); },
         [](const CWidget& w) { return static_cast<const CSwitchedHOItem&>(w).calls; }, {"activate"},
         {"activate", "deactivate"}, true},
        {"plain panel", [this]() -> std::shared_ptr<CWidget> { return Make<CPanel>("Panel"); }, noInputOf, {"input"},
         {"no input"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto widget = c.make();
        ASSERT_TRUE(widget);
        // Every object starts with input off, which gives the activate action something to change.
        widget->SetNoInput(true);
        const auto activate = Make<CActivateAction>("On");
        const auto deactivate = Make<CDeactivateAction>("Off");
        activate->targets.emplace_back(widget);
        deactivate->targets.emplace_back(widget);
        // Both actions are asked before either runs, and they agree because the answer follows the
        // kind of target.
        EXPECT_EQ(activate->IsGameProgress(), c.progress);
        EXPECT_EQ(deactivate->IsGameProgress(), c.progress);
        EXPECT_TRUE(activate->Run());
        EXPECT_EQ(c.calls(*widget), c.activated);
        EXPECT_TRUE(deactivate->Run());
        EXPECT_EQ(c.calls(*widget), c.deactivated);
    }

    // The owner fallback switches a plain logic object too; it is no game progress.
    const auto logic = Make<CLogicObject>("Logic");
    logic->SetNoInput(true);
    // The target list stays empty, so the logic object is reached solely as the owner above
    // OnClick.
    const auto fallback = Make<CActivateAction>("On", Make<CHierarchyObject>("OnClick", logic));
    EXPECT_FALSE(fallback->IsGameProgress());
    EXPECT_TRUE(fallback->Run());
    EXPECT_FALSE(logic->IsNoInput());
}

class ShowHideCreationTest : public ShowHideActionsTest, public ::testing::WithParamInterface<HierarchyKind> {
protected:
    // The parameter is already set when the fixture is constructed, so it can choose the kind of
    // hierarchy the base builds.
    ShowHideCreationTest() : ShowHideActionsTest(GetParam()) {}
};

TEST_P(ShowHideCreationTest, EditorGivesANewActionOneEmptyEntry) {
    // The editor adds the entry at creation, and play mode leaves the list empty.
    const std::size_t expected = IsEditor() ? 1 : 0;
    for (const char* className : {"CShowAction", "CHideAction", "CActivateAction", "CDeactivateAction"}) {
        SCOPED_TRACE(className);
        const auto made = DynamicCast<CWidgetListAction>(hierarchy->NewObject(className, className, nullptr));
        ASSERT_TRUE(made);
        ASSERT_EQ(made->targets.size(), expected);
        // Guards the index below, since in play mode there is no first element.
        if (expected == 1) {
            EXPECT_TRUE(made->targets[0].IsNull());
        }
        EXPECT_EQ(made->Run(), false) << "no owner, and the empty entry names nothing";
    }

    // Loaded actions keep the list they were saved with: here none.
    const auto saved = CreateHierarchy(false, false);
    // Clears the second hierarchy on every way out, including the early return of a failed ASSERT.
    struct ClearedOnExit {
        std::shared_ptr<CHierarchy> hierarchy;
        ~ClearedOnExit() { hierarchy->Clear(); }
    } clearSaved{saved};
    // Made in a hierarchy that is not an editor's, so its target list is saved empty.
    saved->NewObject("Saved", "CShowAction", nullptr);
    CMemoryStreamWriter bytes;
    saved->SaveRaw(bytes, *saved->GetRoot());
    CMemoryStreamReader reader(bytes.GetBytes());
    // Loads into the kit's own hierarchy. In the editor run a new action there would get an entry,
    // so the empty list below shows that loading adds none.
    ASSERT_TRUE(hierarchy->LoadRaw(reader));
    const auto loaded = DynamicCast<CShowAction>(hierarchy->FindObjectByPath("Saved"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->targets.empty());
}

// Runs the test once per kind and names each run after it.
INSTANTIATE_TEST_SUITE_P(BothKinds, ShowHideCreationTest,
                         ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor), HierarchyKindName);

} // namespace
} // namespace Velto::Test
