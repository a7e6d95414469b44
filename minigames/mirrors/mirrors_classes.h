#pragma once
// The move-mirrors classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddMirrorsClassRows();

} // namespace Velto
