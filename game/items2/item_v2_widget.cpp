/*
 * Binds one item instance to an on-screen widget, shows a clone of the definition's appearance,
 * and turns pointer gestures into uses of that item. A drag or grab records the item as the
 * globally held one, offers it to the release target through DropOn, and ends in EndMove, which
 * either starts a return flight or lands the widget at once. Update watches a running flight and
 * calls FinishFlight when it is over, so the widget depends on being updated to become enabled
 * again. The owner is looked up through the instance each time it is needed, and it is told about
 * picking, use, dropping and both ends of the animation. The flags for dragging, grabbing, flying
 * and hover tie these paths together and decide which handler acts.
 */
#include "game/items2/item_v2_widget.h"

#include "core/engine_core_access.h"
#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_flight.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_owner.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"
#include "scripting/targets/item_v2.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Widget, CWidget, "CItemV2Widget", 8);

namespace {

// The cursor layer of the item under the pointer, and the drawing layers of a carried or
// flying widget and of a settled one.
constexpr std::int32_t kItemCursorLayer = 11;
constexpr std::int32_t kCarriedLayer = 13;
constexpr std::int32_t kSettledLayer = 7;
// IsTouchGrab accepts both origins as touch, while the highlight and the name text at the start of
// a gesture are tied to this one alone.
constexpr std::int32_t kTouchOrigin = 8;
constexpr std::int32_t kSecondTouchOrigin = 16;
constexpr const char* kFlightName = "__Flight";
// Long flights move 500 units per unit of progress speed; short ones are capped.
constexpr float kFlightSpeedLength = 500.0f;
constexpr float kMaxFlightSpeed = 3.0f;
const color kNameTint{1.0f, 1.0f, 1.0f, 1.0f};
// StopHighlighter's argument: at once, or shrinking away.
constexpr bool kHighlightNow = true;
constexpr bool kHighlightFade = false;

// The class is looked up by its registered name, so its type need not be known here. A null object
// or a name without a registered class answers false.
bool IsOfClass(const std::shared_ptr<CHierarchyObject>& object, const char* className) {
    if (!object)
        return false;
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object->IsKindOf(classInfo.get());
}

// Null when there is no engine core, so callers must test the result.
std::shared_ptr<IPortingManager> PortingManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetPortingManager() : nullptr;
}

void SetItemCursorLayerVisible(bool visible) {
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetLayerVisible(kItemCursorLayer, visible);
}

void ClearItemCursorLayer() {
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kItemCursorLayer, std::string());
}

// Either permission is enough; no owner means no offer. It gates the hover in MouseEnter and the
// gestures in GetExpectedGestures.
bool OffersTaking(const std::shared_ptr<CItemV2Owner>& owner) {
    return owner && (owner->CanTakeItem() || owner->CanCollectItem());
}

// The project's items settings, found once among the hierarchy owner's descendants.
std::shared_ptr<CItemsSettings> ItemsSettingsOf(const CHierarchyObject& object) {
    // One cache shared by all widgets, held weakly so that it keeps neither the owner nor the
    // settings alive.
    static std::weak_ptr<CHierarchyObject> cachedOwner;
    static std::weak_ptr<CItemsSettings> cachedSettings;
    const std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    if (!owner)
        return nullptr;
    // An empty search result is cached too: while the owner stays the same, the descendants are
    // not searched again. An expired owner locks to null and cannot match, which forces a new
    // search.
    if (cachedOwner.lock() == owner)
        return cachedSettings.lock();
    cachedOwner = owner;
    cachedSettings.reset();
    if (const auto found = owner->CollectDescendantsOfClass(CItemsSettings::StaticClassInfo()))
        if (found->GetCount() > 0)
            cachedSettings = DynamicCast<CItemsSettings>(found->GetItem(0));
    return cachedSettings.lock();
}

// Without a settings object the highlight is off.
bool HighlightsOverActiveElements(const CHierarchyObject& object) {
    const std::shared_ptr<CItemsSettings> settings = ItemsSettingsOf(object);
    return settings && settings->draggedItemHighlightOverAE;
}

// A game object runs its own use; other objects answer as widgets.
bool OfferItem(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CItemV2Instance>& item) {
    if (!object)
        return false;
    // The first cast that succeeds decides: a game object's refusal is final and is not followed
    // by a try as a widget.
    if (const std::shared_ptr<CGameObject> gameObject = DynamicCast<CGameObject>(object))
        return gameObject->TryUseItem(item);
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        return widget->TryUseItem(item);
    return false;
}

} // namespace

