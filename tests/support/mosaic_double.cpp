/*
 * Gives the board panel its reflected fields and turns the calls of the evidence pieces into event
 * actions and a count. Install publishes the panel in the mosaic slot, and both Destroy and the
 * destructor take it out again. The held piece is tracked weakly from SetHeldEvidence to
 * EndEvidenceDrag, so the board does not keep it alive.
 */
#include "support/mosaic_double.h"

#include "game/deduction/evidence.h"
#include "game/effects/particle_effect_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMosaic, CPanel, "CTestMosaic", 0);

bool CTestMosaic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTestMosaic;
    bool ok = classInfo->AddField(CreateReferenceField<CParticleEffect2D>("", "Evidence Appear Particle",
                                                                         VELTO_FIELD_OFFSET(C, appearParticle))) != nullptr;
    // The call stands before "&& ok", so a field that failed earlier does not stop the later ones
    // from being added; the result still ends up false.
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Magnify glass widget",
                                                                     VELTO_FIELD_OFFSET(C, glass))) != nullptr && ok;
    ok = classInfo->AddField(CreateReferenceField<CParticleEffect2D>("", "Main Evidence Set Particle",
                                                                    VELTO_FIELD_OFFSET(C, mainSetParticle))) != nullptr &&
         ok;
    ok = MosaicCountLabels::RegisterFields(classInfo, VELTO_FIELD_OFFSET(C, countLabels)) && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateBoolField("", "Simple Mode", VELTO_FIELD_OFFSET(C, simpleMode))) != nullptr && ok;
    for (const char* event : {"OnEvidencePickup", "OnEvidenceDrop", "OnEvidenceCollected"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CTestMosaic::~CTestMosaic() { ClearMosaic(this); }

void CTestMosaic::Install() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // Shares ownership with the object's own handle but points at its IMosaic side, so no second
    // owner count is made for the same object.
    SetMosaic(std::shared_ptr<IMosaic>(self, static_cast<IMosaic*>(this)));
}

void CTestMosaic::Destroy() {
    // Leaves the slot before the base teardown, while the lists stay filled until that teardown is
    // over.
    ClearMosaic(this);
    CPanel::Destroy();
    lists.Clear();
}

bool CTestMosaic::IsUnderMagnifyGlass(const CHierarchyObject2D& object) const {
    const std::shared_ptr<CHierarchyObject2D> widget = glass.Lock();
    return IsUnderGlass(widget.get(), object);
}

void CTestMosaic::SetHeldEvidence(const std::shared_ptr<CEvidence>& piece) {
    // A null piece is ignored and the held one stays.
    if (piece)
        held_ = piece;
}

void CTestMosaic::RunEvidencePickup() { RunEventActions("OnEvidencePickup"); }

void CTestMosaic::EndEvidenceDrag(const std::shared_ptr<CEvidence>&) {
    // The drop actions run before the reset, so they can still ask for the held piece.
    RunEventActions("OnEvidenceDrop");
    held_.reset();
}

void CTestMosaic::CollectEvidence(const std::shared_ptr<CEvidence>& piece) {
    // A piece already on show is neither counted nor announced again.
    if (!piece || piece->IsVisible())
        return;
    piece->Appear();
    ++collected;
    RunEventActions("OnEvidenceCollected");
}

std::shared_ptr<CParticleEffect2D> CTestMosaic::CreateEvidenceAppearParticle() {
    return CloneMosaicParticle(appearParticle);
}

std::shared_ptr<CParticleEffect2D> CTestMosaic::CreateMainEvidenceSetParticle() {
    return CloneMosaicParticle(mainSetParticle);
}

} // namespace Velto::Test
