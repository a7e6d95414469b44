#pragma once
// The widgets library's registration list, called from the engine's.

namespace Velto {

void RegisterWidgetsClasses();

} // namespace Velto
