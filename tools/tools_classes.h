#pragma once
// The tools' list of reflected classes: the engine's registration names it, so that the
// linker keeps every class of the library.
namespace Velto {

void RegisterToolsClasses();

} // namespace Velto
