#pragma once
// CDeduction: a panel of the evidence board that lists the pieces belonging to it. A piece
// dropped on it is set when listed, sent back otherwise; once every required piece is set
// the deduction is finished and runs "OnDeductionFinished" (each time it is asked while
// finished: it keeps no latch, scripts that reward once use a minor deduction).
//
// CMinorDeduction: an invisible sub-goal over pieces of one or more deductions. It takes no
// drops and finishes once, by itself, when its last required piece is set; "Finished" is
// saved so it never fires again.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Velto {

class CEvidence;

// The list queries both classes share; entries are resolved afresh each time.
struct EvidenceList {
    std::vector<reference_ptr<CEvidence>> entries;

    // False for an empty piece, a blocked one or an empty list.
    bool Contains(const CEvidence* piece) const;
    // False for an empty list; unresolved entries are skipped.
    bool AreRequiredSet() const;
    bool AreVisible() const;
    bool AreRequiredCollected() const;
    void Add(const std::shared_ptr<CEvidence>& piece);
    // Also erases entries that no longer resolve.
    void Remove(const std::shared_ptr<CEvidence>& piece);
    void Collect(std::vector<std::shared_ptr<CEvidence>>& out) const;
    // The first resolving piece that is visible, unset and required.
    std::shared_ptr<CEvidence> FirstHintable() const;
    // Collects and sets every unset required piece; the length is read again at each step,
    // since a set piece's actions may change the list.
    void CompleteRequired();
};

// The hint points of a piece: where it is, and its place on the board. Nothing without the
// hint service or the board.
void ShowEvidenceHint(const std::shared_ptr<CHierarchyObject>& hintEffect, const EvidenceList& list);

class CDeduction : public CPanel {
public:
    CDeduction();
    ~CDeduction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;

    void AddEvidence(const std::shared_ptr<CEvidence>& piece) { evidences_.Add(piece); }
    void RemoveEvidence(const std::shared_ptr<CEvidence>& piece) { evidences_.Remove(piece); }
    std::shared_ptr<CEvidence> GetMainEvidence() const;
    bool ContainsEvidence(const CEvidence* piece) const { return evidences_.Contains(piece); }
    bool ContainsEvidence(const std::shared_ptr<CEvidence>& piece) const { return evidences_.Contains(piece.get()); }
    // The finished state.
    bool AreRequiredEvidencesSet() const { return evidences_.AreRequiredSet(); }
    bool AreEvidencesVisible() const { return evidences_.AreVisible(); }
    // Takes input, and every required piece is collected and not blocked.
    bool IsPossible() const;
    void TryFinish();
    void FireDeductionWrong();
    void FireDeductionFinished();
    void ShowHint(const std::shared_ptr<CHierarchyObject>& hintEffect);
    void CollectEvidences(std::vector<std::shared_ptr<CEvidence>>& out) const { evidences_.Collect(out); }
    bool IsDropBlocked() const { return blockDrop_; }
    void CompleteRequired() { evidences_.CompleteRequired(); }

    const EvidenceList& GetEvidences() const { return evidences_; }
    EvidenceList& GetEvidences() { return evidences_; }
    void SetMainEvidence(const std::shared_ptr<CEvidence>& piece);
    void SetDropBlocked(bool blocked) { blockDrop_ = blocked; }

    // Written by the board only.
    bool IsRegisteredWithMosaic() const { return registeredWithMosaic_; }
    void SetRegisteredWithMosaic(bool registered) { registeredWithMosaic_ = registered; }

private:
    bool registeredWithMosaic_ = false;
    bool blockDrop_ = false;
    EvidenceList evidences_;
    reference_ptr<CEvidence> mainEvidence_;
};

class CMinorDeduction : public CHierarchyObject {
public:
    CMinorDeduction();
    ~CMinorDeduction() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;

    bool ContainsEvidence(const CEvidence* piece) const { return evidences_.Contains(piece); }
    bool AreRequiredEvidencesSet() const { return evidences_.AreRequiredSet(); }
    bool AreEvidencesVisible() const { return evidences_.AreVisible(); }
    bool AreRequiredEvidencesCollected() const { return evidences_.AreRequiredCollected(); }
    // No sound.
    void FireDeductionFinished();
    void ShowHint(const std::shared_ptr<CHierarchyObject>& hintEffect);
    void CollectEvidences(std::vector<std::shared_ptr<CEvidence>>& out) const { evidences_.Collect(out); }
    void CompleteRequired() { evidences_.CompleteRequired(); }
    // Fires once: "Finished" is kept.
    void CheckFinished();
    bool IsFinished() const { return finished_; }

    const EvidenceList& GetEvidences() const { return evidences_; }
    EvidenceList& GetEvidences() { return evidences_; }

    bool IsRegisteredWithMosaic() const { return registeredWithMosaic_; }
    void SetRegisteredWithMosaic(bool registered) { registeredWithMosaic_ = registered; }

private:
    bool registeredWithMosaic_ = false;
    bool finished_ = false;
    EvidenceList evidences_;
};

} // namespace Velto
