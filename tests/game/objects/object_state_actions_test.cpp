// The object-state actions: active-element states, toggle buttons and check boxes, the
// radio-group reset, moves among siblings, switchers and their retargeting, glimmer and
// highlight; and the saved form of every class of the show, hide and object-state actions.
#include "game/objects/active_element.h"
#include "game/objects/game_object.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_switcher.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scripting/active_element_actions.h"
#include "scripting/condition.h"
#include "scripting/object_state_actions.h"
#include "scripting/show_hide_actions.h"
#include "scripting/switch_actions.h"
#include "support/game_kit.h"
#include "support/script_target_doubles.h"
#include "widgets/checkbox.h"
#include "widgets/panel.h"
#include "widgets/radio_group.h"
#include "widgets/toggle_button.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace object_state_actions {
namespace {

using Names = std::vector<std::string>;

// Logs the properties it is notified of.
class CNotedSwitcher : public CHierarchySwitcher {
public:
    // Declared by hand here; the registration macro after the class supplies the bodies of this
    // and GetClassTypeInfo.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The base class handles the notification first, so the switcher has already reacted when the
    // name is logged. A null field is passed on to the base but leaves no entry.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        CHierarchySwitcher::OnNotification(field);
        if (field)
            notified.push_back(field->GetName());
    }
    // Kept in order of arrival and never cleared, so comparing the whole list also catches a
    // second, unwanted notification.
    Names notified;
};

// The class is registered under a name of its own, "CTestNotedSwitcher", which differs from its
// C++ name.
VELTO_RTTI_CLASS(CNotedSwitcher, CHierarchySwitcher, "CTestNotedSwitcher", 0);

// Builds elements whose states are known by name and order, and lets a test put an element into a
// state without the side effects of a real state change.
class ObjectStateActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterScriptTargetDoubles();
        // Called for its side effect: it creates the class info before the kit sets itself up. The
        // result is not needed.
        CNotedSwitcher::StaticClassInfo();
        GameKit::SetUp();
    }

    // An element with one state of each name, in order, each 10 x 10.
    std::shared_ptr<CActiveElement> MakeElement(const Names& states) {
        auto element = Make<CActiveElement>("Element");
        for (std::size_t i = 0; i < states.size(); ++i) {
            // States are children of the element, and the order they are made in is the order the
            // step actions follow. The object name carries the index, so two states may share a
            // state name: for {"A", "B", "C", "B"} States_1 and States_3 are both "B".
            const auto state = Make<CActiveElementState>("States_" + std::to_string(i), element);
            state->stateName = states[i];
        }
        return element;
    }
    static void SetSize(const std::shared_ptr<CActiveElement>& element, const std::string& name, vec2 size) {
        const auto state = element->FindState(name);
        // A failed assertion leaves this helper but not the test that called it; it keeps the
        // writes below from going through a null state.
        ASSERT_TRUE(state);
        state->width = size.x;
        state->height = size.y;
    }
    // The current state without applying it, as a load leaves it.
    static void StoreState(const std::shared_ptr<CActiveElement>& element, const std::string& name) {
        // Writing the property directly also accepts a name that no state has, such as "Z", which
        // the cases with an unknown name depend on.
        ASSERT_TRUE(element->FindProperty("m_CurState", "")->SetString(name));
    }
};

