#pragma once
// What the cable puzzles' pieces reach of the engine: the core (the minigames library's, else
// the engine's), its cursor, input, renderer, the widgets input manager and the drag offset.
#include "core/math_types.h"

#include <memory>

namespace Velto {

class ICursor;
class IGfxRenderer;
class IInput;
class IKyve;
class IWidgetsInputManager;

IKyve* CablesCore();
std::shared_ptr<ICursor> CablesCursor();
std::shared_ptr<IGfxRenderer> CablesRenderer();
std::shared_ptr<IWidgetsInputManager> CablesInputManager();
// The device's "DragOffset"; (0, 0) without a porting manager.
vec2 CablesDragOffset();
// The input reports a touch device.
bool CablesTouchInput();

// The cursor layer the plugs use for their hover and carry cursors.
constexpr int kCableCursorLayer = 8;
constexpr int kCableHandCursor = 2;

} // namespace Velto
