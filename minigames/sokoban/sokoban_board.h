#pragma once
// CSokobanBoard: the sokoban puzzle, a game object over a rectangle of the scene. It builds a
// grid of cells (a "Cells" group of CSokobanCell) from its "Board Layout" text on its first
// update and on every edit of the text, sizes the squares from its own width and height, and
// keeps lists of the pieces that joined it. It puts every piece back on its starting square,
// moves a piece onto a cell, tests a push and tells when every goal is met. Scripts lock it
// ("Skip") and put it back ("Reset"); "OnSolved" fires at most once in its life. A click or a
// drag plans a walk of the player, which may push one block (sokoban_walk.cpp); the traps on
// the board threaten and attack the squares of their fields.
#include "game/objects/game_object.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CDebugShapes;
class CSokobanBoard;
class CSokobanBlock;
class CSokobanCell;
class CSokobanObject;
class CSokobanPlayer;
class CSokobanTrap;

using SokobanPath = std::vector<std::shared_ptr<CSokobanCell>>;

// The cheapest walk from start to target over free walkable squares, a threatened square
// costing rows x columns + 1; out gains it (start first when included). False, out unchanged,
// when none exists. Of equal walks any may come back.
bool FindWalkPath(const CSokobanBoard& board, const std::shared_ptr<CSokobanCell>& start,
                  const std::shared_ptr<CSokobanCell>& target, SokobanPath& out, bool includeStart);

// The cubic Bezier curve of four control points at u, and its derivative.
vec2 BezierPoint(const vec2& b0, const vec2& b1, const vec2& b2, const vec2& b3, float u);
vec2 BezierTangent(const vec2& b0, const vec2& b1, const vec2& b2, const vec2& b3, float u);
// fmodf(atan2f(dc, -dr), 2 pi): up is 0, right pi/2, left -pi/2.
float SokobanAngle(float dc, float dr);

class CSokobanBoard : public CGameObject {
public:
    CSokobanBoard();
    ~CSokobanBoard() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    virtual void SetUpBoard() {}

    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo&) override {}
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override { DragEnd(info); }
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // The walk: planned from a click or drag, then advanced by every update.
    bool PlanMove(std::shared_ptr<CSokobanCell> from, std::shared_ptr<CSokobanCell> to);
    void StartWalk();
    void UpdateWalk(float seconds);
    void FinishWalk();
    // The point of the smoothed walk at step progress t from square index; tangent optional.
    vec2 GetWalkPoint(std::size_t index, float t, vec2* tangent = nullptr) const;

    // Builds or updates the cells from the text and sets the counts.
    bool ParseBoardLayout(const std::string& layout);
    void UpdateGeometry();
    void RebuildBoard();
    void ResetBoard();
    void RegisterObject(const std::shared_ptr<CSokobanObject>& piece);
    void UnregisterObject(const std::shared_ptr<CSokobanObject>& piece);
    // A cell's coordinates changed from (oldColumn, oldRow): keeps the look-up right.
    void NoteCellMoved(const CSokobanObject& cell, std::int32_t oldColumn, std::int32_t oldRow);

    std::shared_ptr<CSokobanCell> GetCellAt(std::int32_t column, std::int32_t row) const;
    // GetCellAt's cell without a reference taken, for searches that hold none past the call.
    const CSokobanCell* FindCellAt(std::int32_t column, std::int32_t row) const;
    // The same answer by walking the cell list, as a check of the look-up.
    std::shared_ptr<CSokobanCell> FindCellByScan(std::int32_t column, std::int32_t row) const;
    std::shared_ptr<CSokobanCell> GetCellNextTo(const CSokobanObject& piece, std::int32_t columnStep,
                                                std::int32_t rowStep) const;
    std::pair<std::int32_t, std::int32_t> PointToGrid(const vec2& point) const;
    std::shared_ptr<CSokobanCell> GetCellAtPoint(const vec2& point) const;
    vec2 SquareCentre(std::int32_t column, std::int32_t row) const;

    void MoveObjectToCell(const std::shared_ptr<CSokobanObject>& piece, const std::shared_ptr<CSokobanCell>& cell,
                          bool quiet);
    void MoveObjectToCoords(const std::shared_ptr<CSokobanObject>& piece, std::int32_t column, std::int32_t row);
    void MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& piece, const vec2& point);
    void RefreshObjectCell(const std::shared_ptr<CSokobanObject>& piece);
    void OccupyCells(const std::shared_ptr<CSokobanObject>& piece);
    void VacateCells(const std::shared_ptr<CSokobanObject>& piece);
    void PlaceObjects();
    bool CanPush(const std::shared_ptr<CSokobanCell>& pusher, const std::shared_ptr<CSokobanCell>& block);
    bool IsBoardSolved() const;

    // Whether an active trap's field covers the piece's square, and the trigger of every trap
    // whose field holds the cell's movable occupant.
    bool IsCellThreatened(const CSokobanObject& piece) const;
    bool IsCellThreatened(const std::shared_ptr<CSokobanCell>& cell) const;
    void TriggerTrapsAt(const std::shared_ptr<CSokobanCell>& cell);
    // Whether pushing next's occupant one square on by (dc, dr) would leave next safe; works
    // on the occupancy alone and puts every occupant back, so nothing moves or triggers.
    bool PushWouldMakeSafe(const std::shared_ptr<CSokobanCell>& next, std::int32_t dc, std::int32_t dr);

    void Skip();
    void Reset();

    std::int32_t GetRowCount() const { return rows_; }
    std::int32_t GetColumnCount() const { return columns_; }
    const vec2& GetCellSize() const { return cellSize_; }
    const vec2& GetGridOrigin() const { return gridOrigin_; }
    const std::vector<std::shared_ptr<CSokobanCell>>& GetCells() const { return cells_; }
    const std::vector<std::shared_ptr<CSokobanBlock>>& GetBlocks() const { return blocks_; }
    const std::vector<std::shared_ptr<CSokobanObject>>& GetPieces() const { return pieces_; }
    const std::vector<std::shared_ptr<CSokobanTrap>>& GetTraps() const { return traps_; }
    const std::shared_ptr<CSokobanPlayer>& GetPlayer() const { return player_; }
    const SokobanPath& GetWalkPath() const { return walkPath_; }
    bool IsWalking() const { return walking_; }
    bool IsTurning() const { return turning_; }
    std::pair<std::int32_t, std::int32_t> GetFacing() const { return facing_; }
    const std::shared_ptr<CDebugShapes>& GetDebugShapes() const { return debugShapes_; }
    float GetPlayerAngle() const { return playerAngle_; }
    float GetWalkSpeed() const { return walkSpeed_; }
    float GetRotationSpeed() const { return rotationSpeed_; }
    const std::string& GetBoardLayout() const { return boardLayout_; }
    bool IsBuildPending() const { return buildPending_; }
    bool IsSkipped() const { return skipped_; }
    bool IsSolved() const { return solved_; }
    bool IsSolvedReported() const { return solvedReported_; }

