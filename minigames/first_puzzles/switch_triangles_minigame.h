#pragma once
// CSwitchTrianglesMinigame: a picture cut into equilateral triangles. The player points at a
// piece near one of its edges and clicks; that piece and the neighbour across the edge fly
// round each other along a half circle, each turning by half a turn. The first start records
// the designer's solved layout in the pieces and shuffles it with random switches; the puzzle
// is solved when every piece is back in its place and orientation.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CObject2DFlight;
class CRotator;
class CSwitchTrianglesPiece;
class CWidget;

class CSwitchTrianglesMinigame : public CBaseMinigame {
public:
    static constexpr float kPlaceTolerance = 5.0f;

    CSwitchTrianglesMinigame();
    ~CSwitchTrianglesMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    virtual void Shuffle();
    virtual bool IsSolved();
    virtual void ArrangeSolved();
    virtual vec2 GetMidpoint(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                             const std::shared_ptr<CSwitchTrianglesPiece>& b) const;
    virtual void SwitchPieces(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                              const std::shared_ptr<CSwitchTrianglesPiece>& b, bool animate);
    virtual void SelectPair(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                            const std::shared_ptr<CSwitchTrianglesPiece>& b);
    virtual void ClearSelection();
    virtual bool IsSelected(const std::shared_ptr<CSwitchTrianglesPiece>& piece) const;

    // The listed pieces still alive, in list order; gone ones leave the list.
    std::vector<std::shared_ptr<CSwitchTrianglesPiece>> GetPieces();
    // The first piece in list order that contains the absolute point.
    std::shared_ptr<CSwitchTrianglesPiece> PieceAt(const vec2& point);
    bool IsSwitching() const;
    bool IsResetPending() const { return resetPending_; }
    std::shared_ptr<CSwitchTrianglesPiece> GetFirstSelected() const { return firstSelected_; }
    std::shared_ptr<CSwitchTrianglesPiece> GetSecondSelected() const { return secondSelected_; }
    void SetShuffleSteps(std::int32_t steps) { shuffleSteps_ = steps; }
    void SetSwitchTime(float seconds) { switchTime_ = seconds; }

private:
    void SelectAt(const vec2& point, bool clearWhenNone);
    std::shared_ptr<CWidget> Frame() const;
    std::shared_ptr<CWidget> Arrows() const;

    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> pieces_;
    // A board whose pieces are all gone is not solved by their absence.
    bool hadPieces_ = false;
    std::shared_ptr<CSwitchTrianglesPiece> firstSelected_;
    std::shared_ptr<CSwitchTrianglesPiece> secondSelected_;
    std::string soundOnRotate_;
    reference_ptr<CWidget> selectionFrame_;
    reference_ptr<CWidget> selectionArrows_;
    std::shared_ptr<CObject2DFlight> switchFlight_;
    // The half turns of the switch; they end with its flight.
    std::vector<std::shared_ptr<CRotator>> switchTurns_;
    std::int32_t shuffleSteps_ = 10;
    float switchTime_ = 1.0f;
    bool resetPending_ = false;
};

} // namespace Velto
