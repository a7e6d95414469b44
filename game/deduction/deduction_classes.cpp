/*
 * Hands the object library one batch of class descriptions for the evidence board: the mosaic with
 * its pieces, pins and deductions, and the script actions and conditions that work on them. The
 * rows are addresses of static functions, so building the list creates no class description by
 * itself.
 */
#include "game/deduction/deduction_classes.h"

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "game/deduction/evidence_scripts.h"
#include "game/deduction/evidence_pin.h"
#include "game/deduction/mosaic.h"
#include "game/deduction/mosaic_actions.h"
#include "game/deduction/mosaic_circle_widget.h"
#include "game/objects/game_objects_library.h"

namespace Velto {

// The braces fix the order in which the rows are handed over, so a class put in the middle shifts
// those after it; CMinorDeduction, for one, follows the four conditions instead of standing beside
// CDeduction. A new row must name a static function with the same signature as the others.
void RegisterDeductionClasses() {
    // In the library's order, then the classes they bring along.
    GameObjectsLibrary::AddLibraryRows("CMorvandelInventory", {
                                                   &CMosaic::StaticClassInfo,
                                                   &CEvidence::StaticClassInfo,
                                                   &CEvidencePin::StaticClassInfo,
                                                   &CEvidenceObject::StaticClassInfo,
                                                   &CDeduction::StaticClassInfo,
                                                   &CM2NonGPAShowAction::StaticClassInfo,
                                                   &CSetEvidenceBlockAction::StaticClassInfo,
                                                   &CAddEvidenceAction::StaticClassInfo,
                                                   &CDeductionPossibleCondition::StaticClassInfo,
                                                   &CIsEvidenceSetCondition::StaticClassInfo,
                                                   &CDedFinishedCondition::StaticClassInfo,
                                                   &CEvidCollectedCondition::StaticClassInfo,
                                                   &CMinorDeduction::StaticClassInfo,
                                                   &CMoveDeductionAction::StaticClassInfo,
                                                   &CIsEvidencePicked::StaticClassInfo,
                                                   &CMosaicCircleWidget::StaticClassInfo,
                                               });
}

} // namespace Velto
