/*
 * Runs a pick item's two activities: building barricades on a timer while it stands, and finding a
 * hidden object when its destruction begins. Update counts the timer down and asks the board to
 * build around the item's tile. StartDestruction lets the base decide whether a countdown starts,
 * then picks a random item from the active inventory, aims the pick-up scenario at it and tells
 * the board which item and tile were involved. The scenario helpers write the flight's two end
 * points into the first track, which has to happen before the scenario plays.
 */
#include "minigames/matchmany/mm_ho_pick_item.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/zoom/hidden_object_service.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/action.h"
#include "scene/scenario.h"
#include "scene/track.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMHOPickItem, CMMObject, "CMMHOPickItem", 0);

bool CMMHOPickItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMHOPickItem;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", "Time between barricades",
                                                   VELTO_FIELD_OFFSET(C, timeBetweenBarricades_))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CParticleEffect2D>("", "Barricade particle effect",
                                                                     VELTO_FIELD_OFFSET(C, barricadeEffect_))) &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceField<CScenario>("", "PickUp scenario", VELTO_FIELD_OFFSET(C, pickUpScenario_))) &&
         ok;
    return ok;
}

CMMHOPickItem::CMMHOPickItem() = default;
CMMHOPickItem::~CMMHOPickItem() = default;

std::shared_ptr<CParticleEffect2D> CMMHOPickItem::GetBarricadeEffect() const { return barricadeEffect_.Lock(); }
std::shared_ptr<CScenario> CMMHOPickItem::GetPickUpScenario() const { return pickUpScenario_.Lock(); }

bool CMMHOPickItem::IsFrozen() const {
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    return !minigame || !minigame->IsBoardReady() || minigame->IsTimeFrozen();
}

void CMMHOPickItem::DrawBarricadeTimer() {
    // Up to a fifth is added at random, so 5 seconds become 5 to 6 and several pick items drift
    // out of step.
    barricadeTimer_ = timeBetweenBarricades_ + RandomUnitFloat() * 0.2f * timeBetweenBarricades_;
}

void CMMHOPickItem::Update(float seconds) {
    // A template never builds barricades: only a placed pick item has a template object.
    if (!IsFrozen() && GetTemplateObject()) {
        // The timer starts at 0, so unless it was drawn earlier, the first unfrozen update with
        // time in it builds barricades immediately.
        barricadeTimer_ -= seconds;
        if (barricadeTimer_ < 0.0f) {
            DrawBarricadeTimer();
            if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
                minigame->BuildBarricades(GetTile());
            if (const std::shared_ptr<CParticleEffect2D> effect = barricadeEffect_.Lock()) {
                effect->SetPositionAbsolute(GetPositionAbsolute());
                effect->Play();
            }
        }
    }
    CMMObject::Update(seconds);
}

void CMMHOPickItem::BuildBarricadesNow() {
    if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
        minigame->BuildBarricades(GetTile());
    DrawBarricadeTimer();
}

void CMMHOPickItem::StartDestruction(float delay) {
    // The base ignores the call in some states, so the state before and after shows whether this
    // call started the countdown. A call during a running countdown, or one the base refused,
    // finds nothing.
    const std::int32_t before = GetState();
    CMMObject::StartDestruction(delay);
    if (collected_ || before == kCountdown || GetState() != kCountdown)
        return;
    // Set before the inventory is asked, so an item that found nothing to collect does not try
    // again later.
    collected_ = true;
    IHiddenObjectService* service = GetHiddenObjectService();
    IHOInventory* inventory = service != nullptr ? service->GetActiveHOInventory() : nullptr;
    const std::shared_ptr<CHierarchyObject> item = inventory != nullptr ? inventory->FindRandomItem() : nullptr;
    if (!item)
        return;
    const std::shared_ptr<CHOItemBase> found = DynamicCast<CHOItemBase>(item);
    const std::shared_ptr<CHierarchyObject2D> placed = DynamicCast<CHierarchyObject2D>(item);
    // The flight goes to the item's list entry if it has one, else to its place in the scene, else
    // it stays at this object's own position.
    const vec2 target = found ? found->GetListTarget() : placed ? placed->GetPositionAbsolute() : GetPositionAbsolute();
    if (const std::shared_ptr<CScenario> flight = pickUpScenario_.Lock()) {
        SetScenarioStartPoint(flight, GetPositionAbsolute());
        SetScenarioEndPoint(flight, target);
        flight->Play();
    }
    if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame()) {
        // The tile is still this object's parent here, because the object leaves it only after the
        // countdown. SpawnHOItem uses the last pick-up tile merely as a fallback.
        minigame->SetLastPickedItem(item);
        minigame->SetLastPickUpTile(GetTile());
    }
}

namespace {

void SetPickUpScenarioPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point, bool first) {
    const std::shared_ptr<CTrack> track = scenario ? scenario->GetTrack(0) : nullptr;
    if (!track)
        return;
    const std::uint32_t actions = track->GetActionCount();
    for (std::uint32_t k = 0; k < actions; ++k) {
        // Counts up for the start point and down for the end point: with 3 actions the end search
        // goes 2, 1, 0. Both loops stop at the first entry that takes a 2D value, so other kinds
        // of actions and keys are skipped.
        const std::uint32_t index = first ? k : actions - 1 - k;
        if (const std::shared_ptr<CActionVec2> action = DynamicCast<CActionVec2>(track->GetAction(index))) {
            action->SetTargetValue(point);
            // The action's initial state is reset together with its new target, so a scenario that
            // has played before does not keep the one from its last flight.
            action->ResetInitState();
            break;
        }
    }
    const std::uint32_t keys = track->GetKeyCount();
    for (std::uint32_t k = 0; k < keys; ++k)
        if (track->SetKeyVec2(first ? k : keys - 1 - k, point))
            break;
}

} // namespace

void CMMHOPickItem::SetScenarioStartPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point) {
    SetPickUpScenarioPoint(scenario, point, true);
}

void CMMHOPickItem::SetScenarioEndPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point) {
    SetPickUpScenarioPoint(scenario, point, false);
}

} // namespace Velto
