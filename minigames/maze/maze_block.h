#pragma once
// CMazeBlock: one cell of a maze board. The board and the minigame's current cell share it,
// so a cell keeps its identity while the character stands on it. Direction codes: 0 right,
// 1 down, 2 left, 3 up.
#include <cstdint>
#include <memory>

namespace Velto {

class CWidget;

class CMazeBlock {
public:
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool isWall = false;
    bool hasKey = false;
    bool isFinish = false;
    // Of the arrow the player placed; a new arrow starts at 0.
    std::int32_t arrowDirection = 0;
    std::weak_ptr<CWidget> keyObject;

    std::shared_ptr<CWidget> GetArrowObject() const { return arrowObject_.lock(); }
    void SetArrowObject(const std::shared_ptr<CWidget>& arrow) {
        arrowObject_ = arrow;
        arrowDirection = 0;
    }
    void ClearArrowObject() { SetArrowObject(nullptr); }

private:
    std::weak_ptr<CWidget> arrowObject_;
};

} // namespace Velto
