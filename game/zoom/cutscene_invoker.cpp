/*
 * Plays a list of scenarios and panels one after another on top of the current scene. Init
 * collects the steps, Start changes the surroundings (zoom block, parent, HUD, input filter,
 * hints) and DoStart plays the step at currentStep_. An "OnEnd" trigger or a click leads to
 * StepForward, which goes on to the next step or, past the last one, to Finish and DoStop, where
 * the surroundings are put back. playing_ guards this path: Start sets it, Finish clears it, and
 * the skip loops run until it is false. The looped variant changes how clicks and skips treat
 * looping steps.
 */
#include "game/zoom/cutscene_invoker.h"

#include "core/clock.h"
#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "core/event_reporter_interface.h"
#include "game/project/project.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/zooming_rectangle.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CCutsceneInvoker, CWidget, "CCutsceneInvoker", 0);
VELTO_RTTI_CLASS(CCutsceneInvokerLooped, CCutsceneInvoker, "CCutsceneInvokerLooped", 0);

namespace {

using namespace AchievementCodes;

// Used both for the editor's class list in RegisterMembers and for the filter in Init, so what can
// be filed as a step and what is played as one stay the same.
constexpr const char* kStepActionClass = "CInvokeCutsceneAction";
constexpr const char* kScenarios = "Scenarios";
constexpr const char* kOnEnd = "OnEnd";
// Triggers name their handler by string, so this and kSkipCutscene must be registered as functions
// in RegisterMembers under the same text.
constexpr const char* kScenarioFinished = "ScenarioFinished";
constexpr const char* kSkipCutscene = "SkipCutscene";
constexpr const char* kOnClick = "OnClick";
constexpr float kZoomRectangleSeconds = 1.0f;

// Returns a borrowed pointer, or null when the core, the input or its widgets manager is missing;
// SetInputFilter then does nothing.
IActiveWidgetsFilter* InputFilter() {
    IKyve* core = GetEngineCore();
    IInput* input = core != nullptr ? core->GetInput().get() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input != nullptr ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

// The object a reference property of the step names; empty when unset or gone.
std::shared_ptr<CHierarchyObject> ReferencedObject(CHierarchyObject& step, const char* property) {
    // Steps are read by property name through reflection, so the names passed in have to match
    // those the step class registers; a wrong name reads as an unset reference.
    const std::shared_ptr<IProperty> field = step.FindProperty(property, "");
    KYVE_GUID guid{};
    if (!field || !field->GetGuid(guid))
        return nullptr;
    return DynamicCast<CHierarchyObject>(FindObjectByGuid(guid));
}

// A property that is missing or does not hold a bool reads as false.
bool BoolProperty(CHierarchyObject& step, const char* property) {
    const std::shared_ptr<IProperty> field = step.FindProperty(property, "");
    bool value = false;
    return field && field->GetBool(value) && value;
}

void ShowObject(const std::shared_ptr<CHierarchyObject>& object, bool show) {
    // The cast also yields null for an empty pointer, so callers may pass a HUD button without
    // testing it first.
    auto* visible = dynamic_cast<CVisibleObject*>(object.get());
    if (visible == nullptr)
        return;
    if (show)
        visible->ShowNow();
    else
        visible->Hide();
}

} // namespace

// Element.

CCutsceneElement::CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario, bool fullScreen)
    : panel_(std::move(panel)), scenario_(std::move(scenario)), fullScreen_(fullScreen) {}

CCutsceneElement::~CCutsceneElement() = default;

void CCutsceneElement::Play() {
    if (panel_)
        panel_->Play();
    if (scenario_)
        scenario_->Play();
}

// Connects one source only. With both a panel and a scenario connected, a step would report its
// end twice and the second report would step past the next one.
void CCutsceneElement::ConnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function) {
    if (panel_)
        panel_->ConnectTrigger(kOnEnd, target, function, false);
    else if (scenario_)
        scenario_->ConnectTrigger(kOnEnd, target, function, false);
}

// Tries both parts, so it need not know which of them ConnectEnd chose.
void CCutsceneElement::DisconnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function) {
    if (panel_)
        panel_->DisconnectTrigger(kOnEnd, target, function);
    if (scenario_)
        scenario_->DisconnectTrigger(kOnEnd, target, function);
}

// A step with two parts counts as playing until both have stopped.
bool CCutsceneElement::IsPlaying() const {
    return (panel_ && panel_->IsPlaying()) || (scenario_ && scenario_->IsPlaying());
}