std::shared_ptr<CItemV2Appearance> CloneAppearanceTemplate(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate,
                                                           const std::shared_ptr<CHierarchyObject>& parent) {
    if (!appearanceTemplate || !parent)
        return nullptr;
    CHierarchy* hierarchy = appearanceTemplate->GetOwningHierarchy();
    // A template outside any hierarchy has nothing to clone it, so the result is null and
    // TakeAppearance leaves the widget without an appearance.
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<CItemV2Appearance>(hierarchy->CloneObject(appearanceTemplate, parent));
}

bool CItemV2Widget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Widget;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // The call stands left of the && so that it runs even after an earlier field failed. With
        // ok first, one failure would skip the registration of the fields after it.
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    add(CreateReferenceField<CItemV2Instance>("", "Instance", VELTO_FIELD_OFFSET(C, instance)));
    add(CreateReferenceField<CItemV2Appearance>("", "Appearance", VELTO_FIELD_OFFSET(C, appearance)));
    add(CreateIntField("", "Selected Appearance", VELTO_FIELD_OFFSET(C, selectedAppearance)));
    add(CreateBoolField("", "Allow Drag", VELTO_FIELD_OFFSET(C, allowDrag)));
    add(CreateBoolField("", "Allow Grab", VELTO_FIELD_OFFSET(C, allowGrab)));
    add(CreateBoolField("", "Allow Click", VELTO_FIELD_OFFSET(C, allowClick)));
    add(CreateBoolField("", "Appearance Visible", VELTO_FIELD_OFFSET(C, appearanceVisible)));
    return ok;
}

std::shared_ptr<CItemV2Appearance> CItemV2Widget::GetAppearance() const { return appearance.Lock(); }
std::shared_ptr<CItemV2Instance> CItemV2Widget::GetInstance() const { return instance.Lock(); }

// Nothing is stored here, so the answer follows the item when it passes to another owner.
std::shared_ptr<CItemV2Owner> CItemV2Widget::GetOwner() const {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    return shown ? shown->GetItemOwner() : nullptr;
}

std::shared_ptr<CHierarchyObject> CItemV2Widget::GetHintTarget() const {
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (!shown)
        return GetSelf();
    return shown->GetHintTarget();
}

// Overwrites the reference without deleting what it pointed to, so callers must run
// DestroyAppearance first. The state is recorded even when cloning fails and the appearance ends
// up empty.
void CItemV2Widget::TakeAppearance(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate, std::int32_t state) {
    const std::shared_ptr<CItemV2Appearance> clone = CloneAppearanceTemplate(appearanceTemplate, GetSelf());
    appearance = clone;
    selectedAppearance = state;
    if (!clone)
        return;
    clone->SetPosition({0.0f, 0.0f});
    // Two conditions combine: the lasting wish in appearanceVisible and the temporary hiding
    // Update applies during a move. A clone made in mid-drag therefore starts out hidden if the
    // old one was.
    clone->SetVisible(appearanceVisible && !hiddenWhileMoving_);
    FitAppearance();
}

bool CItemV2Widget::BindInstance(const std::shared_ptr<CItemV2Instance>& newInstance) {
    if (!newInstance)
        return false;
    UnbindInstance();
    // Set before the appearance is taken, because FitAppearance reads the fixed aspect ratio
    // through the instance. A missing definition or template still counts as success; the widget
    // is then bound but shows nothing.
    instance = newInstance;
    if (const std::shared_ptr<CItemV2Def> definition = newInstance->GetItemDef())
        if (const std::shared_ptr<CItemV2Appearance> appearanceTemplate = definition->GetDefaultAppearance())
            TakeAppearance(appearanceTemplate, 0);
    return true;
}

