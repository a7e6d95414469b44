#pragma once
// The sliding-block classes join the "Minigames" library's table; the application calls this
// before it creates the library.

namespace Velto {

void AddSliderClassRows();

} // namespace Velto
