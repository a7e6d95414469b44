/*
 * Starts every sub-minigame that is set at once and finishes the container when the last of them
 * ends. InitMinigame connects each one's trigger to MinigameFinished, which runs the slot's event
 * and then looks whether another is still open. Solve does not finish the container itself: it
 * skips the open sub-minigames and leaves the end to that same handler. A slot may be empty, so
 * each use locks it and tests the result.
 */
#include "minigames/framework/multi_minigame.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CMultiMinigame, CBaseMinigame, "CMultiMinigame", 0);

namespace {

constexpr const char* kSubFinishedTrigger = "Minigame finished";
// RegisterMembers publishes the handler under this name and InitMinigame connects to it by the
// same name, so the two must stay equal.
constexpr const char* kFinishedFunction = "MinigameFinished";

} // namespace

bool CMultiMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMultiMinigame;
    // Each step below puts its call before "&& ok", so one failure is remembered but the remaining
    // members are still added.
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    for (std::size_t i = 0; i < kSlots; ++i) {
        // The array's elements lie side by side, so slot i is i references past the start: i = 2
        // gives the field "Minigame 3".
        const auto offset = static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, slots_) + i * sizeof(reference_ptr<CBaseMinigame>));
        ok = classInfo->AddField(CreateReferenceField<CBaseMinigame>("", kSlotPrefix + std::to_string(i + 1), offset)) !=
                 nullptr &&
             ok;
    }
    // Makes "OnMGFinished_1" to "OnMGFinished_5", the names MinigameFinished puts together when a
    // slot ends.
    for (std::size_t n = 1; n <= kSlots; ++n)
        ok = AddActionGroupField(classInfo, "Events", kSlotFinishedPrefix + std::to_string(n)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kFinishedFunction, &C::MinigameFinished)) != nullptr && ok;
    return ok;
}

CMultiMinigame::CMultiMinigame() = default;
CMultiMinigame::~CMultiMinigame() = default;

void CMultiMinigame::InitMinigame() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const reference_ptr<CBaseMinigame>& slot : slots_) {
        const std::shared_ptr<CBaseMinigame> minigame = slot.Lock();
        if (!minigame)
            continue;
        minigame->SetDontTouchHud(true);
        minigame->ConnectTriggerOnce(kSubFinishedTrigger, self, kFinishedFunction, false);
    }
}

void CMultiMinigame::BuildBoard() {
    for (const reference_ptr<CBaseMinigame>& slot : slots_)
        if (const std::shared_ptr<CBaseMinigame> minigame = slot.Lock())
            minigame->Start();
}

void CMultiMinigame::Solve() {
    // Keeps the container alive through the loop: skipping the last open sub-minigame can lead to
    // Finish and its actions while slots_ is still being read.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (const reference_ptr<CBaseMinigame>& slot : slots_) {
        const std::shared_ptr<CBaseMinigame> minigame = slot.Lock();
        if (!minigame || minigame->IsFinished())
            continue;
        if (!minigame->IsActive())
            minigame->Start();
        minigame->Skip();
    }
}

void CMultiMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    for (const reference_ptr<CBaseMinigame>& slot : slots_)
        if (const std::shared_ptr<CBaseMinigame> minigame = slot.Lock())
            minigame->DisableEventReports();
}

void CMultiMinigame::MinigameFinished(const SEventCallInfo& info) {
    const std::shared_ptr<CBaseMinigame> sender = DynamicCast<CBaseMinigame>(info.sender);
    if (!sender)
        return;
    std::size_t number = 0;
    // A minigame set in two slots counts as the first of them.
    for (std::size_t i = 0; i < kSlots; ++i)
        if (slots_[i].Lock() == sender) {
            number = i + 1;
            break;
        }
    // Slots count from 1, so 0 means that the sender is in none of them and its end is ignored.
    if (number == 0)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The slot's actions run before the check below, so they come before the container's own end.
    // With slots 1 and 3 set and 3 ending first, "OnMGFinished_3" runs and slot 1 holds the
    // container open.
    RunEventActions(kSlotFinishedPrefix + std::to_string(number));
    for (const reference_ptr<CBaseMinigame>& slot : slots_) {
        const std::shared_ptr<CBaseMinigame> minigame = slot.Lock();
        if (minigame && !minigame->IsFinished())
            return;
    }
    Finish();
}

} // namespace Velto
