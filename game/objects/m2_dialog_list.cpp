/*
 * Runs a talk made of clickable options and answers the hint system for it. Opening and closing
 * both recompute which options are available, change the visible state and then run events chosen
 * by the number of unclicked ones. Hints rest on probing: an option's events run in action probe
 * mode, and the option counts if progress was found. The hint hook, created on the list's first
 * load, passes each request on to the list, whose Complete plays the talk forward one step per
 * call.
 */
#include "game/objects/m2_dialog_list.h"

#include "game/objects/game_services.h"
#include "core/log.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/action_probe.h"
#include "scripting/group_condition.h"

namespace Velto {

VELTO_RTTI_CLASS(CM2DialogOption, CImageButton, "CM2DialogOption", 0);
VELTO_RTTI_CLASS(CM2DialogList, CPanel, "CM2DialogList", 0);
VELTO_RTTI_CLASS(CM2DialogListHintHook, CHintLogicObjectHook, "CM2DialogListHintHook", 0);

namespace {

// Points the hint system at the object; false without either.
bool PointHintAt(const std::shared_ptr<CWidget>& widget) {
    IHintService* hints = GetHintService();
    if (!widget || hints == nullptr)
        return false;
    // The hint gets a single point, the widget's absolute position.
    hints->ShowHintAtPoints({widget->GetPositionAbsolute()}, vec2{});
    return true;
}

} // namespace

// Options.

bool CM2DialogOption::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CM2DialogOption;
    bool ok = classInfo->AddField(CreateBoolField("", "Is GPA", VELTO_FIELD_OFFSET(C, isGpa))) != nullptr;
    ok = AddConditionGroupField(classInfo) != nullptr && ok;
    ok = classInfo->AddField(CreateFlagField("", "All Conditions Must Be True", VELTO_FIELD_OFFSET(C, objectFlags_),
                                             kAllConditionsMustBeTrue)) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Has Been Clicked", VELTO_FIELD_OFFSET(C, hasBeenClicked))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", "OnFirstClick") != nullptr && ok;
    return AddActionGroupField(classInfo, "Events", "OnOtherClick") != nullptr && ok;
}

CM2DialogOption::CM2DialogOption() = default;

CM2DialogOption::~CM2DialogOption() = default;

void CM2DialogOption::MouseClick(std::int32_t button, const vec2& position) {
    // Buttons 0, 1 and 2 count as clicks; -1 or 3 is dropped before the base button hears of it.
    if (button < 0 || button > 2)
        return;
    // The click's actions may delete the option, and Click still writes hasBeenClicked after them.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CImageButton::MouseClick(button, position);
    Click();
}

void CM2DialogOption::Click() {
    // The first click runs "OnFirstClick" and each later one "OnOtherClick". The flag changes only
    // after the actions, so while "OnFirstClick" runs the option still counts as unclicked.
    RunEventActions(hasBeenClicked ? "OnOtherClick" : "OnFirstClick");
    hasBeenClicked = true;
}

bool CM2DialogOption::ConditionsHold() {
    return CheckConditionGroup("Conditions", (objectFlags_ & kAllConditionsMustBeTrue) != 0 ? 1 : 0);
}

bool CM2DialogOption::WouldProgress() {
    if (!available)
        return false;
    // Remembers whether a probe was already under way, so that the mode is switched off at the end
    // only if it was switched on here.
    const bool wasOff = !IsActionProbeMode();
    // Clears an earlier result, so the answer belongs to this option alone.
    ResetActionProbe();
    SetActionProbeMode(true);
    if (!hasBeenClicked)
        RunEventActions("OnFirstClick");
    // An unclicked option is probed with both events, the same pair Complete plays for it.
    // hasBeenClicked itself is not changed.
    RunEventActions("OnOtherClick");
    const bool progress = WasProgressFoundInProbe();
    if (wasOff)
        SetActionProbeMode(false);
    ResetActionProbe();
    return progress;
}

// Unlike WouldProgress, this neither clears an older result first nor keeps a probe mode that was
// already on. Callers must therefore check that no probe is running and no progress is recorded,
// as ShowHintIfProgress and Complete do.
bool CM2DialogOption::ProbeClick() {
    SetActionProbeMode(true);
    if (!hasBeenClicked)
        RunEventActions("OnFirstClick");
    RunEventActions("OnOtherClick");
    const bool progress = WasProgressFoundInProbe();
    SetActionProbeMode(false);
    ResetActionProbe();
    return progress;
}