bool CItemV2Widget::SetAppearanceState(std::int32_t state) {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    if (!shown)
        return false;
    // The state already selected is only fitted again; no new clone is made. RefreshAppearance is
    // the call that replaces the clone for an unchanged state.
    if (state == selectedAppearance) {
        FitAppearance();
        return true;
    }
    const std::shared_ptr<CItemV2Def> definition = shown->GetItemDef();
    const std::shared_ptr<CItemV2Appearance> appearanceTemplate =
        definition ? definition->GetAppearanceForState(state) : nullptr;
    // The template is checked before anything is destroyed, so a state without one leaves the
    // current appearance on screen.
    if (!appearanceTemplate)
        return false;
    // DestroyAppearance resets selectedAppearance to 0, so TakeAppearance has to come after it to
    // record the new state.
    DestroyAppearance();
    TakeAppearance(appearanceTemplate, state);
    return true;
}

bool CItemV2Widget::RefreshAppearance() {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    const std::shared_ptr<CItemV2Def> definition = shown ? shown->GetItemDef() : nullptr;
    if (!definition)
        return false;
    // A local copy is needed because DestroyAppearance below sets the field to 0 before
    // TakeAppearance uses the state.
    std::int32_t state = selectedAppearance;
    std::shared_ptr<CItemV2Appearance> appearanceTemplate = definition->GetAppearanceForState(state);
    // If state 3 is selected and the definition has no template for it, the selection falls back
    // to 0 and that template is tried instead.
    if (!appearanceTemplate) {
        state = 0;
        selectedAppearance = 0;
        appearanceTemplate = definition->GetAppearanceForState(state);
    }
    if (!appearanceTemplate)
        return false;
    DestroyAppearance();
    TakeAppearance(appearanceTemplate, state);
    return true;
}

// A length of 1000 gives 500 / 1000 = 0.5. A length of 100 would give 5 and is held at 3; the cap
// applies below about 167 units. Replacing 0 by 1 avoids a division by zero and also ends at 3.
float ItemV2ReturnSpeed(float length) {
    if (length == 0.0f)
        length = 1.0f;
    return std::min(kFlightSpeedLength / length, kMaxFlightSpeed);
}

std::shared_ptr<CItemV2Widget> CItemV2Widget::Self() { return std::static_pointer_cast<CItemV2Widget>(GetSelf()); }

std::shared_ptr<CItemV2Animation> CItemV2Widget::GetFlight() const { return flight_.Lock(); }

// Raises flying_ and returns at once; the landing happens later in Update or StopAnimations.
void CItemV2Widget::ReturnToOwner() {
    SetAppearanceVisible(true);
    // An earlier flight is deleted before the new one is created, so that two flights do not steer
    // the same widget.
    if (const std::shared_ptr<CItemV2Animation> earlier = GetFlight())
        if (CHierarchy* hierarchy = earlier->GetOwningHierarchy())
            hierarchy->DeleteObject(earlier);
    flight_ = std::shared_ptr<CItemV2Animation>();
    const std::shared_ptr<CItemV2Owner> owner = GetOwner();
    // The target point is half the size minus the pivot. An owner of 100 by 60 with pivot (50, 30)
    // gives (0, 0); with pivot (0, 0) it gives (50, 30).
    const vec2 size = owner ? vec2{owner->GetWidth(), owner->GetHeight()} : vec2{1.0f, 1.0f};
    const vec2 pivot = owner ? owner->GetPivot() : vec2{0.0f, 0.0f};
    const auto flight = DynamicCast<CItemV2CurveFlight>(CreateChild("CItemV2CurveFlight", kFlightName));
    if (flight) {
        flight->FlyTo(Self(), 0.0f, 1.0f, 1.0f, size.x, size.y, size.x * 0.5f - pivot.x, size.y * 0.5f - pivot.y);
        // The speed depends on the length of the path, so it is set after FlyTo has been given the
        // target.
        flight->SetProgressSpeed(ItemV2ReturnSpeed(flight->GetLength()));
        flight_ = std::static_pointer_cast<CItemV2Animation>(flight);
    }
    // Set even when no flight could be created. Update then finds flying_ without a flight and
    // lands the widget, so the owner still gets an end for the start sent below.
    flying_ = true;
    SetEnabled(false);
    SetLayer(kCarriedLayer);
    if (owner)
        owner->NotifyItemWidgetAnimationStart(Self());
}

