#pragma once
// What the gears-on-pins pieces reach of the engine: the core (the minigames library's, else
// the engine's), its cursor, renderer and touch capability, the widgets input manager and the
// device's drag offset.
#include "core/math_types.h"

#include <memory>

namespace Velto {

class ICursor;
class IGfxRenderer;
class IKyve;
class IWidgetsInputManager;

IKyve* GearsCore();
std::shared_ptr<ICursor> GearsCursor();
std::shared_ptr<IGfxRenderer> GearsRenderer();
bool GearsInputHasTouch();
std::shared_ptr<IWidgetsInputManager> GearsInputManager();
// (0, 0) without a porting manager.
vec2 GearsDragOffset();

} // namespace Velto
