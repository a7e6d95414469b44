/*
 * Holds at most one item for the bar and keeps the picture, the counter text and the visibility in
 * step with it. PutItem and TakeItem maintain both sides of the link, the slot's item_ and the
 * item's owner slot, and SwapWith is built on them. Update adjusts the enabled state, panel and
 * counter and then may go idle, so a change to what it shows has to be followed by WakeUpdate.
 * Drag and grab gestures are handed to the bar, which is held by a weak reference and may be gone
 * at any call.
 */
#include "game/inventory/inventory_slot.h"

#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/matrix4.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace Velto {

VELTO_RTTI_CLASS(CInventorySlot, CSlotBase, "CInventorySlot", 0);

namespace {

color Multiply(const color& a, const color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool SameColor(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Main thread only; one count across all slots.
std::uint32_t& DockParticleCounter() {
    static std::uint32_t counter = 0;
    return counter;
}

} // namespace

bool CInventorySlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInventorySlot;
    bool ok = true;
    // Adds the field first and combines the result afterwards, so one failure does not keep later
    // fields from being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CItem>("", "Item", VELTO_FIELD_OFFSET(C, item_)));
    add(CreateBoolField("", "m_ContentFlight", VELTO_FIELD_OFFSET(C, contentFlight_)));
    add(CreateVec2Field("", "Counter Offset", VELTO_FIELD_OFFSET(C, counterOffset_)));
    ok = AddActionGroupField(classInfo, "Events", "OnSelectItem") != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseObject", &C::UseObject)) && ok;
    return ok;
}

CInventorySlot::CInventorySlot() {
    // Its OnNotification only wakes the slot before the panel's, which a move's mark does too:
    // a glide step marks without posting the position.
    MarkPositionUnheard<CInventorySlot>();
}

CInventorySlot::~CInventorySlot() = default;

// The argument is ignored; the slot acts on its own item. With an item already selected the call
// does nothing, so it cannot replace the current selection.
void CInventorySlot::UseObject(std::shared_ptr<CHierarchyObject>) {
    const std::shared_ptr<CItem> item = GetItem();
    const std::shared_ptr<CInventory> inventory = GetInventory();
    if (!item || !item->IsShownInSlot() || !inventory || inventory->HasSelectedItem())
        return;
    inventory->SelectItem(item);
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorTextEx(false);
}

void CInventorySlot::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CSlotBase::MouseEnter(previous, position);
    const std::shared_ptr<CItem> item = GetItem();
    const std::shared_ptr<CInventory> inventory = GetInventory();
    // The hint appears only when the item could be picked up right now: shown in the slot, bar
    // open and not hidden or blocked, nothing selected.
    if (!item || !item->IsShownInSlot() || !inventory || !inventory->AreItemsOpen() || inventory->IsHiddenOrBlocked() ||
        inventory->HasSelectedItem())
        return;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, "Hand");
    if (IGameHud* hud = GetGameHud())
        hud->ShowCursorTextEx(item->GetDisplayName(), false, color{1.0f, 1.0f, 1.0f, 1.0f});
}

// Runs without MouseEnter's conditions. The item may have left or the bar closed since then, and
// the text put up on entering would otherwise stay.
void CInventorySlot::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CSlotBase::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorTextEx(false);
}

// An empty slot, or the used item's own slot, makes the bar drop the item. A slot with a different
// item selects that one instead, but only in bar state 1. A different item that is not shown in
// its slot blocks the call; the used item itself passes that check even when it is not shown.
void CInventorySlot::UseOnObject(std::shared_ptr<CHierarchyObject> used) {
    const std::shared_ptr<CInventory> inventory = GetInventory();
    if (!used || !inventory)
        return;
    const std::shared_ptr<CItem> held = GetItem();
    if (held && held != used && !held->IsShownInSlot())
        return;
    if (!held || held == used)
        inventory->DropItem(false, false);
    else if (inventory->GetState() == 1)
        inventory->SelectItem(held);
}

std::shared_ptr<CInventory> CInventorySlot::GetInventory() const { return DynamicCast<CInventory>(ownerBar_.lock()); }

// Avoids a lock and a cast on each call by remembering the last result. The pointer is not owning,
// so it may be used only while nothing can release the bar. A failed cast is not remembered and is
// tried again next time.
CInventory* CInventorySlot::PeekInventory() const {
    // The same bar as last time (the same control block, still alive) casts the same.
    const bool same = !ownerBar_.owner_before(inventoryOf_) && !inventoryOf_.owner_before(ownerBar_);
    if (inventoryRaw_ != nullptr && same && !ownerBar_.expired())
        return inventoryRaw_;
    const std::shared_ptr<CInventory> inventory = GetInventory();
    // Keeping this weak reference keeps the control block allocated, so a new bar can never
    // compare equal to a dead one.
    inventoryOf_ = ownerBar_;
    inventoryRaw_ = inventory.get();
    return inventoryRaw_;
}