void CCutsceneElement::Finish() {
    if (panel_)
        panel_->FinishAnimations();
    if (scenario_)
        scenario_->Rewind();
}

void CCutsceneElement::SetLooped(bool looped) {
    if (panel_)
        panel_->SetLooped(looped);
    if (scenario_)
        scenario_->SetAutoLoop(looped);
}

// One looping part is enough, since that part alone keeps the step from ending by itself.
bool CCutsceneElement::IsLooped() const {
    return (panel_ && panel_->IsLooped()) || (scenario_ && scenario_->IsAutoLoop());
}

bool CCutsceneElement::GetFullScreenKey(std::int32_t& outGfxParam, std::int32_t& outLayer) const {
    // A step with only a scenario has no key. With the limit at 0.99, a panel at alpha 0.98 is
    // refused and one at 0.995 accepted; on refusal the out parameters are left untouched.
    if (!fullScreen_ || !panel_ || !panel_->IsVisible() || panel_->GetColorAbsolute().a < CCutsceneInvoker::kOpaqueAlpha)
        return false;
    outGfxParam = panel_->GetGfxParam();
    outLayer = panel_->GetLayer();
    return true;
}

// Registration.

bool CCutsceneInvoker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCutsceneInvoker;
    CClassTypeInfo::BeginGroup("");
    // The field has no member behind it: the steps are objects filed under this name, and Init
    // gathers them into steps_.
    bool ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kScenarios)),
                                            kFieldFlagEditorKind1),
                            FindClassListProvider(kStepActionClass)) != nullptr;
    // A failed field only clears ok, and registration goes on with the rest. The call stands apart
    // from the "&& ok", so an earlier failure does not short-circuit it.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description = nullptr) {
        if (field && description != nullptr)
            field = SetFieldDescription(field, description);
        ok = field != nullptr && ok;
        return field;
    };
    // A lower bound rather than the final number: Start raises it to the size of the step list.
    add(classInfo->AddField(CreateUIntField("", "Steps count", VELTO_FIELD_OFFSET(C, stepsCount_))));
    add(classInfo->AddField(
        CreateBoolField("", "Step Forward On Scenario End", VELTO_FIELD_OFFSET(C, stepForwardOnScenarioEnd_))));
    add(classInfo->AddField(CreateBoolField("", "Step Forward On Click", VELTO_FIELD_OFFSET(C, stepForwardOnClick_))));
    add(classInfo->AddField(CreateBoolField("", "Show blackbars", VELTO_FIELD_OFFSET(C, showBlackbars_))));
    add(ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Hide blackbars", VELTO_FIELD_OFFSET(C, hideBlackbars_))),
                        kFieldFlag40));
    add(classInfo->AddField(CreateBoolField("", "Delayed Start", VELTO_FIELD_OFFSET(C, delayedStart_))),
        "Cutscene will be started after end of 'Show Blackbars' scenario");
    add(classInfo->AddField(CreateBoolField("", "Show skip", VELTO_FIELD_OFFSET(C, showSkip_))));
    add(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Custom skip button", VELTO_FIELD_OFFSET(C, customSkipButton_))));
    add(classInfo->AddField(CreateBoolField("", "Skip Auto Save", VELTO_FIELD_OFFSET(C, skipAutoSave_))));
    add(classInfo->AddField(CreateBoolField("", "Perform Unzoom", VELTO_FIELD_OFFSET(C, performUnzoom_))),
        "If set to true, any zoom (e.g. pinch) will be reseted before start of cutscene, this zoom is not restored "
        "after end. Zooming will be blocked during cutscene");
    add(classInfo->AddField(
        CreateReferenceField<CZoomingRectangle>("", "Cutscene zoom rectangle", VELTO_FIELD_OFFSET(C, zoomRectangle_))));
    add(ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                            "", "Original Parent", VELTO_FIELD_OFFSET(C, originalParent_))),
                        kFieldFlagReported));
    add(ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Already played", VELTO_FIELD_OFFSET(C, alreadyPlayed_))),
                        kFieldFlagReported));
    for (const char* group : {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"})
        ok = AddActionGroupField(classInfo, "Events", group) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kScenarioFinished, &C::ScenarioFinished)) && ok;
    // The pointer is to a virtual method, so a skip button on a looped invoker reaches the looped
    // override.
    ok = classInfo->AddFunction(MakeFunctionDef(kSkipCutscene, &C::SkipCutscene)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DoStop", &C::DoStop)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DoStart", &C::DoStart)) && ok;
    return ok;
}