private:
    void FireEvent(const char* name);
    void PlacePiece(CSokobanObject& piece, const vec2& position);
    void BuildNow();
    void IndexCell(const CSokobanCell& cell);
    void UnindexCell(const CSokobanCell& cell, std::int32_t column, std::int32_t row);
    void RefreshGridSquare(std::int32_t column, std::int32_t row);
    void RebuildCellGrid();
    CSokobanCell* ListedCellAt(std::int32_t column, std::int32_t row);
    void TakePushedBlockAt(const std::shared_ptr<CSokobanCell>& cell);
    // Calls visit(trap) over the traps listed at the call until it answers false.
    template <class Visit>
    void ForEachListedTrap(Visit&& visit);

    std::string boardLayout_;
    float walkSpeed_ = 10.0f;
    float rotationSpeed_ = 10.0f;

    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    bool parsing_ = false;
    bool buildPending_ = true;
    std::vector<std::shared_ptr<CSokobanCell>> cells_;
    std::vector<std::shared_ptr<CSokobanTrap>> traps_;
    std::vector<std::shared_ptr<CSokobanTrap>> trapSnapshot_;
    bool trapSnapshotInUse_ = false;
    std::vector<std::shared_ptr<CSokobanBlock>> blocks_;
    std::shared_ptr<CSokobanPlayer> player_;
    std::vector<std::shared_ptr<CSokobanObject>> pieces_;
    // The pieces of the list, for the duplicate check of a registration.
    std::unordered_set<const CSokobanObject*> listed_;
    SokobanPath walkPath_;
    std::size_t pathIndex_ = 0;
    float stepProgress_ = 0.0f;
    float turnProgress_ = 0.0f;
    std::pair<std::int32_t, std::int32_t> stepDirection_{0, 0};
    vec2 dragStart_{0.0f, 0.0f};
    std::shared_ptr<CDebugShapes> debugShapes_;
    bool walking_ = false;
    bool turning_ = false;
    bool escapePlanned_ = false;
    float playerAngle_ = 0.0f;
    std::shared_ptr<CSokobanObject> pushedBlock_;
    std::pair<std::int32_t, std::int32_t> facing_{0, -1};
    vec2 gridOrigin_{0.0f, 0.0f};
    vec2 cellSize_{0.0f, 0.0f};
    bool skipped_ = false;
    bool solved_ = false;
    bool solvedReported_ = false;

    struct SquareHash {
        std::size_t operator()(const std::pair<std::int32_t, std::int32_t>& square) const {
            return std::hash<std::int64_t>()((static_cast<std::int64_t>(square.first) << 32) ^
                                             static_cast<std::uint32_t>(square.second));
        }
    };
    // The listed cells at each square in list order, so the first answers as a scan would.
    std::unordered_map<std::pair<std::int32_t, std::int32_t>, std::vector<const CSokobanCell*>, SquareHash>
        cellIndex_;
    std::uint64_t nextCellSequence_ = 1;
    // The index's first cell of every square of the grid, row by row: a walk frame's look-ups
    // read it instead of hashing.
    std::vector<const CSokobanCell*> cellGrid_;
    std::int32_t gridColumns_ = 0;
};

} // namespace Velto
