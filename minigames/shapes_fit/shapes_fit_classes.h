#pragma once
// The shapes-fit puzzles' classes join the "Minigames" library's table; the application
// calls this before it creates the library.

namespace Velto {

void AddShapesFitClassRows();

} // namespace Velto
