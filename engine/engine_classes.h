#pragma once
// The engine's class registration list: it names every library's list of reflected classes,
// so that the linker keeps each class. The classes themselves register at start-up.
namespace Velto {

void RegisterEngineClasses();

} // namespace Velto
