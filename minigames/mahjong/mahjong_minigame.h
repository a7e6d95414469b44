#pragma once
// CMahjongMinigame: layered mahjong solitaire played inside a hidden-object instance. The board
// is read from a text level description, one text per layer ("X" marks a piece), and the piece
// types of its subtree are dealt pair by pair onto cells that are free once the pairs dealt
// before are gone, so the pairs can always be removed in the order of the deal. Pairs of
// "HO item" types find the instance's hidden objects; a special final pair is dealt last and
// stays locked. A board loaded from a saved game is rebuilt from its saved pieces.
#include "minigames/pack_a/ho_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;
class CMahjongPiece;
class CMahjongPieceType;
class CPanel;
class CParticleEffect2D;

class CMahjongMinigame : public CHOMinigame {
public:
    using PiecePtr = std::shared_ptr<CMahjongPiece>;
    using PiecePair = std::pair<PiecePtr, PiecePtr>;

    CMahjongMinigame();
    ~CMahjongMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnLoaded() override;
    void BuildBoard() override;
    void Update(float seconds) override;
    void ShowOwnHint() override;
    // The view hook: false when the minigame's view opens, true when the scene's comes back.
    void SetPaused(bool paused) override;
    bool CanInteract() const override { return !IsTimeFrozen(); }

    // The level description: true when it is usable (equal line lengths and line counts in
    // every layer, an even number of pieces).
    bool ParseLevelDescription();
    void CollectPieceTypes();
    void FillTypeBag(std::int32_t hoItemCount);
    void BuildPieces();
    void PlacePiece(CMahjongPiece& piece, std::int32_t column, std::int32_t row, std::int32_t layer);
    // Where a piece of that size stands on the cell.
    vec2 CellPosition(std::int32_t layer, std::int32_t column, std::int32_t row, float width, float height) const;
    bool IsPieceFree(const CMahjongPiece* piece) const;
    bool IsPieceFreeOrMoving(const CMahjongPiece* piece) const;
    bool IsFreeForDeal(const CMahjongPiece* piece) const;
    void CollectDealCandidates(const std::vector<PiecePtr>& list, std::vector<PiecePtr>& out, bool includeLocked) const;
    void RestoreBoard();
    void CollectPieces(std::vector<PiecePtr>& out);
    void RebuildGrid();
    void RefreshBoard();
    void Squeeze();
    bool PiecesMatch(const CMahjongPiece* a, const CMahjongPiece* b) const;
    void GroupIntoPairs(const std::vector<PiecePtr>& list, std::vector<PiecePair>& out) const;
    std::int32_t CountAvailablePairs() const;
    // A click the piece let through: select, deselect or collect.
    virtual void OnPieceClicked(const PiecePtr& piece);
    std::int32_t CountRemainingPieces() const;
    // A random pair of free matching pieces; two empty pointers when there is none.
    PiecePair FindHintPair() const;
    void UnlockFinalPair();
    bool SplitFinalStack();
    // False, changing nothing, while any piece moves.
    bool Reshuffle(bool quiet);
    void ReshuffleCells();
    void RedealHOPairs();
    void PerformShuffle();
    // A reshuffle a collection asked for and the moving pieces refused; Update runs it.
    bool IsReshufflePending() const { return reshufflePending_; }

