// CInventory: the flights of items into and out of the bar, and the closing of the gaps the
// items leave in the slot strip.
#include "game/inventory/inventory.h"

#include "core/kyve_interface.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_flight.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "reflection/rtti_cast.h"

namespace Velto {

namespace {

// The item's name is appended to this; a flight made without an item is named by the prefix alone.
constexpr const char* kFlightNamePrefix = "__ITEM_FLIGHT_";
// Slots closing a gap glide at this speed whatever the slide speed.
constexpr float kRelayoutSpeed = 100.0f;

// Yields a default vec2 when the engine core or its input service is absent, so callers can use
// the result unchecked.
vec2 CurrentPointer() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{};
}

// Compares without a tolerance. RelayoutSlots checks a slot's target against targets read moments
// before, so a slot that keeps its index compares equal, and the slightest difference counts as a
// move.
bool SamePosition(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

} // namespace

// The parent is picked in steps: the flight root that suits the item, then the HUD object, then
// the bar itself. A null item is treated like a collectable one. The result is null when the bar
// is in no hierarchy or the new object is not a CItemFlight, so each caller tests it.
std::shared_ptr<CItemFlight> CInventory::CreateItemFlight(const std::shared_ptr<CItem>& item) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    // Items that cannot be in the bar fly on a root of their own.
    std::shared_ptr<CHierarchyObject> root =
        !item || item->IsCollectable() ? itemFlightRoot_.Lock() : staticItemFlightRoot_.Lock();
    if (!root)
        if (IGameHud* hud = GetGameHud())
            root = hud->GetHudObject();
    if (!root)
        root = GetSelf();
    // The root may belong to another hierarchy than the bar. The flight is created in the
    // hierarchy of its parent, and the bar's own serves only when the root has none.
    CHierarchy* into = root->GetOwningHierarchy() != nullptr ? root->GetOwningHierarchy() : hierarchy;
    return DynamicCast<CItemFlight>(
        into->NewObject(kFlightNamePrefix + (item ? item->GetName() : std::string()), "CItemFlight", root));
}

// The settings every flight of the bar shares; the legs are the caller's.
void CInventory::SetUpFlight(CItemFlight& flight, const std::shared_ptr<CItem>& item, const vec2& start,
                             float startScale) {
    flight.SetStartScale(startScale, startScale);
    flight.SetSpeedSinMultiplier(speedMultiplier_);
    flight.SetMinFlightTime(minFlightTime_);
    flight.SetSpeed(averageSpeed_);
    flight.SetStartPosition(start.x, start.y);
    flight.SetContent(item, true);
    // With no particle object to lock, the flight gets a null template and its particles are
    // switched off.
    const std::shared_ptr<CHierarchyObject> particle = particle_.Lock();
    flight.SetParticleTemplate(particle);
    flight.SetParticleEnabled(particle != nullptr);
}

// The stored carry start serves one flight only. Reading it clears the flag, so the next flight
// starts at the pointer unless a new carry start has been set.
vec2 CInventory::TakeFlightStart() {
    const vec2 start = hasCarryStart_ ? carryStart_ : CurrentPointer();
    hasCarryStart_ = false;
    return start;
}

// The item must already have its slot, because the last leg flies to it; without one nothing
// happens. The route has two legs, first to the pause position at scale 1 with pauseTime_, then to
// the slot at the scale that fits its icon.
void CInventory::StartCollectFlight(const std::shared_ptr<CItem>& item, const std::shared_ptr<CHierarchyObject>& source,
                                    const std::string& textureName) {
    if (!item)
        return;
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot());
    if (!slot)
        return;
    const std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    const CHierarchyObject2D* from = source ? source->AsObject2D() : nullptr;
    // A source that is null or not a 2D object gives the start point x 0, y 768 and the rotation
    // 0.
    const vec2 start = from != nullptr ? from->GetPositionAbsolute() : vec2{0.0f, 768.0f};
    SetUpFlight(*flight, item, start, startScale_);
    flight->SetStartRotation(from != nullptr ? from->GetRotationAbsolute() : 0.0f);
    if (!textureName.empty())
        flight->SetTexture(textureName);
    flight->AddPointLeg(GetPausePosition(), 1.0f, 1.0f, pauseTime_);
    flight->AddTargetLeg(slot, slot->GetItemFitScale(item), 0.0f);
    flight->Start();
}