TEST_F(ObjectStateActionsTest, StepsThroughActiveElementStates) {
    struct Case {
        const char* label;
        Names states;
        // Just the sign counts: a positive value picks the increment action, anything else the
        // decrement action.
        int step;
        std::string from;
        bool answer;
        std::string to;
    };
    const Names abc = {"A", "B", "C"};
    // "B" sits at positions 1 and 3. An increment searches from the front, finds 1 and goes to "C"
    // at 2; a decrement searches from the back, finds 3 and also lands on "C". Searching from the
    // front in both directions would take the decrement to "A" instead.
    const Names repeated = {"A", "B", "C", "B"};
    // "Default" behaves as a place before the first own state: a step back from "A" reaches it, a
    // step forward leaves it for "A", and nothing lies before it. There is no wrapping at either
    // end, and a refused step leaves the stored name as it was, even an unknown one.
    const Case cases[] = {
        {"increment from Default", abc, 1, "Default", true, "A"},
        {"increment from B", abc, 1, "B", true, "C"},
        {"increment from the last", abc, 1, "C", false, "C"},
        {"decrement from the first own state", abc, -1, "A", true, "Default"},
        {"decrement from Default", abc, -1, "Default", false, "Default"},
        {"increment from an unknown name", abc, 1, "Z", false, "Z"},
        {"decrement from an unknown name", abc, -1, "Z", false, "Z"},
        {"increment from a repeated name steps from its first", repeated, 1, "B", true, "C"},
        {"decrement from a repeated name steps from its last", repeated, -1, "B", true, "C"},
        {"increment without own states", {}, 1, "Default", false, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto element = MakeElement(c.states);
        StoreState(element, c.from);
        // The two actions have different types, so both are cast to their common base, which holds
        // the target and the resize option.
        const auto action = c.step > 0 ? std::static_pointer_cast<CStepAEStateAction>(Make<CIncrementAEStateAction>("Step"))
                                       : std::static_pointer_cast<CStepAEStateAction>(Make<CDecrementAEStateAction>("Step"));
        action->target = element;
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(element->GetStateName(), c.to);
        // A step does not count as game progress, even with a valid target and after a step that
        // succeeded.
        EXPECT_FALSE(action->IsGameProgress());
    }

    // "Resize" is passed on, and the element takes its new state's size.
    const auto element = MakeElement(abc);
    SetSize(element, "A", vec2{40.0f, 20.0f});
    // The element starts at 10 x 10, so the 40 x 20 found afterwards can come from nothing but the
    // size of state "A".
    element->SetWidth(10.0f);
    element->SetHeight(10.0f);
    const auto resizing = Make<CIncrementAEStateAction>("Resizing");
    resizing->target = element;
    resizing->resize = true;
    EXPECT_TRUE(resizing->Run());
    EXPECT_EQ(element->GetStateName(), "A");
    EXPECT_EQ(element->GetWidth(), 40.0f);
    EXPECT_EQ(element->GetHeight(), 20.0f);

    // Missing or not an active element: false, nothing asked.
    const auto missing = Make<CDecrementAEStateAction>("Missing");
    EXPECT_FALSE(missing->Run());
    missing->target = Make<CGameObject>("Not an element");
    EXPECT_FALSE(missing->Run());
}

TEST_F(ObjectStateActionsTest, SetStatePassesTheElementsAnswer) {
    const auto element = MakeElement({"A", "B"});
    SetSize(element, "B", vec2{64.0f, 32.0f});
    const auto action = Make<CSetStateAction>("Set");
    // These defaults matter to saved scenes: the table of registered fields further down expects
    // the same values as text.
    EXPECT_EQ(action->state, "Default");
    EXPECT_TRUE(action->resizeAfterChange);
    EXPECT_FALSE(action->Run()) << "no element";
    EXPECT_FALSE(action->IsGameProgress());

    action->target = element;
    action->state = "B";
    // Unlike the step actions, this one counts as game progress, but not before it has a target:
    // the same question was answered with false above.
    EXPECT_TRUE(action->IsGameProgress());
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(element->GetStateName(), "B");
    EXPECT_EQ(element->GetWidth(), 64.0f);

    action->state = "b";
    EXPECT_FALSE(action->Run()) << "names are case-sensitive";
    EXPECT_EQ(element->GetStateName(), "B");
    action->state = "Default";
    // "B" left the element 64 wide. With resizing off the state changes to "Default" while that
    // width stays, which separates the state change from the size change.
    action->resizeAfterChange = false;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(element->GetStateName(), "Default");
    EXPECT_EQ(element->GetWidth(), 64.0f) << "not resized";

    // The change-type action reads nothing and always answers true.
    const auto changeType = Make<CChangeAETypeAction>("Type");
    // Run first with nothing set and then with both fields filled. The answer is the same, and
    // afterwards the element still has its state and its cursor type in spite of "Hand".
    EXPECT_TRUE(changeType->Run());
    changeType->activeElement = element;
    changeType->cursorType = "Hand";
    EXPECT_TRUE(changeType->Run());
    EXPECT_EQ(element->GetStateName(), "Default");
    EXPECT_EQ(element->GetCursorType(), CActiveElement::kUseCursor);
}

TEST_F(ObjectStateActionsTest, TogglesButtonsAndCheckBoxes) {
    enum Kind { kToggleButton, kCheckboxAlone, kCheckboxInGroup };
    struct Case {
        Kind kind;
        bool startOn;
        // 0 flips, 1 switches on, 2 switches off; another value, here 5, changes nothing.
        std::int32_t operation;
        bool endOn;
    };
    // Membership of a radio group matters for operation 0: a lone check box that is on flips to
    // off, while one in a group stays on. Operation 2 still switches the grouped one off.
    const Case cases[] = {
        {kToggleButton, true, 0, false},    {kToggleButton, false, 0, true},   {kToggleButton, false, 1, true},
        {kToggleButton, true, 2, false},    {kToggleButton, true, 5, true},    {kToggleButton, false, 5, false},
        {kCheckboxAlone, true, 0, false},   {kCheckboxAlone, false, 0, true},  {kCheckboxAlone, false, 1, true},
        {kCheckboxAlone, true, 2, false},   {kCheckboxAlone, true, 5, true},   {kCheckboxInGroup, true, 0, true},
        {kCheckboxInGroup, false, 0, true}, {kCheckboxInGroup, false, 1, true}, {kCheckboxInGroup, true, 2, false},
        {kCheckboxInGroup, true, 5, true},
    };
    // Indexed by Kind, so the order must match the enumerators.
    const char* kindNames[] = {"toggle button", "check box", "check box in a radio group"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindNames[c.kind]) + (c.startOn ? " on" : " off") + ", operation " +
                     std::to_string(c.operation));
        std::shared_ptr<CWidget> widget;
        // Toggle buttons and check boxes report their state through different methods. The closure
        // hides that difference, and it holds its own shared pointer to the widget.
        std::function<bool()> isOn;
        if (c.kind == kToggleButton) {
            const auto button = Make<CToggleButton>("Toggle");
            button->SetToggledSilently(c.startOn);
            widget = button;
            isOn = [button] { return button->IsToggled(); };
        } else {
            std::shared_ptr<CHierarchyObject> parent;
            std::shared_ptr<CRadioGroup> group;
            // The same group is kept twice: as a plain parent for making the box, and with its own
            // type for the calls that follow. Both stay null for a check box that stands alone.
            if (c.kind == kCheckboxInGroup)
                parent = group = Make<CRadioGroup>("Group");
            const auto box = Make<CCheckbox>("Box", parent);
            if (group) {
                Make<CCheckbox>("Other", group);
                // The objects are made in code and not loaded, so the group is told by hand, after
                // both boxes exist. The check that follows makes sure the box knows its group;
                // without that link the grouped cases would test a lone box.
                group->OnLoaded();
                ASSERT_EQ(box->GetRadioGroup(), group);
            }
            box->SetChecked(c.startOn);
            widget = box;
            isOn = [box] { return box->IsChecked(); };
        }
        const auto action = Make<CToggleButtonAction>("Toggle action");
        action->button = widget;
        action->operation = c.operation;
        // The answer is true in every case, also for operation 5, so it does not tell whether the
        // widget changed.
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(isOn(), c.endOn);
    }

    // Missing, or another kind of widget: true, nothing changed.
    const auto action = Make<CToggleButtonAction>("Lost");
    EXPECT_TRUE(action->Run());
    action->button = Make<CPanel>("Panel");
    EXPECT_TRUE(action->Run());
}

