/*
 * Puts an item into the scene as a clickable object and hands it over to the inventory. A click, a
 * tap or a script call reaches Pickup, which has the item collect itself and, if that succeeded,
 * runs the pickup actions and fades the object out; ItemFlightEnd brings the object back. Drags
 * and grabs are passed on to the inventory. Objects stand in a shared list from OnLoaded to
 * Destroy, so that one can be found from its item.
 */
#include "game/inventory/item_object.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/value_text.h"
#include "hierarchy/data_check.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CItemObject, CGameObject, "CItemObject", 0);

namespace {

// Left clicks and taps pick the object up.
constexpr std::int32_t kClickLeft = 0;
constexpr std::int32_t kClickTap = 3;

// Main thread only.
std::vector<std::weak_ptr<CItemObject>>& LoadedItemObjects() {
    // The entries are weak, so the list keeps no object alive. An expired entry can stay until the
    // next OnLoaded sweeps it, so readers must lock each one and test the result.
    static std::vector<std::weak_ptr<CItemObject>> objects;
    return objects;
}

} // namespace

bool CItemObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemObject;
    bool ok = AddActionGroupField(classInfo, "Events", "OnPickup") != nullptr;
    // The field is added before ok is tested, so one failure does not stop the later fields but
    // still makes the whole registration report false. The added field is returned so that flags,
    // step and text can be set on it.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateReferenceField<CItem>("", "Item reference", VELTO_FIELD_OFFSET(C, item_)));
    SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Flight item texture",
                                                             VELTO_FIELD_OFFSET(C, flightTexture_))),
                                       kFieldFlagFileName),
                       kImageFileFilter);
    SetFieldStep(SetFieldPrecision(ApplyFieldFlags(add(CreateFloatField("", "Start rotation",
                                                                        VELTO_FIELD_OFFSET(C, startRotation_))),
                                                   kFieldFlagAngle),
                                   2),
                 0.01f);
    SetFieldDescription(ApplyFieldFlags(add(CreateStringField("", "Pick Up Hint", VELTO_FIELD_OFFSET(C, pickUpHint_))),
                                        kFieldFlagStringEditor14),
                        "Text to show, when this item is highlighted by HintSystem.");
    ApplyFieldFlags(add(CreateStringField("", "Hint text on switcher", VELTO_FIELD_OFFSET(C, switcherHint_))),
                    kFieldFlagStringEditor14);
    add(CreateBoolField("", "Resize On Flight End", VELTO_FIELD_OFFSET(C, resizeOnFlightEnd_)));
    ok = classInfo->AddFunction(MakeFunctionDef("ItemFlightEnd", &C::ItemFlightEnd)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("InsertItem", &C::InsertItem)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    // The script name UseObject leads to UseObjectByScript, not to the UseObject override in this
    // class.
    ok = classInfo->AddFunction(MakeFunctionDef("UseObject", &C::UseObjectByScript)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowDraggedItem", &C::ShowDraggedItem)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HideDraggedItem", &C::HideDraggedItem)) && ok;
    return ok;
}

CItemObject::CItemObject() = default;

CItemObject::~CItemObject() = default;

std::shared_ptr<CItem> CItemObject::GetItem() const { return item_.Lock(); }

std::shared_ptr<CHierarchyObject> CItemObject::GetObjectItem() const { return GetItem(); }

std::string CItemObject::GetItemDisplayName() const {
    const std::shared_ptr<CItem> item = GetItem();
    return item ? item->GetDisplayName() : std::string("No Item Related");
}

// Gives the item to the inventory and hides the object, or changes nothing on it when there is no
// item or the collection is refused. Without an inventory the test for a carried item is skipped
// and the collection is still tried.
void CItemObject::Pickup(bool atOnce) {
    const auto self = std::static_pointer_cast<CItemObject>(GetSelf());
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
        // While an item is carried nothing is picked up; its own item goes straight back.
        if (const std::shared_ptr<CItem> carried = inventory->GetSelectedItem()) {
            if (carried == GetItem())
                inventory->DropItem(true, false);
            return;
        }
    }
    const std::shared_ptr<CItem> item = GetItem();
    if (!item)
        return;
    // InsertItem changes the reference without telling the item, and another object may refer to
    // the same item. So the item is told here which object it leaves, before Collect runs.
    item->SetItemObject(self);
    ItemEventRecord request;
    // Both flags are independent: a flight texture with atOnce false gives kCustomTexture alone,
    // no texture with atOnce true gives kAtOnce alone.
    request.flags = (flightTexture_.empty() ? 0u : ItemEventRecord::kCustomTexture) |
                    (atOnce ? ItemEventRecord::kAtOnce : 0u);
    request.source = self;
    request.textureName = flightTexture_;
    bool taken = false;
    if (atOnce) {
        taken = item->Collect(request);
    } else {
        // The flight made inside the collection leaves at the start rotation.
        const float rotation = GetRotationAbsolute();
        SetRotationAbsolute(startRotation_);
        taken = item->Collect(request);
        // Put back whether or not the item was taken, so a refusal leaves the object as it stood.
        // An object at 0.5 with a start rotation of 0 is at 0 during Collect and at 0.5 again
        // afterwards.
        SetRotationAbsolute(rotation);
    }
    // An object never disappears without its item going somewhere.
    if (!taken)
        return;
    // The actions run before input is switched off and the fade starts, so an action that enables
    // input does not leave the fading object clickable.
    RunEventActions("OnPickup");
    SetInputEnabled(false);
    SetNoInput(true);
    FadeOut();
}