// Differs from the collect flight in having a single leg, straight from the panel's start position
// to the slot, and a start scale of 1.
void CInventory::StartPanelFlight(const std::shared_ptr<CItem>& item, const std::string& textureName) {
    if (!item)
        return;
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot());
    if (!slot)
        return;
    const std::shared_ptr<CItemFlight> flight = CreateItemFlight(item);
    if (!flight)
        return;
    SetUpFlight(*flight, item, GetPanelStartPosition(), 1.0f);
    if (!textureName.empty())
        flight->SetTexture(textureName);
    flight->AddTargetLeg(slot, slot->GetItemFitScale(item), 0.0f);
    // The panel's flights are drawn one level further out, above the panel itself.
    if (const std::shared_ptr<CHierarchyObject> root = flight->GetParent())
        if (const std::shared_ptr<CHierarchyObject> outer = root->GetParent())
            flight->Reparent(outer, false);
    flight->Start();
}

void CInventory::StartDropAnimation(const std::shared_ptr<CItem>& item) {
    // Taken before the checks, so the carry start is used up even when the call returns early.
    // Otherwise a later flight of another item would start from this old point.
    const vec2 start = TakeFlightStart();
    if (!item || item->GetObjectState() <= CItem::kInWorld)
        return;
    // The item's callbacks run before OnDropAnimEnded is called on the bar. This reference keeps
    // the bar alive in between, whatever those callbacks release.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CInventorySlot> slot = DynamicCast<CInventorySlot>(item->GetInventorySlot());
    const std::shared_ptr<CItemFlight> flight = slot ? CreateItemFlight(item) : nullptr;
    if (!flight) {
        // Nothing to fly with: the item lands at once, so a piece on its way still counts.
        item->OnFlightStart();
        item->OnFlightEnd();
        OnDropAnimEnded();
        return;
    }
    SetUpFlight(*flight, item, start, 1.0f);
    flight->AddTargetLeg(slot, slot->GetItemFitScale(item), 0.0f);
    // Connected before Start, so the end of even a very short flight is heard. It leads to the
    // same OnDropAnimEnded that the branch without a flight calls directly.
    flight->ConnectTrigger("OnFinished", GetSelf(), "OnDropAnimEnded", false);
    flight->Start();
}

// Mirrors StartDropAnimation, but the target is the item's owner in the scene instead of its slot,
// and the end is reported to the item's OnReturnedToMap, not to the bar.
void CInventory::StartReturnToMapFlight(const std::shared_ptr<CItem>& item) {
    const vec2 start = TakeFlightStart();
    if (!item || item->GetObjectState() <= CItem::kInWorld)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CHierarchyObject2D> place = item->GetOwner();
    const std::shared_ptr<CItemFlight> flight = place ? CreateItemFlight(item) : nullptr;
    if (!flight) {
        // Its place still hears that the item is back.
        item->OnFlightStart();
        item->OnFlightEnd();
        item->OnReturnedToMap();
        return;
    }
    SetUpFlight(*flight, item, start, 1.0f);
    flight->AddTargetLeg(place, ScaleInScene(*place), 0.0f);
    flight->ConnectTrigger("OnFinished", item, "OnReturnedToMap", false);
    flight->Start();
}

// The places stay fixed and the slots are dealt out to them again, occupied ones first. With
// places at x 0, 100, 200, 300 holding A, nothing, B, C, B glides to 100 and C to 200, while the
// empty slot is set one slotsOffset_ beyond C and glides to 300.
void CInventory::RelayoutSlots() {
    SortSlots();
    std::vector<vec2> positions;
    std::vector<std::shared_ptr<CSlotBase>> occupied;
    std::vector<std::shared_ptr<CSlotBase>> free;
    positions.reserve(slots_.size());
    for (const auto& slot : slots_) {
        positions.push_back(slot->GetTargetPosition());
        (SlotHoldsItem(slot) ? occupied : free).push_back(slot);
    }
    // Both lists together hold as many slots as positions has entries, so index k in the new order
    // always has a place, and occupied.size() + j below stays in range.
    slots_ = occupied;
    slots_.insert(slots_.end(), free.begin(), free.end());
    std::size_t moves = 0;
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        if (SamePosition(occupied[k]->GetTargetPosition(), positions[k]))
            continue;
        occupied[k]->MoveTo(positions[k], kRelayoutSpeed, false);
        ++moves;
    }
    // Also guards occupied.back() below: a counted move means there is at least one occupied slot.
    if (moves == 0)
        return;
    slotOrderDirty_ = true;
    // The free slots line up behind the last item and glide to the places left over.
    const vec2 last = occupied.back()->GetPosition();
    const vec2 first{last.x + slotsOffset_.x, last.y + slotsOffset_.y};
    for (std::size_t j = 0; j < free.size(); ++j) {
        // Only x advances with j; the free slots all share first.y.
        free[j]->SetPosition({first.x + static_cast<float>(j) * slotsOffset_.x, first.y});
        free[j]->MoveTo(positions[occupied.size() + j], kRelayoutSpeed, false);
    }
}

} // namespace Velto
