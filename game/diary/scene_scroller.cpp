/*
 * Scrolls a scene by moving one large widget under the screen, either by the player's drag or by a
 * glide that centres a point. Gesture handlers set dragging_ and move the widget through DragTo,
 * and the end of a drag starts a glide through StartAutocenter. Update performs the glide towards
 * goal_, the absolute position the scroller itself has to reach, and is idle during a drag. Both
 * ways of moving pass through MoveClamped, which keeps the content over the screen.
 * CSetSceneScrollerAction changes input and constant centring from a script, starts a glide and
 * runs its follow-up actions once the scroller reports the end.
 */
#include "game/diary/scene_scroller.h"

#include "core/kyve_interface.h"
#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSceneScroller, CWidget, "CSceneScroller", 0);
VELTO_RTTI_CLASS(CSetSceneScrollerAction, CActionLogic, "CSetSceneScrollerAction", 0);

namespace {

const std::string kOnFinishedActions = "On Finished Actions";
const std::string kScrollerActionEnded = "OnActionEnded";


vec2 Plus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Minus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
float LengthSquared(const vec2& v) { return v.x * v.x + v.y * v.y; }

// The visible rectangle of the object's scene; false without a 2D scene or with an empty one.
bool VisibleRectOf(const CHierarchyObject& object, rect& out) {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(object.GetScene());
    if (!scene)
        return false;
    out = scene->GetVisibleRect().visible;
    return out.right - out.left > 0.0f && out.bottom - out.top > 0.0f;
}

} // namespace

bool CSceneScroller::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSceneScroller;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject2D>(
                                      "", "Autocenter Target", VELTO_FIELD_OFFSET(C, autocenterTarget))),
                                  "If a value is provided, when finishing drag, the screen will center on selected "
                                  "Widget, instead of the point of origin.") != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateFloatField("", "Duration", VELTO_FIELD_OFFSET(C, duration))),
                             "The approximate duration, in seconds, of autocenter/return animation. Can be "
                             "insignificantly longer due to smoothing.") != nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateFloatField("", "Scroll Range Multiplier",
                                                                  VELTO_FIELD_OFFSET(C, scrollRangeMultiplier))),
                             "Bigger values will make screen scroll further for the same drag. Set ot 0 to disable. "
                             "This property can be animated.") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Enable Scrolling", VELTO_FIELD_OFFSET(C, enableScrolling))),
             "When selected, player will be able to scroll the scene manually.") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Constant Autocenter", VELTO_FIELD_OFFSET(C, constantAutocenter))),
             "When selected, the Scroller will try to keep Target in the center constantly.") != nullptr &&
         ok;
    // Registered by name so that scripts can call them; each call stands before "&& ok" and so
    // runs even after an earlier failure.
    ok = classInfo->AddFunction(MakeFunctionDef("AutocenterScreen", &C::AutocenterScreen)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DisableInput", &C::DisableInput)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("EnableInput", &C::EnableInput)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DisableConstant", &C::DisableConstant)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("EnableConstant", &C::EnableConstant)) && ok;
    return classInfo->AddTrigger(CreateVoidTriggerDef(kOnScrollFinished)) != nullptr && ok;
}

CSceneScroller::CSceneScroller() = default;

CSceneScroller::~CSceneScroller() = default;

bool CSceneScroller::InResourceScan() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsResourceScan();
}

// The negated comparison also sends zero, negative and NaN durations to the shortest value.
float CSceneScroller::UsedDuration() const {
    // Longer, the first far steps would stand still or move away and report the glide over.
    if (!(duration > kShortestDuration))
        return kShortestDuration;
    return std::min(duration, kLongestDuration);
}

