#include "minigames/gears_on_pins/invitation_minigame.h"

#include "game/inventory/inventory.h"
#include "minigames/framework/forwarder.h"
#include "minigames/gears_on_pins/invitation_pin.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CInvitationMinigame, CBaseMinigame, "CInvitationMinigame", 0);

namespace {

// A carried gear or one lying in the bar leaves the inventory before it flies.
void PutDownFromInventory(const std::shared_ptr<CItem>& gear) {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->PutDownItem(gear);
}

} // namespace

CInvitationMinigame::CInvitationMinigame() = default;
CInvitationMinigame::~CInvitationMinigame() = default;

bool CInvitationMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvitationMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        const std::shared_ptr<CClassField> added = SetFieldDescription(classInfo->AddField(field), description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Left pin Group", VELTO_FIELD_OFFSET(C, leftPinGroup_)),
        "A group containing all of pins on left side");
    add(CreateReferenceField<CHierarchyObject>("", "Right pin Group", VELTO_FIELD_OFFSET(C, rightPinGroup_)),
        "A group containing all of pins on right side");
    add(CreateReferenceField<CHierarchyObject>("", "Left container", VELTO_FIELD_OFFSET(C, leftContainer_)),
        "A left group containing slots to fill with their child items");
    add(CreateReferenceField<CHierarchyObject>("", "Right container", VELTO_FIELD_OFFSET(C, rightContainer_)),
        "A right group containing slots to fill with their child items");
    add(CreateFloatField("", "Tolerance", VELTO_FIELD_OFFSET(C, tolerance_)), "Distance tolerance, so gears could overlap");
    add(CreateFloatField("", "Rotation time", VELTO_FIELD_OFFSET(C, rotationTime_)),
        "Time for gears to rotate after solved");
    add(CreateFloatField("", "Rotation length", VELTO_FIELD_OFFSET(C, rotationLength_)),
        "How many times should gears rotate");
    add(CreateFloatField("", "Skip flight time", VELTO_FIELD_OFFSET(C, skipFlightTime_)),
        "How long should it take for a gear to fly to correct place after skipping minigame");
    return ok;
}

void CInvitationMinigame::CollectGroup(const reference_ptr<CHierarchyObject>& group,
                                       std::vector<std::shared_ptr<CInvitationPin>>& pins) {
    const std::shared_ptr<CHierarchyObject> parent = group.Lock();
    if (!parent)
        return;
    const std::shared_ptr<CInvitationMinigame> self = DynamicCast<CInvitationMinigame>(GetSelf());
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        if (const std::shared_ptr<CInvitationPin> pin = DynamicCast<CInvitationPin>(parent->GetChild(i))) {
            pin->SetMinigame(self);
            pins.push_back(pin);
        }
    }
}

void CInvitationMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectGroup(leftPinGroup_, leftPins_);
    CollectGroup(rightPinGroup_, rightPins_);
    // The widest of the tray's gears sets each gear's share of the turn; a loaded card builds
    // no tray, so they are measured here too.
    MeasureContainer(leftContainer_);
    MeasureContainer(rightContainer_);
    // A card saved while its pins turned comes back with every gear on its pin, and the
    // solved flag is not saved: without this check it waits for a gear that never comes.
    if (!IsFinished() && (!leftPins_.empty() || !rightPins_.empty()))
        CheckSolved();
}

void CInvitationMinigame::MeasureContainer(const reference_ptr<CHierarchyObject>& container) {
    const std::shared_ptr<CHierarchyObject> parent = container.Lock();
    if (!parent)
        return;
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        const std::shared_ptr<CInvitationPin> slot = DynamicCast<CInvitationPin>(parent->GetChild(i));
        if (const std::shared_ptr<CItem> gear =
                slot && slot->GetChildCount() > 0 ? DynamicCast<CItem>(slot->GetChild(0)) : nullptr)
            largestGearWidth_ = std::max(largestGearWidth_, gear->GetWidth());
    }
}

void CInvitationMinigame::FillContainer(const reference_ptr<CHierarchyObject>& container) {
    const std::shared_ptr<CHierarchyObject> parent = container.Lock();
    if (!parent)
        return;
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
        if (const std::shared_ptr<CInvitationPin> slot = DynamicCast<CInvitationPin>(parent->GetChild(i)))
            slot->InsertChildItem();
    MeasureContainer(container);
}

void CInvitationMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    FillContainer(leftContainer_);
    FillContainer(rightContainer_);
}

bool CInvitationMinigame::CanPlaceGear(const CInvitationPin& pin, const CItem& gear) const {
    const float radius = gear.GetWidth() * 0.5f;
    const vec2 at = pin.GetPositionAbsolute();
    for (const auto* pins : {&leftPins_, &rightPins_}) {
        for (const std::shared_ptr<CInvitationPin>& other : *pins) {
            if (!other || other.get() == &pin)
                continue;
            const vec2 there = other->GetPositionAbsolute();
            float d = std::sqrt((there.x - at.x) * (there.x - at.x) + (there.y - at.y) * (there.y - at.y));
            if (const std::shared_ptr<CItem> sitting = other->GetInsertedItem())
                d -= sitting->GetWidth() * 0.5f - tolerance_;
            if (radius > d)
                return false;
        }
    }
    return true;
}