TEST_F(ObjectStateActionsTest, RadioGroupResetSwitchesItsToggleButtonsOff) {
    const auto group = Make<CRadioGroup>("Group");
    const auto first = Make<CToggleButton>("First", group);
    const auto second = Make<CToggleButton>("Second", group);
    const auto box = Make<CCheckbox>("Box", group);
    second->SetToggledSilently(true);
    group->OnLoaded();
    box->SetChecked(true);
    // Both buttons log the same event, so labels are needed to tell in the log which one was
    // switched off.
    LogEvent(first, "OnPressedOut")->label = "first off";
    LogEvent(second, "OnPressedOut")->label = "second off";
    LogEvent(group, "OnSelectionChanged");
    // Drops whatever the preparation logged, so that the log read at the end holds just what the
    // reset caused.
    TakeLog();

    const auto action = Make<CResetRadioGroupAction>("Reset");
    EXPECT_FALSE(action->Run()) << "no group";
    action->radioGroup = group;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(first->IsToggled());
    EXPECT_FALSE(second->IsToggled());
    EXPECT_TRUE(box->IsChecked()) << "check boxes are left alone";
    // The first button was off already and gets no event. The group's "OnSelectionChanged" is
    // watched as well, and its absence here shows that a reset does not announce a new selection.
    EXPECT_EQ(TakeLog(), (GameKitLog{"second off"}));
}

