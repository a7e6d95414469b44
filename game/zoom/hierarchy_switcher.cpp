/*
 * A click, a tap or a script call ends up in SwitchToTarget, which checks the target and the
 * conditions, starts the transition scenario and leaves kActive set as its result, either at once
 * or when the scenario reports "OnEnd". DoSwitchTarget is the step that sets the bit, and it also
 * lifts the input block that SwitchToTarget put up. Beside this runs the touch highlight: a
 * looping clone of a HUD scenario, made by CreateHighlight and deleted by RemoveHighlight, with
 * highlighted_ and the weak highlightClone_ changed together. On touch the highlight takes the
 * first tap and the switch follows on the second. OnEnter and OnLeave pair the input listener, and
 * OnLeave also drops the highlight and the camera zoom.
 */
#include "game/zoom/hierarchy_switcher.h"

#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"
#include "scripting/group_condition.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CHierarchySwitcher, CGameObject, "CHierarchySwitcher", 0);

namespace {

constexpr const char* kZoomGroup = "Zooming On Switch";
// One constant serves the function's registration, the connection to the scenario and the
// disconnection. The trigger finds the function by this name, so the three must stay equal.
constexpr const char* kDoSwitchTarget = "DoSwitchTarget";
constexpr const char* kOnEnd = "OnEnd";
constexpr float kDefaultZoomSeconds = 0.5f;
// Mouse clicks and taps; other kinds only reach the widget handling.
constexpr std::int32_t kClickMouse = 0;
constexpr std::int32_t kClickTap = 3;

// The pointer carries no ownership; callers here use it at once and don't keep it. Null without a
// core or an input service.
IInput* InputService() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput().get() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> WidgetsInputManager() {
    IInput* input = InputService();
    return input != nullptr ? input->GetWidgetsInputManager() : nullptr;
}

bool IsItemSelected() {
    IInventoryService* inventory = GetInventoryService();
    return inventory != nullptr && inventory->HasSelectedItem();
}

float Length(const vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

// The result is false when the condition group or the "OnMove" action group could not be added;
// the other fields don't affect it.
bool CHierarchySwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHierarchySwitcher;
    CClassTypeInfo::BeginGroup("Logic");
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_))), kFieldFlag40);
    SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Custom Cursor",
                                                                             VELTO_FIELD_OFFSET(C, customCursor_))),
                                       kFieldFlagFileName),
                       kImageFileFilter);
    SetFieldDescription(
        classInfo->AddField(CreateReferenceField<CProject_Hierarchy>("", "Target", VELTO_FIELD_OFFSET(C, target_))),
        "Select the target Project_Hierarchy object to switch to.");
    // The flag fields are single bits of the shared objectFlags_ word, so code that sets one must
    // leave the other bits alone.
    classInfo->AddField(CreateFlagField("", "Active", VELTO_FIELD_OFFSET(C, objectFlags_), kActive));
    classInfo->AddField(CreateFlagField("", "NoFade", VELTO_FIELD_OFFSET(C, objectFlags_), kNoFade));
    classInfo->AddField(CreateFlagField("", "One Tap Switch", VELTO_FIELD_OFFSET(C, objectFlags_), kOneTapSwitch));
    classInfo->AddField(
        CreateReferenceField<CScenario>("", "OnHighlightScenario", VELTO_FIELD_OFFSET(C, highlightScenario_)));
    classInfo->AddField(
        CreateReferenceField<CScenario>("", "On Switch Target Scenario", VELTO_FIELD_OFFSET(C, switchScenario_)));
    SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(
                                           CreateStringField("", "Hint Image", VELTO_FIELD_OFFSET(C, hintImage_))),
                                       kFieldFlagFileName),
                       kImageFileFilter);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor Context Text",
                                                          VELTO_FIELD_OFFSET(C, cursorContextText_))),
                    kFieldFlagStringEditor14);
    // Played as a sound script only, as the checks of a maker's sound fields must know.
    MarkSoundNameField(ApplyFieldFlags(
        classInfo->AddField(CreateStringField("", "Switch sound", VELTO_FIELD_OFFSET(C, switchSound_))), kFieldFlagFileName));
    classInfo->AddField(CreateBoolField(kZoomGroup, "Enable", VELTO_FIELD_OFFSET(C, zoomEnable_)));
    classInfo->AddField(CreateFloatField(kZoomGroup, "Target Scale", VELTO_FIELD_OFFSET(C, targetScale_)));
    classInfo->AddField(
        CreateBoolField(kZoomGroup, "Custom Offset Enable", VELTO_FIELD_OFFSET(C, customOffsetEnable_)));
    SetFieldStep(
        SetFieldPrecision(
            classInfo->AddField(CreateVec2Field(kZoomGroup, "Custom Offset", VELTO_FIELD_OFFSET(C, customOffset_))),
            1),
        0.5f);
    ApplyFieldFlags(
        classInfo->AddField(CreateFlagField("", "FixedSwitcher", VELTO_FIELD_OFFSET(C, objectFlags_), kFixedSwitcher)),
        kFieldFlagReported);
    // Both results are stored before they are combined. Joining the two calls with && would skip
    // "OnMove" whenever the conditions failed to register.
    const bool conditions = AddConditionGroupField(classInfo) != nullptr;
    const bool onMove = AddActionGroupField(classInfo, "Events", "OnMove") != nullptr;
    classInfo->AddFunction(MakeFunctionDef("SwitchToTarget", &C::SwitchToTarget));
    classInfo->AddFunction(MakeFunctionDef(kDoSwitchTarget, &C::DoSwitchTarget));
    classInfo->AddTrigger(CreateVoidTriggerDef("AfterEnterTarget"));
    return conditions && onMove;
}