bool CM2DialogOption::ShowHintIfProgress() {
    if (!available || IsActionProbeMode() || WasProgressFoundInProbe())
        return false;
    if (!ProbeClick())
        return false;
    return PointHintAt(std::static_pointer_cast<CWidget>(GetSelf()));
}

// The list.

bool CM2DialogList::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CM2DialogList;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        // "ok" comes last, so a failed field does not keep the later ones from being added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    add(CreateBoolField("", "Autostart One", VELTO_FIELD_OFFSET(C, autostartOne)));
    add(CreateReferenceField<CWidget>("", "Open Widget", VELTO_FIELD_OFFSET(C, openWidget)));
    add(CreateReferenceField<CWidget>("", "Close Widget", VELTO_FIELD_OFFSET(C, closeWidget)));
    add(CreateBoolField("", "Opened", VELTO_FIELD_OFFSET(C, opened)), kFieldFlagReported);
    add(CreateBoolField("", "FirstLoad", VELTO_FIELD_OFFSET(C, firstLoad)), kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef("OpenDialog", &C::OpenDialog)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("CloseDialog", &C::CloseDialog)) && ok;
    // "OnCloseAvaiable" is the stored name.
    for (const char* event :
         {"OnOpenNoAvailable", "OnCloseNoAvailable", "OnOpenAvailable", "OnCloseAvaiable", "OnOpen", "OnClose"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CM2DialogList::CM2DialogList() = default;

CM2DialogList::~CM2DialogList() = default;

void CM2DialogList::Destroy() {
    CPanel::Destroy();
    options_.clear();
}

void CM2DialogList::OnLoaded() {
    CPanel::OnLoaded();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    // Must come before CloseDialog below, which refreshes the options in this list.
    CollectOptions();
    if (!firstLoad) {
        // A talk left open when the game closed is over, as a chat is: no conversation
        // outlives the program, and the player opens it again by its widget.
        if (opened)
            CloseDialog();
        return;
    }
    // Saved with the scene: a later load neither hides the list again nor makes a second hook.
    SetVisible(false);
    firstLoad = false;
    const auto hook = DynamicCast<CM2DialogListHintHook>(hierarchy->NewObject(kHookName, "CM2DialogListHintHook", GetSelf()));
    // The hook's hint methods return false as long as this reference is not set.
    if (hook)
        hook->dialogList = std::static_pointer_cast<CM2DialogList>(GetSelf());
}

void CM2DialogList::WarnOfDataMistakes() const {
    // One way to end the talk is enough: a close widget, or a call of "CloseDialog" somewhere in
    // the tree.
    if (!closeWidget.IsNull() || TreeCallsFunction(*this, "CloseDialog"))
        return;
    VELTO_LOG(LogWarning,
              "%s: the talk has no \"Close Widget\" and nothing in its scene calls its \"CloseDialog\": once open, "
              "no click ends it",
              DataPlaceOf(*this).c_str());
}

void CM2DialogList::CollectOptions() {
    // Emptied first, so collecting again leaves no duplicates; if nothing is found the list stays
    // empty.
    options_.clear();
    const std::shared_ptr<CHierarchyObjectCollection> found = CollectDescendantsOfClass(CM2DialogOption::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (auto option = DynamicCast<CM2DialogOption>(object))
            options_.push_back(std::move(option));
}

std::shared_ptr<CM2DialogOption> CM2DialogList::GetSingleOption() const { return singleOption_.Lock(); }

// Example: A was clicked, B is new and its conditions hold, C is new and its conditions fail. A
// and B are shown, C is hidden, the count is 1 and the single option is B. If C held too, the
// count would be 2 and the single option still B, the first in order, so a set singleOption_ alone
// does not prove there is just one.
void CM2DialogList::RefreshOptions() {
    availableCount_ = 0;
    singleOption_ = reference_ptr<CM2DialogOption>();
    for (const std::shared_ptr<CM2DialogOption>& option : options_) {
        // A clicked option stays, whatever its conditions say now.
        option->available = option->hasBeenClicked || option->ConditionsHold();
        option->SetVisible(option->available);
        if (option->available && !option->hasBeenClicked) {
            if (singleOption_.IsNull())
                singleOption_ = option;
            ++availableCount_;
        }
    }
}

// Two or more new options run the first event and none runs the second. Exactly one runs neither,
// which leaves that case to the autostart in OpenDialog.
void CM2DialogList::RunCountEvent(const char* available, const char* noneAvailable) {
    if (availableCount_ >= 2)
        RunEventActions(available);
    else if (availableCount_ == 0)
        RunEventActions(noneAvailable);
}

void CM2DialogList::OpenDialog() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RefreshOptions();
    SetVisible(true);
    opened = true;
    // The state is complete before the events run, so their actions find the list open and the
    // options refreshed.
    RunEventActions("OnOpen");
    RunCountEvent("OnOpenAvailable", "OnOpenNoAvailable");
    if (autostartOne && availableCount_ == 1)
        if (const std::shared_ptr<CM2DialogOption> single = GetSingleOption())
            single->Click();
}

void CM2DialogList::CloseDialog() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Counted again, because clicks made during the talk have lowered the number of new options
    // since it was opened.
    RefreshOptions();
    SetVisible(false);
    opened = false;
    RunEventActions("OnClose");
    RunCountEvent("OnCloseAvaiable", "OnCloseNoAvailable");
}

bool CM2DialogList::HasHint() {
    // An open list reports a hint without probing; ShowHint then looks for an option and falls
    // back to the close widget.
    if (opened)
        return true;
    const std::shared_ptr<CWidget> opener = openWidget.Lock();
    // A closed list can only be hinted at through its opener, so that must exist, take input and
    // be visible.
    if (!opener || opener->IsNoInput() || !opener->IsVisible())
        return false;
    // WouldProgress turns down unavailable options, so availability has to be current even though
    // the list is closed.
    RefreshOptions();
    // A new, available option marked isGpa is reason enough for a hint, without a probe.
    if (const std::shared_ptr<CM2DialogOption> single = GetSingleOption(); single && single->isGpa)
        return true;
    for (const std::shared_ptr<CM2DialogOption>& option : options_)
        if (option->WouldProgress())
            return true;
    return false;
}

bool CM2DialogList::ShowHint() {
    if (!opened)
        return PointHintAt(openWidget.Lock());
    // The first option whose probe finds progress gets the hint; availability is as the last
    // refresh left it.
    for (const std::shared_ptr<CM2DialogOption>& option : options_)
        if (option->ShowHintIfProgress())
            return true;
    return PointHintAt(closeWidget.Lock());
}

// Each call makes one step. With autostart off and one option that brings progress only once, the
// first call opens the list, the second plays the option and the third closes the list.
bool CM2DialogList::Complete() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!opened) {
        OpenDialog();
        return true;
    }
    // The options as they are now: the events may change the tree.
    const std::vector<std::shared_ptr<CM2DialogOption>> options = options_;
    for (const std::shared_ptr<CM2DialogOption>& option : options) {
        if (!option->available || IsActionProbeMode() || WasProgressFoundInProbe())
            continue;
        if (!option->ProbeClick())
            continue;
        // Played forward, an unclicked option runs both of its events.
        if (!option->hasBeenClicked)
            option->RunEventActions("OnFirstClick");
        // Set between the two events, so "OnOtherClick" already sees the option as clicked.
        option->hasBeenClicked = true;
        option->RunEventActions("OnOtherClick");
        return true;
    }
    CloseDialog();
    return true;
}

