/*
 * Keeps an inventory item's state, counts, owner and pictures while it moves between the world, a
 * flight, the bar and the pointer. Collect offers the item to the inventory and picks a way in:
 * panel, drop animation, at once, or flight. A piece announced by AddPendingPiece stays out of the
 * collected count until OnFlightEnd lands it, so each OnFlightStart needs its OnFlightEnd. The
 * icon, counter and visibility queries derive their answers from those counts. Because a resting
 * slot is passed by, changes of state, owner and flights wake the owner slot.
 */
#include "game/inventory/item.h"

#include "core/event_reporter_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_object.h"
#include "game/objects/game_services.h"
#include "game/objects/location.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/validation_report.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CItem, CGameObject, "CItem", 0);

namespace {

// What the project's achievements compare a collection with.
constexpr std::int32_t kAchievementItemEvent = 5;
constexpr std::int32_t kAchievementItemCollected = 7;

// Only space, tab, carriage return and line feed count as blank; an empty text is blank too, as
// the loop finds nothing against it.
bool IsBlank(const std::string& text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// An object outside a hierarchy counts as being in the game, not in the editor.
bool InEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

} // namespace

// Publishes the fields, events, functions and triggers under text names. The same texts are
// repeated where this class looks them up, as in CollectPropertyValues and RunEventActions, so a
// rename has to be made in both places.
bool CItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItem;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        field = classInfo->AddField(field);
        // A failed field turns the result false for good, yet the remaining members are still
        // registered.
        ok = field != nullptr && ok;
        if (field && flags != 0)
            ApplyFieldFlags(field, flags);
        return field;
    };
    const auto image = [&](const char* name, std::size_t offset) {
        SetFieldSecondText(add(CreateStringField("", name, offset), kFieldFlagFileName), kImageFileFilter);
    };
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(add(CreateBoolField("", "Collectable", VELTO_FIELD_OFFSET(C, collectable_))),
                        "Flag that indicates whether object can be in the inventory.");
    add(CreateStringField("", "Item name", VELTO_FIELD_OFFSET(C, itemName_)), kFieldFlagStringEditor14);
    add(CreateStringField("", "Item name (multiple instances)", VELTO_FIELD_OFFSET(C, pluralName_)),
        kFieldFlagStringEditor14);
    CClassTypeInfo::BeginGroup("Graphics");
    image("Icon Image", VELTO_FIELD_OFFSET(C, icon_));
    image("Group Icon Image", VELTO_FIELD_OFFSET(C, groupIcon_));
    image("Completed Icon Image", VELTO_FIELD_OFFSET(C, completedIcon_));
    image("Item Box Icon Image", VELTO_FIELD_OFFSET(C, boxIcon_));
    CClassTypeInfo::BeginGroup("");
    add(CreateVec2Field("", "Hotspot Offset", VELTO_FIELD_OFFSET(C, hotspotOffset_)));
    add(CreateVec2Field("", "Drop and select offset", VELTO_FIELD_OFFSET(C, dropAndSelectOffset_)));
    add(CreateIntField("", "Parts Needed", VELTO_FIELD_OFFSET(C, partsNeeded_)));
    add(CreateIntField("", "Group Icon Count", VELTO_FIELD_OFFSET(C, groupIconCount_)));
    add(CreateIntField("", "instances left", VELTO_FIELD_OFFSET(C, instancesLeft_)));
    add(CreateBoolField("", "Skip fly animation", VELTO_FIELD_OFFSET(C, skipFlyAnimation_)));
    add(CreateIntField("", "Type", VELTO_FIELD_OFFSET(C, kind_)), kFieldFlag40);
    // Run-time state, saved with the object.
    add(CreateIntField("", "Object state", VELTO_FIELD_OFFSET(C, objectState_)), kFieldFlagReported);
    add(CreateBoolField("", "Dock Particle Spawned", VELTO_FIELD_OFFSET(C, dockParticleSpawned_)),
        kFieldFlagReported);
    add(CreateIntField("", "instances Collected", VELTO_FIELD_OFFSET(C, instancesCollected_)), kFieldFlagReported);
    add(CreateIntField("", "Item Counter", VELTO_FIELD_OFFSET(C, itemCounter_)), kFieldFlagReported);
    add(CreateReferenceField<CHierarchyObject2D>("", "Owner Slot", VELTO_FIELD_OFFSET(C, ownerSlot_)),
        kFieldFlagReported);
    add(CreateReferenceField<CItemObject>("", "Item Object", VELTO_FIELD_OFFSET(C, itemObject_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("Logic");
    // Of these, the ones the item runs itself are passed to RunEventActions by the same spelling.
    for (const char* event : {"OnPickedFromLocation", "OnReturnedToMap", "OnFlightStart", "OnFlightEnd",
                              "OnItemCounterChange", "OnItemCounterFinished", "OnItemDrop"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("OnReturnedToMap", &C::OnReturnedToMap)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnFlightEnd", &C::OnFlightEnd)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnFlightStart", &C::OnFlightStart)) && ok;
    // Bound by projects; no operation of the item fires "OnDroppedToInventory".
    for (const char* trigger : {"OnPickedFromLocation", "OnDroppedToInventory"})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(trigger)) && ok;
    return ok;
}

CItem::CItem() = default;

CItem::~CItem() = default;

// Counts and state.
bool CItem::IsComplete() const {
    // A multi-part item with 2 of 3 needed pieces is incomplete and with 3 complete; for the other
    // kinds a single collected instance is enough.
    if (kind_ == kMultiPart)
        return instancesCollected_ >= partsNeeded_;
    return instancesCollected_ > 0;
}

// Wakes the slot even when the state stays the same, which UseUp relies on when only the count has
// changed.
void CItem::SetObjectState(std::int32_t state) {
    objectState_ = state;
    WakeOwnerSlot();
}

// This counter is separate from the number drawn in the slot, which GetCounterText builds from
// instancesCollected_; hence no wake here.
void CItem::SetItemCounter(std::int32_t counter) { itemCounter_ = counter; }

// Announces a piece before it lands. The collected and remaining counts stay untouched until
// OnFlightEnd converts it.
void CItem::AddPendingPiece() {
    ++piecesInFlight_;
    WakeOwnerSlot();
}

// From 2 the counter goes to 1 and runs the change event, from 1 to 0 the finished event; below
// zero it keeps falling silently.
void CItem::DecrementCounter() {
    --itemCounter_;
    // Event actions may drop the last outside reference to the item, so it is held until they
    // return.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (itemCounter_ > 0)
        RunEventActions("OnItemCounterChange");
    else if (itemCounter_ == 0)
        RunEventActions("OnItemCounterFinished");
}

// Returns how many instances remain. A plain or multi-part item is consumed whole and becomes
// gone; a multi-instance item loses one copy, so 3 collected become 2 and the item returns to the
// bar state.
std::int32_t CItem::UseUp() {
    if (kind_ != kMultiInstance) {
        SetOwnerSlot(nullptr);
        SetObjectState(kGone);
        instancesCollected_ = 0;
    } else {
        --instancesCollected_;
        // A copy still in flight keeps the slot reserved even at a count of zero, since it will
        // land there. With none coming, the item leaves the bar: back to the world if
        // instancesLeft_ is 1 or more, otherwise gone.
        if (instancesCollected_ < 1 && piecesInFlight_ == 0) {
            SetOwnerSlot(nullptr);
            SetObjectState(instancesLeft_ >= 1 ? kInWorld : kGone);
        } else {
            SetObjectState(kInBar);
        }
    }
    // Only an item that kept its slot gets here with one; a slot released above has already been
    // woken by SetOwnerSlot.
    if (IItemSlot* slot = SlotOf(GetOwnerSlot()))
        slot->RefreshItem();
    return instancesCollected_;
}

// Owners.
void CItem::SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& owner) {
    // The slot that lets the item go hears no more of it, and the new one has not yet looked.
    WakeOwnerSlot();
    ownerSlot_ = owner;
    WakeOwnerSlot();
}

