/*
 * Answers two questions for the puzzle pieces by asking the engine anew on each call: whether the
 * pointer is shown, and whether an object sits in an editor hierarchy.
 */
#include "minigames/rotation/rotation_input.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "input/cursor.h"
#include "minigames/framework/minigames_objects_library.h"

#include <memory>

namespace Velto {

bool IsCurrentCursorShown() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
    return !cursor || cursor->GetCurrentCursor().visible;
}

} // namespace Velto

namespace Velto {

bool IsToolHierarchy(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    // An object outside any hierarchy does not count as a tool's.
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

} // namespace Velto