// The hook.

bool CM2DialogListHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The list sets this reference only on its first load, when it makes the hook, so later loads
    // rely on the field to bring it back.
    return ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CM2DialogList>(
                               "", "Dialog List", VELTO_FIELD_OFFSET(CM2DialogListHintHook, dialogList))),
                           kFieldFlagReported) != nullptr;
}

CM2DialogListHintHook::~CM2DialogListHintHook() = default;

std::shared_ptr<CM2DialogList> CM2DialogListHintHook::GetDialogList() const { return dialogList.Lock(); }

std::string CM2DialogListHintHook::GetTargetName() const {
    // The hook reports the list's name and path as its target, and the base class's own once the
    // list is gone.
    const std::shared_ptr<CM2DialogList> list = GetDialogList();
    return list ? list->GetName() : CHintLogicObjectHook::GetTargetName();
}

std::string CM2DialogListHintHook::GetTargetPath() const {
    const std::shared_ptr<CM2DialogList> list = GetDialogList();
    return list ? list->GetFullPath() : CHintLogicObjectHook::GetTargetPath();
}

bool CM2DialogListHintHook::HasHint() {
    const std::shared_ptr<CM2DialogList> list = GetDialogList();
    // Without a list there is no hint, and likewise nothing to complete or show.
    return list && list->HasHint();
}

bool CM2DialogListHintHook::Complete() {
    const std::shared_ptr<CM2DialogList> list = GetDialogList();
    return list && list->Complete();
}

bool CM2DialogListHintHook::ShowHint() {
    const std::shared_ptr<CM2DialogList> list = GetDialogList();
    return list && list->ShowHint();
}

} // namespace Velto