// Undoes what a pickup did to the object: input and the enabled state come back, and it is shown
// at once instead of fading in.
void CItemObject::ItemFlightEnd() {
    // A fade puts back the enabled state it found when it ends, so it ends first.
    StopFade();
    SetInputEnabled(true);
    SetNoInput(false);
    SetEnabled(true);
    ShowNow();
    // Only alpha is replaced, so a tint survives: an alpha of 0.3 left by a stopped fade becomes 1
    // while red, green and blue stay.
    color colour = GetColor();
    colour.a = 1.0f;
    SetColor(colour);
    if (!resizeOnFlightEnd_)
        return;
    const std::shared_ptr<CItem> item = GetItem();
    // The size follows the texture only when the object shows its item's box icon. An object with
    // a picture of its own keeps the size it has in the scene.
    if (item && item->GetBoxIcon() == GetTextureName())
        FitSizeToTexture();
}

// Called in pairs around a save: true poses the object as it will be when the moves have ended,
// false puts the live values back.
void CItemObject::PoseForSave(bool atMoveEnd) {
    if (!atMoveEnd) {
        // Undone in reverse order: this class posed last, so it restores first and the base class
        // after it. Clearing posed makes a second call with false harmless to the live flags and
        // alpha.
        if (returnPose_.posed) {
            objectFlags_ = returnPose_.flags;
            SetAlpha(returnPose_.alpha);
            returnPose_.posed = false;
        }
        CGameObject::PoseForSave(false);
        return;
    }
    CGameObject::PoseForSave(true);
    const std::shared_ptr<CItem> item = GetItem();
    // Poses only for an item that is flying, already counts as in the world and has this object as
    // its owner. The save then shows the object as if the flight had landed, and other objects
    // referring to the same item stay as they are.
    if (!item || !item->IsFlying() || item->GetObjectState() != CItem::kInWorld || item->GetOwner().get() != this)
        return;
    // Taken after the base class has posed and before anything is changed here. With an alpha of
    // 0.4 and kNoInput set at this point, the save gets alpha 1, visible, enabled and open to
    // input, and the call with false brings back 0.4 and the old flags.
    returnPose_ = {true, GetColor().a, objectFlags_};
    // Flags only, as a fade's pose: nothing is told and they are put back at once.
    objectFlags_ = (objectFlags_ | kVisible | kEnabled) & ~kNoInput;
    SetAlpha(1.0f);
}

// Replaces the item and takes over its box icon. A null item or the one already held changes
// nothing, not even the texture, and still returns true.
bool CItemObject::InsertItem(std::shared_ptr<CItem> item) {
    if (!item || item == GetItem())
        return true;
    item_ = item;
    SetTexture(item->GetBoxIcon());
    return true;
}

void CItemObject::UseObject(const std::shared_ptr<CHierarchyObject>&) {
    // The actions run by Pickup may release the last other reference to this object, so it is held
    // until the call returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (ICommentService* comments = GetCommentService())
        comments->HideAllComments();
    Pickup(false);
}

// Reacts only to the object's own item; with any other item, or without one, nothing happens. If
// that item is the one being carried, Pickup takes its early branch and drops it back.
void CItemObject::UseOnObject(std::shared_ptr<CHierarchyObject> item) {
    const std::shared_ptr<CItem> own = GetItem();
    if (item && own && item == own)
        UseObject(nullptr);
}

void CItemObject::MouseClick(std::int32_t button, const vec2& position) {
    // Held from before the base call, since UseObject takes its own reference only after the base
    // class has handled the click.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CGameObject::MouseClick(button, position);
    if (button == kClickLeft || button == kClickTap)
        UseObject(nullptr);
}

void CItemObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    if (!IsActive())
        return;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, kPickUpCursor);
}

void CItemObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    // Written without asking IsActive, unlike in MouseEnter: the object may have gone inactive
    // after it set the pick-up cursor.
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

void CItemObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CItem> item = GetItem();
    // An item that exists but is not collectable has to be carried by hand: it offers a grab, and
    // a drag as well where there is touch input, and the base class is not asked. A collectable
    // item or a missing one leaves the choice to the base class.
    const bool carriedOnly = item && !item->IsCollectable();
    if (carriedOnly && CoreInputHasTouch())
        kinds.insert(kGestureDrag);
    if (carriedOnly)
        kinds.insert(kGestureGrab);
    else
        CGameObject::GetExpectedGestures(kinds);
}

// Gestures.
void CItemObject::DragStart(SDragGestureEventInfo& info) {
    // The item is handed over only at the start of a drag or grab; later calls pass the event
    // info, and some the widget, but not the item again. Without an inventory the gestures do
    // nothing.
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemDragStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetItem());
}

