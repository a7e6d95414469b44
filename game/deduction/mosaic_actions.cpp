/*
 * Hands one evidence piece to a deduction: two registered reference fields name the objects, and
 * running the action resolves them and passes both to the current board, whose answer becomes the
 * action's result.
 */
#include "game/deduction/mosaic_actions.h"

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoveDeductionAction, CActionLogic, "CMoveDeductionAction", 0);

bool CMoveDeductionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveDeductionAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CEvidence>("", "Evidence", VELTO_FIELD_OFFSET(C, evidence))) !=
              nullptr;
    // The call stands to the left of ok, so this field is added even when the first one failed.
    ok = classInfo->AddField(CreateReferenceField<CDeduction>("", "Target Deduction",
                                                              VELTO_FIELD_OFFSET(C, targetDeduction))) != nullptr &&
         ok;
    return ok;
}

bool CMoveDeductionAction::Execute() {
    // The locked pointers are held to the end of the call, so both objects outlive the move.
    const std::shared_ptr<CEvidence> piece = evidence.Lock();
    const std::shared_ptr<CDeduction> deduction = targetDeduction.Lock();
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (!piece || !deduction || !mosaic)
        return false;
    return mosaic->MoveEvidenceToDeduction(piece, deduction);
}

} // namespace Velto
