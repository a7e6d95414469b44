/*
 * Runs a puzzle of shelves that each have one selected slot, where sliding a shelf can also slide
 * its neighbours. On load a shelf gathers its slots and pointer, finds the machine above it and
 * registers there; registration order decides which shelves are neighbours and which character of
 * the sequence belongs to which shelf. A "left" or "right" message moves the shelf itself, then
 * the machine shifts the shelves beside it, runs the slide actions and compares the selected slots
 * with the sequence. Shelf and machine hold each other weakly, so each lookup allows for the other
 * being gone.
 */
#include "minigames/pack_b/vending_machine_minigame.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CVendingMachineShelf, CGameObject, "CVendingMachineShelf", 0);
VELTO_RTTI_CLASS(CVendingMachineMinigame, CBaseMinigame, "CVendingMachineMinigame", 0);

namespace {

constexpr const char* kSlideEvent = "On Slide";

bool ShelfInEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void FadeLook(const std::shared_ptr<CWidget>& look, bool in) {
    if (!look)
        return;
    if (in)
        look->FadeIn(CVendingMachineShelf::kFadeSeconds);
    else
        look->FadeOut(CVendingMachineShelf::kFadeSeconds);
}

} // namespace

// CVendingMachineShelf

bool CVendingMachineShelf::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVendingMachineShelf;
    return classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr;
}

CVendingMachineShelf::CVendingMachineShelf() = default;
CVendingMachineShelf::~CVendingMachineShelf() = default;

void CVendingMachineShelf::Update(float seconds) { CPanel::Update(seconds); }

void CVendingMachineShelf::Destroy() {
    pointer_.reset();
    slots_.clear();
    CGameObject::Destroy();
}

void CVendingMachineShelf::OnLoaded() {
    CGameObject::OnLoaded();
    // In the editor a shelf gathers no slots and does not register, so it takes no part in the
    // puzzle.
    if (ShelfInEditor(*this))
        return;
    slots_.clear();
    pointer_.reset();
    for (CHierarchyObject* child : GetChildren()) {
        if (child == nullptr)
            continue;
        const std::string& name = child->GetName();
        // A prefix test: "Slot" and "Slot 3" both match. The slot's index comes from the order of
        // the children, not from its name.
        if (name.compare(0, 4, "Slot") == 0) {
            const std::vector<CHierarchyObject*>& looks = child->GetChildren();
            std::shared_ptr<CWidget> normal =
                looks.size() > 0 && looks[0] != nullptr ? DynamicCast<CWidget>(looks[0]->GetSelf()) : nullptr;
            std::shared_ptr<CWidget> selected =
                looks.size() > 1 && looks[1] != nullptr ? DynamicCast<CWidget>(looks[1]->GetSelf()) : nullptr;
            // The first child is the normal look and the second the selected one. A slot lacking
            // either is left out, and the slots after it move down one index.
            if (normal && selected)
                slots_.push_back({std::move(normal), std::move(selected)});
        } else if (name == "Pointer") {
            pointer_ = DynamicCast<CWidget>(child->GetSelf());
        }
    }
    owner_.reset();
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
        if (const std::shared_ptr<CVendingMachineMinigame> machine = DynamicCast<CVendingMachineMinigame>(up)) {
            owner_ = machine;
            break;
        }
    // Starts in the middle: index 2 for five slots, and also for four. The looks are not faded
    // here; the machine's "launch" or "reset" message brings them in line.
    currentSlot_ = static_cast<std::int32_t>(slots_.size() / 2);
    PlacePointer();
    if (const std::shared_ptr<CVendingMachineMinigame> machine = owner_.lock())
        machine->RegisterShelf(DynamicCast<CVendingMachineShelf>(GetSelf()));
}

// Moves the pointer sideways only and keeps its y. With no pointer or no slots it does nothing, so
// callers need not check first.
void CVendingMachineShelf::PlacePointer() {
    if (!pointer_ || slots_.empty() || currentSlot_ < 0 || currentSlot_ >= static_cast<std::int32_t>(slots_.size()))
        return;
    const SSlot& slot = slots_[static_cast<std::size_t>(currentSlot_)];
    float x = 0.0f;
    if (slot.selectedLook)
        x = slot.selectedLook->GetPosition().x;
    else if (slot.normalLook)
        x = slot.normalLook->GetPosition().x;
    pointer_->SetPosition(vec2{x, pointer_->GetPosition().y});
}

void CVendingMachineShelf::ReceiveCustomValue(const std::string& text) {
    const std::shared_ptr<CVendingMachineMinigame> machine = owner_.lock();
    if (!machine || !machine->CanInteract())
        return;
    // Only the two directions move anything: any other text is an unrecognised command.
    std::int32_t delta = 0;
    if (text == "left")
        delta = -1;
    else if (text == "right")
        delta = 1;
    else
        return;
    // The slide actions or Finish could release this shelf, so a reference is held until both
    // calls return.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The shelf's own move comes first, because OnShelfShifted ends by comparing the whole row
    // with the sequence.
    Shift(delta);
    machine->OnShelfShifted(DynamicCast<CVendingMachineShelf>(GetSelf()), delta);
}

// Moves the selection by delta and wraps at both ends. Adding 8 * count keeps the sum from going
// negative for ordinary steps: with five slots, slot 0 and delta -1 give 39, and 39 % 5 is 4. From
// slot 4 a delta of 1 gives 45, hence slot 0. The 64-bit sum leaves room for a large delta.
void CVendingMachineShelf::Shift(std::int32_t delta) {
    const auto count = static_cast<std::int64_t>(slots_.size());
    if (count == 0 || delta == 0)
        return;
    // The remainder keeps the dividend's sign, as C's does: a sum below 0 selects nothing.
    const std::int64_t sum = static_cast<std::int64_t>(currentSlot_) + 8 * count + delta;
    SelectSlot(static_cast<std::int32_t>(sum % count));
}