CHierarchySwitcher::CHierarchySwitcher() = default;

CHierarchySwitcher::~CHierarchySwitcher() = default;

void CHierarchySwitcher::SetSwitchScenario(const std::shared_ptr<CScenario>& scenario) { switchScenario_ = scenario; }

void CHierarchySwitcher::SetHighlightScenario(const std::shared_ptr<CScenario>& scenario) {
    highlightScenario_ = scenario;
}

void CHierarchySwitcher::SetOneTapSwitch(bool on) {
    objectFlags_ = on ? (objectFlags_ | kOneTapSwitch) : (objectFlags_ & ~kOneTapSwitch);
}

// The switch.

void CHierarchySwitcher::SwitchToTarget() {
    // Only a loaded target that is the hierarchy this switcher already lives in stops the switch.
    // A target whose content is not loaded gives an empty pointer and goes on.
    const std::shared_ptr<CHierarchy> content = FindTargetContent();
    if (content && content.get() == GetOwningHierarchy())
        return;
    if (!CheckConditions())
        return;
    // The scenario's events may remove the switcher.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CScenario> scenario = switchScenario_.Lock()) {
        scenario->Play();
        // A looping transition never fires "OnEnd": waiting for it would block input for good.
        if (scenario->IsAutoLoop()) {
            DoSwitchTarget();
        } else {
            // The switch waits here: kActive is set when the scenario's end calls DoSwitchTarget
            // by name.
            scenario->ConnectTriggerOnce(kOnEnd, std::static_pointer_cast<CRttiClass>(keepAlive), kDoSwitchTarget, false);
            if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetsInputManager()) {
                // The layer is emptied before the denial is added, so starting again does not pile
                // onto an earlier entry. DoSwitchTarget clears the same layer, which gives input
                // back.
                manager->GetFilter().ClearEntry(kTransitionFilterLayer);
                manager->GetFilter().AddDeniedClass("CWidget", kTransitionFilterLayer);
            }
        }
    } else {
        DoSwitchTarget();
    }
    // The zoom, "OnMove" and the sound start together with the transition, not after it. With a
    // waiting scenario the actions of "OnMove" therefore run before DoSwitchTarget has been
    // called; without a scenario, or with a looping one, kActive is already set.
    if (zoomEnable_)
        ZoomTowardsSelf();
    RunEventActions("OnMove");
    if (!switchSound_.empty())
        PlaySound(switchSound_);
}

