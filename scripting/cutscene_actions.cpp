/*
 * Starts sequences that play over the game. CInvokeCutsceneAction chooses what to do by the type
 * of its target and stores nothing about the run. CPlayCursorAnimationAction does keep state:
 * Execute starts the animation, takes over the cursor, the input blocks and the gfx parameters,
 * and sets playing; Update moves the follower meanwhile; ShowCursor undoes it all, reached from
 * the target's end trigger, from OnLeave or from Destroy. Execute and ShowCursor have to stay in
 * step, so a new change in one needs its counterpart in the other.
 */
#include "scripting/cutscene_actions.h"

#include "core/kyve_interface.h"
#include "input/active_widgets_filter.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/shared_input_constants.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_ref.h"
#include "scene/scenario.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/hud_targets.h"
#include "scripting/targets/inventory_targets.h"
#include "scripting/targets/item_v2.h"
#include "scripting/targets/zooms.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CInvokeCutsceneAction, CActionLogic, "CInvokeCutsceneAction", 0);
VELTO_RTTI_CLASS(CPlayCursorAnimationAction, CActionLogic, "CPlayCursorAnimationAction", 0);

namespace {

const std::string kOnEnd = "OnEnd";
const std::string kOnPlay = "OnPlay";
const std::string kOnPlayBackward = "OnPlayBackward";
const std::string kOnLoop = "OnLoop";
const std::string kHideBlackbars = "HideBlackbars";
// This name has to match in three places: RegisterMembers publishes the function under it, Execute
// connects it and ShowCursor disconnects it.
const std::string kShowCursor = "ShowCursor";

// AddField stands before ok, so an earlier failure does not keep later fields from being
// registered; the final result is true when none failed.
bool Add(const std::shared_ptr<CClassTypeInfo>& classInfo, bool ok, std::shared_ptr<CClassField> field,
         const char* description = nullptr) {
    if (field && description != nullptr)
        field = SetFieldDescription(field, description);
    return classInfo->AddField(field) != nullptr && ok;
}

// The pointer does not own the filter, and the shared pointers held here end with the function, so
// callers use the result at once and do not keep it.
IActiveWidgetsFilter* WidgetsFilter() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

} // namespace

// Cut scenes.

bool CInvokeCutsceneAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvokeCutsceneAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = Add(classInfo, true, CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target)));
    ok = Add(classInfo, ok, CreateReferenceField<CPanel>("", kMovieName, VELTO_FIELD_OFFSET(C, movie)));
    ok = Add(classInfo, ok,
             CreateBoolField("", "Treat as full screen element", VELTO_FIELD_OFFSET(C, treatAsFullScreen)),
             "When selected, no objects behind object will render.");
    return ok;
}

bool CInvokeCutsceneAction::IsGameProgress() { return target.Lock() != nullptr; }

bool CInvokeCutsceneAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    // This branch and the switcher's both return, so "Movie" has no effect for those targets.
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object)) {
        scenario->Play();
        // Without a HUD the scenario still plays, only without bars, and the answer stays true.
        if (const std::shared_ptr<CHierarchyObject> hud = GetHudInstance()) {
            if (IHudTarget* bars = AsScriptTarget<IHudTarget>(hud, kHudClass))
                bars->ShowBlackbars();
            // Once: every run adding one would pile up in the saved scene and hide the bars
            // at each later end of the scenario twice over.
            scenario->ConnectTriggerOnce(kOnEnd, hud, kHideBlackbars, false);
        }
        return true;
    }
    if (IHierarchySwitcherTarget* switcher = AsScriptTarget<IHierarchySwitcherTarget>(object, kHierarchySwitcherClass)) {
        switcher->SwitchToTarget();
        return true;
    }
    // There is no return here: after an invoker has started, the movie panel below is played as
    // well.
    if (ICutsceneInvokerTarget* invoker = AsScriptTarget<ICutsceneInvokerTarget>(object, kCutsceneInvokerClass))
        invoker->Start();
    std::shared_ptr<CPanel> panel = movie.Lock();
    if (!panel)
        panel = DynamicCast<CPanel>(object);
    if (panel)
        panel->Play();
    return false;
}

// Cursor animations.

bool CPlayCursorAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlayCursorAnimationAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = Add(classInfo, true, CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target)));
    ok = Add(classInfo, ok, CreateReferenceField<CWidget>("", kCursorFollowingWidgetName, VELTO_FIELD_OFFSET(C, follower)));
    ok = Add(classInfo, ok, CreateBoolField("", kFollowTheCursorName, VELTO_FIELD_OFFSET(C, followCursor)));
    ok = Add(classInfo, ok, CreateBoolField("", kBlockItemDropName, VELTO_FIELD_OFFSET(C, blockItemDrop)));
    ok = Add(classInfo, ok, CreateBoolField("", kBlockScreenName, VELTO_FIELD_OFFSET(C, blockScreen)));
    ok = Add(classInfo, ok,
             CreateFlagField("", kReverseAnimationName, VELTO_FIELD_OFFSET(C, objectFlags_), kReverseAnimation));
    ok = Add(classInfo, ok,
             CreateReferenceVectorField<CHierarchyObject2D>("", "Affected Objects", VELTO_FIELD_OFFSET(C, affectedObjects)));
    ok = Add(classInfo, ok,
             ApplyFieldFlags(CreateBoolField("", kPlayingName, VELTO_FIELD_OFFSET(C, playing)), kFieldFlagReported));
    classInfo->AddFunction(MakeFunctionDef(kShowCursor, &C::ShowCursor));
    return ok;
}

