/*
 * Lets scene scripts question the live evidence board and change what lies on it. A condition
 * fetches the board through GetMosaic at the moment it is checked and passes its question on,
 * falling back to the base Check when it cannot ask. The adding action works at once or in two
 * steps: Execute ties DoAddEvidence to the end of the note scenario, and DoAddEvidence later calls
 * CollectTarget. Targets are locked anew on each call, so an object destroyed between the two
 * steps simply reads as empty.
 */
#include "game/deduction/evidence_scripts.h"

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "game/deduction/mosaic.h"
#include "game/hud/hud.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

namespace Velto {

VELTO_RTTI_CLASS(CEvidCollectedCondition, CCondition, "CEvidCollectedCondition", 0);
VELTO_RTTI_CLASS(CDedFinishedCondition, CCondition, "CDedFinishedCondition", 0);
VELTO_RTTI_CLASS(CIsEvidenceSetCondition, CCondition, "CIsEvidenceSetCondition", 0);
VELTO_RTTI_CLASS(CDeductionPossibleCondition, CCondition, "CDeductionPossibleCondition", 0);
VELTO_RTTI_CLASS(CAddEvidenceAction, CActionLogic, "CAddEvidenceAction", 0);
VELTO_RTTI_CLASS(CSetEvidenceBlockAction, CActionLogic, "CSetEvidenceBlockAction", 0);
VELTO_RTTI_CLASS(CM2NonGPAShowAction, CShowAction, "CM2NonGPAShowAction", 0);

namespace {

constexpr const char* kNoteEndEvent = "OnEnd";
constexpr const char* kDoAddEvidence = "DoAddEvidence";

// The description goes on the field that AddField returned, not on the one passed in. A refused
// field gives false, which callers fold into their own result.
bool AddOwnField(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::shared_ptr<CClassField>& field,
                 const char* description = nullptr) {
    const std::shared_ptr<CClassField> added = classInfo->AddField(field);
    if (added && description != nullptr)
        SetFieldDescription(added, description);
    return added != nullptr;
}

} // namespace

// Conditions.

bool CEvidCollectedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddOwnField(classInfo,
                       CreateReferenceField<CHierarchyObject>("", "Evidence",
                                                              VELTO_FIELD_OFFSET(CEvidCollectedCondition, evidence)),
                       "Select the Evidence object to be checked by this condition. Returns true if the Evidence was "
                       "already collected.");
}

bool CEvidCollectedCondition::Check() {
    const std::shared_ptr<CRttiClass> object = evidence.Lock();
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (!object || !mosaic)
        return CCondition::Check();
    // An object that is not a CEvidence becomes null in the cast, and the board answers false for
    // null. A CEvidenceObject is not traced to its piece here, as it is in
    // CIsEvidenceSetCondition.
    return mosaic->IsEvidenceCollected(DynamicCast<CEvidence>(object));
}

bool CDedFinishedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddOwnField(classInfo,
                       CreateReferenceField<CDeduction>("", "Deduction",
                                                        VELTO_FIELD_OFFSET(CDedFinishedCondition, deduction)),
                       "Select a Deduction object to be checked by this condition. Returns true if the Deduction was "
                       "already finished.");
}

bool CDedFinishedCondition::Check() {
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (!mosaic)
        return CCondition::Check();
    return mosaic->IsDeductionFinished(deduction.Lock());
}

bool CIsEvidenceSetCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddOwnField(classInfo, CreateReferenceField<CHierarchyObject>(
                                      "", "Target", VELTO_FIELD_OFFSET(CIsEvidenceSetCondition, target)));
}

bool CIsEvidenceSetCondition::Check() {
    const std::shared_ptr<CHierarchyObject> object = DynamicCast<CHierarchyObject>(target.Lock());
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (!object || !mosaic)
        return CCondition::Check();
    return mosaic->IsEvidenceSet(object);
}

bool CDeductionPossibleCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDeductionPossibleCondition;
    CClassTypeInfo::BeginGroup("");
    // "Deducton": stored projects spell it so.
    bool ok = AddOwnField(classInfo, CreateReferenceField<CDeduction>("", "Deducton", VELTO_FIELD_OFFSET(C, deduction)));
    // The call stands to the left of "&& ok" so that this field is still added after an earlier
    // one failed.
    ok = AddOwnField(classInfo, CreateBoolField("", "Any Deduction", VELTO_FIELD_OFFSET(C, anyDeduction))) && ok;
    return ok;
}