CCutsceneInvoker::CCutsceneInvoker() = default;

CCutsceneInvoker::~CCutsceneInvoker() = default;

// Life cycle.

void CCutsceneInvoker::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // Init reads the step list, so an invoker created by a load leaves it to OnLoaded.
    if (!createdWhileLoading)
        Init();
}

void CCutsceneInvoker::OnLoaded() {
    CWidget::OnLoaded();
    Init();
}

void CCutsceneInvoker::Init() {
    // The editor and the build tools leave the invoker as the designer placed it.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // The invoker covers the screen, so it takes every click while it is shown.
    const vec2 native = CProject::GetNativeResolution();
    SetWidth(native.x);
    SetHeight(native.y);
    // With the pivot at the corner, the position set below is that of the top corner of the
    // covered area and not of its middle.
    SetPivot(vec2{0.0f, 0.0f});
    vec2 origin{0.0f, 0.0f};
    // Screen point (0, 0) is turned into scene coordinates, so the cover lines up with the screen
    // even if the scene is scrolled; without a 2D scene it stays at (0, 0).
    if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        origin = scene->ScreenToLocal(origin);
    SetPositionAbsolute(origin);
    // Emptied first so that a second Init does not list each step twice.
    steps_.clear();
    const std::shared_ptr<CClassTypeInfo> stepClass = FindClass(kStepActionClass);
    const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(kScenarios);
    if (!stepClass || !field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> members = CollectNamedGroup(GetSelf(), field);
    // The order of the collection becomes the play order, and currentStep_ indexes this list. Only
    // weak references are kept, so a step can disappear later; GetElement checks for that.
    for (const std::shared_ptr<CHierarchyObject>& member : members->GetObjects())
        if (member && member->IsKindOf(stepClass.get()))
            steps_.push_back(member);
}

// Builds a fresh wrapper on each call. The wrapper has no play state of its own, so one may
// connect the end trigger and another, made later for the same index, may disconnect it. Null
// means an index past the list, a deleted step or a step that names neither a panel nor a
// scenario; callers have to test for it.
std::unique_ptr<CCutsceneElement> CCutsceneInvoker::GetElement(std::uint32_t index) const {
    if (index >= steps_.size())
        return nullptr;
    const std::shared_ptr<CHierarchyObject> step = steps_[index].lock();
    if (!step)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> target = ReferencedObject(*step, "Target");
    // "Movie" wins over "Target" as the panel. A scenario in "Target" with a panel in "Movie"
    // gives a step with both; a panel in each gives only the one from "Movie".
    std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(ReferencedObject(*step, "Movie"));
    if (!panel)
        panel = DynamicCast<CPanel>(target);
    std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target);
    if (!panel && !scenario)
        return nullptr;
    return std::make_unique<CCutsceneElement>(std::move(panel), std::move(scenario),
                                              BoolProperty(*step, "Treat as full screen element"));
}

// The run.