// The owner can also be the item's world object, set by SetItemObject or OnLoaded, and is woken
// just the same.
void CItem::WakeOwnerSlot() const {
    if (const std::shared_ptr<CHierarchyObject2D> slot = ownerSlot_.Lock())
        slot->WakeUpdate();
}

void CItem::OnNotification(const std::shared_ptr<CClassField>& field) {
    // A written count or state is shown by the slot too.
    WakeOwnerSlot();
    CGameObject::OnNotification(field);
}

void CItem::SetItemObject(const std::shared_ptr<CItemObject>& object) {
    // In the world the item belongs to its object until something else takes it.
    if (object && !ownerSlot_.Lock() && !InEditor(*this))
        ownerSlot_ = object;
    // Stored in the editor as well, and an empty object detaches the old one without touching the
    // owner.
    itemObject_ = object;
}

std::shared_ptr<CItemObject> CItem::GetItemObject() const { return itemObject_.Lock(); }

std::shared_ptr<CHierarchyObject2D> CItem::GetOwnerSlot() const { return ownerSlot_.Lock(); }

// Prefers the recorded owner and falls back on the world object, so a returned item can still
// reach it.
std::shared_ptr<CHierarchyObject2D> CItem::GetOwner() const {
    if (std::shared_ptr<CHierarchyObject2D> owner = ownerSlot_.Lock())
        return owner;
    return itemObject_.Lock();
}

