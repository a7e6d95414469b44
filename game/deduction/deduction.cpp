/*
 * Keeps the lists of evidence pieces behind the board's deductions and decides from them when a
 * deduction is possible, finished or in need of a hint. Both deduction classes lean on
 * EvidenceList, which resolves its references at each query and skips those that are gone. They
 * enter themselves with the mosaic when a parent is set and leave it on destruction. Setting a
 * piece leads to TryFinish on its deduction, which fires the finishing events once no required
 * piece is left unset; the minor deduction does the same behind a flag.
 */
#include "game/deduction/deduction.h"

#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CDeduction, CPanel, "CDeduction", 0);
VELTO_RTTI_CLASS(CMinorDeduction, CHierarchyObject, "CMinorDeduction", 0);

// The list.

bool EvidenceList::Contains(const CEvidence* piece) const {
    // A blocked piece counts as not listed, so dropping it on its own deduction takes the
    // wrong-match path in CEvidence::Release.
    if (piece == nullptr || piece->IsBlocked() || entries.empty())
        return false;
    for (const reference_ptr<CEvidence>& entry : entries) {
        if (entry.Lock().get() == piece)
            return true;
    }
    return false;
}

// Only a required piece that resolves and is unset can make a filled list fail. A list with one
// set piece, one unset optional piece and one dead entry gives true, and so does a list of nothing
// but optional pieces.
bool EvidenceList::AreRequiredSet() const {
    if (entries.empty())
        return false;
    for (const reference_ptr<CEvidence>& entry : entries) {
        const std::shared_ptr<CEvidence> piece = entry.Lock();
        if (piece && !piece->IsSet() && !piece->IsOptional())
            return false;
    }
    return true;
}

// Unlike its two neighbours this gives true for an empty list, and an optional piece that is off
// the board makes it false too.
bool EvidenceList::AreVisible() const {
    for (const reference_ptr<CEvidence>& entry : entries) {
        const std::shared_ptr<CEvidence> piece = entry.Lock();
        if (piece && !piece->IsOnBoard())
            return false;
    }
    return true;
}

bool EvidenceList::AreRequiredCollected() const {
    if (entries.empty())
        return false;
    for (const reference_ptr<CEvidence>& entry : entries) {
        const std::shared_ptr<CEvidence> piece = entry.Lock();
        if (piece && !piece->IsOptional() && !piece->IsCollected())
            return false;
    }
    return true;
}

void EvidenceList::Add(const std::shared_ptr<CEvidence>& piece) {
    if (!piece)
        return;
    // Removing first keeps a piece from being listed twice. Adding a listed piece again moves it
    // to the end: [A, B] plus A becomes [B, A], which also changes the order in which
    // FirstHintable looks at them.
    Remove(piece);
    reference_ptr<CEvidence> entry;
    entry = piece;
    entries.push_back(entry);
}

void EvidenceList::Remove(const std::shared_ptr<CEvidence>& piece) {
    if (!piece)
        return;
    std::erase_if(entries, [&](const reference_ptr<CEvidence>& entry) {
        const std::shared_ptr<CEvidence> resolved = entry.Lock();
        return !resolved || resolved == piece;
    });
}

// Appends to out without clearing it, so a caller can gather the pieces of several lists in one
// vector.
void EvidenceList::Collect(std::vector<std::shared_ptr<CEvidence>>& out) const {
    for (const reference_ptr<CEvidence>& entry : entries) {
        if (std::shared_ptr<CEvidence> piece = entry.Lock())
            out.push_back(std::move(piece));
    }
}

std::shared_ptr<CEvidence> EvidenceList::FirstHintable() const {
    for (const reference_ptr<CEvidence>& entry : entries) {
        std::shared_ptr<CEvidence> piece = entry.Lock();
        if (piece && !piece->IsSet() && !piece->IsOptional() && piece->IsOnBoard())
            return piece;
    }
    return nullptr;
}

void EvidenceList::CompleteRequired() {
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::shared_ptr<CEvidence> piece = entries[index].Lock();
        // Pieces already set are passed over, so their placing events and sounds do not run a
        // second time.
        if (!piece || piece->IsSet() || piece->IsOptional())
            continue;
        if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
            mosaic->CollectEvidence(piece);
        piece->PlaceOnBoard();
    }
}

void ShowEvidenceHint(const std::shared_ptr<CHierarchyObject>& hintEffect, const EvidenceList& list) {
    // A null effect turns the hint off; what reaches the hint service is the pair of points.
    if (!hintEffect)
        return;
    const std::shared_ptr<CEvidence> piece = list.FirstHintable();
    if (!piece)
        return;
    IHintService* hints = GetHintService();
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (hints == nullptr || !mosaic)
        return;
    // The saved start position is kept in the mosaic's own coordinates, so it has to go through
    // ToWorld before it can stand beside the absolute position of the piece.
    const std::vector<vec2> points{piece->GetPositionAbsolute(), mosaic->ToWorld(piece->GetSavedStartPos())};
    hints->ShowHintAtPoints(points, vec2{0.0f, 0.0f});
}

