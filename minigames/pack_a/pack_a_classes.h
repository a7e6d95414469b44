#pragma once
// Pack A's classes join the "Minigames" library's table; the application calls this before it
// creates the library.

namespace Velto {

void AddPackAClassRows();

} // namespace Velto
