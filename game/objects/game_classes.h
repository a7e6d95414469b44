#pragma once
// The game library's registration list: it names every reflected class the library
// defines, so that the linker keeps each of them.

namespace Velto {

void RegisterGameClasses();

} // namespace Velto
