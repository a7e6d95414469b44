#pragma once
// The sokoban classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddSokobanClassRows();

} // namespace Velto