TEST_F(ObjectStateActionsTest, MovesAmongSiblings) {
    struct Case {
        const char* label;
        // Positive counts move towards the end of the list, negative ones towards the start.
        std::int32_t count;
        Names order;
    };
    // The moved child is C3, at index 3 of 0 to 4. A count of 3 has room for one move and ends at
    // index 4; -2 ends at index 1; -9 runs out of room after three moves and ends at index 0.
    // Moves that do not fit are dropped, and the siblings keep their order among themselves.
    const Case cases[] = {
        {"3 places from second to last moves once", 3, {"C0", "C1", "C2", "C4", "C3"}},
        {"0 moves nothing", 0, {"C0", "C1", "C2", "C3", "C4"}},
        {"-2 moves back two", -2, {"C0", "C3", "C1", "C2", "C4"}},
        {"-9 stops at the start", -9, {"C3", "C0", "C1", "C2", "C4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parent = Make<CHierarchyObject>("Parent");
        std::shared_ptr<CHierarchyObject> moved;
        for (const char* name : {"C0", "C1", "C2", "C3", "C4"}) {
            const auto child = Make<CHierarchyObject>(name, parent);
            if (std::string(name) == "C3")
                moved = child;
        }
        const auto action = Make<CMoveObjectAction>("Move");
        action->target = moved;
        action->movesCount = c.count;
        // True is expected even when the count is 0 or is cut short; the action answers false
        // below, where it has no target.
        EXPECT_TRUE(action->Run());
        Names order;
        for (const auto& child : parent->GetChildren())
            order.push_back(child->GetName());
        EXPECT_EQ(order, c.order);
    }
    EXPECT_FALSE(Make<CMoveObjectAction>("Unset")->Run());
}

TEST_F(ObjectStateActionsTest, SwitchesSwitchers) {
    constexpr std::uint32_t kActive = CHierarchySwitcher::kActive;
    constexpr std::uint32_t kOnSave = CHierarchySwitcher::kSwitchAllowedOnSave;
    struct Case {
        const char* label;
        bool allowOnSave;
        bool conditionsFail;
        std::uint32_t flagsAfter;
    };
    // The flag for saving is set together with activation. In the last case the option is on, but
    // the switcher does not become active, and neither flag may remain.
    const Case cases[] = {
        {"switch", false, false, kActive},
        {"switch allowed on save", true, false, kActive | kOnSave},
        {"allowed on save but not made active", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto switcher = Make<CHierarchySwitcher>("Switcher");
        // The condition hangs under a child named "Conditions", which is where the switcher finds
        // it. It is not met, so the switcher stays inactive although Run still answers true.
        if (c.conditionsFail)
            Make<CCondition>("Never", Make<CHierarchyObject>("Conditions", switcher));
        const auto action = Make<CSwitchAction>("Switch");
        action->target = switcher;
        action->allowSwitchOnSave = c.allowOnSave;
        EXPECT_TRUE(action->IsGameProgress());
        EXPECT_TRUE(action->Run());
        // The mask limits the comparison to the two flags under test; other bits of the word may
        // have any value.
        EXPECT_EQ(switcher->GetExtraWord() & (kActive | kOnSave), c.flagsAfter);
    }

    // A zoom switcher opens its close-up, which runs its "OnCloseUp" actions.
    const auto zoom = Make<CZoomSwitcher>("Zoom");
    const auto closeUp = Make<CZoomContent>("Close-up");
    // Hidden first, so the close-up is not already showing when the action opens it.
    closeUp->SetVisible(false);
    zoom->SetTarget(closeUp);
    LogEvent(zoom, "OnCloseUp");
    const auto action = Make<CSwitchAction>("Open");
    action->target = zoom;
    TakeLog();
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(TakeLog(), (Names{"OnCloseUp"}));

    // Anything else answers false; the probe still counts it, since it exists.
    action->target = Make<CGameObject>("Other");
    // IsGameProgress looks at whether a target is set, while Run also needs a kind of target it
    // can switch. The two answers therefore differ for a plain game object and agree again once
    // the reference is empty.
    EXPECT_TRUE(action->IsGameProgress());
    EXPECT_FALSE(action->Run());
    action->target = reference_ptr<CHierarchyObject>();
    EXPECT_FALSE(action->IsGameProgress());
    EXPECT_FALSE(action->Run());
}

TEST_F(ObjectStateActionsTest, RetargetsASwitcherThroughItsProperty) {
    const auto switcher = Make<CNotedSwitcher>("Switcher");
    const auto node = Make<CProject_Hierarchy>("Garden");
    const auto action = Make<CSetSwitchTargetAction>("Retarget");
    EXPECT_FALSE(action->Run());
    action->switcher = switcher;
    EXPECT_FALSE(action->Run()) << "no new target";
    // The reference accepts an object of any hierarchy class, so the check that it is a project
    // node happens when the action runs.
    action->newTarget = Make<CPanel>("Not a node");
    EXPECT_FALSE(action->Run());
    // The three refused runs must not have touched the switcher: a notification here would mean
    // that the target was written before it was checked.
    EXPECT_TRUE(switcher->notified.empty());

    action->newTarget = node;
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(switcher->GetTargetHierarchy(), node);
    // One notification with the property's name shows that the target was set through the property
    // and not by writing the member, which would leave the switcher unaware of the change.
    EXPECT_EQ(switcher->notified, (Names{"Target"}));
}

TEST_F(ObjectStateActionsTest, GlimmerAndHighlight) {
    const auto object = Make<CGameObject>("Object");
    const auto glimmer = Make<CToggleGlimmeringAction>("Glimmer");
    EXPECT_FALSE(glimmer->Run());
    glimmer->targetObject = Make<CPanel>("Panel");
    EXPECT_FALSE(glimmer->Run()) << "not a game object";
    glimmer->targetObject = object;
    EXPECT_TRUE(glimmer->Run());
    // The option and the object's flag are opposites: enableGlimmering starts as false, so running
    // an action with just a target sets the forbidden flag, and running it with true clears it.
    EXPECT_TRUE(object->IsGlimmerForbidden()) << "the defaults forbid glimmering";
    glimmer->enableGlimmering = true;
    EXPECT_TRUE(glimmer->Run());
    EXPECT_FALSE(object->IsGlimmerForbidden());

    const auto widget = Make<CPanel>("Highlighted");
    const auto highlight = Make<CHighlightObjectAction>("Highlight");
    EXPECT_FALSE(highlight->Run());
    highlight->target = widget;
    highlight->enable = false;
    EXPECT_TRUE(highlight->Run()) << "ending a highlight that is not there";
    EXPECT_FALSE(widget->HasHighlighter());
    highlight->enable = true;
    EXPECT_TRUE(highlight->Run());
    EXPECT_TRUE(widget->HasHighlighter());
    highlight->enable = false;
    EXPECT_TRUE(highlight->Run());
    // Removal is required only after these frames have run; the test does not claim that the
    // highlighter is gone as soon as Run returns.
    RunFrames(64);
    EXPECT_FALSE(widget->HasHighlighter());

    EXPECT_FALSE(Make<CDestroyKyveObjectAction>("Destroy")->Run());
}

// The registered surface of one class: its own fields after those of the action base.
struct Surface {
    // Looked up in the class registry as text, so it must be the registered name.
    const char* className;
    std::uint32_t classFlags;
    struct Field {
        const char* name;
        std::uint32_t flags;
        // The text of a new object's value; empty for a reference, whose text is the null GUID.
        const char* defaultText;
        // A text of another value; empty for a reference, which gets a GUID of the test's.
        const char* otherText;
    };
    // In order of registration: entry i is compared with the field that comes i places after the
    // fields of the action base.
    std::vector<Field> fields;
};

constexpr std::uint32_t kFlag = kFieldFlagBitField;

// The field names are part of the saved form, since a scene file refers to properties by them, as
// the hand-written scene below does. A renamed field, a new default or another order has to be a
// deliberate change here too.
const Surface kSurfaces[] = {
    {"CShowAction", 0,
     {{"Target", 0, "", ""}, {"Do fade", kFlag, "0", "1"}, {"Set alpha to one", kFlag, "0", "1"},
      {"Fade time", 0, "1", "0.5"}}},
    {"CHideAction", 0, {{"Target", 0, "", ""}, {"Do fade", kFlag, "0", "1"}, {"Fade time", 0, "1", "2.25"}}},
    {"CActivateAction", 0, {{"Target", 0, "", ""}}},
    {"CDeactivateAction", 0, {{"Target", 0, "", ""}}},
    {"CSetStateAction", 0,
     {{"Target", 0, "", ""}, {"Resize after change", 0, "1", "0"}, {"State", kFieldFlag40, "Default", "Open"}}},
    {"CIncrementAEStateAction", 0, {{"Target", 0, "", ""}, {"Resize", 0, "0", "1"}}},
    {"CDecrementAEStateAction", 0, {{"Target", 0, "", ""}, {"Resize", 0, "0", "1"}}},
    {"CChangeAETypeAction", 8,
     {{"Active Element", kFieldFlagReported, "", ""}, {"Cursor type", kFieldFlagReported, "", "Hand"}}},
    {"CToggleButtonAction", 0, {{"Button", 0, "", ""}, {"Operation type", kFieldFlag40, "0", "2"}}},
    {"CResetRadioGroupAction", 0, {{"RadioGroup", 0, "", ""}}},
    {"CMoveObjectAction", 0, {{"Target", 0, "", ""}, {"Moves Count", 0, "1", "-3"}}},
    {"CToggleGlimmeringAction", 0, {{"Enable Glimmering", 0, "0", "1"}, {"Target Object", 0, "", ""}}},
    {"CHighlightObjectAction", 0, {{"Target", 0, "", ""}, {"Enable", 0, "1", "0"}}},
    {"CSwitchAction", 0, {{"Target", 0, "", ""}, {"Allow Switch On Save", 0, "0", "1"}}},
    {"CSetSwitchTargetAction", 0, {{"Switcher", 0, "", ""}, {"New Target", 0, "", ""}}},
    {"CDestroyKyveObjectAction", 0, {{"Target", 0, "", ""}}},
};

// Hierarchies hold their objects until cleared, also when an assertion leaves early.
struct ClearedOnExit {
    std::shared_ptr<CHierarchy> hierarchy;
    ~ClearedOnExit() { hierarchy->Clear(); }
};

// The GUID read is thrown away; what counts is whether the property can give one. Lists are
// counted as references too. The property itself is asked because an empty default text proves
// nothing: "Cursor type" starts empty and is ordinary text.
bool IsReference(const IProperty& property) {
    KYVE_GUID guid{};
    return property.GetGuid(guid) || property.IsVector();
}

TEST_F(ObjectStateActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    const std::size_t baseFields = CActionLogic::StaticClassInfo()->GetFieldCount();
    // Named by the references; never an object of either hierarchy.
    const KYVE_GUID named = Make<CPanel>("Named")->GetGuid();
    // The object is needed just for a valid GUID. With it gone, the references must keep and save
    // the GUID without an object to resolve it to.
    hierarchy->DeleteObjectByGuid(named);

    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.className);
        const auto classInfo = FindClass(surface.className);
        ASSERT_TRUE(classInfo);
        // The step actions share a C++ base class, but their registered base is the action base
        // directly. Their "Target" and "Resize" therefore count as fields of their own.
        EXPECT_EQ(classInfo->GetBaseType(), CActionLogic::StaticClassInfo());
        EXPECT_EQ(classInfo->GetClassFlags(), surface.classFlags);
        // An assertion, because the loop below indexes fields by baseFields + i and needs them all
        // to exist.
        ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.fields.size());

        const auto saved = CreateHierarchy(false, false);
        const ClearedOnExit clearSaved{saved};
        const auto action = saved->NewObject("Saved", surface.className, nullptr);
        ASSERT_TRUE(action);
        // The text of each property after it was changed, at the same index as its field. The
        // loaded copies are compared with this, since the table holds no text for references.
        std::vector<std::string> written;
        for (std::size_t i = 0; i < surface.fields.size(); ++i) {
            const Surface::Field& field = surface.fields[i];
            SCOPED_TRACE(field.name);
            const auto registered = classInfo->GetField(baseFields + i);
            EXPECT_EQ(registered->GetName(), field.name);
            EXPECT_EQ(registered->GetGroupPrefix(), "");
            EXPECT_EQ(registered->GetFlags() & (kFieldFlagReported | kFieldFlag40 | kFieldFlagBitField), field.flags);
            EXPECT_FALSE(registered->GetClassListBuilder());
            const auto property = action->FindProperty(field.name, "");
            ASSERT_TRUE(property);
            if (IsReference(*property)) {
                if (property->IsVector()) {
                    EXPECT_EQ(property->GetElementCount(), 0u);
                    // One element names an object and one keeps its default value, so the saved
                    // list covers both kinds as well as the order of its elements.
                    ASSERT_TRUE(property->InsertElementGuid(0, named));
                    ASSERT_TRUE(property->InsertDefaultElement(1));
                } else {
                    KYVE_GUID guid{};
                    ASSERT_TRUE(property->GetGuid(guid));
                    EXPECT_TRUE(IsNullGuid(guid));
                    ASSERT_TRUE(property->SetGuid(named));
                }
            } else {
                EXPECT_EQ(property->GetText(), field.defaultText);
                // The other value differs from the default. Were it the same, a property lost in
                // saving would go unnoticed, because the loaded copy would have the default
                // anyway.
                ASSERT_TRUE(property->SetText(field.otherText));
                EXPECT_EQ(property->GetText(), field.otherText);
            }
            written.push_back(property->GetText());
        }

        CMemoryStreamWriter binary;
        saved->SaveRaw(binary, *saved->GetRoot());
        CXMLNodeEx document;
        ASSERT_TRUE(saved->SaveToXml(document));
        CMemoryStreamWriter xmlText;
        document.WriteXML(&xmlText);
        // Both forms were written from the same object, and each is read into a new hierarchy, so
        // nothing from the first load can help the second.
        for (const bool xml : {false, true}) {
            SCOPED_TRACE(xml ? "XML" : "binary");
            const auto target = CreateHierarchy(false, false);
            const ClearedOnExit clearTarget{target};
            if (xml) {
                CMemoryStreamReader reader(xmlText.GetBytes());
                const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
                ASSERT_TRUE(node);
                ASSERT_TRUE(target->LoadFromXml(*node));
            } else {
                CMemoryStreamReader reader(binary.GetBytes());
                ASSERT_TRUE(target->LoadRaw(reader));
            }
            const auto copy = target->FindObjectByPath("Saved");
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetClassName(), surface.className);
            for (std::size_t i = 0; i < surface.fields.size(); ++i) {
                const auto property = copy->FindProperty(surface.fields[i].name, "");
                ASSERT_TRUE(property);
                // Streamed with the field name, as the trace here names the class and the form but
                // not the field.
                EXPECT_EQ(property->GetText(), written[i]) << surface.fields[i].name;
            }
        }
    }
}