// Does not delete the flight object; Update and StopAnimations do that before calling. EndMove
// also calls it without a flight, to land the widget on the spot.
void CItemV2Widget::FinishFlight() {
    flying_ = false;
    flight_ = std::shared_ptr<CItemV2Animation>();
    SetEnabled(true);
    // The widget is already enabled and no longer flying when the owner hears of the landing. The
    // layer is set after the call, so the settled layer holds whatever the owner did in it.
    if (const std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->NotifyItemWidgetAnimationEnd(Self());
    SetLayer(kSettledLayer);
}

bool CItemV2Widget::StartFlyEffect() {
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    const std::shared_ptr<CItemV2Def> definition = item ? item->GetItemDef() : nullptr;
    const std::shared_ptr<CHierarchyObject> effectTemplate = definition ? definition->GetFlyFxTemplate() : nullptr;
    if (!effectTemplate)
        return false;
    // Reached once a template is known, so an item without a fly effect returns false and leaves a
    // running effect alone.
    StopFlyEffect();
    IParticleEffectService* effects = GetParticleEffectService();
    if (effects == nullptr)
        return false;
    const std::shared_ptr<CHierarchyObject> effect = effects->CloneEffect(effectTemplate, GetSelf());
    if (!effect)
        return false;
    if (CHierarchyObject2D* placed = effect->AsObject2D())
        placed->SetPosition({0.0f, 0.0f});
    if (const std::shared_ptr<IProperty> property = effect->FindProperty("Auto Delete", ""))
        property->SetBool(true);
    effects->Play(effect);
    // Kept weakly, because the effect may delete itself when it is done; StopFlyEffect then finds
    // nothing to stop.
    flyEffect_ = effect;
    return true;
}

void CItemV2Widget::StopFlyEffect() {
    const std::shared_ptr<CHierarchyObject> effect = flyEffect_.lock();
    // The reference is cleared first, so a second call does nothing. The effect is not deleted
    // here; its emitters are stopped and its removal is left to the property set in
    // StartFlyEffect.
    flyEffect_.reset();
    if (!effect)
        return;
    if (IParticleEffectService* effects = GetParticleEffectService())
        effects->StopEmitters(effect);
}

bool CItemV2Widget::IsAnimating() const { return flying_ || CWidget::IsAnimating(); }

void CItemV2Widget::StopAnimations() {
    CWidget::StopAnimations();
    // Without a flight in progress the owner must not receive an animation end, so the landing is
    // skipped.
    if (!flying_)
        return;
    if (const std::shared_ptr<CItemV2Animation> flight = GetFlight()) {
        // Finish brings the flight to its end before it is deleted; deleting it straight away
        // would leave the widget somewhere along the path. A flight that no longer exists still
        // leads to the landing below.
        if (!flight->IsFinished())
            flight->Finish();
        if (CHierarchy* hierarchy = flight->GetOwningHierarchy())
            hierarchy->DeleteObject(flight);
    }
    FinishFlight();
}

void CItemV2Widget::Update(float seconds) {
    CWidget::Update(seconds);
    if (flying_) {
        const std::shared_ptr<CItemV2Animation> flight = GetFlight();
        // The flight could not be created or is gone. Landing here keeps the widget from staying
        // disabled on the carried layer.
        if (!flight) {
            FinishFlight();
        } else if (flight->IsFinished()) {
            // Deleted before FinishFlight, which drops the reference to it; the local pointer
            // holds the object until then.
            if (CHierarchy* hierarchy = flight->GetOwningHierarchy())
                hierarchy->DeleteObject(flight);
            FinishFlight();
        }
    }
    // During a move the appearance is hidden unless the cursor flag is set. It is compared with
    // the last value so that visibility is touched on a change and not on each update.
    const bool hide = (dragging_ || grabbing_) && !GetItemV2CursorFlag();
    if (hide != hiddenWhileMoving_) {
        hiddenWhileMoving_ = hide;
        // With appearanceVisible false the clone is hidden anyway, but the new hiddenWhileMoving_
        // is kept for the next SetAppearanceVisible or TakeAppearance.
        if (appearanceVisible)
            if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
                shown->SetVisible(!hide);
    }
}

void CItemV2Widget::RefreshHover() {
    // The two flags differ, for example, when the pointer entered while the owner offered no
    // taking. A later call applies the hover then, without asking OffersTaking again.
    if (pointerOver_ == hoverApplied_)
        return;
    if (pointerOver_)
        ApplyHover(GetOwner());
    else
        EndHover(GetOwner());
}

void CItemV2Widget::ApplyHover(const std::shared_ptr<CItemV2Owner>& owner) {
    if (owner) {
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetCursorType(kItemCursorLayer, owner->GetOverCursor());
        const std::shared_ptr<CItemV2Instance> item = GetInstance();
        // The name needs a HUD, an item and the owner's consent; the cursor above is set without
        // these.
        if (IGameHud* hud = GetGameHud(); hud != nullptr && item && owner->IsShowCursorContext())
            hud->ShowCursorTextEx(item->GetItemName(), true, kNameTint);
    }
    // Set without an owner too, so RefreshHover regards the hover as settled and does not retry.
    hoverApplied_ = true;
}

void CItemV2Widget::EndHover(const std::shared_ptr<CItemV2Owner>&) {
    ClearItemCursorLayer();
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorTextEx(true);
    hoverApplied_ = false;
}

void CItemV2Widget::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    // Recorded before the owner is asked, so that RefreshHover can still apply the hover if the
    // item becomes available while the pointer rests on it.
    pointerOver_ = true;
    const std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (OffersTaking(owner))
        ApplyHover(owner);
}

