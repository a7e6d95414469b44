#pragma once
// CDebugShapes: the outline a board shows of itself while an editor watches the engine.
// Boards keep the record for their lifetime; without an editor-mode listener none is made.
#include <memory>

namespace Velto {

class CHierarchyObject;

class CDebugShapes {
public:
    explicit CDebugShapes(const std::shared_ptr<CHierarchyObject>& board) : board_(board) {}

    std::shared_ptr<CHierarchyObject> GetBoard() const { return board_.lock(); }
    std::shared_ptr<CDebugShapes> GetSelf() const { return self_.lock(); }

private:
    friend std::shared_ptr<CDebugShapes> make_debug_shapes(const std::shared_ptr<CHierarchyObject>& board);

    std::weak_ptr<CHierarchyObject> board_;
    std::weak_ptr<CDebugShapes> self_;
};

// A record for the board when the engine core reports an editor-mode listener, else empty.
std::shared_ptr<CDebugShapes> make_debug_shapes(const std::shared_ptr<CHierarchyObject>& board);

} // namespace Velto
