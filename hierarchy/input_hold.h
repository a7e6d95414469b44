#pragma once
// An object that holds the input of its place while it is shown (an open talk): the objects
// after it under the same parent lie over it in the search, yet reach no point it takes.
// The game's class list installs the test; without it nothing holds the input.
namespace Velto {

class CHierarchyObject;

using InputHoldTest = bool (*)(const CHierarchyObject& object);

inline InputHoldTest& InputHoldTestSlot() {
    static InputHoldTest test = nullptr;
    return test;
}

} // namespace Velto
