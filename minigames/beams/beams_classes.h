#pragma once
// The light-beam classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddBeamsClassRows();

} // namespace Velto
