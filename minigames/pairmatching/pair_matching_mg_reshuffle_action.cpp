/*
 * Holds a reference to a target widget and, when run, resolves it and asks the board found there
 * for a new deal.
 */
#include "minigames/pairmatching/pair_matching_mg_reshuffle_action.h"

#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CPairMatchingMGReshuffleAction, CActionLogic, "CPairMatchingMGReshuffleAction", 0);

bool CPairMatchingMGReshuffleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPairMatchingMGReshuffleAction;
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CWidget>("", "Target", VELTO_FIELD_OFFSET(C, target))),
                               "Target widget, usually Minigame attach node defined in HoBackground") != nullptr;
}

CPairMatchingMGReshuffleAction::CPairMatchingMGReshuffleAction() = default;
CPairMatchingMGReshuffleAction::~CPairMatchingMGReshuffleAction() = default;

bool CPairMatchingMGReshuffleAction::Execute() {
    // A reference that resolves to nothing gives no minigame here and is passed over. The argument
    // false means gliding cards, and it also makes the board start its count of automatic redeals
    // afresh.
    if (const auto minigame = DynamicCast<CPairMatchingMinigame>(target.Lock()))
        minigame->Reshuffle(false);
    // True in either case, so the result does not tell whether a deal took place.
    return true;
}

} // namespace Velto