void CItemV2Widget::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    pointerOver_ = false;
    EndHover(GetOwner());
}

void CItemV2Widget::MouseClick(std::int32_t button, const vec2& position) {
    CWidget::MouseClick(button, position);
    if (const std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->NotifyItemWidgetClicked(Self());
}

void CItemV2Widget::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // An owner that allows neither taking nor collecting makes the widget expect no gestures of
    // its own. Otherwise tap is included: with allowDrag false and allowGrab true the set gains
    // grab and tap.
    if (!OffersTaking(GetOwner()))
        return;
    if (allowDrag)
        kinds.insert(kGestureDrag);
    if (allowGrab)
        kinds.insert(kGestureGrab);
    kinds.insert(kGestureTap);
}

bool CItemV2Widget::IsTouchGrab(const SGestureEventInfo* event) const {
    return event != nullptr && (event->source == kTouchOrigin || event->source == kSecondTouchOrigin);
}

void CItemV2Widget::ShowNameBeside(const std::shared_ptr<CHierarchyObject>& contextObject) {
    IGameHud* hud = GetGameHud();
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    if (hud == nullptr || !item)
        return;
    hud->SetContextObject(contextObject);
    hud->ShowCursorTextEx(item->GetItemName(), true, kNameTint);
}

void CItemV2Widget::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<IPortingManager> porting = PortingManager();
    // This is the platform's default offset. The definition's own offset replaces it further down,
    // but only when there is a porting manager; without one the offset stays as it came in.
    if (porting)
        info.offset = porting->GetDragOffset();
    info.renderGroup = -1;
    SetLayer(kCarriedLayer);
    SetItemCursorLayerVisible(false);
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    // EndMove and GrabEnd compare the held item with this widget's instance, so it must be
    // recorded at the start of the move.
    SetDraggedItemV2(item);
    // Raised before the owner is notified, so that IsDragging is already true inside that call.
    dragging_ = true;
    if (item) {
        item->ClearNew();
        if (const std::shared_ptr<CItemV2Owner> owner = item->GetItemOwner())
            owner->NotifyItemWidgetPicked(Self());
        if (const std::shared_ptr<CItemV2Def> definition = item->GetItemDef(); definition && porting)
            info.offset = definition->GetDragOffset();
    }
    if (IGameHud* hud = GetGameHud()) {
        // The hover text goes first; a touch drag then gets the name back, placed by the widget as
        // context object.
        hud->HideCursorTextEx(true);
        if (item && info.source == kTouchOrigin)
            ShowNameBeside(GetSelf());
    }
}

void CItemV2Widget::DragUpdate(SDragGestureEventInfo& info) {
    CWidget::DragUpdate(info);
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    // Over empty space the highlight stays as the last target left it.
    if (!shown || !info.dropTarget || !HighlightsOverActiveElements(*this))
        return;
    if (IsOfClass(info.dropTarget, "CActiveElement")) {
        // This runs on each drag update, so a highlighter that already exists is not set up again.
        if (!shown->HasHighlighter())
            shown->SetHighlight(true);
    } else {
        shown->StopHighlighter(kHighlightNow);
    }
}

