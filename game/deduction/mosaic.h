#pragma once
// What the evidence pieces, the deductions and the minor deductions ask of the live evidence
// board. The board itself is a minigame and lives above the game library, so it reaches the
// pieces through this interface: it installs itself when it is created in a play hierarchy
// (the last one wins) and clears the slot as it goes. Without a board every caller skips its
// board step: a piece is then neither simple nor magnified, a put-down lands on free space,
// and no held piece is tracked and no particle is made.
//
// MosaicLists is the board's registry of pieces and deductions with the look-ups the pieces
// use, so that the board and test boards share one implementation.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;
class CClassTypeInfo;
class CDeduction;
class CEvidence;
class CHierarchyObject2D;
class CMinorDeduction;
class CParticleEffect2D;

class IMosaic {
public:
    virtual ~IMosaic() = default;

    // The board as a 2D object: its space, its events and its sounds.
    virtual CHierarchyObject2D& GetBoard() = 0;

    // Registration: each object is listed at most once, by its registered-with-mosaic flag.
    virtual void AddEvidence(const std::shared_ptr<CEvidence>& piece) = 0;
    virtual void RemoveEvidence(const std::shared_ptr<CEvidence>& piece) = 0;
    virtual void AddDeduction(const std::shared_ptr<CDeduction>& deduction) = 0;
    virtual void RemoveDeduction(const std::shared_ptr<CDeduction>& deduction) = 0;
    virtual void AddMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) = 0;
    virtual void RemoveMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) = 0;

    virtual bool IsSimpleMode() const = 0;
    virtual bool IsMagnifyMode() const = 0;
    virtual bool IsForceTouchLogic() const = 0;
    virtual bool IsUnderMagnifyGlass(const CHierarchyObject2D& object) const = 0;
    // The deduction a released piece lies on; empty over free space.
    virtual std::shared_ptr<CDeduction> FindDeductionAt(const CEvidence& piece) = 0;

    // The held piece: set on pick-up ("OnEvidencePickup" runs), forgotten after
    // "OnEvidenceDrop" when it is let go.
    virtual void SetHeldEvidence(const std::shared_ptr<CEvidence>& piece) = 0;
    virtual void RunEvidencePickup() = 0;
    virtual void EndEvidenceDrag(const std::shared_ptr<CEvidence>& piece) = 0;
    // The minor deductions that list the piece check whether they are finished.
    virtual void OnEvidenceSet(const std::shared_ptr<CEvidence>& piece) = 0;
    // Shows the piece on the board; one on the board already stays.
    virtual void CollectEvidence(const std::shared_ptr<CEvidence>& piece) = 0;

    // Clones of the board's particle templates; empty without a template.
    virtual std::shared_ptr<CParticleEffect2D> CreateEvidenceAppearParticle() = 0;
    virtual std::shared_ptr<CParticleEffect2D> CreateMainEvidenceSetParticle() = 0;
};

// Empty when no board is installed or the installed one is gone.
std::shared_ptr<IMosaic> GetMosaic();
void SetMosaic(const std::shared_ptr<IMosaic>& mosaic);
// Clears the slot only when it holds this board.
void ClearMosaic(const IMosaic* mosaic);

// A point of the board's space (from its pivot) in the world, and back.
vec2 MosaicToWorld(IMosaic& mosaic, const vec2& local);
vec2 WorldToMosaic(IMosaic& mosaic, const vec2& world);

class MosaicLists {
public:
    void AddEvidence(const std::shared_ptr<CEvidence>& piece);
    void RemoveEvidence(const std::shared_ptr<CEvidence>& piece);
    void AddDeduction(const std::shared_ptr<CDeduction>& deduction);
    void RemoveDeduction(const std::shared_ptr<CDeduction>& deduction);
    void AddMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction);
    void RemoveMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction);

    // Candidates are the listed deductions that take input and hold the piece's absolute
    // position (left and top edges inside, right and bottom outside), the greater layer
    // first and list order among equal layers; the first that refuses drops or lists the
    // piece wins, else the first candidate. Expired entries are erased on the way.
    std::shared_ptr<CDeduction> FindDeductionAt(const CEvidence& piece);
    void OnEvidenceSet(const std::shared_ptr<CEvidence>& piece);
    // Listed pieces and deductions that are no longer registered keep their flags.
    void Clear();

    const std::vector<std::shared_ptr<CEvidence>>& GetEvidences() const { return evidences_; }
    const std::vector<std::weak_ptr<CDeduction>>& GetDeductions() const { return deductions_; }
    const std::vector<std::weak_ptr<CMinorDeduction>>& GetMinorDeductions() const { return minorDeductions_; }

private:
    std::vector<std::weak_ptr<CDeduction>> deductions_;
    std::vector<std::weak_ptr<CMinorDeduction>> minorDeductions_;
    std::vector<std::shared_ptr<CEvidence>> evidences_;
    // Reused by FindDeductionAt, so a release allocates nothing after the first.
    std::vector<CDeduction*> candidates_;
};

// True strictly inside the glass's rectangle; false without a glass.
bool IsUnderGlass(const CHierarchyObject2D* glass, const CHierarchyObject2D& object);

// The board's count labels: every label of a list shows its prefix (the text of the prefix
// key of the same index, when the prefix list has one) and its number. Written on collect
// and on a new game's load, never per frame.
struct MosaicCountLabels {
    std::vector<reference_ptr<CLabel>> allLabels;
    std::vector<reference_ptr<CLabel>> collectedLabels;
    std::vector<reference_ptr<CLabel>> combinedLabels;
    std::vector<std::string> allPrefixes;
    std::vector<std::string> collectedPrefixes;
    std::vector<std::string> combinedPrefixes;
    // A text key; "json:" keys come from the game's JSON settings.
    std::string separator = "/";

    // Registers the seven members in the group "Evidence Count" of the board's class; offset
    // is where the board keeps this record.
    static bool RegisterFields(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset);

    void Update(std::uint32_t collected, std::size_t all) const;
    // One pair per text the labels can show, each with the label's font: the digits, the
    // separator of the combined labels, and each label's prefix as stored.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) const;
};

// The text of a key through the engine core; a key without text gives the key itself, an
// empty key an empty text.
std::string ResolveMosaicText(const std::string& key);

// A clone of the template under the template itself, made while the template bears a
// placeholder name, so that no name of the tree is copied twice; the template has its name
// back afterwards. Empty when the template does not resolve or the clone fails.
std::shared_ptr<CParticleEffect2D> CloneMosaicParticle(const reference_ptr<CParticleEffect2D>& particleTemplate);
inline constexpr const char* kMosaicParticlePlaceholder = "__VERY_UNIQUE_NAME_FOR_EVIDENCE_PARTICLE_CREATION__";

} // namespace Velto