void CHierarchySwitcher::ZoomTowardsSelf() {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return;
    const float t = std::max(targetScale_ / 100.0f, 1.0f);
    const SceneZoomOptions options = scene->GetDefaultZoomOptions();
    const float visible = Length(vec2{RectWidth(options.visible), RectHeight(options.visible)});
    const float camera = Length(scene->GetCameraSize());
    const float zoom = visible / std::max(camera / t, 1.0f);
    // The default time holds unless the hierarchy's owner is a project, whose fade duration then
    // replaces it, so that the zoom keeps pace with the fade.
    float seconds = kDefaultZoomSeconds;
    if (const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner()) {
        if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(owner))
            seconds = project->GetFadeDuration(1, 0);
    }
    // Pivot and custom offset are both in the switcher's own space. The point goes to world space
    // first and then into the scene's, which is where ZoomAtPoint expects it.
    const vec2 local = customOffsetEnable_ ? customOffset_ : GetPivot();
    const vec2 point = scene->ScreenToLocal(LocalToWorld(local, true));
    scene->ZoomAtPoint(point, seconds, vec2{zoom, zoom}, false);
}

// Reached directly from SwitchToTarget or through the scenario's "OnEnd". The disconnect matters
// for a direct call while a transition is still pending: without it the later end would mark the
// switcher a second time.
void CHierarchySwitcher::DoSwitchTarget() {
    if (const std::shared_ptr<CScenario> scenario = switchScenario_.Lock()) {
        scenario->DisconnectTrigger(kOnEnd, std::static_pointer_cast<CRttiClass>(GetSelf()), kDoSwitchTarget);
        if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetsInputManager())
            manager->GetFilter().ClearEntry(kTransitionFilterLayer);
    }
    // The bit is written directly and not through the "Active" property, so this line does not
    // itself raise OnNotification and leaves kSwitchAllowedOnSave as it was.
    objectFlags_ |= kActive;
}

void CHierarchySwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    // The name must match the field registered in RegisterMembers. If no such property is found,
    // the target stays unchanged.
    if (const std::shared_ptr<IProperty> property = FindProperty("Target", ""))
        property->SetGuid(object->GetGuid());
}

std::shared_ptr<CProject_Hierarchy> CHierarchySwitcher::GetTargetHierarchy() const { return target_.Lock(); }

std::shared_ptr<CHierarchy> CHierarchySwitcher::FindTargetContent() const {
    const std::shared_ptr<CProject_Hierarchy> target = GetTargetHierarchy();
    if (!target)
        return nullptr;
    // The walk starts at the target's parent and stops at the first ancestor whose class name is
    // exactly "CProject"; the target itself is not tested.
    bool underProject = false;
    for (CHierarchyObject* up = target->GetParentObject(); up != nullptr && !underProject; up = up->GetParentObject())
        underProject = up->GetClassName() == "CProject";
    if (!underProject)
        return nullptr;
    const std::shared_ptr<CProject_GameContent> content = CProject::FindGameContentOf(target.get());
    if (!content)
        return nullptr;
    const CProject_GameContent::SEntry* entry = content->FindEntry(*target);
    return entry != nullptr ? entry->hierarchy : nullptr;
}

// Has an effect only while the switcher is active. Since OnNotification clears the mark for
// "Active", call this after that property has been set, not before.
void CHierarchySwitcher::MarkSwitchAllowedOnSave() {
    if ((objectFlags_ & kActive) != 0)
        objectFlags_ |= kSwitchAllowedOnSave;
}

// Questions.

std::string CHierarchySwitcher::GetHintImage() const {
    // The switcher's own image wins. Otherwise the cursor service supplies the picture of the
    // cursor in use, and the second argument tells it whether that name came from customCursor_.
    if (!hintImage_.empty())
        return hintImage_;
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    return cursor ? cursor->GetCursorImage(CursorName(), !customCursor_.empty()) : std::string();
}

bool CHierarchySwitcher::CheckConditions() { return CheckConditionGroup("Conditions", 1); }

// Without an inventory service nothing counts as held, so the cursor is free.
bool CHierarchySwitcher::IsCursorFree() const { return !IsItemSelected(); }