vec2 CSceneScroller::GetGameSize() const {
    const SIntSize size = CProject::GetGameResolution();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

void CSceneScroller::AutocenterScreen() { StartAutocenter(false); }

// The goal is where the scroller must stand for the target to be in the middle, given that the
// target moves along with it. On a 1024 by 768 game, a scroller at (-100, 0) and a target at (700,
// 384) give (-288, 0): both move by -188 and the target ends at x = 512. Without a target the
// earlier goal_ stays, which after a drag is normally the place it began.
void CSceneScroller::StartAutocenter(bool fireFinished) {
    if (InResourceScan())
        return;
    if (const std::shared_ptr<CHierarchyObject2D> target = autocenterTarget.Lock()) {
        const vec2 size = GetGameSize();
        goal_ = Plus(Minus(GetPositionAbsolute(), target->GetPositionAbsolute()), {size.x * 0.5f, size.y * 0.5f});
    }
    countdown_ = UsedDuration();
    centering_ = true;
    dragging_ = false;
    finishPending_ = fireFinished;
}

// Unlike the autocenter target, the point is used once and not looked up again, so this glide does
// not follow a widget that moves on its own.
void CSceneScroller::CenterOnPoint(bool fireFinished, float x, float y) {
    if (InResourceScan())
        return;
    const vec2 size = GetGameSize();
    goal_ = Plus(Minus(GetPositionAbsolute(), {x, y}), {size.x * 0.5f, size.y * 0.5f});
    centering_ = true;
    dragging_ = false;
    finishPending_ = fireFinished;
    countdown_ = UsedDuration();
}

// The flag is cleared before the trigger fires, because a listener may start another glide that
// wants its own report; clearing it afterwards would lose that. It also limits the report to one
// per request, although Update keeps coming through here at the goal.
void CSceneScroller::FireFinishedIfPending() {
    if (!finishPending_)
        return;
    finishPending_ = false;
    FireTrigger(kOnScrollFinished);
}

void CSceneScroller::Update(float seconds) {
    CWidget::Update(seconds);
    if (InResourceScan() || dragging_)
        return;
    // The finish event may delete the scroller.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (centering_) {
        const vec2 p = GetPositionAbsolute();
        const vec2 toGoal = Minus(goal_, p);
        // Distances are compared squared to save the root: 3 is about 1.7 units and 100 is 10
        // units.
        const float d2 = LengthSquared(toGoal);
        rect visible;
        if (d2 <= 3.0f) {
            // The last short piece is skipped by setting the goal directly, without the border
            // clamp.
            SetPositionAbsolute(goal_);
            countdown_ = 0.0f;
            FireFinishedIfPending();
        } else if (VisibleRectOf(*this, visible)) {
            // Far from the goal each call covers a share of the remaining way, and k works out as
            // (1.3 - countdown_) / 5. With countdown_ at 1 that is 0.06, rising to 0.26 as it
            // nears 0, and then 0.2 after the reset to 0.3. Within 10 units the share is a fixed
            // 0.2. The share applies per call; seconds only runs the countdown down.
            if (d2 > 100.0f) {
                // The same single-precision steps as the designers' tuning assumed.
                const float k = 1.0f / (5.0f / (1.3f - countdown_));
                // True also means that a border stops the scroller short of the goal, and the
                // glide then counts as finished, since it would otherwise never report.
                if (MoveClamped(toGoal.x * k, toGoal.y * k, visible.left, visible.top, visible.right, visible.bottom))
                    FireFinishedIfPending();
                countdown_ -= seconds;
                if (!(countdown_ > 0.0f))
                    countdown_ = 0.3f;
            } else if (MoveClamped(toGoal.x * 0.2f, toGoal.y * 0.2f, visible.left, visible.top, visible.right,
                                   visible.bottom)) {
                FireFinishedIfPending();
            }
        }
    }
    // Aiming anew in each step lets the goal follow a target that moves by itself. It comes after
    // the movement, so the new goal and the refilled countdown count from the next Update.
    if (!dragging_ && constantAutocenter)
        StartAutocenter(false);
}

void CSceneScroller::DragTo(float x, float y, float xFactor, float yFactor) {
    rect visible;
    const float width = GetWidth();
    const float height = GetHeight();
    // A scroller without a size, or an empty screen, has no place to drag to.
    if (!VisibleRectOf(*this, visible) || !(width > 0.0f) || !(height > 0.0f))
        return;
    // The pointer's movement is scaled by visible size over scroller size. With 1024 units
    // visible, a scroller 2048 wide and a factor of 1, a pointer movement of 100 scrolls by 50; a
    // factor of 2 would make it 100.
    const vec2 step{(visible.right - visible.left) * xFactor / width * (x - lastPointer_.x),
                    (visible.bottom - visible.top) * yFactor / height * (y - lastPointer_.y)};
    MoveClamped(step.x, step.y, visible.left, visible.top, visible.right, visible.bottom);
    // Stored even when a border swallowed the step, so dragging back the other way responds
    // immediately.
    lastPointer_ = {x, y};
}

