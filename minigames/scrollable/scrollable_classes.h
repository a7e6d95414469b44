#pragma once
// The scrollable strips' classes join the "Minigames" library's table; the application calls
// this before it creates the library.

namespace Velto {

void AddScrollableClassRows();

} // namespace Velto