void CItemObject::DragUpdate(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemDragUpdate(info);
}

void CItemObject::DragEnd(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemDragEnd(info);
}

void CItemObject::DragCancel(SDragGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemDragCancel(info);
}

void CItemObject::GrabStart(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemGrabStart(info, std::static_pointer_cast<CWidget>(GetSelf()), GetItem());
}

void CItemObject::GrabUpdate(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemGrabUpdate(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

void CItemObject::GrabEnd(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemGrabEnd(info, std::static_pointer_cast<CWidget>(GetSelf()));
}

void CItemObject::GrabCancel(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ItemGrabCancel(info);
}

void CItemObject::ShowDraggedItem() {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->SetDraggedItemVisible(true);
}

void CItemObject::HideDraggedItem() {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->SetDraggedItemVisible(false);
}

// Hints.
bool CItemObject::IsCollectHintTarget() const {
    const std::shared_ptr<CItem> item = GetItem();
    return item && item->IsCollectable() && IsActive();
}

void CItemObject::CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>& items) {
    // Listed whether or not it can be collected now; that question is answered by
    // IsCollectHintTarget.
    if (std::shared_ptr<CItem> item = GetItem())
        items.push_back(std::move(item));
}

void CItemObject::ApplyDefaultProperties() {
    // The exact class name is compared, so a derived class does not get this default.
    if (GetClassName() != "CItemObject")
        return;
    if (const std::shared_ptr<IProperty> property = FindProperty("Pivot In Center", ""))
        property->SetBool(true);
}

// Text tools: both hints are black-bar texts.
bool CItemObject::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                        std::vector<std::string>& list, const std::string& characters) {
    if (propertyName == "Pick Up Hint" || propertyName == "Hint text on switcher") {
        list.push_back("BlackBar" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CItemObject::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    // Both hints are paired with the same font, empty hints included. Without a comment service or
    // a font for minor comments nothing is added.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font)) {
        list.emplace_back(font, pickUpHint_);
        list.emplace_back(font, switcherHint_);
    }
}

// The registry.
void CItemObject::WarnOfDataMistakes() const {
    std::string box;
    if (LiesWhollyOffScreen(*this, box))
        VELTO_LOG(LogWarning, "%s: the item lies wholly off the screen (%s): it cannot be taken", DataPlaceOf(*this).c_str(),
                  box.c_str());
}

void CItemObject::OnLoaded() {
    CGameObject::OnLoaded();
    auto& objects = LoadedItemObjects();
    // Swept before the new entry goes in, so objects that went without Destroy do not pile up over
    // many scenes.
    std::erase_if(objects, [](const std::weak_ptr<CItemObject>& entry) { return entry.expired(); });
    const auto self = std::static_pointer_cast<CItemObject>(GetSelf());
    objects.push_back(self);
    // When two objects refer to one item, the one loaded later is the one the item was told last.
    if (const std::shared_ptr<CItem> item = GetItem())
        item->SetItemObject(self);
}

// Told when the scene is shown, as the HUD's items are there by then; a scene loaded alone for
// the editor or a scan has no HUD whose items it could find.
void CItemObject::OnActivatedLate() {
    CGameObject::OnActivatedLate();
    const CHierarchy* tree = GetOwningHierarchy();
    // A reference that finds no object at all is the tree's own check's to name.
    if (item_.IsNull() || !tree || tree->IsEditorMode() || GetItem() || !item_.LockUnchecked())
        return;
    VELTO_LOG(LogWarning, "%s: \"Item reference\" %s names no item; a click collects nothing",
              DataPlaceOf(*this).c_str(), FormatGuidAsWritten(item_.GetGuid()).c_str());
}

void CItemObject::Destroy() {
    auto& objects = LoadedItemObjects();
    const auto found = std::find_if(objects.begin(), objects.end(), [this](const std::weak_ptr<CItemObject>& entry) {
        // An expired entry locks to null and so never equals this. The object leaves the list
        // before the base class tears it down, so a lookup made during that no longer finds it.
        return entry.lock().get() == this;
    });
    if (found != objects.end())
        objects.erase(found);
    CGameObject::Destroy();
}

std::shared_ptr<CItemObject> FindItemObjectFor(const std::shared_ptr<CItem>& item) {
    // Without this test a null item would match the first object that has no item of its own.
    if (!item)
        return nullptr;
    for (const std::weak_ptr<CItemObject>& entry : LoadedItemObjects()) {
        std::shared_ptr<CItemObject> object = entry.lock();
        // The first match in load order wins when several objects refer to the item.
        if (object && object->GetItem() == item)
            return object;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CItemObject>> GetLoadedItemObjects() {
    // The result is a copy with strong references: the caller may load or destroy objects while
    // walking it, and the listed ones live at least as long as the copy.
    std::vector<std::shared_ptr<CItemObject>> objects;
    for (const std::weak_ptr<CItemObject>& entry : LoadedItemObjects()) {
        if (std::shared_ptr<CItemObject> object = entry.lock())
            objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace Velto
