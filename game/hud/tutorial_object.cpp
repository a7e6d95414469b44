/*
 * Runs the steps of an in-game tutorial. A step waits in Update until its conditions hold; TryShow
 * then fades it in or, when tutorials are off and it is not compulsory, marks it finished unseen.
 * Activate fills the step's level of the shared input filter, denying widgets as a class and
 * admitting the targets and a few controls, and connects clicks back to the step. Deactivate
 * undoes this after the fade-out or when the scene is left. CProject holds the step being shown,
 * which keeps others waiting. The derived classes also listen to input, for gestures or for taps
 * off the targets.
 */
#include "game/hud/tutorial_object.h"

#include "core/engine_core_access.h"
#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "game/effects/tutorial_skip.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hud/hud.h"
#include "game/inventory/item_v2_peers.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/zoom/ho_instance_peers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_owner.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"
#include "widgets/checkbox.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CTutorialObject, CWidget, "CTutorialObject", 0);
VELTO_RTTI_CLASS(CGestureTutorialObject, CTutorialObject, "CGestureTutorialObject", 0);
VELTO_RTTI_CLASS(CLocationSwitcherTutorialObject, CTutorialObject, "CLocationSwitcherTutorialObject", 0);

namespace {

constexpr const char* kActivateConditions = "Activate Conditions";
// Asked every frame of a waiting step: a name longer than the short-string buffer is made once.
const std::string& ActivateConditionsName() {
    static const std::string name(kActivateConditions);
    return name;
}
constexpr const char* kTargetsName = "Targets";
// This name and the next serve both to register the functions and to connect triggers to them, so
// the two uses have to agree.
constexpr const char* kTargetClicked = "TargetClicked";
constexpr const char* kSkipTutorial = "SkipTutorial";
constexpr float kTutorialZoomSeconds = 1.0f;

std::shared_ptr<IWidgetsInputManager> TutorialInputManager() { return GetEngineWidgetsInputManager(); }

// Null when there is no input manager; a step can then still be shown, but input is not
// restricted.
IActiveWidgetsFilter* TutorialFilter() {
    const std::shared_ptr<IWidgetsInputManager> manager = TutorialInputManager();
    return manager ? &manager->GetFilter() : nullptr;
}

// A second-system item stands for its instance's widget, never made here: the object itself
// when it is an instance, else the first instance under the definition.
std::shared_ptr<CHierarchyObject> ItemWidgetOf(const std::shared_ptr<CHierarchyObject>& object) {
    if (auto* instance = dynamic_cast<IItemV2InstancePeer*>(object.get()))
        return instance->GetItemWidget(false);
    for (CHierarchyObject* child : object->GetChildren())
        if (auto* instance = dynamic_cast<IItemV2InstancePeer*>(child))
            return instance->GetItemWidget(false);
    // No instance means no widget, and CollectTargets drops the entry.
    return nullptr;
}

// The class is looked up by name; while it is not registered, nothing counts as a definition.
bool IsItemDefinition(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CClassTypeInfo> definition = FindClass("CItemV2Def");
    return definition && object->IsKindOf(definition.get());
}

} // namespace

// Without an active profile tutorials count as off, which leaves only compulsory steps to be
// shown.
bool IsTutorialEnabled() {
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    return profile && profile->IsTutorialEnabled();
}

// ---- CTutorialObject ----

