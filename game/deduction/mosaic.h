#pragma once
// CMosaic: the evidence board, a minigame panel on which the deductions sit and the collected
// pieces are laid out. A board created in a play hierarchy becomes the live board (the last
// one wins) and clears the slot as it goes; pieces, deductions and minor deductions register
// with it and find one another through it. Without a board every caller skips its board
// step: a piece is then neither simple nor magnified, a put-down lands on free space, and no
// held piece is tracked and no particle is made.
//
// A collected piece goes to its preferred place when free, else to the first free place of a
// 100-unit grid (first at (w/2, h/2 + 150)), else to the centre. In magnify mode the board
// tracks the piece under the pointer. It never finishes itself: a solve or a skip completes
// what is possible and leaves the minigame running.
//
// MosaicLists is the board's registry of pieces and deductions with the look-ups the pieces
// use.
#include "core/math_types.h"
#include "game/deduction/placing_footprint.h"
#include "game/objects/mosaic_service.h"
#include "minigames/framework/base_minigame.h"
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
class CItem;
class CItemObject;
class CMinorDeduction;
class CParticleEffect2D;
class CWidget;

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

class CMosaic : public CBaseMinigame, public IMosaicService {
public:
    CMosaic();
    ~CMosaic() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A new board keeps off the HUD; in a resource scan it only declares its sound, elsewhere
    // it becomes the live board.
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // Leaves the slot first; the listed objects still alive are no longer registered, so a
    // piece that outlives the board registers with the next one.
    void Destroy() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    // The interactive test: false in the simple mode.
    bool IsActive() const override { return !simpleMode_; }
    bool AllowsHintEffects() const override { return true; }
    bool CanInteract() const override { return IsAnyDeductionPossible(); }
    // Nothing in the simple mode, where the board is not interactive.
    void RequestSkip() override;
    void ShowOwnHint() override;
    void Solve() override;
    void CancelCursorObject() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    // Registration: each object is listed at most once, by its registered-with-mosaic flag.
    void AddEvidence(const std::shared_ptr<CEvidence>& piece) { lists_.AddEvidence(piece); }
    void RemoveEvidence(const std::shared_ptr<CEvidence>& piece) { lists_.RemoveEvidence(piece); }
    void AddDeduction(const std::shared_ptr<CDeduction>& deduction) { lists_.AddDeduction(deduction); }
    void RemoveDeduction(const std::shared_ptr<CDeduction>& deduction) { lists_.RemoveDeduction(deduction); }
    void AddMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) { lists_.AddMinorDeduction(deduction); }
    void RemoveMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) {
        lists_.RemoveMinorDeduction(deduction);
    }
    const MosaicLists& GetLists() const { return lists_; }
    MosaicCountLabels& GetCountLabels() { return countLabels_; }

    bool IsSimpleMode() const { return simpleMode_; }
    void SetSimpleMode(bool on) { simpleMode_ = on; }
    virtual void SwitchToFullMode();
    bool IsNewGame() const { return newGame_; }
    bool IsMagnifyMode() const { return magnifyMode_; }
    bool IsForceTouchLogic() const { return forceTouchLogic_; }
    void SetForceTouchLogic(bool on) { forceTouchLogic_ = on; }
    virtual void SwitchToMagnifyMode() { magnifyMode_ = true; }
    virtual void SwitchToNormalMode() { magnifyMode_ = false; }
    void SetMagnifyGlass(const reference_ptr<CWidget>& glass) { glass_ = glass; }
    void SetEvidenceAppearParticle(const reference_ptr<CParticleEffect2D>& effect) { appearParticle_ = effect; }
    void SetMainEvidenceSetParticle(const reference_ptr<CParticleEffect2D>& effect) { mainSetParticle_ = effect; }
    void SetHintEffect(const reference_ptr<CHierarchyObject>& effect) { hintEffect_ = effect; }
    void SetStoredItem(const std::shared_ptr<CItem>& item);
    std::shared_ptr<CItem> GetStoredItem() const;
    std::shared_ptr<CEvidence> GetHoveredEvidence() const { return hovered_.lock(); }
    std::shared_ptr<CItemObject> GetFirstItemObject() const { return firstItemObject_.lock(); }

    // The conditions' questions. Nothing is possible in the simple mode.
    bool IsAnyDeductionPossible() const override;
    bool IsDeductionPossible(const std::shared_ptr<CDeduction>& deduction) const;
    bool IsMinorDeductionPossible(const std::shared_ptr<CMinorDeduction>& deduction) const;
    bool IsDeductionFinished(const std::shared_ptr<CDeduction>& deduction) const;
    // Collected exactly while on the board, open or closed.
    bool IsEvidenceCollected(const std::shared_ptr<CEvidence>& piece) const;
    bool IsEvidenceSet(const std::shared_ptr<CHierarchyObject>& object) override;

    // Placing.
    virtual void PlaceEvidence(const std::shared_ptr<CEvidence>& piece);
    // Overlaps a deduction that takes input, or (with checkPieces) another visible piece at
    // its resting size.
    virtual bool IsPlaceTaken(const std::shared_ptr<CEvidence>& piece, bool checkPieces);
    // Loose pieces are parked and placed again, those with a preferred place first.
    virtual void ForceEvidencesSort();
    // Loose pieces a shown deduction covers move to free places.
    virtual void OnDeductionVisibilityChanged();
    // The main-evidence rule: the deduction that names the piece as its main one and lists
    // it takes it at once; any other piece plays its first-appear effect.
    virtual void PresentEvidence(const std::shared_ptr<CEvidence>& piece);
    // True when the target lists the piece already; false onto a finished target.
    virtual bool MoveEvidenceToDeduction(const std::shared_ptr<CEvidence>& piece,
                                         const std::shared_ptr<CDeduction>& target);
    void UpdateCountLabels();
    // Strictly inside the "Magnify glass widget"; false without one.
    bool IsUnderMagnifyGlass(const CHierarchyObject2D& object) const;
    // The deduction a released piece lies on; empty over free space.
    std::shared_ptr<CDeduction> FindDeductionAt(const CEvidence& piece) { return lists_.FindDeductionAt(piece); }

    // The held piece: set on pick-up, when "OnEvidencePickup" runs, and forgotten after
    // "OnEvidenceDrop" when it is let go.
    void SetHeldEvidence(const std::shared_ptr<CEvidence>& piece);
    std::shared_ptr<CEvidence> GetHeldEvidence() const { return held_.lock(); }
    void RunEvidencePickup();
    void EndEvidenceDrag(const std::shared_ptr<CEvidence>& piece);
    // The minor deductions that list the piece check whether they are finished.
    void OnEvidenceSet(const std::shared_ptr<CEvidence>& piece) { lists_.OnEvidenceSet(piece); }
    // Shows a hidden piece on the board at a free place, counts it and runs
    // "OnEvidenceCollected"; a piece on the board already stays.
    virtual void CollectEvidence(const std::shared_ptr<CEvidence>& piece);
    // The held piece goes back to where it was picked up; it stays held.
    virtual void ReturnHeldEvidence();
    virtual void CancelHeldEvidence();
    std::uint32_t GetCollectedCount() const { return collected_; }

    // Clones of the board's particle templates; empty without a template.
    std::shared_ptr<CParticleEffect2D> CreateEvidenceAppearParticle();
    std::shared_ptr<CParticleEffect2D> CreateMainEvidenceSetParticle();
    std::shared_ptr<CParticleEffect2D> CreateEvidenceSetParticle();

    // A point of the board's space (from its pivot) in the world, and back.
    vec2 ToWorld(const vec2& local) const;
    vec2 FromWorld(const vec2& world) const;