// Moves the scroller as far as the borders allow and returns true when there is nothing more to
// gain: it is within one unit of goal_, or a border holds it. DragTo ignores the result, since a
// drag has no goal.
bool CSceneScroller::MoveClamped(float dx, float dy, float left, float top, float right, float bottom) {
    const float width = GetWidth();
    const float height = GetHeight();
    if (!(width > 0.0f) || !(height > 0.0f) || !(right - left > 0.0f) || !(bottom - top > 0.0f))
        return false;
    const vec2 size = GetGameSize();
    const vec2 from = GetPositionAbsolute();
    vec2 n = Plus(from, {dx, dy});
    const vec2 wanted = n;
    // The scroller's size converted from visible units to game units, the measure the border tests
    // use.
    const float contentWidth = width * size.x / (right - left);
    const float contentHeight = size.y * height / (bottom - top);
    // Content wider than the screen may not leave a gap on either side. With left 0, a game width
    // of 1024 and content of 2048, x stays between -1024 and 0: a wish of 30 becomes 0, and -1100
    // becomes 1024 - 2048 = -1024. The vertical tests work alike.
    if (n.x > 0.0f && left + size.x < n.x + contentWidth)
        n.x = 0.0f;
    if (n.x < left && n.x + contentWidth < (left + size.x) - left)
        n.x = (left + size.x) - contentWidth - left;
    if (n.y > 0.0f && top + size.y < n.y + contentHeight)
        n.y = 0.0f;
    if (n.y < top && n.y + contentHeight < (top + size.y) - top)
        n.y = (top + size.y) - contentHeight - top;
    SetPositionAbsolute(n);
    // Tested on the clamped position, so a goal lying on the border itself is recognised as
    // reached.
    if (LengthSquared(Minus(goal_, n)) < 1.0f)
        return true;
    // A border holds the scroller: it was clamped and hardly moved.
    const bool clamped = n.x != wanted.x || n.y != wanted.y;
    return clamped && LengthSquared(Minus(n, from)) < 1.0f;
}

// inputRegistered_ allows one registration at a time and is set only once the manager has taken
// the listener, so a call made without a manager can be repeated later.
void CSceneScroller::RegisterInput(bool skip) {
    if (skip || inputRegistered_ || InResourceScan())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager)
        return;
    manager->AddInputListener(GetSelf(), {kGestureDrag});
    inputRegistered_ = true;
}

// Registers whatever enableScrolling says; that field counts only when OnEnter runs.
void CSceneScroller::EnableInput() { RegisterInput(false); }

void CSceneScroller::DisableInput() {
    if (!inputRegistered_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    // Cleared even when the manager is already gone, as there is then nothing left to be removed
    // from.
    inputRegistered_ = false;
}

void CSceneScroller::OnEnter() {
    CWidget::OnEnter();
    RegisterInput(!enableScrolling);
}

void CSceneScroller::OnLeave() {
    CWidget::OnLeave();
    DisableInput();
}

void CSceneScroller::Destroy() {
    // Taken off the manager before the base class tears the widget down. After an OnLeave this
    // does nothing, because the flag is already clear.
    DisableInput();
    CWidget::Destroy();
}

// A drag is refused while a dialog is open, when it starts over the inventory, or when the touched
// widget belongs to the HUD's scene.
bool CSceneScroller::DragBlocked(const std::shared_ptr<CHierarchyObject>& widget,
                                 const SGestureEventInfo& event) const {
    if (const auto* project = dynamic_cast<const CProject*>(GetHierarchyOwner().get()); project && project->IsDialogOpen())
        return true;
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        inventory && inventory->ContainsPoint(event.position))
        return true;
    if (widget) {
        const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        const std::shared_ptr<CHierarchyObject> hudScene = hud ? hud->GetScene() : nullptr;
        // Without the test of hudScene, a widget that has no scene would equal a missing HUD scene
        // and block the drag.
        if (hudScene && widget->GetScene() == hudScene)
            return true;
    }
    return false;
}