// Null both without an owner and for an owner that is no item slot, so callers can pass
// GetOwnerSlot's answer unchecked.
IItemSlot* CItem::SlotOf(const std::shared_ptr<CHierarchyObject2D>& owner) const {
    return dynamic_cast<IItemSlot*>(owner.get());
}

std::shared_ptr<CHierarchyObject2D> CItem::GetInventorySlot() const {
    std::shared_ptr<CHierarchyObject2D> owner = GetOwnerSlot();
    return SlotOf(owner) != nullptr ? owner : nullptr;
}

// The function is optional: an owner that does not offer it under this name is skipped silently.
// The item passes itself as the argument.
void CItem::CallOwnerFunction(const std::shared_ptr<CHierarchyObject2D>& owner, const std::string& name) {
    if (!owner)
        return;
    Function<void(std::shared_ptr<CItem>)> function;
    if (!owner->BindFunction(name, function))
        return;
    function(LockSelf(), std::static_pointer_cast<CItem>(GetSelf()));
}

// Icons.
std::string CItem::PartOrGroupIcon(bool groupRuleForInstances) const {
    // A finished multi-part item prefers its completed icon, then the group icon. With both empty
    // it falls through and finally answers empty.
    if (kind_ == kMultiPart && IsComplete()) {
        if (!completedIcon_.empty())
            return completedIcon_;
        if (!groupIcon_.empty())
            return groupIcon_;
    }
    // The flag lets copies of a multi-instance item use the group picture as well. With a group
    // count of 2 and 2 copies collected, GetSlotIcon shows the group icon while GetIcon keeps the
    // single one.
    const bool groupKind = kind_ == kMultiPart || (groupRuleForInstances && kind_ == kMultiInstance);
    if (groupKind && instancesCollected_ >= groupIconCount_ && !groupIcon_.empty())
        return groupIcon_;
    // Empty means that no special picture applies; each caller then chooses its own fallback.
    return std::string();
}

std::string CItem::GetSlotIcon() const {
    std::string icon = PartOrGroupIcon(true);
    if (!icon.empty())
        return icon;
    return !icon_.empty() ? icon_ : std::string(kNoTexture);
}

// A box icon overrides the part and group rules altogether, whatever the counts are.
std::string CItem::GetBoxIcon() const {
    if (!boxIcon_.empty())
        return boxIcon_;
    std::string icon = PartOrGroupIcon(false);
    if (!icon.empty())
        return icon;
    return !icon_.empty() ? icon_ : std::string(kNoTexture);
}

