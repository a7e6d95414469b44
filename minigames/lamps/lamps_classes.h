#pragma once
// The lamps classes join the "Minigames" library's table; the application calls this before it
// creates the library.

namespace Velto {

void AddLampsClassRows();

} // namespace Velto
