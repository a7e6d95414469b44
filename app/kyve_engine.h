#pragma once
// The engine core as the host uses it: created for the host's window and platform name,
// its configuration, locale, device description and event reports, and the project it
// loads (the binary project when there is one, else the text project) as the root the host
// drives.
#include <memory>

#include "app/host_engine.h"

namespace Velto {

std::unique_ptr<IHostEngine> CreateKyveEngine();

} // namespace Velto