void CCutsceneInvoker::Start() {
    // StepForward, Finish and the event actions can be reached from inside this method, so
    // playing_ is tested first and set before anything is shown or played.
    if (playing_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (performUnzoom_ && scene) {
        // Read before the block is forced on, because RestoreZoomBlock writes this value back at
        // the end.
        savedZoomBlock_ = scene->IsZoomBlocked();
        scene->Unzoom(0.0f);
        scene->SetZoomBlocked(true);
    }
    if (const std::shared_ptr<CZoomingRectangle> rectangle = zoomRectangle_.Lock(); rectangle && scene)
        scene->SetZoomingRectangle(rectangle, kZoomRectangleSeconds);
    playing_ = true;
    currentStep_ = 0;
    // With the field at 1 and three steps listed, the count becomes 3. With the field at 5 it
    // stays 5, and the last two steps have no element: nothing plays or ends there, so a click or
    // another call of StepForward must move on.
    stepsCount_ = std::max<std::uint32_t>(stepsCount_, static_cast<std::uint32_t>(steps_.size()));
    if (IHintService* hints = GetHintService()) {
        hints->SetGlimmeringEnabled(false);
        if (showBlackbars_)
            hints->CancelHint();
    }
    IGameHud* hud = GetGameHud();
    if (hud != nullptr) {
        if (const std::shared_ptr<CHierarchyObject> cutsceneParent = hud->GetCutsceneParent()) {
            // Recorded before the move, for DoStop to return to. The move itself happens only when
            // the HUD's parent belongs to the same hierarchy.
            originalParent_ = GetParent();
            if (CHierarchy* hierarchy = GetOwningHierarchy();
                hierarchy != nullptr && cutsceneParent->GetOwningHierarchy() == hierarchy)
                hierarchy->ReparentObject(keepAlive, cutsceneParent, false);
            SetPositionAbsolute(vec2{0.0f, 0.0f});
        }
    }
    // SkipCutscene measures the reported time from here, so a delay for the black bars is
    // included.
    startTime_ = GetMillisecondsSinceStart();
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter())
        reporter->ReportStartCutscene(GetFullPath().c_str());
    SetNoInput(false);
    ShowNow();
    bool delayedByHud = false;
    if (showBlackbars_ && hud != nullptr) {
        // On true the HUD is left to call "DoStart" by its registered name; on false, or without a
        // HUD, the first step is started directly below. Starting in both ways would play and
        // connect it twice.
        if (delayedStart_)
            delayedByHud = hud->ShowBlackbarsEx(keepAlive, "DoStart");
        else
            hud->ShowBlackbars();
    }
    SetSkipButtonShown(true);
    SetInputFilter(true);
    if (!delayedByHud)
        DoStart();
    // Set at the start of a run, so a cut scene that is skipped later also counts as played.
    alreadyPlayed_ = true;
    // Without a delay, the first step's "OnScenarioPlay" has run before this event.
    RunEventActions("OnCutscenePlay");
    if (stepForwardOnClick_ && hud != nullptr)
        ShowObject(hud->GetCutsceneButtonRef(), true);
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // The flag pairs these two events with the closing two: whichever of SkipCutscene and Finish
    // posts those first clears it, so a run is closed once.
    if (!achievementEventsPosted_ && project && project->GetGameContentType() != CProject::kNoGameContent) {
        PostAchievementEvent(keepAlive, kCutscene, kContextOpened, keepAlive, kUntimed);
        PostAchievementEvent(keepAlive, kCutscene, kInstanceStarted, keepAlive, kUntimed);
        achievementEventsPosted_ = true;
    }
}

// Starts the step at currentStep_, for the first step and for each later one. "OnScenarioPlay"
// runs even if the step has no element.
void CCutsceneInvoker::DoStart() {
    RunEventActions("OnScenarioPlay");
    if (const std::unique_ptr<CCutsceneElement> element = GetElement(currentStep_)) {
        element->Play();
        element->ConnectEnd(GetSelf(), kScenarioFinished);
    }
}

void CCutsceneInvoker::StepForward() {
    // The event actions run from here may delete the invoker, so it is held until the method
    // returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::unique_ptr<CCutsceneElement> element = GetElement(currentStep_)) {
        // Disconnected before Finish, so that an "OnEnd" raised by finishing the step cannot come
        // back through ScenarioFinished and step a second time.
        element->DisconnectEnd(keepAlive, kScenarioFinished);
        // True when the step is cut short by a click or a skip; one that ended by itself has
        // nothing left to finish.
        if (element->IsPlaying()) {
            element->Finish();
            if (ICommentService* comments = GetCommentService())
                comments->PlayCurrentVoice(false, false);
        }
    }
    // With a count of 3, the calls at 0 and 1 go on to steps 1 and 2, and the call at 2 reaches 3
    // and finishes. "OnStepForward" is not run for that last call.
    ++currentStep_;
    if (currentStep_ < stepsCount_) {
        RunEventActions("OnStepForward");
        DoStart();
    } else {
        Finish();
    }
}

void CCutsceneInvoker::ScenarioFinished() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Stepping comes first, so "OnScenarioEnd" of this step runs after "OnScenarioPlay" of the
    // next, or after "OnFinished" when this was the last.
    if (stepForwardOnScenarioEnd_)
        StepForward();
    RunEventActions("OnScenarioEnd");
    ClearZoomRectangle();
}

void CCutsceneInvoker::AllowCommentVoices(bool allowed) const {
    if (ICommentService* comments = GetCommentService())
        comments->SetCommentVoiceAllowed(allowed);
}

