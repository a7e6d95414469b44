#pragma once
// The rotation and swap puzzles' classes join the "Minigames" library's table; the
// application calls this before it creates the library.

namespace Velto {

void AddRotationClassRows();

} // namespace Velto
