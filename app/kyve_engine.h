#pragma once
// The engine core as the host uses it: created for the host's window and platform name,
// its configuration, locale, device description and event reports. Projects do not load
// into a tree yet: in place of the project the host drives an empty scene of the design
// size, so the window, the loop and the focus and fullscreen handling run for real.
#include <memory>

#include "app/host_engine.h"

namespace Velto {

std::unique_ptr<IHostEngine> CreateKyveEngine();

} // namespace Velto