bool CTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTutorialObject;
    bool ok = true;
    // Numbered from 1, as TargetClicked builds the same names from a zero-based index plus 1.
    for (std::size_t i = 1; i <= kMaxClickTargets; ++i)
        ok = AddActionGroupField(classInfo, "Events", "OnClickTarget" + std::to_string(i)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        ok = classInfo->AddField(flags != 0 ? ApplyFieldFlags(field, flags) : field) != nullptr && ok;
    };
    add(CreateReferenceVectorField<CHierarchyObject>("", kTargetsName, VELTO_FIELD_OFFSET(C, targets)));
    add(CreateBoolField("", "Compulsory", VELTO_FIELD_OFFSET(C, compulsory)));
    add(CreateReferenceField<CWidget>("", "Skip button", VELTO_FIELD_OFFSET(C, skipButton)));
    add(CreateBoolField("", "All conditions must be true", VELTO_FIELD_OFFSET(C, allConditionsMustBeTrue)));
    add(CreateFloatField("", "Fade Time", VELTO_FIELD_OFFSET(C, fadeTime)));
    add(CreateBoolField("", "HO labels are targets", VELTO_FIELD_OFFSET(C, hoLabelsAreTargets)));
    add(CreateReferenceField<CZoomingRectangle>("", "ZoomingRectangle for tutorial",
                                                VELTO_FIELD_OFFSET(C, zoomingRectangle)));
    add(CreateBoolField("", "Tutorial finished", VELTO_FIELD_OFFSET(C, tutorialFinished)), kFieldFlagReported);
    for (const char* event : {"OnShow", "OnHide", "OnCommit", "OnRollBack"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = AddConditionGroupField(classInfo, kActivateConditions) != nullptr && ok;
    // The connected forms first: "OnClick" carries the click point, "OnCheckboxToggled" the
    // ticked state; the plain forms last, so that a call by name finds them.
    ok = classInfo->AddFunction(MakeFunctionDef(kTargetClicked, &C::TargetClickedAt)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kSkipTutorial, &C::SkipTutorialAt)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kSkipTutorial, &C::SkipTutorialToggled)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kTargetClicked, &C::TargetClicked)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kSkipTutorial, &C::SkipTutorial)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetTutorialAsNotCompulsory", &C::SetTutorialAsNotCompulsory)) !=
             nullptr &&
         ok;
    return ok;
}

CTutorialObject::CTutorialObject() = default;

CTutorialObject::~CTutorialObject() = default;

// A step outside any hierarchy counts as running in the game.
bool CTutorialObject::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

std::shared_ptr<CClassField> CTutorialObject::FindLegacyField(const std::string& name, const std::string& group,
                                                              bool& outWhole) const {
    // "Target1" to "Target8" of old projects append to "Targets" in their order.
    constexpr std::string_view kOld = "Target";
    // One digit from 1 to 8 has to follow the word: "Target3" matches, while "Targets", "Target9"
    // and "Target12" go on to the base class.
    if (group.empty() && name.size() == kOld.size() + 1 && name.compare(0, kOld.size(), kOld) == 0 &&
        name.back() >= '1' && name.back() <= '8') {
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField(kTargetsName);
    }
    return CWidget::FindLegacyField(name, group, outWhole);
}

void CTutorialObject::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // For an object being loaded this is left to OnLoaded.
    if (!createdWhileLoading)
        SetNoInput(true);
}

void CTutorialObject::OnLoaded() {
    CWidget::OnLoaded();
    // The step itself never takes input; only what it admits does.
    SetNoInput(true);
}

// A step that was on screen when its scene was left is still shown on return, but OnLeave took its
// filter entry and connections away, so they are set up again. The step does not fade in again and
// "OnShow" does not run.
void CTutorialObject::OnEnter() {
    CWidget::OnEnter();
    if (IsShown())
        Activate();
}

void CTutorialObject::OnLeave() {
    // Done even though the step stays shown: its filter entry would otherwise go on blocking
    // widgets in the next scene.
    if (IsShown())
        Deactivate();
    CWidget::OnLeave();
}

void CTutorialObject::Update(float seconds) {
    CWidget::Update(seconds);
    // A finished step is not considered again, and one already shown has nothing to wait for. The
    // conditions are asked last, after the cheaper tests.
    if (IsEditorHierarchy() || tutorialFinished || IsShown())
        return;
    // One step at a time: while another one is registered as shown, this one waits without asking
    // its conditions. Deactivate frees the place.
    if (const std::shared_ptr<CHierarchyObject> current = CProject::GetShownTutorial(); current && current.get() != this)
        return;
    if (CheckConditionGroup(ActivateConditionsName(), allConditionsMustBeTrue ? 1 : 0))
        TryShow();
}

// Compulsory overrides the player's setting, so such a step appears even with tutorials switched
// off.
bool CTutorialObject::ShouldShow() const { return IsTutorialEnabled() || compulsory; }

