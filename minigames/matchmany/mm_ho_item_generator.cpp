/*
 * Turns elapsed time and destroyed objects into one fill count, and a full count into a pick item
 * on the board. Update and OnObjectDestroyed both add to the count and hand over to AfterFill,
 * which decides about spawning and then sets the bar and the progress scenario from what is left.
 * The board's methods follow: AfterFill asks its counts and its limit first, then SpawnHOItem
 * chooses a tile and CreatePendingHOItem clears that tile and places the item. SpawnHOItem calls
 * the latter directly when there is no create scenario to play.
 */
#include "minigames/matchmany/mm_ho_item_generator.h"

#include "core/random.h"
#include "game/zoom/hidden_object_service.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CMMHOItemGenerator, CProgressBar, "CMMHOItemGenerator", 0);

namespace {

constexpr const char* kGeneratorPickItemClass = "CMMHOPickItem";

bool HoldsPickItem(const CMMTile& tile) {
    const std::shared_ptr<CMMObject> held = tile.GetCurrentGem();
    return held && held->GetClassName() == kGeneratorPickItemClass;
}

bool IsScenarioRunning(const reference_ptr<CScenario>& scenario) {
    const std::shared_ptr<CScenario> resolved = scenario.Lock();
    return resolved && resolved->IsPlaying();
}

} // namespace

bool CMMHOItemGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMHOItemGenerator;
    CClassTypeInfo::BeginGroup("");
    // AddField stands before the && in the steps below, so a failed field turns the result false
    // without keeping the later fields from being registered.
    bool ok = classInfo->AddField(CreateIntField("", "Number to generate", VELTO_FIELD_OFFSET(C, numberToGenerate_))) !=
              nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Autofill scale", VELTO_FIELD_OFFSET(C, autofillScale_))) && ok;
    ok = classInfo->AddField(
             CreateReferenceField<CScenario>("", "OnFull scenario", VELTO_FIELD_OFFSET(C, onFullScenario_))) &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceField<CScenario>("", "Progress scenario", VELTO_FIELD_OFFSET(C, progressScenario_))) &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceField<CScenario>("", "Emptying scenario", VELTO_FIELD_OFFSET(C, emptyingScenario_))) &&
         ok;
    return ok;
}

CMMHOItemGenerator::CMMHOItemGenerator() = default;
CMMHOItemGenerator::~CMMHOItemGenerator() = default;

// A board once found is kept through a weak pointer, which does not keep it alive. A failed search
// is not remembered, so the next call walks up the parents again.
std::shared_ptr<CMatchManyMinigame> CMMHOItemGenerator::GetMinigame() const {
    if (std::shared_ptr<CMatchManyMinigame> cached = minigame_.lock())
        return cached;
    for (CHierarchyObject* up = GetParent().get(); up != nullptr; up = up->GetParent().get())
        if (std::shared_ptr<CMatchManyMinigame> found = DynamicCast<CMatchManyMinigame>(up->GetSelf())) {
            minigame_ = found;
            return found;
        }
    return nullptr;
}

void CMMHOItemGenerator::OnLoaded() {
    CProgressBar::OnLoaded();
    // The base loads first because its value is read here: a value of 0.5 with 500 to generate
    // gives a fill of 250.
    fill_ = numberToGenerate_ > 0 ? GetValue() * static_cast<float>(numberToGenerate_) : 0.0f;
}

void CMMHOItemGenerator::SetFill(float fill) {
    fill_ = fill;
    SetValue(numberToGenerate_ > 0 ? fill / static_cast<float>(numberToGenerate_) : 0.0f);
}

void CMMHOItemGenerator::Update(float seconds) {
    CProgressBar::Update(seconds);
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsBoardReady() || minigame->IsTimeFrozen())
        return;
    // With the defaults, 2.0 a second towards 500, time alone fills the bar in 250 seconds.
    fill_ += seconds * autofillScale_;
    AfterFill();
}

void CMMHOItemGenerator::OnObjectDestroyed(const std::shared_ptr<CMMObject>&) {
    fill_ += 1.0f;
    AfterFill();
}

void CMMHOItemGenerator::AfterFill() {
    // Nothing to generate is never full: the bar stays empty and nothing spawns each frame.
    const float needed = static_cast<float>(numberToGenerate_);
    if (numberToGenerate_ > 0 && fill_ >= needed) {
        const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
        // With 3 free points and 4 items to find the count allows a spawn; with 4 and 4 it does
        // not, and the bar waits at full.
        if (minigame && minigame->CountFreeGenerationPoints() < minigame->CountHOItemsToFind() &&
            minigame->CanAddHOItem()) {
            // Emptied before the share below is worked out, so the bar drops to 0 in this same
            // call.
            fill_ = 0.0f;
            minigame->SpawnHOItem();
            if (const std::shared_ptr<CScenario> full = onFullScenario_.Lock())
                full->Play();
            if (const std::shared_ptr<CScenario> emptying = emptyingScenario_.Lock())
                emptying->Play();
        } else {
            // Held at exactly full: 503 of 500 goes back to 500, so the share stays at 1 and the
            // next call tries the spawn again.
            fill_ = needed;
        }
    }
    const float share = numberToGenerate_ > 0 ? fill_ / needed : 0.0f;
    SetValue(share);
    // While the emptying scenario plays, the progress scenario's tracks are left alone, so the two
    // do not set the same things in turn. Otherwise a share of 0.25 puts a scenario of duration 4
    // at time 1.
    if (const std::shared_ptr<CScenario> progress = progressScenario_.Lock(); progress && !IsScenarioRunning(emptyingScenario_))
        progress->ApplyTracksAt(progress->GetDuration() * share);
}