void CPlayCursorAnimationAction::MoveFollowerToPointer(CWidget& widget) const {
    // A carried item keeps the follower where it is unless the bar is in state 1.
    const SScriptInventory inventory = FindScriptInventory();
    // With a carried item and state 0 the follower stays put; with state 1, with nothing carried
    // or without an inventory it moves.
    if (inventory && inventory->GetCarriedItem() && inventory->GetState() != 1)
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (input)
        widget.SetPositionAbsolute(input->GetPointerPosition());
}

bool CPlayCursorAnimationAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    // A second start while playing would read the animation's own gfx parameter as the objects'
    // former value, and ShowCursor would then put that back instead of the real one.
    if (!object || playing)
        return false;
    bool started = false;
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object)) {
        if (IsReversed())
            scenario->PlayBackward();
        else
            scenario->PlayForward();
        // Success is read back from the scenario and not assumed, so one that did not start leaves
        // the cursor alone.
        started = scenario->IsPlaying();
    } else if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object)) {
        if (panel->IsPlaying())
            return false;
        panel->Play();
        started = panel->IsPlaying();
    }
    // Up to here nothing but the target has been touched, so leaving needs no undo.
    if (!started)
        return false;

    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetLayerVisible(kCursorRequestAnimation, false);
    // Once, and taken away by ShowCursor: a later end of the same animation started by
    // something else must not restore what this action no longer holds.
    object->ConnectTriggerOnce(kOnEnd, GetSelf(), kShowCursor, false);
    SetItemV2CursorFlag(false);
    // From here on ShowCursor does its work; while this is false it returns at once.
    playing = true;
    if (const std::shared_ptr<CWidget> widget = follower.Lock()) {
        widget->ShowNow();
        MoveFollowerToPointer(*widget);
    }
    if (blockItemDrop)
        if (const SScriptInventory inventory = FindScriptInventory())
            inventory->SetItemDropAllowed(false);
    if (blockScreen)
        if (IActiveWidgetsFilter* filter = WidgetsFilter())
            filter->AddDeniedClass(kWidgetFilterClassName, kWidgetFilterEntryBlockScreen);
    // One slot for each reference, so an index means the same in both vectors. With three
    // references of which the second does not resolve, slots 0 and 2 get the values read and slot
    // 1 keeps the default.
    rememberedParams_.assign(affectedObjects.size(), CHierarchyObject2D::kDefaultGfxParam);
    for (std::size_t index = 0; index < affectedObjects.size(); ++index) {
        if (const std::shared_ptr<CHierarchyObject2D> affected = ResolveObject2DRef(affectedObjects[index])) {
            rememberedParams_[index] = affected->GetGfxParam();
            affected->SetGfxParam(CHierarchyObject2D::kCursorAnimationGfxParam);
        }
    }
    return true;
}

void CPlayCursorAnimationAction::ShowCursor() {
    if (!playing)
        return;
    // Cleared before the undo begins, so a call that arrives during it returns at the test above.
    playing = false;
    // Disconnecting may release a reference to this action, and members are still read afterwards.
    // The same pointer also names the receiver of the connection to remove.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Matters when the action leaves in the middle of the animation: "OnEnd" has not fired yet, so
    // its connection is still waiting on the target.
    if (const std::shared_ptr<CHierarchyObject> object = target.Lock())
        object->DisconnectTrigger(kOnEnd, keepAlive, kShowCursor);
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->RemoveLayer(kCursorRequestAnimation);
    SetItemV2CursorFlag(true);
    if (const std::shared_ptr<CWidget> widget = follower.Lock())
        widget->Hide();
    if (blockItemDrop)
        if (const SScriptInventory inventory = FindScriptInventory())
            inventory->SetItemDropAllowed(true);
    if (blockScreen)
        if (IActiveWidgetsFilter* filter = WidgetsFilter())
            filter->ClearEntry(kWidgetFilterEntryBlockScreen);
    // Both sizes are tested because the list may have changed since Execute: with three remembered
    // values and four references now, index 3 is left alone. An object that resolves only now
    // receives the default.
    for (std::size_t index = 0; index < affectedObjects.size() && index < rememberedParams_.size(); ++index)
        if (const std::shared_ptr<CHierarchyObject2D> affected = ResolveObject2DRef(affectedObjects[index]))
            affected->SetGfxParam(rememberedParams_[index]);
}

void CPlayCursorAnimationAction::Update(float seconds) {
    CActionLogic::Update(seconds);
    // Execute has already placed the follower once, so without followCursor it stays at that spot.
    if (!playing || !followCursor)
        return;
    if (const std::shared_ptr<CWidget> widget = follower.Lock())
        MoveFollowerToPointer(*widget);
}

void CPlayCursorAnimationAction::OnLeave() {
    // Runs before the base call, so the undo does not depend on what the base leaves in place. A
    // later Destroy finds playing false and restores nothing a second time.
    ShowCursor();
    CActionLogic::OnLeave();
}

void CPlayCursorAnimationAction::Destroy() {
    // Covers an action destroyed without leaving first. The undo still needs the target, the
    // follower and GetSelf, so it comes before the base call.
    ShowCursor();
    CActionLogic::Destroy();
}

// The answers of the probed groups are dropped: a target that resolves is enough for true, a panel
// included, even while playing is set.
bool CPlayCursorAnimationAction::ProbeProgress() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    // Nothing plays in a probe: a scenario's events are probed in the direction a run would
    // take, and a panel is left alone.
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object)) {
        // Two groups are probed in turn, one for the start and one for the finish: a reversed
        // scenario that loops gets "OnPlayBackward" and then "OnLoop", and its "OnEnd" is left
        // out.
        scenario->RunEventActions(IsReversed() ? kOnPlayBackward : kOnPlay);
        scenario->RunEventActions(scenario->IsAutoLoop() ? kOnLoop : kOnEnd);
    }
    return true;
}

} // namespace Velto