void CVendingMachineShelf::SelectSlot(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(slots_.size()))
        return;
    // The old slot is faded first, so selecting the current slot again still issues the fades of
    // the selected state last.
    if (currentSlot_ >= 0 && currentSlot_ < static_cast<std::int32_t>(slots_.size())) {
        const SSlot& old = slots_[static_cast<std::size_t>(currentSlot_)];
        FadeLook(old.normalLook, true);
        FadeLook(old.selectedLook, false);
    }
    currentSlot_ = index;
    const SSlot& now = slots_[static_cast<std::size_t>(currentSlot_)];
    FadeLook(now.selectedLook, true);
    FadeLook(now.normalLook, false);
    PlacePointer();
}

// Sets the index directly and then fades the looks of the whole shelf, so the result does not
// depend on which looks were showing before.
void CVendingMachineShelf::ResetSelection() {
    currentSlot_ = static_cast<std::int32_t>(slots_.size() / 2);
    PlacePointer();
    RefreshSlotLooks();
}

void CVendingMachineShelf::RefreshSlotLooks() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const bool selected = static_cast<std::int32_t>(i) == currentSlot_;
        FadeLook(slots_[i].selectedLook, selected);
        FadeLook(slots_[i].normalLook, !selected);
    }
}

// CVendingMachineMinigame

bool CVendingMachineMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVendingMachineMinigame;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateStringField("", "Sequence", VELTO_FIELD_OFFSET(C, sequence_))) != nullptr && ok;
    ok = classInfo->AddField(CreateIntField("", "Up Shift", VELTO_FIELD_OFFSET(C, upShift_))) != nullptr && ok;
    ok = classInfo->AddField(CreateIntField("", "Low Shift", VELTO_FIELD_OFFSET(C, lowShift_))) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kSlideEvent) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr && ok;
    return ok;
}

CVendingMachineMinigame::CVendingMachineMinigame() = default;
CVendingMachineMinigame::~CVendingMachineMinigame() = default;

void CVendingMachineMinigame::RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf) {
    if (shelf)
        shelves_.push_back(shelf);
}

// "reset" returns the shelves to their middle slots, while "launch" only fades the looks to match
// the present selection. Other text is ignored.
void CVendingMachineMinigame::ReceiveCustomValue(const std::string& text) {
    if (text == "reset")
        ResetShelves();
    else if (text == "launch")
        RefreshShelves();
}

void CVendingMachineMinigame::ResetShelves() {
    for (const std::weak_ptr<CVendingMachineShelf>& each : shelves_)
        if (const std::shared_ptr<CVendingMachineShelf> shelf = each.lock())
            shelf->ResetSelection();
}

void CVendingMachineMinigame::RefreshShelves() {
    for (const std::weak_ptr<CVendingMachineShelf>& each : shelves_)
        if (const std::shared_ptr<CVendingMachineShelf> shelf = each.lock())
            shelf->RefreshSlotLooks();
}

// Joins the slot indices in registration order: slots 2, 0 and 3 give "203". Solve reads one
// character per shelf, so the two agree only for slots 0 to 9.
std::string CVendingMachineMinigame::GetSlotDigits() const {
    std::string digits;
    for (const std::weak_ptr<CVendingMachineShelf>& each : shelves_)
        if (const std::shared_ptr<CVendingMachineShelf> shelf = each.lock())
            digits += IntToString(shelf->GetCurrentSlot());
    return digits;
}

// Passes a player's move on to the shelves directly before and after. Only the sign of delta
// counts: with an Up Shift of 1 and a Low Shift of -1, a move to the right shifts the shelf before
// by 1 and the one after by -1. Neighbours move through Shift, which does not report back here, so
// the effect stops with them.
void CVendingMachineMinigame::OnShelfShifted(const std::shared_ptr<CVendingMachineShelf>& shelf, std::int32_t delta) {
    if (!CanInteract() || !shelf)
        return;
    const std::int32_t direction = delta > 0 ? 1 : -1;
    std::size_t index = shelves_.size();
    for (std::size_t i = 0; i < shelves_.size(); ++i)
        if (shelves_[i].lock() == shelf) {
            index = i;
            break;
        }
    if (index == shelves_.size())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (index > 0)
        if (const std::shared_ptr<CVendingMachineShelf> before = shelves_[index - 1].lock())
            before->Shift(upShift_ * direction);
    if (index + 1 < shelves_.size())
        if (const std::shared_ptr<CVendingMachineShelf> after = shelves_[index + 1].lock())
            after->Shift(lowShift_ * direction);
    // The actions run before the comparison, so a slot they change counts towards the result.
    RunEventActions(kSlideEvent);
    if (GetSlotDigits() == sequence_)
        Finish();
}

// Selects the slots directly, so neighbours are not dragged along: "203" puts the first three
// shelves on slots 2, 0 and 3. Shelves or characters beyond the shorter of the two are left alone,
// and SelectSlot ignores a digit past the shelf's last slot. Finish follows without a comparison.
void CVendingMachineMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::size_t count = std::min(shelves_.size(), sequence_.size());
    for (std::size_t i = 0; i < count; ++i)
        if (const std::shared_ptr<CVendingMachineShelf> shelf = shelves_[i].lock()) {
            std::int32_t slot = 0;
            const char digit = sequence_[i];
            // A character that is no digit reads 0.
            if (!TryParseInt(&digit, 1, slot))
                slot = 0;
            shelf->SelectSlot(slot);
        }
    Finish();
}

} // namespace Velto
