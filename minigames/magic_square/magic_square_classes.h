#pragma once
// The magic square's classes join the "Minigames" library's table; the application calls
// this before it creates the library.

namespace Velto {

void AddMagicSquareClassRows();

} // namespace Velto
