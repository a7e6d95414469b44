#pragma once
// What the gears-on-pins pieces reach of the engine: the core (the minigames library's, else
// the engine's), its cursor, renderer and touch capability.
#include <memory>

namespace Velto {

class ICursor;
class IGfxRenderer;
class IKyve;

IKyve* GearsCore();
std::shared_ptr<ICursor> GearsCursor();
std::shared_ptr<IGfxRenderer> GearsRenderer();
bool GearsInputHasTouch();

} // namespace Velto