void CTutorialObject::TryShow() {
    if (IsShown())
        return;
    // A step whose conditions hold during a fade between scenes waits for the switch to end
    // instead of being marked finished for good.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()); hooks != nullptr && hooks->IsSwitchPending())
        return;
    // Marking the step finished stops Update from asking again on every frame. The player sees
    // nothing and "OnShow" does not run.
    if (!ShouldShow()) {
        tutorialFinished = true;
        ZoomToTutorialRectangle(false);
        return;
    }
    // The actions run last, when the filter entry and the connections are in place, so what they
    // do meets the step fully set up.
    FadeIn(fadeTime);
    Activate();
    RunEventActions("OnShow");
}

// Runs both for a step that has just been shown and for one whose scene is entered again. Targets
// and skip button are connected even without a filter.
void CTutorialObject::Activate() {
    IActiveWidgetsFilter* filter = TutorialFilter();
    if (filter != nullptr) {
        // Emptied first, so a second activation does not build on the entries of an earlier one.
        // The class-wide denial then covers widgets in general, and the objects admitted below are
        // the exceptions to it.
        filter->ClearEntry(kFilterLevel);
        filter->AddDeniedClass("CWidget", kFilterLevel);
    }
    for (const std::shared_ptr<CWidget>& target : CollectTargets()) {
        if (filter != nullptr)
            filter->AddAllowedObject(target.get(), kFilterLevel);
        ConnectTarget(target);
    }
    if (filter != nullptr) {
        // The step's own widgets, such as its texts and buttons, would fall under the denial too.
        const std::shared_ptr<CHierarchyObjectCollection> own = CollectDescendantsOfClass(CWidget::StaticClassInfo());
        if (own)
            for (std::size_t i = 0; i < own->GetCount(); ++i)
                filter->AddAllowedObject(own->GetItem(i).get(), kFilterLevel);
        // The menu button stays usable, so a step does not shut the player off from the menu.
        if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            if (const std::shared_ptr<CWidget> menu = hud->GetMenuButton())
                filter->AddAllowedObject(menu.get(), kFilterLevel);
        // These labels belong to the hidden-object scene being played, not to the target list, so
        // its instance is asked to admit them. Without an active inventory or a current instance
        // nothing is added.
        if (hoLabelsAreTargets)
            if (const std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveHOInventory())
                if (const std::shared_ptr<CHierarchyObject> instance = inventory->GetCurrentInstance())
                    if (auto* peer = dynamic_cast<IHOInstancePeer*>(instance.get()))
                        peer->AdmitItemLabels(*filter, kFilterLevel);
    }
    if (const std::shared_ptr<CWidget> skip = skipButton.Lock()) {
        if (filter != nullptr) {
            // The skip button may lie outside the step's own tree, so it is admitted by itself; it
            // is also entered as gesture-free at the same level.
            filter->AddAllowedObject(skip.get(), kFilterLevel);
            filter->AddGestureFreeObject(skip.get(), kFilterLevel);
        }
        ConnectSkipButton(skip);
    }
    // From here on the other steps see this one in CProject and wait.
    CProject::SetShownTutorial(GetSelf());
    ZoomToTutorialRectangle(true);
}

void CTutorialObject::ConnectSkipButton(const std::shared_ptr<CWidget>& button) {
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    if (!self)
        return;
    // A checkbox reports through its toggle and other widgets through a click. Both lead to the
    // same function name, whose registered forms take either the point or the ticked state.
    if (DynamicCast<CCheckbox>(button))
        button->ConnectTriggerOnce("OnCheckboxToggled", self, kSkipTutorial, false);
    else
        button->ConnectTriggerOnce("OnClick", self, kSkipTutorial, false);
}

void CTutorialObject::ConnectTarget(const std::shared_ptr<CWidget>& target) {
    if (const auto self = std::static_pointer_cast<CRttiClass>(GetSelf()))
        target->ConnectTriggerOnce("OnClick", self, kTargetClicked, false);
}