// Runs through the remaining steps instead of jumping to the end, so the event actions of each one
// still take place and the scene is left as after a full run.
void CCutsceneInvoker::SkipCutscene() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter()) {
        CHierarchy* hierarchy = GetOwningHierarchy();
        // StopAnimations also leads here; while the hierarchy is finishing its animations, the
        // skip is not reported as one.
        if (hierarchy != nullptr && !hierarchy->IsFinishingAnimations())
            reporter->ReportSkipCutscene(GetFullPath().c_str(),
                                         static_cast<std::int32_t>(GetMillisecondsSinceStart() - startTime_));
    }
    // Posted before the loop, because Finish would otherwise close the run without kSkipped.
    // Clearing the flag keeps Finish from posting again.
    if (achievementEventsPosted_) {
        PostAchievementEvent(keepAlive, kCutscene, kInstanceEnded, kSkipped, keepAlive, kUntimed);
        PostAchievementEvent(keepAlive, kCutscene, kContextClosed, keepAlive, kUntimed);
        achievementEventsPosted_ = false;
    }
    // Each StepForward starts the next step, so comment voices are barred until the loop is over.
    AllowCommentVoices(false);
    // Ends because each call raises currentStep_ until Finish clears playing_. From step 0 of 3
    // this takes three calls.
    while (playing_)
        StepForward();
    AllowCommentVoices(true);
    ClearZoomRectangle();
    RestoreZoomBlock();
    // "OnFinished" has already run by now, from DoStop inside the loop.
    RunEventActions("OnSkip");
}

void CCutsceneInvoker::Finish() {
    // Cleared before the closing actions run, so they see a cut scene that is no longer playing.
    playing_ = false;
    currentStep_ = 0;
    if (IGameHud* hud = GetGameHud()) {
        // 0 hides the bars now and 1 leaves it to the next entry of a location; with another
        // value, such as 2, they are not touched here.
        if (hideBlackbars_ == 0)
            hud->HideBlackbars();
        else if (hideBlackbars_ == 1)
            hud->SetHideBlackbarsOnEnterLocation(true);
    }
    SetSkipButtonShown(false);
    DoStop();
    if (achievementEventsPosted_) {
        const std::shared_ptr<CHierarchyObject> self = GetSelf();
        PostAchievementEvent(self, kCutscene, kInstanceEnded, self, kUntimed);
        PostAchievementEvent(self, kCutscene, kContextClosed, self, kUntimed);
        achievementEventsPosted_ = false;
    }
}

void CCutsceneInvoker::DoStop() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Empty when Start found no HUD parent; the invoker then stays where it is. An invoker already
    // under its old parent is not moved again.
    if (const std::shared_ptr<CHierarchyObject> parent = originalParent_.Lock()) {
        if (parent.get() != GetParentObject())
            if (CHierarchy* hierarchy = GetOwningHierarchy())
                hierarchy->ReparentObject(keepAlive, parent, false);
    }
    originalParent_ = std::shared_ptr<CHierarchyObject>();
    SetNoInput(true);
    Hide();
    RunEventActions("OnFinished");
    if (IHintService* hints = GetHintService())
        hints->SetGlimmeringEnabled(true);
    SetInputFilter(false);
    // Requested after the invoker is back under its parent and hidden and the "OnFinished" actions
    // have run, so that their effects come before the save.
    if (!skipAutoSave_)
        if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner()))
            project->RequestSave();
    ClearZoomRectangle();
    RestoreZoomBlock();
    if (IGameHud* hud = GetGameHud())
        ShowObject(hud->GetCutsceneButtonRef(), false);
}

void CCutsceneInvoker::ClearZoomRectangle() {
    // An invoker without a rectangle of its own leaves the scene's alone, since another object may
    // have set it.
    if (!zoomRectangle_.Lock())
        return;
    if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        scene->SetZoomingRectangle(nullptr, kZoomRectangleSeconds);
}

// SkipCutscene calls this again after DoStop has; the saved value is kept, so the second call
// writes the same one.
void CCutsceneInvoker::RestoreZoomBlock() {
    // The unzoom of the start is not undone.
    if (!performUnzoom_)
        return;
    if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        scene->SetZoomBlocked(savedZoomBlock_);
}

// The skip button and the input filter.

std::shared_ptr<CHierarchyObject> CCutsceneInvoker::GetSkipButton() const {
    // The designer's button takes precedence over the HUD's.
    if (const std::shared_ptr<CWidget> custom = customSkipButton_.Lock())
        return custom;
    IGameHud* hud = GetGameHud();
    return hud != nullptr ? hud->GetCutsceneSkipButton() : nullptr;
}

