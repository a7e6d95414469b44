#pragma once
// CPipesMinigame: floods its pipe pieces from the origin after every turn. Reached pieces are
// tinted good or bad; the puzzle is solved when the water reaches the outflow and no reached
// piece opens onto nothing, and the minigame then finishes two seconds later. A skip turns
// every piece back to its authored orientation; a reset draws new orientations.
#include "minigames/framework/base_minigame.h"
#include "core/kyve_guid.h"
#include "minigames/pack_a/grid_helpers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPipesElement;

// Rows by y, columns by x of the objects of the class in the subtree (positions taken in the
// root's frame); positions within `tolerance` share a line, one missing line is filled into
// a gap about twice the smallest spacing, and a later object in a taken cell replaces it.
void BuildElementGrid(ObjectGrid& grid, CHierarchyObject2D& root, const std::shared_ptr<CClassTypeInfo>& classInfo,
                      float tolerance);
// The depth-first flood from the piece: it fills what it reaches, and a piece with an opening
// that leads nowhere is marked leaking and passes nothing on.
void FloodPipesFrom(const ObjectGrid& grid, const std::shared_ptr<CPipesElement>& piece);
// Clears the marks, floods from the origin and answers whether the outflow was reached with
// no reached piece leaking.
bool FloodPipes(const ObjectGrid& grid, const std::shared_ptr<CPipesElement>& origin,
                const std::shared_ptr<CPipesElement>& outflow);

class CPipesMinigame : public CBaseMinigame {
public:
    static constexpr float kGridTolerance = 10.0f;
    static constexpr float kFinishDelay = 2.0f;

    CPipesMinigame();
    ~CPipesMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;
    void BuildBoard() override;
    void Solve() override;
    // Stops running turns first, so that every piece shows the state it is given.
    void Reset() override;

    void FindEndpoints();
    void CheckFlow();
    void NotifyPipeChanged();
    bool IsInteractive() const { return IsActive() && !IsFinished(); }

    const ObjectGrid& GetGrid() const { return grid_; }
    std::shared_ptr<CPipesElement> GetOrigin() const { return origin_.lock(); }
    std::shared_ptr<CPipesElement> GetOutflow() const { return outflow_.lock(); }
    bool IsSolvedPending() const { return solvedPending_; }
    float GetRotationTime() const { return rotationTime_; }
    const color& GetBadColor() const { return badColor_; }
    const color& GetGoodColor() const { return goodColor_; }
    void SetKeepColors(bool on) { keepColors_ = on; }

private:
    // The grid row by row as the flood reads it: a cell's piece, the cell FindObjectCellInGrid
    // gives for that piece (the first one holding its GUID) and the cells beside this one by
    // FlowSide (-1 past the edges). GUIDs never change, so it holds until the grid is built
    // again.
    struct SFloodCell {
        CPipesElement* piece = nullptr;
        std::int32_t home = -1;
        std::array<std::int32_t, 4> beside{-1, -1, -1, -1};
    };
    // The flood's marks of a cell's piece, kept flat until the check writes them to the pieces.
    enum : std::uint8_t { kMarkFilled = 1, kMarkLeaking = 2, kMarkVisited = 4 };

    template <class Visit>
    void ForEachPiece(Visit visit) const;
    void RebuildGrid();
    void FlattenGrid();
    // FloodPipes over the flat grid, giving the same marks: each piece's open sides read once
    // into floodOpen_, the marks left in floodMarks_ (an origin outside the grid is marked on
    // itself, as FloodPipes marks it).
    void Flood();
    // Marks the unmarked pieces reached through the open sides of the home cell.
    void FloodOnFrom(unsigned open, std::int32_t home);
    // The cell FindObjectCellInGrid gives for the origin and the cell that holds it (-1 when
    // none does), kept while the origin stays.
    void FindOriginCells(const CPipesElement& origin);

    color badColor_{1.0f, 0.2f, 0.2f, 1.0f};
    color goodColor_{0.85f, 1.0f, 0.85f, 1.0f};
    float rotationTime_ = 0.5f;
    bool keepColors_ = false;

    ObjectGrid grid_;
    std::vector<SFloodCell> floodCells_;
    std::vector<std::uint8_t> floodOpen_;
    std::vector<std::uint8_t> floodMarks_;
    std::vector<std::int32_t> floodStack_;
    const CPipesElement* floodOrigin_ = nullptr;
    KYVE_GUID floodOriginGuid_{};
    std::int32_t floodOriginHome_ = -1;
    std::int32_t floodOriginCell_ = -1;
    std::weak_ptr<CPipesElement> origin_;
    std::weak_ptr<CPipesElement> outflow_;
    bool solvedPending_ = false;
    float finishTimer_ = 0.0f;
};

} // namespace Velto
