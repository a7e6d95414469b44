#pragma once
// The gears-on-pins classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddGearsOnPinsClassRows();

} // namespace Velto
