#pragma once
// "CTestMosaic": a board panel that stands in for the evidence board in the evidence suites.
// It keeps the registry and look-ups of the game's MosaicLists, the particle templates and
// count labels of the board, and flags that a test sets; it logs its events ("OnEvidencePickup",
// "OnEvidenceDrop") into the game kit's log through actions placed under them. Install makes
// it the live board; it clears the slot when destroyed.
#include "game/deduction/mosaic.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto::Test {

class CTestMosaic : public CPanel, public IMosaic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CTestMosaic() override;

    void Install();
    void Destroy() override;

    CHierarchyObject2D& GetBoard() override { return *this; }
    void AddEvidence(const std::shared_ptr<CEvidence>& piece) override { lists.AddEvidence(piece); }
    void RemoveEvidence(const std::shared_ptr<CEvidence>& piece) override { lists.RemoveEvidence(piece); }
    void AddDeduction(const std::shared_ptr<CDeduction>& deduction) override { lists.AddDeduction(deduction); }
    void RemoveDeduction(const std::shared_ptr<CDeduction>& deduction) override { lists.RemoveDeduction(deduction); }
    void AddMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) override {
        lists.AddMinorDeduction(deduction);
    }
    void RemoveMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) override {
        lists.RemoveMinorDeduction(deduction);
    }
    bool IsSimpleMode() const override { return simpleMode; }
    bool IsMagnifyMode() const override { return magnifyMode; }
    bool IsForceTouchLogic() const override { return forceTouchLogic; }
    bool IsUnderMagnifyGlass(const CHierarchyObject2D& object) const override;
    std::shared_ptr<CDeduction> FindDeductionAt(const CEvidence& piece) override { return lists.FindDeductionAt(piece); }
    void SetHeldEvidence(const std::shared_ptr<CEvidence>& piece) override;
    void RunEvidencePickup() override;
    void EndEvidenceDrag(const std::shared_ptr<CEvidence>& piece) override;
    void OnEvidenceSet(const std::shared_ptr<CEvidence>& piece) override { lists.OnEvidenceSet(piece); }
    // Shows a hidden piece and counts it.
    void CollectEvidence(const std::shared_ptr<CEvidence>& piece) override;
    std::shared_ptr<CParticleEffect2D> CreateEvidenceAppearParticle() override;
    std::shared_ptr<CParticleEffect2D> CreateMainEvidenceSetParticle() override;

    std::shared_ptr<CEvidence> GetHeldEvidence() const { return held_.lock(); }

    MosaicLists lists;
    MosaicCountLabels countLabels;
    bool simpleMode = false;
    bool magnifyMode = false;
    bool forceTouchLogic = false;
    std::uint32_t collected = 0;
    reference_ptr<CHierarchyObject2D> glass;
    reference_ptr<CParticleEffect2D> appearParticle;
    reference_ptr<CParticleEffect2D> mainSetParticle;

private:
    std::weak_ptr<CEvidence> held_;
};

} // namespace Velto::Test
