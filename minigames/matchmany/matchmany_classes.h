#pragma once
// The match-many classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddMatchManyClassRows();

} // namespace Velto