// Written by hand, in the form a scene file holds its objects.
constexpr const char* kHandWrittenScene = R"(<HIERARCHY>
  <OBJECT CLASSNAME="CHierarchyRoot" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:1" NAME="root">
    <OBJECT CLASSNAME="CPanel" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:2" NAME="Door"/>
    <OBJECT CLASSNAME="CGameObject" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:3" NAME="Lamp"/>
    <OBJECT CLASSNAME="CShowAction" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:4" NAME="Show door">
      <SCHEMA>
        <PROPERTY NAME="Target">2718281828:4590:4523:53:60:28:74:71:78:1:2</PROPERTY>
        <PROPERTY NAME="Do fade">1</PROPERTY>
        <PROPERTY NAME="Fade time">0.5</PROPERTY>
      </SCHEMA>
    </OBJECT>
    <OBJECT CLASSNAME="CToggleGlimmeringAction" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:5" NAME="No glimmer">
      <SCHEMA>
        <PROPERTY NAME="Target Object">2718281828:4590:4523:53:60:28:74:71:78:1:3</PROPERTY>
      </SCHEMA>
    </OBJECT>
    <OBJECT CLASSNAME="CMoveObjectAction" GUID="2718281828:4590:4523:53:60:28:74:71:78:1:6" NAME="Door to front">
      <SCHEMA>
        <PROPERTY NAME="Target">2718281828:4590:4523:53:60:28:74:71:78:1:2</PROPERTY>
        <PROPERTY NAME="Moves Count">9</PROPERTY>
      </SCHEMA>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
)";

