#pragma once
// The lock family's classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddLocksClassRows();

} // namespace Velto
