#pragma once
// The picross (nonogram) puzzle: a grid of tile objects laid out by the designer, one of three
// stage texts as the solution picture, and clue labels beside the board that list the runs of
// filled cells of every row (on the left) and column (above). A click fills or empties a tile
// with an animation; a row or column that matches its solution locks, takes the solved colours
// and retires its digits; a click on a locked tile shows a cross. When every tile matches and
// none is animating, the minigame finishes and moves on to the next stage.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CLabel;
class CMinigameObject;
class CPanel;
class CScenario;
class CSimpleFader;
class CWidget;

// One board cell. Its state lives in its object's saved "State 0" (filled) and "State 1"
// (locked, its line was completed); the solution is rebuilt from the stage text.
class CPicrossTile : public CBaseMinigameElement {
public:
    // With reset set, both states of the object are cleared.
    CPicrossTile(const std::shared_ptr<CMinigameObject>& object, bool reset);

    std::shared_ptr<CMinigameObject> GetTileObject() const;
    bool IsFilled() const { return ReadState(0); }
    void SetFilled(bool filled) { WriteState(0, filled); }
    bool IsLocked() const { return ReadState(1); }
    void SetLocked(bool locked) { WriteState(1, locked); }
    bool GetSolution() const { return solution_; }
    void SetSolution(bool filled) { solution_ = filled; }
    bool IsCorrect() const { return IsFilled() == solution_; }
    // While the clone of its last show or hide scenario still plays.
    bool IsBusy() const;
    void SetRunningScenario(const std::shared_ptr<CScenario>& scenario) {
        running_ = scenario;
        runningRaw_ = scenario.get();
    }
    void SetTileColor(const color& value);
    // Locks the tile, completes its running animation, shows it and colours it by its state.
    void MarkSolved(const color& solved, const color& disabled);

private:
    bool ReadState(std::int32_t index) const;
    void WriteState(std::int32_t index, bool value);

    bool solution_ = true;
    std::weak_ptr<CScenario> running_;
    // The element's object as the class it was given as: the solved test reads every tile
    // every frame.
    std::weak_ptr<CMinigameObject> tileObject_;
    // The same two, read while their weak pointers have not expired: the per-frame reads
    // then take no count.
    CScenario* runningRaw_ = nullptr;
    CMinigameObject* tileObjectRaw_ = nullptr;
};

class CPicrossMinigame : public CBaseMinigame {
public:
    // Tiles in a row or a column of the board, at most.
    static constexpr std::uint32_t kMaxBoardSide = 256;
    static constexpr std::int32_t kStageCount = 3;
    // Rows of cells, true for filled.
    using Grid = std::vector<std::vector<bool>>;
    using Tiles = std::vector<std::vector<std::shared_ptr<CPicrossTile>>>;
    using LabelRows = std::vector<std::vector<std::shared_ptr<CLabel>>>;

    CPicrossMinigame();
    ~CPicrossMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The stage text read into the grid: "#", a newline or a backslash followed by "n" starts
    // the next row, "X" or "x" fills a cell, any other character empties it. Cells outside
    // the grid are ignored and cells the text does not reach keep their value.
    static void ParseStage(const std::string& text, Grid& grid);
    // The clue texts of one line for that many labels: the run lengths of its filled cells,
    // aligned to the last label ("" for an unused label, "0" in the last one without a run).
    // Runs beyond the first label are dropped, those nearest the line's start first.
    static std::vector<std::string> ClueTexts(const std::vector<bool>& line, std::size_t labels);

    void Update(float seconds) override;
    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    // By value: the click trigger hands its point over as one.
    void TilePressed(vec2 point);
    // The tile under the point (absolute), with its row and column; none outside the board.
    std::shared_ptr<CPicrossTile> TileAt(const vec2& point, std::int32_t& outRow, std::int32_t& outColumn) const;
    std::shared_ptr<CPicrossTile> GetTile(std::int32_t row, std::int32_t column) const;
    // Whether a scenario was played.
    bool SetTileState(CPicrossTile& tile, bool filled, bool instant);
    void ShowErrorCross(const CPicrossTile& tile);
    void CompleteRow(std::int32_t row);
    void CompleteColumn(std::int32_t column);
    void CheckLine(std::int32_t row, std::int32_t column);
    void CheckAllLines();
    bool IsStageSolved() const;
    void ActivateDigit(const std::shared_ptr<CLabel>& label);
    void DeactivateDigit(const std::shared_ptr<CLabel>& label);
    void ActivateAllDigits();
    void ShuffleStages();

    // "Active Stage No" brought into 0..2.
    std::int32_t GetActiveStage() const;
    const std::string& GetStageText(std::int32_t stage) const;
    std::shared_ptr<CWidget> GetHelpImage(std::int32_t stage) const;
    bool IsBoardInitialised() const { return boardInitialised_; }
    const Tiles& GetTiles() const { return tiles_; }
    const LabelRows& GetRowClues() const { return rowClues_; }
    const LabelRows& GetColumnClues() const { return columnClues_; }

private:
    struct SStage {
        std::string definition;
        reference_ptr<CWidget> helpImage;
    };

    void InitBoard();
    void BuildTiles();
    void ApplyStage();
    void BuildClueGrids();
    void FillRowClues();
    void FillColumnClues();
    bool IsRowCorrect(std::size_t row) const;
    bool IsColumnCorrect(std::size_t column) const;
    std::shared_ptr<CHierarchyObject> BoardRoot() const;
    std::shared_ptr<CScenario> PlayClone(const reference_ptr<CScenario>& scenarioTemplate,
                                         const std::shared_ptr<CHierarchyObject>& target);

    std::uint32_t boardWidth_ = 0;
    std::uint32_t boardHeight_ = 0;
    reference_ptr<CHierarchyObject> board_;
    reference_ptr<CPanel> coverButton_;
    reference_ptr<CScenario> showTile_;
    reference_ptr<CScenario> hideTile_;
    reference_ptr<CScenario> digitDeactivate_;
    reference_ptr<CScenario> digitActivate_;
    reference_ptr<CWidget> cross_;
    SStage stages_[kStageCount];
    bool initBoardOnLocEnter_ = false;
    color solvedColor_{0.0f, 0.0f, 0.0f, 0.0f};
    color solvedDisabledColor_{0.0f, 0.0f, 0.0f, 0.0f};
    std::string errorSound_;
    std::int32_t activeStage_ = 0;

    // Run-time state, not saved.
    bool boardInitialised_ = false;
    Tiles tiles_;
    LabelRows rowClues_;
    LabelRows columnClues_;
    std::shared_ptr<CSimpleFader> crossFadeIn_;
    std::shared_ptr<CSimpleFader> crossFadeOut_;
    // The tile that last kept the stage unsolved, asked first next time: at rest the same
    // tile answers frame after frame.
    mutable std::size_t unsolvedRow_ = 0;
    mutable std::size_t unsolvedColumn_ = 0;
};

// The scenario's tracks pointed at the object and the scenario played; false (and nothing
// done) without a scenario, a first track or an object.
bool PlayScenarioOn(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& object);

} // namespace Velto