// Turns the entries into the widgets that really take the click, in list order. Entries that are
// gone or have no widget are left out, and the numbers of "OnClickTarget" count what remains: if
// the second of three entries yields nothing, the third answers as number 2.
std::vector<std::shared_ptr<CWidget>> CTutorialObject::CollectTargets() const {
    std::vector<std::shared_ptr<CWidget>> collected;
    for (const reference_ptr<CHierarchyObject>& entry : targets) {
        std::shared_ptr<CHierarchyObject> object = entry.Lock();
        if (!object)
            continue;
        // A definition or an instance is no widget to click on; its item widget stands in for it.
        if (IsItemDefinition(object) || dynamic_cast<IItemV2InstancePeer*>(object.get()) != nullptr)
            object = ItemWidgetOf(object);
        std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object);
        if (!widget)
            continue;
        // A widget that hands its role to a delegate is replaced by it; when the delegate is
        // missing, the widget itself stays.
        if (widget->HasDelegateWidget())
            if (std::shared_ptr<CWidget> delegate = widget->GetDelegateWidget())
                widget = std::move(delegate);
        collected.push_back(std::move(widget));
    }
    return collected;
}

void CTutorialObject::TargetClicked(std::shared_ptr<CHierarchyObject> sender) {
    if (!sender)
        return;
    const std::vector<std::shared_ptr<CWidget>> collected = CollectTargets();
    // The sender has to be one of the collected widgets. The first match counts, so a widget
    // listed twice answers under its lower number.
    const auto found = std::find_if(collected.begin(), collected.end(),
                                    [&](const std::shared_ptr<CWidget>& widget) { return widget == sender; });
    if (found == collected.end())
        return;
    const auto index = static_cast<std::size_t>(found - collected.begin());
    // A third widget has index 2 and runs "OnClickTarget3". Events exist only up to
    // kMaxClickTargets, so clicks on targets beyond that run none.
    if (index < kMaxClickTargets)
        RunEventActions("OnClickTarget" + std::to_string(index + 1));
}

// The click point is dropped. A sender of another kind becomes null here, which TargetClicked
// ignores.
void CTutorialObject::TargetClickedAt(const SEventCallInfo& info, vec2) {
    TargetClicked(DynamicCast<CHierarchyObject>(info.sender));
}

void CTutorialObject::SkipTutorial(std::shared_ptr<CHierarchyObject> sender) {
    // The qualified name reaches the free function; unqualified, the call would find this class's
    // own member.
    Velto::SkipTutorial(*this, GetFullPath(), sender);
}

void CTutorialObject::SkipTutorialAt(const SEventCallInfo& info, vec2) {
    SkipTutorial(DynamicCast<CHierarchyObject>(info.sender));
}

void CTutorialObject::SkipTutorialToggled(const SEventCallInfo& info, bool) {
    SkipTutorial(DynamicCast<CHierarchyObject>(info.sender));
}

void CTutorialObject::ReleaseTargets() {
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    if (!self)
        return;
    for (const std::shared_ptr<CWidget>& target : CollectTargets())
        target->DisconnectTrigger("OnClick", self, kTargetClicked);
    if (const std::shared_ptr<CWidget> skip = skipButton.Lock()) {
        // Both triggers are disconnected without asking which kind of widget the button is.
        skip->DisconnectTrigger("OnClick", self, kSkipTutorial);
        skip->DisconnectTrigger("OnCheckboxToggled", self, kSkipTutorial);
    }
}

// The clicks are disconnected at once, while the filter entry stays until FadeOutFinished calls
// Deactivate, so other widgets remain blocked during the fade. With finish false the step is not
// marked as done, and Update can show it again once its conditions hold.
void CTutorialObject::Close(bool finish) {
    ReleaseTargets();
    if (IsShown())
        FadeOut(fadeTime);
    if (finish) {
        tutorialFinished = true;
        ZoomToTutorialRectangle(false);
    }
}

void CTutorialObject::Deactivate() {
    ReleaseTargets();
    // The place is given up only if this step holds it; another step that has taken it in the
    // meantime keeps it.
    if (const std::shared_ptr<CHierarchyObject> current = CProject::GetShownTutorial(); current.get() == this)
        CProject::SetShownTutorial(nullptr);
    if (IActiveWidgetsFilter* filter = TutorialFilter())
        filter->ClearEntry(kFilterLevel);
}

// Deactivate comes before the events, so the actions of "OnHide" run with the filter entry gone
// and the place in CProject free. "OnHide" runs either way; tutorialFinished then decides between
// "OnCommit" and "OnRollBack".
void CTutorialObject::FadeOutFinished() {
    CWidget::FadeOutFinished();
    Deactivate();
    RunEventActions("OnHide");
    RunEventActions(tutorialFinished ? "OnCommit" : "OnRollBack");
}