// Unlike the slot and box variants, this falls back on the object's own texture instead of
// kNoTexture.
std::string CItem::GetIcon() const {
    std::string icon = PartOrGroupIcon(false);
    if (!icon.empty())
        return icon;
    return !icon_.empty() ? icon_ : GetTextureName();
}

// The plural name needs at least two collected and a text of its own; otherwise the single name
// serves.
std::string CItem::GetDisplayName() const {
    if (instancesCollected_ > 1 && !pluralName_.empty())
        return pluralName_;
    return itemName_;
}

// Two of five parts read "2/5", while two copies read "2". Pieces in flight are not included.
std::string CItem::GetCounterText() const {
    if (kind_ == kMultiPart)
        return std::to_string(instancesCollected_) + "/" + std::to_string(partsNeeded_);
    return std::to_string(instancesCollected_);
}

bool CItem::IsShownInSlot() const {
    // Carried: only the copies left behind stay in the bar.
    if (objectState_ == kCarried)
        return kind_ == kMultiInstance && instancesCollected_ > 1;
    // A plain item exists once, so its slot stays empty until the flight is over.
    if (kind_ == kPlain)
        return !IsFlying();
    if (kind_ == kMultiPart) {
        if (instancesCollected_ < 1)
            return false;
        // With one part landed and another on its way, the landed part stays visible. A flight
        // with no pending piece hides the item.
        return !IsFlying() || piecesInFlight_ > 0;
    }
    // With two or more copies the slot keeps showing the item whatever is flying; a single copy
    // follows the same flight rule as parts.
    if (instancesCollected_ > 1)
        return true;
    if (instancesCollected_ < 1)
        return false;
    return !IsFlying() || piecesInFlight_ > 0;
}

// A multi-part item shows its counter from the first piece, as "1/5"; a multi-instance item only
// from the second copy. A hidden item has none.
bool CItem::IsCounterShown() const {
    if (!IsShownInSlot() || kind_ == kPlain)
        return false;
    return kind_ != kMultiInstance || instancesCollected_ > 1;
}

// Collection and flights.
bool CItem::Collect(const ItemEventRecord& request) {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // A gone item is refused before anything is fired, reported or posted.
    if (!inventory || objectState_ == kGone)
        return false;
    const auto self = std::static_pointer_cast<CItem>(GetSelf());
    bool taken = false;
    // Without a panel to present it in, the item goes into the bar as any other would: a
    // give-item action asks for the panel by default, and its item must not be lost.
    if ((request.flags & ItemEventRecord::kPresentInPanel) != 0 && collectable_ && inventory->GetItemPanel()) {
        // The panel route bypasses OnCollected and the flight choice below, and fires the pick-up
        // without its sound.
        inventory->PresentInItemPanel(self, request);
        FirePickedFromLocation(false);
        ReportCollected();
        taken = true;
    } else if (inventory->OnCollected(self)) {
        // The drop animation wins when both flags are set. An item that is not collectable ignores
        // both and takes the last branch.
        if ((request.flags & ItemEventRecord::kDropAnimation) != 0 && collectable_) {
            inventory->StartDropAnimation(self);
        } else if ((request.flags & ItemEventRecord::kAtOnce) != 0 && collectable_) {
            // Start and end run back to back, so pending pieces are counted and both events fire
            // although nothing is seen flying.
            OnFlightStart();
            OnFlightEnd();
        } else {
            // An item that goes straight to the pointer leaves no picture behind.
            if (!collectable_ && request.source)
                request.source->Hide();
            // The texture name is honoured only with its flag; otherwise an empty name is handed
            // over, even if the request carries one.
            const bool customTexture = (request.flags & ItemEventRecord::kCustomTexture) != 0;
            inventory->StartCollectFlight(self, request.source, customTexture ? request.textureName : std::string());
        }
        FirePickedFromLocation(true);
        ReportCollected();
        taken = true;
    }
    PostAchievementEvent(self, kAchievementItemEvent, kAchievementItemCollected, 0, self, -1.0f);
    return taken;
}

