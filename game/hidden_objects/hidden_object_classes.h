#pragma once
// The hidden-object classes in their registration order, and the hidden-object service that
// the zoom contents, the switchers, the HUD, the hints and the scripts reach them through.

namespace Velto {

// Registers the classes and installs the service and the scripts' instance sources.
void RegisterHiddenObjectClasses();

} // namespace Velto
