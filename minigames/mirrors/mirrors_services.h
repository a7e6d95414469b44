#pragma once
// What the move-mirrors pieces reach of the engine: the core (the minigames library's, else
// the engine's), its renderer, the widgets input manager and the device's platform.
#include <memory>

namespace Velto {

class IGfxRenderer;
class IKyve;
class IWidgetsInputManager;

IKyve* MirrorsCore();
std::shared_ptr<IGfxRenderer> MirrorsRenderer();
std::shared_ptr<IWidgetsInputManager> MirrorsInputManager();
// The device description names a touch platform.
bool MirrorsOnMobilePlatform();

} // namespace Velto