bool CDeductionPossibleCondition::Check() {
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (!mosaic)
        return CCondition::Check();
    // The question about the whole board takes in minor deductions too, while the single reference
    // can name just a CDeduction.
    if (anyDeduction)
        return mosaic->IsAnyDeductionPossible();
    return mosaic->IsDeductionPossible(deduction.Lock());
}

// Adding.

bool CAddEvidenceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAddEvidenceAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddOwnField(classInfo, CreateReferenceField<CHierarchyObject2D>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    ok = AddOwnField(classInfo, CreateBoolField("", "Play Note Animation", VELTO_FIELD_OFFSET(C, playNoteAnimation))) &&
         ok;
    // The scenario trigger finds the method by this name, so registration, connecting and
    // disconnecting share one constant.
    ok = classInfo->AddFunction(MakeFunctionDef(kDoAddEvidence, &C::DoAddEvidence)) && ok;
    return ok;
}

// Asks just whether the target still resolves; whether it was collected before plays no part.
bool CAddEvidenceAction::IsGameProgress() { return target.Lock() != nullptr; }

bool CAddEvidenceAction::Execute() {
    // The HUD is looked up only when the animation is wanted. A missing HUD or scenario leaves
    // note empty, and so leads to the direct path below.
    const std::shared_ptr<CHUD> hud = playNoteAnimation ? CHUD::GetInstance() : nullptr;
    const std::shared_ptr<CScenario> note = hud ? hud->GetNoteWriteScenario() : nullptr;
    // One connection of this action, let go when it fires: a later play of the shared
    // scenario by another script adds nothing again. Other connections stay.
    if (note && note->ConnectTriggerOnce(kNoteEndEvent, LockSelf(), kDoAddEvidence, false)) {
        // Played after connecting, so that an end reached inside Play would still find the
        // connection.
        note->Play();
        return true;
    }
    // Also reached when the connection is refused, so the evidence is then added without the
    // animation.
    return CollectTarget();
}

void CAddEvidenceAction::DoAddEvidence() {
    // Holds the action through the disconnecting and through whatever collecting sets off, and
    // serves as the identity to disconnect.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    // The scenario is asked for again, not remembered from Execute. If the HUD has gone meanwhile,
    // the collecting still goes ahead.
    if (const std::shared_ptr<CScenario> note = hud ? hud->GetNoteWriteScenario() : nullptr)
        note->DisconnectTrigger(kNoteEndEvent, keepAlive, kDoAddEvidence);
    CollectTarget();
}

bool CAddEvidenceAction::CollectTarget() {
    const std::shared_ptr<CRttiClass> object = target.Lock();
    if (const std::shared_ptr<CEvidenceObject> found = DynamicCast<CEvidenceObject>(object)) {
        // Equal hierarchies mean that the object's scene is the action's own, so it can be picked
        // up now. Otherwise just the flag is set, and the object acts on it when its scene is
        // entered.
        if (found->GetOwningHierarchy() == GetOwningHierarchy())
            found->PickUp();
        else
            found->SetPickOnEnter(true);
        return true;
    }
    if (const std::shared_ptr<CEvidence> piece = DynamicCast<CEvidence>(object)) {
        const std::shared_ptr<CMosaic> mosaic = GetMosaic();
        if (!mosaic)
            return false;
        // A piece that is already on the board is left alone by this call, yet the action still
        // reports true.
        mosaic->CollectEvidence(piece);
        return true;
    }
    // Reached for an empty target and for an object that is neither an evidence object nor a
    // piece.
    return false;
}

// Blocking.

bool CSetEvidenceBlockAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetEvidenceBlockAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddOwnField(classInfo, CreateReferenceField<CHierarchyObject2D>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    ok = AddOwnField(classInfo, CreateBoolField("", "Block", VELTO_FIELD_OFFSET(C, block))) && ok;
    return ok;
}

std::shared_ptr<CEvidence> CSetEvidenceBlockAction::GetTargetEvidence() const {
    const std::shared_ptr<CRttiClass> object = target.Lock();
    // An evidence object may have no piece, so callers must be ready for an empty result here as
    // well.
    if (const std::shared_ptr<CEvidenceObject> found = DynamicCast<CEvidenceObject>(object))
        return found->GetMosaicEvidence();
    return DynamicCast<CEvidence>(object);
}

bool CSetEvidenceBlockAction::IsGameProgress() { return GetTargetEvidence() != nullptr; }

bool CSetEvidenceBlockAction::Execute() {
    const std::shared_ptr<CEvidence> piece = GetTargetEvidence();
    if (!piece)
        return false;
    // The action sets a state and does not toggle it: with the default block = false it unblocks,
    // and running it twice changes nothing more.
    piece->SetBlocked(block);
    return true;
}

} // namespace Velto
