#pragma once
// CMagicSquareMinigame: a Size x Size board over the minigame's rectangle. "Board Layout"
// fixes some cells and leaves the others ("x") to the number pieces, its children, placed in
// child order (the solution) and then shuffled. Dropping a piece on another swaps the two;
// the board is won when every checked row, column and diagonal sums to "Magic Number". A
// line that becomes correct or broken triggers its custom action. In the editor the board
// draws its grid, its values and its layout errors.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCustomAction;
class CMagicSquareMGElement;

class CMagicSquareMinigame : public CBaseMinigame {
public:
    // A board that no swap can break must not shuffle for ever.
    static constexpr int kMaxShuffles = 100;
    // Larger boards are treated as having no cells: the size comes from a file.
    static constexpr std::uint32_t kMaxSize = 256;

    CMagicSquareMinigame();
    ~CMagicSquareMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void Solve() override;

    // The board operations of the pieces.
    void RemoveElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool playSound);
    void DropElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool keepCarrying);
    void ReturnElement(const std::shared_ptr<CMagicSquareMGElement>& piece, bool immediate);
    bool IsOverElementCell(const std::shared_ptr<CMagicSquareMGElement>& piece) const;

    // In local coordinates.
    vec2 GetCellCenter(std::int32_t cell) const;
    std::int32_t IndexOfElement(const std::shared_ptr<CMagicSquareMGElement>& piece) const;
    bool HasElementAt(std::int32_t column, std::int32_t row) const;
    std::shared_ptr<CMagicSquareMGElement> GetElementAt(std::int32_t column, std::int32_t row) const;
    void CheckLines(bool force);
    void ParseBoardLayout();
    void Shuffle();
    // "PlayInsertSound".
    void PlayInsertSound();

    // The cells per side the board works with (0 for a size above kMaxSize).
    std::uint32_t GetSize() const { return size_ <= kMaxSize ? size_ : 0; }
    bool IsLayoutValid() const { return layoutValid_; }
    std::int32_t GetFreeCellCount() const { return freeCount_; }
    const std::vector<bool>& GetLineStates() const { return lineStates_; }
    const std::vector<std::int32_t>& GetCurrentState() const { return state_; }
    const std::vector<reference_ptr<CMagicSquareMGElement>>& GetElementsPositions() const { return positions_; }
    const std::vector<reference_ptr<CMagicSquareMGElement>>& GetSolutionVector() const { return solution_; }
    bool IsRandomized() const { return randomized_; }
    bool GetAllowFastGrab() const { return allowFastGrab_; }
    // The element children, parents before their children.
    std::vector<std::shared_ptr<CMagicSquareMGElement>> CollectElements() const;

private:
    bool IsEditor() const;
    // Column or row of a local coordinate along an extent; -1 at or before the origin.
    std::int32_t CellAlong(float coordinate, float extent) const;
    void PlacePiece(const std::shared_ptr<CMagicSquareMGElement>& piece, std::int32_t cell);
    void FlyPiece(const std::shared_ptr<CMagicSquareMGElement>& piece, std::int32_t cell);
    void TriggerLineAction(const std::vector<reference_ptr<CCustomAction>>& actions, std::size_t line);

    std::uint32_t size_ = 3;
    std::int32_t magicNumber_ = 0;
    bool checkRows_ = true;
    bool checkColumns_ = true;
    bool checkDiagonals_ = true;
    float flightTime_ = 0.3f;
    std::uint32_t shuffleSteps_ = 100;
    std::string boardLayout_;
    std::vector<reference_ptr<CCustomAction>> lineCreated_;
    std::vector<reference_ptr<CCustomAction>> lineBroken_;
    std::string insertSound_;
    std::string removeSound_;
    bool allowFastGrab_ = false;
    std::vector<reference_ptr<CMagicSquareMGElement>> solution_;
    std::vector<std::int32_t> state_;
    std::vector<reference_ptr<CMagicSquareMGElement>> positions_;
    bool randomized_ = false;

    bool layoutValid_ = false;
    std::int32_t freeCount_ = 0;
    std::vector<bool> lineStates_;
};

} // namespace Velto