// Answers ahead of time what a tap would do, from the same three settings that MouseClick tests:
// the project's touch effects, touchHighlight_ and kOneTapSwitch. Change both places together, or
// callers will expect a second tap that is not needed. Desktop platforms and devices without touch
// answer false.
bool CHierarchySwitcher::NeedsSecondTap() const {
    IKyve* core = GetEngineCore();
    if (core == nullptr || IsDesktopPlatform(core->GetPlatformIndex()))
        return false;
    if (!CoreInputHasTouch())
        return false;
    // Touch effects count as on when there is no project or it has no tap settings.
    bool touchEffects = true;
    if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner())) {
        if (const std::shared_ptr<CProject_TapSettings> settings = project->GetTapSettings())
            touchEffects = settings->enableTouchEffectsOnSwitchers;
    }
    return touchEffects && touchHighlight_ != 0 && (objectFlags_ & kOneTapSwitch) == 0;
}

void CHierarchySwitcher::HideAllComments() const {
    if (ICommentService* comments = GetCommentService())
        comments->HideAllComments();
}

// Highlight.

void CHierarchySwitcher::HighlightForHint(bool byHint) {
    if (!IsCursorFree())
        return;
    HideAllComments();
    // Removing first makes ToggleHighlight take its showing branch; on a switcher already
    // highlighted it would otherwise hide it. RemoveHighlight also resets highlightForHint_, so
    // that flag has to be written last.
    RemoveHighlight();
    ToggleHighlight();
    highlightForHint_ = byHint;
}

// MouseClick reads false as "switch now". The first tap creates the highlight and returns true, so
// nothing switches; the second removes it and returns false, so the switch runs. A highlight that
// cannot be created also returns false, so the tap still works.
bool CHierarchySwitcher::ToggleHighlight() {
    if (!CoreInputHasTouch())
        return false;
    if (!highlighted_) {
        if (!CreateHighlight())
            return false;
        highlighted_ = true;
        return true;
    }
    RemoveHighlight();
    return false;
}

// Works on a clone placed under the HUD object, which leaves the HUD's template untouched. The
// template's first track is checked before cloning, so that a useless template creates nothing. On
// failure false is returned and highlightClone_ is not changed.
bool CHierarchySwitcher::CreateHighlight() {
    IGameHud* hud = GetGameHud();
    if (hud == nullptr)
        return false;
    const std::shared_ptr<CScenario> highlightTemplate = DynamicCast<CScenario>(hud->GetTouchSwitcherScenario());
    if (!highlightTemplate || !highlightTemplate->GetTrack(0))
        return false;
    const std::shared_ptr<CScenario> clone = CloneScenarioInto(highlightTemplate, hud->GetHudObject());
    if (!clone)
        return false;
    const std::shared_ptr<CTrack> track = clone->GetTrack(0);
    if (!track) {
        // Not left behind under the HUD.
        if (CHierarchy* owning = clone->GetOwningHierarchy())
            owning->DeleteObject(clone);
        return false;
    }
    // The clone must outlast its own run: it loops and does not delete itself, so it stays until
    // RemoveHighlight stops and deletes it.
    clone->SetAutoDelete(false);
    clone->SetAutoLoop(true);
    // The first track's target decides what can be dressed up. If it is not a panel, the clone
    // still plays, but without this position, image or text.
    if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(track->GetTargetObject())) {
        panel->SetPositionAbsolute(GetPositionAbsolute());
        const std::string hintImage = GetHintImage();
        if (!hintImage.empty())
            panel->SetTexture(hintImage);
        if (ShowsContextText() && !cursorContextText_.empty() && !IsItemSelected())
            ShowContextTextOnHighlight(clone, panel);
    }
    clone->Play();
    // Held weakly, because the clone belongs to the HUD's hierarchy and may vanish with it.
    highlightClone_ = clone;
    return true;
}