// Switching off hands the scene a null rectangle with the same duration. A step without a
// rectangle, or with one whose scene is not a 2D scene, leaves the zoom alone.
void CTutorialObject::ZoomToTutorialRectangle(bool on) {
    const std::shared_ptr<CZoomingRectangle> rectangle = zoomingRectangle.Lock();
    if (!rectangle)
        return;
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(rectangle->GetScene());
    if (scene)
        scene->SetZoomingRectangle(on ? rectangle : nullptr, kTutorialZoomSeconds);
}

// ---- CGestureTutorialObject ----

bool CGestureTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGestureTutorialObject;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(ApplyFieldFlags(CreateVectorField<std::int32_t>("", "Gesture Names",
                                                                                  VELTO_FIELD_OFFSET(C, gestureNames)),
                                                  kFieldFlag40)) != nullptr;
    ok = classInfo->AddField(
             ApplyFieldFlags(CreateIntField("", "Pinch Type", VELTO_FIELD_OFFSET(C, pinchType)), kFieldFlag40)) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(SetFieldDescription(
             CreateReferenceVectorField<CWidget>("", "Excluded Objects", VELTO_FIELD_OFFSET(C, excludedObjects)),
             "Objects which should process all gestures during tutorial")) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", "OnGestureRecognized") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(SetFieldDescription(
             CreateBoolField("", "Block If Dialog Opened", VELTO_FIELD_OFFSET(C, blockIfDialogOpened)),
             "If set to true gesture tutorial will not react on any events when any dialog is opened")) != nullptr &&
         ok;
    return ok;
}

bool CGestureTutorialObject::ApplyUnknownProperty(const std::string& name, const std::string& group,
                                                  const std::string& text) {
    // Old projects named one gesture.
    if (group.empty() && name == "Gesturename") {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // "5" gives a list holding just 5. Text that does not start with a number leaves the list
        // as it was, yet the property still counts as handled.
        if (end != text.c_str())
            gestureNames = {static_cast<std::int32_t>(value)};
        return true;
    }
    return CTutorialObject::ApplyUnknownProperty(name, group, text);
}

bool CGestureTutorialObject::Lists(std::int32_t kind) const {
    return std::find(gestureNames.begin(), gestureNames.end(), kind) != gestureNames.end();
}

void CGestureTutorialObject::Activate() {
    // The base goes first, because it empties the filter level that the gesture kinds and excluded
    // objects are then written to.
    CTutorialObject::Activate();
    std::set<std::int32_t> kinds;
    // The listener is given kinds only when the step has no targets, and the grab is left out of
    // them. The filter below gets the full list: with no targets and the grab and tap listed, the
    // listener gets the tap and the filter both.
    if (targets.empty())
        for (const std::int32_t kind : gestureNames)
            if (kind != kGestureGrab)
                kinds.insert(kind);
    if (const std::shared_ptr<IWidgetsInputManager> manager = TutorialInputManager()) {
        // The flag keeps a repeated activation from adding the step as a listener twice.
        if (!listening_) {
            manager->AddInputListener(GetSelf(), kinds);
            listening_ = true;
        }
        kinds.insert(gestureNames.begin(), gestureNames.end());
        IActiveWidgetsFilter& filter = manager->GetFilter();
        filter.SetGestureKinds(kinds, kFilterLevel);
        // These widgets are admitted like targets and entered as gesture-free, but they are not
        // connected, so using them does not count for the step.
        for (const reference_ptr<CWidget>& entry : excludedObjects)
            if (const std::shared_ptr<CWidget> excluded = entry.Lock()) {
                filter.AddAllowedObject(excluded.get(), kFilterLevel);
                filter.AddGestureFreeObject(excluded.get(), kFilterLevel);
            }
    }
}

void CGestureTutorialObject::Deactivate() {
    if (listening_) {
        if (const std::shared_ptr<IWidgetsInputManager> manager = TutorialInputManager())
            manager->RemoveInputListener(this);
        // Cleared even when the manager is already gone, so that a later activation registers
        // again.
        listening_ = false;
    }
    CTutorialObject::Deactivate();
}