private:
    void TrackHover();
    void FindFirstItemObject();
    bool PutAtFreePlace(CEvidence& piece, const vec2& place, bool checkPieces);
    // What IsPlaceTaken tests the piece against, taken once for a search that moves only the
    // piece: the deductions that take input (the first deductionCount), then the other pieces on
    // the board at their resting size. False when one of them would move with the piece.
    bool GatherObstacles(const CEvidence& piece, std::size_t& deductionCount);
    bool MeetsObstacle(const CEvidence& piece, std::size_t count) const;
    // A piece's shape at its resting size.
    static CHierarchyObject2D::SWorldShape RestingShape(CEvidence& piece);
    // Through a sort, the shapes GatherObstacles reads (deductions, then pieces, by list index)
    // are kept: all of them to begin with, then those of a moved piece and what it carries.
    void KeepSortShapes(const CEvidence* moved);

    float flightSpeed_ = 300.0f;
    reference_ptr<CWidget> backgroundWidget_;
    reference_ptr<CParticleEffect2D> appearParticle_;
    reference_ptr<CParticleEffect2D> setParticle_;
    reference_ptr<CParticleEffect2D> mainSetParticle_;
    bool simpleMode_ = true;
    bool magnifyMode_ = false;
    bool newGame_ = true;
    bool forceTouchLogic_ = false;
    MosaicLists lists_;
    reference_ptr<CWidget> glass_;
    reference_ptr<CHierarchyObject> hintEffect_;
    std::weak_ptr<CEvidence> held_;
    std::weak_ptr<CEvidence> hovered_;
    std::weak_ptr<CItemObject> firstItemObject_;
    reference_ptr<CItem> storedItem_;
    // Reused by the sort, so that sorting allocates nothing after the first time.
    std::vector<std::shared_ptr<CEvidence>> sortWork_;
    std::vector<CHierarchyObject2D::SWorldShape> obstacles_;
    PlacingFootprint footprint_;
    std::vector<CHierarchyObject2D::SWorldShape> sortShapes_;
    bool sortShapesKept_ = false;
    MosaicCountLabels countLabels_;
    std::uint32_t collected_ = 0;
};

// Empty when no board lives.
std::shared_ptr<CMosaic> GetMosaic();

} // namespace Velto
