#pragma once
// The engine core the program runs on until the real one is linked in: configuration from
// the program's .kyve file with the engine defaults, the device description by platform
// name, and in place of the project tree an empty scene of the design size, so the window,
// the loop and the focus and fullscreen handling run for real.
#include <memory>

#include "app/host_engine.h"

namespace Velto {

std::unique_ptr<IHostEngine> CreateStandaloneEngine();

} // namespace Velto