TEST_F(ObjectStateActionsTest, HandWrittenSceneRunsItsActions) {
    const std::string text = kHandWrittenScene;
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(hierarchy->LoadFromXml(*node));
    const auto door = DynamicCast<CPanel>(hierarchy->FindObjectByPath("Door"));
    const auto lamp = DynamicCast<CGameObject>(hierarchy->FindObjectByPath("Lamp"));
    const auto show = DynamicCast<CShowAction>(hierarchy->FindObjectByPath("Show door"));
    // A cast gives null both for an object that was not found and for one of another class, so
    // this single check covers either failure.
    ASSERT_TRUE(door && lamp && show);
    EXPECT_EQ(show->fadeTime, 0.5f);
    // The door has to be hidden first, or showing it would prove nothing.
    door->Hide();

    EXPECT_TRUE(show->Run());
    EXPECT_TRUE(door->IsFading());
    // Enough frames for the fade time of 0.5 to pass; the door must then be visible and fully
    // opaque.
    RunFrames(32);
    EXPECT_TRUE(door->IsVisible());
    EXPECT_EQ(door->GetColor().a, 1.0f);

    // The scene leaves out "Enable Glimmering", so the default of a new action applies and
    // glimmering becomes forbidden.
    EXPECT_TRUE(DynamicCast<CActionLogic>(hierarchy->FindObjectByPath("No glimmer"))->Run());
    EXPECT_TRUE(lamp->IsGlimmerForbidden());
    // The door is listed first of five objects under the root. Nine moves are more than the four
    // places behind it, so it stops as the last child.
    EXPECT_TRUE(DynamicCast<CActionLogic>(hierarchy->FindObjectByPath("Door to front"))->Run());
    EXPECT_EQ(door->GetParent()->GetChildren().back(), door.get());
}

} // namespace
} // namespace object_state_actions
} // namespace Velto::Test
