#pragma once
// The standalone minigames (the shooting range, toggle linked buttons, move tokens, linked
// sliders, the gears labyrinth, the letters, check conditions with its switchable
// fields, rotate two parts) join the "Minigames" library's table; the application calls
// this before it creates the library.

namespace Velto {

void AddStandaloneClassRows();

} // namespace Velto
