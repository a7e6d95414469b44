#pragma once
// An object that holds the input of its place while it is shown (an open talk): the objects
// after it under the same parent lie over it in the search, yet reach no point it takes.
// The game's class list installs the test; without it nothing holds the input.
#include <memory>

#include "core/math_types.h"

namespace Velto {

class CHierarchy;
class CHierarchyObject;

using InputHoldTest = bool (*)(const CHierarchyObject& object);

inline InputHoldTest& InputHoldTestSlot() {
    static InputHoldTest test = nullptr;
    return test;
}

// A point taken before the tree is searched, by what must answer wherever it lies (a board's
// arrow back under the bar that rises over it); outTaken tells whether it took the point (its
// answer may be empty, a point it blocks). The minigames install the lookup.
using InputFirstLookup = std::shared_ptr<CHierarchyObject> (*)(CHierarchy& hierarchy, const vec2& position, bool all,
                                                                bool& outTaken);

inline InputFirstLookup& InputFirstLookupSlot() {
    static InputFirstLookup lookup = nullptr;
    return lookup;
}

} // namespace Velto
