#pragma once
// The registration list of this library: it names every reflected class the
// library defines, so that the linker keeps each of them, and installs the
// scripting answers to the hierarchy's script and content-optimisation hooks.

namespace Velto {

void RegisterScriptingClasses();

} // namespace Velto