// Can be called at any time. The hint mark is cleared even when nothing is highlighted, and a
// clone that has already gone still leads to both members being reset.
void CHierarchySwitcher::RemoveHighlight() {
    highlightForHint_ = false;
    if (!highlighted_)
        return;
    if (const std::shared_ptr<CScenario> clone = highlightClone_.lock()) {
        clone->Stop();
        // Through the clone's own hierarchy: it lives under the HUD, which may be another one.
        if (CHierarchy* owning = clone->GetOwningHierarchy())
            owning->DeleteObject(clone);
    }
    highlightClone_.reset();
    highlighted_ = false;
}

// Puts the context text on every label of the clone, at the panel's lower left. For a 100 by 100
// panel at (60, 300) and a 200 by 40 label, x = 60 - 50 - 200 = -190 and y = 300 + 50 - 40 = 310.
// As x is below 0, it becomes -190 + 10 + 300 = 120, to the right of the panel with a gap of 10.
void CHierarchySwitcher::ShowContextTextOnHighlight(const std::shared_ptr<CScenario>& clone,
                                                    const std::shared_ptr<CPanel>& panel) {
    if (!clone || !panel)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> labels = clone->CollectDescendantsOfClass(CLabel::StaticClassInfo());
    if (!labels)
        return;
    const vec2 p = panel->GetPositionAbsolute();
    const vec2 panelSize = panel->LocalVectorToWorld(vec2{panel->GetWidth(), panel->GetHeight()});
    // A mirrored or rotated object can turn these vectors negative; the placement below needs
    // plain sizes.
    const vec2 q{std::fabs(panelSize.x), std::fabs(panelSize.y)};
    const SIntSize resolution = CProject::GetGameResolution();
    const float screenWidth = static_cast<float>(resolution.width);
    const float screenHeight = static_cast<float>(resolution.height);
    for (std::size_t index = 0; index < labels->GetCount(); ++index) {
        const std::shared_ptr<CLabel> label = DynamicCast<CLabel>(labels->GetItem(index));
        if (!label)
            continue;
        // The text is set and refreshed before the label is measured, so that the size used below
        // belongs to the new text.
        label->SetText(cursorContextText_);
        label->RefreshText();
        label->SetVisible(true);
        label->SetNoInput(true);
        const vec2 labelSize = label->LocalVectorToWorld(vec2{label->GetWidth(), label->GetHeight()});
        const vec2 s{std::fabs(labelSize.x), std::fabs(labelSize.y)};
        float x = p.x - q.x / 2.0f - s.x;
        float y = p.y + q.y / 2.0f - s.y;
        // Off the right edge it moves further left; off the left edge to the panel's right.
        if (x + s.x > screenWidth)
            x = x - 10.0f - (s.x + q.x);
        else if (x < 0.0f)
            x = x + 10.0f + (s.x + q.x);
        // Keeps the lower edge on the screen, allowing for the pivot. With a screen height of 768,
        // a label height of 40 and a pivot of 20, y = 760 would reach 780, so y becomes 768 - 40 +
        // 20 = 748.
        const float pivotY = label->GetPivot().y;
        if (y + s.y - pivotY > screenHeight)
            y = screenHeight - s.y + pivotY;
        label->SetPositionAbsolute(vec2{x, y});
    }
}

void CHierarchySwitcher::OnProjectTap(const std::shared_ptr<CHierarchyObject>& object) {
    // A hint's highlight survives just the tap on the hint's own target widget. An empty object
    // never matches, so it removes the highlight too.
    if (highlightForHint_) {
        if (IHintService* hints = GetHintService()) {
            if (object && hints->GetHintTargetWidget() == object)
                return;
        }
    }
    RemoveHighlight();
}

// Property walks.

