#pragma once
// CDebugShapes: the outline a board shows of itself while an editor watches the engine.
// Boards keep the record for their lifetime; without an editor-mode listener none is made.
// Nothing in the game reads it: it is the editor's to draw.
#include "core/math_types.h"
#include "hierarchy/matrix4.h"

#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

class CDebugShapes {
public:
    explicit CDebugShapes(const std::shared_ptr<CHierarchyObject>& board) : board_(board) {}

    std::shared_ptr<CHierarchyObject> GetBoard() const { return board_.lock(); }
    std::shared_ptr<CDebugShapes> GetSelf() const { return self_.lock(); }

    // What the editor shows: the grid, the pieces and the walk.
    bool showGrid = true;
    bool showPieces = true;
    bool showWalk = true;
    Matrix4 boardTransform = Matrix4::Identity();
    Matrix4 pieceTransform = Matrix4::Identity();
    std::vector<vec2> points;
    // Left, right, up, down, in the grid's terms.
    std::vector<vec2> directions{{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};

private:
    friend std::shared_ptr<CDebugShapes> make_debug_shapes(const std::shared_ptr<CHierarchyObject>& board);

    std::weak_ptr<CHierarchyObject> board_;
    std::weak_ptr<CDebugShapes> self_;
};

// A record for the board when the engine core reports an editor-mode listener, else empty.
std::shared_ptr<CDebugShapes> make_debug_shapes(const std::shared_ptr<CHierarchyObject>& board);

} // namespace Velto