    // Whether the last deal ran out of free cells: a pair went onto the first two pieces left,
    // or the final two were not both free once the others were dealt.
    bool DealFellBack() const { return dealFellBack_; }
    // The pairs of the last deal in deal order, the final pair last.
    const std::vector<std::pair<std::weak_ptr<CMahjongPiece>, std::weak_ptr<CMahjongPiece>>>& GetDealtPairs() const {
        return dealtPairs_;
    }
    std::int32_t GetColumns() const { return columns_; }
    std::int32_t GetRows() const { return rows_; }
    std::int32_t GetLayers() const { return layers_; }
    std::int32_t GetPieceCount() const { return pieceCount_; }
    // Empty off the board.
    PiecePtr PieceAt(std::int32_t layer, std::int32_t column, std::int32_t row) const;
    const std::vector<std::shared_ptr<CMahjongPieceType>>& GetTypeBag() const { return bag_; }
    const std::vector<std::shared_ptr<CMahjongPieceType>>& GetOrdinaryTypes() const { return ordinaryTypes_; }
    const std::vector<std::shared_ptr<CMahjongPieceType>>& GetHOItemTypes() const { return hoTypes_; }
    std::shared_ptr<CMahjongPieceType> GetSpecialFinalType() const { return specialFinal_.lock(); }
    const std::vector<std::string>& GetLevelDescription() const { return levelDescription_; }
    void SetLevelDescription(std::vector<std::string> layers) { levelDescription_ = std::move(layers); }

    const color& GetSelectionColor() const { return selectionColor_; }
    const color& GetHighlightColor() const { return highlightColor_; }
    const color& GetNotCollectableColor() const { return notCollectableColor_; }
    bool UsesAdditiveSelection() const { return additiveSelection_; }
    float GetAdditiveIntensity() const { return additiveIntensity_; }
    float GetIdleInterval() const { return idleInterval_; }
    bool IsQuietReshuffle() const { return quietReshuffle_; }
    PiecePtr GetSelectedPiece() const { return selected_.lock(); }

private:
    // A cell's piece, and its address for reading the rules without a counted lock: the piece
    // is there while its owner lives.
    struct SCell {
        std::weak_ptr<CMahjongPiece> owner;
        CMahjongPiece* piece = nullptr;
    };
    // A piece the rules let through, with its cell.
    struct SListed {
        CMahjongPiece* piece;
        std::uint32_t cell;
    };
    // The cells a listed piece's freedom for the deal depends on, -1 off the grid.
    struct SDealNeighbours {
        std::int32_t above;
        std::int32_t left;
        std::int32_t right;
        bool inGrid;
        bool edge;
    };
    // Two places in a list of listed pieces; the second is -1 while the pair waits.
    struct SListedPair {
        std::int32_t first;
        std::int32_t second;
    };

    CMahjongPiece* LiveAt(std::size_t cell) const {
        const SCell& entry = grid_[cell];
        return entry.piece != nullptr && !entry.owner.expired() ? entry.piece : nullptr;
    }
    CMahjongPiece* LivePieceAt(std::int32_t layer, std::int32_t column, std::int32_t row) const {
        return InGrid(layer, column, row) ? LiveAt(CellIndex(layer, column, row)) : nullptr;
    }
    void SetCellPiece(std::size_t cell, const PiecePtr& piece) {
        grid_[cell].owner = piece;
        grid_[cell].piece = piece.get();
    }
    // The deal's marks of the cells whose piece is neither placed nor collected, and the
    // cells each listed piece looks at.
    void MarkUndealtCells();
    // The listed piece placed, and its cell's mark gone.
    void MarkDealt(std::int32_t index);
    // The places of dealRemaining_ whose pieces are free for the deal, into dealCandidates_.
    void CollectMarkedCandidates();
    // Two different free candidates drawn at random, as a deal draws them; false with fewer than two.
    bool DrawCandidatePair(std::int32_t& a, std::int32_t& b);
    // Each piece of the grid with its cell, in layer, column, row order.
    template <class Visit>
    void ForEachGridPiece(Visit visit) const;
    // The pieces the filter takes, in that order, into listed_.
    template <class Filter>
    void ListGridPieces(Filter filter) const;
    // GroupIntoPairs over listed_, into listedPairs_.
    void GroupListed() const;
    // The same through one pairing key a face: false when a face belongs to two ordinary types
    // or two pieces share a GUID, where only the general grouping gives the same pairs.
    bool GroupListedIntoPairs() const;
    // The first ordinary type holding the face, -1 for none; kept on the piece for its face.
    std::int32_t PairingKey(const CMahjongPiece& piece) const;
    // The ordinary types' faces as last seen: a change starts a new key epoch.
    void CheckTypeFaces() const;
    std::size_t CellIndex(std::int32_t layer, std::int32_t column, std::int32_t row) const;
    bool InGrid(std::int32_t layer, std::int32_t column, std::int32_t row) const;
    void ResetGrid();
    // Layer, column, row order.
    std::vector<PiecePtr> GridPieces() const;
    void ShowPairCount();
    std::shared_ptr<CLabel> CounterLabel() const;
    void DealFace(CMahjongPiece& piece, const std::string& face, const CMahjongPieceType& type);
    void ClearSelection();
    void HideSelectionPanel();
    void CollectPair(const PiecePtr& first, const PiecePtr& second);
    std::shared_ptr<CScenario> CloneCollectionScenario(CMahjongPiece& piece, const vec2& destination);
    void UpdateCounterVisibility();
    bool AnyPieceMoving() const;