void CInvitationMinigame::CheckSolved() {
    for (const auto* pins : {&leftPins_, &rightPins_})
        for (const std::shared_ptr<CInvitationPin>& pin : *pins)
            if (!pin->HasValidGear())
                return;
    solved_ = true;
}

void CInvitationMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    FinishSkipFlights(false);
    if (!solved_)
        return;
    timeSinceSolved_ += seconds;
    if (!rotationStarted_) {
        for (const auto* pins : {&leftPins_, &rightPins_})
            for (const std::shared_ptr<CInvitationPin>& pin : std::vector<std::shared_ptr<CInvitationPin>>(*pins))
                pin->StartRotation(rotationTime_, rotationLength_);
        rotationStarted_ = true;
    }
    if (rotationTime_ < timeSinceSolved_)
        CBaseMinigame::Finish();
}

void CInvitationMinigame::SolveSide(const std::vector<std::shared_ptr<CInvitationPin>>& pins,
                                    reference_ptr<CHierarchyObject> container) {
    std::vector<std::shared_ptr<CItem>> removed(pins.size());
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (pins[i]->HasValidGear())
            continue;
        removed[i] = pins[i]->GetInsertedItem();
        if (removed[i]) {
            // Let go rather than handed to the pointer: the gear flies to a slot next.
            pins[i]->ReleaseItem();
            PutDownFromInventory(pins[i]->GetValidGear());
        }
    }
    for (const std::shared_ptr<CInvitationPin>& pin : pins) {
        if (pin->HasValidGear())
            continue;
        const std::shared_ptr<CItem> gear = pin->GetValidGear();
        if (!gear)
            continue;
        if (const std::shared_ptr<CItemBox> box = DynamicCast<CItemBox>(gear->GetOwnerSlot())) {
            box->ReleaseItem();
            PutDownFromInventory(gear);
            gear->SetPositionAbsolute(box->GetPositionAbsolute());
        } else {
            // A gear in the bar leaves it before flying.
            PutDownFromInventory(gear);
        }
        gear->SetVisible(true);
        if (std::shared_ptr<CForwarder> flight = MoveObjectTo(gear, pin->GetPositionAbsolute(), skipFlightTime_))
            skipFlights_.push_back(std::move(flight));
        if (const auto it = std::find(removed.begin(), removed.end(), gear); it != removed.end())
            removed.erase(it);
    }
    const std::shared_ptr<CHierarchyObject> parent = container.Lock();
    if (!parent)
        return;
    std::vector<bool> used(parent->GetChildCount(), false);
    for (std::shared_ptr<CItem>& gear : removed) {
        if (!gear)
            continue;
        for (std::size_t s = 0; s < parent->GetChildCount() && s < used.size(); ++s) {
            const std::shared_ptr<CItemBox> slot = DynamicCast<CItemBox>(parent->GetChild(s));
            if (!slot || slot->GetInsertedItem() || used[s])
                continue;
            used[s] = true;
            gear->SetVisible(true);
            if (std::shared_ptr<CForwarder> flight = MoveObjectTo(gear, slot->GetPositionAbsolute(), skipFlightTime_))
                skipFlights_.push_back(std::move(flight));
            gear.reset();
            break;
        }
    }
}

void CInvitationMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetNoInput(true);
    SolveSide(std::vector<std::shared_ptr<CInvitationPin>>(leftPins_), leftContainer_);
    SolveSide(std::vector<std::shared_ptr<CInvitationPin>>(rightPins_), rightContainer_);
    // With nothing to fly the board is solved now: otherwise a skip would leave it stuck.
    if (skipFlights_.empty())
        solved_ = true;
}

void CInvitationMinigame::FinishSkipFlights(bool completeNow) {
    if (skipFlights_.empty())
        return;
    bool allDone = true;
    for (const std::shared_ptr<CForwarder>& flight : std::vector<std::shared_ptr<CForwarder>>(skipFlights_)) {
        if (completeNow)
            flight->Complete();
        if (!flight->IsDone())
            allDone = false;
    }
    if (!allDone)
        return;
    for (const auto* pins : {&leftPins_, &rightPins_})
        for (const std::shared_ptr<CInvitationPin>& pin : *pins)
            if (const std::shared_ptr<CItem> gear = pin->GetValidGear())
                gear->SetVisible(false);
    skipFlights_.clear();
    solved_ = true;
}

bool CInvitationMinigame::IsAnimating(float& remainingSeconds) const {
    if (solved_) {
        remainingSeconds = 0.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CInvitationMinigame::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::StopAnimations();
    FinishSkipFlights(true);
    if (!solved_)
        return;
    solved_ = false;
    CBaseMinigame::Finish();
}

void CInvitationMinigame::Destroy() {
    CBaseMinigame::Destroy();
    for (const auto* pins : {&leftPins_, &rightPins_})
        for (const std::shared_ptr<CInvitationPin>& pin : *pins)
            pin->ClearMinigame();
    leftPins_.clear();
    rightPins_.clear();
    skipFlights_.clear();
}

} // namespace Velto