// Names the first location found in the hierarchy, or an empty text without one. Without an engine
// core or reporter nothing happens.
void CItem::ReportCollected() const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IEventReporter> reporter = core != nullptr ? core->GetEventReporter() : nullptr;
    if (!reporter)
        return;
    std::string location;
    if (CHierarchy* hierarchy = GetOwningHierarchy()) {
        const std::shared_ptr<CHierarchyObjectCollection> found =
            hierarchy->CollectObjectsOfClass(CLocation::StaticClassInfo());
        if (found && !found->GetObjects().empty() && found->GetObjects().front())
            location = found->GetObjects().front()->GetName();
    }
    reporter->ReportItemCollect(GetFullPath().c_str(), location.c_str());
}

// The trigger fires before the event's actions and the sound comes last. The item is held
// throughout, as either may release it, and collectable_ is read after them.
void CItem::FirePickedFromLocation(bool withSound) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger("OnPickedFromLocation");
    RunEventActions("OnPickedFromLocation");
    if (withSound)
        PlayNamedSound(collectable_ ? "Item_Finding" : "Item_Static_Finding");
}

// Flights are counted, not flagged, so overlapping ones can end in any order.
void CItem::OnFlightStart() {
    ++flightsRunning_;
    WakeOwnerSlot();
    RunEventActions("OnFlightStart");
}

void CItem::OnFlightEnd() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // With 2 in flight, 1 collected and 4 left, one landing gives 1, 2 and 3. Counting comes first
    // so that the refresh and the events below see the new numbers. A flight without a pending
    // piece leaves the counts alone.
    if (piecesInFlight_ > 0) {
        --piecesInFlight_;
        ++instancesCollected_;
        --instancesLeft_;
    }
    if (objectState_ > kInWorld)
        SpawnDockParticle();
    if (IItemSlot* slot = SlotOf(GetOwnerSlot()))
        slot->RefreshItem();
    // The refresh above still ran with this flight counted, so the slot is woken to look again now
    // that it has ended.
    --flightsRunning_;
    WakeOwnerSlot();
    RunEventActions("OnFlightEnd");
    // The owner is read anew here, because the actions just run may have moved the item elsewhere.
    CallOwnerFunction(GetOwnerSlot(), "ItemFlightEnd");
}

// Plays once per item. The mark is set only after a slot was found, so a landing without one
// leaves the effect for a later landing.
void CItem::SpawnDockParticle() {
    if (dockParticleSpawned_)
        return;
    const std::shared_ptr<CHierarchyObject2D> slot = GetInventorySlot();
    if (!slot)
        return;
    SlotOf(slot)->StartDockEffect();
    dockParticleSpawned_ = true;
}

void CItem::OnReturnedToMap() {
    if (objectState_ == kGone)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnReturnedToMap");
    // Looked up after the actions, which may change the owner. It hears of the flight's end first
    // and of the return second.
    const std::shared_ptr<CHierarchyObject2D> owner = GetOwner();
    CallOwnerFunction(owner, "ItemFlightEnd");
    CallOwnerFunction(owner, "ItemReturnedToMap");
}

void CItem::CheatCollect() {
    if (!IsCheatFlagSet() || !collectable_)
        return;
    // Nothing to add when a plain item is already in the bar or carried, or when no further
    // instances are left for the other kinds.
    if (objectState_ >= kInBar && (kind_ == kPlain || instancesLeft_ <= 0))
        return;
    if (kind_ == kMultiPart) {
        if (IsComplete())
            return;
        // The collection below brings the last piece.
        if (partsNeeded_ - instancesCollected_ > 1) {
            // Jumps to one short of complete: with 5 needed and 2 collected the count becomes 4.
            // Nothing is left in the world for the pieces skipped.
            instancesCollected_ = partsNeeded_ - 1;
            instancesLeft_ = 0;
            WakeOwnerSlot();
        }
    }
    ItemEventRecord request;
    // Assigned rather than added, so the request asks for neither the panel nor the drop
    // animation.
    request.flags = ItemEventRecord::kAtOnce;
    Collect(request);
}

