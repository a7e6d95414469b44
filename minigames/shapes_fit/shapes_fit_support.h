#pragma once
// What both shapes-fit puzzles share beyond the grids: collecting their pieces below an
// object, the platform test, the widgets input manager and the game resolution.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_cast.h"

#include <memory>
#include <vector>

namespace Velto {

class IWidgetsInputManager;

// The object and its descendants of the class, depth-first in child order, the object first.
template <class T>
void CollectShapesFitObjects(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<T>>& out) {
    if (!object)
        return;
    if (std::shared_ptr<T> found = DynamicCast<T>(object))
        out.push_back(std::move(found));
    for (CHierarchyObject* child : object->GetChildren())
        if (child != nullptr)
            CollectShapesFitObjects(DynamicCast<CHierarchyObject>(child->GetSelf()), out);
}

// True without an engine core: the program runs on a desktop.
bool ShapesFitOnDesktop();
std::shared_ptr<IWidgetsInputManager> ShapesFitInputManager();
// The game's resolution as floats; 1024 x 768 without a project.
vec2 ShapesFitResolution();

} // namespace Velto