bool CHierarchySwitcher::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                               std::vector<std::string>& list, const std::string& characters) {
    // Handled here without the base class: the value is a name built from a fixed stem and the
    // suffix for the index, not the text stored in cursorContextText_. It is appended, so earlier
    // entries of the list stay.
    if (propertyName == "Cursor Context Text") {
        list.push_back("CursorContext" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CHierarchySwitcher::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    // The text comes from the HUD, not from this switcher, and goes first in the pair with the
    // property name second.
    if (IGameHud* hud = GetGameHud()) {
        const std::string text = hud->GetCursorContextText();
        if (!text.empty())
            list.emplace_back(text, "Cursor Context Text");
    }
}

// Life cycle.

void CHierarchySwitcher::OnEnter() {
    CGameObject::OnEnter();
    if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetsInputManager())
        manager->AddInputListener(GetSelf(), {});
}

void CHierarchySwitcher::OnLeave() {
    CGameObject::OnLeave();
    RemoveHighlight();
    if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetsInputManager())
        manager->RemoveInputListener(this);
    // Undoes the zoom that ZoomTowardsSelf may have left on the scene. It runs on each leave,
    // whether or not this switcher zoomed.
    if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        scene->Unzoom(0.0f);
}

void CHierarchySwitcher::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // Objects created outside loading get the flag at once; for loaded ones it is left as the
    // "FixedSwitcher" field has it.
    if (!createdWhileLoading)
        objectFlags_ |= kFixedSwitcher;
}

void CHierarchySwitcher::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    // A notification for "Active" withdraws the save permission, whatever the new value is, so it
    // has to be granted again with MarkSwitchAllowedOnSave.
    if (field && field->GetName() == "Active")
        objectFlags_ &= ~kSwitchAllowedOnSave;
}

// Input.

void CHierarchySwitcher::OnPointerUp(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                                     std::int32_t key) {
    CGameObject::OnPointerUp(widget, position, key);
    // Releasing over another widget cancels the highlight. A release on this switcher must keep
    // it, or the second tap would find nothing highlighted and show it again instead of switching.
    if (highlighted_ && widget.get() != this)
        RemoveHighlight();
}

void CHierarchySwitcher::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    // The conditions govern the cursor shape alone; the context text and the highlight scenario
    // below respond even when they fail.
    if (CheckConditions()) {
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetCursor(kCursorLayer, CursorName());
    }
    if (ShowsContextText() && !IsItemSelected()) {
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(cursorContextText_, color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
    }
    if (const std::shared_ptr<CScenario> scenario = highlightScenario_.Lock()) {
        // A scenario still running backward from an earlier leave is turned round where it stands,
        // which avoids a jump; one already running forward is left alone.
        if (scenario->IsPlaying()) {
            if (!scenario->GetForwardDirectionProperty())
                scenario->ChangeDirection();
        } else {
            scenario->PlayForward();
        }
    }
}

void CHierarchySwitcher::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
    if (ShowsContextText()) {
        if (IGameHud* hud = GetGameHud())
            hud->HideCursorText();
    }
    // Mirrors MouseEnter: a scenario still running forward turns back from its current place, and
    // a stopped one plays backward.
    if (const std::shared_ptr<CScenario> scenario = highlightScenario_.Lock()) {
        if (scenario->IsPlaying()) {
            if (scenario->GetForwardDirectionProperty())
                scenario->ChangeDirection();
        } else {
            scenario->PlayBackward();
        }
    }
}

void CHierarchySwitcher::MouseClick(std::int32_t button, const vec2& position) {
    // The base handler or the switch may remove this object, and members are still read after the
    // base call, so it is kept alive until the method returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CGameObject::MouseClick(button, position);
    if (button == kClickMouse) {
        if (!IsCursorFree())
            return;
        HideAllComments();
        RemoveHighlight();
        SwitchToTarget();
    } else if (button == kClickTap) {
        if (!IsCursorFree())
            return;
        bool touchEffects = true;
        if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner())) {
            if (const std::shared_ptr<CProject_TapSettings> settings = project->GetTapSettings())
                touchEffects = settings->enableTouchEffectsOnSwitchers;
        }
        HideAllComments();
        // ToggleHighlight stands last because it changes state: it runs only when all the settings
        // ask for two taps. With touchHighlight_ at its default of 0, the first tap switches and
        // no highlight is made.
        if (!touchEffects || touchHighlight_ == 0 || (objectFlags_ & kOneTapSwitch) != 0 || !ToggleHighlight())
            SwitchToTarget();
    }
}

void CHierarchySwitcher::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CGameObject::GetExpectedGestures(kinds);
    kinds.insert(0);
    kinds.insert(5);
}

} // namespace Velto