    std::vector<std::string> levelDescription_;
    std::int32_t pieceWidth_ = 60;
    std::int32_t pieceHeight_ = 80;
    float marginX_ = 5.0f;
    float marginY_ = 5.0f;
    reference_ptr<CHierarchyObject> pieceParent_;
    std::string collectSound_;
    color selectionColor_{0.6f, 0.6f, 0.6f, 1.0f};
    color highlightColor_{0.8f, 0.8f, 0.8f, 1.0f};
    reference_ptr<CLabel> counterLabel_;
    color notCollectableColor_{1.0f, 0.9f, 0.9f, 1.0f};
    reference_ptr<CParticleEffect2D> hintEffect1_;
    reference_ptr<CParticleEffect2D> hintEffect2_;
    reference_ptr<CParticleEffect2D> unlockEffect_;
    float layerOffsetX_ = 0.0f;
    float layerOffsetY_ = 0.0f;
    reference_ptr<CPanel> selectionPanel_;
    reference_ptr<CScenario> collectionScenario_;
    reference_ptr<CParticleEffect2D> collectionEffect_;
    bool additiveSelection_ = true;
    float additiveIntensity_ = 0.5f;
    float idleInterval_ = 40.0f;
    std::string unlockSound_;

    std::vector<std::shared_ptr<CMahjongPieceType>> ordinaryTypes_;
    std::vector<std::shared_ptr<CMahjongPieceType>> hoTypes_;
    std::weak_ptr<CMahjongPieceType> specialFinal_;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t layers_ = 0;
    std::int32_t pieceCount_ = 0;
    std::vector<SCell> grid_;
    std::vector<std::shared_ptr<CMahjongPieceType>> bag_;
    std::weak_ptr<CMahjongPiece> selected_;
    bool quietReshuffle_ = false;
    bool dealFellBack_ = false;
    bool reshufflePending_ = false;
    std::vector<std::pair<std::weak_ptr<CMahjongPiece>, std::weak_ptr<CMahjongPiece>>> dealtPairs_;

    // Scratch of the counts, the hint and the reshuffle, kept so that they allocate nothing.
    mutable std::vector<SListed> listed_;
    mutable std::vector<SListedPair> listedPairs_;
    mutable std::vector<std::int32_t> openByKey_;
    mutable std::vector<std::int32_t> openWithoutKey_;
    std::vector<char> listedPaired_;
    std::vector<SCell> standing_;
    std::vector<std::int32_t> dealRemaining_;
    std::vector<std::int32_t> dealCandidates_;
    std::vector<char> undealt_;
    std::vector<SDealNeighbours> dealNeighbours_;
    mutable std::vector<std::vector<std::string>> typeFaces_;
    mutable bool faceInTwoTypes_ = false;
    mutable std::uint32_t keyEpoch_ = 0;
};

} // namespace Velto
