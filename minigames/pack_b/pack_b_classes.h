#pragma once
// Pack B's classes (and the path point they stand on) join the "Minigames" library's table;
// the application calls this before it creates the library.

namespace Velto {

void AddPackBClassRows();

} // namespace Velto