// The board's side.

std::shared_ptr<CMMHOItemGenerator> CMatchManyMinigame::GetItemGenerator() const {
    return DynamicCast<CMMHOItemGenerator>(hoItemGenerator_);
}

std::int32_t CMatchManyMinigame::CountHOItemsToFind() const {
    IHOInventory* inventory = ActiveInventory();
    // Zero without a current instance also stops the generator, because no count of free points is
    // below 0.
    return inventory != nullptr && inventory->GetCurrentInstance() ? inventory->GetRemainingItemCount() : 0;
}

std::int32_t CMatchManyMinigame::CountFreeGenerationPoints() const {
    std::int32_t free = 0;
    // A tile counts when it is empty or already holds a pick item: 2 empty tiles, 1 pick item and
    // 3 gems give 3.
    for (const std::shared_ptr<CMMTile>& tile : hoGenerationTiles_)
        free += !tile->GetCurrentGem() || HoldsPickItem(*tile) ? 1 : 0;
    return free;
}

bool CMatchManyMinigame::CanAddHOItem() const {
    // A limit below 1 means no limit.
    if (maxHOPickItems_ < 1)
        return true;
    const auto present = std::count_if(hoGenerationTiles_.begin(), hoGenerationTiles_.end(),
                                       [](const std::shared_ptr<CMMTile>& tile) { return HoldsPickItem(*tile); });
    return present < maxHOPickItems_;
}

void CMatchManyMinigame::SpawnHOItem() {
    if (!hoItemTemplate_.Lock())
        return;
    const std::shared_ptr<CMMTile> lastCreated = lastCreatedTile_.lock();
    const std::shared_ptr<CMMTile> lastPickUp = lastPickUpTile_.lock();
    std::shared_ptr<CMMTile> firstFallback, secondFallback;
    std::vector<std::shared_ptr<CMMTile>> candidates;
    std::int32_t occupied = 0;
    // Tiles with a pick item are passed over. The tiles of the last creation and the last pick-up
    // are set aside as fallbacks, so an item does not return to the same place while another tile
    // can take it. Tiles holding other objects remain candidates, since CreatePendingHOItem clears
    // them.
    for (const std::shared_ptr<CMMTile>& tile : hoGenerationTiles_) {
        if (DynamicCast<CMMHOPickItem>(tile->GetCurrentGem())) {
            ++occupied;
        } else if (tile == lastCreated) {
            firstFallback = tile;
        } else if (tile == lastPickUp) {
            secondFallback = tile;
        } else {
            candidates.push_back(tile);
        }
    }
    if (maxHOPickItems_ >= 1 && occupied >= maxHOPickItems_)
        return;
    std::shared_ptr<CMMTile> chosen;
    if (!candidates.empty()) {
        // The cast rounds down: with 5 candidates, 0.5 gives index 2. The minimum below keeps a
        // random value of 1.0 from giving index 5, one past the end.
        const auto pick = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(candidates.size()));
        chosen = candidates[std::min(pick, candidates.size() - 1)];
    } else {
        chosen = firstFallback ? firstFallback : secondFallback;
    }
    if (!chosen)
        return;
    chosenTile_ = chosen;
    if (const std::shared_ptr<CScenario> create = hoItemCreateScenario_.Lock()) {
        pickItemPending_ = true;
        // The 2D objects that the create scenario moves are put on the chosen tile before it
        // plays, so the animation appears there. The item itself is not placed in this branch; the
        // pending flag records that.
        for (std::uint32_t index = 0; index < create->GetTrackCount(); ++index)
            if (const std::shared_ptr<CTrack> track = create->GetTrack(index))
                if (const auto moved = DynamicCast<CHierarchyObject2D>(track->GetTargetObject()))
                    moved->SetPositionAbsolute(chosen->GetPositionAbsolute());
        create->Play();
        return;
    }
    CreatePendingHOItem();
}

void CMatchManyMinigame::CreatePendingHOItem() {
    const std::shared_ptr<CMMTile> tile = chosenTile_.lock();
    // A tile deleted in the meantime is still in the tree until the deletion runs.
    if (!tile || !tile->GetParent())
        return;
    // The held object and the shield go before the new item comes. DestroyNow takes the object out
    // of the tile at once instead of waiting for a countdown.
    if (const std::shared_ptr<CMMObject> held = tile->GetCurrentGem())
        held->DestroyNow();
    if (const std::shared_ptr<CMMShield> shield = tile->GetCurrentShield())
        shield->DestroyNow();
    tile->PlacePickItem(hoItemTemplate_.Lock(), false);
    lastCreatedTile_ = tile;
}

} // namespace Velto