// Game object.
bool CItem::IsActive() const {
    // In the bar or carried, the item is active whatever its place in the hierarchy says; a gone
    // one is never active. Only the remaining states ask the box and the base class.
    if (objectState_ == kInBar || objectState_ == kCarried)
        return true;
    if (objectState_ == kGone)
        return false;
    return IsItemInActiveBox(*this) || CGameObject::IsActive();
}

// Called with true, it counts flying pieces as landed; called with false, it takes exactly that
// many back. With 2 flying, 1 collected and 3 left, the pose reads 3 and 1, then returns to 1 and
// 3. piecesInFlight_ is untouched, so the real landings still count.
void CItem::PoseForSave(bool atMoveEnd) {
    CGameObject::PoseForSave(atMoveEnd);
    WakeOwnerSlot();
    if (!atMoveEnd) {
        // Without an earlier pose posedPieces_ is zero and this changes nothing.
        instancesCollected_ -= posedPieces_;
        instancesLeft_ += posedPieces_;
        posedPieces_ = 0;
        return;
    }
    // A second pose before the undo must not count the same pieces twice.
    if (piecesInFlight_ <= 0 || posedPieces_ > 0)
        return;
    // As OnFlightEnd counts each piece that lands.
    posedPieces_ = piecesInFlight_;
    instancesCollected_ += posedPieces_;
    instancesLeft_ -= posedPieces_;
}

void CItem::Update(float seconds) {
    CGameObject::Update(seconds);
    MarkUpdateIdleIf<CItem>([this] { return HasNothingToUpdateAsPanel(); });
}

void CItem::OnLoaded() {
    CGameObject::OnLoaded();
    if (InEditor(*this))
        return;
    const auto self = std::static_pointer_cast<CItem>(GetSelf());
    // Owner and object are filled in separately and only where missing, so a loaded item keeps the
    // slot it was saved in.
    if (!ownerSlot_.Lock()) {
        if (const std::shared_ptr<CItemObject> object = FindItemObjectFor(self))
            ownerSlot_ = object;
    }
    if (!itemObject_.Lock()) {
        if (const std::shared_ptr<CItemObject> object = FindItemObjectFor(self))
            itemObject_ = object;
    }
    // Resolves -1 to 1, which makes the group icon apply from the first collected piece. The
    // editor returned earlier and keeps the -1.
    if (groupIconCount_ == -1)
        groupIconCount_ = 1;
}

bool CItem::Validate(IValidationReport& report) {
    // Items that can be held in numbers need a plural name. Failing here skips the base class's
    // own checks.
    if ((kind_ == kMultiPart || kind_ == kMultiInstance) && IsBlank(pluralName_)) {
        report.AddMessage("Not specified name for item multiple instances", GetFullPath(), 0);
        return false;
    }
    return CGameObject::Validate(report);
}

void CItem::ApplyDefaultProperties() {
    // Compares the exact class name, so a derived class does not receive these defaults.
    if (GetClassName() != "CItem")
        return;
    for (const char* name : {"No Input", "Pivot In Center"}) {
        if (const std::shared_ptr<IProperty> property = FindProperty(name, ""))
            property->SetBool(true);
    }
}

// Offers the cursor context name with the suffix for this index. True means the property was
// handled here; other names go to the base class.
bool CItem::CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                                  const std::string& characters) {
    if (propertyName == "Item name" || propertyName == "Item name (multiple instances)") {
        list.push_back("CursorContext" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

// Pairs each name with the cursor label font it is drawn in. Without a HUD or a font for it, only
// the base class's pairs are listed.
void CItem::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    if (IGameHud* hud = GetGameHud(); hud != nullptr && hud->GetCursorLabelFont(font)) {
        list.emplace_back(font, itemName_);
        list.emplace_back(font, pluralName_);
    }
}

} // namespace Velto