void CItemV2Widget::DragEnd(SDragGestureEventInfo& info) {
    CWidget::DragUpdate(info);
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        if (shown->HasHighlighter() && HighlightsOverActiveElements(*this))
            shown->StopHighlighter(kHighlightFade);
    // The drop comes before the end of the drag: a use may move the item to another owner, and the
    // return flight started by FinishDrag looks up the owner at that point.
    DropOn(info.dropTarget);
    FinishDrag(IsTouchDrag(&info), false);
}

// No DropOn here: a cancelled drag uses the item on nothing, and the true flag makes EndMove land
// the widget without a flight.
void CItemV2Widget::DragCancel(SDragGestureEventInfo& info) { FinishDrag(IsTouchDrag(&info), true); }

void CItemV2Widget::GrabStart(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    // A touch grab lights the item up where it lies. Other grabs lift it to the carried layer, as
    // DragStart does.
    if (info.source == kTouchOrigin) {
        if (shown)
            shown->SetHighlight(true);
    } else {
        info.renderGroup = -1;
        SetLayer(kCarriedLayer);
        SetItemCursorLayerVisible(false);
    }
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    SetDraggedItemV2(item);
    grabbing_ = true;
    if (item) {
        item->ClearNew();
        if (const std::shared_ptr<CItemV2Owner> owner = item->GetItemOwner())
            owner->NotifyItemWidgetPicked(Self());
    }
    if (IGameHud* hud = GetGameHud()) {
        hud->HideCursorTextEx(true);
        // The context object is the owner here, not the widget as in a drag, because a touch grab
        // leaves the item in its place.
        if (item && info.source == kTouchOrigin)
            ShowNameBeside(item->GetItemOwner());
    }
}

void CItemV2Widget::GrabUpdate(SGrabGestureEventInfo& info) {
    if (!dragging_ && !grabbing_)
        return;
    // A pressed pointer that moved reports its movement; a mouse grab follows the pointer unpressed.
    const bool moved = info.translation.x != 0.0f || info.translation.y != 0.0f;
    if (moved) {
        if (grabbing_) {
            // The first movement decides. On the item, the grab becomes a drag, and later updates
            // skip this test because grabbing_ is false.
            if (HitTest(info.position.x, info.position.y)) {
                SetItemCursorLayerVisible(false);
                // Must precede the positioning at the end of this block, which already uses the
                // offset in the same call.
                if (const std::shared_ptr<IPortingManager> porting = PortingManager())
                    info.offset = porting->GetDragOffset();
                if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
                    shown->StopHighlighter(kHighlightNow);
                if (IGameHud* hud = GetGameHud()) {
                    hud->SetContextObject(nullptr);
                    hud->HideCursorTextEx(true);
                    if (info.source == kTouchOrigin)
                        ShowNameBeside(GetSelf());
                }
                // From here on the grab events drive a drag: GrabEnd takes its dragging branch,
                // and EndMove is told it is not a grab, which lets a touch fly back.
                dragging_ = true;
                grabbing_ = false;
            } else {
                // Off the item at its first movement: the grab ends cleanly, back into the owner.
                FinishGrab(IsTouchGrab(&info), true);
                return;
            }
        }
        // With the pointer at (300, 200) and an offset of (0, -40) the widget goes to (300, 160).
        if (dragging_)
            SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
        return;
    }
    // A touch that has not moved leaves the widget where it is; other origins go on to the base
    // class.
    if (IsTouchGrab(&info))
        return;
    CWidget::GrabUpdate(info);
}

void CItemV2Widget::GrabEnd(SGrabGestureEventInfo& info) {
    // Checked first because a grab that turned into a drag must end as one, whatever the end
    // marker says.
    if (dragging_) {
        DropOn(info.dropTarget);
        FinishDrag(IsTouchGrab(&info), false);
        return;
    }
    if (!grabbing_)
        return;
    // Ends the grab without offering the item to the drop target. Passing false for touch lets the
    // widget fly back if the definition allows it.
    if (info.endMarker == 1) {
        FinishGrab(false, false);
        return;
    }
    if (info.endMarker == 0 || info.endMarker == 3) {
        // The zoom objects are used with the item while the grab goes on, so the player keeps the
        // item in hand when the view changes.
        if (IsOfClass(info.dropTarget, "CZoomSwitcher") || IsOfClass(info.dropTarget, "CZoomBackground") ||
            IsOfClass(info.dropTarget, "CZoomCloseButton")) {
            DropOn(info.dropTarget);
            info.keepGrabbing = true;
            return;
        }
    }
    DropOn(info.dropTarget);
    // Read again after DropOn, since the use may have unbound the instance.
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    // The item stays in hand only if it is still bound, still the held one, not marked new and not
    // held by touch. Any other case ends the grab; for the rest keepGrabbing continues it, so a
    // failed use does not drop the item.
    if (!item || GetHeldItemV2Instance() != item || item->IsNew() || IsTouchGrab(&info)) {
        FinishGrab(IsTouchGrab(&info), false);
        return;
    }
    info.keepGrabbing = true;
}

