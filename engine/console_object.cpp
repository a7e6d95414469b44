/*
 * Holds the console's selection as a GUID, which the setter takes from an object and the getter
 * resolves through the registry and then the tree hook; the subtree walk uses the tree but not the
 * selection.
 */
#include "engine/console_object.h"

#include <algorithm>

#include "core/kyve_guid.h"
#include "engine/console_hooks.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"

namespace Velto {

namespace {

KYVE_GUID g_consoleObject{};

// The deepest walk; deeper trees are cut there.
constexpr std::int32_t kDeepestWalkLevel = 20;

} // namespace

std::shared_ptr<CRttiClass> GetConsoleObject() {
    IConsoleTree* tree = GetConsoleTree();
    if (!tree || IsNullGuid(g_consoleObject))
        return nullptr;
    return tree->AsHierarchyObject(FindObjectByGuid(g_consoleObject));
}

void SetConsoleObject(const std::shared_ptr<CRttiClass>& object) {
    g_consoleObject = object ? object->GetGuid() : KYVE_GUID{};
}

void ClearConsoleObject() { g_consoleObject = KYVE_GUID{}; }

// From level 0 to last level 2 it fetches children and grandchildren; the calls for the
// grandchildren arrive with level 2 and return before asking for a count.
void WalkSubtree(const std::shared_ptr<CRttiClass>& object, std::int32_t level, std::int32_t lastLevel) {
    level = std::max(level, 0);
    lastLevel = std::min(lastLevel, kDeepestWalkLevel);
    IConsoleTree* tree = GetConsoleTree();
    if (!object || !tree || level >= lastLevel)
        return;
    const std::size_t count = tree->GetChildCount(*object);
    for (std::size_t index = 0; index < count; ++index)
        WalkSubtree(tree->GetChild(*object, index), level + 1, lastLevel);
}

} // namespace Velto
