#pragma once
// A press that leaves the place while a piece is carried on the cursor (a board's arrow back):
// the carry is cancelled, the piece going back as a cancelled carry puts it, and the pressed
// widget takes the press and its click. The minigames install the test; without it a carry
// takes every press.
namespace Velto {

class CHierarchyObject;

using CarryWayOutTest = bool (*)(const CHierarchyObject& carried, const CHierarchyObject& pressed);

inline CarryWayOutTest& CarryWayOutTestSlot() {
    static CarryWayOutTest test = nullptr;
    return test;
}

} // namespace Velto