void CItemV2Widget::GrabCancel(SGrabGestureEventInfo& info) { FinishGrab(IsTouchGrab(&info), false); }

void CItemV2Widget::FinishDrag(bool isTouch, bool cancelled) {
    // The flag is cleared after EndMove, so the owner's callbacks inside it still see IsDragging
    // as true. FinishGrab keeps the same order.
    EndMove(false, isTouch, cancelled);
    dragging_ = false;
}

void CItemV2Widget::FinishGrab(bool isTouch, bool cancelled) {
    EndMove(true, isTouch, cancelled);
    grabbing_ = false;
}

void CItemV2Widget::EndMove(bool isGrab, bool isTouch, bool cancelled) {
    // The owner's callbacks below may release the widget, and members are still used after them.
    const std::shared_ptr<CItemV2Widget> keepAlive = Self();
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    // Let go before the callbacks, so they do not find this item still held.
    if (item && GetHeldItemV2Instance() == item)
        SetDraggedItemV2(nullptr);
    // Comes before the choice below, because ReturnToOwner raises the widget to the carried layer
    // again for the flight.
    SetLayer(kSettledLayer);
    if (item) {
        const std::shared_ptr<CItemV2Def> definition = item->GetItemDef();
        // A flight needs a move that was not cancelled and a definition that allows the drop
        // animation. A touch grab is excluded because the widget has not left its place, while a
        // touch drag does fly.
        if (!cancelled && definition && !definition->IsNoDropAnimation() && !(isGrab && isTouch)) {
            ReturnToOwner();
        } else {
            // Landing at once still sends the start, and FinishFlight sends the end, so the owner
            // sees the same pair as with a flight.
            if (const std::shared_ptr<CItemV2Owner> owner = item->GetItemOwner())
                owner->NotifyItemWidgetAnimationStart(Self());
            FinishFlight();
        }
        item->ClearNew();
        // The owner is fetched anew because the calls above may have moved the item. After
        // ReturnToOwner this notice arrives while the widget is still flying.
        if (const std::shared_ptr<CItemV2Owner> owner = item->GetItemOwner())
            owner->NotifyItemWidgetDropped(Self());
    }
    ClearItemCursorLayer();
    // Unconditional, unlike the release above: no item remains held once a move has ended, even if
    // a callback set one.
    SetDraggedItemV2(nullptr);
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        shown->StopHighlighter(kHighlightNow);
    if (IGameHud* hud = GetGameHud()) {
        hud->SetContextObject(nullptr);
        hud->HideCursorTextEx(true);
    }
}