bool CInventorySlot::IsItemFlying() const {
    const std::shared_ptr<CItem> item = GetItem();
    return item && item->IsFlying();
}

// An occupied slot is never overwritten: the call returns false for a different item and true,
// with nothing done, for the one already held. Putting null into an empty slot succeeds and leaves
// it empty.
bool CInventorySlot::PutItem(const std::shared_ptr<CItem>& item) {
    const std::shared_ptr<CItem> held = GetItem();
    if (held)
        return held == item;
    // Set before the calls on the item and before RefreshItem, which reads the item back from the
    // slot.
    item_ = item;
    WakeUpdate();
    if (!item)
        return true;
    item->SetOwnerSlot(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()));
    item->SetObjectState(CItem::kInBar);
    RefreshItem();
    return true;
}

// Undoes the slot's side and the owner link but leaves the item's object state as it is; setting a
// new state is up to the caller. Returns null for an empty slot. The local reference keeps the
// item alive once item_ is cleared.
std::shared_ptr<CItem> CInventorySlot::TakeItem(bool notify) {
    const std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return nullptr;
    item->SetOwnerSlot(nullptr);
    const std::shared_ptr<CInventory> inventory = GetInventory();
    if (counterText_) {
        counterText_->SetVisible(false);
        counterText_->SetColor(inventory ? inventory->GetCounterColor() : color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    SetDisplayTexture(std::string());
    item_ = std::shared_ptr<CItem>();
    WakeUpdate();
    // Must come after item_ is cleared, because RelayoutSlots sorts slots by whether they hold an
    // item. SwapWith passes false, so the strip is not rearranged while both slots are briefly
    // empty.
    if (notify && inventory)
        inventory->RelayoutSlots();
    return item;
}

bool CInventorySlot::SwapWith(const std::shared_ptr<CInventorySlot>& other) {
    if (!other)
        return false;
    if (other.get() == this)
        return true;
    // Both items are taken out before either is put back, since PutItem refuses an occupied slot.
    // Either may be null, so swapping with an empty slot simply moves the item across.
    const std::shared_ptr<CItem> mine = TakeItem(false);
    const std::shared_ptr<CItem> theirs = other->TakeItem(false);
    PutItem(theirs);
    other->PutItem(mine);
    return true;
}

void CInventorySlot::RefreshItem() {
    WakeUpdate();
    const std::shared_ptr<CItem> item = GetItem();
    if (!item) {
        SetDisplayTexture(std::string());
        return;
    }
    SetDisplayTexture(item->GetSlotIcon());
    if (const std::shared_ptr<CPanel> panel = GetDisplayPanel()) {
        panel->SetColor(item->GetColor());
        panel->SetLooped(true);
        panel->Play();
    }
    // Reached only with an item. For an empty slot the counter is left to Update, which hides it.
    UpdateCounter();
}

// Does nothing without a particle service, a bar or a particle template on the bar. The slot keeps
// no reference to the clone; auto-delete is set before it plays, so the effect service disposes of
// it.
void CInventorySlot::StartDockEffect() {
    const std::shared_ptr<CInventory> inventory = GetInventory();
    IParticleEffectService* effects = GetParticleEffectService();
    const std::shared_ptr<CHierarchyObject> effectTemplate = inventory ? inventory->GetFlightEndParticle() : nullptr;
    if (effects == nullptr || !effectTemplate)
        return;
    const std::shared_ptr<CHierarchyObject> clone = effects->CloneEffect(effectTemplate, GetSelf());
    if (!clone)
        return;
    // The shared counter gives clones of different slots different names, starting with 0.
    clone->SetName(kDockParticlePrefix + std::to_string(DockParticleCounter()++));
    if (CHierarchyObject2D* placed = clone->AsObject2D())
        placed->SetPosition({0.0f, 0.0f});
    effects->SetAutoDelete(clone, true);
    effects->Play(clone);
}

void CInventorySlot::UpdateCounter() {
    // Nothing below runs a script: the bar and the item stay as read.
    CInventory* inventory = PeekInventory();
    CItem* item = PeekItem();
    if (!counterText_ || inventory == nullptr || item == nullptr)
        return;
    // A colour fade of the bar brings every slot here each frame: only what differs from what
    // the counter shows is set, so an unchanged font and text cost no new layout.
    const std::string& font = inventory->GetCounterFont();
    if (counterText_->GetFontName() != font)
        counterText_->SetFont(font);
    const std::string text = item->GetCounterText();
    if (counterText_->GetText() != text)
        counterText_->SetText(text);
    const color& tint = item->IsComplete() ? inventory->GetCompletedCounterColor() : inventory->GetCounterColor();
    // The slot's absolute colour dims the tint channel by channel: an alpha of 0.5 on the slot and
    // 0.8 in the tint gives 0.4, so the counter fades together with the bar.
    const color shade = Multiply(GetColorAbsolute(), tint);
    const color* shown = counterText_->GetColor();
    if (shown == nullptr || !SameColor(*shown, shade))
        counterText_->SetColor(shade);
    // The bar was found above.
    PlaceCounter();
}

void CInventorySlot::PositionCounter() {
    if (!counterText_ || !GetInventory())
        return;
    PlaceCounter();
}

// Expects counterText_ to be set; both callers check it. The counter sits in the corner away from
// the slot's origin, and the offset pulls it back inward. In a slot 100 wide, a text 30 wide with
// an x offset of 5 is placed at x 65.
void CInventorySlot::PlaceCounter() {
    const float x = GetWidth() - counterText_->GetWidth() - counterOffset_.x;
    const float y = GetHeight() - counterText_->GetTextHeight() - counterOffset_.y;
    const Matrix4 place = Matrix4::MakeTranslation({x, y, 0.0f});
    // Only this slot places its counter, always relative to itself: the same place is no change.
    const Matrix4* current = counterText_->GetMatrix();
    if (current != nullptr && std::equal(std::begin(place.m), std::end(place.m), std::begin(current->m)))
        return;
    counterText_->SetMatrix(place);
}

// Gives the scale at which a flying item matches its icon in the slot. The icon's image size is
// used when the renderer knows it, otherwise the slot's size. The smaller ratio applies to both
// axes to keep the proportions: an item of 200 by 100 and an icon of 80 by 80 give 0.4 and 0.8, so
// the result is 0.4.
vec2 CInventorySlot::GetItemFitScale(const std::shared_ptr<CItem>& item) const {
    // An item without a size would fly at an infinite scale.
    if (!item || item->GetWidth() == 0.0f || item->GetHeight() == 0.0f)
        return {1.0f, 1.0f};
    float width = GetWidth();
    float height = GetHeight();
    if (IGfxRenderer* renderer = GetGfxRendererPointer()) {
        int textureWidth = 0;
        int textureHeight = 0;
        if (renderer->GetImageSize(item->GetSlotIcon(), textureWidth, textureHeight) && textureWidth > 0 &&
            textureHeight > 0) {
            width = static_cast<float>(textureWidth);
            height = static_cast<float>(textureHeight);
        }
    }
    const float scaleX = width / item->GetWidth();
    const float scaleY = height / item->GetHeight();
    const float scale = scaleX < scaleY ? scaleX : scaleY;
    return {scale, scale};
}

void CInventorySlot::OnEnter() {
    CSlotBase::OnEnter();
    WakeUpdate();
    // The text object is made on the first entry and reused when the slot enters again.
    if (!counterText_)
        counterText_ = std::dynamic_pointer_cast<IGfxText2D>(CreateText2D());
    if (counterText_) {
        const std::shared_ptr<CInventory> inventory = GetInventory();
        const color tint = inventory ? inventory->GetCounterColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
        counterText_->SetColor(Multiply(GetColor(), tint));
        counterText_->SetVisible(HasItem());
        // A provisional text, so that PositionCounter has a width and height to work with.
        // UpdateCounter replaces it when there is an item; in an empty slot it stays, hidden by
        // the line above.
        counterText_->SetText("1/1");
        PositionCounter();
        UpdateCounter();
    }
    RefreshItem();
}

void CInventorySlot::Update(float seconds) {
    CSlotBase::Update(seconds);
    // Gliding slots are disabled and resting ones enabled, so this overrides an enabled state set
    // from elsewhere the next time Update runs.
    const bool moving = IsMoving();
    if (moving && IsEnabled())
        SetEnabled(false);
    else if (!moving && !IsEnabled())
        SetEnabled(true);
    // Read without a hold; the item is held only from a visibility change on, whose events may
    // run scripts.
    CItem* item = PeekItem();
    // Declared outside the panel block so that the hold lasts to the end of Update; item is read
    // again for the counter and in the idle check.
    std::shared_ptr<CRttiClass> heldItem;
    const bool visible = IsVisible();
    if (CPanel* panel = PeekDisplayPanel()) {
        // An empty slot still shows its panel; it is hidden only for an invisible slot or for an
        // item that is not shown in its slot.
        const bool shown = visible && (item == nullptr || item->IsShownInSlot());
        if (panel->IsVisibleLocal() != shown) {
            if (item != nullptr)
                heldItem = item->LockSelf();
            const std::shared_ptr<CRttiClass> heldPanel = panel->LockSelf();
            panel->SetVisible(shown);
        }
    }
    if (counterText_) {
        const bool shown = visible && item != nullptr && item->IsCounterShown();
        if (counterText_->IsVisible() != shown)
            counterText_->SetVisible(shown);
    }
    if (counterRefreshPending_) {
        UpdateCounter();
        counterRefreshPending_ = false;
    }
    // An item this slot is not the owner of would not wake it when it changes.
    MarkUpdateIdleIf<CInventorySlot>([&] {
        // Anything Update must follow frame by frame has to be ruled out here, or the slot goes
        // idle too early and the change shows only after the next WakeUpdate.
        return !moving && HasNothingToUpdateAsPanel() && (item == nullptr || item->IsOwnerSlot(this));
    });
}

// The constructor lets glide steps skip this method, which holds only as long as it does nothing
// of its own but wake the slot. Code added here that depends on the position would miss those
// steps.
void CInventorySlot::OnNotification(const std::shared_ptr<CClassField>& field) {
    WakeUpdate();
    CSlotBase::OnNotification(field);
}

void CInventorySlot::Render() {
    CSlotBase::Render();
    if (!counterText_)
        return;
    // The id is drawn after the base class has rendered, so the counter's order follows any ids
    // taken there.
    if (IGfxRenderer* renderer = GetGfxRendererPointer())
        counterText_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CInventorySlot::UpdateGfxVisibility() {
    // Its own or an ancestor's visibility changed: what the display panel shows follows it.
    WakeUpdate();
    CSlotBase::UpdateGfxVisibility();
    if (!counterText_)
        return;
    const std::shared_ptr<CItem> item = GetItem();
    // The same condition as in Update. The two must agree, or the counter would be switched back
    // and forth between them.
    counterText_->SetVisible(item && item->IsCounterShown() && IsVisible());
}

void CInventorySlot::UpdateGfxObjects() {
    CSlotBase::UpdateGfxObjects();
    UpdateCounter();
}

// Kinds 1 and 2 are offered only while the item can be picked up and the slot is at rest; in any
// other case the slot asks for kind 0 alone.
void CInventorySlot::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CInventory> inventory = GetInventory();
    const std::shared_ptr<CItem> item = GetItem();
    if (inventory && inventory->AreItemsOpen() && !inventory->IsHiddenOrBlocked() && item && item->IsShownInSlot() &&
        !IsMoving()) {
        kinds.insert(1);
        kinds.insert(2);
        return;
    }
    kinds.insert(0);
}

// The slot keeps no gesture state; the bar runs the whole drag. GetItem may yield null here, and
// an empty slot still reports the start. The local shared pointer keeps the bar alive for the
// length of the call, as in the handlers below.
void CInventorySlot::DragStart(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemDragStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetItem());
}

void CInventorySlot::DragUpdate(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->UpdateDragPanel(info);
}

void CInventorySlot::DragEnd(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemDragEnd(info);
}

void CInventorySlot::DragCancel(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemDragCancel(info);
}

void CInventorySlot::GrabStart(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemGrabStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetItem());
}

void CInventorySlot::GrabUpdate(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemGrabUpdate(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

void CInventorySlot::GrabEnd(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->ItemGrabEnd(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

// Does not go through ItemGrabEnd as a normal release does: the bar drops the selected item at
// once.
void CInventorySlot::GrabCancel(SGrabGestureEventInfo&) {
    if (const std::shared_ptr<CInventory> inventory = GetInventory())
        inventory->DropSelectedItemNow();
}

bool CInventorySlot::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    if (group.empty() && name == "Counter margin") {
        // Sets both parts of the offset, so a "Counter Offset" applied earlier is replaced and its
        // y becomes 0. The text is read as a whole number: "12.7" gives 12, and text that does not
        // start with a number gives 0.
        counterOffset_ = {static_cast<float>(std::atoi(text.c_str())), 0.0f};
        return true;
    }
    return CSlotBase::ApplyUnknownProperty(name, group, text);
}

} // namespace Velto