// Deductions.

bool CDeduction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDeduction;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    // The AddField call stands to the left of "&& ok" here and below, so the remaining fields are
    // still registered after one has failed.
    ok = classInfo->AddField(CreateReferenceField<CEvidence>("", "Main Evidence", VELTO_FIELD_OFFSET(C, mainEvidence_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Block Drop", VELTO_FIELD_OFFSET(C, blockDrop_))) != nullptr && ok;
    ok = classInfo->AddField(CreateReferenceVectorField<CEvidence>("", "Evidences",
                                                                   VELTO_FIELD_OFFSET(C, evidences_.entries))) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", "OnDeductionWrong") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnDeductionFinished") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CDeduction::CDeduction() = default;

CDeduction::~CDeduction() = default;

void CDeduction::Destroy() {
    // The shared pointer is taken before the base teardown, which keeps the object alive until the
    // mosaic has been told which deduction to drop.
    const std::shared_ptr<CDeduction> self = DynamicCast<CDeduction>(GetSelf());
    CPanel::Destroy();
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->RemoveDeduction(self);
    evidences_.entries.clear();
}

void CDeduction::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan()) {
        RegisterMechanicsSound("Mosaic_Deduction_Finishing");
        RegisterMechanicsSound("Mosaic_Deduction_Wrong");
    }
}

void CDeduction::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CPanel::SetParent(parent);
    // This runs at each parent change, so the mosaic can be handed the same deduction more than
    // once.
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->AddDeduction(DynamicCast<CDeduction>(GetSelf()));
}

std::shared_ptr<CEvidence> CDeduction::GetMainEvidence() const { return mainEvidence_.Lock(); }

void CDeduction::SetMainEvidence(const std::shared_ptr<CEvidence>& piece) { mainEvidence_ = piece; }

bool CDeduction::IsPossible() const {
    if (!IsInputEnabled() || evidences_.entries.empty())
        return false;
    // Unresolved and optional entries do not count. With two required pieces, one collected and
    // one collected but blocked, the answer is false until the block is lifted.
    for (const reference_ptr<CEvidence>& entry : evidences_.entries) {
        const std::shared_ptr<CEvidence> piece = entry.Lock();
        if (piece && !piece->IsOptional() && (!piece->IsCollected() || piece->IsBlocked()))
            return false;
    }
    return true;
}

void CDeduction::TryFinish() {
    if (AreRequiredEvidencesSet())
        FireDeductionFinished();
}

void CDeduction::FireDeductionWrong() {
    // The event's actions may release the last outside reference to this deduction; the local one
    // keeps it valid for the sound that follows.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnDeductionWrong");
    PlayNamedSound("Mosaic_Deduction_Wrong");
}

void CDeduction::FireDeductionFinished() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnDeductionFinished");
    PlayNamedSound("Mosaic_Deduction_Finishing");
}

void CDeduction::ShowHint(const std::shared_ptr<CHierarchyObject>& hintEffect) { ShowEvidenceHint(hintEffect, evidences_); }

// Minor deductions.

bool CMinorDeduction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMinorDeduction;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceVectorField<CEvidence>("", "Evidences",
                                                                   VELTO_FIELD_OFFSET(C, evidences_.entries))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished_))) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnDeductionFinished") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMinorDeduction::CMinorDeduction() = default;

CMinorDeduction::~CMinorDeduction() = default;

void CMinorDeduction::Destroy() {
    // Held across the base teardown for the same reason as in CDeduction::Destroy: the mosaic
    // needs the pointer afterwards.
    const std::shared_ptr<CMinorDeduction> self = DynamicCast<CMinorDeduction>(GetSelf());
    CHierarchyObject::Destroy();
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->RemoveMinorDeduction(self);
    evidences_.entries.clear();
}

void CMinorDeduction::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchyObject::SetParent(parent);
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->AddMinorDeduction(DynamicCast<CMinorDeduction>(GetSelf()));
}

void CMinorDeduction::FireDeductionFinished() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnDeductionFinished");
}

void CMinorDeduction::ShowHint(const std::shared_ptr<CHierarchyObject>& hintEffect) {
    ShowEvidenceHint(hintEffect, evidences_);
}

void CMinorDeduction::CheckFinished() {
    if (finished_)
        return;
    // The flag is stored before the event fires, so an action that leads back into this method
    // returns at the first test and cannot fire the event again.
    finished_ = AreRequiredEvidencesSet();
    if (finished_)
        FireDeductionFinished();
}

} // namespace Velto
