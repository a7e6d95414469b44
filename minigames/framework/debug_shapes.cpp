/*
 * Makes a board's debug record only while an editor-mode listener exists, and gives it a weak
 * pointer to itself, which adds no ownership.
 */
#include "minigames/framework/debug_shapes.h"

#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

std::shared_ptr<CDebugShapes> make_debug_shapes(const std::shared_ptr<CHierarchyObject>& board) {
    IKyve* core = GetMinigamesOrEngineCore();
    if (core == nullptr || !core->HasEditorModeListeners())
        return nullptr;
    auto shapes = std::make_shared<CDebugShapes>(board);
    shapes->self_ = shapes;
    return shapes;
}

} // namespace Velto