// A listed gesture counts at its end, except that a pinch must also fit pinchType: 0 takes either
// direction, 1 a scale above 1, 2 a scale below 1. A pinch ending at 1.2 passes for 0 and 1; one
// ending at exactly 1 passes for 0 only.
bool CGestureTutorialObject::EndCounts(std::int32_t kind, float scale) const {
    if (!Lists(kind))
        return false;
    return kind != kPinch || pinchType == 0 || (pinchType == 1 && scale > 1.0f) || (pinchType == 2 && scale < 1.0f);
}

void CGestureTutorialObject::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget,
                                                 const SGestureEventInfo& event) {
    if (Lists(event.kind))
        HandleGesture(widget);
}

void CGestureTutorialObject::OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget,
                                            const SGestureEventInfo& event) {
    // The cast relies on events of kind kPinch being pinch events, so the kind is tested first.
    // For others the scale is a filler that EndCounts does not read.
    const float scale = event.kind == kPinch ? static_cast<const SPinchGestureEventInfo&>(event).scale : 1.0f;
    if (EndCounts(event.kind, scale))
        HandleGesture(widget);
}

void CGestureTutorialObject::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget,
                                                const SGestureEventInfo& event) {
    // A cancelled pinch is judged by its scale like a completed one; other cancelled gestures are
    // ignored.
    if (event.kind == kPinch)
        OnGestureEnded(widget, event);
}

void CGestureTutorialObject::OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2&) {
    if (Lists(kGestureTap))
        HandleGesture(widget);
}

void CGestureTutorialObject::HandleGesture(const std::shared_ptr<CHierarchyObject>& widget) {
    // With the option set, a gesture made while a dialog is on top runs no events at all.
    if (blockIfDialogOpened)
        if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->GetTopDialog())
            return;
    // A step without targets accepts a gesture that hit no widget. One that did hit a widget fails
    // the search below, since none_of is true for an empty list.
    if (targets.empty() && !widget) {
        RunEventActions("OnGestureRecognized");
        return;
    }
    if (!widget)
        return;
    const std::vector<std::shared_ptr<CWidget>> collected = CollectTargets();
    if (std::none_of(collected.begin(), collected.end(),
                     [&](const std::shared_ptr<CWidget>& target) { return target == widget; }))
        return;
    // The numbered target event runs before the general one.
    TargetClicked(widget);
    RunEventActions("OnGestureRecognized");
}

// ---- CLocationSwitcherTutorialObject ----

bool CLocationSwitcherTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddActionGroupField(classInfo, "Events", "On Miss Tap") != nullptr;
}

void CLocationSwitcherTutorialObject::Activate() {
    CTutorialObject::Activate();
    // The step listens without naming any gesture kinds, and the flag keeps it from being added
    // twice.
    if (!listening_)
        if (const std::shared_ptr<IWidgetsInputManager> manager = TutorialInputManager()) {
            manager->AddInputListener(GetSelf(), {});
            listening_ = true;
        }
}

void CLocationSwitcherTutorialObject::Deactivate() {
    CTutorialObject::Deactivate();
    if (listening_) {
        if (const std::shared_ptr<IWidgetsInputManager> manager = TutorialInputManager())
            manager->RemoveInputListener(this);
        listening_ = false;
    }
}

// A tap on no widget counts as a miss, as does one on a widget that is not listed. No state is
// kept between calls, so each report that misses runs the actions.
void CLocationSwitcherTutorialObject::MissTap(const std::shared_ptr<CHierarchyObject>& widget) {
    // The entries as they stand, without the item or delegate substitution.
    if (widget)
        for (const reference_ptr<CHierarchyObject>& entry : targets)
            if (entry.Lock() == widget)
                return;
    RunEventActions("On Miss Tap");
}

void CLocationSwitcherTutorialObject::OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2&) {
    MissTap(widget);
}

// The beginning of a gesture is judged like a tap: on a listed target nothing happens, elsewhere
// the miss actions run.
void CLocationSwitcherTutorialObject::OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget,
                                                     const SGestureEventInfo&) {
    MissTap(widget);
}

void CLocationSwitcherTutorialObject::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget,
                                                          const SGestureEventInfo&) {
    MissTap(widget);
}

} // namespace Velto