void CSceneScroller::OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureBegan(widget, event);
    // A multiplier of practically zero switches dragging off, while a negative one passes and
    // reverses the direction.
    if (event.kind != kGestureDrag || !(std::fabs(scrollRangeMultiplier) > 0.001f) || !inputRegistered_)
        return;
    if (DragBlocked(widget, event))
        return;
    dragging_ = true;
    // The place where the drag starts becomes the one to return to. Once centring has been started
    // its goal is kept instead, so grabbing the scene in mid-glide does not make that halfway
    // point the new rest position.
    if (!centering_)
        goal_ = GetPositionAbsolute();
    lastPointer_ = event.position;
}

void CSceneScroller::OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget,
                                      const SGestureEventInfo& event) {
    // The multiplier is read at each event, so an animated value takes effect during a running
    // drag.
    CWidget::OnGestureChanged(widget, event);
    if (dragging_ && GetScene())
        DragTo(event.position.x, event.position.y, scrollRangeMultiplier, scrollRangeMultiplier);
}

// StartAutocenter clears dragging_, which lets Update move again and turns a second end of the
// same drag into a no-op. A cancelled gesture glides back just like a completed one.
void CSceneScroller::EndDrag() {
    if (dragging_)
        AutocenterScreen();
}

void CSceneScroller::OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CWidget::OnGestureEnded(widget, event);
    EndDrag();
}

void CSceneScroller::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget,
                                        const SGestureEventInfo& event) {
    CWidget::OnGestureCancelled(widget, event);
    EndDrag();
}

bool CSetSceneScrollerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetSceneScrollerAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CSceneScroller>(
                                      "", "Target Scroller", VELTO_FIELD_OFFSET(C, targetScroller))),
                                  "The Scroller to set.") != nullptr;
    ok = SetFieldDescription(classInfo->AddField(
                                 CreateReferenceField<CWidget>("", "Target Widget", VELTO_FIELD_OFFSET(C, targetWidget))),
                             "If set, the Scroller will center on specified object, instead of default.") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Disable Scrolling", VELTO_FIELD_OFFSET(C, disableScrolling))),
             "If set, the Scroller will not respond to input, and will have to be enabled by this action.") !=
             nullptr &&
         ok;
    ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateIntField("", "AutoScrolling",
                                                                               VELTO_FIELD_OFFSET(C, autoScrolling))),
                                             kFieldFlag40),
                             "Allows to select Constant Autocenter behavior in SceneScroller.") != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "", kOnFinishedActions) != nullptr && ok;
    return classInfo->AddFunction(MakeFunctionDef(kScrollerActionEnded, &C::OnActionEnded)) && ok;
}

// Input and constant centring are set first, then the connection is made, and last the glide is
// started with a report requested. Values of autoScrolling other than 1 and 2 leave the constant
// mode as it is. A false result means there was no scroller and nothing was changed.
bool CSetSceneScrollerAction::Execute() {
    const std::shared_ptr<CWidget> widget = targetWidget.Lock();
    const std::shared_ptr<CSceneScroller> scroller = targetScroller.Lock();
    if (!scroller)
        return false;
    if (disableScrolling)
        scroller->DisableInput();
    else
        scroller->EnableInput();
    if (autoScrolling == 1)
        scroller->EnableConstant();
    else if (autoScrolling == 2)
        scroller->DisableConstant();
    // One connection however often the action runs before the glide ends.
    scroller->DisconnectTrigger(CSceneScroller::kOnScrollFinished, GetSelf(), kScrollerActionEnded);
    scroller->ConnectTrigger(CSceneScroller::kOnScrollFinished, GetSelf(), kScrollerActionEnded, false);
    if (widget) {
        const vec2 at = widget->GetPositionAbsolute();
        scroller->CenterOnPoint(true, at.x, at.y);
    } else {
        scroller->StartAutocenter(true);
    }
    return true;
}

// Disconnects before running the group, because one of its actions may execute this object again
// and connect for a new glide, which a later disconnect would undo. Holding self keeps the action
// alive until the group call returns.
void CSetSceneScrollerAction::OnActionEnded(const SEventCallInfo& info) {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (info.sender)
        info.sender->DisconnectTrigger(CSceneScroller::kOnScrollFinished, self, kScrollerActionEnded);
    RunActionsOfGroup(self, GetClassTypeInfo()->FindField(kOnFinishedActions));
}

} // namespace Velto