void CItemV2Widget::DropOn(const std::shared_ptr<CHierarchyObject>& object) {
    // Using the item may remove this widget, yet it is still needed for the report and the owner's
    // notice.
    const std::shared_ptr<CItemV2Widget> keepAlive = Self();
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    if (!item)
        return;
    const std::shared_ptr<CItemV2Owner> targetOwner = DynamicCast<CItemV2Owner>(object);
    const std::shared_ptr<CItemV2Inventory> inventory = DynamicCast<CItemV2Inventory>(object);
    // The probe offers the item only to objects whose use runs scene actions: an owner's or an
    // inventory's use moves the item, so it runs once, for real, below.
    bool progress = false;
    // Skipped when a probe is already running, because the block ends by switching the mode off
    // and would end the outer probe too.
    if (!IsActionProbeMode() && !targetOwner && !inventory) {
        SetActionProbeMode(true);
        ResetActionProbe();
        OfferItem(object, item);
        // The finding is read before the mode is switched off, and the reset above keeps an
        // earlier probe's result out of it.
        progress = WasProgressFoundInProbe();
        SetActionProbeMode(false);
    }
    // Exactly one path runs, with an owner taking precedence over an inventory. A null object
    // reaches OfferItem, which refuses it, and the method returns without notices.
    bool used = false;
    if (targetOwner)
        used = targetOwner->TryUseItem(item);
    else if (inventory)
        used = inventory->CollectItem(item, true);
    else
        used = OfferItem(object, item);
    if (!used)
        return;
    // Reported only when the probe found progress and the real use succeeded as well. Uses on
    // owners and inventories are not probed, so they are not reported.
    if (progress) {
        IKyve* core = GetEngineCore();
        if (const std::shared_ptr<IEventReporter> reporter = core != nullptr ? core->GetEventReporter() : nullptr) {
            CHierarchy* hierarchy = GetOwningHierarchy();
            const std::string name = hierarchy != nullptr ? hierarchy->GetName() : std::string();
            const float seconds = hierarchy != nullptr ? hierarchy->GetTotalTime() : 0.0f;
            const std::shared_ptr<CItemV2Def> definition = item->GetItemDef();
            const std::string itemName = definition ? definition->GetItemName() : std::string();
            // The time is converted to whole milliseconds, with the fraction cut off: 12.5 seconds
            // become 12500. The strings are kept in locals so that the pointers stay valid during
            // the call.
            reporter->ReportItemGoodUse(itemName.c_str(), name.c_str(),
                                        static_cast<std::int32_t>(seconds * 1000.0f));
        }
    }
    // Looked up after the use, so the notice goes to whoever owns the item now; an item left
    // without an owner sends none.
    if (const std::shared_ptr<CItemV2Owner> owner = item->GetItemOwner())
        owner->NotifyItemUsed(Self());
}

void CItemV2Widget::SetAppearanceVisible(bool visible) {
    appearanceVisible = visible;
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        shown->SetVisible(appearanceVisible && !hiddenWhileMoving_);
}

void CItemV2Widget::FitAppearance() {
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (!shown)
        return;
    // An appearance without a width or height keeps scale 1 on that axis, which avoids a division
    // by zero.
    float sx = shown->GetWidth() != 0.0f ? GetWidth() / shown->GetWidth() : 1.0f;
    float sy = shown->GetHeight() != 0.0f ? GetHeight() / shown->GetHeight() : 1.0f;
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    const std::shared_ptr<CItemV2Def> definition = item ? item->GetItemDef() : nullptr;
    // The smaller factor wins, so the picture fits inside the widget. A 50 by 20 appearance in a
    // 100 by 60 widget gives factors 2 and 3; both become 2, and it is drawn at 100 by 40.
    if (definition && definition->IsFixedAspectRatio()) {
        sx = std::min(sx, sy);
        sy = sx;
    }
    shown->SetScale({sx, sy});
    shown->SetPosition({0.0f, 0.0f});
}

void CItemV2Widget::UnbindInstance() {
    instance = std::shared_ptr<CItemV2Instance>();
    DestroyAppearance();
}

void CItemV2Widget::DestroyAppearance() {
    // The clone is deleted through the hierarchy it lives in; clearing the reference alone would
    // not ask for its removal.
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        if (CHierarchy* hierarchy = shown->GetOwningHierarchy())
            hierarchy->DeleteObject(shown);
    appearance = std::shared_ptr<CItemV2Appearance>();
    selectedAppearance = 0;
}

bool CItemV2Widget::ContainsPoint(const vec2& worldPoint) const {
    // The widget's own test comes first, so a hit map can narrow the clickable area but not extend
    // it.
    if (!CWidget::ContainsPoint(worldPoint))
        return false;
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (shown && !shown->GetHitmapFile().empty())
        return shown->HitTestPoint(worldPoint);
    return true;
}

void CItemV2Widget::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // A widget restored by loading keeps the pivot it was loaded with; only a newly created one is
    // centred.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CItemV2Widget::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    // The scale is computed from the widget's size, so a change of either dimension needs a new
    // fit. The fields are recognised by name, so renaming them would silently stop this.
    if (field && (field->GetName() == "Width" || field->GetName() == "Height"))
        FitAppearance();
}

void CItemV2Widget::SetActiveAreaOffset(const vec2& offset) {
    CWidget::SetActiveAreaOffset(offset);
    FitAppearance();
}

} // namespace Velto