bool CCutsceneInvoker::IsSkipButtonVisible() const {
    const std::shared_ptr<CWidget> custom = customSkipButton_.Lock();
    return custom && custom->IsVisible();
}

void CCutsceneInvoker::SetSkipButtonShown(bool show) {
    const std::shared_ptr<CHierarchyObject> button = GetSkipButton();
    if (!button)
        return;
    // With showSkip_ off, a request to show takes the other branch, so a HUD button left visible
    // is hidden.
    if (show && showSkip_) {
        button->ConnectTrigger(kOnClick, GetSelf(), kSkipCutscene, false);
        ShowObject(button, true);
    } else {
        button->RemoveTrigger(kOnClick);
        ShowObject(button, false);
    }
}

void CCutsceneInvoker::SetInputFilter(bool on) {
    IActiveWidgetsFilter* filter = InputFilter();
    if (filter == nullptr)
        return;
    // The entry is cleared in both cases, so switching on twice does not pile up rules under the
    // key.
    filter->ClearEntry(kInputFilterKey);
    if (!on)
        return;
    // Denying the base widget class shuts out the other widgets; the two objects allowed below are
    // the exceptions that keep stepping and skipping by click possible.
    filter->AddDeniedClass("CWidget", kInputFilterKey);
    filter->AddAllowedObject(this, kInputFilterKey);
    filter->AddAllowedObject(GetSkipButton().get(), kInputFilterKey);
}

// Widget operations.

bool CCutsceneInvoker::IsAnimating() const { return playing_ || CWidget::IsAnimating(); }

void CCutsceneInvoker::StopAnimations() {
    CWidget::StopAnimations();
    if (playing_)
        SkipCutscene();
}

void CCutsceneInvoker::UpdateGfxLayer(bool changed) {
    // The floor is raised before the base call and only for the current step, so it follows the
    // panel as that step changes or fades.
    if (playing_) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
        std::int32_t gfxParam = 0;
        std::int32_t layer = 0;
        if (renderer)
            if (const std::unique_ptr<CCutsceneElement> element = GetElement(currentStep_);
                element && element->GetFullScreenKey(gfxParam, layer))
                renderer->RaiseDrawFloor(static_cast<std::uint32_t>(gfxParam), static_cast<std::uint32_t>(layer));
    }
    CWidget::UpdateGfxLayer(changed);
}

void CCutsceneInvoker::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CWidget::MouseClick(button, position);
    // playing_ is read after the base call, whose click actions may already have ended the cut
    // scene.
    if (playing_ && IsClickButton(button) && stepForwardOnClick_)
        StepForward();
}

// Looped variant.

CCutsceneInvokerLooped::CCutsceneInvokerLooped() = default;

CCutsceneInvokerLooped::~CCutsceneInvokerLooped() = default;

void CCutsceneInvokerLooped::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Calls the widget's method and not CCutsceneInvoker's, which would step forward itself and
    // make one click count twice.
    CWidget::MouseClick(button, position);
    if (!playing_ || !IsClickButton(button))
        return;
    bool leftLooped = false;
    if (const std::unique_ptr<CCutsceneElement> element = GetElement(currentStep_)) {
        leftLooped = element->IsLooped();
        if (leftLooped)
            element->SetLooped(false);
    }
    // Without stepping on click, the click has only ended the loop; the step plays to its end and
    // ScenarioFinished takes over.
    if (!stepForwardOnClick_)
        return;
    StepForward();
    // A click on a looped step moves on by one. A click on a plain step also passes over a looped
    // step right after it: with step 1 looped, a click during step 0 or during step 1 lands on
    // step 2.
    if (!playing_ || leftLooped)
        return;
    if (const std::unique_ptr<CCutsceneElement> next = GetElement(currentStep_); next && next->IsLooped()) {
        next->SetLooped(false);
        StepForward();
    }
}

void CCutsceneInvokerLooped::SkipCutscene() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    AllowCommentVoices(false);
    // All loops are switched off before the first StepForward, because the loop below starts each
    // remaining step in turn.
    for (std::uint32_t index = 0; index < steps_.size(); ++index)
        if (const std::unique_ptr<CCutsceneElement> element = GetElement(index))
            element->SetLooped(false);
    // Finish closes the achievement events here, so they carry no kSkipped.
    while (playing_)
        StepForward();
    AllowCommentVoices(true);
    RunEventActions("OnSkip");
}

} // namespace Velto
